/*
 * Holds orb skills that answer a hit or a shot, the effects they leave behind, and the code that
 * builds skill templates from a JSON description. A hit skill asks for its effect by class name
 * and passes itself along; the effect picks that maker up in OnPreAdd and reads its numbers from
 * it. Ice, lock and swamp change an enemy's values by adding to them, so each change has to be
 * undone by the same amount. Dress_Skills registers the classes before it builds the templates,
 * because these are made by class name.
 */
#include "singleplay/EffSkill_Objs.h"

#include <algorithm>
#include <any>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/QV_Log.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Resources.h"
#include "engine/QV_Scene.h"
#include "singleplay/Global_MD.h"
#include "singleplay/MD_InGameStage.h"
#include "singleplay/SkillBeads_Event1.h"
#include "singleplay/SkillBeads_Event2.h"
#include "singleplay/Unit_Enemy.h"
#include "singleplay/Unit_Guard.h"
#include "toolkit/QVGoPoolObj.h"
#include "toolkit/QV_ResPoolSys.h"
#include "toolkit/QV_ReturnDestroy.h"
#include "ui/QV_UI_Small.h"

namespace {

// The enemy that owns the manager the effect was added to.
Unit_Enemy* OwnerEnemy(const QV_TagBaseObj_Mono& m) {
  // Null when the effect has no manager object or that object is no enemy, so the effects test the
  // result before use.
  QV_GameObject* o = m.go_self_ref.Get();
  return o ? o->GetComponent<Unit_Enemy>() : nullptr;
}

}  // namespace

// ---- the orb skills that make them

SkillBeads_Crack::SkillBeads_Crack() { AddTag(QV_EvtNum(_ENEMY_EVENT::ENEMY_DAMAGE)); }

// The first argument is a percentage: 25 becomes a share of 0.25. Without a table row the fields
// keep the values they had.
void SkillBeads_Crack::OnCSV_Load() {
  if (!csv) return;
  per_add_damage = csv->GetSkillArgFloat(0) * 0.01f;
  time_live = csv->GetSkillArgFloat(1);
  dupl_count = csv->GetSkillArgInt(2);
}

QV_TagArgVal SkillBeads_Crack::OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
  (void)evt_str;
  if (evt_int == QV_EvtNum(_ENEMY_EVENT::ENEMY_DAMAGE))
    Add_EnemyTagObj_Count(args, "EffObj_SkillBeads_Crack", dupl_count, this);
  return {};
}

SkillBeads_Ice::SkillBeads_Ice() { AddTag(QV_EvtNum(_ENEMY_EVENT::ENEMY_DAMAGE)); }

// The argument order differs from the crack's: here the duplicate limit comes before the lifetime.
// A first argument of 30 gives a decrease of 0.30.
void SkillBeads_Ice::OnCSV_Load() {
  if (!csv) return;
  move_speed_dec = csv->GetSkillArgFloat(0) * 0.01f;
  dupl_count = csv->GetSkillArgInt(1);
  time_live = csv->GetSkillArgFloat(2);
}

QV_TagArgVal SkillBeads_Ice::OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
  (void)evt_str;
  if (evt_int == QV_EvtNum(_ENEMY_EVENT::ENEMY_DAMAGE))
    Add_EnemyTagObj_Count(args, "EffObj_SkillBeads_Ice", dupl_count, this);
  return {};
}

SkillBeads_Lock::SkillBeads_Lock() { AddTag(QV_EvtNum(_ENEMY_EVENT::ENEMY_DAMAGE)); }

void SkillBeads_Lock::OnCSV_Load() {
  if (!csv) return;
  Dupl_Count = csv->GetSkillArgInt(0);
  Stop_time = csv->GetSkillArgFloat(1);
}

