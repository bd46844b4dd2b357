// The local backend's battle host API: hosts known by their keys report where their relay
// listens and how many games they have; the matchmaker gives each game to the least loaded one;
// a host looks a game up for each login (refused for a bad key, another host's or an ended game,
// a stranger, a token that is not the user's live one) and posts its result, which counts once,
// also across a restart.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "local_backend.h"
#include "net/QV_SocketIO.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr char kTester[] = "tester@example.com";
constexpr char kRival[] = "rival@example.com";
constexpr int kSingle = 0, kVersus = 1, kCoop = 2;
const char* const kRelays[] = {"127.0.0.1:47101", "127.0.0.1:47102"};

struct Reply {
  long status = 0;
  json body;
};

size_t Append(char* p, size_t size, size_t n, void* out) {
  static_cast<std::string*>(out)->append(p, size * n);
  return size * n;
}

// One request; a JSON body when body is not null. The bearer goes in the Authorization header.
Reply Call(const std::string& method, const std::string& url, const std::string& bearer, const json& body = nullptr) {
  CURL* c = curl_easy_init();
  std::string text;
  const std::string payload = body.is_null() ? "" : body.dump();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, 10000L);
  curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
  curl_slist* headers = nullptr;
  const std::string auth = "Authorization: Bearer " + bearer;
  if (!bearer.empty()) headers = curl_slist_append(headers, auth.c_str());
  if (method != "GET") {
    headers = curl_slist_append(headers, "Content-Type: application/json");
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, payload.c_str());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(payload.size()));
  }
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Append);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &text);
  Reply r;
  if (curl_easy_perform(c) == CURLE_OK) curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(c);
  r.body = json::parse(text, nullptr, false);
  return r;
}

// A player's matchmaking socket that keeps the match replies it hears.
struct Player {
  QV_SocketIO sock;
  std::vector<json> replies;
  explicit Player(const std::string& base, const std::string& token) {
    sock.On("match", [this](const json& a) { replies.push_back(a.empty() ? json() : a[0]); });
    QV_SocketIO::Options o;
    o.url = base;
    o.auth = {{"jwt", token}};
    sock.Connect(o);
  }
  // Answered: refused, or a room that is full.
  bool Done() const { return !replies.empty() && (replies.back().value("code", 0) != 1 || replies.back().value("roomState", 0) == 2); }
};

