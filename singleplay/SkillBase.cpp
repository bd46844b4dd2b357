/*
 * Clones skills and effects from pools or templates, attaches them to a unit's tag manager and
 * undoes what they did when they leave. An orb skill gets its table row before it is attached,
 * then hands out effects through Add_TagObj_Count, which links both ways: the effect knows its
 * maker and the maker lists the effect. Fix_PropValue records the amount and the unit of a change,
 * and OnRemove uses that record to reverse it. The copies are reused, so state left from an
 * earlier use has to be reset on attaching or removal.
 */
#include "singleplay/SkillBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "data/MD_CSV.h"
#include "data/QV_CSV_Read.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_Random.h"
#include "engine/QV_Transform.h"
#include "singleplay/Global_MD.h"
#include "singleplay/Unit_Enemy.h"
#include "singleplay/Unit_Guard.h"
#include "toolkit/QV_ResPoolSys.h"
#include "ui/QV_BattleWidgets.h"
#include "ui/QV_UI_Small.h"
#include "view/QVPool.h"

namespace {

// Used for log lines; %g keeps six significant digits and drops trailing zeros, so 0.25 prints as
// 0.25 and 2 as 2.
std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// A float truncated toward zero into the int range (NaN reads 0).
int TruncInt(float v) {
  if (std::isnan(v)) return 0;
  // The limits are compared as doubles because a float can't hold 2147483647: it would round up to
  // 2147483648 and the cast would overflow. Here 3e9 gives 2147483647 and -1.9 gives -1.
  const double d = std::clamp(static_cast<double>(v), static_cast<double>(std::numeric_limits<int32_t>::min()),
                              static_cast<double>(std::numeric_limits<int32_t>::max()));
  return static_cast<int>(d);
}

// The sprite animation on a child (one on the skill's own object would switch the skill off and
// on, stopping its routines).
void Start_ChildSprAni(QV_GameObject* o) {
  if (!o) return;
  QV_UISprAni* a = o->GetComponentInChildren<QV_UISprAni>();
  if (a && a->GetGameObject() != o) a->Start_Ani();
}

}  // namespace

// ---- the effects set

void SkillBase::_EFF_SET::Add(SkillBase* s) {
  // Keyed by object id, so adding the same skill twice keeps one entry.
  if (s && !set_.ContainsKey(s->Id())) set_.Set(s->Id(), QV_Handle<SkillBase>(s));
}

void SkillBase::_EFF_SET::Remove(const SkillBase* s) {
  if (!s || !set_.Remove(s->Id())) return;
  if (set_.Empty()) set_.Clear();
}

bool SkillBase::_EFF_SET::Contains(const SkillBase* s) const { return s && set_.ContainsKey(s->Id()); }

// A snapshot of the skills whose handles still resolve. Callers can remove effects while walking
// it, and it may be shorter than Count(), which includes dead handles.
std::vector<SkillBase*> SkillBase::_EFF_SET::ToList() const {
  std::vector<SkillBase*> out;
  for (const auto& [id, h] : set_)
    if (SkillBase* s = h.Get()) out.push_back(s);
  return out;
}

// ---- SkillBase

const QV_CallTable& SkillBase::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable()).Method("OnRoundEnd", &SkillBase::OnRoundEnd);
  return t;
}

// Drops entries left over from an earlier use of a pooled copy. Clearing forgets the handles only;
// it does not remove the effects themselves.
void SkillBase::OnPreAdd(QV_Object* arg) {
  (void)arg;
  added_ = true;
  lt_effinst.Clear();
}

void SkillBase::OnAdd() { added_ = true; }

void SkillBase::OnRemove() {
  // A manager cleared earlier may run this again when the pooled copy is added elsewhere.
  if (!added_) return;
  // Lowered before anything else, so a nested call during the steps below returns at the check
  // above.
  added_ = false;
  Fix_PropValue(-1);
  CancelInvoke();
  StopAllRoutines();
  // Each effect takes itself out of lt_effinst through its skill_base as it leaves, so the walk
  // runs over the copy from ToList and not over the set.
  for (SkillBase* e : lt_effinst.ToList()) e->Remove();
  lt_effinst.Clear();
  if (SkillBase* maker = skill_base.Get()) maker->lt_effinst.Remove(this);
  skill_base = nullptr;
  // Comes last: after this the object belongs to the pool and may be handed out again.
  Return_Pool();
}

