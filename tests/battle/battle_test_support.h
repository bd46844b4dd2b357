#pragma once
// Shared pieces of the battle tests: a started local-test battle with quiet waves, orbs and
// enemies placed by hand, a trigger act whose reactions a test scripts, a call recorder for
// step modes, a scoped change of the tick-world configuration page, and the comparison of two
// played battles.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "data/MD_CSV_SFBase.h"
#include "skills/Marbix_Setup.h"

namespace bt {

// A game act that counts its raisings and removals and runs a scripted reaction.
class TestAct : public QV_TagTrigger_Act_Marbix {
 public:
  std::function<void(TestAct& self, int32_t trg, Marbix_DicArg* dic)> on_trigger;
  int32_t triggered = 0;
  int32_t removed = 0;

  void OnTrigger(int32_t trg, Marbix_DicArg* dic) override {
    ++triggered;
    if (on_trigger) on_trigger(*this, trg, dic);
  }
  void OnRemove_ActBase() override {
    ++removed;
    QV_TagTrigger_Act_Marbix::OnRemove_ActBase();
  }
  QV_SNAP_CLASS(TestAct)
};

// Records the names of the calls it receives by name.
class Recorder : public QV_Callable {
 public:
  std::vector<std::string> calls;
  QV_CALL_TABLE()
  void Note(const std::string& s) { calls.push_back(s); }
};

// A local-test battle that has loaded and started (the local-test role set up, skill library
// included); waves are stopped unless asked for.
class World {
 public:
  explicit World(int32_t seed = 1, _SF_GAME_MODE mode = _SF_GAME_MODE::Single, bool waves = false);
  ~World();

  SF_LocalTestBattle battle;
  QV_SFW_Inst_Marbix* inst = nullptr;
  SF_MarbixLogicFrame* logic = nullptr;
  SF_PlayerStage* p1 = nullptr;
  SF_PlayerStage* p2 = nullptr;

  // One tick (no forced rollback).
  void Tick(int32_t n = 1);
  // A free orb of the player's deck orb idx on seat slot (or a drawn seat when slot < 0).
  SF_Unit_Guard* Place(SF_PlayerStage* p, int32_t deck_idx, int32_t slot = -1, int32_t level = -1);
  // An enemy of the first spawning row (or the given row) on the player's ground.
  SF_Unit_Enemy* Spawn(SF_PlayerStage* p, int32_t row_key = 1);
  const SF_CSV_ENEMY_OBJ* Row(int32_t key) const;
};

// Changes configuration values for one test; the loaded values come back afterwards.
class ConfigScope {
 public:
  ConfigScope();
  ~ConfigScope();
  SF_CSV_CONFIG_PAGE& cfg();

 private:
  int32_t begin_cost_, add_cost_;
  QV_SFWU_Float_ByInt boss_time_, hp_add_, eq_dmg_;
};

// Two runs of one battle agree tick by tick (the first differing tick is named), in their end
// tick and in their result.
void ExpectSameRun(const SF_LocalTestBattle::Result& a, const SF_LocalTestBattle::Result& b, const std::string& what);

}  // namespace bt
