/*
 * Decides which games and players a host accepts. A roster document, or a single game from a game
 * service, goes through ReadGame, which checks mode, map, players and decks against the loaded
 * tables and stops at the first fault with a reason naming the place. Only a document that passes
 * whole replaces the stored games. Logins are then checked against those games by game id, user id
 * and ticket. The map and skill tables must be available before loading, or every game is refused.
 */
#include "battle/SF_Marbix_Roster.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <mutex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/CSV_Game_Pages.h"
#include "data/CSV_Kestrow.h"
#include "data/Web_Inventory.h"
#include "engine/QV_Resources.h"

using json = nlohmann::json;

namespace {

// Always returns false, so that a check can set its reason and leave in one statement. The error
// pointer may be null.
bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// The spelling must match exactly, case included; for an unknown name out is left alone.
bool ModeOf(const std::string& s, _SF_GAME_MODE& out) {
  if (s == "Single") out = _SF_GAME_MODE::Single;
  else if (s == "VS") out = _SF_GAME_MODE::VS;
  else if (s == "Coper") out = _SF_GAME_MODE::Coper;
  else return false;
  return true;
}

// Optional fields of the document: absent gives the default, present must be of the kind.
bool Str(const json& j, const char* key, std::string& out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

bool Int(const json& j, const char* key, int32_t& out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  // The JSON kind counts, not the value: 3.0 is a floating number and is refused.
  if (!it->is_number_integer()) return false;
  // An unsigned value above the signed range would turn negative when converted:
  // 18446744073709551615 would read as -1 and pass the range check below. Holding it at INT64_MAX
  // makes that check refuse it.
  const int64_t n = it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)
                        ? INT64_MAX
                        : it->get<int64_t>();
  if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return false;
  out = static_cast<int32_t>(n);
  return true;
}

// The first key of a record part whose value the battle's reader would refuse; empty when none.
std::string BadKey(const json& j, std::initializer_list<const char*> strs, std::initializer_list<const char*> ints,
                   const char* element) {
  for (const char* k : strs) {
    bool ok = true;
    CSV_Kestrow::GetJson(j, k, &ok);
    if (!ok) return k;
  }
  for (const char* k : ints) {
    bool ok = true;
    CSV_Kestrow::GetJson_Int(j, k, &ok);
    if (!ok) return k;
  }
  bool ok = true;
  // The element is required: a type of None is refused just like an unreadable value.
  if (CSV_Kestrow::GetJson_ElementType(j, element, &ok) == _SF_ORB_PROP_TYPE::None || !ok) return element;
  return {};
}

// The deck text as the battle reads it (_SF_Marbix_User_Game_Inf::Parse_Json): five orbs and a
// dragon, each with an id, an element and a skill of the loaded skill table. Empty when it
// reads; else the field and what is wrong with it.
std::string CheckDeck(const std::string& text) {
  if (text.empty()) return "deck: empty";
  json j;
  try {
    j = json::parse(text);
  } catch (const json::exception&) {
    return "deck: not readable JSON";
  }
  if (!j.is_object()) return "deck: not a deck record";
  if (j.empty()) return "deck: empty";
  // Skills are resolved through this hook. Without it the missing table would be blamed on the
  // deck's skill numbers.
  if (!Marbix_SkillData_Link::Find_Skill_Define) return "deck: no skill table loaded to check it against";
  bool id_ok = true;
  CSV_Kestrow::GetJson(j, "id", &id_ok);
  if (!id_ok) return "deck.id: not a valid value";
  for (int i = 1; i <= 5; ++i) {
    const std::string f = "deck.orbSlot" + std::to_string(i);
    // Cuts off the five characters of the prefix: deck.orbSlot3 is looked up as orbSlot3, while
    // the reason keeps the full path.
    auto it = j.find(f.substr(5));
    if (it == j.end() || it->is_null()) return f + ": missing";
    if (!it->is_object()) return f + ": not an orb record";
    const std::string bad =
        BadKey(*it, {"id"}, {"tokenId", "grade", "potential", "level", "skill", "damage"}, "element");
    if (!bad.empty()) return f + "." + bad + ": not a valid value";
    // A trial read whose orb is thrown away. The keys were checked before it so that the reason
    // can name the exact field; this step shows whether the id is filled and the skill was found.
    Item_have_orb_tbl orb;
    if (!orb.ReadJson(*it)) return f + ": not an orb record";
    if (orb.id.empty()) return f + ".id: missing";
    if (!orb.skill_define) return f + ".skill: " + std::to_string(orb.skill) + " is not in the skill table";
  }
  auto it = j.find("dragon");
  if (it == j.end() || it->is_null()) return "deck.dragon: missing";
  if (!it->is_object()) return "deck.dragon: not a dragon record";
  const std::string bad = BadKey(*it, {"id", "deckId", "landId", "image"},
                                 {"dragonId", "rarity", "tokenId", "luck", "growth", "level", "breeding", "potential",
                                  "dexterity", "intelligence", "strength"},
                                 "element");
  if (!bad.empty()) return "deck.dragon." + bad + ": not a valid value";
  Item_have_dragon_tbl dragon;
  if (!dragon.ReadJson(*it)) return "deck.dragon: not a dragon record";
  if (dragon.id.empty()) return "deck.dragon.id: missing";
  // The reason names the element because the dragon record has no skill key among those checked
  // above.
  if (!dragon.skill_define) return "deck.dragon.element: its skill is not in the skill table";
  return {};
}

}  // namespace

