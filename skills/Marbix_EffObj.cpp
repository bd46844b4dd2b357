/*
 * Counts hits, volleys and merges for skill effects and turns them into stored state values,
 * changes to a hit's argument dictionary, or direct damage. An effect is created by class id,
 * reset in OnStart, given its settings and trigger points in OnInit_Set_RefAct, then driven by
 * OnTrigger or, for damage over time, by a named timer. State bonuses take two steps: the act
 * stores its value, then its owner recomputes the key. Counters and references that affect later
 * results go through both Copy_Snap and OnDigest. Notices are raised only where MAIN_HOST is
 * false.
 */
#include "skills/Marbix_EffObj.h"

#include <exception>

#include "battle/Marbix_TriggerMng.h"
#include "battle/QV_TagTrigger_Owner_Marbix.h"
#include "battle/SF_Area_SlotSet.h"
#include "battle/SF_Area_StageGround.h"
#include "battle/SF_BattleDigest.h"
#include "battle/SF_MarbixLogicFrame.h"
#include "battle/SF_PlayerStage.h"
#include "battle/SF_Unit_Enemy.h"
#include "battle/SF_Unit_Guard.h"
#include "syncframe/QV_Digest.h"
#include "syncframe/QV_SC_Pool_Inst.h"
#include "syncframe/QV_SFW_Global.h"

using T = MARBIX_TRIGGER_REG;
using E = MARBIX_EVENT_ARG;
using TM = Marbix_TriggerMng;

namespace {

// The cast gives null when the dictionary's object is not an enemy, so callers test the result
// before using it.
SF_Unit_Enemy* Dic_Enemy(const Marbix_DicArg* dic) {
  return dynamic_cast<SF_Unit_Enemy*>(TM::Exec_Arg_GetObj(E::HIT_ENEMY, dic));
}

bool Is_Elite(const SF_Unit_Enemy* e) { return e->csv_inst.type == _SF_ENEMY_UNIT_TYPE::Elite; }

// Gates notices only. State changes stay outside this test, or the main host and the other side
// would compute different battles.
bool Client() { return !QV_SFW_Global::MAIN_HOST; }

void Notice_One(QV_TagTrigger_Act_Marbix* act, QV_TagTrigger_Owner* owner, T trg, int32_t val_i,
                std::optional<QV_SFWU_Float_ByInt> val_fb) {
  TM::Call_Notice_Normal_Simple(act, owner, trg, val_i, std::move(val_fb));
}

// Arrow, toxic and acid keep their reference act's name, which the spawn limit does not count.
// Carrying the reference act's points, they are among the acts its spawn function runs on; were
// they to spawn too, every raising of the point would double their number. They spawn nothing.
void No_Spawn(QV_CallTable& c) {
  // The empty function is added to the effect's own table, under the same name as the spawn
  // function. A call by name therefore still finds an entry and does nothing.
  c.Add("add_eff_obj", [](QV_Callable&, const QV_CallArgs&) {});
}

}  // namespace

// ---- factory

std::unique_ptr<QV_SC_BaseObj> Marbix_EffObj::NewInst(int32_t class_id) {
  // A new effect class needs its case here as well as its OnClassID. An id without a case yields
  // null, which the caller has to handle.
  switch (class_id) {
    case CID_EffObj::eff_obj_state: return std::make_unique<eff_obj_state>();
    case CID_EffObj::eff_obj_area: return std::make_unique<eff_obj_area>();
    case CID_EffObj::eff_obj_enemy_emp: return std::make_unique<eff_obj_enemy_emp>();
    case CID_EffObj::eff_obj_skill_arrow: return std::make_unique<eff_obj_skill_arrow>();
    case CID_EffObj::eff_obj_skill_charge: return std::make_unique<eff_obj_skill_charge>();
    case CID_EffObj::eff_obj_skill_gun: return std::make_unique<eff_obj_skill_gun>();
    case CID_EffObj::eff_obj_skill_hurricane: return std::make_unique<eff_obj_skill_hurricane>();
    case CID_EffObj::eff_obj_skill_laser: return std::make_unique<eff_obj_skill_laser>();
    case CID_EffObj::eff_obj_skill_moon: return std::make_unique<eff_obj_skill_moon>();
    case CID_EffObj::eff_obj_skill_stun: return std::make_unique<eff_obj_skill_stun>();
    case CID_EffObj::eff_obj_skill_sun: return std::make_unique<eff_obj_skill_sun>();
    case CID_EffObj::eff_obj_skill_thunder: return std::make_unique<eff_obj_skill_thunder>();
    case CID_EffObj::eff_obj_skill_toxic: return std::make_unique<eff_obj_skill_toxic>();
    case CID_EffObj::eff_obj_skill_acid: return std::make_unique<eff_obj_skill_acid>();
    case CID_EffObj::bullet_laser: return std::make_unique<bullet_laser>();
    case CID_EffObj::game_obj_meteor: return std::make_unique<game_obj_meteor>();
    default: return nullptr;
  }
}

