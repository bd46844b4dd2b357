// A host plays its games on pooled game instances: a game that starts on the instance an ended
// game left behind must be the same battle as on its clients, which always start from a new
// instance, tick by tick from tick 0.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "proc.h"
#include "sample_versus_roster.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nt::Proc;

TEST(HostReuse, AGameOnTheInstanceOfAnEndedGameHasItsClientsDigests) {
  const fs::path dir = fs::temp_directory_path() / ("marbix_reuse_" + std::to_string(getpid()));
  fs::create_directories(dir / "digests");
  struct Cleanup {
    fs::path dir;
    ~Cleanup() {
      std::error_code ec;
      if (!std::getenv("MARBIX_KEEP")) fs::remove_all(dir, ec);
    }
  } cleanup{dir};
  const std::vector<std::string> ids{"vs-first", "vs-second"};
  std::ofstream(dir / "roster.json") << nt::SampleVersusRoster(ids);
  // Summons and slot upgrades from both sides until p2 gives up: the first game leaves a board,
  // upgraded slots, timers and a finished stage behind on its instance.
  {
    std::ofstream p1(dir / "p1.script"), p2(dir / "p2.script");
    for (int t = 5, k = 0; t < 150; t += 4, ++k) {
      p1 << t << (k % 2 ? " summon\n" : " upgrade " + std::to_string(k % 5) + "\n");
      p2 << t + 2 << (k % 2 ? " upgrade " + std::to_string(k % 5) + "\n" : " summon\n");
    }
    p2 << "150 giveup\n";
  }
  const std::string scale = "5";
  Proc host({MARBIX_HOST, "--roster", (dir / "roster.json").string(), "--time-scale", scale, "--digest-dir",
             (dir / "digests").string()},
            dir / "host.out");
  const std::string port = host.WaitFor("listening 127.0.0.1:", 20s);
  ASSERT_FALSE(port.empty()) << host.Err();

  for (const std::string& id : ids) {
    std::vector<std::unique_ptr<Proc>> clients;
    for (const std::string u : {"p1", "p2"})
      clients.push_back(std::make_unique<Proc>(
          std::vector<std::string>{MARBIX_CLIENT, "--connect", "127.0.0.1:" + port, "--game", id, "--user", u,
                                   "--time-scale", scale, "--max-seconds", "600", "--quiet", "--script",
                                   (dir / (u + ".script")).string(), "--digest-file",
                                   (dir / (id + "." + u + ".digest")).string()},
          dir / (id + "." + u + ".out"), std::vector<std::string>{"MARBIX_TICKET=ticket-" + u + "-secret"}));
    for (auto& c : clients) ASSERT_EQ(c->Wait(120s), 0) << id << "\n" << c->Err();
    // The host's worker gives the ended game back to the pool before the next game is made.
    std::this_thread::sleep_for(500ms);
  }
  ASSERT_EQ(host.Wait(30s), 0) << host.Err();

  for (const std::string& id : ids) {
    const auto h = nt::ReadDigests(dir / "digests" / (id + ".digest"));
    EXPECT_GT(h.size(), 150u) << id;
    for (const std::string u : {"p1", "p2"}) {
      const auto c = nt::ReadDigests(dir / (id + "." + u + ".digest"));
      for (const auto& [tick, d] : h) {
        auto it = c.find(tick);
        if (it != c.end() && it->second == d) continue;
        ADD_FAILURE() << id << " " << u << ": first differs at tick " << tick;
        break;
      }
    }
  }
}
