// The battle host holding many versus games at once, real time, each with two scripted
// participants in this process: every participant logs in, loads, then summons or upgrades about
// once a second through the ordinary receive path. Reports how late the host plays its ticks
// (the instance clock at the end of a tick against the tick's due time, p50, p99 and the worst)
// and the resident memory each held game costs. Two of the games are then played again alone,
// from the same seed with the same tick records; the figures are reported only when every tick
// of both has the same digest as on the loaded host.
//
//   bench_host [--workers=N] [--timer-ms=N] [benchmark flags]
//     N tick workers (default THREAD_COUNT), their timers' period (default ONE_TICK_MS / 10)
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/SF_Marbix_HostLogin.h"
#include "battle/SF_Marbix_NetInst.h"
#include "battle/SF_Marbix_Records.h"
#include "battle/SF_Marbix_Roster.h"
#include "battle/SF_UserInput.h"
#include "engine/QV_Log.h"
#include "engine/QV_Resources.h"
#include "skills/Marbix_Setup.h"
#include "syncframe/QV_SC_Ids.h"
#include "syncframe/QV_SDF_Time.h"
#include "syncframe/QV_SFW_Inst.h"
#include "syncframe/QV_SF_TickData.h"
#include "syncframe/QV_SDF_Stream.h"
#include "syncframe/QV_Digest.h"
#include "syncframe/QV_SFW_InstMng.h"
#include "syncframe/QV_SN_Chunk.h"

