// The host on a backend: every login is asked of the backend with the host key, off the network
// thread, and only the backend's yes (for this game, this participant, this token) lets it in;
// a refusal, a backend that is down or slow, or a game that does not check out as a roster game
// creates nothing. A game learned so plays to its end and its tick-end record is posted once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "apps/QV_HostBackend.h"
#include "engine/QV_Log.h"
#include "fake_host_backend.h"
#include "in_process_host.h"
#include "proc.h"
#include "sample_versus_roster.h"
#include "syncframe/QV_SN_Chunk.h"

namespace {

using json = nlohmann::json;
using namespace std::chrono_literals;
using G = QV_SFW_Global;
using R = QV_SN_CLOSE_REASON;
namespace fs = std::filesystem;

const char* const kKey = "host-key-7f3a9c";

// The backend's game: the sample versus game under the id, as the backend hands it over.
json BackendGame(const std::string& id) {
  json g = json::parse(nt::SampleVersusRoster(id))["games"][0];
  for (json& p : g["players"]) p.erase("ticket");
  return g;
}

// The host API as the backend answers it: game "vs-1" (and "vs-2") of p1 and p2, whose current
// tokens are "tok-<user>-now"; a few ids with fixed answers; any other game unknown.
nt::FakeHostBackend::Reply Answer(const nt::FakeHostBackend::Request& r) {
  if (r.authorization != std::string("Bearer ") + kKey) return {401, R"({"message":"Unauthorized"})"};
  if (r.path == "/host/report") return {};
  const std::string pre = "/host/games/";
  const size_t end = r.path.find('/', pre.size());
  if (r.path.rfind(pre, 0) != 0 || end == std::string::npos) return {404, R"({"message":"not found"})"};
  const std::string id = r.path.substr(pre.size(), end - pre.size());
  if (r.path.substr(end) == "/result") return {200, R"({"ok":true,"applied":true})"};
  const json body = json::parse(r.body);
  if (id == "ended-1") return {409, R"({"message":"game ended"})"};
  if (id == "elsewhere-1") return {403, R"({"message":"not this host"})"};
  if (id == "slow-1") std::this_thread::sleep_for(1500ms);
  json g = BackendGame(id == "wrong-id-1" ? "vs-1" : id);
  if (id == "bad-map-1") g["map_id"] = 99;
  if (id == "bad-deck-1") g["players"][1]["deck"].erase("dragon");
  if (id != "vs-1" && id != "vs-2" && id != "wrong-id-1" && id != "bad-map-1" && id != "bad-deck-1" && id != "slow-1")
    return {404, R"({"message":"unknown game"})"};
  const std::string user = body.value("user_id", "");
  if (user != "p1" && user != "p2") return {403, R"({"message":"not a participant"})"};
  if (body.value("token", "") != "tok-" + user + "-now") return {403, R"({"message":"token does not match"})"};
  return {200, g.dump()};
}

class BackendConn : public QV_SN_ConnectBase {
 public:
  QV_SN_ChunkReceiver rx;
  std::vector<std::unique_ptr<QV_SN_BaseData>> sent;
  bool disconnected = false;
  R reason = R::None;
  void OnSend(QV_SN_NetChunkHeader& chunk) override {
    auto c = std::make_unique<QV_SN_NetChunkHeader>();
    if (c->Read_Chunk(chunk.Bytes()))
      if (auto r = rx.Add_Chunk(std::move(c))) sent.push_back(std::move(r));
  }
  void TryDisconnect() override { disconnected = true; }
  void TryClose(R why) override {
    reason = why;
    disconnected = true;
  }
  QV_SN_Data_InstInit_Marbix* Init() const {
    for (const auto& r : sent)
      if (auto* i = dynamic_cast<QV_SN_Data_InstInit_Marbix*>(r.get())) return i;
    return nullptr;
  }
};

class HostBackend : public nt::InProcessHost<BackendConn> {
 protected:
  void SetUp() override {
    StartHost(nt::SampleVersusRoster("roster-only"));  // never asked: the backend is the source
    backend = MakeBackend(fake.Base(), kKey);
    backend->dlg_Print = [this](const std::string& line) {
      std::lock_guard<std::mutex> lock(gate_mtx);
      printed.push_back(line);
    };
    backend->Start("127.0.0.1:5999", [] { return size_t{0}; });
    login.source = backend.get();
  }
  void TearDown() override {
    Release();
    login.Wait_Checks();
    login.Stop();
    backend->Stop();
    InProcessHost::TearDown();
  }
  static std::unique_ptr<QV_HostBackend> MakeBackend(const std::string& base, const std::string& key) {
    auto b = std::make_unique<QV_HostBackend>(base, key);
    b->connect_timeout_ms = 300;
    b->total_timeout_ms = 500;
    b->retry_delay = 10ms;
    return b;
  }
  BackendConn& Checked(const std::string& game, const std::string& user, const std::string& token) {
    BackendConn& c = Login(game, user, token);
    login.Wait_Checks();
    return c;
  }
  // A further login record on a connection that has sent one.
  static void LoginAgain(BackendConn& c, const std::string& game, const std::string& user, const std::string& token) {
    QV_SN_Data_Login_Marbix rec;
    rec.GamePlayGUID = game;
    rec.user_id = user;
    rec.token = token;
    QV_SN_ChunkSender s;
    s.DataToChunk(rec);
    while (auto ch = s.PopChunk()) c.Recv_Bytes(ch->Bytes().data(), ch->Bytes().size());
  }
  // The backend answers nothing whose path holds the text until Release.
  void Hold(const std::string& text) {
    std::lock_guard<std::mutex> lock(gate_mtx);
    held = text;
  }
  void Release() {
    {
      std::lock_guard<std::mutex> lock(gate_mtx);
      held.clear();
    }
    gate_cv.notify_all();
  }
  size_t Games() const {
    size_t n = 0;
    for (auto& t : G::qv_SFW_InstMng->lt_QV_SFW_InstMng_Thread) n += t->Count();
    return n;
  }

