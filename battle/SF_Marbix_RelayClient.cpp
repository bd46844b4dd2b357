/*
 * Links the game's host connection to the relay transport in both directions. Outgoing chunks are
 * packed as operation parameters and handed to the current peer; the transport's callbacks reach
 * the listener, which passes responses, status changes and closes on to the connection. The
 * connection turns those statuses into one of four outcomes: login, retry, loss or close by the
 * host. Init_RelayObj must run first, as it creates and links the two objects, and Update must
 * then be called regularly, because the peer is serviced only there.
 */
#include "battle/SF_Marbix_RelayClient.h"

#include "battle/SF_Marbix_Records.h"
#include "syncframe/QV_SFW_Global.h"

using G = QV_SFW_Global;

// These two own the objects; the public raw pointers of the class, and the links between listener
// and connection, only borrow them.
std::unique_ptr<SF_RelayPeerListener> SF_Marbix_RelayClient::own_listener_;
std::unique_ptr<QV_SN_Connect_Relay_Client> SF_Marbix_RelayClient::own_connect_;

// ---- listener

void SF_RelayPeerListener::Connect(const std::string& ip_port, const std::string& server_name) {
  G::LogMsg(false, "Try to connect Relay : " + ip_port + " : " + server_name);
  // Every attempt gets a new peer.
  if (peer) {
    peer->Disconnect();
    retired_.push_back(std::move(peer));
  }
  peer = std::make_unique<QV_RelayPeer>(this);
  if (!peer->Connect(ip_port, server_name)) G::LogMsg(true, "Relay : connect could not start : " + ip_port);
}

void SF_RelayPeerListener::Disconnect() {
  if (peer) peer->Disconnect();
}

void SF_RelayPeerListener::OnUpdateLoop() {
  retired_.clear();
  if (peer) peer->Service();
}

bool SF_RelayPeerListener::Send_OpCustom(uint8_t code, const QV_RelayParams& args_params, bool flag) {
  return peer && peer->OpCustom(code, args_params, flag);
}

void SF_RelayPeerListener::DebugReturn(const std::string& msg) { (void)msg; }

void SF_RelayPeerListener::OnEvent(QV_RelayMessage& ev) { G::LogMsg(false, "OnEvent : " + std::to_string(ev.code)); }

void SF_RelayPeerListener::OnOperationResponse(QV_RelayMessage& resp) {
  if (connect_Relay_Client) connect_Relay_Client->OnOperationResponse(resp);
}

void SF_RelayPeerListener::OnStatusChanged(int32_t status) {
  G::LogMsg(false, std::string("OnStatusChanged : ") + QV_RelayStatus::Name(status));
  if (status == QV_RelayStatus::Connect) connected = true;
  if (connect_Relay_Client) connect_Relay_Client->OnStatusChanged(status);
}

void SF_RelayPeerListener::OnClose(uint8_t reason, const std::string& text) {
  if (connect_Relay_Client) connect_Relay_Client->OnClose(reason, text);
}

// ---- connection

void QV_SN_Connect_Relay_Client::OnSend(QV_SN_NetChunkHeader& chunk) {
  if (!peerListener) return;
  QV_RelayParams params;
  QV_RelayParam& p = params[SF_Marbix_RelayClient::PARAM_CHUNK];
  p.type = SF_Marbix_RelayClient::TYPE_CHUNK;
  p.bytes = chunk.Bytes();
  if (!peerListener->Send_OpCustom(SF_Marbix_RelayClient::OP_CHUNK, params, true))
    G::LogMsg(true, "QV_SN_Connect_Relay_Client.OnSend : not connected; chunk dropped");
}

std::unique_ptr<QV_SN_NetChunkHeader> QV_SN_Connect_Relay_Client::OnRecv(std::unique_ptr<QV_Object> received) {
  auto* chunk = dynamic_cast<QV_SN_NetChunkHeader*>(received.get());
  if (!chunk) return nullptr;
  // Ownership is given up only after the cast has succeeded. An object of another type stays with
  // received and is freed on return.
  received.release();
  return std::unique_ptr<QV_SN_NetChunkHeader>(chunk);
}

