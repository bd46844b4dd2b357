/*
 * Keeps a battle object's buff values in step with the acts placed on it, and advances or runs
 * those acts. On_removeTrigger_Act and Reg_Act_Other_List both lead to Update_StateValue, which
 * rebuilds the value of one trigger point from the acts found there. Update and ExecFunc walk a
 * list taken beforehand and ask Holds_Act before each act, because an act that runs can remove
 * others. The player pointer has to be set before acts are registered, since OnReg_Act hands them
 * the player's logic frame.
 */
#include "battle/QV_TagTrigger_Owner_Marbix.h"

#include <set>

#include "battle/QV_TagTrigger_Act_Marbix.h"
#include "battle/SF_BattleDigest.h"
#include "battle/SF_MarbixLogicFrame.h"
#include "battle/SF_PlayerStage.h"
#include "battle/SF_Unit_Enemy.h"
#include "battle/SF_Unit_Guard.h"
#include "syncframe/QV_SFW_Global.h"
#include "syncframe/QV_SFW_Inst.h"

bool QV_TagTrigger_Owner_Marbix::Save_Snap() {
  // buff_value keeps its own snapshots and Copy_Snap leaves it out, so saving and rolling back
  // must each reach it here, or the store would no longer match the restored acts.
  QV_SC_BaseObj::Save_Snap();
  buff_value->Save_Snap();
  return true;
}

bool QV_TagTrigger_Owner_Marbix::RollBack_Snap() {
  QV_SC_BaseObj::RollBack_Snap();
  buff_value->RollBack_Snap();
  return true;
}

void QV_TagTrigger_Owner_Marbix::Copy_Snap(QV_SC_BaseObj* t) {
  QV_TagTrigger_Owner::Copy_Snap(t);
  auto* o = static_cast<QV_TagTrigger_Owner_Marbix*>(t);
  func_Update_Act = o->func_Update_Act;
  arg_level_idx = o->arg_level_idx;
}

void QV_TagTrigger_Owner_Marbix::OnRemove_All() { buff_value->Clear(); }

// Detaches the owner from its battle too: until player is set again, OnReg_Act gives acts no logic
// frame. func_Update_Act stays as it was.
void QV_TagTrigger_Owner_Marbix::Clear_NewLife() {
  QV_TagTrigger_Owner::Clear_NewLife();
  buff_value->Clear();
  logic = nullptr;
  player = nullptr;
  arg_level_idx = -1;
  loop_add_eff_obj = 0;
}

void QV_TagTrigger_Owner_Marbix::OnReg_Act(Act* act, bool other) {
  (void)other;
  auto* a = dynamic_cast<QV_TagTrigger_Act_Marbix*>(act);
  if (a && player) a->logic = player->logic;
}

void QV_TagTrigger_Owner_Marbix::OnRemove_Act(Act* act) {
  if (act) act->EndReturn();
}

void QV_TagTrigger_Owner_Marbix::On_removeTrigger_Act(int32_t trg) {
  Update_StateValue(static_cast<MARBIX_TRIGGER_REG>(trg));
}

// Rebuilds from nothing, so an act that has left drops out of the value simply by no longer being
// found. For 0 the store gets Remove_Arg(0) and nothing is added back. The callback runs last and
// so sees the new value.
void QV_TagTrigger_Owner_Marbix::Update_StateValue(MARBIX_TRIGGER_REG trg) {
  const std::vector<Act*> acts = Find_Trigger(ToInt(trg));
  buff_value->Remove_Arg(trg);
  if (ToInt(trg) > 0) {
    const bool fb = QV_TagTrigger_Act_Marbix::Check_float(trg);
    for (Act* a : acts) {
      auto* m = dynamic_cast<QV_TagTrigger_Act_Marbix*>(a);
      if (!m) continue;
      if (fb) buff_value->Add_State_Value_Float(trg, m->Get_State_Value_Float(trg));
      else buff_value->Add_State_Value_Int(trg, m->Get_State_Value_Int(trg));
    }
  }
  if (!QV_SFW_Global::MAIN_HOST) buff_value->Log();
  if (func_Update_Act) func_Update_Act(trg);
}

void QV_TagTrigger_Owner_Marbix::Update(int32_t ms) {
  // Each act once, in first-seen order, with its local id when the pass began. An owner holds a
  // few acts: a look through the list is the membership test.
  std::vector<std::pair<Act*, int32_t>> lt;
  // The buffer leaves the member for the length of the pass, so a nested Update fills a list of
  // its own. Walking this list also lets act timers change both dictionaries.
  lt.swap(update_buf_);
  lt.clear();
  auto add = [&lt](Act* a) {
    for (const auto& e : lt)
      if (e.first == a) return;
    lt.emplace_back(a, a->localID);
  };
  for (const auto& [a, targets] : dic_act_OtherObj) add(a);
  for (const auto& [name, hs] : dic_type_act)
    for (Act* a : hs) add(a);
  for (const auto& [a, id] : lt) {
    // A timer of an earlier act can remove this one (or the whole unit) during the pass.
    if (!Holds_Act(a, id, 0)) continue;
    if (auto* m = dynamic_cast<QV_TagTrigger_Act_Marbix*>(a)) m->Update(ms);
  }
  update_buf_.swap(lt);
  Update_Time(ms);
}