QV_TagArgVal SkillBeads_Lock::OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
  (void)evt_str;
  if (evt_int != QV_EvtNum(_ENEMY_EVENT::ENEMY_DAMAGE)) return {};
  // The locks already on the enemy are counted first. With a Dupl_Count of 2, an enemy holding one
  // gets a second, while one holding two gets none and a line is logged.
  if (Count_EnemyTag(args, "EffObj_SkillBeads_Lock") < Dupl_Count)
    Add_EnemyTagObj_Count(args, "EffObj_SkillBeads_Lock", Dupl_Count, this);
  else
    QV_Log::Info("Cancel!!! SkillBeads_Lock number : " + std::to_string(Dupl_Count));
  return {};
}

SkillBeads_Poison::SkillBeads_Poison() { AddTag(QV_EvtNum(_ENEMY_EVENT::ENEMY_DAMAGE)); }

void SkillBeads_Poison::OnCSV_Load() {
  if (!csv) return;
  damage = csv->GetSkillArgInt(0);
  time_live = csv->GetSkillArgFloat(1);
  dupl_count = csv->GetSkillArgInt(2);
  tick_time = csv->GetSkillArgFloat(3);
}

QV_TagArgVal SkillBeads_Poison::OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
  (void)evt_str;
  if (evt_int == QV_EvtNum(_ENEMY_EVENT::ENEMY_DAMAGE))
    Add_EnemyTagObj_Count(args, "EffObj_SkillBeads_Poison", dupl_count, this);
  return {};
}

SkillBeads_Laser::SkillBeads_Laser() { AddTag(QV_EvtNum(_BEADS_EVENT::BEADS_FIRE)); }

void SkillBeads_Laser::OnCSV_Load() {
  if (!csv) return;
  Laser_Fire_Count = csv->GetSkillArgInt(0);
  Laser_Size = csv->GetSkillArgFloat(1);
  damage = csv->GetSkillArgInt(0);
}

void SkillBeads_Laser::OnAdd() {
  SkillBeadsBase::OnAdd();
  // Shots counted before the skill was added do not bring its first laser forward.
  cur_fire_count = 0;
}

QV_TagArgVal SkillBeads_Laser::OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
  (void)evt_str;
  if (evt_int != QV_EvtNum(_BEADS_EVENT::BEADS_FIRE)) return {};
  // A count of 0 or less fires on every shot rather than never.
  if (++cur_fire_count < Laser_Fire_Count) return {};
  // With a Laser_Fire_Count of 3, the first two shots return above; the third gets here and the
  // count starts again from 0, even if no laser can be made.
  cur_fire_count = 0;
  const QV_TagArgVal* v = GetArg(args, _GUARD_PROP_NAME::BEADS_SELF_OBJ);
  const auto* p = v ? std::get_if<QV_Object*>(v) : nullptr;
  // A missing argument, or one that is not an orb, leaves this null; the effect is then requested
  // without a place.
  Unit_Guard* orb = p ? dynamic_cast<Unit_Guard*>(*p) : nullptr;
  QV_GameObject* o = prf_eff.Get() ? Global_MD::Inst_Eff(prf_eff.Get(), orb ? orb->GetTransform() : nullptr) : nullptr;
  auto* laser = o ? o->GetComponent<EffObj_SkillBeads_Laser>() : nullptr;
  if (!laser) {
    QV_Log::Error("SkillBeads_Laser : no laser effect");
    return {};
  }
  // Both links are set before the effect starts, because its contact handler reads the damage
  // through `skill` and deals none without it.
  laser->skill = this;
  laser->skill_base = this;
  laser->OnStart_EffSkill();
  // Only a shot that started a laser answers 1; every other path returns an empty value.
  return int32_t{1};
}

bool SkillBeads_Laser::SetTemplateField(const std::string& name, const std::string& value) {
  // Only this field is handled here; other names go on to the base class.
  if (name == "prf_eff") {
    prf_eff = RegPoolSkillRes(value);
    return true;
  }
  return SkillBeadsBase::SetTemplateField(name, value);
}

// ---- crack

EffObj_SkillBeads_Crack::EffObj_SkillBeads_Crack() {
  AddTag(QV_EvtNum(_ENEMY_EVENT::ENEMY_DAMAGE_FIX));
  inf.mark_view_Img = "EFF_STUN";
}

