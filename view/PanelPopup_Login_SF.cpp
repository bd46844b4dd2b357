/*
 * Signs the player in as a chain of HTTP replies: each handler checks its reply through the
 * account state and only then sends the next request or finishes. The access token and the user
 * record live in that account state, not in the popup, so the lobby can use them after the popup
 * is gone. The waiting overlay goes up once, in Req_Login, and stays over the whole chain until
 * Restore or OnLoad_End takes it down. A new step must therefore end in one of these two on all
 * its paths.
 */
#include "view/PanelPopup_Login_SF.h"

#include "data/CSV_Kestrow.h"
#include "engine/QV_Application.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Localization.h"
#include "engine/QV_Log.h"
#include "net/MarbixSF_Account.h"
#include "net/QV_Http.h"
#include "toolkit/QV_Widget.h"
#include "view/Marbix_Link_SFObj_Mono.h"
#include "view/Panel_Title_Scene.h"

using A = MarbixSF_Account;

namespace {

void Enable(const QV_Handle<QV_Widget_Button>& bt, bool on) {
  if (QV_Widget_Button* b = bt.Get()) QV_Widget::Button_Enable(b->GetGameObject(), on, false, true);
}

void State(const std::string& text) {
  if (Panel_Title_Scene* t = Panel_Title_Scene::g.Get()) t->Label_State(text);
}

// A request whose reply goes to `on_reply` of this popup while it lives.
std::shared_ptr<QV_HttpRequest> Request(PanelPopup_Login_SF* self, QV_HttpMethod method, const char* path,
                                        void (PanelPopup_Login_SF::*on_reply)(QV_HttpRequest*, QV_HttpResponse*)) {
  // The callback holds a handle instead of the raw pointer, so a reply that arrives after the
  // popup is destroyed is dropped. The member pointer lets one helper serve all three steps.
  return QV_HttpRequest::Make(method, A::Url(path),
                              [h = QV_Handle<PanelPopup_Login_SF>(self), on_reply](QV_HttpRequest* r, QV_HttpResponse* resp) {
                                if (PanelPopup_Login_SF* p = h.Get()) (p->*on_reply)(r, resp);
                              });
}

}  // namespace

const QV_CallTable& PanelPopup_Login_SF::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_PopupObj::CallTable())
                                    .Method("Req_Login", &PanelPopup_Login_SF::Req_Login)
                                    .Method("OnStartLogin", &PanelPopup_Login_SF::OnStartLogin)
                                    .Method("OnClick_Popup_Signup", &PanelPopup_Login_SF::OnClick_Popup_Signup)
                                    .Method("Load_CSV_Kestrow", &PanelPopup_Login_SF::Load_CSV_Kestrow);
  return t;
}

void PanelPopup_Login_SF::Error_Msg(const std::string& text) {
  QV_Widget_Label* lb = lb_error_msg.Get();
  if (!lb) return;
  lb->text = text;
  QV_Widget_Localize* loc = lb->GetComponent<QV_Widget_Localize>();
  // The component is added at the first error and found again at later ones, so repeated errors do
  // not stack localisers on the label.
  if (!loc) loc = lb->GetGameObject()->AddComponent<QV_Widget_Localize>();
  loc->SetKey(text);
}

void PanelPopup_Login_SF::Restore(bool start) {
  Enable(bt_login, true);
  if (start) {
    if (Panel_Title_Scene* t = Panel_Title_Scene::g.Get()) Enable(t->startButton, true);
  }
  A::Panel_Waiting(false);
}

void PanelPopup_Login_SF::Req_Login() {
  // A missing input field reads as an empty e-mail and ends in the first message below.
  const std::string email = lb_userID ? lb_userID->Value() : std::string();
  if (email.empty()) {
    Error_Msg("Input UserID Field");
    return;
  }
  // Just a rough check before sending: "ab" is refused here, while "a@" passes and is left to the
  // service to judge.
  if (email.find('@') == std::string::npos) {
    Error_Msg("Input valid format of email");
    return;
  }
  A::user_inf_login.email = email;
  auto req = Request(this, QV_HttpMethod::POST, "auth/signin", &PanelPopup_Login_SF::OnLogin);
  req->AddField("email", email);
  req->AddField("password", lb_pass ? lb_pass->Value() : std::string());
  req->Send();
  A::Panel_Waiting(true);
  // With the button disabled, a second click cannot start a second chain while this one is under
  // way.
  Enable(bt_login, false);
  State("Login...");
}

void PanelPopup_Login_SF::OnLogin(QV_HttpRequest* request, QV_HttpResponse* response) {
  // The reply holds the tokens: it is never logged.
  const bool ok = A::Default_Error_HTTP(request, response) == 1;
  // The order matters: the body is read only after the status check has passed. The extra popup is
  // for a good reply without a token; a failed request has already been reported by
  // Default_Error_HTTP.
  if (!ok || !A::Take_AccessToken(response->DataAsText)) {
    if (ok) A::Popup_Error("The server sent no access token.");
    Restore(false);
    return;
  }
  OnStartLogin();
}

// Needs the token that OnLogin has just stored, because the authorization header is built from the
// account state. It is also in the call table, so it can be started by name without Req_Login.
void PanelPopup_Login_SF::OnStartLogin() {
  auto req = Request(this, QV_HttpMethod::GET, "user/me", &PanelPopup_Login_SF::OnInfoUser);
  A::HttpHeader_Authorization(*req);
  req->Send();
  State("Loading User Info...");
}

void PanelPopup_Login_SF::OnInfoUser(QV_HttpRequest* request, QV_HttpResponse* response) {
  if (A::Default_Error_HTTP(request, response) != 1) {
    Restore(true);
    return;
  }
  QV_Log::Info(response->DataAsText);
  A::user_inf_login.ReadJson(response->DataAsText);
  // Unlike user/me, this request is sent without the authorization header. It starts once the user
  // record has been read, so both record and tables are in place when OnCSV finishes.
  Request(this, QV_HttpMethod::GET, "csv", &PanelPopup_Login_SF::OnCSV)->Send();
  State("Loading GameData...");
}

void PanelPopup_Login_SF::OnCSV(QV_HttpRequest* request, QV_HttpResponse* response) {
  if (A::Default_Error_HTTP(request, response) != 1) {
    Restore(false);
    return;
  }
  // The tables must be loaded before OnLoad_End, which hands control to the title and the lobby
  // load.
  CSV_Kestrow::LoadText(response->DataAsText);
  State("Setting User Info...");
  OnLoad_End(0);
}

void PanelPopup_Login_SF::OnLoad_End(int32_t state) {
  (void)state;
  A::Panel_Waiting(false);
  State("");
  GetGameObject()->SetActive(false);
  QV_PopupSys::ClosePopup_All();
  if (Panel_Title_Scene* t = Panel_Title_Scene::g.Get()) t->LoadCSV_Lobby();
}

void PanelPopup_Login_SF::OnClick_Popup_Signup() {
  // The click is refused only when both address settings are empty; one of them is enough to go
  // on.
  if (_Config_Json_File::http_addr_front.empty() && _Config_Json_File::http_addr_web.empty()) {
    QV_Log::Error("OnClick_Popup_Signup : no web site address (http_addr_web)");
    return;
  }
  QV_Application::OpenURL(_Config_Json_File::Url(_Config_Json_File::http_addr_web));
}
