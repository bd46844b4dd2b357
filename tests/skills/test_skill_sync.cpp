// Determinism with every sample skill in play: versus battles whose orbs carry the sample orb
// skills (and whose dragons carry the sample dragon skills) give the same per-tick digests
// straight, with a forced rollback every 20 ticks and with a rollback after every tick.
#include "skill_test_support.h"

#include <set>

namespace {
using Battle = SF_LocalTestBattle;
using Mode = Battle::ROLLBACK_MODE;

constexpr int32_t kTicks = 280;
constexpr int32_t kOrbSkills = 12;  // the sample orb skills have ids 1-12

// Summons for both participants, upgrades, and a drop every 25 ticks: on an equal orb when there
// is a pair, else on another orb; inputs depend only on the state at first play.
Battle::Options Script(int32_t seed, _SF_GAME_MODE mode) {
  Battle::Options o;
  o.seed = seed;
  o.mode = mode;
  o.max_ticks = kTicks;
  for (int32_t t : {0, 1, 2, 3, 30, 60, 90, 140, 200, 250}) {
    o.inputs.push_back({t, 0, [] { return std::make_unique<SF_UserInput_SummonOrb>(); }});
    o.inputs.push_back({t + 1, 1, [] { return std::make_unique<SF_UserInput_SummonOrb>(); }});
  }
  for (int32_t t : {70, 170})
    o.inputs.push_back({t, 0, [t] { return std::make_unique<SF_UserInput_EqSlotUpgrade>(t % 5); }});
  o.on_tick = [](Battle& b, int32_t tick) {
    if (tick < 40 || tick % 25 != 0) return;
    const std::vector<SF_Unit_Guard*> orbs = b.logic()->playerStage_1->Get_Unit_Orbs();
    if (orbs.size() < 2) return;
    SF_Unit_Guard* from = orbs[0];
    SF_Unit_Guard* to = orbs[1];
    for (size_t i = 0; i < orbs.size(); ++i)
      for (size_t j = i + 1; j < orbs.size(); ++j)
        if (orbs[i]->InGameFusionLevel == orbs[j]->InGameFusionLevel) from = orbs[j], to = orbs[i];
    b.Send(std::make_unique<SF_UserInput_OrbDragStart>(from->localID));
    b.Send(std::make_unique<SF_UserInput_OrbDragEnd>(from->localID, to->localID));
  };
  return o;
}

struct Played {
  Battle::Result result;
  int32_t orb_acts = 0;
  int32_t dragon_acts = 0;
};

// Deck record i of participant h carries sample orb skill (seed + i + 5 h) mod 12 + 1.
Played Play(int32_t seed, _SF_GAME_MODE mode, Mode rollback) {
  Battle::Options o = Script(seed, mode);
  o.rollback = rollback;
  Battle b;
  b.Begin(o);
  int32_t h = 0;
  for (SF_PlayerStage* p : {b.logic()->playerStage_1.get(), b.logic()->playerStage_2.get()}) {
    if (!p || !p->marbix_User_Game_Inf) continue;
    int32_t i = 0;
    for (Item_have_orb_tbl* rec : p->marbix_User_Game_Inf->inst_eq_have_orb)
      rec->skill_define = Marbix_SkillData::Find_Skill_Define((seed + i++ + 5 * h) % kOrbSkills + 1);
    ++h;
  }
  Played r;
  r.result = b.Run();
  for (SF_PlayerStage* p : {b.logic()->playerStage_1.get(), b.logic()->playerStage_2.get()}) {
    if (!p) continue;
    r.dragon_acts += static_cast<int32_t>(p->trigger_owner->Find_Trigger(0).size());
    for (SF_Unit_Guard* g : p->Get_Unit_Orbs()) r.orb_acts += static_cast<int32_t>(g->trigger_owner_orb->Find_Trigger(0).size());
  }
  b.End();
  return r;
}

struct SkillSync : st::SkillWorld {
  void SetUp() override {
    st::SkillWorld::SetUp();
    w.reset();  // the runs make their own battles
  }
};

TEST_F(SkillSync, VersusBattlesWithEverySampleSkillMatchThroughForcedRollbacks) {
  bt::ConfigScope cfg;
  cfg.cfg().BossEnterTime = QV_SFWU_Float_ByInt(20);
  std::vector<std::pair<int32_t, _SF_GAME_MODE>> runs;
  for (int32_t seed = 1; seed <= 20; ++seed) runs.push_back({seed, _SF_GAME_MODE::VS});
  runs.push_back({21, _SF_GAME_MODE::Coper});
  runs.push_back({22, _SF_GAME_MODE::Coper});
  std::set<std::string> noticed;
  Marbix_TriggerMng::dlg_Notice_Trigger_Normal = [&](_MARBIX_TRIGGER_NOTICE& n) {
    if (n.act) noticed.insert(n.act->GetFuncName());
  };
  QV_LogCapture cap;
  for (auto [seed, mode] : runs) {
    const Played straight = Play(seed, mode, Mode::None);
    EXPECT_GT(straight.orb_acts, 0) << seed;
    EXPECT_GT(straight.dragon_acts, 0) << seed;
    bt::ExpectSameRun(straight.result, Play(seed, mode, Mode::None).result, "seed " + std::to_string(seed) + " again");
    for (Mode m : {Mode::Every20, Mode::EveryTick})
      bt::ExpectSameRun(straight.result, Play(seed, mode, m).result,
                 "seed " + std::to_string(seed) + (m == Mode::Every20 ? " every 20" : " every tick"));
  }
  // Skills of every kind of point ran: timers, drops, hits, damage, state changes and the dragon.
  for (const char* f : {"damage_per_hp", "func_orb_copy", "func_change_area_slot", "func_hammer", "func_axe",
                        "func_damage_radius", "func_hurricane", "func_link"})
    EXPECT_TRUE(noticed.count(f)) << f;
  EXPECT_FALSE(cap.Contains("error--->>>"));
  Marbix_TriggerMng::dlg_Notice_Trigger_Normal = nullptr;
}

}  // namespace