// Add_TagObj_Count sets tagObjName to the settings' dupl_tag_Name, so effects of one class can be
// filed under different names.
std::string SkillBase::GetName() { return tagObjName.empty() ? QV_TagBaseObj_Mono::GetName() : tagObjName; }

void SkillBase::Return_Pool() {
  if (QV_GameObject* o = GetGameObject()) QVPool::ReturnInst(o);
}

void SkillBase::OnRoundEnd() {
  if (!return_Round_End) return;
  // Out of its manager first: a pooled skill must answer no more events.
  if (added_)
    Remove();
  else
    Return_Pool();
}

// Starts at the parent, not at the skill's own object, and the nearest unit wins. The manager's
// owner is the fallback for a skill whose object does not hang below a unit; null when neither
// leads to one.
UnitBase* SkillBase::GetUnit_Par() const {
  for (QV_Transform* t = GetTransform() ? GetTransform()->Parent() : nullptr; t; t = t->Parent())
    if (UnitBase* u = t->GetGameObject()->GetComponent<UnitBase>()) return u;
  if (par_mng)
    if (QV_GameObject* owner = par_mng->go_self.Get()) return owner->GetComponent<UnitBase>();
  return nullptr;
}

// ---- templates

QV_GameObject* SkillBase::RegPoolSkillRes(const std::string& name) {
  if (name.empty()) return nullptr;
  return QV_ResPoolSys::GetResObj_PathName("Skill/" + name, false).GetGameObject();
}

// A pool already registered under the name wins, and the template path is then not looked up at
// all.
QV_GameObject* SkillBase::Inst_PoolSkill(const std::string& name) {
  if (QVGoPoolName* pools = QVPool::g_pool_global.Get(); pools && pools->Find_Mng_Obj(name))
    return QVPool::GetNewInst(std::string_view(name));
  QV_GameObject* tmpl = RegPoolSkillRes(name);
  return tmpl ? QVPool::GetNewInst(tmpl) : nullptr;
}

QV_GameObject* SkillBase::Inst_SkillBeads(const std::string& skill_id) {
  const auto* row = MD_CSV::CSV_BEADS_SKILL_PAGE.Find_Str_As<CSV_BEADS_SKILL>(skill_id, true);
  if (!row) return nullptr;
  QV_GameObject* tmpl = RegPoolSkillRes(row->Template);
  QV_GameObject* o = tmpl ? QVPool::GetNewInst(tmpl) : nullptr;
  if (!o) return nullptr;
  // The row is handed over before the skill is attached to anything, so in the newer table layout
  // its arguments are already read when OnAdd runs.
  if (SkillBase* s = o->GetComponent<SkillBase>()) s->OnSetCSV(row);
  return o;
}

// The end of the chain: each override handles its own field names and passes the rest to its base,
// so a name arriving here was known to no class on the way.
bool SkillBase::SetTemplateField(const std::string& name, const std::string& value) {
  (void)value;
  QV_Log::Error("SkillBase.SetTemplateField : unknown field : " + GetName() + " : " + name);
  return false;
}

std::map<std::string, SkillBase::SkillMaker>& SkillBase::Makers() {
  // Built on first use, so a registration can come at any point of start-up without depending on
  // the order in which globals are initialised.
  static std::map<std::string, SkillMaker> m;
  return m;
}

// Registering a name again replaces the earlier maker; a null maker is ignored.
void SkillBase::Reg_SkillClass(const std::string& name, SkillMaker maker) {
  if (maker) Makers()[name] = maker;
}

SkillBase* SkillBase::Add_SkillClass(QV_GameObject* go, const std::string& name) {
  auto it = Makers().find(name);
  if (!go || it == Makers().end()) {
    QV_Log::Error("SkillBase.Add_SkillClass : no skill class : " + name);
    return nullptr;
  }
  return it->second(go);
}

// ---- the property effect

void SkillBase::ApplySkillValue() {
  // Call it only once the effect is attached, because the unit is found through its parents or its
  // manager. A remove_Time of 0 sets no timer, and the effect stays until something else removes
  // it.
  Fix_PropValue(+1);
  if (inf.remove_Time > 0.01f) Wait_Remove(inf.remove_Time);
}