// Null for a null act, for an owner that is not an orb's, and for an orb owner with no orb set.
// Callers need only the one null test.
SF_Unit_Guard* Marbix_EffObj::Owner_Orb(const QV_TagTrigger_Act_Marbix* act) {
  auto* o = act ? dynamic_cast<QV_TagTrigger_Owner_Marbix_Orb*>(act->owner_Marbix) : nullptr;
  return o ? o->par_sf_orb : nullptr;
}

// Comparing the owners catches an enemy whose trigger owner is no longer the one this act was
// registered on. The pointer alone would still look valid then.
SF_Unit_Enemy* Marbix_EffObj::Owner_Enemy(const QV_TagTrigger_Act_Marbix_Enemy* act) {
  SF_Unit_Enemy* e = act ? act->enemy : nullptr;
  if (!e || !e->activeInst || act->owner != e->trigger_owner) return nullptr;
  return e;
}

// ---- area

void eff_obj_area::OnReg(QV_TagTrigger_Owner* _owner, bool other) {
  (void)_owner, (void)other;
  if (!ref_act) return;
  // The targets' recomputation reads the placed act's own value, so the placed act carries the
  // share (else the placement would add nothing).
  int32_t val_i = 0;
  ref_act->Set_State_Value_ByTrigger(ref_act->Get_Arg_Trg_arg_state(), val_i);
  Reg_Act_Other_All_Target(ref_act.Get(), {});
}

// ---- enemy EMP

void eff_obj_enemy_emp::OnStart() {
  // Cleared at each start because the object is pooled; otherwise the source of its previous use
  // would remain.
  src_live = nullptr;
  QV_TagTrigger_Act_Marbix_Enemy::OnStart();
}

// Copies from t into this object. The static_cast relies on t being of the same class, as in the
// other Copy_Snap methods here.
void eff_obj_enemy_emp::Copy_Snap(QV_SC_BaseObj* t) {
  QV_TagTrigger_Act_Marbix_Enemy::Copy_Snap(t);
  src_live = static_cast<eff_obj_enemy_emp*>(t)->src_live;
}

void eff_obj_enemy_emp::OnDigest(QV_Digest& d) {
  QV_TagTrigger_Act_Marbix_Enemy::OnDigest(d);
  // The reference decides whose orbs are affected and with which settings, so a difference in it
  // has to show in the digest before the enemy dies.
  SF_BattleDigest::Ref(d, src_live.Get());
}

// The enemy's death is the one point added here, and no rows are read yet; the settings are taken
// from the source act when the enemy dies.
void eff_obj_enemy_emp::OnInit_Set_RefAct() { Add_Trigger(ToInt(T::destroy_enemy)); }

void eff_obj_enemy_emp::OnReg(QV_TagTrigger_Owner* _owner, bool other) {
  // The source act is set by now (before registration on every path that makes the object).
  src_live = ref_act_src;
  QV_TagTrigger_Act_Marbix_Enemy::OnReg(_owner, other);
}

// The mode picks both the side and the effect. In VS the orbs of the player on whose owner this
// act sits get a fire stop; in co-op the orbs of the source act's player gain attack. Any other
// mode does nothing.
void eff_obj_enemy_emp::OnTrigger(int32_t trigger, Marbix_DicArg* dic_arg) {
  (void)dic_arg;
  if (trigger != ToInt(T::destroy_enemy) || !logic) return;
  switch (logic->Get_SF_GAME_MODE()) {
    case _SF_GAME_MODE::VS:
      Place_Orbs(owner_Marbix ? owner_Marbix->player : nullptr, T::state_fire_stop, false);
      break;
    case _SF_GAME_MODE::Coper: {
      // The orbs of the player whose orb made the enemy gain attack.
      QV_TagTrigger_Act_Marbix* src = src_live.Get();
      Place_Orbs(src && src->owner_Marbix ? src->owner_Marbix->player : nullptr, T::state_atk, true);
      break;
    }
    default: break;
  }
}

