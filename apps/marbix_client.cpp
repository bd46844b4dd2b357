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
#include "battle/QV_SFW_Inst_Marbix.h"
#include "battle/SF_Marbix_HostLogin.h"
#include "battle/SF_Marbix_NetInst.h"
#include "skills/Marbix_Setup.h"
#include "battle/SF_Marbix_PlayResult.h"
#include "battle/SF_Marbix_Records.h"
#include "battle/SF_MarbixLogicFrame.h"
#include "battle/SF_Marbix_RelayClient.h"
#include "battle/SF_Area_SlotSet.h"
#include "battle/SF_PlayerStage.h"
#include "battle/SF_Unit_Guard.h"
#include "battle/SF_UserInput.h"
#include "battle/SF_WaveInfo.h"
#include "data/CSV_Kestrow.h"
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

constexpr int32_t kSeats = 16;  // the 4 x 4 board
// Battle ticks between two progress lines when no new wave begins.
constexpr int32_t kProgressTicks = 300;

// The automatic player's merge: the first two orbs of the own board, in seat order, with the same
// element and fusion level are dragged one onto the other, as a touch would: drag start, then the
// drop on the target. A pair once dropped is not tried again for ten seconds of battle: a skill
// can refuse a merge, and the player must go on summoning and upgrading. False when no pair is
// to be tried.
class AutoMerger {
 public:
  bool Try(SF_PlayerStage& self, QV_SFW_Inst& inst, int32_t tick) {
    if (!self.slotSet) return false;
    const std::vector<SF_Unit_Guard*> orbs = self.slotSet->Get_AllOrb(-1);
    for (size_t i = 0; i < orbs.size(); ++i)
      for (size_t j = i + 1; j < orbs.size(); ++j) {
        if (!orbs[i] || !orbs[j] || !orbs[i]->Check_EqOrb(orbs[j], true)) continue;
        const std::pair<int32_t, int32_t> pair{orbs[j]->localID, orbs[i]->localID};
        auto it = tried_.find(pair);
        if (it != tried_.end() && tick - it->second < kRetryTicks) continue;
        tried_[pair] = tick;
        auto start = std::make_unique<SF_UserInput_OrbDragStart>();
        start->instID_orb = pair.first;
        inst.qv_SF_UserIO->Send_InputData(std::move(start));
        auto end = std::make_unique<SF_UserInput_OrbDragEnd>();
        end->instID_orb = pair.first;
        end->instID_orb_slot = pair.second;
        inst.qv_SF_UserIO->Send_InputData(std::move(end));
        return true;
      }
    return false;
  }

 private:
  static constexpr int32_t kRetryTicks = 100;
  std::map<std::pair<int32_t, int32_t>, int32_t> tried_;  // (dragged, target) local ids -> tick of the drop
};

