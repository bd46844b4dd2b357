// The battle host program on the local backend: it reports itself, the matchmaker gives it a
// versus game, the two participants' clients log in with their access tokens, the host learns
// the game from the backend, plays it to its end and posts its result, which the players' records
// then count. A game on a map the host's map table lacks is refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/SF_Marbix_Roster.h"
#include "local_backend.h"
#include "net/QV_SocketIO.h"
#include "proc.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace std::chrono_literals;

// A player's matchmaking socket that keeps the match replies it hears.
struct Player {
  QV_SocketIO sock;
  std::vector<json> replies;
  Player(const std::string& base, const std::string& token) {
    sock.On("match", [this](const json& a) { replies.push_back(a.empty() ? json() : a[0]); });
    QV_SocketIO::Options o;
    o.url = base;
    o.auth = {{"jwt", token}};
    sock.Connect(o);
  }
};

}  // namespace

TEST(HostOnLocalBackend, AMatchmadeGameIsPlayedOnTheHostAndItsResultCounts) {
  if (!LocalBackend::NodeFound()) GTEST_SKIP() << "node is not installed: the local backend needs Node.js (scripts/setup)";
  const fs::path dir = fs::temp_directory_path() / ("qv_host_on_backend_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  struct Cleanup {
    fs::path dir;
    ~Cleanup() {
      std::error_code ec;
      if (!std::getenv("MARBIX_KEEP")) fs::remove_all(dir, ec);
    }
  } cleanup{dir};
  const auto hosts = LocalBackend::WriteHostsFile(dir / "hosts.json", {"host-a"});
  ASSERT_EQ(hosts.size(), 1u);
  LocalBackend backend(dir / "data", {"--hosts", (dir / "hosts.json").string()});
  ASSERT_TRUE(backend.Started()) << backend.Log();
  std::ofstream(dir / "host.key") << hosts[0].key << "\n";

  const std::string scale = "5";
  nt::Proc host({MARBIX_HOST, "--backend", backend.Base(), "--host-key-file", (dir / "host.key").string(),
                 "--time-scale", scale},
                dir / "host.out");
  const std::string port = host.WaitFor("listening 127.0.0.1:", 20s);
  ASSERT_FALSE(port.empty()) << host.Err();
  // The matchmaker gives games only to a host that has reported.
  for (int i = 0; i < 100 && backend.Log().find("host/report") == std::string::npos; ++i) std::this_thread::sleep_for(50ms);

  const std::string tester = backend.SignIn("tester@example.com"), rival = backend.SignIn("rival@example.com");
  ASSERT_FALSE(tester.empty());
  ASSERT_FALSE(rival.empty());
  const json me_before = backend.Me(tester), rival_before = backend.Me(rival);
  const std::vector<int32_t> maps = SF_Marbix_Roster::MapIDs();
  ASSERT_FALSE(maps.empty());
  auto client = [&](const std::string& token, const json& me, const std::string& game,
                    std::vector<std::string> extra = {}) {
    const std::string user = me["id"];
    std::vector<std::string> args{MARBIX_CLIENT, "--connect", "127.0.0.1:" + port, "--game", game, "--user", user,
                                  "--time-scale", scale, "--max-seconds", "600", "--quiet"};
    args.insert(args.end(), extra.begin(), extra.end());
    return std::make_unique<nt::Proc>(args, dir / (user + ".out"), std::vector<std::string>{"MARBIX_TICKET=" + token});
  };
  // The matchmaker draws its map from more maps than the table has: a game on a map the table
  // lacks is refused by the host before anything is made, and the players are matched again.
  std::string game;
  for (int attempt = 0; attempt < 30 && game.empty(); ++attempt) {
    std::vector<std::unique_ptr<Player>> players;
    for (const std::string& t : {tester, rival}) {
      players.push_back(std::make_unique<Player>(backend.Base(), t));
      players.back()->sock.Emit("match", json{{"gameMode", 1}});
    }
    json match;
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end && match.is_null();) {
      for (auto& p : players) p->sock.Poll();
      for (const json& r : players[0]->replies)
        if (r.value("roomState", 0) == 2) match = r;
      std::this_thread::sleep_for(2ms);
    }
    ASSERT_FALSE(match.is_null()) << backend.Log();
    EXPECT_EQ(match.value("relayServerAddr", ""), "127.0.0.1:" + port);
    const std::string id = match.value("GamePlayGuid", "");
    ASSERT_FALSE(id.empty()) << match;
    if (std::find(maps.begin(), maps.end(), match.value("map", 0)) != maps.end()) {
      game = id;
      break;
    }
    auto refused = client(tester, me_before, id);
    EXPECT_EQ(refused->Wait(30s), 3) << refused->Err();
    EXPECT_NE(refused->Err().find("login refused: unknown game"), std::string::npos) << refused->Err();
    EXPECT_TRUE(host.WaitForErr("map_id: no map " + std::to_string(match.value("map", 0)) + " in the map table", 5s));
  }
  ASSERT_FALSE(game.empty());

  // The rival gives up: the tester wins.
  std::ofstream(dir / "giveup.script") << "150 giveup\n";
  std::vector<std::unique_ptr<nt::Proc>> clients;
  clients.push_back(client(tester, me_before, game));
  clients.push_back(client(rival, rival_before, game, {"--script", (dir / "giveup.script").string()}));
  for (auto& c : clients) ASSERT_EQ(c->Wait(120s), 0) << c->Err() << "\n" << host.Err();
  EXPECT_EQ(host.WaitFor("game " + game + " result", 20s), " posted") << host.Err();
  host.Signal(SIGTERM);
  EXPECT_EQ(host.Wait(30s), 0) << host.Err();

  const json me_after = backend.Me(tester), rival_after = backend.Me(rival);
  EXPECT_EQ(me_after.value("win", -1), me_before.value("win", -1) + 1);
  EXPECT_EQ(rival_after.value("lose", -1), rival_before.value("lose", -1) + 1);
  EXPECT_EQ(host.Err().find(hosts[0].key), std::string::npos);
  EXPECT_EQ(host.Out().find(hosts[0].key), std::string::npos);
}
