// The shake along its keys frame by frame (rest offsets, delay, the shaken part restored alone,
// one end call, balanced keys swinging across rest), the drag rotation about z with its angle
// limit and roll-back, and the character mover with gravity, collision and its added
// displacement used up by each move.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/QV_CharacterController.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Random.h"
#include "tests/toolkit/ui_pointer_fixture.h"
#include "toolkit/QV_Shake.h"

namespace {

void ExpectVec(QV_Vec3 a, QV_Vec3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class ShakeEnd : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(ShakeEnd)
  int ends = 0;
  void OnShakeEnd() { ++ends; }
};

const QV_CallTable& ShakeEnd::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable()).Method("OnShakeEnd", &ShakeEnd::OnShakeEnd);
  return t;
}

class Shake : public ::testing::Test {
 protected:
  // A shaker resting at (5, 0, 0), turned 30 degrees about y, scale 2; started by the first frame.
  QVShakeLocalTrans* MakeShaker() {
    QV_GameObject* o = loop.Scene().CreateObject("shaken");
    tr = o->GetTransform();
    tr->SetLocalPosition({5, 0, 0});
    tr->SetLocalEulerAngles({0, 30, 0});
    tr->SetLocalScale({2, 2, 2});
    auto* s = o->AddComponent<QVShakeLocalTrans>();
    end = loop.Scene().CreateObject("receiver")->AddComponent<ShakeEnd>();
    s->recv_obj = end->GetGameObject();
    s->func = "OnShakeEnd";
    loop.Step(0.01);
    return s;
  }
  QV_MainLoop loop;
  QV_Transform* tr = nullptr;
  ShakeEnd* end = nullptr;
};

TEST_F(Shake, DefaultKeysStartAndEndAtZero) {
  QVShakeLocalTrans* s = MakeShaker();
  EXPECT_EQ(QVShakeLocalTrans::g.Get(), s);
  s->MakeStart();
  // One key per 0.05 s below 1 s, between the two zero keys.
  ASSERT_EQ(s->m_ltKeyValue.size(), 21u);
  EXPECT_EQ(s->m_ltKeyValue.front(), QV_Vec3::Zero());
  EXPECT_EQ(s->m_ltKeyValue.back(), QV_Vec3::Zero());
  for (size_t i = 1; i + 1 < s->m_ltKeyValue.size(); ++i) {
    const QV_Vec3 k = s->m_ltKeyValue[i];
    EXPECT_LE(std::abs(k.x), 1.0f);
    EXPECT_LE(std::abs(k.y), 1.0f);
    EXPECT_LE(std::abs(k.z), 1.0f);
  }
  // A total time not above the term: the two zero keys only, and the shake keeps the rest.
  s->Shaking_Start(0.05f, 0.05f, {3, 3, 3}, true, QVSHAKING_TYPE::RANDOM_FREE, true, TRANS_TYPE::POS);
  EXPECT_EQ(s->m_ltKeyValue.size(), 2u);
  for (int f = 0; f < 4; ++f) {
    loop.Step(0.02);
    ExpectVec(tr->LocalPosition(), {5, 0, 0});
  }
  EXPECT_FALSE(s->m_IsPlay);
}

TEST_F(Shake, BalancedKeysSwingAcrossRest) {
  QVShakeLocalTrans* s = MakeShaker();
  for (uint32_t seed : {1u, 7u, 12345u}) {
    QV_Random::InitState(seed);
    s->Shaking_Start(1, 0.05f, {2, 1, 0.5f}, false, QVSHAKING_TYPE::RANDOM_BALANCE, true, TRANS_TYPE::POS);
    const std::vector<QV_Vec3>& k = s->m_ltKeyValue;
    ASSERT_GT(k.size(), 3u);
    // From rest the first swing goes to the negative side.
    EXPECT_LE(k[1].x, 0);
    for (size_t i = 2; i + 1 < k.size(); ++i) {
      const float prev[3] = {k[i - 1].x, k[i - 1].y, k[i - 1].z};
      const float cur[3] = {k[i].x, k[i].y, k[i].z};
      const float range[3] = {2, 1, 0.5f};
      for (int a = 0; a < 3; ++a) {
        EXPECT_LE(std::abs(cur[a]), range[a]);
        SCOPED_TRACE(testing::Message() << "seed " << seed << " key " << i << " axis " << a);
        if (prev[a] < 0) {
          EXPECT_GE(cur[a], 0);
        }
        if (prev[a] > 0) {
          EXPECT_LE(cur[a], 0);
        }
      }
    }
  }
}

