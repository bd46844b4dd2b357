// The lerp key system driven frame by frame: the default blend time, keys blending one after
// another from the key in charge, priority floors, add locks and channels taken layer by layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "toolkit/QV_LerpKey.h"

namespace {

// Records the callbacks in the order they arrive. They are found by name, so the strings in
// CallTable must match those passed to SetMono and Enter_Key.
class KeyEnds : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(KeyEnds)
  std::vector<std::string> heard;
  void OnKeyEnd(const QV_CallArgs& a) {
    auto* k = QV_ArgObj<QV_LerpKeyObj>(a, 0);
    heard.push_back("end:" + (k ? k->GetGameObject()->name : std::string("?")));
  }
  void OnTakeCharge() { heard.push_back("charge"); }
};

const QV_CallTable& KeyEnds::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("OnKeyEnd", &KeyEnds::OnKeyEnd)
                                    .Method("OnTakeCharge", &KeyEnds::OnTakeCharge);
  return t;
}

class LerpKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    sys_ = loop_.Scene().CreateObject("rig")->AddComponent<QV_LerpKeySys>();
    sys_->Set_ThisDefault();
    // A known start at the origin makes the first blend predictable.
    sys_->Set_CurTransValue({0, 0, 0}, QV_Quat::Identity(), {0, 0, 0}, 0);
    ends_ = loop_.Scene().CreateObject("ends")->AddComponent<KeyEnds>();
  }
  // The default system belongs to the scene of this test, so the static pointer must be cleared
  // before that scene goes away.
  void TearDown() override { QV_LerpKeySys::g_default = nullptr; }

  // A blend time of -1 means none was given, and the default is used.
  QV_LerpKeyObj* Key(const std::string& name, float x, float blend = -1, int priority = 0) {
    QV_GameObject* o = loop_.Scene().CreateObject(name);
    o->GetTransform()->SetPosition({x, 0, 0});
    auto* k = o->AddComponent<QV_LerpKeyObj>();
    k->blend_Time = blend;
    k->Priority = priority;
    k->endFunc.SetMono(ends_, "OnKeyEnd");
    return k;
  }
  // Time has to advance before the keys are updated, as the blend then covers the frame just
  // stepped.
  float Frame(double dt = 0.1) {
    loop_.Step(dt);
    sys_->Update_Key();
    return sys_->pos_cur.x;
  }

  QV_MainLoop loop_;
  QV_LerpKeySys* sys_ = nullptr;
  KeyEnds* ends_ = nullptr;
};

TEST_F(LerpKeys, KeyWithoutBlendTimeTakesTheDefaultHalfSecond) {
  ASSERT_TRUE(Key("a", 10)->Enter_Key());
  // Half a second at 0.1 per frame is five frames, so x moves by 10 / 5 = 2 each time and then
  // rests at 10.
  const float want[] = {2, 4, 6, 8, 10, 10};
  for (float w : want) EXPECT_NEAR(Frame(), w, 1e-3f);
}

TEST_F(LerpKeys, QueuedKeysBlendOneAfterAnotherFromTheKeyInCharge) {
  QV_LerpKeyObj* a = Key("a", 10, 0.2f);
  QV_LerpKeyObj* b = Key("b", 20, 0.2f);
  QV_LerpKeyObj* c = Key("c", 30, 0.2f);
  a->Enter_Key();
  b->Enter_Key(nullptr, false, ends_, "OnTakeCharge");
  c->Enter_Key();
  // The first key is in charge at once and does not count as waiting, so three entries leave two
  // in the queue.
  EXPECT_EQ(sys_->layer_Pos.lt_Q_key.size(), 2u);
  // b from a, then c from b; the last key stays in charge on its own position.
  const float want[] = {15, 20, 25, 30, 30};
  for (float w : want) EXPECT_NEAR(Frame(), w, 1e-3f);
  // a ends before b reports that it took charge. No end is heard for c, because nothing follows
  // it.
  EXPECT_EQ(ends_->heard, (std::vector<std::string>{"end:a", "charge", "end:b"}));
  EXPECT_FALSE(a->plaing);
  EXPECT_FALSE(b->plaing);
  EXPECT_TRUE(c->plaing);
  // A moving key object keeps steering once it is in charge.
  c->GetTransform()->SetPosition({40, 0, 0});
  EXPECT_NEAR(Frame(), 40, 1e-3f);
}

