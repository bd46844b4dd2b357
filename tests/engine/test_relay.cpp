// The relay transport over loopback TCP: connect, operations and responses in order, status
// changes, custom types, delays, malformed or oversized frames, and the host's close with a reason.
#include <gtest/gtest.h>

#include <utility>  // before asio: its awaitable header needs std::exchange
#include <boost/asio.hpp>
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/QV_Log.h"
#include "engine/QV_Relay.h"

namespace {

using namespace std::chrono_literals;

// Answers every operation with a response of the same code and parameters.
class EchoHandler : public QV_RelayServer::Handler {
 public:
  // Set after construction, because the server's constructor already takes the handler. It must be
  // set before Start, since the callbacks use it without a null check.
  QV_RelayServer* server = nullptr;
  // Guards the two members below, which the server's callbacks may change on another thread while
  // the test reads them.
  std::mutex mtx;
  std::vector<std::string> apps;
  int disconnects = 0;
  void OnPeerConnect(uint64_t, const std::string& app) override {
    std::lock_guard<std::mutex> lock(mtx);
    apps.push_back(app);
  }
  void OnPeerOperation(uint64_t peer, QV_RelayMessage& op) override { server->SendResponse(peer, op); }
  void OnPeerDisconnect(uint64_t) override {
    std::lock_guard<std::mutex> lock(mtx);
    ++disconnects;
  }
};

// Has no lock, so it relies on its callbacks being run by Service on the thread that pumps the
// peer.
class Recorder : public QV_RelayListener {
 public:
  std::vector<int32_t> statuses;
  std::vector<QV_RelayMessage> responses;
  std::vector<std::string> order;  // "response", "close <reason> <text>", "status <code>"
  void OnStatusChanged(int32_t s) override {
    statuses.push_back(s);
    order.push_back("status " + std::to_string(s));
  }
  void OnOperationResponse(QV_RelayMessage& r) override {
    // Takes the parameters over, decoded objects included, so r must not be read after this.
    responses.push_back(std::move(r));
    order.push_back("response");
  }
  void OnClose(uint8_t reason, const std::string& text) override {
    order.push_back("close " + std::to_string(reason) + " " + text);
  }
};

// Answers the first operation, then closes the peer with a reason and tries one more response.
class ClosingHandler : public QV_RelayServer::Handler {
 public:
  QV_RelayServer* server = nullptr;
  // Atomic because the test's thread polls a counter that the server's callbacks raise.
  std::atomic<int> ops{0};
  std::atomic<int> disconnects{0};
  void OnPeerOperation(uint64_t peer, QV_RelayMessage& op) override {
    // The increment returns the old value, so only the first operation gets past; later ones are
    // counted and left unanswered.
    if (ops++ != 0) return;
    server->SendResponse(peer, op);
    server->ClosePeer(peer, 7, "bye");
    server->SendResponse(peer, op);  // after the close: never sent
  }
  void OnPeerDisconnect(uint64_t) override { ++disconnects; }
};

class Text : public QV_Object {
 public:
  explicit Text(std::string s) : text(std::move(s)) {}
  std::string text;
};

// Services the peer, then tests the condition, with 2 ms of sleep between rounds. Callbacks arrive
// only through this pumping, so a bare wait would see nothing. At the limit it returns false,
// which turns a hang into a failed assertion.
template <class Pred>
bool PumpUntil(QV_RelayPeer& peer, Pred done, std::chrono::milliseconds limit = 5000ms) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    peer.Service();
    if (done()) return true;
    std::this_thread::sleep_for(2ms);
  }
  return false;
}

QV_RelayParams Bytes(std::vector<uint8_t> b) {
  QV_RelayParams p;
  p[0].bytes = std::move(b);
  return p;
}

}  // namespace

