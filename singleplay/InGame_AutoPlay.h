#pragma once
// The automatic player of the older battle's own ground and the battle's event log as a player
// sees it. While the battle plays it presses the summon button every `summon_every` seconds of game
// time while fewer than `max_orbs` orbs stand on the board, and every `merge_every` seconds merges
// a random orb with a twin as the stage's own automatic play does. Every frame the log takes a
// line when the wave ("wave N", counted from 1), the own lives ("lives N") or the result
// ("result: win|lose, <the panel's mode or stage text>") changes, and the result panel is clicked
// through: page 1, the count-up of page 2, then back to the lobby.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/client/Local_Inventory.h"
#include "singleplay/PlayerStage.h"

class MD_InGameStage;

class InGame_AutoPlay {
 public:
  struct Settings {
    double summon_every = 1;
    double merge_every = 2;
    int max_orbs = 16;
  };
  InGame_AutoPlay() = default;
  explicit InGame_AutoPlay(Settings s) : settings_(s) {}

  // The older inventory has no loader of its own: when its selected deck holds no orb, owned orbs
  // of these orb table rows fill the deck's slots in order, so that the player has orbs to summon.
  static void Give_Deck(_PLAYER_INF& inf, const std::vector<int32_t>& rows);

  // Called once per frame while the scene "InGame" is loaded; `play` false only watches and logs.
  void Frame(bool play = true);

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
  void Play(PlayerStage& p);
  Settings settings_;
  double last_time_ = -1;
  double summon_t_ = 0, merge_t_ = 0;
  int frame_ = 0;
  int wave_ = 0;
  int lives_ = -1;
  bool result_shown_ = false;
  bool done_ = false;
  std::vector<std::string> lines_;
  std::vector<int> frames_;
};
