/*
 * Fills one dragon card and answers its clicks, including the web request that puts the dragon
 * into the selected deck. Set-up stores the dragon in inf, which the popup and the request later
 * read. Opening and closing rest on a stored flag, which is refreshed by a separate call and not
 * by the toggle itself. A request works on a copied deck, and the account and the open panels are
 * updated once the reply passes the error check.
 */
#include "view/UISlot_EmblemItem.h"

#include "engine/QV_Log.h"
#include "net/MarbixSF_Account.h"
#include "ui/PanelPopup_ItemInf.h"
#include "ui/QV_PopupSys.h"
#include "view/Panel_Lobby.h"
#include "view/Panel_Page_Battle.h"
#include "view/Panel_Page_Emblem.h"
#include "view/UIDeck_Beads.h"

namespace {
using A = MarbixSF_Account;
}  // namespace

const QV_CallTable& UISlot_EmblemItem::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("OnClick_Body", &UISlot_EmblemItem::OnClick_Body)
                                    .Method("OnClick_Use", &UISlot_EmblemItem::OnClick_Use)
                                    .Method("OnClick_EmblemInf", &UISlot_EmblemItem::OnClick_EmblemInf)
                                    .Method("OnClick_Upgrade", &UISlot_EmblemItem::OnClick_Upgrade);
  return t;
}

void UISlot_EmblemItem::OnInit_UISlot(const UISlot_Record& record, int32_t index, QV_GameObject* recv,
                                      const std::string& func, const QV_CallArg& arg) {
  QV_Widget_BaseUISlot::OnInit_UISlot(record, index, recv, func, arg);
  if (QV_Widget_Depth* d = qV_Widget_Depth.Get()) {
    d->Init();
    d->Depth_Start();
  }
  // get_if yields null when the record holds another alternative, so such a record ends as an
  // empty slot instead of throwing.
  const auto* dragon = std::get_if<std::shared_ptr<Item_have_dragon_tbl>>(&record);
  SetEmblemInf(dragon ? *dragon : nullptr);
  recent_active_Large = false;
}

void UISlot_EmblemItem::SetEmblemInf(std::shared_ptr<Item_have_dragon_tbl> d) {
  // The view must be updated first: the move on the next line leaves d empty.
  if (UIEmblemInf* v = ui_img_emblem.Get()) v->Update_DragonHave(d.get());
  inf = std::move(d);
}

bool UISlot_EmblemItem::LargeShown() const {
  QV_GameObject* l = go_LargePlane.Get();
  return l && l->IsActiveSelf();
}

void UISlot_EmblemItem::Recent_recent_active_Large() { recent_active_Large = LargeShown(); }

void UISlot_EmblemItem::ShowLargePlane(bool b) {
  // Read before SetActive below changes it, so that depths move only on a real change: a second
  // ShowLargePlane(true) finds shown true and adds no further depth.
  const bool shown = LargeShown();
  if (QV_Widget_Depth* d = qV_Widget_Depth.Get()) {
    if (b && !shown) d->Depth_Add();
    if (!b && shown) d->Depth_Start();
  }
  if (QV_GameObject* l = go_LargePlane.Get()) l->SetActive(b);
  if (QV_GameObject* s = go_SmallPlane.Get()) s->SetActive(!b);
}

void UISlot_EmblemItem::Depth_RollBack() {
  if (QV_Widget_Depth* d = qV_Widget_Depth.Get()) d->Depth_Start();
}

void UISlot_EmblemItem::OnClick_Body() {
  if (Panel_Page_Emblem* page = Panel_Page_Emblem::g.Get()) page->HideLargePlane();
  // Toggles from the stored flag, not the live state, which the page's HideLargePlane may just
  // have changed. With the flag true the card ends closed; with it false it ends open.
  ShowLargePlane(!recent_active_Large);
}

void UISlot_EmblemItem::OnClick_Use() {
  A::User_inf_login& u = A::user_inf_login;
  if (u.Check_NullDeck()) return;
  std::unique_ptr<user_deck_tbl> deck = u.Find_Deck_Cur_Copy();
  if (!deck || !inf) {
    QV_Log::Error("UISlot_EmblemItem.OnClick_Use : no selected deck or no dragon");
    return;
  }
  deck_temp = std::move(deck);
  dragon_temp = inf;
  // Only the copy gets the new dragon here, so a refused request leaves the account's deck as it
  // was.
  deck_temp->dragon_slot = inf;
  // A slot gone with its scene before the reply still leaves the account as the service has it.
  auto on_done = [self = QV_Handle<UISlot_EmblemItem>(this), deck_no = deck_temp->deck_no, dragon_id = inf->id](
                     QV_HttpRequest* r, QV_HttpResponse* resp) {
    if (UISlot_EmblemItem* s = self.Get()) {
      s->OnHttp_DeckPatch(r, resp);
      return;
    }
    A::Panel_Waiting(false);
    if (A::Default_Error_HTTP(r, resp) == 1) A::user_inf_login.Set_Deck_Dragon(deck_no, dragon_id);
  };
  auto req = QV_HttpRequest::Make(QV_HttpMethod::PATCH, A::Url("deck/" + QV_HttpRequest::Escape(deck_temp->id)),
                                  std::move(on_done));
  A::HttpHeader_Authorization(*req);
  u.SetHttpArg_Deck(*deck_temp, *req);
  req->Send();
  A::Panel_Waiting(true);
}

void UISlot_EmblemItem::OnHttp_DeckPatch(QV_HttpRequest* request, QV_HttpResponse* response) {
  A::Panel_Waiting(false);
  // A result of 1 is the one that lets the reply be applied; any other ends here, after the
  // waiting panel has been taken down.
  if (A::Default_Error_HTTP(request, response) != 1 || !deck_temp || !dragon_temp) return;
  QV_Log::Info(response->DataAsText);
  A::user_inf_login.Set_Deck_Dragon(deck_temp->deck_no, dragon_temp->id);
  Panel_Page_Emblem* page = Panel_Page_Emblem::g.Get();
  if (UIDeck_Beads* strip = page ? page->deckSlot.Get() : nullptr) strip->Update_DeckPage_UserBeads();
  if (Panel_Page_Battle* battle = Panel_Page_Battle::g.Get()) {
    battle->SelViewEmblem(dragon_temp.get());
    Panel_Page_Battle::SetDeckOrb(*deck_temp, battle->lt_UISlot_BeadsItem, dragon_temp.get());
  }
  if (page) page->UpdateEqEmblem();
  Panel_Lobby::Update_User();
}

void UISlot_EmblemItem::OnClick_EmblemInf() {
  QV_PopupObj* p = QV_PopupSys::OpenPopup("PanelPopup_EmblemInf");
  // The cast gives null for a popup that failed to open or has another type, and the fill is then
  // skipped.
  if (auto* popup = dynamic_cast<PanelPopup_EmblemInf*>(p)) popup->Update_DragonHave(inf.get());
}
