#pragma once
// Two gauges over a filled sprite, both easing toward a new value. QV_Widget_GageBar stacks:
// every oneGagePer_Value units fill the sprite once, and the count of full gauges picks the
// bar's colour (stacked life bars). QVWidget_BaseGageBar is a plain current / maximum ratio.
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Math.h"
#include "engine/QV_Widgets.h"
#include "toolkit/QV_CurveTime.h"

class QV_Widget_GageBar : public QV_Component {
 public:
  bool updateFunc = false;  // advance and draw every frame
  // By count of full gauges; (255, 235, 4) yellow unless the scene gives its own.
  std::vector<QV_Color> bar_color{QV_Color(1, 0.92156863f, 0.015686275f, 1)};
  _QV_CurveTime qV_CurveTime;  // from the shown value (val_s) to the target (val_e)
  QV_Handle<QV_Widget_Sprite> spr_front;
  int oneGagePer_Value = 0;  // units per full gauge; 0 draws nothing
  bool userColor = false;    // the colour is the user's, not the gauge count's
  bool overGage = false;     // more full gauges than colours
  bool debug = false;        // log the fill drawn
  QV_CLONE(QV_Widget_GageBar)

  // The timer rests at val_max; with eqPerMax one gauge is the whole range. Draws once.
  void Init_Start(int val_max, bool eqPerMax);
  // Runs from the value shown now to val.
  void SetValue(int val);
  // Stops a running timer (true), else false.
  bool End_Stop();
  // The colour at i clamped into bar_color; white when there is none.
  QV_Color GetColor(int i) const;
  // Draws the value the timer shows now.
  void UpdateGage();

  void Update() override;
};

class QVWidget_BaseGageBar : public QV_Component {
 public:
  QV_Handle<QV_Widget_Sprite> spr;
  QV_Handle<QV_Curve_Mono> qv_curve_mono;  // eases the shown value; optional
  float val_max = 0;
  float val_cur = 0;  // the target value
  QV_CLONE(QVWidget_BaseGageBar)

  void Init(float val);
  // Jumps to cur / max, the curve held still there.
  void SetValue(float cur, float max);
  // Eases to cur along the curve, or jumps without one.
  void SetValue(float cur);
  void SpriteBarGage(float r);

  void Update() override;

 private:
  // The sprite's fill: v / val_max in 0..1, empty for a maximum of 0.
  void FillOf(float v);
};
