// The battle host server: plays games for the participants that log in over the relay
// transport, on worker threads. Prints "listening <host>:<port>" once it accepts connections.
//
// With --roster FILE it plays the games of the roster file and ends when every roster game has
// been played or abandoned, printing "host done: N games played, M abandoned" and exiting 0.
// Stopped by SIGINT/SIGTERM it closes its clients with "host stopping", prints "host stopped by a
// signal: ..." and exits 3.
//
// With --backend URL it learns its games from the backend as the matchmaker makes them: every
// login is checked there (the backend checks the user's token; the host keeps none), and each
// game's tick-end record is posted back once, printing "game <id> result posted". It reports its
// relay address and its count of games in play at the start, on every change and at least every
// 5 s. The host key comes from --host-key-file FILE or the environment variable MARBIX_HOST_KEY,
// never from the command line, and is never logged. It runs until SIGINT/SIGTERM, which closes its
// clients with "host stopping" and, being its normal end, exits 0 after "host stopped by a
// signal: ...".
//
// A game whose players are not all in within --wait-timeout real seconds of its first login is
// abandoned; one who left before the start may log in again meanwhile.
//
//   marbix_host (--roster FILE | --backend URL [--host-key-file FILE]) [--host 127.0.0.1] [--port 0]
//               [--time-scale 1] [--digest-dir DIR] [--wait-timeout 60] [--login-timeout 10]
//               [--workers 10] [--tick-timer-ms 10] [--verbose]    (--help lists the options)
// With a digest directory, each game's per-tick state digests go to DIR/<game id>.digest.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "apps/QV_AppOptions.h"
#include "apps/QV_DigestFile.h"
#include "apps/QV_HostBackend.h"
#include "battle/SF_Marbix_HostLogin.h"
#include "battle/SF_Marbix_NetInst.h"
#include "skills/Marbix_Setup.h"
#include "syncframe/QV_SFW_Inst.h"
#include "syncframe/QV_SN_Data.h"
#include "engine/QV_Log.h"
#include "engine/QV_ScaledClock.h"
#include "syncframe/QV_SFW_InstMng.h"
#include "syncframe/QV_SN_RelayHost.h"

