// The slot board: free seats, searches, neighbours, and the drop handler's merge or roll back.
#include <gtest/gtest.h>

#include "battle_test_support.h"

namespace {

using T = MARBIX_TRIGGER_REG;
using E = MARBIX_EVENT_ARG;

TEST(SlotBoard, FreeSeatsAreDrawnOnceAndAFullBoardDrawsNothing) {
  bt::World w(51);
  SF_Area_SlotSet* b = w.p1->slotSet;
  QV_SFWU_RandomBase& r = *w.inst->qv_SFWU_RandomBase;
  for (int s = 0; s < 16; ++s)
    if (s != 9) w.Place(w.p1, 0, s);
  // Read only after the placing, so that the difference below is the draw of Check_EmptySlot
  // alone.
  int32_t idx = r.cur_idx;
  EXPECT_EQ(b->Check_EmptySlot(), 9);
  EXPECT_EQ(r.cur_idx, idx + 1);
  w.Place(w.p1, 0, 9);
  idx = r.cur_idx;
  // With no seat free the answer is -1 and the random index stays put, so a refused summon does
  // not shift later draws.
  EXPECT_EQ(b->Check_EmptySlot(), -1);
  EXPECT_EQ(r.cur_idx, idx);
  // The argument caps the list: -1 lifts the cap and 3 gives three orbs, but 0 still gives one, so
  // it can't be used to ask for none.
  EXPECT_EQ(b->Get_AllOrb(-1).size(), 16u);
  EXPECT_EQ(b->Get_AllOrb(0).size(), 1u);
  EXPECT_EQ(b->Get_AllOrb(3).size(), 3u);
  EXPECT_EQ(b->Add_Guard(w.p1->stageGround, 4, nullptr, w.p1, *w.p1->marbix_User_Game_Inf->GetOrb_ByIndex(0), -1),
            nullptr);
}

TEST(SlotBoard, NeighboursAreLeftRightAboveBelow) {
  bt::World w(52);
  SF_Area_SlotSet* b = w.p1->slotSet;
  std::vector<SF_Unit_Guard*> g(16);
  for (int s = 0; s < 16; ++s) g[static_cast<size_t>(s)] = w.Place(w.p1, 0, s);
  // Seats run in rows of four, so seat 5 has 4 and 6 beside it, 1 above and 9 below. The vectors
  // are compared in order, which pins the left, right, above, below sequence too.
  EXPECT_EQ(b->GetNeighb_4Side(g[5]), (std::vector<SF_Unit_Guard*>{g[4], g[6], g[1], g[9]}));
  EXPECT_EQ(b->GetNeighb_4Side(g[0]), (std::vector<SF_Unit_Guard*>{g[1], g[4]}));
  int32_t x = -1, y = -1;
  EXPECT_EQ(b->Find_Idx(g[5], x, y), 5);
  // 5 % 4 = 1 is the column and 5 / 4 = 1 the row.
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
  // Column 4 is off the board. Flattened without a range check, 4 + 4 * 0 would be seat 4, which
  // holds an orb.
  EXPECT_EQ(b->Find_Guard(4, 0), nullptr);
  b->Remove_Guard(g[6]);
  EXPECT_EQ(b->GetNeighb_4Side(g[5]), (std::vector<SF_Unit_Guard*>{g[4], g[1], g[9]}));
}

TEST(SlotBoard, SwappedOrbsLeaveFromTheirNewSeats) {
  bt::World w(53);
  SF_Area_SlotSet* b = w.p1->slotSet;
  SF_Unit_Guard* a = w.Place(w.p1, 0, 2);
  SF_Unit_Guard* c = w.Place(w.p1, 1, 7);
  a->Change_Slot_By_Other(c);
  EXPECT_EQ(b->Get_Guard(7), a);
  EXPECT_EQ(b->Get_Guard(2), c);
  EXPECT_EQ(a->coord2D.x.GetVal_Int(), QV_SFW_Global_Marbix::lt_coord_slot_orb[7].x.GetVal_Int());
  // The orb must clear seat 7, where it stands now; clearing its first seat, 2, would take the
  // other orb off the board.
  a->RemoveGuard();
  EXPECT_EQ(b->Get_Guard(7), nullptr);
  EXPECT_EQ(b->Get_Guard(2), c);
}

struct DropCase {
  const char* what;
  int32_t dragged_level, target_level;
  int32_t answer_succ, answer_fail;  // 0 none, 1 from the dragged orb, 2 from the target
  bool merges;
};

TEST(SlotBoard, DropsMergeOrRollBack) {
  const DropCase cases[] = {
      {"equal orbs", 2, 2, 0, 0, true},
      {"other level", 2, 1, 0, 0, false},
      {"other level, a skill allows", 2, 1, 2, 0, true},
      {"equal orbs, a skill refuses", 2, 2, 0, 1, false},
      {"a refusal wins over an allowance", 2, 1, 1, 2, false},
  };
  for (const DropCase& c : cases) {
    // Declared before the world so that they outlive it: Reg_Act is given a raw pointer.
    std::vector<std::unique_ptr<bt::TestAct>> acts;
    bt::World w(54);
    SF_Unit_Guard* dragged = w.Place(w.p1, 3, 1, c.dragged_level);
    SF_Unit_Guard* target = w.Place(w.p1, 3, 2, c.target_level);
    // Registers an act on the orb that writes 1 under the key into the arguments of drag_end,
    // which is how a skill allows or refuses the drop. The key is captured by value because the
    // act runs after this lambda has returned.
    auto answer = [&](SF_Unit_Guard* g, E key) {
      acts.push_back(std::make_unique<bt::TestAct>());
      acts.back()->Set_RegName("answer");
      acts.back()->Add_Trigger(ToInt(T::drag_end));
      acts.back()->on_trigger = [key](bt::TestAct&, int32_t, Marbix_DicArg* d) { Marbix_TriggerMng::Exec_Arg_SetInt(key, 1, *d); };
      g->trigger_owner->Reg_Act(acts.back().get());
    };
    if (c.answer_succ) answer(c.answer_succ == 1 ? dragged : target, E::MERGE_SUCC);
    if (c.answer_fail) answer(c.answer_fail == 1 ? dragged : target, E::MERGE_FAIL);
    w.battle.Send(std::make_unique<SF_UserInput_OrbDragStart>(dragged->localID));
    w.Tick();
    w.battle.Send(std::make_unique<SF_UserInput_OrbDragEnd>(dragged->localID, target->localID));
    w.Tick();
    EXPECT_EQ(w.p1->slotSet->Get_Guard(1) == nullptr, c.merges) << c.what;
    // A merge adds one to the target's own level: dragged 2 onto an allowed 1 gives 2, not 3.
    EXPECT_EQ(target->InGameFusionLevel, c.target_level + (c.merges ? 1 : 0)) << c.what;
    if (!c.merges) {
      EXPECT_TRUE(dragged->fire_enable) << c.what;
    }
  }
}

TEST(SlotBoard, ADropAfterPlayStoppedRollsBackWithoutRaisingAnything) {
  std::vector<std::unique_ptr<bt::TestAct>> acts;
  bt::World w(55);
  SF_Unit_Guard* dragged = w.Place(w.p1, 3, 1);
  SF_Unit_Guard* target = w.Place(w.p1, 3, 2);
  acts.push_back(std::make_unique<bt::TestAct>());
  acts.back()->Set_RegName("seen");
  acts.back()->Add_Trigger(ToInt(T::drag_end));
  target->trigger_owner->Reg_Act(acts.back().get());
  // Set by hand as a drag would leave it, so that true afterwards can only come from the roll
  // back. The two orbs are equal and would merge if play were on.
  dragged->fire_enable = false;
  w.logic->md_InGameStage->play = false;
  SF_UserInput_OrbDragEnd drop(dragged->localID, target->localID);
  dragged->Recv_SF_UserInput_OrbDragEnd(drop);
  EXPECT_TRUE(dragged->fire_enable);
  EXPECT_EQ(acts.back()->triggered, 0);
  EXPECT_EQ(w.p1->slotSet->Get_Guard(1), dragged);
}

}  // namespace
