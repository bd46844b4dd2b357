// The older relay client wrapper against the engine's relay host on loopback: the status code
// through the named callback, events by code, operations with their payload under key 0, and
// the static checks with and without a client in the scene.
#include <gtest/gtest.h>

#include <utility>  // before asio: its awaitable header needs std::exchange
#include <boost/asio.hpp>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "singleplay/singleplay.h"

namespace {

using namespace std::chrono_literals;

// One byte per character with no terminator, so an empty string becomes an empty payload and Text
// restores exactly what went in.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
std::string Text(const std::vector<uint8_t>& b) { return {b.begin(), b.end()}; }

QV_RelayParam Param(const std::string& s) {
  QV_RelayParam p;
  p.bytes = Bytes(s);
  return p;
}

// Records what reaches it by name: "status <code>", "A <code> <payload>", "B <code> <payload>".
class Receiver : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(Receiver)
  std::vector<std::string> seen;
  std::vector<int32_t> statuses;
  // When set, a failed attempt connects the client again, to this address.
  std::string retry_to;
  QV_Handle<Relay_Client> client;

  // Argument 0 carries the status code. It is recorded before any retry starts, so a test sees the
  // failed attempt and the one that follows it, in order.
  void OnRelayConnectResult(const QV_CallArgs& a) {
    const int32_t status = static_cast<int32_t>(QV_ArgInt(a, 0));
    statuses.push_back(status);
    if (status == QV_RelayStatus::ExceptionOnConnect && !retry_to.empty()) {
      client->ip_port = retry_to;
      // Cleared before the new attempt, so a second failure is only recorded and cannot start an
      // endless chain of retries.
      retry_to.clear();
      client->Connect_RelayServer(this, "OnRelayConnectResult");
    }
  }
  void OnEvA(const QV_CallArgs& a) { Record("A", a); }
  void OnEvB(const QV_CallArgs& a) { Record("B", a); }

 private:
  // Argument 0 is the message object. A failed ASSERT_NE returns from this function only, leaving
  // seen without an entry. Code 5 with payload "p5" under tag A is stored as "A 5 p5"; a message
  // without a payload ends in "-".
  void Record(const char* tag, const QV_CallArgs& a) {
    auto* ev = QV_ArgObj<QV_RelayMessage>(a, 0);
    ASSERT_NE(ev, nullptr);
    const QV_RelayParam* p = Relay_ClientMonoBase::GetParams(ev->params);
    seen.push_back(std::string(tag) + " " + std::to_string(ev->code) + " " + (p ? Text(p->bytes) : "-"));
  }
};

// Built once, on first use, starting from the base component's table. The strings must match the
// names the tests pass to Connect_RelayServer and Reg_OnEvent, since callbacks are given by name.
const QV_CallTable& Receiver::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("OnRelayConnectResult", &Receiver::OnRelayConnectResult)
                                    .Method("OnEvA", &Receiver::OnEvA)
                                    .Method("OnEvB", &Receiver::OnEvB);
  return t;
}

// Has a call table but no OnRelayConnectResult entry, so a call by that name also meets a
// component that cannot answer it.
class Bystander : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(Bystander)
  void Ping() {}
};

const QV_CallTable& Bystander::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable()).Method("Ping", &Bystander::Ping);
  return t;
}

// The relay host: notes the peers and the operations they send.
class Host : public QV_RelayServer::Handler {
 public:
  struct Op {
    uint8_t code;
    QV_RelayParams params;
  };
  // Guards the three vectors below. The tests take it as well when they read them directly.
  std::mutex mtx;
  std::vector<uint64_t> peers;
  std::vector<std::string> apps;
  std::vector<Op> ops;

  void OnPeerConnect(uint64_t peer, const std::string& app) override {
    std::lock_guard<std::mutex> lock(mtx);
    peers.push_back(peer);
    apps.push_back(app);
  }
  // Stores copies of the code and parameters, so a test can inspect them after the callback has
  // returned. The peer id is ignored.
  void OnPeerOperation(uint64_t, QV_RelayMessage& op) override {
    std::lock_guard<std::mutex> lock(mtx);
    ops.push_back({op.code, op.params});
  }
  // Locks mtx itself, and std::mutex is not recursive, so neither count may be called by code
  // already holding it.
  size_t OpCount() {
    std::lock_guard<std::mutex> lock(mtx);
    return ops.size();
  }
  size_t PeerCount() {
    std::lock_guard<std::mutex> lock(mtx);
    return peers.size();
  }
};

