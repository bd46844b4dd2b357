#pragma once
// A roster of versus games, one per game id, whose two participants, "p1" and "p2", play the
// sample roster's decks (so that summons, merges and upgrades really change the battle); each
// one's ticket is "ticket-<user>-secret". User ids are per game, so every game has the same two.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace nt {

inline std::string SampleVersusRoster(const std::vector<std::string>& game_ids) {
  std::ifstream in(std::filesystem::path(QV_TEST_ASSETS_DIR) / "netplay" / "sample_roster.json");
  const nlohmann::json sample = nlohmann::json::parse(in);
  nlohmann::json games = nlohmann::json::array();
  for (const std::string& game_id : game_ids) {
    nlohmann::json game = {
        {"game_id", game_id}, {"game_mode", "VS"}, {"map_id", 1}, {"players", nlohmann::json::array()}};
    for (int i = 0; i < 2; ++i) {
      const std::string u = "p" + std::to_string(i + 1);
      game["players"].push_back({{"user_id", u},
                                 {"user_email", u + "@example.com"},
                                 {"rating", 1000},
                                 {"deck", sample["games"][0]["players"][i]["deck"]},
                                 {"ticket", "ticket-" + u + "-secret"}});
    }
    games.push_back(std::move(game));
  }
  return nlohmann::json{{"games", games}}.dump();
}

inline std::string SampleVersusRoster(const std::string& game_id) {
  return SampleVersusRoster(std::vector<std::string>{game_id});
}

}  // namespace nt
