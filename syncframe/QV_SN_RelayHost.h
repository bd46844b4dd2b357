#pragma once
// The host side of the relay: every peer that connects becomes a connection of the host. Chunks
// arrive as operation code 1 with the chunk's wire form under parameter 0 and leave as responses
// of the same form. Received chunks are filed on the network thread; the instance they reach
// guards itself with its own lock.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/QV_Relay.h"
#include "syncframe/QV_SFW_InstMng.h"
#include "syncframe/QV_SN_Connect.h"

class QV_SN_RelayHost;

class QV_SN_Connect_Relay_Host : public QV_SN_ConnectBase {
 public:
  static constexpr uint8_t OP_CHUNK = 1;
  static constexpr uint8_t PARAM_CHUNK = 0;
  static constexpr uint8_t TYPE_CHUNK = 1;

  QV_SN_RelayHost* relay_host = nullptr;
  uint64_t peer = 0;
  std::chrono::steady_clock::time_point connected_at{};
  bool login_timed_out = false;  // under the host's lock

  void OnSend(QV_SN_NetChunkHeader& chunk) override;
  void TryDisconnect() override;
  void TryClose(QV_SN_CLOSE_REASON why) override;
};

class QV_SN_RelayHost : public QV_RelayServer::Handler {
 public:
  using RealClock = std::chrono::steady_clock;
  static constexpr int32_t LOGIN_TIMEOUT_MS = 10000;

  QV_SN_RelayHost();
  ~QV_SN_RelayHost() override;

  // Real time a connection may take to log in before it is closed ("no login in time"). Set
  // before Start; checked every tenth of a second while started.
  std::chrono::milliseconds login_timeout{LOGIN_TIMEOUT_MS};

  bool Start(const std::string& host, uint16_t port);
  uint16_t Port() const { return server_.Port(); }
  void Stop();
  QV_RelayServer& Server() { return server_; }
  // Asked first when a bound connection's peer leaves, with the game's lock held; true when it
  // dealt with the leave (the game is not told). Unset, the game's OnServer_OnDisConnect runs.
  std::function<bool(QV_SN_ConnectBase* conn, QV_SFW_Inst* inst)> dlg_OnDisConnect;
  // Closes every open connection with the reason.
  void CloseAll(QV_SN_CLOSE_REASON why);
  // Closes the open connections without an accepted login made login_timeout or longer before
  // now; how many it closed.
  size_t Close_LoginTimeout(RealClock::time_point now = RealClock::now());
  // Connections whose peer is still there.
  size_t ConnectionCount() const;
  std::vector<QV_SN_Connect_Relay_Host*> Connections() const;

  void OnPeerConnect(uint64_t peer, const std::string& app) override;
  void OnPeerOperation(uint64_t peer, QV_RelayMessage& op) override;
  void OnPeerDisconnect(uint64_t peer) override;

 private:
  QV_SN_Connect_Relay_Host* Find(uint64_t peer);

  QV_RelayServer server_;
  std::unique_ptr<QV_SFW_PeriodicTimer> login_timer_;
  mutable std::mutex mtx_;
  // Connections live as long as the host: a game's host players may still point at them after
  // their peer left.
  std::map<uint64_t, std::unique_ptr<QV_SN_Connect_Relay_Host>> conns_;
  std::map<uint64_t, bool> open_;
};
