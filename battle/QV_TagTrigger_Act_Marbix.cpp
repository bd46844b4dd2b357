/*
 * Runs one skill behaviour, from its table rows to its effect on the owner. Add_ScriptRow and
 * Align_Act build an act from rows, Set_RefAct makes a pooled act a copy of such an act, and OnReg
 * starts its timers. A raised trigger goes through OnTrigger to the owner's ExecFunc, while init
 * and the repeat timer call the row's function by name. State values are stored in the act and
 * take effect when the owner runs Update_StateValue. New state must be handled in OnStart,
 * Copy_Snap and OnDigest alike, or pooling, rollback and digests will disagree.
 */
#include "battle/QV_TagTrigger_Act_Marbix.h"

#include <exception>

#include "battle/Marbix_SkillData.h"
#include "battle/Marbix_TriggerMng.h"
#include "battle/QV_TagTrigger_Owner_Marbix.h"
#include "battle/SF_MarbixLogicFrame.h"
#include "battle/SF_Area_StageGround.h"
#include "battle/SF_BattleDigest.h"
#include "battle/SF_PlayerStage.h"
#include "battle/SF_Unit_Enemy.h"
#include "syncframe/QV_SC_Pool_Inst.h"
#include "syncframe/QV_SFW_Global.h"
#include "syncframe/QV_SFW_Inst.h"
#include "syncframe/QV_SFWU_RandomBase.h"

void QV_TagTrigger_Act_Marbix::OnStart() {
  QV_TagTrigger_ActBase::OnStart();
  logic = nullptr;
  row_trigger = row_target = row_func = nullptr;
  dic_arg_row.reset();
  // Tested through get() because the store and the timers may not be made yet, and an act without
  // them has nothing to reset.
  if (auto* b = marbix_GameBuffValue.get()) b->Clear();
  owner_Marbix = nullptr;
  ref_act = ref_act_src = nullptr;
  Init();
  // Emptying a timer list keeps its play flag; a new life from the pool starts with both stopped.
  if (auto* t = timer_active.get()) t->Stop_Play();
  if (auto* t = timer_duration.get()) t->Stop_Play();
}

// Shared by OnStart and OnRemove. It leaves the rows, owner, triggers and act links standing;
// those are dropped only when the next life starts.
void QV_TagTrigger_Act_Marbix::Init() {
  dic_self_temp_arg.clear();
  if (auto* t = timer_active.get()) t->Clear();
  if (auto* t = timer_duration.get()) t->Clear();
  active_state = false;
}

const QV_CallTable& QV_TagTrigger_Act_Marbix::CallTable() {
  using A = QV_TagTrigger_Act_Marbix;
  static const QV_CallTable t = [] {
    // The keys are the function names that tables and timers use, so renaming one breaks the rows
    // that name it: ExecFunc_Self logs a name it cannot find and does nothing. The table is built
    // once and extends the one of QV_SC_BaseObj.
    QV_CallTable c(&QV_SC_BaseObj::CallTable());
    c.Method<A>("ExecRepeat", &A::ExecRepeat)
        .Method<A>("state_value", &A::state_value)
        .Method<A>("state_timer", &A::state_timer)
        .Method<A>("state_other_value", &A::state_other_value)
        .Method<A>("add_eff_obj", &A::add_eff_obj)
        .Method<A>("create_enemy_obj", &A::create_enemy_obj)
        .Method<A>("Wait_Remove", &A::Wait_Remove)
        .Method<A>("Wait_Remove_Other", &A::Wait_Remove_Other)
        .Method<A>("Wait_Remove_Arg_State_Trg", &A::Wait_Remove_Arg_State_Trg);
    return c;
  }();
  return t;
}

void QV_TagTrigger_Act_Marbix::OnReg(QV_TagTrigger_Owner* _owner, bool other) {
  owner_Marbix = dynamic_cast<QV_TagTrigger_Owner_Marbix*>(_owner);
  // An act registered as other only gets its typed owner here; no timer starts and no init
  // function runs.
  if (!other) OnReg_Default(ref_act ? ref_act.Get() : this);
}

