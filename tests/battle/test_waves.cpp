// Waves and boss intros: the spawn timing of a wave, the end of spawning ten seconds before the
// boss, and the boss intro's step times and hit points.
#include <gtest/gtest.h>

#include "battle_test_support.h"

namespace {

SF_WaveInfo_Unit* UnitOf(SF_Area_StageGround* g, int32_t row_key) {
  for (SF_WaveInfo_Unit* u : g->lt_WaveInfo_Unit)
    if (u->csv && u->csv->ID_int == row_key) return u;
  return nullptr;
}

TEST(Waves, ARowSpawnsEveryPeriodUntilTenSecondsBeforeTheBoss) {
  bt::ConfigScope cfg;
  cfg.cfg().BossEnterTime = QV_SFWU_Float_ByInt(60);
  bt::World w(61, _SF_GAME_MODE::Single, true);
  w.p1->life_cur = 1 << 30;
  SF_WaveInfo* wave = w.logic->waveInfo.get();
  SF_WaveInfo_Unit* slimes = UnitOf(w.p1->stageGround, 1);  // every 2 s, no limit
  ASSERT_NE(slimes, nullptr);
  ASSERT_EQ(wave->time_Limit, 60000);
  int32_t start = -1;
  std::vector<int32_t> spawn_ticks, limit_at_spawn;
  for (int32_t t = 0; t < 640; ++t) {
    const int32_t before = slimes->cur_count;
    const bool waiting = wave->stepWave->GetCurStep()->Name == "START_WAVE_STP";
    w.Tick();
    if (waiting && wave->stepWave->GetCurStep()->Name != "START_WAVE_STP") start = t;
    if (slimes->cur_count != before) {
      spawn_ticks.push_back(t);
      limit_at_spawn.push_back(wave->time_Limit_cur);
    }
  }
  ASSERT_EQ(start, 9);  // ten ticks of the start pause
  ASSERT_EQ(spawn_ticks.size(), 25u);
  for (size_t i = 0; i < spawn_ticks.size(); ++i) {
    EXPECT_EQ(spawn_ticks[i], start + 19 + 20 * static_cast<int32_t>(i));
    EXPECT_EQ(limit_at_spawn[i], 58100 - 2000 * static_cast<int32_t>(i));
  }
  // A row with a count spawns at most that many a wave.
  SF_WaveInfo_Unit* bats = UnitOf(w.p1->stageGround, 2);
  ASSERT_NE(bats, nullptr);
  EXPECT_EQ(bats->cur_count, bats->csv->REGEN_SPC_COUNT);
}

TEST(Waves, TheBossIntroRunsItsStepsAtFixedTicksAndTakesTheHitPointsLeft) {
  bt::ConfigScope cfg;
  cfg.cfg().BossEnterTime = QV_SFWU_Float_ByInt(1);  // no timed spawns; only the boss
  bt::World w(62, _SF_GAME_MODE::VS, true);
  w.p1->life_cur = w.p2->life_cur = 1 << 30;
  SF_WaveInfo* wave = w.logic->waveInfo.get();
  SF_Ani_BossIntro* intro = w.logic->ani_BossIntro_1.get();
  // Three enemies with 30, 50 and 20 hit points are left when spawning ends.
  std::vector<int32_t> hps = {30, 50, 20};
  for (int32_t hp : hps) w.Spawn(w.p1)->csv_inst.HP = hp;
  const int32_t cost = w.p1->cost_cur;
  const int32_t reward = w.Row(1)->Reward_Cost;

  int32_t end = -1;
  std::map<std::string, int32_t> step_tick;
  int32_t boss_step = -1;
  for (int32_t t = 0; t < 80; ++t) {
    const std::string before = intro->stepMode->GetCurStep() && intro->stepMode->play ? intro->stepMode->GetCurStep()->Name : "";
    const bool in_boss_step = wave->stepWave->GetCurStep()->Name == "STEP_Update_Check_Boss_KO";
    w.Tick();
    const std::string now = intro->stepMode->GetCurStep() && intro->stepMode->play ? intro->stepMode->GetCurStep()->Name : "";
    if (now != before && !step_tick.count(now)) step_tick[now] = t;
    if (end < 0 && now == "Step_1_HideEnemy") end = t;
    if (!in_boss_step && wave->stepWave->GetCurStep()->Name == "STEP_Update_Check_Boss_KO") boss_step = t;
  }
  ASSERT_GE(end, 0);
  EXPECT_EQ(step_tick["Step_2_ShowBoss_Init"], end + 4);
  EXPECT_EQ(step_tick["Step_3_ShowBoss_HP_Ani_Start"], end + 9);
  EXPECT_EQ(step_tick["Step_4_Wait"], end + 19);
  EXPECT_EQ(step_tick["Step_5_BossStart"], end + 24);
  EXPECT_EQ(boss_step, end + 24);  // entered by the intro; checked from the next tick
  // Both intros ran in the same ticks; the boss took the 100 hit points left, the player the rewards.
  EXPECT_EQ(w.logic->ani_BossIntro_2->stepMode->GetCurStep()->Name, "Step_5_BossStart");
  SF_Unit_Enemy* boss = intro->cur_boss_inst.Get();
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(intro->total_add_hp, 100);
  EXPECT_EQ(boss->csv_inst.HP, boss->csv->HP + 100);
  EXPECT_TRUE(boss->play);
  EXPECT_TRUE(w.logic->md_InGameStage->play);
  EXPECT_EQ(w.p1->cost_cur, cost + 3 * reward);
}

}  // namespace

namespace {

// A life that falls to 0 while play is stopped for the boss introduction ends the battle as soon
// as play resumes.
TEST(Waves, ALifeLostDuringTheBossIntroEndsTheBattleWhenPlayResumes) {
  bt::ConfigScope cfg;
  cfg.cfg().BossEnterTime = QV_SFWU_Float_ByInt(1);
  bt::World w(62, _SF_GAME_MODE::VS, true);
  w.p1->life_cur = w.p2->life_cur = 1 << 30;
  SF_MD_InGameStage* stage = w.logic->md_InGameStage.get();
  int32_t t = 0;
  while (stage->play && t < 80) {
    w.Tick();
    ++t;
  }
  ASSERT_FALSE(stage->play) << "the intro never stopped play";
  w.p1->life_cur = 0;
  w.Tick();
  EXPECT_FALSE(w.battle.Ended());  // the intro goes on
  for (int32_t i = 0; i < 40 && !w.battle.Ended(); ++i) w.Tick();
  EXPECT_TRUE(w.battle.Ended());
  EXPECT_EQ(w.inst->instResult_Marbix->json["GAME"]["win_user_id"], w.p2->GetUserID());
}

}  // namespace