// Gives each orb owner in range a fresh act of its own carrying the value under key. fixed_point
// selects the value's type: true stores the source act's arg_per, false the integer 1. Nothing
// happens once the source act is gone or the enemy has left its owner.
void eff_obj_enemy_emp::Place_Orbs(SF_PlayerStage* player, MARBIX_TRIGGER_REG key, bool fixed_point) {
  QV_TagTrigger_Act_Marbix* src = src_live.Get();
  SF_Unit_Enemy* e = Marbix_EffObj::Owner_Enemy(this);
  if (!src || !e || !player || !logic || !logic->triggerMng) return;
  // The radius is converted to its square once, which is the form the target search takes.
  const int32_t r_sq = TM::Get_RadiusSq(src->Get_ArgFloat("arg_per_radius", 0, false));
  const int32_t ms = src->Get_ArgInt("arg_time", 0, false);
  const QV_SFWU_Float_ByInt per = fixed_point ? src->Get_ArgFloat("arg_per", 0, false) : QV_SFWU_Float_ByInt();
  for (QV_TagTrigger_Owner* o :
       TM::Get_Target_ByRadius(player, e->coord2D, r_sq, QV_SC_CLASSID_Marbix::SF_Unit_Guard)) {
    auto* orb_owner = dynamic_cast<QV_TagTrigger_Owner_Marbix*>(o);
    if (!orb_owner) continue;
    // One act per orb, because each is registered on a different owner and carries its own removal
    // timer.
    QV_TagTrigger_Act_Marbix* act = logic->triggerMng->inst_eff_obj("");
    if (!act) continue;
    try {
      // The value is stored before registration and the recomputation comes last, so that the
      // owner already holds the act with its value when it sums the key.
      if (fixed_point) act->Set_State_Value_Float(key, per);
      else act->Set_State_Value_Int(key, 1);
      // With a time of 0 or less no removal timer is set here, so the act does not end by time.
      if (ms > 0) act->SetTimer_Remove(ms);
      orb_owner->Reg_Act(act, false, 0);
      orb_owner->Update_StateValue(key);
    } catch (const std::exception& ex) {
      // A half-registered act is taken off (back to its pool); one that never got there goes back.
      const bool removed = act->owner == orb_owner && orb_owner->Remove_Act(act);
      // Only an act that could not be removed from the owner is returned here; returning a removed
      // one as well would put it into the pool twice.
      if (!removed && act->pool_inst) act->pool_inst->EndReturn_Inst(act);
      QV_SFW_Global::LogMsg(true, std::string("eff_obj_enemy_emp : ") + ex.what());
    }
  }
}

// ---- arrow

const QV_CallTable& eff_obj_skill_arrow::CallTable() {
  // Built once, on the first call, and shared by all arrow acts. It extends the base act's table,
  // so the other named functions stay reachable.
  static const QV_CallTable t = [] {
    QV_CallTable c(&QV_TagTrigger_Act_Marbix::CallTable());
    No_Spawn(c);
    return c;
  }();
  return t;
}

// Own fields are reset before the base start, so a reused object begins with no count and no bonus
// left from its last skill.
void eff_obj_skill_arrow::OnStart() {
  arg_num_repeat = cur_fire_count = 0;
  fb_damage_fix = QV_SFWU_Float_ByInt();
  QV_TagTrigger_Act_Marbix::OnStart();
}

void eff_obj_skill_arrow::Copy_Snap(QV_SC_BaseObj* t) {
  QV_TagTrigger_Act_Marbix::Copy_Snap(t);
  auto* o = static_cast<eff_obj_skill_arrow*>(t);
  arg_num_repeat = o->arg_num_repeat;
  cur_fire_count = o->cur_fire_count;
  fb_damage_fix = o->fb_damage_fix;
}

void eff_obj_skill_arrow::OnDigest(QV_Digest& d) {
  QV_TagTrigger_Act_Marbix::OnDigest(d);
  d.I32(arg_num_repeat);
  d.I32(cur_fire_count);
  // The fixed-point number enters the digest as its raw integer, which makes the comparison exact.
  d.I64(fb_damage_fix.GetSrcVal());
}

void eff_obj_skill_arrow::OnInit_Set_RefAct() {
  // Settings come straight from the reference act, without the base setup. Without a reference act
  // no trigger is added and the effect stays idle.
  if (!ref_act) return;
  arg_num_repeat = ref_act->Get_ArgInt("arg_num_repeat", 0, false);
  fb_damage_fix = ref_act->Get_ArgFloat("arg_per", 0, false);
  Add_Trigger(ToInt(T::damage_fix));
}

