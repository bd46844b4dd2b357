/*
 * Builds, combines and interpolates rotations and reads them back as angles. AngleAxis is the
 * base: Euler multiplies three of its results, and the vector Slerp turns with it. LookRotation
 * goes through a matrix basis instead, and EulerAngles goes back through matrix elements. The two
 * Normalized methods return exact zero or identity for a near-zero length, which their callers use
 * to detect or survive degenerate input.
 */
#include "engine/QV_Math.h"

#include <algorithm>

QV_Vec3 QV_Vec3::Normalized() const {
  float len = Magnitude();
  if (len <= 1e-5f) return Zero();
  return *this / len;
}

QV_Quat QV_Quat::AngleAxis(float degrees, QV_Vec3 axis) {
  QV_Vec3 n = axis.Normalized();
  if (n == QV_Vec3::Zero()) return Identity();
  // A quaternion holds the half angle: 90 degrees about up gives (0, 0.707, 0, 0.707).
  float half = degrees * QV_DEG2RAD * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

QV_Quat QV_Quat::Euler(QV_Vec3 d) {
  // The rightmost factor acts on a vector first, so swapping factors changes the rotation.
  return AngleAxis(d.y, QV_Vec3::Up()) * AngleAxis(d.x, QV_Vec3::Right()) * AngleAxis(d.z, QV_Vec3::Forward());
}

namespace {

// Rotation whose columns are the images of the x, y and z axes.
QV_Quat FromBasis(QV_Vec3 r, QV_Vec3 u, QV_Vec3 f) {
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  QV_Quat q;
  // Each branch divides by a component that is large, so s stays well away from zero. A half turn
  // about y has trace -1 and takes the m11 branch: s = 4 and q = (0, 1, 0, 0).
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, s / 4};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {s / 4, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, s / 4, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, s / 4, (m10 - m01) / s};
  }
  return q.Normalized();
}

float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative remainder plus 360 can round to 360 itself; this keeps the result below it.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

}  // namespace

QV_Quat QV_Quat::LookRotation(QV_Vec3 forward, QV_Vec3 up) {
  QV_Vec3 f = forward.Normalized();
  if (f == QV_Vec3::Zero()) return Identity();
  QV_Vec3 r = QV_Vec3::Cross(up, f).Normalized();
  if (r == QV_Vec3::Zero()) {
    // Forward along up: any right axis perpendicular to forward will do.
    r = QV_Vec3::Cross(std::fabs(f.x) < 0.9f ? QV_Vec3::Right() : QV_Vec3::Forward(), f);
    r = QV_Vec3::Cross(f, r).Normalized();
  }
  QV_Vec3 u = QV_Vec3::Cross(f, r);
  return FromBasis(r, u, f);
}

QV_Vec3 QV_Quat::EulerAngles() const {
  QV_Quat q = Normalized();
  float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float m02 = 2 * (q.x * q.z + q.w * q.y);
  float m10 = 2 * (q.x * q.y + q.w * q.z);
  float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float m12 = 2 * (q.y * q.z - q.w * q.x);
  float m20 = 2 * (q.x * q.z - q.w * q.y);
  float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  // Rounding can push the sine just past 1, where asin would return NaN.
  float sx = std::clamp(-m12, -1.0f, 1.0f);
  float ex = std::asin(sx), ey, ez;
  // Near 90 degrees m02, m22, m10 and m11 all shrink with cos x, leaving atan2 only rounding
  // noise.
  if (std::fabs(sx) < 0.99999f) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: y and z turn about the same axis; all of it goes to y.
    ey = std::atan2(-m20, m00);
    ez = 0;
  }
  return {Wrap360(ex * QV_RAD2DEG), Wrap360(ey * QV_RAD2DEG), Wrap360(ez * QV_RAD2DEG)};
}

QV_Quat QV_Quat::Normalized() const {
  float len = std::sqrt(Dot(*this, *this));
  if (len < 1e-12f) return Identity();
  return {x / len, y / len, z / len, w / len};
}

QV_Vec3 QV_Quat::operator*(QV_Vec3 v) const {
  // v' = v + 2w (q x v) + 2 q x (q x v)
  QV_Vec3 q{x, y, z};
  QV_Vec3 t = QV_Vec3::Cross(q, v) * 2.0f;
  return v + t * w + QV_Vec3::Cross(q, t);
}

float QV_Quat::Angle(const QV_Quat& a, const QV_Quat& b) {
  // A quaternion and its negative are the same rotation, hence the absolute value.
  float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
  return 2.0f * std::acos(d) * QV_RAD2DEG;
}

namespace {

float Clamp01(float t) { return t > 0 ? (t < 1 ? t : 1.0f) : 0.0f; }  // NaN fails t > 0

}  // namespace

QV_Vec3 QV_Vec3::Slerp(QV_Vec3 a, QV_Vec3 b, float t) {
  t = Clamp01(t);
  const float la = a.Magnitude(), lb = b.Magnitude();
  if (la <= 1e-5f || lb <= 1e-5f) return Lerp(a, b, t);
  const QV_Vec3 na = a / la, nb = b / lb;
  const float dot = std::clamp(Dot(na, nb), -1.0f, 1.0f);
  const float angle = std::acos(dot) * QV_RAD2DEG;
  QV_Vec3 axis = Cross(na, nb);
  if (axis.Magnitude() <= 1e-5f) {
    // Same direction: the cross product is too short to serve as an axis, so only the length is
    // blended.
    if (dot > 0) return na * (la + (lb - la) * t);
    // Opposite: any axis perpendicular to a will do.
    axis = Cross(na, std::fabs(na.x) < 0.9f ? Right() : Up());
  }
  return (QV_Quat::AngleAxis(angle * t, axis) * na) * (la + (lb - la) * t);
}

QV_Quat QV_Quat::Slerp(const QV_Quat& a, const QV_Quat& b, float t) {
  t = Clamp01(t);
  const QV_Quat qa = a.Normalized();
  QV_Quat qb = b.Normalized();
  float dot = Dot(qa, qb);
  // Negating qb keeps its rotation but takes the shorter arc.
  if (dot < 0) {
    qb = {-qb.x, -qb.y, -qb.z, -qb.w};
    dot = -dot;
  }
  float wa = 1 - t, wb = t;
  // For nearly equal rotations sin(theta) nears zero, so the straight weights stay and the final
  // Normalized restores the length.
  if (dot < 0.9995f) {
    const float theta = std::acos(std::min(dot, 1.0f));
    const float s = std::sin(theta);
    wa = std::sin((1 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return QV_Quat{qa.x * wa + qb.x * wb, qa.y * wa + qb.y * wb, qa.z * wa + qb.z * wb, qa.w * wa + qb.w * wb}.Normalized();
}
