#pragma once
// The deck strip of the orb and dragon pages: five slots showing one of the player's decks and
// five page toggles choosing which. It also answers the deck rule that a deck holds no two orbs
// of the same skill. Choosing a page selects that deck on the web service through the battle
// page, which redraws on the reply.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/Web_Inventory.h"
#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Widgets.h"

class QV_GameObject;
class QV_Scene;
class UISlot_BeadsItem;

class UIDeck_Beads : public QV_Component {
 public:
  QV_CALL_TABLE()
  static QV_Handle<UIDeck_Beads> g;  // the strip created last

  std::vector<QV_Handle<UISlot_BeadsItem>> lt_UISlot_BeadsItem;  // index = slot
  std::vector<QV_Handle<QV_Widget_Toggle>> lt_toggle_pageNum;    // index = deck number
  std::vector<QV_CallTarget> func_select;                        // set in the scene, not raised
  std::shared_ptr<Item_have_dragon_tbl> recent_emblem;           // not read
  int32_t select_deck = 0;                                       // the deck number shown
  QV_CLONE(UIDeck_Beads)

  static constexpr int32_t SLOT_COUNT = 5;
  // The skill number that stands for "no skill".
  static constexpr int32_t NO_SKILL = 70;

  void Awake() override;

  // select_deck := p; toggle i is on exactly when i = p, without notification.
  void SelectDeckPage(int32_t deck_page);
  // Selects deck select_deck on the service (through the battle page) and shows it in the strip
  // and on the battle page's toggles. Nothing when the user has no such deck. The dragon is not
  // used.
  void Update_DeckPage_UserBeads(const Item_have_dragon_tbl* dragon = nullptr);
  // The first toggle that is on; 0 when none is.
  int32_t GetDeckPage() const;
  void OnClick_DeckNum(int32_t idx);
  void OnClick_DeckNum_0() { OnClick_DeckNum(0); }
  void OnClick_DeckNum_1() { OnClick_DeckNum(1); }
  void OnClick_DeckNum_2() { OnClick_DeckNum(2); }
  void OnClick_DeckNum_3() { OnClick_DeckNum(3); }
  void OnClick_DeckNum_4() { OnClick_DeckNum(4); }
  // Orbs in the strip whose picture shows no skill image get the skill NO_SKILL.
  void SetEmptySlotSkill();
  // True when an orb of the strip has that skill.
  bool CheckEmptySlotSkill(int32_t skill) const;
  void Update_PropEffVal(const Item_have_dragon_tbl* dragon) { (void)dragon; }
};

// The strip `name` under parent: deck slots "Slot_0".."Slot_4" (each a deck slot with its index,
// see Dress_UISlot_BeadsItem) and, per deck number i, the page toggle "Page_i" and the button
// "BT_DeckNum_i" calling OnClick_DeckNum_i. The toggles have no group, so several strips can
// live in one scene.
UIDeck_Beads* Dress_UIDeck_Beads(QV_Scene& scene, QV_GameObject* parent, const std::string& name = "UIDeck_Beads");
