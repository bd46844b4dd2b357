// Skills in a running battle: the sample document's skills, a hit that holds an enemy for its
// timer, effect objects limited per owner and source, a failing spawn that leaves nothing stuck,
// and skill state that follows rollbacks.
#include <gtest/gtest.h>

#include <stdexcept>

#include "battle_test_support.h"
#include "engine/QV_Log.h"

namespace {

using T = MARBIX_TRIGGER_REG;
using CID = QV_SC_CLASSID_Marbix;

// Stand-ins for the orb act and the state effect object until the skill library builds them.
class OrbAct : public QV_TagTrigger_Act_Marbix {
 public:
  int32_t OnClassID() override { return CID::QV_TagTrigger_Act_Marbix_Orb; }
  QV_SNAP_CLASS(OrbAct)
};

class StateObj : public QV_TagTrigger_Act_Marbix {
 public:
  static inline bool fail = false;
  int32_t OnClassID() override { return CID::eff_obj_state; }
  void OnReg(QV_TagTrigger_Owner* o, bool other) override {
    if (fail) throw std::runtime_error("state object refused");
    QV_TagTrigger_Act_Marbix::OnReg(o, other);
  }
  QV_SNAP_CLASS(StateObj)
};

struct SkillBattle : ::testing::Test {
  SF_CSV_ENEMY_OBJ spawn_row;  // outlives every world that refers to it
  std::unique_ptr<bt::World> w;
  decltype(QV_SC_ClassFactory_Marbix::dlg_NewInst_Skill) library;
  // The orb act and the state object are the test's own; every other skill class is the library's.
  void SetUp() override {
    Marbix_Setup::LocalTest();
    library = QV_SC_ClassFactory_Marbix::dlg_NewInst_Skill;
    QV_SC_ClassFactory_Marbix::dlg_NewInst_Skill = [this](int32_t id) -> std::unique_ptr<QV_SC_BaseObj> {
      if (id == CID::QV_TagTrigger_Act_Marbix_Orb) return std::make_unique<OrbAct>();
      if (id == CID::eff_obj_state) return std::make_unique<StateObj>();
      return library(id);
    };
    StateObj::fail = false;
    w = std::make_unique<bt::World>(7);
  }
  void TearDown() override {
    w.reset();
    QV_SC_ClassFactory_Marbix::dlg_NewInst_Skill = library;
    StateObj::fail = false;
  }
  SF_Unit_Guard* Orb(int32_t skill_id) {
    SF_Unit_Guard* g = w->Place(w->p1, 0, 0);
    g->Stop_Fire();  // hits come from the test only
    g->have_Orb.skill_define = Marbix_SkillData::Find_Skill_Define(skill_id);
    g->Add_Skill_Obj();
    return g;
  }
  SF_Unit_Enemy* Enemy() {
    SF_Unit_Enemy* e = w->Spawn(w->p1);
    e->csv_inst.HP = 1000000;
    return e;
  }
  void Hit(SF_Unit_Guard* g, SF_Unit_Enemy* e) {
    SF_BulletObj* b = w->logic->global_MD->Inst_BulletObj_Guard();
    b->Init(g, e, 1, false);
    e->OnDamage(1, b);
    b->EndReturn();  // the hit happened here; the bullet does not fly on
  }
  int32_t Stop(SF_Unit_Enemy* e) { return e->trigger_owner_enemy->buff_value->Get_State_Value_Int(T::state_move_stop); }
  size_t LiveStateObjs() { return w->inst->qV_SC_Pool_Inst->GetInstActive_All_CurPoll(CID::eff_obj_state).size(); }
};

TEST_F(SkillBattle, TheSampleDocumentsActKeysAndDroppedRows) {
  struct Case {
    int32_t id;
    std::vector<std::string> keys;
  };
  for (const Case& c : {Case{101, {"Orb_StopHit_0"}}, Case{102, {"Orb_AtkUp_0"}}, Case{103, {"Orb_SpeedTimer_0"}},
                        Case{104, {"Orb_StateObj_0"}}, Case{105, {"Marbix_Summon_0"}}, Case{106, {}}}) {
    const csv_skill_define* d = Marbix_SkillData::Find_Skill_Define(c.id);
    ASSERT_NE(d, nullptr) << c.id;
    EXPECT_EQ(d->dic_skill_unit_act.Keys(), c.keys) << c.id;
  }
  EXPECT_FALSE(Marbix_SkillData::dic_skill_define_part_name.ContainsKey("Orb_Ghost"));
  const auto* stop = *Marbix_SkillData::Find_Skill_Define(101)->dic_skill_unit_act.Find("Orb_StopHit_0");
  EXPECT_EQ(stop->Get_Arg_duration("arg_duration_state_timer"), 2000);
  EXPECT_EQ(stop->Get_Arg_Trg_arg_state(), T::state_move_stop);
}

TEST_F(SkillBattle, AHitStopsTheEnemyThatWalksAgain2000msAfterTheLastHit) {
  SF_Unit_Guard* g = Orb(101);
  ASSERT_EQ(g->trigger_owner_orb->Count_Act_Type("Orb_StopHit_0"), 1);
  SF_Unit_Enemy* e = Enemy();
  w->Tick(3);
  ASSERT_GT(e->time_Cur, 0);
  Hit(g, e);
  EXPECT_EQ(Stop(e), 1);
  const int32_t held = e->time_Cur;
  w->Tick(10);
  Hit(g, e);  // a second hit restarts the 2000 ms and does not stack
  EXPECT_EQ(Stop(e), 1);
  w->Tick(19);
  EXPECT_EQ(Stop(e), 1);
  EXPECT_EQ(e->time_Cur, held);
  w->Tick(1);
  EXPECT_EQ(Stop(e), 0);
  w->Tick(1);
  EXPECT_GT(e->time_Cur, held);
}

TEST_F(SkillBattle, AnOwnerHoldsAtMostTheAllowedEffectObjectsOfOneSource) {
  SF_Unit_Guard* g = Orb(104);
  SF_Unit_Enemy* e = Enemy();
  const std::string name = "Orb_StateObj_0eff_obj_state";
  Hit(g, e);
  EXPECT_EQ(g->trigger_owner_orb->Count_Act_Type(name), 1);
  Hit(g, e);
  Hit(g, e);
  EXPECT_EQ(g->trigger_owner_orb->Count_Act_Type(name), 1);
  EXPECT_EQ(LiveStateObjs(), 1u);
  // "arg_duration" is read by both registrations: the effect object and the skill act that
  // spawns it end after 3 s.
  w->Tick(30);
  EXPECT_EQ(g->trigger_owner_orb->Count_Act_Type(name), 0);
  EXPECT_EQ(g->trigger_owner_orb->Count_Act_Type("Orb_StateObj_0"), 0);
  EXPECT_EQ(LiveStateObjs(), 0u);
}

TEST_F(SkillBattle, AFailedSpawnReleasesTheGuardAndReturnsTheObject) {
  SF_Unit_Guard* g = Orb(104);
  SF_Unit_Enemy* e = Enemy();
  StateObj::fail = true;
  {
    QV_LogCapture cap;
    Hit(g, e);
    EXPECT_TRUE(cap.Contains("state object refused"));
  }
  EXPECT_EQ(g->trigger_owner_orb->loop_add_eff_obj, 0);
  EXPECT_EQ(g->trigger_owner_orb->Count_Act_Type("Orb_StateObj_0eff_obj_state"), 0);
  EXPECT_EQ(LiveStateObjs(), 0u);
  StateObj::fail = false;
  Hit(g, e);  // nothing is stuck: the next hit spawns
  EXPECT_EQ(LiveStateObjs(), 1u);
}

// The enemy-spawning table function, on the player's own ground or the opponent's, with and
// without a hit-point scale and an effect object that rides on the new enemy.
TEST_F(SkillBattle, CreateEnemyObjSpawnsOnTheNamedGroundWithItsScaleAndEffectObject) {
  struct Case {
    const char* target;
    const char* scale;
    const char* eff;
    bool other;
    int32_t hp;  // the row's 60
  };
  const Case cases[] = {{"self", "", "", false, 60},
                        {"other", "50", "", true, 90},
                        {"self", "0", "eff_obj_state", false, 60}};
  nlohmann::json rows = nlohmann::json::array();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string n = "Spawn" + std::to_string(i);
    auto row = [&](const char* arg_name, const std::string& a) {
      if (!a.empty()) rows.push_back({{"part", "Marbix"}, {"name", n}, {"arg_name", arg_name}, {"game_mode", "0"}, {"arg_1", a}});
    };
    row("trigger", "init");
    row("func", "create_enemy_obj");
    row("arg_target", cases[i].target);
    row("arg_per_scale_hp", cases[i].scale);
    row("arg_enemy_eff_obj", cases[i].eff);
  }
  nlohmann::json defs = nlohmann::json::array();
  for (size_t i = 0; i < std::size(cases); ++i)
    defs.push_back({{"id", 9300 + static_cast<int32_t>(i)}, {"part", "Marbix"}, {"name", "Spawn" + std::to_string(i)}});
  Marbix_SkillData::Load({{"csv_skill_define", defs}, {"csv_skill_arg", rows}});

  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    w = std::make_unique<bt::World>(7, _SF_GAME_MODE::VS);
    // The function asks for the wave unit whose row names this template.
    spawn_row = *w->Row(1);
    spawn_row.Template = "Unit_Enemy_Noraml";
    for (SF_PlayerStage* p : {w->p1, w->p2}) p->stageGround->lt_WaveInfo_Unit.front()->csv = &spawn_row;
    SF_PlayerStage* on = c.other ? w->p2 : w->p1;
    SF_PlayerStage* off = c.other ? w->p1 : w->p2;
    const auto* tmpl = *Marbix_SkillData::Find_Skill_Define(9300 + static_cast<int32_t>(i))
                            ->dic_skill_unit_act.Find("Marbix_Spawn" + std::to_string(i) + "_0");
    QV_TagTrigger_Act_Marbix* act = w->logic->triggerMng->inst_eff_obj("");
    act->Copy(*tmpl);
    w->p1->trigger_owner->Reg_Act(act, false, 0);  // reacts at init: spawns now
    ASSERT_EQ(on->stageGround->GetEnemyLiveAll_Count(), 1) << i;
    EXPECT_EQ(off->stageGround->GetEnemyLiveAll_Count(), 0) << i;
    SF_Unit_Enemy* e = on->stageGround->GetEnemyLiveAll().front();
    EXPECT_EQ(e->csv, &spawn_row) << i;
    EXPECT_EQ(e->csv_inst.HP, c.hp) << i;
    const std::vector<QV_TagTrigger_Owner::Act*> riders = e->trigger_owner_enemy->Find_Trigger(0);
    if (*c.eff) {
      ASSERT_EQ(e->trigger_owner_enemy->Count_Act_Type("eff_obj_state"), 1) << i;
      auto* eff = dynamic_cast<QV_TagTrigger_Act_Marbix*>(riders.front());
      ASSERT_NE(eff, nullptr);
      EXPECT_EQ(eff->OnClassID(), CID::eff_obj_state);
      EXPECT_EQ(eff->ref_act_src, act);
    } else {
      EXPECT_TRUE(riders.empty()) << i;
    }
    w.reset();
  }
  w = std::make_unique<bt::World>(7);
}