void QV_TagTrigger_Act_Marbix::OnReg_Default(QV_TagTrigger_Act_Marbix* act) {
  if (!act || !act->row_trigger || !act->row_func) return;
  // Read from the given act, which is the referenced one if there is any; the triggers and the
  // period below come from this act. A missing argument gives 0, and then no removal timer is set.
  const int32_t ms = act->Get_ArgInt("arg_duration", 0, false);
  if (ms > 0) SetTimer_Remove(ms);
  // The init function runs at once, before the timer is set, so its effect does not wait for the
  // first period.
  if (Find_Trigger(ToInt(MARBIX_TRIGGER_REG::init)) && row_func) ExecFunc_Self(row_func->func_name, {}, MARBIX_TRIGGER_REG::None);
  const bool once = Find_Trigger(ToInt(MARBIX_TRIGGER_REG::timer_once));
  if (!once && !Find_Trigger(ToInt(MARBIX_TRIGGER_REG::timer))) return;
  int32_t period = 0;
  int32_t sec = 0;
  // The trigger row's second argument, in whole seconds, wins: "3" gives 3000 ms. Otherwise
  // arg_time is used, which the row conversion has already turned into milliseconds.
  if (row_trigger && Row::TryParseInt32(row_trigger->Get_Arg(1), sec)) period = QV_SFWU_IntOps::Mul32(sec, 1000);
  if (period <= 0) period = Get_ArgInt("arg_time", 0, false);
  if (period <= 0) {
    QV_SFW_Global::LogMsg(true, "error 타이머 인자 없음 ");
    if (row_trigger && row_trigger->csv_Skill_Arg) QV_SFW_Global::LogMsg(true, row_trigger->csv_Skill_Arg->Log());
    return;
  }
  // With both timer triggers set, timer_once wins and the function is not repeated.
  SetTimer(period, !once);
}

void QV_TagTrigger_Act_Marbix::OnInit_Set_RefAct() {
  if (!ref_act) return;
  // The name joins the source act's name and its effect argument, the same key add_eff_obj counts
  // to limit duplicates.
  reg_name = ref_act->Get_RegName_eff_obj();
  MARBIX_TRIGGER_REG reg;
  if (ref_act->Get_Arg_TRIGGER_REG(reg)) Add_Trigger(ToInt(reg));
}

void QV_TagTrigger_Act_Marbix::Set_RefAct(QV_TagTrigger_Act_Marbix* act) {
  ref_act = act;
  // Copy comes first because it also brings the source's reg_name and triggers; OnInit_Set_RefAct
  // then replaces the name and adds the state trigger. The other way round, the copy would undo
  // both.
  if (act) Copy(*act);
  OnInit_Set_RefAct();
}

bool QV_TagTrigger_Act_Marbix::Get_Arg_State_Value_Int(MARBIX_TRIGGER_REG trg_find, int32_t& val) {
  // False means the act lacks the trigger, and val is untouched. True with 0 is possible: the
  // trigger is there but the argument named after it is not.
  if (!Find_Trigger(ToInt(trg_find))) return false;
  val = Get_ArgInt(std::string(SF_EnumName(trg_find)), 0, false);
  return true;
}

bool QV_TagTrigger_Act_Marbix::Get_Arg_State_Value_Float(MARBIX_TRIGGER_REG trg_find, QV_SFWU_Float_ByInt& fb) {
  if (!Find_Trigger(ToInt(trg_find))) return false;
  fb = Get_ArgFloat(std::string(SF_EnumName(trg_find)), 0, false);
  return true;
}

// ---- building from the tables

void QV_TagTrigger_Act_Marbix::Add_ScriptRow(Row* scr) {
  if (!scr) return;
  // Must come before the tests below: they read the arguments this loads, and each also stores the
  // first argument in the row.
  scr->Align_Arg();
  if (scr->IsTrigger()) {
    row_trigger = scr;
    if (ToInt(scr->event_trigger) > 0) Add_Trigger(ToInt(scr->event_trigger));
  } else if (scr->IsTarget()) {
    row_target = scr;
  } else if (scr->IsFunc()) {
    row_func = scr;
  } else {
    // Rows of other kinds are filed by name, and a later row of the same name replaces the earlier
    // one. Copied acts share this map, so a row added afterwards shows up in them too.
    if (!dic_arg_row) dic_arg_row = std::make_shared<std::map<std::string, const Row*>>();
    (*dic_arg_row)[scr->Arg_Name()] = scr;
  }
}

void QV_TagTrigger_Act_Marbix::Align_Act() {
  if (row_trigger && row_func) {
    // Parses the text again because this parser also takes a number in place of a name. Adding an
    // id the set already has changes nothing.
    const MARBIX_TRIGGER_REG t = Parse_MARBIX_TRIGGER_REG(row_trigger->Get_Arg(0));
    if (ToInt(t) > 0) Add_Trigger(ToInt(t));
    else if (!QV_SFW_Global::MAIN_HOST && row_trigger->csv_Skill_Arg) row_trigger->csv_Skill_Arg->Log();
  }
  // This argument can name one more trigger for the act to react to, besides that of the trigger
  // row.
  if (const Row* r = Find_Arg("arg_state_name_trg")) {
    const MARBIX_TRIGGER_REG t = Parse_MARBIX_TRIGGER_REG(r->Get_Arg(0));
    if (ToInt(t) > 0) Add_Trigger(ToInt(t));
  }
}

