// The unit base: the bounded target set, its address-free order, and the multi-shot buff.
#include <gtest/gtest.h>

#include "battle_test_support.h"

namespace {

using T = MARBIX_TRIGGER_REG;

TEST(UnitBase, TheTargetSetIsBoundedAndRefusesMembersItHolds) {
  bt::World w(11);
  SF_Unit_Guard* g = w.Place(w.p1, 0, 0);
  SF_Unit_Enemy* e1 = w.Spawn(w.p1);
  SF_Unit_Enemy* e2 = w.Spawn(w.p1);
  // The second argument is the size limit the set is held to: 0 refuses even the first member, 1
  // admits e1, and 2 refuses e1 again although a place is free, because the set already holds it.
  EXPECT_FALSE(g->SetAdd_Target(e1, 0));
  EXPECT_TRUE(g->SetAdd_Target(e1, 1));
  EXPECT_FALSE(g->SetAdd_Target(e1, 2));
  EXPECT_FALSE(g->SetAdd_Target(e2, 1));  // full, even for a new member
  EXPECT_EQ(g->Get_TargetCountAble(), 1);
  // A negative multi-shot state lowers the count below the default.
  g->trigger_owner->buff_value->Set_State_Value_Int(T::state_multi_shot, -2);
  // The default of 1 plus the state of -2 is -1: the sum is not raised to 0. As a limit it then
  // refuses a member even after the set is cleared.
  EXPECT_EQ(g->Get_TargetCountAble(), -1);
  g->Clear_Target();
  EXPECT_FALSE(g->SetAdd_Target(e2, g->Get_TargetCountAble()));
}

TEST(UnitBase, FreedPlacesAreTakenLatestFreedFirst) {
  bt::World w(12);
  SF_Unit_Guard* g = w.Place(w.p1, 0, 0);
  std::vector<SF_Unit_Enemy*> e;
  for (int i = 0; i < 4; ++i) e.push_back(w.Spawn(w.p1));
  for (SF_Unit_Enemy* x : e) g->SetAdd_Target(x, 10);
  g->SetRemove_Target(e[0]);
  g->SetRemove_Target(e[2]);
  SF_Unit_Enemy* n1 = w.Spawn(w.p1);
  SF_Unit_Enemy* n2 = w.Spawn(w.p1);
  g->SetAdd_Target(n1, 10);
  g->SetAdd_Target(n2, 10);
  std::vector<SF_UnitBase*> order = g->hs_target_unit.ToList();
  // The list runs by place, not by time of adding. Place 2 was freed last, so n1 takes it, and n2
  // gets place 0.
  EXPECT_EQ(order, (std::vector<SF_UnitBase*>{n2, e[1], n1, e[3]}));
  g->SelfDestroy();
  EXPECT_EQ(g->hs_target_unit.Count(), 0u);
}

TEST(UnitBase, ElementBonusIsAddedOnlyForTheSameElement) {
  QV_SFWU_Float_ByInt add(3);
  // Source values count thousandths, so a bonus of 3 reads as 3000.
  EXPECT_EQ(SF_UnitBase::PropDamagePer(_SF_ORB_PROP_TYPE::Fire, _SF_ORB_PROP_TYPE::Fire, add).GetSrcVal(), 3000);
  EXPECT_EQ(SF_UnitBase::PropDamagePer(_SF_ORB_PROP_TYPE::Fire, _SF_ORB_PROP_TYPE::Ice, add).GetSrcVal(), 0);
}

}  // namespace
