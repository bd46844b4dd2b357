// The older battle's skill base and skill effects headless on a simulated frame clock (fixed
// frame times, a fixed seed): a table skill answering the battle's events and its timers, each
// effect on an enemy following its timer and ending cleanly, two slows on one enemy, pooled
// effects leaving their maker's set, the swamp's slow on entry and exit, a fire effect hitting
// through its contact proxy, and the one-kill roll.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "data/MD_CSV.h"
#include "data/client/Account_MD.h"
#include "data/client/MD_TemplateInit.h"
#include "engine/QV_Clock.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Random.h"
#include "engine/QV_Resources.h"
#include "singleplay/EffSkill_Objs.h"
#include "singleplay/SkillBase.h"
#include "singleplay/singleplay.h"
#include "skill_scene_fixture.h"
#include "toolkit/QVGoPoolObj.h"
#include "view/QVPool.h"

namespace {

using sp_test::FRAME;
using sp_test::FillDeck;

// A timer skill of the table: its row is added to the sample page, its template to the scene.
constexpr const char* TIMER_ROW =
    "`CSV_BEADS_SKILL_PAGE: test rows\n"
    "`key,Name,Desc,Template,apply_obj_val,unused,spr_name,arg0\n"
    "S_T_HASTE,Haste,Hastens its orb,Skill_T_Haste,0,,spr_haste,1\n";

class SkillScene : public sp_test::SkillSceneFixture {
 public:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartScene(7, TIMER_ROW)); }

  Unit_Guard* Place(int idx) { return PlaceOrb(idx); }
  Unit_Enemy* Enemy() { return NewEnemy(); }
  // A maker skill on an object of its own, outside any pool and manager.
  template <class T>
  T* Maker() {
    return Scene().CreateObject("Maker")->AddComponent<T>();
  }
  // The pooled template "Skill/" + name of a timer skill with the given settings.
  void TimerTemplate(const std::string& name, const _SKILL_BASE_INF& inf, float time_repeat, int tag, int target = 0) {
    QV_GameObject* t = Scene().CreateTemplate("Skill/" + name);
    t->AddComponent<QVGoPoolObj>()->m_InstCount = 4;
    auto* s = t->AddComponent<SkillBeads_TimerBase>();
    s->inf = inf;
    s->time_repeat = time_repeat;
    s->target = target;
    s->AddTag(tag);
  }
  static SkillBeads_TimerBase* TimerOn(Unit_Guard* orb) { return SkillOn<SkillBeads_TimerBase>(orb, "SkillBeads_TimerBase"); }
  static float DamageFix(Unit_Enemy* e) {
    QV_TagArgs args = e->GetTagArg_Enemy();
    e->SkillEvent(QV_EvtNum(_ENEMY_EVENT::ENEMY_DAMAGE_FIX), &args);
    return QV_TagArgOps::GetFloat(&args, _ENEMY_PROP_NAME::DAMAGE_FIX_PER);
  }
};

_SKILL_BASE_INF HasteInf() {
  _SKILL_BASE_INF inf;
  inf.dupl_tag_Name = "EFF_T_Haste";
  inf.prop_value_name = _GUARD_PROP_NAME::ATK_SPEED_FIX;
  inf.prop_value = 0.5f;
  inf.dupl_count = 1;
  inf.remove_Time = 1.5f;
  return inf;
}

// ---- the skill base: the table, the events, the timers

