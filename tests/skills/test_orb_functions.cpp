// Each orb skill function over a small fixture battle: its arguments, the point raised and the
// event arguments give the expected answer, state value, mana change or placed orb.
#include "skill_test_support.h"

namespace {
using namespace st;
using Mng = Marbix_TriggerMng;

// Each test follows the same path: Skill registers a definition, Orb puts an orb with that id on
// the board, Raise fires one trigger point on it, and the helpers below read the answers from the
// returned Marbix_DicArg. Effects that are not answers are read from the battle itself through w.
struct OrbFunctions : SkillWorld {
  // Puts the trigger and func rows first and the caller's rows after them. The returned id is what
  // Orb takes as its first argument; tests pass 0 there for an orb without a skill.
  int32_t Skill(const std::string& func, T trg, Rows args = {}) {
    Rows r{{"trigger", {std::string(SF_EnumName(trg))}}, {"func", {func}}};
    r.insert(r.end(), args.begin(), args.end());
    return Define("Orb", r);
  }
  int32_t Int(const Marbix_DicArg& d, E k) { return Mng::Exec_Arg_GetObj_Int(k, &d); }
  // Returns the raw fixed-point integer, so fractional answers are compared exactly, without a
  // tolerance.
  int64_t Src(const Marbix_DicArg& d, E k) { return Mng::Exec_Arg_GetObj_Float(k, &d).GetSrcVal(); }
  // Turns a percentage text into the raw fixed-point share, so "50" becomes the raw value of 0.5.
  // It goes through the battle's own number type, so the expected value carries that type's
  // rounding and not that of a C++ double.
  int64_t Per(const char* s) {
    QV_SFWU_Float_ByInt f;
    f.Parse(s);
    f.Div(100);
    return f.GetSrcVal();
  }
  int32_t OrbsOnBoard(SF_PlayerStage* p) { return static_cast<int32_t>(p->slotSet->Get_AllOrb(-1).size()); }
};

// ---- merging and changing orbs (drag_end with OTHER_ORB)

TEST_F(OrbFunctions, MergeOfEqualLevelsIsAllowedOnlyForEqualLevels) {
  const int32_t id = Skill("func_merge_eq_level_orb", T::drag_end);
  // The dragged orb has level 1, so the pair with 1 may merge and the pair with 2 may not. succ is
  // also the expected number of notices, since a refused merge sends none.
  for (auto [other_level, succ] : {std::pair{1, 1}, std::pair{2, 0}}) {
    // Each round needs its own battle: slots 0 and 1 must be free again, and the notice count
    // checked below is that of one round alone.
    Start(_SF_GAME_MODE::Single);
    SF_Unit_Guard* g = Orb(id, 0, 1);
    SF_Unit_Guard* o = Orb(0, 1, other_level, 1);
    const Marbix_DicArg a = Raise(g, T::drag_end, With(E::OTHER_ORB, o));
    EXPECT_EQ(Int(a, E::MERGE_SUCC), succ) << other_level;
    EXPECT_EQ(notices(), static_cast<size_t>(succ)) << other_level;
  }
}

TEST_F(OrbFunctions, JokerTakesTheOtherKindAndRegistersItsSkillsAnew) {
  const int32_t id = Skill("func_joker", T::drag_end);
  SF_Unit_Guard* g = Orb(id, 0, 2);
  // The two levels differ on purpose, 2 against 0, so the level check below shows that only the
  // kind is taken over and the joker keeps its own level.
  SF_Unit_Guard* o = Orb(0, 1, 0, 3);
  const Marbix_DicArg a = Raise(g, T::drag_end, With(E::OTHER_ORB, o));
  // MERGE_FAIL is 1 although the joker did its work. The drop functions that deal with the drop
  // themselves answer this way, while a drop they leave alone reads as 0.
  EXPECT_EQ(Int(a, E::MERGE_FAIL), 1);
  EXPECT_EQ(g->have_Orb.id, o->have_Orb.id);
  EXPECT_EQ(g->InGameFusionLevel, 2);
  EXPECT_EQ(Act(g), nullptr);  // the other kind has no skill: the joker act is gone
  EXPECT_EQ(notices(), 0u);
}

TEST_F(OrbFunctions, SacrificeRaisesTheOtherOrbAndEndsItself) {
  const int32_t id = Skill("func_sacrifice", T::drag_end);
  SF_Unit_Guard* g = Orb(id, 0, 1);
  SF_Unit_Guard* o = Orb(0, 1, 1, 1);
  const Marbix_DicArg a = Raise(g, T::drag_end, With(E::OTHER_ORB, o));
  EXPECT_EQ(Int(a, E::MERGE_FAIL), 1);
  EXPECT_EQ(o->InGameFusionLevel, 2);
  // The orb object must have ended and its slot must be empty; the two are checked apart because
  // one could happen without the other.
  EXPECT_FALSE(g->activeInst);
  EXPECT_EQ(w->p1->slotSet->Get_Guard(0), nullptr);
  EXPECT_EQ(OrbsOnBoard(w->p1), 1);
}

TEST_F(OrbFunctions, ChangeAreaSlotSwapsEqualLevelsStopsTheOrbForItsTimeAndIgnoresASecondDrop) {
  const int32_t id = Skill("func_change_area_slot", T::drag_end, {{"arg_time_stop", {"2"}}});
  SF_Unit_Guard* g = Orb(id, 0, 1);
  SF_Unit_Guard* o = Orb(0, 5, 1, 1);
  // Level 3 against the dragged orb's 1. This drop has to come first, while the orb is still in
  // slot 0 and not stopped.
  SF_Unit_Guard* unequal = Orb(0, 6, 3, 2);
  // Unequal levels: nothing but the notice.
  EXPECT_EQ(Int(Raise(g, T::drag_end, With(E::OTHER_ORB, unequal)), E::MERGE_FAIL), 0);
  EXPECT_EQ(notices(), 1u);
  EXPECT_EQ(w->p1->slotSet->Get_Guard(0), g);
  // Equal levels: seats swap and the orb stops.
  EXPECT_EQ(Int(Raise(g, T::drag_end, With(E::OTHER_ORB, o)), E::MERGE_FAIL), 1);
  EXPECT_EQ(w->p1->slotSet->Get_Guard(0), o);
  EXPECT_EQ(w->p1->slotSet->Get_Guard(5), g);
  EXPECT_EQ(g->trigger_owner_orb->buff_value->Get_State_Value_Int(T::state_orb_all_stop), 1);
  EXPECT_EQ(notices(), 2u);
  // While stopped a second drop does nothing, not even a notice.
  EXPECT_EQ(Int(Raise(g, T::drag_end, With(E::OTHER_ORB, o)), E::MERGE_FAIL), 0);
  EXPECT_EQ(notices(), 2u);
  EXPECT_EQ(w->p1->slotSet->Get_Guard(5), g);
  // An arg_time_stop of 2 lasts 20 ticks here: after 19 the state still reads 1, and one more tick
  // clears it.
  w->Tick(19);
  EXPECT_EQ(g->trigger_owner_orb->buff_value->Get_State_Value_Int(T::state_orb_all_stop), 1);
  w->Tick(1);
  EXPECT_EQ(g->trigger_owner_orb->buff_value->Get_State_Value_Int(T::state_orb_all_stop), 0);
  // Without another orb it returns quietly.
  QV_LogCapture cap;
  // Raised only after the stop has run out, so that the quiet return comes from the absent
  // OTHER_ORB and not from the stop tested above.
  Raise(g, T::drag_end);
  EXPECT_FALSE(cap.Contains("error--->>>"));
}

TEST_F(OrbFunctions, ChangeAreaSlotWithoutAStopTimeLetsTheOrbFireAgainAtTheNextTick) {
  SF_Unit_Guard* g = Orb(Skill("func_change_area_slot", T::drag_end), 0, 1);
  SF_Unit_Guard* o = Orb(0, 5, 1, 1);
  Raise(g, T::drag_end, With(E::OTHER_ORB, o));
  // Even without arg_time_stop the state is set at the moment of the swap; it is the next tick
  // that clears it.
  EXPECT_EQ(g->trigger_owner_orb->buff_value->Get_State_Value_Int(T::state_orb_all_stop), 1);
  w->Tick(1);
  EXPECT_EQ(g->trigger_owner_orb->buff_value->Get_State_Value_Int(T::state_orb_all_stop), 0);
}

TEST_F(OrbFunctions, MissingEventArgumentsStopTheFunctionWithItsErrorLine) {
  struct Case {
    const char* func;
    T trg;
    const char* line;
  };
  for (const Case& c : {Case{"func_joker", T::drag_end, "error--->>> func_joker : qv_skills"},
                        Case{"func_hammer", T::damage_add, "error--->>> func_hammer : qv_skills"},
                        Case{"func_axe", T::damage_fix, "error--->>> func_axe : no HIT_ENEMY"}}) {
    Start(_SF_GAME_MODE::Single);
    // All three cases get arg_per, so what is absent when the point is raised is the event
    // argument, not a skill argument.
    SF_Unit_Guard* g = Orb(Skill(c.func, c.trg, {{"arg_per", {"10"}}}), 0);
    // A copy of the kind's id from before the call, needed because func_joker is one of the cases
    // and would change it if it ran on.
    const std::string id = g->have_Orb.id;
    QV_LogCapture cap;
    const Marbix_DicArg a = Raise(g, c.trg);
    EXPECT_TRUE(cap.Contains(c.line)) << c.func;
    // An empty answer shows that the function stopped before it wrote anything, not halfway
    // through.
    EXPECT_TRUE(a.Empty()) << c.func;
    EXPECT_EQ(g->have_Orb.id, id) << c.func;
  }
}

// ---- changing kind, adding orbs

TEST_F(OrbFunctions, MaskQuestionAndGrowthTakeAnotherKindOfTheDeck) {
  struct Case {
    const char* func;
    int32_t level_after;
  };
  // All start at level 1. The first two keep it, while func_orb_change_grwoth also raises it by
  // one, to 2.
  for (const Case& c : {Case{"func_mask", 1}, Case{"func_question", 1}, Case{"func_orb_change_grwoth", 2}}) {
    Start(_SF_GAME_MODE::Single);
    SF_Unit_Guard* g = Orb(Skill(c.func, T::update_orb_level), 0, 1);
    const std::string before = g->have_Orb.id;
    Raise(g, T::update_orb_level);
    EXPECT_NE(g->have_Orb.id, before) << c.func;
    EXPECT_NE(w->p1->Find_EqOrb(g->have_Orb.id), nullptr) << c.func;  // a kind of the deck
    EXPECT_EQ(g->InGameFusionLevel, c.level_after) << c.func;
    EXPECT_EQ(notices(), 1u) << c.func;
  }
}

TEST_F(OrbFunctions, ADeckOfOneKindLeavesTheOrbAsItWas) {
  SF_Unit_Guard* g = Orb(Skill("func_orb_change_grwoth", T::update_orb_level), 0, 1);
  auto& deck = w->p1->marbix_User_Game_Inf->inst_eq_have_orb;
  // Giving every deck record the orb's own id leaves no other kind to draw. It has to follow the
  // creation of the orb, whose id it copies.
  for (Item_have_orb_tbl* rec : deck) rec->id = g->have_Orb.id;
  QV_LogCapture cap;
  Raise(g, T::update_orb_level);
  EXPECT_TRUE(cap.Contains("error--->>> func_orb_change_grwoth : qv_skills"));
  // The level and the act are both checked, since the function would otherwise raise the level and
  // swap the kind's skills; a failed draw must do neither.
  EXPECT_EQ(g->InGameFusionLevel, 1);
  EXPECT_NE(Act(g), nullptr);
}

TEST_F(OrbFunctions, OrbCopyPlacesTheSameKindAndLevelWithoutCostUntilTheBoardIsFull) {
  SF_Unit_Guard* g = Orb(Skill("func_orb_copy", T::update_orb_level), 0, 2, 3);
  const int32_t cost = w->p1->cost_cur;
  Raise(g, T::update_orb_level);
  ASSERT_EQ(OrbsOnBoard(w->p1), 2);
  // Index 1 is the copy, because the list holds the original from slot 0 first.
  SF_Unit_Guard* copy = w->p1->slotSet->Get_AllOrb(-1)[1];
  EXPECT_EQ(copy->have_Orb.id, g->have_Orb.id);
  EXPECT_EQ(copy->InGameFusionLevel, 2);
  EXPECT_EQ(w->p1->cost_cur, cost);
  while (w->p1->slotSet->Check_EmptySlot() >= 0) Orb(0, -1);
  // The board is now full, so this second activation has nowhere to place a copy: the count stays
  // at 16, yet a notice is still sent.
  Raise(g, T::update_orb_level);
  EXPECT_EQ(OrbsOnBoard(w->p1), 16);
  EXPECT_EQ(notices(), 2u);  // a notice in both cases
}

TEST_F(OrbFunctions, SummonDrawsALevelBelowTheBestOrb) {
  // A best level of 0 is the edge case, as no level lies below it; the summoned orbs must then be
  // level 0 themselves. With 3 the allowed levels are 0 to 2.
  for (int32_t best : {0, 3}) {
    Start(_SF_GAME_MODE::Single);
    SF_Unit_Guard* g = Orb(Skill("func_summon", T::update_orb_level), 0, best);
    // Eight draws give a level outside the range more chances to show. With the summoning orb
    // itself that makes the nine orbs asserted below.
    for (int32_t i = 0; i < 8; ++i) Raise(g, T::update_orb_level);
    const std::vector<SF_Unit_Guard*> all = w->p1->slotSet->Get_AllOrb(-1);
    ASSERT_EQ(all.size(), 9u) << best;
    // Starts at 1 to skip the summoning orb in slot 0, whose level is the best one and would fail
    // the check.
    for (size_t i = 1; i < all.size(); ++i) {
      if (best == 0) {
        EXPECT_EQ(all[i]->InGameFusionLevel, 0);
      } else {
        EXPECT_LT(all[i]->InGameFusionLevel, best);
      }
    }
  }
}

TEST_F(OrbFunctions, AssassinsChangeTheLevelOfTheOnlyOrbOnTheBoard) {
  struct Case {
    const char* func;
    int32_t level;
    int32_t level_after;  // -1: the orb has left the board
  };
  // With a single orb on the board, the one that acts is also the one that can be hit.
  // func_assassin_coper lifts level 0 to 1; func_assassin_vs leaves level 0 as it is but takes a
  // level 2 orb off the board, not down to 1.
  for (const Case& c : {Case{"func_assassin_coper", 0, 1}, Case{"func_assassin_vs", 0, 0}, Case{"func_assassin_vs", 2, -1}}) {
    Start(_SF_GAME_MODE::Single);
    SF_Unit_Guard* g = Orb(Skill(c.func, T::update_orb_level), 0, c.level);
    Raise(g, T::update_orb_level);
    if (c.level_after < 0) {
      EXPECT_EQ(OrbsOnBoard(w->p1), 0) << c.func;
      EXPECT_FALSE(g->activeInst) << c.func;
    } else {
      EXPECT_EQ(g->InGameFusionLevel, c.level_after) << c.func;
    }
  }
}

TEST_F(OrbFunctions, TargetTypeAimsAtTheStrongestEnemyUntilTheNextInit) {
  SF_Unit_Guard* g = Orb(Skill("func_target_type", T::update_orb_level), 0);
  Raise(g, T::update_orb_level);
  EXPECT_TRUE(g->target_type_use_HP_MAX);
  EXPECT_EQ(g->hs_target_unit.Count(), 0u);
}

// ---- mana

TEST_F(OrbFunctions, ManaFunctionsAddTheirAmountAndNotifyIt) {
  struct Case {
    const char* func;
    Rows args;
    int32_t level;
    int32_t gain;  // with a summon cost of 30
  };
  // Both gamble cases run at level 2 with a summon cost of 30. A chance of 100 pays three times
  // that cost, 90; a chance of -1 can't succeed, so it pays nothing and sends no notice.
  for (const Case& c : {Case{"func_mining", {{"arg_num_mana", {"7"}}}, 0, 7},
                        Case{"func_vampire_mana", {{"arg_num_mana", {"4"}}}, 0, 4},
                        Case{"func_vampire_fire", {{"arg_num_mana", {"3"}}}, 0, 3},
                        Case{"func_gamble", {{"arg_per", {"100"}}}, 2, 90},
                        Case{"func_gamble", {{"arg_per", {"-1"}}}, 2, 0}}) {
    Start(_SF_GAME_MODE::Single);
    bt::ConfigScope cfg;
    cfg.cfg().BeadsAdd_Cost = 15;
    w->p1->cur_sommon_beads_count = 1;
    // The 90 expected from the gamble holds only for this cost, so the test stops here if the
    // configuration above gives another one.
    ASSERT_EQ(w->p1->Cur_NeedCost(), 30);
    SF_Unit_Guard* g = Orb(Skill(c.func, T::update_orb_level, c.args), 0, c.level);
    // Read after the orb is placed, so that the difference below holds only what the function
    // added.
    const int32_t cost = w->p1->cost_cur;
    Raise(g, T::update_orb_level);
    EXPECT_EQ(w->p1->cost_cur - cost, c.gain) << c.func;
    ASSERT_EQ(notices(), c.gain ? 1u : 0u) << c.func;
    if (c.gain) {
      // The ASSERT on the notice count comes first, so dics.back() is read only when a notice was
      // sent.
      EXPECT_EQ(std::get<int32_t>(dics.back().at("Add_Cost")), c.gain) << c.func;
    }
  }
}

TEST_F(OrbFunctions, OnTheHostSideFunctionsChangeTheBattleAlikeAndSendNoNotice) {
  for (bool host : {false, true}) {
    Start(_SF_GAME_MODE::Single);
    SF_Unit_Guard* g = Orb(Skill("func_mining", T::update_orb_level, {{"arg_num_mana", {"6"}}}), 0);
    SF_Unit_Guard* h = Orb(Skill("func_hammer", T::damage_add, {{"arg_per", {"10"}}}), 1, 0, 1);
    SF_Unit_Enemy* e = Enemy(1000, 3);
    const int32_t cost = w->p1->cost_cur;
    // Set after the orbs and the enemy are in place, so that only the two raises run on the host
    // side.
    QV_SFW_Global::MAIN_HOST = host;
    Raise(g, T::update_orb_level);
    const Marbix_DicArg a = Raise(h, T::damage_add, With(E::HIT_ENEMY, e));
    // The flag is static and would carry over into later rounds and tests. Nothing between setting
    // and clearing it returns early, and the checks wait until it is cleared.
    QV_SFW_Global::MAIN_HOST = false;
    EXPECT_EQ(w->p1->cost_cur - cost, 6) << host;
    // The hammer's 10 percent of the enemy's 1000 hit points; the amount must be the same on both
    // sides.
    EXPECT_EQ(Int(a, E::damage_add), 100) << host;
    EXPECT_EQ(notices(), host ? 0u : 2u) << host;
  }
}

TEST_F(OrbFunctions, VampireFireShootsOneExtraVolley) {
  SF_Unit_Guard* g = Orb(Skill("func_vampire_fire", T::update_orb_level), 0);
  Enemy(60);
  g->Start_Fire();
  // Counted after the ordinary shot, so the baseline already holds its bullets. No tick passes
  // before the second count, so the one bullet more comes from the function.
  const size_t bullets = w->inst->qV_SC_Pool_Inst->GetInstActive_All_CurPoll(QV_SC_CLASSID_Marbix::SF_BulletObj).size();
  Raise(g, T::update_orb_level);
  EXPECT_EQ(w->inst->qV_SC_Pool_Inst->GetInstActive_All_CurPoll(QV_SC_CLASSID_Marbix::SF_BulletObj).size(), bullets + 1);
}

// ---- hits

TEST_F(OrbFunctions, AxeAddsItsAttackShareAtOrBelowItsHitPointRatio) {
  for (auto [hp, adds] : {std::pair{90, true}, std::pair{91, false}}) {  // of 300: 0.300 and 0.303
    Start(_SF_GAME_MODE::Single);
    SF_Unit_Guard* g = Orb(Skill("func_axe", T::damage_fix, {{"arg_per_hp", {"30"}}, {"arg_per_atk", {"50"}}}), 0);
    SF_Unit_Enemy* e = Enemy(hp, 3);
    const Marbix_DicArg a = Raise(g, T::damage_fix, With(E::HIT_ENEMY, e));
    // The answer is the attack share itself, 0.5 in fixed point, not an amount of damage. When the
    // axe does not apply, reading the entry gives 0.
    EXPECT_EQ(Src(a, E::damage_fix), adds ? Per("50") : 0) << hp;
    EXPECT_EQ(notices(), adds ? 1u : 0u) << hp;
  }
}

TEST_F(OrbFunctions, HammerAddsAndManaDamageReplacesTheDamageAdded) {
  SF_Unit_Guard* g = Orb(Skill("func_hammer", T::damage_add, {{"arg_per", {"10"}}}), 0);
  SF_Unit_Guard* m = Orb(Skill("func_add_damage_by_mana", T::damage_add, {{"arg_per", {"50"}}}), 1, 0, 1);
  SF_Unit_Enemy* e = Enemy(1000, 3);
  // Half of these 40 mana is the 20 that func_add_damage_by_mana answers with.
  w->p1->cost_cur = 40;
  Marbix_DicArg d = With(E::HIT_ENEMY, e);
  Mng::Exec_Arg_SetInt(E::damage_add, 5, d);
  // The hammer keeps what is already there: the incoming 5 plus 10 percent of 1000 gives 105.
  EXPECT_EQ(Int(Raise(g, T::damage_add, d), E::damage_add), 105);
  // Hammer first, then mana: only the mana share is left; mana first, then hammer: they add up.
  EXPECT_EQ(Int(Raise(m, T::damage_add, Raise(g, T::damage_add, d)), E::damage_add), 20);
  // The mana share first replaces the incoming 5 with 20, then the hammer adds its 100, which
  // makes 120. The order of the two orbs therefore changes the result.
  EXPECT_EQ(Int(Raise(g, T::damage_add, Raise(m, T::damage_add, d)), E::damage_add), 120);
}

TEST_F(OrbFunctions, PortalAndTeleportsMoveOrEndANormalEnemyButNotAnElite) {
  enum Kind { Back, Other, Gone };
  struct Case {
    const char* func;
    _SF_GAME_MODE mode;
    Kind kind;
  };
  for (const Case& c : {Case{"func_portal", _SF_GAME_MODE::Single, Back}, Case{"func_teleport_vs", _SF_GAME_MODE::VS, Other},
                        Case{"func_teleport_coper", _SF_GAME_MODE::Coper, Gone}}) {
    // Row 1 is a normal enemy and row 3 an elite, so each function is tried once where it applies
    // and once where it must not.
    for (int32_t row : {1, 3}) {
      Start(c.mode);
      SF_Unit_Guard* g = Orb(Skill(c.func, T::hit_enemy, {{"arg_per", {"100"}}}), 0);
      SF_Unit_Enemy* e = Enemy(50, row);
      // The enemy has to walk a little first; at the start of the path, a return to position 0
      // could not be told from no effect.
      w->Tick(5);
      const int64_t walked = e->move_cur.GetSrcVal();
      ASSERT_GT(walked, 0);
      Raise(g, T::hit_enemy, With(E::HIT_ENEMY, e));
      const bool elite = row == 3;
      const std::string what = std::string(c.func) + " row " + std::to_string(row);
      // An elite survives all three functions, and a normal enemy moved to the other player's
      // ground stays alive too. Only the cooperative teleport ends it.
      if (elite || c.kind == Other) {
        EXPECT_TRUE(e->live) << what;
      }
      // The elite must keep its exact path position and its ground. The checks by kind further
      // down hold only for normal enemies, hence the continue.
      if (elite) {
        EXPECT_EQ(e->move_cur.GetSrcVal(), walked) << what;
        EXPECT_EQ(e->stageGround, w->p1->stageGround) << what;
        continue;
      }
      if (c.kind == Back) {
        EXPECT_EQ(e->move_cur.GetSrcVal(), 0) << what;
      } else if (c.kind == Other) {
        EXPECT_EQ(e->stageGround, w->p2->stageGround) << what;
      } else {
        EXPECT_FALSE(e->live) << what;
      }
    }
  }
}

TEST_F(OrbFunctions, DamageRadiusHitsTheEnemiesAroundButNotTheOneHit) {
  SF_Unit_Guard* g = Orb(Skill("func_damage_radius", T::hit_enemy, {{"arg_per_radius", {"10"}}}), 0);
  SF_Unit_Enemy* hit = Enemy(5000, 3);
  SF_Unit_Enemy* near = Enemy(5000, 3);  // both at the path's start
  Raise(g, T::hit_enemy, With(E::HIT_ENEMY, hit));
  EXPECT_EQ(hit->csv_inst.HP, 5000);
  EXPECT_LT(near->csv_inst.HP, 5000);
  // One notice with one entry: the neighbour is listed and the enemy that was hit is not.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0], 1u);
}

TEST_F(OrbFunctions, MeteorHitsNormalsByAttackAndElitesByShareOfHitPoints) {
  SF_Unit_Guard* g = Orb(Skill("func_meteor", T::update_orb_level,
                               {{"arg_per_damage_normal", {"50"}}, {"arg_per_damage_boss", {"10"}}}), 0);
  SF_Unit_Enemy* normal = Enemy(100000, 1);
  SF_Unit_Enemy* elite = Enemy(1000, 3);
  // The normal enemy's loss depends on the orb's attack, so it is only checked to be lower than
  // this. The elite's can be worked out: 10 percent of 1000 is 100, which leaves 900.
  const int32_t before = normal->csv_inst.HP;
  Raise(g, T::update_orb_level);
  EXPECT_LT(normal->csv_inst.HP, before);
  EXPECT_EQ(elite->csv_inst.HP, 900);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0], 2u);
}

