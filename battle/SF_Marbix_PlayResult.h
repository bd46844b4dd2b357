#pragma once
// What the result screen reads from the battle's tick-end JSON: the own win, draw or loss (versus
// only) and the five counts (waves reached and the own cost spent, damage, kills and summons).
// An empty winner or "no_win_user_id" is a draw. A text that cannot be read gives no counts and
// leaves the win/lose mark as it was.
#include <cstdint>
#include <map>
#include <string>

#include "battle/SF_Marbix_Ids.h"

class SF_Marbix_PlayResult {
 public:
  enum class WIN_LOSE { Unchanged, Hidden, Win, Draw, Lose };

  bool read_ok = false;
  WIN_LOSE win_lose = WIN_LOSE::Unchanged;
  std::string winner;
  // "WAVE_COUNT", "USE_COST", "DAMAGE", "KILL_ENEMY_COUNT", "SUMMON_ORB"; empty when unread.
  std::map<std::string, int32_t> counts;

  static SF_Marbix_PlayResult Read(const std::string& json_text, const std::string& self_user_id, _SF_GAME_MODE mode);
  // The counts of one player's entry (the last entry with that user id; zeros when none).
  static std::map<std::string, int32_t> PlayerCounts(const std::string& json_text, const std::string& user_id);
};
