// Spherical blends of vectors and rotations: ends exact, lengths blended straight, opposite and
// zero vectors handled without a value that is not a number, factors clamped.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/QV_Math.h"

namespace {

void ExpectVec(QV_Vec3 a, QV_Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(MathSlerp, VectorsTurnByAngleAndBlendTheirLength) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    QV_Vec3 a, b;
    float t;
    QV_Vec3 want;
  };
  const float h = std::sqrt(0.5f);
  const Case cases[] = {
      {{1, 0, 0}, {0, 3, 0}, 0.5f, QV_Vec3(h, h, 0) * 2},  // 45 degrees, length 2
      {{1, 0, 0}, {0, 3, 0}, 0, {1, 0, 0}},
      {{1, 0, 0}, {0, 3, 0}, 1, {0, 3, 0}},
      {{1, 0, 0}, {0, 3, 0}, 7, {0, 3, 0}},   // clamped
      {{1, 0, 0}, {0, 3, 0}, nan, {1, 0, 0}},  // not a number: 0
      {{0, 0, 0}, {0, 0, 4}, 0.25f, {0, 0, 1}},  // a zero end: straight
      {{0, 0, 2}, {0, 0, 4}, 0.5f, {0, 0, 3}},   // same direction
  };
  for (const Case& c : cases) ExpectVec(QV_Vec3::Slerp(c.a, c.b, c.t), c.want);

  // Opposite directions turn about some perpendicular: half-way is perpendicular to both.
  const QV_Vec3 m = QV_Vec3::Slerp({2, 0, 0}, {-2, 0, 0}, 0.5f);
  EXPECT_NEAR(m.Magnitude(), 2, 1e-4);
  EXPECT_NEAR(m.x, 0, 1e-4);
}

TEST(MathSlerp, RotationsTakeTheShorterArc) {
  const QV_Quat a = QV_Quat::Euler(0, 10, 0), b = QV_Quat::Euler(0, 350, 0);
  EXPECT_NEAR(QV_Quat::Angle(QV_Quat::Slerp(a, b, 0.5f), QV_Quat::Identity()), 0, 0.05);
  const QV_Quat q = QV_Quat::Slerp(QV_Quat::Identity(), QV_Quat::Euler(0, 90, 0), 0.25f);
  EXPECT_NEAR(QV_Quat::Angle(q, QV_Quat::Euler(0, 22.5f, 0)), 0, 0.05);
  EXPECT_EQ(QV_Quat::Slerp(a, a, 0.5f), a.Normalized());
  EXPECT_NEAR(QV_Quat::Angle(QV_Quat::Slerp(a, b, 2), b), 0, 0.05);
}

}  // namespace
