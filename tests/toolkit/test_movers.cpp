// Arc and spline movers polled on the main loop's frames: waits before and after the arc, its
// absolute height, the spline window and its end points, one end call per segment, guarded
// zero times and spacings; Catmull-Rom points, the float split and the camera fit; the
// transform updater's target, speed and velocity modes and the freeze of chosen axes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "engine/QV_Camera.h"
#include "engine/QV_MainLoop.h"
#include "toolkit/QVMiscUtil_1.h"
#include "toolkit/QV_Move.h"
#include "toolkit/QV_TransUpdate.h"

namespace {

class ArcEnd : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(ArcEnd)
  int ends = 0;
  void OnArcEnd() { ++ends; }
};

const QV_CallTable& ArcEnd::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable()).Method("OnArcEnd", &ArcEnd::OnArcEnd);
  return t;
}

void ExpectVec(QV_Vec3 a, QV_Vec3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

bool Finite(QV_Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class Movers : public ::testing::Test {
 protected:
  QV_ArcMove_Mono* MakeArc() {
    QV_GameObject* o = loop_.Scene().CreateObject("arc");
    end_ = o->AddComponent<ArcEnd>();
    auto* arc = o->AddComponent<QV_ArcMove_Mono>();
    arc->SetFunc(end_, "OnArcEnd");
    arc->qv_ArcMove.height_curve = QV_AnimationCurve({{0, 0}, {0.5f, 1}, {1, 0}});
    return arc;
  }
  QV_MainLoop loop_;
  ArcEnd* end_ = nullptr;
};

TEST_F(Movers, ArcWaitsFliesAtItsOwnHeightStandsThenCallsOnce) {
  QV_ArcMove_Mono* arc = MakeArc();
  QV_Transform* tr = arc->GetTransform();
  tr->SetPosition({0, 0, 0});
  arc->qv_ArcMove.height = 2;
  // 1 s: a quarter waiting, half flying, a quarter standing on the target (3 units higher).
  arc->Start_Arc(1, std::nullopt, QV_Vec3(4, 3, 0), std::nullopt, 0.25f, 0.75f);
  const float dt = 1.0f / 16;
  std::vector<std::optional<QV_Vec3>> seen;
  for (int f = 0; f < 20; ++f) {
    loop_.Step(dt);
    seen.push_back(arc->Update_BasePos());
    if (f < 16) {
      EXPECT_EQ(end_->ends, 0) << f;
    }
  }
  for (int f = 0; f < 4; ++f) EXPECT_FALSE(seen[f]) << f;  // waiting
  ASSERT_TRUE(seen[7]);                                      // half of the flight
  ExpectVec(*seen[7], {2, 2, 0});                            // curve top x height, not the blend of y
  EXPECT_FALSE(seen[11]);                                    // arrived
  EXPECT_TRUE(arc->qv_ArcMove.pos_goal);
  ExpectVec(tr->Position(), {4, 3, 0});
  EXPECT_EQ(end_->ends, 1);
  EXPECT_FALSE(arc->qv_ArcMove.moving);
}

TEST_F(Movers, ArcWithNoFlightTimeArrivesOnItsFirstFrame) {
  // A zero time, and waits that take the whole time, leave nothing to divide by.
  struct Case {
    float time, before, after;
  } const cases[] = {{0, -1, -1}, {1, 0.5f, 0.5f}, {1, 0.75f, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    QV_ArcMove_Mono* arc = MakeArc();
    arc->Start_Arc(c.time, std::nullopt, QV_Vec3(1, 0, 1), QV_Vec3(0, 0, 0), c.before, c.after);
    for (int f = 0; f < 40 && arc->qv_ArcMove.moving; ++f) {
      loop_.Step(0.1);
      if (auto p = arc->Update_BasePos()) {
        EXPECT_TRUE(Finite(*p));
      }
    }
    EXPECT_EQ(end_->ends, 1);
    ExpectVec(arc->GetTransform()->Position(), {1, 0, 1});
  }
}

TEST_F(Movers, ArcStartsItselfAndCanLeaveThePositionToItsOwner) {
  QV_ArcMove_Mono* arc = MakeArc();
  arc->mono_Start = true;
  arc->OnSetBase_Inf(arc->GetTransform(), true, false);
  arc->qv_ArcMove.tar = {2, 0, 0};
  loop_.Step(0.5);  // starts
  loop_.Step(0.25);
  const std::optional<QV_Vec3> p = arc->Update_BasePos();
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->x, 0.5f, 1e-4);
  ExpectVec(arc->GetTransform()->Position(), {0, 0, 0});
}

TEST(CubicSpline, FullWindowDropsTheOldestAndItsLastSegmentEndsOnTheNewest) {
  for (int gap : {500, 1, 0, -3}) {  // the shape does not depend on the spacing; 0 is guarded
    SCOPED_TRACE(gap);
    QV_CubicSpline sp;
    sp.key_gap = gap;
    QV_Vec3 v;
    sp.Add_Pos({9, 9, 9});
    sp.Add_Pos({0, 0, 0});
    EXPECT_FALSE(sp.Get_LastPosLerp(0.5f, v));
    sp.Add_Pos({1, 2, 0});
    sp.Add_Pos({3, 2, 1});
    ASSERT_EQ(sp.list_pos.size(), 3u);
    EXPECT_EQ(sp.list_pos.front(), QV_Vec3(0, 0, 0));
    ASSERT_TRUE(sp.Get_LastPosLerp(0, v));
    ExpectVec(v, {1, 2, 0});
    ASSERT_TRUE(sp.Get_LastPosLerp(1, v));
    ExpectVec(v, {3, 2, 1});
    ASSERT_TRUE(sp.Get_LastPosLerp(0.5f, v));
    // Natural spline through (0,0,0), (1,2,0), (3,2,1) at the middle of the last segment.
    ExpectVec(v, {1.90625f, 2.1875f, 0.40625f});
  }
}

TEST(CubicSpline, WindowOfTwoIsAStraightLine) {
  QV_CubicSpline sp;
  sp.limit_count = 1;  // counts as 2
  sp.Add_Pos({0, 0, 0});
  sp.Add_Pos({2, 4, 0});
  QV_Vec3 v;
  ASSERT_TRUE(sp.Get_LastPosLerp(0.25f, v));
  ExpectVec(v, {0.5f, 1, 0});
}

class SplineMover : public ::testing::Test {
 protected:
  void SetUp() override {
    mover_ = loop_.Scene().CreateObject("sp")->AddComponent<QV_CubicSpline_Mono>();
    mover_->lookAt = false;
    mover_->qV_CurveTime.cv = QV_AnimationCurve::Linear(0, 0, 1, 1);
    mover_->dlgFunc_onEndTime = [this] { ++ends_; };
  }
  // Polls `frames` frames of dt; the last position.
  std::optional<QV_Vec3> Run(int frames, double dt) {
    std::optional<QV_Vec3> p;
    for (int i = 0; i < frames; ++i) {
      loop_.Step(dt);
      p = mover_->Update_BasePos();
    }
    return p;
  }
  QV_MainLoop loop_;
  QV_CubicSpline_Mono* mover_ = nullptr;
  int ends_ = 0;
};

TEST_F(SplineMover, EachSegmentTakesItsLengthOverTheSpeedAndEndsOnce) {
  mover_->Init({0, 0, 0}, 2);  // 2 units per second
  mover_->AddPos({4, 0, 0});
  mover_->AddPos({4, 0, 4});
  mover_->StartCubic();
  EXPECT_FLOAT_EQ(mover_->qV_CurveTime.time, 2);
  Run(3, 0.5);
  EXPECT_EQ(ends_, 0);
  std::optional<QV_Vec3> p = Run(1, 0.5);
  ASSERT_TRUE(p);
  ExpectVec(*p, {4, 0, 0});
  ExpectVec(mover_->GetTransform()->LocalPosition(), {4, 0, 0});
  EXPECT_EQ(ends_, 1);  // before the next point was taken
  EXPECT_EQ(mover_->cubicSp.GetLastPos(), QV_Vec3(4, 0, 4));
  p = Run(4, 0.5);
  ExpectVec(*p, {4, 0, 4});
  EXPECT_EQ(ends_, 2);
  // The queue is empty: the mover stays on the end point and does not report it again ...
  p = Run(3, 0.5);
  ExpectVec(*p, {4, 0, 4});
  EXPECT_EQ(ends_, 2);
  // ... until a point is queued, which the next frame takes.
  mover_->AddPos({0, 0, 4});
  Run(1, 0.5);
  EXPECT_EQ(mover_->cubicSp.GetLastPos(), QV_Vec3(0, 0, 4));
  EXPECT_FLOAT_EQ(mover_->qV_CurveTime.time, 2);
}

TEST_F(SplineMover, SlowOrUnsetSpeedKeepsTheTimersOwnDurationAndAZeroLengthEndsAtOnce) {
  for (float speed : {-1.0f, 0.01f}) {
    mover_->qV_CurveTime.time = 1.5f;
    mover_->Init({0, 0, 0}, speed);
    mover_->AddPos({9, 0, 0});
    mover_->StartCubic();
    EXPECT_FLOAT_EQ(mover_->qV_CurveTime.time, 1.5f) << speed;
  }
  ends_ = 0;
  mover_->Init({1, 1, 1}, 5);
  mover_->AddPos({1, 1, 1});  // where the mover already is
  mover_->StartCubic();
  const std::optional<QV_Vec3> p = Run(1, 0.1);
  ASSERT_TRUE(p);
  ExpectVec(*p, {1, 1, 1});
  EXPECT_EQ(ends_, 1);
}

TEST(MiscUtil, CatmullRomPoints) {
  const std::vector<QV_Vec3> five = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 0}, {4, 5, 0}};
  struct Case {
    std::vector<QV_Vec3> pts;
    float t;
    QV_Vec3 want;
  } const cases[] = {
      {{{0, 0, 0}, {1, 1, 1}}, 0.5f, {0, 0, 0}},  // too few
      {five, 0, five[1]},
      {five, 0.5f, five[2]},
      {five, 1, five[3]},  // points 1..4 at u = 1
      {{{0, 0, 0}, {1, 0, 0}, {2, 2, 0}}, 0, {1, 0, 0}},  // three: from point 1 ...
      {{{0, 0, 0}, {1, 0, 0}, {2, 2, 0}}, 1, {2, 2, 0}},  // ... to point 2
      {five, std::numeric_limits<float>::quiet_NaN(), five[1]},
  };
  for (const Case& c : cases) ExpectVec(QVMiscUtil_1::Interp_Catmull_Rom(c.pts, c.t), c.want);
}

