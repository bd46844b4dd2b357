// The lobby's battle and orb pages headless against the local backend: deck toggles and the deck
// strip select on the service first and go back when it refuses, an orb lifted from the list is
// dropped on the strip (or snaps back), the deck rules refuse a lift, and the deck edited on the
// orb page is the deck the backend then holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/SF_Marbix_Records.h"
#include "data/QV_CSV_Read.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Scene.h"
#include "engine/QV_Transform.h"
#include "engine/QV_Widgets.h"
#include "local_backend.h"
#include "net/MarbixSF_Account.h"
#include "toolkit/QV_Engine.h"
#include "ui/QV_PopupSys.h"
#include "ui/QV_UI_Dress.h"
#include "view/Panel_Page_Battle.h"
#include "view/Panel_Page_Bead.h"
#include "view/UIDeck_Beads.h"
#include "view/UISlot_BeadsItem.h"
#include "web_test_support.h"

namespace {

namespace fs = std::filesystem;
using A = MarbixSF_Account;

// The sample tester: deck-02 (index 1) is selected and holds orb-01, -02, -04, -05, -07 (skills
// 1, 2, 4, 5, 7) with dragon-01 (fire, rarity 2); orb-03 (skill 3) is owned and in no slot of it.
constexpr int SELECTED = 1;

class LobbyPages : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!LocalBackend::NodeFound()) GTEST_SKIP() << "node is not installed: the local backend needs Node.js";
    static std::atomic<int> n{0};
    dir_ = fs::temp_directory_path() / ("qv_pages_" + std::to_string(getpid()) + "_" + std::to_string(n++));
    fs::remove_all(dir_);
    // A backend of its own: the tests change its decks.
    backend_ = std::make_unique<LocalBackend>(dir_);
    ASSERT_TRUE(backend_->Started()) << backend_->Log();
    A::user_inf_login = A::User_inf_login();
    A::http_addr_front = backend_->Base();
    A::accessToken = backend_->SignIn("tester@example.com");
    ASSERT_FALSE(A::accessToken.empty());
    ASSERT_TRUE(A::user_inf_login.TEST_login_result());
    ASSERT_EQ(A::user_inf_login.AddAll_Orb(QV_CSV_Read::OpenCSV_ReadText("-SyncFrameFile/test_nft_orb")), 1);
    ASSERT_EQ(A::user_inf_login.AddAll_Dragon(QV_CSV_Read::OpenCSV_ReadText("-SyncFrameFile/test_nft_dragon")), 1);

    loop_ = std::make_unique<QV_MainLoop>();
    QV_Scene& s = loop_->Scene();
    QV_GameObject* ui = s.CreateObject("UI Root");
    sys_ = Dress_PopupSys(s, ui);
    A::go_Panel_Waiting = Dress_Panel_Waiting(s, ui);
    battle_ = Dress_Panel_Page_Battle(sys_);
    bead_ = Dress_Panel_Page_Bead(sys_);
    loop_->StepFrames(2, 0.02);
  }
  void TearDown() override {
    QV_HttpRequest::AbortAll();
    QV_HttpRequest::Poll();
    loop_.reset();
    A::user_inf_login = A::User_inf_login();
    A::accessToken.clear();
    A::http_addr_front.clear();
    A::go_Panel_Waiting = nullptr;
    backend_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Shows a page as the lobby does, then lets its requests come back.
  void OpenPage(QV_PopupObj* page) {
    page->GetGameObject()->SetActive(true);
    page->OnOpen_Start();
    Settle();
  }
  void Settle() {
    ASSERT_TRUE(StepUntil(*loop_, [] { return QV_HttpRequest::Pending() == 0; })) << backend_->Log();
    loop_->StepFrames(2, 0.02);
  }
  QV_GameObject* Obj(const std::string& path) {
    QV_Transform* tr = QV_Engine::FindChild_All(loop_->Scene().Find("UI Root")->GetTransform(), path);
    return tr ? tr->GetGameObject() : nullptr;
  }
  void Click(const std::string& path) {
    QV_GameObject* o = Obj(path);
    ASSERT_NE(o, nullptr) << path;
    if (auto* t = o->GetComponent<QV_Widget_Toggle>()) {
      ASSERT_TRUE(t->Click()) << path;
    } else {
      auto* b = o->GetComponent<QV_Widget_Button>();
      ASSERT_NE(b, nullptr) << path;
      ASSERT_TRUE(b->Click()) << path;
    }
    loop_->StepFrames(2, 0.02);
  }
  std::string ErrorText() {
    QV_GameObject* e = Obj("PanelPopup_Error");
    if (!e || !e->IsActiveInHierarchy()) return "";
    return Obj("PanelPopup_Error/Label")->GetComponent<QV_Widget_Label>()->text;
  }
  // The ids the slots show, "" for an empty one.
  static std::vector<std::string> Shown(const std::vector<QV_Handle<UISlot_BeadsItem>>& slots) {
    std::vector<std::string> out;
    for (const auto& h : slots) out.push_back(h->orb_inf ? h->orb_inf->id : "");
    return out;
  }
  static std::vector<std::string> DeckIds(const user_deck_tbl& d) {
    std::vector<std::string> out;
    for (const auto& o : d.beadsHaveID_arr) out.push_back(o ? o->id : "");
    return out;
  }
  std::vector<bool> Toggles(const std::vector<QV_Handle<QV_Widget_Toggle>>& ts) {
    std::vector<bool> out;
    for (const auto& t : ts) out.push_back(t->Value());
    return out;
  }
  static std::vector<bool> Only(int i) {
    std::vector<bool> v(5, false);
    v[i] = true;
    return v;
  }
  // The list slot showing that orb.
  UISlot_BeadsItem* ListSlot(const std::string& orb_id) {
    for (auto* s : bead_->grid_ItemList->GetGameObject()->GetComponentsInChildren<UISlot_BeadsItem>(true))
      if (s->orb_inf && s->orb_inf->id == orb_id) return s;
    return nullptr;
  }
  // GET user/me: what the backend holds now.
  nlohmann::json Me() {
    std::string text;
    bool done = false;
    auto req = QV_HttpRequest::Make(QV_HttpMethod::GET, A::Url("user/me"), [&](QV_HttpRequest*, QV_HttpResponse* r) {
      if (r) text = r->DataAsText;
      done = true;
    });
    A::HttpHeader_Authorization(*req);
    req->Send();
    EXPECT_TRUE(StepUntil(*loop_, [&] { return done; }));
    return nlohmann::json::parse(text, nullptr, false);
  }
  static std::vector<std::string> BackendDeck(const nlohmann::json& me, int idx) {
    std::vector<std::string> out;
    const nlohmann::json& d = me["deckList"][idx];
    for (int i = 1; i <= 5; ++i) {
      const auto& o = d["orbSlot" + std::to_string(i)];
      out.push_back(o.is_object() ? o.value("id", "") : "");
    }
    return out;
  }

  std::unique_ptr<LocalBackend> backend_;
  fs::path dir_;
  std::unique_ptr<QV_MainLoop> loop_;
  QV_PopupSys* sys_ = nullptr;
  Panel_Page_Battle* battle_ = nullptr;
  Panel_Page_Bead* bead_ = nullptr;
};

