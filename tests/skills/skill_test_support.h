#pragma once
// A fixture battle for skill functions: skills defined row by row, orbs carrying them, enemies,
// raising a point on an orb's owner, and the notices and error lines a skill leaves.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle_test_support.h"
#include "engine/QV_Log.h"
#include "skills/skills.h"

namespace st {

using T = MARBIX_TRIGGER_REG;
using E = MARBIX_EVENT_ARG;
using Rows = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Loads one skill definition of these rows (one act) and returns its id.
int32_t Define(const std::string& part, const Rows& rows, const std::string& mode = "0");

struct SkillWorld : ::testing::Test {
  std::unique_ptr<bt::World> w;
  std::vector<std::map<std::string, Marbix_ArgVal>> dics;
  std::vector<size_t> entries;
  _SF_GAME_MODE mode = _SF_GAME_MODE::Single;

  void SetUp() override;
  void TearDown() override;
  void Start(_SF_GAME_MODE m) {
    w.reset();
    dics.clear();
    entries.clear();
    mode = m;
    w = std::make_unique<bt::World>(7, m);
  }
  // An orb of deck record deck_idx on seat slot at level, carrying skill id (none for 0).
  SF_Unit_Guard* Orb(int32_t skill, int32_t slot, int32_t level = 0, int32_t deck_idx = 0, SF_PlayerStage* p = nullptr);
  // An enemy of table row (1 Normal, HP 60, reward 10; 3 Elite, HP 300) at hp current hit points.
  SF_Unit_Enemy* Enemy(int32_t hp, int32_t row = 1, SF_PlayerStage* p = nullptr);
  // Raises trg on the orb's owner with the dictionary and gives back the answers.
  Marbix_DicArg Raise(SF_Unit_Guard* g, T trg, Marbix_DicArg dic = {});
  static Marbix_DicArg With(E key, QV_Object* obj) {
    Marbix_DicArg d;
    Marbix_TriggerMng::Exec_Arg_SetObj(key, obj, d);
    return d;
  }
  size_t notices() const { return entries.size(); }
  QV_TagTrigger_Act_Marbix* Act(SF_Unit_Guard* g);
};

}  // namespace st