// ---- arguments

const QV_TagTrigger_Act_Marbix::Row* QV_TagTrigger_Act_Marbix::Find_Arg(const std::string& str) const {
  if (!dic_arg_row) return nullptr;
  auto it = dic_arg_row->find(str);
  return it == dic_arg_row->end() ? nullptr : it->second;
}

std::string QV_TagTrigger_Act_Marbix::Get_Arg(const std::string& str, int32_t idx) const {
  const Row* r = Find_Arg(str);
  return r ? r->Get_Arg(idx) : std::string();
}

int32_t QV_TagTrigger_Act_Marbix::Get_ArgInt(const std::string& str, int32_t idx, bool use_idx) const {
  const Row* r = Find_Arg(str);
  // A missing argument is a silent 0, so optional arguments need no check by the caller; one that
  // exists but has no integer list is logged.
  if (!r) return 0;
  if (!use_idx) {
    if (!r->lt_arg_int) {
      QV_SFW_Global::LogMsg(true, "No Args : " + str);
      return 0;
    }
    const int32_t lv = owner_Marbix ? owner_Marbix->arg_level_idx : -1;
    const size_t n = r->lt_arg_int->size();
    // The owner's level picks the value when the list has several: with 10, 20, 30, level index 2
    // gives 30. With a single value, or a level outside the list, the idx passed in is used.
    if (n > 1 && lv >= 0 && static_cast<size_t>(lv) < n) idx = lv;
  }
  return r->Get_ArgInt(idx);
}

QV_SFWU_Float_ByInt QV_TagTrigger_Act_Marbix::Get_ArgFloat(const std::string& str, int32_t idx, bool use_idx) const {
  const Row* r = Find_Arg(str);
  if (!r) return QV_SFWU_Float_ByInt();
  if (!use_idx) {
    if (!r->lt_arg_float) {
      QV_SFW_Global::LogMsg(true, "No Args : " + str);
      return QV_SFWU_Float_ByInt();
    }
    const int32_t lv = owner_Marbix ? owner_Marbix->arg_level_idx : -1;
    const size_t n = r->lt_arg_float->size();
    // Same level rule as in Get_ArgInt.
    if (n > 1 && lv >= 0 && static_cast<size_t>(lv) < n) idx = lv;
  }
  return r->Get_ArgFloat(idx);
}

MARBIX_TRIGGER_REG QV_TagTrigger_Act_Marbix::Parse_MARBIX_TRIGGER_REG(const std::string& str) {
  if (str.empty()) return MARBIX_TRIGGER_REG::None;
  MARBIX_TRIGGER_REG t = MARBIX_TRIGGER_REG::None;
  if (SF_TryParseEnum(str, t)) return t;
  int32_t n = 0;
  const auto count = static_cast<int32_t>(SF_EnumNames<MARBIX_TRIGGER_REG>::names.size());
  // A number is taken only from 1 up to the last name's index, so the cast cannot yield a value
  // beyond the names: with 40 names "39" is accepted and "40" gives None.
  if (Row::TryParseInt32(str, n) && n > 0 && n < count) return static_cast<MARBIX_TRIGGER_REG>(n);
  return MARBIX_TRIGGER_REG::None;
}

MARBIX_TRIGGER_REG QV_TagTrigger_Act_Marbix::Get_Arg_Trg_arg_state() const {
  return Parse_MARBIX_TRIGGER_REG(Get_Arg("arg_state", 0));
}

std::vector<MARBIX_TRIGGER_REG> QV_TagTrigger_Act_Marbix::Get_Arg_Trg_arg_state_List() const {
  std::vector<MARBIX_TRIGGER_REG> out;
  if (const Row* r = Find_Arg("arg_state"))
    for (const std::string& a : r->lt_arg) out.push_back(Parse_MARBIX_TRIGGER_REG(a));
  // Unreadable entries stay in the list as None, so its length matches the row's.
  return out;
}

bool QV_TagTrigger_Act_Marbix::Get_Arg_TRIGGER_REG(MARBIX_TRIGGER_REG& reg) const {
  const std::string s = Get_Arg("arg_state", 0);
  // An absent state is normal and not logged; a text that cannot be read is logged and also gives
  // false.
  if (s.empty()) return false;
  if (SF_TryParseEnum(s, reg, true)) return true;
  QV_SFW_Global::LogMsg(true, "Get_Arg_TRIGGER_REG : " + s);
  return false;
}

