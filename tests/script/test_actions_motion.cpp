// Placement and motion actions in small scripts, frame by frame: setting a transform at once,
// moving in a fixed time, blending toward a moving object along a curve timer, moving at a steady
// speed, and turning toward a target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/QV_Curve.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Media.h"
#include "engine/QV_Transform.h"
#include "script/QVTrgAction_Motion.h"
#include "script/QVTrgGameObj_SelSys.h"
#include "toolkit/QV_LookAt.h"
#include "trg_builder.h"

using namespace trg_test;

namespace {

constexpr double kFrame = 0.25;

void ExpectNear(QV_Vec3 a, QV_Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Moves toward a fixed point.
class TransTo : public QVTrgAction_TransCood {
 public:
  QV_Vec3 target;
  QV_CLONE(TransTo)
  QV_Vec3 GetTargetPos() override { return target; }
};

class MotionActions : public ::testing::Test {
 protected:
  QV_MainLoop loop;
  TrgBuilder b{loop.Scene()};
  RecPlayer<>* p = b.ActPlayer("P");

  template <class A>
  A* Add(const std::string& name, bool no_sync = false) {
    A* a = b.Act<A>(p, name);
    a->noSync = no_sync;
    return a;
  }
  // Set-up, start, and the frame on which the first action runs.
  void Run() {
    b.Finish();
    p->Start_Action();
    loop.Step(kFrame);
  }
  QV_GameObject* Obj(const std::string& name, QV_Vec3 pos = {}, QV_GameObject* parent = nullptr) {
    QV_GameObject* o = loop.Scene().CreateObject(name, parent);
    o->GetTransform()->SetLocalPosition(pos);
    return o;
  }
  QV_Transform* PlayerTr() { return b.root->GetTransform(); }
  // x of `t` over the next n frames.
  std::vector<float> Xs(const QV_Transform* t, int n, bool local = false) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
      loop.Step(kFrame);
      out.push_back(local ? t->LocalPosition().x : t->Position().x);
    }
    return out;
  }
};

// ---- QVTrgAction_Transform

TEST_F(MotionActions, TransformSetsWorldOrLocalValuesOfTheNamedObjectOnly) {
  for (bool world : {true, false}) {
    SCOPED_TRACE(world);
    QV_GameObject* par = Obj("Par", {10, 0, 0});
    par->GetTransform()->SetLocalEulerAngles({0, 90, 0});
    QV_GameObject* go = Obj("Go", {}, par);
    auto* a = Obj("T")->AddComponent<QVTrgAction_Transform>();
    a->executeObj_Name.go_Sel = go;
    a->world = world;
    a->pos = {1, 2, 3};
    a->rot = {0, 90, 0};
    a->scl = {0, 0, 0};
    a->OnAction();
    QV_Transform* t = go->GetTransform();
    if (world) {
      ExpectNear(t->Position(), {1, 2, 3});
      ExpectNear(t->Forward(), QV_Vec3::Right());
    } else {
      ExpectNear(t->LocalPosition(), {1, 2, 3});
      ExpectNear(t->LocalRotation() * QV_Vec3::Forward(), QV_Vec3::Right());
    }
    ExpectNear(t->LocalScale(), QV_Vec3::One());  // the scale setting is not applied
  }
  // No named object: the player's object is not used in its place.
  PlayerTr()->SetPosition({5, 5, 5});
  auto* a = Obj("T")->AddComponent<QVTrgAction_Transform>();
  a->executeObj_Name.Name = "Unregistered";
  a->OnAction();
  ExpectNear(PlayerTr()->Position(), {5, 5, 5});
}

// ---- QVTrgAction_MovePos

