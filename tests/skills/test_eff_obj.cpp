// Skill effect objects in small battles: each object's counters and timers, driven by the points
// the battle raises, and the objects' names and spawn limits.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "battle_test_support.h"
#include "engine/QV_Log.h"
#include "skills/skills.h"

namespace {

using T = MARBIX_TRIGGER_REG;
using E = MARBIX_EVENT_ARG;
using CID = QV_SC_CLASSID_Marbix;
using TM = Marbix_TriggerMng;
using Rows = std::vector<std::pair<std::string, std::vector<std::string>>>;

// A battle with the skill library installed; skills are loaded per test under their own ids.
struct EffBattle : ::testing::Test {
  std::unique_ptr<bt::World> w;
  // Each test gets a new fixture, so ids start again at 9001 and are unique within one test only.
  // The count runs on across Make, so battles of the same test do not share a skill id.
  int32_t next_id = 9000;

  void SetUp() override { Make(_SF_GAME_MODE::Single); }
  void TearDown() override { w.reset(); }
  void Make(_SF_GAME_MODE mode) {
    // The old battle is destroyed first; otherwise the new one would be constructed while the old
    // one still exists.
    w.reset();
    w = std::make_unique<bt::World>(5, mode);
  }

  // An orb skill of one act whose rows are given; the act spawns its effect at registration.
  int32_t Skill(const std::string& eff, Rows extra, const std::string& trigger = "init") {
    const int32_t id = ++next_id;
    const std::string name = "Eff" + std::to_string(id);
    nlohmann::json rows = nlohmann::json::array();
    // These rows make the act call add_eff_obj for eff when trigger is raised, with a spawn limit
    // of 1. The rows in extra are appended and supply the arguments of the effect itself.
    Rows all = {{"trigger", {trigger}}, {"func", {"add_eff_obj"}}, {"arg_eff_obj", {eff}}, {"arg_num_dupl", {"1"}}};
    all.insert(all.end(), extra.begin(), extra.end());
    for (const auto& [arg_name, args] : all) {
      nlohmann::json r = {{"part", "Orb"}, {"name", name}, {"arg_name", arg_name}, {"game_mode", "0"}};
      // Columns count from 1: {"3", "5"} becomes arg_1 "3" and arg_2 "5".
      for (size_t i = 0; i < args.size(); ++i) r["arg_" + std::to_string(i + 1)] = args[i];
      rows.push_back(r);
    }
    Marbix_SkillData::Load({{"csv_skill_define", {{{"id", id}, {"part", "Orb"}, {"name", name}}}}, {"csv_skill_arg", rows}});
    return id;
  }
  SF_Unit_Guard* Orb(int32_t skill_id, int32_t slot, SF_PlayerStage* p = nullptr) {
    SF_Unit_Guard* g = w->Place(p ? p : w->p1, 0, slot);
    g->Stop_Fire();  // shots come from the test only
    // The definition has to be in place before Add_Skill_Obj, which registers the skill's acts and
    // so fires an "init" trigger.
    g->have_Orb.skill_define = Marbix_SkillData::Find_Skill_Define(skill_id);
    g->Add_Skill_Obj();
    return g;
  }
  SF_Unit_Enemy* Enemy(SF_PlayerStage* p = nullptr) {
    SF_Unit_Enemy* e = w->Spawn(p ? p : w->p1);
    // Enough hit points for the damage in these tests to show as a loss, not as a death.
    e->csv_inst.HP = 1000000;
    return e;
  }
  // Goes through the acts under every name and compares the exact class id. Asking for
  // QV_TagTrigger_Act_Marbix therefore leaves out orb acts and effect objects, although they can
  // be handled through that type.
  static std::vector<QV_TagTrigger_Act_Marbix*> Acts(QV_TagTrigger_Owner* o, int32_t class_id) {
    std::vector<QV_TagTrigger_Act_Marbix*> out;
    for (const auto& [name, hs] : o->dic_type_act)
      for (QV_TagTrigger_ActBase* a : hs)
        if (a->OnClassID() == class_id) out.push_back(static_cast<QV_TagTrigger_Act_Marbix*>(a));
    return out;
  }
  // Gives null for none, for several and for a failed cast, so a null check on the result also
  // proves that there is just one such object.
  template <class C>
  static C* One(QV_TagTrigger_Owner* o, int32_t class_id) {
    std::vector<QV_TagTrigger_Act_Marbix*> a = Acts(o, class_id);
    return a.size() == 1 ? dynamic_cast<C*>(a[0]) : nullptr;
  }
  // An orb without a skill act makes at(0) throw, which ends the test there instead of passing a
  // null on.
  static QV_TagTrigger_Act_Marbix* SkillAct(SF_Unit_Guard* g) { return Acts(g->trigger_owner_orb.get(), CID::QV_TagTrigger_Act_Marbix_Orb).at(0); }
  // Without an enemy the dictionary goes out empty. The returned dictionary holds the answers that
  // the acts wrote, such as damage_fix or one_kill.
  static Marbix_DicArg Raise(QV_TagTrigger_Owner* o, T trg, SF_Unit_Enemy* e = nullptr) {
    Marbix_DicArg d;
    if (e) TM::Exec_Arg_SetObj(E::HIT_ENEMY, e, d);
    return o->Call_Trigger_Arg(ToInt(trg), "", nullptr, d);
  }
  // Counts the pool's objects of this class that are in play now; tests compare the count before
  // and after a step, or expect 0 once an object has ended.
  size_t Live(int32_t class_id) { return w->inst->qV_SC_Pool_Inst->GetInstActive_All_CurPoll(class_id).size(); }
};

TEST(EffObj, EveryEffectNameGivesAnObjectOfItsClassFromTheBattlesPool) {
  bt::World w(3);
  // The ids are spelled out as numbers, so a change to a class's number fails here even if name
  // and class still match.
  const std::pair<const char*, int32_t> names[] = {
      {"eff_obj_state", 211},         {"eff_obj_area", 212},         {"eff_obj_enemy_emp", 213},
      {"eff_obj_skill_arrow", 214},   {"eff_obj_skill_charge", 215}, {"eff_obj_skill_gun", 216},
      {"eff_obj_skill_hurricane", 217}, {"eff_obj_skill_laser", 218}, {"eff_obj_skill_moon", 219},
      {"eff_obj_skill_stun", 220},    {"eff_obj_skill_sun", 221},    {"eff_obj_skill_thunder", 222},
      {"eff_obj_skill_toxic", 223},   {"eff_obj_skill_acid", 224}};
  for (const auto& [name, id] : names) {
    QV_TagTrigger_Act_Marbix* a = w.logic->triggerMng->inst_eff_obj(name);
    ASSERT_NE(a, nullptr) << name;
    EXPECT_EQ(a->OnClassID(), id) << name;
    // The object must already know the battle when it is handed out, since callers set it up
    // before they register it.
    EXPECT_EQ(a->logic, w.logic) << name;
    a->EndReturn();
  }
  EXPECT_EQ(w.logic->triggerMng->inst_eff_obj("eff_obj_nothing"), nullptr);
  // These two classes have no effect name, so they are asked for by id from the factory.
  for (int32_t id : {CID::bullet_laser, CID::game_obj_meteor}) {
    std::unique_ptr<QV_SC_BaseObj> o = Marbix_Skills::NewInst(id);
    ASSERT_NE(o, nullptr) << id;
    EXPECT_EQ(o->OnClassID(), id);
  }
}

// The arrow counts damage computations and answers with its bonus on every nth one. A percentage
// of 50 reads back as 500 thousandths; on the other computations the answer is 0.
TEST_F(EffBattle, ArrowBonusOnEveryNthDamageComputation) {
  struct Case {
    const char* repeat;
    std::vector<bool> bonus;  // per damage computation 1, 2, ...
  };
  int32_t slot = 0;
  // Repeat 3 gives the bonus on computations 3 and 6, repeat 1 on each one. Repeat 0 means no
  // bonus at all and must not end in a division by zero.
  for (const Case& c : {Case{"3", {false, false, true, false, false, true}}, Case{"1", {true, true, true}},
                        Case{"0", {true, true}}}) {
    // Every case has its own seat and its own orb, so a count left over from one case cannot shift
    // the next.
    SF_Unit_Guard* g = Orb(Skill("eff_obj_skill_arrow", {{"arg_num_repeat", {c.repeat}}, {"arg_per", {"50"}}}), slot++);
    SF_Unit_Enemy* e = Enemy();
    ASSERT_NE(One<eff_obj_skill_arrow>(g->trigger_owner_orb.get(), CID::eff_obj_skill_arrow), nullptr) << c.repeat;
    for (size_t i = 0; i < c.bonus.size(); ++i) {
      const Marbix_DicArg d = Raise(g->trigger_owner_orb.get(), T::damage_fix, e);
      EXPECT_EQ(TM::Exec_Arg_GetObj_Float(E::damage_fix, &d).GetSrcVal(), c.bonus[i] ? 500 : 0)
          << "repeat " << c.repeat << " computation " << i + 1;
    }
  }
}

TEST_F(EffBattle, LaserReplacesEveryNthVolleyByOneLineAttack) {
  for (const char* repeat : {"4", "0"}) {
    // A new battle frees seat 0 and leaves no bullets or volley count from the previous repeat
    // value.
    Make(_SF_GAME_MODE::Single);
    SF_Unit_Guard* g = Orb(Skill("eff_obj_skill_laser", {{"arg_num_repeat", {repeat}}}), 0);
    SF_Unit_Enemy* e = Enemy();
    const bool every4 = std::string(repeat) == "4";
    for (int32_t volley = 1; volley <= 8; ++volley) {
      // No tick runs inside this loop, so bullets already fired stay in play and do not land. The
      // difference is what this volley added, and a loss of hit points comes from the line attack
      // alone.
      const size_t bullets = Live(CID::SF_BulletObj);
      const int32_t hp = e->csv_inst.HP;
      g->Repeat_Fire();
      // With repeat 4 these are volleys 4 and 8: no bullet, but immediate damage. With repeat 0
      // all eight volleys fire a bullet as usual.
      const bool line = every4 && volley % 4 == 0;
      EXPECT_EQ(Live(CID::SF_BulletObj) - bullets, line ? 0u : 1u) << repeat << " volley " << volley;
      EXPECT_EQ(e->csv_inst.HP < hp, line) << repeat << " volley " << volley;
    }
  }
}

// Hits count towards the chain only while they land on the same enemy. A change of target starts
// again at 1, and the chain itself sets the count back to 0.
TEST_F(EffBattle, ThunderChainsAfterRepeatedHitsOnOneEnemy) {
  SF_Unit_Guard* g = Orb(Skill("eff_obj_skill_thunder", {{"arg_num_shot", {"3"}},
                                                         {"arg_per_radius", {"100"}},
                                                         {"arg_per_damage_normal", {"1000"}}}),
                         0);
  g->have_Orb.game_atk = 100;  // a chain deals 100 x 10.000 to each enemy in reach
  SF_Unit_Enemy* a = Enemy();
  SF_Unit_Enemy* b = Enemy();
  auto* th = One<eff_obj_skill_thunder>(g->trigger_owner_orb.get(), CID::eff_obj_skill_thunder);
  ASSERT_NE(th, nullptr);
  struct Step {
    SF_Unit_Enemy* hit;
    int32_t cur_hit;
    bool chain;
  };
  // Two hits on a are lost when b is hit, so b needs three of its own. Without the restart the
  // chain would already come with the first hit on b.
  for (const Step& s : {Step{a, 1, false}, Step{a, 2, false}, Step{b, 1, false}, Step{b, 2, false}, Step{b, 0, true}}) {
    const int32_t ha = a->csv_inst.HP, hb = b->csv_inst.HP;
    Raise(g->trigger_owner_orb.get(), T::hit_enemy, s.hit);
    EXPECT_EQ(th->cur_hit, s.cur_hit);
    // Enemy a is not the one hit in the last step, yet it must lose at least 1000 as well.
    EXPECT_EQ(ha - a->csv_inst.HP >= 1000, s.chain) << "the chain reaches the other enemy too";
    EXPECT_EQ(hb - b->csv_inst.HP >= 1000, s.chain);
  }
}

// Each merge next to the orb adds a charge until arg_count_max. Attack grows with the charge,
// while the multi-shot state appears only at the maximum.
TEST_F(EffBattle, ChargeGrowsWithNeighbouringMergesUpToItsMaximum) {
  SF_Unit_Guard* g = Orb(Skill("eff_obj_skill_charge", {{"arg_count_max", {"2"}},
                                                        {"arg_num_state_multi_shot", {"3"}},
                                                        {"arg_per_atk", {"10"}}}),
                         0);
  auto* ch = One<eff_obj_skill_charge>(g->trigger_owner_orb.get(), CID::eff_obj_skill_charge);
  ASSERT_NE(ch, nullptr);
  int32_t recomputed = 0;
  auto keep = g->trigger_owner_orb->func_Update_Act;
  // The wrapper counts the calls and passes them on, so the orb still recomputes its values. It
  // refers to locals of this test, which is why the kept function is put back at the end.
  g->trigger_owner_orb->func_Update_Act = [&](MARBIX_TRIGGER_REG t) {
    ++recomputed;
    if (keep) keep(t);
  };
  struct Step {
    int32_t charge;
    int64_t atk;  // the orb's attack state, thousandths
    int32_t multi;
    int32_t recomputed;
  };
  // With 10 percent per charge, attack is 100 and then 200 thousandths, and the 3 extra shots come
  // with charge 2. The third merge finds the charge full, so it must not trigger another
  // recomputation.
  for (const Step& s : {Step{1, 100, 0, 2}, Step{2, 200, 3, 2}, Step{2, 200, 3, 0}}) {
    recomputed = 0;
    Raise(g->trigger_owner_orb.get(), T::merge_orb_Neighb);
    EXPECT_EQ(ch->cur_charge, s.charge);
    EXPECT_EQ(g->trigger_owner_orb->buff_value->Get_State_Value_Float(T::state_atk).GetSrcVal(), s.atk);
    EXPECT_EQ(g->trigger_owner_orb->buff_value->Get_State_Value_Int(T::state_multi_shot), s.multi);
    EXPECT_EQ(recomputed, s.recomputed) << "charge " << s.charge;
    // Starting at -1 shows that the object really writes its answer, even when that answer is 0
    // below the maximum.
    int32_t multi = -1;
    QV_SFWU_Float_ByInt atk;
    EXPECT_TRUE(ch->Get_Arg_State_Value_Int(T::state_multi_shot, multi));
    EXPECT_TRUE(ch->Get_Arg_State_Value_Float(T::state_atk, atk));
    EXPECT_EQ(multi, s.multi);
    EXPECT_EQ(atk.GetSrcVal(), s.atk);
  }
  int32_t v = 0;
  // For a state that the charge does not provide, the object reports false, so a caller can tell
  // "not mine" from a value of 0.
  EXPECT_FALSE(ch->Get_Arg_State_Value_Int(T::state_atk_speed, v));
  g->trigger_owner_orb->func_Update_Act = keep;
}

// The gun looks at the type of the enemy in the dictionary: an Elite gets the damage bonus and no
// kill chance, a Normal the reverse.
TEST_F(EffBattle, GunGivesEliteEnemiesBonusDamageAndOthersAOneKillChance) {
  SF_Unit_Guard* g = Orb(Skill("eff_obj_skill_gun", {{"arg_per_boss_hp", {"30"}}, {"arg_per_kill", {"5"}}}), 0);
  ASSERT_NE(One<eff_obj_skill_gun>(g->trigger_owner_orb.get(), CID::eff_obj_skill_gun), nullptr);
  struct Case {
    _SF_ENEMY_UNIT_TYPE type;
    int64_t damage_fix, one_kill;
  };
  // The 30 percent read back as 300 thousandths and the 5 percent as 50. The zeros matter as much,
  // since both points are raised for both enemies.
  for (const Case& c : {Case{_SF_ENEMY_UNIT_TYPE::Elite, 300, 0}, Case{_SF_ENEMY_UNIT_TYPE::Normal, 0, 50}}) {
    SF_Unit_Enemy* e = Enemy();
    // Both enemies come from the same table row; only the type in the running copy is changed, so
    // nothing else can explain different answers.
    e->csv_inst.type = c.type;
    const Marbix_DicArg fix = Raise(g->trigger_owner_orb.get(), T::damage_fix, e);
    const Marbix_DicArg kill = Raise(g->trigger_owner_orb.get(), T::state_one_kill, e);
    EXPECT_EQ(TM::Exec_Arg_GetObj_Float(E::damage_fix, &fix).GetSrcVal(), c.damage_fix);
    EXPECT_EQ(TM::Exec_Arg_GetObj_Float(E::one_kill, &kill).GetSrcVal(), c.one_kill);
  }
  // Multi-shot follows the orb's merge level.
  g->InGameFusionLevel = 2;
  // Writing the level raises no point, so the test raises it; the gun then takes level 2 over as a
  // multi-shot state of 2.
  Raise(g->trigger_owner_orb.get(), T::update_orb_level);
  EXPECT_EQ(g->trigger_owner_orb->buff_value->Get_State_Value_Int(T::state_multi_shot), 2);
}

// The listed numbers are exact counts, not thresholds: with {3, 5} the bonus is on at 3, off again
// at 4, on at 5 and off at 6.
TEST_F(EffBattle, MoonAndSunHoldWhileAListedNumberOfOrbsCarryThem) {
  struct Case {
    const char* eff;
    T key;
    bool fixed_point;
  };
  for (const Case& c : {Case{"eff_obj_skill_moon", T::state_one_kill, true},
                        Case{"eff_obj_skill_sun", T::state_fire_splash_use, false}}) {
    Make(_SF_GAME_MODE::Single);
    // Both effects get the same rows. Attack 10 and attack speed 20 percent read as 100 and 200
    // thousandths for both, while the third value differs by effect.
    const int32_t id = Skill(c.eff, {{"arg_num_same", {"3", "5"}}, {"arg_per_kill", {"4"}}, {"arg_per_atk", {"10"}},
                                     {"arg_per_atk_speed", {"20"}}, {"arg_per_range", {"30"}}});
    std::vector<SF_Unit_Guard*> orbs;
    for (int32_t n = 1; n <= 6; ++n) {
      orbs.push_back(Orb(id, n - 1));
      // The objects recount the carriers when this point is raised, so it goes to all orbs after
      // each placement.
      w->p1->slotSet->TrgEventAll(T::update_area_orb);
      const bool on = n == 3 || n == 5;
      const Marbix_GameBuffValue& b = *orbs[0]->trigger_owner_orb->buff_value;
      EXPECT_EQ(b.Get_State_Value_Float(T::state_atk).GetSrcVal(), on ? 100 : 0) << c.eff << " with " << n;
      EXPECT_EQ(b.Get_State_Value_Float(T::state_atk_speed).GetSrcVal(), on ? 200 : 0) << c.eff << " with " << n;
      // The moon's kill chance is a fixed-point value, 4 percent or 40 thousandths; the sun's
      // splash state is an integer flag of 1. Each needs its own getter.
      const int64_t v = c.fixed_point ? b.Get_State_Value_Float(c.key).GetSrcVal() : b.Get_State_Value_Int(c.key);
      EXPECT_EQ(v, on ? (c.fixed_point ? 40 : 1) : 0) << c.eff << " with " << n;
    }
  }
}

TEST_F(EffBattle, ToxicAndAcidDamageTheirEnemyEverySecondAndStopWhenItDies) {
  for (const char* eff : {"eff_obj_skill_toxic", "eff_obj_skill_acid"}) {
    Make(_SF_GAME_MODE::Single);
    // This orb serves as the source: its act supplies arg_per, and the orb supplies the attack
    // value. 20 percent of 250 gives 50 damage per hit.
    SF_Unit_Guard* g = Orb(Skill("eff_obj_state", {{"arg_per", {"20"}}}), 0);
    g->have_Orb.game_atk = 250;
    SF_Unit_Enemy* e = Enemy();
    const int32_t class_id = Marbix_SkillData::Get_hash_skill_class_id(eff);
    // As the skills place it on an enemy: source first, then setup from the source, then the enemy.
    QV_TagTrigger_Act_Marbix* src = SkillAct(g);
    QV_TagTrigger_Act_Marbix* obj = w->logic->triggerMng->inst_eff_obj(eff);
    ASSERT_NE(obj, nullptr);
    obj->ref_act_src = src;
    obj->Set_RefAct(src);
    e->trigger_owner_enemy->Reg_Act(obj, false, 0);
    // The damage is worked out during setup, before any tick has run.
    ASSERT_EQ(static_cast<eff_obj_repeat_damage*>(obj)->damage, 50) << eff;
    std::vector<std::pair<int32_t, int32_t>> hits;  // tick, damage
    // With ticks of 100 ms the hits fall on ticks 10 and 20. The run stops at 25, before a third
    // hit on tick 30.
    for (int32_t tick = 1; tick <= 25; ++tick) {
      const int32_t hp = e->csv_inst.HP;
      w->Tick();
      // Ticks without a loss are left out, so the list shows a wrong interval as well as a wrong
      // amount.
      if (e->csv_inst.HP != hp) hits.push_back({tick, hp - e->csv_inst.HP});
    }
    EXPECT_EQ(hits, (std::vector<std::pair<int32_t, int32_t>>{{10, 50}, {20, 50}})) << eff << ": 50 every 1000 ms";
    // Its enemy's death takes it out of play, back to its pool.
    e->DestroyEnemy(false);
    EXPECT_EQ(Live(class_id), 0u) << eff;
    // Two more damage intervals pass after the death, so a timer that was still running would
    // reach an object already taken out of play.
    w->Tick(20);
  }
}

// The emp acts when its enemy dies and places a timed act on the orbs within arg_per_radius. What
// the act does depends on the game mode.
TEST_F(EffBattle, AnEmpEnemyDyingStopsTheOrbsNearItInVersusOnly) {
  struct Case {
    _SF_GAME_MODE mode;
    int32_t stop;
    int64_t atk;
  };
  // In VS the orbs stop firing; in Coper they gain 15 percent attack, 150 thousandths; in Single
  // nothing is placed on them.
  for (const Case& c : {Case{_SF_GAME_MODE::Single, 0, 0}, Case{_SF_GAME_MODE::VS, 1, 0}, Case{_SF_GAME_MODE::Coper, 0, 150}}) {
    Make(c.mode);
    const int32_t id = Skill("eff_obj_state", {{"arg_per_radius", {"500"}}, {"arg_time", {"2"}}, {"arg_per", {"15"}}});
    SF_Unit_Guard* a = Orb(id, 0);
    SF_Unit_Guard* b = Orb(id, 1);
    SF_Unit_Enemy* e = Enemy();
    QV_TagTrigger_Act_Marbix* emp = w->logic->triggerMng->inst_eff_obj("eff_obj_enemy_emp");
    ASSERT_NE(emp, nullptr);
    // As an enemy made by a skill gets it: setup, then its source and name, then the enemy.
    emp->OnInit_Set_RefAct();
    // The source comes from orb a, and its rows give the radius, the time and the percentage. It
    // has to be set before the enemy dies, because the emp reads them then.
    emp->ref_act_src = SkillAct(a);
    emp->Set_RegName("eff_obj_enemy_emp");
    e->trigger_owner_enemy->Reg_Act(emp, false, 0);
    e->DestroyEnemy(false);
    const std::string what = "mode " + std::to_string(static_cast<int>(c.mode));
    for (SF_Unit_Guard* g : {a, b}) {
      // The placed act is of the plain act class, so the orb's own skill act and its state effect
      // do not count here. Exactly one is expected, even though both orbs carry the skill.
      EXPECT_EQ(Acts(g->trigger_owner_orb.get(), CID::QV_TagTrigger_Act_Marbix).size(), c.stop || c.atk ? 1u : 0u) << what;
      EXPECT_EQ(g->trigger_owner_orb->buff_value->Get_State_Value_Int(T::state_fire_stop), c.stop) << what;
      EXPECT_EQ(g->trigger_owner_orb->buff_value->Get_State_Value_Float(T::state_atk).GetSrcVal(), c.atk) << what;
    }
    // Twenty ticks of 100 ms reach the end of arg_time, after which the act and its state must
    // both be gone.
    w->Tick(20);  // arg_time: 2000 ms
    for (SF_Unit_Guard* g : {a, b}) {
      EXPECT_EQ(Acts(g->trigger_owner_orb.get(), CID::QV_TagTrigger_Act_Marbix).size(), 0u) << what;
      EXPECT_EQ(g->trigger_owner_orb->buff_value->Get_State_Value_Int(T::state_fire_stop), 0) << what;
      EXPECT_EQ(g->trigger_owner_orb->buff_value->Get_State_Value_Float(T::state_atk).GetSrcVal(), 0) << what;
    }
  }
}

TEST_F(EffBattle, AreaPlacesItsReferenceActOnTheTargetOrbsWithoutALifetime) {
  // Placed first and without a skill, because the area spawns while g is being set up and has to
  // find this orb on the board by then.
  SF_Unit_Guard* other = Orb(0, 1);
  SF_Unit_Guard* g = Orb(Skill("eff_obj_area", {{"arg_target", {"self", "orb", "-1"}},
                                                {"arg_state", {"state_atk_speed"}},
                                                {"arg_per", {"10"}},
                                                {"arg_duration", {"1"}}}),
                         0);
  ASSERT_NE(One<eff_obj_area>(g->trigger_owner_orb.get(), CID::eff_obj_area), nullptr);
  // The orb with the skill and the one without it both get 10 percent attack speed, 100
  // thousandths.
  for (SF_Unit_Guard* o : {g, other})
    EXPECT_EQ(o->trigger_owner_orb->buff_value->Get_State_Value_Float(T::state_atk_speed).GetSrcVal(), 100);
  // Three seconds, well past the arg_duration of 1, so an area that took that value as its
  // lifetime would be gone.
  w->Tick(30);
  EXPECT_NE(One<eff_obj_area>(g->trigger_owner_orb.get(), CID::eff_obj_area), nullptr) << "no lifetime of its own";
}

// Arrow, toxic and acid keep the reference act's name, so the spawn limit (counted under the
// effect name) never holds them; the others take the effect name and are limited.
TEST_F(EffBattle, TheSpawnLimitHoldsOnlyObjectsUnderTheEffectName) {
  struct Case {
    const char* eff;
    size_t after_three;
  };
  int32_t slot = 0;
  // One object comes from the registration and two from the calls below. A limit that does not
  // hold the object gives 3; a limit of 1 that does gives 1.
  for (const Case& c : {Case{"eff_obj_skill_arrow", 3}, Case{"eff_obj_skill_toxic", 3}, Case{"eff_obj_skill_acid", 3},
                        Case{"eff_obj_skill_gun", 1}, Case{"eff_obj_skill_charge", 1}, Case{"eff_obj_skill_laser", 1},
                        Case{"eff_obj_state", 1}, Case{"eff_obj_skill_stun", 1}}) {
    SF_Unit_Guard* g = Orb(Skill(c.eff, {{"arg_per", {"20"}}}), slot++);
    QV_TagTrigger_Act_Marbix* src = SkillAct(g);
    // The function takes the acting act as its first argument, just as if a raised point had
    // called it.
    const QV_CallArgs args{static_cast<QV_Object*>(src)};
    src->add_eff_obj(args);
    src->add_eff_obj(args);
    EXPECT_EQ(Acts(g->trigger_owner_orb.get(), Marbix_SkillData::Get_hash_skill_class_id(c.eff)).size(), c.after_three) << c.eff;
  }
}

}  // namespace

