// The sample skill table: every orb and dragon skill function has a place in it, every function
// it names exists, and no orb of a sample skill waits with two acts at one raised point in any
// game mode, so that per-mode variants never stack.
#include "skill_test_support.h"

#include <set>

namespace {
using namespace st;
using CID = QV_SC_CLASSID_Marbix;

std::vector<int32_t> Ids(int32_t first, int32_t last) {
  std::vector<int32_t> v;
  for (int32_t i = first; i <= last; ++i) v.push_back(i);
  return v;
}

struct SampleSkills : SkillWorld {};

TEST_F(SampleSkills, EveryFunctionHasAPlaceAndEveryNamedFunctionExists) {
  struct Part {
    std::vector<int32_t> ids;
    int32_t class_id;
    std::set<std::string> functions;
  };
  const std::vector<Part> parts = {
      {Ids(1, 12), CID::QV_TagTrigger_Act_Marbix_Orb,
       {"func_merge_eq_level_orb", "func_joker", "func_sacrifice", "func_change_area_slot", "func_mask", "func_question",
        "func_orb_change_grwoth", "func_orb_copy", "func_summon", "func_assassin_coper", "func_assassin_vs",
        "func_target_type", "func_mining", "func_vampire_mana", "func_vampire_fire", "func_gamble", "func_axe",
        "func_hammer", "func_add_damage_by_mana", "func_portal", "func_teleport_vs", "func_teleport_coper",
        "func_damage_radius", "func_meteor", "func_escalatation", "func_gangster", "func_link", "func_hurricane",
        "timer_hurricane_remove", "func_hypnosis"}},
      {Ids(1001, 1012), CID::QV_TagTrigger_Act_Marbix_Dragon, {"damage_per_hp", "add_mana_per"}}};
  for (const Part& p : parts) {
    const std::unique_ptr<QV_SC_BaseObj> act = Marbix_Skills::NewInst(p.class_id);
    std::set<std::string> named;
    for (int32_t id : p.ids) {
      const csv_skill_define* d = Marbix_SkillData::Find_Skill_Define(id);
      ASSERT_NE(d, nullptr) << id;
      for (const QV_TagTrigger_Act_Marbix* a : d->Get_Acts()) {
        ASSERT_NE(a->row_func, nullptr) << a->reg_name;
        EXPECT_TRUE(act->HasMethod(a->row_func->func_name)) << a->reg_name << " : " << a->row_func->func_name;
        EXPECT_FALSE(a->hs_Trigger.ToList().empty()) << a->reg_name;
        named.insert(a->row_func->func_name);
      }
    }
    for (const std::string& f : p.functions) EXPECT_TRUE(named.count(f)) << f;
  }
}

TEST_F(SampleSkills, NoOrbWaitsWithTwoActsAtOneRaisedPointInAnyMode) {
  for (_SF_GAME_MODE m : {_SF_GAME_MODE::Single, _SF_GAME_MODE::VS, _SF_GAME_MODE::Coper}) {
    for (int32_t id : Ids(1, 12)) {
      Start(m);
      SF_Unit_Guard* g = Orb(id, 0);
      std::vector<QV_TagTrigger_ActBase*> acts;
      g->trigger_owner_orb->GetAct_type_act(acts);
      EXPECT_FALSE(acts.empty()) << id;
      // Points the battle raises with Call_Trigger (timers run each act's own function).
      for (int32_t trg = ToInt(T::orb_shot); trg <= ToInt(T::update_orb_level); ++trg) {
        if (trg == ToInt(T::time_repeat)) continue;
        EXPECT_LE(g->trigger_owner_orb->Find_Trigger(trg).size(), 1u)
            << "skill " << id << " mode " << static_cast<int>(m) << " point " << SF_EnumName(static_cast<T>(trg));
      }
      // Only the single-play acts register in single play.
      if (m != _SF_GAME_MODE::Single) continue;
      for (QV_TagTrigger_ActBase* a : acts) {
        if (a->OnClassID() != CID::QV_TagTrigger_Act_Marbix_Orb) continue;  // effect objects take other names
        EXPECT_EQ(a->reg_name.back(), '0') << a->reg_name;
      }
    }
  }
}

}  // namespace
