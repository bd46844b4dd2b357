#pragma once
// Curve timers: elapsed time turned into a value through a keyframed curve, polled once a frame
// by their owners and ending through a named callback. They differ in the clock they read:
//   _QV_CurveTime     scaled game time since its start; ends when the normalised time reaches 1
//   QV_Anicurve_Time  the unscaled frame step, after an optional delay; float, vector (_Vec3)
//                     or a transform's local position and rotation (_Trans)
//   QV_Curve          real time since start-up or the scaled frame step; none, restart or
//                     ping-pong loop; QV_Curve_Mono carries one on a scene object
// A duration of 0 or less (or not a number) counts as over at once: no division by it ever
// reaches a value or a transform.
#include "engine/QV_Component.h"
#include "engine/QV_Curve.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Math.h"
#include "toolkit/QV_GO_FUNC.h"

class QV_Transform;

class _QV_CurveTime {
 public:
  QV_AnimationCurve cv;
  float time = 1;  // seconds
  float val_s = 0, val_e = 0;
  bool reverse = false;  // read the curve at 1 - t
  _QV_GO_FUNC func;      // at the end, without an argument
  bool play = false, end = false;
  float elapse = 0;  // cleared, read by nothing
  float normal_time = 0;
  float cv_ratio = 0;  // the last curve value
  bool end_func = false;  // the end was reported by Check_End
  float time_start = 0;   // game time at Start

  void Init();
  void Start();
  // Once a frame by the owner: the curve value at the normalised time (not clamped, so the last
  // frame reads past the curve's end); at 1 the timer stops and calls `func`.
  float Update();
  // val_s + (val_e - val_s) x cv_ratio clamped to 0..1.
  float ValueLerp() const;
  bool CheckPlay() const { return play; }
  // True once after the timer ended.
  bool Check_End();
  // Stops a playing timer without the callback; false when it was not playing.
  bool End_Stop();
};

class QV_Anicurve_Time {
 public:
  virtual ~QV_Anicurve_Time() = default;

  QV_AnimationCurve ac;
  float time = 0;      // seconds
  float time_cur = 0;  // elapsed
  float val_start = 0, val_target = 0, val_cur = 0;
  float evaluate_cur = 0;  // the last curve value
  float delay = -1;        // seconds before the start; -1 none
  float delay_cur = 0;
  _QV_GO_FUNC func;  // at the end, without an argument
  bool play = false, complete = false;

  void StartTime();
  // As StartTime, towards val_tar; from the current value unless noStartVal.
  void StartTar_FromCur(float val_tar, bool noStartVal = false);
  // Once a frame by the owner, on the unscaled frame step. While the delay runs it answers
  // val_start; at the end the callback runs before the final value is written.
  float Update();
  // Jumps a playing timer to its target and calls the callback (not OnUpdate); false when it
  // was not playing.
  bool End_Stop();
  void Stop() { play = false; }
  bool IsPlay() const { return play; }
  void SetCurValue(float v) { val_cur = v; }
  // True once after the timer completed.
  bool Check_Complete();

 protected:
  virtual void OnUpdate() {}
};

class QV_Anicurve_Time_Vec3 : public QV_Anicurve_Time {
 public:
  QV_Vec3 vec3_start, vec3_target, vec3_cur;

  using QV_Anicurve_Time::SetCurValue;
  using QV_Anicurve_Time::StartTar_FromCur;
  void SetCurValue(QV_Vec3 v) { vec3_cur = v; }
  // As StartTime, from vec3_cur to target.
  void StartTar_FromCur(QV_Vec3 target);

 protected:
  // vec3_cur = spherical blend start -> target by the curve value.
  void OnUpdate() override;
};

class QV_Anicurve_Time_Trans : public QV_Anicurve_Time {
 public:
  QV_Vec3 vec3_start, vec3_target, vec3_cur;
  QV_Quat rot_start, rot_target, rot_cur;
  QV_Handle<QV_Transform> tr_start;   // moved
  QV_Handle<QV_Transform> tr_target;  // gives the target
  bool noUpdate_Pos = false;          // leave the position alone
  bool check_target_update = false;   // re-read the target every frame

  // Non-null arguments replace the transforms. The start is tr_start's local placement, the
  // target tr_target's (kept values without one). Without a start transform nothing starts
  // (an error line).
  void Start(QV_Transform* start = nullptr, QV_Transform* target = nullptr);

 protected:
  void OnUpdate() override;
};

class QV_Curve {
 public:
  enum class LOOP_TYPE { None = 0, Restart = 1, Pingpong = 2 };

  bool realTime = false;  // real time since start-up instead of the scaled frame step
  LOOP_TYPE loop_type = LOOP_TYPE::None;
  bool play = false;
  bool play_fwd = true;
  QV_AnimationCurve Curve;
  float time = 1;
  float time_cur = -1;
  float val_start = 0, val_end = 1, val_cur = 0;
  float realTime_Start = 0;  // real time at the last start or loop
  _QV_GO_FUNC end_recvMsg;   // at the end (None only), without an argument

  float Val() const { return val_cur; }
  void StartTime();
  // The value without playing.
  void InitCurve(float val);
  void StarTimetCurve(float start, float end, bool fwd = true);
  void StarTimetCurve_ValEnd(float end, bool fwd = true);
  // Plays on from where it is; a change of direction mirrors the progress so the value does
  // not jump.
  void StarTimetCurve_Cur(bool fwd);
  // Once a frame by the owner (see the file comment); the value.
  float UpdateCurve();
};

class QV_Curve_Mono : public QV_Component {
 public:
  QV_Curve qv_curve;
  bool prcUpdateFunc = false;  // advance the curve every frame
  QV_CLONE(QV_Curve_Mono)

  void InitCurve(float val) { qv_curve.InitCurve(val); }
  void StartTime() { qv_curve.StartTime(); }
  void StarTimetCurve(float start, float end) { qv_curve.StarTimetCurve(start, end, true); }
  void StarTimetCurve_ValEnd(float end) { qv_curve.StarTimetCurve_ValEnd(end, true); }
  float UpdateCurve() { return qv_curve.UpdateCurve(); }
  float Val() const { return qv_curve.Val(); }

  void Update() override;
};
