/*
 * Starts the battle scene and serves the rest of the battle through static functions that go by
 * the one instance `g`. Awake sets `g`, installs the hook through which _PLAYER_INF makes orbs and
 * loads the tables; Start then fills pools, loads the stage and begins play. Template lookups
 * match the object name a table row gives. The Inst_ functions take a clone through Clone, then
 * place and fill it, and the Return_ functions hand it back to the pool. Functions that read the
 * instance's own templates or parents answer null or an empty string while `g` is not set.
 */
#include "singleplay/Global_MD.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "data/MD_CSV.h"
#include "data/SF_CSV_Enums.h"
#include "data/client/Account_MD.h"
#include "data/client/Local_Inventory.h"
#include "data/client/MD_TemplateInit.h"
#include "engine/QV_Camera.h"
#include "engine/QV_Log.h"
#include "engine/QV_Tween.h"
#include "engine/QV_Widgets.h"
#include "singleplay/MD_InGameStage.h"
#include "singleplay/Unit_Enemy.h"
#include "singleplay/Unit_Guard.h"
#include "toolkit/QV_Engine.h"
#include "toolkit/QV_Widget.h"
#include "ui/QV_BattleWidgets.h"
#include "ui/QV_UI_Small.h"
#include "view/DamageAni.h"
#include "view/QVPool.h"

namespace {

// tolower is undefined for a negative char, hence the unsigned char parameter.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The enum value is the index into the name list. An unknown type gives an empty name instead of
// reading past the list, so type -1 at level 2 makes the mark name "inv_ebl__02".
std::string PropName(int type) {
  const auto& n = SF_EnumNames<_ORB_PROP_TYPE>::names;
  return type >= 0 && type < static_cast<int>(n.size()) ? std::string(n[static_cast<size_t>(type)]) : std::string();
}

}  // namespace

// ---- life cycle

void Global_MD::Awake() {
  g = this;
  QV_Widget::Init(nullptr);
  // The hook captures no instance; it finds the manager through `g` when it is called, so it
  // answers null if `g` is gone by then.
  _PLAYER_INF::Inst_Unit_Guard = [](_BEADS_HAVE_INF& have) { return Global_MD::Inst_Unit_Guard(have); };
  CSV_Load();
}

void Global_MD::OnDestroy() {
  // A later instance may have taken `g` over in its Awake. The older one must then leave both `g`
  // and the hook alone, or it would cut off its successor.
  if (g != this) return;
  g = nullptr;
  _PLAYER_INF::Inst_Unit_Guard = nullptr;
}

void Global_MD::CSV_Load() {
  // With the test flag set nothing is read, and enemy_Level_arg keeps the value it has, 0 by
  // default.
  if (test_NoUse_CSV) return;
  if (MD_TemplateInit* loader = tableLoader.Get()) loader->Load_CSV();
  // Read after Load_CSV, which has to fill the config page first. The table holds a percentage and
  // the setting a fraction: 25 becomes 0.25.
  setting.enemy_Level_arg = MD_CSV::CSV_CONFIG_PAGE.BeadsLevelUp_ATK_Per * 0.01f;
  if (MD_InGameStage* s = inGameStage.Get()) s->CSV_Load();
}

void Global_MD::Start() {
  MD_InGameStage* s = inGameStage.Get();
  // Without a stage nothing is prepared, neither the deck nor the pools.
  if (!s) return;
  Account_MD::TEST_User_Deck();
  s->Init_QVGoPoolName();
  // The pools of the two link templates are set up before the stage loads and plays, so they are
  // ready when the first unit or effect asks for a world collider.
  QVPool::Init_PoolObj(prf_noLink_Enemy.Get());
  QVPool::Init_PoolObj(prf_noLink_effobj.Get());
  s->InitLoad();
  s->Start_Play();
}

// ---- lookups

Unit_Guard* Global_MD::Find_PrefabBeads(int ID) {
  // The table row turns the ID into a template name, and that name is matched against the orb
  // templates. A missing row or template gives null, with no error logged here.
  const auto* row = MD_CSV::CSV_BEADS_OBJ_PAGE.Find_Int_As<CSV_BEADS_OBJ>(ID, true);
  if (!row || !g) return nullptr;
  for (const auto& h : g->lt_prf_Guard)
    if (Unit_Guard* u = h.Get(); u && u->GetGameObject()->name == row->Template) return u;
  return nullptr;
}

Unit_Enemy* Global_MD::Find_PrefabEnemy(const std::string& name) {
  if (g)
    for (const auto& h : g->lt_prf_Unit_Enemy)
      if (Unit_Enemy* u = h.Get(); u && u->GetGameObject()->name == name) return u;
  // Reached for an unknown name and also when `g` is not set; the caller gets null in both cases.
  QV_Log::Error("Caution!!!! Find_PrefabEnemy : " + name);
  return nullptr;
}

QV_Component* Global_MD::Find_PrefabSkillBeads(const std::string& name) {
  if (g)
    for (const auto& h : g->lt_prf_skillbeads)
      if (QV_Component* u = h.Get(); u && u->GetGameObject()->name == name) return u;
  QV_Log::Error("Caution!!!! Find_PrefabSkillBeads : " + name);
  return nullptr;
}

