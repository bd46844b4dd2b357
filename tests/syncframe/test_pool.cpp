// Object pools, the live set and the snapshot contract.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "engine/QV_Log.h"
#include "syncframe/QV_SC_Pool.h"
#include "syncframe/QV_SC_Pool_Inst.h"
#include "test_support.h"

using namespace qv_test;

namespace {

class RecordingReceiver : public QV_SC_ErrorReceiver {
 public:
  std::vector<std::pair<int32_t, std::string>> got;
  void OnError(int32_t code, const std::string& msg) override { got.emplace_back(code, msg); }
};

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureGlobal(); }
};

}  // namespace

TEST_F(PoolTest, FirstRequestMakesTenAndHandsOutTheLastMade) {
  QV_SC_Pool pool(std::make_unique<TestFactory>());
  QV_SC_BaseObj* a = pool.GetInst(kTestObj);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->instID, 9);
  EXPECT_TRUE(a->activeInst);
  QV_SC_PoolObjMng* mng = pool.FindMng(kTestObj);
  ASSERT_NE(mng, nullptr);
  EXPECT_EQ(mng->MadeCount(), 10u);
  EXPECT_EQ(mng->FreeCount(), 9u);
  for (int i = 8; i >= 0; --i) EXPECT_EQ(pool.GetInst(kTestObj)->instID, i);
  EXPECT_EQ(mng->MadeCount(), 10u);
  EXPECT_EQ(pool.GetInst(kTestObj)->instID, 19);  // the stack ran dry: ten more made, the last on top
  EXPECT_EQ(mng->MadeCount(), 20u);
}

TEST_F(PoolTest, ReturnedObjectIsHandedOutAgainAndStartedAgain) {
  QV_SC_Pool pool(std::make_unique<TestFactory>());
  auto* a = static_cast<TestObj*>(pool.GetInst(kTestObj));
  a->EndReturn();  // not in a live set: goes straight back
  EXPECT_FALSE(a->activeInst);
  EXPECT_EQ(a->ends, 1);
  a->EndReturn();  // ending twice does nothing
  EXPECT_EQ(a->ends, 1);
  auto* b = static_cast<TestObj*>(pool.GetInst(kTestObj));
  EXPECT_EQ(a, b);
  EXPECT_EQ(b->starts, 2);
}

TEST_F(PoolTest, UnknownClassReportsThroughTheErrorReceiver) {
  RecordingReceiver rec;
  rec.Init();
  QV_LogCapture cap;
  QV_SC_Pool pool(std::make_unique<TestFactory>());
  EXPECT_EQ(pool.GetInst(kUnknownClass), nullptr);
  QV_SC_ErrorReceiver::g = nullptr;
  ASSERT_EQ(rec.got.size(), 1u);
  EXPECT_EQ(rec.got[0].first, -1);
  EXPECT_EQ(rec.got[0].second, "QV_SC_PoolMng : GetInst() : q_obj.Count < 1 ");
  EXPECT_TRUE(cap.Contains(QV_LogLevel::Error, "QV_SC_PoolObjMng : AddNewInst : 999"));
}

TEST_F(PoolTest, ConcurrentFirstRequestsShareOneManager) {
  QV_SC_Pool pool(std::make_unique<TestFactory>());
  std::vector<std::thread> threads;
  std::vector<QV_SC_BaseObj*> got(8);
  for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { got[i] = pool.GetInst(kTestObjB); });
  for (auto& t : threads) t.join();
  std::set<QV_SC_BaseObj*> distinct(got.begin(), got.end());
  EXPECT_EQ(distinct.size(), 8u);
  EXPECT_FALSE(distinct.count(nullptr));
  QV_SC_PoolObjMng* mng = pool.FindMng(kTestObjB);
  EXPECT_EQ(mng->MadeCount() - mng->FreeCount(), 8u);
}

