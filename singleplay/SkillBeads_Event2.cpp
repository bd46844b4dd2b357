/*
 * Turns events and timers into orb effects, first the answers to enemy damage and then skills that
 * run on a repeating timer. On the damage-fix event a skill adds to the flat or fractional bonus
 * held in the event's arguments; on the plain damage event it places a fire burst, rolls for a
 * kill or rolls for a stop. The other skills start a timer, either when added or on the orb's
 * create event, and the timer calls its method by the string listed in the class's CallTable.
 * Table arguments are read by position in OnCSV_Load, and percentages used as factors are scaled
 * by 0.01 there. Skills that raise a named value remember how much and on which orb or ground, so
 * that OnRemove can subtract it before the base removal runs.
 */
#include "singleplay/SkillBeads_Event2.h"

#include <any>
#include <cmath>
#include <cstdio>
#include <string>

#include "data/QV_CSV_Read.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_Transform.h"
#include "singleplay/Area_StageGround.h"
#include "singleplay/EffSkill_Objs.h"
#include "singleplay/Global_MD.h"
#include "singleplay/PlayerStage.h"
#include "singleplay/Unit_Enemy.h"
#include "singleplay/Unit_Guard.h"
#include "view/QVPool.h"

namespace {

constexpr int32_t EVT_CREATE = QV_EvtNum(_BEADS_EVENT::BEADS_CREATE);
// The two damage events are not interchangeable: handlers that change DAMAGE_ADD or DAMAGE_FIX_PER
// are filed under ENEMY_DAMAGE_FIX, those that only react to a hit under ENEMY_DAMAGE. The tag in
// the constructor and the test in OnFunc must name the same one.
constexpr int32_t EVT_DAMAGE = QV_EvtNum(_ENEMY_EVENT::ENEMY_DAMAGE);
constexpr int32_t EVT_DAMAGE_FIX = QV_EvtNum(_ENEMY_EVENT::ENEMY_DAMAGE_FIX);

// Below this a period would repeat without end within one frame.
constexpr float MIN_PERIOD = 0.01f;

// Formats a number for the log; %g drops trailing zeros, so 0.25 prints as 0.25 and 30 as 30, and
// its short output fits the buffer.
std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// A null enemy counts as not elite. Callers that want elites can therefore pass GetArg_Enemy's
// result straight in, while a caller that excludes elites must test for null itself.
bool IsElite(const Unit_Enemy* e) { return e && e->csv_inst.type == _ENEMY_UNIT_TYPE::Elite; }

// A template field naming another skill template ("Skill/" + name).
bool SetTemplateRef(QV_Handle<QV_GameObject>& field, const std::string& value) {
  // The result is true even when no template was found, because it tells the caller that the field
  // name was recognised, not that the value was usable. The handle is then empty and the skill has
  // to cope with that when it runs.
  field = SkillBase::RegPoolSkillRes(value);
  if (!field.Get()) QV_Log::Error("SkillBeads : no template : " + value);
  return true;
}

// A fire burst of `tmpl` at the argument's enemy.
void Place_FireEff(SkillBeadsBase& skill, const QV_TagArgs* args, QV_GameObject* tmpl, float range, int damage) {
  // A null template, a template without an EffSkillBase and an instance of another effect class
  // all end as a null `fire`, so one check below covers the three cases.
  EffSkillBase* t = tmpl ? tmpl->GetComponent<EffSkillBase>() : nullptr;
  auto* fire = dynamic_cast<EffObj_SkillBeads_Fire*>(t ? skill.Inst_EffSkill_Enemy(args, t) : nullptr);
  if (!fire) {
    QV_Log::Error("SkillBeads : no fire effect : " + skill.GetName());
    return;
  }
  // Range and damage are filled in before OnStart_EffSkill, so the burst starts with its own
  // values.
  fire->SetInf_CollObj(range);
  fire->damage = damage;
  fire->OnStart_EffSkill();
}

}  // namespace