// Binding to port 0 lets the system pick a free port. The acceptor closes on return, so nothing of
// this test listens there and a connection attempt is expected to fail.
uint16_t ClosedPort() {
  boost::asio::io_context io;
  boost::asio::ip::tcp::acceptor a(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
  return a.local_endpoint().port();
}

class RelayWrapper : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.reset(new QV_RelayServer(&handler_));
    // Port 0 again means a system-chosen port, so the host must be started before Host()'s address
    // can be put together from Port() below. A failure here keeps the test body from running.
    ASSERT_TRUE(host_->Start("127.0.0.1", 0));
    QV_GameObject* o = loop_.Scene().CreateObject("Relay_Client");
    client_ = o->AddComponent<Relay_Client>();
    client_->ip_port = "127.0.0.1:" + std::to_string(host_->Port());
    client_->server_name = "VELTO_SP_SERVER";
    QV_GameObject* r = loop_.Scene().CreateObject("receiver");
    recv_ = r->AddComponent<Receiver>();
    recv_->client = client_;
    r->AddComponent<Bystander>();  // the call goes on past the receiver to this one
  }

  // Frames until `done` (the client pumps its peer each frame), or false after a while.
  template <class Pred>
  bool FramesUntil(Pred done) {
    // The limit is real time, while each step advances the loop by a fixed 1/60 s. The short sleep
    // gives network work time to happen. The condition is tested after a step, so at least one
    // frame always runs.
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < end) {
      loop_.Step(1.0 / 60);
      if (done()) return true;
      std::this_thread::sleep_for(2ms);
    }
    return false;
  }

  // Connects and waits until the host has the peer; its id on the host.
  uint64_t ConnectToHost() {
    client_->Connect_RelayServer(recv_, "OnRelayConnectResult");
    // Both ends are awaited because either may notice the connection first. The count must be
    // exactly 1, so this suits only the first connection of a test.
    EXPECT_TRUE(FramesUntil([&] { return Relay_Client::Check_Connected() && handler_.PeerCount() == 1; }));
    // Taken only after the wait, whose condition locks the same mutex through PeerCount. The
    // result is 0 if no peer arrived.
    std::lock_guard<std::mutex> lock(handler_.mtx);
    return handler_.peers.empty() ? 0 : handler_.peers[0];
  }

  QV_MainLoop loop_;
  Host handler_;
  // Declared after handler_, so it is destroyed first and never outlives the handler it points to.
  std::unique_ptr<QV_RelayServer> host_;
  Relay_Client* client_ = nullptr;
  Receiver* recv_ = nullptr;
};

TEST_F(RelayWrapper, ConnectReportsTheStatusCodeByName) {
  EXPECT_FALSE(Relay_Client::Check_Connected());
  ConnectToHost();
  EXPECT_EQ(recv_->statuses, (std::vector<int32_t>{QV_RelayStatus::Connect}));
  EXPECT_TRUE(client_->Check_ServerConnected());
  std::lock_guard<std::mutex> lock(handler_.mtx);
  EXPECT_EQ(handler_.apps, (std::vector<std::string>{"VELTO_SP_SERVER"}));
}

TEST_F(RelayWrapper, AFailedAttemptIsReportedAndNeverCountsAsConnected) {
  const std::string closed = "127.0.0.1:" + std::to_string(ClosedPort());
  // A port nobody listens on, then addresses with no port, nothing at all, a bare colon and a port
  // that is not a number. Even the malformed ones must answer through the callback.
  for (const char* address : {closed.c_str(), "127.0.0.1", "", ":", "127.0.0.1:port"}) {
    recv_->statuses.clear();
    client_->ip_port = address;
    client_->Connect_RelayServer(recv_, "OnRelayConnectResult");
    EXPECT_TRUE(FramesUntil([&] { return !recv_->statuses.empty(); })) << address;
    EXPECT_EQ(recv_->statuses, (std::vector<int32_t>{QV_RelayStatus::ExceptionOnConnect})) << address;
    EXPECT_FALSE(Relay_Client::Check_Connected()) << address;
  }
}

// The status callback may start the next attempt itself, from inside the peer's own pump.
TEST_F(RelayWrapper, AnAttemptStartedFromTheStatusCallbackConnects) {
  // The working address is saved before the next line overwrites it with a dead one.
  recv_->retry_to = client_->ip_port;
  client_->ip_port = "127.0.0.1:" + std::to_string(ClosedPort());
  client_->Connect_RelayServer(recv_, "OnRelayConnectResult");
  ASSERT_TRUE(FramesUntil([&] { return recv_->statuses.size() == 2; }));
  EXPECT_EQ(recv_->statuses, (std::vector<int32_t>{QV_RelayStatus::ExceptionOnConnect, QV_RelayStatus::Connect}));
  EXPECT_TRUE(Relay_Client::Check_Connected());
}