void EffObj_SkillBeads_Crack::OnPreAdd(QV_Object* arg) {
  EffSkillBase::OnPreAdd(arg);
  enemy = OwnerEnemy(*this);
  SkillBeads_Crack* maker = dynamic_cast<SkillBeads_Crack*>(arg);
  skillBeads_Crack = maker;
  // Without a maker it has nothing to add: it leaves at once.
  Wait_Remove(maker ? maker->time_live : 0.f);
}

// The share is read from the maker at each event, so a crack whose maker is gone adds nothing even
// if it is still on the enemy.
QV_TagArgVal EffObj_SkillBeads_Crack::OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
  (void)evt_str;
  if (evt_int != QV_EvtNum(_ENEMY_EVENT::ENEMY_DAMAGE_FIX)) return {};
  if (SkillBeads_Crack* maker = skillBeads_Crack.Get())
    AddArgFloat(args, _ENEMY_PROP_NAME::DAMAGE_FIX_PER, maker->per_add_damage);
  return {};
}

// ---- ice

EffObj_SkillBeads_Ice::EffObj_SkillBeads_Ice() { inf.mark_view_Img = "EFF_SPEED_DOWN"; }

void EffObj_SkillBeads_Ice::OnPreAdd(QV_Object* arg) {
  EffSkillBase::OnPreAdd(arg);
  enemy = OwnerEnemy(*this);
  sillBeads_Ice = dynamic_cast<SkillBeads_Ice*>(arg);
  // Cleared before every add, so that OnRemove gives speed back only when OnAdd took some.
  applied_ = false;
}

void EffObj_SkillBeads_Ice::OnAdd() {
  EffSkillBase::OnAdd();
  SkillBeads_Ice* maker = sillBeads_Ice.Get();
  Unit_Enemy* e = enemy.Get();
  if (e && maker) {
    // The amount is remembered for the way back. A decrease of 0.3 lowers MOVE_SPEED_FIX by 0.3
    // now, and OnRemove adds the same 0.3 again.
    applied_dec_ = maker->move_speed_dec;
    applied_ = true;
    e->ValueFloat_Add(_ENEMY_PROP_NAME::MOVE_SPEED_FIX, -applied_dec_);
    e->Update_State();
  }
  Wait_Remove(maker ? maker->time_live : 0.f);
}

void EffObj_SkillBeads_Ice::OnRemove() {
  if (applied_) {
    // Cleared before the speed is returned, so a second removal cannot add it twice.
    applied_ = false;
    // The amount it took, not the maker's current one: the maker may have changed or gone.
    if (Unit_Enemy* e = enemy.Get()) {
      e->ValueFloat_Add(_ENEMY_PROP_NAME::MOVE_SPEED_FIX, applied_dec_);
      e->Update_State();
    }
  }
  EffSkillBase::OnRemove();
}

// ---- lock

EffObj_SkillBeads_Lock::EffObj_SkillBeads_Lock() { inf.mark_view_Img = "EFF_SPEED_DOWN"; }

void EffObj_SkillBeads_Lock::OnPreAdd(QV_Object* arg) {
  EffSkillBase::OnPreAdd(arg);
  enemy = OwnerEnemy(*this);
  skill = dynamic_cast<SkillBeads_Lock*>(arg);
  play = false;
}

void EffObj_SkillBeads_Lock::OnAdd() {
  EffSkillBase::OnAdd();
  Unit_Enemy* e = enemy.Get();
  if (!e) return;
  play = true;
  // MOVE_STOP is raised as a count, not set as a flag: two locks bring it to 2, and the end of one
  // leaves 1.
  e->ValueInt_Add(_ENEMY_PROP_NAME::MOVE_STOP, 1);
  e->Update_State();
  const SkillBeads_Lock* maker = skill.Get();
  // A result of 0 means no routine is waiting to end the stop, so it is ended right here.
  if (StartRoutine(CO_Stop(maker ? maker->Stop_time : 0.f), "CO_Stop") == 0) End_Stop();
}

