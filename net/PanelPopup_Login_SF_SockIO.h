#pragma once
// The client's one matchmaking socket, from the lobby on and across scenes: it asks for a match
// in the lobby's game mode, cancels it, and hears of matches, cancellations and a second sign-in
// of the account. A match reply goes into the account state (game id, relay address, map, mode)
// and, once the room is full, the registered callback loads the battle. A lost connection is
// built again every 3 s until one connects; a match request that the lost connection took along
// goes out again on the new one, or ends in its error callback when no connection comes back.
//
// The connection signs in with the access token in the handshake's auth object, never in the
// address. SockIO_ReTryConnect, a component kept across scene loads, is the socket's place on the
// main loop: its frames poll the socket (every handler runs there) and its invokes retry.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "net/QV_SocketIO.h"
#include "toolkit/QV_GO_FUNC.h"
#include "toolkit/QV_Singleton_Mono.h"

class PanelPopup_Login_SF_SockIO {
 public:
  // The matchmaking service's address: the client configuration's socket_addr, set by its loader.
  static inline std::string socket_addr;
  // The battle bridge's rule that sorts a room's e-mails into own and other (it gets an object
  // with "GamePlayGuid" and "enter_user_email_list"). The layer that owns it installs it.
  static inline std::function<void(const nlohmann::json& room)> func_Set_EmailByGameRoom;
  // Rebuilds that may fail while a match request waits for a connection; the next one ends the
  // request in its error callback (the retrying goes on).
  static constexpr int32_t ReMatch_TryMax = 5;
  // The seconds between rebuilds.
  static constexpr double ReTry_Seconds = 3;

  _QV_GO_FUNC funcWait;   // the room is not full yet, with the room state
  _QV_GO_FUNC funcOk;     // the match is complete, with the room state
  _QV_GO_FUNC funcError;  // the request is lost: refused connection gone and not coming back
  int32_t state = 0;      // 2 after a complete match
  nlohmann::json jClass;  // the last match reply's main values
  bool isCancelled = false;
  bool Try_ReConnect = false;  // a connection failed; cleared by a rebuild or a connect
  bool Req_Matching = false;   // a match request is outstanding, until the room is full
  // The handshake's auth object: "jwt" is the access token. A secret: never logged.
  nlohmann::json authArgs = nlohmann::json::object();

  // The one instance, made on first use.
  static PanelPopup_Login_SF_SockIO* Instance();
  PanelPopup_Login_SF_SockIO() = default;
  PanelPopup_Login_SF_SockIO(const PanelPopup_Login_SF_SockIO&) = delete;
  PanelPopup_Login_SF_SockIO& operator=(const PanelPopup_Login_SF_SockIO&) = delete;

  // The current connection, or nullptr when closed.
  QV_SocketIO* SocketManager() const { return _socketManager.get(); }
  // A new connection with the current access token (SetSocket).
  void RequestWebSocket();
  // Closes the current connection, if any, and starts a new one to socket_addr with authArgs;
  // a start that cannot even begin counts as a connection error. The popup system's
  // duplicate-login close is linked to CloseSocket.
  void SetSocket();
  // Sets the three callbacks to (go, name) and sends "match" with the lobby's game mode. Without
  // any connection the request ends in the error callback at once.
  void StartMatchRequest(QV_GameObject* go, const std::string& str_func_wait, const std::string& str_func_ok,
                         const std::string& str_func_error);
  void CancelMatch();
  // Closes the connection, if any, forgets it and stops the retrying; an outstanding request ends.
  void CloseSocket();
  void OnCancel() { CloseSocket(); }
  // Runs the handlers of everything the connection heard (main thread, each frame).
  void Poll();

  // The handlers of the connection's events.
  void OnConnected(const std::string& sid);
  void OnDisconnected(QV_SocketIO::Reason reason, const std::string& detail);
  void OnError(const std::string& detail);
  void OnGetResponse(const nlohmann::json& args);  // "logout": the account signed in elsewhere
  void OnMatch(const nlohmann::json& args);
  void OnMatchCancel(const nlohmann::json& args);
  // One rebuild of the retry timer.
  void ReTry();

  // The map a reply names, within the known maps (the rows of the map table, numbered from 1;
  // 1 to 3 without the table): below them the first, above them the last, not a whole number
  // the first (logged).
  static int32_t Clamp_MapNum(const nlohmann::json& map);

 private:
  // The outstanding request ends: its error callback.
  void Match_Lost(const std::string& why);
  // Closes the current connection; it is freed once no Poll of it runs.
  void Retire_Socket();

  static std::unique_ptr<PanelPopup_Login_SF_SockIO> _instance;
  std::unique_ptr<QV_SocketIO> _socketManager;
  std::vector<std::unique_ptr<QV_SocketIO>> retired_;
  bool polling_ = false;
  bool req_sent_ = false;     // the outstanding request went out on the current connection
  int32_t reMatch_try_ = 0;   // rebuilds since the outstanding request lost its connection
};

// The socket's place on the main loop: one instance, kept across scene loads. Each frame polls
// the socket; the retry timer calls "_Repeat_TryReConnect" by name every 3 s. Quitting closes the
// socket.
class SockIO_ReTryConnect : public QV_Singleton_Mono {
 public:
  QV_CALL_TABLE()
  static QV_Handle<SockIO_ReTryConnect> g;
  QV_CLONE(SockIO_ReTryConnect)

  // The live instance, made in the current scene when there is none; nullptr without a scene.
  static SockIO_ReTryConnect* Find_Or_Create();
  // "_Repeat_TryReConnect" after 3 s, then every 3 s, unless already running.
  static void Repeat_TryReConnect();
  // Cancels every pending call.
  static void Stop_TryReConnect();
  static bool Is_TryReConnect();
  void _Repeat_TryReConnect();

  void Update() override;
  void OnApplicationQuit() override;

 protected:
  QV_Singleton_Mono* OnGetStatic() override { return g.Get(); }
  void OnSetStatic(QV_Singleton_Mono* inst) override;
};
