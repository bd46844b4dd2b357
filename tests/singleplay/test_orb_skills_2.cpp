// The older battle's event orb skills headless on a simulated frame clock (fixed frame times, a
// fixed seed): each made from its skill table row by name on a placed orb, driven by the event it
// answers or its own timer, what it changed, and its removal leaving the orb as it was; then the
// growth that stops at its maximum, the health ratio at exactly its bound, and the field-wide
// slow applied and undone once per repetition, also when its skill goes mid-slow.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/MD_CSV.h"
#include "data/client/Account_MD.h"
#include "data/client/MD_TemplateInit.h"
#include "engine/QV_Clock.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Random.h"
#include "engine/QV_Resources.h"
#include "singleplay/EffSkill_Objs.h"
#include "singleplay/SkillBase.h"
#include "singleplay/SkillBeads_Event2.h"
#include "singleplay/singleplay.h"
#include "skill_scene_fixture.h"

namespace {

using sp_test::FRAME;
using sp_test::FillDeck;
constexpr int32_t E301 = QV_EvtNum(_BEADS_EVENT::BEADS_CREATE);
constexpr int32_t E306 = QV_EvtNum(_BEADS_EVENT::BEADS_FIRE);
constexpr int32_t E402 = QV_EvtNum(_ENEMY_EVENT::ENEMY_DAMAGE);
constexpr int32_t E403 = QV_EvtNum(_ENEMY_EVENT::ENEMY_DAMAGE_FIX);

// The orb's named values a skill may change.
struct OrbValues {
  float atk_fix, atk_speed_fix, exp_range;
  int target_add;
  bool operator==(const OrbValues&) const = default;
};

OrbValues ValuesOf(const Unit_Guard* o) {
  return {o->ValueFloat_Get(_GUARD_PROP_NAME::ATK_FIX), o->ValueFloat_Get(_GUARD_PROP_NAME::ATK_SPEED_FIX),
          o->ValueFloat_Get(_GUARD_PROP_NAME::EXP_RANGE_ADD), o->ValueInt_Get(_GUARD_PROP_NAME::TARGET_COUNT_ADD)};
}

class OrbSkills : public sp_test::SkillSceneFixture {
 public:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartScene(11)); }

  // A placed orb that does not shoot: only the test's events reach its skills.
  Unit_Guard* Place(int idx) {
    Unit_Guard* o = PlaceOrb(idx);
    if (o) o->Stop_Fire();
    return o;
  }
  Unit_Enemy* Enemy(_ENEMY_UNIT_TYPE type = _ENEMY_UNIT_TYPE::Normal) {
    Unit_Enemy* e = NewEnemy();
    if (e) e->csv_inst.type = type;
    return e;
  }
  // The orb's answer to a hit of `e`, with the enemy's own answer to 403 as the battle adds it.
  static QV_TagArgs Hit(Unit_Guard* orb, Unit_Enemy* e, int32_t evt) {
    QV_TagArgs args = e->GetTagArg_Enemy();
    orb->SkillEvent(evt, &args);
    if (evt == E403) e->SkillEvent(evt, &args);
    return args;
  }
  static float FixPer(const QV_TagArgs& a) { return QV_TagArgOps::GetFloat(&a, _ENEMY_PROP_NAME::DAMAGE_FIX_PER); }
  static int Add(const QV_TagArgs& a) { return QV_TagArgOps::GetInt(&a, _ENEMY_PROP_NAME::DAMAGE_ADD); }
  static float Slow(const QV_AIPlayer* u) { return u->ValueFloat_Get(_ENEMY_PROP_NAME::MOVE_SPEED_FIX); }
  static int Stop(const QV_AIPlayer* u) { return u->ValueInt_Get(_ENEMY_PROP_NAME::MOVE_STOP); }
  static int Filed(Unit_Enemy* e, const std::string& name) { return e->playerTag->Find_Name_Count(name); }
  template <class T>
  int ActiveCount() {
    int n = 0;
    for (QV_GameObject* r : Scene().Roots())
      if (r->IsActiveInHierarchy()) n += static_cast<int>(r->GetComponentsInChildren<T>().size());
    return n;
  }
};

// ---- every class from its row: its event or timer, what it changed, its removal

struct SkillCase {
  std::string id, cls;
  // Drives the skill on `orb` and checks what it changed.
  std::function<void(OrbSkills&, Unit_Guard* orb, SkillBeadsBase* skill)> drive;
};

