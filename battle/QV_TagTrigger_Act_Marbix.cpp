#include "battle/QV_TagTrigger_Act_Marbix.h"

#include <exception>

#include "battle/Marbix_SkillData.h"
#include "battle/QV_TagTrigger_Owner_Marbix.h"
#include "battle/SF_BattleDigest.h"
#include "syncframe/QV_SC_Pool_Inst.h"
#include "syncframe/QV_SFW_Global.h"

void QV_TagTrigger_Act_Marbix::OnStart() {
  QV_TagTrigger_ActBase::OnStart();
  logic = nullptr;
  row_trigger = row_target = row_func = nullptr;
  dic_arg_row = std::make_shared<std::map<std::string, const Row*>>();
  marbix_GameBuffValue->Clear();
  owner_Marbix = nullptr;
  ref_act = ref_act_src = nullptr;
  Init();
}

void QV_TagTrigger_Act_Marbix::Init() {
  dic_self_temp_arg.clear();
  timer_active->Clear();
  timer_duration->Clear();
  active_state = false;
}

void QV_TagTrigger_Act_Marbix::OnReg(QV_TagTrigger_Owner* _owner, bool other) {
  (void)other;
  owner_Marbix = dynamic_cast<QV_TagTrigger_Owner_Marbix*>(_owner);
}

void QV_TagTrigger_Act_Marbix::OnRemove(QV_TagTrigger_Owner* _owner) {
  (void)_owner;
  Init();
  if (pool_inst) pool_inst->EndReturn_Inst(this);
}

void QV_TagTrigger_Act_Marbix::OnRemove_ActBase() {
  timer_active->Clear();
  timer_duration->Clear();
}

void QV_TagTrigger_Act_Marbix::Copy(const QV_TagTrigger_Act_Marbix& src) {
  hs_Trigger = src.hs_Trigger;
  reg_name = src.reg_name;
  row_trigger = src.row_trigger;
  row_target = src.row_target;
  row_func = src.row_func;
  dic_arg_row = src.dic_arg_row;
  owner = src.owner;
  owner_Marbix = src.owner_Marbix;
}

bool QV_TagTrigger_Act_Marbix::Check_GameMode(int32_t mode) const {
  if (!row_trigger || !row_trigger->csv_Skill_Arg) return false;
  return row_trigger->csv_Skill_Arg->game_mode == std::to_string(mode);
}

void QV_TagTrigger_Act_Marbix::Set_State_Value_Int(MARBIX_TRIGGER_REG trg_find, int32_t val) {
  Add_Trigger(ToInt(trg_find));
  marbix_GameBuffValue->Set_State_Value_Int(trg_find, val);
}

void QV_TagTrigger_Act_Marbix::Add_State_Value_Int(MARBIX_TRIGGER_REG trg_find, int32_t val) {
  Add_Trigger(ToInt(trg_find));
  marbix_GameBuffValue->Add_State_Value_Int(trg_find, val);
}

void QV_TagTrigger_Act_Marbix::Set_State_Value_Float(MARBIX_TRIGGER_REG trg_find, const QV_SFWU_FloatBase& val) {
  Add_Trigger(ToInt(trg_find));
  marbix_GameBuffValue->Set_State_Value_Float(trg_find, val);
}

void QV_TagTrigger_Act_Marbix::Add_State_Value_Float(MARBIX_TRIGGER_REG trg_find, const QV_SFWU_FloatBase& val) {
  Add_Trigger(ToInt(trg_find));
  marbix_GameBuffValue->Add_State_Value_Float(trg_find, val);
}

int32_t QV_TagTrigger_Act_Marbix::Get_State_Value_Int(MARBIX_TRIGGER_REG trg_find) const {
  return marbix_GameBuffValue->Get_State_Value_Int(trg_find);
}

QV_SFWU_Float_ByInt QV_TagTrigger_Act_Marbix::Get_State_Value_Float(MARBIX_TRIGGER_REG trg_find) const {
  return marbix_GameBuffValue->Get_State_Value_Float(trg_find);
}

bool QV_TagTrigger_Act_Marbix::Check_float(MARBIX_TRIGGER_REG trg_state) {
  using T = MARBIX_TRIGGER_REG;
  switch (trg_state) {
    case T::damage_fix:
    case T::state_damage_fix:
    case T::state_move_speed:
    case T::state_atk:
    case T::state_atk_speed:
    case T::state_cri_per:
    case T::state_cri_fix:
    case T::state_one_kill:
    case T::state_fire_splash_range:
      return true;
    default:
      return false;
  }
}

void QV_TagTrigger_Act_Marbix::Update(int32_t ms) {
  timer_active->Update(ms);
  timer_duration->Update(ms);
}

void QV_TagTrigger_Act_Marbix::ExecFunc_Self(const std::string& func, const QV_CallArgs& params_arg,
                                             MARBIX_TRIGGER_REG trg) {
  (void)trg;
  if (QV_SFW_Global::DEBUG_LOG) QV_SFW_Global::LogMsg(false, "Trigger ExecFunc_Self : " + func);
  try {
    if (!InvokeByName(func, params_arg)) QV_SFW_Global::LogMsg(true, "Not Found CallFuncStr : " + func);
  } catch (const std::exception& e) {
    QV_SFW_Global::LogMsg(false, std::string("Warning: ExecFunc_Self : ") + e.what());
  }
}

// The store and both timers follow the act's snapshots, and so do the trigger set and the
// placement point, which skill functions change while the act lives.
bool QV_TagTrigger_Act_Marbix::Save_Snap() {
  QV_SC_BaseObj::Save_Snap();
  marbix_GameBuffValue->Save_Snap();
  timer_active->Save_Snap();
  timer_duration->Save_Snap();
  return true;
}

bool QV_TagTrigger_Act_Marbix::RollBack_Snap() {
  QV_SC_BaseObj::RollBack_Snap();
  marbix_GameBuffValue->RollBack_Snap();
  timer_active->RollBack_Snap();
  timer_duration->RollBack_Snap();
  return true;
}

void QV_TagTrigger_Act_Marbix::Copy_Snap(QV_SC_BaseObj* t) {
  QV_TagTrigger_ActBase::Copy_Snap(t);
  auto* o = static_cast<QV_TagTrigger_Act_Marbix*>(t);
  Copy(*o);
  other_trigger = o->other_trigger;
  active_state = o->active_state;
  ref_act = o->ref_act;
  ref_act_src = o->ref_act_src;
  dic_self_temp_arg = o->dic_self_temp_arg;
}

void QV_TagTrigger_Act_Marbix::OnDigest(QV_Digest& d) {
  QV_TagTrigger_ActBase::OnDigest(d);
  d.Bool(active_state);
  marbix_GameBuffValue->OnDigest(d);
  SF_BattleDigest::Timer(d, *timer_active);
  SF_BattleDigest::Timer(d, *timer_duration);
  SF_BattleDigest::Ref(d, ref_act);
  SF_BattleDigest::Ref(d, ref_act_src);
  d.U64(dic_self_temp_arg.size());
  for (const auto& [k, v] : dic_self_temp_arg) {
    d.Str(k);
    d.I32(static_cast<int32_t>(v.index()));
    if (const int32_t* i = std::get_if<int32_t>(&v)) d.I32(*i);
    if (const auto* f = std::get_if<QV_SFWU_Float_ByInt>(&v)) d.I64(f->GetSrcVal());
  }
}
