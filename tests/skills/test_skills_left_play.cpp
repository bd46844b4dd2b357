// Skills that take their own unit out of play in the middle of its work: a chain that destroys
// the enemy it hit, a damage-over-time that destroys a walking enemy, a timer that removes its
// orb, a teleport of an enemy already destroyed, and acts given to a unit that has left play.
#include <nlohmann/json.hpp>

#include "skill_test_support.h"

namespace {
using namespace st;
using CID = QV_SC_CLASSID_Marbix;

struct SkillsLeftPlay : SkillWorld {
  // An orb skill whose act spawns effect eff at registration.
  int32_t EffSkill(const std::string& eff, Rows extra) {
    Rows r{{"trigger", {"init"}}, {"func", {"add_eff_obj"}}, {"arg_eff_obj", {eff}}, {"arg_num_dupl", {"1"}}};
    r.insert(r.end(), extra.begin(), extra.end());
    return Define("Orb", r);
  }
  // One orb skill of several acts, each of its own rows.
  int32_t MultiActSkill(const std::vector<Rows>& acts) {
    static int32_t next = 9500;
    const int32_t id = ++next;
    const std::string name = "M" + std::to_string(id);
    nlohmann::json args = nlohmann::json::array();
    for (size_t a = 0; a < acts.size(); ++a)
      for (const auto& [arg_name, vals] : acts[a]) {
        nlohmann::json r = {
            {"part", "Orb"}, {"name", name + "_" + std::to_string(a)}, {"arg_name", arg_name}, {"game_mode", "0"}};
        for (size_t i = 0; i < vals.size(); ++i) r["arg_" + std::to_string(i + 1)] = vals[i];
        args.push_back(r);
      }
    Marbix_SkillData::Load(
        {{"csv_skill_define", {{{"id", id}, {"part", "Orb"}, {"name", name}}}}, {"csv_skill_arg", args}});
    return id;
  }
  SF_BulletObj* Bullet(SF_Unit_Guard* g, SF_Unit_Enemy* e) {
    SF_BulletObj* b = w->logic->global_MD->Inst_BulletObj_Guard();
    b->Init(g, e, g->have_Orb.game_atk, false);
    return b;
  }
  // A toxic object on the enemy, set up from an orb act of 20 % (50 a second from 250 attack).
  QV_TagTrigger_Act_Marbix* Toxic(SF_Unit_Enemy* e) {
    SF_Unit_Guard* g = Orb(EffSkill("eff_obj_state", {{"arg_per", {"20"}}}), 2);
    g->have_Orb.game_atk = 250;
    QV_TagTrigger_Act_Marbix* src = nullptr;
    std::vector<QV_TagTrigger_ActBase*> lt;
    g->trigger_owner_orb->GetAct_type_act(lt);
    for (QV_TagTrigger_ActBase* a : lt)
      if (a->OnClassID() == CID::QV_TagTrigger_Act_Marbix_Orb) src = static_cast<QV_TagTrigger_Act_Marbix*>(a);
    QV_TagTrigger_Act_Marbix* obj = w->logic->triggerMng->inst_eff_obj("eff_obj_skill_toxic");
    obj->ref_act_src = src;
    obj->Set_RefAct(src);
    e->trigger_owner_enemy->Reg_Act(obj, false, 0);
    return obj;
  }
  static size_t Acts(const QV_TagTrigger_Owner* o) {
    std::vector<QV_TagTrigger_ActBase*> lt;
    o->GetAct_type_act(lt);
    return lt.size();
  }
  size_t Live(int32_t class_id) { return w->inst->qV_SC_Pool_Inst->GetInstActive_All_CurPoll(class_id).size(); }
  int32_t Draws() const { return w->inst->qv_SFWU_RandomBase->cur_idx; }
};

// The thunder's chain takes in the enemy it was raised for and destroys it: the bullet's own hit
// then deals, draws and records nothing.
TEST_F(SkillsLeftPlay, AThunderChainThatDestroysTheHitEnemyEndsTheHit) {
  SF_Unit_Guard* g = Orb(EffSkill("eff_obj_skill_thunder", {{"arg_num_shot", {"1"}},
                                                           {"arg_per_radius", {"100"}},
                                                           {"arg_per_damage_normal", {"1000"}}}),
                         0);
  g->have_Orb.game_atk = 100;  // the chain deals 1000
  SF_Unit_Enemy* e = Enemy(500);
  const int32_t cost = w->p1->cost_cur;
  const int32_t draws = Draws();
  const nlohmann::json log = w->inst->instResult_Marbix->j_player_1;
  EXPECT_EQ(e->OnDamage(100, Bullet(g, e)), 0);
  EXPECT_FALSE(e->live);
  EXPECT_EQ(w->p1->cost_cur, cost + e->csv_inst.Reward_Cost);
  EXPECT_EQ(Draws(), draws) << "no critical roll for an enemy already destroyed";
  EXPECT_EQ(w->inst->instResult_Marbix->j_player_1, log) << "no damage recorded";
}

// Destroyed by its damage-over-time on the tick it would have reached the goal, an enemy walks no
// further: the player keeps the life and the enemy is paid for once.
TEST_F(SkillsLeftPlay, AnEnemyDestroyedByItsDamageOverTimeDoesNotReachTheGoal) {
  SF_Unit_Enemy* e = Enemy(50);
  Toxic(e);
  w->Tick(9);
  ASSERT_TRUE(e->live);
  e->move_cur.SetSrcVal(998);  // this tick's step of 5 thousandths ends the path
  const int32_t cost = w->p1->cost_cur;
  const int32_t life = w->p1->life_cur;
  w->Tick();  // the toxic's second is up
  EXPECT_FALSE(e->live);
  EXPECT_EQ(w->p1->life_cur, life);
  EXPECT_EQ(w->p1->cost_cur, cost + e->csv_inst.Reward_Cost);
  EXPECT_TRUE(w->p1->stageGround->lt_Unit_Enemy.empty());
}

// The orb's own timer act removes it from the board: in that tick it fires no volley and draws
// no target.
TEST_F(SkillsLeftPlay, AnOrbRemovedByItsOwnTimerActDoesNotFireThatTick) {
  SF_Unit_Guard* g = Orb(Define("Orb", {{"trigger", {"timer", "1"}}, {"func", {"func_assassin_vs"}}}), 0, 1);
  Enemy(1000000);
  Enemy(1000000);
  w->Tick(9);
  ASSERT_TRUE(g->activeInst);
  g->fire_enable = true;
  g->fire_repeat_time_cur = g->fire_repeat_time;  // a volley is due this tick
  const int32_t draws = Draws();
  w->Tick();
  EXPECT_FALSE(g->activeInst);
  EXPECT_EQ(Live(CID::SF_BulletObj), 0u);
  EXPECT_EQ(Draws(), draws + 1) << "the drawn orb only, no target";
}

// Hypno's one-kill teleport destroys the enemy; the rest of the hit, whose damage point would send
// it to the other board, does not run: the enemy is on no ground.
TEST_F(SkillsLeftPlay, AnEnemyDestroyedAtTheOneKillPointIsNotSentToTheOtherBoard) {
  Start(_SF_GAME_MODE::VS);
  const int32_t id = MultiActSkill({
      {{"trigger", {"state_one_kill"}}, {"func", {"func_teleport_coper"}}, {"arg_per", {"100"}}},
      {{"trigger", {"damage_fix"}}, {"func", {"func_teleport_vs"}}, {"arg_per", {"100"}}},
  });
  SF_Unit_Guard* g = Orb(id, 0);
  ASSERT_EQ(g->trigger_owner_orb->Find_Trigger(0).size(), 2u);
  SF_Unit_Enemy* e = Enemy(1000000);
  const int32_t cost = w->p1->cost_cur;
  e->OnDamage(100, Bullet(g, e));
  EXPECT_FALSE(e->live);
  EXPECT_EQ(w->p1->cost_cur, cost + e->csv_inst.Reward_Cost);
  EXPECT_TRUE(w->p1->stageGround->lt_Unit_Enemy.empty());
  EXPECT_TRUE(w->p2->stageGround->lt_Unit_Enemy.empty());
}

// A unit that has left play keeps no act: one given to an orb removed earlier in the same chain
// never reaches the live set, and an enemy's acts go back to their pool however it is returned.
TEST_F(SkillsLeftPlay, AUnitThatLeftPlayHoldsNoActs) {
  const int32_t skill = Define("Orb", {{"trigger", {"init"}}, {"func", {"func_mining"}}, {"arg_num_mana", {"1"}}});
  SF_Unit_Guard* g = Orb(skill, 0);
  ASSERT_EQ(Live(CID::QV_TagTrigger_Act_Marbix_Orb), 1u);
  Item_have_orb_tbl rec = g->have_Orb;
  g->RemoveGuard();
  ASSERT_EQ(Live(CID::QV_TagTrigger_Act_Marbix_Orb), 0u);
  g->Change_HaveInf(rec);  // as a joker act later in the chain would
  EXPECT_EQ(Live(CID::QV_TagTrigger_Act_Marbix_Orb), 0u);
  EXPECT_EQ(Acts(g->trigger_owner_orb.get()), 0u);

  SF_Unit_Enemy* e = Enemy(1000000);
  Toxic(e);
  ASSERT_EQ(Live(CID::eff_obj_skill_toxic), 1u);
  w->p1->stageGround->Only_Remove_Enemy(e);
  e->Return_Enemy();
  EXPECT_EQ(Live(CID::eff_obj_skill_toxic), 0u);
  EXPECT_EQ(Acts(e->trigger_owner_enemy.get()), 0u);
}

}  // namespace