// ---- buff states

TEST_F(OrbFunctions, EscalationGivesItsShareOncePerLiveEnemy) {
  SF_Unit_Guard* g = Orb(Skill("func_escalatation", T::update_orb_level,
                               {{"arg_per", {"2"}}, {"arg_state_name_trg", {"state_atk"}}}), 0);
  for (int32_t i = 0; i < 3; ++i) Enemy(50);
  Raise(g, T::update_orb_level);
  // Three raw shares of 2 percent are added up, so the expected value multiplies the raw share;
  // Per("6") could round differently.
  EXPECT_EQ(g->trigger_owner_orb->buff_value->Get_State_Value_Float(T::state_atk).GetSrcVal(), 3 * Per("2"));
}

TEST_F(OrbFunctions, GangsterCountsTheOrbsOfItsSkill) {
  const int32_t id = Skill("func_gangster", T::update_orb_level,
                           {{"arg_per_atk", {"5"}}, {"arg_per_atk_speed", {"3"}}, {"arg_state_name_trg", {"state_atk_speed"}}});
  SF_Unit_Guard* g = Orb(id, 0);
  // This orb shares the skill and the next one has none, so the count is 2 with the acting orb
  // included: 2 x 5 percent attack and 2 x 3 percent attack speed.
  Orb(id, 1, 0, 1);
  Orb(0, 2, 0, 2);
  Raise(g, T::update_orb_level);
  QV_TagTrigger_Act_Marbix* a = Act(g);
  // The attack share is read from the act itself and the speed share from the orb's buff value, as
  // arg_state_name_trg names only state_atk_speed.
  EXPECT_EQ(a->Get_State_Value_Float(T::state_atk).GetSrcVal(), 2 * Per("5"));
  EXPECT_EQ(g->trigger_owner_orb->buff_value->Get_State_Value_Float(T::state_atk_speed).GetSrcVal(), 2 * Per("3"));
}