TEST(Relay, OperationsComeBackInOrderThroughACustomType) {
  EchoHandler h;
  QV_RelayServer server(&h);
  h.server = &server;
  // Port 0 lets the system pick a free port, read back through Port(), so tests do not compete for
  // a fixed number.
  ASSERT_TRUE(server.Start("127.0.0.1", 0));

  // The codec pair is registered on the class under code 1, before any operation uses that code.
  // The cast in the encoder is unchecked, so only Text objects may be sent with this type.
  QV_RelayPeer::RegisterType(
      1, [](const QV_Object& o) {
        const auto& t = static_cast<const Text&>(o);
        return std::vector<uint8_t>(t.text.begin(), t.text.end());
      },
      [](const std::vector<uint8_t>& b) { return std::make_shared<Text>(std::string(b.begin(), b.end())); });

  Recorder rec;
  QV_RelayPeer peer(&rec);
  ASSERT_TRUE(peer.Connect("127.0.0.1:" + std::to_string(server.Port()), "VELTO_PT_SERVER"));
  for (int i = 0; i < 50; ++i) {
    QV_RelayParams p;
    p[0].type = 1;
    p[0].obj = std::make_shared<Text>("chunk " + std::to_string(i));
    ASSERT_TRUE(peer.OpCustom(1, p, true));  // queued before the connection is up
  }
  ASSERT_TRUE(PumpUntil(peer, [&] { return rec.responses.size() == 50; }));
  EXPECT_EQ(rec.statuses, (std::vector<int32_t>{QV_RelayStatus::Connect}));
  for (int i = 0; i < 50; ++i) {
    // The dynamic cast checks that the registered decoder rebuilt a real Text, not just raw bytes.
    auto* t = dynamic_cast<Text*>(rec.responses[i].params[0].obj.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, "chunk " + std::to_string(i));
  }
  {
    std::lock_guard<std::mutex> lock(h.mtx);
    EXPECT_EQ(h.apps, (std::vector<std::string>{"VELTO_PT_SERVER"}));
  }

  peer.Disconnect();
  ASSERT_TRUE(PumpUntil(peer, [&] { return rec.statuses.size() == 2; }));
  EXPECT_EQ(rec.statuses.back(), QV_RelayStatus::Disconnect);
  // The server learns of the disconnect on its own schedule, so its count is polled for about a
  // second before it is checked.
  for (int i = 0; i < 500 && server.PeerCount() != 0; ++i) std::this_thread::sleep_for(2ms);
  EXPECT_EQ(server.PeerCount(), 0u);
}

