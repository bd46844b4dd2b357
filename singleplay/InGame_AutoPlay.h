#pragma once
// The automatic player of the older battle's own ground and the battle's event log as a player
// sees it: the own ground plays by itself (the player stage's automatic summons and merges),
// every frame the log takes a line when the wave ("wave N", counted from 1), the own lives
// ("lives N") or the result ("result: win|lose, <the panel's mode or stage text>") changes, and
// the result panel is clicked through: page 1, the count-up of page 2, then back to the lobby.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/client/Local_Inventory.h"
#include "singleplay/PlayerStage.h"

class MD_InGameStage;

class InGame_AutoPlay {
 public:
  // The own stage's automatic play; set before the battle's first frame, it plays from the start.
  static void Attach(MD_InGameStage* stage, const PlayerStage::_DUMMY_PLAY& play);
  static PlayerStage::_DUMMY_PLAY Default_Play() { return {true, 1.0f, 2.0f}; }
  // The older inventory has no loader of its own: when its selected deck holds no orb, owned orbs
  // of these orb table rows fill the deck's slots in order, so that the player has orbs to summon.
  static void Give_Deck(_PLAYER_INF& inf, const std::vector<int32_t>& rows);

  // Called once per frame while the scene "InGame" is loaded.
  void Frame();

  const std::vector<std::string>& Lines() const { return lines_; }
  // The frame (counted from the first Frame call) of each line.
  const std::vector<int>& Frames() const { return frames_; }
  bool ResultShown() const { return result_shown_; }
  // The result panel's last button was clicked: the lobby loads.
  bool Done() const { return done_; }

  // Each new line as it is logged.
  std::function<void(const std::string&)> on_line;

 private:
  void Line(std::string s);
  int frame_ = 0;
  int wave_ = 0;
  int lives_ = -1;
  bool result_shown_ = false;
  bool done_ = false;
  std::vector<std::string> lines_;
  std::vector<int> frames_;
};