TEST_F(SkillScene, TableTimerSkillHandsOutTimedEffectsAndTakesThemBackOnRemoval) {
  TimerTemplate("Skill_T_Haste", HasteInf(), 1.f, 0);
  EXPECT_EQ(SkillBase::Inst_SkillBeads("S_NO_SUCH_SKILL"), nullptr);

  Unit_Guard* orb = Place(0);
  ASSERT_NE(orb, nullptr);
  orb->AddInst_TagSkill("S_T_HASTE");
  SkillBeads_TimerBase* skill = TimerOn(orb);
  ASSERT_NE(skill, nullptr);
  ASSERT_TRUE(skill->csv.has_value());
  EXPECT_EQ(skill->csv->Name, "Haste");
  EXPECT_EQ(skill->beads.Get(), orb);
  const auto haste = [&] { return orb->ValueFloat_Get(_GUARD_PROP_NAME::ATK_SPEED_FIX); };

  Run(0.9);
  EXPECT_FLOAT_EQ(haste(), 0.f);
  Run(0.2);  // 1.1 s: the first effect
  EXPECT_FLOAT_EQ(haste(), 0.5f);
  EXPECT_EQ(skill->lt_effinst.Count(), 1);
  Run(1.0);  // 2.1 s: the second refused while the first lasts
  EXPECT_FLOAT_EQ(haste(), 0.5f);
  EXPECT_EQ(orb->playerTag->Find_Name_Count("EFF_T_Haste"), 1);
  Run(0.5);  // 2.6 s: the first gone by its time, and out of its maker's set
  EXPECT_FLOAT_EQ(haste(), 0.f);
  EXPECT_EQ(skill->lt_effinst.Count(), 0);
  Run(0.5);  // 3.1 s: the next one
  EXPECT_FLOAT_EQ(haste(), 0.5f);
  ASSERT_EQ(skill->lt_effinst.Count(), 1);
  QV_GameObject* eff = skill->lt_effinst.ToList().front()->GetGameObject();

  skill->Remove();
  EXPECT_FLOAT_EQ(haste(), 0.f);
  EXPECT_EQ(orb->playerTag->Find_Name_Count("EFF_T_Haste"), 0);
  EXPECT_FALSE(eff->IsActiveInHierarchy());
  EXPECT_FALSE(skill->GetGameObject()->IsActiveInHierarchy());
  Run(2);  // its repeats ended with it
  EXPECT_FLOAT_EQ(haste(), 0.f);
}

TEST_F(SkillScene, SummonTimerSkillActsOnceWithAWholeNumberThatStaysUntilRemoved) {
  _SKILL_BASE_INF inf;
  inf.dupl_tag_Name = "EFF_T_Multishot";
  inf.prop_value_name = _GUARD_PROP_NAME::TARGET_COUNT_ADD;
  inf.prop_value = 1.9f;
  inf.prop_value_type = true;
  inf.remove_Time = 0.01f;  // not above 0.01: no removal of its own
  TimerTemplate("Skill_T_Multishot", inf, 0.f, QV_EvtNum(_BEADS_EVENT::BEADS_CREATE));
  QV_GameObject* o = SkillBase::RegPoolSkillRes("Skill_T_Multishot");
  ASSERT_NE(o, nullptr);
  auto* skill = QVPool::GetNewInst(o)->GetComponent<SkillBeads_TimerBase>();
  Unit_Guard* orb = Place(1);
  ASSERT_TRUE(skill->Add(orb->playerTag.get(), nullptr));
  const int base = orb->Get_TargetCountAble();

  Run(2);
  EXPECT_EQ(orb->ValueInt_Get(_GUARD_PROP_NAME::TARGET_COUNT_ADD), 0);  // no repeats without 301
  orb->SkillEvent(QV_EvtNum(_BEADS_EVENT::BEADS_CREATE));
  EXPECT_EQ(orb->ValueInt_Get(_GUARD_PROP_NAME::TARGET_COUNT_ADD), 1);  // 1.9 truncated
  EXPECT_EQ(orb->Get_TargetCountAble(), base + 1);
  orb->SkillEvent(QV_EvtNum(_BEADS_EVENT::BEADS_CREATE));  // refused: one at a time
  Run(3);
  EXPECT_EQ(orb->ValueInt_Get(_GUARD_PROP_NAME::TARGET_COUNT_ADD), 1);
  skill->Remove();
  EXPECT_EQ(orb->ValueInt_Get(_GUARD_PROP_NAME::TARGET_COUNT_ADD), 0);
  skill->Remove();  // a second removal takes nothing more
  EXPECT_EQ(orb->ValueInt_Get(_GUARD_PROP_NAME::TARGET_COUNT_ADD), 0);
}

