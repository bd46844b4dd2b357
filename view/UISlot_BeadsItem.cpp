/*
 * Takes an orb from the list into a deck and keeps the slot's look in step. OnClick_Use checks the
 * orb against the strip's deck and lets the page start the drag; the drop calls Eq_BeadsDeck on
 * the slot under it, which sends a changed copy of the deck. The slot and the account change only
 * in OnHttp_DeckPatch, after a good reply, with orb_temp and deck_temp carrying the pending change
 * between the two. SetBeadsInf also records the widget depths that Depth_RollBack restores after a
 * raise.
 */
#include "view/UISlot_BeadsItem.h"

#include <string>

#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "net/MarbixSF_Account.h"
#include "ui/PanelPopup_ItemInf.h"
#include "ui/QV_PopupSys.h"
#include "view/Panel_Lobby.h"
#include "view/Panel_Page_Battle.h"
#include "view/Panel_Page_Bead.h"
#include "view/UIDeck_Beads.h"

using A = MarbixSF_Account;

namespace {

void SetActive(const QV_Handle<QV_GameObject>& h, bool b) {
  if (QV_GameObject* o = h.Get()) o->SetActive(b);
}

template <class W>
void SetActive(const QV_Handle<W>& h, bool b) {
  if (W* w = h.Get()) w->GetGameObject()->SetActive(b);
}

// The strip a deck slot belongs to: the nearest one above it, else the orb page's.
UIDeck_Beads* StripOf(const QV_Component& slot) {
  // The walk starts at the slot's own object and goes up until there is no parent.
  for (QV_Transform* t = slot.GetTransform(); t; t = t->Parent())
    if (auto* s = t->GetGameObject()->GetComponent<UIDeck_Beads>()) return s;
  Panel_Page_Bead* page = Panel_Page_Bead::g.Get();
  return page ? page->deckSlot.Get() : nullptr;
}

}  // namespace

// ---- Drag

void Drag_Beads_Use::OnDragDropStart() {
  QV_Widget_DragDropItem::OnDragDropStart();
  if (auto* slot = GetComponent<UISlot_BeadsItem>()) {
    slot->DragMode(true);
    slot->Depth_Add(UISlot_BeadsItem::DRAG_DEPTH_ADD);
  }
}

void Drag_Beads_Use::OnDragDropRelease(QV_GameObject* surface) {
  QV_Widget_DragDropItem::OnDragDropRelease(surface);
  UISlot_BeadsItem* target = surface ? surface->GetComponent<UISlot_BeadsItem>() : nullptr;
  if (!target || !target->item_or_deckSlot) {
    // Back where it was lifted; still lifted until a drop on a deck slot or a cancel.
    GetTransform()->SetLocalPosition(QV_Vec3{});
    return;
  }
  if (auto* slot = GetComponent<UISlot_BeadsItem>()) slot->DragEnd();
  // Runs while the dragged slot still holds its orb, before the page stops the drag. The result
  // isn't looked at, so the drag also ends when the deck refuses the orb.
  target->Eq_BeadsDeck(GetGameObject());
  if (Panel_Page_Bead* page = Panel_Page_Bead::g.Get()) page->Drag_Stop_Beads();
}

// ---- Slot

const QV_CallTable& UISlot_BeadsItem::CallTable() {
  using S = UISlot_BeadsItem;
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("OnClick_Body", &S::OnClick_Body)
                                    .Method("OnClick_Use", &S::OnClick_Use)
                                    .Method("OnClick_PopupOrbInf", &S::OnClick_PopupOrbInf)
                                    .Method("OnClick_Upgrade", &S::OnClick_Upgrade);
  return t;
}

void UISlot_BeadsItem::OnInit_UISlot(const UISlot_Record& record, int32_t index, QV_GameObject* recv,
                                     const std::string& func, const QV_CallArg& arg) {
  QV_Widget_BaseUISlot::OnInit_UISlot(record, index, recv, func, arg);
  drag_mode = false;
  cur_upgrade_selected_self = false;
  cur_upgrade_selected_mater = false;
  const auto* orb = std::get_if<std::shared_ptr<Item_have_orb_tbl>>(&record);
  SetBeadsInf(orb ? *orb : nullptr);
  recent_active_Large = false;
}

const Item_have_orb_tbl* UISlot_BeadsItem::GetSort_OrbViewInf() const {
  // When there is a view, its own copy of the orb decides: a view without an orb gives null and
  // doesn't fall back to orb_inf.
  if (const UIOrbInf* v = uiOrbInf.Get()) return v->orb_inf ? &*v->orb_inf : nullptr;
  return orb_inf.get();
}