// Ends the stop without calling Remove, so the end of the waiting time does not by itself take the
// effect off the enemy.
QV_Routine EffObj_SkillBeads_Lock::CO_Stop(float seconds) {
  co_await QV_Wait::Seconds(seconds);
  End_Stop();
}

// Reached from the routine and from OnRemove. `play` lets only the first call lower the count; a
// second one would take away the stop of another lock.
void EffObj_SkillBeads_Lock::End_Stop() {
  if (!play) return;
  play = false;
  if (Unit_Enemy* e = enemy.Get()) {
    e->ValueInt_Add(_ENEMY_PROP_NAME::MOVE_STOP, -1);
    e->Update_State();
  }
}

void EffObj_SkillBeads_Lock::OnRemove() {
  // Removed before its time (its enemy cleared): the stop goes with it, or it would stay.
  End_Stop();
  EffSkillBase::OnRemove();
}

// ---- poison

EffObj_SkillBeads_Poison::EffObj_SkillBeads_Poison() { inf.mark_view_Img = "EFF_POSION"; }

const QV_CallTable& EffObj_SkillBeads_Poison::CallTable() {
  // InvokeRepeating looks the tick up by this name, so the two strings must stay the same.
  static const QV_CallTable t =
      QV_CallTable(&EffSkillBase::CallTable()).Method("Tick_Damage", &EffObj_SkillBeads_Poison::Tick_Damage);
  return t;
}

void EffObj_SkillBeads_Poison::OnPreAdd(QV_Object* arg) {
  EffSkillBase::OnPreAdd(arg);
  skillBeads_Poison = dynamic_cast<SkillBeads_Poison*>(arg);
  enemy = OwnerEnemy(*this);
}

void EffObj_SkillBeads_Poison::OnAdd() {
  EffSkillBase::OnAdd();
  // Ticks left from an earlier use would run beside the new ones. The clearing has to come before
  // the new timers are started, or it could cancel them too.
  StopAllRoutines();
  CancelInvoke();
  const SkillBeads_Poison* maker = skillBeads_Poison.Get();
  // A period of nothing would tick without end within one frame.
  if (maker && maker->tick_time > 0.01f) InvokeRepeating("Tick_Damage", maker->tick_time, maker->tick_time);
  Wait_Remove(maker ? maker->time_live : 0.f);
}

void EffObj_SkillBeads_Poison::Tick_Damage() {
  Unit_Enemy* e = enemy.Get();
  const SkillBeads_Poison* maker = skillBeads_Poison.Get();
  // The poison removes itself at the first tick that finds the enemy dead or gone, the maker gone
  // or the stage not playing; it deals no damage in that tick.
  if (!e || !e->IsLive() || !maker || !MD_InGameStage::IsPlay()) {
    Remove();
    return;
  }
  // The second argument is the bullet in BulletObj; a poison tick has none and passes null.
  e->OnDamage(maker->damage, nullptr);
}

void EffObj_SkillBeads_Poison::OnRemove() {
  StopAllRoutines();
  CancelInvoke();
  EffSkillBase::OnRemove();
}

// The same stop as in OnRemove, for an instance that ends without having been removed first.
void EffObj_SkillBeads_Poison::OnEndInstQV() {
  StopAllRoutines();
  CancelInvoke();
  EffSkillBase::OnEndInstQV();
}

// ---- fire and laser

void EffObj_SkillBeads_Fire::Recv_OnTriggerEnter(QV_Collider* c) {
  // A contact that leads to no enemy gives null and is ignored.
  Unit_Enemy* e = GetEnemy_CollByLink(c);
  if (e && e->IsLive()) e->OnDamage(damage, nullptr);
}

void EffObj_SkillBeads_Laser::Recv_OnTriggerEnter(QV_Collider* c) {
  Unit_Enemy* e = GetEnemy_CollByLink(c);
  // The damage belongs to the skill, so a laser that outlives its skill still touches enemies but
  // no longer hurts them.
  const SkillBeads_Laser* s = skill.Get();
  if (e && s && e->IsLive()) e->OnDamage(s->damage, nullptr);
}