TEST_F(LobbyPages, TheBattlePageShowsTheSelectedDeckWithTheDragonBonus) {
  OpenPage(battle_);
  EXPECT_EQ(Toggles(battle_->lt_deck_num), Only(SELECTED));
  EXPECT_EQ(Shown(battle_->lt_UISlot_BeadsItem), DeckIds(*A::user_inf_login.Find_Deck(SELECTED)));
  // A fire dragon of rarity 2: the fire orb gains 5 x 3, the water orb loses 5 x (5 - 2).
  const UISlot_BeadsItem* fire = battle_->lt_UISlot_BeadsItem[0].Get();
  const UISlot_BeadsItem* water = battle_->lt_UISlot_BeadsItem[1].Get();
  EXPECT_EQ(fire->spr_buff_by_emblem_arrow->spriteName, "lobby_bead_up");
  EXPECT_EQ(fire->lb_emblem_buff_val->text, "15%");
  EXPECT_EQ(water->spr_buff_by_emblem_arrow->spriteName, "lobby_bead_down");
  EXPECT_EQ(water->lb_emblem_buff_val->text, "15%");
  EXPECT_EQ(QV_HttpRequest::Pending(), 0u);  // showing asked nothing of the service
}

// A toggle change is a request; the account follows the accepted reply only.
TEST_F(LobbyPages, ADeckToggleSelectsOnTheServiceBeforeTheAccountChanges) {
  OpenPage(battle_);
  Click("Panel_Page_Battle/Deck/2");
  EXPECT_EQ(A::user_inf_login.selectedDeckId, "deck-02");
  EXPECT_TRUE(Obj("Panel_Waiting")->IsActiveSelf());
  Settle();
  EXPECT_EQ(A::user_inf_login.selectedDeckId, "deck-03");
  EXPECT_FALSE(Obj("Panel_Waiting")->IsActiveSelf());
  EXPECT_EQ(Shown(battle_->lt_UISlot_BeadsItem), DeckIds(*A::user_inf_login.Find_Deck(2)));
  EXPECT_EQ(Me().value("selectedDeckId", ""), "deck-03");
}

