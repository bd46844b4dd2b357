// Host and clients as separate processes on loopback: a versus battle played to its end gives
// both clients the host's per-tick digests and result, also when every message arrives late, which
// makes both clients roll back; a refused login and an unreachable host end the client with a
// non-zero exit; a client killed mid-battle leaves the host and the other client, an automatic
// player that summons and merges, playing to the end.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "proc.h"
#include "sample_versus_roster.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using nt::Proc;

namespace {

class Processes : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("marbix_np_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    std::ofstream(dir / "roster.json") << nt::SampleVersusRoster("vs-p");
  }
  void TearDown() override {
    if (!std::getenv("MARBIX_KEEP")) fs::remove_all(dir);
  }

  std::unique_ptr<Proc> StartHost(bool verbose = false) {
    fs::create_directories(dir / "digests");
    std::vector<std::string> args{MARBIX_HOST, "--roster", (dir / "roster.json").string(), "--time-scale", scale,
                                  "--digest-dir", (dir / "digests").string()};
    if (verbose) args.push_back("--verbose");
    auto h = std::make_unique<Proc>(args, dir / "host.out");
    port = h->WaitFor("listening 127.0.0.1:", 10s);
    return h;
  }
  std::unique_ptr<Proc> StartClient(const std::string& user, const std::string& ticket, const std::string& addr,
                                    std::vector<std::string> extra = {"--auto"}) {
    std::vector<std::string> args{MARBIX_CLIENT, "--connect", addr, "--game", "vs-p", "--user", user,
                                  "--time-scale", scale, "--max-seconds", "600"};
    args.insert(args.end(), extra.begin(), extra.end());
    return std::make_unique<Proc>(args, dir / (user + ".out"), std::vector<std::string>{"MARBIX_TICKET=" + ticket});
  }
  // Both clients play the scripted battle; the host's digests and result are theirs. Inputs come
  // every few ticks from both sides until p2 gives up, so that most tick windows carry records
  // with inputs: under late delivery those are what a client has already played past.
  // Returns each client's rollback count.
  std::vector<int> PlayVersus(const std::vector<std::string>& client_extra) {
    {
      std::ofstream p1(dir / "p1.script"), p2(dir / "p2.script");
      for (int t = 5, k = 0; t < 150; t += 4, ++k) {
        p1 << t << (k % 2 ? " summon\n" : " upgrade ") << (k % 2 ? "" : std::to_string(k % 5) + "\n");
        p2 << t + 2 << (k % 2 ? " upgrade " : " summon\n") << (k % 2 ? std::to_string(k % 5) + "\n" : "");
      }
      p2 << "150 giveup\n";
    }
    std::vector<int> rollbacks;
    auto host = StartHost();
    if (port.empty()) {
      ADD_FAILURE() << host->Err();
      return rollbacks;
    }
    std::vector<std::unique_ptr<Proc>> clients;
    for (const char* u : {"p1", "p2"}) {
      std::vector<std::string> extra{"--script", (dir / (std::string(u) + ".script")).string(), "--digest-file",
                                     (dir / (std::string(u) + ".digest")).string()};
      extra.insert(extra.end(), client_extra.begin(), client_extra.end());
      clients.push_back(StartClient(u, std::string("ticket-") + u + "-secret", "127.0.0.1:" + port, extra));
    }
    for (auto& c : clients) EXPECT_EQ(c->Wait(60s), 0) << c->Out() << c->Err();
    EXPECT_EQ(host->Wait(20s), 0) << host->Err();

    const auto h = nt::ReadDigests(dir / "digests" / "vs-p.digest");
    EXPECT_GT(h.size(), 150u);  // the give-up comes at tick 150
    std::string results[2];
    for (int i = 0; i < 2; ++i) {
      const auto c = nt::ReadDigests(dir / (i == 0 ? "p1.digest" : "p2.digest"));
      size_t common = 0;
      for (const auto& [tick, d] : h) {
        auto it = c.find(tick);
        if (it == c.end()) continue;
        ++common;
        EXPECT_EQ(it->second, d) << "client " << i + 1 << " tick " << tick;
      }
      EXPECT_EQ(common, h.size()) << "client " << i + 1;
      results[i] = Proc::After(clients[static_cast<size_t>(i)]->Out(), "] result ");
      EXPECT_FALSE(results[i].empty());
      const std::string rb = Proc::After(clients[static_cast<size_t>(i)]->Out(), ", rollbacks ");
      rollbacks.push_back(rb.empty() ? -1 : std::stoi(rb));
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_NE(results[0].find("\"win_user_id\":\"p1\""), std::string::npos) << results[0];
    EXPECT_EQ(host->Err().find("ticket-p"), std::string::npos);
    return rollbacks;
  }

  fs::path dir;
  std::string port;
  std::string scale = "5";  // battle time runs this many times faster than real time
};

}  // namespace

