// The player stage: summon prices and refusals, give-up, drags, slot upgrades and merges.
#include <gtest/gtest.h>

#include "battle_test_support.h"
#include "data/CSV_Kestrow.h"

namespace {

TEST(PlayerStage, PaidSummonsCostMoreEachTimeUntilTheCostRunsOut) {
  bt::ConfigScope cfg;
  cfg.cfg().BeadsAdd_Cost = 10;
  cfg.cfg().Start_Have_Cost = 100;
  bt::World w(31);
  ASSERT_EQ(w.p1->cost_cur, 100);
  std::vector<int32_t> prices;
  for (int i = 0; i < 5; ++i) {
    const int32_t before = w.p1->cost_cur;
    w.battle.Send(std::make_unique<SF_UserInput_SummonOrb>());
    w.Tick();
    prices.push_back(before - w.p1->cost_cur);
  }
  EXPECT_EQ(prices, (std::vector<int32_t>{10, 20, 30, 40, 0}));
  EXPECT_EQ(w.p1->cost_cur, 0);
  EXPECT_EQ(w.p1->Cur_NeedCost(), 50);
  EXPECT_EQ(w.p1->Get_Unit_Orbs().size(), 4u);
  const nlohmann::json& log = w.inst->instResult_Marbix->j_player_1;
  EXPECT_EQ(log["USE_COST"], 100);
  EXPECT_EQ(log["SUMMON_ORB"], 4);
}

TEST(PlayerStage, ASummonOnAFullBoardKeepsCostButUsesOneDraw) {
  bt::World w(32);
  for (int s = 0; s < 16; ++s) w.Place(w.p1, s % 5, s);
  w.p1->cost_cur = 100;
  QV_SFWU_RandomBase& r = *w.inst->qv_SFWU_RandomBase;
  const int32_t idx = r.cur_idx;
  w.p1->Click_Add_Random_Guard_UI();
  EXPECT_EQ(r.cur_idx, idx + 1);  // the deck draw only
  EXPECT_EQ(w.p1->cost_cur, 100);
  EXPECT_EQ(w.p1->cur_sommon_beads_count, 0);
}

TEST(PlayerStage, AFreeOrbDoesNotRaiseTheNextPrice) {
  bt::World w(33);
  const int32_t need = w.p1->Cur_NeedCost();
  EXPECT_TRUE(w.p1->Click_Add_Guard(w.p1->marbix_User_Game_Inf->GetOrb_ByIndex(0), -1, true));
  EXPECT_EQ(w.p1->Cur_NeedCost(), need);
  w.p1->cost_cur = 0;
  EXPECT_FALSE(w.p1->Click_Add_Guard(w.p1->marbix_User_Game_Inf->GetOrb_ByIndex(0), -1, false));
}

TEST(PlayerStage, GiveUpEndsTheMatchAtOnceWhileTheOtherInputOfTheTickStillApplies) {
  bt::World w(34, _SF_GAME_MODE::VS);
  w.battle.Send(std::make_unique<SF_UserInput_GiveUp>(), 0);
  w.battle.Send(std::make_unique<SF_UserInput_SummonOrb>(), 1);
  w.Tick();
  EXPECT_EQ(w.p1->life_cur, 0);
  EXPECT_FALSE(w.logic->md_InGameStage->play);
  EXPECT_TRUE(w.battle.Ended());
  EXPECT_EQ(w.p2->cur_sommon_beads_count, 1);
  EXPECT_EQ(w.inst->instResult_Marbix->json["GAME"]["win_user_id"], "test_user_2");
}

TEST(PlayerStage, DragsApplyOnlyToOrbsOfTheOwnBoard) {
  bt::World w(35, _SF_GAME_MODE::VS);
  SF_Unit_Guard* mine = w.Place(w.p1, 0, 0);
  SF_Unit_Guard* theirs = w.Place(w.p2, 0, 0);
  mine->isShoot = theirs->isShoot = true;
  w.battle.Send(std::make_unique<SF_UserInput_OrbDragStart>(theirs->localID), 0);
  w.Tick();
  EXPECT_TRUE(theirs->fire_enable);
  EXPECT_TRUE(theirs->isShoot);
  w.battle.Send(std::make_unique<SF_UserInput_OrbDragStart>(mine->localID), 0);
  w.Tick();
  EXPECT_FALSE(mine->fire_enable);
  EXPECT_FALSE(mine->isShoot);
  // The dragged orb is gone when the drop arrives: the started drag rolls back.
  SF_Unit_Guard* other = w.Place(w.p1, 1, 1);
  w.battle.Send(std::make_unique<SF_UserInput_OrbDragEnd>(other->localID + 100, -1), 0);
  w.Tick();
  EXPECT_TRUE(mine->fire_enable);
}

TEST(PlayerStage, TheShootingFlagThatOnlyViewsReadStaysOutOfTheDigest) {
  bt::World w(39);
  SF_Unit_Guard* g = w.Place(w.p1, 0, 0);
  const uint64_t full = w.inst->Digest(QV_Digest::Scope::Full);
  g->isShoot = !g->isShoot;
  EXPECT_EQ(w.inst->Digest(QV_Digest::Scope::Full), full);
}

TEST(PlayerStage, ASlotUpgradeRaisesTheDeckOrbAndCostsItsRow) {
  bt::World w(36);
  Item_have_orb_tbl* rec = w.p1->marbix_User_Game_Inf->GetOrb_ByIndex(4);
  const int32_t level = rec->game_upgrade;
  const CSV_orb_upgrade* row = CSV_Kestrow::Find_CSV_orb_upgrade(level + 1);
  ASSERT_NE(row, nullptr);
  SF_Unit_Guard* g = w.Place(w.p1, 4, 2);
  const int32_t cost = w.p1->cost_cur;
  w.battle.Send(std::make_unique<SF_UserInput_EqSlotUpgrade>(4));
  w.battle.Send(std::make_unique<SF_UserInput_EqSlotUpgrade>(5));  // no such deck orb: nothing
  w.Tick(2);
  EXPECT_EQ(rec->game_upgrade, level + 1);
  EXPECT_EQ(w.p1->Find_EqOrb(rec->id)->have_Orb.game_upgrade, level + 1);
  EXPECT_EQ(w.p1->cost_cur, cost - row->cost);
  EXPECT_EQ(w.p1->csvUpgrade, row);
  EXPECT_EQ(g->orb_parent, w.p1->Find_EqOrb(rec->id));
}

TEST(PlayerStage, AMergeByDragMakesAnOrbOfAnotherKindOneLevelUp) {
  bt::World w(37);
  SF_Unit_Guard* a = w.Place(w.p1, 2, 5);
  SF_Unit_Guard* b = w.Place(w.p1, 2, 6);
  w.battle.Send(std::make_unique<SF_UserInput_OrbDragStart>(b->localID));
  w.Tick();
  w.battle.Send(std::make_unique<SF_UserInput_OrbDragEnd>(b->localID, a->localID));
  w.Tick();
  EXPECT_EQ(w.p1->slotSet->Get_Guard(6), nullptr);
  EXPECT_FALSE(b->activeInst);
  ASSERT_EQ(w.p1->slotSet->Get_Guard(5), a);
  EXPECT_EQ(a->InGameFusionLevel, 1);
  EXPECT_NE(a->have_Orb.id, "test_orb_3");
  EXPECT_TRUE(a->fire_enable);
  EXPECT_EQ(w.inst->instResult_Marbix->j_player_1["FusionOrb_Other"], 1);
  EXPECT_EQ(w.inst->instResult_Marbix->j_player_1["FusionOrb_MAX_LEVEL"], 1);
}

TEST(PlayerStage, AMergeThatCannotFindAnotherKindRollsTheDragBack) {
  bt::World w(38);
  // A deck of one kind: no orb of another kind can be drawn.
  for (Item_have_orb_tbl* r : w.p1->marbix_User_Game_Inf->inst_eq_have_orb) r->id = "only_kind";
  SF_Unit_Guard* a = w.Place(w.p1, 0, 5);
  SF_Unit_Guard* b = w.Place(w.p1, 0, 6);
  const int32_t idx = w.inst->qv_SFWU_RandomBase->cur_idx;
  w.battle.Send(std::make_unique<SF_UserInput_OrbDragStart>(b->localID));
  w.Tick();
  ASSERT_FALSE(b->fire_enable);
  w.battle.Send(std::make_unique<SF_UserInput_OrbDragEnd>(b->localID, a->localID));
  w.Tick();
  EXPECT_EQ(w.p1->slotSet->Get_Guard(6), b);
  EXPECT_TRUE(b->activeInst);
  EXPECT_TRUE(b->fire_enable);
  EXPECT_EQ(a->InGameFusionLevel, 0);
  EXPECT_EQ(w.inst->qv_SFWU_RandomBase->cur_idx, idx);  // no draw was made
  EXPECT_EQ(w.inst->instResult_Marbix->j_player_1["FusionOrb_Other"], 0);
}

}  // namespace