int32_t SF_Marbix_Roster::PlayerCount(_SF_GAME_MODE mode) { return mode == _SF_GAME_MODE::Single ? 1 : 2; }

bool SF_Marbix_Roster::Equal_ConstTime(const std::string& a, const std::string& b) {
  // Every byte of the longer text is visited whatever the contents; a length difference counts
  // as a difference.
  const size_t n = a.size() > b.size() ? a.size() : b.size();
  // A missing byte counts as 0 in the loop, so a text and the same text with a zero byte added
  // would look equal; starting at 1 for unequal lengths prevents that.
  unsigned diff = a.size() == b.size() ? 0u : 1u;
  for (size_t i = 0; i < n; ++i) {
    const unsigned ca = i < a.size() ? static_cast<unsigned char>(a[i]) : 0u;
    const unsigned cb = i < b.size() ? static_cast<unsigned char>(b[i]) : 0u;
    // Differences are gathered instead of returning at the first one, so the time taken does not
    // tell how much of a ticket was right. For abc and abd the last step gives 0x63 ^ 0x64 = 7,
    // and diff stays nonzero.
    diff |= ca ^ cb;
  }
  return diff == 0;
}

const char* SF_Marbix_Roster::Name(LOGIN_CHECK c) {
  switch (c) {
    case LOGIN_CHECK::Ok: return "ok";
    case LOGIN_CHECK::NoGame: return "game not on the roster";
    case LOGIN_CHECK::NotParticipant: return "user not a participant";
    case LOGIN_CHECK::BadTicket: return "ticket does not match";
  }
  return "";
}

std::vector<int32_t> SF_Marbix_Roster::MapIDs() {
  // The rows of the map page, numbered from 1 in their order. The table reader keeps its state
  // in a static, and games from a game service are checked on several threads at once.
  static std::mutex reading;
  std::lock_guard<std::mutex> lock(reading);
  CSV_RES_MAP_INF_PAGE page;
  const std::optional<std::string> text = QV_Resources::LoadText("GameTables/CSV_RES_MAP_INF_PAGE");
  // A missing or unreadable table gives an empty list, and then no map id passes the check in
  // ReadGame.
  if (!text || !page.LoadCSV_Text(*text, "CSV_RES_MAP_INF_PAGE", true, 3)) return {};
  std::vector<int32_t> ids;
  for (int32_t i = 1; i <= page.GetReadObj_Count(); ++i) ids.push_back(i);
  return ids;
}

