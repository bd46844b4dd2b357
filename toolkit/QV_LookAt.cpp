/*
 * Turns objects toward targets and fades a character's head look. Starting a turn stores the start
 * and goal rotations and starts the curve timer; Update_LookAt then picks one mode a frame: a
 * single ordered turn first, then the direction of travel, then a timed turn or following. Update
 * calls it unless noUpdate or byMoving is set, and in those cases the owner has to. The head look
 * takes its weight from a curve that trigger contacts fade in or out.
 */
#include "toolkit/QV_LookAt.h"

#include <algorithm>
#include <cmath>

#include "engine/QV_MainLoop.h"
#include "engine/QV_Media.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Transform.h"

namespace {

// The shortest turn that takes `from` onto `to`; identity when either is (nearly) zero.
QV_Quat FromTo(QV_Vec3 from, QV_Vec3 to) {
  const QV_Vec3 a = from.Normalized(), b = to.Normalized();
  if (a == QV_Vec3::Zero() || b == QV_Vec3::Zero()) return QV_Quat::Identity();
  // Rounding can push the dot product just past 1, where acos gives NaN.
  const float dot = std::clamp(QV_Vec3::Dot(a, b), -1.0f, 1.0f);
  QV_Vec3 axis = QV_Vec3::Cross(a, b);
  if (axis.Magnitude() < 1e-6f) {
    if (dot > 0) return QV_Quat::Identity();
    // Opposite directions have no usable cross product, so a perpendicular axis is made from up,
    // or from right when a itself is vertical.
    axis = QV_Vec3::Cross(a, QV_Vec3::Up());
    if (axis.Magnitude() < 1e-6f) axis = QV_Vec3::Cross(a, QV_Vec3::Right());
  }
  return QV_Quat::AngleAxis(std::acos(dot) * QV_RAD2DEG, axis);
}

float Step() { return static_cast<float>(QV_Time::DeltaTime()); }

}  // namespace

// ---- QV_LookAt

void QV_LookAt::Start_Common(float arg_time) {
  SetEnabled(true);
  play = true;
  // Times up to 0.0001 keep the duration set earlier.
  if (arg_time > 0.0001f) qvcv.time = arg_time;
  qvcv.Start();
}

void QV_LookAt::TargetLookAt(QV_Vec3 tar_w) {
  const QV_Transform* tr = GetTransform();
  rot_cur = tr->Rotation();
  QV_Vec3 d = tar_w - tr->Position();
  if (Y_Zero) d.y = 0;
  rot_next = FromTo(QV_Vec3::Forward(), d);
}

void QV_LookAt::LookAt_OneOrder(float arg_time, QV_Vec3 tar_w) {
  Start_Common(arg_time);
  order_One = true;
  TargetLookAt(tar_w);
}

void QV_LookAt::Start_LookAt(float arg_time, QV_Vec3 tar_w, bool _followMode, bool noTargetNull) {
  Start_Common(arg_time);
  pos_Tar = GetTransform()->InverseTransformPoint(tar_w);
  // A point target clears the followed transform; the transform overload passes true to keep the
  // one it has just stored.
  if (!noTargetNull) tr_tar = nullptr;
  followMode = _followMode;
  TargetLookAt(tar_w);
}

void QV_LookAt::Start_LookAt(float arg_time, QV_Transform* _tr_tar, bool _followMode) {
  tr_tar = _tr_tar;
  if (_tr_tar) {
    Start_LookAt(arg_time, _tr_tar->Position(), _followMode, true);
    return;
  }
  const QV_Transform* tr = GetTransform();
  const QV_Vec3 fwd = tr->LocalRotation().Inverse() * tr->Forward();
  Start_LookAt(arg_time, tr->Position() + fwd, _followMode, true);
}