TEST_F(OrbFunctions, LinkReadsTheValueAtTheCountOfLinkedOrbsWhateverTheLevel) {
  const int32_t id = Skill("func_link", T::update_orb_level,
                           {{"arg_target", {"self", "orb", "-1"}}, {"arg_per", {"5", "10", "15", "20"}},
                            {"arg_state_name_trg", {"state_atk_speed"}}});
  SF_Unit_Guard* g = Orb(id, 0, 0);
  Orb(id, 1, 0, 1);
  Orb(id, 2, 0, 2);
  Orb(0, 3, 0, 3);
  // Level index 0 would pick the first value, 5. Three orbs carry the link, so the third value,
  // 15, must win; counting the orb without a skill as well would give 20.
  g->trigger_owner_orb->arg_level_idx = 0;
  Raise(g, T::update_orb_level);
  EXPECT_EQ(g->trigger_owner_orb->buff_value->Get_State_Value_Float(T::state_atk_speed).GetSrcVal(), Per("15"));
}

TEST_F(OrbFunctions, HurricaneGivesTheCriticalShareOnEverySecondActivationAndEndsItsSharesOnTime) {
  SF_Unit_Guard* g = Orb(Skill("func_hurricane", T::update_orb_level,
                               {{"arg_per_atk_speed", {"20"}}, {"arg_per_cri_per", {"10"}}, {"arg_duration_trg", {"2"}},
                                {"arg_state", {"state_atk_speed", "state_cri_per"}}}),
                         0);
  const Marbix_GameBuffValue& b = *g->trigger_owner_orb->buff_value;
  std::vector<int64_t> cri;
  for (int32_t i = 0; i < 4; ++i) {
    Raise(g, T::update_orb_level);
    // Stays at 20 percent after each of the four activations, so a repeated activation renews the
    // speed share and does not stack it.
    EXPECT_EQ(b.Get_State_Value_Float(T::state_atk_speed).GetSrcVal(), Per("20"));
    cri.push_back(b.Get_State_Value_Float(T::state_cri_per).GetSrcVal());
  }
  // The critical share comes with the second and fourth activation, and the third takes it away
  // again although its duration has not run out.
  EXPECT_EQ(cri, (std::vector<int64_t>{0, Per("10"), 0, Per("10")}));
  // A duration of 2 is 20 ticks. No tick passed between the four activations, so all their shares
  // are due by now.
  w->Tick(20);
  EXPECT_EQ(b.Get_State_Value_Float(T::state_atk_speed).GetSrcVal(), 0);
  EXPECT_EQ(b.Get_State_Value_Float(T::state_cri_per).GetSrcVal(), 0);
  EXPECT_NE(Act(g), nullptr);  // the act stays
}