  nt::FakeHostBackend::Reply Serve(const nt::FakeHostBackend::Request& r) {
    {
      std::unique_lock<std::mutex> lock(gate_mtx);
      gate_cv.wait(lock, [&] { return held.empty() || r.path.find(held) == std::string::npos; });
      if (fail_results > 0 && r.path.find("/result") != std::string::npos) {
        --fail_results;
        return {503, "{}"};
      }
    }
    return Answer(r);
  }

  std::mutex gate_mtx;  // guards held, fail_results and printed
  std::condition_variable gate_cv;
  std::string held;
  int fail_results = 0;
  std::vector<std::string> printed;
  // Outlives the backend, which is destroyed first.
  nt::FakeHostBackend fake{[this](const nt::FakeHostBackend::Request& r) { return Serve(r); }};
  std::unique_ptr<QV_HostBackend> backend;
};

}  // namespace

TEST_F(HostBackend, EachRefusedLoginIsLoggedWithoutSecretsAndCreatesNothing) {
  // A port that nobody listens on.
  uint16_t closed_port = 0;
  {
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor a(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    closed_port = a.local_endpoint().port();
  }
  const auto down = MakeBackend("http://127.0.0.1:" + std::to_string(closed_port) + "/", kKey);
  const auto wrong_key = MakeBackend(fake.Base(), "not-the-key");
  QV_LogCapture log;
  struct Case {
    const char* name;
    QV_HostBackend* source;
    const char* game;
    const char* user;
    const char* token;
    R code;
    const char* logged;
  };
  const Case cases[] = {
      {"unknown game", backend.get(), "nope-1", "p1", "tok-p1-now", R::UnknownGame, "backend: unknown game"},
      {"ended game", backend.get(), "ended-1", "p1", "tok-p1-now", R::GameEnded, "backend: game ended"},
      {"a player of another game", backend.get(), "vs-1", "carol", "tok-carol-now", R::NotParticipant,
       "backend: not a participant"},
      {"stale token", backend.get(), "vs-1", "p1", "tok-p1-before", R::BadTicket, "backend: token does not match"},
      {"another host's game", backend.get(), "elsewhere-1", "p1", "tok-p1-now", R::UnknownGame,
       "backend: not this host"},
      {"map not in the map table", backend.get(), "bad-map-1", "p1", "tok-p1-now", R::UnknownGame,
       "backend: game bad-map-1: map_id: no map 99 in the map table"},
      {"a deck the battle cannot read", backend.get(), "bad-deck-1", "p1", "tok-p1-now", R::UnknownGame,
       "backend: game bad-deck-1: player p2: deck.dragon: missing"},
      {"the answer names another game", backend.get(), "wrong-id-1", "p1", "tok-p1-now", R::UnknownGame,
       "the game source answered for another game"},
      {"backend down", down.get(), "vs-1", "p1", "tok-p1-now", R::UnknownGame, "backend unreachable: "},
      {"host key refused", wrong_key.get(), "vs-1", "p1", "tok-p1-now", R::UnknownGame, "backend: Unauthorized"},
      // Last: the backend stays busy with it after the host gave up.
      {"backend slower than its time-out", backend.get(), "slow-1", "p1", "tok-p1-now", R::UnknownGame,
       "backend unreachable: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    login.source = c.source;
    BackendConn& conn = Checked(c.game, c.user, c.token);
    EXPECT_TRUE(conn.disconnected);
    EXPECT_EQ(conn.reason, c.code);
    EXPECT_EQ(conn.par_inst, nullptr);
    EXPECT_FALSE(conn.logged_in);
    EXPECT_TRUE(conn.sent.empty());
    EXPECT_TRUE(log.Contains(QV_LogLevel::Error, std::string("refused, ") + c.logged)) << c.logged;
  }
  EXPECT_EQ(Games(), 0u);
  EXPECT_EQ(login.GamesCreated(), 0u);
  for (const auto& line : log.Lines())
    for (const char* secret : {"tok-", kKey, "not-the-key"}) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
  // Each login was asked with the host's key and the participant's token.
  const auto asked = fake.Requests("/host/games/");
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(json::parse(asked.front().body), (json{{"user_id", "p1"}, {"token", "tok-p1-now"}}));
  for (const auto& r : asked)
    EXPECT_TRUE(r.authorization == std::string("Bearer ") + kKey || r.authorization == "Bearer not-the-key") << r.path;
}

TEST_F(HostBackend, AGameIsMadeFromTheBackendsAnswerWhileTheNetworkThreadGoesOn) {
  QV_LogCapture log;
  // The check runs elsewhere: the login returns while the backend has not answered yet.
  Hold("/vs-1/login");
  BackendConn& a = Login("vs-1", "p1", "tok-p1-now");
  EXPECT_TRUE(a.login_pending);
  EXPECT_EQ(a.par_inst, nullptr);
  EXPECT_EQ(Games(), 0u);
  // Meanwhile the connection's record stays as it was: a second login is dropped.
  LoginAgain(a, "vs-1", "p2", "tok-p2-now");
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "second login on one connection"));
  Release();
  login.Wait_Checks();
  EXPECT_FALSE(a.disconnected);
  ASSERT_NE(a.par_inst, nullptr);
  EXPECT_TRUE(a.logged_in);
  EXPECT_EQ(Games(), 1u);

  // Every login is asked, the first one of a game or not: a stale token stays out.
  BackendConn& stale = Checked("vs-1", "p2", "tok-p2-before");
  EXPECT_EQ(stale.reason, R::BadTicket);
  EXPECT_EQ(stale.par_inst, nullptr);
  BackendConn& b = Checked("vs-1", "p2", "tok-p2-now");
  EXPECT_FALSE(b.disconnected);
  EXPECT_EQ(fake.Requests("/host/games/vs-1/login").size(), 3u);  // the dropped one was not asked
  const json game = BackendGame("vs-1");
  for (BackendConn* c : {&a, &b}) {
    QV_SN_Data_InstInit_Marbix* init = c->Init();
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(init->GamePlayGUID, "vs-1");
    EXPECT_EQ(init->game_MODE, _SF_GAME_MODE::VS);
    EXPECT_EQ(init->mapID, 1);
    ASSERT_EQ(init->lt_SF_User_Game_Inf.size(), 2u);
    for (const auto& inf : init->lt_SF_User_Game_Inf) {
      const int i = inf->user_id == "p1" ? 0 : 1;
      EXPECT_EQ(inf->host_num, (i == 0 ? a : b).par_host_player->host_num);
      EXPECT_EQ(inf->user_email, game["players"][i]["user_email"]);
      EXPECT_EQ(inf->mmr, 1000);
      EXPECT_EQ(json::parse(inf->json_text), game["players"][i]["deck"]);
    }
  }

  // A connection that closed while its login was checked gets nothing, and makes no game.
  Hold("/vs-2/login");
  BackendConn& gone = Login("vs-2", "p1", "tok-p1-now");
  gone.Closed_Connect();
  Release();
  login.Wait_Checks();
  EXPECT_EQ(gone.par_inst, nullptr);
  EXPECT_EQ(Games(), 1u);
  EXPECT_EQ(login.GamesCreated(), 1u);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "left while the login was checked"));
}