std::vector<QV_TagTrigger_Owner*> QV_TagTrigger_Act_Marbix::Get_Targets(const Marbix_DicArg* dic_arg,
                                                                        const std::string& row_arg_name) {
  if (!row_arg_name.empty()) {
    const Row* r = Find_Arg(row_arg_name);
    if (!r) {
      // A row asked for by name must exist: the result is then empty, with no fallback to the
      // target row.
      QV_SFW_Global::LogMsg(true, "Not Found : row_arg_name : " + row_arg_name);
      return {};
    }
    return Marbix_TriggerMng::Get_Targets(this, r, dic_arg);
  }
  if (row_target) return Marbix_TriggerMng::Get_Targets(this, row_target, dic_arg);
  // Without a target row the act aims at its own owner; the list then has one entry even if owner
  // is null.
  return {owner};
}

Marbix_DicArg* QV_TagTrigger_Act_Marbix::Get_dic_arg_By_args(const QV_CallArgs& params_arg) {
  // Slot 1 is the event dictionary and slot 0 the act, in the order ExecFunc packs them.
  return QV_ArgObj<Marbix_DicArg>(params_arg, 1);
}

bool QV_TagTrigger_Act_Marbix::Percent_Succ_Arg(const std::string& str) {
  QV_SFWU_RandomBase* r = logic && logic->par_inst ? logic->par_inst->qv_SFWU_RandomBase.get() : nullptr;
  if (!r) return false;
  // Draws from the battle's own generator, once per call even when the argument is missing, so
  // adding or skipping a call shifts the later draws. A chance equal to the draw succeeds.
  return Get_ArgFloat(str, 0, false) >= r->Range_Percent();
}

const Marbix_ArgVal* QV_TagTrigger_Act_Marbix::Get_Self_Temp_Arg(const std::string& str) const {
  auto it = dic_self_temp_arg.find(str);
  return it == dic_self_temp_arg.end() ? nullptr : &it->second;
}

int32_t QV_TagTrigger_Act_Marbix::Get_Self_Temp_ArgInt(const std::string& str) const {
  const Marbix_ArgVal* v = Get_Self_Temp_Arg(str);
  const int32_t* i = v ? std::get_if<int32_t>(v) : nullptr;
  // A value stored as another type reads as 0, just like a missing one.
  return i ? *i : 0;
}

// ---- timers and running

void QV_TagTrigger_Act_Marbix::SetTimer(int32_t ms, const std::string& func, bool repeat) {
  if (ms <= 0) return;
  // Cleared first so that one active timer exists at a time. A period of 0 or less returned above
  // and leaves a running timer alone.
  timer_active->Clear();
  timer_active->Add(this, func, ms, repeat, true);
}

void QV_TagTrigger_Act_Marbix::SetTimer_Remove(int32_t ms, const std::string& func) {
  if (ms <= 0) return;
  // A new end time replaces the old one instead of adding a second.
  timer_duration->Clear();
  timer_duration->Add(this, func, ms, false, true);
}

void QV_TagTrigger_Act_Marbix::OnTrigger(int32_t trigger, Marbix_DicArg* dic_arg) {
  try {
    ExecFunc(static_cast<MARBIX_TRIGGER_REG>(trigger), dic_arg);
  } catch (const std::exception& e) {
    // An exception in a skill function stops here, so the caller goes on with its other acts; what
    // the function had already changed stays.
    QV_SFW_Global::LogMsg(false, std::string("Warning : OnTrigger : ") + e.what());
  }
}

void QV_TagTrigger_Act_Marbix::ExecFunc(MARBIX_TRIGGER_REG trg, Marbix_DicArg* dic_arg) {
  if (!owner_Marbix) return;
  const QV_CallArgs args{static_cast<QV_Object*>(this), static_cast<QV_Object*>(dic_arg)};
  // Runs through the owner instead of directly, with the act in slot 0 and the event dictionary in
  // slot 1.
  owner_Marbix->ExecFunc(row_func, args, trg);
}

void QV_TagTrigger_Act_Marbix::ExecRepeat(const QV_CallArgs& args) {
  (void)args;
  // A timer has no event, so the function runs with empty arguments.
  if (row_func) ExecFunc_Self(row_func->func_name, {}, MARBIX_TRIGGER_REG::None);
}

// ---- names

