// The host's instance manager: spreading games over the workers, removing ended and failing
// games once, and the workers' timers.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/QV_Clock.h"
#include "engine/QV_Log.h"
#include "syncframe/QV_SC_Ids.h"
#include "syncframe/QV_SFW_InstMng.h"
#include "test_support.h"

using namespace qv_test;

namespace {

class InstMngTest : public ::testing::Test {
 protected:
  InstMngTest() : role(true, false) {}
  void SetUp() override {
    EnsureGlobal();
    // The workers are made but not started, so no timer runs: a test calls the working procedures
    // itself and decides when each holder looks at its games. The one test that needs live timers
    // calls Start_Workers.
    mng.Make_Workers();
  }
  // The mode is a static that outlives the fixture; without this the thread-mode test would change
  // the tests after it.
  void TearDown() override { QV_SFW_Global::THREAD_TYPE_TIMER = 1; }

  TestInst* NewGame(const std::string& id) {
    auto* inst = static_cast<TestInst*>(QV_SFW_Global::GetPool_Base()->GetInst(QV_SC_CLASSID::QV_SFW_Inst));
    // The id is the key the workers file a game under, so it has to be set before Add_Inst.
    inst->qv_SN_Data_InstInit->GamePlayGUID = id;
    return inst;
  }
  // A game in its tick loop with one participant.
  TestInst* PlayingGame(const std::string& id, TestConnection& conn) {
    TestInst* inst = NewGame(id);
    inst->Recv_EnterUser(&conn);
    inst->qv_SN_Data_InstInit->OnCheck_MetaData_Start();
    // With a single participant entered, one load-complete report is enough to start the ticks.
    inst->OnRecv_ClientLoadComplete();
    EXPECT_EQ(inst->state, QV_SFW_INST_STATE::Tick_Start);
    return inst;
  }
  QV_SFW_InstMng::_QV_SFW_InstMng_Thread& Worker(size_t i) { return *mng.lt_QV_SFW_InstMng_Thread[i]; }
  QV_SFW_InstMng::_QV_SFW_InstMng_Thread& PreWork() { return *mng.instMng_Thread_PreWork; }

  // Declared before the manager, so the host role is set before the manager is built and lasts
  // until it is destroyed.
  RoleScope role;
  QV_SFW_InstMng mng;
};

}  // namespace

TEST_F(InstMngTest, ElevenGamesWrapOverTheTenWorkers) {
  ASSERT_EQ(mng.lt_QV_SFW_InstMng_Thread.size(), 10u);
  std::vector<TestInst*> games;
  for (int i = 0; i < 11; ++i) {
    games.push_back(NewGame("g" + std::to_string(i)));
    mng.Add_Inst(games.back());
  }
  for (size_t w = 0; w < 10; ++w) {
    EXPECT_EQ(Worker(w).Find_Inst("g" + std::to_string(w)), games[w]) << w;
    // Games go round in turn: g0 to g9 take workers 0 to 9, and g10 comes back to worker 0, which
    // then holds two. The pre-work worker holds all eleven besides.
    EXPECT_EQ(Worker(w).Count(), w == 0 ? 2u : 1u) << w;
  }
  EXPECT_EQ(Worker(0).Find_Inst("g10"), games[10]);
  EXPECT_EQ(PreWork().Count(), 11u);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(mng.Find_Inst("g" + std::to_string(i)), games[static_cast<size_t>(i)]);
  EXPECT_EQ(mng.Find_Inst("nobody"), nullptr);
  // A second game under a held id: the worker keeps the first.
  TestInst* twin = NewGame("g1");
  EXPECT_FALSE(Worker(1).Add_Inst(twin));
  EXPECT_EQ(Worker(1).Find_Inst("g1"), games[1]);
  // The refused twin has no holder that would return it to the pool later, so the test does it.
  twin->EndReturn();
}

// The worker count and the timer period are settings; games still go to the workers in turn.
TEST_F(InstMngTest, WorkerCountAndTimerPeriodAreSettings) {
  const int32_t saved = QV_SFW_Global::THREAD_COUNT;
  QV_SFW_Global::THREAD_COUNT = 3;
  QV_SFW_InstMng three;
  three.Make_Workers();
  // Make_Workers has already used the count, so the setting can go back at once. Doing it before
  // the ASSERT matters, since a failed ASSERT leaves the test and later managers would be made
  // with three workers.
  QV_SFW_Global::THREAD_COUNT = saved;
  ASSERT_EQ(three.lt_QV_SFW_InstMng_Thread.size(), 3u);
  std::vector<TestInst*> games;
  for (int i = 0; i < 4; ++i) {
    games.push_back(NewGame("w" + std::to_string(i)));
    three.Add_Inst(games.back());
  }
  EXPECT_EQ(three.lt_QV_SFW_InstMng_Thread[0]->Count(), 2u);
  EXPECT_EQ(three.lt_QV_SFW_InstMng_Thread[0]->Find_Inst("w3"), games[3]);
  EXPECT_EQ(three.instMng_Thread_PreWork->Count(), 4u);
  for (TestInst* g : games) g->Set_EndInstReturn(true);
  // Each game has two holders, its worker and the pre-work worker, and goes back to the pool after
  // both have let go.
  for (auto& w : three.lt_QV_SFW_InstMng_Thread) w->Working_TimerProc();
  three.instMng_Thread_PreWork->Working_TimerProc_PreWork();
  for (TestInst* g : games) EXPECT_FALSE(g->GetActive());

  // With no period set, the timer runs at a tenth of a tick: 100 / 10 = 10 ms. A set value such as
  // 2 replaces that, and 0 brings the derived period back.
  EXPECT_EQ(QV_SFW_InstMng::Tick_Timer_MS(), QV_SFW_Global::ONE_TICK_MS / 10);
  QV_SFW_InstMng::TICK_TIMER_MS = 2;
  EXPECT_EQ(QV_SFW_InstMng::Tick_Timer_MS(), 2);
  QV_SFW_InstMng::TICK_TIMER_MS = 0;
}

