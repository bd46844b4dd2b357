// The orb page, the battle page, their orb slots and the deck strip built by code: their
// widgets, names and callbacks.
#include <string>

#include "engine/QV_GameObject.h"
#include "engine/QV_Media.h"
#include "engine/QV_Scene.h"
#include "engine/QV_WidgetLists.h"
#include "engine/QV_Widgets.h"
#include "ui/QV_UI_Dress.h"
#include "ui/QV_Widget_EventTrigger.h"
#include "ui/UIItemInf_Dress.h"
#include "ui/UIUpgradeGauge_Dress.h"
#include "view/Panel_Page_Battle.h"
#include "view/Panel_Page_Bead.h"
#include "view/UIDeck_Beads.h"
#include "view/UISlot_BeadsItem.h"

namespace {

// The battle page's deck toggles are one group; the strips' toggles are set by their strip.
constexpr int DECK_TOGGLE_GROUP = 2;

// The handler is a name from the page's call table, not a function pointer. The order of the items
// carries meaning, because the page turns a chosen text into a filter value by its index.
QV_Widget_PopupList* DropDown(QV_Scene& scene, const std::string& name, QV_GameObject* parent,
                              std::vector<std::string> items, Panel_Page_Bead* page, const std::string& handler) {
  auto* l = Dress_Widget<QV_Widget_PopupList>(scene, name, parent);
  l->items = std::move(items);
  l->textLabel = Dress_LocalizedLabel(scene, "Label", l->GetGameObject());
  l->onChange.push_back(QV_CallTarget::Of(page, handler));
  return l;
}

}  // namespace

// Builds both kinds of slot. A deck slot is fixed at deck_idx and shows an orb only; a list slot
// also gets the large card and the drag component.
UISlot_BeadsItem* Dress_UISlot_BeadsItem(QV_Scene& scene, QV_GameObject* parent, const std::string& name,
                                         bool deck_slot, int32_t deck_idx) {
  QV_GameObject* o = scene.CreateObject(name, parent);
  auto* s = o->AddComponent<UISlot_BeadsItem>();
  s->item_or_deckSlot = deck_slot;
  s->deckSlot_idx = deck_idx;
  s->qv_eventTrigger = o->AddComponent<QV_Widget_EventTrigger>();
  o->AddComponent<QV_BoxCollider>();
  Dress_Widget<QV_Widget_Sprite>(scene, "bg", o);

  QV_GameObject* small = scene.CreateObject("SmollPlane", o);
  s->go_SmollPlane = small;
  QV_GameObject* group = scene.CreateObject("InfGroup", small);
  s->go_inf_group = group;
  UIOrbInf* view = Dress_UIOrbInf(scene, group, "UIOrbInf");
  s->uiOrbInf = view;
  // The slot shares the sprite of its UIOrbInf view rather than having a second one, so both refer
  // to the same widget.
  s->orb_spr = view->orb_spr;
  s->spr_beads = Dress_Widget<QV_Widget_Sprite>(scene, "spr_beads", o);
  s->spr_buff_by_emblem_arrow = Dress_Widget<QV_Widget_Sprite>(scene, "spr_buff", o);
  s->spr_buff_by_emblem_arrow->GetGameObject()->SetActive(false);
  s->lb_emblem_buff_val = Dress_Widget<QV_Widget_Label>(scene, "lb_buff", o);
  s->tr_aniImage = scene.CreateObject("AniImage", o)->GetTransform();
  Dress_Button(scene, "BT_Body", o, s, "OnClick_Body");

  // Deck slots leave go_LargePlane and drag_Beads_Use unset, so code that handles both kinds has
  // to allow for empty handles.
  if (!deck_slot) {
    QV_GameObject* large = scene.CreateObject("LargePlane", o);
    s->go_LargePlane = large;
    Dress_Widget<QV_Widget_Sprite>(scene, "bg", large);
    Dress_Button(scene, "BT_Use", large, s, "OnClick_Use");
    Dress_Button(scene, "BT_PopupOrbInf", large, s, "OnClick_PopupOrbInf");
    // The card starts closed, and the drag component below starts disabled, so a new list slot
    // can't be dragged until something enables it.
    large->SetActive(false);
    auto* drag = o->AddComponent<Drag_Beads_Use>();
    drag->SetEnabled(false);
    s->drag_Beads_Use = drag;
  }
  return s;
}

UIDeck_Beads* Dress_UIDeck_Beads(QV_Scene& scene, QV_GameObject* parent, const std::string& name) {
  QV_GameObject* o = scene.CreateObject(name, parent);
  auto* strip = o->AddComponent<UIDeck_Beads>();
  // One count serves the slots and the deck pages alike, so the strip has as many pages as a deck
  // has orbs. Each button is bound to a handler with the number in its name: changing SLOT_COUNT
  // needs a matching set of OnClick_DeckNum_ handlers.
  for (int i = 0; i < UIDeck_Beads::SLOT_COUNT; ++i) {
    const std::string n = std::to_string(i);
    strip->lt_UISlot_BeadsItem.push_back(Dress_UISlot_BeadsItem(scene, o, "Slot_" + n, true, i));
    strip->lt_toggle_pageNum.push_back(Dress_Widget<QV_Widget_Toggle>(scene, "Page_" + n, o));
    Dress_Button(scene, "BT_DeckNum_" + n, o, strip, "OnClick_DeckNum_" + n);
  }
  return strip;
}

