/*
 * Drives the lobby: Awake publishes the controller in g and hooks it to the account, sound and
 * socket services, then Start applies the settings and shows the battle page. The orb and dragon
 * buttons do not open their pages directly; they note the wanted page in page_idx, raise the
 * waiting overlay and ask the account for the data, and the account's callback opens the page.
 * Mode buttons record the mode before opening their popup, and the game start checks the deck
 * first. The background lights run on their own: one endless routine keeps starting short ones
 * that move a single light.
 */
#include "view/Panel_Lobby.h"

#include "data/client/Account_MD.h"
#include "engine/QV_Application.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_Random.h"
#include "engine/QV_Scene.h"
#include "engine/QV_Transform.h"
#include "net/MarbixSF_Account.h"
#include "net/PanelPopup_Config.h"
#include "net/PanelPopup_Login_SF_SockIO.h"
#include "toolkit/QVSound.h"
#include "ui/QV_BattleWidgets.h"
#include "ui/QV_PopupSys.h"
#include "view/Marbix_Link_SFObj_Mono.h"
#include "view/QVPool.h"
#include "view/SF_EngineLogic.h"

using A = MarbixSF_Account;

QV_Handle<Panel_Lobby> Panel_Lobby::g;

// Build_LobbyScene binds its buttons to these names as plain text, so an entry renamed here has to
// be renamed there too; the compiler does not notice a mismatch.
const QV_CallTable& Panel_Lobby::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("OnClick_Page_Battle", &Panel_Lobby::OnClick_Page_Battle)
                                    .Method("OnClick_BeadItem", &Panel_Lobby::OnClick_BeadItem)
                                    .Method("OnClick_Popup_Johab", &Panel_Lobby::OnClick_Popup_Johab)
                                    .Method("OnClickGuildPage", &Panel_Lobby::OnClickGuildPage)
                                    .Method("OnClick_Popup_Shop", &Panel_Lobby::OnClick_Popup_Shop)
                                    .Method("OnClick_VS_Mode", &Panel_Lobby::OnClick_VS_Mode)
                                    .Method("OnClick_Coper_Mode", &Panel_Lobby::OnClick_Coper_Mode)
                                    .Method("OnClick_Single_Mode", &Panel_Lobby::OnClick_Single_Mode)
                                    .Method("OnClick_GameStart", &Panel_Lobby::OnClick_GameStart)
                                    .Method("OnClick_Popup_Upgrade", &Panel_Lobby::OnClick_Popup_Upgrade)
                                    .Method("OnClick_Temp_AbleBead", &Panel_Lobby::OnClick_Temp_AbleBead)
                                    .Method("OnClick_Empty_Menu", &Panel_Lobby::OnClick_Empty_Menu)
                                    .Method("OnClick_UserProfile", &Panel_Lobby::OnClick_UserProfile)
                                    .Method("OnClick_Ticket", &Panel_Lobby::OnClick_Ticket)
                                    .Method("OnClick_Config", &Panel_Lobby::OnClick_Config)
                                    .Method("LoadScene_Game", &Panel_Lobby::LoadScene_Game)
                                    .Method("Sound_Popup", &Panel_Lobby::Sound_Popup);
  return t;
}

void Panel_Lobby::Awake() {
  g = this;
  QVPool::InitMng();
  QVSound::Init();
  QV_SFW_Global_Marbix_Engine::Init_SF_Relay();
  A::go_Panel_Waiting = go_Panel_Waiting;
  A::isDuplicated = false;
  PanelPopup_Login_SF_SockIO* sock = PanelPopup_Login_SF_SockIO::Instance();
  // A socket manager that already exists is kept, so entering the lobby again does not request a
  // second connection.
  if (!sock->SocketManager()) sock->RequestWebSocket();
  // The account's orb and dragon replies and the config popup's music switch come back here.
  A::dlg_OnRecv_OnClick_BeadItem = [] {
    // Going through g instead of a captured pointer makes a late reply harmless once the lobby is
    // gone. The same callback serves orbs and dragons; page_idx tells which page was asked for.
    if (Panel_Lobby* l = g.Get()) l->OnRecv_OnClick_BeadItem(1);
  };
  PanelPopup_Config_Link::playBgm_LobbyMain = [] { PlayBgm_LobbyMain(); };
  // AddLights has to come first: SetLightPosition walks the list it fills and would otherwise
  // place nothing.
  AddLights();
  SetLightPosition();
}