TEST_F(PoolTest, LiveSetGivesLocalIdsAcrossClassesAndFindsThem) {
  QV_SC_Pool_Inst live;
  live.OnStart();
  auto* a = live.GetInst(kTestObj);
  auto* b = live.GetInst(kTestObjB);
  auto* c = live.GetInst(kTestObj);
  EXPECT_EQ(a->localID, 0);
  EXPECT_EQ(b->localID, 1);
  EXPECT_EQ(c->localID, 2);
  EXPECT_EQ(a->pool_inst, &live);
  EXPECT_EQ(live.Find_ByInstID(kTestObj, 2), c);
  EXPECT_EQ(live.Find_ByInstID(kTestObj, 1), nullptr);
  EXPECT_EQ(live.Find_ByInstID(kUnknownClass, 0), nullptr);
  EXPECT_TRUE(live.GetInstActive_All_CurPoll(kUnknownClass).empty());
  EXPECT_EQ(live.GetInstActive_All_CurPoll(kTestObj), (std::vector<QV_SC_BaseObj*>{a, c}));

  live.EndReturn_Inst_All();
  EXPECT_EQ(live.Count(), 0u);
  EXPECT_EQ(static_cast<TestObj*>(a)->ends, 1);
  EXPECT_EQ(static_cast<TestObj*>(b)->ends, 1);
  EXPECT_FALSE(c->activeInst);
  live.OnStart();
  EXPECT_EQ(live.GetInst(kTestObj)->localID, 0);
  live.EndReturn_Inst_All();
}

// A host holds thousands of games: a game's pool makes only as many objects as the game held at
// once, and still hands out the last returned before one never used.
TEST_F(PoolTest, AGamesPoolMakesOneObjectAtATime) {
  QV_SC_Pool_Inst live;
  live.OnStart();
  QV_SC_BaseObj* a = live.GetInst(kTestObj);
  QV_SC_BaseObj* b = live.GetInst(kTestObj);
  QV_SC_PoolObjMng* mng = live.Pool()->FindMng(kTestObj);
  ASSERT_NE(mng, nullptr);
  EXPECT_EQ(mng->MadeCount(), 2u);
  EXPECT_EQ(mng->FreeCount(), 0u);
  b->EndReturn();
  a->EndReturn();
  live.Flush_Returns();
  EXPECT_EQ(live.GetInst(kTestObj), a);
  EXPECT_EQ(live.GetInst(kTestObj), b);
  EXPECT_NE(live.GetInst(kTestObj), nullptr);
  EXPECT_EQ(mng->MadeCount(), 3u);
  live.EndReturn_Inst_All();
}

TEST_F(PoolTest, TickVisitsClassesInFirstUseOrder) {
  QV_SC_Pool_Inst live;
  live.OnStart();
  auto* b = static_cast<TestObj*>(live.GetInst(kTestObjB));
  auto* a = static_cast<TestObj*>(live.GetInst(kTestObj));
  EXPECT_EQ(live.GetAll(), (std::vector<QV_SC_BaseObj*>{b, a}));
  live.OnFrameMoveTick(0, 100);
  EXPECT_EQ(a->ticks, 1);
  EXPECT_EQ(b->ticks, 1);
  live.EndReturn_Inst_All();
}

// An object that one earlier in the pass ended is out of play: the pass does not tick it.
TEST_F(PoolTest, TheTickPassSkipsObjectsAnEarlierOneEnded) {
  struct Ender : TestObj {
    QV_SC_BaseObj* victim = nullptr;
    void OnFrameMoveTick(int32_t tick, int32_t ms) override {
      TestObj::OnFrameMoveTick(tick, ms);
      if (victim) victim->EndReturn();
    }
  };
  QV_SC_PoolObjMng mng;
  QV_SC_Pool_Inst live;
  Ender a;
  TestObj b;
  int32_t id = 0;
  for (TestObj* o : {static_cast<TestObj*>(&a), &b}) {
    o->Alloc(&mng, id);
    o->activeInst = true;
    o->localID = id;
    o->pool_inst = &live;
    live.dic_classid_objList[kTestObj][id] = o;
    ++id;
  }
  a.victim = &b;
  live.OnFrameMoveTick(0, 100);
  EXPECT_EQ(a.ticks, 1);
  EXPECT_EQ(b.ticks, 0);
  EXPECT_EQ(b.ends, 1);
  EXPECT_EQ(live.GetAll(), (std::vector<QV_SC_BaseObj*>{&a}));
  a.victim = nullptr;
  live.EndReturn_Inst_All();
}