QV_Component* Global_MD::Find_PrefabSkillBeads(int id) {
  // An id of 0 or less stands for no skill and is answered before the table is asked, so no error
  // is logged for it.
  if (id <= 0) return nullptr;
  const auto* row = MD_CSV::CSV_BEADS_SKILL_PAGE.Find_Int_As<CSV_BEADS_SKILL>(id, true);
  return row ? Find_PrefabSkillBeads(row->Template) : nullptr;
}

QV_Transform* Global_MD::Get_ParEnemy() { return g ? g->tr_Par_Enemy.Get() : nullptr; }
QV_Transform* Global_MD::Get_ParEffObj() { return g ? g->tr_Par_EffObj.Get() : nullptr; }

std::string Global_MD::ImgName_OrbGrade(const std::string& key) { return g ? g->ltdic_img_orb_grade.Find(key) : ""; }
std::string Global_MD::ImgName_OrbProp(const std::string& key) { return g ? g->ltdic_img_orb_prop.Find(key) : ""; }

std::string Global_MD::ImgName_Emblem_ImgMark(int type, int level) {
  return Lower("inv_ebl_" + PropName(type) + "_0" + std::to_string(level));
}

std::string Global_MD::ImgName_OrbProp_STR(int type) { return Lower("inv_ebl_elmt_" + PropName(type)); }

std::string Global_MD::ImgName_Emblem_LEVEL_STR(int level) { return "inv_font_growth_0" + std::to_string(level); }

// ---- instancing

QV_GameObject* Global_MD::Clone(QV_GameObject* tmpl) { return tmpl ? QVPool::GetNewInst(tmpl) : nullptr; }

Unit_Guard* Global_MD::Inst_Unit_Guard(_BEADS_HAVE_INF& have) {
  Unit_Guard* tmpl = g ? g->prf_Unit_Guard.Get() : nullptr;
  QV_GameObject* o = Clone(tmpl ? tmpl->GetGameObject() : nullptr);
  Unit_Guard* u = o ? o->GetComponent<Unit_Guard>() : nullptr;
  // A pooled clone may have served another orb before, so its data is loaded again from `have`
  // each time.
  if (u) u->CSV_Load_NewPrefab(have);
  return u;
}

Unit_Enemy* Global_MD::Regen_enemy(Unit_Enemy* tmpl, Area_StageGround* ground) {
  QV_GameObject* o = Inst_Unit_Enemy(tmpl);
  Unit_Enemy* e = o ? o->GetComponent<Unit_Enemy>() : nullptr;
  if (!e) return nullptr;
  e->Init(ground, 0, 0, 0, 0, false);
  e->Add_HP_Per();
  e->Update_Inf();
  return e;
}

QV_GameObject* Global_MD::Inst_Unit_Enemy(Unit_Enemy* tmpl) { return Clone(tmpl ? tmpl->GetGameObject() : nullptr); }

void Global_MD::Return_Enemy(Unit_Enemy* e) {
  if (e) QVPool::ReturnInst(e->GetGameObject());
}

void Global_MD::Return_BulletObj(QV_GameObject* bullet) {
  if (bullet) QVPool::ReturnInst(bullet);
}

QV_GameObject* Global_MD::Inst_BulletObj_Guard() { return g ? Clone(g->prf_BulletObj_Guard.Get()) : nullptr; }
QV_GameObject* Global_MD::Inst_BulletObj_Enemy() { return g ? Clone(g->prf_BulletObj_Enemy.Get()) : nullptr; }
QV_GameObject* Global_MD::Inst_Add_Marble() { return g ? Clone(g->prf_Add_Marble.Get()) : nullptr; }
// Uses the same template as Inst_Add_Marble, so a change to prf_Add_Marble shows in both.
QV_GameObject* Global_MD::Inst_Regen_Enemy() { return Inst_Add_Marble(); }
QV_GameObject* Global_MD::Inst_Prf_EffSkillBase() { return g ? Clone(g->prf_EffSkillBase.Get()) : nullptr; }

QV_GameObject* Global_MD::Inst_Eff(QV_GameObject* tmpl, QV_Transform* tr) {
  QV_GameObject* o = Clone(tmpl);
  if (!o) return nullptr;
  QV_Engine::SetEqTrans(o->GetTransform(), nullptr, Get_ParEffObj());
  // The copied position is a local one: the effect stands where `tr` does as long as their parents
  // share one frame. With no `tr` it stays where the parenting put it.
  if (tr) o->GetTransform()->SetLocalPosition(tr->LocalPosition());
  QV_Engine::Particle_Active(o, true);
  return o;
}

void Global_MD::SetParTrans_EffPanel(QV_GameObject* o) {
  if (o) QV_Engine::SetEqTrans(o->GetTransform(), nullptr, Get_ParEffObj());
}

