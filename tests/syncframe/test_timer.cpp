// Named timers advanced by tick milliseconds, their snapshots, and the queue of calls.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/QV_Log.h"
#include "syncframe/QV_SC_Pool.h"
#include "syncframe/QV_SFWU_TimerFunc.h"
#include "test_support.h"

namespace {

// Records every callback; a hook may act on the timer set from inside the callback.
class Owner : public QV_Callable {
 public:
  // Timers and queue entries reach a method by its name as a string, so a new callback here also
  // needs an entry in the table defined below the class.
  QV_CALL_TABLE()
  std::vector<std::string> calls;
  std::map<std::string, std::function<void()>> hooks;

  void OnA() { Record("OnA"); }
  void OnB() { Record("OnB"); }
  void OnC() { Record("OnC"); }
  void OnD() { Record("OnD"); }
  void OnArg(const QV_CallArgs& a) { Record("OnArg:" + std::to_string(QV_ArgInt(a, 0, -1))); }

 private:
  // Logs the call before running the hook, so a hook that changes timers or the queue finds its
  // own call already recorded. Hooks are keyed by the bare method name: "OnArg:7" is cut at the
  // colon and looks up "OnArg", while a name without a colon is used whole.
  void Record(const std::string& name) {
    calls.push_back(name);
    auto key = name.substr(0, name.find(':'));
    if (auto it = hooks.find(key); it != hooks.end()) it->second();
  }
};

// Starts from the base class table and adds the names that can be called as strings. The table is
// a function-local static, so it is built once, on first use.
const QV_CallTable& Owner::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Callable::CallTable())
                                    .Method<Owner>("OnA", &Owner::OnA)
                                    .Method<Owner>("OnB", &Owner::OnB)
                                    .Method<Owner>("OnC", &Owner::OnC)
                                    .Method<Owner>("OnD", &Owner::OnD)
                                    .Method<Owner>("OnArg", &Owner::OnArg);
  return t;
}

using Calls = std::vector<std::string>;

// A pooled object whose timers call it: a callback may end it.
class PooledOwner : public QV_SC_BaseObj {
 public:
  QV_CALL_TABLE()
  Calls* calls = nullptr;
  // Optional step run after the call is recorded. It is tested before use because calling an empty
  // std::function throws.
  std::function<void()> on_a;
  void OnA() {
    calls->push_back("pooled OnA");
    if (on_a) on_a();
  }
  void OnB() { calls->push_back("pooled OnB"); }
};

const QV_CallTable& PooledOwner::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_SC_BaseObj::CallTable())
                                    .Method<PooledOwner>("OnA", &PooledOwner::OnA)
                                    .Method<PooledOwner>("OnB", &PooledOwner::OnB);
  return t;
}

// Returns -1 when no timer has that name, so a removed timer cannot be mistaken for one that
// stands at 0 ms.
int32_t ElapsedMs(QV_SFWU_TimerFunc& set, const std::string& name) {
  auto* t = set.Find(name);
  return t ? t->time_cur.Get_Milliseconds() : -1;
}

class TimerFunc : public ::testing::Test {
 protected:
  void SetUp() override { qv_test::EnsureGlobal(); }
  Owner o;
  // Declared after the owner, so it is destroyed first and its timers do not outlive the object
  // they were given.
  QV_SFWU_TimerFunc set;
};

}  // namespace

TEST_F(TimerFunc, RepeatingTimerFiresOnEachWholePeriod) {
  set.Add(&o, "OnA", 1000, true, true);
  std::vector<int> fired_at;
  // Counting from 1 makes i * 100 the total time after the update, so a 1000 ms period must fire
  // at i = 10, 20 and 30.
  for (int i = 1; i <= 30; ++i) {
    size_t before = o.calls.size();
    set.Update(100);
    if (o.calls.size() != before) fired_at.push_back(i);
  }
  EXPECT_EQ(fired_at, (std::vector<int>{10, 20, 30}));
}