namespace {

// One game of the document, checked whole; `lead` starts every reason ("roster"). Without
// `tickets` a participant carries none (a game service checks the logins itself).
bool ReadGame(const json& jg, const std::vector<int32_t>& maps, bool tickets, const std::string& lead,
              SF_Marbix_Roster::Game& g, std::string* error) {
  // The key is tested before it is read, because indexing a const JSON object with an absent key
  // is undefined.
  if (!jg.is_object() || !jg.contains("game_id") || !jg["game_id"].is_string())
    return Fail(error, lead + ": a game without a game id");
  g.game_id = jg["game_id"].get<std::string>();
  if (g.game_id.empty()) return Fail(error, lead + ": an empty game id");
  const std::string at = lead + ": game " + g.game_id + ": ";
  std::string mode;
  // Str accepts an absent key, but the mode text is then empty and ModeOf refuses it, so the mode
  // is required after all.
  if (!Str(jg, "game_mode", mode) || !ModeOf(mode, g.game_MODE)) return Fail(error, at + "game_mode: unknown game mode");
  // Int also lets an absent key pass, hence the separate test for a required number.
  if (!jg.contains("map_id") || !Int(jg, "map_id", g.mapID)) return Fail(error, at + "map_id: not a number");
  if (std::find(maps.begin(), maps.end(), g.mapID) == maps.end())
    return Fail(error, at + "map_id: no map " + std::to_string(g.mapID) + " in the map table");
  if (!jg.contains("players") || !jg["players"].is_array()) return Fail(error, at + "players: no players");
  std::set<std::string> seen;
  for (const json& jp : jg["players"]) {
    SF_Marbix_Roster::User u;
    if (!jp.is_object()) return Fail(error, at + "a player is not an object");
    if (!Str(jp, "user_id", u.user_id) || u.user_id.empty()) return Fail(error, at + "a player without a user id");
    const std::string who = at + "player " + u.user_id + ": ";
    if (!Str(jp, "user_email", u.user_email)) return Fail(error, who + "user_email: not a text");
    if (!Int(jp, "rating", u.mmr)) return Fail(error, who + "rating: not a number");
    if (tickets && (!Str(jp, "ticket", u.ticket) || u.ticket.empty())) return Fail(error, who + "ticket: missing");
    // The deck may be given as a text or as a nested object; the object is turned back into text,
    // since the battle parses text.
    if (jp.contains("deck")) u.deck_json = jp["deck"].is_string() ? jp["deck"].get<std::string>() : jp["deck"].dump();
    if (const std::string bad = CheckDeck(u.deck_json); !bad.empty()) return Fail(error, who + bad);
    // Check_Login stops at the first entry with the user id, so a second one could never log in.
    if (!seen.insert(u.user_id).second) return Fail(error, who + "user_id: listed twice");
    g.users.push_back(std::move(u));
  }
  // Too many players are refused as well as too few: exactly one for Single, two for the other
  // modes.
  if (static_cast<int32_t>(g.users.size()) != SF_Marbix_Roster::PlayerCount(g.game_MODE))
    return Fail(error, at + "players: wrong number of players for its mode");
  return true;
}

}  // namespace

// Builds the whole roster aside and swaps it in at the end, so after any failure the earlier one
// stays in force. A successful load frees the old games, and pointers from Find or Check_Login
// into them end there.
bool SF_Marbix_Roster::LoadText(const std::string& text, std::string* error) {
  std::map<std::string, Game> games;
  const std::vector<int32_t> maps = MapIDs();
  try {
    const json doc = json::parse(text);
    if (!doc.is_object() || !doc.contains("games") || !doc["games"].is_array())
      return Fail(error, "roster: no \"games\" array");
    if (doc["games"].empty()) return Fail(error, "roster: games: the list is empty");
    for (const json& jg : doc["games"]) {
      Game g;
      if (!ReadGame(jg, maps, true, "roster", g, error)) return false;
      // Copied first, because g has been moved from by the time the reason for a duplicate is put
      // together.
      const std::string id = g.game_id;
      if (!games.emplace(id, std::move(g)).second) return Fail(error, "roster: game " + id + " listed twice");
    }
  } catch (const json::exception& e) {
    return Fail(error, std::string("roster: not readable JSON: ") + e.what());
  }
  games_ = std::move(games);
  return true;
}

// Reads one game without touching the stored roster. Tickets in the text are ignored, and out is
// written only on success.
bool SF_Marbix_Roster::GameFromText(const std::string& text, Game& out, std::string* error, const std::string& lead) {
  Game g;
  try {
    if (!ReadGame(json::parse(text), MapIDs(), false, lead, g, error)) return false;
  } catch (const json::exception& e) {
    return Fail(error, lead + ": not readable JSON: " + e.what());
  }
  out = std::move(g);
  return true;
}

bool SF_Marbix_Roster::LoadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, "roster: cannot open " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return LoadText(ss.str(), error);
}

// The pointer leads into the stored map and holds until the next successful load; null for an
// unknown id.
const SF_Marbix_Roster::Game* SF_Marbix_Roster::Find(const std::string& game_id) const {
  auto it = games_.find(game_id);
  return it == games_.end() ? nullptr : &it->second;
}

SF_Marbix_Roster::LOGIN_CHECK SF_Marbix_Roster::Check_Login(const std::string& game_id, const std::string& user_id,
                                                            const std::string& ticket, const User** user) const {
  // Cleared before any check, so the caller gets a user only together with Ok. The pointer to fill
  // may itself be null.
  if (user) *user = nullptr;
  const Game* g = Find(game_id);
  if (!g) return LOGIN_CHECK::NoGame;
  for (const User& u : g->users) {
    if (u.user_id != user_id) continue;
    if (!Equal_ConstTime(u.ticket, ticket)) return LOGIN_CHECK::BadTicket;
    if (user) *user = &u;
    return LOGIN_CHECK::Ok;
  }
  return LOGIN_CHECK::NotParticipant;
}