TEST_F(SkillScene, RemovingAMakerLeavesEffectsThatAreNoLongerItsOwnAlone) {
  TimerTemplate("Skill_T_Haste", HasteInf(), 1.f, 0);
  Unit_Guard* a = Place(0);
  Unit_Guard* b = Place(5);
  a->AddInst_TagSkill("S_T_HASTE");
  Run(0.5);
  b->AddInst_TagSkill("S_T_HASTE");
  SkillBeads_TimerBase* sa = TimerOn(a);
  ASSERT_NE(sa, nullptr);
  Run(2.2);  // 2.7 s: a's first effect returned to its pool, b's (1.5 .. 3.0 s) still on
  EXPECT_EQ(sa->lt_effinst.Count(), 0);
  EXPECT_FLOAT_EQ(b->ValueFloat_Get(_GUARD_PROP_NAME::ATK_SPEED_FIX), 0.5f);
  sa->Remove();
  EXPECT_FLOAT_EQ(a->ValueFloat_Get(_GUARD_PROP_NAME::ATK_SPEED_FIX), 0.f);
  EXPECT_FLOAT_EQ(b->ValueFloat_Get(_GUARD_PROP_NAME::ATK_SPEED_FIX), 0.5f);
  EXPECT_EQ(b->playerTag->Find_Name_Count("EFF_T_Haste"), 1);
}

TEST_F(SkillScene, AnEffectOnAnOrbMergedAwayLeavesItsMaker) {
  _SKILL_BASE_INF inf = HasteInf();
  inf.prop_value_name = _GUARD_PROP_NAME::ATK_FIX;
  inf.remove_Time = 0;  // stays until its maker or its orb goes
  TimerTemplate("Skill_T_Haste", inf, 1.f, 0, 1);
  Unit_Guard* a = Place(0);
  Unit_Guard* b = Place(1);  // a's neighbour
  a->AddInst_TagSkill("S_T_HASTE");
  SkillBeads_TimerBase* skill = TimerOn(a);
  ASSERT_NE(skill, nullptr);
  Run(1.1);
  EXPECT_FLOAT_EQ(b->ValueFloat_Get(_GUARD_PROP_NAME::ATK_FIX), 0.5f);
  EXPECT_FLOAT_EQ(a->ValueFloat_Get(_GUARD_PROP_NAME::ATK_FIX), 0.f);
  ASSERT_EQ(skill->lt_effinst.Count(), 1);
  b->RemoveGuard();  // merged into another orb: its effects go with it
  EXPECT_EQ(skill->lt_effinst.Count(), 0);
  Unit_Guard* c = Place(1);
  Run(1.0);
  EXPECT_FLOAT_EQ(c->ValueFloat_Get(_GUARD_PROP_NAME::ATK_FIX), 0.5f);
  skill->Remove();
  EXPECT_FLOAT_EQ(c->ValueFloat_Get(_GUARD_PROP_NAME::ATK_FIX), 0.f);
}

// ---- the effects on an enemy

struct EffCase {
  std::string name;
  std::function<SkillBeadsBase*(SkillScene&)> maker;
  double half, end;  // a time while it acts, a time after it ended
  bool stays;        // still filed on the enemy after its end
  std::function<void(Unit_Enemy*, const CSV_ENEMY_OBJ& before)> during, after;
};

