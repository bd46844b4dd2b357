#pragma once
// Where the battle host learns its games. The host's login asks its source about every login
// (game id, user id, token) and gets either the whole game, with the participant among its
// players, or the reason for a refusal; and tells the source once when a game it made was played
// to its end. A roster file is one source; a game service reached over the network is another,
// made by the program that runs the host.
#include <cstdint>
#include <string>

#include "battle/SF_Marbix_Roster.h"

enum class QV_SN_CLOSE_REASON : uint8_t;

class SF_Marbix_GameSource {
 public:
  struct Verdict {
    bool ok = false;
    SF_Marbix_Roster::Game game;  // when ok: the whole game; the token checked is never kept
    std::string why;              // when refused: for the log line, never holding a token
    QV_SN_CLOSE_REASON code{};    // when refused: what the connection is closed with
  };

  virtual ~SF_Marbix_GameSource() = default;
  // The login's game, or why not. A game handed over must have been checked as a roster game is.
  virtual Verdict Check_Login(const std::string& game_id, const std::string& user_id, const std::string& token) = 0;
  // True when a check may take long (a network call): the host asks off its network thread, so
  // that the other games' records keep flowing meanwhile.
  virtual bool Slow() const { return false; }
  // A game the host made ended its play: the game's tick-end record (JSON text). Called once per
  // game, on the game's worker with the game's lock held: it must not block.
  virtual void OnGameEnd(const std::string& game_id, const std::string& result_json) {
    (void)game_id;
    (void)result_json;
  }

  static Verdict Refused(std::string why, QV_SN_CLOSE_REASON code);
};

// The games of a roster file: a login of a listed participant with its ticket.
class SF_Marbix_RosterSource : public SF_Marbix_GameSource {
 public:
  const SF_Marbix_Roster* roster = nullptr;

  Verdict Check_Login(const std::string& game_id, const std::string& user_id, const std::string& token) override;
};
