// The matchmaking socket end to end: our Socket.IO client against the local backend's matchmaker
// (sign-in, refusal, single play, pairing, cancel, duplicate sign-in, the server going away), and
// against a scripted WebSocket peer for what a real server rarely does (silence, malformed and
// oversized packets). Everything the client hears arrives through Poll on the test thread.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/QV_Log.h"
#include "local_backend.h"
#include "net/QV_SocketIO.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace std::chrono_literals;
using Reason = QV_SocketIO::Reason;
using Status = QV_SocketIO::Status;

constexpr char kTester[] = "tester@example.com";
constexpr char kRival[] = "rival@example.com";
// Given to the backend with --relay and compared with relayServerAddr in its answers; the tests
// only compare it and never connect to it.
constexpr char kRelay[] = "127.0.0.1:47001";

// A socket with everything it heard, in order.
struct Peer {
  QV_SocketIO sock;
  std::string sid;
  std::vector<std::pair<std::string, json>> events;
  std::vector<QV_SocketIO::ConnectError> refusals;
  std::vector<Reason> ends;

  // The handlers capture this, so a Peer has to stay at one address for its whole life: don't copy
  // or move it once built. Where a test needs to destroy one early, it holds it through a
  // unique_ptr.
  Peer() {
    sock.OnConnect([this](const std::string& s) { sid = s; });
    sock.OnConnectError([this](const QV_SocketIO::ConnectError& e) { refusals.push_back(e); });
    sock.OnDisconnect([this](Reason r, const std::string&) { ends.push_back(r); });
    // Only these three names are recorded. Count of any other name stays 0, so a test interested
    // in another event registers its own handler, as the "hello" test does. Each stored json is
    // the argument array without the event name.
    for (const char* e : {"match", "match_canceled", "logout"})
      sock.On(e, [this, e](const json& args) { events.emplace_back(e, args); });
  }
  size_t Count(const std::string& name) const {
    size_t n = 0;
    for (const auto& e : events) n += e.first == name;
    return n;
  }
  // The first argument of the last event of that name.
  json Last(const std::string& name) const {
    // A null json comes back both when the event was never heard and when it came without
    // arguments, so tests wait on Count before they index into the result.
    for (auto it = events.rbegin(); it != events.rend(); ++it)
      if (it->first == name) return it->second.empty() ? json() : it->second[0];
    return json();
  }
};

// Polls every peer, as frames would, until done() holds or the time runs out.
bool PollUntil(std::initializer_list<Peer*> peers, const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
  // The steady clock keeps the limit independent of changes to the wall clock.
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // Polling comes before the check, and the check before the deadline, so an event that arrives
    // in the last round still counts and even a zero limit polls once. A peer missing from the
    // list is not polled here, so its handlers wait for a later call that names it.
    for (Peer* p : peers) p->sock.Poll();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(2ms);
  }
}

// Polls for a while, for checks that nothing more arrives.
void PollFor(std::initializer_list<Peer*> peers, std::chrono::milliseconds d) {
  // The condition never holds, so the call lasts the full time and its false result carries no
  // information.
  PollUntil(peers, [] { return false; }, d);
}

