/*
 * Builds small skill tables in memory and drives one battle with them through short helper steps.
 * SetUp hooks the notice delegate, which fills dics and entries, and then starts the battle;
 * TearDown ends the battle before the hook goes. Define comes before Orb, because Orb looks the
 * skill up by the id that Define returned.
 */
#include "skill_test_support.h"

#include <nlohmann/json.hpp>

namespace st {

int32_t Define(const std::string& part, const Rows& rows, const std::string& mode) {
  // The counter outlives each test, so ids and names do not repeat within a run: the first call
  // gives 9001 and "T9001".
  static int32_t next = 9000;
  const int32_t id = ++next;
  const std::string name = "T" + std::to_string(id);
  nlohmann::json args = nlohmann::json::array();
  for (const auto& [arg_name, vals] : rows) {
    nlohmann::json r = {{"part", part}, {"name", name}, {"arg_name", arg_name}, {"game_mode", mode}};
    // Argument columns count from 1, so vals {"self", "orb"} fill arg_1 and arg_2.
    for (size_t i = 0; i < vals.size(); ++i) r["arg_" + std::to_string(i + 1)] = vals[i];
    args.push_back(r);
  }
  Marbix_SkillData::Load({{"csv_skill_define", {{{"id", id}, {"part", part}, {"name", name}}}}, {"csv_skill_arg", args}});
  return id;
}

void SkillWorld::SetUp() {
  Marbix_Setup::LocalTest();
  Marbix_TriggerMng::dlg_Notice_Trigger_Normal = [this](_MARBIX_TRIGGER_NOTICE& n) {
    dics.push_back(n.dic);
    // A notice without a list counts as 0, which keeps entries as long as dics.
    entries.push_back(n.lt_MARBIX_TRIGGER_NOTICE_Inst ? n.lt_MARBIX_TRIGGER_NOTICE_Inst->size() : 0);
  };
  Start(_SF_GAME_MODE::Single);
}

void SkillWorld::TearDown() {
  w.reset();
  // The hook captured this and would point at a dead fixture if it stayed.
  Marbix_TriggerMng::dlg_Notice_Trigger_Normal = nullptr;
}

SF_Unit_Guard* SkillWorld::Orb(int32_t skill, int32_t slot, int32_t level, int32_t deck_idx, SF_PlayerStage* p) {
  if (!p) p = w->p1;
  SF_Unit_Guard* g = w->Place(p, deck_idx, slot, level);
  g->Stop_Fire();  // shots come from the test only
  g->have_Orb.skill_define = skill ? Marbix_SkillData::Find_Skill_Define(skill) : nullptr;
  g->Add_Skill_Obj();
  return g;
}

SF_Unit_Enemy* SkillWorld::Enemy(int32_t hp, int32_t row, SF_PlayerStage* p) {
  SF_Unit_Enemy* e = w->Spawn(p ? p : w->p1, row);
  e->csv_inst.HP = hp;
  return e;
}

Marbix_DicArg SkillWorld::Raise(SF_Unit_Guard* g, T trg, Marbix_DicArg dic) {
  return g->trigger_owner_orb->Call_Trigger_Arg(ToInt(trg), "", nullptr, std::move(dic));
}

QV_TagTrigger_Act_Marbix* SkillWorld::Act(SF_Unit_Guard* g) {
  std::vector<QV_TagTrigger_ActBase*> lt;
  g->trigger_owner_orb->GetAct_type_act(lt);
  // Null stands for no act as well as for a first act of another class.
  return lt.empty() ? nullptr : dynamic_cast<QV_TagTrigger_Act_Marbix*>(lt.front());
}

}  // namespace st
