// The host side of the relay over loopback TCP: a peer's login chunks reach the host's game,
// the game's records come back as responses, and a peer that leaves is removed from its game.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/QV_Relay.h"
#include "syncframe/QV_SC_Ids.h"
#include "syncframe/QV_SFW_Inst.h"
#include "syncframe/QV_SN_RelayHost.h"
#include "test_support.h"

using namespace qv_test;
using namespace std::chrono_literals;

namespace {

// Plays the remote side: QV_RelayPeer reports into it while a test services the peer, and response
// chunks are joined back into whole records.
class Collect : public QV_RelayListener {
 public:
  std::vector<int32_t> statuses;
  QV_SN_ChunkReceiver receiver;
  std::vector<std::unique_ptr<QV_SN_BaseData>> records;
  // Stays -1 until a close arrives; real reasons are bytes, so a value from 0 up means closed.
  int32_t close_reason = -1;
  void OnStatusChanged(int32_t s) override { statuses.push_back(s); }
  void OnClose(uint8_t reason, const std::string&) override { close_reason = reason; }
  void OnOperationResponse(QV_RelayMessage& r) override {
    auto chunk = std::make_unique<QV_SN_NetChunkHeader>();
    // Responses with another code, or whose parameter 0 is no valid chunk, are ignored.
    if (r.code != 1 || !chunk->Read_Chunk(r.params[0].bytes)) return;
    // Add_Chunk gives nothing until a record is complete, so records holds whole ones only.
    if (auto rec = receiver.Add_Chunk(std::move(chunk))) records.push_back(std::move(rec));
  }
};

// Counterpart of OnOperationResponse: each chunk travels as one custom operation with code 1, its
// bytes in parameter 0.
void SendRecord(QV_RelayPeer& peer, QV_SN_BaseData& record) {
  QV_SN_ChunkSender sender;
  sender.DataToChunk(record);
  while (auto c = sender.PopChunk()) {
    QV_RelayParams p;
    p[0].type = 1;
    p[0].bytes = c->Bytes();
    peer.OpCustom(1, p, true);
  }
}

// Services the peer and tests done up to 2500 times with 2 ms between, so a wait gives up with
// false after at least five seconds instead of hanging.
template <class Pred>
bool PumpUntil(QV_RelayPeer& peer, Pred done) {
  for (int i = 0; i < 2500; ++i) {
    peer.Service();
    if (done()) return true;
    std::this_thread::sleep_for(2ms);
  }
  return false;
}

}  // namespace

TEST(RelayHost, LoginOverTcpStartsTheGameAndALeavingPeerIsRemoved) {
  RoleScope role(true, false);
  EnsureGlobal();
  QV_SN_RelayHost host;
  // Port 0 lets the system pick a free port; Port() then tells the peer where to connect.
  ASSERT_TRUE(host.Start("127.0.0.1", 0));

  Collect got;
  QV_RelayPeer peer(&got);
  ASSERT_TRUE(peer.Connect("127.0.0.1:" + std::to_string(host.Port()), "VELTO_PT_SERVER"));
  ASSERT_TRUE(PumpUntil(peer, [&] { return !got.statuses.empty(); }));
  ASSERT_EQ(got.statuses[0], QV_RelayStatus::Connect);

  QV_SN_Data_LoginBase login;
  login.GamePlayGUID = "relay-game";
  login.user_id = "u1";
  login.host_num_sender = 0;
  SendRecord(peer, login);

  // One participant is all this game waits for: the instance init comes back at once.
  ASSERT_TRUE(PumpUntil(peer, [&] { return !got.records.empty(); }));
  auto* init = dynamic_cast<QV_SN_Data_InstInit*>(got.records[0].get());
  ASSERT_NE(init, nullptr);
  EXPECT_EQ(init->GamePlayGUID, "relay-game");
  EXPECT_EQ(init->host_self_num, 0);
  EXPECT_EQ(host.ConnectionCount(), 1u);
  auto conns = host.Connections();
  ASSERT_EQ(conns.size(), 1u);
  // Taken while the connection is up, since after the disconnect the host no longer lists it; the
  // game is still examined afterwards.
  QV_SFW_Inst* game = conns[0]->par_inst;
  ASSERT_NE(game, nullptr);
  EXPECT_FALSE(game->Get_EndInstReturn());

  peer.Disconnect();
  peer.Service();
  // The connection goes first; the game learns of its leaving right after.
  for (int i = 0; i < 2500 && (host.ConnectionCount() != 0 || !game->Get_EndInstReturn()); ++i)
    std::this_thread::sleep_for(2ms);
  EXPECT_EQ(host.ConnectionCount(), 0u);
  EXPECT_TRUE(game->Get_EndInstReturn());  // its only participant left
  host.Stop();
}

TEST(RelayHost, AConnectionWithoutALoginInTimeIsClosed) {
  RoleScope role(true, false);
  EnsureGlobal();
  QV_SN_RelayHost host;
  host.login_timeout = 150ms;
  ASSERT_TRUE(host.Start("127.0.0.1", 0));
  Collect idle, player;
  QV_RelayPeer idle_peer(&idle), player_peer(&player);
  const std::string at = "127.0.0.1:" + std::to_string(host.Port());
  ASSERT_TRUE(idle_peer.Connect(at, "idle"));
  ASSERT_TRUE(player_peer.Connect(at, "player"));
  ASSERT_TRUE(PumpUntil(player_peer, [&] { return !player.statuses.empty(); }));
  QV_SN_Data_LoginBase login;
  login.GamePlayGUID = "timeout-game";
  login.user_id = "u1";
  SendRecord(player_peer, login);
  // The returned record proves the login was handled before the idle peer's close is awaited.
  ASSERT_TRUE(PumpUntil(player_peer, [&] { return !player.records.empty(); }));

  ASSERT_TRUE(PumpUntil(idle_peer, [&] { return idle.close_reason >= 0; }));
  EXPECT_EQ(idle.close_reason, static_cast<int32_t>(QV_SN_CLOSE_REASON::LoginTimeout));
  EXPECT_STREQ(QV_SN_CloseReason_Name(static_cast<uint8_t>(QV_SN_CLOSE_REASON::LoginTimeout)), "no login in time");
  for (int i = 0; i < 2500 && host.ConnectionCount() != 1; ++i) std::this_thread::sleep_for(2ms);
  EXPECT_EQ(host.ConnectionCount(), 1u);  // the logged-in one stays, however long it plays
  // One more turn lets a close already sent to this peer come in before its state is checked.
  player_peer.Service();
  EXPECT_TRUE(player_peer.IsConnected());
  EXPECT_EQ(player.close_reason, -1);
  // Passing a time an hour ahead stands in for a long game: the count of connections closed stays
  // 0 because this one has logged in.
  EXPECT_EQ(host.Close_LoginTimeout(std::chrono::steady_clock::now() + 1h), 0u);
  host.Stop();
}