// The service refuses a deck it does not have: from the battle page's toggle and from the orb
// page's strip, every toggle and slot goes back to the deck still selected.
TEST_F(LobbyPages, ARefusedDeckSelectRestoresTogglesAndSlots) {
  for (const char* from : {"Panel_Page_Battle/Deck/3", "Panel_Page_Bead/UIDeck_Beads/BT_DeckNum_3"}) {
    SCOPED_TRACE(from);
    A::user_inf_login.Find_Deck(3)->id = "deck-gone";
    OpenPage(battle_);
    OpenPage(bead_);
    const std::vector<std::string> selected = DeckIds(*A::user_inf_login.Find_Deck(SELECTED));
    Click(from);
    Settle();
    EXPECT_NE(ErrorText(), "");
    EXPECT_EQ(A::user_inf_login.selectedDeckId, "deck-02");
    EXPECT_EQ(Toggles(battle_->lt_deck_num), Only(SELECTED));
    EXPECT_EQ(Shown(battle_->lt_UISlot_BeadsItem), selected);
    EXPECT_EQ(bead_->deckSlot->select_deck, SELECTED);
    EXPECT_EQ(Toggles(bead_->deckSlot->lt_toggle_pageNum), Only(SELECTED));
    EXPECT_EQ(Shown(bead_->deckSlot->lt_UISlot_BeadsItem), selected);
    Click("PanelPopup_Error/closeBT");
    loop_->StepFrames(4, 0.02);
  }
}

// Left from the first owned dragon wraps to the last; the account takes it after the reply.
TEST_F(LobbyPages, TheDragonArrowsChangeTheDeckOnTheServiceFirst) {
  OpenPage(battle_);
  // Read at once: the reply is polled by the frame loop, and a fast one may come within a frame.
  ASSERT_TRUE(Obj("Panel_Page_Battle/BT_Emblem_Arrow_Left")->GetComponent<QV_Widget_Button>()->Click());
  EXPECT_EQ(A::user_inf_login.Find_Deck(SELECTED)->dragon_slot->id, "dragon-01");
  Settle();
  EXPECT_EQ(A::user_inf_login.Find_Deck(SELECTED)->dragon_slot->id, "dragon-04");
  EXPECT_EQ(Me()["deckList"][SELECTED]["dragon"].value("id", ""), "dragon-04");
  Click("Panel_Page_Battle/BT_Emblem_Arrow_Right");
  Settle();
  EXPECT_EQ(A::user_inf_login.Find_Deck(SELECTED)->dragon_slot->id, "dragon-01");
}

