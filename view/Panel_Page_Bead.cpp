/*
 * Fills the orb page's grid through the filters, moves an orb between the grid and the drag layer,
 * and plays the switch of the top area. The filters and the sort type are static fields of
 * QV_Widget_BaseUISlot: a drop-down handler writes them, then Update_ListItem builds the list
 * again. A lift starts in Drag_Start_Beads and must end in Drag_Stop_Beads, which puts back what
 * the first one moved or hid. Both top-area transitions share is_playAni_slotTop as a lock, which
 * CO_SlotTopTimer releases.
 */
#include "view/Panel_Page_Bead.h"

#include <algorithm>
#include <any>

#include "engine/QV_GameObject.h"
#include "engine/QV_Localization.h"
#include "engine/QV_Log.h"
#include "net/MarbixSF_Account.h"
#include "toolkit/QV_Engine.h"

using A = MarbixSF_Account;
using Slot = QV_Widget_BaseUISlot;

QV_Handle<Panel_Page_Bead> Panel_Page_Bead::g;

namespace {

template <class W>
void SetActive(const QV_Handle<W>& h, bool b) {
  if (W* w = h.Get()) w->GetGameObject()->SetActive(b);
}

// Index of the text among the list's entries, or -1.
int32_t EntryIndex(const QV_Widget_PopupList* list, const std::string& s) {
  if (!list) return -1;
  auto it = std::find(list->items.begin(), list->items.end(), s);
  return it == list->items.end() ? -1 : static_cast<int32_t>(it - list->items.begin());
}

// With no list or no entries, the lookup that follows finds nothing and gives that filter's
// default value.
std::string FirstEntry(const QV_Handle<QV_Widget_PopupList>& h) {
  const QV_Widget_PopupList* l = h.Get();
  return l && !l->items.empty() ? l->items.front() : std::string();
}

// Handlers of the drop-downs take the drop-down's label object.
template <void (Panel_Page_Bead::*M)(QV_GameObject*)>
void LabelCall(QV_Callable& o, const QV_CallArgs& a) {
  (static_cast<Panel_Page_Bead&>(o).*M)(QV_ArgObj<QV_GameObject>(a, 0));
}

}  // namespace

const QV_CallTable& Panel_Page_Bead::CallTable() {
  using P = Panel_Page_Bead;
  // The names are what the page's builder binds as callbacks, so a renamed entry has to change
  // there too. The four drop-down handlers go through LabelCall because they need the call's first
  // argument.
  static const QV_CallTable t = QV_CallTable(&QV_PopupObj::CallTable())
                                    .Add("SetSortingGrade", &LabelCall<&P::SetSortingGrade>)
                                    .Add("SetSortingLevel", &LabelCall<&P::SetSortingLevel>)
                                    .Add("SetSortingPotential", &LabelCall<&P::SetSortingPotential>)
                                    .Add("SetElement", &LabelCall<&P::SetElement>)
                                    .Method("OnClick_CancelDrag", &P::OnClick_CancelDrag)
                                    .Method("Drag_Stop_Beads", &P::Drag_Stop_Beads)
                                    .Method("Ani_SlotTop_Idle", &P::Ani_SlotTop_Idle);
  return t;
}

void Panel_Page_Bead::Awake() { g = this; }

void Panel_Page_Bead::OnOpen_Start() {
  // The upgrade panel reaches this page only through its three hooks.
  if (UIOrbUpgradeLevel* up = uiOrbUpgradeLevel.Get()) {
    // The hooks keep a handle and look the page up on each call. Once the handle is empty, the two
    // questions answer false and the hiding does nothing.
    const QV_Handle<Panel_Page_Bead> self(this);
    up->panel_Page_Bead.Check_PlayAni_slotTop = [self] {
      Panel_Page_Bead* p = self.Get();
      return p && p->Check_PlayAni_slotTop();
    };
    up->panel_Page_Bead.HideBeadsLargePlane = [self](bool ext) {
      if (Panel_Page_Bead* p = self.Get()) p->HideBeadsLargePlane(ext);
    };
    up->panel_Page_Bead.Ani_SlotTop_TO_NORMAL = [self] {
      Panel_Page_Bead* p = self.Get();
      return p && p->Ani_SlotTop_TO_NORMAL();
    };
  }
  popupLists = {gradeList, elementList, levelList, potentialList};
  // These fields are static and keep the values of an earlier visit, so they are set again before
  // Update_ListItem fills the list.
  Slot::orbElement = static_cast<_SF_ORB_PROP_TYPE>(SetElementToEnum(FirstEntry(elementList)));
  Slot::orbGrade = SetGradeToInt(FirstEntry(gradeList));
  Slot::orbLevel = SetLevelOrPotential(FirstEntry(levelList), levelList.Get());
  Slot::orbPotential = SetLevelOrPotential(FirstEntry(potentialList), potentialList.Get());
  Update_ListItem();
  if (UIDeck_Beads* strip = deckSlot.Get()) {
    strip->SelectDeckPage(A::user_inf_login.GetDeck_Index());
    strip->Update_DeckPage_UserBeads();
  }
  HideBeadsLargePlane(false);
  mode_Upgrade = false;
  Ani_SlotTop_Idle();
}

