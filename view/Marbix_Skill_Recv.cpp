/*
 * Writes the battle's trigger notices to the log as readable lines and gives testers two actions
 * on the running game. Both components find that game through the bridge object that owns them;
 * without one the test actions do nothing and the log merely loses its "player" label. The notice
 * callback is a single static slot of the trigger manager, filled on waking and emptied on
 * destruction.
 */
#include "view/Marbix_Skill_Recv.h"

#include "battle/Marbix_TriggerMng.h"
#include "battle/QV_SFW_Global_Marbix.h"
#include "battle/QV_SFW_Inst_Marbix.h"
#include "battle/QV_TagTrigger_Act_Marbix.h"
#include "battle/QV_TagTrigger_Owner_Marbix.h"
#include "battle/SF_Area_StageGround.h"
#include "battle/SF_MarbixLogicFrame.h"
#include "battle/SF_PlayerStage.h"
#include "battle/SF_Unit_Enemy.h"
#include "engine/QV_Input.h"
#include "engine/QV_Log.h"
#include "view/Marbix_Link_SFObj_Mono.h"

namespace {
QV_SFW_Inst_Marbix* Inst_Of(const QV_Component* c) {
  const Marbix_Link_SFObj_Mono* b = Marbix_Link_SFObj_Mono::Owner_Of(c);
  return b ? b->Inst_Marbix() : nullptr;
}
}  // namespace

void Marbix_Skill_Recv::Awake() {
  // The bridge is asked for its game at each notice, not once here, so a game created after this
  // Awake is still found.
  Marbix_TriggerMng::dlg_Notice_Trigger_Normal = [self = QV_Handle<Marbix_Skill_Recv>(this)](_MARBIX_TRIGGER_NOTICE& n) {
    Call_Notice_Normal(&n, Inst_Of(self.Get()));
  };
}

// A receiver that goes leaves no callback into a destroyed scene behind.
void Marbix_Skill_Recv::OnDestroy() { Marbix_TriggerMng::dlg_Notice_Trigger_Normal = nullptr; }

// A null owner fails all three casts and gives the empty string, so callers may pass an owner
// without checking it.
std::string Marbix_Skill_Recv::Kind_Of(const QV_TagTrigger_Owner* o) {
  if (dynamic_cast<const QV_TagTrigger_Owner_Marbix_Dragon*>(o)) return "dragon";
  if (dynamic_cast<const QV_TagTrigger_Owner_Marbix_Enemy*>(o)) return "enemy";
  if (dynamic_cast<const QV_TagTrigger_Owner_Marbix_Orb*>(o)) return "orb";
  return "";
}

void Marbix_Skill_Recv::Call_Notice_Normal(const _MARBIX_TRIGGER_NOTICE* notice, QV_SFW_Inst_Marbix* inst) {
  if (!notice) return;
  const QV_TagTrigger_Act_Marbix* act = notice->act;
  QV_TagTrigger_Owner* owner = act ? act->owner : nullptr;
  SF_MarbixLogicFrame* logic = inst ? inst->logic : nullptr;
  // The player test comes first because Kind_Of has no "player" answer; it needs the game's logic,
  // since the owner's class alone does not tell.
  const std::string kind = logic && owner && logic->Find_Trigger_Owner_Player(owner) ? "player" : Kind_Of(owner);
  const std::string state = notice->state != 0 ? "skill active" : "skill disable";
  const std::string reg = act ? act->GetRegName() : "";
  const std::string func = act ? act->GetFuncName() : "";
  const std::string self = " { self_owner : " + kind + ":" + state + " : " + reg + ":" + func + "}";
  QV_Log::Info("----->>>>>" + self);
  if (notice->lt_MARBIX_TRIGGER_NOTICE_Inst)
    for (const _MARBIX_TRIGGER_NOTICE_Inst& e : *notice->lt_MARBIX_TRIGGER_NOTICE_Inst) {
      // val_fb wins when it is set; otherwise the plain integer is printed, so val_i 30 gives
      // "30".
      const std::string val = e.val_fb ? e.val_fb->ToString() : std::to_string(e.val_i);
      QV_Log::Info("        [ target_eff : " + Kind_Of(e.owner) + ":" + state + " : " + func + " : " +
                   std::string(SF_EnumName(e.trg)) + " : " + val + "]");
    }
  QV_Log::Info("-----<<<<<" + self);
}

// --- test hooks ---

const QV_CallTable& TEST_Marbix::CallTable() {
  static const QV_CallTable t =
      QV_CallTable(&QV_Component::CallTable()).Method("Kill_Emp_Enemy", &TEST_Marbix::Kill_Emp_Enemy_Click);
  return t;
}

void TEST_Marbix::Update() {
  // Acts on the release of the key, so holding F8 down does not roll back again in each frame.
  if (QV_Input::Get().GetKeyUp("F8")) RollBack();
}

bool TEST_Marbix::RollBack() {
  QV_SFW_Inst_Marbix* inst = Inst_Of(this);
  return inst && inst->RollBack_Snap();
}

void TEST_Marbix::Kill_Emp_Enemy() {
  QV_SFW_Inst_Marbix* inst = Inst_Of(this);
  SF_MarbixLogicFrame* logic = inst ? inst->logic : nullptr;
  SF_PlayerStage* other = logic ? logic->Find_Player_Self(false) : nullptr;
  if (!other || !other->stageGround) return;
  for (SF_Unit_Enemy* e : other->stageGround->GetEnemyLiveAll()) {
    const QV_TagTrigger_Owner* o = e ? e->trigger_owner_enemy.get() : nullptr;
    if (o && o->Count_Act_Type("eff_obj_enemy_emp") > 0) {
      // Leaving right after the first match removes one enemy per call and ends the walk over the
      // list before the removal can matter to it.
      e->DestroyEnemy(false);
      return;
    }
  }
}
