// The stage master: winners of a KO, one end per match, the play flag through rollbacks, the
// result log through replayed ticks, and the local test's clear after the ending tick.
#include <gtest/gtest.h>

#include "battle_test_support.h"

namespace {

std::string Winner(QV_SFW_Inst_Marbix* inst) { return inst->instResult_Marbix->json["GAME"]["win_user_id"]; }

TEST(StageMaster, TheWinnerOfAKOByMode) {
  struct Case {
    _SF_GAME_MODE mode;
    int32_t life1, life2;
    const char* winner;
  };
  const Case cases[] = {
      {_SF_GAME_MODE::VS, 0, 2, "test_user_2"},
      {_SF_GAME_MODE::VS, 1, 0, "test_user_1"},
      {_SF_GAME_MODE::VS, 0, 0, "no_win_user_id"},
      {_SF_GAME_MODE::Coper, 3, 0, "test_user_1"},
      {_SF_GAME_MODE::Coper, 0, 3, "test_user_1"},
  };
  for (const Case& c : cases) {
    bt::World w(71, c.mode);
    w.p1->life_cur = c.life1;
    w.p2->life_cur = c.life2;
    w.Tick();
    EXPECT_TRUE(w.battle.Ended());
    EXPECT_EQ(Winner(w.inst), c.winner) << static_cast<int>(c.mode) << " " << c.life1 << " " << c.life2;
    EXPECT_EQ(w.inst->instResult_Marbix->json["GAME"]["GAME_MODE"], static_cast<int32_t>(c.mode));
    // A later KO changes nothing.
    w.logic->md_InGameStage->OnKO_Player();
    EXPECT_EQ(Winner(w.inst), c.winner);
    EXPECT_EQ(w.inst->instResult_Marbix->json["user_players"].size(), 2u);
  }
}

TEST(StageMaster, FieldsAndTargets) {
  bt::World w(72);
  SF_MD_InGameStage* m = w.logic->md_InGameStage.get();
  EXPECT_TRUE(w.p2->stageGround->test_noPlay);
  EXPECT_EQ(m->_Get_VSTarget(w.p1->stageGround), w.p2->stageGround);
  EXPECT_EQ(m->_Get_VSTarget(w.p2->stageGround), w.p1->stageGround);
  EXPECT_EQ(m->_Get_VSTarget(nullptr), w.p1->stageGround);
  EXPECT_EQ(m->GetPlayer_ByIdx(0), w.p1);
  EXPECT_EQ(m->GetPlayer_ByIdx(1), w.p2);
  EXPECT_EQ(w.p1->stageGround->pathUnit, QV_SFW_Global_Marbix::path_enemy_1.get());
  EXPECT_EQ(w.p2->stageGround->pathUnit, QV_SFW_Global_Marbix::path_enemy_2.get());
  w.p2->life_cur = 1;
  EXPECT_EQ(m->PlayResult_Self_Win(), 1);
  m->ShowResult(true);
  EXPECT_EQ(m->PlayResult_Self_Win(), -1);
}

TEST(StageMaster, ThePlayFlagFollowsTheSnapshot) {
  bt::World w(73);
  w.Tick();  // tick 0 saves the snapshot
  w.logic->md_InGameStage->Normal_Wave_End();
  ASSERT_FALSE(w.logic->md_InGameStage->play);
  w.inst->RollBack_Snap();
  EXPECT_TRUE(w.logic->md_InGameStage->play);
}

TEST(StageMaster, TheResultLogFollowsRollbacks) {
  bt::World w(74);
  w.Tick();  // snapshot at tick 0
  w.battle.Send(std::make_unique<SF_UserInput_SummonOrb>());
  w.Tick(2);
  const nlohmann::json& log = w.inst->instResult_Marbix->j_player_1;
  ASSERT_EQ(log["SUMMON_ORB"], 1);
  const int32_t elapsed = w.inst->elapseTimeMS_total;
  w.inst->RollBack_Snap();
  EXPECT_EQ(log["SUMMON_ORB"], 0);
  w.Tick(3);  // the summon is replayed from its tick record
  EXPECT_EQ(log["SUMMON_ORB"], 1);
  EXPECT_EQ(log["USE_COST"], w.p1->costStart - w.p1->cost_cur);
  EXPECT_EQ(w.inst->elapseTimeMS_total, elapsed);
}

TEST(StageMaster, ALocalTestIsClearedOnceAfterTheEndingTick) {
  bt::World w(75, _SF_GAME_MODE::VS);
  w.Place(w.p1, 0, 0);
  // Host 0 gives up first; host 1's summon of the same tick comes after the end was decided.
  w.battle.Send(std::make_unique<SF_UserInput_GiveUp>(), 0);
  w.battle.Send(std::make_unique<SF_UserInput_SummonOrb>(), 1);
  w.Tick();
  EXPECT_TRUE(w.battle.Ended());
  EXPECT_FALSE(w.logic->Clear_Pending());
  // Everything the ending tick made was cleared with the rest, after the tick.
  EXPECT_EQ(w.inst->qV_SC_Pool_Inst->Count(), 0u);
  EXPECT_EQ(w.p2->cur_sommon_beads_count, 1);
}

}  // namespace

namespace {

// A game the host ends as stuck has a result by the lives left, as after a KO.
TEST(StageMaster, AStuckGameEndsWithTheResultOfTheLivesLeft) {
  bt::World w(73, _SF_GAME_MODE::VS);
  w.p1->life_cur = 2;
  w.p2->life_cur = 5;
  w.Tick();
  w.inst->OnStalled();
  EXPECT_FALSE(w.logic->md_InGameStage->play);
  EXPECT_EQ(w.inst->instResult_Marbix->json["GAME"]["win_user_id"], w.p2->GetUserID());
}

}  // namespace
