#pragma once
// The older title panel and login popup that scenes may still hold. The panel loads the game
// tables, goes straight to its lobby panel once the app has been in the lobby, and shows its
// test login panel only while the older relay client is in network mode. The popup can be
// filled with a test account, whose id and password are settings.
#include <functional>
#include <string>

#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Widgets.h"
#include "ui/QV_PopupSys.h"

class MD_TemplateInit;
class QV_GameObject;
struct QV_HttpResponse;
class QV_Widget_LoadScene;

class Panel_Title : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_Handle<QV_GameObject> go_Panel_Lobby;
  QV_Handle<MD_TemplateInit> prf_csv;
  QV_Handle<QV_GameObject> TEST_Panel_Login;
  QV_Handle<QV_Collider> TEST_coll_bt_connect;
  QV_Handle<QV_Widget_Label> TEST_lb_ID_login;
  // Whether the older relay client is in network mode (Relay_Client::Check_NetMode), installed
  // by the layer that has it; unset reads false.
  static inline std::function<bool()> func_Check_NetMode;
  QV_CLONE(Panel_Title)

  // The tables (a failed download is logged and shown in the error popup), then the lobby panel
  // at once when the app has entered the lobby before; the test login panel only in network mode.
  void Start() override;

  // Hides the test login panel and this panel, shows the lobby panel.
  void EnterLobby();
  void OnClick_Start() { EnterLobby(); }
  // A line in the log for the connect status 1024.
  void OnConnect_Result(int statusCode);
  void TEST_OnClick_Login() {}
  void OnLogin_Result(QV_HttpResponse* response) { (void)response; }
};

class PanelPopup_Login : public QV_PopupObj {
 public:
  QV_Handle<QV_Widget_Input> lb_userID;
  QV_Handle<QV_Widget_Input> lb_pass;
  QV_Handle<QV_Widget_Label> lb_error_msg;
  QV_Handle<QV_Widget_LoadScene> loadScene;
  bool TEST_login = false;
  // The stored settings that hold the test account, and their shipped values.
  static constexpr const char* TEST_LOGIN_ID_KEY = "test_login_id";
  static constexpr const char* TEST_LOGIN_PASS_KEY = "test_login_pass";
  static constexpr const char* TEST_LOGIN_ID_DEFAULT = "lone kite";
  static constexpr const char* TEST_LOGIN_PASS_DEFAULT = "9372";
  QV_CLONE(PanelPopup_Login)

  // Clears the error label; with TEST_login fills the inputs with the test account.
  void Awake() override;
};