TEST_F(TimerFunc, SurplusOfSeveralPeriodsFiresOncePerUpdate) {
  set.Add(&o, "OnA", 1000, true, true);
  // One update fires a timer at most once and takes off one period: 2500 - 1000 leaves 1500. The
  // surplus is kept, so an update of 0 ms fires again and leaves 500, and the next one finds less
  // than a period and does nothing.
  set.Update(2500);
  EXPECT_EQ(o.calls.size(), 1u);
  EXPECT_EQ(ElapsedMs(set, "OnA"), 1500);
  set.Update(0);
  EXPECT_EQ(o.calls.size(), 2u);
  EXPECT_EQ(ElapsedMs(set, "OnA"), 500);
  set.Update(0);
  EXPECT_EQ(o.calls.size(), 2u);
  EXPECT_EQ(ElapsedMs(set, "OnA"), 500);
}

TEST_F(TimerFunc, PeriodAndRepeatTable) {
  struct Case {
    int32_t ms;
    bool repeat;
    std::vector<int32_t> updates;
    size_t fires;
    bool remains;
  } cases[] = {
      {0, false, {0, 0, 0}, 1, false},  // period 0: fires on the first update, once
      {0, true, {0, 0, 0}, 3, true},    // period 0 repeating: every update
      {0, true, {250}, 1, true},
      {300, false, {100, 100, 100, 100}, 1, false},
      {300, true, {100, 100, 100, 100, 100, 100, 100}, 2, true},
      {300, false, {299}, 0, true},
  };
  // Each case gets its own owner and set, so call counts and elapsed times start from zero.
  for (const Case& c : cases) {
    Owner owner;
    QV_SFWU_TimerFunc s;
    s.Add(&owner, "OnA", c.ms, c.repeat, true);
    // Seven updates of 100 ms on a repeating 300 ms timer fire at 300 and 600 and leave 100 over,
    // hence two calls. A one-shot given 299 ms is still 1 ms short, so it has not fired and stays
    // in the set.
    for (int32_t ms : c.updates) s.Update(ms);
    EXPECT_EQ(owner.calls.size(), c.fires) << c.ms << " repeat " << c.repeat;
    EXPECT_EQ(s.Find("OnA") != nullptr, c.remains) << c.ms << " repeat " << c.repeat;
  }
}

TEST_F(TimerFunc, AddKeepsALiveTimerAndOnlyStartsPlay) {
  set.Add(&o, "OnA", 1000, true, false);
  EXPECT_FALSE(set.play);
  // With play off, this time is not counted: the elapsed time checked further down is 400, not
  // 5400.
  set.Update(5000);
  EXPECT_TRUE(o.calls.empty());

  set.Add(&o, "OnA", 100, false, true);  // same name: only the start flag counts
  EXPECT_TRUE(set.play);
  // If the second Add had replaced the timer, 400 ms would have passed its 100 ms period. No call,
  // a period of 1000 and the repeat flag still set show that the first settings stayed.
  set.Update(400);
  auto* t = set.Find("OnA");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->time_set.Get_Milliseconds(), 1000);
  EXPECT_TRUE(t->repeat);
  EXPECT_EQ(ElapsedMs(set, "OnA"), 400);
  EXPECT_TRUE(o.calls.empty());

  set.Stop_Play();
  // A false start flag leaves play as it is; it does not turn it on, and the earlier case showed
  // that true does.
  set.Add(&o, "OnB", 0, false, false);
  EXPECT_FALSE(set.play);
  EXPECT_EQ(set.Find("Missing"), nullptr);
}

TEST_F(TimerFunc, OneShotReAddingItsOwnNameLeavesNoTimer) {
  // The timer still holds its name while its callback runs, so this Add falls under the rule that
  // a live timer is kept. The pass then removes the finished one-shot, and nothing is left to fire
  // at 500 ms. A one-shot cannot re-arm itself this way.
  o.hooks["OnA"] = [&] { set.Add(&o, "OnA", 500, false, true); };
  set.Add(&o, "OnA", 100, false, true);
  set.Update(100);
  EXPECT_EQ(o.calls, (Calls{"OnA"}));
  EXPECT_EQ(set.Find("OnA"), nullptr);
  set.Update(1000);
  EXPECT_EQ(o.calls.size(), 1u);
}