TEST_F(OrbSkills, EachSkillFromItsRowActsOnItsEventAndItsRemovalLeavesTheOrbAsBefore) {
  const std::vector<SkillCase> cases = {
      {"S_CRACK_1", "SkillBeads_Crack",
       [](OrbSkills& t, Unit_Guard* o, SkillBeadsBase*) {
         Unit_Enemy* e = t.Enemy();
         Hit(o, e, E402);
         Hit(o, e, E402);  // one at a time
         EXPECT_EQ(Filed(e, "EffObj_SkillBeads_Crack"), 1);
         EXPECT_FLOAT_EQ(FixPer(Hit(o, e, E403)), 0.5f);
         t.Run(2.1);  // its time_live
         EXPECT_EQ(Filed(e, "EffObj_SkillBeads_Crack"), 0);
         EXPECT_FLOAT_EQ(FixPer(Hit(o, e, E403)), 0.f);
       }},
      {"S_ICE_1", "SkillBeads_Ice",
       [](OrbSkills& t, Unit_Guard* o, SkillBeadsBase*) {
         Unit_Enemy* e = t.Enemy();
         for (int i = 0; i < 3; ++i) Hit(o, e, E402);  // two at a time
         EXPECT_FLOAT_EQ(Slow(e), -0.4f);
         t.Run(2.1);
         EXPECT_NEAR(Slow(e), 0.f, 1e-6f);
       }},
      {"S_LOCK_1", "SkillBeads_Lock",
       [](OrbSkills& t, Unit_Guard* o, SkillBeadsBase*) {
         Unit_Enemy* e = t.Enemy();
         Hit(o, e, E402);
         Hit(o, e, E402);  // Dupl_Count 1: not locked twice
         EXPECT_EQ(Stop(e), 1);
         t.Run(1.6);  // Stop_time 1.5
         EXPECT_EQ(Stop(e), 0);
         Hit(o, e, E402);  // the spent lock still counts
         EXPECT_EQ(Stop(e), 0);
         EXPECT_EQ(Filed(e, "EffObj_SkillBeads_Lock"), 1);
       }},
      {"S_POISON_1", "SkillBeads_Poison",
       [](OrbSkills& t, Unit_Guard* o, SkillBeadsBase*) {
         Unit_Enemy* e = t.Enemy();
         const int hp = e->csv_inst.HP;
         Hit(o, e, E402);
         t.Run(2.1);  // ticks at 1 s and 2 s
         EXPECT_EQ(e->csv_inst.HP, hp - 10);
         t.Run(1.0);  // gone at 3 s
         EXPECT_EQ(Filed(e, "EffObj_SkillBeads_Poison"), 0);
         EXPECT_EQ(e->csv_inst.HP, hp - 10);
       }},
      {"S_LASER_1", "SkillBeads_Laser",
       [](OrbSkills& t, Unit_Guard* o, SkillBeadsBase* s) {
         auto* laser = dynamic_cast<SkillBeads_Laser*>(s);
         ASSERT_NE(laser, nullptr);
         EXPECT_EQ(laser->damage, 3);  // read from the count's argument
         EXPECT_FLOAT_EQ(laser->Laser_Size, 60.f);
         QV_TagArgs args = QV_TagBaseMng::MakeArg({{_GUARD_PROP_NAME::BEADS_SELF_OBJ, static_cast<QV_Object*>(o)}});
         const int before = t.ActiveCount<EffObj_SkillBeads_Laser>();
         EXPECT_TRUE(std::holds_alternative<std::monostate>(s->OnFunc(E306, "", &args)));
         EXPECT_TRUE(std::holds_alternative<std::monostate>(s->OnFunc(E306, "", &args)));
         EXPECT_EQ(std::get<int32_t>(s->OnFunc(E306, "", &args)), 1);  // the third shot
         EXPECT_EQ(t.ActiveCount<EffObj_SkillBeads_Laser>(), before + 1);
         EXPECT_EQ(laser->cur_fire_count, 0);
       }},
      {"S_BURN_1", "SkillBeads_Fire",
       [](OrbSkills& t, Unit_Guard* o, SkillBeadsBase*) {
         Unit_Enemy* e = t.Enemy();
         const int hp = e->csv_inst.HP;
         const int bursts = t.ActiveCount<EffObj_SkillBeads_Fire>();
         Hit(o, e, E402);
         EXPECT_EQ(t.ActiveCount<EffObj_SkillBeads_Fire>(), bursts + 1);
         t.Run(0.2);
         EXPECT_EQ(e->csv_inst.HP, hp - 10);
         t.Run(0.4);  // the burst's own time: back in its pool, no second hit
         EXPECT_EQ(t.ActiveCount<EffObj_SkillBeads_Fire>(), bursts);
         EXPECT_EQ(e->csv_inst.HP, hp - 10);
       }},
      {"S_BURN_2", "SkillBeads_BulletCount_Fire",
       [](OrbSkills& t, Unit_Guard* o, SkillBeadsBase*) {
         Unit_Enemy* e = t.Enemy();
         const int hp = e->csv_inst.HP;
         Hit(o, e, E402);
         Hit(o, e, E402);
         t.Run(0.2);
         EXPECT_EQ(e->csv_inst.HP, hp);
         Hit(o, e, E402);  // the third
         t.Run(0.2);
         EXPECT_EQ(e->csv_inst.HP, hp - 10);
       }},
      {"S_BOSSFIRE_1", "SkillBeads_DamageBoss_SpDamage",
       [](OrbSkills& t, Unit_Guard* o, SkillBeadsBase*) {
         Unit_Enemy* normal = t.Enemy();
         EXPECT_FLOAT_EQ(FixPer(Hit(o, normal, E403)), 0.f);
         Unit_Enemy* boss = t.Enemy(_ENEMY_UNIT_TYPE::Elite);
         const int hp = boss->csv_inst.HP;
         EXPECT_FLOAT_EQ(FixPer(Hit(o, boss, E403)), 0.3f);
         t.Run(0.2);
         EXPECT_EQ(boss->csv_inst.HP, hp - 10);
       }},
      {"S_IRONBOSS_1", "SkillBeads_Iron",
       [](OrbSkills& t, Unit_Guard* o, SkillBeadsBase*) {
         EXPECT_FLOAT_EQ(FixPer(Hit(o, t.Enemy(), E403)), 0.f);
         EXPECT_FLOAT_EQ(FixPer(Hit(o, t.Enemy(_ENEMY_UNIT_TYPE::Elite), E403)), 0.25f);
       }},
      {"S_ONEKILL_1", "SkillBeads_OneKill",
       [](OrbSkills& t, Unit_Guard* o, SkillBeadsBase* s) {
         dynamic_cast<SkillBeads_OneKill*>(s)->per_one_kill = 100;  // a sure roll
         const auto kill = [](const QV_TagArgs& a) { return QV_TagArgOps::GetInt(&a, _ENEMY_PROP_NAME::ONE_KILL); };
         EXPECT_EQ(kill(Hit(o, t.Enemy(), E402)), 1);
         EXPECT_EQ(kill(Hit(o, t.Enemy(_ENEMY_UNIT_TYPE::Elite), E402)), 0);
       }},
      {"S_SWAMP_1", "SkillBeads_OnPath_MakeSwamp",
       [](OrbSkills& t, Unit_Guard*, SkillBeadsBase*) {
         const int before = t.ActiveCount<EffObj_SkillBeads_Swamp>();
         t.Run(4.9);
         EXPECT_EQ(t.ActiveCount<EffObj_SkillBeads_Swamp>(), before);
         t.Run(0.2);  // 5.1 s: two swamps on the path
         EXPECT_EQ(t.ActiveCount<EffObj_SkillBeads_Swamp>(), before + 2);
         t.Run(3.0);  // their 3 s are over
         EXPECT_EQ(t.ActiveCount<EffObj_SkillBeads_Swamp>(), before);
       }},
      {"S_STOP_1", "SkillBeads_PerMoveStop",
       [](OrbSkills& t, Unit_Guard* o, SkillBeadsBase* s) {
         dynamic_cast<SkillBeads_PerMoveStop*>(s)->per_stop = 100;
         Unit_Enemy* e = t.Enemy();
         Unit_Enemy* boss = t.Enemy(_ENEMY_UNIT_TYPE::Elite);
         Hit(o, e, E402);
         Hit(o, e, E402);  // one at a time
         Hit(o, boss, E402);
         EXPECT_EQ(Stop(e), 1);
         EXPECT_EQ(Stop(boss), 0);
         t.Run(1.6);  // the template's 1.5 s
         EXPECT_EQ(Stop(e), 0);
         EXPECT_EQ(Filed(e, "EffSkill_EnemyStop"), 0);
       }},
      {"S_FIREHUNT_1", "SkillBeads_PropType_DmgAdd",
       [](OrbSkills& t, Unit_Guard* o, SkillBeadsBase*) {
         Unit_Enemy* e = t.Enemy();
         e->csv_inst.orb_prop_type = _ORB_PROP_TYPE::FIRE;
         EXPECT_EQ(Add(Hit(o, e, E403)), 7);
         e->csv_inst.orb_prop_type = _ORB_PROP_TYPE::WATER;
         EXPECT_EQ(Add(Hit(o, e, E403)), 0);
       }},
      {"S_SACRIFICE_1", "SkillBeads_Sacrifice",
       [](OrbSkills& t, Unit_Guard* o, SkillBeadsBase*) {
         PlayerStage* p = o->player.Get();
         const int cost = p->cost_cur, total = p->cur_TotalHave_Cost;
         t.Run(1.9);
         EXPECT_EQ(p->cost_cur, cost);
         t.Run(2.2);  // 4.1 s: twice
         EXPECT_EQ(p->cost_cur, cost + 2);
         EXPECT_EQ(p->cur_TotalHave_Cost, total + 2);
       }},
      {"S_SLOWHIT_1", "SkillBeads_Slow_AddDamage",
       [](OrbSkills& t, Unit_Guard* o, SkillBeadsBase*) {
         Unit_Enemy* e = t.Enemy();
         EXPECT_EQ(Add(Hit(o, e, E403)), 0);
         e->ValueInt_Add(_ENEMY_PROP_NAME::MOVE_STOP, 2);  // two stops
         EXPECT_EQ(Add(Hit(o, e, E403)), 5);
         e->ValueInt_Add(_ENEMY_PROP_NAME::MOVE_STOP, -2);
         e->ValueFloat_Add(_ENEMY_PROP_NAME::MOVE_SPEED_FIX, -0.2f);
         EXPECT_EQ(Add(Hit(o, e, E403)), 5);
         e->ValueFloat_Add(_ENEMY_PROP_NAME::MOVE_SPEED_FIX, 0.2f);
       }},
      {"S_RANGEUP_1", "SkillBeads_TimeAdd_AddSpRange",
       [](OrbSkills& t, Unit_Guard* o, SkillBeadsBase*) {
         t.Run(2);
         EXPECT_FLOAT_EQ(o->ValueFloat_Get(_GUARD_PROP_NAME::EXP_RANGE_ADD), 0.f);  // not before its summon
         o->SkillEvent(E301);
         t.Run(2.1);
         EXPECT_FLOAT_EQ(o->ValueFloat_Get(_GUARD_PROP_NAME::EXP_RANGE_ADD), 10.f);
         o->SkillEvent(E301);  // a second summon event: one tick chain, not two
         t.Run(4);
         EXPECT_FLOAT_EQ(o->ValueFloat_Get(_GUARD_PROP_NAME::EXP_RANGE_ADD), 20.f);  // at its maximum
       }},
      {"S_WIND_1", "SkillBeads_Wind",
       [](OrbSkills&, Unit_Guard* o, SkillBeadsBase*) {
         EXPECT_FLOAT_EQ(o->ValueFloat_Get(_GUARD_PROP_NAME::ATK_SPEED_FIX), 0.2f);
       }},
  };
  int slot = 0;
  for (const SkillCase& c : cases) {
    SCOPED_TRACE(c.id);
    Unit_Guard* orb = Place(slot++ % 16);
    ASSERT_NE(orb, nullptr);
    const OrbValues before = ValuesOf(orb);
    const float speed = orb->fire_repeat_time;
    orb->AddInst_TagSkill(c.id);
    SkillBeadsBase* skill = SkillOn(orb, c.cls);
    ASSERT_NE(skill, nullptr) << c.cls;
    ASSERT_TRUE(skill->csv.has_value());
    EXPECT_EQ(skill->beads.Get(), orb);
    c.drive(*this, orb, skill);
    skill->Remove();
    EXPECT_EQ(SkillOn(orb, c.cls), nullptr);
    EXPECT_FALSE(skill->GetGameObject()->IsActiveInHierarchy());
    EXPECT_EQ(ValuesOf(orb), before);
    EXPECT_FLOAT_EQ(orb->fire_repeat_time, speed);
    Run(5);  // nothing of it runs on after its removal
    EXPECT_EQ(ValuesOf(orb), before);
    orb->RemoveGuard();
    Run(FRAME);
  }
}