bool PollUntil(std::vector<std::unique_ptr<Player>>& ps, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    for (auto& p : ps) p->sock.Poll();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

struct Counts {
  int win = 0, draw = 0, lose = 0;
  bool operator==(const Counts& o) const { return win == o.win && draw == o.draw && lose == o.lose; }
};

std::ostream& operator<<(std::ostream& os, const Counts& c) {
  return os << "{win " << c.win << ", draw " << c.draw << ", lose " << c.lose << "}";
}

class BackendHosts : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!LocalBackend::NodeFound()) GTEST_SKIP() << "node is not installed: the local backend needs Node.js (scripts/setup)";
    static std::atomic<int> n{0};
    dir_ = fs::temp_directory_path() / ("qv_hosts_" + std::to_string(getpid()) + "_" + std::to_string(n++));
    fs::remove_all(dir_);
    hosts_ = LocalBackend::WriteHostsFile(dir_ / "hosts.json", {"host-a", "host-b"});
    ASSERT_EQ(hosts_.size(), 2u);
    ASSERT_NE(hosts_[0].key, hosts_[1].key);
    ASSERT_NO_FATAL_FAILURE(Start());
  }
  void TearDown() override {
    backend_.reset();
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  // (Re)starts the backend on the same data folder; the players sign in anew.
  void Start() {
    backend_.reset();
    backend_ = std::make_unique<LocalBackend>(dir_ / "data", std::vector<std::string>{"--hosts", (dir_ / "hosts.json").string()});
    ASSERT_TRUE(backend_->Started()) << backend_->Log();
    tester_ = backend_->SignIn(kTester);
    rival_ = backend_->SignIn(kRival);
    ASSERT_FALSE(tester_.empty());
    ASSERT_FALSE(rival_.empty());
    tester_id_ = Me(tester_)["id"];
    rival_id_ = Me(rival_)["id"];
    ASSERT_NE(tester_id_, rival_id_);
  }

  json Me(const std::string& token) { return Call("GET", backend_->Base() + "user/me", token).body; }
  Counts CountsOf(const std::string& token) {
    const json me = Me(token);
    return {me.value("win", -1), me.value("draw", -1), me.value("lose", -1)};
  }

  Reply HostCall(int host, const std::string& path, const json& body) {
    return Call("POST", backend_->Base() + path, hosts_[host].key, body);
  }
  void Report(int host, int games) {
    const Reply r = HostCall(host, "host/report", {{"relay_addr", kRelays[host]}, {"games", games}});
    ASSERT_EQ(r.status, 200) << r.body;
    ASSERT_EQ(r.body, json({{"ok", true}}));
  }
  Reply Login(int host, const std::string& game, const std::string& user_id, const std::string& token) {
    return HostCall(host, "host/games/" + game + "/login", {{"user_id", user_id}, {"token", token}});
  }
  Reply Result(int host, const std::string& game, const json& record) {
    return HostCall(host, "host/games/" + game + "/result", {{"result", record}});
  }

  // A game made by the matchmaker for the players of these tokens (the first waits for the
  // second): the reply the first one got. Every player gets the same one.
  json Match(int mode, const std::vector<std::string>& tokens) {
    std::vector<std::unique_ptr<Player>> ps;
    for (const std::string& t : tokens) {
      ps.push_back(std::make_unique<Player>(backend_->Base(), t));
      ps.back()->sock.Emit("match", json{{"gameMode", mode}});
      Player* p = ps.back().get();
      if (!PollUntil(ps, [p] { return !p->replies.empty(); })) return json();
    }
    if (!PollUntil(ps, [&] { return ps.back()->Done() && ps.front()->Done(); })) return json();
    for (auto& p : ps) EXPECT_EQ(p->replies.back(), ps.front()->replies.back());
    return ps.front()->replies.back();
  }
  // The host a match reply names by its relay address; -1 for none.
  static int HostOf(const json& reply) {
    for (int i = 0; i < 2; ++i)
      if (reply.value("relayServerAddr", "") == kRelays[i]) return i;
    return -1;
  }
  // A single game of the tester: its host and id.
  std::pair<int, std::string> NextSingle() {
    const json r = Match(kSingle, {tester_});
    return {HostOf(r), r.value("GamePlayGuid", "")};
  }

  fs::path dir_;
  std::vector<LocalBackend::HostKey> hosts_;
  std::unique_ptr<LocalBackend> backend_;
  std::string tester_, rival_, tester_id_, rival_id_;
};

