// Geometry helpers: turning a transform a limited step toward a direction, random points staying
// inside their box, shell and cone, rectangle tests and the Catmull-Rom point.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/QV_MainLoop.h"
#include "toolkit/QV_Cood.h"

namespace {

void ExpectNear(QV_Vec3 a, QV_Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

float AngleBetween(QV_Vec3 a, QV_Vec3 b) { return QV_Cood::GetAngle(a, b, _XYZ::NONE); }

TEST(RotationTransAng, TurnsALimitedStepOrTheWholeAngle) {
  QV_MainLoop loop;
  QV_Transform* tr = loop.Scene().CreateObject("bullet")->GetTransform();
  const QV_Vec3 left45{-1, 1, 0};  // 45 degrees counter-clockwise of up

  QV_Cood::RotationTrans_Ang(tr, left45, 90, 0.1f, _XYZ::Z, false, true);
  EXPECT_NEAR(AngleBetween(tr->Up(), QV_Vec3::Up()), 9, 1e-3f);
  EXPECT_NEAR(AngleBetween(tr->Up(), left45), 36, 1e-3f);  // toward the target, not away
  EXPECT_NEAR(tr->Up().z, 0, 1e-5f);                        // about Z only

  tr->SetRotation(QV_Quat::Identity());
  QV_Cood::RotationTrans_Ang(tr, left45, 90, 0.1f, _XYZ::Z, true, true);
  EXPECT_NEAR(AngleBetween(tr->Up(), left45), 0, 1e-2f);

  // Clockwise targets turn the other way; about Y the forward direction is turned.
  tr->SetRotation(QV_Quat::Identity());
  QV_Cood::RotationTrans_Ang(tr, {1, 1, 0}, 90, 0.1f, _XYZ::Z, false, true);
  EXPECT_GT(tr->Up().x, 0);
  tr->SetRotation(QV_Quat::Identity());
  QV_Cood::RotationTrans_Ang(tr, {1, 0, 0}, 30, 1, _XYZ::Y, false, true);
  EXPECT_NEAR(AngleBetween(tr->Forward(), QV_Vec3::Forward()), 30, 1e-3f);
  EXPECT_GT(tr->Forward().x, 0);

  // Without dir_src_trans the source stays world up: the turn adds up on each call.
  tr->SetRotation(QV_Quat::Identity());
  QV_Cood::RotationTrans_Ang(tr, left45, 10, 1, _XYZ::Z, false, false);
  QV_Cood::RotationTrans_Ang(tr, left45, 10, 1, _XYZ::Z, false, false);
  EXPECT_NEAR(AngleBetween(tr->Up(), QV_Vec3::Up()), 20, 1e-3f);

  // Other axes and targets already met do nothing.
  const QV_Quat before = tr->Rotation();
  QV_Cood::RotationTrans_Ang(tr, left45, 90, 1, _XYZ::X, true, true);
  QV_Cood::RotationTrans_Ang(tr, tr->Up(), 90, 1, _XYZ::Z, true, true);
  EXPECT_EQ(tr->Rotation(), before);
  QV_Cood::RotationTrans_Ang(nullptr, left45, 90, 1, _XYZ::Z, true, true);
}

TEST(RandomPoints, StayInTheirBoxShellAndCone) {
  const QV_Vec3 box{1, 2, 0.5f};
  const QV_Quat tilt = QV_Quat::Euler(90, 0, 0);  // up goes to forward
  bool neg_x = false, pos_x = false;
  for (int i = 0; i < 2000; ++i) {
    const QV_Vec3 p = QV_Cood::Random_BoxBound(box);
    ASSERT_LE(std::fabs(p.x), box.x);
    ASSERT_LE(std::fabs(p.y), box.y);
    ASSERT_LE(std::fabs(p.z), box.z);
    neg_x |= p.x < -0.5f;
    pos_x |= p.x > 0.5f;

    const float d = QV_Cood::Random_SphereBound(3, 2).Magnitude();
    ASSERT_GE(d, 2 - 1e-4f);
    ASSERT_LE(d, 3 + 1e-4f);

    const QV_Vec3 up = QV_Cood::Random_UpVector(20);
    ASSERT_NEAR(up.Magnitude(), 1, 1e-4f);
    ASSERT_LE(AngleBetween(up, QV_Vec3::Up()), 20 + 1e-2f);
    const QV_Vec3 fw = QV_Cood::Random_UpVector(15, std::nullopt, true);
    ASSERT_LE(AngleBetween(fw, QV_Vec3::Forward()), 15 + 1e-2f);
    const QV_Vec3 turned = QV_Cood::Random_UpVector(10, tilt);
    ASSERT_LE(AngleBetween(turned, tilt * QV_Vec3::Up()), 10 + 1e-2f);
  }
  EXPECT_TRUE(neg_x && pos_x);  // the whole box is used, both signs
  ExpectNear(QV_Cood::Random_UpVector(0), QV_Vec3::Up());
}

TEST(Rects, ClampContainCentreAndOverhang) {
  const QV_Rect rc(0, 0, 10, 4);
  struct Case {
    QV_Vec2 v, clamped;
    bool inside;
  };
  const Case cases[] = {
      {{5, 2}, {5, 2}, true},   {{10, 4}, {10, 4}, true}, {{-1, 2}, {0, 2}, false},
      {{12, -3}, {10, 0}, false}, {{3, 9}, {3, 4}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QV_Cood::Rect_Clamp(rc, c.v), c.clamped) << c.v.x << "," << c.v.y;
    EXPECT_EQ(QV_Cood::Rect_Contain(rc, c.v), c.inside) << c.v.x << "," << c.v.y;
  }

  QV_Rect s;
  QV_Cood::RectCenterSet(s, 5, 2, 14, 2);
  EXPECT_EQ(s, QV_Rect(-2, 1, 14, 2));
  s.y = 3;  // reaches 1 above the top, stays 3 inside the bottom
  float l = 0, t = 0, r = 0, b = 0;
  QV_Cood::Rect_Over_WidgetCood(rc, s, l, t, r, b);
  EXPECT_FLOAT_EQ(l, 2);
  EXPECT_FLOAT_EQ(r, 2);
  EXPECT_FLOAT_EQ(t, 1);
  EXPECT_FLOAT_EQ(b, -3);
}

TEST(Spline4Vec, PassesThroughTheInnerPoints) {
  const QV_Vec3 p0{-1, 0, 0}, p1{0, 0, 0}, p2{1, 1, 0}, p3{2, 3, 1};
  ExpectNear(QV_Cood::Spline_4Vec(p0, p1, p2, p3, 0), p1);
  ExpectNear(QV_Cood::Spline_4Vec(p0, p1, p2, p3, 1), p2);
  // Evenly spaced points on a line give the linear point.
  ExpectNear(QV_Cood::Spline_4Vec({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 0.25f), {1.25f, 0, 0});
}

TEST(StretchBetweenPoints, PlacesScalesAndAims) {
  QV_MainLoop loop;
  QV_Transform* tr = loop.Scene().CreateObject("beam")->GetTransform();
  tr->SetLocalScale({2, 3, 1});
  QV_Cood::Z_Sclae_TartgetPos(tr, {1, 0, 0}, {1, 0, 5});
  ExpectNear(tr->Position(), {1, 0, 0});
  ExpectNear(tr->LocalScale(), {2, 3, 5});
  ExpectNear(tr->Forward(), {0, 0, 1});
  QV_Cood::Z_Sclae_TartgetPos(tr, {0, 0, 0}, {0, 4, 0});
  ExpectNear(tr->Forward(), {0, 1, 0});
}

}  // namespace
