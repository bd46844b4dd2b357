/*
 * Turns elapsed time into values through keyframed curves, for owners that start a timer and then
 * poll its update. A poll divides the time passed by the duration, reads the curve at that share
 * and, when the run is over, clears play and calls the stored callback. The vector and transform
 * timers reuse the float timer's poll and blend their own data in OnUpdate with the curve value
 * just read. Starts that continue from the current value need that value set before the call.
 */
#include "toolkit/QV_CurveTime.h"

#include <algorithm>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Transform.h"

namespace {

float Clamp01(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }  // NaN gives 0

// Elapsed over duration; a duration of 0 or less (or not a number) is over at once.
float Ratio(float elapsed, float duration) { return duration > 0 ? elapsed / duration : 1.0f; }

}  // namespace

// ---- _QV_CurveTime

void _QV_CurveTime::Init() {
  play = end = false;
  elapse = normal_time = cv_ratio = 0;
  end_func = false;
}

void _QV_CurveTime::Start() {
  Init();
  play = true;
  time_start = static_cast<float>(QV_Time::Time());
}

float _QV_CurveTime::Update() {
  if (!play) return cv_ratio;
  normal_time = Ratio(static_cast<float>(QV_Time::Time()) - time_start, time);
  cv_ratio = cv.Evaluate(reverse ? 1 - normal_time : normal_time);
  if (normal_time >= 1) {
    // Cleared before the callback, so a callback that calls Start leaves the timer playing; this
    // poll then returns the cv_ratio of 0 that Init set.
    play = false;
    end = true;
    func.Func();
  }
  return cv_ratio;
}

float _QV_CurveTime::ValueLerp() const { return val_s + (val_e - val_s) * Clamp01(cv_ratio); }

bool _QV_CurveTime::Check_End() {
  if (!end || end_func) return false;
  end_func = true;
  return true;
}

bool _QV_CurveTime::End_Stop() {
  if (!play) return false;
  // end stays false, so Check_End does not report a run stopped here.
  play = false;
  return true;
}

// ---- QV_Anicurve_Time

void QV_Anicurve_Time::StartTime() {
  time_cur = 0;
  play = true;
  complete = false;
  delay_cur = delay;
}

void QV_Anicurve_Time::StartTar_FromCur(float val_tar, bool noStartVal) {
  StartTime();
  if (!noStartVal) val_start = val_cur;
  val_target = val_tar;
}

float QV_Anicurve_Time::Update() {
  if (!play) return val_cur;
  const float dt = static_cast<float>(QV_Time::UnscaledDeltaTime());
  // The frame that uses up the delay still answers val_start and its surplus is dropped: a delay
  // of 0.05 with steps of 0.02 takes three polls, and the fourth is the first to advance time_cur.
  if (delay_cur > 0) {
    delay_cur -= dt;
    return val_start;
  }
  time_cur += dt;
  float t = Ratio(time_cur, time);
  if (t >= 1) {
    play = false;
    complete = true;
    func.Func();
    t = 1;
  }
  evaluate_cur = ac.Evaluate(t);
  // The float blend is clamped, while evaluate_cur stays raw for OnUpdate, which therefore has to
  // run after it is set.
  val_cur = val_start + Clamp01(evaluate_cur) * (val_target - val_start);
  OnUpdate();
  return val_cur;
}

bool QV_Anicurve_Time::End_Stop() {
  if (!play) return false;
  play = false;
  val_cur = val_target;
  func.Func();
  return true;
}

bool QV_Anicurve_Time::Check_Complete() {
  if (!complete) return false;
  complete = false;
  return true;
}

void QV_Anicurve_Time_Vec3::StartTar_FromCur(QV_Vec3 target) {
  StartTime();
  vec3_start = vec3_cur;
  vec3_target = target;
}

void QV_Anicurve_Time_Vec3::OnUpdate() { vec3_cur = QV_Vec3::Slerp(vec3_start, vec3_target, evaluate_cur); }