// Each test runs against its own backend process and its own directory, so rooms and sign-ins left
// by one test cannot pair with or log out players of the next.
class Matchmaker : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip leaves SetUp at once, with dir_ empty and backend_ null. TearDown still runs after
    // a skip and has to cope with both.
    if (!LocalBackend::NodeFound()) GTEST_SKIP() << "node is not installed: the local backend needs Node.js (scripts/setup)";
    static std::atomic<int> n{0};
    // The process id separates test binaries running side by side, and the counter separates tests
    // within one process. The removal below clears what an earlier process with the same id may
    // have left.
    dir_ = fs::temp_directory_path() / ("qv_sio_" + std::to_string(getpid()) + "_" + std::to_string(n++));
    fs::remove_all(dir_);
    backend_ = std::make_unique<LocalBackend>(dir_, std::vector<std::string>{"--relay", kRelay});
    ASSERT_TRUE(backend_->Started()) << backend_->Log();
  }
  void TearDown() override {
    // The backend goes first because it works inside dir_; only then is the directory removed. The
    // error_code overload keeps a failed removal from throwing out of TearDown.
    backend_.reset();
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  QV_SocketIO::Options Opts(const std::string& token) const {
    QV_SocketIO::Options o;
    o.url = backend_->Base();
    o.auth = {{"jwt", token}};
    return o;
  }

  // Signs the account in and connects the peer with its token.
  void Join(Peer& p, const std::string& email) {
    // A failed ASSERT returns from Join only, not from the test, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE. The check after it requires that the status still reads Connecting
    // before the first Poll, however fast the server answers.
    ASSERT_TRUE(p.sock.Connect(Opts(backend_->SignIn(email))));
    EXPECT_EQ(p.sock.GetStatus(), Status::Connecting);
    // Waiting for the end of Connecting, not for Connected, lets a refusal end the wait
    // immediately; the next assertion then fails with the backend's log instead of after the full
    // time limit.
    ASSERT_TRUE(PollUntil({&p}, [&] { return p.sock.GetStatus() != Status::Connecting; })) << backend_->Log();
    ASSERT_EQ(p.sock.GetStatus(), Status::Connected) << backend_->Log();
  }

  fs::path dir_;
  std::unique_ptr<LocalBackend> backend_;
};

TEST_F(Matchmaker, SinglePlayIsAnsweredAtOnceWithEveryKey) {
  Peer a;
  ASSERT_NO_FATAL_FAILURE(Join(a, kTester));
  EXPECT_FALSE(a.sid.empty());
  EXPECT_EQ(a.sock.Sid(), a.sid);

  ASSERT_TRUE(a.sock.Emit("match", json{{"gameMode", 0}}));
  ASSERT_TRUE(PollUntil({&a}, [&] { return a.Count("match") == 1; }));
  const json r = a.Last("match");
  EXPECT_EQ(r["code"], 1);
  EXPECT_EQ(r["gameMode"], 0);
  EXPECT_EQ(r["relayServerAddr"], kRelay);
  EXPECT_TRUE(r["GamePlayGuid"].is_string() && !r["GamePlayGuid"].get<std::string>().empty());
  EXPECT_TRUE(r["map"].is_number_integer() && r["map"] >= 1 && r["map"] <= 3) << r;
  EXPECT_TRUE(r["roomState"].is_number_integer());
  EXPECT_EQ(r["enter_user_email_list"], json::array({kTester}));
  EXPECT_EQ(r["enter_user_id_list"].size(), 1u);

  // A request the matchmaker cannot read is answered with code 0, which the client ignores.
  ASSERT_TRUE(a.sock.Emit("match", json{{"gameMode", 9}}));
  // Answers pile up in events, so the second one is awaited as a count of 2 and read with Last.
  ASSERT_TRUE(PollUntil({&a}, [&] { return a.Count("match") == 2; }));
  EXPECT_EQ(a.Last("match")["code"], 0);
}

TEST_F(Matchmaker, ConnectionsWithoutALiveTokenAreRefused) {
  const std::string stale = backend_->SignIn(kTester) + "x";
  // Four ways to lack a live token: no jwt key, an empty string, an issued token with one
  // character added, and a number in place of a string.
  for (const json& auth : {json::object(), json{{"jwt", ""}}, json{{"jwt", stale}}, json{{"jwt", 5}}}) {
    SCOPED_TRACE(auth.dump());
    QV_LogCapture log;
    Peer p;
    QV_SocketIO::Options o = Opts("");
    o.auth = auth;
    ASSERT_TRUE(p.sock.Connect(o));
    ASSERT_TRUE(PollUntil({&p}, [&] { return !p.refusals.empty(); }));
    EXPECT_TRUE(p.refusals[0].refused);
    EXPECT_EQ(p.refusals[0].message, "Unauthorized");
    EXPECT_EQ(p.refusals[0].data, json({{"statusCode", 401}}));
    EXPECT_EQ(p.sock.GetStatus(), Status::Closed);
    EXPECT_TRUE(p.sid.empty());
    // A refusal is reported through OnConnectError alone. OnDisconnect belongs to connections that
    // were established, so ends stays empty.
    EXPECT_TRUE(p.ends.empty());
    EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "connect refused: Unauthorized"));
    EXPECT_FALSE(p.sock.Emit("match", json{{"gameMode", 0}}));
  }
}

