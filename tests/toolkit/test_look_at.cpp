// The look-at's timed turn frame by frame with its one end report, the height dropped with
// Y_Zero, the follow mode that needs a target after a point turn, the travel mode's sampling
// and dead zone, and the head look's weight fading in and out on contact.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/QV_MainLoop.h"
#include "engine/QV_Media.h"
#include "engine/QV_Physics.h"
#include "toolkit/QV_LookAt.h"

namespace {

// The turn about y from the world forward to the object's forward, degrees (-180..180).
float Yaw(const QV_Transform* t) {
  const QV_Vec3 f = t->Forward();
  return std::atan2(f.x, f.z) * QV_RAD2DEG;
}

class LookAt : public ::testing::Test {
 protected:
  QV_LookAt* MakeLooker(QV_Vec3 pos = {}) {
    QV_GameObject* o = loop.Scene().CreateObject("looker");
    o->GetTransform()->SetPosition(pos);
    auto* la = o->AddComponent<QV_LookAt>();
    la->qvcv.cv = QV_AnimationCurve::Linear(0, 0, 1, 1);
    return la;
  }
  QV_MainLoop loop;
};

TEST_F(LookAt, TimedTurnFrameByFrameEndsOnceAndDisablesWhenPlayedOnce) {
  QV_LookAt* la = MakeLooker();
  la->play_Once = true;
  la->Start_LookAt(1, QV_Vec3(10, 0, 0), false, false);
  const float yaw_after[] = {22.5f, 45, 67.5f, 90};
  for (float y : yaw_after) {
    loop.Step(0.25);
    EXPECT_NEAR(Yaw(la->GetTransform()), y, 0.05f);
  }
  EXPECT_FALSE(la->play);
  EXPECT_FALSE(la->IsEnabled());
  // The end is reported once only.
  EXPECT_FALSE(la->LookAt_Default());
  loop.Step(0.25);
  EXPECT_NEAR(Yaw(la->GetTransform()), 90, 0.05f);
}

TEST_F(LookAt, OneOrderTurnEndsItsOrderAndKeepsTheComponent) {
  QV_LookAt* la = MakeLooker({0, 0, 0});
  la->LookAt_OneOrder(0.5f, {0, 0, -10});
  EXPECT_TRUE(la->order_One);
  loop.StepFrames(3, 0.25);
  EXPECT_FALSE(la->order_One);
  EXPECT_TRUE(la->IsEnabled());
  EXPECT_NEAR(std::abs(Yaw(la->GetTransform())), 180, 0.1f);
}

TEST_F(LookAt, HeightIsIgnoredWithYZero) {
  struct Case {
    QV_Vec3 target;
    bool y_zero;
    float pitch_down;  // degrees the forward points up (positive) at the end
  };
  const Case cases[] = {
      {{10, 0, 0}, false, 0}, {{10, 10, 0}, false, 45}, {{10, 10, 0}, true, 0}, {{10, -10, 0}, true, 0}};
  for (const Case& c : cases) {
    QV_LookAt* la = MakeLooker();
    la->Y_Zero = c.y_zero;
    la->Start_LookAt(0.5f, c.target, false, false);
    loop.StepFrames(3, 0.25);
    const QV_Vec3 f = la->GetTransform()->Forward();
    EXPECT_NEAR(Yaw(la->GetTransform()), 90, 0.1f);
    EXPECT_NEAR(std::asin(f.y) * QV_RAD2DEG, c.pitch_down, 0.1f);
    loop.Scene().DestroyImmediate(la->GetGameObject());
  }
}

TEST_F(LookAt, FollowNeedsATargetAfterAPointTurn) {
  QV_LookAt* la = MakeLooker();
  QV_Transform* tar = loop.Scene().CreateObject("target")->GetTransform();
  tar->SetPosition({-10, 0, 0});
  la->Set_Target(tar);
  la->Start_LookAt(0.1f, QV_Vec3(10, 0, 0), true, false);
  EXPECT_EQ(la->tr_tar.Get(), nullptr);
  loop.StepFrames(5, 0.1);
  EXPECT_NEAR(Yaw(la->GetTransform()), 0, 0.01f);  // follow without a target: nothing turns
  la->Set_Target(tar);
  float prev = 180;
  for (int f = 0; f < 30; ++f) {
    loop.Step(0.1);
    const float off = std::abs(Yaw(la->GetTransform()) - (-90));
    EXPECT_LE(off, prev + 1e-3f);
    prev = off;
  }
  EXPECT_LT(prev, 1);
  // With a transform the point is its position (in own space: straight ahead now) and the
  // transform is kept.
  la->Start_LookAt(0.1f, tar, true);
  EXPECT_EQ(la->tr_tar.Get(), tar);
  EXPECT_NEAR(la->pos_Tar.z, 10, 0.2f);
}

TEST_F(LookAt, TravelTurnsOnlyForMovesAboveTheDeadZone) {
  QV_LookAt* la = MakeLooker();
  la->byMoving = true;
  la->followMode_slerp = 1000;  // turn fully within a frame
  la->Start_LookAt(0.1f, QV_Vec3(0, 0, 10), false, false);
  QV_Transform* tr = la->GetTransform();
  // The component does not run the travel mode itself.
  tr->SetPosition({5, 0, 0});
  loop.StepFrames(3, 0.1);
  EXPECT_NEAR(Yaw(tr), 0, 0.01f);
  struct Frame {
    QV_Vec3 move;
    float yaw;
  };
  const Frame frames[] = {
      {{0, 0, 0}, 0},      // first call: keeps the current rotation
      {{0.005f, 0, 0}, 0},  // sampled, but inside the dead zone
      {{1, 0, 0}, 90},
      {{0, 0, -1}, 180},
      {{-0.004f, 0, 0.004f}, 180},
  };
  la->pos_Before = tr->Position();
  for (const Frame& f : frames) {
    tr->SetPosition(tr->Position() + f.move);
    loop.Step(0.1);
    la->Update_LookAt();
    EXPECT_NEAR(std::abs(Yaw(tr)), f.yaw, 0.5f);
  }
}

TEST_F(LookAt, HeadLookFadesOutFromWhereItIs) {
  QV_GameObject* chr = loop.Scene().CreateObject("chr");
  auto* an = chr->AddComponent<QV_Animator>();
  auto* vol = chr->AddComponent<QV_SphereCollider>();
  vol->isTrigger = true;
  vol->radius = 1;
  auto* ik = chr->AddComponent<QV_IKLoockPos>();
  ik->anit = an;
  ik->qv_curve.Curve = QV_AnimationCurve::Linear(0, 0, 1, 1);
  ik->qv_curve.time = 1;
  QV_GameObject* other = loop.Scene().CreateObject("other");
  other->AddComponent<QV_BoxCollider>();
  other->GetTransform()->SetPosition({20, 0, 0});
  QV_GameObject* visitor = loop.Scene().CreateObject("visitor");
  visitor->AddComponent<QV_BoxCollider>();
  visitor->GetTransform()->SetPosition({20, 0, 0});
  ik->go_Coll_Event = visitor;

  // Another object entering is ignored.
  other->GetTransform()->SetPosition({0, 0, 0});
  loop.StepFrames(3, 0.1);
  EXPECT_EQ(ik->tr_Target.Get(), nullptr);
  EXPECT_EQ(an->LookAtWeight(), 0);

  visitor->GetTransform()->SetPosition({0.5f, 0, 0});
  loop.StepFrames(5, 0.1);
  EXPECT_EQ(ik->tr_Target.Get(), visitor->GetTransform());
  const float half = ik->qv_curve.Val();
  EXPECT_GT(half, 0.3f);
  EXPECT_LT(half, 0.7f);
  EXPECT_FLOAT_EQ(an->LookAtWeight(), half);
  EXPECT_EQ(an->LookAtPosition(), QV_Vec3(0.5f, 0, 0));

  visitor->GetTransform()->SetPosition({20, 0, 0});
  loop.Step(0.1);
  const float after_exit = ik->qv_curve.Val();
  EXPECT_LT(after_exit, half);
  EXPECT_GT(after_exit, half - 0.25f);  // from the current weight, not from 1
  loop.StepFrames(10, 0.1);
  EXPECT_NEAR(ik->qv_curve.Val(), 0, 1e-4f);
  EXPECT_EQ(ik->tr_Target.Get(), visitor->GetTransform());  // kept after the exit
}

}  // namespace