TEST(MiscUtil, FloatSplitTruncatesTowardZero) {
  struct Case {
    int total;
    float ratio;
    int idx;
    float lerp;
  } const cases[] = {
      {10, 0.35f, 3, 0.5f},
      {10, -0.35f, -3, -0.5f},
      {4, 1, 4, 0},
      {10, std::numeric_limits<float>::quiet_NaN(), 0, 0},
      {1000000, 1e6f, 0, 0},  // beyond int
  };
  for (const Case& c : cases) {
    int idx = 99;
    float lerp = 99;
    QVMiscUtil_1::Float_Idx_lerp(c.total, c.ratio, idx, lerp);
    EXPECT_EQ(idx, c.idx) << c.ratio;
    EXPECT_NEAR(lerp, c.lerp, 1e-5) << c.ratio;
  }
}

TEST(MiscUtil, CameraBacksOffUntilTaggedObjectsAreInViewWithinItsLimit) {
  struct Case {
    float step, max, z;  // the camera's z afterwards, from -2
  } const cases[] = {
      {-1, -20, -8},  // in view from 8 units away
      {-1, -3, -6},   // the sum may reach the limit once more, then it stops
      {0, -20, -2},   // a step that cannot bring the sum down ends at once
      {1, -20, -1},   // taken once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step * 100 + c.max);
    QV_MainLoop loop;
    QV_GameObject* co = loop.Scene().CreateObject("cam");
    auto* cam = co->AddComponent<QV_Camera>();
    co->GetTransform()->SetPosition({0, 0, -2});
    for (float x : {-8.0f, 8.0f}) {
      QV_GameObject* o = loop.Scene().CreateObject("enemy");
      o->tag = "Enemy";
      o->GetTransform()->SetPosition({x, 0, 0});
    }
    QVMiscUtil_1::CameraFitInAllTagObj(cam, "Enemy", c.step, c.max);
    EXPECT_NEAR(co->GetTransform()->Position().z, c.z, 1e-4);
  }
}

}  // namespace