// ---- swamp

void EffObj_SkillBeads_Swamp::InitStart(float timer_return, float fix) {
  if (QV_ReturnDestroy* r = sJ_ReturnDestroy.Get()) r->Return_Start(timer_return);
  // The value is added to MOVE_SPEED_FIX as it stands, so a slow needs a negative number, unlike
  // the ice's move_speed_dec, which is subtracted.
  move_speed_fix = fix;
  lt_enemy_recent.clear();
}

void EffObj_SkillBeads_Swamp::Recv_OnTriggerEnter(QV_Collider* c) { Enter(GetEnemy_CollByLink(c)); }

void EffObj_SkillBeads_Swamp::Recv_OnTriggerExit(QV_Collider* c) { Leave(GetEnemy_CollByLink(c)); }

// Lists the enemy once and puts the speed change into its registry with this swamp as the key, so
// a repeated contact does not slow it twice. Two swamps have different keys and both count.
void EffObj_SkillBeads_Swamp::Enter(Unit_Enemy* e) {
  if (!e || !e->IsLive()) return;
  const QV_Handle<Unit_Enemy> h(e);
  if (std::find(lt_enemy_recent.begin(), lt_enemy_recent.end(), h) == lt_enemy_recent.end()) lt_enemy_recent.push_back(h);
  // The registry holds the slow while it is on; an entry left there would block the next one.
  if (e->propReg.dic_prop.count(this)) return;
  // Copied into both functions, so the enemy gets back what it was given even if move_speed_fix is
  // set anew in between.
  const float amount = move_speed_fix;
  // The enemy travels as a handle and is looked up at each call; if it is gone, nothing is
  // changed.
  auto change = [](const std::any& a, float by) {
    const auto* ph = std::any_cast<QV_Handle<Unit_Enemy>>(&a);
    if (Unit_Enemy* en = ph ? ph->Get() : nullptr) {
      en->ValueFloat_Add(_ENEMY_PROP_NAME::MOVE_SPEED_FIX, by);
      en->OnUpdate_PropValue();
    }
  };
  e->propReg.Add(
      this, [change, amount](const std::any& a) { change(a, amount); },
      [change, amount](const std::any& a) { change(a, -amount); }, std::any(h));
}

void EffObj_SkillBeads_Swamp::Leave(Unit_Enemy* e) {
  if (!e) return;
  const QV_Handle<Unit_Enemy> h(e);
  // Taken off the list before the registry is looked at, so that a dead enemy leaves the list as
  // well.
  lt_enemy_recent.erase(std::remove(lt_enemy_recent.begin(), lt_enemy_recent.end(), h), lt_enemy_recent.end());
  // An enemy that died inside lost its registry already: nothing to give back.
  if (!e->propReg.dic_prop.count(this)) return;
  // Remove comes first because it needs the entry to undo the change; the erase then lets the
  // enemy be slowed again when it comes back.
  e->propReg.Remove(this);
  e->propReg.dic_prop.erase(this);
}

void EffObj_SkillBeads_Swamp::OnEndInstQV() {
  EffSkillBase::OnEndInstQV();
  // Leave erases from lt_enemy_recent, which would break a loop running over that same list, so
  // the loop runs over a copy.
  const std::vector<QV_Handle<Unit_Enemy>> inside = lt_enemy_recent;
  for (const auto& h : inside) Leave(h.Get());
  lt_enemy_recent.clear();
}

// ---- the scene's templates

