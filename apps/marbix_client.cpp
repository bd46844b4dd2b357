// The headless battle client: logs in to a host as one roster participant, steps its game on
// fixed steps of the clock, and plays from a scripted input file or with the automatic player.
// Prints a progress line at each new wave and every half minute of battle, the result (the raw
// result JSON, which holds e-mail addresses, only with --verbose) and a last line with the tick
// reached and the rollbacks made; can write its per-tick state digests to a file. Exits 0 after
// a battle that ended, 1 when the connection failed or was lost or the battle did not end within
// --max-seconds, 2 on bad arguments, 3 when the host refused the login (or closed the connection
// before the battle's start record came: "login refused: <reason>"), 4 when the host closed it
// later ("closed by the host: <reason>").
//
//   marbix_client --connect HOST:PORT --game ID --user ID [--ticket-env NAME] [--auto]
//                 [--auto-max-orbs N] [--script FILE] [--digest-file FILE] [--time-scale X] [--delay MIN-MAX]
//                 [--max-seconds N] [--quiet] [--verbose]
// The login ticket is read from the environment variable NAME (default MARBIX_TICKET), never from
// the command line, where other users of the machine could read it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/QV_AppOptions.h"
#include "apps/QV_DigestFile.h"
#include "battle/QV_SFW_Inst_Marbix.h"
#include "battle/SF_AutoPlayer.h"
#include "battle/SF_Marbix_HostLogin.h"
#include "battle/SF_Marbix_NetInst.h"
#include "skills/Marbix_Setup.h"
#include "battle/SF_Marbix_PlayResult.h"
#include "battle/SF_Marbix_Records.h"
#include "battle/SF_MarbixLogicFrame.h"
#include "battle/SF_Marbix_RelayClient.h"
#include "battle/SF_PlayerStage.h"
#include "battle/SF_UserInput.h"
#include "battle/SF_WaveInfo.h"
#include "engine/QV_Log.h"
#include "engine/QV_ScaledClock.h"
#include "syncframe/QV_SF_TickMng.h"
#include "syncframe/QV_SFW_Inst.h"

using G = QV_SFW_Global;

namespace {

struct ScriptLine {
  int32_t tick = 0;
  std::string kind;
  int32_t a = 0, b = -1;
};

QV_AppOptions Options() {
  return QV_AppOptions(
      "marbix_client", "--connect HOST:PORT --game ID --user ID [options]",
      {{"--connect", "HOST:PORT", "required", "the host to log in to"},
       {"--game", "ID", "required", "the roster game to play"},
       {"--user", "ID", "required", "the roster participant to play as"},
       {"--ticket-env", "NAME", "MARBIX_TICKET", "the environment variable that holds the login ticket"},
       {"--auto", "", "off", "play with the automatic player"},
       {"--auto-max-orbs", "N", "16", "the automatic player summons while fewer orbs stand on its board (1-16)"},
       {"--script", "FILE", "none", "play the inputs of FILE: lines TICK summon|upgrade SLOT|drag ORB [ONTO]|giveup"},
       {"--digest-file", "FILE", "none", "write the per-tick state digests to FILE"},
       {"--time-scale", "X", "1", "battle time per real time, above 0, at most 1000"},
       {"--delay", "MIN-MAX", "none", "deliver every message MIN to MAX ms late"},
       {"--max-seconds", "N", "1800", "give up after N seconds of battle time"},
       {"--quiet", "", "off", "no progress lines"},
       {"--verbose", "", "off", "also print the raw result JSON (it holds the players' e-mail addresses)"}});
}

// "tick kind [a [b]]" per line; kinds: summon, upgrade SLOT, drag ORB [ONTO], giveup. '#' starts a comment.
bool LoadScript(const std::string& path, std::vector<ScriptLine>& out) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (auto h = line.find('#'); h != std::string::npos) line.resize(h);
    std::istringstream ss(line);
    ScriptLine s;
    if (!(ss >> s.tick >> s.kind)) continue;
    ss >> s.a >> s.b;
    out.push_back(s);
  }
  return true;
}

std::unique_ptr<QV_SF_UserIOBaseData> MakeInput(const ScriptLine& s) {
  if (s.kind == "summon") return std::make_unique<SF_UserInput_SummonOrb>();
  if (s.kind == "upgrade") {
    auto u = std::make_unique<SF_UserInput_EqSlotUpgrade>();
    u->clickSlot_Index = s.a;
    return u;
  }
  if (s.kind == "drag") {
    auto d = std::make_unique<SF_UserInput_OrbDragEnd>();
    d->instID_orb = s.a;
    d->instID_orb_slot = s.b;
    return d;
  }
  if (s.kind == "giveup") return std::make_unique<SF_UserInput_GiveUp>();
  return nullptr;
}

