/*
 * Runs the acts carried by enemies and by the player's dragon, and gives the area act its call
 * table. The enemy act only keeps track of the enemy it sits on. The dragon's functions reach the
 * player through owner_Marbix, change enemies or mana directly, and then, outside the main host,
 * send a notice of the result.
 */
#include "skills/QV_TagTrigger_Act_Marbix_Enemy.h"

#include "battle/Marbix_TriggerMng.h"
#include "battle/QV_TagTrigger_Owner_Marbix.h"
#include "battle/SF_Area_StageGround.h"
#include "battle/SF_BattleDigest.h"
#include "battle/SF_MarbixLogicFrame.h"
#include "battle/SF_PlayerStage.h"
#include "battle/SF_Unit_Enemy.h"
#include "syncframe/QV_SFW_Global.h"

// ---- enemy act

void QV_TagTrigger_Act_Marbix_Enemy::OnStart() {
  QV_TagTrigger_Act_Marbix::OnStart();
  enemy = nullptr;
}

void QV_TagTrigger_Act_Marbix_Enemy::Copy_Snap(QV_SC_BaseObj* t) {
  QV_TagTrigger_Act_Marbix::Copy_Snap(t);
  // Copies the pointer, not the enemy, so both acts refer to the same unit. The cast is unchecked:
  // t must be an act of this class or derived from it.
  enemy = static_cast<QV_TagTrigger_Act_Marbix_Enemy*>(t)->enemy;
}

void QV_TagTrigger_Act_Marbix_Enemy::OnReg(QV_TagTrigger_Owner* _owner, bool other) {
  auto* o = dynamic_cast<QV_TagTrigger_Owner_Marbix_Enemy*>(_owner);
  // An owner of another kind gives null rather than leaving an earlier enemy in place. It is set
  // before the base OnReg, so code run from there already sees it.
  enemy = o ? o->enemy : nullptr;
  QV_TagTrigger_Act_Marbix::OnReg(_owner, other);
}

// ---- dragon act

const QV_CallTable& QV_TagTrigger_Act_Marbix_Dragon::CallTable() {
  using A = QV_TagTrigger_Act_Marbix_Dragon;
  static const QV_CallTable t = [] {
    QV_CallTable c(&QV_TagTrigger_Act_Marbix::CallTable());
    c.Method<A>("damage_per_hp", &A::damage_per_hp).Method<A>("add_mana_per", &A::add_mana_per);
    return c;
  }();
  return t;
}

void QV_TagTrigger_Act_Marbix_Dragon::Copy_Snap(QV_SC_BaseObj* t) {
  QV_TagTrigger_Act_Marbix::Copy_Snap(t);
  auto* o = static_cast<QV_TagTrigger_Act_Marbix_Dragon*>(t);
  level = o->level;
  time_ms_timer = o->time_ms_timer;
}

void QV_TagTrigger_Act_Marbix_Dragon::OnDigest(QV_Digest& d) {
  QV_TagTrigger_Act_Marbix::OnDigest(d);
  d.I32(level);
  d.I32(time_ms_timer);
}

// A missing piece is logged and the function does nothing.
void QV_TagTrigger_Act_Marbix_Dragon::damage_per_hp(const QV_CallArgs& args) {
  (void)args;
  SF_PlayerStage* player = owner_Marbix ? owner_Marbix->player : nullptr;
  if (!player || !player->stageGround) {
    QV_SFW_Global::LogMsg(true, "damage_per_hp : no player ground");
    return;
  }
  const QV_SFWU_Float_ByInt per = Get_ArgFloat("arg_per", 0, false);
  _MARBIX_TRIGGER_NOTICE n;
  n.act = this;
  for (SF_Unit_Enemy* e : player->stageGround->GetEnemyLiveAll()) {
    if (!e || !e->live) continue;
    // Only owner is needed after the damage, for the notice entry.
    QV_TagTrigger_Owner* eo = e->trigger_owner_enemy.get();  // the enemy may leave play on this damage
    const int32_t dealt = e->Damage_CurHP_Per(per);
    if (!QV_SFW_Global::MAIN_HOST) n.Add_Inst(eo, MARBIX_TRIGGER_REG::None, dealt, std::nullopt);
  }
  if (!QV_SFW_Global::MAIN_HOST) Marbix_TriggerMng::Call_Notice_Normal(&n);
}

void QV_TagTrigger_Act_Marbix_Dragon::add_mana_per(const QV_CallArgs& args) {
  // The chance comes first, so a failed one ends the call without a log line even when the event
  // holds no enemy.
  if (!Percent_Succ_Arg("arg_per_ratio")) return;
  auto* e = dynamic_cast<SF_Unit_Enemy*>(
      Marbix_TriggerMng::Exec_Arg_GetObj(MARBIX_EVENT_ARG::HIT_ENEMY, QV_TagTrigger_Owner_Marbix::Get_FuncArg_dic_arg(args)));
  if (!e) {
    QV_SFW_Global::LogMsg(true, "add_mana_per : no HIT_ENEMY");
    return;
  }
  SF_PlayerStage* player = owner_Marbix ? owner_Marbix->player : nullptr;
  if (!player) {
    QV_SFW_Global::LogMsg(true, "add_mana_per : no player");
    return;
  }
  // The table's reward, not the running copy's; the argument itself is not changed.
  const int32_t reward = e->csv ? e->csv->Reward_Cost : e->csv_inst.Reward_Cost;
  QV_SFWU_Float_ByInt per = Get_ArgFloat("arg_per", 0, false);
  // For example, a reward of 50 and an arg_per of 0.2 give 10 mana; per is a local value.
  per.Multi(static_cast<int64_t>(reward));
  const int32_t amount = static_cast<int32_t>(per.GetVal());
  player->Add_Cost(amount);
  if (!QV_SFW_Global::MAIN_HOST) {
    _MARBIX_TRIGGER_NOTICE n;
    n.act = this;
    n.dic["Add_Cost"] = amount;
    Marbix_TriggerMng::Call_Notice_Normal(&n);
  }
}

// ---- area act

const QV_CallTable& QV_TagTrigger_Act_Marbix_Area::CallTable() {
  using A = QV_TagTrigger_Act_Marbix_Area;
  static const QV_CallTable t = [] {
    QV_CallTable c(&QV_TagTrigger_Act_Marbix::CallTable());
    c.Method<A>("func_create_obj", &A::func_create_obj);
    return c;
  }();
  return t;
}