// Removal works from the record in applied_, not from inf, so a later change of the settings can't
// unbalance it. With prop_value 2.7 and a whole-number type, +1 adds 2 and -1 subtracts 2; with a
// float type both use 2.7.
void SkillBase::Fix_PropValue(int sign) {
  if (sign < 0) {
    if (!applied_.on) return;
    // The record is closed before the unit is called, so a second -1 arriving meanwhile finds
    // nothing to take back.
    applied_.on = false;
    UnitBase* u = applied_.unit.Get();
    applied_.unit = nullptr;
    // The unit is already gone, and its value with it; the record is reset all the same, so the
    // copy can be applied again.
    if (!u) return;
    QV_Log::Info("Delete correction Fix_PropValue : " + applied_.name + " : " +
                 (applied_.whole ? std::to_string(applied_.ivalue) : Num(applied_.fvalue)));
    if (applied_.whole)
      u->ValueInt_Add(applied_.name, -applied_.ivalue);
    else
      u->ValueFloat_Add(applied_.name, -applied_.fvalue);
    u->OnUpdate_PropValue();
    return;
  }
  // A second +1 without a -1 between is ignored, and an empty value name means an effect that
  // changes no value.
  if (applied_.on || inf.prop_value_name.empty()) return;
  UnitBase* u = GetUnit_Par();
  if (!u) {
    QV_Log::Info("Caution!!!!!!!!!!!!!  GetComponentInParent<UnitBase>() Can't find!!!");
    return;
  }
  // Both forms of the amount are stored along with the unit, before the unit is touched;
  // prop_value_type decides which of the two is used.
  applied_ = _APPLIED{true, inf.prop_value_name, inf.prop_value_type, TruncInt(inf.prop_value), inf.prop_value, u};
  QV_Log::Info("Add correction Fix_PropValue : " + applied_.name + " : " +
               (applied_.whole ? std::to_string(applied_.ivalue) : Num(applied_.fvalue)));
  if (applied_.whole)
    u->ValueInt_Add(applied_.name, applied_.ivalue);
  else
    u->ValueFloat_Add(applied_.name, applied_.fvalue);
  u->OnUpdate_PropValue();
}

// Checks the limit, clones the effect, fills it in, attaches it, applies its value and lists it
// here, in that order. Each failure after the cloning gives the copy back to its pool.
QV_GameObject* SkillBase::Add_TagObj_Count(UnitBase* unit, const _SKILL_BASE_INF& set) {
  if (!set.Check_Name()) {
    QV_Log::Error("Error!!! Add_TagObj_Count csv.Check_Name() == false  ");
    return nullptr;
  }
  if (!unit || !unit->playerTag) return nullptr;
  const int count = unit->playerTag->Find_Name_Count(set.dupl_tag_Name);
  // With dupl_count 1 and one effect of that name present, 1 >= 1 refuses the second; with 0 the
  // count is never compared.
  if (set.dupl_count > 0 && count >= set.dupl_count) {
    QV_Log::Info("Check duplication Add_EnemyTagObj_Count : max : " + std::to_string(set.dupl_count) +
                 " : cur : " + std::to_string(count));
    return nullptr;
  }
  QV_GameObject* o = Inst_PoolSkill(set.prf_class_Name);
  SkillBase* e = o ? o->GetComponent<SkillBase>() : nullptr;
  if (!e) {
    QV_Log::Error("Add_TagObj_Count : no effect template : " + set.prf_class_Name);
    if (o) QVPool::ReturnInst(o);
    return nullptr;
  }
  // Name, settings and maker are set before Add, so the hooks that run while attaching already see
  // them.
  e->tagObjName = set.dupl_tag_Name;
  // The effect keeps its own copy: what it adds and takes back cannot change under it.
  e->inf = set;
  e->skill_base = this;
  e->AddTag(0);
  if (!e->Add(unit->playerTag.get(), nullptr) || !e->IsAdded()) {
    // Cleared so that the pooled copy does not keep pointing at this skill as its maker.
    e->skill_base = nullptr;
    QVPool::ReturnInst(o);
    return nullptr;
  }
  e->ApplySkillValue();
  unit->OnUpdate_PropValue();
  // From here on the removal of this skill also removes the effect.
  lt_effinst.Add(e);
  return o;
}

// The upper bound is left out: (1, 5) draws 1 to 4, and (1, 1) answers 1 without a draw.
int32_t SkillBase::Random_Int(int32_t min, int32_t max) { return max > min ? QV_Random::Range(min, max) : min; }