// Battle ticks between two progress lines when no new wave begins.
constexpr int32_t kProgressTicks = 300;

// The command line, checked, with the ticket and the script it names.
struct Settings {
  std::string connect, game, user, ticket, digest_file;
  double scale = 1.0;
  long max_seconds = 1800;
  int32_t auto_max_orbs = SF_AutoPlayer::SEAT_COUNT;  // the automatic player summons while fewer stand
  bool autoplay = false, quiet = false, verbose = false;
  QV_RelayDelay delay;
  std::vector<ScriptLine> script;
};

// -1 to go on; else the exit code (0 after --help).
int ReadSettings(int argc, char** argv, Settings& s) {
  QV_AppOptions opts = Options();
  if (!opts.Parse(argc, argv)) return opts.Refuse();
  if (opts.Has("--help")) {
    opts.PrintUsage(stdout);
    std::printf("exit codes: 0 battle ended, 1 cannot connect, connection lost or no end within --max-seconds,\n"
                "  2 bad arguments, 3 login refused (\"login refused: <reason>\"), 4 closed by the host during the battle\n");
    return 0;
  }
  s.connect = opts.Get("--connect"), s.game = opts.Get("--game"), s.user = opts.Get("--user");
  const std::string ticket_env = opts.Get("--ticket-env", "MARBIX_TICKET"), script_file = opts.Get("--script");
  s.digest_file = opts.Get("--digest-file");
  long max_orbs = SF_AutoPlayer::SEAT_COUNT;
  s.autoplay = opts.Has("--auto"), s.quiet = opts.Has("--quiet"), s.verbose = opts.Has("--verbose");
  for (const char* required : {"--connect", "--game", "--user"})
    if (opts.Get(required).empty()) {
      opts.Fail(std::string(required) + " is required");
      return opts.Refuse();
    }
  // The address is checked here, once: the transport would refuse it again on every attempt.
  const std::string& connect = s.connect;
  const size_t colon = connect.rfind(':');
  const std::string connect_host = colon == std::string::npos ? connect : connect.substr(0, colon);
  std::string numeric;
  long connect_port = 0;
  if (colon == std::string::npos || colon + 1 == connect.size()) {
    opts.Fail("--connect " + connect + ": no port (HOST:PORT)");
    return opts.Refuse();
  }
  if (connect_host.empty()) {
    opts.Fail("--connect " + connect + ": no host (HOST:PORT)");
    return opts.Refuse();
  }
  if (!opts.Integer("--connect", connect.substr(colon + 1), 1, 65535, "not a port", connect_port)) {
    opts.Fail("--connect " + connect + ": not a port (1-65535)");
    return opts.Refuse();
  }
  if (!opts.Integer("--max-seconds", 1, 86400 * 365, "not a number of seconds", s.max_seconds) ||
      !opts.Integer("--auto-max-orbs", 1, SF_AutoPlayer::SEAT_COUNT, "not a number of orbs", max_orbs) ||
      !opts.Scale("--time-scale", 1000, s.scale) || !opts.Range("--delay", s.delay.min_ms, s.delay.max_ms) ||
      !opts.Resolve("--connect", connect_host, numeric))
    return opts.Refuse();
  s.auto_max_orbs = static_cast<int32_t>(max_orbs);

  const char* ticket = std::getenv(ticket_env.c_str());
  if (!ticket || !*ticket) {
    std::fprintf(stderr, "no login ticket in the environment variable %s\n", ticket_env.c_str());
    return 2;
  }
  s.ticket = ticket;
  if (!script_file.empty() && !LoadScript(script_file, s.script)) {
    std::fprintf(stderr, "cannot read the script %s\n", script_file.c_str());
    return 2;
  }
  return -1;
}