namespace {

// One template as the description gives it. The optional members tell a value that was left out
// from one that was given, so a missing `inf` leaves the class's own settings alone.
struct SkillTemplateDesc {
  std::string path, cls;
  std::string tagObjName;  // filed under this name rather than its class name
  int pool = 8;
  std::optional<_SKILL_BASE_INF> inf;
  std::vector<int> tags;
  bool return_Round_End = false;
  bool use_link_CollCheck = false;
  std::optional<float> radius;
  float return_time = 0;
  std::vector<std::pair<std::string, std::string>> fields;
};

struct SkillsDesc {
  std::vector<SkillTemplateDesc> templates;
};

// Each key that is missing keeps the default of _SKILL_BASE_INF.
_SKILL_BASE_INF ReadInf(const nlohmann::json& j) {
  _SKILL_BASE_INF i;
  i.dupl_tag_Name = j.value("dupl_tag_Name", i.dupl_tag_Name);
  i.prf_class_Name = j.value("prf_class_Name", i.prf_class_Name);
  i.mark_view_Img = j.value("mark_view_Img", i.mark_view_Img);
  i.prop_value_name = j.value("prop_value_name", i.prop_value_name);
  i.prop_value = j.value("prop_value", i.prop_value);
  i.prop_value_type = j.value("prop_value_type", i.prop_value_type);
  i.dupl_count = j.value("dupl_count", i.dupl_count);
  i.remove_Time = j.value("remove_Time", i.remove_Time);
  return i;
}

// Returns nothing when the text cannot be loaded or read. The try block spans the whole loop, so
// one entry without `path` or `class`, or with a value of the wrong type, discards the entire list
// and not just that entry.
std::optional<SkillsDesc> ReadSkills(const std::string& res) {
  const std::optional<std::string> text = QV_Resources::LoadText(res);
  if (!text) return std::nullopt;
  try {
    const nlohmann::json j = nlohmann::json::parse(*text);
    SkillsDesc d;
    for (const auto& t : j.value("templates", nlohmann::json::array())) {
      SkillTemplateDesc s;
      s.path = t.at("path").get<std::string>();
      s.cls = t.at("class").get<std::string>();
      s.pool = t.value("pool", s.pool);
      s.tagObjName = t.value("tagObjName", s.tagObjName);
      if (t.contains("inf")) s.inf = ReadInf(t["inf"]);
      s.tags = t.value("tags", std::vector<int>{});
      s.return_Round_End = t.value("return_Round_End", false);
      s.use_link_CollCheck = t.value("use_link_CollCheck", false);
      if (t.contains("radius")) s.radius = t["radius"].get<float>();
      s.return_time = t.value("return_time", 0.f);
      // Held here: items() of the temporary value() answers would outlive it.
      const nlohmann::json fields = t.value("fields", nlohmann::json::object());
      // Every field is kept as text: a string without its quotes, anything else in its JSON form,
      // so the number 5 becomes "5" and true becomes "true".
      for (const auto& [k, v] : fields.items()) s.fields.emplace_back(k, v.is_string() ? v.get<std::string>() : v.dump());
      d.templates.push_back(std::move(s));
    }
    return d;
  } catch (const std::exception& e) {
    QV_Log::Error("Dress_Skills : " + res + " : " + e.what());
    return std::nullopt;
  }
}

void Dress_SkillTemplate(QV_Scene& scene, const SkillTemplateDesc& d) {
  // A path that already has a template is left as it is, so dressing the scene twice adds nothing
  // and does not apply changed values.
  if (scene.FindTemplate(d.path)) return;
  QV_GameObject* t = scene.CreateTemplate(d.path);
  t->AddComponent<QVGoPoolObj>()->m_InstCount = d.pool;
  SkillBase* s = SkillBase::Add_SkillClass(t, d.cls);
  if (!s) return;
  if (d.inf) s->inf = *d.inf;
  s->tagObjName = d.tagObjName;
  for (int tag : d.tags) s->AddTag(tag);
  s->return_Round_End = d.return_Round_End;
  if (auto* eff = dynamic_cast<EffSkillBase*>(s)) {
    eff->use_link_CollCheck = d.use_link_CollCheck;
    if (d.radius) {
      // Only the shape of the contact area: the contacts go through the proxy.
      auto* sph = t->AddComponent<QV_SphereCollider>();
      sph->radius = *d.radius;
      sph->SetEnabled(false);
      eff->sph_CheckColl = sph;
    }
  }
  // The swamp's return timer does not start by itself, because InitStart starts it with a time
  // given for each use; a return_time in the description is therefore not read for a swamp. Other
  // classes get a timer only when that time is above 0.
  if (auto* swamp = dynamic_cast<EffObj_SkillBeads_Swamp*>(s)) {
    auto* r = t->AddComponent<QV_ReturnDestroy>();
    r->start_Enable = false;
    swamp->sJ_ReturnDestroy = r;
  } else if (d.return_time > 0) {
    auto* r = t->AddComponent<QV_ReturnDestroy>();
    r->timer = d.return_time;
  }
  for (const auto& [k, v] : d.fields) s->SetTemplateField(k, v);
}

}  // namespace