float SkillBase::Random_Float(float min, float max) {
  if (std::isnan(min)) return 0;
  // Written as a negation so that a NaN max, for which each comparison is false, also answers min.
  if (!(max > min)) return min;
  return QV_Random::Range(min, max);
}

// ---- SkillBeadsBase

void SkillBeadsBase::OnSetCSV(const CSV_BEADS_SKILL* row) {
  // Emptied first, so a null row leaves no row from the copy's earlier use.
  csv.reset();
  if (!row) return;
  csv = *row;
  csv->par = nullptr;  // the copy outlives no page
  // The older layout's loader read the template's arguments already; the newer one reads none.
  if (!MD_CSV::old_seat) OnCSV_Load();
}

// An owner that is not an orb leaves beads empty, which is why the event handlers test it before
// use.
void SkillBeadsBase::OnPreAdd(QV_Object* arg) {
  (void)arg;
  Mark_Added();  // the effects set is not touched
  QV_GameObject* owner = go_self_ref.Get();
  beads = owner ? owner->GetComponent<Unit_Guard>() : nullptr;
}

void SkillBeadsBase::OnAddSceneObj() { Start_ChildSprAni(GetGameObject()); }

// The counterpart of the check in OnSetCSV: each table layout reads the arguments through just one
// of the two paths.
void SkillBeadsBase::CSV_Load() {
  if (MD_CSV::old_seat) OnCSV_Load();
}

void SkillBeadsBase::InitPool() { QVPool::Init_PoolObj(GetGameObject()); }

// Null when the key is missing, when it holds something other than an object, or when the object
// is not an enemy. Callers need only the one null check.
Unit_Enemy* SkillBeadsBase::GetArg_Enemy(const QV_TagArgs* args) {
  const QV_TagArgVal* v = QV_TagArgOps::Get(args, _ENEMY_PROP_NAME::ENEMY_SELF_OBJ);
  const auto* p = v ? std::get_if<QV_Object*>(v) : nullptr;
  return p ? dynamic_cast<Unit_Enemy*>(*p) : nullptr;
}

Unit_Guard* SkillBeadsBase::GetArg_OtherGuard(const QV_TagArgs* args) {
  const QV_TagArgVal* v = QV_TagArgOps::Get(args, _GUARD_PROP_NAME::BEADS_OTHER_OBJ);
  const auto* p = v ? std::get_if<QV_Object*>(v) : nullptr;
  return p ? dynamic_cast<Unit_Guard*>(*p) : nullptr;
}

// A missing enemy counts as 0, the same answer as an enemy without the tag.
int SkillBeadsBase::Count_EnemyTag(const QV_TagArgs* args, const std::string& name) {
  Unit_Enemy* e = GetArg_Enemy(args);
  return e && e->playerTag ? e->playerTag->Find_Name_Count(name) : 0;
}

QV_TagSet* SkillBeadsBase::Find_EnemyTag(const QV_TagArgs* args, const std::string& name) {
  Unit_Enemy* e = GetArg_Enemy(args);
  return e && e->playerTag ? e->playerTag->Find_Name(name) : nullptr;
}

// Unlike Add_TagObj_Count, the settings come from the effect's own template, and a max of 0
// refuses every time, since a count of 0 already reaches it.
QV_GameObject* SkillBeadsBase::Add_EnemyTagObj_Count(const QV_TagArgs* args, const std::string& name, int max,
                                                     SkillBeadsBase* skill) {
  Unit_Enemy* e = GetArg_Enemy(args);
  if (!e || !e->playerTag || e->playerTag->Find_Name_Count(name) >= max) return nullptr;
  QV_GameObject* tmpl = RegPoolSkillRes(name);
  QV_GameObject* o = tmpl ? QVPool::GetNewInst(tmpl) : nullptr;
  EffSkillBase* eff = o ? o->GetComponent<EffSkillBase>() : nullptr;
  if (!eff) {
    if (o) QVPool::ReturnInst(o);
    return nullptr;
  }
  eff->AddTag(0);
  eff->Add(e->playerTag.get(), skill);
  eff->ApplySkillValue();
  e->OnUpdate_PropValue();
  return o;
}

