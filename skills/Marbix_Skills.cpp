/*
 * Builds skill objects from their class ids and hooks that building into the battle's class
 * factory. NewInst makes the acts itself and leaves other ids to Marbix_EffObj; Install connects
 * NewInst and the skill-table links, so it has to come first.
 */
#include "skills/Marbix_Skills.h"

#include "battle/Marbix_SkillData.h"
#include "battle/QV_SFW_Global_Marbix.h"
#include "battle/SF_Marbix_Ids.h"
#include "skills/Marbix_EffObj.h"
#include "skills/QV_TagTrigger_Act_Marbix_Enemy.h"
#include "skills/QV_TagTrigger_Act_Marbix_Orb.h"

namespace {
using CID = QV_SC_CLASSID_Marbix;
template <class C>
std::unique_ptr<QV_SC_BaseObj> Make() {
  return std::make_unique<C>();
}
}  // namespace

std::unique_ptr<QV_SC_BaseObj> Marbix_Skills::NewInst(int32_t class_id) {
  switch (class_id) {
    case CID::QV_TagTrigger_Act_Marbix_Orb: return Make<QV_TagTrigger_Act_Marbix_Orb>();
    case CID::QV_TagTrigger_Act_Marbix_Area: return Make<QV_TagTrigger_Act_Marbix_Area>();
    case CID::QV_TagTrigger_Act_Marbix_Dragon: return Make<QV_TagTrigger_Act_Marbix_Dragon>();
    case CID::QV_TagTrigger_Act_Marbix_Enemy: return Make<QV_TagTrigger_Act_Marbix_Enemy>();
    default: return Marbix_EffObj::NewInst(class_id);
  }
}

void Marbix_Skills::Install() {
  QV_SC_ClassFactory_Marbix::dlg_NewInst_Skill = [](int32_t id) { return NewInst(id); };
  Marbix_SkillData::Install();
}
