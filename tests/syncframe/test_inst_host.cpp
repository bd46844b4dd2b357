// The host's game instance on a fake clock: the start sequence, authoritative ticks and which
// tick records it sends, and the merge of queued inputs.
#include <gtest/gtest.h>

#include <chrono>

#include <atomic>
#include <thread>

#include "engine/QV_Clock.h"
#include "engine/QV_Log.h"
#include "syncframe/QV_SC_Ids.h"
#include "test_support.h"

using namespace qv_test;

namespace {

struct SentTick {
  int32_t tick;
  std::vector<std::pair<int32_t, int32_t>> inputs;  // (host number, value)
};

class HostGameTest : public ::testing::Test {
 protected:
  HostGameTest() : role(true, false), scoped(clock) {}

  void SetUp() override {
    EnsureGlobal();
    // These games make no objects: only the stall test lets a quiet game be ended.
    QV_SFW_Global::STALL_END_SECONDS = stall_seconds;
    inst = static_cast<TestInst*>(QV_SFW_Global::GetPool_Base()->GetInst(QV_SC_CLASSID::QV_SFW_Inst));
    inst->qv_SN_Data_InstInit->GamePlayGUID = "host-game";
    inst->qv_SN_Data_InstInit->playUserCount = 2;
    ASSERT_TRUE(inst->Recv_EnterUser(&a));
    ASSERT_TRUE(inst->Recv_EnterUser(&b));
    inst->qv_SN_Data_InstInit->OnCheck_MetaData_Start();
    EXPECT_EQ(inst->state, QV_SFW_INST_STATE::Init_Start);
    auto init_a = a.TakeRecords();
    ASSERT_EQ(init_a.size(), 1u);
    auto* ia = dynamic_cast<QV_SN_Data_InstInit*>(init_a[0].get());
    ASSERT_NE(ia, nullptr);
    EXPECT_EQ(ia->host_self_num, 0);
    EXPECT_EQ(ia->lt_host_num, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(ia->GamePlayGUID, "host-game");
    EXPECT_EQ(static_cast<QV_SN_Data_InstInit&>(*b.TakeRecords().at(0)).host_self_num, 1);

    EXPECT_FALSE(inst->OnRecv_ClientLoadComplete());
    EXPECT_TRUE(inst->OnRecv_ClientLoadComplete());
    EXPECT_EQ(inst->state, QV_SFW_INST_STATE::Tick_Start);
    auto start = a.TakeRecords();
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0]->recv_header_sub, 4);
    b.sent.clear();
  }
  void TearDown() override {
    inst->Clear_All();
    QV_SFW_Global::STALL_END_SECONDS = 120;
  }

  // Worker calls every 10 ms until `tick` has been played.
  void RunThrough(int32_t tick) {
    for (int guard = 0; inst->Tick <= tick && guard < 100000; ++guard) {
      inst->CheckElapse_OnFrameMove_Server();
      clock.Advance_MS(10);
    }
  }
  void Input(int32_t host, int32_t value) {
    inst->qv_SF_TickSyncMng->Add_UserIOBaseData(host, std::make_unique<TestInput>(value));
  }
  std::vector<SentTick> Sent(TestConnection& c) {
    std::vector<SentTick> out;
    for (auto& rec : c.TakeRecords()) {
      auto* td = dynamic_cast<QV_SF_TickData*>(rec.get());
      if (!td) continue;
      SentTick s{td->Tick, {}};
      for (auto& [h, list] : td->dic_UserIOBaseData)
        for (auto& in : list) s.inputs.emplace_back(h, static_cast<TestInput&>(*in).value);
      out.push_back(s);
    }
    return out;
  }

  RoleScope role;
  QV_FakeClock clock;
  QV_ScopedClock scoped;
  TestConnection a, b;
  TestInst* inst = nullptr;
  int32_t stall_seconds = 0;
};

}  // namespace

