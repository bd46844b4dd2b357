/*
 * Builds the config popup and carries out its switches, language choice and logout.
 * Dress_PanelPopup_Config creates the widgets and binds them to handlers by method name, which
 * CallTable resolves. A sound click goes to the sound facade first, and the state read back from
 * it feeds the label and the account's switch. Logout has two halves: OnLogout sends the request,
 * and OnLogoutComplete takes the login apart only after the reply check passed.
 */
#include "net/PanelPopup_Config.h"

#include <string>

#include "engine/QV_GameObject.h"
#include "engine/QV_Localization.h"
#include "engine/QV_Log.h"
#include "engine/QV_Scene.h"
#include "engine/QV_WidgetLists.h"
#include "net/MarbixSF_Account.h"
#include "net/QV_Http.h"
#include "toolkit/QVSound.h"
#include "ui/PanelPopup_Lobby_Dress.h"
#include "ui/QV_UI_Dress.h"

using A = MarbixSF_Account;

namespace {

// The label's localisation term, when it is localised.
void Term(QV_Widget_Label* lb, const std::string& term) {
  if (QV_Widget_Localize* loc = lb->GetComponent<QV_Widget_Localize>()) loc->SetKey(term);
}

// Both switch handlers ask this before touching anything, so without a sound manager the label and
// the stored switch stay in step.
bool Has_SoundMng(const char* what) {
  if (QVSound::g_Mng.Get()) return true;
  QV_Log::Error(std::string("PanelPopup_Config.") + what + " : no sound manager");
  return false;
}

}  // namespace

// The names must match the strings passed to Dress_Button and QV_CallTarget::Of below. Close_Self,
// used by the close button, is not listed here and has to come from the chained QV_PopupObj table.
const QV_CallTable& PanelPopup_Config::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_PopupObj::CallTable())
                                    .Method("OnClick_BGM", &PanelPopup_Config::OnClick_BGM)
                                    .Method("OnClick_SndEff", &PanelPopup_Config::OnClick_SndEff)
                                    .Method("OnLogout", &PanelPopup_Config::OnLogout)
                                    .Add("SetLanguage", [](QV_Callable& o, const QV_CallArgs& a) {
                                      static_cast<PanelPopup_Config&>(o).SetLanguage(QV_ArgObj<QV_GameObject>(a, 0));
                                    });
  return t;
}

void PanelPopup_Config::OnOpen_Start() {
  SetLabel(lb_bgm.Get(), A::config_snd_bgm_toggle);
  SetLabel(lb_sndEff.Get(), A::config_snd_eff_toggle);
}

void PanelPopup_Config::SetLabel(QV_Widget_Label* label, bool on) {
  if (!label) return;
  label->text = on ? "On" : "Off";
  label->color = on ? QV_Color(1, 1, 1, 1) : QV_Color(0.5f, 0.5f, 0.5f, 1);
  Term(label, label->text);
}

void PanelPopup_Config::OnClick_BGM() {
  if (!Has_SoundMng("OnClick_BGM")) return;
  QVSound::ToggleBGM(true, false);
  // The state is read back instead of flipping the stored switch, so label and account follow the
  // facade even if they differed from it before.
  const bool on = QVSound::Get_ToggleBGM();
  SetLabel(lb_bgm.Get(), on);
  A::config_snd_bgm_toggle = on;
  if (on && PanelPopup_Config_Link::playBgm_LobbyMain) PanelPopup_Config_Link::playBgm_LobbyMain();
}

void PanelPopup_Config::OnClick_SndEff() {
  if (!Has_SoundMng("OnClick_SndEff")) return;
  QVSound::ToggleSoundEff(true, false);
  const bool on = QVSound::Get_ToggleBGMSndEff();
  SetLabel(lb_sndEff.Get(), on);
  A::config_snd_eff_toggle = on;
}

void PanelPopup_Config::SetLanguage(QV_GameObject* go) {
  QV_Widget_Label* lb = go ? go->GetComponent<QV_Widget_Label>() : nullptr;
  if (!lb) {
    QV_Log::Error("PanelPopup_Config.SetLanguage : no label");
    return;
  }
  // A copy, so the term set at the end is the chosen name even if switching the language rewrites
  // the label's text.
  const std::string language = lb->text;
  if (QV_Localization::HasLanguage(language)) QV_Localization::SetCurrentLanguage(language);
  Term(lb, language);
}

