// Enemies, orbs and bullets: the damage formula with its worked example, one-hit kills, walking
// to the goal, the orb's fire interval and volley ticks, attack values, and bullet flight.
#include <gtest/gtest.h>

#include "battle_test_support.h"

namespace {

using T = MARBIX_TRIGGER_REG;
using E = MARBIX_EVENT_ARG;

// Builds num/den as a fixed-point value from whole numbers, so no test input passes through a
// double.
QV_SFWU_Float_ByInt Frac(int64_t num, int64_t den) {
  QV_SFWU_Float_ByInt f;
  f.SetVal_DivVal(num, den);
  return f;
}

// The world is reset in TearDown, before the members are destroyed, because acts registered in it
// are held there as raw pointers while this fixture owns them.
struct UnitsTest : ::testing::Test {
  std::vector<std::unique_ptr<bt::TestAct>> acts;  // outlive the world
  std::unique_ptr<bt::World> w;
  void SetUp() override { w = std::make_unique<bt::World>(41); }
  void TearDown() override { w.reset(); }
  // Registers an act on o that runs f on the argument dictionary each time the point is raised.
  // The fixture keeps ownership; the returned pointer lets a test read the trigger count. Names
  // come from the growing list (answer_1, answer_2), so two answers in one test never share one.
  bt::TestAct* Answer(QV_TagTrigger_Owner* o, T point, std::function<void(Marbix_DicArg&)> f) {
    acts.push_back(std::make_unique<bt::TestAct>());
    bt::TestAct* a = acts.back().get();
    a->Set_RegName("answer_" + std::to_string(acts.size()));
    a->Add_Trigger(ToInt(point));
    // f is captured by copy, since the act is triggered long after Answer has returned. A raise
    // without a dictionary counts as a trigger but skips f.
    a->on_trigger = [f](bt::TestAct&, int32_t, Marbix_DicArg* d) {
      if (d) f(*d);
    };
    o->Reg_Act(a);
    return a;
  }
  // Reads game_atk at the moment of the call, so a test that changes the attack must do so before
  // asking for the bullet.
  SF_BulletObj* Bullet(SF_Unit_Guard* g, SF_Unit_Enemy* e) {
    SF_BulletObj* b = w->logic->global_MD->Inst_BulletObj_Guard();
    b->Init(g, e, g->have_Orb.game_atk, false);
    return b;
  }
};

TEST_F(UnitsTest, TheDamageFormulaOfTheWorkedExample) {
  SF_Unit_Guard* g = w->Place(w->p1, 0, 0);
  SF_Unit_Enemy* e = w->Spawn(w->p1);
  g->have_Orb.element = _SF_ORB_PROP_TYPE::Fire;
  e->csv_inst.orb_prop_type = _SF_ORB_PROP_TYPE::Electric;  // no element advantage
  // Keeps the dragon bonus out of the sum, as the Electric enemy does for the element bonus.
  g->fb_Dragon_prop.SetSrcVal(0);
  g->have_Orb.game_atk = 100;
  g->have_Orb.cri_per = QV_SFWU_Float_ByInt(1);  // every critical roll succeeds
  g->have_Orb.cri_atk_add_fix = QV_SFWU_Float_ByInt(50);
  g->trigger_owner->buff_value->Set_State_Value_Float(T::state_atk, Frac(1, 10));
  Answer(g->trigger_owner, T::damage_fix, [](Marbix_DicArg& d) { Marbix_TriggerMng::Exec_Arg_AddFloat(E::damage_fix, Frac(25, 100), d); });
  Answer(g->trigger_owner, T::damage_add, [](Marbix_DicArg& d) { Marbix_TriggerMng::Exec_Arg_AddInt(E::damage_add, 5, d); });
  Answer(e->trigger_owner, T::damage_add, [](Marbix_DicArg& d) { Marbix_TriggerMng::Exec_Arg_AddInt(E::damage_add, 3, d); });
  // More than the 214 dealt, so the enemy survives and the subtraction can be checked.
  e->csv_inst.HP = 1000;
  QV_SFWU_RandomBase& r = *w->inst->qv_SFWU_RandomBase;
  const int32_t idx = r.cur_idx;
  // The shares 0.1 (attack state) and 0.25 (damage_fix) are added before they multiply; applied in
  // turn they would give 137, not 135. Half of 143 is 71.5, cut to 71, and 143 + 71 = 214.
  const int32_t dealt = e->OnDamage(100, Bullet(g, e));
  // atk = 100 + 100 x 0.35 = 135; 135 + 5 + 3 = 143; critical x 0.5 adds 71.
  EXPECT_EQ(dealt, 214);
  EXPECT_EQ(e->csv_inst.HP, 1000 - 214);
  EXPECT_EQ(r.cur_idx, idx + 1);  // the critical roll only: no one-kill chance
  EXPECT_EQ(w->inst->instResult_Marbix->j_player_1["DAMAGE"], 214);
}

TEST_F(UnitsTest, DamageArithmeticEdges) {
  // 120 - 50 is 70, and 200 against 120 stops at 0 instead of -80. With a third argument of 40
  // outweighing the 30, the result stops at 120, not 130.
  EXPECT_EQ(SF_Global_MD::Calc_Damage(50, 120, 0), 70);
  EXPECT_EQ(SF_Global_MD::Calc_Damage(200, 120, 0), 0);
  EXPECT_EQ(SF_Global_MD::Calc_Damage(30, 120, 40), 120);
  // 50.5 is cut, not rounded.
  EXPECT_EQ(101 * Frac(1, 2), 50);
  // Hit points by wave level with HPAdd_RoundEnd 10: x1 through level 9, x2 from 10, x3 from 20.
  bt::ConfigScope cfg;
  cfg.cfg().HPAdd_RoundEnd = QV_SFWU_Float_ByInt(10);
  SF_Unit_Enemy* e = w->Spawn(w->p1);
  const int32_t hp = e->csv->HP;
  for (auto [level, factor] : std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {9, 1}, {10, 2}, {19, 2}, {20, 3}}) {
    w->logic->waveInfo->cur_Level = level;
    // One enemy goes through all the levels, so this also needs Add_HP_Per to start from the row's
    // HP each time. Multiplying the previous result would give 4 times the row at level 19 instead
    // of 2.
    e->Add_HP_Per();
    EXPECT_EQ(e->csv_inst.HP, hp * factor) << level;
  }
}

