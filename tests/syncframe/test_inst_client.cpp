// A client's game instance on a fake clock: first buffering and play speed, running ahead on
// placeholders, rollback and replay compared by state digest, the end of play, record and replay
// files, and the local test's pace.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/QV_Clock.h"
#include "engine/QV_Log.h"
#include "engine/QV_Resources.h"
#include "syncframe/QV_SC_Ids.h"
#include "test_support.h"

using namespace qv_test;

namespace {

struct HostRecord {
  int32_t tick;
  std::vector<std::pair<int32_t, int32_t>> inputs;  // (host number, value)
  int32_t deliver_at;                               // delivered once the client's Tick reaches this
};

class ClientGameTest : public ::testing::Test {
 protected:
  ClientGameTest() : role(false, false), scoped(clock) {}
  void SetUp() override { EnsureGlobal(); }
  void TearDown() override { End(); }

  void Deliver(QV_SN_BaseData& rec) {
    for (const auto& w : Chunks(rec)) conn.Recv_Bytes(w.data(), w.size());
  }

  // A client instance that received the instance init and the tick start.
  void Begin(bool deliver_init = true) {
    inst = static_cast<TestInst*>(QV_SFW_Global::GetPool_Base()->GetInst(QV_SC_CLASSID::QV_SFW_Inst));
    inst->Set_Client_ConnectBase(&conn);
    conn.SetInst(inst);
    if (deliver_init) {
      QV_SN_Data_InstInit init;
      init.GamePlayGUID = "client-game";
      init.RandomSeed = 42;
      init.host_self_num = 0;
      init.lt_host_num = {0, 1};
      Deliver(init);
    } else {
      inst->qv_SN_Data_InstInit->par_inst = inst;
      inst->OnRecv_QV_SN_Data_InstInit();
    }
    conn.sent.clear();
    QV_SN_BaseData start(10, 4);
    Deliver(start);
    ASSERT_TRUE(inst->tickPlay);
  }
  void End() {
    if (!inst) return;
    inst->Clear_All();
    inst->EndReturn();
    inst = nullptr;
  }
  void Step(int32_t ms) {
    clock.Advance_MS(ms);
    inst->UpdateFrameTime(ms);
  }
  void Send(const HostRecord& r) {
    QV_SF_TickData td(r.tick);
    for (const auto& [h, v] : r.inputs) td.AddData(h, std::make_unique<TestInput>(v));
    Deliver(td);
  }
  // Plays in 50 ms steps, delivering each record once the client reached its moment, until
  // `end_tick` is the next tick; the digest of that state.
  uint64_t Run(std::vector<HostRecord> records, int32_t end_tick) {
    Begin();
    std::vector<bool> done(records.size(), false);
    for (int guard = 0; inst->Tick < end_tick && guard < 10000; ++guard) {
      for (size_t i = 0; i < records.size(); ++i) {
        if (!done[i] && inst->Tick >= records[i].deliver_at) {
          done[i] = true;
          Send(records[i]);
        }
      }
      Step(50);
    }
    EXPECT_EQ(inst->Tick, end_tick);
    return inst->Digest();
  }

  RoleScope role;
  QV_FakeClock clock;
  QV_ScopedClock scoped;
  TestConnection conn;
  TestInst* inst = nullptr;
};

}  // namespace

TEST_F(ClientGameTest, InitBindsParticipantsAndStartsTheTickStore) {
  Begin();
  EXPECT_EQ(inst->qv_SN_HostPlayerMng->ListHostNum(), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(inst->qv_SN_HostPlayerMng->HostNum_Self(), 0);
  EXPECT_EQ(inst->qv_SN_HostPlayer->connect, &conn);
  // Own tick 0 and the empty placeholders of its window.
  EXPECT_EQ(inst->qv_SF_TickRecvMng->Count(), 20u);
  EXPECT_EQ(inst->qv_SF_TickRecvMng->GetCurLastTick(), 19);
  // The host's snapshot record opens the next window.
  Send({40, {}, 0});
  EXPECT_EQ(inst->qv_SF_TickRecvMng->recv_SnapTick, 40);
  EXPECT_EQ(inst->qv_SF_TickRecvMng->GetCurLastTick(), 59);
  EXPECT_TRUE(inst->qv_SF_TickRecvMng->Check_Tick(41));
  EXPECT_FALSE(inst->qv_SF_TickRecvMng->Set_SnapTick(39));
  EXPECT_EQ(inst->qv_SF_TickRecvMng->recv_SnapTick, 20);
}

TEST_F(ClientGameTest, LoadCompleteIsSentWhenTheInitIsApplied) {
  inst = static_cast<TestInst*>(QV_SFW_Global::GetPool_Base()->GetInst(QV_SC_CLASSID::QV_SFW_Inst));
  inst->Set_Client_ConnectBase(&conn);
  conn.SetInst(inst);
  QV_SN_Data_InstInit init;
  init.host_self_num = 1;
  init.lt_host_num = {0, 1};
  Deliver(init);
  auto sent = conn.TakeRecords();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->recv_header_main, 10);
  EXPECT_EQ(sent[0]->recv_header_sub, 3);
  EXPECT_EQ(inst->qv_SN_HostPlayerMng->HostNum_Self(), 1);
  EXPECT_FALSE(inst->qv_SN_HostPlayerMng->FindPlayer(0)->self);
}