std::string QV_TagTrigger_Act_Marbix::GetRegName() const {
  // An act made from another one answers with that act's name, so an effect is traced back to the
  // skill behind it.
  if (ref_act) return ref_act->reg_name;
  if (ref_act_src) return ref_act_src->reg_name;
  return reg_name;
}

std::string QV_TagTrigger_Act_Marbix::GetFuncName() const {
  // Unlike GetRegName, the act's own row is asked first and the linked acts only after it.
  if (row_func) return row_func->func_name;
  if (ref_act && ref_act->row_func) return ref_act->row_func->func_name;
  if (ref_act_src && ref_act_src->row_func) return ref_act_src->row_func->func_name;
  return std::string();
}

std::string QV_TagTrigger_Act_Marbix::Get_RegName_eff_obj() const {
  const QV_TagTrigger_Act_Marbix* src = ref_act_src ? ref_act_src.Get() : this;
  // Joined without a separator: source "a" with effect "b" gives "ab".
  return src->reg_name + src->Get_Arg_eff_obj();
}

// ---- table functions

std::optional<QV_SFWU_Float_ByInt> QV_TagTrigger_Act_Marbix::Set_State_Value_ByTrigger(MARBIX_TRIGGER_REG trg_state,
                                                                                      int32_t& val_i) {
  if (ToInt(trg_state) <= 0) return std::nullopt;
  // The kind of state decides the argument: fraction states read arg_per and return the fraction,
  // the others read arg_num into val_i and return nothing. Callers preset val_i to 0, because it
  // is not written on the other paths.
  if (Check_float(trg_state)) {
    const QV_SFWU_Float_ByInt fb = Get_ArgFloat("arg_per", 0, false);
    Set_State_Value_Float(trg_state, fb);
    return fb;
  }
  val_i = Get_ArgInt("arg_num", 0, false);
  Set_State_Value_Int(trg_state, val_i);
  if (QV_SFW_Global::DEBUG_LOG)
    QV_SFW_Global::LogMsg(false, "Set_State_Value_ByTrigger  Set_State_Value_Int  fix : " +
                                     std::string(SF_EnumName(trg_state)) + " : " + std::to_string(val_i));
  return std::nullopt;
}

MARBIX_TRIGGER_REG QV_TagTrigger_Act_Marbix::Add_Trigger_ArgState(const QV_CallArgs& args) {
  (void)args;
  const MARBIX_TRIGGER_REG trg = Get_Arg_Trg_arg_state();
  int32_t val_i = 0;
  std::optional<QV_SFWU_Float_ByInt> val_fb = Set_State_Value_ByTrigger(trg, val_i);
  Add_Trigger(ToInt(trg));
  if (owner_Marbix) {
    // The value is stored and the trigger added before the owner registers the act, and
    // Update_StateValue comes last, so the owner's new total can include this act.
    owner_Marbix->regTrigger_Act(this, 0);
    owner_Marbix->Update_StateValue(trg);
  }
  Marbix_TriggerMng::Call_Notice_Normal_Simple(this, owner, trg, val_i, val_fb);
  return trg;
}

void QV_TagTrigger_Act_Marbix::state_timer(const QV_CallArgs& args) {
  Add_Trigger_ArgState(args);
  const int32_t ms = Get_ArgInt("arg_duration_state_timer", 0, false);
  // Without this argument no end is scheduled here and the state stays on.
  if (ms > 0) SetTimer_Remove_Arg_State_Trg(ms);
}

void QV_TagTrigger_Act_Marbix::Reg_Act_Other_All_Target(QV_TagTrigger_Act_Marbix* act, const QV_CallArgs& args) {
  if (!act) act = this;
  try {
    if (!owner_Marbix) return;
    // Earlier placements of this act are taken back first, so using the skill again replaces them
    // instead of stacking.
    owner_Marbix->Remove_Act_Other(act, false);
    const std::vector<QV_TagTrigger_Owner*> targets = act->Get_Targets(Get_dic_arg_By_args(args), "arg_target");
    const MARBIX_TRIGGER_REG trg = act->Get_Arg_Trg_arg_state();
    // Set before the act is placed, so it already carries the state it brings when the targets
    // receive it.
    act->other_trigger = ToInt(trg);
    int32_t val_i = 0;
    // The value is read from and stored in this act, while targets, state, chance and durations
    // come from the act passed in.
    std::optional<QV_SFWU_Float_ByInt> val_fb = Set_State_Value_ByTrigger(trg, val_i);
    const int32_t end_timer = act->Get_ArgInt("arg_duration_other", 0, false);
    const QV_SFWU_Float_ByInt chance = act->Get_ArgFloat("arg_per_func", 0, false);
    const std::vector<QV_TagTrigger_Owner*> placed =
        QV_TagTrigger_Owner_Marbix::Reg_Act_Other_List(trg, owner_Marbix, targets, act, end_timer, &chance);
    const int32_t ms = act->Get_ArgInt("arg_duration_state_timer", 0, false);
    if (ms > 0) act->SetTimer_Remove_Other(ms);
    if (!QV_SFW_Global::MAIN_HOST) {
      _MARBIX_TRIGGER_NOTICE n;
      n.act = this;
      for (QV_TagTrigger_Owner* o : placed) {
        (void)o;
        n.Add_Inst(owner, trg, val_i, val_fb);
      }
      Marbix_TriggerMng::Call_Notice_Normal(&n);
    }
  } catch (const std::exception& e) {
    QV_SFW_Global::LogMsg(true, e.what());
    QV_SFW_Global::LogMsg(true, "Reg_Act_Other_All_Target");
    QV_SFW_Global::LogMsg(true, GetRegName());
  }
}

