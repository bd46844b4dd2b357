// Damping and following frame by frame: the damped approach and its closing snap, damped
// copying, the position trail, the speed follower (minimum speed, snap, distance cap) and the
// world link's axis selection.
#include <gtest/gtest.h>

#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "toolkit/QV_Damping.h"

namespace {

// Steps a main loop by fixed amounts and compares the positions of objects with values worked out
// by hand. A test places objects through the fixture, adds a following component, sets its public
// fields to choose the mode and lets loop_.Step move it. Heard counts the end and link calls that
// reach it by name, which shows that a finished motion reports its end just once.
class Heard : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(Heard)
  int ends = 0, links = 0;
  void OnEnd() { ++ends; }
  void OnLink() { ++links; }
};

// Calls arrive by the names in this table, not by the method names: OnLink is reached only under
// the longer string, so changing that string would leave links at 0.
const QV_CallTable& Heard::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("OnEnd", &Heard::OnEnd)
                                    .Method("On_QV_Link_World_Pos_Update_After", &Heard::OnLink);
  return t;
}

class Damping : public ::testing::Test {
 protected:
  QV_GameObject* Obj(const char* name, QV_Vec3 p = {}) {
    QV_GameObject* o = loop_.Scene().CreateObject(name);
    o->GetTransform()->SetPosition(p);
    return o;
  }
  QV_MainLoop loop_;
};

TEST_F(Damping, DampedApproachKeepsItsShareAndClosesWithOneSnap) {
  QV_GameObject* o = Obj("d");
  auto* heard = o->AddComponent<Heard>();
  auto* d = o->AddComponent<QV_DampingFixed>();
  d->tr_self = o->GetTransform();
  _QV_GO_FUNC end;
  end.SetMono(heard, "OnEnd");
  d->StartDamping({100, 0, 0}, &end);
  // No closing phase: 10 % of the distance stays each frame, no end call.
  for (float want : {10.0f, 1.0f, 0.1f, 0.01f}) {
    loop_.Step(0.125);
    EXPECT_NEAR(o->GetTransform()->Position().x, want, want * 1e-4f);
  }
  EXPECT_EQ(heard->ends, 0);

  // The closing phase: the kept share falls from about 1 towards Lerp, then the position snaps.
  d->end_disable = true;
  o->GetTransform()->SetPosition({0, 0, 0});
  d->SetTargetPos({10, 0, 0}, true);
  EXPECT_TRUE(d->IsMoving());
  // The kept share drops by 0.225 a frame: 0.775, 0.55, 0.325. The distance left goes 10, 7.75,
  // 4.2625, 1.3853125, which gives these positions.
  for (float want : {2.25f, 5.7375f, 8.6146875f}) {
    loop_.Step(0.125);
    EXPECT_NEAR(o->GetTransform()->Position().x, want, 1e-4f);
  }
  // A further damped step would still leave a gap, so the exact comparison proves the snap.
  loop_.Step(0.125);
  EXPECT_EQ(o->GetTransform()->Position(), QV_Vec3(10, 0, 0));
  EXPECT_FALSE(d->IsMoving());
  EXPECT_EQ(heard->ends, 1);
  EXPECT_FALSE(d->IsEnabled());
  loop_.Step(0.125);
  EXPECT_EQ(heard->ends, 1);
}

TEST_F(Damping, DampedCopyHalvesTheGapEveryFrameOrAfterIt) {
  QV_GameObject* tar = Obj("tar", {8, 0, 0});
  for (bool late : {false, true}) {
    SCOPED_TRACE(late ? "driven after the frame" : "own frame update");
    QV_GameObject* o = Obj("o");
    auto* d = o->AddComponent<QV_DampingTrans>();
    d->tr_target = tar->GetTransform();
    d->offset = {0, 2, 0};
    // Just one of the two drivers may be active. With both, the gap would be halved twice a frame
    // and the first x would be 6, not 4.
    d->UpdatePrc = !late;
    if (late) o->AddComponent<QV_DampingTrans_Call_Update>()->qV_DampingTrans = d;
    for (QV_Vec3 want : {QV_Vec3(4, 1, 0), QV_Vec3(6, 1.5f, 0), QV_Vec3(7, 1.75f, 0)}) {
      loop_.Step(0.1);
      EXPECT_NEAR(o->GetTransform()->Position().x, want.x, 1e-4f);
      EXPECT_NEAR(o->GetTransform()->Position().y, want.y, 1e-4f);
    }
  }
}

