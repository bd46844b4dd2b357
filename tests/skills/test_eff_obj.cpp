// Skill effect objects in small battles: each object's counters and timers.
#include <gtest/gtest.h>

#include "battle_test_support.h"
#include "skills/skills.h"

namespace {

using CID = QV_SC_CLASSID_Marbix;

TEST(EffObj, EveryEffectNameGivesAnObjectOfItsClassFromTheBattlesPool) {
  Marbix_Skills::Install();
  bt::World w(3);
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
    EXPECT_EQ(a->logic, w.logic) << name;
    a->EndReturn();
  }
  EXPECT_EQ(w.logic->triggerMng->inst_eff_obj("eff_obj_nothing"), nullptr);
  for (int32_t id : {CID::bullet_laser, CID::game_obj_meteor}) {
    std::unique_ptr<QV_SC_BaseObj> o = Marbix_Skills::NewInst(id);
    ASSERT_NE(o, nullptr) << id;
    EXPECT_EQ(o->OnClassID(), id);
  }
}

}  // namespace