void UISlot_BeadsItem::SetBeadsInf(std::shared_ptr<Item_have_orb_tbl> orb) {
  if (Drag_Beads_Use* d = drag_Beads_Use.Get()) d->SetEnabled(false);
  if (orb) orb_inf = std::move(orb);
  if (!orb_inf) {
    SetActive(go_inf_group, false);
    SetActive(orb_spr, false);
    SetActive(spr_beads, false);
    return;
  }
  if (UIOrbInf* v = uiOrbInf.Get()) v->Update_OrbHave(orb_inf.get());
  Update_ViewInf();
  // The depths are recorded afresh, inactive widgets included, and become what Depth_RollBack
  // returns to. The slot must therefore be at its normal depth here, or a raise would become
  // permanent.
  dic_width_depth.clear();
  for (QV_Widget_Base* w : GetGameObject()->GetComponentsInChildren<QV_Widget_Base>(true))
    dic_width_depth[w->Id()] = w->depth;
}

void UISlot_BeadsItem::Update_ViewInf() {
  if (!orb_inf) return;
  SetActive(go_inf_group, true);
  SetActive(spr_beads, false);
  if (SpriteOrb_Widget* s = orb_spr.Get()) s->Update_CSV(*orb_inf);
}

void UISlot_BeadsItem::OrbType_Buff_Ready() {
  if (spr_buff_by_emblem_arrow.Get() && lb_emblem_buff_val.Get()) SetActive(spr_buff_by_emblem_arrow, false);
}

void UISlot_BeadsItem::OrbType_Buff(int32_t v) {
  QV_Widget_Sprite* arrow = spr_buff_by_emblem_arrow.Get();
  QV_Widget_Label* lb = lb_emblem_buff_val.Get();
  if (!arrow || !lb || !orb_inf || orb_inf->element == _SF_ORB_PROP_TYPE::None) return;
  arrow->GetGameObject()->SetActive(v != 0);
  // In 64 bits: the lowest value has no positive in 32.
  int64_t shown = v;
  // A bonus of -15 shows the down arrow and "15%". At 0 the arrow is already hidden, so its sprite
  // needs no change.
  if (v < 0) {
    arrow->spriteName = "lobby_bead_down";
    shown = -shown;
  } else if (v > 0) {
    arrow->spriteName = "lobby_bead_up";
  }
  lb->GetGameObject()->SetActive(true);
  lb->text = std::to_string(shown) + "%";
}

void UISlot_BeadsItem::Depth_Add(int n) {
  if (n <= 0) {
    Depth_RollBack();
    return;
  }
  for (QV_Widget_Base* w : GetGameObject()->GetComponentsInChildren<QV_Widget_Base>(true)) w->depth += n;
}

void UISlot_BeadsItem::Depth_RollBack() {
  // Depths are restored from the record, not by subtracting, so one call undoes several raises. A
  // widget added since the record was made keeps its depth.
  for (QV_Widget_Base* w : GetGameObject()->GetComponentsInChildren<QV_Widget_Base>(true))
    if (auto it = dic_width_depth.find(w->Id()); it != dic_width_depth.end()) w->depth = it->second;
}

void UISlot_BeadsItem::Scl_RollBack() {
  GetTransform()->SetLocalScale(QV_Vec3::One());
  cur_upgrade_selected_self = false;
  cur_upgrade_selected_mater = false;
}

void UISlot_BeadsItem::ShowLargePlane(bool b) {
  QV_GameObject* large = go_LargePlane.Get();
  if (!large) return;
  // Depth changes only when the card really opens or closes. Without this test, showing an open
  // card again would raise it by 80 instead of 40.
  const bool shown = large->IsActiveSelf();
  if (b && !shown) Depth_Add(LARGE_DEPTH_ADD);
  if (!b && shown) Depth_RollBack();
  large->SetActive(b);
  SetActive(go_SmollPlane, !b);
}

void UISlot_BeadsItem::Recent_recent_active_Large() {
  QV_GameObject* large = go_LargePlane.Get();
  recent_active_Large = large && large->IsActiveSelf();
}

void UISlot_BeadsItem::BackUp_Sibling() { recent_Sibling = GetTransform()->GetSiblingIndex(); }

// Needs BackUp_Sibling first; until then recent_Sibling is 0 and the slot would move to the front
// of its siblings.
void UISlot_BeadsItem::Set_recent_Sibling() { GetTransform()->SetSiblingIndex(recent_Sibling); }

void UISlot_BeadsItem::Ready_DragStart() {
  drag_mode = true;
  if (Drag_Beads_Use* d = drag_Beads_Use.Get()) d->SetEnabled(true);
  // Closing an open large card also rolls the depths back, so the raise added when the drag starts
  // counts from the recorded depths.
  ShowLargePlane(false);
}