TEST_F(Damping, TrailKeepsOneLessThanMaxAndGivesTheOldestBeyondIt) {
  QV_GameObject* o = Obj("f");
  auto* f = o->AddComponent<QV_Follow_Mono>();
  for (int i = 0; i < 400; ++i) {
    o->GetTransform()->SetPosition({float(i), 0, 0});
    f->AddCurPos();
  }
  // The newest position is at index 0. With 299 kept, the oldest is 399 - 298 = 101, and an index
  // past the end gives that one.
  EXPECT_EQ(f->lt_pos.size(), 299u);
  EXPECT_EQ(f->GetPos(0).x, 399);
  EXPECT_EQ(f->GetPos(1000).x, 101);

  f->lt_pos.clear();
  f->Start_Follow();
  loop_.StepFrames(3, 0.1);
  const size_t n = f->lt_pos.size();
  EXPECT_GE(n, 2u);
  f->Stop_Follow();
  loop_.StepFrames(3, 0.1);
  EXPECT_EQ(f->lt_pos.size(), n);
}

TEST_F(Damping, SpeedFollowerCreepsAtTheMinimumAndSnaps) {
  QV_GameObject* tar = Obj("tar", {0.3f, 0, 0});
  QV_GameObject* o = Obj("o");
  auto* f = o->AddComponent<QV_LerpFollowSpeed>();
  f->tr_Target = tar->GetTransform();
  // Equal steps of 0.1 in frames of 0.1 s mean a constant speed of 1, although the distance left
  // keeps shrinking.
  for (float want : {0.1f, 0.2f, 0.3f}) {
    loop_.Step(0.1);
    EXPECT_NEAR(o->GetTransform()->Position().x, want, 1e-5f);
  }
  loop_.Step(0.1);
  EXPECT_EQ(o->GetTransform()->Position(), QV_Vec3(0.3f, 0, 0));
}

TEST_F(Damping, SpeedFollowerFarBehindAFastTargetIsHeldAtTheMaxDistance) {
  QV_GameObject* tar = Obj("tar", {20, 0, 0});
  QV_GameObject* o = Obj("o", {0, 0, 1});
  auto* f = o->AddComponent<QV_LerpFollowSpeed>();
  f->tr_Target = tar->GetTransform();
  for (int i = 0; i < 4; ++i) {
    tar->GetTransform()->SetPosition({20.0f + 3 * float(i), 0, 0});
    loop_.Step(0.1);
    const QV_Vec3 own = o->GetTransform()->Position(), tp = tar->GetTransform()->Position();
    // The first frame already pulls the object from about 20 away to 5. After that the target
    // gains 3 a frame, and the cap takes it back each time.
    EXPECT_NEAR(QV_Vec3::Distance(own, tp), 5, 1e-4f) << i;
    EXPECT_LT(own.x, tp.x);
  }
  QV_LogCapture log;
  f->tr_Target = nullptr;
  f->SetPos_Active(nullptr);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "tr_Target == null"));
}

TEST_F(Damping, WorldLinkTakesChosenAxesPlusOffset) {
  QV_GameObject* src = Obj("src", {1, 2, 3});
  QV_GameObject* o = Obj("o", {0, 7, 0});
  auto* heard = Obj("recv")->AddComponent<Heard>();
  auto* l = o->AddComponent<QV_Link_World_Pos>();
  l->use_y = false;
  l->offset_pos = {0, 0.5f, 0};
  l->recv_Update_After = heard->GetGameObject();
  l->Set_Pos_Obj(src->GetTransform());
  // The unused y axis counts as 0 plus the offset, so y is 0.5 and the object's own 7 is lost.
  // Set_Pos_Obj moves the object and notifies the receiver at once, without a frame.
  EXPECT_EQ(o->GetTransform()->Position(), QV_Vec3(1, 0.5f, 3));
  EXPECT_EQ(heard->links, 1);
  src->GetTransform()->SetPosition({4, 4, 4});
  loop_.Step(0.1);
  EXPECT_EQ(o->GetTransform()->Position(), QV_Vec3(4, 0.5f, 4));
  l->noLateUpdate = true;
  src->GetTransform()->SetPosition({9, 9, 9});
  loop_.Step(0.1);
  EXPECT_EQ(o->GetTransform()->Position(), QV_Vec3(4, 0.5f, 4));
  // Without a followed transform it goes back to where it was made.
  l->Set_Pos_Obj(nullptr);
  // The offset is not added here: y is 7, not 7.5.
  EXPECT_EQ(o->GetTransform()->Position(), QV_Vec3(0, 7, 0));
}

}  // namespace