// ---- The transform updater and the freeze

namespace {

// Receives the arrival by name; lifts its object in its own frame update when asked to.
class Arrival : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(Arrival)
  int ends = 0;
  bool lift = false;
  void MoveSlot_End() { ++ends; }
  void Update() override {
    if (lift) GetTransform()->SetPosition(GetTransform()->Position() + QV_Vec3(0, 5, 0));
  }
};

const QV_CallTable& Arrival::CallTable() {
  static const QV_CallTable t =
      QV_CallTable(&QV_Component::CallTable()).Method("MoveSlot_End", &Arrival::MoveSlot_End);
  return t;
}

class TransUpdate : public ::testing::Test {
 protected:
  void SetUp() override {
    QV_GameObject* o = loop_.Scene().CreateObject("orb");
    tu_ = o->AddComponent<QV_TransUpdate>();
    recv_ = o->AddComponent<Arrival>();
    tu_->update_Prc = true;
    target_ = loop_.Scene().CreateObject("slot")->GetTransform();
  }
  QV_MainLoop loop_;
  QV_TransUpdate* tu_ = nullptr;
  Arrival* recv_ = nullptr;
  QV_Transform* target_ = nullptr;
};

TEST_F(TransUpdate, TimedTargetMoveFollowsAMovingTargetAndArrivesOnce) {
  target_->SetPosition({4, 0, 0});
  tu_->SetTargetMode(true, target_, 0.5f, {}, recv_->GetGameObject(), "MoveSlot_End");
  loop_.Step(0.125);
  ExpectVec(tu_->GetTransform()->Position(), {1, 0, 0});
  target_->SetPosition({8, 0, 0});
  loop_.Step(0.125);
  ExpectVec(tu_->GetTransform()->Position(), {4, 0, 0});  // half of the way to where it is now
  loop_.StepFrames(2, 0.125);
  ExpectVec(tu_->GetTransform()->Position(), {8, 0, 0});
  EXPECT_FALSE(tu_->IsEnabled());
  EXPECT_EQ(recv_->ends, 1);
  loop_.StepFrames(3, 0.125);
  tu_->Update_BasePos();  // an owner polling on after the arrival
  EXPECT_EQ(recv_->ends, 1);
}

