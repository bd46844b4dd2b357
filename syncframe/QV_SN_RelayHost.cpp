/*
 * Turns the relay server's callbacks into host connections and sends their chunks back as relay
 * responses. A connect files a connection under its peer id, an operation is looked up by that id
 * and fed to the connection, and a disconnect marks the entry not open but leaves the object in
 * the map. The mutex guards the two maps and is released before calls into a connection, the
 * server or the game. A timer created once the server has started closes peers that do not log in
 * in time.
 */
#include "syncframe/QV_SN_RelayHost.h"

#include "syncframe/QV_SFW_Global.h"
#include "syncframe/QV_SFW_Inst.h"

void QV_SN_Connect_Relay_Host::OnSend(QV_SN_NetChunkHeader& chunk) {
  if (!relay_host) return;
  QV_RelayMessage m;
  m.code = OP_CHUNK;
  m.params[PARAM_CHUNK].type = TYPE_CHUNK;
  m.params[PARAM_CHUNK].bytes = chunk.Bytes();
  relay_host->Server().SendResponse(peer, m);
}

void QV_SN_Connect_Relay_Host::TryDisconnect() {
  if (relay_host) relay_host->Server().DisconnectPeer(peer);
}

void QV_SN_Connect_Relay_Host::TryClose(QV_SN_CLOSE_REASON why) {
  if (relay_host)
    relay_host->Server().ClosePeer(peer, static_cast<uint8_t>(why), QV_SN_CloseReason_Name(static_cast<uint8_t>(why)));
}

QV_SN_RelayHost::QV_SN_RelayHost() : server_(this) {}

void QV_SN_RelayHost::CloseAll(QV_SN_CLOSE_REASON why) {
  for (QV_SN_Connect_Relay_Host* c : Connections()) c->TryClose(why);
}

QV_SN_RelayHost::~QV_SN_RelayHost() { Stop(); }

bool QV_SN_RelayHost::Start(const std::string& host, uint16_t port) {
  if (!server_.Start(host, port)) return false;
  login_timer_ = std::make_unique<QV_SFW_PeriodicTimer>([this] { Close_LoginTimeout(); }, 100, 100);
  return true;
}

void QV_SN_RelayHost::Stop() {
  // The timer is told to stop before the server it acts on. The destructor comes here too, so this
  // must also work when Start never ran or failed and the timer is null.
  if (login_timer_) login_timer_->Stop();
  server_.Stop();
}

size_t QV_SN_RelayHost::Close_LoginTimeout(RealClock::time_point now) {
  std::vector<QV_SN_Connect_Relay_Host*> late;
  {
    std::lock_guard<std::mutex> lock(mtx_);
    for (const auto& [id, c] : conns_) {
      // open_.at finds every id because OnPeerConnect writes both maps under one lock. The
      // login_timed_out flag keeps later sweeps from closing and counting the same connection
      // again while its disconnect is pending. With a limit of 10000 ms, an age of 9999 is left
      // alone and 10000 is taken.
      if (!open_.at(id) || c->logged_in || c->login_timed_out || now - c->connected_at < login_timeout) continue;
      c->login_timed_out = true;
      late.push_back(c.get());
    }
  }
  // Closed after the lock is released: OnPeerDisconnect takes the same non-recursive mutex, so a
  // leave reported from inside the close would otherwise deadlock.
  for (QV_SN_Connect_Relay_Host* c : late) {
    QV_SFW_Global::LogMsg(true, "QV_SN_RelayHost : peer " + std::to_string(c->peer) + " : no login within " +
                                    std::to_string(login_timeout.count()) + " ms, closed");
    c->TryClose(QV_SN_CLOSE_REASON::LoginTimeout);
  }
  return late.size();
}

size_t QV_SN_RelayHost::ConnectionCount() const {
  std::lock_guard<std::mutex> lock(mtx_);
  size_t n = 0;
  for (const auto& [id, open] : open_) n += open ? 1 : 0;
  return n;
}

std::vector<QV_SN_Connect_Relay_Host*> QV_SN_RelayHost::Connections() const {
  std::lock_guard<std::mutex> lock(mtx_);
  std::vector<QV_SN_Connect_Relay_Host*> out;
  for (const auto& [id, c] : conns_)
    if (open_.at(id)) out.push_back(c.get());
  return out;
}

QV_SN_Connect_Relay_Host* QV_SN_RelayHost::Find(uint64_t peer) {
  std::lock_guard<std::mutex> lock(mtx_);
  auto it = conns_.find(peer);
  return it == conns_.end() ? nullptr : it->second.get();
}

void QV_SN_RelayHost::OnPeerConnect(uint64_t peer, const std::string& app) {
  auto conn = std::make_unique<QV_SN_Connect_Relay_Host>();
  conn->relay_host = this;
  conn->peer = peer;
  conn->connected_at = RealClock::now();
  conn->log_limit.who = "peer " + std::to_string(peer);
  conn->OnAlloc();
  conn->OnStart();
  conn->Active();
  QV_SFW_Global::LogMsg(false, "QV_SN_RelayHost : peer " + std::to_string(peer) + " connected : " + QV_SN_EscapeText(app));
  // Filed last, since the login sweep can reach the connection from here on and relies on its peer
  // id and connected_at.
  std::lock_guard<std::mutex> lock(mtx_);
  conns_[peer] = std::move(conn);
  open_[peer] = true;
}

void QV_SN_RelayHost::OnPeerOperation(uint64_t peer, QV_RelayMessage& op) {
  QV_SN_Connect_Relay_Host* conn = Find(peer);
  if (!conn) return;
  // A named local, so the limit stays in place until return and spans both the drop message and
  // Recv_Bytes.
  QV_SN_LogLimit::Scope limited(&conn->log_limit);
  auto it = op.params.find(QV_SN_Connect_Relay_Host::PARAM_CHUNK);
  if (op.code != QV_SN_Connect_Relay_Host::OP_CHUNK || it == op.params.end()) {
    QV_SFW_Global::LogMsg(true, "QV_SN_RelayHost : unknown operation " + std::to_string(op.code) + " from peer " +
                                    std::to_string(peer) + "; dropped");
    return;
  }
  conn->Recv_Bytes(it->second.bytes.data(), it->second.bytes.size());
}

void QV_SN_RelayHost::OnPeerDisconnect(uint64_t peer) {
  QV_SN_Connect_Relay_Host* conn = Find(peer);
  if (!conn) return;
  {
    std::lock_guard<std::mutex> lock(mtx_);
    // Cleared before the close handling, so that Connections and ConnectionCount already leave
    // this peer out while the handlers run.
    open_[peer] = false;
  }
  conn->Closed_Connect();
  QV_SFW_Global::LogMsg(false, "QV_SN_RelayHost : peer " + std::to_string(peer) + " disconnected");
  // Declared outside the if so that the lock taken by Lock_Inst lasts through the delegate and the
  // game's own handler. A connection without an instance skips both.
  std::unique_lock<std::recursive_mutex> bound;
  if (QV_SFW_Inst* inst = conn->Lock_Inst(bound))
    if (!dlg_OnDisConnect || !dlg_OnDisConnect(conn, inst)) inst->OnServer_OnDisConnect(conn);
}
