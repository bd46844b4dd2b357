// The first group of the older battle's orb skills headless on a simulated frame clock: each
// made from its table row, driven by its event or timer, changing what it names, and removed
// leaving its orb and the neighbours as they were; then the edge cases of the jumping hit, the
// crowd bonus, the merge bonus cap, the energy damage and the gamble.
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
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Random.h"
#include "engine/QV_Resources.h"
#include "singleplay/EffSkill_Objs.h"
#include "singleplay/SkillBase.h"
#include "singleplay/SkillBeads_Event1.h"
#include "singleplay/SkillBeads_Timer.h"
#include "singleplay/singleplay.h"
#include "skill_scene_fixture.h"

namespace {

using sp_test::FRAME;
using sp_test::FillDeck;

// The named values an orb skill may leave behind.
struct OrbValues {
  // The members stand in the order Values() fills them. That function initialises by position, so
  // a swap between two of the floats would still compile and silently mix up the checks.
  float atk = 0, atk_speed = 0, cri_per = 0, cri_dmg = 0;
  int targets = 0;
  // The floats are compared exactly, without a tolerance. A skill that takes its share back must
  // therefore land on the very value the orb had before it, not merely close to it.
  bool operator==(const OrbValues&) const = default;
};

OrbValues Values(const Unit_Guard* g) {
  return {g->ValueFloat_Get(_GUARD_PROP_NAME::ATK_FIX), g->ValueFloat_Get(_GUARD_PROP_NAME::ATK_SPEED_FIX),
          g->ValueFloat_Get(_GUARD_PROP_NAME::ATK_CRITICAL_PER_ADD),
          g->ValueFloat_Get(_GUARD_PROP_NAME::ATK_CRITICAL_DAMAGE_ADD),
          g->ValueInt_Get(_GUARD_PROP_NAME::TARGET_COUNT_ADD)};
}

// The helpers are public because the case lambdas call them through an OrbSkillsFirst reference.
// The generated test class derives from this one and could not reach protected members that way.
class OrbSkillsFirst : public sp_test::SkillSceneFixture {
 public:
  // A fatal failure inside StartScene would only return from StartScene. The wrapper turns it into
  // a failure of SetUp, and gtest then skips the test body instead of running it on half a scene.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartScene(11)); }