void Panel_Lobby::Start() {
  // The stored sound settings are applied before Get_ToggleBGM is asked below, so a player who
  // turned music off does not hear the lobby track start.
  QVSound::ToggleBGM(false, A::config_snd_bgm_toggle);
  QVSound::ToggleSoundEff(false, A::config_snd_eff_toggle);
  Marbix_Link_SFObj_Mono::Load_Config_Json();
  // For a lobby entered without signing in; it runs ahead of Update_User and the deck check, which
  // both read the user record.
  if (A::accessToken.empty()) A::user_inf_login.TEST_login_result();
  BottomMenuActive(2);
  if (QV_PopupSys* sys = QV_PopupSys::g.Get()) {
    sys->func_popupOpen = [self = QV_Handle<Panel_Lobby>(this)] {
      if (Panel_Lobby* l = self.Get()) l->Sound_Popup();
    };
  }
  if (QVSound::Get_ToggleBGM()) PlayBgm_LobbyMain();
  Update_User();
  if (Account_MD::g) Account_MD::g->enteredLobby = true;
  // Comes after BottomMenuActive, which closes all popups and would take this error popup down
  // with them.
  Check_OpenPopup_NullDeck();
  SetLightTimer();
}

// Switches to page idx by hiding the others first and showing the chosen one last. An index
// outside the pages, such as 7, turns all marks off, hides the pages and returns without a sound.
void Panel_Lobby::BottomMenuActive(int idx) {
  QV_PopupSys::ClosePopup_All();
  for (int i = 0; i < PAGE_COUNT; ++i) {
    if (i < static_cast<int>(lt_bottom_sel_mark.size()))
      if (QV_GameObject* m = lt_bottom_sel_mark[i].Get()) m->SetActive(i == idx);
    if (i != idx && i < static_cast<int>(lt_Page.size()))
      if (QV_GameObject* p = lt_Page[i].Get()) p->SetActive(false);
  }
  QV_GameObject* page = idx >= 0 && idx < static_cast<int>(lt_Page.size()) ? lt_Page[idx].Get() : nullptr;
  if (!page) return;
  page->SetActive(true);
  // The pages are shown directly and not through OpenPopup, so their opening hook is called here,
  // on each switch; a page that sets itself up once has to guard against repeats.
  if (auto* obj = page->GetComponent<QV_PopupObj>()) obj->OnOpen_Start();
  Sound_Popup();
}

// Static and routed through g, so other screens can refresh the profile without holding the lobby;
// with no lobby it does nothing.
void Panel_Lobby::Update_User() {
  Panel_Lobby* l = g.Get();
  if (!l) return;
  if (UIUserProfileInf* p = l->uIUserProfileInf.Get()) p->Update_UserProfile();
}

bool Panel_Lobby::Check_OpenPopup_NullDeck() {
  if (!A::user_inf_login.Check_NullDeck()) return false;
  A::Popup_Error("There is no deck. Set up your Deck.");
  return true;
}

void Panel_Lobby::PlayBgm_LobbyMain() {
  if (Panel_Lobby* l = g.Get()) QVSound::PlaySound(l->bgm_Main, "MAIN", false, 1);
}

void Panel_Lobby::Sound_Popup() { QVSound::PlaySound(sound_PopupClick, {}, false, 1); }

void Panel_Lobby::OnRecv_OnClick_BeadItem(int state) {
  (void)state;
  A::Panel_Waiting(false);
  BottomMenuActive(page_idx);
}

void Panel_Lobby::OnRecv_Load_All_UserItem(int state) {
  (void)state;
  A::Panel_Waiting(false);
}

// Grade 3 lights elements 0, 1 and 2; grade 0 lights none, and a grade above 5 lights the whole
// row.
void Panel_Lobby::GradeStarView(const std::vector<QV_GameObject*>& stars, int grade) {
  for (int i = 0; i < 5 && i < static_cast<int>(stars.size()); ++i)
    if (stars[i]) stars[i]->SetActive(i < grade);
}

void Panel_Lobby::OnClick_BeadItem() {
  // Set before the request because the reply handler reads it. If another page is asked for before
  // the reply, the later choice is the one opened.
  page_idx = 0;
  A::Panel_Waiting(true);
  A::LoadAllOrbs();
}

void Panel_Lobby::OnClick_Popup_Johab() {
  page_idx = 1;
  A::Panel_Waiting(true);
  A::LoadAllMarbixs();
}

void Panel_Lobby::OnClickGuildPage() { A::Popup_Error("Coming soon!"); }

void Panel_Lobby::OnClick_Popup_Shop() {
  QV_Application::OpenURL(_Config_Json_File::Url(_Config_Json_File::http_addr_web));
}

// The same number is cast to two enumerations, so both must keep the same numbering for the modes
// 0, 1 and 2. It is stored before the popup opens, so the popup can already read it.
void Panel_Lobby::Select_Mode(int mode, const char* popup) {
  A::game_mode = static_cast<_SF_GAME_MODE>(mode);
  if (Account_MD::g) Account_MD::g->sel_game_mode = static_cast<_GAME_MODE>(mode);
  QV_PopupSys::OpenPopup(popup);
}

