#include "toolkit/QV_Cood.h"

#include <algorithm>
#include <cmath>

float QV_Cood::GetAngle(QV_Vec3 src, QV_Vec3 tar, _XYZ axis) {
  const float m = std::sqrt(src.SqrMagnitude() * tar.SqrMagnitude());
  if (!(m >= 1e-15f)) return 0;  // also for a NaN length
  const float c = std::clamp(QV_Vec3::Dot(src, tar) / m, -1.0f, 1.0f);
  const float ang = std::acos(c) * 57.29578f;
  bool negative = false;
  if (axis == _XYZ::Z)
    negative = src.x * tar.y - src.y * tar.x < 0;
  else if (axis == _XYZ::Y)
    negative = src.z * tar.x - src.x * tar.z < 0;
  return negative ? -ang : ang;
}