int32_t Panel_Page_Bead::SetElementToEnum(const std::string& s) const {
  const int32_t i = EntryIndex(elementList.Get(), s);
  // An element's value is its place in the list: "Water" is entry 2 and gives 2. Entry 0 and the
  // -1 of an unknown text both become ELEMENT_ALL.
  return i <= 0 ? ELEMENT_ALL : i;
}

int32_t Panel_Page_Bead::SetGradeToInt(const std::string& s) const {
  const int32_t i = EntryIndex(gradeList.Get(), s);
  // The list runs from the highest grade down, the values run up: "S" at entry 1 gives 4, "D" at
  // entry 5 gives 0. Entry 0 and -1 fall outside the range and give GRADE_ALL.
  return i >= 1 && i <= 5 ? 5 - i : GRADE_ALL;
}

int32_t Panel_Page_Bead::SetLevelOrPotential(const std::string& s, const QV_Widget_PopupList* list) {
  // The -1 of an unknown text is raised to 0, the value of the heading entry; "Level High" gives 1
  // and "Level Low" gives 2.
  return std::max(EntryIndex(list, s), 0);
}

void Panel_Page_Bead::Update_ListItem() {
  Slot::ListGrid_UISlot(grid_ItemList.Get(), A::user_inf_login.GetOrb_List(0), GetGameObject(), "",
                        scrv_ItemList.Get());
}

void Panel_Page_Bead::Sorting(OrbSortType type, int32_t* filter, int32_t value) {
  // The drop-down used last decides the sort type, while the filter values written by the other
  // three stay in force.
  Slot::orbSortType = type;
  if (filter) *filter = value;
  Update_ListItem();
}

namespace {

// The label's text, after its localisation term became that text.
std::string LabelText(QV_GameObject* label) {
  QV_Widget_Label* lb = label ? label->GetComponent<QV_Widget_Label>() : nullptr;
  if (!lb) {
    QV_Log::Error("Panel_Page_Bead : a drop-down without its label");
    return "";
  }
  const std::string text = lb->text;
  if (auto* loc = label->GetComponent<QV_Widget_Localize>()) loc->key = text;
  return text;
}

}  // namespace

void Panel_Page_Bead::SetSortingGrade(QV_GameObject* label) {
  Sorting(OrbSortType::Grade, &Slot::orbGrade, SetGradeToInt(LabelText(label)));
}

void Panel_Page_Bead::SetSortingLevel(QV_GameObject* label) {
  Sorting(OrbSortType::Level, &Slot::orbLevel, SetLevelOrPotential(LabelText(label), levelList.Get()));
}

void Panel_Page_Bead::SetSortingPotential(QV_GameObject* label) {
  Sorting(OrbSortType::Potential, &Slot::orbPotential,
          SetLevelOrPotential(LabelText(label), potentialList.Get()));
}

void Panel_Page_Bead::SetElement(QV_GameObject* label) {
  // This field has an enum type and can't be passed as Sorting's int32_t pointer. It is written
  // first because Sorting refills the list at once.
  Slot::orbElement = static_cast<_SF_ORB_PROP_TYPE>(SetElementToEnum(LabelText(label)));
  Sorting(OrbSortType::Element, nullptr, 0);
}

void Panel_Page_Bead::HideBeadsLargePlane(bool upgrade_self_ext) {
  QV_Widget_Grid* grid = grid_ItemList.Get();
  if (!grid) return;
  for (UISlot_BeadsItem* s : grid->GetGameObject()->GetComponentsInChildren<UISlot_BeadsItem>(false)) {
    if (upgrade_self_ext && s->cur_upgrade_selected_self) continue;
    s->Recent_recent_active_Large();
    s->ShowLargePlane(false);
    s->Depth_RollBack();
    s->Scl_RollBack();
  }
}

void Panel_Page_Bead::Drag_Start_Beads(QV_GameObject* item) {
  UISlot_BeadsItem* slot = item ? item->GetComponent<UISlot_BeadsItem>() : nullptr;
  if (!slot) {
    QV_Log::Error("Drag_Start_Beads : not an orb slot");
    return;
  }
  // The place among the siblings has to be saved before the slot is moved; Drag_Stop_Beads calls
  // Set_recent_Sibling once the slot is back at the grid.
  slot->BackUp_Sibling();
  tr_select_BeadsItem = item->GetTransform();
  QV_Engine::SetEqTrans(item->GetTransform(), nullptr, tr_DragStartPos.Get());
  QV_Widget_Panel* drag = panel_drag.Get();
  if (UIDeck_Beads* strip = deckSlot.Get(); strip && drag) strip->GetTransform()->SetParent(drag->GetTransform());
  SetActive(panel_drag, true);
  SetActive(grid_ItemList, false);
  for (const auto& l : popupLists) SetActive(l, false);
  // Set before Ready_DragStart, so IsDragging already answers true while the slot's own start code
  // runs.
  dragging = true;
  slot->Ready_DragStart();
}

