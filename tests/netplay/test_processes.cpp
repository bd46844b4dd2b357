// Host and clients as separate processes on loopback: a versus battle played to its end gives
// both clients the host's per-tick digests and result, also when every message arrives late, which
// makes both clients roll back; each refused login reaches the client as its reason and exit code,
// and an unreachable host ends the client with an error; a client killed mid-battle leaves the host
// and the other client, an automatic player that summons and merges, playing to the end. Before the
// start a participant may leave and log in again; a game whose players are not all in within the
// host's wait time-out is abandoned; a host stopped by SIGTERM tells its clients and exits non-zero.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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

  std::unique_ptr<Proc> StartHost(bool verbose = false, std::vector<std::string> extra = {}) {
    fs::create_directories(dir / "digests");
    std::vector<std::string> args{MARBIX_HOST, "--roster", (dir / "roster.json").string(), "--time-scale", scale,
                                  "--digest-dir", (dir / "digests").string()};
    if (verbose) args.push_back("--verbose");
    args.insert(args.end(), extra.begin(), extra.end());
    auto h = std::make_unique<Proc>(args, dir / "host.out");
    port = h->WaitFor("listening 127.0.0.1:", 10s);
    return h;
  }
  std::unique_ptr<Proc> StartClient(const std::string& user, const std::string& ticket, const std::string& addr,
                                    std::vector<std::string> extra = {"--auto"}, const std::string& game = "vs-p",
                                    const std::string& out_name = "") {
    std::vector<std::string> args{MARBIX_CLIENT, "--connect", addr, "--game", game, "--user", user,
                                  "--time-scale", scale, "--max-seconds", "600"};
    args.insert(args.end(), extra.begin(), extra.end());
    return std::make_unique<Proc>(args, dir / ((out_name.empty() ? user : out_name) + ".out"),
                                  std::vector<std::string>{"MARBIX_TICKET=" + ticket});
  }
  // Both clients play the scripted battle; the host's digests and result are theirs. Inputs come
  // every few ticks from both sides until p2 gives up, so that most tick windows carry records
  // with inputs: under late delivery those are what a client has already played past.
  // p1 prints the raw result JSON (--verbose), p2 only its summary, which holds no e-mail address.
  // Returns each client's rollback count. `before` runs on the started host before the clients.
  std::vector<int> PlayVersus(const std::vector<std::string>& client_extra,
                              const std::function<void(Proc& host)>& before = nullptr) {
    {
      std::ofstream p1(dir / "p1.script"), p2(dir / "p2.script");
      for (int t = 5, k = 0; t < 150; t += 4, ++k) {
        p1 << t << (k % 2 ? " summon\n" : " upgrade ") << (k % 2 ? "" : std::to_string(k % 5) + "\n");
        p2 << t + 2 << (k % 2 ? " upgrade " : " summon\n") << (k % 2 ? std::to_string(k % 5) + "\n" : "");
      }
      p2 << "150 giveup\n";
    }
    std::vector<int> rollbacks;
    auto host = StartHost(before != nullptr);
    if (port.empty()) {
      ADD_FAILURE() << host->Err();
      return rollbacks;
    }
    if (before) before(*host);
    std::vector<std::unique_ptr<Proc>> clients;
    for (const char* u : {"p1", "p2"}) {
      std::vector<std::string> extra{"--script", (dir / (std::string(u) + ".script")).string(), "--digest-file",
                                     (dir / (std::string(u) + ".digest")).string()};
      if (std::string(u) == "p1") extra.push_back("--verbose");
      extra.insert(extra.end(), client_extra.begin(), client_extra.end());
      clients.push_back(StartClient(u, std::string("ticket-") + u + "-secret", "127.0.0.1:" + port, extra));
    }
    for (auto& c : clients) EXPECT_EQ(c->Wait(60s), 0) << c->Out() << c->Err();
    EXPECT_EQ(host->Wait(20s), 0) << host->Err();
    EXPECT_NE(host->Out().find("host done: 1 games played, 0 abandoned"), std::string::npos) << host->Out();

    const auto h = nt::ReadDigests(dir / "digests" / "vs-p.digest");
    EXPECT_GT(h.size(), 150u);  // the give-up comes at tick 150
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
      const std::string out = clients[static_cast<size_t>(i)]->Out();
      const std::string winner = Proc::After(out, "] winner ");
      EXPECT_EQ(winner.rfind("p1, waves ", 0), 0u) << out;
      EXPECT_TRUE(winner.ends_with(i == 0 ? ", own result win" : ", own result loss")) << out;
      const std::string rb = Proc::After(out, "] battle ended at tick ");
      const size_t comma = rb.find(", rollbacks ");
      rollbacks.push_back(comma == std::string::npos ? -1 : std::stoi(rb.substr(comma + 12)));
    }
    const std::string result = Proc::After(clients[0]->Out(), "] result ");
    EXPECT_NE(result.find("\"win_user_id\":\"p1\""), std::string::npos) << result;
    EXPECT_EQ(clients[1]->Out().find("] result "), std::string::npos);
    EXPECT_EQ(clients[1]->Out().find("@example.com"), std::string::npos) << clients[1]->Out();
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