TEST_F(BackendHosts, LoginLookUpGivesTheRosterAsMadeAndRefusesEveryWrongCall) {
  Report(0, 0);
  Report(1, 0);
  const json vs = Match(kVersus, {tester_, rival_});
  ASSERT_EQ(HostOf(vs), 0) << vs << backend_->Log();
  const std::string game = vs["GamePlayGuid"];
  const auto [single_host, single] = NextSingle();
  ASSERT_EQ(single_host, 1);
  const auto [ended_host, ended] = NextSingle();
  ASSERT_EQ(ended_host, 0);
  ASSERT_EQ(Result(0, ended, {{"GAME", {{"win_user_id", tester_id_}}}}).status, 200);

  // The deck as user/me showed it when the game was made, whatever is selected later.
  const json me = Me(tester_);
  json deck;
  for (const json& d : me["deckList"])
    if (d["id"] == me["selectedDeckId"]) deck = d;
  ASSERT_TRUE(deck.is_object() && deck["orbSlot1"].is_object()) << me;
  ASSERT_NE(me["selectedDeckId"], "deck-01");
  ASSERT_EQ(Call("POST", backend_->Base() + "deck/select/deck-01", tester_).status, 200);

  const Reply ok = Login(0, game, tester_id_, tester_);
  ASSERT_EQ(ok.status, 200) << ok.body;
  EXPECT_EQ(ok.body["game_id"], game);
  EXPECT_EQ(ok.body["game_mode"], "VS");
  EXPECT_EQ(ok.body["map_id"], vs["map"]);
  ASSERT_EQ(ok.body["players"].size(), 2u) << ok.body;
  EXPECT_EQ(ok.body["players"][0], json({{"user_id", tester_id_}, {"user_email", kTester}, {"rating", me["mmr"]}, {"deck", deck}}));
  EXPECT_EQ(ok.body["players"][1]["user_id"], rival_id_);
  EXPECT_EQ(ok.body["players"][1]["user_email"], kRival);
  EXPECT_EQ(ok.body["players"][1]["rating"], Me(rival_)["mmr"]);

  // A token of the tester's that was signed out is no longer the current one.
  const std::string second = backend_->SignIn(kTester);
  ASSERT_EQ(Call("GET", backend_->Base() + "auth/logout", second).status, 200);

  struct Case {
    const char* what;
    std::string key, game, user_id, token;
    long status;
    const char* message;
  };
  const std::string a = hosts_[0].key, b = hosts_[1].key;
  const Case cases[] = {
      {"no host key", "", game, tester_id_, tester_, 401, "Unauthorized"},
      {"a wrong host key", a + "x", game, tester_id_, tester_, 401, "Unauthorized"},
      {"a player's token as host key", tester_, game, tester_id_, tester_, 401, "Unauthorized"},
      {"an unknown game", a, "no-such-game", tester_id_, tester_, 404, "unknown game"},
      {"another host's game", b, game, tester_id_, tester_, 403, "not this host"},
      {"an ended game", a, ended, tester_id_, tester_, 409, "game ended"},
      {"a stranger to the game", b, single, rival_id_, rival_, 403, "not a participant"},
      {"another player's token", a, game, tester_id_, rival_, 403, "token does not match"},
      {"a signed-out token", a, game, tester_id_, second, 403, "token does not match"},
      {"no token", a, game, tester_id_, "", 403, "token does not match"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Reply r = Call("POST", backend_->Base() + "host/games/" + c.game + "/login", c.key,
                         {{"user_id", c.user_id}, {"token", c.token}});
    EXPECT_EQ(r.status, c.status) << r.body;
    EXPECT_EQ(r.body.value("message", ""), c.message) << r.body;
    EXPECT_FALSE(r.body.contains("players"));
  }
  // No key reaches the log.
  const std::string log = backend_->Log();
  for (const auto& h : hosts_) EXPECT_EQ(log.find(h.key), std::string::npos);
}

TEST_F(BackendHosts, AResultCountsOnceEvenAfterARestartAndEndsTheGame) {
  Report(0, 0);
  Report(1, 0);
  const auto rec = [](const std::string& winner) { return json{{"GAME", {{"win_user_id", winner}, {"WAVE_COUNT", 3}}}}; };
  struct Case {
    const char* what;
    int mode;
    json record;
    Counts tester, rival;  // what each gains
  };
  const Case cases[] = {
      {"versus won", kVersus, rec(tester_id_), {1, 0, 0}, {0, 0, 1}},
      {"versus lost", kVersus, rec(rival_id_), {0, 0, 1}, {1, 0, 0}},
      {"versus drawn", kVersus, rec("no_win_user_id"), {0, 1, 0}, {0, 1, 0}},
      {"versus with no winner named", kVersus, rec(""), {0, 1, 0}, {0, 1, 0}},
      {"co-op won", kCoop, rec(tester_id_), {1, 0, 0}, {0, 0, 0}},
      {"co-op with no winner", kCoop, json{{"user_players", json::array()}}, {0, 0, 0}, {0, 0, 0}},
      {"single won", kSingle, rec(tester_id_), {1, 0, 0}, {0, 0, 0}},
  };
  std::vector<std::pair<int, std::string>> games;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const json m = c.mode == kSingle ? Match(c.mode, {tester_}) : Match(c.mode, {tester_, rival_});
    const int host = HostOf(m);
    ASSERT_GE(host, 0) << m << backend_->Log();
    const std::string game = m["GamePlayGuid"];
    games.emplace_back(host, game);
    const Counts t0 = CountsOf(tester_), r0 = CountsOf(rival_);
    const Counts t1{t0.win + c.tester.win, t0.draw + c.tester.draw, t0.lose + c.tester.lose};
    const Counts r1{r0.win + c.rival.win, r0.draw + c.rival.draw, r0.lose + c.rival.lose};

    // Neither a stranger host nor a winner outside the game changes anything.
    EXPECT_EQ(Result(1 - host, game, c.record).body.value("message", ""), "not this host");
    EXPECT_EQ(Result(host, game, rec("user-9999")).status, 400);
    EXPECT_EQ(CountsOf(tester_), t0);
    EXPECT_EQ(Login(host, game, tester_id_, tester_).status, 200);

    for (int i = 0; i < 2; ++i) {
      const Reply r = Result(host, game, c.record);
      ASSERT_EQ(r.status, 200) << r.body;
      EXPECT_EQ(r.body, json({{"ok", true}, {"applied", i == 0}}));
      EXPECT_EQ(CountsOf(tester_), t1);
      EXPECT_EQ(CountsOf(rival_), r1);
    }
    EXPECT_EQ(Login(host, game, tester_id_, tester_).status, 409);
  }
  EXPECT_EQ(Result(0, "no-such-game", rec(tester_id_)).status, 404);

  const Counts t = CountsOf(tester_), r = CountsOf(rival_);
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(CountsOf(tester_), t);
  for (const auto& [host, game] : games) {
    EXPECT_EQ(Result(host, game, rec(tester_id_)).body, json({{"ok", true}, {"applied", false}}));
    EXPECT_EQ(Login(host, game, tester_id_, tester_).status, 409);
  }
  EXPECT_EQ(CountsOf(tester_), t);
  EXPECT_EQ(CountsOf(rival_), r);
}