// Ties each class name, as a string, to the function that makes it. The string is separate from
// the type, so renaming a class does not rename its entry, and a new skill in this group needs a
// line here to be registered with the rest.
void Reg_SkillBeads_2() {
  SkillBase::Reg_SkillClass("SkillBeads_Crack", &SkillBase::Make<SkillBeads_Crack>);
  SkillBase::Reg_SkillClass("SkillBeads_Ice", &SkillBase::Make<SkillBeads_Ice>);
  SkillBase::Reg_SkillClass("SkillBeads_Lock", &SkillBase::Make<SkillBeads_Lock>);
  SkillBase::Reg_SkillClass("SkillBeads_Poison", &SkillBase::Make<SkillBeads_Poison>);
  SkillBase::Reg_SkillClass("SkillBeads_Laser", &SkillBase::Make<SkillBeads_Laser>);
  SkillBase::Reg_SkillClass("SkillBeads_Fire", &SkillBase::Make<SkillBeads_Fire>);
  SkillBase::Reg_SkillClass("SkillBeads_BulletCount_Fire", &SkillBase::Make<SkillBeads_BulletCount_Fire>);
  SkillBase::Reg_SkillClass("SkillBeads_DamageBoss_SpDamage", &SkillBase::Make<SkillBeads_DamageBoss_SpDamage>);
  SkillBase::Reg_SkillClass("SkillBeads_Iron", &SkillBase::Make<SkillBeads_Iron>);
  SkillBase::Reg_SkillClass("SkillBeads_OneKill", &SkillBase::Make<SkillBeads_OneKill>);
  SkillBase::Reg_SkillClass("SkillBeads_OnPath_MakeSwamp", &SkillBase::Make<SkillBeads_OnPath_MakeSwamp>);
  SkillBase::Reg_SkillClass("SkillBeads_PerMoveStop", &SkillBase::Make<SkillBeads_PerMoveStop>);
  SkillBase::Reg_SkillClass("SkillBeads_PropType_DmgAdd", &SkillBase::Make<SkillBeads_PropType_DmgAdd>);
  SkillBase::Reg_SkillClass("SkillBeads_Sacrifice", &SkillBase::Make<SkillBeads_Sacrifice>);
  SkillBase::Reg_SkillClass("SkillBeads_SlingShot", &SkillBase::Make<SkillBeads_SlingShot>);
  SkillBase::Reg_SkillClass("SkillBeads_Slow_AddDamage", &SkillBase::Make<SkillBeads_Slow_AddDamage>);
  SkillBase::Reg_SkillClass("SkillBeads_TimeAdd_AddSpRange", &SkillBase::Make<SkillBeads_TimeAdd_AddSpRange>);
  SkillBase::Reg_SkillClass("SkillBeads_TimeAdd_ATK", &SkillBase::Make<SkillBeads_TimeAdd_ATK>);
  SkillBase::Reg_SkillClass("SkillBeads_Timer_AllEnemySlow", &SkillBase::Make<SkillBeads_Timer_AllEnemySlow>);
  SkillBase::Reg_SkillClass("SkillBeads_Wind", &SkillBase::Make<SkillBeads_Wind>);
}

// ---- fire

SkillBeads_Fire::SkillBeads_Fire() { AddTag(EVT_DAMAGE); }

// Without a table row the fields keep the values they had. Both arguments are used as they stand:
// the damage is a flat amount for the burst, not a share of the hit that set it off.
void SkillBeads_Fire::OnCSV_Load() {
  if (!csv) return;
  range_damage = csv->GetSkillArgFloat(0);
  damage = csv->GetSkillArgInt(1);
}

// Bursts on each damage event; the counting subclass replaces this method and calls Place_Fire
// itself.
QV_TagArgVal SkillBeads_Fire::OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
  (void)evt_str;
  if (evt_int == EVT_DAMAGE) Place_Fire(args);
  return {};
}

bool SkillBeads_Fire::SetTemplateField(const std::string& name, const std::string& value) {
  if (name == "prf_eff") return SetTemplateRef(prf_eff, value);
  return SkillBeadsBase::SetTemplateField(name, value);
}

void SkillBeads_Fire::Place_Fire(const QV_TagArgs* args) { Place_FireEff(*this, args, prf_eff.Get(), range_damage, damage); }

// Arguments 0 and 1 keep the base's meaning and the count follows as argument 2. The base's own
// null check only leaves the base method, so the row is tested again here.
void SkillBeads_BulletCount_Fire::OnCSV_Load() {
  SkillBeads_Fire::OnCSV_Load();
  if (csv) count_Sp = csv->GetSkillArgInt(2);
}