TEST_F(TransUpdate, CurveOvershootIsClampedForThePositionOnly) {
  target_->SetPosition({2, 0, 0});
  tu_->use_curve_targetMode = true;
  tu_->curve_targetMode = QV_AnimationCurve({{0, 0}, {0.5f, 1.5f}, {1, 1}});
  tu_->SetTargetMode(true, target_, 1, {}, nullptr);
  loop_.Step(0.5);
  EXPECT_FLOAT_EQ(tu_->targetMode_Time_ratio_cur, 1.5f);
  ExpectVec(tu_->GetTransform()->Position(), {2, 0, 0});
  EXPECT_TRUE(tu_->IsEnabled());
}

TEST_F(TransUpdate, ZeroTargetTimeArrivesAtOnce) {
  tu_->SetTargetMode(true, nullptr, 0, {0, 3, 0}, recv_->GetGameObject(), "MoveSlot_End");
  loop_.Step(0);  // a frame without time: 0 / 0 without the guard
  EXPECT_FLOAT_EQ(tu_->targetMode_Time_ratio_cur, 1);
  ExpectVec(tu_->GetTransform()->Position(), {0, 3, 0});
  EXPECT_EQ(recv_->ends, 1);
}

TEST_F(TransUpdate, SpeedTargetIsReachedInTheFrameItIsCloserThanAStep) {
  struct Case {
    float dist;
    QV_Vec3 after;
    bool arrived;
  } const cases[] = {{0.5f, {0.5f, 0, 0}, true}, {3, {1, 0, 0}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dist);
    recv_->ends = 0;
    tu_->GetTransform()->SetPosition({0, 0, 0});
    tu_->velocity_Target = 10;
    tu_->SetTargetMode(true, nullptr, 0, {c.dist, 0, 0}, recv_->GetGameObject(), "MoveSlot_End");
    loop_.Step(0.1);  // a step of 1 unit
    ExpectVec(tu_->GetTransform()->Position(), c.after);
    EXPECT_EQ(recv_->ends, c.arrived ? 1 : 0);
    EXPECT_EQ(tu_->IsEnabled(), !c.arrived);
  }
}

