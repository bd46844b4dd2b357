/*
 * Turns the choices in four drop-down lists into static sort and filter fields on the slot class,
 * then refills the dragon grid. The fill call is given no sort arguments, so a handler must write
 * those fields before it calls Update_List. Opening the page sets the four choice fields first and
 * fills the grid once, then brings the deck strip and the deck's dragon card up to date. Because
 * the fields are static, all slots share one choice.
 */
#include "view/Panel_Page_Emblem.h"

#include <algorithm>

#include "engine/QV_GameObject.h"
#include "engine/QV_Localization.h"
#include "engine/QV_Log.h"
#include "net/MarbixSF_Account.h"
#include "ui/QV_Widget_BaseUISlot.h"
#include "view/UIDeck_Beads.h"
#include "view/UISlot_EmblemItem.h"

namespace {

using A = MarbixSF_Account;
using Slot = QV_Widget_BaseUISlot;

// The entry's place among the list's items, or -1.
int32_t EntryIndex(const std::string& text, const QV_Widget_PopupList* list) {
  if (!list) return -1;
  auto it = std::find(list->items.begin(), list->items.end(), text);
  return it == list->items.end() ? -1 : static_cast<int32_t>(it - list->items.begin());
}

// Returns a reference, so the fallback is a static string that outlives the call. The reference
// into a list holds only while its items are left unchanged.
const std::string& FirstEntry(const QV_Widget_PopupList* list) {
  static const std::string none;
  return list && !list->items.empty() ? list->items.front() : none;
}

}  // namespace

QV_Handle<Panel_Page_Emblem> Panel_Page_Emblem::g;

// The drop-downs reach their handlers through these strings, so a renamed handler must also be
// renamed where the lists are built.
const QV_CallTable& Panel_Page_Emblem::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_PopupObj::CallTable())
                                    .Method("SetSortingGrowth", &Panel_Page_Emblem::SetSortingGrowth)
                                    .Method("SetSortingLevel", &Panel_Page_Emblem::SetSortingLevel)
                                    .Method("SetSortingElement", &Panel_Page_Emblem::SetSortingElement)
                                    .Method("SetSortingRarity", &Panel_Page_Emblem::SetSortingRarity)
                                    .Method("Update_List", &Panel_Page_Emblem::Update_List)
                                    .Method("HideLargePlane", &Panel_Page_Emblem::HideLargePlane)
                                    .Method("UpdateEqEmblem", &Panel_Page_Emblem::UpdateEqEmblem);
  return t;
}

void Panel_Page_Emblem::Awake() { g = this; }

void Panel_Page_Emblem::OnOpen_Start() {
  // The lists show the first entries the filters are set from.
  for (QV_Widget_PopupList* l : {elementList.Get(), levelList.Get(), growthList.Get(), rarityList.Get()})
    if (l && !l->items.empty()) l->Set(l->items.front(), false);
  // The choices are computed from the entry texts, the same way the handlers do it, so opening the
  // page and picking entry 0 by hand give the same values.
  Slot::marbixElement = static_cast<_SF_ORB_PROP_TYPE>(SetElementToEnum(FirstEntry(elementList.Get())));
  Slot::marbixLevel = SetHighOrLow(FirstEntry(levelList.Get()), levelList.Get());
  Slot::marbixGrowth = SetHighOrLow(FirstEntry(growthList.Get()), growthList.Get());
  Slot::marbixRarity = SetHighOrLow(FirstEntry(rarityList.Get()), rarityList.Get());
  Update_List();
  // The page is selected before the beads are drawn.
  if (UIDeck_Beads* strip = deckSlot.Get()) {
    strip->SelectDeckPage(A::user_inf_login.GetDeck_Index());
    strip->Update_DeckPage_UserBeads();
  }
  HideLargePlane();
  UpdateEqEmblem();
}