void QV_TagTrigger_Owner_Marbix::ExecFunc(const QV_TagTrigger_Util_ScriptRow_Marbix* row_func,
                                          const QV_CallArgs& params_arg, MARBIX_TRIGGER_REG trg) {
  if (!row_func) return;
  const std::vector<Act*> acts = Find_Trigger(ToInt(trg));
  // The calling act waits on this point only where it was placed: nothing here runs it.
  if (acts.empty() && !params_arg.empty()) {
    QV_SFW_Global::LogMsg(false, "Warning : OnTrigger : no act at " + std::string(SF_EnumName(trg)) + " : " +
                                     row_func->func_name);
    return;
  }
  // Ids are taken before any function runs: a removed act can return from its pool at the same
  // address, and then localID tells the two lives apart.
  std::vector<int32_t> ids;
  ids.reserve(acts.size());
  for (Act* a : acts) ids.push_back(a->localID);
  for (size_t i = 0; i < acts.size(); ++i) {
    // A function that changed or removed the unit has taken the later acts with it.
    if (!Holds_Act(acts[i], ids[i], ToInt(trg))) continue;
    if (auto* m = dynamic_cast<QV_TagTrigger_Act_Marbix*>(acts[i]))
      m->ExecFunc_Self(row_func->func_name, params_arg, trg);
  }
}

std::vector<QV_TagTrigger_Owner*> QV_TagTrigger_Owner_Marbix::Reg_Act_Other_List(
    MARBIX_TRIGGER_REG trg_other, QV_TagTrigger_Owner_Marbix* owner_Marbix, const std::vector<QV_TagTrigger_Owner*>& lt,
    QV_TagTrigger_Act_Marbix* act, int32_t end_timer, const QV_SFWU_FloatBase* arg_per_func) {
  std::vector<QV_TagTrigger_Owner*> out;
  if (!owner_Marbix || !act) return out;
  // Without a positive chance every non-null target is taken. Otherwise each draws its own roll,
  // in list order: with 30, a roll of 30 places the act and 31 skips the target. If no random
  // source can be reached, the act is placed without a roll.
  const bool chance = arg_per_func && arg_per_func->GetSrcVal() > 0;
  for (QV_TagTrigger_Owner* tar : lt) {
    if (!tar) continue;
    if (chance) {
      QV_SFWU_RandomBase* r = owner_Marbix->logic && owner_Marbix->logic->par_inst
                                  ? owner_Marbix->logic->par_inst->qv_SFWU_RandomBase.get()
                                  : nullptr;
      if (r && r->Range_Percent() > *arg_per_func) continue;
    }
    owner_Marbix->Reg_Act_Other(act, tar, end_timer);
    out.push_back(tar);
    // Comes after the placement, so that the target's Find_Trigger can already count the new act.
    if (ToInt(trg_other) > 0)
      if (auto* m = dynamic_cast<QV_TagTrigger_Owner_Marbix*>(tar)) m->Update_StateValue(trg_other);
  }
  return out;
}

QV_TagTrigger_Act_Marbix* QV_TagTrigger_Owner_Marbix::Get_FuncArg(const QV_CallArgs& param_arg) {
  return QV_ArgObj<QV_TagTrigger_Act_Marbix>(param_arg, 0);
}

Marbix_DicArg* QV_TagTrigger_Owner_Marbix::Get_FuncArg_dic_arg(const QV_CallArgs& param_arg) {
  return QV_ArgObj<Marbix_DicArg>(param_arg, 1);
}

void QV_TagTrigger_Owner_Marbix::OnDigest(QV_Digest& d) {
  QV_TagTrigger_Owner::OnDigest(d);
  buff_value->OnDigest(d);
  d.I32(arg_level_idx);
  d.I32(loop_add_eff_obj);
}

void QV_TagTrigger_Owner_Marbix::OnDigest_Ref(QV_Digest& d) const {
  // Both fields are written with or without a player, so the digest keeps the same layout.
  d.I32(-3);
  d.Str(player ? std::string_view(player->debug_str) : std::string_view());
}

bool QV_TagTrigger_Owner_Marbix_Orb::OnReg_Able() const { return par_sf_orb && par_sf_orb->activeInst; }

bool QV_TagTrigger_Owner_Marbix_Enemy::OnReg_Able() const { return enemy && enemy->activeInst; }

void QV_TagTrigger_Owner_Marbix_Orb::OnDigest_Ref(QV_Digest& d) const { SF_BattleDigest::Ref(d, par_sf_orb); }

void QV_TagTrigger_Owner_Marbix_Enemy::OnDigest_Ref(QV_Digest& d) const { SF_BattleDigest::Ref(d, enemy); }
