#pragma once
// The older relay client wrapper: a scene component that connects one relay peer to "host:port"
// and an application name, pumps it, hands each status change to one named callback (the status
// code as its argument) and each received event to the callback stored for its code (the event
// as its argument, valid during the call). Operations go out with their payload under key 0.
// Response callbacks are kept but never called, and the common receive callback is only kept.
// Relay_Client adds the pump each frame, the network-mode switch and the static checks.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Relay.h"
#include "toolkit/QV_GO_FUNC.h"
#include "toolkit/QV_Singleton_Mono.h"

class Relay_ClientMonoBase;

// The peer's listener: forwards what the peer reports to its component.
class RelayPeerListener : public QV_RelayListener {
 public:
  // Set by the first Connect status; never set back (a later loss or failed attempt keeps it).
  bool connected = false;
  std::unique_ptr<QV_RelayPeer> peer;
  QV_Handle<Relay_ClientMonoBase> mono_recv;

  void Connect(const std::string& ip_port, const std::string& server_name, Relay_ClientMonoBase* mono);
  void OnUpdateLoop();
  // False when there is no peer yet or the peer refuses the operation.
  bool Send_OpCustom(uint8_t code, const QV_RelayParams& args_params, bool flag);

  void DebugReturn(const std::string& msg) override;
  void OnEvent(QV_RelayMessage& ev) override;
  void OnOperationResponse(QV_RelayMessage& resp) override;
  void OnStatusChanged(int32_t status) override;
};

class Relay_ClientMonoBase : public QV_Component {
 public:
  std::string ip_port;      // "host:port"
  std::string server_name;  // the relay application name
  std::unique_ptr<RelayPeerListener> peerListener;
  std::map<uint8_t, _QV_GO_FUNC> dic_OnEvent;
  std::map<uint8_t, _QV_GO_FUNC> dic_OnOperationResponse;
  _QV_GO_FUNC qv_func_connect;
  _QV_GO_FUNC qv_Common_Recv;

  Relay_ClientMonoBase();
  // A copy has the same settings and callbacks and a listener of its own, not yet connected.
  Relay_ClientMonoBase(const Relay_ClientMonoBase& o);
  QV_CLONE(Relay_ClientMonoBase)

  void Connect_RelayServer(QV_Component* mono, std::string func);
  void OnUpdateLoop();
  bool Check_ServerConnected() const { return peerListener->connected; }
  void SetCommonRecv(QV_Component* mono, std::string func);
  void Reg_OnEvent(uint8_t recv_code, QV_Component* mono, std::string func);
  // Nothing when `mono` is null.
  void Reg_OnOperationResponse(uint8_t recv_code, QV_Component* mono, std::string func);
  bool Send_OpCustom(uint8_t code, const QV_RelayParams& args_params, bool flag);
  bool Send_OpCustom_Recv_Obj(uint8_t code, const QV_RelayParams& args_params, uint8_t recv_code, QV_Component* mono,
                              std::string func);

  virtual void OnConnectResult(int32_t status);
  virtual void OnRecv_Event(QV_RelayMessage& ev);
  virtual void OnOperationResponse(QV_RelayMessage& response);

  static QV_RelayParams MakeParams(QV_RelayParam s);
  // The parameter under key 0, or nullptr.
  static const QV_RelayParam* GetParams(const QV_RelayParams& params);
};

class Relay_Client : public Relay_ClientMonoBase {
 public:
  bool netMode = false;
  static QV_Handle<Relay_Client> g;
  QV_CLONE(Relay_Client)

  void Awake() override { g = this; }
  void Update() override { OnUpdateLoop(); }

  // False while no Relay_Client is in the scene.
  static bool Check_Connected();
  static bool Check_NetMode();

  void OnConnectResult(int32_t status) override { Relay_ClientMonoBase::OnConnectResult(status); }
};

// Keeps the relay client's object across scenes: one per app.
class Relay_Client_Singleton : public QV_Singleton_Mono {
 public:
  static QV_Handle<Relay_Client_Singleton> g;
  QV_CLONE(Relay_Client_Singleton)

 protected:
  QV_Singleton_Mono* OnGetStatic() override { return g.Get(); }
  void OnSetStatic(QV_Singleton_Mono* inst) override { g = dynamic_cast<Relay_Client_Singleton*>(inst); }
};