TEST_F(Shake, FixedKeysFrameByFrameWithDelay) {
  QVShakeLocalTrans* s = MakeShaker();
  // Keys 0, R, 0: the curve runs from R down to 0.
  const QV_Vec3 R{1, 2, 3};
  s->Shaking_Start(1, 0.5f, R, true, QVSHAKING_TYPE::FIXED, true, TRANS_TYPE::POS);
  s->SetDelay(0.5f);
  struct Frame {
    float share;  // of R added to the rest, after this 0.25 s frame
    bool playing;
  };
  const Frame frames[] = {
      {0, true},           // 0.25 s of the delay left: still
      {0.8671875f, true},  // delay over: r = 0.25
      {0.5625f, true},     // r = 0.5
      {0.2265625f, true},  // r = 0.75
      {0, false},          // r = 1: back at rest
      {0, false},
  };
  int i = 0;
  for (const Frame& f : frames) {
    loop.Step(0.25);
    SCOPED_TRACE(i++);
    ExpectVec(tr->LocalPosition(), QV_Vec3(5, 0, 0) + R * f.share);
    EXPECT_EQ(s->m_IsPlay, f.playing);
  }
  EXPECT_EQ(end->ends, 1);
}

TEST_F(Shake, OnlyTheShakenPartIsRestored) {
  for (TRANS_TYPE t : {TRANS_TYPE::POS, TRANS_TYPE::ROT, TRANS_TYPE::SCL}) {
    SCOPED_TRACE(static_cast<int>(t));
    QVShakeLocalTrans* s = MakeShaker();
    const QV_Vec3 pos = tr->LocalPosition(), scl = tr->LocalScale();
    const QV_Quat rot = tr->LocalRotation();
    s->Shaking_Start(0.5f, 0.2f, {10, 10, 10}, true, QVSHAKING_TYPE::FIXED, true, t);
    loop.Step(0.2);
    EXPECT_EQ(tr->LocalPosition() != pos, t == TRANS_TYPE::POS);
    EXPECT_EQ(QV_Quat::Angle(tr->LocalRotation(), rot) > 1, t == TRANS_TYPE::ROT);
    EXPECT_EQ(tr->LocalScale() != scl, t == TRANS_TYPE::SCL);
    loop.StepFrames(3, 0.2);
    ExpectVec(tr->LocalPosition(), pos);
    EXPECT_LT(QV_Quat::Angle(tr->LocalRotation(), rot), 0.01f);
    ExpectVec(tr->LocalScale(), scl);
    EXPECT_EQ(end->ends, 1);
    loop.Scene().DestroyImmediate(s->GetGameObject());
    loop.Scene().DestroyImmediate(end->GetGameObject());
  }
}

TEST_F(Shake, AutoRestartShakesAgainAndTheStaticReachesTheLastShaker) {
  QVShakeLocalTrans* s = MakeShaker();
  s->m_AutoRestart = true;
  QVShakeLocalTrans::Shaking(0.4f, 0.1f, {1, 1, 1}, true, QVSHAKING_TYPE::FIXED, true, TRANS_TYPE::POS);
  EXPECT_TRUE(s->m_IsPlay);
  loop.StepFrames(5, 0.1);
  EXPECT_EQ(end->ends, 1);
  EXPECT_TRUE(s->m_IsPlay);
  loop.StepFrames(4, 0.1);
  EXPECT_EQ(end->ends, 2);
}

// ---- drag rotation

