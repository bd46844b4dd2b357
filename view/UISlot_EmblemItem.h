#pragma once
// One dragon of the lobby's dragon list: a small card with the dragon's texts and picture and a
// large card that opens over its neighbours, with the buttons that show the dragon's
// information and make it the dragon of the selected deck on the web service.
#include <cstdint>
#include <memory>
#include <string>

#include "data/Web_Inventory.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "net/QV_Http.h"
#include "ui/QV_Widget_BaseUISlot.h"
#include "ui/QV_Widget_Depth.h"
#include "ui/UIItemInf.h"

class UISlot_EmblemItem : public QV_Widget_BaseUISlot {
 public:
  QV_CALL_TABLE()
  std::shared_ptr<Item_have_dragon_tbl> inf;  // the dragon shown; none for an empty slot
  QV_Handle<UIEmblemInf> ui_img_emblem;
  QV_Handle<QV_GameObject> go_SmallPlane;  // optional
  QV_Handle<QV_GameObject> go_LargePlane;
  QV_Handle<QV_Widget_Depth> qV_Widget_Depth;
  QV_CLONE(UISlot_EmblemItem)

  // The base set-up, the widgets' depths recorded once and restored, the record shown when it
  // is a dragon (else an empty slot), and the large card counted as closed.
  void OnInit_UISlot(const UISlot_Record& record, int32_t index, QV_GameObject* recv, const std::string& func,
                     const QV_CallArg& arg) override;
  // The view shows d (an empty record for none) and d becomes the slot's dragon.
  void SetEmblemInf(std::shared_ptr<Item_have_dragon_tbl> d);
  // Keeps whether the large card is shown now.
  void Recent_recent_active_Large();
  // Opening raises the slot's depths over its neighbours, closing restores them; the small
  // card shows exactly while the large one does not.
  void ShowLargePlane(bool b);
  void Depth_RollBack();
  bool LargeShown() const;

  // The touched card toggles and every other card closes.
  void OnClick_Body();
  // Sends the selected deck with this dragon; the account changes when the service accepts it.
  // Nothing without a deck or without a dragon in the slot.
  void OnClick_Use();
  void OnClick_EmblemInf();
  void OnClick_Upgrade() {}
  void OnHttp_DeckPatch(QV_HttpRequest* request, QV_HttpResponse* response);

 protected:
  const Item_have_dragon_tbl* GetSort_DragonInf() const override { return inf.get(); }

 private:
  bool recent_active_Large = false;
  std::shared_ptr<user_deck_tbl> deck_temp;          // the deck being changed
  std::shared_ptr<Item_have_dragon_tbl> dragon_temp;  // the dragon going into it
};