TEST_F(UnitsTest, AOneHitKillCountsTheKillButNoDamage) {
  SF_Unit_Guard* g = w->Place(w->p1, 0, 0);
  SF_Unit_Enemy* e = w->Spawn(w->p1);
  const int32_t cost = w->p1->cost_cur;
  QV_SFWU_RandomBase& r = *w->inst->qv_SFWU_RandomBase;
  // A chance of 0.5 from an act: one roll; a miss rolls the critical hit as well.
  Answer(g->trigger_owner, T::state_one_kill, [](Marbix_DicArg& d) { Marbix_TriggerMng::Exec_Arg_AddFloat(E::one_kill, Frac(1, 2), d); });
  // Far more than 50 hits of 77 (3850) take away, so a death inside the loop comes from the
  // one-hit kill and not from worn-down hit points.
  e->csv_inst.HP = 1000000;
  int32_t kills = 0, hits = 0;
  const nlohmann::json& log = w->inst->instResult_Marbix->j_player_1;
  while (e->live && hits < 50) {
    const int32_t idx = r.cur_idx;
    // DAMAGE may not be logged yet, hence the default of 0; the const operator[] used further down
    // needs its key to exist.
    const int32_t damage_before = log.value("DAMAGE", 0);
    const int32_t dmg = e->OnDamage(77, Bullet(g, e));
    ++hits;
    if (!e->live) {
      // A one-hit kill returns the damage passed in, not the million hit points removed, and
      // leaves both the critical roll and the DAMAGE log untouched.
      EXPECT_EQ(dmg, 77);
      EXPECT_EQ(r.cur_idx, idx + 1);
      EXPECT_EQ(log.value("DAMAGE", 0), damage_before);
      ++kills;
    } else {
      EXPECT_EQ(r.cur_idx, idx + 2);
    }
  }
  // Also catches the loop running out after 50 misses, before KILL_ENEMY_COUNT is read.
  ASSERT_EQ(kills, 1);
  EXPECT_EQ(log["KILL_ENEMY_COUNT"], 1);
  EXPECT_EQ(w->p1->cost_cur, cost + e->csv_inst.Reward_Cost);
  EXPECT_EQ(e->OnDamage(77, Bullet(g, e)), 0);  // no longer live
}