// Counting starts afresh with each adding, so hits counted during an earlier stay on an orb do not
// bring the first burst forward.
void SkillBeads_BulletCount_Fire::OnAdd() {
  SkillBeads_Fire::OnAdd();
  cur_count_Sp = 0;
}

// Does not call the base OnFunc, which would burst on every hit. With count_Sp at 3, the first two
// hits raise the counter to 1 and 2 and return; the third reaches 3, bursts and sets it back to 0,
// so hits 3, 6 and 9 burst.
QV_TagArgVal SkillBeads_BulletCount_Fire::OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
  (void)evt_str;
  if (evt_int != EVT_DAMAGE) return {};
  // Reached or passed: a count of 0 or less bursts on every hit rather than never.
  if (++cur_count_Sp < count_Sp) return {};
  Place_Fire(args);
  cur_count_Sp = 0;
  return {};
}

SkillBeads_DamageBoss_SpDamage::SkillBeads_DamageBoss_SpDamage() { AddTag(EVT_DAMAGE_FIX); }

void SkillBeads_DamageBoss_SpDamage::OnCSV_Load() {
  if (!csv) return;
  range_damage = csv->GetSkillArgFloat(0);
  damage = csv->GetSkillArgInt(1);
  // A percentage turned into a fraction: 50 in the table becomes 0.5.
  per_fix_damage_boss = csv->GetSkillArgFloat(2) * 0.01f;
}

// Does two separate things for an elite: raises the fractional bonus of the current hit through
// the arguments, and places a burst with its own flat damage. The bonus is not applied to the
// burst's figure. A missing enemy or one of another type gets neither.
QV_TagArgVal SkillBeads_DamageBoss_SpDamage::OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
  (void)evt_str;
  if (evt_int != EVT_DAMAGE_FIX || !IsElite(GetArg_Enemy(args))) return {};
  AddArgFloat(args, _ENEMY_PROP_NAME::DAMAGE_FIX_PER, per_fix_damage_boss);
  Place_FireEff(*this, args, prf_eff.Get(), range_damage, damage);
  return {};
}

bool SkillBeads_DamageBoss_SpDamage::SetTemplateField(const std::string& name, const std::string& value) {
  if (name == "prf_eff") return SetTemplateRef(prf_eff, value);
  return SkillBeadsBase::SetTemplateField(name, value);
}

// ---- damage answers

SkillBeads_Iron::SkillBeads_Iron() { AddTag(EVT_DAMAGE_FIX); }

void SkillBeads_Iron::OnCSV_Load() {
  if (csv) per_add_damage = csv->GetSkillArgFloat(0) * 0.01f;
}

// Adds to the bonus already in the arguments instead of replacing it, so several skills answering
// the same hit add up.
QV_TagArgVal SkillBeads_Iron::OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
  (void)evt_str;
  if (evt_int != EVT_DAMAGE_FIX || !IsElite(GetArg_Enemy(args))) return {};
  AddArgFloat(args, _ENEMY_PROP_NAME::DAMAGE_FIX_PER, per_add_damage);
  QV_Log::Info("Add boss !!! : " + Num(per_add_damage));
  return {};
}

SkillBeads_PropType_DmgAdd::SkillBeads_PropType_DmgAdd() { AddTag(EVT_DAMAGE_FIX); }

// The element and the amount come from template fields, not from the table row, which is why this
// class has no OnCSV_Load. The bonus is a flat whole number.
QV_TagArgVal SkillBeads_PropType_DmgAdd::OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
  (void)evt_str;
  Unit_Enemy* e = evt_int == EVT_DAMAGE_FIX ? GetArg_Enemy(args) : nullptr;
  if (e && e->Get_ORB_PROP_TYPE() == beads_type) AddArgInt(args, _ENEMY_PROP_NAME::DAMAGE_ADD, add_damage);
  return {};
}

bool SkillBeads_PropType_DmgAdd::SetTemplateField(const std::string& name, const std::string& value) {
  if (name == "beads_type") {
    // An unknown element is logged but the field still counts as handled, so the base is not asked
    // about it as well.
    if (!SF_TryParseEnum(value, beads_type)) QV_Log::Error("SkillBeads_PropType_DmgAdd : no element : " + value);
    return true;
  }
  if (name == "add_damage") {
    add_damage = QV_CSV_Common::TryParseInt(value);
    return true;
  }
  return SkillBeadsBase::SetTemplateField(name, value);
}