Panel_Page_Battle* Dress_Panel_Page_Battle(QV_PopupSys* sys) {
  QV_Scene& scene = *sys->GetScene();
  auto* page = Dress_Popup<Panel_Page_Battle>(sys, "Panel_Page_Battle");
  QV_GameObject* o = page->GetGameObject();
  page->go_Dragon_Pos = scene.CreateObject("Dragon_Pos", o);
  // Pushed in rising order, because the index in the vector is the slot number used by SetDeckOrb.
  for (int i = 0; i < UIDeck_Beads::SLOT_COUNT; ++i)
    page->lt_UISlot_BeadsItem.push_back(Dress_UISlot_BeadsItem(scene, o, "Slot_" + std::to_string(i), true, i));
  QV_GameObject* decks = scene.CreateObject("Deck", o);
  for (int i = 0; i < UIDeck_Beads::SLOT_COUNT; ++i) {
    // The object's name is the bare deck number, which is how OnClick_DeckNum_OBJ can tell the
    // decks apart from the object it receives. A prefix here would break that.
    auto* t = Dress_Widget<QV_Widget_Toggle>(scene, std::to_string(i), decks);
    t->group = DECK_TOGGLE_GROUP;
    t->onChange.push_back(QV_CallTarget::Of(page, "OnClick_DeckNum_OBJ"));
    page->lt_deck_num.push_back(t);
  }
  Dress_Button(scene, "BT_Emblem_Arrow_Left", o, page, "OnClick_Emblem_Arrow_Left");
  Dress_Button(scene, "BT_Emblem_Arrow_Right", o, page, "OnClick_Emblem_Arrow_Right");
  page->go_cur_emblem = scene.CreateObject("cur_emblem", o);
  return page;
}

// Builds the page's widgets and fills its handles. The list slots are left empty here;
// OnOpen_Start fills them and sets the filters.
Panel_Page_Bead* Dress_Panel_Page_Bead(QV_PopupSys* sys) {
  QV_Scene& scene = *sys->GetScene();
  auto* page = Dress_Popup<Panel_Page_Bead>(sys, "Panel_Page_Bead");
  QV_GameObject* o = page->GetGameObject();

  QV_GameObject* top = scene.CreateObject("SlotTop", o);
  page->anit_slotTop = top->AddComponent<QV_Animator>();
  page->ani_slotTop_TO_Upgrade = {"slotTop_TO_Upgrade", 0.5f};
  page->ani_slotTop_TO_Normal = {"slotTop_TO_Normal", 0.5f};
  page->uiOrbUpgradeLevel = Dress_UIOrbUpgradeLevel(scene, top, "UIOrbUpgradeLevel");
  page->dragGuide = Dress_LocalizedLabel(scene, "dragGuide", top);

  QV_GameObject* scroll = scene.CreateObject("ScrollView", o);
  auto* clip = scroll->AddComponent<QV_Widget_Panel>();
  clip->baseClipRegion = QV_Vec4{0, 0, 1000, 600};
  auto* scrv = scroll->AddComponent<QV_Widget_ScrollView>();
  scrv->movement = QV_Widget_ScrollView::Movement::Vertical;
  page->scrv_ItemList = scrv;
  // The grid lies inside the scroll view's object, which also carries the clipping panel.
  auto* grid = Dress_Widget<CustomUIGrid>(scene, "Grid", scroll);
  grid->maxPerLine = 5;
  page->grid_ItemList = grid;
  // The slot has to be a child of the grid, since HideBeadsLargePlane looks for slots below the
  // grid's object.
  Dress_UISlot_BeadsItem(scene, grid->GetGameObject(), "Slot", false);

  // SetGradeToInt counts on exactly this order, with "All" first and five grades from the highest
  // to the lowest.
  page->gradeList = DropDown(scene, "gradeList", o, {"All", "S", "A", "B", "C", "D"}, page, "SetSortingGrade");
  // The index of an entry is its element value, from "Fire" at 1 to "Normal" at 13. One more entry
  // at the end would get 14, which is already ELEMENT_ALL.
  page->elementList = DropDown(scene, "elementList", o,
                               {"All", "Fire", "Water", "Tree", "Wind", "Ground", "Electric", "Magic", "Poison", "Evil",
                                "Ethereal", "Metal", "Ice", "Normal"},
                               page, "SetElement");
  // The first entry is the heading and stands for value 0, the same value an unknown text gets.
  page->levelList = DropDown(scene, "levelList", o, {"Level", "Level High", "Level Low"}, page, "SetSortingLevel");
  page->potentialList =
      DropDown(scene, "potentialList", o, {"Potential", "Potential High", "Potential Low"}, page, "SetSortingPotential");

  // Starts as a child of the page; a lift moves it to Panel_Drag and the end of the drag brings it
  // back.
  page->deckSlot = Dress_UIDeck_Beads(scene, o, "UIDeck_Beads");

  QV_GameObject* drag = scene.CreateObject("Panel_Drag", o);
  page->panel_drag = drag->AddComponent<QV_Widget_Panel>();
  // The lift point and the cancel button are children of the drag layer, so they appear and vanish
  // with it.
  page->tr_DragStartPos = scene.CreateObject("DragStartPos", drag)->GetTransform();
  Dress_Button(scene, "BT_CancelDrag", drag, page, "OnClick_CancelDrag");
  drag->SetActive(false);
  return page;
}