namespace {

// Those three also carry the reference act's point, where its spawn function runs on every act;
// a spawn from them too would double their number at every raising of the point.
TEST_F(EffBattle, ObjectsUnderTheReferenceNameGrowByOnePerRaisingOfTheSpawningPoint) {
  int32_t slot = 0;
  for (const char* eff : {"eff_obj_skill_arrow", "eff_obj_skill_toxic", "eff_obj_skill_acid"}) {
    // With "hit_enemy" nothing spawns at registration, so the count starts at 0 and the first hit
    // brings the first object.
    SF_Unit_Guard* g = Orb(Skill(eff, {{"arg_num_repeat", {"3"}}, {"arg_per", {"50"}}}, "hit_enemy"), slot++);
    SF_Unit_Enemy* e = Enemy();
    for (size_t hits = 1; hits <= 5; ++hits) {
      Raise(g->trigger_owner_orb.get(), T::hit_enemy, e);
      // On hit 2 the act spawns one object and the object from hit 1 spawns none, giving 2. After
      // five hits there are 5.
      EXPECT_EQ(Acts(g->trigger_owner_orb.get(), Marbix_SkillData::Get_hash_skill_class_id(eff)).size(), hits) << eff;
    }
  }
}

}  // namespace

namespace {

// Copies what the checks need out of a notice, since they run after the delegate has returned. The
// act pointer is kept for comparison only.
struct Seen {
  int32_t state;
  QV_TagTrigger_Act_Marbix* act;
  std::vector<std::pair<T, int64_t>> entries;  // key, integer or thousandths
  std::string msg;
};

// What the presentation hears: on clients only, with the act and entries each object names.
TEST_F(EffBattle, NoticesGoToClientsOnlyWithTheirActAndEntries) {
  std::vector<Seen> seen;
  // The delegate is global and refers to the local list, so it is cleared when the test is done.
  Marbix_TriggerMng::dlg_Notice_Trigger_Normal = [&](_MARBIX_TRIGGER_NOTICE& n) {
    Seen s{n.state, n.act, {}, n.str_msg};
    if (n.lt_MARBIX_TRIGGER_NOTICE_Inst)
      for (const auto& e : *n.lt_MARBIX_TRIGGER_NOTICE_Inst) s.entries.push_back({e.trg, e.val_fb ? e.val_fb->GetSrcVal() : e.val_i});
    seen.push_back(s);
  };
  for (bool host : {false, true}) {
    Make(_SF_GAME_MODE::Single);
    QV_SFW_Global::MAIN_HOST = host;
    // Cleared after the battle is built, so notices from its construction do not count.
    seen.clear();
    SF_Unit_Guard* charged = Orb(Skill("eff_obj_skill_charge", {{"arg_count_max", {"2"}}, {"arg_per_atk", {"10"}}}), 0);
    Raise(charged->trigger_owner_orb.get(), T::merge_orb_Neighb);
    const int32_t moon = Skill("eff_obj_skill_moon", {{"arg_num_same", {"1"}}, {"arg_per_atk", {"10"}}});
    SF_Unit_Guard* m = Orb(moon, 1);
    Raise(m->trigger_owner_orb.get(), T::update_area_orb);
    Orb(moon, 2);
    Raise(m->trigger_owner_orb.get(), T::update_area_orb);
    // The flag is global. It goes back before the checks, because the continue below or a failed
    // assertion would skip a later reset.
    QV_SFW_Global::MAIN_HOST = false;
    if (host) {
      EXPECT_TRUE(seen.empty()) << "the host side builds no notice";
      continue;
    }
    // In order: the charge at 1, the moon with one carrier, the moon again while the second orb is
    // being placed, and the moon with two carriers.
    ASSERT_EQ(seen.size(), 4u) << "placing the second orb raises the point once more before it carries the moon";
    EXPECT_EQ(seen[0].act, SkillAct(charged)) << "the charge reports its source act";
    EXPECT_EQ(seen[0].msg, "eff_obj_skill_charge -->> cur_charge : 1");
    auto* mo = One<eff_obj_skill_moon>(m->trigger_owner_orb.get(), CID::eff_obj_skill_moon);
    EXPECT_EQ(seen[1].act, mo) << "the moon reports itself";
    EXPECT_EQ(seen[1].state, 1);
    // All three states are listed while the bonus is on, even those without a row of their own:
    // kill chance and attack speed appear as 0 next to 100 for attack.
    EXPECT_EQ(seen[1].entries, (std::vector<std::pair<T, int64_t>>{{T::state_one_kill, 0}, {T::state_atk, 100}, {T::state_atk_speed, 0}}));
    // arg_num_same is 1, so the second carrier ends the bonus. The notice still goes out, with
    // state 0 and no entries.
    EXPECT_EQ(seen[3].state, 0) << "two orbs carry it: the bonus lapses";
    EXPECT_TRUE(seen[3].entries.empty());
  }
  Marbix_TriggerMng::dlg_Notice_Trigger_Normal = nullptr;
}

}  // namespace

