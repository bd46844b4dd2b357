#pragma once
// Animated labels: a number counted along a curve timer (result screens), and a text typed out
// behind a cursor mark that then blinks. Lengths and cuts of the typed text are in characters
// (UTF-8 code points), never bytes.
#include <string>

#include "engine/QV_Component.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Widgets.h"
#include "toolkit/QV_CurveTime.h"

class QV_Widget_Label_Counter : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_Handle<QV_Widget_Label> label;
  std::string str_front;                  // put before the number
  QV_Anicurve_Time cvtime;                // from val_start to val_target after its delay
  QV_Handle<QV_GameObject> go_EndActive;  // activated when the count ends; optional
  QV_CLONE(QV_Widget_Label_Counter)

  // Counts from start_val to end_val, shown at once from start_val. A timer of no duration
  // (0, negative or not a number) and no delay ends here, showing end_val.
  void Start_Ani(int start_val, int end_val);
  // Stops a running count at its target.
  void End_Stop();
  // Called by name when the count ends.
  void OnEnd();

  // Redraws the label every frame, after the end too.
  void Update() override;

 private:
  void Show(float v);
};

class QV_Widget_Label_TypeWriter : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_Handle<QV_Widget_Label> label;
  std::string mark = "_";       // cursor
  float wait_first = 0.5f;      // seconds before typing starts
  float typing_timing = 0.1f;   // seconds between typing steps
  float twinkle_cursor = 0.5f;  // seconds between cursor blinks
  std::string text_full;
  int typing_c = 0;  // blinks so far; not reset by Play
  QV_CLONE(QV_Widget_Label_TypeWriter)

  // Types `text` (an empty one types text_full again), the mark alone shown first. Nothing to
  // type, or no time between steps (0, negative or not a number), shows the whole text at once
  // and goes on to the blinking. Blinking with no time between blinks shows one blink and holds.
  void Play(const std::string& text);
  // One more character, or the blinking once the text is out.
  void Invoke_Typing();
  // text_full, with the mark on even counts.
  void Invoke_twinkle_cursor();

  void OnDisable() override;

 private:
  void StartTwinkle();
  QV_Widget_Label* Label();
};