TEST_F(ClientGameTest, FirstBufferWaitsTwoTicksThenSpeedFollowsTheLag) {
  Begin();
  QV_SF_TickBuffering& buf = *inst->qv_SF_TickBuffering;
  int32_t ms = 20;
  clock.Advance_MS(150);
  EXPECT_FALSE(buf.Check_PlayAbleTick(0, 0, ms));
  EXPECT_EQ(buf.state, QV_SF_TickBuffering::FIRST_BUFFER);
  clock.Advance_MS(50);
  EXPECT_TRUE(buf.Check_PlayAbleTick(0, 0, ms));
  EXPECT_EQ(buf.state, QV_SF_TickBuffering::PLAY_TICK);
  EXPECT_EQ(ms, 20);

  // 1000 ms after the start the estimated host tick is 10.
  clock.Advance_MS(800);
  struct Case {
    int32_t cur_tick;
    float speed;
    int32_t ms;
  };
  const Case cases[] = {{7, 2, 40}, {8, 1, 20}, {9, 1, 20}, {10, 1, 20}, {11, 0, 0}};
  for (const auto& c : cases) {
    int32_t m = 20;
    EXPECT_TRUE(buf.Check_PlayAbleTick(c.cur_tick, 0, m)) << c.cur_tick;
    EXPECT_EQ(buf.cur_virtual_snap_tick, 10);
    EXPECT_EQ(buf.fix_speed, c.speed) << c.cur_tick;
    EXPECT_EQ(m, c.ms) << c.cur_tick;
  }
  // Tick 19 waits for the host's record of tick 20.
  EXPECT_FALSE(buf.Check_PlayAbleTick(19, 0, ms));
  Send({20, {}, 0});
  EXPECT_TRUE(buf.Check_PlayAbleTick(19, 0, ms));
  // After the end of play every tick may be played.
  inst->OnEndTickPlay_RecvResult();
  EXPECT_TRUE(buf.Check_PlayAbleTick(500, 0, ms));
}

TEST_F(ClientGameTest, LateRecordsRollBackAndReplayToTheSameState) {
  const std::vector<std::pair<int32_t, int32_t>> in21 = {{0, 3}, {1, 99}};  // 99 takes a pooled object
  const std::vector<std::pair<int32_t, int32_t>> in38 = {{0, 5}};
  const uint64_t on_time = Run({{20, {}, 17}, {21, in21, 17}, {38, in38, 30}, {40, {}, 37}}, 50);
  const int32_t applied = inst->Logic().applied;
  EXPECT_EQ(applied, 3);
  EXPECT_EQ(inst->RollBackCount(), 0);
  EXPECT_EQ(inst->qV_SC_Pool_Inst->GetInstActive_All_CurPoll(kSpawnObj).size(), 1u);
  End();

  struct Case {
    const char* name;
    std::vector<HostRecord> records;
  };
  const Case cases[] = {
      {"just after a snapshot tick", {{20, {}, 17}, {21, in21, 24}, {38, in38, 30}, {40, {}, 37}}},
      {"just before the next one", {{20, {}, 17}, {21, in21, 17}, {38, in38, 39}, {40, {}, 39}}},
  };
  for (const auto& c : cases) {
    inst = static_cast<TestInst*>(QV_SFW_Global::GetPool_Base()->GetInst(QV_SC_CLASSID::QV_SFW_Inst));
    const int32_t buffered_before = inst->qv_SF_TickBuffering->BUFFERED_TICK;
    inst->EndReturn();
    inst = nullptr;
    const uint64_t late = Run(c.records, 50);
    EXPECT_EQ(late, on_time) << c.name;
    EXPECT_EQ(inst->RollBackCount(), 1) << c.name;
    EXPECT_EQ(inst->TICK_SAVE_SNAP, 40) << c.name;
    EXPECT_EQ(inst->qv_SF_TickBuffering->BUFFERED_TICK, buffered_before + 1) << c.name;
    EXPECT_EQ(inst->Logic().applied, applied) << c.name;
    EXPECT_EQ(inst->qV_SC_Pool_Inst->GetInstActive_All_CurPoll(kSpawnObj).size(), 1u) << c.name;
    End();
  }

  // The digest sees a lost input.
  EXPECT_NE(Run({{20, {}, 17}, {21, in21, 17}, {40, {}, 37}}, 50), on_time);
}

