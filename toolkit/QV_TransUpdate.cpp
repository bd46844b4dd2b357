/*
 * Moves, turns and scales a transform step by step, and pins parts of another one. The setters
 * choose velocity or target mode and enable the component; Update then runs Update_BasePos when
 * update_Prc is set. In target mode the sign of velocity_Target picks between a timed path from
 * pos_Start and a chase from the current position. FixedUpdate records the displacement that
 * RecnetTarget_ToMoveMode later turns into a velocity.
 */
#include "toolkit/QV_TransUpdate.h"

#include <algorithm>

#include "engine/QV_GameObject.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Transform.h"

// ---- QV_TransUpdate

void QV_TransUpdate::Check_Self() {
  if (!tr_self) tr_self = GetTransform();
}

QV_Vec3 QV_TransUpdate::CurPos() const {
  QV_Transform* t = tr_self.Get();
  if (!t) return QV_Vec3::Zero();
  return localPos ? t->LocalPosition() : t->Position();
}

void QV_TransUpdate::SetPos(QV_Vec3 p) const {
  QV_Transform* t = tr_self.Get();
  if (!t) return;
  if (localPos)
    t->SetLocalPosition(p);
  else
    t->SetPosition(p);
}

void QV_TransUpdate::SetVelocityMode(QV_Vec3 targetPos, float speed) {
  Check_Self();
  SetEnabled(true);
  pos_targetMode = false;
  QV_Transform* t = tr_self.Get();
  vec_pos = t ? (targetPos - t->Position()).Normalized() : QV_Vec3::Zero();
  velocity_Target = speed;
}

void QV_TransUpdate::SetTargetMode(bool _modeTarget, QV_Transform* _tr_tar, float _time_tar, QV_Vec3 _pos_tar,
                                   QV_GameObject* recv, std::string func, std::optional<QV_Vec3> _pvCustom) {
  Check_Self();
  SetEnabled(true);
  pos_targetMode = _modeTarget;
  if (pos_targetMode) {
    use_pos = true;
    pos_Start = _pvCustom ? *_pvCustom : CurPos();
    tr_Target = _tr_tar;
    pos_Target = _pos_tar;
    targetTime = _time_tar;
    targetTime_cur = 0;
    // Lets the callback run again for this move. Without recv, the receiver set earlier stays in
    // place.
    arrived_ = false;
    if (recv) func_targetMode.Set(recv, std::move(func));
    return;
  }
  QV_Transform* t = tr_self.Get();
  const QV_Vec3 to = _tr_tar ? _tr_tar->Position() : _pos_tar;
  vec_pos = t ? (to - t->Position()).Normalized() : QV_Vec3::Zero();
}

void QV_TransUpdate::RecnetTarget_ToMoveMode() {
  Check_Self();
  SetEnabled(true);
  pos_targetMode = false;
  const float fixed = static_cast<float>(QV_Time::FixedDeltaTime());
  // A displacement of 0.1 over a fixed step of 0.02 seconds becomes 5 units per second.
  vec_pos = fixed > 0 ? vec_RecentMove_cur / fixed : QV_Vec3::Zero();
}

void QV_TransUpdate::Arrive() {
  if (arrived_) return;
  // Set before the call, so a callback that starts another move through SetTargetMode keeps the
  // cleared flag.
  arrived_ = true;
  func_targetMode.Func();
}

std::optional<QV_Vec3> QV_TransUpdate::Update_BasePos() {
  Check_Self();
  if (stop) return std::nullopt;
  QV_Transform* t = tr_self.Get();
  const float dt = static_cast<float>(QV_Time::DeltaTime());
  if (use_pos) {
    if (pos_targetMode) {
      const QV_Transform* tt = tr_Target.Get();
      const QV_Vec3 target = (tt ? tt->Position() : pos_Target) + offset_Target;
      if (velocity_Target < 0) {
        targetTime_cur += dt;
        float r = targetTime > 0 ? targetTime_cur / targetTime : 1.0f;
        if (use_curve_targetMode) r = curve_targetMode.Evaluate(r);
        targetMode_Time_ratio_cur = r;
        // Time alone decides arrival, so a curve that ends below 1 still lands on the target.
        // Without a curve, 0.5 of 2 seconds gives ratio 0.25, a quarter of the way from pos_Start
        // to the target as it stands this frame.
        const bool done = targetTime_cur >= targetTime;
        const QV_Vec3 p = done ? target : pos_Start + (target - pos_Start) * std::clamp(r, 0.0f, 1.0f);
        if (!noUpdate_Pos) SetPos(p);
        if (done) {
          // Disabled before the callback, so a move the callback starts stays enabled.
          SetEnabled(false);
          Arrive();
        }
        return p;
      }
      const QV_Vec3 cur = CurPos();
      const QV_Vec3 step = (target - cur).Normalized() * (velocity_Target * dt);
      // Prevents overshoot: at speed 10 and a 0.05 second frame the step is 0.5, so a target 0.3
      // away is reached exactly.
      if (QV_Vec3::Distance(target, cur) <= step.Magnitude()) {
        if (!noUpdate_Pos) SetPos(target);
        Arrive();
        SetEnabled(false);
        return target;
      }
      if (noUpdate_Pos) return cur + step;
      SetPos(cur + step);
    } else {
      QV_Vec3 d = vec_pos * dt;
      // At 0 or below, vec_pos alone is the velocity: (2, 0, 0) moves 1 unit in 0.5 seconds, or 3
      // units with velocity_Target 3.
      if (velocity_Target > 0) d *= velocity_Target;
      if (!noUpdate_Pos && t) {
        if (localPos)
          t->SetLocalPosition(t->LocalPosition() + d);
        else
          t->SetPosition(t->Position() + d);
      }
    }
  }
  // Timed target moves return earlier, so turning and scaling do not run on their frames.
  if (use_rot && t) t->Rotate(vec_rot * dt, !local_rot);
  if (use_scl && t) t->SetLocalScale(t->LocalScale() + vec_scl * dt);
  return std::nullopt;
}

void QV_TransUpdate::Update() {
  if (update_Prc) Update_BasePos();
}

void QV_TransUpdate::FixedUpdate() {
  Check_Self();
  if (stop) return;
  const QV_Vec3 p = CurPos();
  vec_RecentMove_cur = p - vec_RecentMove_before;
  vec_RecentMove_before = p;
}

// ---- QV_Trans_Freeze

void QV_Trans_Freeze::Set() {
  QV_Transform* t = GetTransform();
  if (!t) return;
  // The fixed placement takes precedence; the axis and rotation flags are then ignored.
  if (use_SetVal) {
    t->SetLocalPosition(set_LocalPos);
    t->SetLocalRotation(QV_Quat::Euler(set_LocalRot));
    return;
  }
  if (pos_x || pos_y || pos_z) {
    QV_Vec3 p = t->Position();
    if (pos_x) p.x = 0;
    if (pos_y) p.y = 0;
    if (pos_z) p.z = 0;
    t->SetPosition(p);
  }
  if (rot) t->SetLocalRotation(QV_Quat::Identity());
}

void QV_Trans_Freeze::OnEnable() { after_ = StartRoutine(CO_AfterFrame(), "CO_AfterFrame"); }

void QV_Trans_Freeze::OnDisable() {
  StopRoutine(after_);
  after_ = 0;
}

QV_Routine QV_Trans_Freeze::CO_AfterFrame() {
  for (;;) {
    // Waiting inside the endless loop hands control back each frame; OnDisable ends the routine.
    co_await QV_Wait::NextFrame();
    Set();
  }
}