void eff_obj_skill_arrow::OnReg(QV_TagTrigger_Owner* _owner, bool other) {
  (void)_owner, (void)other;
  // The count restarts with each registration, so computations counted on an earlier owner do not
  // bring the bonus forward.
  cur_fire_count = 0;
}

void eff_obj_skill_arrow::OnTrigger(int32_t trigger, Marbix_DicArg* dic_arg) {
  if (trigger != ToInt(T::damage_fix) || !dic_arg) return;
  // With arg_num_repeat 3, computations one and two only count; the third resets the count to 0
  // and adds the bonus. A setting of 0 or 1 adds it every time, since the count is already 1 at
  // the comparison.
  cur_fire_count = QV_SFWU_IntOps::Add32(cur_fire_count, 1);
  if (cur_fire_count < arg_num_repeat) return;
  cur_fire_count = 0;
  TM::Exec_Arg_AddFloat(E::damage_fix, fb_damage_fix, *dic_arg);
}

// ---- charge

void eff_obj_skill_charge::OnStart() {
  // Zeroes both the charge and the settings read from rows, since the pooled object may next serve
  // a skill with other numbers.
  arg_count_max = arg_num_state_multi_shot = cur_charge = 0;
  arg_per_atk = QV_SFWU_Float_ByInt();
  QV_TagTrigger_Act_Marbix::OnStart();
}

void eff_obj_skill_charge::Copy_Snap(QV_SC_BaseObj* t) {
  QV_TagTrigger_Act_Marbix::Copy_Snap(t);
  auto* o = static_cast<eff_obj_skill_charge*>(t);
  arg_count_max = o->arg_count_max;
  arg_num_state_multi_shot = o->arg_num_state_multi_shot;
  arg_per_atk = o->arg_per_atk;
  cur_charge = o->cur_charge;
}

void eff_obj_skill_charge::OnDigest(QV_Digest& d) {
  QV_TagTrigger_Act_Marbix::OnDigest(d);
  d.I32(arg_count_max);
  d.I32(arg_num_state_multi_shot);
  d.I64(arg_per_atk.GetSrcVal());
  // The charge and the settings are all included, since together they determine the attack and
  // multi-shot values.
  d.I32(cur_charge);
}

void eff_obj_skill_charge::OnInit_Set_RefAct() {
  QV_TagTrigger_Act_Marbix::OnInit_Set_RefAct();
  cur_charge = 0;
  arg_count_max = Get_ArgInt("arg_count_max", 0, false);
  arg_num_state_multi_shot = Get_ArgInt("arg_num_state_multi_shot", 0, false);
  arg_per_atk = Get_ArgFloat("arg_per_atk", 0, false);
  // Drops the points the base setup may have added before the three wanted ones go in. The merge
  // point drives the charge; the two state points are keys under which the stored values are
  // looked up.
  Clear_Trigger();
  Add_Trigger(ToInt(T::merge_orb_Neighb));
  Add_Trigger(ToInt(T::state_atk));
  Add_Trigger(ToInt(T::state_multi_shot));
}

void eff_obj_skill_charge::OnReg(QV_TagTrigger_Owner* _owner, bool other) { (void)_owner, (void)other; }

void eff_obj_skill_charge::OnTrigger(int32_t trigger, Marbix_DicArg* dic_arg) {
  (void)dic_arg;
  if (trigger != ToInt(T::merge_orb_Neighb)) return;
  // With a maximum of 3, merges one to three raise the charge to 1, 2 and 3. A fourth gives 4, is
  // set back to 3 and returns, so a full charge causes no further notice or recomputation.
  cur_charge = QV_SFWU_IntOps::Add32(cur_charge, 1);
  if (cur_charge > arg_count_max) {
    cur_charge = arg_count_max;
    return;
  }
  if (Client()) {
    _MARBIX_TRIGGER_NOTICE n;
    n.act = ref_act_src.Get();
    n.str_msg = "eff_obj_skill_charge -->> cur_charge : " + std::to_string(cur_charge);
    TM::Call_Notice_Normal(&n);
  }
  // The owner's recomputation sums the values acts stored, so the charge stores its answers.
  QV_SFWU_Float_ByInt atk = arg_per_atk;
  // The bonus is the share per charge times the whole charge, not an increment: a share of 2 at
  // charge 3 stores 6, replacing the 4 stored at charge 2.
  atk.Multi(static_cast<int64_t>(cur_charge));
  Set_State_Value_Float(T::state_atk, atk);
  // Multi-shot is all or nothing. It stays 0 until the charge equals the maximum.
  Set_State_Value_Int(T::state_multi_shot, cur_charge == arg_count_max ? arg_num_state_multi_shot : 0);
  if (owner_Marbix) {
    owner_Marbix->Update_StateValue(T::state_atk);
    owner_Marbix->Update_StateValue(T::state_multi_shot);
  }
}

