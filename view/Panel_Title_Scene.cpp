/*
 * Brings the app from its configuration to a usable title screen, then handles the replies that
 * lead on to login or the lobby. Start runs its steps in a fixed order, since the addresses, the
 * table download and the version check all need the configuration. Network calls are asynchronous:
 * each raises the shared waiting panel, and its reply comes back through a handle to this scene
 * object. Failures are reported through the account's error popup or the log.
 */
#include "view/Panel_Title_Scene.h"

#include "data/client/MD_TemplateInit.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Localization.h"
#include "engine/QV_Log.h"
#include "engine/QV_Scene.h"
#include "engine/QV_Transform.h"
#include "net/MarbixSF_Account.h"
#include "net/PanelPopup_Config.h"
#include "net/QV_Http.h"
#include "net/QV_WWW.h"
#include "toolkit/QVSound.h"
#include "toolkit/QV_Engine.h"
#include "toolkit/QV_Widget.h"
#include "ui/QV_PopupSys.h"
#include "ui/QV_Widget_LoadScene.h"
#include "view/Marbix_Link_SFObj_Mono.h"
#include "view/PanelPopup_Login_SF.h"
#include "view/QVPool.h"
#include "view/SF_EngineLogic.h"

using A = MarbixSF_Account;

QV_Handle<Panel_Title_Scene> Panel_Title_Scene::g;

namespace {

// An unset button handle is ignored, so callers need not check for one.
void Enable(const QV_Handle<QV_Widget_Button>& bt, bool on) {
  if (QV_Widget_Button* b = bt.Get()) QV_Widget::Button_Enable(b->GetGameObject(), on, false, true);
}

}  // namespace

// Methods listed here can be called by their string name, as LoadCSV_Lobby does with "LoadCSV";
// the name there and the entry here must match.
const QV_CallTable& Panel_Title_Scene::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("CheckVersion", &Panel_Title_Scene::CheckVersion)
                                    .Method("RefreshAuthInfo", &Panel_Title_Scene::RefreshAuthInfo)
                                    .Method("OnClick_Start", &Panel_Title_Scene::OnClick_Start)
                                    .Method("OnClick_Config", &Panel_Title_Scene::OnClick_Config)
                                    .Method("Sound_Popup", &Panel_Title_Scene::Sound_Popup)
                                    .Method("LoadCSV_Lobby", &Panel_Title_Scene::LoadCSV_Lobby)
                                    .Method("OnConnect_Result", &Panel_Title_Scene::OnConnect_Result)
                                    .Method("LoadCSV", &Panel_Title_Scene::LoadCSV);
  return t;
}

// " 1.2\n" has its first kept character at 1 and its last at 3, so three characters, "1.2", are
// returned. The early return covers blank text, where the start position would be npos and substr
// would throw.
std::string Panel_Title_Scene::Trim(const std::string& s) {
  constexpr const char* kSpace = " \t\r\n\f\v";
  const size_t from = s.find_first_not_of(kSpace);
  if (from == std::string::npos) return {};
  return s.substr(from, s.find_last_not_of(kSpace) - from + 1);
}

// The two flags are read from the account each time they are asked for, but the web address is
// worked out once, here. The configuration must therefore be loaded before this call.
void Panel_Title_Scene::Install_PopupClose_Link() {
  QV_PopupClose_Link::isDuplicated = [] { return A::isDuplicated; };
  QV_PopupClose_Link::isDifferentVersion = [] { return A::isDifferentVersion; };
  QV_PopupClose_Link::web_site_addr = _Config_Json_File::Url(_Config_Json_File::http_addr_web);
}

void Panel_Title_Scene::Awake() {
  g = this;
  QVPool::InitMng();
  QVSound::Init();
  // The waiting panel is handed over in Awake, so it is in place before Start sends the version
  // request.
  A::go_Panel_Waiting = go_Panel_Waiting;
  // The button is looked up among the children, not set in the scene, so another button placed
  // ahead of it could be taken instead.
  startButton = GetGameObject()->GetComponentInChildren<QV_Widget_Button>(true);
  isLoggedOut = false;
}