void Panel_Page_Bead::Drag_Stop_Beads() {
  if (UIDeck_Beads* strip = deckSlot.Get()) {
    strip->GetTransform()->SetParent(GetTransform());
    strip->GetGameObject()->SetActive(false);
    strip->GetGameObject()->SetActive(true);
  }
  QV_Widget_Grid* grid = grid_ItemList.Get();
  // With no orb lifted this step is skipped, and the rest still brings the page back to its normal
  // view.
  if (QV_Transform* t = tr_select_BeadsItem.Get(); t && grid) {
    QV_Engine::SetEqTrans(t, nullptr, grid->GetTransform());
    if (auto* slot = t->GetGameObject()->GetComponent<UISlot_BeadsItem>()) slot->Set_recent_Sibling();
    t->GetGameObject()->SetActive(false);
    t->GetGameObject()->SetActive(true);
  }
  // Forgetting the slot makes a further OnClick_CancelDrag return at once.
  tr_select_BeadsItem = nullptr;
  dragging = false;
  if (grid) grid->Reposition();
  SetActive(panel_drag, false);
  SetActive(grid_ItemList, true);
  for (const auto& l : popupLists) SetActive(l, true);
  if (UIDeck_Beads* strip = deckSlot.Get()) strip->Update_DeckPage_UserBeads();
  // Comes after the grid is switched on again, because only active slots are collected for
  // closing.
  HideBeadsLargePlane(false);
}

void Panel_Page_Bead::OnClick_CancelDrag() {
  QV_Transform* t = tr_select_BeadsItem.Get();
  if (!t) return;
  // The slot ends its own drag while it is still recorded as lifted; Drag_Stop_Beads then clears
  // that record.
  if (auto* slot = t->GetGameObject()->GetComponent<UISlot_BeadsItem>()) slot->DragEnd();
  Drag_Stop_Beads();
}

void Panel_Page_Bead::OnSetDeck(QV_HttpRequest* request, QV_HttpResponse* response) {
  A::Panel_Waiting(false);
  A::Default_Error_HTTP(request, response);
}

void Panel_Page_Bead::Ani_SlotTop_Idle() {
  if (QV_Animator* a = anit_slotTop.Get()) a->Play("Idle");
  is_playAni_slotTop = false;
}

bool Panel_Page_Bead::Ani_SlotTop_TO_UPGRADE() {
  // False means that a transition is still running and nothing was changed. The mode changes as
  // soon as a transition starts, not when it ends.
  if (is_playAni_slotTop) return false;
  QV_Engine::AnimatorPlay_TotalTimeSpeed(anit_slotTop.Get(), ani_slotTop_TO_Upgrade, "TO_UPGRADE", "speed",
                                         aniTime_slotTop);
  is_playAni_slotTop = true;
  mode_Upgrade = true;
  // The upgrade starts from its own orb's experience and level.
  if (UIOrbUpgradeLevel* up = uiOrbUpgradeLevel.Get()) {
    // The gauge is given the pointer, not a copy of the orb, so it relies on the panel's record
    // staying in place. Without an orb it starts from experience 0 and level 0 with a null
    // pointer.
    const _BEADS_HAVE_INF* self = up->have_inf_self ? &*up->have_inf_self : nullptr;
    up->gageCalc.Init(self ? self->exp : 0, self ? self->Upgrade_level : 0, std::any(self));
  }
  // If the timer can't start, nothing else would release the lock after this call, so it is
  // released here. The result is still true, since the mode has changed.
  if (!StartRoutine(CO_SlotTopTimer(), "CO_SlotTopTimer")) is_playAni_slotTop = false;
  return true;
}

bool Panel_Page_Bead::Ani_SlotTop_TO_NORMAL() {
  if (is_playAni_slotTop) return false;
  QV_Engine::AnimatorPlay_TotalTimeSpeed(anit_slotTop.Get(), ani_slotTop_TO_Normal, "TO_NORMAL", "speed",
                                         aniTime_slotTop);
  is_playAni_slotTop = true;
  mode_Upgrade = false;
  // Passing false closes the card of the upgrade's own orb as well.
  HideBeadsLargePlane(false);
  if (!StartRoutine(CO_SlotTopTimer(), "CO_SlotTopTimer")) is_playAni_slotTop = false;
  return true;
}

QV_Routine Panel_Page_Bead::CO_SlotTopTimer() {
  // Waits the same aniTime_slotTop that was given to the animator, so the lock lasts as long as
  // the transition.
  co_await QV_Wait::Seconds(aniTime_slotTop);
  is_playAni_slotTop = false;
}