void QV_LookAt::Update_LookAt() {
  if (!play) return;
  if (order_One) {
    if (LookAt_Default()) order_One = false;
    return;
  }
  if (byMoving) {
    UpdateMovingLookAt();
    return;
  }
  if (!followMode) {
    LookAt_Default();
    return;
  }
  const QV_Transform* tar = tr_tar.Get();
  if (!tar) return;  // a point target cleared the transform: nothing to follow
  QV_Transform* tr = GetTransform();
  QV_Vec3 d = tar->Position() - tr->Position();
  if (Y_Zero) d.y = 0;
  if (d.Normalized() == QV_Vec3::Zero()) return;
  rot_next = QV_Quat::LookRotation(d, QV_Vec3::Up());
  // Closes a fraction of the remaining turn each frame: a tenth with followMode_slerp at 5 and a
  // step of 0.02 s.
  tr->SetRotation(QV_Quat::Slerp(tr->Rotation(), rot_next, followMode_slerp * Step()));
}

bool QV_LookAt::LookAt_Default() {
  QV_Transform* tr = GetTransform();
  const float a = qvcv.Update();
  tr->SetRotation(QV_Quat::Slerp(rot_cur, rot_next, a));
  if (Y_Zero) {
    QV_Vec3 e = tr->EulerAngles();
    e.z = 0;
    tr->SetEulerAngles(e);
  }
  if (QV_Transform* roll = tr_Roll.Get())
    roll->SetLocalRotation(
        QV_Quat::Slerp(roll->LocalRotation(), QV_Quat::Euler(0, 0, roll_Angle), followMode_slerp * Step()));
  if (qvcv.Check_End()) {
    if (play_Once) {
      play = false;
      SetEnabled(false);
    }
    return true;
  }
  return false;
}

void QV_LookAt::UpdateMovingLookAt() {
  QV_Transform* tr = GetTransform();
  if (!updated) {
    rot_next = tr->Rotation();
  } else {
    byMoving_Timing_cur += Step();
    if (byMoving_Timing_cur >= byMoving_Timing) {
      // The remainder is carried over, so sampling keeps its average pace: 0.12 s against an
      // interval of 0.1 s leaves 0.02 s.
      byMoving_Timing_cur -= byMoving_Timing;
      QV_Vec3 d = tr->Position() - pos_Before;
      if (Y_Zero) d.y = 0;
      // A move of 0.01 or less keeps the previous heading, so jitter at rest does not turn the
      // object.
      if (d.Magnitude() > 0.01f) rot_next = QV_Quat::LookRotation(d, QV_Vec3::Up());
      pos_Before = tr->Position();
    }
  }
  tr->SetRotation(QV_Quat::Slerp(tr->Rotation(), rot_next, followMode_slerp * Step()));
  updated = true;
}

void QV_LookAt::Update() {
  if (!noUpdate && !byMoving) Update_LookAt();
}

// ---- QV_IKLoockPos

void QV_IKLoockPos::OnAnimatorIK(int layerIndex) {
  (void)layerIndex;
  QV_Animator* an = anit.Get();
  const QV_Transform* tar = tr_Target.Get();
  const float w = qv_curve.Val();
  if (!an || !tar || w < 0.01f) return;
  an->SetLookAtWeight(w);
  an->SetLookAtPosition(tar->Position());
}

void QV_IKLoockPos::Update() {
  // The weight advances first so that the look below uses this frame's value.
  qv_curve.UpdateCurve();
  OnAnimatorIK(0);
}

void QV_IKLoockPos::OnTriggerEnter(QV_Collider* other) {
  QV_GameObject* go = go_Coll_Event.Get();
  if (!go || !other || other->GetGameObject() != go) return;
  tr_Target = go->GetTransform();
  qv_curve.StarTimetCurve_Cur(true);
}

void QV_IKLoockPos::OnTriggerExit(QV_Collider* other) {
  QV_GameObject* go = go_Coll_Event.Get();
  if (!go || !other || other->GetGameObject() != go) return;
  // tr_Target stays set, since the head still needs a point to look at while the weight fades out.
  qv_curve.StarTimetCurve_Cur(false);
}