TEST_F(HostGameTest, TickZeroAtOnceThenOneTickPerPeriod) {
  inst->CheckElapse_OnFrameMove_Server();
  EXPECT_EQ(inst->Tick, 1);  // tick 0 ran at the first call
  clock.Advance_MS(99);
  inst->CheckElapse_OnFrameMove_Server();
  EXPECT_EQ(inst->Tick, 1);
  clock.Advance_MS(1);
  inst->CheckElapse_OnFrameMove_Server();
  EXPECT_EQ(inst->Tick, 2);
  // Behind by three periods: one tick per call, never more.
  clock.Advance_MS(300);
  inst->CheckElapse_OnFrameMove_Server();
  EXPECT_EQ(inst->Tick, 3);
  inst->CheckElapse_OnFrameMove_Server();
  inst->CheckElapse_OnFrameMove_Server();
  EXPECT_EQ(inst->Tick, 5);
  inst->CheckElapse_OnFrameMove_Server();
  EXPECT_EQ(inst->Tick, 5);
  EXPECT_EQ(inst->elapseTimeMS_total, 500);
}

TEST_F(HostGameTest, SendsSnapshotTicksAndTicksWithInputOnly) {
  RunThrough(6);
  Input(1, 4);
  RunThrough(41);
  for (TestConnection* c : {&a, &b}) {
    auto sent = Sent(*c);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].tick, 7);  // nothing for tick 0 nor for the empty ticks around 7
    EXPECT_EQ(sent[0].inputs, (std::vector<std::pair<int32_t, int32_t>>{{1, 4}}));
    EXPECT_EQ(sent[1].tick, 20);
    EXPECT_TRUE(sent[1].inputs.empty());
    EXPECT_EQ(sent[2].tick, 40);
  }
}

// A host holding thousands of games keeps no record of a tick it played: each went out once.
TEST_F(HostGameTest, PlayedTicksLeaveNoRecordBehind) {
  Input(0, 3);
  RunThrough(60);
  EXPECT_EQ(inst->qv_SF_TickRecvMng->Count(), 0u);
  for (int32_t t : {0, 20, 40, 60}) {
    EXPECT_EQ(inst->qv_SF_TickRecvMng->Find_TickData(t), nullptr) << t;
    EXPECT_EQ(inst->qv_SF_TickSyncMng->Find_TickData(t), nullptr) << t;
  }
  auto sent = Sent(a);
  ASSERT_EQ(sent.size(), 4u);  // the input's tick 0 and the snapshot ticks 20, 40, 60
  EXPECT_EQ(sent[0].inputs, (std::vector<std::pair<int32_t, int32_t>>{{0, 3}}));
}

// A loaded host may step its first tick after a participant's first input arrived.
TEST_F(HostGameTest, AnInputQueuedBeforeTheFirstTickIsSentWithTickZero) {
  Input(0, 3);
  RunThrough(21);
  for (TestConnection* c : {&a, &b}) {
    auto sent = Sent(*c);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].tick, 0);
    EXPECT_EQ(sent[0].inputs, (std::vector<std::pair<int32_t, int32_t>>{{0, 3}}));
    EXPECT_EQ(sent[1].tick, 20);
  }
  EXPECT_EQ(inst->Logic().seen, (std::vector<std::pair<int32_t, int32_t>>{{0, 3}}));
}

TEST_F(HostGameTest, InputBurstIsSpreadOverConsecutiveTicks) {
  RunThrough(9);
  Input(0, 1);
  Input(0, 2);
  Input(0, 3);
  Input(1, 7);
  RunThrough(19);
  auto sent = Sent(a);
  ASSERT_EQ(sent.size(), 3u);
  using In = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(sent[0].tick, 10);
  EXPECT_EQ(sent[0].inputs, (In{{0, 1}, {1, 7}}));
  EXPECT_EQ(sent[1].tick, 11);
  EXPECT_EQ(sent[1].inputs, (In{{0, 2}}));
  EXPECT_EQ(sent[2].tick, 12);
  EXPECT_EQ(sent[2].inputs, (In{{0, 3}}));
  // The host's own world applied every one of them, one per participant per tick.
  EXPECT_EQ(inst->Logic().seen, (std::vector<std::pair<int32_t, int32_t>>{{10, 1}, {10, 7}, {11, 2}, {12, 3}}));
}