// An object held under two local ids is one object: each pass ticks it once and names the
// duplicate, and the next pass does the same (its mark from the last pass does not count).
TEST_F(PoolTest, TheTickPassTicksAnObjectHeldTwiceOnceAndLogsIt) {
  QV_SC_PoolObjMng mng;
  QV_SC_Pool_Inst live;
  TestObj a;
  a.Alloc(&mng, 0);
  a.activeInst = true;
  a.pool_inst = &live;
  live.dic_classid_objList[kTestObj][0] = &a;
  live.dic_classid_objList[kTestObj][1] = &a;
  QV_LogCapture cap;
  for (int32_t pass = 1; pass <= 2; ++pass) {
    live.OnFrameMoveTick(pass, 100);
    EXPECT_EQ(a.ticks, pass);
  }
  EXPECT_EQ(cap.Count(QV_LogLevel::Error), 2u);
  live.dic_classid_objList.Clear();
}

TEST_F(PoolTest, SnapshotFirstSaveCreatesLaterSavesReuse) {
  QV_SC_Pool_Inst live;
  live.OnStart();
  auto* a = static_cast<TestObj*>(live.GetInst(kTestObj));
  a->value = 5;
  a->items = {1, 2};
  a->not_copied = 7;
  EXPECT_TRUE(a->Save_Snap());
  QV_SC_BaseObj* first = a->snap.get();
  ASSERT_NE(first, nullptr);
  a->Save_Snap();
  EXPECT_EQ(a->snap.get(), first);

  int32_t inst_id = a->instID;
  a->value = 9;
  a->items.push_back(3);
  a->not_copied = 8;
  EXPECT_TRUE(a->RollBack_Snap());
  EXPECT_EQ(a->value, 5);
  EXPECT_EQ(a->items, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(a->not_copied, 8);  // not part of the snapshot: keeps its current value
  EXPECT_EQ(a->instID, inst_id);

  auto* fresh = static_cast<TestObj*>(live.GetInst(kTestObj));
  EXPECT_FALSE(fresh->RollBack_Snap());  // nothing saved yet
  live.EndReturn_Inst_All();
}

TEST_F(PoolTest, RollbackRestoresEndedObjectsFreesNewOnesAndRepeatsLocalIds) {
  QV_SC_Pool_Inst live;
  live.OnStart();
  auto* old1 = static_cast<TestObj*>(live.GetInst(kTestObj));
  auto* old2 = static_cast<TestObj*>(live.GetInst(kTestObj));
  old1->value = 11;
  live.Save_Snap();

  auto* n1 = live.GetInst(kTestObj);
  auto* n2 = live.GetInst(kTestObjB);  // a class first taken after the snapshot
  int32_t n1_local = n1->localID;
  old1->value = 99;
  old1->EndReturn();
  ASSERT_FALSE(old1->activeInst);

  for (auto* o : live.GetAll()) o->Ready_RollBack_Snap();
  ASSERT_TRUE(live.RollBack_Snap());
  EXPECT_TRUE(old1->activeInst);
  EXPECT_EQ(old1->value, 11);
  EXPECT_EQ(old1->pool_inst, &live);
  EXPECT_EQ(live.Find_ByInstID(kTestObj, old1->localID), old1);
  EXPECT_EQ(live.GetAll(), (std::vector<QV_SC_BaseObj*>{old1, old2}));
  EXPECT_FALSE(n1->activeInst);
  EXPECT_FALSE(n2->activeInst);  // re-aligned although its class is not in the snapshot

  // The replay takes the same local id, and the pools hand out freed objects again.
  auto* again = live.GetInst(kTestObj);
  EXPECT_EQ(again->localID, n1_local);
  auto* againB = live.GetInst(kTestObjB);
  EXPECT_TRUE(againB->activeInst);
  live.EndReturn_Inst_All();
}

TEST_F(PoolTest, RolledBackParticipantTicksLikeOneThatDidNot) {
  // Two live sets run the same history; one of them rolls back and replays.
  auto run = [](bool rollback) {
    QV_SC_Pool_Inst live;
    live.OnStart();
    std::vector<QV_SC_BaseObj*> objs;
    for (int i = 0; i < 4; ++i) objs.push_back(live.GetInst(kTestObj));
    objs[1]->EndReturn();
    live.Save_Snap();
    auto step = [&] {
      objs[2]->EndReturn();
      live.GetInst(kTestObjB);
      live.GetInst(kTestObj);
    };
    step();
    if (rollback) {
      live.RollBack_Snap();
      step();
    }
    std::vector<std::pair<int32_t, int32_t>> order;
    for (auto* o : live.GetAll()) order.emplace_back(o->OnClassID(), o->localID);
    live.EndReturn_Inst_All();
    return order;
  };
  EXPECT_EQ(run(false), run(true));
}

// The host's games take and return objects on different workers at once: every object a game
// holds is its own, and every live set lets go of all it returned.
TEST_F(PoolTest, GamesOnTwoWorkersSharingThePoolsNeverShareAnObject) {
  constexpr int kRounds = 20000;
  std::atomic<int> shared{0};
  auto worker = [&](size_t& left) {
    QV_SC_Pool_Inst live;
    live.OnStart();
    std::vector<QV_SC_BaseObj*> held;
    for (int r = 0; r < kRounds; ++r) {
      for (int k = 0; k < 3; ++k) held.push_back(live.GetInst(kTestObjB));
      for (QV_SC_BaseObj* o : held)
        if (!o || o->pool_inst != &live) ++shared;
      for (QV_SC_BaseObj* o : held) o->EndReturn();
      held.clear();
    }
    left = live.Count();
  };
  size_t left_a = 0, left_b = 0;
  std::thread a(worker, std::ref(left_a)), b(worker, std::ref(left_b));
  a.join();
  b.join();
  EXPECT_EQ(shared.load(), 0);
  EXPECT_EQ(left_a, 0u);
  EXPECT_EQ(left_b, 0u);
}

// Each game takes from a pool of its own: what one game ended is never handed to another game,
// comes back to its own game only once the tick is over, and a rollback of one game leaves what
// another game holds untouched.
TEST_F(PoolTest, AGamesEndedObjectsStayItsOwnAndReturnOnlyAfterTheTick) {
  QV_SC_Pool_Inst a, b;
  a.OnStart();
  b.OnStart();
  QV_SC_BaseObj* ended = a.GetInst(kTestObj);
  QV_SC_BaseObj* kept_b = b.GetInst(kTestObj);
  a.Save_Snap();
  ended->EndReturn();
  EXPECT_FALSE(ended->activeInst);
  EXPECT_EQ(a.Pool()->FindMng(kTestObj)->ReturnedCount(), 1u);

  std::set<QV_SC_BaseObj*> b_got;
  for (int i = 0; i < 30; ++i) b_got.insert(b.GetInst(kTestObj));
  EXPECT_FALSE(b_got.count(ended));
  EXPECT_NE(a.GetInst(kTestObj), ended);  // still the same tick
  a.Flush_Returns();
  EXPECT_EQ(a.GetInst(kTestObj), ended);

  ASSERT_TRUE(a.RollBack_Snap());
  EXPECT_TRUE(ended->activeInst);  // the snapshot held it
  EXPECT_TRUE(kept_b->activeInst);
  for (QV_SC_BaseObj* o : b_got) EXPECT_TRUE(o->activeInst);
  EXPECT_EQ(b.Count(), 31u);
  a.EndReturn_Inst_All();
  b.EndReturn_Inst_All();
}
