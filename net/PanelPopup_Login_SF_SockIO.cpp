/*
 * Keeps the matchmaking connection alive and turns its events into match results for the account
 * and the waiting scene. SetSocket builds a fresh socket and hooks its events to the handlers
 * here; a scene component polls it each Update, so handlers normally run inside Poll. A failure
 * starts a repeating timer that rebuilds the connection until one succeeds or CloseSocket stops
 * it. Req_Matching says a match is still wanted and req_sent_ that the present connection took the
 * request; together they decide whether OnConnected sends it again.
 */
#include "net/PanelPopup_Login_SF_SockIO.h"

#include <algorithm>

#include "battle/SF_Marbix_Roster.h"
#include "engine/QV_Log.h"
#include "engine/QV_Scene.h"
#include "net/MarbixSF_Account.h"
#include "ui/QV_PopupSys.h"

using json = nlohmann::json;
using A = MarbixSF_Account;

namespace {

// Serves both as the cap on emails read from a reply and as the exact id count that makes a room
// full.
constexpr int32_t ROOM_PLAYERS = 2;

// The first argument of an event, which the matchmaker sends as one object.
const json& Arg0(const json& args) {
  // Static because a reference is returned. An empty argument list yields this null value, which
  // OnMatch then turns away as not being an object.
  static const json none;
  return args.is_array() ? (args.empty() ? none : args[0]) : args;
}

std::string Text(const json& r, const char* key) {
  auto it = r.find(key);
  return it != r.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Leaves out untouched on failure, so callers preset their default. Only JSON integers count: 1 is
// accepted, while 1.0 and "1" are not.
bool Int(const json& r, const char* key, int64_t& out) {
  auto it = r.find(key);
  if (it == r.end() || !it->is_number_integer()) return false;
  out = it->get<int64_t>();
  return true;
}

}  // namespace

std::unique_ptr<PanelPopup_Login_SF_SockIO> PanelPopup_Login_SF_SockIO::_instance;

PanelPopup_Login_SF_SockIO* PanelPopup_Login_SF_SockIO::Instance() {
  if (!_instance) _instance = std::make_unique<PanelPopup_Login_SF_SockIO>();
  return _instance.get();
}

// The token is read again at each attempt, so a reconnect signs on with the one held now.
void PanelPopup_Login_SF_SockIO::RequestWebSocket() {
  authArgs["jwt"] = A::accessToken;
  SetSocket();
}

void PanelPopup_Login_SF_SockIO::SetSocket() {
  Try_ReConnect = false;
  // An outstanding request stays: it goes out again once the new connection is up.
  Retire_Socket();
  // A duplicated login's popup closes this connection on its way out.
  QV_PopupClose_Link::closeMatchSocket = [] { Instance()->CloseSocket(); };
  if (!SockIO_ReTryConnect::Find_Or_Create()) QV_Log::Error("SockIO : no scene to poll the socket in");

  // The handlers capture a bare this. That holds because the single instance owns the socket and
  // is not reset while the program runs.
  auto sock = std::make_unique<QV_SocketIO>();
  sock->OnConnect([this](const std::string& sid) { OnConnected(sid); });
  sock->OnConnectError([this](const QV_SocketIO::ConnectError& e) { OnError(e.message); });
  sock->OnDisconnect([this](QV_SocketIO::Reason r, const std::string& d) { OnDisconnected(r, d); });
  sock->On("logout", [this](const json& a) { OnGetResponse(a); });
  sock->On("match", [this](const json& a) { OnMatch(a); });
  sock->On("match_canceled", [this](const json& a) { OnMatchCancel(a); });
  QV_SocketIO::Options o;
  o.url = socket_addr;
  o.auth = authArgs;
  _socketManager = std::move(sock);
  // The socket is already in place here, so a handler that runs during Connect finds the new one.
  // A start that fails takes the same retry path as a lost connection.
  if (!_socketManager->Connect(o)) OnError("the connection could not start");
}

void PanelPopup_Login_SF_SockIO::StartMatchRequest(QV_GameObject* go, const std::string& str_func_wait,
                                                   const std::string& str_func_ok,
                                                   const std::string& str_func_error) {
  // The targets are stored before the connection check, because the failure below is reported
  // through funcError.
  funcWait.Set(go, str_func_wait);
  funcOk.Set(go, str_func_ok);
  funcError.Set(go, str_func_error);
  if (!_socketManager) {
    QV_Log::Error("StartMatchRequest : no matchmaking connection");
    funcError.Func();
    return;
  }
  Req_Matching = true;
  reMatch_try_ = 0;
  // While the connection is down the request waits for the next one.
  req_sent_ = _socketManager->Emit("match", json{{"gameMode", static_cast<int32_t>(A::game_mode)}});
}

void PanelPopup_Login_SF_SockIO::CancelMatch() {
  // Both flags drop before the message goes out, so a later reconnect does not ask for the match
  // again.
  Req_Matching = false;
  req_sent_ = false;
  if (_socketManager) _socketManager->Emit("match_cancel");
}

void PanelPopup_Login_SF_SockIO::CloseSocket() {
  // The timer stops first; a tick after the close would otherwise build a new connection. Calling
  // this with nothing open is harmless.
  SockIO_ReTryConnect::Stop_TryReConnect();
  Try_ReConnect = false;
  Req_Matching = false;
  req_sent_ = false;
  Retire_Socket();
}

void PanelPopup_Login_SF_SockIO::Retire_Socket() {
  req_sent_ = false;
  if (!_socketManager) return;
  _socketManager->Close();
  // A handler may get here from inside this very socket's Poll, so destroying it now would pull
  // the object from under the running call. It is parked and freed when Poll ends, or at once when
  // no poll is running.
  retired_.push_back(std::move(_socketManager));
  if (!polling_) retired_.clear();
}

void PanelPopup_Login_SF_SockIO::Poll() {
  if (polling_) return;
  polling_ = true;
  // A raw pointer is enough: if a handler retires the socket, ownership moves to retired_ and the
  // object outlives this call.
  if (QV_SocketIO* s = _socketManager.get()) s->Poll();
  polling_ = false;
  retired_.clear();
}

void PanelPopup_Login_SF_SockIO::OnConnected(const std::string& sid) {
  QV_Log::Info("SockIO Connected : " + sid);
  SockIO_ReTryConnect::Stop_TryReConnect();
  Try_ReConnect = false;
  reMatch_try_ = 0;
  if (Req_Matching && !req_sent_ && _socketManager) {
    QV_Log::Info("SockIO : the match request goes out again");
    req_sent_ = _socketManager->Emit("match", json{{"gameMode", static_cast<int32_t>(A::game_mode)}});
  }
}

void PanelPopup_Login_SF_SockIO::OnDisconnected(QV_SocketIO::Reason reason, const std::string& detail) {
  QV_Log::Info(std::string("Disconnected... ") + QV_SocketIO::ReasonName(reason));
  // Our own close is the only end that is not a failure: nothing else builds the connection again.
  if (reason != QV_SocketIO::Reason::ClientClose) OnError(detail);
}

// Failed starts, connect errors and lost connections all end up here. Req_Matching is left alone,
// so an outstanding request survives the loss, and a timer already running is not started twice.
void PanelPopup_Login_SF_SockIO::OnError(const std::string& detail) {
  QV_Log::Warning("Socket Error! " + detail);
  Try_ReConnect = true;
  req_sent_ = false;  // whatever the lost connection carried is gone with it
  SockIO_ReTryConnect::Repeat_TryReConnect();
}

void PanelPopup_Login_SF_SockIO::ReTry() {
  // Ticks count only while a match is wanted, and a successful connect resets them. Were the
  // maximum 3, three ticks would keep the request and the fourth would end it; reconnecting goes
  // on either way.
  if (Req_Matching && ++reMatch_try_ > ReMatch_TryMax) Match_Lost("no connection came back");
  RequestWebSocket();
}

void PanelPopup_Login_SF_SockIO::Match_Lost(const std::string& why) {
  QV_Log::Error("SockIO : the match request ends: " + why);
  Req_Matching = false;
  req_sent_ = false;
  reMatch_try_ = 0;
  // Called last, so a new match request started by the target is not wiped by the resets above.
  funcError.Func();
}

void PanelPopup_Login_SF_SockIO::OnGetResponse(const json&) {
  QV_Log::Warning("SockIO : logout, the account signed in elsewhere");
  Req_Matching = false;
  A::isDuplicated = true;
  A::Popup_Error("Login Duplicated! The game will end.");
  // Nothing more is for this login; closing the popup ends the app.
  CloseSocket();
}

void PanelPopup_Login_SF_SockIO::OnMatchCancel(const json&) { QV_Log::Info("SockIO : the match was cancelled"); }

int32_t PanelPopup_Login_SF_SockIO::Clamp_MapNum(const json& map) {
  std::vector<int32_t> maps = SF_Marbix_Roster::MapIDs();
  if (maps.empty()) maps = {1, 2, 3};
  // The first and last ids serve as bounds, so the list has to be in ascending order.
  const int32_t lo = maps.front(), hi = maps.back();
  if (!map.is_number_integer()) {
    QV_Log::Warning("SockIO : the match reply names no map number; map " + std::to_string(lo));
    return lo;
  }
  // Clamped in 64 bits before narrowing. With maps 1 to 3, 0 gives 1 and 4294967298 gives 3,
  // whereas narrowing first would turn the latter into 2.
  const int64_t m = map.get<int64_t>();
  return static_cast<int32_t>(std::clamp<int64_t>(m, lo, hi));
}

void PanelPopup_Login_SF_SockIO::OnMatch(const json& args) {
  // CloseSocket may have run earlier in the same poll; a match event still delivered after it is
  // dropped.
  if (!_socketManager) return;
  jClass = json::object();
  const json& r = Arg0(args);
  int64_t code = 0;
  if (!r.is_object() || !Int(r, "code", code) || code != 1) {
    // A refused request is no longer outstanding.
    Req_Matching = false;
    QV_Log::Warning("SockIO : a match reply without code 1 is ignored");
    return;
  }

  const std::string guid = Text(r, "GamePlayGuid");
  const std::string relay = Text(r, "relayServerAddr");
  // The contains test is required: r is const, and operator[] on a const json must not be given a
  // missing key.
  A::mapNum = Clamp_MapNum(r.contains("map") ? r["map"] : json());
  int64_t mode = static_cast<int64_t>(A::game_mode);
  // Only 0 to 2 replaces the mode; a missing or other value keeps the one the request was made
  // with.
  if (int64_t m = 0; Int(r, "gameMode", m) && m >= 0 && m <= 2) mode = m;
  A::game_mode = static_cast<_SF_GAME_MODE>(mode);
  jClass["GamePlayGuid"] = guid;
  jClass["j_relay_server_addr"] = relay;
  jClass["j_game_mode"] = mode;
  if (!guid.empty()) {
    A::GamePlayGUID = guid;
    QV_Log::Info("SockIO GamePlayGUID : " + guid);
  }
  if (!relay.empty()) {
    A::relay_server_addr = relay;
    QV_Log::Info("SockIO relay_server_addr : " + relay);
  }
  int64_t room_state = 0;
  Int(r, "roomState", room_state);
  const QV_CallArg arg = static_cast<int32_t>(room_state);

  if (mode == static_cast<int64_t>(_SF_GAME_MODE::Single)) {
    Req_Matching = false;
    // The room data is handed over before funcOk runs, so its target can rely on it. A single game
    // lists just the user's own email.
    if (func_Set_EmailByGameRoom)
      func_Set_EmailByGameRoom(
          json{{"GamePlayGuid", guid}, {"enter_user_email_list", json::array({A::user_inf_login.email})}});
    state = 2;
    funcOk.Func(arg);
    return;
  }

  auto ids = r.find("enter_user_id_list");
  const size_t id_count = ids != r.end() && ids->is_array() ? ids->size() : 0;
  json emails = json::array();
  if (auto e = r.find("enter_user_email_list"); e != r.end() && e->is_array()) {
    // The cap applies to positions, not to accepted entries: from ["a", 5, "b"] only "a" is taken.
    for (size_t i = 0; i < e->size() && i < ROOM_PLAYERS; ++i)
      if ((*e)[i].is_string()) emails.push_back((*e)[i]);
  }
  jClass["enter_user_email_list"] = emails;
  QV_Log::Info("SockIO enter_user_id_list : " + std::to_string(id_count));
  // Fullness is judged by the ids alone; the number of emails does not matter.
  if (id_count == ROOM_PLAYERS) {
    Req_Matching = false;
    if (func_Set_EmailByGameRoom) func_Set_EmailByGameRoom(jClass);
    state = 2;
    funcOk.Func(arg);
  } else {
    // The room waits for its second player: the request stays outstanding until it is full.
    funcWait.Func(arg);
  }
}

// --- the retry timer and the poll ---

QV_Handle<SockIO_ReTryConnect> SockIO_ReTryConnect::g;

// The timer calls by name, so this string must equal the one used with IsInvoking and
// InvokeRepeating.
const QV_CallTable& SockIO_ReTryConnect::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("_Repeat_TryReConnect", &SockIO_ReTryConnect::_Repeat_TryReConnect);
  return t;
}

