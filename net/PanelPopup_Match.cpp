/*
 * Carries a match from the request to the battle scene through two popups. Opening the wait popup
 * hands its object and three method names to the matchmaking socket, which answers by calling
 * those names; a complete match loads the battle, a lost one replaces the popup with the error
 * popup. The notice popup loads the same scene from its button. Dress_MatchPopups builds both
 * under the popup system and binds their buttons to methods by name.
 */
#include "net/PanelPopup_Match.h"

#include "engine/QV_GameObject.h"
#include "engine/QV_Scene.h"
#include "net/MarbixSF_Account.h"
#include "net/PanelPopup_Login_SF_SockIO.h"
#include "net/RequestMatch_SF.h"
#include "ui/QV_UI_Dress.h"

QV_Handle<PanelPopup_Match_Wait_SF> PanelPopup_Match_Wait_SF::g;

namespace {

// A component that is in no scene loads nothing.
void Load_Battle(const QV_Component* from) {
  if (QV_Scene* s = from->GetScene()) s->LoadScene(MATCH_BATTLE_SCENE_NAME);
}

}  // namespace

// The names here must equal the strings given to StartMatchRequest and to the cancel button, since
// those calls find their methods by name.
const QV_CallTable& PanelPopup_Match_Wait_SF::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_PopupObj::CallTable())
                                    .Method("Match_Wait", &PanelPopup_Match_Wait_SF::Match_Wait)
                                    .Method("Match_OK", &PanelPopup_Match_Wait_SF::Match_OK)
                                    .Method("Match_Error", &PanelPopup_Match_Wait_SF::Match_Error)
                                    .Method("OnCancel", &PanelPopup_Match_Wait_SF::OnCancel);
  return t;
}

void PanelPopup_Match_Wait_SF::OnOpen_Start() {
  PanelPopup_Login_SF_SockIO::Instance()->StartMatchRequest(GetGameObject(), "Match_Wait", "Match_OK", "Match_Error");
}

void PanelPopup_Match_Wait_SF::Match_Wait(const QV_CallArgs&) {}

void PanelPopup_Match_Wait_SF::Match_OK(const QV_CallArgs&) {
  if (user_deck_tbl* deck = MarbixSF_Account::user_inf_login.Find_Deck_Cur()) deck->Log();
  Load_Battle(this);
}

void PanelPopup_Match_Wait_SF::Match_Error() {
  // The handle may be empty, as not every scene has a socket requester; the popup change below
  // happens either way.
  if (RequestMatch_SF_SockIO* r = requestMatch_SF_SockIO.Get()) r->state = 0;
  Close_Self();
  QV_PopupSys::OpenPopup("PanelPopup_Error");
}

void PanelPopup_Match_Wait_SF::OnCancel() {
  PanelPopup_Login_SF_SockIO::Instance()->CancelMatch();
  Close_Self();
}

const QV_CallTable& PanelPopup_Matching_inf::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_PopupObj::CallTable())
                                    .Method("OnClick_OK", &PanelPopup_Matching_inf::OnClick_OK);
  return t;
}

void PanelPopup_Matching_inf::Awake() {
  if (QV_GameObject* o = cancelButton.Get()) o->SetActive(false);
}

void PanelPopup_Matching_inf::Set_Text(const std::string&) {
  if (QV_Widget_Label* lb = lb_Msg.Get()) lb->text = "Fight!";
}

void PanelPopup_Matching_inf::OnClick_OK() { Load_Battle(this); }

void Dress_MatchPopups(QV_PopupSys* sys) {
  QV_Scene& scene = *sys->GetScene();
  auto button = [&scene](const char* name, QV_GameObject* parent, QV_Component* target, const char* method) {
    QV_GameObject* o = scene.CreateObject(name, parent);
    o->AddComponent<QV_Widget_Button>()->onClick.push_back(QV_CallTarget::Of(target, method));
    return o;
  };

  auto* wait = Dress_Popup<PanelPopup_Match_Wait_SF>(sys, "PanelPopup_Match_Wait_SF");
  button("cancelBT", wait->GetGameObject(), wait, "OnCancel");

  // Made hidden before its component, so the component wakes (and hides its cancel button) with
  // its parts in place, on its first opening.
  QV_GameObject* o = scene.CreateObject("PanelPopup_Matching_inf", sys->GetGameObject());
  o->SetActive(false);
  o->AddComponent<QV_Widget_Panel>();
  auto* inf = o->AddComponent<PanelPopup_Matching_inf>();
  inf->lb_Msg = scene.CreateObject("lb_Msg", o)->AddComponent<QV_Widget_Label>();
  // Close_Self is not among the names this class registers itself; it is reached through the base
  // table that CallTable starts from.
  inf->cancelButton = button("cancelButton", o, inf, "Close_Self");
  button("okBT", o, inf, "OnClick_OK");
}
