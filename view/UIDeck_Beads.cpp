/*
 * Turns a click on a numbered page button into a change of deck. The click stores the number in
 * select_deck and sets the toggles, then the deck is looked up in the account and handed to the
 * battle page and to the slots. Everything after the click reads select_deck, so SelectDeckPage
 * has to run before Update_DeckPage_UserBeads. The skill methods work on the orbs the slots hold
 * at that moment.
 */
#include "view/UIDeck_Beads.h"

#include "engine/QV_GameObject.h"
#include "net/MarbixSF_Account.h"
#include "view/Panel_Page_Battle.h"
#include "view/UISlot_BeadsItem.h"

using A = MarbixSF_Account;

QV_Handle<UIDeck_Beads> UIDeck_Beads::g;

const QV_CallTable& UIDeck_Beads::CallTable() {
  using U = UIDeck_Beads;
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("OnClick_DeckNum_0", &U::OnClick_DeckNum_0)
                                    .Method("OnClick_DeckNum_1", &U::OnClick_DeckNum_1)
                                    .Method("OnClick_DeckNum_2", &U::OnClick_DeckNum_2)
                                    .Method("OnClick_DeckNum_3", &U::OnClick_DeckNum_3)
                                    .Method("OnClick_DeckNum_4", &U::OnClick_DeckNum_4);
  return t;
}

void UIDeck_Beads::Awake() { g = this; }

void UIDeck_Beads::SelectDeckPage(int32_t deck_page) {
  select_deck = deck_page;
  for (size_t i = 0; i < lt_toggle_pageNum.size(); ++i)
    if (QV_Widget_Toggle* t = lt_toggle_pageNum[i].Get()) t->Set(static_cast<int32_t>(i) == deck_page, false);
}

void UIDeck_Beads::Update_DeckPage_UserBeads(const Item_have_dragon_tbl* dragon) {
  (void)dragon;
  user_deck_tbl* deck = A::user_inf_login.Find_Deck(select_deck);
  if (!deck) return;
  Panel_Page_Battle* battle = Panel_Page_Battle::g.Get();
  if (battle) battle->SetDecks(select_deck, true);
  // The slots are filled even when there is no battle page; only the page's own toggles are
  // skipped then.
  Panel_Page_Battle::SetDeckOrb(*deck, lt_UISlot_BeadsItem, deck->dragon_slot.get());
  if (!battle) return;
  for (size_t i = 0; i < battle->lt_deck_num.size(); ++i)
    if (QV_Widget_Toggle* t = battle->lt_deck_num[i].Get()) t->Set(static_cast<int32_t>(i) == select_deck, false);
}

int32_t UIDeck_Beads::GetDeckPage() const {
  for (size_t i = 0; i < lt_toggle_pageNum.size(); ++i)
    if (QV_Widget_Toggle* t = lt_toggle_pageNum[i].Get(); t && t->Value()) return static_cast<int32_t>(i);
  return 0;
}

void UIDeck_Beads::OnClick_DeckNum(int32_t idx) {
  SelectDeckPage(idx);
  Update_DeckPage_UserBeads();
}

void UIDeck_Beads::SetEmptySlotSkill() {
  for (const auto& h : lt_UISlot_BeadsItem) {
    UISlot_BeadsItem* s = h.Get();
    // The slot shares its orb record with other holders, so the skill written below is seen by all
    // of them, not just by this strip.
    if (!s || !s->orb_inf) continue;
    SpriteOrb_Widget* spr = s->orb_spr.Get();
    QV_Widget_Sprite* skill = spr ? spr->spr_SkillImg.Get() : nullptr;
    // Only a picture that can tell: one drawn without its skill image.
    if (skill && !skill->GetGameObject()->IsActiveSelf()) s->orb_inf->skill = NO_SKILL;
  }
}

bool UIDeck_Beads::CheckEmptySlotSkill(int32_t skill) const {
  for (const auto& h : lt_UISlot_BeadsItem)
    if (UISlot_BeadsItem* s = h.Get(); s && s->orb_inf && s->orb_inf->skill == skill) return true;
  return false;
}