TEST_F(HostGameTest, InputsArrivingDuringTheMergeAreNeverLostNorDoubled) {
  constexpr int32_t kInputs = 300;
  // The race is the point here, not the queue's bound: every input must fit.
  const int32_t saved_cap = QV_SF_TickSyncMng::MAX_QUEUED_INPUT_COUNT;
  QV_SF_TickSyncMng::MAX_QUEUED_INPUT_COUNT = kInputs;
  struct Restore {
    int32_t v;
    ~Restore() { QV_SF_TickSyncMng::MAX_QUEUED_INPUT_COUNT = v; }
  } restore{saved_cap};
  std::atomic<bool> go{false};
  std::thread net([&] {
    while (!go) std::this_thread::yield();
    for (int32_t v = 1; v <= kInputs; ++v) {
      Input(1, v);
      if (v % 8 == 0) std::this_thread::yield();
    }
  });
  go = true;
  for (int i = 0; i < 2000 && inst->Logic().applied < kInputs; ++i) RunThrough(inst->Tick);
  net.join();
  RunThrough(inst->Tick + kInputs);
  std::vector<int32_t> values;
  for (const auto& s : Sent(a))
    for (const auto& [h, v] : s.inputs) values.push_back(v);
  ASSERT_EQ(values.size(), static_cast<size_t>(kInputs));
  for (int32_t i = 0; i < kInputs; ++i) EXPECT_EQ(values[static_cast<size_t>(i)], i + 1);
}

TEST_F(HostGameTest, NoticeWhenOneParticipantQueuesTooMuch) {
  struct CountingNotice : QV_SFMC_SysNotice {
    int32_t over = 0;
    void OnOver_UserTickInputCount(QV_SFW_Inst*, int32_t) override { ++over; }
  };
  auto* n = new CountingNotice;
  std::unique_ptr<QV_SFMC_SysNotice> saved = std::move(QV_SFW_Global::qv_SFMC_SysNotice);
  QV_SFW_Global::qv_SFMC_SysNotice.reset(n);
  for (int32_t v = 0; v < 11; ++v) Input(0, v);
  EXPECT_EQ(n->over, 2);  // at the 10th and the 11th
  EXPECT_EQ(inst->qv_SF_TickSyncMng->QueuedCount(0), 11u);
  QV_SFW_Global::qv_SFMC_SysNotice = std::move(saved);
}

TEST_F(HostGameTest, AFloodOfInputsIsBoundedAndTheFloodingParticipantClosed) {
  QV_LogCapture log;
  const int32_t cap = QV_SF_TickSyncMng::MAX_QUEUED_INPUT_COUNT;
  constexpr int32_t kFlood = 100000;
  const auto began = std::chrono::steady_clock::now();
  for (int32_t v = 0; v < kFlood; ++v) Input(0, v);
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began);
  EXPECT_EQ(inst->qv_SF_TickSyncMng->QueuedCount(0), static_cast<size_t>(cap));
  EXPECT_EQ(inst->qv_SF_TickSyncMng->DroppedCount(0), kFlood - cap);
  // At most one count line a second (one when the flood took under a second: a sanitizer build
  // under load can take longer), and one close.
  size_t drop_lines = 0;
  for (const QV_LogLine& l : log.Lines()) drop_lines += l.text.find("inputs dropped") != std::string::npos;
  EXPECT_GE(drop_lines, 1u);
  EXPECT_LE(drop_lines, 1u + static_cast<size_t>(seconds.count()));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "disconnected"));
  EXPECT_EQ(a.disconnects, 1);
  EXPECT_EQ(b.disconnects, 0);
  // The other participant's inputs go on into the game, in the very next tick.
  Input(1, 7);
  const int32_t t = inst->Tick;
  RunThrough(t);
  const auto sent = Sent(b);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0].inputs, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {1, 7}}));
  EXPECT_FALSE(inst->Get_EndInstReturn());
  EXPECT_EQ(inst->qv_SF_TickSyncMng->DroppedCount(1), 0);
}

