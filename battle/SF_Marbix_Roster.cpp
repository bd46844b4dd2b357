#include "battle/SF_Marbix_Roster.h"

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

using json = nlohmann::json;

namespace {

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

bool ModeOf(const std::string& s, _SF_GAME_MODE& out) {
  if (s == "Single") out = _SF_GAME_MODE::Single;
  else if (s == "VS") out = _SF_GAME_MODE::VS;
  else if (s == "Coper") out = _SF_GAME_MODE::Coper;
  else return false;
  return true;
}

}  // namespace

int32_t SF_Marbix_Roster::PlayerCount(_SF_GAME_MODE mode) { return mode == _SF_GAME_MODE::Single ? 1 : 2; }

bool SF_Marbix_Roster::Equal_ConstTime(const std::string& a, const std::string& b) {
  // Every byte of the longer text is visited whatever the contents; a length difference counts
  // as a difference.
  const size_t n = a.size() > b.size() ? a.size() : b.size();
  unsigned diff = a.size() == b.size() ? 0u : 1u;
  for (size_t i = 0; i < n; ++i) {
    const unsigned ca = i < a.size() ? static_cast<unsigned char>(a[i]) : 0u;
    const unsigned cb = i < b.size() ? static_cast<unsigned char>(b[i]) : 0u;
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

bool SF_Marbix_Roster::LoadText(const std::string& text, std::string* error) {
  std::map<std::string, Game> games;
  try {
    const json doc = json::parse(text);
    if (!doc.is_object() || !doc.contains("games") || !doc["games"].is_array())
      return Fail(error, "roster: no \"games\" array");
    for (const json& jg : doc["games"]) {
      Game g;
      if (!jg.is_object() || !jg.contains("game_id") || !jg["game_id"].is_string())
        return Fail(error, "roster: a game without a game id");
      g.game_id = jg["game_id"].get<std::string>();
      if (g.game_id.empty()) return Fail(error, "roster: an empty game id");
      if (!ModeOf(jg.value("game_mode", std::string()), g.game_MODE))
        return Fail(error, "roster: game " + g.game_id + ": unknown game mode");
      g.mapID = jg.value("map_id", 0);
      if (!jg.contains("players") || !jg["players"].is_array())
        return Fail(error, "roster: game " + g.game_id + ": no players");
      std::set<std::string> seen;
      for (const json& jp : jg["players"]) {
        User u;
        if (!jp.is_object()) return Fail(error, "roster: game " + g.game_id + ": a player is not an object");
        u.user_id = jp.value("user_id", std::string());
        u.user_email = jp.value("user_email", std::string());
        u.mmr = jp.value("rating", 0);
        u.ticket = jp.value("ticket", std::string());
        if (jp.contains("deck")) u.deck_json = jp["deck"].is_string() ? jp["deck"].get<std::string>() : jp["deck"].dump();
        if (u.user_id.empty()) return Fail(error, "roster: game " + g.game_id + ": a player without a user id");
        if (u.ticket.empty()) return Fail(error, "roster: game " + g.game_id + ": user " + u.user_id + " has no ticket");
        if (!seen.insert(u.user_id).second)
          return Fail(error, "roster: game " + g.game_id + ": user " + u.user_id + " listed twice");
        g.users.push_back(std::move(u));
      }
      if (static_cast<int32_t>(g.users.size()) != PlayerCount(g.game_MODE))
        return Fail(error, "roster: game " + g.game_id + ": wrong number of players for its mode");
      const std::string id = g.game_id;
      if (!games.emplace(id, std::move(g)).second) return Fail(error, "roster: game " + id + " listed twice");
    }
  } catch (const json::exception& e) {
    return Fail(error, std::string("roster: not readable JSON: ") + e.what());
  }
  games_ = std::move(games);
  return true;
}

bool SF_Marbix_Roster::LoadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, "roster: cannot open " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return LoadText(ss.str(), error);
}

const SF_Marbix_Roster::Game* SF_Marbix_Roster::Find(const std::string& game_id) const {
  auto it = games_.find(game_id);
  return it == games_.end() ? nullptr : &it->second;
}

SF_Marbix_Roster::LOGIN_CHECK SF_Marbix_Roster::Check_Login(const std::string& game_id, const std::string& user_id,
                                                            const std::string& ticket, const User** user) const {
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
