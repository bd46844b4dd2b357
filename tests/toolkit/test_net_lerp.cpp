// Value lerps and the network-smoothed transform: overshoot with and without the clamp, a state
// sent by the owner and blended toward by a receiver, late and missing updates (extrapolation
// capped), partial states, and states refused for their length or their values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "toolkit/QV_Lerp.h"

namespace {

// Carries the owner's state to a receiver, as a transport would.
class Relay : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(Relay)
  QV_NetLerpTrans_Mono* to = nullptr;
  int sent = 0, heard = 0;
  void OnSend(const QV_CallArgs& a) {
    auto* from = QV_ArgObj<QV_NetLerpTrans_Mono>(a, 0);
    QV_BinWriter w;
    from->Write_State(w);
    QV_BinReader r(w.Take());
    ++sent;
    if (to) to->Read_State(r);
  }
  void OnRecv() { ++heard; }
};

const QV_CallTable& Relay::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("OnSend_QV_NetLerpTrans_Mono", &Relay::OnSend)
                                    .Method("OnRecv_QV_NetLerpTrans_Mono", &Relay::OnRecv);
  return t;
}

std::vector<uint8_t> Floats(std::initializer_list<float> v) {
  QV_BinWriter w;
  for (float f : v) w.WriteSingle(f);
  return w.Take();
}

class NetLerp : public ::testing::Test {
 protected:
  QV_NetLerpTrans_Mono* Trans(const char* name, bool rot = true) {
    auto* t = loop_.Scene().CreateObject(name)->AddComponent<QV_NetLerpTrans_Mono>();
    t->Rot_x = t->Rot_y = t->Rot_z = rot;
    return t;
  }
  bool Deliver(QV_NetLerpTrans_Mono* t, std::vector<uint8_t> bytes) {
    QV_BinReader r(std::move(bytes));
    return t->Read_State(r);
  }
  float X(QV_NetLerpTrans_Mono* t) { return t->GetTransform()->Position().x; }
  QV_MainLoop loop_;
};

TEST(ValueLerp, OvershootsWithoutTheClampAndStopsWithIt) {
  QV_MainLoop loop;
  for (bool clamp : {false, true}) {
    SCOPED_TRACE(clamp ? "clamped" : "free");
    QV_Lerp_Float f;
    f.clamp = clamp;
    f.Init(0);
    f.Recv(10);
    const std::vector<float> want = clamp ? std::vector<float>{5, 10, 10, 10} : std::vector<float>{5, 10, 15, 20};
    for (float w : want) {
      loop.Step(0.05);
      f.Update_Lerp();
      EXPECT_NEAR(f.val_cur, w, 1e-4f);
    }
  }
  // The vector form turns the direction and blends the length, never past the new value.
  QV_Lerp_Vector3 v;
  v.Init({1, 0, 0});
  v.Recv({0, 2, 0});
  loop.Step(0.05);
  v.Update_Lerp();
  EXPECT_NEAR(v.val_cur.x, 1.5f * std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(v.val_cur.y, 1.5f * std::sqrt(0.5f), 1e-4f);
  loop.StepFrames(3, 0.05);
  v.Update_Lerp();
  EXPECT_NEAR(v.val_cur.y, 2, 1e-4f);
}

TEST_F(NetLerp, OwnerSendsEveryUpdateTimeAndTheReceiverBlendsTowardIt) {
  QV_NetLerpTrans_Mono* owner = Trans("owner");
  QV_NetLerpTrans_Mono* recv = Trans("recv");
  auto* relay = loop_.Scene().CreateObject("relay")->AddComponent<Relay>();
  relay->to = recv;
  owner->Local_Client = true;
  owner->go_NetSend = relay->GetGameObject();
  recv->go_NetRecv = relay->GetGameObject();
  owner->GetTransform()->SetPosition({1, 2, 3});
  owner->GetTransform()->SetRotation(QV_Quat::Euler(0, 90, 0));
  loop_.StepFrames(3, 0.05);  // the first frame only marks the start
  ASSERT_EQ(relay->sent, 1);
  EXPECT_EQ(relay->heard, 1);
  EXPECT_EQ(recv->recv_pos_next, QV_Vec3(1, 2, 3));
  loop_.Step(0.05);
  loop_.Step(0.05);
  EXPECT_EQ(relay->sent, 2);
  // The receiver arrived on the state one update time after it came.
  const QV_Vec3 p = recv->GetTransform()->Position();
  EXPECT_NEAR(p.x, 1, 1e-4f);
  EXPECT_NEAR(p.z, 3, 1e-4f);
  EXPECT_LT(QV_Quat::Angle(recv->GetTransform()->Rotation(), QV_Quat::Euler(0, 90, 0)), 0.1f);
}

TEST_F(NetLerp, LateAndMissingUpdatesExtrapolateUpToTheCap) {
  for (bool owner_without_sender : {false, true}) {
    SCOPED_TRACE(owner_without_sender ? "owner without a sender" : "receiver");
    QV_NetLerpTrans_Mono* t = Trans("t", false);
    t->Local_Client = owner_without_sender;
    loop_.Step(0.05);
    ASSERT_TRUE(Deliver(t, Floats({1, 0, 0})));
    // Half, whole, then along the last step until two update times, then held.
    for (float w : {0.5f, 1.0f, 1.5f, 2.0f, 2.0f, 2.0f}) {
      loop_.Step(0.05);
      EXPECT_NEAR(X(t), w, 1e-4f);
    }
    // A late state blends from where the object stands.
    ASSERT_TRUE(Deliver(t, Floats({3, 0, 0})));
    for (float w : {2.5f, 3.0f, 3.5f}) {
      loop_.Step(0.05);
      EXPECT_NEAR(X(t), w, 1e-4f);
    }
  }
}

TEST_F(NetLerp, AxesNotSentMoveTowardTheirStoredValues) {
  QV_NetLerpTrans_Mono* t = Trans("t", false);
  t->Pos_x = t->Pos_z = false;
  t->GetTransform()->SetPosition({5, 0, 5});
  loop_.Step(0.05);
  ASSERT_TRUE(Deliver(t, Floats({2})));
  loop_.StepFrames(2, 0.05);
  const QV_Vec3 p = t->GetTransform()->Position();
  EXPECT_NEAR(p.x, 0, 1e-4f);
  EXPECT_NEAR(p.y, 2, 1e-4f);
  EXPECT_NEAR(p.z, 0, 1e-4f);
}

TEST_F(NetLerp, ShortOrNonFiniteStatesAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* line;
  } cases[] = {
      {"empty", {}, "short"},
      {"five of six values", Floats({1, 2, 3, 0, 0}), "short"},
      {"a cut value", std::vector<uint8_t>(23, 0), "short"},
      {"not a number", Floats({1, nan, 3, 0, 0, 0}), "finite"},
      {"an infinite angle", Floats({1, 2, 3, 0, inf, 0}), "finite"},
  };
  QV_NetLerpTrans_Mono* t = Trans("t");
  auto* relay = loop_.Scene().CreateObject("relay")->AddComponent<Relay>();
  t->go_NetRecv = relay->GetGameObject();
  ASSERT_TRUE(Deliver(t, Floats({1, 2, 3, 0, 90, 0})));
  t->Update_Time_cur = 0.05f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QV_LogCapture log;
    EXPECT_FALSE(Deliver(t, c.bytes));
    EXPECT_TRUE(log.Contains(QV_LogLevel::Error, c.line));
    EXPECT_EQ(t->recv_pos_next, QV_Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(t->Update_Time_cur, 0.05f);
    EXPECT_EQ(relay->heard, 1);
  }
}

}  // namespace