TEST_F(HostGameTest, LastPlayerLeavingEndsTheGame) {
  inst->OnServer_OnDisConnect(&a);
  EXPECT_FALSE(inst->Get_EndInstReturn());
  inst->OnServer_OnDisConnect(&b);
  EXPECT_TRUE(inst->Get_EndInstReturn());
}

TEST_F(HostGameTest, EndOfPlaySendsTheLastFrameAndTheResult) {
  // A last tick that closes its window is followed by the empty record of the next tick: a client
  // holds a tick beyond the last one and so plays the last one too.
  struct Case {
    int32_t last;
    std::vector<int32_t> ticks_sent;
  };
  for (const Case& c : {Case{4, {4}}, Case{19, {19, 20}}, Case{20, {20}}}) {
    SCOPED_TRACE(c.last);
    if (c.last != 4) {
      TearDown();
      SetUp();
    }
    RunThrough(c.last - 1);
    Sent(a);
    Sent(b);
    inst->qv_SN_Data_InstResult->json["GAME"]["WAVE_COUNT"] = 3;
    Input(1, -2);  // the game ends its play at the next tick
    for (int i = 0; i < 100; ++i) {
      clock.Advance_MS(10);
      inst->CheckElapse_OnFrameMove_Server();
    }
    EXPECT_FALSE(inst->tickPlay_Server);
    EXPECT_EQ(inst->Tick, c.last);
    EXPECT_TRUE(inst->qv_SF_TickBuffering->recv_endTick);
    for (TestConnection* conn : {&a, &b}) {
      auto recs = conn->TakeRecords();
      ASSERT_EQ(recs.size(), c.ticks_sent.size() + 2);
      for (size_t i = 0; i < c.ticks_sent.size(); ++i) {
        auto* td = dynamic_cast<QV_SF_TickData*>(recs[i].get());
        ASSERT_NE(td, nullptr);
        EXPECT_EQ(td->Tick, c.ticks_sent[i]);
        EXPECT_EQ(td->Check_UserInput(), i == 0);
      }
      auto* last = dynamic_cast<QV_SN_Data_Inst_Tick_LastFrame*>(recs[c.ticks_sent.size()].get());
      ASSERT_NE(last, nullptr);
      EXPECT_EQ(last->lastFrame, c.last);
      auto* end = dynamic_cast<QV_SN_Data_Inst_Tick_End*>(recs.back().get());
      ASSERT_NE(end, nullptr);
      EXPECT_EQ(end->json_text, "{\"GAME\":{\"WAVE_COUNT\":3}}");
    }
  }
}

// A game in which nothing is made and no input arrives for the stall time is ended with a result,
// so that its clients do not wait for ever; an input starts the count again.
TEST_F(HostGameTest, AStuckGameIsEndedAfterTheStallTime) {
  struct Case {
    int32_t input_at;  // -1: none
    int32_t end_tick;
  };
  stall_seconds = 2;
  for (const Case& c : {Case{-1, 20}, Case{15, 35}}) {
    SCOPED_TRACE(c.input_at);
    TearDown();
    SetUp();
    QV_LogCapture cap;
    if (c.input_at >= 0) {
      RunThrough(c.input_at - 1);
      Input(0, 1);
    }
    for (int i = 0; i < 1000 && inst->tickPlay_Server; ++i) {
      clock.Advance_MS(10);
      inst->CheckElapse_OnFrameMove_Server();
    }
    EXPECT_FALSE(inst->tickPlay_Server);
    EXPECT_EQ(inst->Tick, c.end_tick);
    EXPECT_TRUE(cap.Contains(QV_LogLevel::Error, "game host-game : nothing made and no input for 2 s of battle time : ended at tick " +
                                                     std::to_string(c.end_tick)));
    b.TakeRecords();
    auto recs = a.TakeRecords();
    ASSERT_GE(recs.size(), 2u);
    auto* last = dynamic_cast<QV_SN_Data_Inst_Tick_LastFrame*>(recs[recs.size() - 2].get());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->lastFrame, c.end_tick);
    EXPECT_NE(dynamic_cast<QV_SN_Data_Inst_Tick_End*>(recs.back().get()), nullptr);
  }
}
