/*
 * Reads a game's end record (JSON text) into the outcome and counts for one player. Missing or
 * wrongly typed fields fall back to zero or empty text, so a partial record still gives a result.
 */
#include "battle/SF_Marbix_PlayResult.h"

#include <nlohmann/json.hpp>

#include "syncframe/QV_SFW_Global.h"

using json = nlohmann::json;

namespace {

const char* const kPlayerKeys[] = {"USE_COST", "DAMAGE", "KILL_ENEMY_COUNT", "SUMMON_ORB"};

// Reads an integer field, clamped to the int32_t range: 3000000000 becomes 2147483647. A missing
// key, a string or a fraction such as 2.5 gives 0.
int32_t IntOf(const json& o, const char* key) {
  if (!o.is_object() || !o.contains(key) || !o[key].is_number_integer()) return 0;
  const int64_t v = o[key].get<int64_t>();
  return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

std::map<std::string, int32_t> Player(const json& doc, const std::string& user_id) {
  std::map<std::string, int32_t> out;
  // Filled first, so callers find all four keys even when the user isn't listed.
  for (const char* k : kPlayerKeys) out[k] = 0;
  if (!doc.contains("user_players") || !doc["user_players"].is_array()) return out;
  for (const json& p : doc["user_players"]) {
    if (!p.is_object() || !p.contains("user_id") || !p["user_id"].is_string() || p["user_id"] != user_id) continue;
    for (const char* k : kPlayerKeys) out[k] = IntOf(p, k);  // a later entry overrides an earlier one
  }
  return out;
}

}  // namespace

SF_Marbix_PlayResult SF_Marbix_PlayResult::Read(const std::string& json_text, const std::string& self_user_id,
                                                _SF_GAME_MODE mode) {
  SF_Marbix_PlayResult r;
  json doc;
  try {
    doc = json::parse(json_text);
  } catch (const json::exception& e) {
    QV_SFW_Global::LogMsg(true, std::string("SF_Marbix_PlayResult : end record not readable : ") + e.what());
    return r;
  }
  if (!doc.is_object()) return r;
  // An absent GAME becomes an empty object, which lets the lookups below take their defaults.
  const json game = doc.contains("GAME") && doc["GAME"].is_object() ? doc["GAME"] : json::object();
  r.winner = game.contains("win_user_id") && game["win_user_id"].is_string() ? game["win_user_id"].get<std::string>() : "";
  if (mode == _SF_GAME_MODE::VS) {
    if (r.winner.empty() || r.winner == "no_win_user_id") r.win_lose = WIN_LOSE::Draw;
    else r.win_lose = r.winner == self_user_id ? WIN_LOSE::Win : WIN_LOSE::Lose;
  } else {
    r.win_lose = WIN_LOSE::Hidden;
  }
  // Replaces the whole map, so WAVE_COUNT, which belongs to the game and not to a player, has to
  // be added afterwards.
  r.counts = Player(doc, self_user_id);
  r.counts["WAVE_COUNT"] = IntOf(game, "WAVE_COUNT");
  // Reached only when the text parsed to an object; the earlier returns skip it.
  r.read_ok = true;
  return r;
}

// Unlike Read, unreadable text is not logged here: it yields the four keys at 0, and WAVE_COUNT is
// never included.
std::map<std::string, int32_t> SF_Marbix_PlayResult::PlayerCounts(const std::string& json_text, const std::string& user_id) {
  try {
    const json doc = json::parse(json_text);
    if (doc.is_object()) return Player(doc, user_id);
  } catch (const json::exception&) {
  }
  return Player(json::object(), user_id);
}
