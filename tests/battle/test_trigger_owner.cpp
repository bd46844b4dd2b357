// The trigger owner: raising points, registration and removal while a point is raised, timed
// placements on other owners, taking placements back, and the game owner's buff states.
#include <gtest/gtest.h>

#include "battle_test_support.h"
#include "engine/QV_Log.h"

namespace {

using T = MARBIX_TRIGGER_REG;
using bt::TestAct;

// Exercises how owners register acts, raise trigger points, place acts on other owners and take
// them back. NewAct builds an act with a name and its own trigger points, and the test sets
// other_trigger when the act is to be placed elsewhere. The placing owner remembers its targets,
// while the target holds the index entries and the end timers, so updates go to the target and
// removals start at either side. The game owner adds buff states, which are recomputed as
// placements come and go.
TestAct* NewAct(std::vector<std::unique_ptr<TestAct>>& keep, const std::string& name, std::initializer_list<T> points) {
  keep.push_back(std::make_unique<TestAct>());
  TestAct* a = keep.back().get();
  a->Set_RegName(name);
  for (T p : points) a->Add_Trigger(ToInt(p));
  return a;
}

struct OwnerTest : ::testing::Test {
  // Owners hold plain pointers to these acts. The acts outlive them, because a test's local owners
  // and a derived fixture's members are destroyed before this base member. Growth of the vector
  // does not move the acts themselves.
  std::vector<std::unique_ptr<TestAct>> acts;
  void SetUp() override { Marbix_Setup::LocalTest(); }
};

TEST_F(OwnerTest, RaisingAPointWithoutActsStillGivesAnAnswerDictionary) {
  QV_TagTrigger_Owner o;
  o.Call_Trigger(T::orb_shot);
  Marbix_DicArg d = o.Call_Trigger_Arg(ToInt(T::orb_shot), "", nullptr);
  EXPECT_TRUE(d.Empty());
  EXPECT_EQ(o.Count_Act_Type("none"), 0);
}

TEST_F(OwnerTest, ARaiseVisitsTheActsPresentWhenItStartsThatAreStillHeld) {
  QV_TagTrigger_Owner o;
  TestAct* a = NewAct(acts, "a", {T::hit_enemy});
  TestAct* b = NewAct(acts, "b", {T::hit_enemy});
  TestAct* c = NewAct(acts, "c", {T::hit_enemy});
  o.Reg_Act(a);
  o.Reg_Act(b);
  // The first act removes the second and registers a third at the point being raised.
  a->on_trigger = [&](TestAct&, int32_t, Marbix_DicArg*) {
    o.Remove_Act(b);
    o.Reg_Act(c);
  };
  // The removed act is not run after its removal; the new one waits for the next raise.
  o.Call_Trigger(T::hit_enemy);
  EXPECT_EQ(b->triggered, 0);
  EXPECT_EQ(c->triggered, 0);
  // Without clearing the handler, the second raise would again remove b and register c in the
  // middle of the visit.
  a->on_trigger = nullptr;
  o.Call_Trigger(T::hit_enemy);
  EXPECT_EQ(b->triggered, 0);
  EXPECT_EQ(c->triggered, 1);
}

TEST_F(OwnerTest, AnActRemovedAndReusedDuringARaiseIsNotRunInItsNewLife) {
  QV_TagTrigger_Owner o;
  TestAct* a = NewAct(acts, "a", {T::hit_enemy});
  TestAct* b = NewAct(acts, "b", {T::hit_enemy});
  // The number tells one life of a pooled object from the next. The raise starts with b as 7 and
  // finds the same pointer held again as 8, so comparing pointers alone would run it.
  b->localID = 7;
  o.Reg_Act(a);
  o.Reg_Act(b);
  // The pool hands the same object out again under a new number, at the same point.
  a->on_trigger = [&](TestAct&, int32_t, Marbix_DicArg*) {
    o.Remove_Act(b);
    b->localID = 8;
    o.Reg_Act(b);
  };
  o.Call_Trigger(T::hit_enemy);
  EXPECT_EQ(b->triggered, 0);
  a->on_trigger = nullptr;
  o.Call_Trigger(T::hit_enemy);
  EXPECT_EQ(b->triggered, 1);
}

TEST_F(OwnerTest, AnswersWrittenByActsReachTheCaller) {
  QV_TagTrigger_Owner o;
  TestAct* a = NewAct(acts, "a", {T::drag_end});
  TestAct* b = NewAct(acts, "b", {T::drag_end});
  a->on_trigger = [](TestAct&, int32_t, Marbix_DicArg* d) { Marbix_TriggerMng::Exec_Arg_AddInt(MARBIX_EVENT_ARG::damage_add, 5, *d); };
  // Both acts write into one dictionary, and the second adds to what the first left there: 5 + 5
  // gives the 10 read below.
  b->on_trigger = a->on_trigger;
  o.Reg_Act(a);
  o.Reg_Act(b);
  Marbix_DicArg d = o.Call_Trigger_Arg(ToInt(T::drag_end), "", nullptr);
  EXPECT_EQ(Marbix_TriggerMng::Exec_Arg_GetObj_Int(MARBIX_EVENT_ARG::damage_add, &d), 10);
}

TEST_F(OwnerTest, RemovingAnUnknownNameFailsAndCallsNoHook) {
  QV_TagTrigger_Owner o;
  TestAct* a = NewAct(acts, "never", {T::orb_shot});
  // The act was not registered yet, so the removal reports failure and its hook must stay silent.
  // The count of 1 further down belongs to the real removal.
  EXPECT_FALSE(o.Remove_Act(a));
  EXPECT_EQ(a->removed, 0);
  o.Reg_Act(a);
  EXPECT_EQ(o.Count_Act_Type("never"), 1);
  EXPECT_TRUE(o.Remove_Act(a));
  EXPECT_EQ(a->removed, 1);
  EXPECT_EQ(o.Count_Act_Type("never"), 0);
}

TEST_F(OwnerTest, ATimedPlacementEndsOnTheTenthUpdateAndGetsOneTimerOnly) {
  QV_TagTrigger_Owner src, tar;
  // The act has no points of its own; other_trigger alone decides where it is indexed on the
  // target.
  TestAct* a = NewAct(acts, "a", {});
  a->other_trigger = ToInt(T::hit_enemy);
  src.Reg_Act(a);
  src.Reg_Act_Other(a, &tar, 1000);
  src.Reg_Act_Other(a, &tar, 1000);  // indexed again, no second timer
  EXPECT_EQ(tar.dic_actTrg_timer.Count(), 1u);
  EXPECT_EQ(tar.Find_Trigger(0).size(), 1u);  // placed acts count at point 0 too
  // Nine updates reach 900 of the 1000 ms, so the placement is still there; the tenth reaches 1000
  // and ends it.
  for (int i = 0; i < 9; ++i) tar.Update_Time(100);
  EXPECT_EQ(tar.Find_Trigger(ToInt(T::hit_enemy)).size(), 1u);
  tar.Update_Time(100);
  EXPECT_TRUE(tar.Find_Trigger(ToInt(T::hit_enemy)).empty());
  EXPECT_EQ(tar.dic_actTrg_timer.Count(), 0u);
  // Without an end timer the placement stays until taken back.
  src.Reg_Act_Other(a, &tar, 0);
  for (int i = 0; i < 50; ++i) tar.Update_Time(100);
  EXPECT_EQ(tar.Find_Trigger(ToInt(T::hit_enemy)).size(), 1u);
  src.Remove_Act_Other(a, false);
  EXPECT_TRUE(tar.Find_Trigger(ToInt(T::hit_enemy)).empty());
}

TEST_F(OwnerTest, RemovingAnActTakesBackItsPlacementsAndTheirTimers) {
  QV_TagTrigger_Owner src, t1, t2;
  TestAct* a = NewAct(acts, "a", {T::orb_shot});
  a->other_trigger = ToInt(T::hit_enemy);
  src.Reg_Act(a);
  // One placement is timed and the other open, so removing the act has to clear a target with a
  // timer and one without.
  src.Reg_Act_Other(a, &t1, 5000);
  src.Reg_Act_Other(a, &t2, 0);
  ASSERT_TRUE(src.Remove_Act(a));
  for (QV_TagTrigger_Owner* t : {&t1, &t2}) {
    EXPECT_TRUE(t->Find_Trigger(ToInt(T::hit_enemy)).empty());
    EXPECT_EQ(t->dic_actTrg_timer.Count(), 0u);
  }
  EXPECT_EQ(src.dic_act_OtherObj.Count(), 0u);
  // The pooled act in a new life placed on the same owner gets a timer of its own.
  src.Reg_Act(a);
  // A timer left over from the earlier 5000 ms placement would keep the act here past the three
  // updates. The new 300 ms timer ends it on the third.
  src.Reg_Act_Other(a, &t1, 300);
  for (int i = 0; i < 3; ++i) t1.Update_Time(100);
  EXPECT_TRUE(t1.Find_Trigger(ToInt(T::hit_enemy)).empty());
}

TEST_F(OwnerTest, RemoveAllEmptiesTheOwnerAndItsPlacements) {
  QV_TagTrigger_Owner src, tar;
  TestAct* a = NewAct(acts, "a", {T::orb_shot});
  TestAct* b = NewAct(acts, "b", {T::hit_enemy});
  b->other_trigger = ToInt(T::hit_enemy);
  src.Reg_Act(a);
  src.Reg_Act(b);
  src.Reg_Act_Other(b, &tar, 2000);
  // Emptying the placer has to reach the target as well, or tar would keep b and its 2000 ms timer
  // after src had let go of it.
  src.Remove_All();
  EXPECT_EQ(src.Count_Act_Type("a") + src.Count_Act_Type("b"), 0);
  EXPECT_TRUE(src.Find_Trigger(0).empty());
  EXPECT_TRUE(tar.Find_Trigger(0).empty());
  EXPECT_EQ(tar.dic_actTrg_timer.Count(), 0u);
}

TEST_F(OwnerTest, ATargetEmptiedForItsNextLifeIsForgottenByItsPlacer) {
  // Whether the placement still runs, ended by its end timer, or was never timed.
  QV_TagTrigger_Owner_Marbix src, running, ended, open;
  int32_t dead_updates = 0;
  // The counter shows whether an owner still gets state updates after it was emptied.
  for (auto* t : {&running, &ended, &open}) t->func_Update_Act = [&](MARBIX_TRIGGER_REG) { ++dead_updates; };
  TestAct* a = NewAct(acts, "a", {T::orb_shot});
  a->other_trigger = ToInt(T::state_move_stop);
  src.Reg_Act(a);
  src.Reg_Act_Other(a, &running, 5000);
  src.Reg_Act_Other(a, &ended, 100);
  src.Reg_Act_Other(a, &open, 0);
  // One update uses up the 100 ms, so nothing of the act is indexed on this owner when it is
  // emptied, and src must still forget it.
  ended.Update(100);
  ASSERT_TRUE(ended.Find_Trigger(ToInt(T::state_move_stop)).empty());
  running.Remove_All();
  ended.Remove_All();
  ASSERT_NE(src.dic_act_OtherObj.Find(a), nullptr);
  EXPECT_EQ(src.dic_act_OtherObj.Find(a)->ToList(), std::vector<QV_TagTrigger_Owner*>{&open});
  open.Remove_All();
  EXPECT_EQ(src.dic_act_OtherObj.Count(), 0u);
  // Taking the act back later reaches none of the emptied owners, whose units may live again.
  dead_updates = 0;
  src.Remove_Act_Other(a, false);
  src.Remove_Act(a);
  EXPECT_EQ(dead_updates, 0);
  // A target that only the placer emptied keeps no record of the act either.
  src.Reg_Act(a);
  src.Reg_Act_Other(a, &open, 0);
  src.Remove_Act_Other(a, false);
  // The link is kept on both sides, so the target's own record of who placed the act must go too.
  EXPECT_EQ(open.dic_Recv_act_owner.Count(), 0u);
}

// Owner A places an act with a share of state_atk on owner B.
struct GameOwnerTest : OwnerTest {
  // Here a is the placer and b the receiver, and b's update hook records which states were
  // recomputed.
  QV_TagTrigger_Owner_Marbix a, b;
  TestAct* share = nullptr;
  std::vector<MARBIX_TRIGGER_REG> updates;
  void SetUp() override {
    OwnerTest::SetUp();
    share = NewAct(acts, "share", {});
    QV_SFWU_Float_ByInt v;
    // 2 / 10 is stored as 200 thousandths, the raw number that BAtk returns for a single share.
    v.SetVal_DivVal(2, 10);
    share->Set_State_Value_Float(T::state_atk, v);
    share->other_trigger = ToInt(T::state_atk);
    a.Reg_Act(share);
    b.func_Update_Act = [this](MARBIX_TRIGGER_REG t) { updates.push_back(t); };
  }
  int64_t BAtk() const { return b.buff_value->Get_State_Value_Float(T::state_atk).GetSrcVal(); }
};

TEST_F(GameOwnerTest, TheEndOfATimedPlacementRecomputesTheTargetsState) {
  // Placing through the list call also recomputes the state, so b reads 200 before any update.
  QV_TagTrigger_Owner_Marbix::Reg_Act_Other_List(T::state_atk, &a, {&b}, share, 1000, nullptr);
  EXPECT_EQ(BAtk(), 200);
  // The timer lives on b, so b is the owner to update. On the tenth tick the share leaves the
  // index and the state is computed again without it.
  for (int i = 0; i < 10; ++i) b.Update(100);
  EXPECT_EQ(BAtk(), 0);
  EXPECT_EQ(updates.back(), T::state_atk);
}

TEST_F(GameOwnerTest, RemovingTheActDropsItsShareOnEveryTarget) {
  QV_TagTrigger_Owner_Marbix::Reg_Act_Other_List(T::state_atk, &a, {&b}, share, 0, nullptr);
  ASSERT_EQ(BAtk(), 200);
  // The placement has no end timer, and b is not updated here: the removal on a must itself bring
  // b's state back to 0.
  a.Remove_Act(share);
  EXPECT_EQ(BAtk(), 0);
}

TEST_F(GameOwnerTest, SharesAddUpAndFollowTheSnapshot) {
  TestAct* more = NewAct(acts, "more", {});
  QV_SFWU_Float_ByInt v;
  // 15 / 100 is 150 thousandths, which together with the first share's 200 gives the 350 expected
  // below.
  v.SetVal_DivVal(15, 100);
  more->Set_State_Value_Float(T::state_atk, v);
  more->other_trigger = ToInt(T::state_atk);
  TestAct* shots = NewAct(acts, "shots", {});
  shots->Set_State_Value_Int(T::state_multi_shot, 1);
  b.Reg_Act(shots);
  // The act is registered on b directly and its state recomputed by an explicit call; the two
  // placements below need no such call.
  b.Update_StateValue(T::state_multi_shot);
  QV_TagTrigger_Owner_Marbix::Reg_Act_Other_List(T::state_atk, &a, {&b}, share, 0, nullptr);
  QV_TagTrigger_Owner_Marbix::Reg_Act_Other_List(T::state_atk, &a, {&b}, more, 0, nullptr);
  EXPECT_EQ(BAtk(), 350);
  EXPECT_EQ(b.buff_value->Get_State_Value_Int(T::state_multi_shot), 1);

  b.Save_Snap();
  // Taking this share back lowers b from 350 to 200, and the next line overwrites an integer
  // state, so both kinds differ from the snapshot when the rollback comes.
  a.Remove_Act_Other(more, false);
  b.buff_value->Set_State_Value_Int(T::state_multi_shot, 9);
  ASSERT_EQ(BAtk(), 200);
  b.RollBack_Snap();
  // The buff states are those of the snapshot, as on a participant that did not roll back.
  EXPECT_EQ(BAtk(), 350);
  EXPECT_EQ(b.buff_value->Get_State_Value_Int(T::state_multi_shot), 1);
}

TEST_F(GameOwnerTest, APlacementChanceDrawsOncePerTargetOnlyWhenPositive) {
  bt::World w(5);
  // The chance is drawn from the random source of the battle that a is linked to, so the link must
  // be set before a placement with a chance.
  a.logic = w.logic;
  QV_TagTrigger_Owner_Marbix c, d;
  QV_SFWU_RandomBase& r = *w.inst->qv_SFWU_RandomBase;
  // The index moves by one per draw, and participants stay in step only if they draw equally
  // often. A chance of zero must therefore leave it alone, while 3 / 10 on three targets moves it
  // by three.
  const int32_t before = r.cur_idx;
  QV_SFWU_Float_ByInt zero;
  QV_TagTrigger_Owner_Marbix::Reg_Act_Other_List(T::state_atk, &a, {&b, &c, &d}, share, 0, &zero);
  EXPECT_EQ(r.cur_idx, before);
  QV_SFWU_Float_ByInt chance;
  chance.SetVal_DivVal(3, 10);
  const auto kept = QV_TagTrigger_Owner_Marbix::Reg_Act_Other_List(T::state_atk, &a, {&b, &c, &d}, share, 0, &chance);
  EXPECT_EQ(r.cur_idx, before + 3);
  // How many targets are kept depends on the draws, so only the upper bound is checked.
  EXPECT_LE(kept.size(), 3u);
}

TEST(BuffStore, KeysReadAsZeroOfTheirKindAndAddUp) {
  Marbix_GameBuffValue s;
  EXPECT_EQ(s.Get_State_Value_Int(T::state_multi_shot), 0);
  EXPECT_EQ(s.Get_State_Value_Float(T::state_atk).GetSrcVal(), 0);
  s.Add_State_Value_Int(T::state_fire_stop, 2);
  s.Add_State_Value_Int(T::state_fire_stop, 3);
  EXPECT_EQ(s.Get_State_Value_Int(T::state_fire_stop), 5);
  EXPECT_EQ(s.Get_State_Value_Float(T::state_fire_stop).GetSrcVal(), 0);  // stored as an integer
  s.Remove_Arg(T::state_fire_stop);
  EXPECT_EQ(s.Get_State_Value_Int(T::state_fire_stop), 0);
  // The kind follows from the state itself: attack speed is a fractional share, while multi shot
  // is a whole count.
  EXPECT_TRUE(QV_TagTrigger_Act_Marbix::Check_float(T::state_atk_speed));
  EXPECT_FALSE(QV_TagTrigger_Act_Marbix::Check_float(T::state_multi_shot));
}

TEST(BuffStore, TheLogListsEachEntryWithItsValue) {
  Marbix_Setup::LocalTest();
  // The switch is global, so it is turned off again after logging; left on, it would carry over
  // into later tests.
  SF_LocalTest_Global::log_info = true;
  QV_LogCapture cap;
  Marbix_GameBuffValue s;
  QV_SFWU_Float_ByInt v;
  v.SetVal_DivVal(2, 10);
  s.Set_State_Value_Float(T::state_atk, v);
  s.Set_State_Value_Int(T::state_multi_shot, 1);
  s.Log();
  SF_LocalTest_Global::log_info = false;
  // A fractional entry prints its raw thousandths over 1000, so 2 / 10 appears as 200 / 1000,
  // while an integer entry prints plainly.
  EXPECT_TRUE(cap.Contains("[state_atk, [200 / 1000]]:[200 / 1000]"));
  EXPECT_TRUE(cap.Contains("[state_multi_shot, 1]:1"));
  EXPECT_TRUE(cap.Contains("buff <<<<<<<<============"));
}

}  // namespace