SkillBeads_SlingShot::SkillBeads_SlingShot() { AddTag(EVT_DAMAGE_FIX); }

// The two percentages are kept in different units: the health limit stays on the 0 to 100 scale it
// is compared on, while the damage bonus becomes a fraction.
void SkillBeads_SlingShot::OnCSV_Load() {
  if (!csv) return;
  per_enemy_hp = csv->GetSkillArgFloat(0);
  per_add_damage = csv->GetSkillArgFloat(1) * 0.01f;
}

QV_TagArgVal SkillBeads_SlingShot::OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
  (void)evt_str;
  const Unit_Enemy* e = evt_int == EVT_DAMAGE_FIX ? GetArg_Enemy(args) : nullptr;
  // An enemy of no table health has no ratio to compare.
  if (!e || e->csv.HP <= 0) return {};
  // In double: 30 of 100 in float comes out a hair above 30 and would miss "exactly 30 %".
  const double h = static_cast<double>(e->csv_inst.HP) * 100.0 / static_cast<double>(e->csv.HP);
  // The limit itself is included. With 200 table health and a limit of 30, an enemy at 60 gives
  // exactly 30 and takes the bonus, while one at 61 gives 30.5 and does not.
  if (h > static_cast<double>(per_enemy_hp)) return {};
  QV_Log::Info("Additional damage, current fitness ratio : " + Num(static_cast<float>(h)) + " : " + Num(per_enemy_hp));
  AddArgFloat(args, _ENEMY_PROP_NAME::DAMAGE_FIX_PER, per_add_damage);
  return {};
}

SkillBeads_Slow_AddDamage::SkillBeads_Slow_AddDamage() { AddTag(EVT_DAMAGE_FIX); }

void SkillBeads_Slow_AddDamage::OnCSV_Load() {
  if (csv) add_damage = csv->GetSkillArgInt(0);
}

QV_TagArgVal SkillBeads_Slow_AddDamage::OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
  (void)evt_str;
  const Unit_Enemy* e = evt_int == EVT_DAMAGE_FIX ? GetArg_Enemy(args) : nullptr;
  if (!e) return {};
  // Stopped by any number of stops, not only by exactly one.
  const bool slowed = std::fabs(e->ValueFloat_Get(_ENEMY_PROP_NAME::MOVE_SPEED_FIX)) > 0.001f;
  // The speed change is tested by size, so either sign counts, and the 0.001 margin ignores tiny
  // float remainders from amounts added and taken back. An enemy both slowed and stopped still
  // gets the bonus once.
  if (slowed || e->ValueInt_Get(_ENEMY_PROP_NAME::MOVE_STOP) > 0)
    AddArgInt(args, _ENEMY_PROP_NAME::DAMAGE_ADD, add_damage);
  return {};
}

// ---- rolls on a hit

SkillBeads_OneKill::SkillBeads_OneKill() { AddTag(EVT_DAMAGE); }

// The chance is passed to Check_OneKill unscaled, so it must not be multiplied by 0.01 here like
// the damage fractions are.
void SkillBeads_OneKill::OnCSV_Load() {
  if (csv) per_one_kill = csv->GetSkillArgFloat(0);
}

QV_TagArgVal SkillBeads_OneKill::OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
  (void)evt_str;
  if (evt_int == EVT_DAMAGE) Check_OneKill(args, per_one_kill);
  return {};
}

SkillBeads_PerMoveStop::SkillBeads_PerMoveStop() { AddTag(EVT_DAMAGE); }

// Stays a percentage because it is compared with a roll that goes up to 100.
void SkillBeads_PerMoveStop::OnCSV_Load() {
  if (csv) per_stop = csv->GetSkillArgFloat(0);
}

QV_TagArgVal SkillBeads_PerMoveStop::OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
  (void)evt_str;
  if (evt_int != EVT_DAMAGE) return {};
  const Unit_Enemy* e = GetArg_Enemy(args);
  // The null test is needed beside IsElite, which answers false for null and would let a missing
  // enemy through. Elites are not stopped by this skill.
  if (!e || IsElite(e)) return {};
  // The roll starts just above zero, so a chance of 0 does not succeed even on the lowest roll,
  // while a chance of 100 covers the whole range. A chance of 25 succeeds on rolls up to and
  // including 25.
  if (Random_Float(1.4e-45f, 100.f) <= per_stop) Add_EnemyTagObj_Count(args, "EffSkill_EnemyStop", 1, this);
  return {};
}

