#pragma once
// The battle host's roster: the only games it will create. Per game id the game mode, the map
// and the participants (user id, e-mail, rating, deck JSON and the login ticket each must
// present). A login is accepted only for a listed game, by a listed participant, with a ticket
// that matches; tickets are compared in constant time and never appear in a log line.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "battle/SF_Marbix_Ids.h"

class SF_Marbix_Roster {
 public:
  struct User {
    std::string user_id;
    std::string user_email;
    int32_t mmr = 0;
    std::string deck_json;  // the deck as JSON text
    std::string ticket;     // a secret
  };
  struct Game {
    std::string game_id;
    _SF_GAME_MODE game_MODE = _SF_GAME_MODE::Single;
    int32_t mapID = 0;
    std::vector<User> users;
  };
  enum class LOGIN_CHECK { Ok, NoGame, NotParticipant, BadTicket };

  // Reads {"games":[{"game_id","game_mode":"Single"|"VS"|"Coper","map_id","players":[{"user_id",
  // "user_email","rating","deck","ticket"}]}]} and checks it whole, so that nothing it lets
  // through fails later in a battle. False (with the reason in error, naming the game, the player
  // and the field, never a ticket) when the text is not such a document, the games list is empty,
  // a game id repeats, a number is not a number, the map id is not in the map table, a game has a
  // number of players other than its mode needs, a user repeats within a game, a ticket is empty,
  // or a deck does not read as the battle reads it (five orbs and a dragon, each with an id, an
  // element and a skill of the loaded skill table: the skill library must be set up first).
  bool LoadText(const std::string& text, std::string* error = nullptr);
  bool LoadFile(const std::string& path, std::string* error = nullptr);
  // One game in the roster's game shape without tickets, as a game service hands it over, checked
  // as the roster checks each of its games; false with the reason, led by `lead`.
  static bool GameFromText(const std::string& text, Game& out, std::string* error = nullptr,
                           const std::string& lead = "game");

  const Game* Find(const std::string& game_id) const;
  const std::map<std::string, Game>& Games() const { return games_; }
  LOGIN_CHECK Check_Login(const std::string& game_id, const std::string& user_id, const std::string& ticket,
                          const User** user = nullptr) const;

  // The map ids a game may name: the rows of the map page (GameTables/CSV_RES_MAP_INF_PAGE),
  // numbered from 1 in their order. The battle plays every map on the same enemy paths.
  static std::vector<int32_t> MapIDs();
  // Players a game mode needs: 1 single play, 2 versus and co-op.
  static int32_t PlayerCount(_SF_GAME_MODE mode);
  // Equality whose time depends only on the lengths, not on where the texts differ.
  static bool Equal_ConstTime(const std::string& a, const std::string& b);
  static const char* Name(LOGIN_CHECK c);

 private:
  std::map<std::string, Game> games_;
};