void SockIO_ReTryConnect::OnSetStatic(QV_Singleton_Mono* inst) { g = dynamic_cast<SockIO_ReTryConnect*>(inst); }

SockIO_ReTryConnect* SockIO_ReTryConnect::Find_Or_Create() {
  if (SockIO_ReTryConnect* r = g.Get()) return r;
  QV_Scene* s = QV_Scene::Current();
  if (!s) return nullptr;
  s->CreateObject("SockIO_ReTryConnect")->AddComponent<SockIO_ReTryConnect>();
  // g is filled by OnSetStatic, not here, so the result is null if the new component was not
  // registered.
  return g.Get();
}

void SockIO_ReTryConnect::Repeat_TryReConnect() {
  SockIO_ReTryConnect* r = Find_Or_Create();
  if (!r) {
    QV_Log::Error("Repeat_TryReConnect : no scene for the retry timer");
    return;
  }
  if (r->IsInvoking("_Repeat_TryReConnect")) return;
  QV_Log::Info("Repeat_TryReConnect : reconnecting starts");
  r->InvokeRepeating("_Repeat_TryReConnect", PanelPopup_Login_SF_SockIO::ReTry_Seconds,
                     PanelPopup_Login_SF_SockIO::ReTry_Seconds);
}

void SockIO_ReTryConnect::Stop_TryReConnect() {
  // Looks up without creating, so stopping does not add a timer object to the scene.
  SockIO_ReTryConnect* r = g.Get();
  if (!r || !r->IsInvoking("_Repeat_TryReConnect")) return;
  QV_Log::Info("Stop_TryReConnect : reconnecting stops");
  r->CancelInvoke();
}

bool SockIO_ReTryConnect::Is_TryReConnect() {
  SockIO_ReTryConnect* r = g.Get();
  return r && r->IsInvoking("_Repeat_TryReConnect");
}

void SockIO_ReTryConnect::_Repeat_TryReConnect() {
  QV_Log::Info("_Repeat_TryReConnect : try");
  PanelPopup_Login_SF_SockIO::Instance()->ReTry();
}

void SockIO_ReTryConnect::Update() { PanelPopup_Login_SF_SockIO::Instance()->Poll(); }

void SockIO_ReTryConnect::OnApplicationQuit() { PanelPopup_Login_SF_SockIO::Instance()->CloseSocket(); }
