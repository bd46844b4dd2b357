/*
 * Stateless geometry: signed angles and limited turning, random points and directions, rectangle
 * tests, a spline and float helpers. RotationTrans_Ang relies on GetAngle for both the size and
 * the sign of its turn, and Random_ScaleBound draws its offset through Random_BoxBound.
 */
#include "toolkit/QV_Cood.h"

#include <algorithm>
#include <cmath>

#include "engine/QV_Random.h"
#include "engine/QV_Transform.h"

float QV_Cood::GetAngle(QV_Vec3 src, QV_Vec3 tar, _XYZ axis) {
  const float m = std::sqrt(src.SqrMagnitude() * tar.SqrMagnitude());
  if (!(m >= 1e-15f)) return 0;  // also for a NaN length
  // Rounding can push the cosine slightly past 1, where acos would return NaN.
  const float c = std::clamp(QV_Vec3::Dot(src, tar) / m, -1.0f, 1.0f);
  const float ang = std::acos(c) * 57.29578f;
  bool negative = false;
  // The z part of the cross product gives the side: from up (0, 1) to right (1, 0) it is 0 * 0 - 1
  // * 1 = -1, so the angle is -90.
  if (axis == _XYZ::Z)
    negative = src.x * tar.y - src.y * tar.x < 0;
  else if (axis == _XYZ::Y)
    negative = src.z * tar.x - src.x * tar.z < 0;
  return negative ? -ang : ang;
}

void QV_Cood::RotationTrans_Ang(QV_Transform* tr, QV_Vec3 tar_dir, float ang, float time, _XYZ axis, bool all_ang,
                                bool dir_src_trans) {
  if (!tr) return;
  QV_Vec3 src = axis == _XYZ::Z ? QV_Vec3::Up() : QV_Vec3::Forward();
  if (dir_src_trans) src = tr->Rotation() * src;
  float a = GetAngle(src, tar_dir, axis);
  // Written as a negated comparison so that a NaN angle also stops here.
  if (!(std::fabs(a) >= 0.01f)) return;
  if (!all_ang) {
    const float s = std::fabs(ang * time);
    // A NaN step turns nothing rather than poisoning the rotation.
    if (std::isnan(s)) return;
    // The step takes its sign from the angle, and a remainder smaller than the step is turned
    // whole, so it never overshoots. An angle of -30 with 90 degrees per second over 0.1 s turns
    // -9.
    if (std::fabs(a) >= s) a = std::copysign(s, a);
  }
  if (axis == _XYZ::Z)
    tr->Rotate(QV_Vec3::Forward(), a, true);
  else if (axis == _XYZ::Y)
    tr->Rotate(QV_Vec3::Up(), a, true);
}

QV_Vec3 QV_Cood::Random_BoxBound(QV_Vec3 v) {
  const float x = QV_Random::Range(-v.x, v.x);
  const float y = QV_Random::Range(-v.y, v.y);
  const float z = QV_Random::Range(-v.z, v.z);
  return {x, y, z};
}

QV_Vec3 QV_Cood::Random_ScaleBound(QV_Transform* tr) {
  if (!tr) return QV_Vec3::Zero();
  return tr->Position() + Random_BoxBound(tr->LocalScale() * 0.5f);
}

QV_Vec3 QV_Cood::Random_SphereBound(float radius, float min) {
  const float d = QV_Random::Range(min, radius);
  // Separate locals fix the order of the draws; as call arguments they could be evaluated in
  // either order.
  const float ex = QV_Random::Range(0.0f, 360.0f);
  const float ey = QV_Random::Range(0.0f, 360.0f);
  return QV_Quat::Euler(ex, ey, 0) * QV_Vec3(0, 0, d);
}

QV_Vec3 QV_Cood::Random_UpVector(float ang_rand, std::optional<QV_Quat> rot, bool front) {
  const float a = QV_Random::Range(0.0f, ang_rand);
  const float b = QV_Random::Range(0.0f, 360.0f);
  // The rightmost rotation acts first: tilt by a away from the axis, then spin by b around that
  // same axis, which leaves the tilt unchanged.
  QV_Vec3 v = front ? QV_Quat::Euler(0, 0, b) * (QV_Quat::Euler(0, a, 0) * QV_Vec3::Forward())
                    : QV_Quat::Euler(0, b, 0) * (QV_Quat::Euler(a, 0, 0) * QV_Vec3::Up());
  if (rot) v = *rot * v;
  return v;
}

void QV_Cood::Z_Sclae_TartgetPos(QV_Transform* tr_obj, QV_Vec3 pos_start, QV_Vec3 pos_target) {
  if (!tr_obj) return;
  tr_obj->SetPosition(pos_start);
  QV_Vec3 s = tr_obj->LocalScale();
  s.z = QV_Vec3::Distance(pos_start, pos_target);
  tr_obj->SetLocalScale(s);
  // Comes after SetPosition because the facing direction depends on where the object stands.
  tr_obj->LookAt(pos_target);
}

namespace {

// Below lo gives lo, else above hi gives hi (std::clamp is undefined for an inverted range, which
// a rectangle of negative size has).
float ClampTo(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

QV_Vec2 QV_Cood::Rect_Clamp(QV_Rect rc, QV_Vec2 v) {
  return {ClampTo(v.x, rc.xMin(), rc.xMax()), ClampTo(v.y, rc.yMin(), rc.yMax())};
}

bool QV_Cood::Rect_Contain(QV_Rect rc, QV_Vec2 v) {
  return rc.xMin() <= v.x && v.x <= rc.xMax() && rc.yMin() <= v.y && v.y <= rc.yMax();
}

void QV_Cood::RectCenterSet(QV_Rect& rc, float cen_x, float cen_y, float w, float h) {
  rc = QV_Rect(cen_x - w / 2, cen_y - h / 2, w, h);
}

void QV_Cood::Rect_Over_WidgetCood(QV_Rect rc_l, QV_Rect rc_s, float& over_left, float& over_top, float& over_right,
                                   float& over_bottom) {
  // With the large rectangle spanning x 0 to 100 and the small one -10 to 90, left is 10 and right
  // is -10.
  over_left = rc_l.xMin() - rc_s.xMin();
  over_right = rc_s.xMax() - rc_l.xMax();
  over_bottom = rc_l.yMin() - rc_s.yMin();
  over_top = rc_s.yMax() - rc_l.yMax();
}

QV_Vec3 QV_Cood::Spline_4Vec(QV_Vec3 p0, QV_Vec3 p1, QV_Vec3 p2, QV_Vec3 p3, float t) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  // At t = 0 only p1 * 2 remains and halves to p1; at t = 1 the p0, p1 and p3 terms cancel,
  // leaving p2.
  return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (-p0 + p1 * 3 - p2 * 3 + p3) * t3) * 0.5f;
}

float QV_Cood::Lerp_Float(float s, float e, float lerp) { return s + (e - s) * lerp; }

float QV_Cood::Random_PlusMinus() { return QV_Random::Range(0, 2) == 0 ? 1.0f : -1.0f; }

// The comparison is strict, so a len of 0 is false even for equal values.
bool QV_Cood::EqFloat(float a, float b, float len) { return std::fabs(a - b) < len; }