void UISlot_BeadsItem::DragEnd() {
  drag_mode = false;
  if (Drag_Beads_Use* d = drag_Beads_Use.Get()) d->SetEnabled(false);
}

void UISlot_BeadsItem::OnClick_Body() {
  if (item_or_deckSlot || drag_mode) return;
  Panel_Page_Bead* page = Panel_Page_Bead::g.Get();
  if (!page || page->mode_Upgrade) return;
  page->HideBeadsLargePlane(false);
  // Goes by the state noted in recent_active_Large, not by what is shown after the page's call
  // above: a card noted as open stays closed, one noted as closed opens.
  ShowLargePlane(!recent_active_Large);
}

void UISlot_BeadsItem::OnClick_Use() {
  if (A::user_inf_login.Check_NullDeck() || cur_upgrade_selected_self || cur_upgrade_selected_mater || !orb_inf) return;
  Panel_Page_Bead* page = Panel_Page_Bead::g.Get();
  UIDeck_Beads* strip = page ? page->deckSlot.Get() : nullptr;
  if (!strip) {
    QV_Log::Error("OnClick_Use : no deck strip");
    return;
  }
  // Has to come before CheckEmptySlotSkill below, which would otherwise compare against skills
  // that the slots don't show.
  strip->SetEmptySlotSkill();
  const user_deck_tbl* deck = A::user_inf_login.Find_Deck(strip->select_deck);
  // The id is tested before the skill, so an orb that is already in the deck gets its own message.
  // Without a deck only the skill test remains.
  if (deck && deck->Check_OrbID(orb_inf->id)) {
    A::Popup_Error("The orb already in deck!");
  } else if (strip->CheckEmptySlotSkill(orb_inf->skill)) {
    A::Popup_Error("The same skill already in deck!");
  } else {
    page->Drag_Start_Beads(GetGameObject());
  }
}

void UISlot_BeadsItem::OnClick_PopupOrbInf() {
  auto* p = dynamic_cast<PanelPopup_OrbInf*>(QV_PopupSys::OpenPopup("PanelPopup_OrbInf"));
  if (p) p->Update_OrbHave(orb_inf.get());
}

bool UISlot_BeadsItem::Eq_BeadsDeck(QV_GameObject* item) {
  UISlot_BeadsItem* dragged = item ? item->GetComponent<UISlot_BeadsItem>() : nullptr;
  orb_temp = dragged ? dragged->orb_inf : nullptr;
  UIDeck_Beads* strip = StripOf(*this);
  // Working on a copy leaves the account's deck untouched until the service accepts the change, so
  // a refusal needs no undo.
  std::unique_ptr<user_deck_tbl> copy = strip ? A::user_inf_login.Find_Deck_Copy(strip->select_deck) : nullptr;
  deck_temp = std::move(copy);
  if (!orb_temp || !deck_temp) {
    QV_Log::Error("Eq_BeadsDeck : no orb or no deck");
    return false;
  }
  if (deck_temp->Check_OrbID(orb_temp->id)) return false;
  deck_temp->Set_Orb(deckSlot_idx, orb_temp);
  const std::string url = A::Url("deck/" + QV_HttpRequest::Escape(deck_temp->id));
  QV_Log::Info("url : " + url);
  auto req = QV_HttpRequest::Make(QV_HttpMethod::PATCH, url,
                                  [self = QV_Handle<UISlot_BeadsItem>(this)](QV_HttpRequest* r, QV_HttpResponse* resp) {
                                    if (UISlot_BeadsItem* s = self.Get()) {
                                      s->OnHttp_DeckPatch(r, resp);
                                    } else {
                                      // The slot can be destroyed before the reply comes, which is
                                      // why the callback holds a handle. The waiting panel still
                                      // has to be closed and an error reported.
                                      A::Panel_Waiting(false);
                                      A::Default_Error_HTTP(r, resp);
                                    }
                                  });
  A::HttpHeader_Authorization(*req);
  A::user_inf_login.SetHttpArg_Deck(*deck_temp, *req);
  req->Send();
  A::Panel_Waiting(true);
  return true;
}

void UISlot_BeadsItem::OnHttp_DeckPatch(QV_HttpRequest* request, QV_HttpResponse* response) {
  A::Panel_Waiting(false);
  // A refused change leaves the account's deck and this slot as they were.
  if (A::Default_Error_HTTP(request, response) != 1 || !orb_temp || !deck_temp) return;
  QV_Log::Info(response->DataAsText);
  SetBeadsInf(orb_temp);
  // The account takes the new orb before the lobby and the battle page are told to update.
  A::user_inf_login.Set_Deck_Orb(deck_temp->deck_no, orb_temp->id, deckSlot_idx);
  Panel_Lobby::Update_User();
  Panel_Page_Battle::Update_DeckView(deck_temp->deck_no);
}