  // Row 10 is a fire orb and row 11 a water one. Tests pass 11 when they need a neighbour of
  // another element.
  Unit_Guard* Place(int idx, int row = 10) { return PlaceOrb(idx, row); }
  Unit_Enemy* Enemy() { return NewEnemy(); }
  // Merge events carry the partner orb under this name. The skills on the orb that receives the
  // event read it from there to compare level and kind.
  static QV_TagArgs Other(Unit_Guard* g) { return QV_TagBaseMng::MakeArg({{"BEADS_OTHER_OBJ", static_cast<QV_Object*>(g)}}); }
};

// ---- every class from its row: what its event or timer changes, and nothing left on removal

struct SkillCase {
  // The id is the table row handed to AddInst_TagSkill. The cls is the name under which the loop
  // looks up the resulting skill on the orb, so a row that builds another class fails there.
  std::string id, cls;
  // Drives the skill on orb a (slot 0; b is its neighbour in slot 1) and checks what it changed.
  std::function<void(OrbSkillsFirst&, SkillBeadsBase*, Unit_Guard* a, Unit_Guard* b)> drive;
  bool removes_itself = false;  // the orb was reloaded, so the skill is gone already
};

TEST_F(OrbSkillsFirst, EachSkillFromItsRowActsOnItsEventAndLeavesNothingOnRemoval) {
  // A skill answers by writing into the arguments it is given. They are taken by value and
  // returned, so each call starts from its own set and the answer is found only in the returned
  // copy.
  const auto evt = [](Unit_Guard* g, int32_t e, QV_TagArgs args = {}) {
    g->SkillEvent(e, &args);
    return args;
  };
  const int32_t CREATE = QV_EvtNum(_BEADS_EVENT::BEADS_CREATE), FUSION = QV_EvtNum(_BEADS_EVENT::BEADS_FUSION),
                TRY = QV_EvtNum(_BEADS_EVENT::BEADS_FUSION_TRY);
  const std::vector<SkillCase> cases = {
      {"S_4SIDETIMER_ATK", "SkillBeads_4SideTimer_ATK",
       [](OrbSkillsFirst& f, SkillBeadsBase*, Unit_Guard* a, Unit_Guard* b) {
         // The runs add up, so 4.9 and 5.1 s bracket a 5 s period. At 8.1 s the 3 s bonus has
         // ended, and at 10.1 s it is back, which shows the period counts from the previous tick
         // and not from the end of the bonus.
         f.Run(4.9);
         EXPECT_FLOAT_EQ(Values(b).atk, 0.f);
         f.Run(0.2);  // 5.1 s: the neighbour gets it for 3 s, the orb itself not
         EXPECT_FLOAT_EQ(Values(b).atk, 0.1f);
         EXPECT_FLOAT_EQ(Values(a).atk, 0.f);
         f.Run(3.0);
         EXPECT_FLOAT_EQ(Values(b).atk, 0.f);
         f.Run(2.0);  // 10.1 s: again
         EXPECT_FLOAT_EQ(Values(b).atk, 0.1f);
       }},
      {"S_4SIDETIMER_ATKSPEED", "SkillBeads_4SideTimer_ATKSpeed",
       [](OrbSkillsFirst& f, SkillBeadsBase*, Unit_Guard*, Unit_Guard* b) {
         // The case stops while the neighbour still holds the bonus, so the Remove in the loop
         // below must take back a running share from b as well.
         f.Run(5.1);
         EXPECT_FLOAT_EQ(Values(b).atk_speed, 0.1f);
       }},
      {"S_4SIDETIMER_CRITICALPER", "SkillBeads_4SideTimer_CriticalPer",
       [](OrbSkillsFirst& f, SkillBeadsBase*, Unit_Guard*, Unit_Guard* b) {
         f.Run(5.1);
         EXPECT_FLOAT_EQ(Values(b).cri_dmg, 0.2f);
       }},
      {"S_4SIDE_ATKPOWERPER", "SkillBeads_4Side_ATKPowerPer",
       [&](OrbSkillsFirst& f, SkillBeadsBase*, Unit_Guard* a, Unit_Guard* b) {
         // The skill is added to an orb that already stands on the board, so the test sends the
         // summon event itself.
         evt(a, CREATE);
         EXPECT_FLOAT_EQ(Values(b).atk, 0.1f);
         f.Run(5);  // no time of its own: it stays
         EXPECT_FLOAT_EQ(Values(b).atk, 0.1f);
       }},
      {"S_4SIDE_ATKSPEEDPER", "SkillBeads_4Side_ATKSpeedPer",
       [&](OrbSkillsFirst&, SkillBeadsBase*, Unit_Guard* a, Unit_Guard* b) {
         evt(a, CREATE);
         EXPECT_FLOAT_EQ(Values(b).atk_speed, 0.1f);
       }},
      {"S_4SIDE_CRITICALPER", "SkillBeads_4Side_CriticalPer",
       [&](OrbSkillsFirst&, SkillBeadsBase*, Unit_Guard* a, Unit_Guard* b) {
         evt(a, CREATE);
         EXPECT_FLOAT_EQ(Values(b).cri_per, 5.f);
       }},
      {"S_4SIDE_MULTISHOT", "SkillBeads_4Side_Multishot",
       [&](OrbSkillsFirst&, SkillBeadsBase*, Unit_Guard* a, Unit_Guard* b) {
         // The orb has a target count of its own, so the check is on the difference. It also shows
         // that the named value really reaches the count the orb shoots with.
         const int before = b->Get_TargetCountAble();
         evt(a, CREATE);
         EXPECT_EQ(Values(b).targets, 1);
         EXPECT_EQ(b->Get_TargetCountAble(), before + 1);
         evt(a, CREATE);  // one of that name at a time
         EXPECT_EQ(Values(b).targets, 1);
       }},
      {"S_TIMERSELF_ATKSPEED", "SkillBeads_TimerSelf_ATKSpeed",
       [](OrbSkillsFirst& f, SkillBeadsBase*, Unit_Guard* a, Unit_Guard* b) {
         f.Run(6.1);
         EXPECT_FLOAT_EQ(Values(a).atk_speed, 0.2f);
         EXPECT_FLOAT_EQ(Values(b).atk_speed, 0.f);
         f.Run(3.0);
         EXPECT_FLOAT_EQ(Values(a).atk_speed, 0.f);
       }},
      {"S_TIMERSELF_ATKSPEED_ONEKILL", "SkillBeads_TimerSelf_ATKSpeed_OneKill",
       [](OrbSkillsFirst& f, SkillBeadsBase* s, Unit_Guard* a, Unit_Guard*) {
         auto* k = dynamic_cast<SkillBeads_TimerSelf_ATKSpeed_OneKill*>(s);
         // A failed ASSERT in a lambda returns from that lambda only. The loop still goes on to
         // remove the skill and clear the board, so later cases start clean.
         ASSERT_NE(k, nullptr);
         EXPECT_FLOAT_EQ(k->per_oneKill, 1.f);
         EXPECT_EQ(k->inf.dupl_tag_Name, "EFF_SkillBeads_TimerSelf_ATKSpeed_OneKill");
         f.Run(6.1);
         EXPECT_FLOAT_EQ(Values(a).atk_speed, 0.2f);
         // The row gives a chance of 1, which would leave the answer to the random draw. At 100
         // the roll is sure, and the hit is sent while the timed speed bonus is on.
         k->per_oneKill = 100;
         Unit_Enemy* e = f.Enemy();
         QV_TagArgs args = e->GetTagArg_Enemy();
         a->SkillEvent(QV_EvtNum(_ENEMY_EVENT::ENEMY_DAMAGE), &args);
         EXPECT_EQ(QV_TagArgOps::GetInt(&args, _ENEMY_PROP_NAME::ONE_KILL), 1);
       }},
      {"S_TIMERSELF_CRIDMG", "SkillBeads_TimerSelf_CriDmg",
       [](OrbSkillsFirst& f, SkillBeadsBase*, Unit_Guard* a, Unit_Guard*) {
         f.Run(6.1);
         EXPECT_FLOAT_EQ(Values(a).cri_dmg, 30.f);
       }},
      {"S_TIMERSELF_CRIPER", "SkillBeads_TimerSelf_CriPer",
       [](OrbSkillsFirst& f, SkillBeadsBase*, Unit_Guard* a, Unit_Guard*) {
         f.Run(6.1);
         EXPECT_FLOAT_EQ(Values(a).cri_per, 10.f);
       }},
      {"S_ADDCOST_FUSION", "SkillBeads_AddCost_Fusion",
       [&](OrbSkillsFirst& f, SkillBeadsBase*, Unit_Guard* a, Unit_Guard* b) {
         PlayerStage* p = f.Player();
         const int cost = p->cost_cur, total = p->cur_TotalHave_Cost;
         evt(a, FUSION, Other(b));
         EXPECT_EQ(p->cost_cur, cost + 5);
         EXPECT_EQ(p->cur_TotalHave_Cost, total + 5);
         // No frame runs between the event and this check, so the label must be rewritten as part
         // of the event.
         EXPECT_EQ(p->lb_TotalHave_Cost->text, std::to_string(cost + 5));
       }},
      {"S_ADDTARGETCOUNT", "SkillBeads_AddTargetCount",
       [&](OrbSkillsFirst&, SkillBeadsBase*, Unit_Guard* a, Unit_Guard* b) {
         // Unlike the neighbour's extra target above, these add up: two merges give two targets.
         // The removal in the loop must then take both back, not just one.
         evt(a, FUSION, Other(b));
         evt(a, FUSION, Other(b));
         EXPECT_EQ(Values(a).targets, 2);
       }},
      {"S_BATTLEMAPPROP", "SkillBeads_BattleMapProp",
       [](OrbSkillsFirst&, SkillBeadsBase* s, Unit_Guard*, Unit_Guard*) {
         auto* m = dynamic_cast<SkillBeads_BattleMapProp*>(s);
         ASSERT_NE(m, nullptr);
         EXPECT_EQ(m->MAP_ID, "Map_01");
         EXPECT_EQ(m->orb_prop_type_1, _ORB_PROP_TYPE::FIRE);
         EXPECT_FLOAT_EQ(m->val_1, 0.1f);
       }},
      {"S_CHANGEBEADS_FROMDECK", "SkillBeads_ChangeBeads_FromDeck",
       [&](OrbSkillsFirst& f, SkillBeadsBase*, Unit_Guard* a, Unit_Guard*) {
         // Level 2 differs from the level of a freshly placed orb, so the later check can tell a
         // kept level from a reset one.
         a->have_inf.InGameFusionLevel = 2;
         QV_LogCapture log;
         evt(a, CREATE);
         f.Run(1.9);
         EXPECT_FALSE(log.Contains("Turned into a deck orb"));
         f.Run(0.2);
         EXPECT_TRUE(log.Contains("SkillBeads_ChangeBeads_FromDeck Turned into a deck orb : 10 -> "));
         // The draw may return the kind the orb already has. The id alone therefore cannot prove
         // the change, and the log line above does.
         EXPECT_TRUE(a->TableId() == 10 || a->TableId() == 11);
         EXPECT_EQ(a->Level(), 2);  // a change of kind, not of level
         EXPECT_EQ(SkillOn(a, "SkillBeads_ChangeBeads_FromDeck"), nullptr);  // the new kind's skills only
       },
       true},
      {"S_CHANGEBEADS_FROMDECK", "SkillBeads_ChangeBeads_FromDeck",
       [&](OrbSkillsFirst& f, SkillBeadsBase* s, Unit_Guard* a, Unit_Guard*) {
         evt(a, CREATE);
         f.Run(1);
         s->Remove();  // gone before its wait ends: the orb stays what it is
         QV_LogCapture log;
         // This makes 3 s since the event, beyond the 2 s wait, so a wait that outlived its skill
         // would show in the log.
         f.Run(2);
         EXPECT_FALSE(log.Contains("Turned into a deck orb"));
         EXPECT_EQ(a->TableId(), 10);
       },
       true},
      {"S_CHANGESLOT_EQLEVEL", "SkillBeads_ChangeSlot_EqLevel",
       [&](OrbSkillsFirst& f, SkillBeadsBase*, Unit_Guard* a, Unit_Guard* b) {
         // b is the same element: a merge as usual.
         QV_TagArgs r0 = evt(a, TRY, Other(b));
         EXPECT_EQ(QV_TagArgOps::GetInt(&r0, "BEADS_FUSION_TRY_FAIL"), 0);
         Unit_Guard* w = f.Place(4, 11);  // below a: water, level 1
         QV_TagArgs r = evt(a, TRY, Other(w));
         // The skill refuses the merge and trades places instead: a goes from slot 0 to 4 and w
         // from 4 to 0. Half a second of frames passes before the slots are read.
         EXPECT_EQ(QV_TagArgOps::GetInt(&r, "BEADS_FUSION_TRY_FAIL"), 1);
         f.Run(0.5);
         EXPECT_EQ(a->GetSlotIdx(), 4);
         EXPECT_EQ(w->GetSlotIdx(), 0);
         w->have_inf.InGameFusionLevel = 3;  // another level: nothing
         QV_TagArgs r2 = evt(a, TRY, Other(w));
         EXPECT_EQ(QV_TagArgOps::GetInt(&r2, "BEADS_FUSION_TRY_FAIL"), 0);
       }},
      {"S_EMBLEMPROP", "SkillBeads_EmblemProp",
       [](OrbSkillsFirst&, SkillBeadsBase* s, Unit_Guard*, Unit_Guard*) {
         auto* m = dynamic_cast<SkillBeads_EmblemProp*>(s);
         ASSERT_NE(m, nullptr);
         EXPECT_EQ(m->orb_prop_type_1, _ORB_PROP_TYPE::FIRE);
         EXPECT_FLOAT_EQ(m->val_1, 0.1f);
         EXPECT_EQ(SkillBeads_EmblemProp::DESC_SKILL("S_EMBLEMPROP", "as it was"), "as it was");
       }},
      {"S_EQORB_ADDATK", "SkillBeads_EqOrb_AddATK",
       [&](OrbSkillsFirst& f, SkillBeadsBase*, Unit_Guard* a, Unit_Guard*) {
         const int atk = a->GET_VALUE_ATK();
         evt(a, QV_EvtNum(_BEADS_EVENT::BEADS_SLOT_UPDATE));
         EXPECT_FLOAT_EQ(Values(a).atk, 0.1f);  // one fire neighbour
         f.Place(4, 10);  // a second one, placed through the board's own 307
         // The event has now come twice, once by hand and once from the placement. The share is
         // worked out anew each time: two neighbours give 0.2, where adding on top would give 0.1
         // + 0.2 = 0.3.
         EXPECT_FLOAT_EQ(Values(a).atk, 0.2f);
         f.Place(5, 11);  // water is not its kind
         EXPECT_FLOAT_EQ(Values(a).atk, 0.2f);
         a->Update_State_ATK(0);
         EXPECT_GT(a->GET_VALUE_ATK(), atk);
       }},
      {"S_FUSIONTRY_EQLEVEL", "SkillBeads_FusionTry_EqLevel",
       [&](OrbSkillsFirst&, SkillBeadsBase*, Unit_Guard* a, Unit_Guard* b) {
         QV_TagArgs r = evt(a, TRY, Other(b));
         EXPECT_EQ(QV_TagArgOps::GetInt(&r, "BEADS_FUSION_TRY_ABLE"), 1);
         b->have_inf.InGameFusionLevel = 2;
         QV_TagArgs r2 = evt(a, TRY, Other(b));
         EXPECT_EQ(QV_TagArgOps::GetInt(&r2, "BEADS_FUSION_TRY_ABLE"), 0);
         b->have_inf.InGameFusionLevel = 1;
       }},
      {"S_FUSIONTRYEQLEVEL_CHANGE", "SkillBeads_FusionTryEqLevel_Change",
       [&](OrbSkillsFirst& f, SkillBeadsBase*, Unit_Guard* a, Unit_Guard*) {
         Unit_Guard* w = f.Place(4, 11);
         QV_TagArgs r = evt(a, TRY, Other(w));
         EXPECT_EQ(QV_TagArgOps::GetInt(&r, "BEADS_FUSION_TRY_ABLE"), 1);
         // Only the event is sent, without the battle's own merge, so the raised level is set by
         // hand. The orb must then take the partner's kind and keep this level.
         a->have_inf.InGameFusionLevel = 2;  // merged
         evt(a, FUSION, Other(w));
         EXPECT_EQ(a->TableId(), 11);
         EXPECT_EQ(a->Get_ORB_PROP_TYPE(), _ORB_PROP_TYPE::WATER);
         EXPECT_EQ(a->Level(), 2);
       },
       true},
  };

  for (const SkillCase& c : cases) {
    SCOPED_TRACE(c.id);
    Unit_Guard* a = Place(0);
    Unit_Guard* b = Place(1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The values are taken before the skill is added, so whatever it changes on being added must
    // be undone too.
    const OrbValues a0 = Values(a), b0 = Values(b);
    a->AddInst_TagSkill(c.id);
    SkillBeadsBase* s = SkillOn(a, c.cls);
    ASSERT_NE(s, nullptr) << c.cls;
    ASSERT_TRUE(s->csv.has_value());
    EXPECT_EQ(s->csv->ID_str, c.id);
    EXPECT_EQ(s->beads.Get(), a);
    c.drive(*this, s, a, b);
    if (!c.removes_itself) {
      s->Remove();
      EXPECT_EQ(Values(a), a0);
      EXPECT_EQ(Values(b), b0);
      EXPECT_EQ(SkillOn(a, c.cls), nullptr);
    }
    // This is longer than the timer periods driven above, so a timer left running would fire again
    // before the values are compared.
    Run(12);  // nothing comes back after the removal
    if (!c.removes_itself) {
      EXPECT_EQ(Values(a), a0);
      EXPECT_EQ(Values(b), b0);
    }
    // Cases may place more orbs in slots 4 and 5 or trade slots, so the whole board is cleared
    // rather than just a and b. The next case needs slots 0 and 1 empty.
    for (Unit_Guard* g : Player()->slotSet->GuardAll()) g->RemoveGuard();
  }
}

// ---- edge cases

TEST_F(OrbSkillsFirst, MultiHitJumpsToTheNearestOtherEnemiesOnly) {
  // The count includes the enemy already hit: 3 means two jumps, and 1 means none.
  for (const int hit_count : {1, 3}) {
    SCOPED_TRACE(hit_count);
    Unit_Guard* a = Place(0);
    a->AddInst_TagSkill("S_BULLET_MULTIHIT");
    auto* s = dynamic_cast<SkillBeads_Bullet_MultiHit*>(SkillOn(a, "SkillBeads_Bullet_MultiHit"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->hit_count, 3);  // from the row
    s->hit_count = hit_count;
    // The hit one at 0; the others at 30, 10 and 20 from it.
    std::vector<Unit_Enemy*> es;
    // The distances are out of creation order on purpose, so picking enemies in the order they
    // were made would hit es[1] at 30 and fail.
    for (const float x : {0.f, 30.f, 10.f, 20.f}) {
      es.push_back(Enemy());
      es.back()->GetTransform()->SetPosition(QV_Vec3(x, 0, 0));
    }
    std::vector<int> hp;
    for (Unit_Enemy* e : es) hp.push_back(e->csv_inst.HP);
    QV_TagArgs args = QV_TagBaseMng::MakeArg({{"ENEMY_SELF_OBJ", static_cast<QV_Object*>(es[0])},
                                              {"BULLET_SELF", static_cast<QV_Object*>(nullptr)},
                                              {"ATK_TOTAL", int32_t{7}}});
    a->SkillEvent(QV_EvtNum(_BEADS_EVENT::BEADS_BULLET_GOAL_ENEMY), &args);
    EXPECT_EQ(es[0]->csv_inst.HP, hp[0]);  // the hit one is not hit again
    const bool more = hit_count == 3;
    EXPECT_EQ(es[2]->csv_inst.HP < hp[2], more);  // the nearest
    EXPECT_EQ(es[3]->csv_inst.HP < hp[3], more);  // the next
    EXPECT_EQ(es[1]->csv_inst.HP, hp[1]);          // the farthest never
    s->Remove();
    // Enemies left alive would stand at the same distances in the second round and could take its
    // jumps.
    for (Unit_Enemy* e : es) e->OnDamage(1 << 30, nullptr);
    a->RemoveGuard();
  }
}

TEST_F(OrbSkillsFirst, CrowdBonusSwitchesOnAtTheFifthEnemyAndOffBelowIt) {
  // The skill counts the live enemies on the field, so the numbers below hold only from an empty
  // one.
  ASSERT_EQ(Ground()->GetEnemyLiveAll_Count(), 0);
  Unit_Guard* a = Place(0);
  a->AddInst_TagSkill("S_ENEMYCOUNT_ATK");
  auto* s = dynamic_cast<SkillBeads_EnemyCount_ATK*>(SkillOn(a, "SkillBeads_EnemyCount_ATK"));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->enemy_count, 5);
  const auto atk = [&] { return a->ValueFloat_Get(_GUARD_PROP_NAME::ATK_FIX); };
  std::vector<Unit_Enemy*> es;
  for (int i = 0; i < 4; ++i) es.push_back(Enemy());
  EXPECT_FLOAT_EQ(atk(), 0.f);
  es.push_back(Enemy());  // the fifth
  EXPECT_FLOAT_EQ(atk(), 0.2f);
  EXPECT_TRUE(s->cur_active);
  es.push_back(Enemy());  // more enters change nothing
  es.push_back(Enemy());
  EXPECT_FLOAT_EQ(atk(), 0.2f);
  // Seven are alive here. Two deaths leave five, which still keeps the bonus, and the third leaves
  // four and ends it.
  es[0]->OnDamage(1 << 30, nullptr);
  es[1]->OnDamage(1 << 30, nullptr);  // five left
  EXPECT_FLOAT_EQ(atk(), 0.2f);
  es[2]->OnDamage(1 << 30, nullptr);  // four
  EXPECT_FLOAT_EQ(atk(), 0.f);
  EXPECT_FALSE(s->cur_active);
  es.push_back(Enemy());  // five again, then removed while on
  EXPECT_FLOAT_EQ(atk(), 0.2f);
  s->Remove();
  EXPECT_FLOAT_EQ(atk(), 0.f);
  Enemy();
  EXPECT_FLOAT_EQ(atk(), 0.f);
}

TEST_F(OrbSkillsFirst, MapPropertyTellsWhetherItsMapIsTheBattlesOnly) {
  Unit_Guard* a = Place(0);
  const OrbValues before = Values(a);
  // The row names Map_01, so the battle must be on another map for the first half to take the
  // refusing branch.
  ASSERT_NE(MD_InGameStage::Get_MapName_Cur(), "Map_01");
  QV_LogCapture log;
  a->AddInst_TagSkill("S_BATTLEMAPPROP");
  auto* s = dynamic_cast<SkillBeads_BattleMapProp*>(SkillOn(a, "SkillBeads_BattleMapProp"));
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(log.Contains("Battle map property no application~~~~"));
  EXPECT_FALSE(log.Contains("Battle map property application!!!!"));
  // With the map name swapped for the current one, OnAdd is called again by hand to take the other
  // branch. Neither branch may touch the orb's values.
  s->MAP_ID = MD_InGameStage::Get_MapName_Cur();
  s->OnAdd();
  EXPECT_TRUE(log.Contains("Battle map property application!!!!"));
  EXPECT_EQ(Values(a), before);
}

TEST_F(OrbSkillsFirst, MergeTargetsStopAtTheirMaximumAndLeaveWithTheSkill) {
  Unit_Guard* a = Place(0);
  Unit_Guard* b = Place(1);
  const int before = a->Get_TargetCountAble();
  a->AddInst_TagSkill("S_FUSION_ADDMULTISHOT");
  auto* s = dynamic_cast<SkillBeads_Fusion_AddMultiShot*>(SkillOn(a, "SkillBeads_Fusion_AddMultiShot"));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->max_add, 2);
  // Three merges against a maximum of two. The removal must give back the two that were granted,
  // as giving back three would end one below the start.
  for (int i = 0; i < 3; ++i) {
    QV_TagArgs args = Other(b);
    a->SkillEvent(QV_EvtNum(_BEADS_EVENT::BEADS_FUSION), &args);
  }
  EXPECT_EQ(a->Get_TargetCountAble(), before + 2);
  s->Remove();
  EXPECT_EQ(a->Get_TargetCountAble(), before);
  EXPECT_EQ(a->ValueInt_Get(_GUARD_PROP_NAME::TARGET_COUNT_ADD), 0);
}

TEST_F(OrbSkillsFirst, EnergyAddsTheTruncatedShareOfTheCostHeld) {
  Unit_Guard* a = Place(0);
  a->AddInst_TagSkill("S_ENERGY");
  ASSERT_NE(SkillOn(a, "SkillBeads_Energy"), nullptr);
  Unit_Enemy* e = Enemy();
  // A tenth of the cost, cut to a whole number: 37 gives 3, 9 gives 0 and 120 gives 12. With the 2
  // already in the arguments, the sums are 5, 2 and 14.
  for (const auto& [cost, add] : std::vector<std::pair<int, int>>{{37, 3}, {9, 0}, {0, 0}, {120, 12}}) {
    Player()->cost_cur = cost;
    QV_TagArgs args = e->GetTagArg_Enemy();
    QV_TagBaseObj_Mono::AddArgInt(&args, _ENEMY_PROP_NAME::DAMAGE_ADD, 2);  // another's share stays
    a->SkillEvent(QV_EvtNum(_ENEMY_EVENT::ENEMY_DAMAGE_FIX), &args);
    EXPECT_EQ(QV_TagArgOps::GetInt(&args, _ENEMY_PROP_NAME::DAMAGE_ADD), 2 + add) << cost;
  }
}

TEST_F(OrbSkillsFirst, GambleDrawsAWholeAttackFromOneToTheRaisedAttack) {
  Unit_Guard* a = Place(0);
  a->AddInst_TagSkill("S_GAMBLING");
  auto* s = dynamic_cast<SkillBeads_Gambling*>(SkillOn(a, "SkillBeads_Gambling"));
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->per_add_atk, 0.5f);
  // An attack of 10 raised by 0.5 is 15. That bound is left out of the draw, so the results run
  // from 1 to 14.
  a->have_inf.csv_inst->cur_ATK = 10;
  std::vector<int> seen(16, 0);
  // Enough draws for both ends to turn up: spread evenly over 14 values, each would come about 43
  // times. The range is asserted before the result is used as an index.
  for (int i = 0; i < 600; ++i) {
    QV_TagArgs args;
    a->SkillEvent(QV_EvtNum(_BEADS_EVENT::BEADS_ATK_DAMAGE), &args);
    const int v = QV_TagArgOps::GetInt(&args, _GUARD_PROP_NAME::ATK_NEW_VALUE);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 14);
    ++seen[static_cast<size_t>(v)];
  }
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[14], 0);
  a->have_inf.csv_inst->cur_ATK = 0;  // no span left: the draw answers 1
  QV_TagArgs args;
  a->SkillEvent(QV_EvtNum(_BEADS_EVENT::BEADS_ATK_DAMAGE), &args);
  EXPECT_EQ(QV_TagArgOps::GetInt(&args, _GUARD_PROP_NAME::ATK_NEW_VALUE), 1);
}

}  // namespace