// Accepts a tag component that is not a SkillBase, so no property value is applied here; the orb
// is just told to update.
QV_GameObject* SkillBeadsBase::Add_BeadsTagObj_Count(Unit_Guard* orb, const std::string& name, int max,
                                                     SkillBeadsBase* skill) {
  if (!orb || !orb->playerTag || orb->playerTag->Find_Name_Count(name) >= max) return nullptr;
  QV_GameObject* o = Inst_PoolSkill(name);
  QV_TagBaseObj_Mono* m = o ? o->GetComponent<QV_TagBaseObj_Mono>() : nullptr;
  if (!m) {
    if (o) QVPool::ReturnInst(o);
    return nullptr;
  }
  m->Add(orb->playerTag.get(), skill);
  orb->OnUpdate_PropValue();
  return o;
}

// The copy gets this skill as its maker but is not added to the enemy's tag manager, so it does
// not count as a tag there.
EffSkillBase* SkillBeadsBase::Inst_EffSkill_Enemy(const QV_TagArgs* args, EffSkillBase* tmpl) {
  Unit_Enemy* e = GetArg_Enemy(args);
  QV_GameObject* o = tmpl ? Global_MD::Inst_Eff(tmpl->GetGameObject(), e ? e->GetTransform() : nullptr) : nullptr;
  EffSkillBase* eff = o ? o->GetComponent<EffSkillBase>() : nullptr;
  if (eff) eff->skill_base = this;
  return eff;
}

bool SkillBeadsBase::Check_OneKill(QV_TagArgs* args, float percent) {
  const Unit_Enemy* e = GetArg_Enemy(args);
  if (e && e->csv_inst.type == _ENEMY_UNIT_TYPE::Elite) return false;
  // Below 100, so that a chance of 100 never misses.
  const float draw = Random_Float(1.4e-45f, std::nextafter(100.f, 0.f));
  // The draw is above 0, so a chance of 0 never hits; 25 hits on draws below 25. The result true
  // means only that the roll took place, and the hit itself is told by ONE_KILL in the arguments.
  if (percent > draw) {
    QV_Log::Info("Onekill!!!! : " + Num(draw));
    SetArg(args, _ENEMY_PROP_NAME::ONE_KILL, int32_t{1});
  }
  return true;
}

// ---- SkillBeads_TimerBase

const QV_CallTable& SkillBeads_TimerBase::CallTable() {
  // InvokeRepeating in OnAdd looks RepeatFunc up by this name, so both texts have to change
  // together.
  static const QV_CallTable t =
      QV_CallTable(&SkillBase::CallTable()).Method("RepeatFunc", &SkillBeads_TimerBase::RepeatFunc);
  return t;
}

QV_TagArgVal SkillBeads_TimerBase::OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
  (void)evt_str, (void)args;
  // A skill without a period acts once, when the orb is created; one with a period is left to the
  // timer from OnAdd.
  if (evt_int == QV_EvtNum(_BEADS_EVENT::BEADS_CREATE) && time_repeat < 0.01f) RepeatFunc();
  return {};
}

void SkillBeads_TimerBase::OnAdd() {
  SkillBeadsBase::OnAdd();
  // The first activation comes after one full period: with 2 it runs at 2, 4 and 6 seconds.
  if (time_repeat > 0.01f) InvokeRepeating("RepeatFunc", time_repeat, time_repeat);
}

bool SkillBeads_TimerBase::SetTemplateField(const std::string& name, const std::string& value) {
  if (name == "time_repeat") {
    time_repeat = QV_CSV_Common::TryParseFloat(value);
    return true;
  }
  if (name == "target") {
    target = QV_CSV_Common::TryParseInt(value);
    return true;
  }
  return SkillBeadsBase::SetTemplateField(name, value);
}

// The duplicate limit keeps repeats from stacking. With period 2, remove_Time 5 and dupl_count 1,
// the effect given at 2 blocks those at 4 and 6, ends at 7, and the next is given at 8.
void SkillBeads_TimerBase::RepeatFunc() {
  QV_Log::Info("SkillBeads_TimerBase series activation : " + GetName() + " : " + inf.prop_value_name + " : " +
               Num(inf.prop_value));
  Unit_Guard* orb = beads.Get();
  if (!orb) return;
  const std::vector<Unit_Guard*> targets = target == 1 ? orb->GetNeighb_4Side() : std::vector<Unit_Guard*>{orb};
  for (Unit_Guard* t : targets) Add_TagObj_Count(t, inf);
}

// ---- SkillEnemyBase

