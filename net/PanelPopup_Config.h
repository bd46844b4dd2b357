#pragma once
// The config popup: the music and effect switches (the sound facade and the account's stored
// switches together), the language, and logout, which signs out with the web service, forgets
// the login and goes back to the title scene. It lives beside the account state because logout
// is a request of it; the lobby's music and the title scene's logged-out mark are reached through
// hooks their layers install.
#include <functional>

#include "engine/QV_CallByName.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Widgets.h"
#include "ui/QV_PopupSys.h"
#include "ui/QV_Widget_LoadScene.h"

class QV_GameObject;
class QV_HttpRequest;
struct QV_HttpResponse;

struct PanelPopup_Config_Link {
  // The lobby's PlayBgm_LobbyMain, installed by the lobby; nothing when unset.
  static inline std::function<void()> playBgm_LobbyMain;
  // Marks the title scene as logged out (Panel_Title_Scene::isLoggedOut); the title scene installs it.
  static inline std::function<void()> markLoggedOut;
};

class PanelPopup_Config : public QV_PopupObj {
 public:
  QV_CALL_TABLE()
  QV_Handle<QV_Widget_Label> lb_bgm;
  QV_Handle<QV_Widget_Label> lb_sndEff;
  QV_CLONE(PanelPopup_Config)

  // The two labels show the account's stored switches.
  void OnOpen_Start() override;
  // "On" in white or "Off" in grey; the label's localisation term becomes that text.
  static void SetLabel(QV_Widget_Label* label, bool on);
  // Flips the music (the effects): the sound facade, the label and the account's switch follow;
  // music switched on starts the lobby's. Without a sound manager nothing changes (logged).
  void OnClick_BGM();
  void OnClick_SndEff();
  // The language named by the text of the object's label becomes the current one when the
  // localisation knows it; the label's term becomes that text.
  void SetLanguage(QV_GameObject* go);
  // GET auth/logout with the bearer header; a second click while it is out sends nothing.
  void OnLogout();
  // On success: the popup hides, every popup closes, the title scene is marked logged out, the
  // matchmaking socket closes, the login is forgotten (tokens, refresh cookie, user) and "Title"
  // loads. A failure was shown by the reply check and changes nothing.
  void OnLogoutComplete(QV_HttpRequest* request, QV_HttpResponse* response);

 private:
  bool logout_sent_ = false;
};

// "PanelPopup_Config", hidden under the system: the buttons "BT_BGM" and "BT_SndEff" with their
// localised labels "lb_bgm" and "lb_sndEff", "BT_Logout", the language list "PopupList_Language"
// (the languages the localisation knows now, its localised label "Label"; a choice calls
// SetLanguage) and the close button "closeBT".
PanelPopup_Config* Dress_PanelPopup_Config(QV_PopupSys* sys);

// The lobby's popups in one call: the config popup, the profile, ticket, shop and sign-up popups
// with the low-ticket notice (Dress_UserPopups), and the profile's reader of the account.
void Dress_LobbyPopups(QV_PopupSys* sys, QV_Widget_LoadScene* loadScene = nullptr);

// The profile view (UIUserProfileInf) reads the logged-in user of the account state.
void Install_UserProfile_Link();
