/*
 * Shows the player's decks on the battle page and lets the player select another deck or change
 * the deck's dragon. Both changes follow one path: a copy of the deck goes into deck_temp, a
 * request is sent, and only a good reply writes the change to the user record and redraws the
 * slots, the dragon figure and the lobby profile. The reply handlers work from deck_temp and
 * dragon_temp rather than from the reply body, so these must stay unchanged while a request is
 * under way. Showing a deck without selecting it uses the same SetDecks with send_net false.
 */
#include "view/Panel_Page_Battle.h"

#include <string>

#include "data/CSV_Kestrow.h"
#include "data/client/Account_MD.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_Scene.h"
#include "net/MarbixSF_Account.h"
#include "toolkit/QV_Engine.h"
#include "view/Marbix_Link_SFObj_Mono.h"
#include "view/Panel_Lobby.h"
#include "view/UIDeck_Beads.h"
#include "view/UISlot_BeadsItem.h"

using A = MarbixSF_Account;

QV_Handle<Panel_Page_Battle> Panel_Page_Battle::g;

namespace {

// A record counts only with an id: decks start with empty orb and dragon records.
template <class T>
T* WithId(const std::shared_ptr<T>& p) {
  return p && !p->id.empty() ? p.get() : nullptr;
}

}  // namespace

const QV_CallTable& Panel_Page_Battle::CallTable() {
  using P = Panel_Page_Battle;
  static const QV_CallTable t =
      QV_CallTable(&QV_PopupObj::CallTable())
          .Add("OnClick_DeckNum_OBJ",
               [](QV_Callable& o, const QV_CallArgs& a) {
                 // Registered by hand because this handler takes an argument, the clicked toggle's
                 // object, while the others take none.
                 static_cast<P&>(o).OnClick_DeckNum_OBJ(QV_ArgObj<QV_GameObject>(a, 0));
               })
          .Method("OnClick_Emblem_Arrow_Left", &P::OnClick_Emblem_Arrow_Left)
          .Method("OnClick_Emblem_Arrow_Right", &P::OnClick_Emblem_Arrow_Right)
          .Method("NetSend_EqEmblem", &P::NetSend_EqEmblem)
          .Method("Emblem_Orb_Link_Eff", &P::Emblem_Orb_Link_Eff);
  return t;
}

void Panel_Page_Battle::Awake() { g = this; }

void Panel_Page_Battle::OnOpen_Start() {
  // The lobby calls this at each switch to the page; the guard keeps a later visit from setting
  // the deck up again.
  if (opened) return;
  opened = true;
  const int32_t idx = A::user_inf_login.GetDeck_Index();
  if (idx >= 0 && idx < static_cast<int32_t>(lt_deck_num.size()))
    if (QV_Widget_Toggle* t = lt_deck_num[idx].Get()) t->Set(true, false);
  // The first showing of the deck, without a request; every later toggle change selects.
  SetDecks(idx, false);
  send_net_click_DeckNum = true;
}

void Panel_Page_Battle::OnClick_DeckNum_OBJ(QV_GameObject* go) {
  QV_Widget_Toggle* t = go ? go->GetComponent<QV_Widget_Toggle>() : nullptr;
  // Changing decks can report the toggle that goes off as well as the one that goes on; just the
  // latter chooses a deck.
  if (!t || !t->Value()) return;
  int32_t idx = -1;
  try {
    // The object's name is the deck number: "2" selects deck 2. A name without leading digits, or
    // with a number too large for an int, throws and is logged instead of selecting anything.
    idx = std::stoi(go->name);
  } catch (const std::exception&) {
    QV_Log::Error("OnClick_DeckNum_OBJ : not a deck number : " + go->name);
    return;
  }
  SetDecks(idx, send_net_click_DeckNum);
  // The flag holds back the request for one change at most; from the next one on, toggles select
  // on the service.
  send_net_click_DeckNum = true;
}