void PanelPopup_Config::OnLogout() {
  // One sign-out at a time: a second reply would load the title scene twice.
  if (logout_sent_) return;
  logout_sent_ = true;
  // The callback keeps a handle, not a bare pointer: if the popup is gone when the reply arrives,
  // the reply is dropped.
  auto req = QV_HttpRequest::Make(QV_HttpMethod::GET, A::Url("auth/logout"),
                                  [self = QV_Handle<PanelPopup_Config>(this)](QV_HttpRequest* r, QV_HttpResponse* resp) {
                                    if (PanelPopup_Config* p = self.Get()) p->OnLogoutComplete(r, resp);
                                  });
  A::HttpHeader_Authorization(*req);
  req->Send();
}

void PanelPopup_Config::OnLogoutComplete(QV_HttpRequest* request, QV_HttpResponse* response) {
  // Cleared ahead of the check, so after a failed sign-out the button can send again.
  logout_sent_ = false;
  if (A::Default_Error_HTTP(request, response) != 1) return;
  QV_Log::Info("OnLogoutComplete : " + response->DataAsText);
  GetGameObject()->SetActive(false);
  QV_PopupSys::ClosePopup_All();
  if (PanelPopup_Config_Link::markLoggedOut) PanelPopup_Config_Link::markLoggedOut();
  // The socket setup installs this hook, so it is unset when no connection was ever started.
  // Closing also stops the reconnect timer, which could otherwise connect again with the token
  // cleared below.
  if (QV_PopupClose_Link::closeMatchSocket) QV_PopupClose_Link::closeMatchSocket();
  // Nothing of this login may sign the next one in: a sign-in on the title scene starts clean.
  A::Clear_Login();
  GetScene()->LoadScene("Title");
}

PanelPopup_Config* Dress_PanelPopup_Config(QV_PopupSys* sys) {
  QV_Scene& scene = *sys->GetScene();
  auto* p = Dress_Popup<PanelPopup_Config>(sys, "PanelPopup_Config");
  QV_GameObject* o = p->GetGameObject();
  p->lb_bgm = Dress_LocalizedLabel(scene, "lb_bgm", Dress_Button(scene, "BT_BGM", o, p, "OnClick_BGM")->GetGameObject());
  p->lb_sndEff = Dress_LocalizedLabel(scene, "lb_sndEff", Dress_Button(scene, "BT_SndEff", o, p, "OnClick_SndEff")->GetGameObject());
  Dress_Button(scene, "BT_Logout", o, p, "OnLogout");
  auto* list = Dress_Widget<QV_Widget_PopupList>(scene, "PopupList_Language", o);
  list->items = QV_Localization::Languages();
  list->textLabel = Dress_LocalizedLabel(scene, "Label", list->GetGameObject());
  // Set before the callback is added, so showing the current language at build time does not call
  // SetLanguage.
  list->Set(QV_Localization::CurrentLanguage(), false);
  list->onChange.push_back(QV_CallTarget::Of(p, "SetLanguage"));
  Dress_Button(scene, "closeBT", o, p, "Close_Self");
  return p;
}

void Install_UserProfile_Link() {
  // Captures nothing and reads the static account at each call, so the profile gets the values of
  // that moment. The dragon is shared with the account and may be null.
  UIUserProfile_Link::user = [] {
    const A::User_inf_login& u = A::user_inf_login;
    UIUserProfile_User r;
    r.email = u.email;
    r.win = u.win;
    r.lose = u.lose;
    r.mmr = u.mmr;
    r.wallet = u.wallet;
    r.tqp = u.tqp;
    r.qelt = u.qelt;
    r.dragon = u.GetDeck_Dragon();
    return r;
  };
}

void Dress_LobbyPopups(QV_PopupSys* sys, QV_Widget_LoadScene* loadScene) {
  Install_UserProfile_Link();
  Dress_PanelPopup_Config(sys);
  Dress_UserPopups(sys, loadScene);
}
