/*
 * Advances each tween by elapsed clock time. Update turns the time since last_ into a change of
 * the factor and hands the factor to the subclass's OnApply, which writes the value to its target.
 * A delay is a last_ that lies in the future, so Update does nothing until the clock passes it.
 */
#include "engine/QV_Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/QV_GameObject.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Media.h"
#include "engine/QV_Render.h"
#include "engine/QV_Widgets.h"

double QV_Tween::Now() const { return ignoreTimeScale ? QV_Time::UnscaledTime() : QV_Time::Time(); }

void QV_Tween::SetFactor(float f) {
  asked_.push_back("SetFactor");
  factor_ = std::clamp(f, 0.0f, 1.0f);
  OnApply(factor_);
}

void QV_Tween::Play(bool forward) {
  asked_.push_back(forward ? "PlayForward" : "PlayReverse");
  dir_ = forward ? 1 : -1;
  // Checked before enabling, since afterwards the tween could count as running. A tween turned
  // round in mid-play goes back from its present factor without a new delay.
  if (!IsActiveAndEnabled()) last_ = Now() + std::max(0.0f, delay);
  SetEnabled(true);
}

void QV_Tween::ResetToBeginning() {
  asked_.push_back("ResetToBeginning");
  factor_ = dir_ < 0 ? 1.0f : 0.0f;
  last_ = Now() + std::max(0.0f, delay);
  OnApply(factor_);
}

// Taking the later time keeps a delay that Play or ResetToBeginning has already put into last_.
void QV_Tween::OnEnable() {
  // Time spent disabled or inactive does not count.
  last_ = std::max(last_, Now());
}

void QV_Tween::Update() {
  double now = Now();
  if (now <= last_) return;
  double step = now - last_;
  last_ = now;
  // With duration 2, a step of 0.5 s moves the factor by 0.25. A duration of zero or less jumps
  // straight to the end.
  double f = duration > 0 ? factor_ + dir_ * step / duration : (dir_ > 0 ? 1.0 : 0.0);
  // Within a hair of the end counts as the end: sums of frame times are not exact.
  constexpr double kEnd = 1e-5;
  bool done = dir_ > 0 ? f >= 1 - kEnd : f <= kEnd;
  if (done) f = dir_ > 0 ? 1 : 0;
  factor_ = static_cast<float>(std::clamp(f, 0.0, 1.0));
  OnApply(factor_);
  if (done) {
    // Disabled before the callbacks run, so one that calls Play again starts the tween anew and is
    // not switched off afterwards. The copy lets a callback replace onFinished during the loop.
    SetEnabled(false);
    std::vector<QV_CallTarget> targets = onFinished;
    for (const QV_CallTarget& t : targets) t.Call();
  }
}

void QV_TweenScale::OnApply(float f) { GetTransform()->SetLocalScale(QV_Vec3::Lerp(from, to, f)); }

void QV_TweenPosition::OnApply(float f) { GetTransform()->SetLocalPosition(QV_Vec3::Lerp(from, to, f)); }

void QV_TweenAlpha::OnApply(float f) {
  float a = from + (to - from) * f;
  if (auto* w = GetComponent<QV_Widget_Base>())
    w->SetAlpha(a);
  else if (auto* p = GetComponent<QV_Widget_Panel>())
    p->alpha = a;
}

void QV_TweenColor::OnApply(float f) {
  value_ = QV_Color(from.r + (to.r - from.r) * f, from.g + (to.g - from.g) * f, from.b + (to.b - from.b) * f,
                    from.a + (to.a - from.a) * f);
  if (auto* w = GetComponent<QV_Widget_Base>()) {
    w->color = value_;
  } else if (auto* rd = GetComponent<QV_Renderer>()) {
    if (QV_Material* m = rd->material()) m->SetColor("_Color", value_);
  }
}

void QV_TweenVolume::OnApply(float f) {
  if (auto* s = GetComponent<QV_AudioSource>()) s->volume = from + (to - from) * f;
}

void QV_TweenValue::OnApply(float f) {
  value_ = from + (to - from) * f;
  if (onUpdate.empty()) return;
  constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  // Clamped before the cast because converting an out-of-range number to an integer is undefined.
  // -2.7 is sent as -2, and a non-finite value as 0.
  double v = std::isfinite(value_) ? std::clamp(std::trunc(static_cast<double>(value_)), lo, hi) : 0.0;
  SendMessage(onUpdate, {static_cast<int32_t>(v)});
}