TEST_F(Matchmaker, VersusWaitsForTheSecondPlayerThenBothGetTheSameGame) {
  Peer a, b, c;
  ASSERT_NO_FATAL_FAILURE(Join(a, kTester));
  ASSERT_NO_FATAL_FAILURE(Join(b, kRival));

  ASSERT_TRUE(a.sock.Emit("match", json{{"gameMode", 1}}));
  ASSERT_TRUE(PollUntil({&a}, [&] { return a.Count("match") == 1; }));
  const json wait = a.Last("match");
  EXPECT_EQ(wait["code"], 1);
  EXPECT_EQ(wait["enter_user_id_list"].size(), 1u);  // the client waits on one id
  // A co-op request does not fill a versus room.
  ASSERT_TRUE(b.sock.Emit("match", json{{"gameMode", 2}}));
  ASSERT_TRUE(PollUntil({&b}, [&] { return b.Count("match") == 1; }));
  EXPECT_EQ(b.Last("match")["enter_user_id_list"].size(), 1u);

  // A versus request of the same player moves it out of the co-op room and fills the versus one.
  ASSERT_TRUE(b.sock.Emit("match", json{{"gameMode", 1}}));
  // Both counts reach 2 because each player already holds one waiting answer: a from its versus
  // request, b from its co-op request. The pairing adds one to each.
  ASSERT_TRUE(PollUntil({&a, &b}, [&] { return a.Count("match") == 2 && b.Count("match") == 2; }));
  const json ra = a.Last("match"), rb = b.Last("match");
  EXPECT_EQ(ra, rb);
  EXPECT_EQ(ra["code"], 1);
  EXPECT_EQ(ra["gameMode"], 1);
  // The room a opened is the one that gets filled, so its GamePlayGuid survives the pairing while
  // roomState changes. The lists keep the order of entry, a before b.
  EXPECT_EQ(ra["GamePlayGuid"], wait["GamePlayGuid"]);
  EXPECT_EQ(ra["relayServerAddr"], kRelay);
  EXPECT_NE(ra["roomState"], wait["roomState"]);
  ASSERT_EQ(ra["enter_user_id_list"].size(), 2u);
  EXPECT_EQ(ra["enter_user_email_list"], json::array({kTester, kRival}));
  EXPECT_NE(ra["enter_user_id_list"][0], ra["enter_user_id_list"][1]);

  // The co-op room b left is gone: the next co-op player waits alone.
  ASSERT_NO_FATAL_FAILURE(Join(c, kRival));
  ASSERT_TRUE(c.sock.Emit("match", json{{"gameMode", 2}}));
  ASSERT_TRUE(PollUntil({&c}, [&] { return c.Count("match") == 1; }));
  EXPECT_EQ(c.Last("match")["enter_user_id_list"].size(), 1u);
}

