#pragma once
// The title scene "Title", the app's first: its controller prepares the client (configuration,
// relay engine globals, pools, sound, game tables, UI helpers, language), checks the app version
// against the version file, and either refreshes an earlier login from the stored "Refresh"
// cookie or lets the player sign in through the login popup. A login reads the user record
// (user/me), downloads the balance tables (csv) and loads the scene "Lobby" through the loading
// panel. Every request goes through the account state (MarbixSF_Account).
#include <string>

#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Media.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Widgets.h"

class MD_TemplateInit;
class QV_GameObject;
class QV_HttpRequest;
class QV_Scene;
class QV_Widget_LoadScene;
struct QV_HttpResponse;

class Panel_Title_Scene : public QV_Component {
 public:
  QV_CALL_TABLE()
  static QV_Handle<Panel_Title_Scene> g;

  // Scene values.
  QV_Handle<MD_TemplateInit> md_PrefabInit;
  QV_Handle<QV_Widget_LoadScene> loadScene;
  QV_Handle<QV_Collider> coll_bt;  // off once the lobby starts loading
  QV_AudioClip sound_PopupClick;   // played whenever a popup opens
  float prog_user = 0.5f;          // the bar's share counted as done when the lobby load starts
  QV_Handle<QV_Widget_Label> lb_version;  // the app version, compared with the version file
  QV_Handle<QV_Widget_Label> lb_state;    // the login's progress, also as its localisation term
  QV_Handle<QV_GameObject> go_Panel_Waiting;
  QV_Handle<QV_Widget_Button> startButton;  // the first button among the children
  // Set by logout just before this scene is loaded again; cleared when the controller wakes.
  static inline bool isLoggedOut = false;
  const std::string firstLanguage = "English";
  QV_CLONE(Panel_Title_Scene)

  // Sets g, readies the pools and the sound, hands the waiting overlay to the account state,
  // finds the start button and clears isLoggedOut.
  void Awake() override;
  // The start-up steps: configuration, relay engine globals, the popup sound, the game tables,
  // the UI helpers, the version check and the language. A failed table download is logged and
  // shown in the error popup; the start button and the touch area then stay off (no way into a
  // lobby without its tables) and the version check is not sent.
  void Start() override;

  // GET of the version file (an address of the configuration). A text that differs from the
  // version label, white space around either ignored, marks the client outdated and says so in
  // the error popup, whose close opens the download guide and ends the app.
  void CheckVersion();
  void OnGetVersion(QV_HttpRequest* request, QV_HttpResponse* response);
  // With a stored "Refresh" cookie, POST auth/refresh and, on success, the login popup's user
  // step; without one the start button is enabled again and nothing is sent.
  void RefreshAuthInfo();
  void OnStartGame(QV_HttpRequest* request, QV_HttpResponse* response);
  void OnClick_Start();   // opens "PanelPopup_Login"
  void OnClick_Config();  // opens "PanelPopup_Config"
  // The popup system's open callback: plays sound_PopupClick as an effect.
  void Sound_Popup();
  // lb_state shows `text`, translated where the language table has it as a term.
  void Label_State(const std::string& text);
  // Switches coll_bt off and loads "Lobby" through the loading panel, user step "LoadCSV" first.
  void LoadCSV_Lobby();
  void OnConnect_Result();
  void OnRecv_ItemList(QV_HttpResponse* response) { (void)response; }
  void LoadCSV() {}

  // The popup system's close rule reads the account state's duplicate-login and outdated-client
  // flags and the web site address from the configuration.
  static void Install_PopupClose_Link();
  // White space (spaces, tabs, line breaks) stripped from both ends.
  static std::string Trim(const std::string& s);
};

// The title scene built by code, under "UI Root": the controller "Panel_Title" with its start
// button "BT_Start" (OnClick_Start), the touch area "BT_Touch" (RefreshAuthInfo, its collider
// coll_bt), "BT_Config", the labels "Label_Version" and "Label_State"; the waiting overlay; the
// loading panel; the popup system with the message box, the error popup and the login popup
// "PanelPopup_Login" (inputs "Input_UserID" and "Input_Pass", the label "Label_Error", buttons
// "BT_Login", "BT_Signup" and "BT_Close"); beside it the table loader "MD_TemplateInit" with the
// game table files, the pool registry "_QVPoolGlobal" and the sound manager "_QVSoundMng".
Panel_Title_Scene* Build_TitleScene(QV_Scene& scene);

// The scene names the title knows, as registered with QV_Scene::RegisterScene.
inline const char* const TITLE_SCENE_NAME = "Title";
inline const char* const LOBBY_SCENE_NAME = "Lobby";
// The version this client shows and checks against the version file.
inline const char* const TITLE_APP_VERSION = "1.0.0";