// Answers with the same rule as the stored value. True means the key is this act's, even when the
// value is 0; false leaves val untouched.
bool eff_obj_skill_charge::Get_Arg_State_Value_Int(MARBIX_TRIGGER_REG trg_find, int32_t& val) {
  if (trg_find != T::state_multi_shot) return false;
  if (cur_charge != arg_count_max) {
    val = 0;
    return true;
  }
  val = arg_num_state_multi_shot;
  if (Client()) Notice_One(ref_act_src.Get(), owner, T::state_multi_shot, val, std::nullopt);
  return true;
}

bool eff_obj_skill_charge::Get_Arg_State_Value_Float(MARBIX_TRIGGER_REG trg_find, QV_SFWU_Float_ByInt& fb) {
  if (trg_find != T::state_atk) return false;
  fb = arg_per_atk;
  // Computed from the charge at each query, so it agrees with what the last merge stored.
  fb.Multi(static_cast<int64_t>(cur_charge));
  if (Client()) Notice_One(ref_act_src.Get(), owner, T::state_atk, 0, fb);
  return true;
}

// ---- gun

void eff_obj_skill_gun::OnInit_Set_RefAct() {
  QV_TagTrigger_Act_Marbix::OnInit_Set_RefAct();
  // Replaces whatever points the base setup added, so the effect reacts to these three only.
  Clear_Trigger();
  Add_Trigger(ToInt(T::update_orb_level));
  Add_Trigger(ToInt(T::state_one_kill));
  Add_Trigger(ToInt(T::damage_fix));
}

void eff_obj_skill_gun::OnTrigger(int32_t trigger, Marbix_DicArg* dic_arg) {
  // The two hit branches exclude each other by enemy type: an Elite enemy gets the extra damage
  // and never the one-kill chance, and other enemies the reverse.
  if (trigger == ToInt(T::damage_fix)) {
    SF_Unit_Enemy* e = Dic_Enemy(dic_arg);
    if (!e || !Is_Elite(e)) return;
    const QV_SFWU_Float_ByInt v = Get_ArgFloat("arg_per_boss_hp", 0, false);
    TM::Exec_Arg_AddFloat(E::damage_fix, v, *dic_arg);
    if (Client()) Notice_One(ref_act_src.Get(), owner, T::damage_fix, 0, v);
  } else if (trigger == ToInt(T::state_one_kill)) {
    SF_Unit_Enemy* e = Dic_Enemy(dic_arg);
    if (!e || Is_Elite(e)) return;
    const QV_SFWU_Float_ByInt v = Get_ArgFloat("arg_per_kill", 0, false);
    // The dictionary keeps the number it is given; a copy that the hit owns.
    TM::Exec_Arg_SetFloat(E::one_kill, v, *dic_arg);
    if (Client()) Notice_One(ref_act_src.Get(), owner, T::state_one_kill, 0, v);
  } else if (trigger == ToInt(T::update_orb_level)) {
    SF_Unit_Guard* orb = owner_Marbix_Orb ? owner_Marbix_Orb->par_sf_orb : nullptr;
    if (!orb || !owner_Marbix) return;
    const int32_t level = orb->InGameFusionLevel;
    // Set, not added: an orb going from level 2 to level 3 ends with 3, not 5.
    Set_State_Value_Int(T::state_multi_shot, level);
    // Indexed at the key on its owner, or the recomputation would not count the value.
    owner_Marbix->regTrigger_Act_Trg(this, ToInt(T::state_multi_shot), 0);
    owner_Marbix->Update_StateValue(T::state_multi_shot);
    if (Client()) Notice_One(ref_act_src.Get(), owner, T::state_multi_shot, level, std::nullopt);
  }
}

// ---- laser

void eff_obj_skill_laser::OnStart() {
  // The interval and the volley count both start at 0; the setup then reads the interval for this
  // use.
  repeat_num = repeat_num_cur = 0;
  QV_TagTrigger_Act_Marbix_Orb::OnStart();
}

void eff_obj_skill_laser::Copy_Snap(QV_SC_BaseObj* t) {
  QV_TagTrigger_Act_Marbix_Orb::Copy_Snap(t);
  auto* o = static_cast<eff_obj_skill_laser*>(t);
  repeat_num = o->repeat_num;
  repeat_num_cur = o->repeat_num_cur;
}

