// The dragon, enemy and area acts: the dragon's functions on the player stage's owner, the enemy
// act bound to its enemy, and the classes the factory makes for each id.
#include "skill_test_support.h"

namespace {
using namespace st;
using CID = QV_SC_CLASSID_Marbix;

struct CarrierActs : SkillWorld {
  // Registers one dragon act of these rows on the player stage's owner.
  QV_TagTrigger_Act_Marbix* Dragon(const Rows& rows) {
    const int32_t id = Define("Marbix", rows);
    w->p1->marbix_User_Game_Inf->Item_have_dragon_tbl->skill_define = Marbix_SkillData::Find_Skill_Define(id);
    w->p1->Start_Play();  // registers the dragon's skill
    std::vector<QV_TagTrigger_ActBase*> lt;
    w->p1->trigger_owner->GetAct_type_act(lt);
    // Null covers no act, several acts and an act of another class, so a caller's single null
    // check proves that exactly one dragon act was registered.
    return lt.size() == 1 ? dynamic_cast<QV_TagTrigger_Act_Marbix*>(lt[0]) : nullptr;
  }
  // Position of the battle's random source; the difference between two readings is the number of
  // draws made in between.
  int32_t Draws() const { return w->inst->qv_SFWU_RandomBase->cur_idx; }
};

TEST_F(CarrierActs, TheFactoryMakesEachActClassForItsIdAndNothingForOthers) {
  for (int32_t id : {CID::QV_TagTrigger_Act_Marbix_Orb, CID::QV_TagTrigger_Act_Marbix_Area,
                     CID::QV_TagTrigger_Act_Marbix_Dragon, CID::QV_TagTrigger_Act_Marbix_Enemy}) {
    std::unique_ptr<QV_SC_BaseObj> o = Marbix_Skills::NewInst(id);
    ASSERT_NE(o, nullptr) << id;
    EXPECT_EQ(o->OnClassID(), id);
    // A snapshot object must be of the same class as its act, or the fields of the derived class
    // would have no place in it.
    EXPECT_EQ(o->Alloc_Snap()->OnClassID(), id);
  }
  EXPECT_EQ(Marbix_Skills::NewInst(CID::SF_Unit_Guard), nullptr);
  // Template acts of the skill tables are of the unit's act class.
  const csv_skill_define* orb = Marbix_SkillData::Find_Skill_Define(Define("Orb", {{"trigger", {"init"}}}));
  EXPECT_NE(dynamic_cast<const QV_TagTrigger_Act_Marbix_Orb*>(orb->Get_Acts()[0]), nullptr);
  const csv_skill_define* dragon = Marbix_SkillData::Find_Skill_Define(Define("Marbix", {{"trigger", {"init"}}}));
  EXPECT_NE(dynamic_cast<const QV_TagTrigger_Act_Marbix_Dragon*>(dragon->Get_Acts()[0]), nullptr);
}

TEST_F(CarrierActs, DamagePerHpTakesItsShareOfEveryEnemysCurrentHitPoints) {
  QV_TagTrigger_Act_Marbix* a = Dragon({{"trigger", {"timer", "1"}}, {"func", {"damage_per_hp"}}, {"arg_per", {"10"}}});
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->OnClassID(), CID::QV_TagTrigger_Act_Marbix_Dragon);
  SF_Unit_Enemy* big = Enemy(1000, 3);
  SF_Unit_Enemy* small = Enemy(55, 3);
  // Ten ticks of 100 ms. Of 1000 the act takes 100; of 55 it takes the whole part of 5.5, which is
  // 5, and leaves 50.
  w->Tick(10);  // the one-second timer
  EXPECT_EQ(big->csv_inst.HP, 900);
  EXPECT_EQ(small->csv_inst.HP, 50);
  // Both enemies are reported in one notice with two entries, not in a notice each.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0], 2u);
}