TEST_F(MotionActions, MovePosMovesToWhereTheTargetWasThenEndsAndStopsItsClip) {
  auto* ani = b.root->AddComponent<QV_Animation>();
  ani->playAutomatically = false;
  ani->states.emplace_back("walk", 10.0f);
  b.player->ani = ani;
  QV_GameObject* mover = Obj("Mover");
  QV_GameObject* tar = Obj("Tar", {4, 0, 0});
  auto* a = Add<QVTrgAction_MovePos>("Move");
  a->tr_Obj = mover->GetTransform();
  a->tr_tar = tar->GetTransform();
  a->ani_clip = {"walk", 10};
  a->end_ani_clip_stop = true;
  b.Act(p, "Next");
  Run();
  EXPECT_TRUE(ani->IsPlaying("walk"));
  tar->GetTransform()->SetPosition({100, 0, 0});  // moved after the start: not followed
  EXPECT_EQ(Xs(mover->GetTransform(), 4), (std::vector<float>{1, 2, 3, 4}));
  EXPECT_FALSE(ani->IsPlaying());
  loop.StepFrames(3, kFrame);
  EXPECT_EQ(b.rec, (Record{"Next f6", "done P f6"}));
  ExpectNear(mover->GetTransform()->Position(), {4, 0, 0});
}

struct MoveCase {
  const char* name;
  float time;
  bool local;
  bool syncAction;
  std::vector<float> xs;  // the mover's x (local or world as the case says) on the frames after the run
};

class MovePos : public MotionActions, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MovePos, Frames) {
  const MoveCase& c = GetParam();
  // The mover sits under a parent at x 10, the target at local x 2 under one at x 20.
  QV_GameObject* mover = Obj("Mover", {}, Obj("MPar", {10, 0, 0}));
  QV_GameObject* tar = Obj("Tar", {2, 0, 0}, Obj("TPar", {20, 0, 0}));
  p->syncAction = c.syncAction;
  auto* a = Add<QVTrgAction_MovePos>("Move");
  a->time = c.time;
  a->local = c.local;
  a->tr_Obj = mover->GetTransform();
  a->tr_tar = tar->GetTransform();
  b.Act(p, "Next");
  Run();
  EXPECT_EQ(Xs(mover->GetTransform(), static_cast<int>(c.xs.size()), c.local), c.xs);
  // It ends itself in both modes, so the next action has run.
  EXPECT_FALSE(a->GetGameObject()->IsActiveSelf());
  ASSERT_FALSE(b.rec.empty());
  EXPECT_EQ(b.rec[0].substr(0, 4), "Next");
}

