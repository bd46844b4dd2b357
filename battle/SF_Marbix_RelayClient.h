#pragma once
// The client's binding of its host connection to the relay transport: one process-wide relay
// connection, the listener that takes the transport's callbacks, and the static set-up that
// makes both, registers the chunk as custom type 1 and runs the service pump. Every chunk goes
// out as operation 1 with the chunk under parameter 0, reliably; every response brings one chunk.
// On connect the login record goes out at once; a failed attempt is retried four times through
// the bridge's scheduler, then the error popup opens. A connection lost after it was made is
// reported through the same popup hook, and so is a close the host gave a reason for (a refused
// login, an abandoned game, a host that stops): that one is no loss, its reason is kept.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/QV_Relay.h"
#include "syncframe/QV_SN_Connect.h"

class QV_SN_Connect_Relay_Client;

class SF_RelayPeerListener : public QV_RelayListener {
 public:
  bool connected = false;
  QV_SN_Connect_Relay_Client* connect_Relay_Client = nullptr;

  void Connect(const std::string& ip_port, const std::string& server_name);
  void Disconnect();
  void OnUpdateLoop();
  bool Send_OpCustom(uint8_t code, const QV_RelayParams& args_params, bool flag);
  bool HasPeer() const { return peer != nullptr; }

  void DebugReturn(const std::string& msg) override;
  void OnEvent(QV_RelayMessage& ev) override;
  void OnOperationResponse(QV_RelayMessage& resp) override;
  void OnStatusChanged(int32_t status) override;
  void OnClose(uint8_t reason, const std::string& text) override;

 private:
  std::unique_ptr<QV_RelayPeer> peer;
  // Peers of earlier attempts: a retry may start from inside the old peer's own pump, so the
  // old peer is freed on the next pump, never under itself.
  std::vector<std::unique_ptr<QV_RelayPeer>> retired_;
};

class QV_SN_Connect_Relay_Client : public QV_SN_ConnectBase {
 public:
  static constexpr int32_t MAX_RECONNECT = 4;
  static inline const char* SERVER_NAME = "VELTO_PT_SERVER";

  // What the login record carries; the app fills it from the logged-in account, the headless
  // client from its command line. Without it the login keeps the record's defaults.
  struct LoginInf {
    std::string user_id;
    std::string token;  // a secret: never logged
    std::string GamePlayGUID;
    std::string user_email;
    QV_Object* deck = nullptr;
  };
  static inline std::function<LoginInf()> dlg_LoginInf;
  // The bridge: asked to call TryReConnect about 2 seconds after a failed attempt.
  static inline std::function<void(QV_SN_Connect_Relay_Client*)> dlg_Schedule_ReConnect;
  // The bridge: hides the waiting indicator and opens "PanelPopup_Error".
  static inline std::function<void()> dlg_Open_PanelPopup_Error;

  SF_RelayPeerListener* peerListener = nullptr;
  bool try_connect = false;
  std::string ip_port_str;

  void OnSend(QV_SN_NetChunkHeader& chunk) override;
  std::unique_ptr<QV_SN_NetChunkHeader> OnRecv(std::unique_ptr<QV_Object> received) override;
  void TryConnect(const std::string& ip, int32_t port) override;
  void TryConnect(const std::string& ip_port) override;
  void TryConnect();
  void TryReConnect();
  void TryDisconnect() override;
  std::unique_ptr<QV_SN_Data_LoginBase> OnAlloc_QV_SN_Data_LoginBase() override;

  void OnOperationResponse(QV_RelayMessage& response);
  void OnStatusChanged(int32_t status);
  void OnClose(uint8_t reason, const std::string& text);

  int32_t Get_TryReConnect() const { return try_ReConnect; }
  bool Get_SuccConnect() const { return succ_Connect; }
  // A connection that was made and then went away without our asking.
  bool Lost() const { return lost_; }
  // The host closed the connection with a reason (a code as received; 0: it did not).
  bool ClosedByHost() const { return closed_by_host_; }
  uint8_t CloseReason() const { return close_reason_; }
  // The reason as this client words it: "unknown" for a code it does not know.
  const char* CloseReason_Text() const;

 private:
  void Open_PanelPopup_Error();

  int32_t try_ReConnect = 0;
  bool succ_Connect = false;
  bool closing_ = false;  // our own disconnect: its status is no loss
  bool lost_ = false;
  bool closed_by_host_ = false;
  uint8_t close_reason_ = 0;
};

class SF_Marbix_RelayClient {
 public:
  static constexpr uint8_t TYPE_CHUNK = 1;
  static constexpr uint8_t OP_CHUNK = 1;
  static constexpr uint8_t PARAM_CHUNK = 0;

  static inline SF_RelayPeerListener* relayPeerListener = nullptr;
  static inline QV_SN_Connect_Relay_Client* connect_Relay_Client = nullptr;

  static void Init_RelayObj();
  static void RegisterType();
  static std::vector<uint8_t> Serialize_SFChunk(const QV_Object& chunk);
  static std::shared_ptr<QV_Object> Deserialize_SFChunk(const std::vector<uint8_t>& bytes);
  static void Update();

 private:
  static std::unique_ptr<SF_RelayPeerListener> own_listener_;
  static std::unique_ptr<QV_SN_Connect_Relay_Client> own_connect_;
};