TEST_F(HostBackend, AGamesEndIsPostedOnceAndAFailedPostIsTriedAgain) {
  ASSERT_NE(Checked("vs-1", "p1", "tok-p1-now").par_inst, nullptr);
  {
    std::lock_guard<std::mutex> lock(gate_mtx);
    fail_results = 1;
  }
  const std::string record = R"({"GAME":{"win_user_id":"p1","WAVE_COUNT":3},"user_players":[]})";
  login.Game_End("vs-1", record);
  login.Game_End("vs-1", record);        // told twice: posted once
  login.Game_End("never-made", record);  // not a game of this host: not posted
  backend->Stop();
  const auto posts = fake.Requests("/host/games/vs-1/result");
  ASSERT_EQ(posts.size(), 2u);  // the failed one and its repeat
  EXPECT_EQ(json::parse(posts.back().body), (json{{"result", json::parse(record)}}));
  EXPECT_TRUE(fake.Requests("/host/games/never-made").empty());
  EXPECT_EQ(backend->Results_Posted(), 1u);
  std::lock_guard<std::mutex> lock(gate_mtx);
  EXPECT_EQ(printed, (std::vector<std::string>{"game vs-1 result posted"}));
  // The first report went out at the start.
  const auto reports = fake.Requests("/host/report");
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(json::parse(reports.front().body), (json{{"relay_addr", "127.0.0.1:5999"}, {"games", 0}}));
}