TEST_F(Matchmaker, CancelAndClosingWithdrawTheRequest) {
  Peer a, b;
  ASSERT_NO_FATAL_FAILURE(Join(a, kTester));
  ASSERT_NO_FATAL_FAILURE(Join(b, kRival));
  ASSERT_TRUE(a.sock.Emit("match", json{{"gameMode", 1}}));
  ASSERT_TRUE(PollUntil({&a}, [&] { return a.Count("match") == 1; }));
  ASSERT_TRUE(a.sock.Emit("match_cancel"));
  ASSERT_TRUE(PollUntil({&a}, [&] { return a.Count("match_canceled") == 1; }));
  EXPECT_EQ(a.Last("match_canceled")["code"], 1);
  ASSERT_TRUE(a.sock.Emit("match_cancel"));  // nothing left to cancel
  ASSERT_TRUE(PollUntil({&a}, [&] { return a.Count("match_canceled") == 2; }));
  EXPECT_EQ(a.Last("match_canceled")["code"], 0);

  // b waits alone; then b closes and a finds no one either.
  ASSERT_TRUE(b.sock.Emit("match", json{{"gameMode", 1}}));
  ASSERT_TRUE(PollUntil({&b}, [&] { return b.Count("match") == 1; }));
  EXPECT_EQ(b.Last("match")["enter_user_id_list"].size(), 1u);
  b.sock.Close();
  EXPECT_EQ(b.sock.GetStatus(), Status::Closed);
  // Close sets the status at once, but the OnDisconnect handler runs only in a later Poll.
  ASSERT_TRUE(PollUntil({&b}, [&] { return !b.ends.empty(); }));
  EXPECT_EQ(b.ends, std::vector<Reason>{Reason::ClientClose});
  // The backend has to have processed b's departure before a asks again. Without this wait a's
  // request could arrive first and be paired with b's old room.
  ASSERT_TRUE(PollUntil({&a}, [&] {
    return backend_->Log().find("disconnected (client namespace disconnect)") != std::string::npos;
  })) << backend_->Log();
  ASSERT_TRUE(a.sock.Emit("match", json{{"gameMode", 1}}));
  ASSERT_TRUE(PollUntil({&a}, [&] { return a.Count("match") == 2; }));
  EXPECT_EQ(a.Last("match")["enter_user_id_list"].size(), 1u);
  EXPECT_EQ(a.Count("match"), 2u);
}

TEST_F(Matchmaker, ASecondSignInSendsLogoutToTheFirstSocket) {
  Peer first, other, second;
  ASSERT_NO_FATAL_FAILURE(Join(first, kTester));
  ASSERT_NO_FATAL_FAILURE(Join(other, kRival));
  ASSERT_NO_FATAL_FAILURE(Join(second, kTester));
  ASSERT_TRUE(PollUntil({&first}, [&] { return first.Count("logout") == 1; }));
  EXPECT_TRUE(first.Last("logout").is_object());
  // Listening on for 200 ms catches a repeated logout to the first socket or a stray one to the
  // others. The peer on the other account shows that the logout goes by account and not to
  // everyone.
  PollFor({&first, &other, &second}, 200ms);
  EXPECT_EQ(first.Count("logout"), 1u);
  EXPECT_EQ(other.Count("logout"), 0u);
  EXPECT_EQ(second.Count("logout"), 0u);
  EXPECT_EQ(second.sock.GetStatus(), Status::Connected);
}

TEST_F(Matchmaker, TheServerGoingAwayIsALostConnection) {
  Peer a;
  ASSERT_NO_FATAL_FAILURE(Join(a, kTester));
  // Taken while the backend is still running, since Opts asks it for its address. The token is
  // never checked, because the second connect finds no server.
  const QV_SocketIO::Options again = Opts("t");
  QV_LogCapture log;
  EXPECT_EQ(backend_->Stop(), 0);
  ASSERT_TRUE(PollUntil({&a}, [&] { return !a.ends.empty(); }));
  EXPECT_EQ(a.ends, std::vector<Reason>{Reason::TransportClose});
  EXPECT_EQ(a.sock.GetStatus(), Status::Closed);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Warning, "disconnected (transport close)"));
  EXPECT_FALSE(a.sock.Emit("match", json{{"gameMode", 0}}));

  // Connecting again to a server that is not there fails, and says so.
  ASSERT_TRUE(a.sock.Connect(again));
  ASSERT_TRUE(PollUntil({&a}, [&] { return !a.refusals.empty(); }));
  // refused tells the two failures apart: true when the server answered with a refusal, false when
  // no server could be reached.
  EXPECT_FALSE(a.refusals[0].refused);
  EXPECT_EQ(a.sock.GetStatus(), Status::Closed);
}

