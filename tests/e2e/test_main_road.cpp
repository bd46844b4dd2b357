// The main road end to end, every part its own process on loopback: the backend with two battle
// hosts in its settings, both hosts on it, and four whole clients (apps/marbix_game --auto) that
// sign in, ask versus matches from the lobby, play their battles with the automatic player and
// go back to the lobby. The second pair asks only once the first game is made, so the
// matchmaker's load rule gives it to the other host.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "local_backend.h"
#include "proc.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace std::chrono_literals;

// Host and clients share it. The automatic players keep one orb each, so a battle lasts some
// 35 s of battle time.
const std::string kScale = "10";

// The first group of the pattern's first match in the text; empty when none.
std::string Match(const std::string& text, const std::string& pattern) {
  std::smatch m;
  return std::regex_search(text, m, std::regex(pattern)) ? m[1].str() : std::string();
}

// Waits until the text that `read` gives matches; the first group.
template <class F>
std::string WaitMatch(F read, const std::string& pattern, std::chrono::seconds limit) {
  for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
    const std::string got = Match(read(), pattern);
    if (!got.empty()) return got;
    std::this_thread::sleep_for(50ms);
  }
  return {};
}

// The lines of a client's output that tell its road, the popups left out (the wait popup may
// come and go between two frames).
std::vector<std::string> Road(const std::string& out) {
  std::vector<std::string> lines;
  std::stringstream s(out);
  for (std::string l; std::getline(s, l);) {
    if (l.rfind("popup ", 0) == 0) continue;
    if (l.rfind("result: ", 0) == 0) l = "result";
    lines.push_back(l);
  }
  return lines;
}

struct Client {
  std::string email, user_id;
  json before;
  std::unique_ptr<nt::Proc> proc;
  fs::path digests;
  std::string outcome, waves;  // of its result line
};

}  // namespace