// ---- growth with time

TEST_F(OrbSkills, AttackGrowsEachTickPassesItsMaximumOnceAndStops) {
  Unit_Guard* orb = Place(0);
  orb->AddInst_TagSkill("S_ATKUP_1");  // every 1 s, 5 %, at most 12 %
  SkillBeadsBase* skill = SkillOn(orb, "SkillBeads_TimeAdd_ATK");
  ASSERT_NE(skill, nullptr);
  const int atk = orb->GET_VALUE_ATK();
  const auto fix = [&] { return orb->ValueFloat_Get(_GUARD_PROP_NAME::ATK_FIX); };
  orb->SkillEvent(E301);
  double now = 0;
  for (const auto& [at, want] : {std::pair{0.9, 0.f}, {1.1, 0.05f}, {2.1, 0.10f}, {3.1, 0.15f}, {4.1, 0.15f}, {9.1, 0.15f}}) {
    Run(at - now);
    now = at;
    EXPECT_NEAR(fix(), want, 1e-6f) << at;
  }
  EXPECT_GT(orb->GET_VALUE_ATK(), atk);  // the orb refreshed
  EXPECT_NEAR(dynamic_cast<SkillBeads_TimeAdd_ATK*>(skill)->cur_add_ATK, 0.15f, 1e-6f);
  skill->Remove();
  EXPECT_FLOAT_EQ(fix(), 0.f);
  EXPECT_EQ(orb->GET_VALUE_ATK(), atk);
}