// ---------------------------------------------------------------------------------------------
// A scripted WebSocket peer: it takes one connection, sends the Engine.IO open packet, reads the
// client's CONNECT, answers it, then plays its script and records what the client sends.

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// One entry of the script. Text and Binary send data as one frame and ignore ms; Sleep waits ms
// milliseconds and ignores data.
struct Step {
  enum Kind { Text, Binary, Sleep } kind;
  std::string data;
  int ms = 0;
};

// All socket work is blocking and happens on thread_, so ioc_ is never run. The test thread reads
// heard_ and target_ under mtx_ and the descriptor through an atomic.
class ScriptedPeer {
 public:
  ScriptedPeer(std::string open, std::vector<Step> script)
      : acceptor_(ioc_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
    // Port 0 lets the system pick a free port, read back here before the thread starts. The
    // acceptor already listens, so a client may connect before Run reaches accept; the connection
    // waits in the queue.
    port_ = acceptor_.local_endpoint().port();
    thread_ = std::thread([this, open = std::move(open), script = std::move(script)] { Run(open, script); });
  }
  // The thread may be blocked in accept or in a read, and join would then wait for good. Shutting
  // the sockets down makes those calls fail, and the catch in Run ends the thread. A Sleep step in
  // progress still runs to its end first.
  ~ScriptedPeer() {
    ::shutdown(acceptor_.native_handle(), SHUT_RDWR);
    if (const int fd = conn_fd_.load(); fd >= 0) ::shutdown(fd, SHUT_RDWR);
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  // Returns a copy, because the thread may append to heard_ while the test looks at the result.
  std::vector<std::string> Heard() const {
    std::lock_guard<std::mutex> lock(mtx_);
    return heard_;
  }
  std::string Target() const {
    std::lock_guard<std::mutex> lock(mtx_);
    return target_;
  }

 private:
  void Run(const std::string& open, const std::vector<Step>& script) {
    try {
      tcp::socket s(ioc_);
      acceptor_.accept(s);
      conn_fd_ = s.native_handle();
      beast::flat_buffer buf;
      beast::http::request<beast::http::string_body> req;
      // The upgrade request is read by hand so that its target can be kept for Target; the
      // WebSocket handshake below then accepts that same request.
      beast::http::read(s, buf, req);
      {
        std::lock_guard<std::mutex> lock(mtx_);
        target_ = std::string(req.target());
      }
      websocket::stream<tcp::socket> ws(std::move(s));
      ws.accept(req);
      ws.text(true);
      ws.write(asio::buffer(open));
      // This makes heard_[0] the CONNECT packet, which the tests rely on when they index Heard.
      Hear(ws);                                       // the client's CONNECT
      ws.write(asio::buffer(std::string(R"(40{"sid":"scripted"})")));
      // Nothing is read while the script plays. Frames the client sends meanwhile, such as pongs,
      // wait in the socket and are recorded by the loop after it.
      for (const Step& st : script) {
        if (st.kind == Step::Sleep) {
          std::this_thread::sleep_for(std::chrono::milliseconds(st.ms));
          continue;
        }
        ws.binary(st.kind == Step::Binary);
        ws.write(asio::buffer(st.data));
      }
      // Ends only when a read throws. Reading on also lets Beast answer the client's closing
      // handshake.
      for (;;) Hear(ws);
    } catch (const std::exception&) {
      // the client went away, or the test ended
    }
  }
  void Hear(websocket::stream<tcp::socket>& ws) {
    beast::flat_buffer b;
    // The read blocks without holding mtx_; taking the lock earlier would stall Heard and Target
    // on the test thread until the next frame.
    ws.read(b);
    std::lock_guard<std::mutex> lock(mtx_);
    heard_.push_back(beast::buffers_to_string(b.data()));
  }

  asio::io_context ioc_;
  tcp::acceptor acceptor_;
  uint16_t port_ = 0;
  std::atomic<int> conn_fd_{-1};
  mutable std::mutex mtx_;
  std::vector<std::string> heard_;
  std::string target_;
  std::thread thread_;
};

// The leading 0 is the Engine.IO type of the open packet. The client gives the server up after
// interval plus time-out without a ping: Open(150, 150) allows 300 ms, Open(25000, 20000) allows
// 45 s, far beyond any test here.
std::string Open(int interval_ms, int timeout_ms) {
  return "0" + json{{"sid", "e1"}, {"upgrades", json::array()}, {"pingInterval", interval_ms},
                    {"pingTimeout", timeout_ms}, {"maxPayload", 100000}}.dump();
}

TEST(SocketIOClient, TheTokenTravelsInTheConnectPacketNotTheAddress) {
  ScriptedPeer server(Open(25000, 20000), {{Step::Text, R"(42["hello",1,"two",{"three":3}])"}});
  Peer p;
  std::vector<json> hello;
  p.sock.On("hello", [&](const json& args) { hello.push_back(args); });
  QV_SocketIO::Options o;
  o.url = server.Url();
  o.auth = {{"jwt", "secret-token"}};
  ASSERT_TRUE(p.sock.Connect(o));
  ASSERT_TRUE(PollUntil({&p}, [&] { return !hello.empty(); }));
  EXPECT_EQ(p.sid, "scripted");
  EXPECT_EQ(hello[0], json::parse(R"([1,"two",{"three":3}])"));
  EXPECT_EQ(server.Target(), "/socket.io/?EIO=4&transport=websocket");
  // The peer records the CONNECT before it sends the event, so once hello has arrived there is at
  // least one entry.
  ASSERT_FALSE(server.Heard().empty());
  EXPECT_EQ(server.Heard()[0], R"(40{"jwt":"secret-token"})");
  ASSERT_TRUE(p.sock.Emit("match", json{{"gameMode", 2}}));
  p.sock.Close();
  // The emit went out before the polite goodbye.
  const std::vector<std::string> heard = server.Heard();
  ASSERT_GE(heard.size(), 3u);
  EXPECT_EQ(heard[1], R"(42["match",{"gameMode":2}])");
  EXPECT_EQ(heard[2], "41");
  // Nothing of the closed connection arrives after Close, only the close itself.
  PollFor({&p}, 20ms);
  EXPECT_EQ(p.ends, std::vector<Reason>{Reason::ClientClose});
}

TEST(SocketIOClient, PingsAreAnsweredAndASilentServerIsLost) {
  // Pings every 50 ms keep a connection with interval + time-out of 300 ms alive for 600 ms.
  std::vector<Step> pings;
  // Twelve rounds of 50 ms make 600 ms, with each gap well under the 300 ms limit. After the last
  // ping the peer only reads, so the loss is due at about 900 ms.
  for (int i = 0; i < 12; ++i) pings.push_back({Step::Sleep, "", 50}), pings.push_back({Step::Text, "2"});
  ScriptedPeer server(Open(150, 150), pings);
  Peer p;
  QV_SocketIO::Options o;
  o.url = server.Url();
  ASSERT_TRUE(p.sock.Connect(o));
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(PollUntil({&p}, [&] { return !p.ends.empty(); }, 5s));
  const auto lasted = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(p.ends, std::vector<Reason>{Reason::PingTimeout});
  // The clock starts after Connect returns, when the handshake may already be under way, so the
  // bound sits 50 ms below the nominal 900 ms.
  EXPECT_GE(lasted, 850ms);  // the script's 600 ms, then the 300 ms of silence
  size_t pongs = 0;
  for (const auto& f : server.Heard()) pongs += f == "3";
  EXPECT_EQ(pongs, 12u);
}

TEST(SocketIOClient, WhatAServerMustNotSendEndsTheConnectionWithAnErrorLine) {
  // Each case sends one step right after the handshake and names the expected reason and a part of
  // the log line. In the binary attachment case, 4 is an Engine.IO message, 5 a binary event and
  // 1- its attachment count.
  struct Case {
    const char* what;
    Step step;
    Reason reason;
    const char* line;
  } cases[] = {
      {"malformed event", {Step::Text, R"(42["match",)"}, Reason::ParseError, "bad JSON"},
      {"bad packet type", {Step::Text, "9"}, Reason::ParseError, "Engine.IO packet type"},
      {"binary attachment", {Step::Text, R"(451-["match",{"_placeholder":true,"num":0}])"}, Reason::ParseError, "binary"},
      {"binary frame", {Step::Binary, "\x04\x01\x02"}, Reason::ParseError, "binary frames"},
      {"oversized frame", {Step::Text, R"(42["match",")" + std::string(5000, 'x') + "\"]"}, Reason::ParseError,
       "over 4096 bytes"},
      {"server disconnect", {Step::Text, "41"}, Reason::ServerDisconnect, "io server disconnect"},
      {"Engine.IO close", {Step::Text, "1"}, Reason::TransportClose, "transport close"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QV_LogCapture log;
    ScriptedPeer server(Open(25000, 20000), {c.step});
    Peer p;
    QV_SocketIO::Options o;
    o.url = server.Url();
    // The oversized case is valid JSON of 5014 bytes (12 + 5000 + 2), so only this limit can
    // reject it. It is also below the 100000 the peer announces as maxPayload, which shows that
    // the client's own limit applies.
    o.max_message_bytes = 4096;
    ASSERT_TRUE(p.sock.Connect(o));
    ASSERT_TRUE(PollUntil({&p}, [&] { return !p.ends.empty(); }));
    EXPECT_EQ(p.ends, std::vector<Reason>{c.reason});
    // Three of the cases carry the name match, and none of them may reach the handler, not even in
    // part.
    EXPECT_EQ(p.Count("match"), 0u);
    EXPECT_EQ(p.sock.GetStatus(), Status::Closed);
    EXPECT_TRUE(log.Contains(c.line)) << c.line;
    if (c.reason == Reason::ParseError) {
      EXPECT_EQ(log.Count(QV_LogLevel::Error), 1u);
    }
  }
}

TEST(SocketIOClient, ConnectRefusesAddressesItCannotUseAndSurvivesDestruction) {
  QV_LogCapture log;
  QV_SocketIO s;
  // In order: no scheme, a foreign scheme, a path, a query, user info, port 0, a port above 65535,
  // an empty host and an unclosed IPv6 bracket. Each must fail inside Connect itself and log one
  // error, hence the count of 9 below.
  for (const char* url : {"127.0.0.1:80", "ftp://h/", "http://h/admin", "http://h/?jwt=t", "http://u@h/",
                          "http://h:0/", "http://h:99999/", "http://:80/", "http://[::1/"}) {
    QV_SocketIO::Options o;
    o.url = url;
    EXPECT_FALSE(s.Connect(o)) << url;
    EXPECT_EQ(s.GetStatus(), Status::Closed);
  }
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 9u);

