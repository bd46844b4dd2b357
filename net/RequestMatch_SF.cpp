/*
 * Asks the match service for an opponent and passes its answers to receivers called by name. In
 * RequestMatch_SF_SockIO, Start_Req_Match opens a socket, OnConnected sends the request, and
 * OnMatch stores the reply in the static account state, then reports either waiting or complete.
 * Its handlers run from Update, so a socket closed by one of them is kept until the poll returns.
 * RequestMatch_SF updates the same account state from JSON text, and the two panels only react to
 * buttons.
 */
#include "net/RequestMatch_SF.h"

#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_Scene.h"
#include "net/MarbixSF_Account.h"
#include "net/QV_WWWForm.h"
#include "toolkit/QVSound.h"

using json = nlohmann::json;
using A = MarbixSF_Account;

namespace {

constexpr size_t ROOM_PLAYERS = 2;

// An event's arguments come as an array, of which the first is used; anything else is taken as the
// argument itself. The result refers into args or to the static null, so it must not outlive args.
const json& Arg0(const json& args) {
  static const json none;
  return args.is_array() ? (args.empty() ? none : args[0]) : args;
}

// A member as text: strings as they are, numbers in decimal; "" when missing.
std::string Text(const json& r, const char* key) {
  if (!r.is_object()) return {};
  auto it = r.find(key);
  if (it == r.end() || it->is_null()) return {};
  if (it->is_string()) return it->get<std::string>();
  // The number 1 and the string "1" both give "1", so callers compare one form. A fraction, a
  // boolean or an object gives "".
  if (it->is_number_integer()) return std::to_string(it->get<int64_t>());
  return {};
}

}  // namespace

// --- the per-request match socket ---

const QV_CallTable& RequestMatch_SF_SockIO::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("Close_Socket", &RequestMatch_SF_SockIO::Close_Socket)
                                    .Method("OnCancel", &RequestMatch_SF_SockIO::OnCancel);
  return t;
}

void RequestMatch_SF_SockIO::Start_Req_Match(QV_GameObject* go, const std::string& str_func_wait,
                                             const std::string& str_func_ok, const std::string& str_func_error) {
  func_wait.Set(go, str_func_wait);
  func_ok.Set(go, str_func_ok);
  func_error.Set(go, str_func_error);
  Close_Socket();
  auto sock = std::make_unique<QV_SocketIO>();
  // The handlers capture this, which holds because the component owns the socket and closes it in
  // OnDestroy.
  sock->OnConnect([this](const std::string& sid) { OnConnected(sid); });
  sock->OnConnectError([this](const QV_SocketIO::ConnectError& e) {
    QV_Log::Warning("RequestMatch_SF_SockIO : connect error : " + e.message);
    OnError();
  });
  sock->OnDisconnect([this](QV_SocketIO::Reason r, const std::string&) {
    QV_Log::Info(std::string("RequestMatch_SF_SockIO : disconnected : ") + QV_SocketIO::ReasonName(r));
    OnDisconnected();
  });
  sock->On("match", [this](const json& a) { OnMatch(a); });
  QV_SocketIO::Options o;
  o.url = http_addr_match;
  o.auth = json{{"userId", A::user_inf_login.id}, {"jwt", A::accessToken}};
  // Manager_ and state are set before Connect because the handlers depend on them: OnConnected
  // sends through Manager_, and OnError reports only in state 1.
  Manager_ = std::move(sock);
  state = 1;
  if (!Manager_->Connect(o)) OnError();
}

void RequestMatch_SF_SockIO::OnConnected(const std::string& sid) {
  QV_Log::Info("RequestMatch_SF_SockIO Connected : " + sid);
  // The request can go out only now that the connection stands; the mode is read at this moment,
  // not when Start_Req_Match was called.
  if (Manager_) Manager_->Emit("match", json{{"gameMode", static_cast<int32_t>(A::game_mode)}});
}

void RequestMatch_SF_SockIO::OnDisconnected() {
  QV_Log::Info("RequestMatch_SF_SockIO : OnDisconnected");
  // After a match state is 2, so the closing of the connection that follows is not reported as an
  // error.
  if (state == 1) func_error.Func();
}

void RequestMatch_SF_SockIO::OnError() {
  QV_Log::Warning("RequestMatch_SF_SockIO : OnError");
  if (state == 1) func_error.Func();
}