// Both overloads with an address start a fresh series and set the retry count back to 0;
// TryReConnect keeps the address and counts up.
void QV_SN_Connect_Relay_Client::TryConnect(const std::string& ip, int32_t port) {
  ip_port_str = ip + ":" + std::to_string(port);
  try_ReConnect = 0;
  TryConnect();
}

void QV_SN_Connect_Relay_Client::TryConnect(const std::string& ip_port) {
  ip_port_str = ip_port;
  try_ReConnect = 0;
  TryConnect();
}

void QV_SN_Connect_Relay_Client::TryConnect() {
  // The flags are reset before the peer starts, so that a status of the new attempt is not judged
  // by how the last connection ended.
  try_connect = true;
  succ_Connect = false;
  closing_ = false;
  lost_ = false;
  closed_by_host_ = false;
  close_reason_ = 0;
  if (peerListener) peerListener->Connect(ip_port_str, SERVER_NAME);
}

void QV_SN_Connect_Relay_Client::TryReConnect() {
  ++try_ReConnect;
  TryConnect();
  G::LogMsg(false, "ReConnect Server.... " + std::to_string(try_ReConnect));
}

void QV_SN_Connect_Relay_Client::TryDisconnect() {
  // Set before the disconnect, so that the Disconnect status it causes is not taken for a loss,
  // even if it comes during the call.
  closing_ = true;
  if (peerListener) peerListener->Disconnect();
}

std::unique_ptr<QV_SN_Data_LoginBase> QV_SN_Connect_Relay_Client::OnAlloc_QV_SN_Data_LoginBase() {
  auto login = std::make_unique<QV_SN_Data_Login_Marbix>();
  if (dlg_LoginInf) {
    LoginInf inf = dlg_LoginInf();
    login->user_id = inf.user_id;
    login->token = inf.token;
    login->GamePlayGUID = inf.GamePlayGUID;
    login->user_email = inf.user_email;
    login->deck = inf.deck;
  }
  return login;
}

void QV_SN_Connect_Relay_Client::OnOperationResponse(QV_RelayMessage& response) {
  auto it = response.params.find(SF_Marbix_RelayClient::PARAM_CHUNK);
  if (response.code != SF_Marbix_RelayClient::OP_CHUNK || it == response.params.end()) {
    G::LogMsg(true, "QV_SN_Connect_Relay_Client : response " + std::to_string(response.code) + " without a chunk; dropped");
    return;
  }
  // The custom type rebuilt the chunk already; a shared object cannot be handed on as owned, so
  // the connection reads its own from the same bytes.
  std::unique_ptr<QV_SN_NetChunkHeader> chunk = G::OnDefault_QV_SN_NetChunkHeader();
  // A chunk that cannot be read is dropped without a log line and never reaches Recv_Data.
  if (!chunk || !chunk->Read_Chunk(it->second.bytes)) return;
  Recv_Data(std::move(chunk));
}

// Only notes the close. The popup opens when the Disconnect status follows, so this must come
// first for the close to be told from a loss.
void QV_SN_Connect_Relay_Client::OnClose(uint8_t reason, const std::string& text) {
  closed_by_host_ = true;
  close_reason_ = reason;
  // The host's text is logged only as far as it is short printable ASCII; the reason shown is
  // this client's own wording of the code.
  std::string shown;
  // Works byte by byte: a letter of two UTF-8 bytes shows as two question marks.
  for (char c : text.substr(0, 64)) shown.push_back(c >= 0x20 && c < 0x7f ? c : '?');
  G::LogMsg(false, "QV_SN_Connect_Relay_Client : closed by the host : " + std::to_string(reason) + " (" + shown + ")");
}

const char* QV_SN_Connect_Relay_Client::CloseReason_Text() const { return QV_SN_CloseReason_Name(close_reason_); }

