/*
 * Loads the game tables when the title panel starts, then either switches straight to the lobby
 * panel or decides whether the test login shows. The login popup below prepares its own input
 * fields and shares no state with the panel.
 */
#include "view/Panel_Title.h"

#include "data/client/Account_MD.h"
#include "data/client/MD_TemplateInit.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_Settings.h"
#include "net/MarbixSF_Account.h"
#include "net/QV_WWW.h"

// OnConnect_Result takes a plain int, so a small adapter unpacks the first call argument for it.
const QV_CallTable& Panel_Title::CallTable() {
  static const QV_CallTable t =
      QV_CallTable(&QV_Component::CallTable())
          .Method("EnterLobby", &Panel_Title::EnterLobby)
          .Method("OnClick_Start", &Panel_Title::OnClick_Start)
          .Method("TEST_OnClick_Login", &Panel_Title::TEST_OnClick_Login)
          .Add("OnConnect_Result", [](QV_Callable& o, const QV_CallArgs& a) {
            static_cast<Panel_Title&>(o).OnConnect_Result(static_cast<int>(QV_ArgInt(a, 0)));
          });
  return t;
}

void Panel_Title::Start() {
  MD_TemplateInit* md = prf_csv.Get();
  // The HTTP getter is installed before the load, which downloads the tables.
  QV_WWW::Install_HttpGet();
  // A missing loader is reported like a failed download, and in both cases the method goes on.
  if (!md || !md->Load_CSV()) {
    QV_Log::Error("Panel_Title : the game tables could not be downloaded");
    MarbixSF_Account::Popup_Error("Loading GameData failed. Check the connection and start the game again.");
  }
  if (Account_MD::g && Account_MD::g->enteredLobby) {
    EnterLobby();
    return;
  }
  // Calling an unset std::function would throw, so it is tested first.
  if (QV_GameObject* o = TEST_Panel_Login.Get()) o->SetActive(func_Check_NetMode && func_Check_NetMode());
}

void Panel_Title::EnterLobby() {
  if (QV_GameObject* o = TEST_Panel_Login.Get()) o->SetActive(false);
  GetGameObject()->SetActive(false);
  if (QV_GameObject* o = go_Panel_Lobby.Get()) o->SetActive(true);
}

void Panel_Title::OnConnect_Result(int statusCode) {
  if (statusCode == 1024) QV_Log::Info("Panel_Title : connected to the relay");
}

void PanelPopup_Login::Awake() {
  if (QV_Widget_Label* lb = lb_error_msg.Get()) lb->text.clear();
  // Without the test flag the inputs keep their contents; the error label is cleared either way.
  if (!TEST_login) return;
  if (QV_Widget_Input* id = lb_userID.Get())
    id->Set(QV_Settings::GetString(TEST_LOGIN_ID_KEY, TEST_LOGIN_ID_DEFAULT));
  if (QV_Widget_Input* pass = lb_pass.Get())
    pass->Set(QV_Settings::GetString(TEST_LOGIN_PASS_KEY, TEST_LOGIN_PASS_DEFAULT));
}
