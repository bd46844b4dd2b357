// The lobby scene built by code: what the controller drives and what tests and the headless app
// touch. The last two pages and the mode popups are empty placeholders until their screens fill
// them.
#include <string>

#include "engine/QV_Camera.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Scene.h"
#include "engine/QV_Widgets.h"
#include "net/PanelPopup_Config.h"
#include "net/PanelPopup_Match.h"
#include "toolkit/QVSound.h"
#include "ui/PanelPopup_Lobby_Dress.h"
#include "ui/QV_UI_Dress.h"
#include "ui/UIItemInf_Dress.h"
#include "view/Panel_Lobby.h"
#include "view/Panel_Page_Battle.h"
#include "view/Panel_Page_Bead.h"
#include "view/Panel_Page_Emblem.h"
#include "view/QVGoPoolName.h"

Panel_Lobby* Build_LobbyScene(QV_Scene& scene) {
  scene.CreateObject("_QVPoolGlobal")->AddComponent<QVGoPoolName>();
  scene.CreateObject("_QVSoundMng")->AddComponent<QVSoundMng>();

  QV_GameObject* ui = scene.CreateObject("UI Root");
  ui->AddComponent<QV_UIRoot>();
  QV_GameObject* cam = scene.CreateObject("Camera", ui);
  cam->AddComponent<QV_Camera>();
  cam->AddComponent<QV_UICamera>();

  QV_PopupSys* sys = Dress_PopupSys(scene, ui);
  QV_GameObject* waiting = Dress_Panel_Waiting(scene, ui);
  QV_Widget_LoadScene* ls = Dress_LoadScene(scene, ui);
  Dress_MatchPopups(sys);
  Dress_LobbyPopups(sys, ls);
  Dress_ItemInfPopups(sys);

  QV_GameObject* panel = scene.CreateObject("Panel_Lobby", ui);
  panel->SetActive(false);
  auto* l = panel->AddComponent<Panel_Lobby>();
  l->bgm_Main = {"bgm_lobby_main", 60.f};
  l->sound_PopupClick = {"snd_popup_click", 0.2f};
  l->sound_MatchBT = {"snd_match_bt", 0.5f};
  l->go_Panel_Waiting = waiting;
  l->uIUserProfileInf = Dress_UIUserProfileInf(scene, panel);

  // The five pages, each a popup object shown directly by the lobby, and their bottom buttons.
  const char* const pages[Panel_Lobby::PAGE_COUNT] = {"Panel_Page_Bead", "Panel_Page_Emblem", "Panel_Page_Battle",
                                                      "Panel_Page_3", "Panel_Page_4"};
  for (int i = 0; i < Panel_Lobby::PAGE_COUNT; ++i) {
    QV_PopupObj* page = nullptr;
    if (i == 0) page = Dress_Panel_Page_Bead(sys);
    if (i == 1) page = Dress_Panel_Page_Emblem(sys);
    if (i == 2) page = Dress_Panel_Page_Battle(sys);
    if (!page) page = Dress_Popup<QV_PopupObj>(sys, pages[i]);
    l->lt_Page.push_back(page->GetGameObject());
    QV_GameObject* mark = scene.CreateObject("Mark_" + std::to_string(i), panel);
    mark->SetActive(false);
    l->lt_bottom_sel_mark.push_back(mark);
  }
  for (const char* m : {"OnClick_Page_Battle", "OnClick_BeadItem", "OnClick_Popup_Johab", "OnClickGuildPage",
                        "OnClick_Popup_Shop", "OnClick_VS_Mode", "OnClick_Coper_Mode", "OnClick_Single_Mode",
                        "OnClick_GameStart", "OnClick_Popup_Upgrade", "OnClick_Temp_AbleBead", "OnClick_Empty_Menu",
                        "OnClick_UserProfile", "OnClick_Ticket", "OnClick_Config"}) {
    std::string name = m;
    name.replace(0, name.rfind("OnClick") == 0 && name.size() > 8 && name[7] == '_' ? 8 : 7, "BT_");
    Dress_Button(scene, name, panel, l, m);
  }

  // The mode popups and the two small ones: a start button (deck check and match request) and a
  // close button each.
  for (const char* p : {"Panel_PopupMatch", "Panel_PopupMatch_TeamMode", "Panel_PopupMatch_SingleMode",
                        "Panel_Upgrade", "Panel_Temp_AbleBead"}) {
    auto* pop = Dress_Popup<QV_PopupObj>(sys, p);
    Dress_Button(scene, "BT_GameStart", pop->GetGameObject(), l, "OnClick_GameStart");
    Dress_Button(scene, "closeBT", pop->GetGameObject(), pop, "Close_Self");
    // Single mode also offers the older battle, played here without a match.
    if (std::string(p) == "Panel_PopupMatch_SingleMode")
      Dress_Button(scene, "BT_LoadScene_Game", pop->GetGameObject(), l, "LoadScene_Game");
  }

  QV_GameObject* lights = scene.CreateObject("Lights", panel);
  l->light2D = scene.CreateObject("Light2D", lights);
  l->light2D2 = scene.CreateObject("Light2D2", lights);
  l->light2D3 = scene.CreateObject("Light2D3", lights);
  panel->SetActive(true);
  return l;
}
