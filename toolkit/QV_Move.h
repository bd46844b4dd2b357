#pragma once
// Movers that compute a position for a transform each time their owner polls them: the common
// base (the owner either lets the mover write the position or only asks for it), the arc (a
// flat move with a curve-shaped absolute height, optional waits before and after) and the
// natural cubic spline through points fed one after another.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_Curve.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Math.h"
#include "toolkit/QV_CurveTime.h"

class QV_Transform;

class QVBase_Move : public QV_Component {
 public:
  QV_Handle<QV_Transform> tr_self;  // moved
  bool noUpdate_Pos = false;        // compute the position only; the owner applies it
  bool localPos = false;            // positions local to the parent
  QV_CLONE(QVBase_Move)

  virtual void OnSetBase_Inf(QV_Transform* tr, bool _noUpdate_Pos, bool _localPos);
  // This frame's position; none here.
  virtual std::optional<QV_Vec3> Update_BasePos() { return std::nullopt; }
  // Does nothing, here and in every mover.
  virtual void LastPos_Offset(QV_Vec3 offset) { (void)offset; }
};

class QV_Tween_Mono : public QVBase_Move {
 public:
  QV_CLONE(QV_Tween_Mono)
};

class QV_ArcMove {
 public:
  QV_Handle<QV_Transform> transform;  // moved
  bool isLocal = false;
  bool moving = false;
  float time = 1;
  float time_cur = 0;
  QV_Vec3 src, tar;
  QV_Handle<QV_Transform> tr_Target;  // gives the target
  float height = 5;
  QV_AnimationCurve height_curve;
  QV_Handle<QV_Component> recv;  // receives `func` at the end (no receiver required)
  std::string func;
  float d_start = -1;  // wait before the move, seconds
  float d_end = -1;    // wait on the target, seconds
  bool pos_goal = false;
  bool noUpdate_Pos = false;

  // A time of 0 or more replaces `time`; delay_per_start above 0 waits that share of the time
  // first, delay_per_end above 0 stands on the target for (1 - delay_per_end) of it; the move
  // gets the rest, and the shortened `time` stays for later starts without a time.
  void Start_Arc(float arg_time = -1, std::optional<float> arg_height = std::nullopt,
                 std::optional<QV_Vec3> arg_tar = std::nullopt, std::optional<QV_Vec3> arg_src = std::nullopt,
                 float delay_per_start = -1, float delay_per_end = -1);
  // Once a frame by the owner, on the scaled frame step: the position while flying, none while
  // waiting, on the target or stopped. A move time of 0 or less arrives on its first frame.
  std::optional<QV_Vec3> Update_Arc();

 private:
  void Place(QV_Vec3 p) const;
  QV_Vec3 Current() const;
  void Finish();
};

class QV_ArcMove_Mono : public QVBase_Move {
 public:
  bool mono_Start = false;  // start with the defaults when it first runs
  QV_ArcMove qv_ArcMove;
  QV_CLONE(QV_ArcMove_Mono)

  void Start() override;
  // The arc takes this object's transform when it has none; the component is enabled.
  void Start_Arc(float arg_time = -1, std::optional<float> arg_height = std::nullopt,
                 std::optional<QV_Vec3> arg_tar = std::nullopt, std::optional<QV_Vec3> arg_src = std::nullopt,
                 float delay_per_start = -1, float delay_per_end = -1);
  // The arc's transform and noUpdate_Pos (kept here too); localPos is not used.
  void OnSetBase_Inf(QV_Transform* tr, bool _noUpdate_Pos, bool _localPos) override;
  void SetFunc(QV_Component* mono, std::string f);
  void Stop();
  std::optional<QV_Vec3> Update_BasePos() override { return qv_ArcMove.Update_Arc(); }
};

class QV_CubicSpline {
 public:
  int key_gap = 500;     // knot spacing (0 counts as 1: the curve does not depend on it)
  int limit_count = 3;   // points in the window; less than 2 counts as 2
  std::vector<QV_Vec3> list_pos;  // oldest first
  // Rebuilt on every full window.
  std::vector<float> x_series, h, l, u;
  std::vector<QV_Vec3> alpha, z, c, b, d;

  // Appends; a full window drops its oldest points and gets new coefficients.
  void Add_Pos(QV_Vec3 pos);
  // The last segment (second-newest to newest point) at fraction r, not clamped; false while
  // the window is not full.
  bool Get_LastPosLerp(float r, QV_Vec3& v) const;
  // The newest point (zero without points).
  QV_Vec3 GetLastPos() const { return list_pos.empty() ? QV_Vec3::Zero() : list_pos.back(); }
  // The points only.
  void Clear() { list_pos.clear(); }

  int Count() const { return limit_count < 2 ? 2 : limit_count; }

 private:
  void Calc();
};

using DlgFunc_OnEndTime = std::function<void()>;

class QV_CubicSpline_Mono : public QVBase_Move {
 public:
  bool play = false;
  QV_CubicSpline cubicSp;
  _QV_CurveTime qV_CurveTime;  // its curve set on the scene object
  float term_speed = -1;       // above 0.01: each segment's time = its length / term_speed
  std::vector<QV_Vec3> pos_next;
  bool lookAt = true;
  DlgFunc_OnEndTime dlgFunc_onEndTime;  // once per segment, when the curve value reaches 1
  QV_CLONE(QV_CubicSpline_Mono)

  // The window full around pos_start (pos_start - x, + x, pos_start), the queue empty, stopped.
  void Init(QV_Vec3 pos_start, float _term_time);
  void AddPos(QV_Vec3 pos) { pos_next.push_back(pos); }
  void StartCubic();
  // The first queued point becomes the newest of the window and the curve timer restarts.
  void nextPos();
  void Stop() { play = false; }
  // Once a frame by the owner: the point on the last segment at the curve timer's value. At the
  // segment's end the callback runs once, then the next queued point is taken (on every later
  // frame too, so a point queued later is picked up).
  std::optional<QV_Vec3> Update_BasePos() override;
  // Replaces a point of the window; the coefficients stay.
  void Update_Pos(int idx, QV_Vec3 p);

 private:
  bool seg_ended_ = false;
};