void QV_Anicurve_Time_Trans::Start(QV_Transform* start, QV_Transform* target) {
  if (start) tr_start = start;
  if (target) tr_target = target;
  QV_Transform* s = tr_start.Get();
  // Checked before any placement is captured, so a failed start leaves play and the earlier start
  // and target values as they were.
  if (!s) {
    QV_Log::Error("Error!!! QV_Anicurve_Time_Trans : Start : tr_start == null");
    return;
  }
  vec3_start = s->LocalPosition();
  rot_start = s->LocalRotation();
  if (QV_Transform* t = tr_target.Get()) {
    vec3_target = t->LocalPosition();
    rot_target = t->LocalRotation();
  }
  vec3_cur = vec3_start;
  rot_cur = rot_start;
  StartTime();
}

void QV_Anicurve_Time_Trans::OnUpdate() {
  if (check_target_update)
    if (QV_Transform* t = tr_target.Get()) {
      rot_target = t->LocalRotation();
      vec3_target = t->LocalPosition();
    }
  vec3_cur = QV_Vec3::Slerp(vec3_start, vec3_target, evaluate_cur);
  rot_cur = QV_Quat::Slerp(rot_start, rot_target, evaluate_cur);
  QV_Transform* s = tr_start.Get();
  if (!s) return;
  if (!noUpdate_Pos) s->SetLocalPosition(vec3_cur);
  s->SetLocalRotation(rot_cur);
}

// ---- QV_Curve

void QV_Curve::StartTime() {
  time_cur = 0;
  realTime_Start = static_cast<float>(QV_Time::RealTime());
  play = true;
}

void QV_Curve::InitCurve(float val) {
  val_start = val_end = val_cur = val;
  time_cur = -1;
}

void QV_Curve::StarTimetCurve(float start, float end, bool fwd) {
  val_start = val_cur = start;
  val_end = end;
  play_fwd = fwd;
  StartTime();
}

void QV_Curve::StarTimetCurve_ValEnd(float end, bool fwd) {
  val_start = val_cur;
  val_end = end;
  play_fwd = fwd;
  StartTime();
}

void QV_Curve::StarTimetCurve_Cur(bool fwd) {
  // The progress kept within the play (a curve never started counts as at its beginning); on
  // real time the start moves with it, since that clock measures from the start.
  const float span = time > 0 ? time : 0;
  time_cur = std::clamp(time_cur, 0.0f, span);
  // Example with time 2: 0.5 s into a forward play becomes 1.5 s of a backward one, and
  // UpdateCurve then reads 1 - 0.75 = 0.25, the same curve point as before.
  if (fwd != play_fwd) time_cur = span - time_cur;
  if (realTime) realTime_Start = static_cast<float>(QV_Time::RealTime()) - time_cur;
  play_fwd = fwd;
  play = true;
}

float QV_Curve::UpdateCurve() {
  if (!play) return val_cur;
  const float elapsed = realTime ? static_cast<float>(QV_Time::RealTime()) - realTime_Start
                                 : time_cur + static_cast<float>(QV_Time::DeltaTime());
  time_cur = elapsed;
  float b = time > 0 ? elapsed / time : 2.0f;  // no duration: past the end at once
  if (b > 1) {
    if (loop_type == LOOP_TYPE::None) {
      play = false;
      val_cur = play_fwd ? val_end : val_start;
      end_recvMsg.Func();
      return val_cur;
    }
    if (time > 0) {
      time_cur = elapsed - time;
      b -= 1;
    } else {
      time_cur = 0;
      b = 0;
    }
    // Turning after the wrap keeps the value continuous: with time 1, an overshoot of 0.02 leaves
    // b at 0.02, read backward as 0.98.
    if (loop_type == LOOP_TYPE::Pingpong) play_fwd = !play_fwd;
    if (realTime) realTime_Start = static_cast<float>(QV_Time::RealTime());
  }
  const float c = Curve.Evaluate(play_fwd ? b : 1 - b);
  val_cur = val_start + c * (val_end - val_start);
  return val_cur;
}

void QV_Curve_Mono::Update() {
  // Leave prcUpdateFunc off when an owner polls UpdateCurve itself; on the frame-step clock both
  // together would add the step twice a frame.
  if (prcUpdateFunc) qv_curve.UpdateCurve();
}
