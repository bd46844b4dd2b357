// Transforms: quaternion and Euler math, local and world placement through parents, re-parenting,
// rotating about a point, looking at a target.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/QV_Log.h"
#include "engine/QV_Scene.h"

namespace {

void ExpectNear(QV_Vec3 a, QV_Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Same rotation (q and -q are the same turn).
void ExpectSameRotation(const QV_Quat& a, const QV_Quat& b) { EXPECT_LT(QV_Quat::Angle(a, b), 0.05f); }

}  // namespace

TEST(Math, RotationsTurnAxesTheEngineWay) {
  // Left-handed, y up: a quarter turn about y takes forward to right; about z takes right to up.
  ExpectNear(QV_Quat::AngleAxis(90, QV_Vec3::Up()) * QV_Vec3::Forward(), QV_Vec3::Right());
  ExpectNear(QV_Quat::AngleAxis(90, QV_Vec3::Forward()) * QV_Vec3::Right(), QV_Vec3::Up());
  ExpectNear(QV_Quat::AngleAxis(90, QV_Vec3::Right()) * QV_Vec3::Up(), QV_Vec3::Forward());
  // Euler applies z, then x, then y.
  QV_Quat e = QV_Quat::Euler(90, 90, 0);
  QV_Quat manual = QV_Quat::AngleAxis(90, QV_Vec3::Up()) * QV_Quat::AngleAxis(90, QV_Vec3::Right());
  ExpectSameRotation(e, manual);
  ExpectNear(e * QV_Vec3::Up(), QV_Vec3::Right());
  ExpectNear(QV_Quat::AngleAxis(30, {0, 0, 0}) * QV_Vec3::Right(), QV_Vec3::Right());  // no axis: no turn
}

TEST(Math, EulerAnglesComeBackFromTheirRotation) {
  const QV_Vec3 cases[] = {{0, 0, 0},    {10, 20, 30},  {0, 0, 270}, {45, 0, 0},  {300, 120, 15},
                           {89, 10, 20}, {0, 359, 0.5f}, {30, 0, 180}, {90, 40, 0}};
  for (QV_Vec3 c : cases) {
    QV_Quat q = QV_Quat::Euler(c);
    QV_Vec3 back = q.EulerAngles();
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.z);
    ExpectSameRotation(QV_Quat::Euler(back), q);
    for (float v : {back.x, back.y, back.z}) {
      EXPECT_GE(v, 0);
      EXPECT_LT(v, 360);
    }
  }
  ExpectNear(QV_Quat::Euler(10, 20, 30).EulerAngles(), {10, 20, 30}, 1e-3f);
}

TEST(Transform, WorldPlacementGoesThroughEveryParent) {
  QV_Scene scene;
  QV_Transform* a = scene.CreateObject("a")->GetTransform();
  QV_Transform* b = scene.CreateObject("b", a->GetGameObject())->GetTransform();
  QV_Transform* c = scene.CreateObject("c", b->GetGameObject())->GetTransform();
  a->SetLocalPosition({10, 0, 0});
  a->SetLocalRotation(QV_Quat::Euler(0, 0, 90));
  a->SetLocalScale({2, 2, 2});
  b->SetLocalPosition({1, 0, 0});
  b->SetLocalScale({1, 3, 1});
  c->SetLocalPosition({0, 1, 0});

  ExpectNear(b->Position(), {10, 2, 0});       // (1,0,0) scaled by 2, turned onto +y
  ExpectNear(c->Position(), {10 - 6, 2, 0});   // (0,1,0) scaled by 3 then 2, turned onto -x
  ExpectNear(c->LossyScale(), {2, 6, 2});
  ExpectSameRotation(c->Rotation(), QV_Quat::Euler(0, 0, 90));
  ExpectNear(c->InverseTransformPoint(c->Position()), {0, 0, 0});
  ExpectNear(a->InverseTransformPoint(c->Position()), {1, 3, 0});

  c->SetPosition({0, 0, 5});
  ExpectNear(c->Position(), {0, 0, 5});
  c->SetRotation(QV_Quat::Euler(0, 45, 0));
  ExpectSameRotation(c->Rotation(), QV_Quat::Euler(0, 45, 0));
  ExpectNear(c->Up(), QV_Vec3::Up());

  // A parent squashed to zero maps points back to 0 on that axis, never to NaN.
  b->SetLocalScale({0, 3, 1});
  QV_Vec3 back = b->InverseTransformPoint({3, 4, 5});
  EXPECT_EQ(back.x, 0);
  EXPECT_FALSE(std::isnan(back.y));
}

