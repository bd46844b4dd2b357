#pragma once
// The title's login popup: the e-mail and password inputs, checked before anything is sent,
// then sign-in (auth/signin), the user record (user/me) and the balance tables (csv), each step
// shown on the title's state label; the last step closes the popups and starts the lobby load.
// A failed step enables the buttons again and hides the waiting overlay; the error popup of the
// account state says why.
#include <cstdint>
#include <string>

#include "engine/QV_Handle.h"
#include "engine/QV_Widgets.h"
#include "ui/QV_PopupSys.h"

class QV_HttpRequest;
class QV_Widget_LoadScene;
struct QV_HttpResponse;

class PanelPopup_Login_SF : public QV_PopupObj {
 public:
  QV_CALL_TABLE()
  QV_Handle<QV_Widget_Input> lb_userID;  // e-mail
  QV_Handle<QV_Widget_Input> lb_pass;
  QV_Handle<QV_Widget_Label> lb_error_msg;
  QV_Handle<QV_Widget_LoadScene> loadScene;
  QV_Handle<QV_Widget_Button> bt_login;
  static inline bool isFirstLogin = false;  // set when a login popup wakes
  QV_CLONE(PanelPopup_Login_SF)

  void Awake() override { isFirstLogin = true; }

  // Bound to the login button. An empty e-mail ("Input UserID Field") or one without "@"
  // ("Input valid format of email") is told in lb_error_msg and nothing is sent; otherwise
  // POST auth/signin with "email" and "password".
  void Req_Login();
  void OnLogin(QV_HttpRequest* request, QV_HttpResponse* response);
  // GET user/me with the bearer header.
  void OnStartLogin();
  // The user record, then GET csv.
  void OnInfoUser(QV_HttpRequest* request, QV_HttpResponse* response);
  // The balance tables, then OnLoad_End.
  void OnCSV(QV_HttpRequest* request, QV_HttpResponse* response);
  // Hides the overlay and the popup, clears the state label, closes every popup and loads the
  // lobby through the title.
  void OnLoad_End(int32_t state);
  // Bound to the sign-up button: the game's web site (a setting) in the system browser.
  void OnClick_Popup_Signup();
  void OnLogin_Result(const std::string& text) { (void)text; }
  void Load_CSV_Kestrow() {}
  void OnCSV_Load(const std::string& text) { (void)text; }

 private:
  // lb_error_msg shows the text, also as its localisation term.
  void Error_Msg(const std::string& text);
  // A failed step: the login button (and with `start` the title's start button) enabled again,
  // the overlay hidden.
  void Restore(bool start);
};