class DragRotation : public UIPointerFixture {
 protected:
  QV_DragRotation_Mono* MakeDial(int limit, bool rollback) {
    QV_Collider* area = TouchArea("dial", {0, 0, 0}, 600, 600);
    auto* d = area->GetGameObject()->AddComponent<QV_DragRotation_Mono>();
    d->coll = area;
    QV_GameObject* knob = loop.Scene().CreateObject("knob");
    d->tr_Rot = knob->GetTransform();
    d->Limit_Angle = limit;
    d->Mode_RollBack = rollback;
    d->Init();
    return d;
  }
  // Touches 100 units right of the centre, then moves round it to each angle (degrees,
  // counter-clockwise); the dial is polled once a frame.
  void Turn(QV_DragRotation_Mono* d, const std::vector<float>& angles) {
    loop.Input().TouchBegin(0, Screen(100, 0));
    loop.Step(0.02);
    EXPECT_TRUE(d->Update_Drag());
    for (float a : angles) {
      loop.Input().TouchMove(0, Screen(100 * std::cos(a * QV_DEG2RAD), 100 * std::sin(a * QV_DEG2RAD)));
      loop.Step(0.02);
      EXPECT_TRUE(d->Update_Drag());
    }
  }
  static float SignedZ(const QV_Transform* t) {
    const float e = t->EulerAngles().z;
    return e > 180 ? e - 360 : e;
  }
};