void QV_TagTrigger_Act_Marbix::add_eff_obj(const QV_CallArgs& param_arg) {
  // Registering an effect can run its init function at once, and that could ask for another effect
  // on the same owner. The flag turns such nested calls away.
  if (!owner_Marbix || owner_Marbix->loop_add_eff_obj > 0) return;
  QV_TagTrigger_Act_Marbix* act = QV_TagTrigger_Owner_Marbix::Get_FuncArg(param_arg);
  if (!act) act = this;
  QV_TagTrigger_Act_Marbix* eff = nullptr;
  try {
    const std::string name = act->Get_Arg_eff_obj();
    int32_t dupl = act->Get_Arg_eff_obj_dupl();
    // A limit of 0 or a missing one means a single copy. With a limit of 3, a third copy is still
    // made while two exist, and a fourth is refused.
    if (dupl == 0) dupl = 1;
    if (owner_Marbix->Count_Act_Type(act->Get_RegName_eff_obj()) >= dupl) return;
    eff = logic && logic->triggerMng ? logic->triggerMng->inst_eff_obj(name) : nullptr;
    if (!eff) return;
    owner_Marbix->loop_add_eff_obj = 1;
    // An effect made by another effect keeps pointing at the first source, so names and counts
    // stay tied to the original skill.
    eff->ref_act_src = ref_act_src ? ref_act_src.Get() : act;
    eff->Set_RefAct(act);
    owner_Marbix->Reg_Act(eff, false, 0);
    owner_Marbix->loop_add_eff_obj = 0;
  } catch (const std::exception& e) {
    // The guard is released and an object that never reached the owner goes back to its pool.
    owner_Marbix->loop_add_eff_obj = 0;
    if (eff) {
      // Half-registered: taken off the owner (which returns it); never reached it: returned here.
      const bool removed = eff->owner == owner_Marbix && owner_Marbix->Remove_Act(eff);
      // Set_RefAct has already copied an owner, so an equal owner does not prove that registration
      // happened; the result of Remove_Act decides, so the object is not returned to its pool
      // twice.
      if (!removed && eff->pool_inst) eff->pool_inst->EndReturn_Inst(eff);
    }
    QV_SFW_Global::LogMsg(true, e.what());
    QV_SFW_Global::LogMsg(true, "add_eff_obj");
    QV_SFW_Global::LogMsg(true, GetRegName());
  }
}

