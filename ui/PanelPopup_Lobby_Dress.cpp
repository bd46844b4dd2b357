/*
 * Builds the profile view and the lobby popups as scene objects and stores the created children in
 * the handles of their components. Three popups come from Dress_Popup; the sign-up form and the
 * low-ticket notice are put together by hand and hidden before their main component is added. The
 * popups share one helper for their close button.
 */
#include "ui/PanelPopup_Lobby_Dress.h"

#include "engine/QV_Widgets.h"
#include "ui/QV_UI_Dress.h"
#include "ui/UIItemInf_Dress.h"

namespace {

void CloseButton(QV_Scene& scene, QV_PopupObj* p) {
  // The click is bound to p by method name and appended to the list, so further click targets can
  // be added without replacing it.
  Dress_Widget<QV_Widget_Button>(scene, "closeBT", p->GetGameObject())->onClick.push_back(QV_CallTarget::Of(p, "Close_Self"));
}

}  // namespace

UIUserProfileInf* Dress_UIUserProfileInf(QV_Scene& scene, QV_GameObject* parent, const std::string& name) {
  QV_GameObject* o = scene.CreateObject(name, parent);
  auto* v = o->AddComponent<UIUserProfileInf>();
  v->uiEmblemInf = Dress_UIEmblemInf(scene, o);
  // Each pair joins the address of a handle with the name of the child that fills it, so one loop
  // creates and stores all the labels. A new label field needs its own pair here, or its handle is
  // not filled.
  const std::pair<QV_Handle<QV_Widget_Label>*, const char*> labels[] = {
      {&v->lb_userID, "lb_userID"},   {&v->lb_userWinNum, "lb_userWinNum"}, {&v->lb_userLoseNum, "lb_userLoseNum"},
      {&v->lb_userWinRate, "lb_userWinRate"}, {&v->lb_userMMR, "lb_userMMR"}, {&v->lb_userWallet, "lb_userWallet"},
      {&v->lb_userTqp, "lb_userTqp"}, {&v->lb_userQelt, "lb_userQelt"}};
  for (const auto& [field, label] : labels) *field = Dress_Widget<QV_Widget_Label>(scene, label, o);
  return v;
}

void Dress_UserPopups(QV_PopupSys* sys, QV_Widget_LoadScene* loadScene) {
  // sys must be non-null and already belong to a scene, since both are dereferenced at once.
  QV_Scene& scene = *sys->GetScene();

  auto* profile = Dress_Popup<PanelPopup_UserProfileInf>(sys, "PanelPopup_UserProfileInf");
  profile->uIUserProfileInf = Dress_UIUserProfileInf(scene, profile->GetGameObject());
  CloseButton(scene, profile);

  auto* ticket = Dress_Popup<PanelPopup_UserTicketInf>(sys, "PanelPopup_UserTicketInf");
  const std::pair<QV_Handle<QV_Widget_Label>*, const char*> labels[] = {
      {&ticket->lb_userID, "lb_userID"},
      {&ticket->lb_coin, "lb_coin"},
      {&ticket->lb_ticketNum_VS, "lb_ticketNum_VS"},
      {&ticket->lb_ticketTime_VS, "lb_ticketTime_VS"},
      {&ticket->lb_ticketNum_Coper, "lb_ticketNum_Coper"},
      {&ticket->lb_ticketTime_Coper, "lb_ticketTime_Coper"},
      {&ticket->lb_ticketNum_Single, "lb_ticketNum_Single"},
      {&ticket->lb_ticketTime_Single, "lb_ticketTime_Single"}};
  for (const auto& [field, label] : labels) *field = Dress_Widget<QV_Widget_Label>(scene, label, ticket->GetGameObject());
  CloseButton(scene, ticket);

  auto* shop = Dress_Popup<Panel_Shop>(sys, "Panel_Shop");
  shop->label_timer = Dress_Widget<QV_Widget_Label>(scene, "label_timer", shop->GetGameObject());
  CloseButton(scene, shop);

  // Made hidden before its popup is added, so that its wake (which empties the error line) comes
  // with its first opening, after its parts are in place.
  QV_GameObject* jo = scene.CreateObject("PanelPopup_JoinMember", sys->GetGameObject());
  jo->SetActive(false);
  // This form does not go through Dress_Popup, so its panel is added here.
  jo->AddComponent<QV_Widget_Panel>();
  auto* join = jo->AddComponent<PanelPopup_JoinMember>();
  join->lb_userID = Dress_Input(scene, "lb_userID", jo);
  join->lb_pass = Dress_Input(scene, "lb_pass", jo);
  join->lb_error_msg = Dress_Widget<QV_Widget_Label>(scene, "lb_error_msg", jo);
  // loadScene may be null, which is its default.
  join->loadScene = loadScene;
  CloseButton(scene, join);

  QV_GameObject* notice = scene.CreateObject("PanelPopup_Notice_LessTicket", sys->GetGameObject());
  // Hidden before its component is added, like the form above. The component is a plain
  // QV_Component and not a QV_PopupObj, so CloseButton cannot take it and it gets no close button.
  notice->SetActive(false);
  notice->AddComponent<PanelPopup_Notice_LessTicket>();
}
