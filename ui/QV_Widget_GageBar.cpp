/*
 * Both gauges turn an eased number into the fillAmount of a sprite. In the stacked one SetValue
 * restarts the timer, and Update, while updateFunc is on, advances it and has UpdateGage split the
 * shown value into full gauges and a remainder. In the plain one the optional curve supplies the
 * shown value each frame, and FillOf divides it by val_max.
 */
#include "ui/QV_Widget_GageBar.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"

namespace {

float Clamp01(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }  // NaN gives 0

// Toward zero, held inside the int range (NaN gives 0).
int TruncInt(float v) {
  if (!(v == v)) return 0;
  // Casting a float outside the int range is undefined, so both ends are tested before the cast.
  if (v >= 2147483647.0f) return 2147483647;
  if (v <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<int>(v);
}

std::string FloatText(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

}  // namespace

// ---- QV_Widget_GageBar

void QV_Widget_GageBar::Init_Start(int val_max, bool eqPerMax) {
  overGage = false;
  qV_CurveTime.val_s = qV_CurveTime.val_e = static_cast<float>(val_max);
  if (eqPerMax) oneGagePer_Value = val_max;
  UpdateGage();
}

void QV_Widget_GageBar::SetValue(int val) {
  _QV_CurveTime& t = qV_CurveTime;
  // Read before val_e changes: a new target given in mid-run then continues from the value on
  // screen, without a jump.
  t.val_s = t.ValueLerp();
  t.val_e = static_cast<float>(val);
  t.Start();
}

bool QV_Widget_GageBar::End_Stop() { return qV_CurveTime.End_Stop(); }

QV_Color QV_Widget_GageBar::GetColor(int i) const {
  if (bar_color.empty()) return QV_Color::White();
  const int last = static_cast<int>(bar_color.size()) - 1;
  return bar_color[static_cast<size_t>(std::clamp(i, 0, last))];
}

void QV_Widget_GageBar::UpdateGage() {
  if (oneGagePer_Value == 0) return;
  const int n = TruncInt(qV_CurveTime.ValueLerp());
  // With 100 units per gauge, 250 gives q 2 and r 50, half a bar; 200 gives q 2 and r 0, a full
  // bar; 0 gives an empty one.
  const int q = n / oneGagePer_Value;
  const int r = n % oneGagePer_Value;
  // Exactly k full gauges show a full bar, not an empty one.
  float fill = r != 0 ? static_cast<float>(r) / static_cast<float>(oneGagePer_Value) : (q > 0 ? 1.0f : 0.0f);
  fill = Clamp01(fill);
  if (debug) QV_Log::Info("float_Value_view : " + FloatText(fill));
  overGage = q >= static_cast<int>(bar_color.size());
  QV_Widget_Sprite* s = spr_front.Get();
  if (!s) {
    QV_Log::Error("QV_Widget_GageBar : spr_front == null : " +
                  (GetGameObject() ? GetGameObject()->name : std::string()));
    return;
  }
  s->SetEnabled(true);
  s->fillAmount = fill;
  if (!userColor) s->color = GetColor(q);
}

void QV_Widget_GageBar::Update() {
  if (!updateFunc) return;
  qV_CurveTime.Update();
  UpdateGage();
}

// ---- QVWidget_BaseGageBar

void QVWidget_BaseGageBar::Init(float val) {
  val_max = val_cur = val;
  if (QV_Curve_Mono* c = qv_curve_mono.Get()) c->InitCurve(val);
}

void QVWidget_BaseGageBar::SetValue(float cur, float max) {
  // Set before FillOf, which divides by it.
  val_max = max;
  val_cur = cur;
  FillOf(cur);
  if (QV_Curve_Mono* c = qv_curve_mono.Get()) c->InitCurve(cur);
}

void QVWidget_BaseGageBar::SetValue(float cur) {
  val_cur = cur;
  // With a curve nothing is drawn here: Update draws each eased value, while val_cur already holds
  // the target.
  if (QV_Curve_Mono* c = qv_curve_mono.Get())
    c->StarTimetCurve_ValEnd(cur);
  else
    FillOf(cur);
}

void QVWidget_BaseGageBar::SpriteBarGage(float r) {
  if (QV_Widget_Sprite* s = spr.Get()) s->fillAmount = Clamp01(r);
}

void QVWidget_BaseGageBar::FillOf(float v) { SpriteBarGage(val_max != 0 ? v / val_max : 0.0f); }

void QVWidget_BaseGageBar::Update() {
  if (QV_Curve_Mono* c = qv_curve_mono.Get()) FillOf(c->UpdateCurve());
}