void Panel_Title_Scene::Start() {
  // 1. The configuration, once per run; the account state's base address is its front address.
  Marbix_Link_SFObj_Mono::Load_Config_Json();
  // Account URLs, such as the one for the token refresh, depend on this base address, so it is
  // copied before any request is made.
  A::http_addr_front = _Config_Json_File::http_addr_front;
  Install_PopupClose_Link();
  // The config popup's logout marks this scene before loading it again.
  PanelPopup_Config_Link::markLoggedOut = [] { isLoggedOut = true; };
  // 2. The relay engine globals, once per run.
  QV_SFW_Global_Marbix_Engine::Init_SF_Relay();
  // 3. Every popup that opens clicks.
  if (QV_PopupSys* sys = QV_PopupSys::g.Get()) {
    // The hook is stored in the popup system, so it captures a handle and checks it rather than
    // relying on this scene object still being there.
    sys->func_popupOpen = [self = QV_Handle<Panel_Title_Scene>(this)] {
      if (Panel_Title_Scene* t = self.Get()) t->Sound_Popup();
    };
  }
  // 4. The game tables, fetched blocking. A loader without a base address of its own takes the
  // configuration's.
  bool tables = false;
  if (MD_TemplateInit* md = md_PrefabInit.Get()) {
    // An address already set on the loader wins; the configuration only fills an empty one.
    if (md->BASE_url.empty()) md->BASE_url = _Config_Json_File::Url(_Config_Json_File::http_addr_csv);
    QV_WWW::Install_HttpGet();
    tables = md->Load_CSV();
  } else {
    QV_Log::Error("Panel_Title_Scene : no table loader (md_PrefabInit)");
  }
  if (!tables) {
    // Without its tables the lobby cannot work: the player is told, and the way in stays shut.
    QV_Log::Error("Panel_Title_Scene : the game tables could not be downloaded");
    A::Popup_Error("Loading GameData failed. Check the connection and start the game again.");
    // The start button and the collider are both switched off, since either could otherwise take a
    // click.
    Enable(startButton, false);
    if (QV_Collider* c = coll_bt.Get()) c->SetEnabled(false);
  }
  // 5. The UI helpers.
  QV_Widget::Init();
  // 6. The version check.
  if (tables) CheckVersion();
  // 7. The language.
  QV_Localization::SetCurrentLanguage(firstLanguage);
}

// Called from Start only when the tables have loaded. A missing address ends the check before the
// waiting panel goes up, so there is nothing to lower on that path.
void Panel_Title_Scene::CheckVersion() {
  if (_Config_Json_File::http_addr_version.empty()) {
    QV_Log::Error("CheckVersion : no version file address (http_addr_version)");
    A::Popup_Error("The version file address is not set.");
    return;
  }
  A::Panel_Waiting(true);
  auto req = QV_HttpRequest::Make(QV_HttpMethod::GET, _Config_Json_File::Url(_Config_Json_File::http_addr_version),
                                  [self = QV_Handle<Panel_Title_Scene>(this)](QV_HttpRequest* r, QV_HttpResponse* resp) {
                                    if (Panel_Title_Scene* t = self.Get()) t->OnGetVersion(r, resp);
                                  });
  req->Send();
}

void Panel_Title_Scene::OnGetVersion(QV_HttpRequest* request, QV_HttpResponse* response) {
  // The waiting panel is lowered on failure as well as success; otherwise it would stay over the
  // title after a failed request.
  if (A::Default_Error_HTTP(request, response) != 1) {
    A::Panel_Waiting(false);
    return;
  }
  A::Panel_Waiting(false);
  // A version file saved with a line break at its end is the same version.
  const std::string shown = lb_version.Get() ? lb_version->text : std::string();
  // This is a test for equality, not for age: "1.0.3\n" matches "1.0.3", but a server text of
  // "1.0.2" differs just as "1.0.4" does. A missing version label counts as an empty version.
  if (Trim(response->DataAsText) == Trim(shown)) return;
  QV_Log::Info("CheckVersion : this client is " + Trim(shown) + ", the latest is " + Trim(response->DataAsText));
  // The flag is set before the popup opens, so code asking through the popup-close link already
  // sees it.
  A::isDifferentVersion = true;
  A::Popup_Error("Latest version updated. You have to download new version.");
}