TEST_F(RelayWrapper, EventsGoByCodeToTheLastStoredCallback) {
  const uint64_t peer = ConnectToHost();
  client_->Reg_OnEvent(5, recv_, "OnEvA");
  client_->Reg_OnEvent(6, recv_, "OnEvA");
  client_->Reg_OnEvent(6, recv_, "OnEvB");  // replaces the first for code 6
  for (uint8_t code : {7, 5, 6}) {          // 7 has no callback
    QV_RelayMessage m;
    m.code = code;
    // The code is promoted to int before printing, so code 7 gives "p7" and not a control
    // character.
    m.params = Relay_ClientMonoBase::MakeParams(Param("p" + std::to_string(code)));
    host_->SendEvent(peer, m);
  }
  // Events arrive in order, so once 6 is in, 7 has been dealt with.
  ASSERT_TRUE(FramesUntil([&] { return recv_->seen.size() == 2; }));
  // One more frame, so that a stray extra callback would show up in the comparison.
  loop_.Step(1.0 / 60);
  EXPECT_EQ(recv_->seen, (std::vector<std::string>{"A 5 p5", "B 6 p6"}));
}

TEST_F(RelayWrapper, OperationsReachTheHostWithCodeAndPayload) {
  {
    QV_LogCapture cap;
    EXPECT_FALSE(client_->Send_OpCustom(3, Relay_ClientMonoBase::MakeParams(Param("early")), true));
    EXPECT_TRUE(cap.Contains(QV_LogLevel::Error, "before connecting"));
  }
  ConnectToHost();
  EXPECT_TRUE(client_->Send_OpCustom(9, Relay_ClientMonoBase::MakeParams(Param("hi")), false));
  // The host here only records operations and sends no reply, so the response callback is checked
  // below just by its entry under code 11.
  EXPECT_TRUE(client_->Send_OpCustom_Recv_Obj(10, Relay_ClientMonoBase::MakeParams(Param("ho")), 11, recv_, "OnEvA"));
  ASSERT_TRUE(FramesUntil([&] { return handler_.OpCount() == 2; }));
  std::lock_guard<std::mutex> lock(handler_.mtx);
  const std::pair<uint8_t, const char*> want[] = {{9, "hi"}, {10, "ho"}};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(handler_.ops[i].code, want[i].first);
    ASSERT_EQ(handler_.ops[i].params.size(), 1u);
    const QV_RelayParam* p = Relay_ClientMonoBase::GetParams(handler_.ops[i].params);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Text(p->bytes), want[i].second);
  }
  EXPECT_TRUE(client_->dic_OnOperationResponse.contains(11));
}

TEST(RelayWrapperParams, OnlyKeyZeroIsThePayload) {
  const QV_RelayParams made = Relay_ClientMonoBase::MakeParams(Param("x"));
  ASSERT_EQ(made.size(), 1u);
  ASSERT_NE(Relay_ClientMonoBase::GetParams(made), nullptr);
  EXPECT_EQ(Text(Relay_ClientMonoBase::GetParams(made)->bytes), "x");
  QV_RelayParams other;
  EXPECT_EQ(Relay_ClientMonoBase::GetParams(other), nullptr);
  // A parameter under another key must not be taken for the payload, even when it is the only one.
  other[3] = Param("y");
  EXPECT_EQ(Relay_ClientMonoBase::GetParams(other), nullptr);
}

TEST(RelayWrapperChecks, FalseWithoutAClientInTheScene) {
  QV_MainLoop loop;
  EXPECT_FALSE(Relay_Client::Check_NetMode());
  EXPECT_FALSE(Relay_Client::Check_Connected());
  QV_GameObject* o = loop.Scene().CreateObject("Relay_Client");
  // The two checks are independent: netMode alone turns the first true, while the second still
  // needs a connection.
  o->AddComponent<Relay_Client>()->netMode = true;
  EXPECT_TRUE(Relay_Client::Check_NetMode());
  EXPECT_FALSE(Relay_Client::Check_Connected());
  // No frame is stepped afterwards, so both checks must turn false as soon as the object is
  // destroyed.
  loop.Scene().DestroyImmediate(o);
  EXPECT_FALSE(Relay_Client::Check_NetMode());
  EXPECT_FALSE(Relay_Client::Check_Connected());
}

}  // namespace