TEST_F(LobbyPages, TheOrbPageListsEveryOwnedOrbAndTogglesOneCardAtATime) {
  OpenPage(bead_);
  EXPECT_EQ(QV_Widget_BaseUISlot::orbElement, _SF_ORB_PROP_TYPE::MAX);
  EXPECT_EQ(QV_Widget_BaseUISlot::orbGrade, Panel_Page_Bead::GRADE_ALL);
  size_t shown = 0;
  for (auto* s : bead_->grid_ItemList->GetGameObject()->GetComponentsInChildren<UISlot_BeadsItem>(true))
    shown += s->GetGameObject()->IsActiveSelf();
  EXPECT_EQ(shown, 12u);  // one slot in the scene, the others cloned from it
  EXPECT_EQ(Shown(bead_->deckSlot->lt_UISlot_BeadsItem), DeckIds(*A::user_inf_login.Find_Deck(SELECTED)));

  UISlot_BeadsItem* a = ListSlot("orb-03");
  UISlot_BeadsItem* b = ListSlot("orb-06");
  a->OnClick_Body();
  EXPECT_TRUE(a->go_LargePlane->IsActiveSelf());
  b->OnClick_Body();
  EXPECT_FALSE(a->go_LargePlane->IsActiveSelf());
  EXPECT_TRUE(b->go_LargePlane->IsActiveSelf());
  b->OnClick_Body();
  EXPECT_FALSE(b->go_LargePlane->IsActiveSelf());
}