namespace {

// Toxic and acid read their damage from an orb source act. An enemy made by a skill gets its
// object's source only after the setup; the object sets up at registration then. Without an orb
// source it logs, deals nothing and leaves no spawn guard set.
TEST_F(EffBattle, ToxicSetsUpFromItsSourceWhenItComesLateAndLogsWithoutOne) {
  // Versus mode, because the enemy stands on the second player's stage while the source orb
  // belongs to the first.
  Make(_SF_GAME_MODE::VS);
  SF_Unit_Guard* g = Orb(Skill("eff_obj_state", {{"arg_per", {"20"}}}), 0);
  g->have_Orb.game_atk = 250;
  SF_Unit_Enemy* e = Enemy(w->p2);
  QV_TagTrigger_Act_Marbix* late = w->logic->triggerMng->inst_eff_obj("eff_obj_skill_toxic");
  // No source is set yet, so the damage cannot be worked out here; the object has to catch up when
  // it is registered.
  late->OnInit_Set_RefAct();
  late->ref_act_src = SkillAct(g);
  late->Set_RegName("eff_obj_skill_toxic");
  e->trigger_owner_enemy->Reg_Act(late, false, 0);
  // 20 percent of the orb's attack of 250, the same result as with the usual order of setup.
  EXPECT_EQ(static_cast<eff_obj_repeat_damage*>(late)->damage, 50);
  const int32_t hp = e->csv_inst.HP;
  w->Tick(10);
  EXPECT_EQ(hp - e->csv_inst.HP, 50);

  // A spawn from a dragon act (no orb): the toxic object stays without damage or timer.
  const int32_t id = Skill("eff_obj_skill_toxic", {{"arg_per", {"20"}}});
  const auto* tmpl = Marbix_SkillData::Find_Skill_Define(id)->Get_Acts().front();
  // Taken from the pool by hand and filled from an orb skill's template. The act thus has valid
  // toxic rows but no orb from which an attack value could come.
  QV_TagTrigger_Act_Marbix* dragon_act = w->inst->qV_SC_Pool_Inst->GetInst_As<QV_TagTrigger_Act_Marbix>(CID::QV_TagTrigger_Act_Marbix_Dragon);
  dragon_act->logic = w->logic;
  dragon_act->Copy(*tmpl);
  // The capture has to exist before Reg_Act, since the spawn and its error line both happen inside
  // that call.
  QV_LogCapture cap;
  w->p1->trigger_owner->Reg_Act(dragon_act, false, 0);  // spawns at init
  auto* lone = One<eff_obj_repeat_damage>(w->p1->trigger_owner.get(), CID::eff_obj_skill_toxic);
  ASSERT_NE(lone, nullptr);
  EXPECT_TRUE(cap.Contains("eff_obj_skill_toxic : no orb source act"));
  EXPECT_EQ(lone->damage, 0);
  // With no timer the object cannot deal damage later either.
  EXPECT_EQ(lone->timer_active->Find("Repeat_Damage"), nullptr);
  // The guard must be back at 0 although the setup ended early; the object stays registered all
  // the same.
  EXPECT_EQ(w->p1->trigger_owner->loop_add_eff_obj, 0);
}

}  // namespace