void eff_obj_skill_laser::OnDigest(QV_Digest& d) {
  QV_TagTrigger_Act_Marbix_Orb::OnDigest(d);
  d.I32(repeat_num);
  d.I32(repeat_num_cur);
}

void eff_obj_skill_laser::OnInit_Set_RefAct() {
  QV_TagTrigger_Act_Marbix::OnInit_Set_RefAct();
  repeat_num = Get_ArgInt("arg_num_repeat", 0, false);
  // A repeated setup starts a fresh run of volleys, even with an unchanged interval.
  repeat_num_cur = 0;
  Add_Trigger(ToInt(T::orb_shot));
}

void eff_obj_skill_laser::OnTrigger(int32_t trigger, Marbix_DicArg* dic_arg) {
  if (trigger != ToInt(T::orb_shot) || !dic_arg) return;
  repeat_num_cur = QV_SFWU_IntOps::Add32(repeat_num_cur, 1);
  // With repeat_num 4, volleys one to three stop here and the fourth goes on. The test is for
  // equality, so with 0 the first volley, counted as 1, already misses it.
  if (repeat_num_cur != repeat_num) return;
  // Written into the event's own dictionary, so the mark belongs to this volley alone.
  TM::Exec_Arg_SetInt(E::one_shot_stop, 1, *dic_arg);
  // The orb of the owner it sits on: the reference act's orb.
  if (SF_Unit_Guard* orb = Marbix_EffObj::Owner_Orb(this))
    orb->Line_Attack(dynamic_cast<QV_TagTrigger_Act_Marbix_Orb*>(ref_act_src.Get()));
  // The count restarts even when no orb was found, so the next line attack is again a full
  // interval away.
  repeat_num_cur = 0;
}

// ---- moon and sun

namespace {

// Orbs of the act's player whose owner holds an act under the name.
int32_t Count_Same(const QV_TagTrigger_Act_Marbix& act) {
  // Without a player or slot board the count is 0, which the caller treats like any other number.
  SF_PlayerStage* p = act.owner_Marbix ? act.owner_Marbix->player : nullptr;
  if (!p || !p->slotSet) return 0;
  int32_t n = 0;
  // An orb counts once however many acts of the name it holds, and the orb carrying this act is
  // not excluded.
  for (SF_Unit_Guard* g : p->slotSet->Get_AllOrb(-1))
    if (g->trigger_owner && g->trigger_owner->Count_Act_Type(act.reg_name) > 0) ++n;
  return n;
}

// Exact membership, not a threshold. With a row of 3 and 5, three matching orbs switch the bonus
// on, a fourth switches it off, and a fifth brings it back. A missing row or list means off.
bool In_Row(const QV_TagTrigger_Act_Marbix& act, const std::string& row, int32_t n) {
  const QV_TagTrigger_Util_ScriptRow_Marbix* r = act.Find_Arg(row);
  if (!r || !r->lt_arg_int) return false;
  for (int32_t v : *r->lt_arg_int)
    if (v == n) return true;
  return false;
}

// Pairs a state key with the row that holds its value, so moon and sun can share one routine and
// differ only in their lists.
struct Bonus {
  T key;
  const char* arg;  // nullptr: the integer 1
};

// Recomputes the whole bonus from the present board instead of adjusting it, so repeated board
// updates cannot pile it up.
void Area_Bonus(QV_TagTrigger_Act_Marbix& act, std::initializer_list<Bonus> bonuses) {
  const bool on = In_Row(act, "arg_num_same", Count_Same(act));
  _MARBIX_TRIGGER_NOTICE n;
  n.state = on ? 1 : 0;
  n.act = &act;
  for (const Bonus& b : bonuses) {
    if (!b.arg) {
      // The off case writes 0 too; skipping it would leave the earlier bonus in force after the
      // number of orbs has changed.
      act.Set_State_Value_Int(b.key, on ? 1 : 0);
      if (on) n.Add_Inst(act.owner, b.key, 1, std::nullopt);
    } else {
      const QV_SFWU_Float_ByInt v = on ? act.Get_ArgFloat(b.arg, 0, false) : QV_SFWU_Float_ByInt();
      act.Set_State_Value_Float(b.key, v);
      if (on) n.Add_Inst(act.owner, b.key, 0, v);
    }
  }
  // All values are stored before the first recomputation, so no key is recomputed while another
  // still holds its old value.
  if (act.owner_Marbix)
    for (const Bonus& b : bonuses) act.owner_Marbix->Update_StateValue(b.key);
  // Raised in the off case as well, with state 0 and no entries.
  if (Client()) TM::Call_Notice_Normal(&n);
}

}  // namespace