// Every refusal reaches the client process as "login refused: <reason>" and exit code 3; the
// host goes on, and its log names the refusal without the ticket.
TEST_F(Processes, EachRefusedLoginReachesTheClientAsItsReasonAndExitCode) {
  {
    // Beside the versus game a single-play game that p1 gives up at once, to be ended.
    nlohmann::json r = nlohmann::json::parse(nt::SampleVersusRoster("vs-p"));
    nlohmann::json solo = r["games"][0];
    solo["game_id"] = "solo";
    solo["game_mode"] = "Single";
    solo["players"].erase(1);
    r["games"].push_back(solo);
    std::ofstream(dir / "roster.json") << r.dump();
    std::ofstream(dir / "giveup.script") << "1 giveup\n";
  }
  auto host = StartHost(true);
  ASSERT_FALSE(port.empty()) << host->Err();
  const std::string addr = "127.0.0.1:" + port;
  auto solo = StartClient("p1", "ticket-p1-secret", addr, {"--script", (dir / "giveup.script").string(), "--quiet"},
                          "solo", "solo");
  EXPECT_EQ(solo->Wait(20s), 0) << solo->Err();
  // p1 holds its place in the versus game, waiting for p2.
  auto holder = StartClient("p1", "ticket-p1-secret", addr, {"--quiet"}, "vs-p", "holder");
  ASSERT_TRUE(host->WaitForErr("user_id : p1   GamePlayGUID : vs-p", 10s)) << host->Err();

  struct Case {
    const char* name;
    const char* game;
    const char* user;
    const char* ticket;
    const char* reason;
  };
  const Case cases[] = {
      {"wrong ticket", "vs-p", "p2", "ticket-p1-secret", "ticket does not match"},
      {"unknown game", "vs-x", "p2", "ticket-p2-secret", "unknown game"},
      {"user not in the game", "vs-p", "p3", "ticket-p2-secret", "not a participant"},
      {"game already played", "solo", "p1", "ticket-p1-secret", "game ended"},
      {"game full", "vs-p", "p1", "ticket-p1-secret", "game full"},
  };
  std::vector<std::unique_ptr<Proc>> refused;
  for (size_t i = 0; i < std::size(cases); ++i)
    refused.push_back(StartClient(cases[i].user, cases[i].ticket, addr, {"--quiet"}, cases[i].game,
                                  "refused" + std::to_string(i)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(refused[i]->Wait(20s), 3) << cases[i].name << refused[i]->Err();
    EXPECT_NE(refused[i]->Err().find(std::string("login refused: ") + cases[i].reason), std::string::npos)
        << cases[i].name << refused[i]->Err();
  }
  EXPECT_TRUE(holder->Running());
  EXPECT_TRUE(host->Running());
  EXPECT_EQ(host->Err().find("ticket-p"), std::string::npos);
  host->Signal(SIGTERM);
  EXPECT_EQ(holder->Wait(10s), 3);
  EXPECT_NE(holder->Err().find("login refused: host stopping"), std::string::npos) << holder->Err();
  EXPECT_EQ(host->Wait(10s), 3);
  EXPECT_NE(host->Out().find("host stopped by a signal: 1 games played, 0 abandoned, 1 unfinished"),
            std::string::npos)
      << host->Out();

  // Nobody listens there now: five attempts, then the error.
  auto none = StartClient("p1", "ticket-p1-secret", addr);
  EXPECT_EQ(none->Wait(30s), 1);
  EXPECT_NE(none->Err().find("cannot connect"), std::string::npos) << none->Err();
}

// p1 logs in and leaves before p2 is there; its place is free again, it logs in anew and the game
// is played to its end with the host's digests on both clients.
TEST_F(Processes, AParticipantThatLeftBeforeTheStartLogsInAgainAndPlaysToTheEnd) {
  PlayVersus({}, [&](Proc& host) {
    auto early = StartClient("p1", "ticket-p1-secret", "127.0.0.1:" + port, {"--quiet"}, "vs-p", "early");
    ASSERT_TRUE(host.WaitForErr("user_id : p1   GamePlayGUID : vs-p", 10s)) << host.Err();
    early->Signal(SIGKILL);
    early->Wait(5s);
    ASSERT_TRUE(host.WaitForErr("before its start; the place is free again", 10s)) << host.Err();
  });
}

// A game whose players are not all in within the wait time-out is abandoned: the one who came is
// told so, and the host ends with the game counted as abandoned, not played.
TEST_F(Processes, AGameWhosePlayersAreNotAllInInTimeIsAbandoned) {
  auto host = StartHost(false, {"--wait-timeout", "1"});
  ASSERT_FALSE(port.empty()) << host->Err();
  auto c1 = StartClient("p1", "ticket-p1-secret", "127.0.0.1:" + port, {"--quiet"});
  EXPECT_EQ(c1->Wait(10s), 3) << c1->Err();
  EXPECT_NE(c1->Err().find("login refused: game abandoned"), std::string::npos) << c1->Err();
  EXPECT_EQ(host->Wait(10s), 0) << host->Err();
  EXPECT_NE(host->Out().find("host done: 0 games played, 1 abandoned"), std::string::npos) << host->Out();
  EXPECT_NE(host->Err().find("game vs-p : abandoned"), std::string::npos) << host->Err();
}

// Stopped during a battle, the host closes both clients with "host stopping" and exits non-zero.
TEST_F(Processes, AHostStoppedBySigtermTellsItsClientsAndExitsNonZero) {
  auto host = StartHost();
  ASSERT_FALSE(port.empty()) << host->Err();
  auto c1 = StartClient("p1", "ticket-p1-secret", "127.0.0.1:" + port);
  auto c2 = StartClient("p2", "ticket-p2-secret", "127.0.0.1:" + port);
  ASSERT_FALSE(c2->WaitFor("] tick ", 20s).empty()) << c2->Err();
  host->Signal(SIGTERM);
  for (auto* c : {c1.get(), c2.get()}) {
    EXPECT_EQ(c->Wait(10s), 4) << c->Err();
    EXPECT_NE(c->Err().find("closed by the host: host stopping"), std::string::npos) << c->Err();
  }
  EXPECT_EQ(host->Wait(10s), 3) << host->Err();
  EXPECT_NE(host->Out().find("host stopped by a signal: 0 games played, 0 abandoned, 1 unfinished"),
            std::string::npos)
      << host->Out();
}

TEST_F(Processes, AKilledClientLeavesTheHostAndTheOtherClientPlayingToTheEnd) {
  auto host = StartHost(true);
  ASSERT_FALSE(port.empty()) << host->Err();
  auto c1 = StartClient("p1", "ticket-p1-secret", "127.0.0.1:" + port, {"--auto", "--verbose"});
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