// One participant's battle on the scaled clock: the client role, its connection, the steps of
// the battle with the script and the automatic player, and the lines printed about it.
class BattleClient {
 public:
  explicit BattleClient(const Settings& s)
      : s_(s), clock_(static_cast<int64_t>(s.scale * 1000.0 + 0.5)), scoped_(clock_), player_(s.auto_max_orbs) {
    QV_Log::SetSink([user = s_.user](QV_LogLevel level, const std::string& text) {
      if (level == QV_LogLevel::Error) std::cerr << "[" << user << " error] " << text << "\n";
      else std::cerr << "[" << user << "] " << text << "\n";
    });
    if (s_.delay.max_ms > 0) QV_RelayPeer::SetDelay(s_.delay);
    Marbix_Setup::Client();
    conn_ = SF_Marbix_RelayClient::connect_Relay_Client;
    QV_SN_Connect_Relay_Client::dlg_LoginInf = [this] {
      return QV_SN_Connect_Relay_Client::LoginInf{s_.user, s_.ticket, s_.game, "", nullptr};
    };
    // Retries 2 s (of the scaled clock) after a failed attempt.
    QV_SN_Connect_Relay_Client::dlg_Schedule_ReConnect = [this](QV_SN_Connect_Relay_Client*) {
      retry_at_ = clock_.Ticks() + 2 * QV_Clock::TICKS_PER_SEC;
    };
    QV_SN_Connect_Relay_Client::dlg_Open_PanelPopup_Error = [this] { failed_ = true; };
  }

  // Makes the instance and starts the connection; false when no instance can be made.
  bool Connect() {
    inst_ = G::g->Client_Create_Inst();
    if (!inst_) return false;
    G::g->Client_Start_ConnectBase(conn_, s_.connect);
    return true;
  }

  // Steps the battle until all its ticks are played: 0, or the exit code of a failure.
  int Play() {
    const int64_t step_ticks = QV_Clock::TICKS_PER_MS * 10;
    int64_t last = clock_.Ticks();
    const int64_t deadline = last + s_.max_seconds * QV_Clock::TICKS_PER_SEC;
    for (bool ended = false; !ended;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      const int64_t now = clock_.Ticks();
      if (now > deadline) {
        std::fprintf(stderr, "[%s error] the battle did not end in time\n", s_.user.c_str());
        return 1;
      }
      if (const int code = Poll_Connection(now); code >= 0) return code;
      if (now - last < step_ticks) continue;
      // Fixed steps of at most one tick, so every tick's digest is seen.
      int32_t ms = static_cast<int32_t>((now - last) / QV_Clock::TICKS_PER_MS);
      if (ms > G::ONE_TICK_MS) ms = G::ONE_TICK_MS;
      last += static_cast<int64_t>(ms) * QV_Clock::TICKS_PER_MS;
      const int32_t before = inst_->Tick;
      inst_->UpdateFrameTime(ms);
      auto* marbix = dynamic_cast<QV_SFW_Inst_Marbix*>(inst_);
      SF_MarbixLogicFrame* logic = marbix ? marbix->logic : nullptr;
      if (logic && inst_->tickPlay && inst_->Tick != before) On_NewTick(*logic, inst_->Tick);
      // Looked at after a step only.
      ended = inst_->qv_SF_TickBuffering->recv_endTick && inst_->Check_AllTickPlayEnd();
    }
    return 0;
  }

  // The result lines, the digest file and the last line.
  void Print_Summary() const {
    const std::string& user = s_.user;
    const std::string json_text = inst_->qv_SN_Data_Inst_Tick_End ? inst_->qv_SN_Data_Inst_Tick_End->json_text : "";
    if (s_.verbose) std::printf("[%s] result %s\n", user.c_str(), json_text.c_str());
    auto* init = dynamic_cast<QV_SN_Data_InstInit_Marbix*>(inst_->qv_SN_Data_InstInit.get());
    const _SF_GAME_MODE mode = init ? init->game_MODE : _SF_GAME_MODE::VS;
    const SF_Marbix_PlayResult r = SF_Marbix_PlayResult::Read(json_text, user, mode);
    if (r.read_ok) {
      static const char* const marks[] = {"", "", "win", "draw", "loss"};
      std::printf("[%s] winner %s, waves %d%s%s\n", user.c_str(),
                  r.winner.empty() || r.winner == "no_win_user_id" ? "none (draw)" : r.winner.c_str(),
                  r.counts.at("WAVE_COUNT"), r.win_lose >= SF_Marbix_PlayResult::WIN_LOSE::Win ? ", own result " : "",
                  marks[static_cast<int>(r.win_lose)]);
      if (init)
        for (const auto& inf : init->lt_SF_User_Game_Inf) {
          const auto c = SF_Marbix_PlayResult::PlayerCounts(json_text, inf->user_id);
          std::printf("[%s]   %s: cost used %d, damage %d, kills %d, summons %d\n", user.c_str(),
                      inf->user_id.c_str(), c.at("USE_COST"), c.at("DAMAGE"), c.at("KILL_ENEMY_COUNT"),
                      c.at("SUMMON_ORB"));
        }
    }
    std::fflush(stdout);
    if (!s_.digest_file.empty()) {
      digests_.Write(s_.digest_file);
      std::printf("[%s] digests of %zu ticks written to %s\n", user.c_str(), digests_.ByTick().size(),
                  s_.digest_file.c_str());
    }
    std::printf("[%s] battle ended at tick %d, rollbacks %d\n", user.c_str(), inst_->Tick, inst_->RollBackCount());
    std::fflush(stdout);
  }