void QV_TagTrigger_Act_Marbix::create_enemy_obj(const QV_CallArgs& args) {
  (void)args;
  SF_PlayerStage* stage = owner_Marbix ? owner_Marbix->player : nullptr;
  // "other" sends the enemy to the opponent's stage; any other text, or none, keeps it on the
  // owner's stage.
  if (stage && Get_Arg("arg_target", 0) == "other")
    stage = stage->logic ? stage->logic->Get_PlayerStage_Other(stage) : nullptr;
  if (!stage || !stage->stageGround) return;
  SF_Unit_Enemy* enemy = stage->stageGround->InstEnemy("Unit_Enemy_Noraml");
  if (!enemy) return;
  enemy->Add_HP_Per();
  const QV_SFWU_Float_ByInt per = Get_ArgFloat("arg_per_scale_hp", 0, false);
  // A missing argument gives 0, which means no extra scaling, not zero hit points.
  if (per.GetSrcVal() > 0) enemy->Add_HP_Per_User(per);
  const std::string name = Get_Arg("arg_enemy_eff_obj", 0);
  if (!name.empty() && logic && logic->triggerMng) {
    QV_TagTrigger_Act_Marbix* eff = logic->triggerMng->inst_eff_obj(name);
    QV_TagTrigger_Owner_Marbix_Enemy* eo = enemy->trigger_owner_enemy.get();
    if (eff) {
      try {
        eff->OnInit_Set_RefAct();
        eff->ref_act_src = this;
        // ref_act is not set here, so the effect does not take over this act's rows. It is named
        // last, with the plain effect name, after the init step that could have set another.
        eff->reg_name = name;
        eo->Reg_Act(eff, false, 0);
      } catch (const std::exception& e) {
        // As with add_eff_obj: the object is taken off the enemy or goes back to its pool.
        const bool removed = eff->owner == eo && eo->Remove_Act(eff);
        if (!removed && eff->pool_inst) eff->pool_inst->EndReturn_Inst(eff);
        QV_SFW_Global::LogMsg(true, e.what());
        QV_SFW_Global::LogMsg(true, "create_enemy_obj");
        QV_SFW_Global::LogMsg(true, GetRegName());
      }
    }
  }
  // Comes after the scaling and the effect so that it sees their result, and also runs when the
  // effect failed: the enemy then plays without it.
  enemy->Update_Inf();
}

void QV_TagTrigger_Act_Marbix::Wait_Remove(const QV_CallArgs& args) {
  (void)args;
  if (QV_TagTrigger_Owner* o = owner) {
    if (!QV_SFW_Global::MAIN_HOST) {
      _MARBIX_TRIGGER_NOTICE n;
      n.state = 0;
      n.act = this;
      // Sent before the removal, because Remove_Act can end in OnRemove, which resets this act and
      // gives it back to the pool.
      Marbix_TriggerMng::Call_Notice_Normal(&n);
    }
    // Goes through the local pointer and must stay the last step: the act may belong to the pool
    // afterwards.
    o->Remove_Act(this);
  }
}

void QV_TagTrigger_Act_Marbix::Wait_Remove_Other(const QV_CallArgs& args) {
  (void)args;
  // Takes the act off its targets only; it stays with its owner, so the notice can still follow.
  if (owner) owner->Remove_Act_Other(this, false);
  if (!QV_SFW_Global::MAIN_HOST) {
    _MARBIX_TRIGGER_NOTICE n;
    n.state = 0;
    n.act = this;
    Marbix_TriggerMng::Call_Notice_Normal(&n);
  }
}

void QV_TagTrigger_Act_Marbix::Wait_Remove_Arg_State_Trg(const QV_CallArgs& args) {
  (void)args;
  Remove_Arg_State_Trg();
}

void QV_TagTrigger_Act_Marbix::Remove_Arg_State_Trg() {
  if (!owner_Marbix) return;
  for (MARBIX_TRIGGER_REG t : Get_Arg_Trg_arg_state_List()) {
    // The trigger goes first, then the owner recomputes; in the other order the total would still
    // count this act. The act itself stays registered.
    owner_Marbix->removeTrigger_Act_Trg(this, ToInt(t));
    owner_Marbix->Update_StateValue(t);
  }
}

void QV_TagTrigger_Act_Marbix::OnRemove(QV_TagTrigger_Owner* _owner) {
  (void)_owner;
  Init();
  // Last step: after this the object may be handed out again, so nothing may use it as this act.
  if (pool_inst) pool_inst->EndReturn_Inst(this);
}

void QV_TagTrigger_Act_Marbix::OnRemove_ActBase() {
  if (auto* t = timer_active.get()) t->Clear();
  if (auto* t = timer_duration.get()) t->Clear();
}

void QV_TagTrigger_Act_Marbix::Copy(const QV_TagTrigger_Act_Marbix& src) {
  // Used by both Set_RefAct and Copy_Snap, so a field added here affects new effects as well as
  // rollback. The trigger set is copied by value, the rows are shared, and timers, stored values
  // and act links are left out.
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
  // Compared as text, so "1" matches mode 1 but "01" does not.
  return row_trigger->csv_Skill_Arg->game_mode == std::to_string(mode);
}

void QV_TagTrigger_Act_Marbix::Set_State_Value_Int(MARBIX_TRIGGER_REG trg_find, int32_t val) {
  // A stored value always comes with its trigger, so lookups by trigger find acts that hold one.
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
  const Marbix_GameBuffValue* b = marbix_GameBuffValue.get();
  // Reading does not require the store: without one the value is 0.
  return b ? b->Get_State_Value_Int(trg_find) : 0;
}