// ---- timers of their own

// Tag 0: filed and counted, answering no event.
SkillBeads_OnPath_MakeSwamp::SkillBeads_OnPath_MakeSwamp() { AddTag(0); }

// Built once, on first use, on top of the base's table. The string must match the one given to
// InvokeRepeating in OnAdd, since the compiler cannot check that pair.
const QV_CallTable& SkillBeads_OnPath_MakeSwamp::CallTable() {
  static const QV_CallTable t =
      QV_CallTable(&SkillBase::CallTable()).Method("RepeatFunc", &SkillBeads_OnPath_MakeSwamp::RepeatFunc);
  return t;
}

// The speed change is the only percentage here; the period and the swamp's lifetime are in seconds
// and the count is a whole number.
void SkillBeads_OnPath_MakeSwamp::OnCSV_Load() {
  if (!csv) return;
  time_repeat = csv->GetSkillArgFloat(0);
  inst_count = csv->GetSkillArgInt(1);
  move_speed_fix = csv->GetSkillArgFloat(2) * 0.01f;
  inf.remove_Time = csv->GetSkillArgFloat(3);
}

void SkillBeads_OnPath_MakeSwamp::OnAdd() {
  SkillBeadsBase::OnAdd();
  // The period is also the first delay, so nothing appears at the moment of adding. A period of
  // MIN_PERIOD or less starts no timer at all.
  if (time_repeat > MIN_PERIOD) InvokeRepeating("RepeatFunc", time_repeat, time_repeat);
}

bool SkillBeads_OnPath_MakeSwamp::SetTemplateField(const std::string& name, const std::string& value) {
  if (name == "prf_eff_swamp") return SetTemplateRef(prf_eff_swamp, value);
  return SkillBeadsBase::SetTemplateField(name, value);
}

// The orb's ground is looked up on every tick, so after a move new swamps appear on the ground
// where the orb now stands. A tick without a ground or template is skipped and the timer keeps
// running.
void SkillBeads_OnPath_MakeSwamp::RepeatFunc() {
  const Unit_Guard* orb = beads.Get();
  const Area_StageGround* ground = orb ? orb->stageGround.Get() : nullptr;
  QV_GameObject* tmpl = prf_eff_swamp.Get();
  if (!ground || !tmpl) return;
  for (int i = 0; i < inst_count; ++i) {
    QV_GameObject* o = QVPool::GetNewInst(tmpl);
    auto* swamp = o ? o->GetComponent<EffObj_SkillBeads_Swamp>() : nullptr;
    if (!swamp) {
      // The instance came from the pool and goes back there when it has no swamp component. The
      // whole tick ends, since further instances of the same template would lack it too.
      if (o) QVPool::ReturnInst(o);
      QV_Log::Error("SkillBeads_OnPath_MakeSwamp : no swamp effect");
      return;
    }
    Global_MD::SetParTrans_EffPanel(o);
    // Each swamp draws its own point, so those of one tick are spread at random along the path and
    // may overlap. The parent is set first, so the position given here is the last word on where
    // it lies.
    o->GetTransform()->SetPosition(ground->GetPathPos(Random_Float(0.f, 1.f)));
    swamp->skill_base = this;
    // Lifetime, speed change and owning skill are handed over before OnStart_EffSkill, so the
    // effect starts fully set up.
    swamp->InitStart(inf.remove_Time, move_speed_fix);
    swamp->ApplySkillValue();
    swamp->OnStart_EffSkill();
  }
}

SkillBeads_Sacrifice::SkillBeads_Sacrifice() { AddTag(0); }

const QV_CallTable& SkillBeads_Sacrifice::CallTable() {
  static const QV_CallTable t =
      QV_CallTable(&SkillBase::CallTable()).Method("RepeatFunc", &SkillBeads_Sacrifice::RepeatFunc);
  return t;
}

// The amount comes first and the period second, unlike the swamp skill, whose period is argument
// 0.
void SkillBeads_Sacrifice::OnCSV_Load() {
  if (!csv) return;
  add_Cost = csv->GetSkillArgInt(0);
  time_repeat = csv->GetSkillArgFloat(1);
}

