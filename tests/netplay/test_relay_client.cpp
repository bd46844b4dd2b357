// The client's relay binding against a bare relay server on loopback: the login goes out once on
// connect, big records go as several chunk operations in order, responses reach the connection,
// failed attempts are retried four times before the error popup, and a lost connection is
// reported while an own disconnect is not; a close with a reason keeps the reason.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "battle/SF_Marbix_HostLogin.h"
#include "battle/SF_Marbix_RelayClient.h"
#include "battle/SF_Marbix_Records.h"
#include "engine/QV_Relay.h"
#include "skills/Marbix_Setup.h"
#include "syncframe/QV_SN_Chunk.h"

using namespace std::chrono_literals;

namespace {

// Keeps every chunk operation a peer sends and rebuilds the records from them.
class Server : public QV_RelayServer::Handler {
 public:
  std::mutex mtx;
  std::vector<QV_RelayMessage> ops;
  std::vector<std::unique_ptr<QV_SN_BaseData>> records;
  std::vector<uint64_t> peers;
  QV_SN_ChunkReceiver receiver;
  QV_RelayServer server{this};

  void OnPeerConnect(uint64_t peer, const std::string&) override {
    std::lock_guard<std::mutex> l(mtx);
    peers.push_back(peer);
  }
  void OnPeerOperation(uint64_t, QV_RelayMessage& op) override {
    std::lock_guard<std::mutex> l(mtx);
    ops.push_back(op);
    auto c = std::make_unique<QV_SN_NetChunkHeader>();
    if (op.code == 1 && op.params.count(0) && c->Read_Chunk(op.params[0].bytes))
      if (auto r = receiver.Add_Chunk(std::move(c))) records.push_back(std::move(r));
  }
  size_t RecordCount() {
    std::lock_guard<std::mutex> l(mtx);
    return records.size();
  }
};

// Records what the connection's dispatcher is handed.
class Recv : public QV_SN_DataRecvMng {
 public:
  std::vector<std::unique_ptr<QV_SN_BaseData>> got;
  bool Recv_Packet(QV_SN_ConnectBase*, std::unique_ptr<QV_SN_BaseData> data) override {
    got.push_back(std::move(data));
    return false;
  }
};

template <class Pred>
bool PumpUntil(Pred done) {
  for (int i = 0; i < 2500; ++i) {
    SF_Marbix_RelayClient::Update();
    if (done()) return true;
    std::this_thread::sleep_for(2ms);
  }
  return false;
}

class RelayClient : public ::testing::Test {
 protected:
  void SetUp() override {
    Marbix_Setup::Client();
    conn = SF_Marbix_RelayClient::connect_Relay_Client;
    auto r = std::make_unique<Recv>();
    recv = r.get();
    conn->qv_SN_DataRecvMng = std::move(r);
    QV_SN_Connect_Relay_Client::dlg_LoginInf = [this] { return login; };
    QV_SN_Connect_Relay_Client::dlg_Schedule_ReConnect = [this](QV_SN_Connect_Relay_Client* c) {
      ++scheduled;
      if (on_schedule) on_schedule();
      c->TryReConnect();
    };
    QV_SN_Connect_Relay_Client::dlg_Open_PanelPopup_Error = [this] { ++popups; };
  }
  void TearDown() override {
    conn->TryDisconnect();
    SF_Marbix_RelayClient::Update();
    QV_SN_Connect_Relay_Client::dlg_LoginInf = nullptr;
    QV_SN_Connect_Relay_Client::dlg_Schedule_ReConnect = nullptr;
    QV_SN_Connect_Relay_Client::dlg_Open_PanelPopup_Error = nullptr;
  }
  static uint16_t ClosedPort() {
    Server s;
    EXPECT_TRUE(s.server.Start("127.0.0.1", 0));
    uint16_t p = s.server.Port();
    s.server.Stop();
    return p;
  }

  QV_SN_Connect_Relay_Client* conn = nullptr;
  Recv* recv = nullptr;
  QV_SN_Connect_Relay_Client::LoginInf login{"user-7", "secret-ticket", "game-1", "u7@example.com", nullptr};
  int scheduled = 0, popups = 0;
  std::function<void()> on_schedule;
};

}  // namespace