TEST_F(TimerFunc, StopKeepsElapsedTimesAndStartResumes) {
  set.Add(&o, "OnA", 1000, true, true);
  set.Update(600);
  set.Stop_Play();
  // These 3000 ms pass while stopped and must add nothing. The timer stays at 600, so 400 more
  // after the restart reaches exactly 1000.
  for (int i = 0; i < 3; ++i) set.Update(1000);
  EXPECT_TRUE(o.calls.empty());
  EXPECT_EQ(ElapsedMs(set, "OnA"), 600);
  set.Start_Play();
  set.Update(400);
  EXPECT_EQ(o.calls, (Calls{"OnA"}));
}

TEST_F(TimerFunc, VisitsInPlaceOrderAndReusesTheLastFreedPlace) {
  set.Add(&o, "OnA", 1000, true, true);
  set.Add(&o, "OnB", 100, false, true);
  set.Add(&o, "OnC", 1000, true, true);
  set.Update(100);  // OnB fires and frees place 1
  set.Add(&o, "OnD", 900, true, true);
  EXPECT_EQ(set.dic_TimerFunc_Inf.PlaceOf("OnD"), 1u);
  o.calls.clear();
  // The three timers fall due together so that their order shows: OnA and OnC already have 100 ms
  // and reach 1000, and OnD, added later, reaches its 900. OnD sits in place 1 and so runs between
  // them.
  set.Update(900);
  EXPECT_EQ(o.calls, (Calls{"OnA", "OnD", "OnC"}));  // place order, not insertion order

  // Clear empties the set but leaves play on. It also resets the places, so the next timer starts
  // again at 0.
  set.Clear();
  EXPECT_TRUE(set.play);
  EXPECT_EQ(set.dic_TimerFunc_Inf.Count(), 0u);
  set.Add(&o, "OnB", 100, false, false);
  EXPECT_EQ(set.dic_TimerFunc_Inf.PlaceOf("OnB"), 0u);  // freed places forgotten
}

TEST_F(TimerFunc, CallbackChangesDoNotAffectTheRunningPass) {
  // Added during a pass: not visited in that pass.
  o.hooks["OnA"] = [&] { set.Add(&o, "OnB", 0, true, true); };
  set.Add(&o, "OnA", 0, true, true);
  set.Update(0);
  EXPECT_EQ(o.calls, (Calls{"OnA"}));
  // OnB, added in the first pass, gets its first visit here. The hook asks for OnB again, but the
  // name is live by then and the request changes nothing.
  set.Update(0);
  EXPECT_EQ(o.calls, (Calls{"OnA", "OnA", "OnB"}));

  // Cleared during a pass: the rest of the pass still runs on the timers it listed, and the
  // one-shot names it noted are removed afterwards.
  Owner p;
  QV_SFWU_TimerFunc s;
  p.hooks["OnA"] = [&] {
    s.Clear();
    s.Add(&p, "OnD", 0, false, true);
    s.Add(&p, "OnC", 1000, true, true);
  };
  s.Add(&p, "OnA", 0, false, true);
  s.Add(&p, "OnB", 0, true, true);
  s.Add(&p, "OnC", 0, false, true);
  s.Update(0);
  EXPECT_EQ(p.calls, (Calls{"OnA", "OnB", "OnC"}));
  // OnA and OnC were one-shots in the list of the pass, so both names are removed at its end. That
  // removal goes by name: it also takes the new 1000 ms OnC the hook had just added. OnD was not
  // in the list and survives to fire in the next update.
  EXPECT_EQ(s.dic_TimerFunc_Inf.Keys(), (std::vector<std::string>{"OnD"}));
  s.Update(0);
  EXPECT_EQ(p.calls.back(), "OnD");
}