QV_SFWU_Float_ByInt QV_TagTrigger_Act_Marbix::Get_State_Value_Float(MARBIX_TRIGGER_REG trg_find) const {
  const Marbix_GameBuffValue* b = marbix_GameBuffValue.get();
  return b ? b->Get_State_Value_Float(trg_find) : QV_SFWU_Float_ByInt();
}

bool QV_TagTrigger_Act_Marbix::Check_float(MARBIX_TRIGGER_REG trg_state) {
  using T = MARBIX_TRIGGER_REG;
  // Lists the states kept as fractions, damage_fix among them despite its name. A new fraction
  // state must be added here, otherwise Set_State_Value_ByTrigger reads arg_num and stores an
  // integer.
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
  // The active timer goes first, so a run due in the same tick as the removal still takes place.
  if (auto* t = timer_active.get()) t->Update(ms);
  if (auto* t = timer_duration.get()) t->Update(ms);
}

void QV_TagTrigger_Act_Marbix::ExecFunc_Self(const std::string& func, const QV_CallArgs& params_arg,
                                             MARBIX_TRIGGER_REG trg) {
  (void)trg;
  if (QV_SFW_Global::DEBUG_LOG) QV_SFW_Global::LogMsg(false, "Trigger ExecFunc_Self : " + func);
  try {
    // Names are looked up in CallTable; an unknown one is logged and the act lives on.
    if (!InvokeByName(func, params_arg)) QV_SFW_Global::LogMsg(true, "Not Found CallFuncStr : " + func);
  } catch (const std::exception& e) {
    QV_SFW_Global::LogMsg(false, std::string("Warning: ExecFunc_Self : ") + e.what());
  }
}

// The store and both timers follow the act's snapshots, and so do the trigger set and the
// placement point, which skill functions change while the act lives.
bool QV_TagTrigger_Act_Marbix::Save_Snap() {
  QV_SC_BaseObj::Save_Snap();
  // A part that was never made has nothing to save and is skipped.
  if (auto* b = marbix_GameBuffValue.get()) b->Save_Snap();
  if (auto* t = timer_active.get()) t->Save_Snap();
  if (auto* t = timer_duration.get()) t->Save_Snap();
  return true;
}

bool QV_TagTrigger_Act_Marbix::RollBack_Snap() {
  QV_SC_BaseObj::RollBack_Snap();
  if (auto* b = marbix_GameBuffValue.get()) b->RollBack_Snap();
  if (auto* t = timer_active.get()) t->RollBack_Snap();
  if (auto* t = timer_duration.get()) t->RollBack_Snap();
  return true;
}

void QV_TagTrigger_Act_Marbix::Copy_Snap(QV_SC_BaseObj* t) {
  QV_TagTrigger_ActBase::Copy_Snap(t);
  auto* o = static_cast<QV_TagTrigger_Act_Marbix*>(t);
  Copy(*o);
  // The fields below are those Copy leaves out; without them a rollback would restore the rows but
  // keep later links and temporary values.
  other_trigger = o->other_trigger;
  active_state = o->active_state;
  ref_act = o->ref_act;
  ref_act_src = o->ref_act_src;
  dic_self_temp_arg = o->dic_self_temp_arg;
}

void QV_TagTrigger_Act_Marbix::OnDigest(QV_Digest& d) {
  QV_TagTrigger_ActBase::OnDigest(d);
  d.Bool(active_state);
  // A part not made yet is digested as the empty one it stands for.
  static const Marbix_GameBuffValue no_buff;
  static const QV_SFWU_TimerFunc no_timer;
  (marbix_GameBuffValue.get() ? *marbix_GameBuffValue.get() : no_buff).OnDigest(d);
  SF_BattleDigest::Timer(d, timer_active.get() ? *timer_active.get() : no_timer);
  SF_BattleDigest::Timer(d, timer_duration.get() ? *timer_duration.get() : no_timer);
  SF_BattleDigest::Ref(d, ref_act.Get());
  SF_BattleDigest::Ref(d, ref_act_src.Get());
  d.U64(dic_self_temp_arg.size());
  for (const auto& [k, v] : dic_self_temp_arg) {
    d.Str(k);
    // The kind is hashed before the value, so an integer 5 and a fraction with raw value 5 differ.
    // A value of another kind adds only its name and kind.
    d.I32(static_cast<int32_t>(v.index()));
    if (const int32_t* i = std::get_if<int32_t>(&v)) d.I32(*i);
    if (const auto* f = std::get_if<QV_SFWU_Float_ByInt>(&v)) d.I64(f->GetSrcVal());
  }
}