TEST_F(RelayClient, ConnectSendsOneLoginAndBigRecordsGoAsChunkOperationsInOrder) {
  Server s;
  ASSERT_TRUE(s.server.Start("127.0.0.1", 0));
  conn->TryConnect("127.0.0.1", s.server.Port());
  ASSERT_TRUE(PumpUntil([&] { return s.RecordCount() == 1; }));
  EXPECT_TRUE(SF_Marbix_RelayClient::relayPeerListener->connected);
  EXPECT_TRUE(conn->Get_SuccConnect());
  {
    std::lock_guard<std::mutex> l(s.mtx);
    auto* rec = dynamic_cast<QV_SN_Data_LoginBase*>(s.records[0].get());
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->user_id, "user-7");
    EXPECT_EQ(rec->token, "secret-ticket");
    EXPECT_EQ(rec->GamePlayGUID, "game-1");
    EXPECT_EQ(rec->user_email, "u7@example.com");
    s.ops.clear();
  }

  // A record over 15000 bytes: several operations, each code 1 with one chunk of type 1 under
  // key 0, numbered in order.
  QV_SN_Data_LoginBase big;
  big.user_email = std::string(40000, 'e');
  conn->Send_Data(big);
  ASSERT_TRUE(PumpUntil([&] { return s.RecordCount() == 2; }));
  {
    std::lock_guard<std::mutex> l(s.mtx);
    ASSERT_GE(s.ops.size(), 3u);
    for (size_t i = 0; i < s.ops.size(); ++i) {
      ASSERT_EQ(s.ops[i].code, 1);
      ASSERT_EQ(s.ops[i].params.size(), 1u);
      EXPECT_EQ(s.ops[i].params[0].type, 1);
      QV_SN_NetChunkHeader c;
      ASSERT_TRUE(c.Read_Chunk(s.ops[i].params[0].bytes));
      EXPECT_EQ(c.chunk_number, static_cast<int32_t>(i));
    }
    EXPECT_EQ(static_cast<QV_SN_Data_LoginBase*>(s.records[1].get())->user_email, big.user_email);
  }

  // Responses: one chunk each, rebuilt into the record the host cut.
  QV_SN_Data_Inst_Tick_End end;
  end.json_text = std::string(20000, 'j');
  QV_SN_ChunkSender sender;
  sender.DataToChunk(end);
  uint64_t peer;
  {
    std::lock_guard<std::mutex> l(s.mtx);
    peer = s.peers.at(0);
  }
  while (auto c = sender.PopChunk()) {
    QV_RelayMessage m;
    m.code = 1;
    m.params[0].type = 1;
    m.params[0].bytes = c->Bytes();
    s.server.SendResponse(peer, m);
  }
  ASSERT_TRUE(PumpUntil([&] { return !recv->got.empty(); }));
  auto* got = dynamic_cast<QV_SN_Data_Inst_Tick_End*>(recv->got[0].get());
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->json_text, end.json_text);
  EXPECT_EQ(s.RecordCount(), 2u);  // the login went once
  EXPECT_EQ(popups, 0);
}

TEST_F(RelayClient, FiveFailedAttemptsOpenThePopupOnceASuccessOnTheThirdStopsTheRetries) {
  const uint16_t port = ClosedPort();
  conn->TryConnect("127.0.0.1:" + std::to_string(port));
  ASSERT_TRUE(PumpUntil([&] { return popups > 0; }));
  for (int i = 0; i < 50; ++i) SF_Marbix_RelayClient::Update();
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(scheduled, 4);
  EXPECT_EQ(conn->Get_TryReConnect(), 4);
  EXPECT_FALSE(conn->try_connect);

  // Third attempt succeeds: the host appears when the second retry is scheduled.
  Server s;
  scheduled = 0;
  popups = 0;
  on_schedule = [&] {
    if (scheduled == 2) {
      ASSERT_TRUE(s.server.Start("127.0.0.1", port));
    }
  };
  conn->TryConnect("127.0.0.1:" + std::to_string(port));
  ASSERT_TRUE(PumpUntil([&] { return s.RecordCount() == 1; }));
  for (int i = 0; i < 50; ++i) SF_Marbix_RelayClient::Update();
  EXPECT_EQ(scheduled, 2);
  EXPECT_EQ(popups, 0);
  EXPECT_TRUE(conn->Get_SuccConnect());
}

TEST_F(RelayClient, ALostConnectionIsReportedAnOwnDisconnectIsNot) {
  Server s;
  ASSERT_TRUE(s.server.Start("127.0.0.1", 0));
  conn->TryConnect("127.0.0.1", s.server.Port());
  ASSERT_TRUE(PumpUntil([&] { return s.RecordCount() == 1; }));
  conn->TryDisconnect();
  for (int i = 0; i < 100; ++i) {
    SF_Marbix_RelayClient::Update();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(popups, 0);
  EXPECT_FALSE(conn->Lost());

  conn->TryConnect("127.0.0.1", s.server.Port());
  ASSERT_TRUE(PumpUntil([&] { return s.RecordCount() == 2; }));
  uint64_t peer;
  {
    std::lock_guard<std::mutex> l(s.mtx);
    peer = s.peers.back();
  }
  s.server.DisconnectPeer(peer);
  ASSERT_TRUE(PumpUntil([&] { return popups > 0; }));
  EXPECT_TRUE(conn->Lost());
  for (int i = 0; i < 50; ++i) SF_Marbix_RelayClient::Update();
  EXPECT_EQ(popups, 1);
}

// A close with a reason is no loss: the reason is kept and reported once through the popup. The
// wording is the client's own: a known code reads as its text, any other code as "unknown",
// whatever text the host put beside it.
TEST_F(RelayClient, AHostsCloseKeepsItsReasonInTheClientsOwnWords) {
  Server s;
  ASSERT_TRUE(s.server.Start("127.0.0.1", 0));
  struct Case {
    uint8_t code;
    std::string text;
    const char* shown;
  };
  const Case cases[] = {
      {3, "ticket does not match", "ticket does not match"},
      {6, "anything at all", "game abandoned"},
      {0, "none", "unknown"},
      {200, std::string("\x1b[2Jgame full\n", 14), "unknown"},
  };
  size_t logins = 0;
  for (const Case& c : cases) {
    popups = 0;
    conn->TryConnect("127.0.0.1", s.server.Port());
    ASSERT_TRUE(PumpUntil([&] { return s.RecordCount() == logins + 1; }));
    ++logins;
    uint64_t peer;
    {
      std::lock_guard<std::mutex> l(s.mtx);
      peer = s.peers.back();
    }
    s.server.ClosePeer(peer, c.code, c.text);
    ASSERT_TRUE(PumpUntil([&] { return popups > 0; })) << int(c.code);
    for (int i = 0; i < 50; ++i) SF_Marbix_RelayClient::Update();
    EXPECT_EQ(popups, 1) << int(c.code);
    EXPECT_TRUE(conn->ClosedByHost());
    EXPECT_FALSE(conn->Lost());
    EXPECT_EQ(conn->CloseReason(), c.code);
    EXPECT_STREQ(conn->CloseReason_Text(), c.shown);
  }
}