  void Disconnect() {
    conn_->TryDisconnect();
    SF_Marbix_RelayClient::Update();
  }

 private:
  // Retries, the relay's pump and what became of the connection: -1 to go on, else the exit code.
  int Poll_Connection(int64_t now) {
    if (retry_at_ >= 0 && now >= retry_at_) {
      retry_at_ = -1;
      conn_->TryReConnect();
    }
    SF_Marbix_RelayClient::Update();
    const bool end_received = inst_->qv_SF_TickBuffering->recv_endTick;
    // A close with a reason: before the start record a refusal of the login (or of the wait for
    // the game), after it the end of a battle the host gave up.
    if (conn_->ClosedByHost() && !end_received) {
      const bool started = inst_->qv_SN_Data_InstInit && !inst_->qv_SN_Data_InstInit->lt_host_num.empty();
      std::fprintf(stderr, "[%s error] %s: %s\n", s_.user.c_str(), started ? "closed by the host" : "login refused",
                   conn_->CloseReason_Text());
      return started ? 4 : 3;
    }
    // Once the tick end has arrived the host has nothing more to send: the ticks already received
    // are played to the end without it.
    if (conn_->Lost() && !end_received) {
      std::fprintf(stderr, "[%s error] connection lost\n", s_.user.c_str());
      return 1;
    }
    if (failed_ && !conn_->Lost()) {
      std::fprintf(stderr, "[%s error] cannot connect\n", s_.user.c_str());
      return 1;
    }
    return -1;
  }

  // A tick played for the first time: the script's inputs due, the automatic player's, and a
  // progress line when a new wave begins and every half minute of battle (a replay after a
  // rollback repeats nothing).
  void On_NewTick(SF_MarbixLogicFrame& logic, int32_t t) {
    auto send = [this](std::unique_ptr<QV_SF_UserIOBaseData> in) { inst_->qv_SF_UserIO->Send_InputData(std::move(in)); };
    while (next_script_ < s_.script.size() && s_.script[next_script_].tick <= t)
      if (auto in = MakeInput(s_.script[next_script_++])) send(std::move(in));
    SF_PlayerStage* self = logic.Find_Player_Self(true);
    if (s_.autoplay) player_.Play(self, t, send);
    const int32_t wave = logic.waveInfo ? logic.waveInfo->GetCurLevel() : 0;
    if (s_.quiet || !(wave > last_wave_ || t >= last_progress_ + kProgressTicks)) return;
    last_wave_ = std::max(last_wave_, wave);
    last_progress_ = t;
    SF_PlayerStage* other = logic.Find_Player_Self(false);
    std::printf("[%s] tick %d wave %d | self life %d cost %d | other life %d cost %d\n", s_.user.c_str(), t, wave,
                self ? self->life_cur : 0, self ? self->cost_cur : 0, other ? other->life_cur : 0,
                other ? other->cost_cur : 0);
    std::fflush(stdout);
  }

  const Settings& s_;
  QV_ScaledClock clock_;
  QV_ScopedClock scoped_;
  SF_AutoPlayer player_;
  QV_SN_Connect_Relay_Client* conn_ = nullptr;
  QV_SFW_Inst* inst_ = nullptr;
  int64_t retry_at_ = -1;
  bool failed_ = false;
  QV_DigestRecorder digests_;  // what stays of a replayed tick is the tick as finally played
  size_t next_script_ = 0;
  int32_t last_progress_ = -kProgressTicks, last_wave_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (const int code = ReadSettings(argc, argv, settings); code >= 0) return code;
  BattleClient client(settings);
  if (!client.Connect()) return 1;
  if (const int code = client.Play(); code != 0) return code;
  client.Print_Summary();
  client.Disconnect();
  return 0;
}