void Panel_Page_Battle::SetDecks(int32_t idx, bool send_net) {
  A::User_inf_login& u = A::user_inf_login;
  if (u.Check_NullDeck()) return;
  // A copy, so the user record keeps its state while the service has not yet agreed.
  deck_temp = u.Find_Deck_Copy(idx);
  if (!deck_temp) {
    // A toggle of a deck the user record lacks: nothing to show or select.
    QV_Log::Error("SetDecks : no deck " + std::to_string(idx));
    return;
  }
  if (send_net) {
    const std::string url = A::Url("deck/select/" + QV_HttpRequest::Escape(deck_temp->id));
    QV_Log::Info("url : " + url);
    auto req = QV_HttpRequest::Make(QV_HttpMethod::POST, url,
                                    [self = QV_Handle<Panel_Page_Battle>(this)](QV_HttpRequest* r, QV_HttpResponse* resp) {
                                      if (Panel_Page_Battle* p = self.Get()) {
                                        p->OnHttp_DeckSelect(r, resp);
                                      } else {
                                        // If the page is gone when the reply comes, the overlay
                                        // must still be hidden and an error still reported, since
                                        // the page's handler can no longer do it.
                                        A::Panel_Waiting(false);
                                        A::Default_Error_HTTP(r, resp);
                                      }
                                    });
    A::HttpHeader_Authorization(*req);
    req->Send();
    A::Panel_Waiting(true);
    // The old deck stays in view until the reply; the drawing below is for the case without a
    // request.
    return;
  }
  // Shown only: the selection is the service's and changes in the select reply alone.
  SetDeckOrb(*deck_temp, lt_UISlot_BeadsItem, WithId(deck_temp->dragon_slot));
  SelViewEmblem(WithId(deck_temp->dragon_slot));
}

void Panel_Page_Battle::OnHttp_DeckSelect(QV_HttpRequest* request, QV_HttpResponse* response) {
  A::Panel_Waiting(false);
  // The clicked toggle has already moved, so a refused selection has to be turned back visibly.
  if (A::Default_Error_HTTP(request, response) != 1 || !deck_temp) {
    Restore_SelectedDeckView();
    return;
  }
  QV_Log::Info(response->DataAsText);
  // Written before Update_User, so the profile is refreshed from the newly selected deck.
  A::user_inf_login.selectedDeckId = deck_temp->id;
  SetDeckOrb(*deck_temp, lt_UISlot_BeadsItem, WithId(deck_temp->dragon_slot));
  SelViewEmblem(WithId(deck_temp->dragon_slot));
  Panel_Lobby::Update_User();
}

// Puts the page back on the deck the user record still names. With deck 1 selected and deck 3
// refused, toggle 1 goes on again and toggle 3 off. The toggles are corrected even when that deck
// cannot be found; the slots and the figure are then left as they are.
void Panel_Page_Battle::Restore_SelectedDeckView() {
  const A::User_inf_login& u = A::user_inf_login;
  const int32_t idx = u.GetDeck_Index();
  for (size_t i = 0; i < lt_deck_num.size(); ++i)
    if (QV_Widget_Toggle* t = lt_deck_num[i].Get()) t->Set(static_cast<int32_t>(i) == idx, false);
  const user_deck_tbl* deck = u.Find_Deck_Cur();
  if (!deck) return;
  SetDeckOrb(*deck, lt_UISlot_BeadsItem, WithId(deck->dragon_slot));
  SelViewEmblem(WithId(deck->dragon_slot));
  // The strips that asked for the refused deck go back with the page.
  if (QV_Scene* s = GetScene()) {
    for (QV_GameObject* r : s->Roots()) {
      for (UIDeck_Beads* strip : r->GetComponentsInChildren<UIDeck_Beads>(true)) {
        strip->SelectDeckPage(idx);
        SetDeckOrb(*deck, strip->lt_UISlot_BeadsItem, WithId(deck->dragon_slot));
      }
    }
  }
}

// Fills the slots from the deck's orbs, up to the shorter of the two lists. A given dragon takes
// the place of the deck's own in the bonus; null falls back to the deck's, and with neither no
// bonus is shown.
void Panel_Page_Battle::SetDeckOrb(const user_deck_tbl& deck, const std::vector<QV_Handle<UISlot_BeadsItem>>& slots,
                                   const Item_have_dragon_tbl* dragon) {
  const Item_have_dragon_tbl* d = dragon ? dragon : WithId(deck.dragon_slot);
  for (size_t i = 0; i < deck.beadsHaveID_arr.size() && i < slots.size(); ++i) {
    UISlot_BeadsItem* slot = slots[i].Get();
    if (!slot) continue;
    const std::shared_ptr<Item_have_orb_tbl>& orb = deck.beadsHaveID_arr[i];
    const bool has_orb = WithId(orb) != nullptr;
    // The orb is linked to its skill definition before the slot receives it.
    if (has_orb) orb->Link_SkillDefine();
    // Slots are reused from deck to deck, so they are cleaned first, even for an empty place;
    // otherwise the previous deck's orb could remain.
    slot->Clean_BeadsInf();
    slot->SetBeadsInf(has_orb ? orb : nullptr);
    slot->OrbType_Buff_Ready();
    if (d && has_orb) {
      const QV_SFWU_Float_ByInt adv = CSV_Kestrow::Get_ElementAdvantage_Orb_Dragon_Calc(orb->element, d->element, d->rarity);
      // The slot takes the element advantage as a percentage: 0.2 is passed as 20.
      slot->OrbType_Buff(adv * int32_t{100});
    }
  }
}