namespace {

std::atomic<bool> g_stop{false};
void OnSignal(int) { g_stop = true; }

QV_AppOptions Options() {
  return QV_AppOptions("marbix_host", "(--roster FILE | --backend URL) [options]",
                       {{"--roster", "FILE", "none", "the games to play (this or --backend is required)"},
                        {"--backend", "URL", "none", "learn the games from this backend and post their results"},
                        {"--host-key-file", "FILE", "the environment variable MARBIX_HOST_KEY",
                         "the file holding the host's key for the backend"},
                        {"--host", "ADDR", "127.0.0.1", "the address to listen on"},
                        {"--port", "N", "0: a free one", "the port to listen on"},
                        {"--time-scale", "X", "1", "battle time per real time, above 0, at most 1000"},
                        {"--digest-dir", "DIR", "none", "write each game's per-tick digests to DIR/<game id>.digest"},
                        {"--wait-timeout", "S", "60", "real seconds a game waits for all its players, then it is abandoned"},
                        {"--login-timeout", "S", "10", "real seconds a connection may take to log in, then it is closed"},
                       {"--stall-seconds", "S", "120",
                        "battle seconds without a new object or an input after which a game is ended; 0 never"},
                        {"--workers", "N", "10", "tick workers the games are spread over, from 1 to 256"},
                        {"--tick-timer-ms", "MS", "a tenth of a tick: 10",
                         "period of the tick workers' timers; a due tick waits at most about this long"},
                        {"--verbose", "", "off", "log the battle's info lines"}});
}

size_t LiveGames() {
  size_t n = 0;
  if (!QV_SFW_Global::qv_SFW_InstMng) return 0;
  for (auto& t : QV_SFW_Global::qv_SFW_InstMng->lt_QV_SFW_InstMng_Thread) n += t->Count();
  return n;
}

// Games still being played (an ending one is not).
size_t UnfinishedGames() {
  size_t n = 0;
  if (!QV_SFW_Global::qv_SFW_InstMng) return 0;
  for (auto& t : QV_SFW_Global::qv_SFW_InstMng->lt_QV_SFW_InstMng_Thread)
    for (QV_SFW_Inst* inst : t->ListInst()) n += inst->Get_EndInstReturn() ? 0 : 1;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  QV_AppOptions opts = Options();
  if (!opts.Parse(argc, argv)) return opts.Refuse();
  if (opts.Has("--help")) {
    opts.PrintUsage(stdout);
    return 0;
  }
  const std::string roster_file = opts.Get("--roster"), digest_dir = opts.Get("--digest-dir");
  const std::string host_name = opts.Get("--host", "127.0.0.1");
  std::string host;
  long port = 0, wait_timeout = SF_Marbix_HostLogin::WAIT_TIMEOUT_MS / 1000, stall = QV_SFW_Global::STALL_END_SECONDS;
  long login_timeout = QV_SN_RelayHost::LOGIN_TIMEOUT_MS / 1000;
  long workers = QV_SFW_Global::THREAD_COUNT, tick_timer = QV_SFW_InstMng::Tick_Timer_MS();
  double scale = 1.0;
  const bool verbose = opts.Has("--verbose");
  const std::string backend_url = opts.Get("--backend");
  if (roster_file.empty() == backend_url.empty()) {
    opts.Fail(roster_file.empty() ? "--roster FILE is required, or --backend URL"
                                  : "--roster and --backend exclude each other");
    return opts.Refuse();
  }
  if (!roster_file.empty() && opts.Has("--host-key-file")) {
    opts.Fail("--host-key-file goes with --backend");
    return opts.Refuse();
  }
  // The key: a secret, so from a file or the environment only, and never printed.
  std::string host_key;
  if (!backend_url.empty()) {
    if (opts.Has("--host-key-file")) {
      std::ifstream in(opts.Get("--host-key-file"), std::ios::binary);
      if (!in) {
        opts.Fail("--host-key-file " + opts.Get("--host-key-file") + ": cannot read it");
        return opts.Refuse();
      }
      std::getline(in, host_key);
    } else if (const char* env = std::getenv("MARBIX_HOST_KEY")) {
      host_key = env;
    }
    while (!host_key.empty() && std::isspace(static_cast<unsigned char>(host_key.back()))) host_key.pop_back();
    if (host_key.empty()) {
      opts.Fail("--backend needs the host key: --host-key-file FILE or MARBIX_HOST_KEY");
      return opts.Refuse();
    }
    // It goes into a header line: no control characters (the message does not show it).
    if (std::any_of(host_key.begin(), host_key.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
      opts.Fail("the host key holds a control character");
      return opts.Refuse();
    }
  }
  if (!opts.Integer("--port", 0, 65535, "not a port", port) ||
      !opts.Integer("--wait-timeout", 1, 86400, "not a number of seconds", wait_timeout) ||
      !opts.Integer("--login-timeout", 1, 86400, "not a number of seconds", login_timeout) ||
      !opts.Integer("--stall-seconds", 0, 86400, "not a number of seconds", stall) ||
      !opts.Integer("--workers", 1, 256, "not a number of workers", workers) ||
      !opts.Integer("--tick-timer-ms", 1, 1000, "not a number of milliseconds", tick_timer) ||
      !opts.Scale("--time-scale", 1000, scale) ||
      !opts.Resolve("--host", host_name, host))
    return opts.Refuse();

  QV_Log::SetSink([](QV_LogLevel level, std::string_view text) {
    std::cerr << (level == QV_LogLevel::Error ? "[host error] " : "[host] ") << text << "\n";
  });
  SF_LocalTest_Global::log_info = verbose;

  QV_SFW_Global::STALL_END_SECONDS = static_cast<int32_t>(stall);
  QV_SFW_Global::THREAD_COUNT = static_cast<int32_t>(workers);
  QV_SFW_InstMng::TICK_TIMER_MS = static_cast<int32_t>(tick_timer);
  QV_ScaledClock clock(static_cast<int64_t>(scale * 1000.0 + 0.5));
  QV_ScopedClock scoped(clock);

  Marbix_Setup::Host();
  // The decks (a roster's, a backend's game's) are checked against the skill table that the
  // set-up loads.
  SF_Marbix_Roster roster;
  std::string err;
  if (!roster_file.empty() && !roster.LoadFile(roster_file, &err)) {
    std::fprintf(stderr, "%s\n", err.c_str());
    return 2;
  }
  std::mutex out_mtx;
  QV_HostBackend backend(backend_url, host_key);
  host_key.assign(host_key.size(), '\0');
  backend.dlg_Print = [&](const std::string& line) {
    std::lock_guard<std::mutex> lock(out_mtx);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  };
  SF_Marbix_HostLogin login;
  login.roster = &roster;
  if (!backend_url.empty()) login.source = &backend;
  login.wait_timeout = std::chrono::seconds(wait_timeout);
  SF_Marbix_Host_Global::hostLogin = &login;
  std::mutex digest_mtx;
  std::map<std::string, std::map<int32_t, uint64_t>> digests;  // by game id
  if (!digest_dir.empty()) {
    SF_MarbixLogicFrame_Net::dlg_OnTickEnd = [&](QV_SFW_Inst* inst, int32_t tick) {
      const std::string id = inst->qv_SN_Data_InstInit ? inst->qv_SN_Data_InstInit->GamePlayGUID : std::string();
      const uint64_t d = QV_DigestFile::Of(inst);
      std::lock_guard<std::mutex> lock(digest_mtx);
      digests[id][tick] = d;
    };
  }
  QV_SFW_Global::g->Server_Init();

  QV_SN_RelayHost relay;
  relay.dlg_OnDisConnect = &SF_Marbix_HostLogin::Leave_BeforeStart;
  relay.login_timeout = std::chrono::seconds(login_timeout);
  if (!relay.Start(host, static_cast<uint16_t>(port))) {
    std::fprintf(stderr, "cannot listen on %s:%ld\n", host.c_str(), port);
    return 1;
  }
  const std::string relay_addr = (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" +
                                 std::to_string(relay.Port());
  {
    std::lock_guard<std::mutex> lock(out_mtx);
    std::printf("listening %s:%u\n", host.c_str(), static_cast<unsigned>(relay.Port()));
    std::fflush(stdout);
  }
  if (!backend_url.empty()) backend.Start(relay_addr, &UnfinishedGames);

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // On a roster, done when every roster game was made and none is still held by a worker; on a
  // backend, only a signal ends it.
  while (!g_stop) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    login.Abandon_Waiting();
    if (backend_url.empty() && login.GamesCreated() == roster.Games().size() && LiveGames() == 0) break;
  }
  const bool stopped = g_stop;
  // Counted before the clients go: their leaving ends the games they were in.
  const size_t unfinished = stopped ? UnfinishedGames() : 0;
  // Stopped, the clients are told why; else they take the last records and leave first. Either
  // way for at most 5 s.
  if (stopped) relay.CloseAll(QV_SN_CLOSE_REASON::HostStopping);
  for (int i = 0; i < 250 && relay.ConnectionCount() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  login.Stop();  // logins still being checked are answered before the transport goes
  relay.Stop();
  QV_SFW_Global::qv_SFW_InstMng->Stop();
  SF_Marbix_Host_Global::hostLogin = nullptr;
  backend.Stop();  // the results of games that ended meanwhile are still posted
  SF_MarbixLogicFrame_Net::dlg_OnTickEnd = nullptr;
  for (const auto& [id, by_tick] : digests) {
    // Only game ids the host made reach here, but a file name takes nothing that could leave the folder.
    std::string name = id;
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
    QV_DigestFile::Write(digest_dir + "/" + name + ".digest", by_tick);
  }
  // Made games are played, abandoned (never played) or, when stopped, unfinished.
  const size_t abandoned = login.GamesAbandoned();
  const size_t played = login.GamesCreated() - std::min(login.GamesCreated(), abandoned + unfinished);
  if (stopped) {
    std::printf("host stopped by a signal: %zu games played, %zu abandoned, %zu unfinished\n", played, abandoned,
                unfinished);
    return backend_url.empty() ? 3 : 0;
  }
  std::printf("host done: %zu games played, %zu abandoned\n", played, abandoned);
  return 0;
}
