#pragma once
// The battle host's login: a login is checked against the roster before anything else happens,
// and only an accepted login of a roster game creates that game, once. The game's start record
// takes each participant's user id, rating, e-mail and deck from the roster, under the host
// number the participant was given; the game starts when its mode's players are all in.
#include <cstdint>
#include <mutex>
#include <set>
#include <string>

#include "battle/SF_LocalTestRunner.h"
#include "battle/SF_Marbix_Roster.h"

class QV_SN_ConnectBase;

class SF_Marbix_HostLogin {
 public:
  const SF_Marbix_Roster* roster = nullptr;

  // True when the login was accepted; a refused one is logged (never its ticket) and its
  // connection asked to disconnect.
  bool LoginUser(QV_SN_ConnectBase* conn);
  size_t GamesCreated() const;

 private:
  bool Refuse(QV_SN_ConnectBase* conn, const std::string& why);

  mutable std::mutex mtx_;
  std::set<std::string> created_;  // a game id is made into a game at most once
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