TEST_F(ClientGameTest, PlayStopsAtTheLastHeldTickAfterTheEnd) {
  Begin();
  Send({20, {}, 0});
  QV_SN_Data_Inst_Tick_LastFrame last;
  last.lastFrame = 33;
  Deliver(last);
  EXPECT_EQ(inst->qv_SF_TickBuffering->lastFrameTick, 33);
  QV_SN_Data_Inst_Tick_End end;
  end.json_text = "{\"GAME\":{}}";
  QV_LogCapture log;
  Deliver(end);
  ASSERT_NE(inst->qv_SN_Data_Inst_Tick_End, nullptr);
  EXPECT_EQ(inst->qv_SN_Data_Inst_Tick_End->json_text, "{\"GAME\":{}}");
  for (int i = 0; i < 400 && inst->tickPlay; ++i) Step(50);
  EXPECT_FALSE(inst->tickPlay);
  EXPECT_EQ(inst->Tick, 39);  // the highest held tick, a placeholder
  EXPECT_TRUE(inst->Check_AllTickPlayEnd());
  size_t lines = 0;
  for (const auto& l : log.Lines()) lines += l.text.find("last tick : ") != std::string::npos;
  EXPECT_EQ(lines, 1u);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Info, "last tick : 39"));
}

TEST_F(ClientGameTest, RecordedGameReplaysWithItsFirstInputs) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("qv_replay_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  QV_DataFolder::SetPath(dir.string());
  QV_SFW_Global::OnRecordMode_SetFileName("replay_test.txt");

  QV_SFW_Global::PLAY_RECORD_MODE = 1;
  const std::vector<HostRecord> records = {
      {5, {{1, 8}}, 0}, {20, {}, 17}, {25, {{0, 2}}, 20}, {40, {}, 37}};
  const uint64_t played = Run(records, 45);
  const auto seen = inst->Logic().seen;
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], (std::pair<int32_t, int32_t>{5, 8}));
  End();
  QV_SFW_Global::RecordMode_Close();

  // Replay: the init and every tick record come from the file; nothing is received.
  QV_SFW_Global::PLAY_RECORD_MODE = 2;
  Begin(false);
  EXPECT_EQ(inst->qv_SN_Data_InstInit->RandomSeed, 42);
  ASSERT_NE(inst->qv_SF_TickRecvMng->Find_TickData(5), nullptr);
  EXPECT_TRUE(inst->qv_SF_TickRecvMng->Find_TickData(5)->Check_UserInput());  // no placeholder over it
  for (int i = 0; i < 2000 && inst->Tick < 45; ++i) Step(50);
  EXPECT_EQ(inst->Tick, 45);
  EXPECT_EQ(inst->Logic().seen, seen);
  EXPECT_EQ(inst->Digest(), played);
  End();
  QV_SFW_Global::RecordMode_Close();
  std::filesystem::remove_all(dir);
}

TEST_F(ClientGameTest, LocalTestPaceAndItsOwnInputs) {
  RoleScope local(false, true);
  inst = static_cast<TestInst*>(QV_SFW_Global::GetPool_Base()->GetInst(QV_SC_CLASSID::QV_SFW_Inst));
  inst->qv_SN_HostPlayerMng->Add_Player(nullptr, true);
  inst->OnClient_Start_LocalTest();
  EXPECT_EQ(inst->state, QV_SFW_INST_STATE::Wait_User);
  inst->Start_LogicFrame();

  // 20 ms steps: a tick on every fifth step.
  int32_t ticks = 0;
  for (int i = 1; i <= 50; ++i) {
    const int32_t before = inst->Tick;
    Step(20);
    if (inst->Tick != before) {
      ++ticks;
      EXPECT_EQ(i % 5, 1) << i;
    }
  }
  EXPECT_EQ(ticks, 9);
  // An input of the own player goes into the next record made, also inside the first window
  // (the record of the tick due now was made when the step checked for it).
  const int32_t at = inst->Tick + 1;
  inst->qv_SF_UserIO->Send_InputData(std::make_unique<TestInput>(6));
  for (int i = 0; i < 10; ++i) Step(20);
  ASSERT_EQ(inst->Logic().seen.size(), 1u);
  EXPECT_EQ(inst->Logic().seen[0], (std::pair<int32_t, int32_t>{at, 6}));

  // 150 ms steps: one tick per step; the 50 ms above a tick stay and grow.
  const int32_t cur = inst->elapseTimeMS_cur;
  const int32_t t0 = inst->Tick;
  for (int i = 1; i <= 3; ++i) {
    Step(150);
    EXPECT_EQ(inst->elapseTimeMS_cur, cur + 50 * i);
  }
  EXPECT_EQ(inst->Tick, t0 + 3);
}