// The names are the ones a `class` entry in the description can ask for; a renamed class needs the
// same change there and in the skills that request effects by name.
void Reg_SkillClasses() {
  SkillBase::Reg_SkillClass("SkillBase", &SkillBase::Make<SkillBase>);
  SkillBase::Reg_SkillClass("SkillBeadsBase", &SkillBase::Make<SkillBeadsBase>);
  SkillBase::Reg_SkillClass("SkillBeads_TimerBase", &SkillBase::Make<SkillBeads_TimerBase>);
  Reg_SkillBeads_1();
  SkillBase::Reg_SkillClass("EffSkillBase", &SkillBase::Make<EffSkillBase>);
  SkillBase::Reg_SkillClass("EffObj_SkillBeads_Crack", &SkillBase::Make<EffObj_SkillBeads_Crack>);
  SkillBase::Reg_SkillClass("EffObj_SkillBeads_Ice", &SkillBase::Make<EffObj_SkillBeads_Ice>);
  SkillBase::Reg_SkillClass("EffObj_SkillBeads_Lock", &SkillBase::Make<EffObj_SkillBeads_Lock>);
  SkillBase::Reg_SkillClass("EffObj_SkillBeads_Poison", &SkillBase::Make<EffObj_SkillBeads_Poison>);
  SkillBase::Reg_SkillClass("EffObj_SkillBeads_Fire", &SkillBase::Make<EffObj_SkillBeads_Fire>);
  SkillBase::Reg_SkillClass("EffObj_SkillBeads_Laser", &SkillBase::Make<EffObj_SkillBeads_Laser>);
  SkillBase::Reg_SkillClass("EffObj_SkillBeads_Swamp", &SkillBase::Make<EffObj_SkillBeads_Swamp>);
  Reg_SkillBeads_2();
}

// Registration comes first, since Dress_SkillTemplate creates components by class name. If the
// description cannot be read, the function stops there and the contact proxy is not set up either.
// A null root still gets its templates and skips only the proxy.
void Dress_Skills(QV_Scene& scene, QV_GameObject* root, const std::string& res) {
  Reg_SkillClasses();
  UnitBase::Inst_SkillBeads = &SkillBase::Inst_SkillBeads;
  const std::optional<SkillsDesc> desc = ReadSkills(res);
  if (!desc) {
    QV_Log::Error("Dress_Skills : no skills description : " + res);
    return;
  }
  // The templates are resources by path: the scene needs the resource pool.
  if (!QV_ResPoolSys::g.Get()) scene.CreateObject("_QV_ResPoolSys")->AddComponent<QV_ResPoolSys>();
  for (const SkillTemplateDesc& d : desc->templates) Dress_SkillTemplate(scene, d);
  // The effects' contact proxies hand their contacts on, as triggers.
  Global_MD* gmd = root ? root->GetComponentInChildren<Global_MD>(true) : nullptr;
  if (QV_GameObject* link = gmd ? gmd->prf_noLink_effobj.Get() : nullptr) {
    // Added only when missing, so a second call does not make the proxy hand on each contact
    // twice.
    if (!link->GetComponent<EffSkill_LinkRelay>()) link->AddComponent<EffSkill_LinkRelay>();
    if (auto* sph = link->GetComponent<QV_SphereCollider>()) sph->isTrigger = true;
  }
}