void eff_obj_skill_moon::OnInit_Set_RefAct() {
  QV_TagTrigger_Act_Marbix::OnInit_Set_RefAct();
  // update_area_orb is the event that is handled; the other three are the keys of the stored
  // bonuses. A bonus added to the list in OnTrigger needs its key here too.
  for (T t : {T::update_area_orb, T::state_one_kill, T::state_atk, T::state_atk_speed}) Add_Trigger(ToInt(t));
}

void eff_obj_skill_moon::OnTrigger(int32_t trigger, Marbix_DicArg* dic_arg) {
  (void)dic_arg;
  // The state keys are registered as points as well, so they have to be turned away here; only a
  // board change recomputes the bonus.
  if (trigger != ToInt(T::update_area_orb)) return;
  Area_Bonus(*this, {{T::state_one_kill, "arg_per_kill"}, {T::state_atk, "arg_per_atk"},
                     {T::state_atk_speed, "arg_per_atk_speed"}});
}

void eff_obj_skill_sun::OnInit_Set_RefAct() {
  QV_TagTrigger_Act_Marbix::OnInit_Set_RefAct();
  // Same pattern as moon, with the splash keys in place of the one-kill key.
  for (T t : {T::update_area_orb, T::state_fire_splash_range, T::state_atk, T::state_atk_speed,
              T::state_fire_splash_use})
    Add_Trigger(ToInt(t));
}

void eff_obj_skill_sun::OnTrigger(int32_t trigger, Marbix_DicArg* dic_arg) {
  (void)dic_arg;
  if (trigger != ToInt(T::update_area_orb)) return;
  // state_fire_splash_use has no row: it is a switch, stored as 1 or 0 together with the range.
  Area_Bonus(*this, {{T::state_fire_splash_range, "arg_per_range"}, {T::state_atk, "arg_per_atk"},
                     {T::state_atk_speed, "arg_per_atk_speed"}, {T::state_fire_splash_use, nullptr}});
}

// ---- thunder

void eff_obj_skill_thunder::OnStart() {
  // The count and the enemy belong together and are reset together; a count left without its enemy
  // would have no meaning.
  cur_hit = 0;
  hit_enemy_recent = nullptr;
  QV_TagTrigger_Act_Marbix::OnStart();
}

void eff_obj_skill_thunder::Copy_Snap(QV_SC_BaseObj* t) {
  QV_TagTrigger_Act_Marbix::Copy_Snap(t);
  auto* o = static_cast<eff_obj_skill_thunder*>(t);
  cur_hit = o->cur_hit;
  hit_enemy_recent = o->hit_enemy_recent;
}

void eff_obj_skill_thunder::OnDigest(QV_Digest& d) {
  QV_TagTrigger_Act_Marbix::OnDigest(d);
  d.I32(cur_hit);
  // Two sides with equal counts but different last enemies would diverge at the next hit, so the
  // reference is part of the digest.
  SF_BattleDigest::Ref(d, hit_enemy_recent.Get());
}

void eff_obj_skill_thunder::OnInit_Set_RefAct() {
  QV_TagTrigger_Act_Marbix::OnInit_Set_RefAct();
  cur_hit = 0;
  hit_enemy_recent = nullptr;
  Add_Trigger(ToInt(T::hit_enemy));
}

void eff_obj_skill_thunder::OnTrigger(int32_t trigger, Marbix_DicArg* dic_arg) {
  if (trigger != ToInt(T::hit_enemy)) return;
  SF_Unit_Enemy* e = Dic_Enemy(dic_arg);
  if (!e) return;
  // Only hits in a row on one enemy add up, and a change of enemy restarts at 1 because the
  // present hit counts. With arg_num_shot 3, hits on A, A, B, B, B count 1, 2, 1, 2, 3, and the
  // last one sets off the chain.
  if (hit_enemy_recent == e) {
    cur_hit = QV_SFWU_IntOps::Add32(cur_hit, 1);
  } else {
    cur_hit = 1;
    hit_enemy_recent = e;
  }
  if (cur_hit != Get_ArgInt("arg_num_shot", 0, false)) return;
  // Reset before the damage and before the checks below, so the run is spent even if no chain
  // follows. The recent enemy is kept, so its next hit counts as 1.
  cur_hit = 0;
  SF_Unit_Guard* orb = Marbix_EffObj::Owner_Orb(this);
  SF_PlayerStage* p = owner_Marbix ? owner_Marbix->player : nullptr;
  if (!orb || !p || !p->stageGround) return;
  const int32_t r_sq = TM::Get_RadiusSq(Get_ArgFloat("arg_per_radius", 0, false));
  // The chain's damage is a share of the orb's present attack: attack 200 with a share of 0.5
  // gives 100.
  const int32_t damage = orb->have_Orb.game_atk * Get_ArgFloat("arg_per_damage_normal", 0, false);
  // A copy of the position, so the centre of the chain stays fixed whatever the damage does to the
  // enemy.
  const QV_SFWU_Coord2D at = e->coord2D;
  // No enemy is left out: the hit enemy takes the chain too.
  p->stageGround->Damage_Range(nullptr, at, r_sq, damage, this);
}