void SkillEnemyBase::OnPreAdd(QV_Object* arg) {
  (void)arg;
  QV_GameObject* owner = go_self_ref.Get();
  enemy = owner ? owner->GetComponent<Unit_Enemy>() : nullptr;
}

// ---- EffSkillBase

const QV_CallTable& EffSkillBase::CallTable() {
  // The relay on the contact proxy calls the two Recv_ names as text. They lead to wrappers that
  // call the virtual methods, so a subclass overrides those and needs no entry of its own.
  static const QV_CallTable t = QV_CallTable(&SkillBase::CallTable())
                                    .Method("OnEndInstQV", &EffSkillBase::OnEndInstQV)
                                    .Method("Recv_OnTriggerEnter", &EffSkillBase::Call_Recv_OnTriggerEnter)
                                    .Method("Recv_OnTriggerExit", &EffSkillBase::Call_Recv_OnTriggerExit);
  return t;
}

void EffSkillBase::OnStart_EffSkill() {
  Start_ChildSprAni(GetGameObject());
  if (!use_link_CollCheck) return;
  // A second start without an end between gives the old proxy back first, so one effect never
  // holds two.
  if (QV_GameObject* old = inst_link_CollCheck.Get()) QVPool::ReturnInst(old);
  const QV_Vec3 p = GetTransform()->Position();
  QV_GameObject* proxy = Global_MD::Inst_QV_Link_EffObj(p.x, p.y, p.z, this, GetGameObject(), sph_CheckColl.Get());
  inst_link_CollCheck = proxy;
  if (!proxy) {
    QV_Log::Error("EffSkillBase.OnStart_EffSkill : no contact proxy : " + GetName());
    return;
  }
  // A pooled proxy may still carry the relay from an earlier use; a second one would report each
  // contact twice.
  auto* relay = proxy->GetComponent<EffSkill_LinkRelay>();
  if (!relay) relay = proxy->AddComponent<EffSkill_LinkRelay>();
  relay->receiver = this;
  // Enemies' proxies are plain colliders: this one is the trigger of the pair.
  if (auto* sph = proxy->GetComponent<QV_SphereCollider>()) sph->isTrigger = true;
}

// The handle is emptied first, so a repeated call does nothing. The relay loses its receiver
// before the proxy goes back, or contacts of the proxy's next user would reach this effect.
void EffSkillBase::OnEndInstQV() {
  QV_GameObject* proxy = inst_link_CollCheck.Get();
  inst_link_CollCheck = nullptr;
  if (!proxy) return;
  if (auto* relay = proxy->GetComponent<EffSkill_LinkRelay>()) relay->receiver = nullptr;
  QVPool::ReturnInst(proxy);
}

bool EffSkillBase::SetTemplateField(const std::string& name, const std::string& value) {
  if (name == "use_link_CollCheck") {
    // The match is exact: "true" and "1" switch it on, while any other text, "True" included,
    // switches it off.
    use_link_CollCheck = value == "true" || value == "1";
    return true;
  }
  return SkillBase::SetTemplateField(name, value);
}

void EffSkillBase::SetInf_CollObj(float radius) {
  if (QV_SphereCollider* s = sph_CheckColl.Get()) s->radius = radius;
}

// Follows the collider's object to its link component, on to the linked transform and to the enemy
// there; a gap at any step gives null.
Unit_Enemy* EffSkillBase::GetEnemy_CollByLink(QV_Collider* c) {
  QV_GameObject* o = c ? c->GetGameObject() : nullptr;
  QV_LinkWorld_Coll* link = o ? o->GetComponent<QV_LinkWorld_Coll>() : nullptr;
  QV_Transform* t = link ? link->tr_link.Get() : nullptr;
  return t ? t->GetGameObject()->GetComponent<Unit_Enemy>() : nullptr;
}

// ---- EffSkill_LinkRelay

void EffSkill_LinkRelay::OnTriggerEnter(QV_Collider* other) {
  // The handle reads null once the effect is gone, and the contact is then dropped.
  if (QV_Component* r = receiver.Get()) r->InvokeByName("Recv_OnTriggerEnter", {static_cast<QV_Object*>(other)});
}

void EffSkill_LinkRelay::OnTriggerExit(QV_Collider* other) {
  if (QV_Component* r = receiver.Get()) r->InvokeByName("Recv_OnTriggerExit", {static_cast<QV_Object*>(other)});
}