void QV_SN_Connect_Relay_Client::OnStatusChanged(int32_t status) {
  if (status == QV_RelayStatus::Disconnect) {
    Closed_Connect();
    if (closed_by_host_ && succ_Connect && !closing_) {
      G::LogMsg(false, std::string("QV_SN_Connect_Relay_Client : closed by the host : ") + CloseReason_Text());
      closing_ = true;  // reported once
      Open_PanelPopup_Error();
      return;
    }
    // Not reconnected; but a connection that was made and went away unasked is reported.
    if (succ_Connect && !closing_ && !lost_) {
      // Keeps a second Disconnect status from opening the popup again.
      lost_ = true;
      G::LogMsg(true, "QV_SN_Connect_Relay_Client : connection lost : " + ip_port_str);
      Open_PanelPopup_Error();
    }
    return;
  }
  if (status == QV_RelayStatus::Connect) {
    Send_EnterLogin();
    try_connect = false;
    succ_Connect = true;
    return;
  }
  // Any status other than Connect and Disconnect counts as a failed attempt, but only while an
  // attempt is running and has not succeeded.
  if (!try_connect || succ_Connect) return;
  // The first attempt fails with the count at 0 and the retries with 1 to 4. Counts 0 to 3
  // schedule another try; at 4 the client gives up and logs 5 failed times.
  if (try_ReConnect < MAX_RECONNECT) {
    if (dlg_Schedule_ReConnect) dlg_Schedule_ReConnect(this);
    else G::LogMsg(true, "QV_SN_Connect_Relay_Client : connect failed and nothing schedules a retry");
    return;
  }
  // Ends the series, so that further failure statuses do not open the popup again.
  try_connect = false;
  G::LogMsg(true, "QV_SN_Connect_Relay_Client : connect failed " + std::to_string(try_ReConnect + 1) + " times : " +
                      ip_port_str);
  Open_PanelPopup_Error();
}

void QV_SN_Connect_Relay_Client::Open_PanelPopup_Error() {
  if (dlg_Open_PanelPopup_Error) dlg_Open_PanelPopup_Error();
}

// ---- static set-up

void SF_Marbix_RelayClient::Init_RelayObj() {
  // Later calls keep the existing pair and its connection, and only register the type again.
  if (!own_listener_) {
    own_listener_ = std::make_unique<SF_RelayPeerListener>();
    own_connect_ = std::make_unique<QV_SN_Connect_Relay_Client>();
    relayPeerListener = own_listener_.get();
    connect_Relay_Client = own_connect_.get();
    relayPeerListener->connect_Relay_Client = connect_Relay_Client;
    connect_Relay_Client->peerListener = relayPeerListener;
    connect_Relay_Client->OnAlloc();
    connect_Relay_Client->OnStart();
  }
  RegisterType();
}

void SF_Marbix_RelayClient::RegisterType() {
  QV_RelayPeer::RegisterType(TYPE_CHUNK, &Serialize_SFChunk, &Deserialize_SFChunk);
}

// An object that is not a chunk gives no bytes.
std::vector<uint8_t> SF_Marbix_RelayClient::Serialize_SFChunk(const QV_Object& chunk) {
  auto* c = dynamic_cast<const QV_SN_NetChunkHeader*>(&chunk);
  // Reading the whole buffer only rewinds it; the chunk stays as it was.
  return c ? const_cast<QV_SN_NetChunkHeader*>(c)->Bytes() : std::vector<uint8_t>();
}

// Gives null when the bytes do not form a chunk.
std::shared_ptr<QV_Object> SF_Marbix_RelayClient::Deserialize_SFChunk(const std::vector<uint8_t>& bytes) {
  std::unique_ptr<QV_SN_NetChunkHeader> c = G::OnDefault_QV_SN_NetChunkHeader();
  if (!c || !c->Read_Chunk(bytes)) return nullptr;
  return std::shared_ptr<QV_Object>(std::move(c));
}

void SF_Marbix_RelayClient::Update() {
  if (relayPeerListener && relayPeerListener->HasPeer()) relayPeerListener->OnUpdateLoop();
}