// ---- toxic and acid

const QV_CallTable& eff_obj_repeat_damage::CallTable() {
  using A = eff_obj_repeat_damage;
  static const QV_CallTable t = [] {
    QV_CallTable c(&QV_TagTrigger_Act_Marbix::CallTable());
    // The timer calls the method by this name, so the string must stay equal to the one passed to
    // timer_active.
    c.Method<A>("Repeat_Damage", &A::Repeat_Damage);
    No_Spawn(c);
    return c;
  }();
  return t;
}

void eff_obj_repeat_damage::OnStart() {
  damage = 0;
  // Without this reset a reused object would look set up already, and OnReg would skip the new
  // damage and timer.
  set_up_ = false;
  QV_TagTrigger_Act_Marbix_Enemy::OnStart();
}

void eff_obj_repeat_damage::Copy_Snap(QV_SC_BaseObj* t) {
  QV_TagTrigger_Act_Marbix_Enemy::Copy_Snap(t);
  auto* o = static_cast<eff_obj_repeat_damage*>(t);
  damage = o->damage;
  // Copied with the damage, so a restored object that was already set up does not set itself up a
  // second time at a later registration.
  set_up_ = o->set_up_;
}

void eff_obj_repeat_damage::OnDigest(QV_Digest& d) {
  QV_TagTrigger_Act_Marbix_Enemy::OnDigest(d);
  d.I32(damage);
  d.Bool(set_up_);
}

// Needs a source act that sits on an orb; otherwise it returns false before changing anything, so
// a later call can still succeed.
bool eff_obj_repeat_damage::Setup_Damage() {
  auto* src = dynamic_cast<QV_TagTrigger_Act_Marbix_Orb*>(ref_act_src.Get());
  SF_Unit_Guard* orb = src && src->owner_Marbix_Orb ? src->owner_Marbix_Orb->par_sf_orb : nullptr;
  if (!orb) return false;
  // Worked out once and kept: attack 300 with a share of 0.2 gives 60 on every tick, even if the
  // orb's attack changes later.
  damage = orb->have_Orb.game_atk * src->Get_ArgFloat("arg_per", 0, false);
  QV_SFW_Global::LogMsg(false, std::string(Log_Name()) + " : damage : " + std::to_string(damage));
  // Existing timers are dropped first, so a second setup leaves one damage timer running and not
  // two.
  timer_active->Clear();
  timer_active->Add(this, "Repeat_Damage", 1000, true, true);
  set_up_ = true;
  return true;
}

// The result is ignored on purpose here, because OnReg tries again and logs if the source is still
// missing.
void eff_obj_repeat_damage::OnInit_Set_RefAct() { Setup_Damage(); }

void eff_obj_repeat_damage::OnReg(QV_TagTrigger_Owner* _owner, bool other) {
  QV_TagTrigger_Act_Marbix_Enemy::OnReg(_owner, other);
  // A spawn that sets the source act only after the setup (an enemy made by a skill) sets up here.
  if (!set_up_ && !Setup_Damage())
    QV_SFW_Global::LogMsg(true, std::string(Log_Name()) + " : no orb source act : " + GetRegName());
}

void eff_obj_repeat_damage::Repeat_Damage(const QV_CallArgs& args) {
  (void)args;
  // Looked up at each tick, since the enemy may have gone inactive or changed owner since the last
  // one.
  SF_Unit_Enemy* e = Marbix_EffObj::Owner_Enemy(this);
  if (!e || !e->live) return;
  // The hit can end the enemy and with it this object; nothing of it is read afterwards.
  const int32_t d = damage;
  // The source and the target are read before the hit as well, because the notice below needs them
  // after this object may have ended.
  QV_TagTrigger_Act_Marbix* src = ref_act_src.Get();
  QV_TagTrigger_Owner* target = e->trigger_owner;
  e->OnDamage(d, nullptr);
  if (Client()) Notice_One(src, target, T::damage_add, d, std::nullopt);
}
