#pragma once
// The orb slot of the orb list and of the deck strips, and its drag behaviour. A list slot shows
// an owned orb with its small and large cards; its "use" button lifts the orb so that it can be
// dropped on a deck slot, and the drop sends the changed deck to the web service. A deck slot
// shows the deck's orb with the bonus it gets from the deck's dragon.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "data/Local_Inventory_Items.h"
#include "data/Web_Inventory.h"
#include "engine/QV_Handle.h"
#include "engine/QV_WidgetLists.h"
#include "engine/QV_Widgets.h"
#include "net/QV_Http.h"
#include "ui/QV_BattleWidgets.h"
#include "ui/QV_Widget_BaseUISlot.h"
#include "ui/UIItemInf.h"

class QV_Scene;

// The slot's drag: the toolkit's drag-and-drop item that ends on a deck slot or snaps back.
class Drag_Beads_Use : public QV_Widget_DragDropItem {
 public:
  QV_CLONE(Drag_Beads_Use)

 protected:
  // The slot is in drag mode and drawn 20 above its depths.
  void OnDragDropStart() override;
  // On a deck slot: the drag ends, the deck slot takes the orb and the page stops the drag. On
  // anything else the item goes back to local zero and the drag state stays.
  void OnDragDropRelease(QV_GameObject* surface) override;
};

// The list's grid; nothing of its own.
class CustomUIGrid : public QV_Widget_Grid {
 public:
  QV_CLONE(CustomUIGrid)
};

class UISlot_BeadsItem : public QV_Widget_BaseUISlot {
 public:
  QV_CALL_TABLE()
  bool item_or_deckSlot = false;  // true on a deck slot
  int32_t deckSlot_idx = 0;       // 0..4 on a deck slot
  std::shared_ptr<Item_have_orb_tbl> orb_inf;  // the orb shown; none when empty
  QV_Handle<QV_GameObject> go_inf_group;        // optional
  QV_Handle<QV_GameObject> go_SmollPlane;       // optional
  QV_Handle<QV_GameObject> go_LargePlane;
  QV_Handle<QV_Transform> tr_aniImage;          // set in the scene, not used
  QV_Handle<QV_Widget_Sprite> spr_beads;        // placeholder of an empty slot
  QV_Handle<Drag_Beads_Use> drag_Beads_Use;     // optional
  QV_Handle<SpriteOrb_Widget> orb_spr;          // optional
  QV_Handle<QV_Widget_Label> lb_Upgrade_Level;  // set in the scene, not written
  QV_Handle<QV_Widget_Slider> gage_exp;         // set in the scene, not written
  QV_Handle<QV_Widget_Label> lb_gage_exp;       // set in the scene, not written
  QV_Handle<QV_Widget_Sprite> spr_buff_by_emblem_arrow;
  QV_Handle<QV_Widget_Label> lb_emblem_buff_val;
  QV_Handle<UIOrbInf> uiOrbInf;  // optional
  // Each widget's depth (by widget id) as it was when the orb was set.
  std::map<QV_ObjectId, int> dic_width_depth;
  float scl_upgrade_select = 1.2f;  // not used
  bool cur_upgrade_selected_self = false;
  bool cur_upgrade_selected_mater = false;
  bool drag_mode = false;
  QV_CLONE(UISlot_BeadsItem)

  // Large-card depth raise, and the raise while dragged.
  static constexpr int LARGE_DEPTH_ADD = 40;
  static constexpr int DRAG_DEPTH_ADD = 20;

  // List fill: the base's click call, selections and drag mode cleared, the record's orb shown.
  void OnInit_UISlot(const UISlot_Record& record, int32_t index, QV_GameObject* recv, const std::string& func,
                     const QV_CallArg& arg) override;
  // A given orb becomes orb_inf (none keeps it); then the slot shows orb_inf or its empty look.
  void SetBeadsInf(std::shared_ptr<Item_have_orb_tbl> orb);
  void Clean_BeadsInf() { orb_inf.reset(); }
  void Update_ViewInf();
  void OrbType_Buff_Ready();
  // The dragon bonus v in percent: an up arrow above 0, down below (the value shown positive),
  // none at 0; the value label always shows it with "%".
  void OrbType_Buff(int32_t v);
  void Depth_Add(int n);
  void Depth_RollBack();
  void Scl_RollBack();
  void ShowLargePlane(bool b);
  void Recent_recent_active_Large();
  void BackUp_Sibling();
  void Set_recent_Sibling();
  void Ready_DragStart();
  void DragEnd();
  void DragMode(bool b) { drag_mode = b; }
  void OnClick_Body();
  void OnClick_Use();
  void OnClick_PopupOrbInf();
  // On a deck slot: the dragged slot's orb goes into this slot of a copy of the strip's deck and
  // the copy is sent; false (nothing sent) when the deck already holds that orb.
  bool Eq_BeadsDeck(QV_GameObject* item);
  void OnHttp_DeckPatch(QV_HttpRequest* request, QV_HttpResponse* response);
  // The older local orb records are not shown here.
  void SetBeadsInf(const _BEADS_HAVE_INF& older) { (void)older; }
  void Update_ExpGage() {}
  void OnClick_Upgrade() {}

  bool RecentActiveLarge() const { return recent_active_Large; }
  int RecentSibling() const { return recent_Sibling; }

 protected:
  const Item_have_orb_tbl* GetSort_OrbInf() const override { return orb_inf.get(); }
  const Item_have_orb_tbl* GetSort_OrbViewInf() const override;

 private:
  bool recent_active_Large = false;
  int recent_Sibling = 0;
  std::shared_ptr<user_deck_tbl> deck_temp;
  std::shared_ptr<Item_have_orb_tbl> orb_temp;
};

// The slot `name` under parent: event trigger and collider on the slot; the small card
// "SmollPlane" with the orb picture "SpriteOrb" and the text group "InfGroup" (orb view
// "UIOrbInf"); the hidden large card "LargePlane" with the buttons "BT_Use" and
// "BT_PopupOrbInf"; the placeholder "spr_beads"; the bonus arrow "spr_buff" and value
// "lb_buff"; the body button "BT_Body" and the drag behaviour on the slot (disabled). A deck
// slot (deck_slot) has no large card, a touch area for drops and its index.
UISlot_BeadsItem* Dress_UISlot_BeadsItem(QV_Scene& scene, QV_GameObject* parent, const std::string& name,
                                         bool deck_slot, int32_t deck_idx = 0);