TEST_F(SkillScene, EachEffectActsWhileItLastsAndEndsCleanly) {
  const std::vector<EffCase> cases = {
      {"EffObj_SkillBeads_Crack",
       [](SkillScene& s) {
         auto* m = s.Maker<SkillBeads_Crack>();
         m->per_add_damage = 0.5f;
         m->time_live = 1;
         return m;
       },
       0.5, 1.1, false,
       [](Unit_Enemy* e, const CSV_ENEMY_OBJ&) { EXPECT_FLOAT_EQ(DamageFix(e), 0.5f); },
       [](Unit_Enemy* e, const CSV_ENEMY_OBJ&) { EXPECT_FLOAT_EQ(DamageFix(e), 0.f); }},
      {"EffObj_SkillBeads_Ice",
       [](SkillScene& s) {
         auto* m = s.Maker<SkillBeads_Ice>();
         m->move_speed_dec = 0.2f;
         m->time_live = 1;
         return m;
       },
       0.5, 1.1, false,
       [](Unit_Enemy* e, const CSV_ENEMY_OBJ& before) {
         EXPECT_FLOAT_EQ(e->ValueFloat_Get(_ENEMY_PROP_NAME::MOVE_SPEED_FIX), -0.2f);
         EXPECT_GT(e->csv_inst.MOVE_SPEED, before.MOVE_SPEED);  // longer to walk the path
       },
       [](Unit_Enemy* e, const CSV_ENEMY_OBJ& before) {
         EXPECT_EQ(e->ValueFloat_Get(_ENEMY_PROP_NAME::MOVE_SPEED_FIX), 0.f);
         EXPECT_FLOAT_EQ(e->csv_inst.MOVE_SPEED, before.MOVE_SPEED);
       }},
      {"EffObj_SkillBeads_Lock",
       [](SkillScene& s) {
         auto* m = s.Maker<SkillBeads_Lock>();
         m->Stop_time = 1;
         return m;
       },
       0.5, 1.1, true,
       [](Unit_Enemy* e, const CSV_ENEMY_OBJ&) {
         EXPECT_EQ(e->ValueInt_Get(_ENEMY_PROP_NAME::MOVE_STOP), 1);
         EXPECT_EQ(e->move_cur, 0.0);  // has not walked
       },
       [](Unit_Enemy* e, const CSV_ENEMY_OBJ&) {
         EXPECT_EQ(e->ValueInt_Get(_ENEMY_PROP_NAME::MOVE_STOP), 0);
         EXPECT_GT(e->move_cur, 0.0);
       }},
      {"EffObj_SkillBeads_Poison",
       [](SkillScene& s) {
         auto* m = s.Maker<SkillBeads_Poison>();
         m->damage = 5;
         m->tick_time = 0.5f;
         m->time_live = 1.2f;
         return m;
       },
       0.6, 1.5, false,
       [](Unit_Enemy* e, const CSV_ENEMY_OBJ& before) { EXPECT_EQ(e->csv_inst.HP, before.HP - 5); },
       [](Unit_Enemy* e, const CSV_ENEMY_OBJ& before) { EXPECT_EQ(e->csv_inst.HP, before.HP - 10); }},
  };
  for (const EffCase& c : cases) {
    SCOPED_TRACE(c.name);
    Unit_Enemy* e = Enemy();
    ASSERT_NE(e, nullptr);
    const CSV_ENEMY_OBJ before = e->csv_inst;
    SkillBeadsBase* maker = c.maker(*this);
    QV_TagArgs args = e->GetTagArg_Enemy();
    QV_GameObject* o = maker->Add_EnemyTagObj_Count(&args, c.name, 1, maker);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(maker->Add_EnemyTagObj_Count(&args, c.name, 1, maker), nullptr);  // one at a time
    EXPECT_EQ(SkillBeadsBase::Count_EnemyTag(&args, c.name), 1);
    Run(c.half);
    c.during(e, before);
    Run(c.end - c.half);
    c.after(e, before);
    EXPECT_EQ(SkillBeadsBase::Count_EnemyTag(&args, c.name), c.stays ? 1 : 0);
    EXPECT_EQ(o->IsActiveInHierarchy(), c.stays);
    e->DestroyEnemy(true);
    EXPECT_EQ(e->ValueInt_Get(_ENEMY_PROP_NAME::MOVE_STOP), 0);
    EXPECT_EQ(SkillBeadsBase::Count_EnemyTag(&args, c.name), 0);
    EXPECT_FALSE(o->IsActiveInHierarchy());
  }
}