// The result doubles as the element's enum value, so the list must keep its entries in enum order
// after the caption. Entry 2 gives 2; the caption at 0 and an unknown text at -1 both give MAX.
int32_t Panel_Page_Emblem::SetElementToEnum(const std::string& text) const {
  constexpr int32_t all = static_cast<int32_t>(_SF_ORB_PROP_TYPE::MAX);
  const int32_t i = EntryIndex(text, elementList.Get());
  // Entries past the last element stand for no element either.
  return i <= 0 || i >= all ? all : i;
}

// With the entries "Level", "High", "Low", the text "Low" gives 2 and "High" gives 1. An unknown
// text or a null list gives -1, which is raised to 0, the default direction.
int32_t Panel_Page_Emblem::SetHighOrLow(const std::string& text, const QV_Widget_PopupList* list) {
  return std::max(EntryIndex(text, list), 0);
}

void Panel_Page_Emblem::Update_List() {
  Slot::ListGrid_UISlot(grid_ItemList.Get(), A::user_inf_login.GetDragon_List(0), GetGameObject(), "",
                        scrv_ItemList.Get());
}

void Panel_Page_Emblem::HideLargePlane() {
  QV_Widget_Grid* grid = grid_ItemList.Get();
  if (!grid) return;
  // The open state is noted before the card is closed; in the other order it would be noted as
  // closed for each slot.
  for (UISlot_EmblemItem* s : grid->GetGameObject()->GetComponentsInChildren<UISlot_EmblemItem>(false)) {
    s->Recent_recent_active_Large();
    s->ShowLargePlane(false);
    s->Depth_RollBack();
  }
}

// Without a current deck the card keeps what it last showed.
void Panel_Page_Emblem::UpdateEqEmblem() {
  const user_deck_tbl* deck = A::user_inf_login.Find_Deck_Cur();
  if (!deck) return;
  if (UIEmblemInf* v = uiEmblemInf.Get()) v->Update_DragonHave(deck->dragon_slot.get());
}

// The text serves both as the localisation key and as the value searched for in the list, so the
// handlers depend on getting the untranslated term back.
std::string Panel_Page_Emblem::Localize_Self(const QV_CallArgs& args) {
  QV_GameObject* go = QV_ArgObj<QV_GameObject>(args, 0);
  auto* lb = go ? go->GetComponent<QV_Widget_Label>() : nullptr;
  if (!lb) {
    QV_Log::Error("Panel_Page_Emblem : a sort list without its label");
    return "";
  }
  // The chosen entry, read before its translation may replace the shown text.
  std::string text = lb->text;
  if (auto* loc = go->GetComponent<QV_Widget_Localize>()) loc->SetKey(text);
  return text;
}

void Panel_Page_Emblem::SetSortingGrowth(const QV_CallArgs& args) {
  Slot::marbixSortType = MarbixSortType::Growth;
  Slot::marbixGrowth = SetHighOrLow(Localize_Self(args), growthList.Get());
  Update_List();
}

void Panel_Page_Emblem::SetSortingLevel(const QV_CallArgs& args) {
  Slot::marbixSortType = MarbixSortType::Level;
  Slot::marbixLevel = SetHighOrLow(Localize_Self(args), levelList.Get());
  Update_List();
}

void Panel_Page_Emblem::SetSortingElement(const QV_CallArgs& args) {
  Slot::marbixSortType = MarbixSortType::Element;
  Slot::marbixElement = static_cast<_SF_ORB_PROP_TYPE>(SetElementToEnum(Localize_Self(args)));
  Update_List();
}

void Panel_Page_Emblem::SetSortingRarity(const QV_CallArgs& args) {
  Slot::marbixSortType = MarbixSortType::Rarity;
  Slot::marbixRarity = SetHighOrLow(Localize_Self(args), rarityList.Get());
  Update_List();
}

// Only a raw pointer is handed on; the caller's shared pointer keeps the dragon alive during the
// call.
void Panel_Page_Emblem::OnClick_Emblem(const std::shared_ptr<Item_have_dragon_tbl>& d) {
  if (UIDeck_Beads* strip = deckSlot.Get()) strip->Update_DeckPage_UserBeads(d.get());
}