TEST_F(CarrierActs, AddManaPerPaysTheWholePartOfItsShareOfTheTableReward) {
  struct Case {
    const char* ratio;
    int32_t gain;
  };
  // The table reward of row 1 is 10, and 35 percent of it is 3.5, so a raising pays 3 and two pay
  // 6. A ratio of -1 pays nothing.
  for (const Case& c : {Case{"100", 3}, Case{"-1", 0}}) {
    Start(_SF_GAME_MODE::Single);
    QV_TagTrigger_Act_Marbix* a = Dragon({{"trigger", {"hit_enemy"}}, {"func", {"add_mana_per"}},
                                          {"arg_per_ratio", {c.ratio}}, {"arg_per", {"35"}}});
    SF_Unit_Enemy* e = Enemy(50);
    // Were this copy used, 35 percent of 1000 would pay 350 and the check on the gain would fail.
    e->csv_inst.Reward_Cost = 1000;  // the running copy is not what pays
    const int32_t cost = w->p1->cost_cur;
    for (int32_t i = 0; i < 2; ++i) {
      const int32_t draws = Draws();
      w->p1->trigger_owner->Call_Trigger_Arg(ToInt(T::hit_enemy), "", nullptr, With(E::HIT_ENEMY, e));
      // The draw is made even where the chance is 100 or -1, so the random sequence moves on by
      // the same amount whatever the ratio is.
      EXPECT_EQ(Draws(), draws + 1) << c.ratio;  // one chance draw per raising
    }
    EXPECT_EQ(w->p1->cost_cur - cost, 2 * c.gain) << c.ratio;
    // The argument reads back as a fraction: "35" becomes 0.35.
    EXPECT_EQ(a->Get_ArgFloat("arg_per", 0, false).GetSrcVal(), QV_SFWU_Float_ByInt(35).GetSrcVal() / 100);
  }
}

TEST_F(CarrierActs, AddManaPerWithoutAnEnemyFailsAndChangesNothing) {
  Dragon({{"trigger", {"hit_enemy"}}, {"func", {"add_mana_per"}}, {"arg_per_ratio", {"100"}}, {"arg_per", {"50"}}});
  const int32_t cost = w->p1->cost_cur;
  QV_LogCapture cap;
  // The dictionary is empty, so the function finds no enemy, logs the error and must leave the
  // mana as it was.
  w->p1->trigger_owner->Call_Trigger_Arg(ToInt(T::hit_enemy), "", nullptr, {});
  EXPECT_TRUE(cap.Contains(QV_LogLevel::Error, "add_mana_per : no HIT_ENEMY"));
  EXPECT_EQ(w->p1->cost_cur, cost);
}

TEST_F(CarrierActs, AnEnemyActKnowsItsEnemyAndTheAreaActDoesNothing) {
  SF_Unit_Enemy* e = Enemy(50);
  auto* a = w->inst->qV_SC_Pool_Inst->GetInst_As<QV_TagTrigger_Act_Marbix_Enemy>(CID::QV_TagTrigger_Act_Marbix_Enemy);
  ASSERT_NE(a, nullptr);
  // The act comes from the pool without an enemy of this test; registering it on the enemy's owner
  // is the step that binds it.
  e->trigger_owner_enemy->Reg_Act(a, false, 0);
  EXPECT_EQ(a->enemy, e);
  auto snap = a->Alloc_Snap();
  // The enemy pointer has to travel with the snapshot, or an act restored from it would have lost
  // its enemy.
  snap->Copy_Snap(a);
  EXPECT_EQ(static_cast<QV_TagTrigger_Act_Marbix_Enemy*>(snap.get())->enemy, e);

  // This act lives on the stack with no battle behind it, so the call has to succeed without
  // reaching for one.
  QV_TagTrigger_Act_Marbix_Area area;
  QV_LogCapture cap;
  EXPECT_TRUE(area.InvokeByName("func_create_obj", {}));
  EXPECT_FALSE(cap.Contains("error"));
}

}  // namespace