// ---- the health ratio at its bound

TEST_F(OrbSkills, SlingShotActsAtExactlyItsHealthRatio) {
  Unit_Guard* orb = Place(0);
  orb->AddInst_TagSkill("S_SLING_1");  // at or below 30 %: +50 %
  Unit_Enemy* e = Enemy();
  e->csv.HP = 100;
  struct Row {
    int hp;
    float want;
  };
  for (const Row& r : {Row{31, 0.f}, Row{30, 0.5f}, Row{1, 0.5f}}) {
    e->csv_inst.HP = r.hp;
    EXPECT_FLOAT_EQ(FixPer(Hit(orb, e, E403)), r.want) << r.hp;
  }
  // Thirds do not come out even in float either.
  e->csv.HP = 3000;
  e->csv_inst.HP = 900;
  EXPECT_FLOAT_EQ(FixPer(Hit(orb, e, E403)), 0.5f);
  e->csv.HP = 0;  // no table health: no ratio, no bonus, no division
  EXPECT_FLOAT_EQ(FixPer(Hit(orb, e, E403)), 0.f);
}

// ---- the field-wide slow

TEST_F(OrbSkills, FieldSlowAppliesAndUndoesOncePerRepetitionAndGoesWithItsSkill) {
  Unit_Guard* orb = Place(0);
  Unit_Enemy* e = Enemy();
  const float walk = e->csv_inst.MOVE_SPEED;
  orb->AddInst_TagSkill("S_ALLSLOW_1");  // every 4 s, -20 % for 1.5 s
  SkillBeadsBase* skill = SkillOn(orb, "SkillBeads_Timer_AllEnemySlow");
  ASSERT_NE(skill, nullptr);
  EXPECT_EQ(skill->inf.prop_value_name, _ENEMY_PROP_NAME::MOVE_SPEED_FIX);
  Area_StageGround* g = Ground();
  Run(3.9);
  EXPECT_NEAR(Slow(g), 0.f, 1e-6f);
  Run(0.2);  // 4.1 s
  EXPECT_FLOAT_EQ(Slow(g), -0.2f);
  EXPECT_GT(e->csv_inst.MOVE_SPEED, walk);  // every enemy recomputed
  Run(1.5);  // 5.6 s
  EXPECT_NEAR(Slow(g), 0.f, 1e-6f);
  EXPECT_FLOAT_EQ(e->csv_inst.MOVE_SPEED, walk);
  Run(2.5);  // 8.1 s: the second time, once again
  EXPECT_FLOAT_EQ(Slow(g), -0.2f);
  Run(1.5);
  EXPECT_NEAR(Slow(g), 0.f, 1e-6f);
  Run(2.5);  // 12.1 s: slowed again, then the skill goes before its release
  EXPECT_FLOAT_EQ(Slow(g), -0.2f);
  skill->Remove();
  EXPECT_NEAR(Slow(g), 0.f, 1e-6f);
  EXPECT_FLOAT_EQ(e->csv_inst.MOVE_SPEED, walk);
  Run(6);
  EXPECT_NEAR(Slow(g), 0.f, 1e-6f);

  // A new one on another orb applies once per repetition too, through the entry left behind.
  Unit_Guard* other = Place(5);
  other->AddInst_TagSkill("S_ALLSLOW_1");
  Run(4.1);
  EXPECT_FLOAT_EQ(Slow(g), -0.2f);
  Run(1.5);
  EXPECT_NEAR(Slow(g), 0.f, 1e-6f);
}

}  // namespace