TEST_F(InstMngTest, EndedGameIsRemovedAndClearedOnceByItsTwoHolders) {
  TestConnection conn;
  TestInst* game = PlayingGame("ended", conn);
  TestInst* other = NewGame("other");
  // This is the index of the worker that takes the next game, so "ended" goes to worker 3 and
  // "other" to the one after it.
  mng.recent_thread_idx = 3;
  mng.Add_Inst(game);
  mng.Add_Inst(other);
  // This sets only a flag; the game stays with both holders until each makes its next pass.
  game->Set_EndInstReturn(true);
  {
    QV_LogCapture log;
    Worker(3).Working_TimerProc();
    EXPECT_TRUE(log.Contains(QV_LogLevel::Info, "Game Instance Remove : ended"));
  }
  EXPECT_EQ(Worker(3).Find_Inst("ended"), nullptr);
  EXPECT_EQ(game->clears, 1);
  EXPECT_EQ(game->qv_SN_HostPlayerMng->UserCount(), 0);
  // The connection must let go of the game, because the object will be handed out again for
  // another one.
  EXPECT_EQ(conn.par_inst, nullptr);
  EXPECT_TRUE(game->GetActive());  // the pre-work worker still holds it: not handed out again

  PreWork().Working_TimerProc_PreWork();
  EXPECT_EQ(PreWork().Find_Inst("ended"), nullptr);
  EXPECT_EQ(game->clears, 1);
  EXPECT_FALSE(game->GetActive());  // back in the pool
  EXPECT_NE(PreWork().Find_Inst("other"), nullptr);
  EXPECT_EQ(other->clears, 0);
}

TEST_F(InstMngTest, FailingGameEndsAloneInTimerMode) {
  QV_FakeClock clock;
  QV_ScopedClock scoped(clock);
  TestConnection c1, c2;
  TestInst* bad = PlayingGame("bad", c1);
  TestInst* good = PlayingGame("good", c2);
  mng.recent_thread_idx = 0;
  mng.Add_Inst(bad);
  // Adding the first game moved the index on, so it is set back to put both on worker 0.
  mng.recent_thread_idx = 0;
  mng.Add_Inst(good);  // the same worker
  // Applying the value -1 makes the test game fail, here in tick 0, which is due at the first call
  // without moving the clock.
  bad->qv_SF_TickSyncMng->Add_UserIOBaseData(0, std::make_unique<TestInput>(-1));
  QV_LogCapture log;
  Worker(0).Working_TimerProc();
  EXPECT_EQ(Worker(0).Find_Inst("bad"), nullptr);
  EXPECT_EQ(bad->clears, 1);
  EXPECT_NE(Worker(0).Find_Inst("good"), nullptr);
  // The healthy game still got its tick in the same pass in which the other failed and was
  // removed.
  EXPECT_EQ(good->Tick, 1);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "test input -1"));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Info, "Game Instance Remove : bad"));
}

TEST_F(InstMngTest, FailingGameEndsOnceInThreadMode) {
  QV_SFW_Global::THREAD_TYPE_TIMER = 0;
  QV_FakeClock clock;
  QV_ScopedClock scoped(clock);
  TestConnection c1;
  TestInst* bad = PlayingGame("bad", c1);
  mng.Add_Inst(bad);
  bad->qv_SF_TickSyncMng->Add_UserIOBaseData(0, std::make_unique<TestInput>(-1));
  QV_LogCapture log;
  // The passes after the failure must neither run the game again nor clear it a second time, hence
  // the exact counts below.
  for (int i = 0; i < 3; ++i) Worker(0).Working_Pass();
  EXPECT_EQ(Worker(0).Count(), 0u);
  EXPECT_EQ(bad->clears, 1);
  size_t failures = 0;
  for (const auto& l : log.Lines()) failures += l.text == "test input -1";
  EXPECT_EQ(failures, 1u);
  PreWork().Working_TimerProc_PreWork();
  EXPECT_EQ(bad->clears, 1);
  EXPECT_FALSE(bad->GetActive());
}

TEST_F(InstMngTest, WorkerTimersTickTheirGames) {
  TestConnection conn;
  TestInst* game = PlayingGame("live", conn);
  mng.Add_Inst(game);
  mng.Start_Workers();
  auto tick = [&] {
    // The timer threads change Tick while this thread reads it, so the read takes the game's own
    // lock.
    std::lock_guard<std::recursive_mutex> lock(game->obj_lock);
    return game->Tick;
  };
  // Real timers run here, so the test waits on the real clock. Both loops share this one deadline,
  // and a stuck worker gives a failed check instead of a hang.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (tick() < 3 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GE(tick(), 3);
  game->Set_EndInstReturn(true);
  while ((Worker(0).Count() > 0 || PreWork().Count() > 0) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The workers are stopped before the game's fields are read without its lock.
  mng.Stop();
  EXPECT_FALSE(game->GetActive());
  EXPECT_EQ(game->clears, 1);
}
