/*
 * Backs the shared fixtures of the battle tests. World sets up the local-test role, begins a
 * battle and keeps plain pointers into it for the helpers that tick it and place units; its
 * destructor ends the battle. ConfigScope saves values of the global configuration page and
 * restores them, and ExpectSameRun compares two recorded runs.
 */
#include "battle_test_support.h"

#include <gtest/gtest.h>

#include "battle/QV_SFW_Global_Marbix.h"

namespace bt {

const QV_CallTable& Recorder::CallTable() {
  // Built once and chained to the base class's table. Each entry captures a pointer to a string
  // literal, which stays valid after the loop.
  static const QV_CallTable t = [] {
    QV_CallTable c(&QV_Callable::CallTable());
    for (const char* n : {"A_update", "A_enter", "A_exit", "B_update", "B_enter", "B_exit", "C_enter", "C_exit"})
      c.Add(n, [n](QV_Callable& o, const QV_CallArgs&) { static_cast<Recorder&>(o).Note(n); });
    return c;
  }();
  return t;
}

World::World(int32_t seed, _SF_GAME_MODE mode, bool waves) {
  Marbix_Setup::LocalTest();
  SF_LocalTestBattle::Options o;
  o.seed = seed;
  o.mode = mode;
  battle.Begin(o);
  inst = battle.inst();
  logic = battle.logic();
  p1 = logic->playerStage_1.get();
  p2 = logic->playerStage_2.get();
  if (!waves) logic->waveInfo->stepWave->Stop();
}

World::~World() { battle.End(); }

void World::Tick(int32_t n) {
  for (int32_t i = 0; i < n; ++i) battle.Step();
}

SF_Unit_Guard* World::Place(SF_PlayerStage* p, int32_t deck_idx, int32_t slot, int32_t level) {
  // deck_idx must name an orb the player has, since the result is dereferenced below.
  Item_have_orb_tbl* have = p->marbix_User_Game_Inf->GetOrb_ByIndex(deck_idx);
  if (slot < 0) slot = p->slotSet->Check_EmptySlot();
  return p->slotSet->Add_Guard(p->stageGround, slot, nullptr, p, *have, level);
}

SF_Unit_Enemy* World::Spawn(SF_PlayerStage* p, int32_t row_key) {
  return logic->global_MD->Regen_enemy(Row(row_key), p->stageGround);
}

const SF_CSV_ENEMY_OBJ* World::Row(int32_t key) const {
  auto* const* row = QV_SFW_Global_Marbix::md_CSV_SFBase->SF_CSV_ENEMY_OBJ_PAGE.dic_int.Find(key);
  return row ? dynamic_cast<const SF_CSV_ENEMY_OBJ*>(*row) : nullptr;
}

ConfigScope::ConfigScope() {
  // Runs before the values are read, as cfg() goes through the global table pointer.
  Marbix_Setup::LocalTest();
  SF_CSV_CONFIG_PAGE& c = cfg();
  begin_cost_ = c.Start_Have_Cost;
  add_cost_ = c.BeadsAdd_Cost;
  boss_time_ = c.BossEnterTime;
  hp_add_ = c.HPAdd_RoundEnd;
  eq_dmg_ = c.orb_Prop_Eq_Add_DmgPer;
}

ConfigScope::~ConfigScope() {
  SF_CSV_CONFIG_PAGE& c = cfg();
  // Only these five fields are restored; a test that changes another one must put it back itself.
  c.Start_Have_Cost = begin_cost_;
  c.BeadsAdd_Cost = add_cost_;
  c.BossEnterTime = boss_time_;
  c.HPAdd_RoundEnd = hp_add_;
  c.orb_Prop_Eq_Add_DmgPer = eq_dmg_;
}

SF_CSV_CONFIG_PAGE& ConfigScope::cfg() { return QV_SFW_Global_Marbix::md_CSV_SFBase->SF_CSV_CONFIG_PAGE; }

void ExpectSameRun(const SF_LocalTestBattle::Result& a, const SF_LocalTestBattle::Result& b, const std::string& what) {
  // Equal lengths are required first so that the loop can index both runs. A failed ASSERT leaves
  // only this function, and the calling test goes on.
  ASSERT_EQ(a.digests.size(), b.digests.size()) << what;
  for (size_t t = 0; t < a.digests.size(); ++t) ASSERT_EQ(a.digests[t], b.digests[t]) << what << " first differs at tick " << t;
  EXPECT_EQ(a.end_tick, b.end_tick) << what;
  EXPECT_EQ(a.result_json, b.result_json) << what;
}

}  // namespace bt
