#pragma once
// The battle host's login: a login is checked with the host's game source (a roster file or a
// game service) before anything else happens, and only an accepted login creates its game, once.
// The game's start record takes each participant's user id, rating, e-mail and deck from the
// source's game, under the host number the participant was given; the game starts when its
// mode's players are all in. Until then a participant that leaves frees its place and may log in
// again; a game whose players are not all in within wait_timeout (real time) of its making is
// abandoned. A slow source is asked on the login's own checking threads, never on the network
// thread that carries every game's records.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "battle/SF_LocalTestRunner.h"
#include "battle/SF_Marbix_GameSource.h"
#include "battle/SF_Marbix_Roster.h"

class QV_SN_ConnectBase;
class QV_SFW_Inst;
enum class QV_SN_CLOSE_REASON : uint8_t;

class SF_Marbix_HostLogin {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int32_t WAIT_TIMEOUT_MS = 60000;

  static constexpr int32_t CHECK_THREADS = 4;

  // Where games come from: source when set, else the roster.
  const SF_Marbix_Roster* roster = nullptr;
  SF_Marbix_GameSource* source = nullptr;
  std::chrono::milliseconds wait_timeout{WAIT_TIMEOUT_MS};

  SF_Marbix_HostLogin() = default;
  ~SF_Marbix_HostLogin();
  SF_Marbix_HostLogin(const SF_Marbix_HostLogin&) = delete;
  SF_Marbix_HostLogin& operator=(const SF_Marbix_HostLogin&) = delete;

  // True when the login was accepted; a refused one is logged (never its ticket) and its
  // connection closed with the reason. With a slow source the check is queued and false returned:
  // the outcome follows on a checking thread, where an accepted login marks its connection
  // logged in. A connection that closed while its login was checked gets no place.
  bool LoginUser(QV_SN_ConnectBase* conn);
  // Blocks until no login is queued or being checked.
  void Wait_Checks();
  // Ends the checking threads once the checks under way are done; queued and later logins are
  // refused with "host stopping". Safe to repeat.
  void Stop();
  // A game made here ended its play with this tick-end record (JSON text): told to the source,
  // once per game.
  void Game_End(const std::string& game_id, const std::string& result_json);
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
  struct Check {
    QV_SN_ConnectBase* conn = nullptr;
    std::string game_id, user_id, token;  // the token lives only until the source has checked it
  };

  bool Refuse(QV_SN_ConnectBase* conn, const std::string& why, QV_SN_CLOSE_REASON code);
  // The rest of a login once its source answered; off_thread on a checking thread.
  bool Enter(QV_SN_ConnectBase* conn, const std::string& game_id, const std::string& user_id,
             const SF_Marbix_GameSource::Verdict& verdict, bool off_thread);
  void Check_Loop();

  std::mutex check_mtx_;
  std::condition_variable check_cv_, idle_cv_;
  std::deque<Check> checks_;
  size_t checking_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> check_threads_;

  std::mutex end_mtx_;                             // a leaf: taken under mtx_ and under a game's lock
  std::set<std::string> made_, ended_;             // as created_; ended_: its end was told to the source
  mutable std::mutex mtx_;
  std::set<std::string> created_;                  // a game id is made into a game at most once
  std::set<std::string> abandoned_;                // of created_
  std::map<std::string, Clock::time_point> waiting_;  // made, not seen started: when it was made
};

// The networked game's global (host and headless client): the local-test world data, instances
// that report every tick, and on the host logins going through the host's login.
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