// The first deck position from `from` on, cycling, whose next upgrade the cost in hand pays; -1
// when none. Reads tables and the stage only: the automatic player never draws from the battle's
// random source.
int32_t AffordableUpgrade(const SF_PlayerStage& self, int32_t from) {
  if (!self.marbix_User_Game_Inf) return -1;
  const std::vector<Item_have_orb_tbl*>& deck = self.marbix_User_Game_Inf->inst_eq_have_orb;
  const int32_t n = static_cast<int32_t>(deck.size());
  for (int32_t k = 0; k < n; ++k) {
    const int32_t idx = (from + k) % n;
    const Item_have_orb_tbl* rec = deck[static_cast<size_t>(idx)];
    if (!rec) continue;
    const CSV_orb_upgrade* row = CSV_Kestrow::Find_CSV_orb_upgrade(rec->game_upgrade + 1);
    if (row && self.Get_Cost() >= row->cost) return idx;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  QV_AppOptions opts = Options();
  if (!opts.Parse(argc, argv)) return opts.Refuse();
  if (opts.Has("--help")) {
    opts.PrintUsage(stdout);
    std::printf("exit codes: 0 battle ended, 1 cannot connect, connection lost or no end within --max-seconds,\n"
                "  2 bad arguments, 3 login refused (\"login refused: <reason>\"), 4 closed by the host during the battle\n");
    return 0;
  }
  const std::string connect = opts.Get("--connect"), game = opts.Get("--game"), user = opts.Get("--user");
  const std::string ticket_env = opts.Get("--ticket-env", "MARBIX_TICKET"), script_file = opts.Get("--script");
  const std::string digest_file = opts.Get("--digest-file");
  double scale = 1.0;
  long max_seconds = 1800, max_orbs = kSeats;
  const bool autoplay = opts.Has("--auto"), quiet = opts.Has("--quiet"), verbose = opts.Has("--verbose");
  QV_RelayDelay delay;
  for (const char* required : {"--connect", "--game", "--user"})
    if (opts.Get(required).empty()) {
      opts.Fail(std::string(required) + " is required");
      return opts.Refuse();
    }
  // The address is checked here, once: the transport would refuse it again on every attempt.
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
  if (!opts.Integer("--max-seconds", 1, 86400 * 365, "not a number of seconds", max_seconds) ||
      !opts.Integer("--auto-max-orbs", 1, kSeats, "not a number of orbs", max_orbs) ||
      !opts.Scale("--time-scale", 1000, scale) || !opts.Range("--delay", delay.min_ms, delay.max_ms) ||
      !opts.Resolve("--connect", connect_host, numeric))
    return opts.Refuse();
  const int32_t auto_max_orbs = static_cast<int32_t>(max_orbs);  // the automatic player summons while fewer stand

  const char* ticket = std::getenv(ticket_env.c_str());
  if (!ticket || !*ticket) {
    std::fprintf(stderr, "no login ticket in the environment variable %s\n", ticket_env.c_str());
    return 2;
  }
  std::vector<ScriptLine> script;
  if (!script_file.empty() && !LoadScript(script_file, script)) {
    std::fprintf(stderr, "cannot read the script %s\n", script_file.c_str());
    return 2;
  }

  QV_Log::SetSink([user](QV_LogLevel level, const std::string& text) {
    if (level == QV_LogLevel::Error) std::cerr << "[" << user << " error] " << text << "\n";
    else std::cerr << "[" << user << "] " << text << "\n";
  });
  QV_ScaledClock clock(static_cast<int64_t>(scale * 1000.0 + 0.5));
  QV_ScopedClock scoped(clock);
  if (delay.max_ms > 0) QV_RelayPeer::SetDelay(delay);

  Marbix_Setup::Client();
  QV_SN_Connect_Relay_Client* conn = SF_Marbix_RelayClient::connect_Relay_Client;
  const std::string ticket_s = ticket;
  QV_SN_Connect_Relay_Client::dlg_LoginInf = [&] {
    return QV_SN_Connect_Relay_Client::LoginInf{user, ticket_s, game, "", nullptr};
  };
  // Retries 2 s (of the scaled clock) after a failed attempt.
  int64_t retry_at = -1;
  QV_SN_Connect_Relay_Client::dlg_Schedule_ReConnect = [&](QV_SN_Connect_Relay_Client*) {
    retry_at = clock.Ticks() + 2 * QV_Clock::TICKS_PER_SEC;
  };
  bool failed = false;
  QV_SN_Connect_Relay_Client::dlg_Open_PanelPopup_Error = [&] { failed = true; };

  QV_SFW_Inst* inst = G::g->Client_Create_Inst();
  if (!inst) return 1;
  G::g->Client_Start_ConnectBase(conn, connect);

  // A replayed tick overwrites its digest: what stays is the tick as finally played.
  std::map<int32_t, uint64_t> digests;
  SF_MarbixLogicFrame_Net::dlg_OnTickEnd = [&](QV_SFW_Inst* in, int32_t tick) {
    digests[tick] = in->Digest(QV_Digest::Scope::Shared);
  };
  size_t next_script = 0;
  AutoMerger merger;
  bool last_was_merge = false;
  int32_t last_auto_tick = -1000, last_progress = -kProgressTicks, last_wave = 0, upgrade_slot = 0;
  const int64_t step_ticks = QV_Clock::TICKS_PER_MS * 10;
  int64_t last = clock.Ticks();
  const int64_t deadline = last + max_seconds * QV_Clock::TICKS_PER_SEC;
  bool ended = false;
  while (!ended) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const int64_t now = clock.Ticks();
    if (now > deadline) {
      std::fprintf(stderr, "[%s error] the battle did not end in time\n", user.c_str());
      return 1;
    }
    if (retry_at >= 0 && now >= retry_at) {
      retry_at = -1;
      conn->TryReConnect();
    }
    SF_Marbix_RelayClient::Update();
    // A close with a reason: before the start record a refusal of the login (or of the wait for
    // the game), after it the end of a battle the host gave up.
    if (conn->ClosedByHost() && !inst->qv_SF_TickBuffering->recv_endTick) {
      const bool started = inst->qv_SN_Data_InstInit && !inst->qv_SN_Data_InstInit->lt_host_num.empty();
      std::fprintf(stderr, "[%s error] %s: %s\n", user.c_str(), started ? "closed by the host" : "login refused",
                   conn->CloseReason_Text());
      return started ? 4 : 3;
    }
    // Once the tick end has arrived the host has nothing more to send: the ticks already received
    // are played to the end without it.
    if (conn->Lost() && !inst->qv_SF_TickBuffering->recv_endTick) {
      std::fprintf(stderr, "[%s error] connection lost\n", user.c_str());
      return 1;
    }
    if (failed && !conn->Lost()) {
      std::fprintf(stderr, "[%s error] cannot connect\n", user.c_str());
      return 1;
    }
    if (now - last < step_ticks) continue;
    // Fixed steps of at most one tick, so every tick's digest is seen.
    int32_t ms = static_cast<int32_t>((now - last) / QV_Clock::TICKS_PER_MS);
    if (ms > G::ONE_TICK_MS) ms = G::ONE_TICK_MS;
    last += static_cast<int64_t>(ms) * QV_Clock::TICKS_PER_MS;
    const int32_t before = inst->Tick;
    inst->UpdateFrameTime(ms);
    auto* marbix = dynamic_cast<QV_SFW_Inst_Marbix*>(inst);
    SF_MarbixLogicFrame* logic = marbix ? marbix->logic : nullptr;

    if (logic && inst->tickPlay && inst->Tick != before) {
      const int32_t t = inst->Tick;
      while (next_script < script.size() && script[next_script].tick <= t)
        if (auto in = MakeInput(script[next_script++])) inst->qv_SF_UserIO->Send_InputData(std::move(in));
      SF_PlayerStage* self = logic->Find_Player_Self(true);
      if (autoplay && self && t - last_auto_tick >= 5) {
        // Merge first, but never twice in a row while a summon is possible: a skill may refuse a
        // merge, and the board must still grow.
        const bool can_summon = self->Get_Cost() >= self->Cur_NeedCost() && self->slotSet &&
                                self->slotSet->Get_AllOrb(-1).size() < static_cast<size_t>(auto_max_orbs);
        bool moved = false;
        if (!(last_was_merge && can_summon) && merger.Try(*self, *inst, t)) {
          moved = last_was_merge = true;
        } else if (can_summon) {
          inst->qv_SF_UserIO->Send_InputData(std::make_unique<SF_UserInput_SummonOrb>());
          moved = true;
          last_was_merge = false;
        } else if (const int32_t slot = t % 50 == 0 ? AffordableUpgrade(*self, upgrade_slot) : -1; slot >= 0) {
          // At most one upgrade in five seconds: the cost in hand goes mostly to the board.
          auto u = std::make_unique<SF_UserInput_EqSlotUpgrade>();
          u->clickSlot_Index = slot;
          upgrade_slot = (slot + 1) % 5;
          inst->qv_SF_UserIO->Send_InputData(std::move(u));
          moved = true;
          last_was_merge = false;
        }
        if (moved) last_auto_tick = t;
      }
      // A line when a new wave begins and every half minute of battle; a replay after a rollback
      // repeats nothing.
      const int32_t wave = logic->waveInfo ? logic->waveInfo->GetCurLevel() : 0;
      if (!quiet && (wave > last_wave || t >= last_progress + kProgressTicks)) {
        last_wave = std::max(last_wave, wave);
        last_progress = t;
        SF_PlayerStage* other = logic->Find_Player_Self(false);
        std::printf("[%s] tick %d wave %d | self life %d cost %d | other life %d cost %d\n", user.c_str(), t, wave,
                    self ? self->life_cur : 0, self ? self->cost_cur : 0, other ? other->life_cur : 0,
                    other ? other->cost_cur : 0);
        std::fflush(stdout);
      }
    }
    if (inst->qv_SF_TickBuffering->recv_endTick && inst->Check_AllTickPlayEnd()) ended = true;
  }

  const std::string json_text = inst->qv_SN_Data_Inst_Tick_End ? inst->qv_SN_Data_Inst_Tick_End->json_text : "";
  if (verbose) std::printf("[%s] result %s\n", user.c_str(), json_text.c_str());
  auto* init = dynamic_cast<QV_SN_Data_InstInit_Marbix*>(inst->qv_SN_Data_InstInit.get());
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
        std::printf("[%s]   %s: cost used %d, damage %d, kills %d, summons %d\n", user.c_str(), inf->user_id.c_str(),
                    c.at("USE_COST"), c.at("DAMAGE"), c.at("KILL_ENEMY_COUNT"), c.at("SUMMON_ORB"));
      }
  }
  std::fflush(stdout);
  if (!digest_file.empty()) {
    std::ofstream out(digest_file);
    for (const auto& [tick, d] : digests) out << tick << " " << std::hex << d << std::dec << "\n";
    std::printf("[%s] digests of %zu ticks written to %s\n", user.c_str(), digests.size(), digest_file.c_str());
  }
  std::printf("[%s] battle ended at tick %d, rollbacks %d\n", user.c_str(), inst->Tick, inst->RollBackCount());
  std::fflush(stdout);
  conn->TryDisconnect();
  SF_Marbix_RelayClient::Update();
  return 0;
}