TEST_F(TransUpdate, VelocityModeMovesTurnsAndScales) {
  for (bool local_rot : {false, true}) {
    SCOPED_TRACE(local_rot);
    QV_Transform* t = tu_->GetTransform();
    t->SetPosition({0, 0, 0});
    t->SetRotation(QV_Quat::Euler(90, 0, 0));
    t->SetLocalScale({1, 1, 1});
    tu_->use_rot = tu_->use_scl = true;
    tu_->local_rot = local_rot;
    tu_->vec_rot = {0, 90, 0};
    tu_->vec_scl = {1, 0, 0};
    tu_->SetVelocityMode({0, 0, 10}, 2);
    loop_.Step(0.5);
    ExpectVec(t->Position(), {0, 0, 1});
    ExpectVec(t->LocalScale(), {1.5f, 1, 1});
    const QV_Quat want = local_rot ? QV_Quat::Euler(90, 0, 0) * QV_Quat::Euler(0, 45, 0)
                                   : QV_Quat::Euler(0, 45, 0) * QV_Quat::Euler(90, 0, 0);
    EXPECT_NEAR(QV_Quat::Angle(t->Rotation(), want), 0, 0.05);
    tu_->use_rot = tu_->use_scl = false;
  }
}

TEST_F(TransUpdate, LastFixedStepsVelocityCarriesOn) {
  tu_->update_Prc = false;
  loop_.SetFixedDeltaTime(0.02);
  QV_Transform* t = tu_->GetTransform();
  t->SetPosition({5, 0, 0});
  loop_.Step(0.02);
  t->SetPosition({5.02f, 0, 0});
  loop_.Step(0.02);
  ExpectVec(tu_->vec_RecentMove_cur, {0.02f, 0, 0}, 1e-5f);
  tu_->update_Prc = true;
  tu_->RecnetTarget_ToMoveMode();
  ExpectVec(tu_->vec_pos, {1, 0, 0});
  loop_.Step(0.5);
  ExpectVec(t->Position(), {5.52f, 0, 0});
}

TEST(TransFreeze, PinsChosenWorldAxesAtZeroAfterEveryUpdate) {
  QV_MainLoop loop;
  QV_GameObject* par = loop.Scene().CreateObject("par");
  par->GetTransform()->SetPosition({0, 3, 0});
  QV_GameObject* o = loop.Scene().CreateObject("o", par);
  o->GetTransform()->SetPosition({1, 2, 3});
  o->GetTransform()->SetLocalEulerAngles({0, 30, 0});
  auto* fr = o->AddComponent<QV_Trans_Freeze>();
  fr->pos_y = fr->rot = true;
  o->AddComponent<Arrival>()->lift = true;  // moves it after the freeze's own update
  loop.Step(0.1);
  ExpectVec(o->GetTransform()->Position(), {1, 0, 3});  // world y 0, not its first height
  EXPECT_EQ(o->GetTransform()->LocalRotation(), QV_Quat::Identity());

  fr->use_SetVal = true;
  fr->set_LocalPos = {7, 7, 7};
  fr->set_LocalRot = {0, 0, 90};
  loop.Step(0.1);
  ExpectVec(o->GetTransform()->LocalPosition(), {7, 7, 7});
  EXPECT_NEAR(QV_Quat::Angle(o->GetTransform()->LocalRotation(), QV_Quat::Euler(0, 0, 90)), 0, 0.05);
}

}  // namespace