namespace {

// An effect object outlives the act it was made from. Once that act has left play its pooled
// object can be handed out again, and which life it then carries differs between a participant
// that rolled back and one that did not: neither the object's reads nor its digest may see it.
TEST_F(EffBattle, AnEffectObjectSeesNothingOfASourceActThatLeftPlayAndWasHandedOutAgain) {
  SF_Unit_Guard* g = Orb(Skill("eff_obj_state", {{"arg_per", {"20"}}}), 0);
  QV_TagTrigger_Act_Marbix* src = SkillAct(g);
  QV_TagTrigger_Act_Marbix* obj = w->logic->triggerMng->inst_eff_obj("eff_obj_state");
  ASSERT_NE(obj, nullptr);
  obj->ref_act_src = src;
  obj->Set_RefAct(src);
  // Registered on the player stage's owner, not on the orb's, so that removing the source act
  // leaves this object in play.
  w->p1->trigger_owner->Reg_Act(obj, false, 0);
  // Both references have to hold at first, or their being empty later would prove nothing.
  ASSERT_TRUE(obj->ref_act && obj->ref_act_src);

  ASSERT_TRUE(g->trigger_owner_orb->Remove_Act(src));
  QV_Digest gone;
  // This digest, taken with the source gone but not yet reused, is what the later one is measured
  // against.
  obj->OnDigest(gone);
  EXPECT_FALSE(obj->ref_act);
  EXPECT_FALSE(obj->ref_act_src);

  // Within the tick the ended act stays out of the pool; once the tick is over it is handed out again.
  auto* other = w->inst->qV_SC_Pool_Inst->GetInst_As<QV_TagTrigger_Act_Marbix>(CID::QV_TagTrigger_Act_Marbix_Orb);
  // A request within the same tick must yield a different object while the ended act is still held
  // back.
  EXPECT_NE(other, src);
  // Does by hand what the end of a tick does: acts that have ended become available to the pool
  // again.
  w->inst->qV_SC_Pool_Inst->Flush_Returns();
  auto* again = w->inst->qV_SC_Pool_Inst->GetInst_As<QV_TagTrigger_Act_Marbix>(CID::QV_TagTrigger_Act_Marbix_Orb);
  // The rest of the test depends on this. Only if the address is the same is there a new life that
  // the old references could mistake for their source.
  ASSERT_EQ(again, src) << "the pool hands the same object out again";
  QV_Digest reused;
  obj->OnDigest(reused);
  // The address is in play again, yet the digest has not moved. The references must therefore tell
  // one life of a pooled object from the next, not just compare addresses.
  EXPECT_EQ(reused.Value(), gone.Value());
  EXPECT_FALSE(obj->ref_act);
  EXPECT_FALSE(obj->ref_act_src);
}

}  // namespace