void Panel_Page_Battle::SelViewEmblem(const Item_have_dragon_tbl* dragon) {
  QV_GameObject* pos = go_Dragon_Pos.Get();
  if (!pos) {
    QV_Log::Error("SelViewEmblem : no dragon position");
    return;
  }
  // The old figure goes before the null check, so a deck without a dragon leaves the position
  // empty instead of showing the last one.
  QV_Engine::Delete_Child(pos->GetTransform(), false);
  if (!dragon) return;
  QV_GameObject* fig = Marbix_Link_SFObj_Mono::Find_DragonSpine_Inst(*dragon);
  if (!fig) return;
  fig->SetActive(true);
  QV_Engine::SetEqTrans(fig->GetTransform(), pos->GetTransform(), pos->GetTransform());
}

// For screens that edit decks elsewhere: the page is redrawn without a request, and only if the
// edited deck is the selected one. Check_NullDeck is tested before the deck is looked up.
void Panel_Page_Battle::Update_DeckView(int32_t cur_idx) {
  Panel_Page_Battle* p = g.Get();
  const A::User_inf_login& u = A::user_inf_login;
  if (!p || u.Check_NullDeck() || !u.Find_Deck_Cur() || cur_idx != u.GetDeck_Index()) return;
  p->SetDecks(cur_idx, false);
}

void Panel_Page_Battle::OnClick_Emblem_Arrow(int32_t add) {
  A::User_inf_login& u = A::user_inf_login;
  if (u.Check_NullDeck()) return;
  deck_temp = u.Find_Deck_Cur_Copy();
  if (!deck_temp) {
    QV_Log::Error("OnClick_Emblem_Arrow : no selected deck");
    return;
  }
  const Item_have_dragon_tbl* cur = WithId(deck_temp->dragon_slot);
  // A deck without a dragon passes an empty id as the starting point; add gives the step through
  // the owned dragons.
  dragon_temp = u.GetDragon_OneStep(cur ? cur->id : std::string(), add);
  if (!dragon_temp) {
    QV_Log::Error("OnClick_Emblem_Arrow : no owned dragon");
    return;
  }
  // Replaced in the copy alone, so a refused change leaves nothing to undo in the user record.
  deck_temp->dragon_slot = dragon_temp;
  const std::string url = A::Url("deck/" + QV_HttpRequest::Escape(deck_temp->id));
  QV_Log::Info("url : " + url);
  auto req = QV_HttpRequest::Make(QV_HttpMethod::PATCH, url,
                                  [self = QV_Handle<Panel_Page_Battle>(this)](QV_HttpRequest* r, QV_HttpResponse* resp) {
                                    if (Panel_Page_Battle* p = self.Get()) {
                                      p->OnHttp_DeckPatch(r, resp);
                                    } else {
                                      A::Panel_Waiting(false);
                                      A::Default_Error_HTTP(r, resp);
                                    }
                                  });
  A::HttpHeader_Authorization(*req);
  // The fields are taken from the copy after the swap above, so the request carries the new
  // dragon.
  u.SetHttpArg_Deck(*deck_temp, *req);
  req->Send();
  A::Panel_Waiting(true);
}

void Panel_Page_Battle::OnHttp_DeckPatch(QV_HttpRequest* request, QV_HttpResponse* response) {
  A::Panel_Waiting(false);
  // No restore is needed on failure, unlike after a refused selection: nothing on the page has
  // changed yet.
  if (A::Default_Error_HTTP(request, response) != 1 || !deck_temp || !dragon_temp) return;
  QV_Log::Info(response->DataAsText);
  // The record is found by deck number here, while the request addressed the deck by its id.
  A::user_inf_login.Set_Deck_Dragon(deck_temp->deck_no, dragon_temp->id);
  SetDeckOrb(*deck_temp, lt_UISlot_BeadsItem, dragon_temp.get());
  SelViewEmblem(dragon_temp.get());
  Panel_Lobby::Update_User();
}

void Panel_Page_Battle::NetSend_EqEmblem() {
  QV_GameObject* go = go_cur_emblem.Get();
  const std::string name = go ? go->name : std::string();
  // The emblem is found by the name of the displayed object; with no object the name is empty.
  // Equipping then goes by InstID, not by that name.
  _EMBLEM_HAVE_INF* e = Account_MD::Player_inf.Find_EMBLEM_HAVE_INF_ByPrfName(name);
  if (!e) {
    QV_Log::Error("Error!! NetSend_EqEmblem can't find." + name);
    return;
  }
  QV_Log::Info("NetSend_EqEmblem : " + name + " : " + std::to_string(e->InstID));
  Account_MD::Player_inf.Eq_Emblem(e->InstID, true);
  Panel_Lobby::Update_User();
}