TEST_F(SkillScene, TwoSlowsAddUpAndEndExactlyWhereTheyStarted) {
  Unit_Enemy* e = Enemy();
  const float walk = e->csv_inst.MOVE_SPEED;
  auto* ice = Maker<SkillBeads_Ice>();
  ice->move_speed_dec = 0.2f;
  ice->time_live = 1;
  QV_TagArgs args = e->GetTagArg_Enemy();
  ASSERT_NE(ice->Add_EnemyTagObj_Count(&args, "EffObj_SkillBeads_Ice", 2, ice), nullptr);
  Run(0.3);
  ASSERT_NE(ice->Add_EnemyTagObj_Count(&args, "EffObj_SkillBeads_Ice", 2, ice), nullptr);
  EXPECT_EQ(ice->Add_EnemyTagObj_Count(&args, "EffObj_SkillBeads_Ice", 2, ice), nullptr);
  EXPECT_FLOAT_EQ(e->ValueFloat_Get(_ENEMY_PROP_NAME::MOVE_SPEED_FIX), -0.4f);
  // The maker's value changes while they last: each gives back what it took.
  ice->move_speed_dec = 0.5f;
  Run(0.8);  // 1.1 s: the first over
  EXPECT_FLOAT_EQ(e->ValueFloat_Get(_ENEMY_PROP_NAME::MOVE_SPEED_FIX), -0.2f);
  Run(0.4);
  EXPECT_NEAR(e->ValueFloat_Get(_ENEMY_PROP_NAME::MOVE_SPEED_FIX), 0.f, 1e-6f);
  EXPECT_FLOAT_EQ(e->csv_inst.MOVE_SPEED, walk);

  // A lock cleared with its enemy before its time takes its stop along.
  auto* lock = Maker<SkillBeads_Lock>();
  lock->Stop_time = 5;
  ASSERT_NE(lock->Add_EnemyTagObj_Count(&args, "EffObj_SkillBeads_Lock", 1, lock), nullptr);
  EXPECT_EQ(e->ValueInt_Get(_ENEMY_PROP_NAME::MOVE_STOP), 1);
  e->SelfDestory();
  EXPECT_EQ(e->ValueInt_Get(_ENEMY_PROP_NAME::MOVE_STOP), 0);
}

TEST_F(SkillScene, PoisonOnADeadEnemyLeavesWithoutDamage) {
  Unit_Enemy* e = Enemy();
  auto* poison = Maker<SkillBeads_Poison>();
  poison->damage = 5;
  poison->tick_time = 0.5f;
  poison->time_live = 3;
  QV_TagArgs args = e->GetTagArg_Enemy();
  QV_GameObject* o = poison->Add_EnemyTagObj_Count(&args, "EffObj_SkillBeads_Poison", 1, poison);
  ASSERT_NE(o, nullptr);
  e->live = false;  // died between ticks, before its manager was cleared
  const int hp = e->csv_inst.HP;
  Run(0.6);
  EXPECT_EQ(e->csv_inst.HP, hp);
  EXPECT_EQ(SkillBeadsBase::Count_EnemyTag(&args, "EffObj_SkillBeads_Poison"), 0);
  EXPECT_FALSE(o->IsActiveInHierarchy());
}

// ---- free-standing effects