TEST_F(LerpKeys, LayersTakeKeysByChannelPriorityAndLock) {
  struct Step {
    const char* what;
    int priority;
    bool pos, rot;
    bool lock_pos;
    bool init_priority;
    // after the step: keys held (in charge + waiting) by the position and rotation layers
    size_t pos_keys, rot_keys;
    bool refused_line;
  };
  // The first key raises the position floor to 2, so priority 1 is refused until InitPriority
  // resets it. The counts add up over the steps, because no frame runs in between and no key
  // leaves a layer; reordering the rows changes the numbers.
  const Step steps[] = {
      {"first position key", 2, true, false, false, false, 1, 0, false},
      {"lower priority refused", 1, true, false, false, false, 1, 0, true},
      {"accepted after the floor is reset", 1, true, false, false, true, 2, 0, false},
      {"rotation only leaves position alone", 1, false, true, false, false, 2, 1, false},
      {"locked position still feeds rotation", 1, true, true, true, false, 2, 2, false},
      {"unlocked position takes keys again", 1, true, false, false, false, 3, 2, false},
  };
  auto held = [](const _QV_LERP_KEY_LAYER& l) { return (l.default_Key.IsSet() ? 1u : 0u) + l.lt_Q_key.size(); };
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    QV_LerpKeyObj* k = Key("k" + std::to_string(n++), 5);
    k->Priority = s.priority;
    k->use_Pos = s.pos;
    k->use_Rot = s.rot;
    // Building the lock does not lock anything; only Start_Locking does, and only for the position
    // channel.
    const _QV_LERP_KEY_LAYER_LOCK_ADD_ORDER lock{QV_LERP_KEY_ACTION::Pos};
    if (s.lock_pos) lock.Start_Locking();
    if (s.init_priority) QV_LerpKeySys::InitPriority();
    QV_LogCapture log;
    k->Enter_Key();
    // The lock must be released before the next step, or the unlocked row would be turned away
    // too.
    if (s.lock_pos) lock.End_Locking();
    EXPECT_EQ(held(sys_->layer_Pos), s.pos_keys);
    EXPECT_EQ(held(sys_->layer_Rot), s.rot_keys);
    EXPECT_EQ(log.Contains(QV_LogLevel::Error, "priority"), s.refused_line);
  }
  EXPECT_FALSE(sys_->layer_Pos.Lock_Add);
}

TEST_F(LerpKeys, EnteringAKeyAgainChangesNothingAndNoSystemRefuses) {
  QV_LerpKeyObj* a = Key("a", 10);
  QV_LerpKeyObj* b = Key("b", 20);
  a->Enter_Key();
  b->Enter_Key();
  a->Enter_Key();
  b->Enter_Key();
  // a is in charge and b is waiting when they enter again; neither is queued a second time.
  EXPECT_EQ(sys_->layer_Pos.default_Key.keyobj.Get(), a);
  EXPECT_EQ(sys_->layer_Pos.lt_Q_key.size(), 1u);

  QV_LerpKeySys::g_default = nullptr;
  // The key names no system of its own and there is no default, so entering reports false.
  EXPECT_FALSE(Key("c", 0)->Enter_Key());
}

TEST_F(LerpKeys, TargetsTakeTheBlendedValues) {
  QV_GameObject* cam = loop_.Scene().CreateObject("cam");
  QV_GameObject* roll = loop_.Scene().CreateObject("roll");
  sys_->tr_Pos = cam->GetTransform();
  sys_->tr_RollAngle = roll->GetTransform();
  QV_LerpKeyObj* k = Key("k", 4, 0.1f);
  k->use_RollAngle = true;
  // The roll comes from the sample value of 30, since the key object itself is not rotated.
  k->use_sample_RollAngle = true;
  k->sample_RollAngle = 30;
  k->Enter_Key();
  // One frame covers the whole blend of 0.1, so the full values are expected straight away.
  Frame();
  // Frame only updates the keys; this separate call carries the blended values over to the target
  // transforms.
  sys_->Update_TransObj();
  EXPECT_NEAR(cam->GetTransform()->Position().x, 4, 1e-3f);
  EXPECT_NEAR(QV_LerpKeySys::CurPos().x, 4, 1e-3f);
  EXPECT_NEAR(roll->GetTransform()->LocalEulerAngles().z, 30, 1e-2f);
}

}  // namespace
