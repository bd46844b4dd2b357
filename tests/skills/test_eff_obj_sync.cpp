// Determinism with the effect objects in play: battles whose orbs carry the sample skills, which
// spawn every effect object the tables can reach, give the same per-tick digests straight, with a
// forced rollback every 20 ticks and with a rollback after every tick.
#include <gtest/gtest.h>

#include <set>

#include "battle_test_support.h"
#include "skills/skills.h"

namespace {

using Battle = SF_LocalTestBattle;
using Mode = Battle::ROLLBACK_MODE;
using CID = QV_SC_CLASSID_Marbix;

constexpr int32_t kTicks = 300;

// Summons for both participants and a drop every 20 ticks, on an equal orb when there is a pair
// (a merge, felt by the neighbours), else on another orb. Inputs depend only on the first play.
Battle::Options Script(int32_t seed, _SF_GAME_MODE mode, std::set<int32_t>* seen) {
  Battle::Options o;
  o.seed = seed;
  o.mode = mode;
  o.max_ticks = kTicks;
  for (int32_t t : {0, 1, 2, 3, 4, 30, 60, 90, 120, 150, 200, 250})
    for (int32_t h : {0, 1}) o.inputs.push_back({t + h, h, [] { return std::make_unique<SF_UserInput_SummonOrb>(); }});
  o.on_tick = [seen](Battle& b, int32_t tick) {
    if (seen)
      for (int32_t id = CID::eff_obj_state; id <= CID::eff_obj_skill_acid; ++id)
        if (!b.inst()->qV_SC_Pool_Inst->GetInstActive_All_CurPoll(id).empty()) seen->insert(id);
    if (tick < 30 || tick % 20 != 0) return;
    const std::vector<SF_Unit_Guard*> orbs = b.logic()->playerStage_1->Get_Unit_Orbs();
    if (orbs.size() < 2) return;
    SF_Unit_Guard* from = orbs[0];
    SF_Unit_Guard* to = orbs[1];
    for (size_t i = 0; i < orbs.size(); ++i)
      for (size_t j = i + 1; j < orbs.size(); ++j)
        if (orbs[i]->Check_EqOrb(orbs[j], true)) from = orbs[j], to = orbs[i];
    b.Send(std::make_unique<SF_UserInput_OrbDragStart>(from->localID));
    b.Send(std::make_unique<SF_UserInput_OrbDragEnd>(from->localID, to->localID));
  };
  return o;
}

// Deck record i of participant h carries sample orb skill (seed + i + 5 h) mod 12 + 1, so the
// two decks hold ten of the twelve and a few seeds hold them all.
Battle::Result Play(int32_t seed, _SF_GAME_MODE mode, Mode rollback, std::set<int32_t>* seen = nullptr) {
  Battle::Options o = Script(seed, mode, seen);
  o.rollback = rollback;
  Battle b;
  b.Begin(o);
  // Skills spawn enemies from the wave unit of one template, which the sample enemy page does not
  // name; its first row lends the name here, so that the EMP rides on spawned enemies.
  static SF_CSV_ENEMY_OBJ spawn_row;
  for (SF_PlayerStage* p : {b.logic()->playerStage_1.get(), b.logic()->playerStage_2.get()}) {
    if (!p || !p->stageGround || p->stageGround->lt_WaveInfo_Unit.empty()) continue;
    SF_WaveInfo_Unit* u = p->stageGround->lt_WaveInfo_Unit.front();
    spawn_row = *u->csv;
    spawn_row.Template = "Unit_Enemy_Noraml";
    u->csv = &spawn_row;
  }
  int32_t h = 0;
  for (SF_PlayerStage* p : {b.logic()->playerStage_1.get(), b.logic()->playerStage_2.get()}) {
    if (!p || !p->marbix_User_Game_Inf) continue;
    int32_t i = 0;
    for (Item_have_orb_tbl* rec : p->marbix_User_Game_Inf->inst_eq_have_orb)
      rec->skill_define = Marbix_SkillData::Find_Skill_Define((seed + i++ + 5 * h) % 12 + 1);
    ++h;
  }
  Battle::Result r = b.Run();
  b.End();
  return r;
}

TEST(EffObjSync, BattlesWithTheEffectObjectsInPlayMatchThroughForcedRollbacks) {
  Marbix_Setup::LocalTest();
  bt::ConfigScope cfg;
  cfg.cfg().BossEnterTime = QV_SFWU_Float_ByInt(20);
  std::set<int32_t> seen;
  for (auto [seed, mode] : std::vector<std::pair<int32_t, _SF_GAME_MODE>>{
           {3, _SF_GAME_MODE::VS}, {9, _SF_GAME_MODE::VS}, {5, _SF_GAME_MODE::Coper}}) {
    const Battle::Result straight = Play(seed, mode, Mode::None, &seen);
    for (Mode m : {Mode::Every20, Mode::EveryTick})
      bt::ExpectSameRun(straight, Play(seed, mode, m),
                 "seed " + std::to_string(seed) + (m == Mode::Every20 ? " every 20" : " every tick"));
  }
  // Every object the sample rows spawn was in play.
  for (int32_t id = CID::eff_obj_state; id <= CID::eff_obj_skill_acid; ++id) EXPECT_TRUE(seen.count(id)) << id;
}

}  // namespace