TEST_F(Processes, AVersusBattleEndsWithTheHostsDigestsAndResultOnBothClients) { PlayVersus({}); }

// Each message waits 50-150 ms of real time, 0.5-1.5 s of battle time at ten times real time: a
// client paces itself on when the window's first record arrived, so an input record held longer
// than that one comes in for a tick the client already played on a placeholder.
TEST_F(Processes, MessagesDeliveredLateMakeClientsRollBackToTheHostsDigestsAndResult) {
  scale = "10";
  const auto rollbacks = PlayVersus({"--delay", "50-150"});
  ASSERT_EQ(rollbacks.size(), 2u);
  EXPECT_GT(rollbacks[0], 0);
  EXPECT_GT(rollbacks[1], 0);
}

TEST_F(Processes, ARefusedLoginAndAnUnreachableHostEndTheClientWithAnError) {
  auto host = StartHost();
  ASSERT_FALSE(port.empty()) << host->Err();
  auto bad = StartClient("p1", "ticket-p2-secret", "127.0.0.1:" + port);
  EXPECT_EQ(bad->Wait(20s), 1);
  EXPECT_NE(bad->Err().find("connection lost"), std::string::npos) << bad->Err();
  EXPECT_NE(host->Err().find("ticket does not match"), std::string::npos) << host->Err();
  EXPECT_EQ(host->Err().find("ticket-p"), std::string::npos);
  EXPECT_TRUE(host->Running());
  host->Signal(SIGTERM);
  EXPECT_EQ(host->Wait(10s), 0);

  // Nobody listens there now: five attempts, then the error.
  auto none = StartClient("p1", "ticket-p1-secret", "127.0.0.1:" + port);
  EXPECT_EQ(none->Wait(30s), 1);
  EXPECT_NE(none->Err().find("cannot connect"), std::string::npos) << none->Err();
}

TEST_F(Processes, AKilledClientLeavesTheHostAndTheOtherClientPlayingToTheEnd) {
  auto host = StartHost(true);
  ASSERT_FALSE(port.empty()) << host->Err();
  auto c1 = StartClient("p1", "ticket-p1-secret", "127.0.0.1:" + port);
  auto c2 = StartClient("p2", "ticket-p2-secret", "127.0.0.1:" + port);
  ASSERT_FALSE(c2->WaitFor("] tick ", 20s).empty()) << c2->Err();
  c2->Signal(SIGKILL);
  c2->Wait(5s);
  // The host drops the participant and plays on; the battle ends for the one left, and the host
  // ends once its only game is over.
  EXPECT_EQ(c1->Wait(60s), 0) << c1->Err();
  // The automatic player summoned through its ordinary inputs. Whether a merge lands in the
  // twenty-odd seconds left depends on when its inputs reach the host and on skills that refuse
  // merges, so merges are not counted here.
  const std::string result = Proc::After(c1->Out(), "] result ");
  const nlohmann::json r = nlohmann::json::parse(result, nullptr, false);
  ASSERT_TRUE(r.contains("user_players")) << result;
  for (const auto& u : r["user_players"])
    if (u.value("user_id", "") == "p1") {
      EXPECT_GT(u.value("SUMMON_ORB", 0), 0) << result;
    }
  EXPECT_EQ(host->Wait(20s), 0) << host->Err();
  EXPECT_NE(host->Err().find("disconnected"), std::string::npos);
  EXPECT_NE(host->Out().find("host done: 1 games played"), std::string::npos);
}