void SkillBeads_Sacrifice::OnAdd() {
  SkillBeadsBase::OnAdd();
  if (time_repeat > MIN_PERIOD) InvokeRepeating("RepeatFunc", time_repeat, time_repeat);
}

// Reaches the player through the orb on each tick. If either is missing the payment for that tick
// is dropped, not saved up, and the next tick tries again.
void SkillBeads_Sacrifice::RepeatFunc() {
  const Unit_Guard* orb = beads.Get();
  PlayerStage* p = orb ? orb->player.Get() : nullptr;
  if (!p) return;
  p->Add_Cost(add_Cost);  // the current and the total-had cost, and the display
  QV_Log::Info("SkillBeads_Sacrifice : Add_Cost : " + std::to_string(add_Cost));
}

// ---- growth with time

namespace {

// One step of a bonus that grows on `orb`'s named value up to `max`; false once it is done.
bool Grow_Step(Unit_Guard* orb, const char* key, float add, float max, float& cur) {
  // A step of nothing or less never reaches its maximum.
  if (!orb || cur >= max || !(add > 0)) return false;
  // `cur` must grow by the same amount as the orb's value, because Grow_Undo subtracts `cur` to
  // restore it. With a step of 5 and a maximum of 20, four ticks bring it to 20; the fifth call
  // adds nothing and returns false, on which the caller cancels its timer.
  orb->ValueFloat_Add(key, add);
  orb->Update_State();
  cur += add;
  return true;
}

// Takes back the summed steps from the orb that received them. If that orb is gone only the record
// is cleared, and clearing it makes a second call harmless.
void Grow_Undo(QV_Handle<Unit_Guard>& on, const char* key, float& cur) {
  if (Unit_Guard* orb = on.Get(); orb && cur != 0) {
    orb->ValueFloat_Add(key, -cur);
    orb->Update_State();
  }
  on = nullptr;
  cur = 0;
}

}  // namespace

// Filed under the create event because growth starts there and not in OnAdd; being added alone
// starts no ticks.
SkillBeads_TimeAdd_AddSpRange::SkillBeads_TimeAdd_AddSpRange() { AddTag(EVT_CREATE); }

const QV_CallTable& SkillBeads_TimeAdd_AddSpRange::CallTable() {
  static const QV_CallTable t =
      QV_CallTable(&SkillBase::CallTable()).Method("Repeat_Func", &SkillBeads_TimeAdd_AddSpRange::Repeat_Func);
  return t;
}

// Range values are used as they stand, without the 0.01 scaling the attack version applies.
void SkillBeads_TimeAdd_AddSpRange::OnCSV_Load() {
  if (!csv) return;
  tick_timer = csv->GetSkillArgFloat(0);
  add_range = csv->GetSkillArgFloat(1);
  max_range = csv->GetSkillArgFloat(2);
}

void SkillBeads_TimeAdd_AddSpRange::OnAdd() {
  SkillBeadsBase::OnAdd();
  cur_add_range = 0;
  // The orb is remembered separately from `beads`, so growth and its undoing act on the same orb
  // even if `beads` later points elsewhere.
  grown_on_ = beads.Get();
}

QV_TagArgVal SkillBeads_TimeAdd_AddSpRange::OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
  (void)evt_str, (void)args;
  if (evt_int != EVT_CREATE) return int32_t{0};
  // A second summon event restarts the ticks instead of running two at once.
  CancelInvoke("Repeat_Func");
  if (tick_timer > MIN_PERIOD) InvokeRepeating("Repeat_Func", tick_timer, tick_timer);
  return int32_t{0};
}

void SkillBeads_TimeAdd_AddSpRange::Repeat_Func() {
  if (!Grow_Step(grown_on_.Get(), _GUARD_PROP_NAME::EXP_RANGE_ADD, add_range, max_range, cur_add_range))
    CancelInvoke("Repeat_Func");
}

void SkillBeads_TimeAdd_AddSpRange::OnRemove() {
  // Undone only while the skill counts as added, and before the base removal runs.
  if (IsAdded()) Grow_Undo(grown_on_, _GUARD_PROP_NAME::EXP_RANGE_ADD, cur_add_range);
  SkillBeadsBase::OnRemove();
}