TEST(MainRoad, TwoVersusGamesOnTwoHostsArePlayedToTheEndAndCountedInTheRecords) {
  if (!LocalBackend::NodeFound()) GTEST_SKIP() << "node is not installed: the local backend needs Node.js (scripts/setup)";
  const fs::path dir = fs::temp_directory_path() / ("qv_main_road_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  struct Cleanup {
    fs::path dir;
    ~Cleanup() {
      std::error_code ec;
      if (!std::getenv("MARBIX_KEEP")) fs::remove_all(dir, ec);
    }
  } cleanup{dir};

  const auto keys = LocalBackend::WriteHostsFile(dir / "hosts.json", {"host-a", "host-b"});
  ASSERT_EQ(keys.size(), 2u);
  LocalBackend backend(dir / "data", {"--hosts", (dir / "hosts.json").string()});
  ASSERT_TRUE(backend.Started()) << backend.Log();

  std::map<std::string, std::unique_ptr<nt::Proc>> hosts;  // by name
  for (const auto& k : keys) {
    const fs::path key = dir / (k.name + ".key"), digests = dir / ("digests-" + k.name);
    std::ofstream(key) << k.key << "\n";
    fs::create_directories(digests);
    hosts[k.name] = std::make_unique<nt::Proc>(
        std::vector<std::string>{MARBIX_HOST, "--backend", backend.Base(), "--host-key-file", key.string(), "--time-scale",
                                 kScale, "--digest-dir", digests.string()},
        dir / (k.name + ".out"));
  }
  // Only hosts that have reported get games.
  for (const auto& [name, host] : hosts) {
    const std::string port = host->WaitFor("listening 127.0.0.1:", 30s);
    ASSERT_FALSE(port.empty()) << name << ": " << host->Err();
    ASSERT_FALSE(WaitMatch([&] { return backend.Log(); }, "host: (" + name + ") at 127.0.0.1:" + port, 30s).empty())
        << backend.Log();
  }

  std::vector<Client> clients;
  for (const char* email : {"tester@example.com", "rival@example.com", "scout@example.com", "warden@example.com"}) {
    Client c;
    c.email = email;
    const std::string token = backend.SignIn(email);
    ASSERT_FALSE(token.empty()) << email << " is not a sample account of the backend's seed";
    c.before = backend.Me(token);
    c.user_id = c.before.value("id", "");
    ASSERT_FALSE(c.user_id.empty()) << c.before;
    clients.push_back(std::move(c));
  }
  auto start = [&](Client& c) {
    const fs::path data = dir / c.user_id;
    fs::create_directories(data);
    c.digests = dir / (c.user_id + ".digest");
    c.proc = std::make_unique<nt::Proc>(
        std::vector<std::string>{MARBIX_GAME, "--auto", "--auto-max-orbs", "1", "--time-scale", kScale, "--digest-file",
                                 c.digests.string(), "--max-seconds", "150"},
        data / "out.txt",
        std::vector<std::string>{"MARBIX_FRONT=" + backend.Base(), "MARBIX_EMAIL=" + c.email,
                                 "MARBIX_PASSWORD=" + LocalBackend::SamplePassword(c.email), "MARBIX_GAME_MODE=versus",
                                 "QV_DATA_DIR=" + data.string(), "QV_ASSETS_DIR=" + std::string(QV_TEST_ASSETS_DIR)});
  };
  // The matchmaker names the host of each game it makes.
  const std::string made = "host: game ([0-9a-f-]+) to ";
  start(clients[0]);
  start(clients[1]);
  const std::string game_a = WaitMatch([&] { return backend.Log(); }, made + "host-a", 60s);
  ASSERT_FALSE(game_a.empty()) << backend.Log() << clients[0].proc->Out() << clients[1].proc->Out();
  start(clients[2]);
  start(clients[3]);
  const std::string game_b = WaitMatch([&] { return backend.Log(); }, made + "host-b", 60s);
  ASSERT_FALSE(game_b.empty()) << backend.Log();

  const std::vector<std::string> road = {"scene Title",     "scene Lobby", "scene InGame_SF", "result",
                                         "scene Lobby",     "back in the lobby"};
  for (Client& c : clients) {
    ASSERT_EQ(c.proc->Wait(180s), 0) << c.email << "\n" << c.proc->Out() << c.proc->Err();
    EXPECT_EQ(Road(c.proc->Out()), road) << c.email;
    c.outcome = Match(c.proc->Out(), "\nresult: (win|lose|draw) waves [0-9]+ ");
    c.waves = Match(c.proc->Out(), "\nresult: [a-z]+ waves ([0-9]+) ");
    EXPECT_FALSE(c.outcome.empty()) << c.proc->Out();
  }
  // Each host posted its own game's result, then ends on a signal, writing its digests.
  for (const auto& [name, game] : {std::pair{"host-a", game_a}, std::pair{"host-b", game_b}}) {
    nt::Proc& host = *hosts[name];
    EXPECT_EQ(host.WaitFor("game " + game + " result", 30s), " posted") << name << ": " << host.Out() << host.Err();
    host.Signal(SIGTERM);
    EXPECT_EQ(host.Wait(30s), 0) << name << ": " << host.Err();
    EXPECT_EQ(host.Out().find("result posted"), host.Out().rfind("result posted")) << name << " played another game";
  }

  const std::map<std::string, std::string> other = {{"win", "lose"}, {"lose", "win"}, {"draw", "draw"}};
  for (const auto& [pair, host, game] : {std::tuple{0, "host-a", game_a}, std::tuple{2, "host-b", game_b}}) {
    const Client &a = clients[pair], &b = clients[pair + 1];
    // The two sides of one result.
    ASSERT_TRUE(other.count(a.outcome)) << a.proc->Out();
    EXPECT_EQ(other.at(a.outcome), b.outcome) << a.email << " / " << b.email;
    EXPECT_EQ(a.waves, b.waves);
    // The result the host posted, as the backend took it.
    const std::string ended = Match(backend.Log(), "host: game " + game + " ended \\(([^)]*)\\)");
    EXPECT_EQ(ended, a.outcome == "draw" ? "no winner" : "won by " + (a.outcome == "win" ? a : b).user_id);
    // Every tick both have played agrees with the host's.
    const auto host_digests = nt::ReadDigests(dir / (std::string("digests-") + host) / (game + ".digest"));
    ASSERT_GT(host_digests.size(), 100u) << host;
    for (const Client* c : {&a, &b}) {
      const auto mine = nt::ReadDigests(c->digests);
      size_t common = 0;
      for (const auto& [tick, d] : mine) {
        auto it = host_digests.find(tick);
        if (it == host_digests.end()) continue;
        ++common;
        ASSERT_EQ(d, it->second) << c->email << " parts from " << host << " at tick " << tick;
      }
      EXPECT_GT(common, host_digests.size() * 9 / 10) << c->email;
    }
  }
  // The records are the ones before plus the result each client showed.
  for (const Client& c : clients) {
    const json after = backend.Me(backend.SignIn(c.email));
    for (const char* key : {"win", "draw", "lose"}) {
      EXPECT_EQ(after.value(key, -1), c.before.value(key, -1) + (c.outcome == key ? 1 : 0)) << c.email << " " << key;
    }
  }
  for (const auto& k : keys) {
    EXPECT_EQ(hosts[k.name]->Err().find(k.key), std::string::npos);
    EXPECT_EQ(hosts[k.name]->Out().find(k.key), std::string::npos);
  }
}
