#pragma once
// The lobby scene "Lobby", the hub between login and battle: it starts the matchmaking socket,
// shows the player's profile, switches between five bottom pages (0 orbs, 1 dragons, 2 battle,
// 3 and 4 whatever the scene puts there), opens the game-mode popups, checks the deck before a
// match may be requested and moves three background lights.
#include <string>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Math.h"
#include "engine/QV_Media.h"
#include "engine/QV_Routine.h"

class QV_GameObject;
class QV_Scene;
class UIUserProfileInf;

class Panel_Lobby : public QV_Component {
 public:
  QV_CALL_TABLE()
  static QV_Handle<Panel_Lobby> g;

  std::vector<QV_Handle<QV_GameObject>> lt_bottom_sel_mark;  // index = page
  std::vector<QV_Handle<QV_GameObject>> lt_Page;             // index = page; an entry may be empty
  QV_AudioClip bgm_Main;
  QV_AudioClip sound_PopupClick;
  QV_AudioClip sound_MatchBT;
  QV_Handle<UIUserProfileInf> uIUserProfileInf;
  QV_Handle<QV_GameObject> go_Panel_Waiting;
  QV_Handle<QV_GameObject> light2D, light2D2, light2D3;
  QV_CLONE(Panel_Lobby)

  static constexpr int PAGE_COUNT = 5;
  // The light's step per frame and the distance that counts as arrived.
  static constexpr float LIGHT_STEP = 45.f;

  void Awake() override;
  void Start() override;

  void BottomMenuActive(int idx);
  static void Update_User();
  // True, with the error popup, when the user has no deck.
  static bool Check_OpenPopup_NullDeck();
  static void PlayBgm_LobbyMain();
  void Sound_Popup();
  void OnRecv_OnClick_BeadItem(int state);
  void OnRecv_Load_All_UserItem(int state);
  // Element i of the row is active exactly when i < grade (at most five elements).
  static void GradeStarView(const std::vector<QV_GameObject*>& stars, int grade);

  void OnClick_Page_Battle() { BottomMenuActive(2); }
  void OnClick_BeadItem();
  void OnClick_Popup_Johab();
  void OnClickGuildPage();
  void OnClick_Popup_Shop();
  void OnClick_VS_Mode();
  void OnClick_Coper_Mode();
  void OnClick_Single_Mode();
  void OnClick_GameStart();
  void OnClick_Popup_Upgrade();
  void OnClick_Temp_AbleBead();
  void OnClick_Empty_Menu();
  void OnClick_UserProfile();
  void OnClick_Ticket();
  void OnClick_Config();
  void LoadScene_Game();

  void AddLights();
  void SetLightPosition();
  void SetLightTimer();
  void MoveLights(int randomIndex);
  // One frame of a light's move: true when it arrived (and is back on its start).
  bool Step_Light(int idx);

 private:
  void Select_Mode(int mode, const char* popup);
  QV_Routine CO_LightTimer();
  QV_Routine CO_MoveLight(int idx);

  QV_Vec3 startPos, destination;
  float time = 0;
  float delayTime = 4;
  std::vector<QV_Vec3> startPosList, destinationList;
  QV_Vec3 startPos2, startPos3, destination2, destination3;
  std::vector<QV_Handle<QV_GameObject>> lights;
  int page_idx = 0;
};

// The lobby built by code under "UI Root": the controller "Panel_Lobby" with its buttons (named
// after their handlers, e.g. "BT_GameStart", "BT_Single_Mode", "BT_Page_Battle"), the bottom
// marks "Mark_0".."Mark_4", the profile view, the three lights; the waiting overlay; the popup
// system with the message box, the error popup, the match popups, the lobby's popups, the orb,
// dragon and battle pages "Panel_Page_Bead", "Panel_Page_Emblem", "Panel_Page_Battle", the
// placeholder pages "Panel_Page_3", "Panel_Page_4" and the mode popups (the single-mode one with
// "BT_LoadScene_Game" too, which loads the older battle "InGame"); beside it the pool registry
// and the sound manager.
Panel_Lobby* Build_LobbyScene(QV_Scene& scene);