TEST_F(SkillScene, SwampSlowsFromEntryToExitAndGivesBackOnReturn) {
  Unit_Enemy* a = Enemy();
  Unit_Enemy* b = Enemy();
  QV_GameObject* o = QVPool::GetNewInst(SkillBase::RegPoolSkillRes("EffObj_SkillBeads_Swamp"));
  ASSERT_NE(o, nullptr);
  auto* swamp = o->GetComponent<EffObj_SkillBeads_Swamp>();
  swamp->InitStart(5, -0.3f);
  QV_Collider* ca = a->inst_noLinkColl->GetComponent<QV_Collider>();
  QV_Collider* cb = b->inst_noLinkColl->GetComponent<QV_Collider>();
  const auto fix = [](Unit_Enemy* e) { return e->ValueFloat_Get(_ENEMY_PROP_NAME::MOVE_SPEED_FIX); };

  swamp->Recv_OnTriggerEnter(ca);
  swamp->Recv_OnTriggerEnter(ca);  // a contact told twice slows once
  EXPECT_FLOAT_EQ(fix(a), -0.3f);
  swamp->Recv_OnTriggerExit(ca);
  EXPECT_FLOAT_EQ(fix(a), 0.f);
  swamp->Recv_OnTriggerExit(ca);  // no second give-back
  EXPECT_FLOAT_EQ(fix(a), 0.f);
  swamp->Recv_OnTriggerEnter(ca);  // walking in again slows again
  swamp->Recv_OnTriggerEnter(cb);
  EXPECT_FLOAT_EQ(fix(a), -0.3f);
  EXPECT_FLOAT_EQ(fix(b), -0.3f);
  Run(5.1);  // its time is over: back in the pool with both inside
  EXPECT_FALSE(o->IsActiveInHierarchy());
  EXPECT_FLOAT_EQ(fix(a), 0.f);
  EXPECT_FLOAT_EQ(fix(b), 0.f);
  EXPECT_TRUE(swamp->lt_enemy_recent.empty());
}

TEST_F(SkillScene, FireHitsTheEnemyItTouchesOnceThroughItsProxy) {
  Unit_Enemy* e = Enemy();
  const int hp = e->csv_inst.HP;
  auto* maker = Maker<SkillBeadsBase>();
  QV_TagArgs args = e->GetTagArg_Enemy();
  auto* tmpl = SkillBase::RegPoolSkillRes("EffObj_SkillBeads_Fire")->GetComponent<EffSkillBase>();
  auto* fire = dynamic_cast<EffObj_SkillBeads_Fire*>(maker->Inst_EffSkill_Enemy(&args, tmpl));
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->skill_base.Get(), maker);
  fire->damage = 7;
  fire->SetInf_CollObj(40);
  fire->OnStart_EffSkill();
  QV_GameObject* proxy = fire->inst_link_CollCheck.Get();
  ASSERT_NE(proxy, nullptr);
  Run(0.2);
  EXPECT_EQ(e->csv_inst.HP, hp - 7);
  Run(0.4);  // the template's own return
  EXPECT_FALSE(fire->GetGameObject()->IsActiveInHierarchy());
  EXPECT_FALSE(proxy->IsActiveInHierarchy());
  EXPECT_EQ(e->csv_inst.HP, hp - 7);
}

// ---- the one-kill roll and guarded draws

TEST_F(SkillScene, OneKillRollAndGuardedDraws) {
  Unit_Enemy* e = Enemy();
  auto* maker = Maker<SkillBeadsBase>();
  struct Row {
    _ENEMY_UNIT_TYPE type;
    float percent;
    bool answer;
    int kills;  // of 200 rolls
  };
  for (const Row& r : {Row{_ENEMY_UNIT_TYPE::Normal, 100, true, 200}, Row{_ENEMY_UNIT_TYPE::Normal, 0, true, 0},
                       Row{_ENEMY_UNIT_TYPE::Elite, 100, false, 0}}) {
    e->csv_inst.type = r.type;
    int kills = 0;
    for (int i = 0; i < 200; ++i) {
      QV_TagArgs args = e->GetTagArg_Enemy();
      EXPECT_EQ(maker->Check_OneKill(&args, r.percent), r.answer);
      kills += QV_TagArgOps::GetInt(&args, _ENEMY_PROP_NAME::ONE_KILL);
    }
    EXPECT_EQ(kills, r.kills) << static_cast<int>(r.type) << " " << r.percent;
  }
  EXPECT_EQ(SkillBase::Random_Int(5, 5), 5);
  EXPECT_EQ(SkillBase::Random_Int(5, 2), 5);
  EXPECT_EQ(SkillBase::Random_Float(3, 3), 3.f);
  EXPECT_EQ(SkillBase::Random_Float(3, std::numeric_limits<float>::quiet_NaN()), 3.f);
}

}  // namespace