TEST(Relay, FailedAttemptAndLostConnectionAreReported) {
  Recorder rec;
  QV_RelayPeer peer(&rec);
  // A port that nothing listens on: bind one, note it, close it.
  uint16_t port;
  {
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor a(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    port = a.local_endpoint().port();
  }
  peer.Connect("127.0.0.1:" + std::to_string(port), "app");
  ASSERT_TRUE(PumpUntil(peer, [&] { return !rec.statuses.empty(); }));
  // Exactly one status is expected: a failed attempt must not also report a disconnect.
  EXPECT_EQ(rec.statuses, (std::vector<int32_t>{QV_RelayStatus::ExceptionOnConnect}));

  rec.statuses.clear();
  peer.Connect("no-port-here", "app");
  // A single Service is enough: an address without a port is reported without a round trip. It
  // also shows that the same peer can be used again after a failure.
  peer.Service();
  EXPECT_EQ(rec.statuses, (std::vector<int32_t>{QV_RelayStatus::ExceptionOnConnect}));

  EchoHandler h;
  // Held by pointer so that the host can be destroyed in mid-test while the peer lives on.
  auto server = std::make_unique<QV_RelayServer>(&h);
  h.server = server.get();
  ASSERT_TRUE(server->Start("127.0.0.1", 0));
  rec.statuses.clear();
  peer.Connect("127.0.0.1:" + std::to_string(server->Port()), "app");
  ASSERT_TRUE(PumpUntil(peer, [&] { return rec.statuses.size() == 1; }));
  server.reset();  // the host goes away
  ASSERT_TRUE(PumpUntil(peer, [&] { return rec.statuses.size() == 2; }));
  EXPECT_EQ(rec.statuses[1], QV_RelayStatus::Disconnect);
  EXPECT_FALSE(peer.IsConnected());
}

TEST(Relay, DelayedDeliveryKeepsOrder) {
  EchoHandler h;
  QV_RelayServer server(&h);
  h.server = &server;
  ASSERT_TRUE(server.Start("127.0.0.1", 0));
  QV_RelayPeer::SetDelay({5, 30, 7});
  Recorder rec;
  QV_RelayPeer peer(&rec);
  peer.Connect("127.0.0.1:" + std::to_string(server.Port()), "app");
  for (uint8_t i = 0; i < 20; ++i) peer.OpCustom(1, Bytes({i}), true);
  ASSERT_TRUE(PumpUntil(peer, [&] { return rec.responses.size() == 20; }));
  // The delay belongs to the class, not to this peer, so it is put back before other tests
  // connect.
  QV_RelayPeer::SetDelay({});
  // Operation i carries the byte i, so any overtaking among the delayed messages would show as a
  // mismatch at its index.
  for (uint8_t i = 0; i < 20; ++i) EXPECT_EQ(rec.responses[i].params[0].bytes, std::vector<uint8_t>{i});
}

TEST(Relay, FramesAreCheckedBeforeTheyAreRead) {
  struct Case {
    const char* name;
    std::vector<uint8_t> body;
  };
  // Each body breaks one rule. The third announces one parameter whose data does not follow. "Same
  // key twice" holds two empty parameters of six bytes each, both with key 0. The hello claims 10
  // characters and has one; the close text claims 5 and has one.
  const Case cases[] = {
      {"empty body", {}},
      {"unknown kind", {9, 1, 0}},
      {"param length past the end", {1, 1, 1, 1, 0, 0, 0xFF, 0, 0, 0}},
      {"too many params", {1, 1, 1, 200}},
      {"same key twice", {1, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"trailing bytes", {1, 1, 1, 0, 7}},
      {"hello longer than its body", {0, 10, 0, 'a'}},
      {"close without its text length", {4, 1}},
      {"close text past the end", {4, 1, 5, 'a'}},
      {"close with trailing bytes", {4, 1, 1, 'a', 'b'}},
  };
  // An empty vector may hand over a null pointer with size 0, so the size has to be checked before
  // the first byte is read.
  for (const auto& c : cases) EXPECT_FALSE(QV_RelayFrame::Decode(c.body.data(), c.body.size())) << c.name;

  QV_RelayMessage m;
  m.code = 7;
  m.return_code = -3;
  m.params[2].type = 1;
  m.params[2].bytes = {1, 2, 3};
  auto f = QV_RelayFrame::Encode(QV_RelayFrame::Response, m);
  // Encode puts a four-byte length in front of the body, while Decode expects the body alone.
  auto d = QV_RelayFrame::Decode(f.data() + 4, f.size() - 4);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->msg.code, 7);
  EXPECT_EQ(d->msg.return_code, -3);
  EXPECT_EQ(d->msg.params[2].bytes, (std::vector<uint8_t>{1, 2, 3}));

  // A close text is bounded on both sides: cut when written, refused when read longer.
  auto c = QV_RelayFrame::Encode_Close(200, std::string(300, 'x'));
  auto dc = QV_RelayFrame::Decode(c.data() + 4, c.size() - 4);
  ASSERT_TRUE(dc);
  EXPECT_EQ(dc->kind, QV_RelayFrame::Close);
  EXPECT_EQ(dc->close_reason, 200);
  EXPECT_EQ(dc->close_text, std::string(QV_RelayFrame::kMaxCloseText, 'x'));
  // Kind, reason and text length. The list holds bytes, so this compiles only while the limit plus
  // one still fits in one byte.
  std::vector<uint8_t> longer{4, 1, QV_RelayFrame::kMaxCloseText + 1};
  // Supplies the full announced text, so the refusal can come only from the limit and not from
  // text running past the end.
  longer.resize(longer.size() + QV_RelayFrame::kMaxCloseText + 1, 'x');
  EXPECT_FALSE(QV_RelayFrame::Decode(longer.data(), longer.size()));
}

// The close is the last thing the peer gets, after what was sent before it, and it arrives even
// while the peer keeps sending.
TEST(Relay, AClosedPeerGetsTheReasonLastThenTheDisconnect) {
  ClosingHandler h;
  QV_RelayServer server(&h);
  h.server = &server;
  ASSERT_TRUE(server.Start("127.0.0.1", 0));
  Recorder rec;
  QV_RelayPeer peer(&rec);
  peer.Connect("127.0.0.1:" + std::to_string(server.Port()), "app");
  // Far more operations than the handler answers, so the peer still has data under way when the
  // close reaches it.
  for (uint8_t i = 0; i < 200; ++i) peer.OpCustom(1, Bytes({i}), true);
  ASSERT_TRUE(PumpUntil(peer, [&] { return rec.statuses.size() == 2; }));
  const std::string disconnect = "status " + std::to_string(QV_RelayStatus::Disconnect);
  // One response only: the one sent after ClosePeer must not appear, and the reason must arrive
  // before the status change.
  EXPECT_EQ(rec.order, (std::vector<std::string>{"status " + std::to_string(QV_RelayStatus::Connect), "response",
                                                 "close 7 bye", disconnect}));
  // The host's own notice of the disconnect comes separately from the peer's, so wait up to about
  // two seconds for it.
  for (int i = 0; i < 1000 && h.disconnects == 0; ++i) std::this_thread::sleep_for(2ms);
  // Closing from the host and the connection ending must together count as one disconnect, not
  // two.
  EXPECT_EQ(h.disconnects, 1);
  EXPECT_EQ(server.PeerCount(), 0u);
}

TEST(Relay, HostDropsAPeerThatSendsGarbage) {
  EchoHandler h;
  QV_RelayServer server(&h);
  h.server = &server;
  ASSERT_TRUE(server.Start("127.0.0.1", 0));
  // Capturing starts before the connection is made, so that the host's error cannot slip past it.
  QV_LogCapture cap;
  boost::asio::io_context io;
  // A plain socket, because these bytes have to reach the host without the framing that a
  // QV_RelayPeer would add.
  boost::asio::ip::tcp::socket s(io);
  s.connect({boost::asio::ip::make_address("127.0.0.1"), server.Port()});
  const uint8_t huge[] = {0xFF, 0xFF, 0xFF, 0x7F, 1};  // a length far over the limit
  boost::asio::write(s, boost::asio::buffer(huge));
  uint8_t b;
  boost::system::error_code ec;
  // Blocks until the host acts. A closed connection sets ec, while a byte sent back would leave it
  // clear and fail the check below.
  s.read_some(boost::asio::buffer(&b, 1), ec);  // the host closes the connection
  EXPECT_TRUE(ec);
  // Nothing waits for the log here, so the host has to write this line before it closes the
  // connection.
  EXPECT_TRUE(cap.Contains(QV_LogLevel::Error, "malformed frame"));
}