// Without a wave unit of that template nothing is spawned and the reason is logged.
TEST_F(SkillBattle, CreateEnemyObjWithoutTheTemplateSpawnsNothing) {
  const auto* tmpl = *Marbix_SkillData::Find_Skill_Define(105)->dic_skill_unit_act.Find("Marbix_Summon_0");
  w = std::make_unique<bt::World>(7, _SF_GAME_MODE::VS);
  // No wave unit of either ground names the spawning template.
  spawn_row = *w->Row(1);
  spawn_row.Template = "Unit_Enemy_Other";
  for (SF_PlayerStage* p : {w->p1, w->p2})
    for (auto* u : p->stageGround->lt_WaveInfo_Unit) u->csv = &spawn_row;
  QV_TagTrigger_Act_Marbix* act = w->logic->triggerMng->inst_eff_obj("");
  act->Copy(*tmpl);
  w->p1->trigger_owner->Reg_Act(act, false, 0);
  QV_LogCapture cap;
  act->create_enemy_obj({});
  EXPECT_TRUE(cap.Contains("NotFound : Unit_Enemy_Noraml"));
  EXPECT_EQ(w->p2->stageGround->GetEnemyLiveAll_Count(), 0);
}

// Target rows resolved for an act on the orb of slot 5: own and opposing orbs with no count, a
// count, more than stand and all; enemies; the hit enemy; neighbours; and the radius searches.
TEST_F(SkillBattle, TargetRowsAndRadiusSearchesNameTheirOwners) {
  w = std::make_unique<bt::World>(7, _SF_GAME_MODE::VS);
  std::map<int32_t, SF_Unit_Guard*> g;
  for (int32_t slot : {1, 4, 5, 6, 9, 12}) g[slot] = w->Place(w->p1, 0, slot);
  SF_Unit_Guard* o1 = w->Place(w->p2, 0, 2);
  SF_Unit_Guard* o2 = w->Place(w->p2, 0, 3);
  SF_Unit_Enemy* e1 = w->Spawn(w->p1);
  SF_Unit_Enemy* e2 = w->Spawn(w->p1);
  SF_Unit_Enemy* e3 = w->Spawn(w->p2);
  QV_TagTrigger_Act_Marbix* act = w->logic->triggerMng->inst_eff_obj("");
  act->Set_RegName("targets");
  g[5]->trigger_owner_orb->Reg_Act(act, false, 0);
  using Owners = std::vector<QV_TagTrigger_Owner*>;
  auto of = [](std::initializer_list<SF_UnitBase*> units) {
    Owners out;
    for (SF_UnitBase* u : units) out.push_back(u->trigger_owner);
    return out;
  };
  Marbix_DicArg hit;
  Marbix_TriggerMng::Exec_Arg_SetObj(MARBIX_EVENT_ARG::HIT_ENEMY, e2, hit);
  struct Case {
    std::vector<std::string> row;
    const Marbix_DicArg* dic;
    Owners want;
  };
  const Owners all_mine = of({g[1], g[4], g[5], g[6], g[9], g[12]});
  const Case cases[] = {
      {{"self", "orb"}, nullptr, of({g[1]})},
      {{"self", "orb", "x"}, nullptr, of({g[1]})},
      {{"self", "orb", "3"}, nullptr, of({g[1], g[4], g[5]})},
      {{"self", "orb", "9"}, nullptr, all_mine},
      {{"self", "orb", "-1"}, nullptr, all_mine},
      {{"other", "orb", "-1"}, nullptr, of({o1, o2})},
      {{"self", "enemy"}, nullptr, of({e1, e2})},
      {{"other", "enemy"}, nullptr, of({e3})},
      {{"self", "bullet"}, nullptr, {}},
      {{"hit_enemy"}, &hit, of({e2})},
      {{"hit_enemy"}, nullptr, {}},
      {{"orb_Neighb"}, nullptr, of({g[4], g[6], g[1], g[9]})},
      {{"orb_Neighb_self"}, nullptr, of({g[4], g[6], g[1], g[9], g[5]})},
      {{"nope"}, nullptr, {}},
  };
  for (const Case& c : cases) {
    QV_TagTrigger_Util_ScriptRow_Marbix row;
    row.lt_arg = c.row;
    EXPECT_EQ(Marbix_TriggerMng::Get_Targets(act, &row, c.dic), c.want) << c.row[0] << " " << (c.row.size() > 1 ? c.row[1] : "");
  }
  EXPECT_TRUE(Marbix_TriggerMng::Get_Targets(act, nullptr, &hit).empty());

  e1->coord2D.Set(0, 0);
  e2->coord2D.Set(100, 0);
  const QV_SFWU_Coord2D base(0, 0);
  using CID2 = QV_SC_CLASSID_Marbix;
  EXPECT_EQ(Marbix_TriggerMng::Get_Target_ByRadius(w->p1, base, 0, CID2::SF_Unit_Enemy), of({e1}));
  EXPECT_EQ(Marbix_TriggerMng::Get_Target_ByRadius(w->p1, base, 9999, CID2::SF_Unit_Enemy), of({e1}));
  EXPECT_EQ(Marbix_TriggerMng::Get_Target_ByRadius(w->p1, base, 10000, CID2::SF_Unit_Enemy), of({e1, e2}));
  EXPECT_EQ(Marbix_TriggerMng::Get_Target_ByRadius(w->p1, g[5]->coord2D, 0, CID2::SF_Unit_Guard), of({g[5]}));
  EXPECT_EQ(Marbix_TriggerMng::Get_Target_ByRadius(w->p1, g[5]->coord2D, INT32_MAX, CID2::SF_Unit_Guard), all_mine);
  EXPECT_TRUE(Marbix_TriggerMng::Get_Target_ByRadius(w->p1, base, INT32_MAX, CID2::SF_BulletObj).empty());
}

}  // namespace