QV_GameObject* Global_MD::Inst_World(QV_GameObject* tmpl, float x, float y, float z) {
  QV_GameObject* o = Clone(tmpl);
  if (!o) return nullptr;
  QV_Engine::SetEqTrans(o->GetTransform(), nullptr, g ? g->tr_Inst_Common_Par.Get() : nullptr);
  // Set after the parenting, so x, y, z hold as a world point whatever the parent's own position
  // and scale are.
  o->GetTransform()->SetPosition(QV_Vec3(x, y, z));
  if (QV_UISprAni* ani = o->GetComponentInChildren<QV_UISprAni>()) ani->Start_Ani();
  return o;
}

void Global_MD::Inst_DamageObj(int damage, QV_Transform* tr, Unit_Enemy* enemy) {
  // An enemy that is no longer live gets no number, so damage must be shown before the enemy is
  // marked dead.
  if (!enemy || !enemy->live || !g) return;
  QV_GameObject* o = Clone(g->prf_DamageObj.Get());
  if (!o) return;
  QV_Transform* t = o->GetTransform();
  QV_Engine::SetEqTrans(t, nullptr, g->tr_Inst_Common_Par.Get());
  // The position is read as local to the common parent, so it is set before the number moves to
  // its final parent; the other way round the same figures would be taken in another frame.
  if (tr) t->SetLocalPosition(tr->LocalPosition());
  if (QV_GameObject* par = g->go_Par_DamageObj.Get()) t->SetParent(par->GetTransform(), true);
  if (QV_Widget_Label* lb = o->GetComponentInChildren<QV_Widget_Label>()) {
    lb->text = std::to_string(damage);
    lb->SetEnabled(false);
    lb->SetEnabled(true);
  }
  if (DamageAni* ani = o->GetComponent<DamageAni>()) ani->SetEnemy(enemy);
  QV_Widget::Play_Tween_Child(o, true, true);
}

namespace {

// The clone's world collider follows `tr` with sphere radius `radius`.
void Link(QV_GameObject* o, QV_Transform* tr, float radius) {
  QV_LinkWorld_Coll* link = o->GetComponent<QV_LinkWorld_Coll>();
  // The sphere named by the link goes first; the clone's own collider is the fallback when there
  // is no link or it names none.
  QV_SphereCollider* sph = link && link->sph ? link->sph.Get() : o->GetComponent<QV_SphereCollider>();
  if (sph) sph->radius = radius;
  if (link) link->tr_link = tr;
}

}  // namespace

QV_GameObject* Global_MD::Inst_QV_Link_Enemy(Unit_Enemy* enemy) {
  if (!enemy || !g) return nullptr;
  QV_GameObject* o = Clone(g->prf_noLink_Enemy.Get());
  if (!o) return nullptr;
  float scale = 1;
  // The enemy's radius is in UI units and the collider lives in the world, so the UI root's x
  // scale converts it: radius 50 at scale 0.01 gives 0.5. Without a UI root the radius is used as
  // it is.
  if (QV_UIRoot* root = QV_Widget::uiRoot.Get()) scale = root->GetTransform()->LocalScale().x;
  Link(o, enemy->GetTransform(), (enemy->sph_coll ? enemy->sph_coll->radius : 0.f) * scale);
  // Puts the clone on the enemy at once, so that it does not start from the place of its last use.
  o->GetTransform()->SetPosition(enemy->GetTransform()->Position());
  return o;
}

// The contacts of the world collider reach `receiver` through the clone's own message relay.
QV_GameObject* Global_MD::Inst_QV_Link_EffObj(float x, float y, float z, QV_Component* receiver, QV_GameObject* go,
                                              QV_SphereCollider* sph) {
  (void)receiver;
  if (!g) return nullptr;
  QV_GameObject* o = Clone(g->prf_noLink_effobj.Get());
  if (!o) return nullptr;
  // Here the size follows the effect's own world scale: radius 40 at x scale 0.5 gives 20. Without
  // `sph` the radius is 0, and without `go` the collider follows nothing and stays at x, y, z.
  Link(o, go ? go->GetTransform() : nullptr, (go ? go->GetTransform()->LossyScale().x : 1.f) * (sph ? sph->radius : 0.f));
  o->GetTransform()->SetPosition(QV_Vec3(x, y, z));
  return o;
}

// ---- rules

int Global_MD::Calc_Damage(int atk, int hp, int def) {
  // Worked in 64 bits, so extreme values cannot overflow. With atk 30 and def 10, hp 50 becomes 30
  // and hp 15 becomes 0; def 30 or more leaves hp as it was.
  const int64_t d = static_cast<int64_t>(atk) - def;
  if (d <= 0) return hp;
  const int64_t left = static_cast<int64_t>(hp) - d;
  return left < 0 ? 0 : static_cast<int>(left);
}

_CHR_DIR Global_MD::GetDir_ByMoved(float x, float y, float z) {
  (void)z;
  // The longer axis decides: (3, -5) is DOWN, (-4, 1) is LEFT. A tie, and so no movement at all,
  // gives UP.
  const float ax = std::fabs(x), ay = std::fabs(y);
  if (ax > ay) return x > 0 ? _CHR_DIR::RIGHT : _CHR_DIR::LEFT;
  if (ax < ay) return y > 0 ? _CHR_DIR::UP : _CHR_DIR::DOWN;
  return _CHR_DIR::UP;
}
