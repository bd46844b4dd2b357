#pragma once
// The battle host's login: a login is checked against the roster before anything else happens,
// and only an accepted login of a roster game creates that game, once. The game's start record
// takes each participant's user id, rating, e-mail and deck from the roster, under the host
// number the participant was given; the game starts when its mode's players are all in. Until
// then a participant that leaves frees its place and may log in again; a game whose players are
// not all in within wait_timeout (real time) of its making is abandoned.
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "battle/SF_LocalTestRunner.h"
#include "battle/SF_Marbix_Roster.h"

class QV_SN_ConnectBase;
class QV_SFW_Inst;
enum class QV_SN_CLOSE_REASON : uint8_t;

class SF_Marbix_HostLogin {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int32_t WAIT_TIMEOUT_MS = 60000;

  const SF_Marbix_Roster* roster = nullptr;
  std::chrono::milliseconds wait_timeout{WAIT_TIMEOUT_MS};

  // True when the login was accepted; a refused one is logged (never its ticket) and its
  // connection closed with the reason.
  bool LoginUser(QV_SN_ConnectBase* conn);
  // A bound connection's peer left (the game's lock held). Before the game's start the
  // participant's player and record go and true is returned: the game waits on. After the start
  // false: the game's own disconnect rules apply.
  static bool Leave_BeforeStart(QV_SN_ConnectBase* conn, QV_SFW_Inst* inst);
  // Ends the games made longer than wait_timeout before now that have not started: their players
  // are closed with "game abandoned". How many were abandoned by this call.
  size_t Abandon_Waiting(Clock::time_point now = Clock::now());
  size_t GamesCreated() const;
  size_t GamesAbandoned() const;

 private:
  bool Refuse(QV_SN_ConnectBase* conn, const std::string& why, QV_SN_CLOSE_REASON code);

  mutable std::mutex mtx_;
  std::set<std::string> created_;                  // a game id is made into a game at most once
  std::set<std::string> abandoned_;                // of created_
  std::map<std::string, Clock::time_point> waiting_;  // made, not seen started: when it was made
};

// The networked game's global (host and headless client): the local-test world data, instances
// that report every tick, and on the host logins going through the roster.
class SF_Marbix_Host_Global : public SF_LocalTest_Global {
 public:
  static inline SF_Marbix_HostLogin* hostLogin = nullptr;

  std::unique_ptr<QV_SC_ClassFactory> OnAlloc_ClassFactory_Base() override;
  void LoginUser(QV_SN_ConnectBase* connectBase) override;

  // Makes this the process's global (once), which loads the tick-world tables. A battle also
  // needs the skill library and the balance document after it: Marbix_Setup::Host() and
  // Marbix_Setup::Client() set up all of it in order.
  static void Ensure();
};