INSTANTIATE_TEST_SUITE_P(
    MotionActions, MovePos,
    ::testing::Values(MoveCase{"local_half_second", 0.5f, true, true, {1, 2, 2}},
                      MoveCase{"world_half_second", 0.5f, false, true, {16, 22, 22}},
                      // No time: on the target in its first frame, no division by zero.
                      MoveCase{"zero_time", 0, true, true, {2, 2}},
                      MoveCase{"negative_time", -1, false, true, {22, 22}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MotionActions, MovePosWithoutItsTransformsDoesNothing) {
  QV_GameObject* mover = Obj("Mover", {3, 0, 0});
  auto* a = Add<QVTrgAction_MovePos>("Move", true);
  a->tr_Obj = mover->GetTransform();
  Run();
  loop.StepFrames(8, kFrame);
  ExpectNear(mover->GetTransform()->Position(), {3, 0, 0});
}

// ---- QVTrgAction_LerpTransform

TEST_F(MotionActions, LerpTransformFollowsAMovingEndObjectAndEndsWithItsTimer) {
  loop.Scene().CreateObject("SelSys")->AddComponent<QVTrgGameObj_SelSys>();
  QV_GameObject* end = Obj("End", {8, 0, 0});
  end->GetTransform()->SetLocalEulerAngles({0, 90, 0});
  QVTrgGameObj_SelSys::SetObj("end", end);
  auto* a = Add<QVTrgAction_LerpTransform>("Lerp");
  a->obj_End.Name = "end";  // the execute object falls back to the player's
  a->qvcv.cv = QV_AnimationCurve::Linear(0, 0, 1, 1);
  a->qvcv.time = 1;
  b.Act(p, "Next");
  Run();
  // A quarter of the way each frame, toward where the end object is now.
  std::vector<float> xs = Xs(PlayerTr(), 2);
  EXPECT_NEAR(xs[0], 2, 1e-3f);
  EXPECT_NEAR(xs[1], 4, 1e-3f);
  end->GetTransform()->SetPosition({16, 0, 0});
  xs = Xs(PlayerTr(), 2);
  EXPECT_NEAR(xs[0], 12, 1e-3f);
  EXPECT_NEAR(xs[1], 16, 1e-3f);
  ExpectNear(PlayerTr()->Forward(), QV_Vec3::Right(), 1e-3f);
  loop.Step(kFrame);
  EXPECT_EQ(b.rec, (Record{"Next f6", "done P f6"}));
}

// Not waited for, it is ended by the player at once; kept showing, it still blends to the end
// but never ends itself a second time.
TEST_F(MotionActions, LerpTransformNotWaitedForNeverEndsItself) {
  QV_GameObject* end = Obj("End", {8, 0, 0});
  QV_GameObject* go = Obj("Go");
  auto* a = Add<QVTrgAction_LerpTransform>("Lerp", true);
  a->obj_End.go_Sel = end;
  a->executeObj_Name.go_Sel = go;
  a->qvcv.cv = QV_AnimationCurve::Linear(0, 0, 1, 1);
  a->qvcv.time = 0.5f;
  a->noEnd_Hide_GameObj = true;
  b.Act(p, "Next", -1);
  Run();
  loop.StepFrames(4, kFrame);
  ExpectNear(go->GetTransform()->Position(), {8, 0, 0}, 1e-3f);
  EXPECT_EQ(b.rec, (Record{"Next f2"}));
}

// ---- QVTrgAction_TransCood

struct TransCase {
  const char* name;
  QV_Vec3 target;
  bool localCood;
  QV_Vec3 step;  // the player's world move per frame
};

class TransCood : public MotionActions, public ::testing::WithParamInterface<TransCase> {};

TEST_P(TransCood, MovesAtItsSpeed) {
  const TransCase& c = GetParam();
  QV_GameObject* par = Obj("Par", {0, 0, 10});
  b.root->GetTransform()->SetParent(par->GetTransform(), false);
  PlayerTr()->SetLocalEulerAngles({0, 90, 0});  // its own x axis points to world -z
  auto* a = Add<TransTo>("Trans");
  a->target = c.target;
  a->localCood = c.localCood;
  a->speed = 4;
  Run();
  const QV_Vec3 start = PlayerTr()->Position();
  for (int f = 1; f <= 3; ++f) {
    loop.Step(kFrame);
    ExpectNear(PlayerTr()->Position(), start + c.step * static_cast<float>(f));
  }
}

INSTANTIATE_TEST_SUITE_P(
    MotionActions, TransCood,
    ::testing::Values(
        // World: toward (100, 0, 10) from (0, 0, 10).
        TransCase{"world", {100, 0, 10}, false, {1, 0, 0}},
        // Local: the direction to local (100, 0, 0) is local +x, moved along its own x axis.
        TransCase{"local", {100, 0, 0}, true, {0, 0, -1}},
        // The point is where the player is: no direction, no move.
        TransCase{"on_the_point", {0, 0, 10}, false, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MotionActions, TransCoodFacesThePointFollowsItIfAskedAndEndsOnItsTime) {
  auto* a = Add<TransTo>("Trans");
  a->target = {0, 0, 10};
  a->lookAt = true;
  a->speed = 4;
  a->wait_EndAction = 0.6f;
  b.Act(p, "Next");
  Run();
  ExpectNear(PlayerTr()->Forward(), QV_Vec3::Forward());
  loop.Step(kFrame);
  ExpectNear(PlayerTr()->Position(), {0, 0, 1});
  loop.StepFrames(3, kFrame);
  EXPECT_EQ(b.rec, (Record{"Next f5", "done P f5"}));  // 0.6 s after f1: at f4, then the next

  // Recomputed every frame, the direction follows a moving point.
  QV_MainLoop l2;
  TrgBuilder b2(l2.Scene());
  auto* p2 = b2.ActPlayer("P");
  auto* t = b2.Act<TransTo>(p2, "Trans");
  t->target = {10, 0, 0};
  t->prcUpdate_Dir = true;
  t->speed = 4;
  b2.Finish();
  p2->Start_Action();
  l2.Step(kFrame);
  l2.Step(kFrame);
  t->target = {1, 0, 10};
  l2.Step(kFrame);
  ExpectNear(b2.root->GetTransform()->Position(), {1, 0, 1});
  l2.StepFrames(20, kFrame);
  EXPECT_TRUE(t->GetGameObject()->IsActiveSelf());  // no timed end by default
}

// ---- QVTrgAction_LookAt

TEST_F(MotionActions, LookAtAtOnceTurnsAndStaysCurrent) {
  QV_GameObject* tar = Obj("Tar", {5, 0, 0});
  auto* a = Add<QVTrgAction_LookAt>("Look");
  a->tr_Tar = tar->GetTransform();
  b.Act(p, "Next");
  b.Finish();
  EXPECT_EQ(a->GetGameObject()->name, "LookAt");
  p->Start_Action();
  loop.Step(kFrame);
  ExpectNear(PlayerTr()->Forward(), QV_Vec3::Right());
  loop.StepFrames(10, kFrame);
  EXPECT_TRUE(b.rec.empty());
}

// The turn runs on the player's look-at component (added when it has none); only a waited-for
// action ends after the turning time.
TEST_F(MotionActions, LookAtOverATimeTurnsThroughThePlayersLookAt) {
  for (bool no_sync : {false, true}) {
    SCOPED_TRACE(no_sync);
    QV_MainLoop l2;
    TrgBuilder b2(l2.Scene());
    auto* p2 = b2.ActPlayer("P");
    QV_GameObject* tar = l2.Scene().CreateObject("Tar");
    tar->GetTransform()->SetPosition({5, 0, 0});
    auto* a = b2.Act<QVTrgAction_LookAt>(p2, "Look");
    a->tr_Tar = tar->GetTransform();
    a->time = 1;
    a->noSync = no_sync;
    b2.Act(p2, "Next", -1);
    b2.Finish();
    p2->Start_Action();
    l2.Step(kFrame);
    QV_LookAt* la = b2.root->GetComponent<QV_LookAt>();
    ASSERT_NE(la, nullptr);
    EXPECT_EQ(a->qv_LookAt.Get(), la);
    l2.StepFrames(2, kFrame);
    const float part_way = QV_Quat::Angle(b2.root->GetTransform()->Rotation(), QV_Quat::Euler(0, 90, 0));
    EXPECT_GT(part_way, 20.0f);
    EXPECT_LT(part_way, 70.0f);
    l2.StepFrames(3, kFrame);
    ExpectNear(b2.root->GetTransform()->Forward(), QV_Vec3::Right(), 1e-3f);
    EXPECT_EQ(b2.rec, (Record{no_sync ? "Next f2" : "Next f6"}));
    // Done turning, it no longer holds the player's rotation.
    b2.root->GetTransform()->SetRotation(QV_Quat::Identity());
    l2.Step(kFrame);
    ExpectNear(b2.root->GetTransform()->Forward(), QV_Vec3::Forward());
  }
}

TEST_F(MotionActions, LookAtInAWaitingPlayerMovesOnAfterItsTime) {
  QV_GameObject* tar = Obj("Tar", {0, 0, -5});
  auto* a = Add<QVTrgAction_LookAt>("Look");
  a->tr_Tar = tar->GetTransform();
  a->time = 0.5f;
  b.Act(p, "Next");
  Run();
  loop.Step(kFrame);
  EXPECT_TRUE(b.rec.empty());
  loop.StepFrames(2, kFrame);
  EXPECT_EQ(b.rec, (Record{"Next f4", "done P f4"}));
  ExpectNear(PlayerTr()->Forward(), QV_Vec3{0, 0, -1}, 1e-3f);
}

}  // namespace