// The drop-downs filter and order the list; each case goes on from the one before.
TEST_F(LobbyPages, TheDropDownsFilterAndOrderTheList) {
  OpenPage(bead_);
  auto shown_orbs = [&] {
    std::vector<std::string> ids;
    for (QV_Transform* t : bead_->grid_ItemList->GetChildList())
      if (t->GetGameObject()->IsActiveSelf()) ids.push_back(t->GetGameObject()->GetComponent<UISlot_BeadsItem>()->orb_inf->id);
    return ids;
  };
  struct Case {
    QV_Widget_PopupList* list;
    const char* entry;
    std::vector<std::string> orbs;  // empty: all twelve
  };
  const Case cases[] = {
      {bead_->elementList.Get(), "Fire", {"orb-01"}},
      {bead_->elementList.Get(), "All", {}},
      {bead_->gradeList.Get(), "A", {"orb-11"}},
      {bead_->gradeList.Get(), "All", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    ASSERT_TRUE(c.list->Open());
    ASSERT_TRUE(c.list->Select(c.entry));
    if (c.orbs.empty())
      EXPECT_EQ(shown_orbs().size(), 12u);
    else
      EXPECT_EQ(shown_orbs(), c.orbs);
  }
  // Low levels first, then high levels first.
  for (const char* entry : {"Level Low", "Level High"}) {
    SCOPED_TRACE(entry);
    ASSERT_TRUE(bead_->levelList->Open());
    ASSERT_TRUE(bead_->levelList->Select(entry));
    std::vector<int32_t> levels;
    for (const std::string& id : shown_orbs()) levels.push_back(A::user_inf_login.Find_Orb(id)->level);
    ASSERT_EQ(levels.size(), 12u);
    const bool low_first = std::string(entry) == "Level Low";
    EXPECT_TRUE(low_first ? std::is_sorted(levels.begin(), levels.end())
                          : std::is_sorted(levels.rbegin(), levels.rend()));
  }
}

// The top area switches once per transition; the upgrade panel's cancel reaches the page through
// the hooks the page installed.
TEST_F(LobbyPages, TheTopAreaTakesOneTransitionAtATime) {
  OpenPage(bead_);
  UIOrbUpgradeLevel* up = bead_->uiOrbUpgradeLevel.Get();
  EXPECT_TRUE(bead_->Ani_SlotTop_TO_UPGRADE());
  EXPECT_TRUE(bead_->mode_Upgrade);
  EXPECT_EQ(bead_->anit_slotTop->CurrentState(), "TO_UPGRADE");
  EXPECT_FALSE(bead_->Ani_SlotTop_TO_NORMAL());  // still playing
  up->OnClick_CANCEL();
  EXPECT_TRUE(bead_->mode_Upgrade);
  loop_->StepFrames(60, 0.02);  // past the transition's second
  EXPECT_FALSE(bead_->Check_PlayAni_slotTop());
  ListSlot("orb-03")->ShowLargePlane(true);
  up->OnClick_CANCEL();
  EXPECT_FALSE(bead_->mode_Upgrade);
  EXPECT_EQ(bead_->anit_slotTop->CurrentState(), "TO_NORMAL");
  EXPECT_FALSE(ListSlot("orb-03")->go_LargePlane->IsActiveSelf());
}

// The orb already in the deck, and an orb whose skill the deck holds, cannot be lifted; a drop
// of an orb the deck holds sends nothing.
TEST_F(LobbyPages, TheDeckRulesRefuseALift) {
  OpenPage(bead_);
  A::user_inf_login.Find_Orb("orb-03")->skill = 2;  // the skill of orb-02, in the deck
  struct Case {
    const char* orb;
    const char* error;
  };
  for (const Case& c : {Case{"orb-01", "The orb already in deck!"}, Case{"orb-03", "The same skill already in deck!"}}) {
    SCOPED_TRACE(c.orb);
    UISlot_BeadsItem* s = ListSlot(c.orb);
    ASSERT_NE(s, nullptr);
    s->OnClick_Use();
    loop_->StepFrames(4, 0.02);
    EXPECT_EQ(ErrorText(), c.error);
    EXPECT_FALSE(bead_->IsDragging());
    EXPECT_TRUE(bead_->grid_ItemList->GetGameObject()->IsActiveSelf());
    Click("PanelPopup_Error/closeBT");
    loop_->StepFrames(4, 0.02);
  }
  UISlot_BeadsItem* deck_slot = bead_->deckSlot->lt_UISlot_BeadsItem[3].Get();
  EXPECT_FALSE(deck_slot->Eq_BeadsDeck(ListSlot("orb-01")->GetGameObject()));
  EXPECT_EQ(QV_HttpRequest::Pending(), 0u);
}

// A drop on nothing or on a list slot puts the orb back where it was lifted and keeps it lifted;
// the cancel button puts it back in the list at its place.
TEST_F(LobbyPages, ADropOffADeckSlotSnapsBack) {
  OpenPage(bead_);
  UISlot_BeadsItem* s = ListSlot("orb-03");
  const int place = s->GetTransform()->GetSiblingIndex();
  s->OnClick_Use();
  ASSERT_TRUE(bead_->IsDragging());
  EXPECT_EQ(s->GetTransform()->Parent(), bead_->tr_DragStartPos.Get());
  EXPECT_TRUE(bead_->panel_drag->GetGameObject()->IsActiveSelf());
  EXPECT_FALSE(bead_->grid_ItemList->GetGameObject()->IsActiveSelf());
  for (QV_GameObject* surface : {static_cast<QV_GameObject*>(nullptr), ListSlot("orb-06")->GetGameObject()}) {
    ASSERT_TRUE(s->drag_Beads_Use->DragStart());
    ASSERT_TRUE(s->drag_Beads_Use->DragMove({120, -80}));
    ASSERT_TRUE(s->drag_Beads_Use->Drop(surface));
    EXPECT_EQ(s->GetTransform()->LocalPosition(), QV_Vec3{});
    EXPECT_TRUE(bead_->IsDragging());
    EXPECT_TRUE(s->drag_mode);
  }
  EXPECT_EQ(QV_HttpRequest::Pending(), 0u);
  Click("Panel_Page_Bead/Panel_Drag/BT_CancelDrag");
  EXPECT_FALSE(bead_->IsDragging());
  EXPECT_FALSE(s->drag_mode);
  EXPECT_EQ(s->GetTransform()->Parent(), bead_->grid_ItemList->GetTransform());
  EXPECT_EQ(s->GetTransform()->GetSiblingIndex(), place);
  EXPECT_TRUE(bead_->grid_ItemList->GetGameObject()->IsActiveSelf());
  EXPECT_EQ(bead_->deckSlot->GetTransform()->Parent(), bead_->GetTransform());
}

// An orb dropped on strip slot 2: accepted, the account, the strip, the battle page, the backend
// and the deck a battle would play all hold it; refused (an orb the backend does not know), none
// of them changes.
TEST_F(LobbyPages, ADeckEditedOnTheOrbPageIsTheDeckTheBackendHolds) {
  struct Case {
    const char* orb;
    bool accepted;
  };
  for (const Case& c : {Case{"orb-03", true}, Case{"orb-99", false}}) {
    SCOPED_TRACE(c.orb);
    if (!c.accepted) {
      auto extra = std::make_shared<Item_have_orb_tbl>(*A::user_inf_login.Find_Orb("orb-03"));
      extra->id = "orb-99";
      extra->skill = 50;
      A::user_inf_login.dic_Item_have_orb_tbl.Set(extra->id, extra);
    }
    OpenPage(battle_);
    OpenPage(bead_);
    std::vector<std::string> expected = DeckIds(*A::user_inf_login.Find_Deck(SELECTED));
    if (c.accepted) expected[2] = c.orb;
    UISlot_BeadsItem* s = ListSlot(c.orb);
    ASSERT_NE(s, nullptr);
    s->OnClick_Use();
    ASSERT_TRUE(bead_->IsDragging());
    ASSERT_TRUE(s->drag_Beads_Use->DragStart());
    ASSERT_TRUE(s->drag_Beads_Use->Drop(bead_->deckSlot->lt_UISlot_BeadsItem[2]->GetGameObject()));
    EXPECT_FALSE(bead_->IsDragging());
    Settle();
    EXPECT_EQ(ErrorText() != "", !c.accepted);
    EXPECT_EQ(DeckIds(*A::user_inf_login.Find_Deck(SELECTED)), expected);
    EXPECT_EQ(Shown(bead_->deckSlot->lt_UISlot_BeadsItem), expected);
    EXPECT_EQ(Shown(battle_->lt_UISlot_BeadsItem), expected);
    const nlohmann::json me = Me();
    EXPECT_EQ(BackendDeck(me, SELECTED), expected);
    // A match hands the battle the selected deck in user/me's form; the battle's reading of it
    // plays the same orbs.
    _SF_Marbix_User_Game_Inf played;
    for (const auto& d : me["deckList"])
      if (d.value("id", "") == me.value("selectedDeckId", "")) played.json_text = d.dump();
    played.Parse_Json();
    std::vector<std::string> play_ids;
    for (const auto& o : played.have_orb) play_ids.push_back(o->id);
    EXPECT_EQ(play_ids, expected);
    if (!c.accepted) Click("PanelPopup_Error/closeBT");
  }
}

// The dragon bonus: up or down arrow with the positive value, no arrow for 0, always "%".
TEST(OrbSlotBonus, TheArrowFollowsTheSignAndTheValueIsShownPositive) {
  QV_MainLoop loop;
  QV_GameObject* root = loop.Scene().CreateObject("Root");
  UISlot_BeadsItem* s = Dress_UISlot_BeadsItem(loop.Scene(), root, "Slot", true, 0);
  auto orb = std::make_shared<Item_have_orb_tbl>();
  orb->id = "orb";
  orb->element = _SF_ORB_PROP_TYPE::Fire;
  s->SetBeadsInf(orb);
  struct Case {
    int32_t v;
    bool arrow;
    const char* sprite;
    const char* text;
  };
  for (const Case& c : {Case{25, true, "lobby_bead_up", "25%"}, Case{-25, true, "lobby_bead_down", "25%"},
                        Case{0, false, "", "0%"}}) {
    SCOPED_TRACE(c.v);
    s->spr_buff_by_emblem_arrow->spriteName.clear();
    s->OrbType_Buff(c.v);
    EXPECT_EQ(s->spr_buff_by_emblem_arrow->GetGameObject()->IsActiveSelf(), c.arrow);
    EXPECT_EQ(s->spr_buff_by_emblem_arrow->spriteName, c.sprite);
    EXPECT_EQ(s->lb_emblem_buff_val->text, c.text);
  }
  // An orb without an element shows no bonus.
  orb->element = _SF_ORB_PROP_TYPE::None;
  s->lb_emblem_buff_val->text.clear();
  s->OrbType_Buff(10);
  EXPECT_EQ(s->lb_emblem_buff_val->text, "");
}

}  // namespace