SkillBeads_TimeAdd_ATK::SkillBeads_TimeAdd_ATK() { AddTag(EVT_CREATE); }

const QV_CallTable& SkillBeads_TimeAdd_ATK::CallTable() {
  static const QV_CallTable t =
      QV_CallTable(&SkillBase::CallTable()).Method("Repeat_Func", &SkillBeads_TimeAdd_ATK::Repeat_Func);
  return t;
}

void SkillBeads_TimeAdd_ATK::OnCSV_Load() {
  if (!csv) return;
  tick_timer = csv->GetSkillArgFloat(0);
  add_ATK = csv->GetSkillArgFloat(1) * 0.01f;
  max_ATK = csv->GetSkillArgFloat(2) * 0.01f;
}

void SkillBeads_TimeAdd_ATK::OnAdd() {
  SkillBeadsBase::OnAdd();
  cur_add_ATK = 0;
  grown_on_ = beads.Get();
}

QV_TagArgVal SkillBeads_TimeAdd_ATK::OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
  (void)evt_str, (void)args;
  if (evt_int != EVT_CREATE) return int32_t{0};
  // Cancelling first keeps a single timer running; two would make the attack grow at double speed.
  // The amount grown so far is kept, as only OnAdd resets it.
  CancelInvoke("Repeat_Func");
  if (tick_timer > MIN_PERIOD) InvokeRepeating("Repeat_Func", tick_timer, tick_timer);
  return int32_t{0};
}

void SkillBeads_TimeAdd_ATK::Repeat_Func() {
  // The tick that finds nothing left to add is the one that stops the timer; the bonus itself
  // stays until removal.
  if (!Grow_Step(grown_on_.Get(), _GUARD_PROP_NAME::ATK_FIX, add_ATK, max_ATK, cur_add_ATK)) CancelInvoke("Repeat_Func");
}

void SkillBeads_TimeAdd_ATK::OnRemove() {
  if (IsAdded()) Grow_Undo(grown_on_, _GUARD_PROP_NAME::ATK_FIX, cur_add_ATK);
  SkillBeadsBase::OnRemove();
}

// ---- the field-wide slow

namespace {
// All orbs with this skill use this one key, so on the same ground they share a single registry
// entry.
constexpr const char* ALL_SLOW_KEY = "SkillBeads_Timer_AllEnemySlow";

void AllSlow_Change(const std::any& a, float by, const char* line) {
  // The pointer form of any_cast gives null for a wrong type instead of throwing, and the handle
  // gives null once the ground is gone. Either way the change is skipped.
  const auto* h = std::any_cast<QV_Handle<Area_StageGround>>(&a);
  Area_StageGround* g = h ? h->Get() : nullptr;
  if (!g) return;
  QV_Log::Info(line);
  // The change is written once, to the ground's own value, and the enemies are then told to
  // refresh; without that second call they would not be updated here.
  g->ValueFloat_Add(_ENEMY_PROP_NAME::MOVE_SPEED_FIX, by);
  g->Update_State_EnemyAll();
}
}  // namespace

SkillBeads_Timer_AllEnemySlow::SkillBeads_Timer_AllEnemySlow() {
  AddTag(0);
  inf.dupl_tag_Name = "EFF_SkillBeads_Timer_AllEnemySlow";
  inf.mark_view_Img = _ENEMY_PROP_NAME::MOVE_SPEED_FIX;
  inf.prop_value_name = _ENEMY_PROP_NAME::MOVE_SPEED_FIX;
  inf.prop_value_type = false;
}

const QV_CallTable& SkillBeads_Timer_AllEnemySlow::CallTable() {
  static const QV_CallTable t =
      QV_CallTable(&SkillBase::CallTable()).Method("RepeatFunc", &SkillBeads_Timer_AllEnemySlow::RepeatFunc);
  return t;
}

void SkillBeads_Timer_AllEnemySlow::OnCSV_Load() {
  if (!csv) return;
  time_repeat = csv->GetSkillArgFloat(0);
  inf.prop_value = csv->GetSkillArgFloat(1) * 0.01f;
  inf.remove_Time = csv->GetSkillArgFloat(2);
}