// The host program on the backend: two clients play a versus game that the host learns at their
// logins; its result is posted once, the reports follow the count of games in play, and a signal
// is the host's normal end.
TEST(HostOnBackend, AGameLearnedFromTheBackendIsPlayedAndItsResultPostedOnce) {
  const fs::path dir = fs::temp_directory_path() / ("marbix_backend_" + std::to_string(getpid()));
  fs::create_directories(dir);
  struct Cleanup {
    fs::path dir;
    ~Cleanup() {
      std::error_code ec;
      if (!std::getenv("MARBIX_KEEP")) fs::remove_all(dir, ec);
    }
  } cleanup{dir};
  nt::FakeHostBackend fake(&Answer);
  std::ofstream(dir / "host.key") << kKey << "\n";
  std::ofstream(dir / "p2.script") << "150 giveup\n";
  const std::string scale = "5";
  nt::Proc host({MARBIX_HOST, "--backend", fake.Base(), "--host-key-file", (dir / "host.key").string(),
                 "--time-scale", scale},
                dir / "host.out");
  const std::string port = host.WaitFor("listening 127.0.0.1:", 20s);
  ASSERT_FALSE(port.empty()) << host.Err();
  std::vector<std::unique_ptr<nt::Proc>> clients;
  for (const std::string u : {"p1", "p2"}) {
    std::vector<std::string> args{MARBIX_CLIENT, "--connect", "127.0.0.1:" + port, "--game", "vs-1", "--user", u,
                                  "--time-scale", scale, "--max-seconds", "600", "--quiet"};
    if (u == "p2") args.insert(args.end(), {"--script", (dir / "p2.script").string()});
    clients.push_back(std::make_unique<nt::Proc>(args, dir / (u + ".out"),
                                                 std::vector<std::string>{"MARBIX_TICKET=tok-" + u + "-now"}));
  }
  for (auto& c : clients) ASSERT_EQ(c->Wait(120s), 0) << c->Err();
  EXPECT_EQ(host.WaitFor("game vs-1 result", 20s), " posted") << host.Err();
  // The count's change to none is reported within a tenth of a second or so.
  std::this_thread::sleep_for(500ms);
  host.Signal(SIGTERM);
  EXPECT_EQ(host.Wait(30s), 0) << host.Err();
  EXPECT_NE(host.Out().find("host stopped by a signal: 1 games played"), std::string::npos) << host.Out();

  const auto posts = fake.Requests("/host/games/vs-1/result");
  ASSERT_EQ(posts.size(), 1u);
  const json result = json::parse(posts[0].body)["result"];
  ASSERT_TRUE(result.contains("GAME")) << result.dump();
  EXPECT_EQ(result["GAME"]["win_user_id"], "p1");
  size_t lines = 0;
  for (size_t at = host.Out().find("game vs-1 result posted"); at != std::string::npos;
       at = host.Out().find("game vs-1 result posted", at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u) << host.Out();

  std::vector<size_t> counts;
  for (const auto& r : fake.Requests("/host/report")) {
    const json j = json::parse(r.body);
    EXPECT_EQ(j["relay_addr"], "127.0.0.1:" + port);
    if (counts.empty() || counts.back() != j["games"].get<size_t>()) counts.push_back(j["games"].get<size_t>());
  }
  EXPECT_EQ(counts, (std::vector<size_t>{0, 1, 0}));
  EXPECT_EQ(fake.Requests("/host/games/vs-1/login").size(), 2u);
  for (const std::string& text : {host.Out(), host.Err()}) {
    EXPECT_EQ(text.find(kKey), std::string::npos);
    EXPECT_EQ(text.find("tok-"), std::string::npos);
  }
}

TEST(HostOnBackend, TheBackendOptionsAreRefusedWhenTheyDoNotFit) {
  const fs::path dir = fs::temp_directory_path() / ("marbix_backend_opt_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "roster.json") << nt::SampleVersusRoster("vs-1");
  std::ofstream(dir / "empty.key") << "\n";
  std::ofstream(dir / "control.key") << "abc\rdef\n";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {"roster and backend", {"--roster", (dir / "roster.json").string(), "--backend", "http://127.0.0.1:1/"},
       "--roster and --backend exclude each other"},
      {"no key", {"--backend", "http://127.0.0.1:1/"}, "--backend needs the host key"},
      {"an empty key file", {"--backend", "http://127.0.0.1:1/", "--host-key-file", (dir / "empty.key").string()},
       "--backend needs the host key"},
      {"a key that would break its header line",
       {"--backend", "http://127.0.0.1:1/", "--host-key-file", (dir / "control.key").string()},
       "the host key holds a control character"},
      {"a key file not there", {"--backend", "http://127.0.0.1:1/", "--host-key-file", (dir / "none.key").string()},
       "--host-key-file " + (dir / "none.key").string() + ": cannot read it"},
      {"a key file without a backend", {"--roster", (dir / "roster.json").string(), "--host-key-file", "k"},
       "--host-key-file goes with --backend"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args{MARBIX_HOST};
    args.insert(args.end(), c.args.begin(), c.args.end());
    nt::Proc p(args, dir / "run.out", {"MARBIX_HOST_KEY="});
    EXPECT_EQ(p.Wait(20s), 2);
    EXPECT_NE(p.Err().find("marbix_host: " + c.message), std::string::npos) << p.Err();
    EXPECT_EQ(p.Out().find("listening"), std::string::npos);
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}