TEST_F(UnitsTest, AnEnemyWalksToTheGoalCostsALifeAndPaysItsReward) {
  SF_Unit_Enemy* e = w->Spawn(w->p1);  // 20 s for the path: 5 thousandths a tick
  const int32_t cost = w->p1->cost_cur;
  w->Tick();
  EXPECT_EQ(e->move_cur.GetSrcVal(), 5);
  int32_t ticks = 1;
  while (e->live && ticks < 1000) {
    w->Tick();
    ++ticks;
  }
  // The path is 1000 thousandths long: 1000 / 5 = 200 ticks of 100 ms, which is the 20 s.
  EXPECT_EQ(ticks, 200);
  EXPECT_EQ(w->p1->life_cur, w->p1->Life - 1);
  // The reward is paid although the enemy was not killed but reached the goal.
  EXPECT_EQ(w->p1->cost_cur, cost + e->csv_inst.Reward_Cost);
  EXPECT_TRUE(w->p1->stageGround->lt_Unit_Enemy.empty());
}

TEST_F(UnitsTest, SpeedAndStopStatesHoldAnEnemy) {
  SF_Unit_Enemy* slow = w->Spawn(w->p1);
  SF_Unit_Enemy* stop = w->Spawn(w->p1);
  // The state is added to a base speed of 1, so -1 gives 0 and the enemy stands still without the
  // stop state.
  slow->trigger_owner->buff_value->Set_State_Value_Float(T::state_move_speed, QV_SFWU_Float_ByInt(-1));
  stop->trigger_owner->buff_value->Set_State_Value_Int(T::state_move_stop, 1);
  w->Tick(10);
  EXPECT_EQ(slow->move_cur.GetSrcVal(), 0);
  EXPECT_EQ(stop->move_cur.GetSrcVal(), 0);
  slow->trigger_owner->buff_value->Set_State_Value_Float(T::state_move_speed, Frac(1, 2));
  w->Tick();
  // 100 ms x 1.5 = 150 ms; 150 / 20000 is 7.5 thousandths, cut to 7.
  EXPECT_EQ(slow->move_cur.GetSrcVal(), 7);  // 150 ms of walking
}

TEST_F(UnitsTest, TheFireIntervalFollowsTheAttackSpeedState) {
  SF_Unit_Guard* g = w->Place(w->p1, 0, 0);
  struct Case {
    int32_t atk_speed;
    int64_t state_num, state_den;
    int32_t interval;
  };
  // The interval is atk_speed / (1 + state), held to at least 100 ms: 1000 / 1.5 = 666, and 50 is
  // raised to 100. A state of -1 would divide by 0 and leaves 1000 as it is; -3 gives -500, raised
  // to 100.
  for (const Case& c : std::vector<Case>{{1000, 1, 2, 666}, {50, 0, 1, 100}, {1000, -1, 1, 1000}, {1000, -3, 1, 100}}) {
    g->have_Orb.atk_speed = c.atk_speed;
    g->trigger_owner->buff_value->Set_State_Value_Float(T::state_atk_speed, Frac(c.state_num, c.state_den));
    g->Update_State_fire_repeat_time();
    EXPECT_EQ(g->fire_repeat_time, c.interval) << c.atk_speed << " " << c.state_num;
  }
}

TEST_F(UnitsTest, VolleysFallOnTheTicksTheIntervalReaches) {
  SF_Unit_Guard* g = w->Place(w->p1, 0, 0);
  // The empty answer serves as a counter: a tick on which its trigger count changes had a volley.
  bt::TestAct* shots = Answer(g->trigger_owner, T::orb_shot, [](Marbix_DicArg&) {});
  g->fire_repeat_time = 250;
  g->fire_repeat_time_cur = 0;
  std::vector<int32_t> volley_ticks;
  for (int32_t t = 1; t <= 10; ++t) {
    const int32_t before = shots->triggered;
    w->Tick();
    if (shots->triggered != before) volley_ticks.push_back(t);
  }
  // With ticks of 100 ms, tick 3 reaches 300 and carries 50 over, so tick 5 reaches exactly 250
  // and carries nothing; the pattern then repeats at 8 and 10. Resetting to 0 without the carry
  // would give 3, 6 and 9.
  EXPECT_EQ(volley_ticks, (std::vector<int32_t>{3, 5, 8, 10}));
  // No enemy on the ground: the point is raised but no bullet is made.
  EXPECT_TRUE(w->inst->qV_SC_Pool_Inst->GetInstActive_All_CurPoll(103).empty());
}