TEST_F(DragRotation, TurnsWithTheDragUpToTheLimit) {
  struct Case {
    int limit;
    std::vector<float> angles;
    float z;  // the knob's signed z angle at the end
  };
  const Case cases[] = {
      {30, {20}, 20},           {30, {40}, 30},     {30, {-40}, -30},  // -30: held at 330
      {30, {20, 40, 60}, 30},   {0, {50, 100}, 100}, {-5, {-70}, -70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    QV_DragRotation_Mono* d = MakeDial(c.limit, false);
    Turn(d, c.angles);
    EXPECT_NEAR(SignedZ(d->tr_Rot.Get()), c.z, 0.1f);
    loop.Input().TouchEnd(0, Screen(0, 100));
    loop.Step(0.02);
    loop.Step(0.02);
    EXPECT_FALSE(d->Update_Drag());
    EXPECT_FALSE(d->push);
    // Released without roll-back: the turn stays.
    EXPECT_NEAR(SignedZ(d->tr_Rot.Get()), c.z, 0.1f);
    loop.Scene().DestroyImmediate(d->GetGameObject());
  }
}

TEST_F(DragRotation, ReportsEachFramesTurnAndRollsBackOnRelease) {
  QV_DragRotation_Mono* d = MakeDial(0, true);
  Turn(d, {10, 25});
  EXPECT_NEAR(d->ang_Recent, 15, 0.1f);
  // The offset from the first touch in UI units.
  EXPECT_NEAR(d->pos_dir_by_FirstPos.x, 100 * std::cos(25 * QV_DEG2RAD) - 100, 0.5f);
  EXPECT_NEAR(d->pos_dir_by_FirstPos.y, 100 * std::sin(25 * QV_DEG2RAD), 0.5f);
  // A frame without movement turns nothing.
  loop.Step(0.02);
  EXPECT_TRUE(d->Update_Drag());
  EXPECT_EQ(d->ang_Recent, 0);
  loop.Input().TouchEnd(0, Screen(0, 0));
  loop.Step(0.02);
  loop.Step(0.02);
  EXPECT_FALSE(d->Update_Drag());
  EXPECT_LT(QV_Quat::Angle(d->tr_Rot.Get()->Rotation(), QV_Quat::Identity()), 0.01f);
  EXPECT_EQ(d->pos_dir_by_FirstPos, QV_Vec3::Zero());
  // A touch outside the area does not start a drag.
  loop.Input().TouchBegin(0, Screen(500, 0));
  loop.Step(0.02);
  EXPECT_FALSE(d->Update_Drag());
  EXPECT_FALSE(d->push);
}

// ---- character mover

class CharacterMover : public ::testing::Test {
 protected:
  QV_ChrControl_Move* MakeMover() {
    QV_GameObject* o = loop.Scene().CreateObject("chr");
    o->GetTransform()->SetPosition({0, 10, 0});
    auto* cc = o->AddComponent<QV_CharacterController>();
    auto* m = o->AddComponent<QV_ChrControl_Move>();
    m->cc = cc;
    return m;
  }
  QV_MainLoop loop;
};

TEST_F(CharacterMover, FrameByFrameMoves) {
  struct Case {
    const char* name;
    bool noColl, cc_enabled, setting_gravity, cur_gravity;
    QV_Vec3 end;  // after three 0.1 s frames with (1, 0, 0) added once and (0, 0, 2) wanted each frame
  };
  const Case cases[] = {
      {"collider, gravity", false, true, true, true, {1, 10 - 3 * 0.98f, 6}},
      {"either gravity flag pulls", false, true, false, true, {1, 10 - 3 * 0.98f, 6}},
      {"no gravity", false, true, false, false, {1, 10, 6}},
      {"disabled collider stays", false, false, false, false, {0, 10, 0}},
      {"no collision moves anyway", true, false, false, false, {1, 10, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QV_ChrControl_Move* m = MakeMover();
    m->noColl_Mode = c.noColl;
    m->cc.Get()->SetEnabled(c.cc_enabled);
    m->setting_gravity = c.setting_gravity;
    m->cur_gravity = c.cur_gravity;
    m->AddPos({1, 0, 0});
    for (int f = 0; f < 3; ++f) {
      loop.Step(0.1);
      m->WantMoveDelta({0, 0, 2});
      m->Move();
      EXPECT_FALSE(m->want_pos);
      EXPECT_EQ(m->add_Pos, QV_Vec3::Zero());
    }
    ExpectVec(m->GetTransform()->Position(), c.end);
    // The last move is known even when nothing moved.
    const float gy = (c.setting_gravity || c.cur_gravity) ? -0.98f : 0;
    ExpectVec(m->recent_Mov, {0, gy, 2});
    ExpectVec(m->GetSpeed_RecentMove(), QV_Vec3(0, gy, 2) * 10);
    loop.Scene().DestroyImmediate(m->GetGameObject());
  }
}

TEST_F(CharacterMover, FallsOntoTheGroundAndSwitchesByName) {
  QV_GameObject* ground = loop.Scene().CreateObject("ground");
  ground->AddComponent<QV_BoxCollider>()->size = {100, 1, 100};  // top at y 0.5
  QV_ChrControl_Move* m = MakeMover();
  m->GetTransform()->SetPosition({0, 2, 0});
  for (int f = 0; f < 40; ++f) {
    loop.Step(0.1);
    m->Move();
  }
  const float y = m->GetTransform()->Position().y;
  EXPECT_GE(y, 1.0f);  // the sphere of radius 0.5 rests on the top
  EXPECT_LT(y, 2.0f);
  EXPECT_TRUE(m->cc.Get()->isGrounded());
  // Walking along the ground is not blocked by it.
  m->AddPos({3, 0, 0});
  loop.Step(0.1);
  m->Move();
  EXPECT_NEAR(m->GetTransform()->Position().x, 3, 1e-4f);

  QV_GameObject* o = m->GetGameObject();
  o->SendMessage("Collider_Mode", QV_CallArgs{false});
  EXPECT_TRUE(m->noColl_Mode);
  EXPECT_FALSE(m->cc.Get()->IsEnabled());
  // Without collision the ground no longer holds it.
  loop.Step(0.1);
  m->Move();
  EXPECT_NEAR(m->GetTransform()->Position().y, y - 0.98f, 1e-4f);
  o->SendMessage("Set_Gravity", QV_CallArgs{false});
  o->SendMessage("Active_CCM", QV_CallArgs{true});
  EXPECT_FALSE(m->cur_gravity);
  EXPECT_TRUE(m->IsEnabled() && m->cc.Get()->IsEnabled());
}

}  // namespace
