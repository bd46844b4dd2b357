/*
 * Passes traffic between one relay peer and named callbacks on scene components.
 * Connect_RelayServer stores the connect callback and has the listener create its peer on first
 * use; OnUpdateLoop then pumps that peer. What the peer reports comes back through the listener's
 * overrides, which log it and forward it to the component held in mono_recv, and the component
 * picks the receiver. Sending needs an earlier connect call, or it is logged and returns false.
 */
#include "singleplay/Relay_Client.h"

#include "engine/QV_Log.h"

// ---- listener

void RelayPeerListener::Connect(const std::string& ip_port, const std::string& server_name,
                                Relay_ClientMonoBase* mono) {
  QV_Log::Info("Try to connect Relay : " + ip_port + " : " + server_name);
  // Set before the attempt starts so that a status reported from it already has a receiver.
  mono_recv = mono;
  // One peer for every attempt: the transport starts each attempt afresh, and an attempt made
  // from a status callback runs inside this peer's own pump, so the peer must not be replaced.
  if (!peer) peer = std::make_unique<QV_RelayPeer>(this);
  // A bad address is reported as a failed attempt through the pump, like any other.
  peer->Connect(ip_port, server_name);
}

void RelayPeerListener::OnUpdateLoop() {
  if (peer) peer->Service();
}

bool RelayPeerListener::Send_OpCustom(uint8_t code, const QV_RelayParams& args_params, bool flag) {
  QV_Log::Info("Send_OpCustom : " + std::to_string(code));
  if (!peer) {
    QV_Log::Error("Relay_Client : Send_OpCustom before connecting : " + std::to_string(code));
    return false;
  }
  return peer->OpCustom(code, args_params, flag);
}

void RelayPeerListener::DebugReturn(const std::string& msg) { (void)msg; }

// The component is held by handle, so once it is gone the report is logged and dropped.
void RelayPeerListener::OnEvent(QV_RelayMessage& ev) {
  QV_Log::Info("OnEvent : " + std::to_string(ev.code));
  if (Relay_ClientMonoBase* m = mono_recv.Get()) m->OnRecv_Event(ev);
}

void RelayPeerListener::OnOperationResponse(QV_RelayMessage& resp) {
  QV_Log::Info("OnEOnOperationResponsevent : " + std::to_string(resp.code));
  if (Relay_ClientMonoBase* m = mono_recv.Get()) m->OnOperationResponse(resp);
}

void RelayPeerListener::OnStatusChanged(int32_t status) {
  QV_Log::Info(std::string("OnStatusChanged : ") + QV_RelayStatus::Name(status));
  // Set before the status is forwarded, so a callback that asks Check_ServerConnected already gets
  // true.
  if (status == QV_RelayStatus::Connect) connected = true;
  if (Relay_ClientMonoBase* m = mono_recv.Get()) m->OnConnectResult(status);
}

// ---- component

Relay_ClientMonoBase::Relay_ClientMonoBase() : peerListener(std::make_unique<RelayPeerListener>()) {}

// The listener is made new because it owns its peer and reports to a single component; sharing it
// would send one component's traffic to the other.
Relay_ClientMonoBase::Relay_ClientMonoBase(const Relay_ClientMonoBase& o)
    : QV_Component(o),
      ip_port(o.ip_port),
      server_name(o.server_name),
      peerListener(std::make_unique<RelayPeerListener>()),
      dic_OnEvent(o.dic_OnEvent),
      dic_OnOperationResponse(o.dic_OnOperationResponse),
      qv_func_connect(o.qv_func_connect),
      qv_Common_Recv(o.qv_Common_Recv) {}

void Relay_ClientMonoBase::Connect_RelayServer(QV_Component* mono, std::string func) {
  // Stored before connecting, so the status of this attempt goes to the new callback and not to
  // that of an earlier call.
  qv_func_connect.SetMono(mono, std::move(func));
  peerListener->Connect(ip_port, server_name, this);
}

void Relay_ClientMonoBase::OnUpdateLoop() {
  if (peerListener->peer) peerListener->OnUpdateLoop();
}

void Relay_ClientMonoBase::SetCommonRecv(QV_Component* mono, std::string func) {
  qv_Common_Recv.SetMono(mono, std::move(func));
}

// There is one receiver per code: a later registration replaces the earlier one. A null `mono` is
// stored too, unlike in Reg_OnOperationResponse.
void Relay_ClientMonoBase::Reg_OnEvent(uint8_t recv_code, QV_Component* mono, std::string func) {
  _QV_GO_FUNC f;
  f.SetMono(mono, std::move(func));
  dic_OnEvent[recv_code] = std::move(f);
}

void Relay_ClientMonoBase::Reg_OnOperationResponse(uint8_t recv_code, QV_Component* mono, std::string func) {
  if (!mono) return;
  _QV_GO_FUNC f;
  f.SetMono(mono, std::move(func));
  dic_OnOperationResponse[recv_code] = std::move(f);
}

bool Relay_ClientMonoBase::Send_OpCustom(uint8_t code, const QV_RelayParams& args_params, bool flag) {
  return peerListener->Send_OpCustom(code, args_params, flag);
}

// Registers first and then sends with the flag fixed at true. A null `mono` skips the registration
// but the operation still goes out. The result is that of the send alone, and the registration
// stays even when the send fails.
bool Relay_ClientMonoBase::Send_OpCustom_Recv_Obj(uint8_t code, const QV_RelayParams& args_params, uint8_t recv_code,
                                                  QV_Component* mono, std::string func) {
  Reg_OnOperationResponse(recv_code, mono, std::move(func));
  return peerListener->Send_OpCustom(code, args_params, true);
}

// Each callback runs from a copy of its record: the receiver may re-point the record while the
// call is still going through its object's components by that record's method name.
void Relay_ClientMonoBase::OnConnectResult(int32_t status) {
  const _QV_GO_FUNC f = qv_func_connect;
  f.Func(status);
}

// An event whose code has no record is dropped without a log entry here.
void Relay_ClientMonoBase::OnRecv_Event(QV_RelayMessage& ev) {
  auto it = dic_OnEvent.find(ev.code);
  if (it == dic_OnEvent.end()) return;
  const _QV_GO_FUNC f = it->second;
  f.Func(static_cast<QV_Object*>(&ev));
}

void Relay_ClientMonoBase::OnOperationResponse(QV_RelayMessage& response) { (void)response; }

// Builds the one-entry form that GetParams reads back; the payload is moved in.
QV_RelayParams Relay_ClientMonoBase::MakeParams(QV_RelayParam s) {
  QV_RelayParams p;
  p.emplace(uint8_t{0}, std::move(s));
  return p;
}

// The pointer leads into `params` itself, so it is good only while that map and its entry exist.
const QV_RelayParam* Relay_ClientMonoBase::GetParams(const QV_RelayParams& params) {
  auto it = params.find(0);
  return it == params.end() ? nullptr : &it->second;
}

// ---- Relay_Client

QV_Handle<Relay_Client> Relay_Client::g;
QV_Handle<Relay_Client_Singleton> Relay_Client_Singleton::g;

// Since the flag is not cleared on a loss, true means a connection was made at some time, not that
// it still stands.
bool Relay_Client::Check_Connected() {
  Relay_Client* c = g.Get();
  return c && c->Check_ServerConnected();
}

// The mode is a switch of its own and says nothing about the connection.
bool Relay_Client::Check_NetMode() {
  Relay_Client* c = g.Get();
  return c && c->netMode;
}