TEST_F(BackendHosts, EachGameGoesToTheReportedHostWithTheFewestInPlay) {
  // No host has reported: no game can be made.
  const json none = Match(kSingle, {tester_});
  EXPECT_EQ(none.value("code", -1), 0) << none;
  Report(0, 0);
  const auto g1 = NextSingle();
  EXPECT_EQ(g1.first, 0);  // the only one reported
  Report(1, 0);
  const auto g2 = NextSingle();
  const auto g3 = NextSingle();
  const auto g4 = NextSingle();
  EXPECT_EQ(g2.first, 1);
  EXPECT_EQ(g3.first, 0);  // a tie goes to the first in the settings
  EXPECT_EQ(g4.first, 1);

  // host-a's report counts the games it took up before it, never twice: 2 against host-b's 2.
  ASSERT_EQ(Login(0, g1.second, tester_id_, tester_).status, 200);
  ASSERT_EQ(Login(0, g3.second, tester_id_, tester_).status, 200);
  Report(0, 2);
  const auto g5 = NextSingle();
  EXPECT_EQ(g5.first, 0);
  // A busier host-a (3 reported and g5 not looked up yet) against host-b's 2.
  Report(0, 3);
  const auto g6 = NextSingle();
  const auto g7 = NextSingle();
  const auto g8 = NextSingle();
  EXPECT_EQ(g6.first, 1);
  EXPECT_EQ(g7.first, 1);
  EXPECT_EQ(g8.first, 0);
  // Ended games no longer weigh on host-b.
  for (const auto* g : {&g2, &g4, &g6, &g7})
    ASSERT_EQ(Result(1, g->second, {{"GAME", {{"win_user_id", tester_id_}}}}).status, 200);
  const auto g9 = NextSingle();
  EXPECT_EQ(g9.first, 1);
  // A made game stays where it was given.
  EXPECT_EQ(Login(1, g1.second, tester_id_, tester_).body.value("message", ""), "not this host");
}

TEST_F(BackendHosts, HostApiIsAbsentWithoutHostsAndABadHostsFileStopsTheStart) {
  {
    LocalBackend plain(dir_ / "plain");
    ASSERT_TRUE(plain.Started()) << plain.Log();
    for (const char* path : {"host/report", "host/games/x/login", "host/games/x/result"})
      EXPECT_EQ(Call("POST", plain.Base() + path, hosts_[0].key, json::object()).status, 404) << path;
  }
  const std::string key = hosts_[0].key;
  const std::string bad[] = {
      R"({"hosts":[{"name":"host-a","key":")" + key + R"("},])",  // not JSON
      R"({"hosts":[{"name":"host-a","key":")" + key + R"("},{"name":"host-b","key":")" + key + R"("}]})",
      R"({"hosts":[{"name":"host-a","key":"two words )" + key + R"("}]})",
      R"({"hosts":[]})",
  };
  for (const std::string& text : bad) {
    SCOPED_TRACE(text);
    const fs::path file = dir_ / "bad_hosts.json";
    std::ofstream(file) << text;
    LocalBackend b(dir_ / "bad", {"--hosts", file.string()});
    EXPECT_FALSE(b.Started());
    // Not even the few characters a JSON error quotes around where it failed.
    EXPECT_EQ(b.Log().find(key.substr(key.size() - 6)), std::string::npos) << b.Log();
  }
}

}  // namespace