TEST(Transform, ReparentingKeepsWorldPlacementOnlyWhenAsked) {
  QV_Scene scene;
  QV_Transform* p = scene.CreateObject("p")->GetTransform();
  p->SetLocalPosition({5, 5, 0});
  p->SetLocalRotation(QV_Quat::Euler(0, 0, 90));
  p->SetLocalScale({2, 2, 2});

  QV_Transform* kept = scene.CreateObject("kept")->GetTransform();
  kept->SetLocalPosition({1, 2, 3});
  kept->SetLocalScale({4, 4, 4});
  ASSERT_TRUE(kept->SetParent(p));
  ExpectNear(kept->Position(), {1, 2, 3});
  ExpectSameRotation(kept->Rotation(), QV_Quat::Identity());
  ExpectNear(kept->LossyScale(), {4, 4, 4});
  ExpectNear(kept->LocalScale(), {2, 2, 2});

  QV_Transform* local = scene.CreateObject("local")->GetTransform();
  local->SetLocalPosition({1, 0, 0});
  ASSERT_TRUE(local->SetParent(p, false));
  ExpectNear(local->LocalPosition(), {1, 0, 0});
  ExpectNear(local->Position(), {5, 7, 0});

  // Back to the top of the scene.
  ASSERT_TRUE(local->SetParent(nullptr));
  ExpectNear(local->Position(), {5, 7, 0});
  EXPECT_EQ(scene.Roots().back(), local->GetGameObject());

  QV_LogCapture cap;
  EXPECT_FALSE(p->SetParent(kept));  // its own child
  EXPECT_FALSE(p->SetParent(p));
  EXPECT_EQ(p->Parent(), nullptr);
  QV_GameObject* tpl = scene.CreateTemplate("T");
  EXPECT_FALSE(local->SetParent(tpl->GetTransform()));
  EXPECT_EQ(cap.Count(QV_LogLevel::Error), 3u);
}

TEST(Transform, RotateAroundMovesAndTurns) {
  QV_Scene scene;
  QV_Transform* pivot = scene.CreateObject("pivot")->GetTransform();
  pivot->SetLocalPosition({1, 1, 0});
  QV_Transform* mark = scene.CreateObject("mark", pivot->GetGameObject())->GetTransform();
  mark->SetLocalPosition({0, 64, 0});  // straight above its parent

  // A quarter turn a second about the parent's forward axis, in three steps.
  for (int i = 0; i < 3; ++i) mark->RotateAround(pivot->Position(), pivot->Forward(), 30);
  ExpectNear(mark->LocalPosition(), {-64, 0, 0});
  EXPECT_NEAR(mark->LocalEulerAngles().z, 90, 1e-3f);
  mark->SetLocalEulerAngles({0, 0, 0});  // stays upright, keeps its place
  ExpectNear(mark->LocalPosition(), {-64, 0, 0});
  ExpectSameRotation(mark->Rotation(), QV_Quat::Identity());

  // Own axes versus world axes.
  QV_Transform* t = scene.CreateObject("t")->GetTransform();
  t->SetLocalRotation(QV_Quat::Euler(0, 90, 0));
  t->Rotate({90, 0, 0});  // about its own right, which is world -z
  ExpectNear(t->Forward(), {0, -1, 0});
  t->SetLocalRotation(QV_Quat::Euler(0, 90, 0));
  t->Rotate({90, 0, 0}, true);  // about world x
  ExpectNear(t->Forward(), {1, 0, 0});
  ExpectNear(t->Up(), {0, 0, 1});
}

TEST(Transform, LookAtTurnsForwardToTheTarget) {
  QV_Scene scene;
  QV_Transform* t = scene.CreateObject("t")->GetTransform();
  t->SetLocalPosition({1, 1, 1});
  t->LookAt({1, 1, 11});
  ExpectNear(t->Forward(), {0, 0, 1});
  t->LookAt({4, 5, 1});
  ExpectNear(t->Forward(), QV_Vec3{3, 4, 0}.Normalized());
  t->LookAt({1, 10, 1});  // straight up: forward still reaches it
  ExpectNear(t->Forward(), {0, 1, 0});
  QV_Quat before = t->Rotation();
  t->LookAt({1, 1, 1});  // its own place: unchanged
  ExpectSameRotation(t->Rotation(), before);
}
