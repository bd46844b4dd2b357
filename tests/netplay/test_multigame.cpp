// A loaded host: one host process plays many versus games at once on its workers, each game
// against two client processes with the automatic player. Every game's battle must be the same
// on the host as on its two clients, tick by tick: a game that reads or writes what another game
// left in a process-wide place (a pooled object still in use, a shared scratch value) shows up
// as a tick whose host digest differs from the clients'. The ThreadSanitizer stage of CI runs
// this test as well.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "proc.h"
#include "sample_versus_roster.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nt::Proc;

namespace {

// Sixteen games on the host's ten workers: every worker ticks one game or two while the others
// tick theirs. A worker plays at most one tick of each of its games per 10 ms pass, so ten times
// real time is the host's own pace (a higher scale only makes the clients run ahead of the host);
// p2 gives up at tick 600-750, a minute of battle and more with summons, merges and the decks'
// skills and their effect objects, some 7-8 s of real time in all. On a host that shares its
// pools between games, most games that differed did so before tick 300.
constexpr int kGames = 16;
constexpr const char* kScale = "10";
constexpr int kGiveUpTick = 600;
// A battle may end before the give-up when p1's life runs out (seen from about 290 ticks: each
// game has its own seed).
constexpr size_t kMinTicks = 150;

std::string GameId(int g) {
  char id[16];
  std::snprintf(id, sizeof id, "vs-m%02d", g);
  return id;
}

// A child's error output for a failure message: from its first sanitizer report on, else its
// last lines.
std::string Excerpt(const std::string& text, size_t lines = 30) {
  if (const size_t at = text.find("WARNING: ThreadSanitizer"); at != std::string::npos)
    return text.substr(text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1, 20000);
  size_t at = text.size();
  for (size_t n = 0; n <= lines && at != std::string::npos && at > 0; ++n) at = text.rfind('\n', at - 1);
  return at == std::string::npos || at == 0 ? text : text.substr(at + 1);
}

}  // namespace

TEST(MultiGame, EveryGameOnALoadedHostHasItsClientsDigestsTickByTick) {
  const fs::path dir = fs::temp_directory_path() / ("marbix_mg_" + std::to_string(getpid()));
  fs::create_directories(dir / "digests");
  struct Cleanup {  // after the children, which are declared later and so end first
    fs::path dir;
    ~Cleanup() {
      std::error_code ec;
      if (!std::getenv("MARBIX_KEEP")) fs::remove_all(dir, ec);
    }
  } cleanup{dir};
  std::vector<std::string> ids;
  for (int g = 0; g < kGames; ++g) ids.push_back(GameId(g));
  std::ofstream(dir / "roster.json") << nt::SampleVersusRoster(ids);
  // The games end at different ticks, so that objects of ended games go back to the pools while
  // the others still play.
  for (int g = 0; g < kGames; ++g) std::ofstream(dir / (ids[g] + ".p2.script")) << kGiveUpTick + 10 * g << " giveup\n";

  Proc host({MARBIX_HOST, "--roster", (dir / "roster.json").string(), "--time-scale", kScale, "--digest-dir",
             (dir / "digests").string()},
            dir / "host.out");
  const std::string port = host.WaitFor("listening 127.0.0.1:", 20s);
  ASSERT_FALSE(port.empty()) << host.Err();

  // p2 keeps at most four orbs on its board, so that p1 gains on it and the battle stays busy
  // until the give-up.
  std::vector<std::unique_ptr<Proc>> clients;  // game g: 2g is p1, 2g + 1 is p2
  for (int g = 0; g < kGames; ++g)
    for (const std::string u : {"p1", "p2"}) {
      const std::string base = ids[g] + "." + u;
      std::vector<std::string> args{MARBIX_CLIENT, "--connect", "127.0.0.1:" + port, "--game", ids[g], "--user", u,
                                    "--time-scale", kScale, "--max-seconds", "3000", "--quiet", "--verbose", "--auto",
                                    "--digest-file", (dir / (base + ".digest")).string()};
      if (u == "p2") {
        for (const char* a : {"--auto-max-orbs", "4", "--script"}) args.push_back(a);
        args.push_back((dir / (base + ".script")).string());
      }
      clients.push_back(std::make_unique<Proc>(args, dir / (base + ".out"),
                                               std::vector<std::string>{"MARBIX_TICKET=ticket-" + u + "-secret"}));
    }

  // Generous limits: under ThreadSanitizer every process runs several times slower.
  const auto deadline = std::chrono::steady_clock::now() + 240s;
  auto left = [&] {
    using std::chrono::milliseconds;
    return std::max(1ms, std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now()));
  };
  std::ostringstream failed;  // clients that did not end with 0, and the first one's error output
  std::string first_err;
  for (size_t i = 0; i < clients.size(); ++i) {
    const int code = clients[i]->Wait(left());
    if (code == 0) continue;
    failed << " " << ids[i / 2] << (i % 2 ? "/p2" : "/p1") << " (" << code << ")";
    if (first_err.empty()) first_err = Excerpt(clients[i]->Err());
  }
  const int host_code = host.Wait(failed.str().empty() ? 30s : 5s);
  // A host that stopped (a sanitizer report ends it with its own exit code) takes its clients'
  // connections with it: its own error output says why.
  EXPECT_EQ(host_code, 0) << "host exit\n" << Excerpt(host.Err());
  EXPECT_TRUE(failed.str().empty()) << "clients that did not end with 0:" << failed.str() << "\n" << first_err;
  if (host_code != 0) return;  // no digest files

  std::ostringstream differing;
  int games_differing = 0;
  int merges = 0;
  for (int g = 0; g < kGames; ++g) {
    const auto h = nt::ReadDigests(dir / "digests" / (ids[g] + ".digest"));
    EXPECT_GE(h.size(), kMinTicks) << ids[g] << ": host ticks";
    bool game_differs = false;
    for (const std::string u : {"p1", "p2"}) {
      const auto c = nt::ReadDigests(dir / (ids[g] + "." + u + ".digest"));
      for (const auto& [tick, d] : h) {
        auto it = c.find(tick);
        if (it != c.end() && it->second == d) continue;
        differing << "\n  " << ids[g] << " " << u << ": first differs at tick " << tick << " (host " << d << ", client "
                  << (it == c.end() ? std::string("missing") : it->second) << ")";
        game_differs = true;
        break;
      }
    }
    games_differing += game_differs;
    // A busy battle: p1 summoned and dealt damage; merges are counted over all games, since a
    // game's own seed can make p1 lose before it merged.
    const nlohmann::json r =
        nlohmann::json::parse(Proc::After(clients[static_cast<size_t>(2 * g)]->Out(), "] result "), nullptr, false);
    bool p1_seen = false;
    if (r.is_object() && r.contains("user_players"))
      for (const auto& p : r["user_players"]) {
        merges += p.value("FusionOrb_Normal", 0) + p.value("FusionOrb_Other", 0);
        if (p.value("user_id", "") != "p1") continue;
        p1_seen = true;
        EXPECT_GT(p.value("SUMMON_ORB", 0), 3) << ids[g] << ": " << r.dump();
        EXPECT_GT(p.value("DAMAGE", 0), 0) << ids[g] << ": " << r.dump();
      }
    EXPECT_TRUE(p1_seen) << ids[g] << ": no result for p1";
  }
  EXPECT_GE(merges, kGames) << "merges over all games";
  EXPECT_EQ(games_differing, 0) << games_differing << " of " << kGames << " games differ from the host:"
                                << differing.str();
}