TEST_F(OrbFunctions, HurricaneRemoveTakesTheActOffBothStates) {
  const int32_t id = Define("Orb", {{"trigger", {"update_orb_level"}}, {"func", {"func_hurricane"}},
                                    {"arg_per_atk_speed", {"20"}}});
  SF_Unit_Guard* g = Orb(id, 0);
  Raise(g, T::update_orb_level);
  QV_TagTrigger_Act_Marbix* a = Act(g);
  // Calls the removing function by name in place of waiting for a timer, so the result does not
  // depend on a duration.
  a->ExecFunc_Self("timer_hurricane_remove", {}, T::None);
  EXPECT_EQ(g->trigger_owner_orb->buff_value->Get_State_Value_Float(T::state_atk_speed).GetSrcVal(), 0);
  // After a single activation the critical share would read 0 in any case, so the test looks at
  // the registration at that state instead.
  EXPECT_TRUE(g->trigger_owner_orb->Find_Trigger(ToInt(T::state_cri_per)).empty());
}

TEST_F(OrbFunctions, HypnosisEndsRegisteredOnlyOnEqualLevelsAfterTheLastUnequalOne) {
  // The act's targets are the orb's neighbours.
  SF_Unit_Guard* g = Orb(Skill("func_hypnosis", T::update_orb_level, {{"target", {"orb_Neighb"}}, {"arg_per", {"10"}}}), 5, 1);
  Orb(0, 1, 0, 1);
  Orb(0, 4, 0, 2);
  Orb(0, 6, 0, 3);
  std::vector<SF_Unit_Guard*> n = w->p1->slotSet->GetNeighb_4Side(g);
  ASSERT_EQ(n.size(), 3u);
  // The acting orb has level 1. In the order of the neighbour list, the first is equal and gets
  // the act, the second is unequal and clears what was placed so far, and the third is equal and
  // gets it again, so only n[2] is left.
  for (auto [i, level] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{2, 1}}) n[static_cast<size_t>(i)]->InGameFusionLevel = level;
  QV_TagTrigger_Act_Marbix* a = Act(g);
  ASSERT_NE(a, nullptr);
  Raise(g, T::update_orb_level);
  const auto* placed = g->trigger_owner_orb->dic_act_OtherObj.Find(a);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->ToList(), (std::vector<QV_TagTrigger_Owner*>{n[2]->trigger_owner_orb.get()}));
  ASSERT_EQ(entries.size(), 1u);
  // The notice lists all three neighbours, including the two that do not hold the act in the end.
  EXPECT_EQ(entries[0], 3u);
}

}  // namespace