void RequestMatch_SF_SockIO::OnMatch(const json& args) {
  const json& r = Arg0(args);
  if (Text(r, "code") != "1") {
    QV_Log::Warning("RequestMatch_SF_SockIO : a match reply without code 1 is ignored");
    return;
  }
  j_class = r;
  match_result m;
  m.GamePlayGuid = Text(r, "GamePlayGuid");
  m.relayServerAddr = Text(r, "relayServerAddr");
  m.gameMode = Text(r, "gameMode");
  m.roomState = Text(r, "roomState");
  if (auto ids = r.find("enter_user_id_list"); ids != r.end() && ids->is_array())
    for (const json& id : *ids) m.enter_user_id_list.push_back(id.is_string() ? id.get<std::string>() : id.dump());
  // An empty id or address leaves the account's earlier value in place.
  if (!m.GamePlayGuid.empty()) {
    A::GamePlayGUID = m.GamePlayGuid;
    QV_Log::Info("RequestMatch_SF_SockIO GamePlayGUID : " + m.GamePlayGuid);
  }
  if (!m.relayServerAddr.empty()) {
    A::relay_server_addr = m.relayServerAddr;
    QV_Log::Info("RequestMatch_SF_SockIO relay_server_addr : " + m.relayServerAddr);
  }
  // Only "0", "1" and "2" reach stoi, so it cannot throw. With any other text the mode already set
  // stays.
  if (m.gameMode == "0" || m.gameMode == "1" || m.gameMode == "2")
    A::game_mode = static_cast<_SF_GAME_MODE>(std::stoi(m.gameMode));
  const QV_CallArg room_state = m.roomState;
  // Read after the reply's mode is stored, so the server's choice decides and not the requested
  // one.
  const bool single = A::game_mode == _SF_GAME_MODE::Single;
  // The number of user ids decides, not roomState: outside single mode one id means waiting and
  // two mean complete.
  if (single || m.enter_user_id_list.size() == ROOM_PLAYERS) {
    // Set before the callback and the close, so that a disconnect they cause is not taken for a
    // failed request.
    state = 2;
    func_ok.Func(room_state);
    Close_Socket();
  } else {
    func_wait.Func(room_state);
  }
}

void RequestMatch_SF_SockIO::Close_Socket() {
  if (!Manager_) return;
  Manager_->Close();
  // A handler may call this while the socket's own Poll is still running, and destroying the
  // socket then would free the object in use. It is parked here, and Update frees it after the
  // poll. Manager_ is null from here on, so a second call does nothing.
  retired_.push_back(std::move(Manager_));
  if (!polling_) retired_.clear();
}

void RequestMatch_SF_SockIO::Update() {
  // A handler that leads back here must not poll again, because the inner call would clear
  // retired_ while the outer Poll still runs.
  if (polling_) return;
  polling_ = true;
  // s stays valid when a handler closes the socket, as ownership only moves to retired_.
  if (QV_SocketIO* s = Manager_.get()) s->Poll();
  polling_ = false;
  retired_.clear();
}

// --- the JSON-text match reply ---

const QV_CallTable& RequestMatch_SF::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("Repeat_Send", &RequestMatch_SF::Repeat_Send);
  return t;
}

void RequestMatch_SF::Start_Req_Match(QV_GameObject* go, const std::string& str_func_wait,
                                      const std::string& str_func_ok) {
  func_wait.Set(go, str_func_wait);
  func_ok.Set(go, str_func_ok);
  CancelInvoke();
  if (QV_WWWForm* form = QV_WWWForm::g.Get()) form->Stop_Cancel();
  InvokeRepeating("Repeat_Send", 1, 2);
}

void RequestMatch_SF::OnRecv_Match(const std::string& text) {
  // With exceptions off, malformed text gives a discarded value, which is no object and is dropped
  // by the next line.
  const json r = json::parse(text, nullptr, false);
  if (!r.is_object() || Text(r, "code") != "1") return;
  // A member that is present replaces the stored value even when its text is empty, unlike in
  // OnMatch.
  if (r.contains("GamePlayGUID")) {
    A::GamePlayGUID = Text(r, "GamePlayGUID");
    QV_Log::Info("RequestMatch_SF GamePlayGUID : " + A::GamePlayGUID);
  }
  if (r.contains("relay_server_addr")) {
    relay_addr = Text(r, "relay_server_addr");
    A::relay_server_addr = relay_addr;
    QV_Log::Info("RequestMatch_SF relay_server_addr : " + relay_addr);
  }
  if (r.contains("game_mode")) QV_Log::Info("RequestMatch_SF game_mode : " + Text(r, "game_mode"));
  const std::string room_state = Text(r, "room_state");
  // Any other room_state, or none, calls nobody.
  if (room_state == "0") func_wait.Func(room_state);
  else if (room_state == "1" || room_state == "2") func_ok.Func(room_state);
}

// --- the older wait panels ---

const QV_CallTable& Panel_Match_Wait::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_PopupObj::CallTable())
                                    .Method("OnClick_Start", &Panel_Match_Wait::OnClick_Start);
  return t;
}

void Panel_Match_Wait::Open() {
  GetGameObject()->SetActive(true);
  // Either child may be unset or gone; the other is still switched.
  if (QV_GameObject* o = go_Wait.Get()) o->SetActive(true);
  if (QV_GameObject* o = go_Finded.Get()) o->SetActive(false);
}

void Panel_Match_Wait::OnClick_Start() {
  QVSound::PlaySound(sound_MatchBT);
  if (QV_Scene* s = GetScene()) s->LoadScene("InGame");
}

const QV_CallTable& PanelPopup_Match_Wait::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_PopupObj::CallTable())
                                    .Method("OnClick_Cancel", &PanelPopup_Match_Wait::OnClick_Cancel);
  return t;
}

void PanelPopup_Match_Wait::OnClick_Cancel() {
  // Reset before closing, so the flag does not stay set on a closed popup.
  loaded = false;
  Close_Self();
}