  // wss to a plain server fails in TLS and is reported, not thrown.
  ScriptedPeer server(Open(25000, 20000), {});
  Peer p;
  QV_SocketIO::Options o;
  // Cuts the http prefix off the peer's address and keeps its port, so the client starts TLS
  // against a server that speaks plain HTTP.
  o.url = "wss://127.0.0.1:" + server.Url().substr(std::string("http://127.0.0.1:").size());
  ASSERT_TRUE(p.sock.Connect(o));
  ASSERT_TRUE(PollUntil({&p}, [&] { return !p.refusals.empty(); }));
  EXPECT_FALSE(p.refusals[0].refused);

  // A connected client destroyed without Close closes and joins by itself.
  ScriptedPeer live(Open(25000, 20000), {});
  // Held on the heap so that it can be destroyed in the middle of the test, while the server lives
  // on to record the goodbye.
  auto q = std::make_unique<Peer>();
  o.url = live.Url();
  ASSERT_TRUE(q->sock.Connect(o));
  ASSERT_TRUE(PollUntil({q.get()}, [&] { return q->sock.GetStatus() == Status::Connected; }));
  q.reset();
  // No peer is left to poll, so the empty list turns PollUntil into a plain wait for the server's
  // thread to record the 41.
  EXPECT_TRUE(PollUntil({}, [&] {
    const auto h = live.Heard();
    return !h.empty() && h.back() == "41";
  }));
}

}  // namespace
