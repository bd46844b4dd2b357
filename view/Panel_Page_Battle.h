#pragma once
// The lobby's battle page: the selected deck's five orbs with the bonus each gets from the
// deck's dragon, the dragon's figure, five deck toggles that select a deck on the web service and
// two arrows that swap the deck's dragon for the previous or next owned one. Every change goes to
// the service first; the account and the view change in the reply handlers, after the reply
// check passed. A refused change puts the toggles and slots back on the deck still selected.
#include <cstdint>
#include <memory>
#include <vector>

#include "data/Web_Inventory.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Widgets.h"
#include "net/QV_Http.h"
#include "ui/QV_PopupSys.h"

class UISlot_BeadsItem;

class Panel_Page_Battle : public QV_PopupObj {
 public:
  QV_CALL_TABLE()
  static QV_Handle<Panel_Page_Battle> g;

  QV_Handle<QV_GameObject> go_Dragon_Pos;                        // parent of the dragon figure
  std::vector<QV_Handle<UISlot_BeadsItem>> lt_UISlot_BeadsItem;  // index = slot
  // Index = deck number; each toggle's object is named by its index ("0".."4").
  std::vector<QV_Handle<QV_Widget_Toggle>> lt_deck_num;
  std::vector<QV_Handle<QV_GameObject>> lt_emblem;  // set in the scene, not read
  int32_t cur_decks = 0, cur_emblem = 0;            // set in the scene, not read
  // Its name is the template name of the older local dragon that NetSend_EqEmblem equips.
  QV_Handle<QV_GameObject> go_cur_emblem;
  QV_CLONE(Panel_Page_Battle)

  void Awake() override;

  // First open only: the toggle of the current deck goes on, without notification.
  void OnOpen_Start() override;
  // Shows deck idx; with send_net it is selected on the service first and shown on the reply.
  // Nothing when the user has no such deck.
  void SetDecks(int32_t idx, bool send_net);
  // Slot i shows the deck's orb i (skill linked) with its bonus against `dragon`, or against the
  // deck's dragon when none is given.
  static void SetDeckOrb(const user_deck_tbl& deck, const std::vector<QV_Handle<UISlot_BeadsItem>>& slots,
                         const Item_have_dragon_tbl* dragon);
  // The figure of `dragon` under go_Dragon_Pos, after its children are gone.
  void SelViewEmblem(const Item_have_dragon_tbl* dragon);
  void OnHttp_DeckSelect(QV_HttpRequest* request, QV_HttpResponse* response);
  // Redraws after another page changed deck cur_idx, when it is the selected deck.
  static void Update_DeckView(int32_t cur_idx);
  // Bound to each toggle's change, with the toggle's object.
  void OnClick_DeckNum_OBJ(QV_GameObject* go);
  // The deck's dragon steps `add` places through the owned dragons (wrapping); sent first.
  void OnClick_Emblem_Arrow(int32_t add);
  void OnClick_Emblem_Arrow_Left() { OnClick_Emblem_Arrow(-1); }
  void OnClick_Emblem_Arrow_Right() { OnClick_Emblem_Arrow(1); }
  void OnHttp_DeckPatch(QV_HttpRequest* request, QV_HttpResponse* response);
  // The older local dragon records: equips the one named by go_cur_emblem.
  void NetSend_EqEmblem();
  void OnClick_DeckNum(int32_t idx) { (void)idx; }
  void Emblem_Orb_Link_Eff() {}

  // The toggles and this page's slots back on the selected deck (no notification), and every
  // deck strip's page with them: what a refused change leaves on screen.
  void Restore_SelectedDeckView();

 private:
  std::shared_ptr<user_deck_tbl> deck_temp;
  std::shared_ptr<Item_have_dragon_tbl> dragon_temp;
  bool opened = false;
  bool send_net_click_DeckNum = false;
};

// The page "Panel_Page_Battle" under the popup system: the dragon position "Dragon_Pos", the
// deck slots "Slot_0".."Slot_4", the deck toggles "Deck/0".."Deck/4" (one group), the arrows
// "BT_Emblem_Arrow_Left" and "BT_Emblem_Arrow_Right" and the emblem "cur_emblem".
Panel_Page_Battle* Dress_Panel_Page_Battle(QV_PopupSys* sys);