namespace {

using G = QV_SFW_Global;
using Clock = std::chrono::steady_clock;

size_t RssBytes() {
  std::ifstream in("/proc/self/statm");
  size_t pages = 0, resident = 0;
  in >> pages >> resident;
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

size_t LiveGames() {
  size_t n = 0;
  for (auto& t : G::qv_SFW_InstMng->lt_QV_SFW_InstMng_Thread) n += t->Count();
  return n;
}

// A participant's connection: what the host sends it is dropped (a socket write would take it);
// what it sends goes in through the connection's receive path, as the network thread does.
class Participant : public QV_SN_ConnectBase {
 public:
  void OnSend(QV_SN_NetChunkHeader& chunk) override { sent_bytes += chunk.Bytes().size(); }
  void Send(QV_SN_BaseData& rec) {
    tx.DataToChunk(rec);
    while (auto ch = tx.PopChunk()) Recv_Bytes(ch->Bytes().data(), ch->Bytes().size());
  }
  QV_SN_ChunkSender tx;
  size_t sent_bytes = 0;
  std::string game, user;
  int32_t next_input_ms = 0;
  int32_t inputs = 0;
};

class HostSetup {
 public:
  static HostSetup& Get() {
    static HostSetup s;
    return s;
  }
  size_t base_rss = 0;
  std::string deck[2];

 private:
  HostSetup() {
    QV_Log::SetSink([](QV_LogLevel level, std::string_view text) {
      if (level == QV_LogLevel::Error) std::fprintf(stderr, "[host error] %.*s\n", static_cast<int>(text.size()), text.data());
    });
    Marbix_Setup::Host();
    if (auto text = QV_Resources::LoadText("netplay/sample_roster.json")) {
      const auto j = nlohmann::json::parse(*text, nullptr, false);
      if (!j.is_discarded())
        for (int i = 0; i < 2; ++i) deck[i] = j["games"][0]["players"][i]["deck"].dump();
    }
    G::g->Server_Init();
    base_rss = RssBytes();
  }
};

// The lateness of every measured tick. Filled by all the workers at once: a slot each, taken
// with one atomic step, so that measuring adds no lock that every game's tick would wait on.
class LateLog {
 public:
  void Reset(size_t capacity) {
    slots_.assign(capacity, 0.0f);
    n_ = 0;
  }
  void Add(double ms) {
    const size_t i = n_.fetch_add(1, std::memory_order_relaxed);
    if (i < slots_.size()) slots_[i] = static_cast<float>(ms);
  }
  // Read once the measuring stopped and every worker's pass that could add has ended; the slots
  // stay until the next Reset, so that a late Add still writes into its own slot or none.
  std::vector<float> Take() const {
    const size_t n = std::min(n_.load(), slots_.size());
    return std::vector<float>(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(n));
  }

 private:
  std::vector<float> slots_;
  std::atomic<size_t> n_{0};
};
LateLog g_late;
std::atomic<bool> g_measure{false};

// What a sampled game did on the loaded host, tick by tick: its digest and its tick record (the
// inputs the host applied), and the seed it started from.
struct GameTrace {
  int32_t seed = 0;
  std::map<int32_t, uint64_t> digest;
  std::map<int32_t, std::vector<uint8_t>> record;
};
std::mutex g_trace_mtx;
std::map<std::string, GameTrace> g_traces;  // sampled game id -> its trace
// The sampled ids, fixed before any game of a run starts: every other game's tick passes
// without taking the trace lock.
std::vector<std::string> g_sampled_ids;

void Trace_Tick(QV_SFW_Inst* inst, int32_t tick) {
  if (!inst->qv_SN_Data_InstInit) return;
  const std::string& id = inst->qv_SN_Data_InstInit->GamePlayGUID;
  if (std::find(g_sampled_ids.begin(), g_sampled_ids.end(), id) == g_sampled_ids.end()) return;
  std::lock_guard<std::mutex> lock(g_trace_mtx);
  auto it = g_traces.find(id);
  if (it == g_traces.end()) return;
  GameTrace& t = it->second;
  t.seed = inst->qv_SN_Data_InstInit->RandomSeed;
  t.digest[tick] = inst->Digest(QV_Digest::Scope::Shared);
  if (QV_SF_TickData* td = inst->qv_SF_TickRecvMng->Find_TickData(tick)) {
    QV_MemStream ms;
    QV_SDF_BinaryWriter bw;
    bw.Alloc(&ms);
    td->OnSerialize(bw);
    t.record[tick] = ms.data;
  }
}

// The sampled game played again, alone on the host, from its seed with its tick records: the
// first tick whose digest differs from the loaded run, or -1 when every tick agrees.
int32_t Replay_Alone(const std::string& solo_id, const GameTrace& loaded) {
  std::vector<std::unique_ptr<Participant>> ps;
  for (int p = 0; p < 2; ++p) {
    auto c = std::make_unique<Participant>();
    c->OnAlloc();
    c->OnStart();
    c->game = solo_id;
    c->user = "u" + std::to_string(p);
    ps.push_back(std::move(c));
  }
  auto login_rec = [&](Participant& c) {
    QV_SN_Data_Login_Marbix rec;
    rec.GamePlayGUID = c.game;
    rec.user_id = c.user;
    rec.token = "t" + c.user.substr(1);
    c.Send(rec);
  };
  login_rec(*ps[0]);
  QV_SFW_Inst* inst = ps[0]->par_inst;
  if (!inst) return 0;
  {
    std::lock_guard<std::recursive_mutex> lock(inst->obj_lock);
    inst->qv_SN_Data_InstInit->RandomSeed = loaded.seed;
  }
  login_rec(*ps[1]);
  {
    // The records go in after the start cleared the store and before the worker's first tick.
    std::lock_guard<std::recursive_mutex> lock(inst->obj_lock);
    for (auto& c : ps) {
      QV_SN_BaseData loaded_rec(QV_SC_PROTOCOL_ID::QV_SN_Data_Inst, QV_SC_PROTOCOL_ID::QV_SN_Data_CS_Inst_Load_End);
      c->Send(loaded_rec);
    }
    for (const auto& [tick, bytes] : loaded.record) {
      auto td = std::make_unique<QV_SF_TickData>();
      QV_MemStream ms;
      ms.data = bytes;
      QV_SDF_BinaryReader br;
      br.Alloc(&ms);
      td->OnDeserialize(br);
      inst->qv_SF_TickRecvMng->Recv_TickData(std::move(td));
    }
  }
  const int32_t last = loaded.digest.empty() ? 0 : loaded.digest.rbegin()->first;
  for (int i = 0; i < 3000; ++i) {
    {
      std::lock_guard<std::mutex> lock(g_trace_mtx);
      const auto& solo = g_traces[solo_id].digest;
      if (!solo.empty() && solo.rbegin()->first >= last) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  for (auto& c : ps) {
    std::lock_guard<std::recursive_mutex> lock(inst->obj_lock);
    inst->OnServer_OnDisConnect(c.get());
  }
  for (int i = 0; i < 1000 && LiveGames() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::lock_guard<std::mutex> lock(g_trace_mtx);
  const auto& solo = g_traces[solo_id].digest;
  for (const auto& [tick, d] : loaded.digest) {
    auto it = solo.find(tick);
    if (it == solo.end() || it->second != d) return tick;
  }
  return -1;
}

void BM_HostGames(benchmark::State& state) {
  HostSetup& setup = HostSetup::Get();
  const int games = static_cast<int>(state.range(0));
  // Many seconds of ticks for every game, short enough that the largest run stays within minutes.
  const auto window = std::chrono::seconds(games >= 10000 ? 10 : 8);

  // Two games are sampled; each has a twin in the roster, played alone afterwards.
  const std::vector<int> sampled{0, games / 2};
  auto game_id = [&](int g) { return "bench-" + std::to_string(g) + "-" + std::to_string(state.iterations()); };
  nlohmann::json roster_json = {{"games", nlohmann::json::array()}};
  for (int g = 0; g < games + static_cast<int>(sampled.size()); ++g) {
    const std::string id = g < games ? game_id(g) : game_id(sampled[static_cast<size_t>(g - games)]) + "-solo";
    nlohmann::json game = {{"game_id", id},
                           {"game_mode", "VS"},
                           {"map_id", 1},
                           {"players", nlohmann::json::array()}};
    for (int p = 0; p < 2; ++p)
      game["players"].push_back({{"user_id", "u" + std::to_string(p)},
                                 {"user_email", "u@example.com"},
                                 {"rating", 1000},
                                 {"deck", nlohmann::json::parse(setup.deck[p].empty() ? "{}" : setup.deck[p])},
                                 {"ticket", "t" + std::to_string(p)}});
    roster_json["games"].push_back(game);
  }
  SF_Marbix_Roster roster;
  std::string err;
  if (!roster.LoadText(roster_json.dump(), &err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  // The host keeps its roster; the text it was made from is the bench's own and would count as
  // some 13 KiB of every game's memory.
  std::vector<std::string> ids;
  for (const auto& game : roster_json["games"]) ids.push_back(game["game_id"].get<std::string>());
  roster_json = nlohmann::json();
  malloc_trim(0);
  SF_Marbix_HostLogin login;
  login.roster = &roster;
  SF_Marbix_Host_Global::hostLogin = &login;
  {
    std::lock_guard<std::mutex> lock(g_trace_mtx);
    g_traces.clear();
    g_sampled_ids.clear();
    for (int g : sampled) {
      g_traces[game_id(g)];
      g_traces[game_id(g) + "-solo"];
      g_sampled_ids.push_back(game_id(g));
      g_sampled_ids.push_back(game_id(g) + "-solo");
    }
  }
  SF_MarbixLogicFrame_Net::dlg_OnTickEnd = [](QV_SFW_Inst* inst, int32_t tick) {
    Trace_Tick(inst, tick);
    if (!g_measure) return;
    g_late.Add(inst->qv_SDF_Time->ElapseMS_db() - static_cast<double>(tick) * G::ONE_TICK_MS);
  };

  for (auto _ : state) {
    std::vector<std::unique_ptr<Participant>> ps;
    for (int g = 0; g < games; ++g)
      for (int p = 0; p < 2; ++p) {
        auto c = std::make_unique<Participant>();
        c->OnAlloc();
        c->OnStart();
        c->game = ids[static_cast<size_t>(g)];
        c->user = "u" + std::to_string(p);
        c->next_input_ms = 1000 + (g * 37 + p * 500) % 1000;
        QV_SN_Data_Login_Marbix rec;
        rec.GamePlayGUID = c->game;
        rec.user_id = c->user;
        rec.token = "t" + std::to_string(p);
        c->Send(rec);
        ps.push_back(std::move(c));
      }
    // Every game sent its start once both participants were in; both answer that they loaded.
    for (auto& c : ps) {
      QV_SN_BaseData loaded(QV_SC_PROTOCOL_ID::QV_SN_Data_Inst, QV_SC_PROTOCOL_ID::QV_SN_Data_CS_Inst_Load_End);
      c->Send(loaded);
    }
    const auto window_s = std::chrono::duration_cast<std::chrono::seconds>(window).count();
    g_late.Reset(static_cast<size_t>(games) * static_cast<size_t>(G::TICK_PER_SEC) *
                 static_cast<size_t>(window_s + 4));
    g_measure = true;
    const auto start = Clock::now();
    while (Clock::now() - start < window) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const int32_t now_ms =
          static_cast<int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
      for (auto& c : ps) {
        if (now_ms < c->next_input_ms) continue;
        c->next_input_ms += 1000;
        if (++c->inputs % 3 == 0) {
          SF_UserInput_EqSlotUpgrade u;
          u.clickSlot_Index = c->inputs % 5;
          c->Send(u);
        } else {
          SF_UserInput_SummonOrb s;
          c->Send(s);
        }
      }
    }
    g_measure = false;
    const size_t held = LiveGames();
    const size_t rss = RssBytes();

    // A worker's pass that read the switch before it went off ends within a few firings.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::vector<float> late = g_late.Take();
    std::sort(late.begin(), late.end());
    auto pct = [&](double q) { return late.empty() ? 0.0 : late[static_cast<size_t>(q * (late.size() - 1))]; };
    state.counters["games_held"] = static_cast<double>(held);
    state.counters["ticks"] = static_cast<double>(late.size());
    state.counters["late_p50_ms"] = pct(0.50);
    state.counters["late_p99_ms"] = pct(0.99);
    state.counters["late_max_ms"] = late.empty() ? 0.0 : late.back();
    state.counters["KiB_per_game"] = rss > setup.base_rss ? static_cast<double>(rss - setup.base_rss) / 1024.0 / games : 0;

    // Everybody leaves; the workers clear the games and give them back to the pool.
    for (auto& c : ps)
      if (QV_SFW_Inst* inst = c->par_inst) {
        std::lock_guard<std::recursive_mutex> lock(inst->obj_lock);
        inst->OnServer_OnDisConnect(c.get());
      }
    for (int i = 0; i < 1000 && LiveGames() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));

    // The figures stand only for a host that played each game as it would have played it alone.
    for (int g : sampled) {
      GameTrace loaded;
      {
        std::lock_guard<std::mutex> lock(g_trace_mtx);
        loaded = g_traces[game_id(g)];
      }
      const int32_t differs = loaded.digest.empty() ? 0 : Replay_Alone(game_id(g) + "-solo", loaded);
      if (differs >= 0) {
        const std::string why = game_id(g) + ": the loaded host's digest differs from the game played alone at tick " +
                                std::to_string(differs);
        state.SkipWithError(why.c_str());
        break;
      }
    }
  }
  SF_MarbixLogicFrame_Net::dlg_OnTickEnd = nullptr;
  SF_Marbix_Host_Global::hostLogin = nullptr;
}

// One pass each. Memory is measured against the process before any game, so the larger run,
// which reuses the smaller runs' pooled games, still counts every game it holds.
BENCHMARK(BM_HostGames)->Arg(1000)->Arg(3000)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Our own flag goes before the benchmark library reads the rest.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--workers=", 0) == 0) {
      const int n = std::atoi(a.c_str() + 10);
      if (n < 1 || n > 256) {
        std::fprintf(stderr, "--workers=N: N from 1 to 256\n");
        return 2;
      }
      G::THREAD_COUNT = n;
      continue;
    }
    if (a.rfind("--timer-ms=", 0) == 0) {
      const int n = std::atoi(a.c_str() + 11);
      if (n < 1 || n > 1000) {
        std::fprintf(stderr, "--timer-ms=N: N from 1 to 1000\n");
        return 2;
      }
      QV_SFW_InstMng::TICK_TIMER_MS = n;
      continue;
    }
    argv[kept++] = argv[i];
  }
  argc = kept;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::fprintf(stderr, "tick workers: %d, timer period %d ms\n", static_cast<int>(G::THREAD_COUNT),
               static_cast<int>(QV_SFW_InstMng::Tick_Timer_MS()));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
