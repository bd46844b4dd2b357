#pragma once
// The lobby's dragon page (page 1): every owned dragon in a scrolling list, filtered by element
// and ordered by level, growth, rarity or element through four drop-down lists, above the deck
// strip and a card of the selected deck's dragon.
#include <cstdint>
#include <memory>
#include <string>

#include "data/Web_Inventory.h"
#include "engine/QV_Handle.h"
#include "engine/QV_WidgetLists.h"
#include "ui/QV_PopupSys.h"
#include "ui/UIItemInf.h"

class UIDeck_Beads;

class Panel_Page_Emblem : public QV_PopupObj {
 public:
  QV_CALL_TABLE()
  static QV_Handle<Panel_Page_Emblem> g;

  QV_Handle<UIEmblemInf> uiEmblemInf;  // the selected deck's dragon
  QV_Handle<QV_Widget_ScrollView> scrv_ItemList;
  QV_Handle<QV_Widget_Grid> grid_ItemList;
  QV_Handle<UIDeck_Beads> deckSlot;
  QV_Handle<QV_Widget_PopupList> elementList, levelList, growthList, rarityList;
  QV_CLONE(Panel_Page_Emblem)

  void Awake() override;

  // Every filter back to its list's first entry, the list filled, the strip on the selected
  // deck, every card closed and the deck's dragon shown.
  void OnOpen_Start() override;
  // The element list's first entry and any text not in it: every element (MAX); entry i: element i.
  int32_t SetElementToEnum(const std::string& text) const;
  // The entry's place in the list; 0 for a text not in it.
  static int32_t SetHighOrLow(const std::string& text, const QV_Widget_PopupList* list);
  void Update_List();
  // Every shown slot keeps whether its large card was open, then closes it.
  void HideLargePlane();
  void UpdateEqEmblem();
  // Drop-down handlers; the argument is the list's label object.
  void SetSortingGrowth(const QV_CallArgs& args);
  void SetSortingLevel(const QV_CallArgs& args);
  void SetSortingElement(const QV_CallArgs& args);
  void SetSortingRarity(const QV_CallArgs& args);
  void OnClick_Emblem(const std::shared_ptr<Item_have_dragon_tbl>& d);

 private:
  // The label's term becomes its own text; its text, or "" without a label.
  static std::string Localize_Self(const QV_CallArgs& args);
};

// The hidden page "Panel_Page_Emblem" under the system: the deck's dragon card "UIEmblemInf", the
// deck strip "UIDeck_Beads", the drop-down lists "elementList", "levelList", "growthList" and
// "rarityList" (each showing its value in its localised label "Label"), and the scroll view
// "scrv_ItemList" with the grid "grid_ItemList" holding one slot "UISlot_EmblemItem" (small card
// "go_SmallPlane" with the view "UIEmblemInf", large card "go_LargePlane" with "BT_Use",
// "BT_EmblemInf" and "BT_Upgrade", the card button "BT_Body"). The list clones the slot as the
// dragons need.
Panel_Page_Emblem* Dress_Panel_Page_Emblem(QV_PopupSys* sys);
