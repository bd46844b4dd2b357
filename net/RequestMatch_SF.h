#pragma once
// Scene components that ask for a match by themselves, beside the one long-lived matchmaking
// socket: RequestMatch_SF_SockIO opens its own Socket.IO connection for one request and closes
// it once the match is complete; RequestMatch_SF reads a match reply given as JSON text. And the
// two older wait panels bound to buttons.
//
// The per-request connection signs in as the long-lived one does: the handshake's auth object
// carries "userId" (the signed-in user's id) and "jwt" (the access token); the address carries
// neither, and the token is never logged.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/QV_CallByName.h"
#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Media.h"
#include "engine/QV_Widgets.h"
#include "net/QV_SocketIO.h"
#include "toolkit/QV_GO_FUNC.h"
#include "ui/QV_PopupSys.h"

class QV_GameObject;

class RequestMatch_SF_SockIO : public QV_Component {
 public:
  QV_CALL_TABLE()

  struct match_req {
    int32_t gameMode = 0;
  };
  struct match_result {
    std::string code, roomState, gameMode, GamePlayGuid, relayServerAddr;
    std::vector<std::string> enter_user_id_list;
  };

  // The match service's address: the client configuration's http_addr_match, set by its loader.
  static inline std::string http_addr_match;

  _QV_GO_FUNC func_wait;
  _QV_GO_FUNC func_ok;
  _QV_GO_FUNC func_error;
  int32_t state = 0;  // 0 idle, 1 requesting, 2 matched
  nlohmann::json j_class = nlohmann::json::object();

  RequestMatch_SF_SockIO() = default;
  // A copy starts with no connection of its own.
  RequestMatch_SF_SockIO(const RequestMatch_SF_SockIO& o)
      : QV_Component(o), func_wait(o.func_wait), func_ok(o.func_ok), func_error(o.func_error), state(o.state),
        j_class(o.j_class) {}
  QV_CLONE(RequestMatch_SF_SockIO)

  // The current connection, nullptr when closed.
  QV_SocketIO* Manager() const { return Manager_.get(); }

  void Start_Req_Match(QV_GameObject* go, const std::string& str_func_wait, const std::string& str_func_ok,
                       const std::string& str_func_error);
  void OnConnected(const std::string& sid);
  void OnDisconnected();
  void OnError();
  void OnMatch(const nlohmann::json& reply);
  void Close_Socket();
  void OnCancel() { Close_Socket(); }

  // Polls the connection: its handlers run here.
  void Update() override;
  void OnDestroy() override { Close_Socket(); }

 private:
  std::unique_ptr<QV_SocketIO> Manager_;
  std::vector<std::unique_ptr<QV_SocketIO>> retired_;  // closed during their own poll
  bool polling_ = false;
};

class RequestMatch_SF : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(RequestMatch_SF)

  std::string relay_addr;
  _QV_GO_FUNC func_wait;
  _QV_GO_FUNC func_ok;

  // Sets the callbacks, cancels its pending calls by name, stops the running posts of the form
  // sender, then calls "Repeat_Send" after 1 s and every 2 s.
  void Start_Req_Match(QV_GameObject* go, const std::string& str_func_wait, const std::string& str_func_ok);
  void Repeat_Send() {}
  // A match reply as JSON text: code 1, then "room_state" "0" waits, "1" or "2" is complete.
  void OnRecv_Match(const std::string& text);
};

class Panel_Match_Wait : public QV_PopupObj {
 public:
  QV_CALL_TABLE()
  QV_CLONE(Panel_Match_Wait)

  QV_Handle<QV_GameObject> go_Wait;
  QV_Handle<QV_GameObject> go_Finded;
  QV_Handle<QV_Widget_Label> lb_player_inf;
  QV_AudioClip sound_MatchBT;

  void OnOpen_Start() override { Open(); }
  // Shows itself and go_Wait, hides go_Finded.
  void Open();
  // Bound to its start button: the button's sound, then the older battle scene "InGame".
  void OnClick_Start();
  void OnRecv_Match(const std::string& response) { (void)response; }
};

class PanelPopup_Match_Wait : public QV_PopupObj {
 public:
  QV_CALL_TABLE()
  QV_CLONE(PanelPopup_Match_Wait)

  float wait_next = 2;
  bool loaded = false;
  bool TEST_NO_GAME = false;

  // Bound to its cancel button.
  void OnClick_Cancel();
};
