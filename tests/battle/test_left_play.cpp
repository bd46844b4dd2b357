// Objects that leave play in the middle of the work on them: a hit whose own skills destroy its
// enemy, an enemy destroyed twice, a bullet whose target or orb goes, a drop whose orbs go, a
// target that went back to the pool, and the result log of an instance without a result record.
#include <gtest/gtest.h>

#include "battle_test_support.h"

namespace {

using T = MARBIX_TRIGGER_REG;
using E = MARBIX_EVENT_ARG;
using CID = QV_SC_CLASSID_Marbix;

struct LeftPlay : ::testing::Test {
  std::vector<std::unique_ptr<bt::TestAct>> acts;  // outlive the worlds
  std::unique_ptr<bt::World> w;
  void SetUp() override { Make(); }
  void TearDown() override { w.reset(); }
  void Make(_SF_GAME_MODE mode = _SF_GAME_MODE::Single) {
    w.reset();
    w = std::make_unique<bt::World>(23, mode);
  }
  // An act on o at point that counts its raisings and runs f.
  bt::TestAct* On(QV_TagTrigger_Owner* o, T point, std::function<void(Marbix_DicArg*)> f = nullptr) {
    acts.push_back(std::make_unique<bt::TestAct>());
    bt::TestAct* a = acts.back().get();
    a->Set_RegName("left_play_" + std::to_string(acts.size()));
    a->Add_Trigger(ToInt(point));
    a->on_trigger = [f](bt::TestAct&, int32_t, Marbix_DicArg* d) {
      if (f) f(d);
    };
    o->Reg_Act(a);
    return a;
  }
  SF_Unit_Guard* Orb(int32_t slot, int32_t level = 0) {
    SF_Unit_Guard* g = w->Place(w->p1, 0, slot, level);
    g->Stop_Fire();  // shots come from the test only
    return g;
  }
  SF_Unit_Enemy* Enemy(int32_t hp) {
    SF_Unit_Enemy* e = w->Spawn(w->p1);
    e->csv_inst.HP = hp;
    return e;
  }
  SF_BulletObj* Bullet(SF_Unit_Guard* g, SF_Unit_Enemy* e) {
    SF_BulletObj* b = w->logic->global_MD->Inst_BulletObj_Guard();
    b->Init(g, e, g->have_Orb.game_atk, false);
    return b;
  }
  int32_t Draws() const { return w->inst->qv_SFWU_RandomBase->cur_idx; }
  const nlohmann::json& Log1() const { return w->inst->instResult_Marbix->j_player_1; }
};

// A skill of the hit that destroys the enemy ends the hit there: the enemy is paid for once, and
// no later point is raised, no one-kill or critical roll drawn (the game's random sequence goes
// on as without the hit), no damage taken or recorded.
TEST_F(LeftPlay, AHitWhoseOwnSkillDestroysTheEnemyStopsAtThatPoint) {
  struct Point {
    T trg;
    bool on_enemy;
    const char* name;
  };
  // The points of one hit, in the order they are raised.
  const Point points[] = {{T::state_one_kill, false, "orb state_one_kill"}, {T::hit_enemy, false, "orb hit_enemy"},
                          {T::damage_fix, false, "orb damage_fix"},         {T::damage_add, false, "orb damage_add"},
                          {T::damage_fix, true, "enemy damage_fix"},        {T::damage_add, true, "enemy damage_add"}};
  for (size_t kill = 0; kill < std::size(points); ++kill) {
    SCOPED_TRACE(points[kill].name);
    Make();
    SF_Unit_Guard* g = Orb(0);
    SF_Unit_Enemy* e = Enemy(1000);
    std::vector<bt::TestAct*> seen;
    for (size_t i = 0; i < std::size(points); ++i) {
      QV_TagTrigger_Owner* o = points[i].on_enemy ? e->trigger_owner : g->trigger_owner;
      seen.push_back(On(o, points[i].trg, [this, e, i, kill](Marbix_DicArg* d) {
        if (i != kill) return;
        // A certain one-kill chance as well: it must not be rolled for an enemy already gone.
        if (d) Marbix_TriggerMng::Exec_Arg_AddFloat(E::one_kill, QV_SFWU_Float_ByInt(1), *d);
        e->DestroyEnemy(false);
      }));
    }
    const int32_t cost = w->p1->cost_cur;
    const int32_t draws = Draws();
    const nlohmann::json log = Log1();
    EXPECT_EQ(e->OnDamage(100, Bullet(g, e)), 0);
    EXPECT_FALSE(e->live);
    EXPECT_EQ(e->csv_inst.HP, 1000);
    EXPECT_EQ(w->p1->cost_cur, cost + e->csv_inst.Reward_Cost);
    EXPECT_EQ(Draws(), draws);
    EXPECT_EQ(Log1(), log) << "neither damage nor a kill is recorded";
    for (size_t i = 0; i < std::size(points); ++i)
      EXPECT_EQ(seen[i]->triggered, i <= kill ? 1 : 0) << points[i].name;
  }
}

// However the second destroy comes, an enemy pays its reward and raises its board once.
TEST_F(LeftPlay, AnEnemyIsDestroyedAndPaidForOnce) {
  for (bool by_hide_all : {false, true}) {
    SCOPED_TRACE(by_hide_all ? "the ground's hide-all after an act destroyed the second" : "twice in a row");
    Make();
    SF_Unit_Guard* g = Orb(0);
    bt::TestAct* board = On(g->trigger_owner, T::destroy_enemy);
    SF_Unit_Enemy* a = Enemy(100);
    SF_Unit_Enemy* b = Enemy(100);
    const int32_t reward = a->csv_inst.Reward_Cost;
    const int32_t cost = w->p1->cost_cur;
    if (by_hide_all) {
      On(a->trigger_owner, T::destroy_enemy, [b](Marbix_DicArg*) { b->DestroyEnemy(false); });
      w->p1->stageGround->HideReturn_All_Enemy();  // its list still names b after a's act
      EXPECT_EQ(w->p1->cost_cur, cost + 2 * reward);
      EXPECT_EQ(board->triggered, 2);
    } else {
      a->DestroyEnemy(false);
      a->DestroyEnemy(false);
      EXPECT_EQ(w->p1->cost_cur, cost + reward);
      EXPECT_EQ(board->triggered, 1);
    }
    EXPECT_FALSE(a->live);
    EXPECT_FALSE(b->live && by_hide_all);
  }
}

// The orb's bullet_hit_enemy names a target still in play only: not one its hit destroyed, nor
// one that the bullet's splash ended before the hit.
TEST_F(LeftPlay, ABulletRaisesItsHitPointOnlyForATargetStillInPlay) {
  struct Case {
    const char* name;
    int32_t hp;
    bool splash_ends_target;
    int32_t raised;
  } cases[] = {{"the hit leaves it live", 1000000, false, 1},
               {"the hit destroys it", 1, false, 0},
               {"the splash ended it first", 1000000, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make();
    SF_Unit_Guard* g = Orb(0);
    SF_Unit_Enemy* e = Enemy(c.hp);
    bt::TestAct* hit = On(g->trigger_owner, T::bullet_hit_enemy, [e](Marbix_DicArg* d) {
      EXPECT_EQ(Marbix_TriggerMng::Exec_Arg_GetObj(E::HIT_ENEMY, d), e);
      EXPECT_TRUE(e->live);
    });
    if (c.splash_ends_target) {
      // Another enemy on the same spot dies by the splash; its destroy ends the target too.
      SF_Unit_Enemy* near = Enemy(1);
      On(near->trigger_owner, T::destroy_enemy, [e](Marbix_DicArg*) { e->DestroyEnemy(false); });
      g->trigger_owner->buff_value->Set_State_Value_Int(T::state_fire_splash_use, 1);
      g->trigger_owner->buff_value->Set_State_Value_Float(T::state_fire_splash_range, QV_SFWU_Float_ByInt(1));
    }
    Bullet(g, e);
    w->Tick(2);  // 200 ms of flight
    EXPECT_EQ(w->inst->qV_SC_Pool_Inst->GetInstActive_All_CurPoll(CID::SF_BulletObj).size(), 0u);
    EXPECT_EQ(hit->triggered, c.raised);
  }
}

// A drag_end act that removes one of the two orbs ends the drop: the other orb's drag_end is not
// raised, no merge is made with an orb gone, and only a dragged orb still on the board fires again.
TEST_F(LeftPlay, ADropStopsOnceADragEndActRemovedOneOfItsOrbs) {
  for (bool removes_dragged : {true, false}) {
    SCOPED_TRACE(removes_dragged ? "the dragged orb is sacrificed" : "the dropped-on orb is removed");
    Make();
    SF_Unit_Guard* self = Orb(0, 1);
    SF_Unit_Guard* target = Orb(1, 1);  // same kind and level: a plain merge would be made
    SF_Unit_Guard* gone = removes_dragged ? self : target;
    On(self->trigger_owner, T::drag_end, [gone](Marbix_DicArg*) { gone->RemoveGuard(); });
    bt::TestAct* other_end = On(target->trigger_owner, T::drag_end);
    const int32_t level = self->InGameFusionLevel;
    self->Recv_SF_UserInput_OrbDragStart();
    SF_UserInput_OrbDragEnd drop(self->localID, target->localID);
    self->Recv_SF_UserInput_OrbDragEnd(drop);
    EXPECT_FALSE(gone->activeInst);
    EXPECT_EQ(other_end->triggered, 0);
    EXPECT_EQ(w->p1->slotSet->Get_AllOrb(-1).size(), 1u);
    if (removes_dragged) {
      EXPECT_FALSE(self->fire_enable) << "nothing is set on an orb back in the pool";
      EXPECT_EQ(w->p1->slotSet->Get_Guard(1), target);
    } else {
      EXPECT_TRUE(self->activeInst);
      EXPECT_TRUE(self->fire_enable);
      EXPECT_EQ(self->InGameFusionLevel, level);
      EXPECT_EQ(w->p1->slotSet->Get_Guard(0), self);
    }
  }
}

// A target that left play without being destroyed (returned to the pool) is gone from the orb's
// targets at the end of the tick, before its object can be handed out again: the enemy made
// from that object next is a new life the orb has not chosen.
TEST_F(LeftPlay, ATargetThatWentBackToThePoolIsNotATargetOfItsObjectsNextLife) {
  SF_Unit_Guard* g = Orb(0);
  SF_Unit_Enemy* e = Enemy(1000);
  SF_Unit_Enemy* kept = Enemy(1000);
  ASSERT_TRUE(g->SetAdd_Target(e, 2));
  ASSERT_TRUE(g->SetAdd_Target(kept, 2));
  w->p1->stageGround->Only_Remove_Enemy(e);
  e->Return_Enemy();
  EXPECT_FALSE(e->live);
  w->Tick();
  EXPECT_EQ(g->hs_target_unit.ToList(), (std::vector<SF_UnitBase*>{kept}));
  SF_Unit_Enemy* next = Enemy(1000);
  ASSERT_EQ(next, e) << "the pool hands out the returned object first";
  EXPECT_FALSE(g->hs_target_unit.Contains(next));
}

// A destroyed enemy that a later skill of the chain still names takes no placement (target kind
// hit_enemy) and is moved to no board: it would stay listed and counted there.
TEST_F(LeftPlay, AnEnemyThatLeftPlayTakesNoPlacementAndChangesNoBoard) {
  Make(_SF_GAME_MODE::VS);
  SF_Unit_Enemy* e = Enemy(1000);
  QV_TagTrigger_Util_ScriptRow_Marbix row;
  row.lt_arg = {"hit_enemy"};
  Marbix_DicArg d;
  Marbix_TriggerMng::Exec_Arg_SetObj(E::HIT_ENEMY, e, d);
  EXPECT_EQ(Marbix_TriggerMng::Get_Targets(nullptr, &row, &d),
            (std::vector<QV_TagTrigger_Owner*>{e->trigger_owner}));
  e->DestroyEnemy(false);
  EXPECT_TRUE(Marbix_TriggerMng::Get_Targets(nullptr, &row, &d).empty());
  e->Set_Change_Area(w->p2);
  EXPECT_TRUE(w->p2->stageGround->lt_Unit_Enemy.empty());
}

// An orb removed a second time (a merge after a skill of the chain removed it) leaves the seat it
// stood on alone: another orb may stand there by now.
TEST_F(LeftPlay, AnOrbRemovedTwiceLeavesItsFormerSeatToTheNextOrb) {
  SF_Unit_Guard* g = Orb(3);
  g->RemoveGuard();
  SF_Unit_Guard* next = Orb(3);
  ASSERT_NE(next, g);
  g->RemoveGuard();
  EXPECT_EQ(w->p1->slotSet->Get_Guard(3), next);
  EXPECT_TRUE(next->activeInst);
}

// An instance without a result record has nowhere to write its game section: writes are skipped,
// and no two instances share a node.
TEST(ResultLog, PartWritesGoToTheOwnResultRecordOrNowhere) {
  QV_SFW_Inst_Marbix a, b;
  a.RecordLog_Add("GAME", "n", 2);
  a.RecordLog_Set_Max("GAME", "m", 4);
  EXPECT_EQ(a.Get_PartNode("GAME", "n"), nullptr);
  EXPECT_EQ(b.Get_PartNode("GAME", "n"), nullptr);

  bt::World w(3);
  w.inst->RecordLog_Add("GAME", "n", 2);
  w.inst->RecordLog_Add("GAME", "n", 3);
  w.inst->RecordLog_Set_Max("GAME", "m", 4);
  w.inst->RecordLog_Set_Max("GAME", "m", 1);
  nlohmann::json* n = w.inst->Get_PartNode("GAME", "n");
  ASSERT_NE(n, nullptr);
  EXPECT_EQ((*n)["n"], 5);
  EXPECT_EQ((*n)["m"], 4);
  EXPECT_EQ(n, &w.inst->qv_SN_Data_InstResult->json["GAME"]);
}

}  // namespace