// Both records start empty, so the first tick may take any ground. They must be cleared together,
// since pending_ counts slows on ground_.
void SkillBeads_Timer_AllEnemySlow::OnAdd() {
  SkillBeadsBase::OnAdd();
  pending_ = 0;
  ground_ = nullptr;
  if (time_repeat > MIN_PERIOD) InvokeRepeating("RepeatFunc", time_repeat, time_repeat);
}

void SkillBeads_Timer_AllEnemySlow::RepeatFunc() {
  const Unit_Guard* orb = beads.Get();
  Area_StageGround* g = orb ? orb->stageGround.Get() : nullptr;
  if (!g) return;
  // Its slows are taken back where they were applied, should the orb move to another ground.
  if (pending_ > 0 && ground_.Get() != g) return;
  // Reached only when no slow is pending or the ground is the same, so replacing the handle cannot
  // lose the place where a slow still has to be undone.
  ground_ = g;
  // Copied into both callbacks, so an entry undoes the same amount it applied even if
  // inf.prop_value changes in between.
  const float amount = inf.prop_value;
  // The entry stays in the registry: the first call stores and applies it, each later forced
  // call applies the stored one again, and each removal undoes it once.
  g->propReg.Add(
      ALL_SLOW_KEY,
      [amount](const std::any& a) {
        AllSlow_Change(a, amount,
                       "Application ---->>>> : Decreases the speed of movement of all enemies in the field at regular "
                       "intervals.");
      },
      [amount](const std::any& a) {
        AllSlow_Change(a, -amount,
                       "Release  <<<---- : Decreases the speed of movement of all enemies in the field at regular "
                       "intervals.");
      },
      std::any(QV_Handle<Area_StageGround>(g)), true);
  // Counts applications not yet undone, which overlap when a slow outlasts the period. With a
  // period of 3 s and a duration of 5 s, slows start at 3 and 6, the count is 2 from then on, and
  // the first release at 8 brings it back to 1.
  ++pending_;
  // If the routine does not start, nothing would end this slow later, so it is undone at once.
  if (StartRoutine(CO_Release(inf.remove_Time)) == 0) Release();
}

QV_Routine SkillBeads_Timer_AllEnemySlow::CO_Release(float seconds) {
  co_await QV_Wait::Seconds(seconds);
  Release();
}

// Undoes one application. The count drops even when the ground is gone, which lets the loop in
// OnRemove finish; at zero it does nothing, so this skill cannot remove more than it added.
void SkillBeads_Timer_AllEnemySlow::Release() {
  if (pending_ <= 0) return;
  --pending_;
  if (Area_StageGround* g = ground_.Get()) g->propReg.Remove(std::string(ALL_SLOW_KEY));
}

void SkillBeads_Timer_AllEnemySlow::OnRemove() {
  // Its timed releases stop with it: what they would have undone is undone now.
  if (IsAdded())
    while (pending_ > 0) Release();
  // Cleared only after the loop above, because Release needs the handle to find the registry.
  ground_ = nullptr;
  SkillBeadsBase::OnRemove();
}

// ---- wind

SkillBeads_Wind::SkillBeads_Wind() { AddTag(0); }

void SkillBeads_Wind::OnCSV_Load() {
  if (csv) ATK_SPEED_FIX = csv->GetSkillArgFloat(0) * 0.01f;
}

void SkillBeads_Wind::OnAdd() {
  SkillBeadsBase::OnAdd();
  Unit_Guard* orb = beads.Get();
  // A second adding while the bonus is still in place is ignored, so the speed is not raised
  // twice.
  if (!orb || applied_on_.Get()) return;
  applied_on_ = orb;
  // The amount is copied because the table value may be loaded again before removal; subtracting
  // the copy keeps the orb's value balanced.
  applied_ = ATK_SPEED_FIX;
  orb->ValueFloat_Add(_GUARD_PROP_NAME::ATK_SPEED_FIX, applied_);
  orb->Update_State();
}

void SkillBeads_Wind::OnRemove() {
  // What it added, to the orb it added it to.
  if (Unit_Guard* orb = applied_on_.Get()) {
    orb->ValueFloat_Add(_GUARD_PROP_NAME::ATK_SPEED_FIX, -applied_);
    orb->Update_State();
  }
  // Clearing the handle is what makes a repeated removal subtract nothing, and it lets a later
  // OnAdd apply the bonus again.
  applied_on_ = nullptr;
  applied_ = 0;
  SkillBeadsBase::OnRemove();
}