void Panel_Lobby::OnClick_VS_Mode() { Select_Mode(1, "Panel_PopupMatch"); }
void Panel_Lobby::OnClick_Coper_Mode() { Select_Mode(2, "Panel_PopupMatch_TeamMode"); }
void Panel_Lobby::OnClick_Single_Mode() { Select_Mode(0, "Panel_PopupMatch_SingleMode"); }

void Panel_Lobby::OnClick_GameStart() {
  QVSound::PlaySound(sound_MatchBT, {}, false, 1);
  // The first check catches a user without decks; the one below catches a selected deck that is
  // missing or empty, for which the match popup must not open either.
  if (Check_OpenPopup_NullDeck()) return;
  // A selected deck the user record does not hold counts as empty: there is nothing to play with.
  const user_deck_tbl* deck = A::user_inf_login.Find_Deck_Cur();
  if (deck && !deck->Check_Empty()) {
    QV_PopupSys::OpenPopup("PanelPopup_Match_Wait_SF");
    return;
  }
  QV_Log::Info("Deck is empty");
  A::Popup_Error("Please set your deck first!");
}

void Panel_Lobby::OnClick_Popup_Upgrade() { QV_PopupSys::OpenPopup("Panel_Upgrade"); }
void Panel_Lobby::OnClick_Temp_AbleBead() { QV_PopupSys::OpenPopup("Panel_Temp_AbleBead"); }
void Panel_Lobby::OnClick_Empty_Menu() { QV_PopupSys::ClosePopup_All(); }
void Panel_Lobby::OnClick_UserProfile() { QV_PopupSys::OpenPopup("PanelPopup_UserProfileInf"); }
void Panel_Lobby::OnClick_Ticket() { QV_PopupSys::OpenPopup("PanelPopup_UserTicketInf"); }
void Panel_Lobby::OnClick_Config() { QV_PopupSys::OpenPopup("PanelPopup_Config"); }
// Goes straight to the scene, without the deck check and match request of OnClick_GameStart.
void Panel_Lobby::LoadScene_Game() {
  if (QV_Scene* s = GetScene()) s->LoadScene("InGame");
}

// The order is the light's index: entry i here belongs to entry i of startPosList and
// destinationList.
void Panel_Lobby::AddLights() { lights = {light2D, light2D2, light2D3}; }

void Panel_Lobby::SetLightPosition() {
  startPos = {-825, -40, 0};
  destination = {825, -40, 0};
  startPos2 = {825, 500, 0};
  destination2 = {-825, -140, 0};
  startPos3 = {0, -500, 0};
  destination3 = {0, 1200, 0};
  startPosList = {startPos, startPos2, startPos3};
  destinationList = {destination, destination2, destination3};
  for (size_t i = 0; i < lights.size(); ++i)
    if (QV_GameObject* o = lights[i].Get()) o->GetTransform()->SetLocalPosition(startPosList[i]);
}

void Panel_Lobby::SetLightTimer() { StartRoutine(CO_LightTimer(), "CO_LightTimer"); }

// Waits before the first move, so the lights rest for delayTime seconds after the lobby starts.
// The loop does not wait for a light to arrive; at 45 units per frame the longest path, about 1770
// units, takes 40 frames and fits well into 4 seconds at ordinary frame rates.
QV_Routine Panel_Lobby::CO_LightTimer() {
  for (;;) {
    co_await QV_Wait::Seconds(delayTime);
    MoveLights(QV_Random::Range(0, 3));
  }
}

void Panel_Lobby::MoveLights(int randomIndex) { StartRoutine(CO_MoveLight(randomIndex), "CO_MoveLight"); }

bool Panel_Lobby::Step_Light(int idx) {
  // An index or light that does not exist counts as arrived; returning false would keep
  // CO_MoveLight waiting for ever.
  if (idx < 0 || idx >= static_cast<int>(lights.size()) || idx >= static_cast<int>(destinationList.size())) return true;
  QV_GameObject* o = lights[idx].Get();
  if (!o) return true;
  QV_Transform* tr = o->GetTransform();
  const QV_Vec3 to = destinationList[idx];
  const QV_Vec3 d = to - tr->LocalPosition();
  const float dist = d.Magnitude();
  // Within one step the light lands exactly on the target, which prevents overshooting and also a
  // division by zero at distance 0. Light 0 starts at x -825 with 1650 to go: its first step ends
  // at -780, and the 37th covers the last 30.
  tr->SetLocalPosition(dist <= LIGHT_STEP ? to : tr->LocalPosition() + d * (LIGHT_STEP / dist));
  if (QV_Vec3::Distance(tr->LocalPosition(), to) >= 0.1f) return false;
  // The jump back happens in the same call as the arrival, so the next run of this light begins at
  // its start.
  tr->SetLocalPosition(startPosList[idx]);
  return true;
}

// The first step is taken as soon as the routine runs; it then continues with one step per frame.
QV_Routine Panel_Lobby::CO_MoveLight(int idx) {
  while (!Step_Light(idx)) co_await QV_Wait::NextFrame();
}