// The button is disabled first, so a second press cannot start another refresh while one is
// running. Without a refresh cookie there is nothing to renew, so it is enabled again and no
// request is sent.
void Panel_Title_Scene::RefreshAuthInfo() {
  Enable(startButton, false);
  if (!QV_HttpRequest::HasCookie("Refresh")) {
    Enable(startButton, true);
    return;
  }
  auto req = QV_HttpRequest::Make(QV_HttpMethod::POST, A::Url("auth/refresh"),
                                  [self = QV_Handle<Panel_Title_Scene>(this)](QV_HttpRequest* r, QV_HttpResponse* resp) {
                                    if (Panel_Title_Scene* t = self.Get()) t->OnStartGame(r, resp);
                                  });
  req->Send();
  A::Panel_Waiting(true);
}

void Panel_Title_Scene::OnStartGame(QV_HttpRequest* request, QV_HttpResponse* response) {
  const bool ok = A::Default_Error_HTTP(request, response) == 1;
  // The token is taken only after the HTTP check has passed, so a failed reply is not read.
  // Keeping the first result in a variable limits the extra message to a good reply that holds no
  // token.
  if (!ok || !A::Take_AccessToken(response->DataAsText)) {
    if (ok) A::Popup_Error("The server sent no access token.");
    Enable(startButton, true);
    A::Panel_Waiting(false);
    return;
  }
  // The login popup is found by object names, so renaming either object in the scene breaks this
  // path.
  QV_GameObject* root = GetScene()->Find("UI Root");
  QV_Transform* tr = root ? QV_Engine::FindChild_All(root->GetTransform(), "PanelPopup_Login") : nullptr;
  PanelPopup_Login_SF* login = tr ? tr->GetGameObject()->GetComponent<PanelPopup_Login_SF>() : nullptr;
  if (!login) {
    QV_Log::Error("RefreshAuthInfo : no login popup \"PanelPopup_Login\" under \"UI Root\"");
    return;
  }
  // With the new token stored, the login popup carries on from here, without the player opening
  // it.
  login->OnStartLogin();
}

void Panel_Title_Scene::OnClick_Start() { QV_PopupSys::OpenPopup("PanelPopup_Login"); }

void Panel_Title_Scene::OnClick_Config() { QV_PopupSys::OpenPopup("PanelPopup_Config"); }

void Panel_Title_Scene::Sound_Popup() { QVSound::PlaySound(sound_PopupClick); }

// The text is also the localisation key. It is shown first and then set as the key, so the
// translation can replace it; the localising component is added on the first call that finds none
// and reused later.
void Panel_Title_Scene::Label_State(const std::string& text) {
  QV_Widget_Label* lb = lb_state.Get();
  if (!lb) return;
  lb->text = text;
  QV_Widget_Localize* loc = lb->GetComponent<QV_Widget_Localize>();
  if (!loc) loc = lb->GetGameObject()->AddComponent<QV_Widget_Localize>();
  loc->SetKey(text);
}

void Panel_Title_Scene::LoadCSV_Lobby() {
  // The collider goes off before loading begins, so further clicks on it do not start a second
  // load.
  if (QV_Collider* c = coll_bt.Get()) c->SetEnabled(false);
  QV_Widget_LoadScene* ls = loadScene.Get();
  if (!ls) {
    QV_Log::Error("LoadCSV_Lobby : no loading panel (loadScene)");
    return;
  }
  // The loading panel gets this object and a method name to call back, next to the progress
  // display and the scene to enter.
  ls->Start_UserMode(prog_user, LOBBY_SCENE_NAME, this, "LoadCSV");
}

// Only leaves a trace in the log; the flow of the title does not depend on it.
void Panel_Title_Scene::OnConnect_Result() { QV_Log::Info("Panel_Title_Scene : the server connection is complete"); }