TEST_F(UnitsTest, ABulletHitsTwoTicksAfterItsVolleyAndCanBeCancelled) {
  SF_Unit_Guard* g = w->Place(w->p1, 0, 0);
  SF_Unit_Enemy* e = w->Spawn(w->p1);
  e->csv_inst.HP = 100000;
  // Equal to one tick, so the very next tick fires.
  g->fire_repeat_time = 100;
  g->fire_repeat_time_cur = 0;
  w->Tick();  // volley: one bullet
  auto bullets = w->inst->qV_SC_Pool_Inst->GetInstActive_All_CurPoll(103);
  ASSERT_EQ(bullets.size(), 1u);
  auto* b = static_cast<SF_BulletObj*>(bullets[0]);
  EXPECT_EQ(b->target, e);
  const int32_t hp = e->csv_inst.HP;
  w->logic->md_InGameStage->play = true;
  // With no further volleys, the hit points lost two ticks later can come only from the bullet
  // already in flight.
  g->Stop_Fire();
  w->Tick();
  EXPECT_EQ(e->csv_inst.HP, hp);
  w->Tick();
  EXPECT_LT(e->csv_inst.HP, hp);
  EXPECT_FALSE(b->activeInst);
  // An act answering one_shot_stop cancels the volley.
  Answer(g->trigger_owner, T::orb_shot, [](Marbix_DicArg& d) { Marbix_TriggerMng::Exec_Arg_SetInt(E::one_shot_stop, 1, d); });
  g->Start_Fire();
  // At an interval of one tick, three ticks would each have produced a volley.
  w->Tick(3);
  EXPECT_TRUE(w->inst->qV_SC_Pool_Inst->GetInstActive_All_CurPoll(103).empty());
}

TEST_F(UnitsTest, AttackFromUpgradeAndMergeLevels) {
  SF_Unit_Guard* g = w->Place(w->p1, 0, 0);
  // Asserted, not expected, because the next line dereferences it.
  ASSERT_NE(g->orb_parent, nullptr);
  g->orb_parent->have_Orb.game_upgrade = 5;
  g->have_Orb.damage = 10;
  g->have_Orb.mergeLevel = 1;
  // At fusion level 0 the orb's upgrade of 5 counts towards the result. At level 1 the merge row
  // alone decides: 10 x 2.2 = 22, with no share left for the upgrade. Fusion levels start at 0 and
  // row levels at 1, hence row 2.
  EXPECT_EQ(g->Calc_Game_ATK(), 40);
  g->InGameFusionLevel = 1;  // merge row of level 2: 220 %
  g->Update_State();
  EXPECT_EQ(g->have_Orb.game_atk, 22);
  EXPECT_TRUE(g->Add_Fusion_Level(0));
  g->InGameFusionLevel = 0;
  // From level 0 a step of -1 would leave the range, so it is refused.
  EXPECT_FALSE(g->Add_Fusion_Level(-1));
}

TEST_F(UnitsTest, AllRandomTargetsDrawAFreshSetEachVolley) {
  SF_Unit_Guard* g = w->Place(w->p1, 0, 0);
  // Three enemies for two places, so the set fills up and the draw still has a choice.
  for (int i = 0; i < 3; ++i) w->Spawn(w->p1);
  g->have_Orb.multi_shot = 2;
  g->Update_Target_Multi();
  EXPECT_EQ(g->hs_target_unit.Count(), 2u);
  QV_SFWU_RandomBase& r = *w->inst->qv_SFWU_RandomBase;
  int32_t idx = r.cur_idx;
  g->Update_Target_Multi();
  EXPECT_EQ(r.cur_idx, idx);  // a full set draws nothing
  g->trigger_owner->buff_value->Set_State_Value_Int(T::state_all_random_target, 1);
  g->Update_Target_Multi();
  // The full set is given up and both places are drawn again, one roll each.
  EXPECT_EQ(r.cur_idx, idx + 2);
}

}  // namespace