// A pooled object out of play has no timer work left: when a callback of the pass ends it, its
// later timers in the pass do not run (also when it is already in a new life), and when it left
// play before the pass none of them runs. Other callees' timers do; nothing is removed.
TEST_F(TimerFunc, TimersOfAPooledObjectOutOfPlayDoNotRun) {
  enum class Ends { InPass, InPassAndHandedOutAgain, BeforePass };
  struct Case {
    Ends ends;
    const char* name;
    Calls calls;
  } cases[] = {{Ends::InPass, "ended", {"pooled OnA", "owner OnC"}},
               {Ends::InPassAndHandedOutAgain, "handed out again", {"pooled OnA", "owner OnC"}},
               {Ends::BeforePass, "ended before the pass", {"owner OnC"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QV_SC_PoolObjMng mng;
    PooledOwner p;
    p.Alloc(&mng, 0);
    p.activeInst = true;
    p.localID = 4;
    Calls calls;
    p.calls = &calls;
    QV_SFWU_TimerFunc s;
    p.on_a = [&] {
      // Here the object is ended once, before the pass, and its timers are not expected to run, so
      // the hook must not end it again.
      if (c.ends == Ends::BeforePass) return;
      p.EndReturn();
      if (c.ends == Ends::InPassAndHandedOutAgain) {
        // The object looks active again by the time OnB's turn comes, so the active flag alone
        // cannot tell that the timer belongs to an earlier life.
        p.activeInst = true;
        p.localID = 9;
      }
    };
    o.hooks["OnC"] = [&] { calls.push_back("owner OnC"); };
    // The owner's timer stands between the two pooled ones. Its call shows that the pass goes on
    // after the object has ended, and the absence of OnB shows that the later pooled timer is
    // skipped.
    s.Add(&p, "OnA", 0, true, true);
    s.Add(&o, "OnC", 0, true, true);
    s.Add(&p, "OnB", 0, true, true);
    if (c.ends == Ends::BeforePass) p.EndReturn();
    s.Update(0);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(s.dic_TimerFunc_Inf.Count(), 3u);  // skipped, not removed
    // The fixture's owner is shared by the cases, and its hook refers to this round's local call
    // list, so it must go before that list does.
    o.hooks.clear();
  }
}

TEST_F(TimerFunc, ArgumentReachesTheMethodAndMissingMethodsAreLogged) {
  QV_LogCapture cap;
  set.Add(&o, "OnArg", 0, false, true, int32_t{7});
  set.Add(&o, "NotRegistered", 0, false, true);
  // The unknown name is found out only when the timer fires: it logs an error, and the one-shot is
  // still removed like the one that succeeded.
  set.Update(0);
  EXPECT_EQ(o.calls, (Calls{"OnArg:7"}));
  EXPECT_TRUE(cap.Contains(QV_LogLevel::Error, "CallFuncStr : NotRegistered"));
  EXPECT_EQ(set.dic_TimerFunc_Inf.Count(), 0u);
}

TEST_F(TimerFunc, OneShotFiresAgainAfterRollbackAtTheSameTick) {
  set.Add(&o, "OnA", 300, false, true);
  set.Update(100);
  set.Save_Snap();
  set.Update(100);
  set.Update(100);
  EXPECT_EQ(o.calls.size(), 1u);
  EXPECT_EQ(set.Find("OnA"), nullptr);

  // Brings back the timer that had fired and been removed, at the 100 ms it had when saved. The
  // recorded calls are outside the snapshot, so firing again at 300 ms raises the count to two.
  set.RollBack_Snap();
  ASSERT_NE(set.Find("OnA"), nullptr);
  EXPECT_EQ(ElapsedMs(set, "OnA"), 100);
  set.Update(100);
  EXPECT_EQ(o.calls.size(), 1u);
  set.Update(100);
  EXPECT_EQ(o.calls.size(), 2u);
  EXPECT_EQ(set.Find("OnA"), nullptr);
}

TEST_F(TimerFunc, RollbackRestoresTheExactLayout) {
  // Both sets reach the same state; one of them detours and rolls back.
  auto prepare = [&](QV_SFWU_TimerFunc& s) {
    s.Add(&o, "OnA", 1000, true, true);
    s.Add(&o, "OnB", 100, false, true);
    s.Add(&o, "OnC", 1000, true, true);
    s.Add(&o, "OnD", 100, false, true);
    s.Update(100);  // OnB then OnD fire: places 1 and 3 free, 3 on top
  };
  QV_SFWU_TimerFunc plain, rolled;
  prepare(plain);
  prepare(rolled);
  rolled.Save_Snap();
  // Adding OnB before OnD gives them each other's old places, since the last freed place, 3, is
  // used first. OnArg then needs a new place. The later Clear forgets the places as well, so the
  // rollback has to restore the free list and not just the timers.
  rolled.Add(&o, "OnB", 50, true, true);
  rolled.Add(&o, "OnD", 50, true, true);
  rolled.Add(&o, "OnArg", 50, true, true);
  rolled.Update(500);
  rolled.Clear();
  rolled.RollBack_Snap();

  for (QV_SFWU_TimerFunc* s : {&plain, &rolled}) {
    // OnD is added first and must get place 3, then OnB place 1. A free list restored in another
    // order would swap them.
    s->Add(&o, "OnD", 200, true, true);
    s->Add(&o, "OnB", 200, true, true);
  }
  for (const char* k : {"OnA", "OnB", "OnC", "OnD"}) {
    EXPECT_EQ(rolled.dic_TimerFunc_Inf.PlaceOf(k), plain.dic_TimerFunc_Inf.PlaceOf(k)) << k;
    EXPECT_EQ(ElapsedMs(rolled, k), ElapsedMs(plain, k)) << k;
  }
  EXPECT_EQ(rolled.dic_TimerFunc_Inf.PlaceOf("OnD"), 3u);
  EXPECT_EQ(rolled.dic_TimerFunc_Inf.PlaceOf("OnB"), 1u);
  EXPECT_EQ(rolled.dic_TimerFunc_Inf.Keys(), plain.dic_TimerFunc_Inf.Keys());
  EXPECT_EQ(rolled.dic_TimerFunc_Inf.PlaceCount(), plain.dic_TimerFunc_Inf.PlaceCount());
  EXPECT_EQ(rolled.dic_TimerFunc_Inf.FreePlaces(), plain.dic_TimerFunc_Inf.FreePlaces());
}

TEST_F(TimerFunc, SnapshotSharesNoTimerWithTheLiveSet) {
  set.Add(&o, "OnA", 1000, true, true);
  set.Update(300);
  set.Save_Snap();

  // The first round shows that changing the live timer does not reach the snapshot. The second
  // shows that the rollback did not hand out the snapshot's own timer, because the edits made
  // after it would then have spoiled the saved state.
  for (int round = 0; round < 2; ++round) {
    set.Update(200);
    auto* t = set.Find("OnA");
    ASSERT_NE(t, nullptr);
    t->time_cur.Set_Milliseconds(999);
    t->repeat = false;
    t->func.func = "OnB";
    set.Stop_Play();
    set.RollBack_Snap();
    t = set.Find("OnA");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->time_cur.Get_Milliseconds(), 300) << round;
    EXPECT_TRUE(t->repeat) << round;
    EXPECT_EQ(t->func.func, "OnA") << round;
    EXPECT_TRUE(set.play) << round;
  }
  set.Update(700);
  EXPECT_EQ(o.calls, (Calls{"OnA"}));
}

TEST_F(TimerFunc, RollbackBeforeAnySaveChangesNothing) {
  QV_LogCapture cap;
  set.Add(&o, "OnA", 1000, true, true);
  set.Update(100);
  // With nothing saved, the call logs an error and keeps the live timer and its 100 ms.
  set.RollBack_Snap();
  EXPECT_EQ(ElapsedMs(set, "OnA"), 100);
  EXPECT_TRUE(cap.Contains(QV_LogLevel::Error, "RollBack_Snap"));
}

TEST_F(TimerFunc, SingleTimerSnapshot) {
  _QV_SFWU_TimerFunc_Inf t;
  t.Set(&o, "OnA", 500, false);
  // Update returns true when the timer fires. Here 200 is below the 500 ms period, and 300 more
  // reaches it and leaves 0. After the rollback to 200 the same 300 fires it again.
  EXPECT_FALSE(t.Update(200));
  t.Save_Snap();
  EXPECT_TRUE(t.Update(300));
  EXPECT_EQ(o.calls.size(), 1u);
  EXPECT_EQ(t.time_cur.Get_Milliseconds(), 0);
  t.RollBack_Snap();
  EXPECT_EQ(t.time_cur.Get_Milliseconds(), 200);
  EXPECT_TRUE(t.Update(300));
  EXPECT_EQ(o.calls.size(), 2u);
}

// ---- queue of calls

namespace {

class TimerQueue : public ::testing::Test {
 protected:
  void SetUp() override { qv_test::EnsureGlobal(); }
  Owner o;
  QV_SFWU_QueueFunc q;
};

}  // namespace

TEST_F(TimerQueue, RunsOneEntryAtATimeInOrder) {
  q.Add(&o, "OnA");
  q.Add(&o, "OnArg", int32_t{2});
  q.Add(&o, "OnC");
  // An entry is called once and then stays current until Complete_Next, so the second and third
  // updates do nothing.
  for (int i = 0; i < 3; ++i) q.Update();
  EXPECT_EQ(o.calls, (Calls{"OnA"}));
  q.Complete_Next();
  q.Update();
  q.Update();
  EXPECT_EQ(o.calls, (Calls{"OnA", "OnArg:2"}));
  q.Complete_Next();
  q.Update();
  q.Complete_Next();
  q.Update();
  EXPECT_EQ(o.calls, (Calls{"OnA", "OnArg:2", "OnC"}));
  EXPECT_TRUE(q.lt_QueueFunc.empty());
  EXPECT_EQ(q.q_cur, nullptr);
}

TEST_F(TimerQueue, EntryMayCompleteItselfWhileRunning) {
  // Completing from inside the call removes the entry at once, so the next update goes straight on
  // to OnB.
  o.hooks["OnA"] = [&] { q.Complete_Next(); };
  q.Add(&o, "OnA");
  q.Add(&o, "OnB");
  q.Update();
  EXPECT_EQ(q.lt_QueueFunc.size(), 1u);
  q.Update();
  EXPECT_EQ(o.calls, (Calls{"OnA", "OnB"}));
}

TEST_F(TimerQueue, CompleteWithoutARunningEntryKeepsTheHead) {
  q.Add(&o, "OnA");
  q.Add(&o, "OnB");
  // Nothing has been started yet, so this must not drop OnA, which would then never be called.
  q.Complete_Next();
  EXPECT_EQ(q.lt_QueueFunc.size(), 2u);
  q.Update();
  EXPECT_EQ(o.calls, (Calls{"OnA"}));
}

TEST_F(TimerQueue, ClearDropsRunningAndPendingEntries) {
  q.Add(&o, "OnA");
  q.Add(&o, "OnB");
  q.Update();
  // Must also release the entry that is running. If OnA still counted as current, OnC would wait
  // for a completion that does not come.
  q.Clear();
  q.Update();
  EXPECT_EQ(o.calls, (Calls{"OnA"}));
  q.Add(&o, "OnC");
  q.Update();
  EXPECT_EQ(o.calls, (Calls{"OnA", "OnC"}));
}

TEST_F(TimerQueue, EntriesAddedFromAnotherThreadRunInArrivalOrder) {
  constexpr int kCount = 300;
  std::thread producer([&] {
    for (int i = 0; i < kCount; ++i) q.Add(&o, "OnArg", int32_t{i});
  });
  // Calls run inside Update on this thread, so the call list is not shared with the producer. The
  // queue may be empty for a moment; completing with nothing running is harmless, and the loop
  // just tries again.
  while (o.calls.size() < static_cast<size_t>(kCount)) {
    q.Update();
    q.Complete_Next();
    std::this_thread::yield();
  }
  // Joined before the assertion that can leave the test early, because destroying a thread that is
  // still joinable ends the program.
  producer.join();
  ASSERT_EQ(o.calls.size(), static_cast<size_t>(kCount));
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(o.calls[i], "OnArg:" + std::to_string(i));
}
