// The lobby's dragon page: the list's element filter and its four orders as the drop-down lists
// choose them, the list fill's slot cloning, the cards that open over their neighbours, and the
// use button against the local backend: the deck's dragon is the one the service then holds, and
// a refused change leaves the account, the page and the service as they were.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/QV_Application.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Transform.h"
#include "engine/QV_WidgetLists.h"
#include "engine/QV_Widgets.h"
#include "local_backend.h"
#include "net/MarbixSF_Account.h"
#include "net/PanelPopup_Login_SF_SockIO.h"
#include "net/QV_Http.h"
#include "ui/QV_UI_Dress.h"
#include "ui/QV_Widget_BaseUISlot.h"
#include "ui/UIItemInf_Dress.h"
#include "view/Marbix_Link_SFObj_Mono.h"
#include "view/Panel_Lobby.h"
#include "view/Panel_Page_Battle.h"
#include "view/Panel_Page_Emblem.h"
#include "view/UISlot_BeadsItem.h"
#include "view/UISlot_EmblemItem.h"
#include "web_test_support.h"

namespace {

using A = MarbixSF_Account;
using E = _SF_ORB_PROP_TYPE;
using Slot = QV_Widget_BaseUISlot;
using Ids = std::vector<std::string>;

void ResetFilters() {
  Slot::marbixSortType = MarbixSortType::None;
  Slot::marbixElement = E::MAX;
  Slot::marbixLevel = Slot::marbixGrowth = Slot::marbixRarity = 0;
}

std::string Text(QV_GameObject* root, const std::string& path) {
  QV_Transform* t = root->GetTransform()->Find(path);
  auto* lb = t ? t->GetGameObject()->GetComponent<QV_Widget_Label>() : nullptr;
  return lb ? lb->text : "<no label " + path + ">";
}

bool Click(QV_GameObject* root, const std::string& path) {
  QV_Transform* t = root->GetTransform()->Find(path);
  auto* b = t ? t->GetGameObject()->GetComponent<QV_Widget_Button>() : nullptr;
  return b && b->Click();
}

// The page alone, on a user without decks: nothing it does reaches the web service.
class DragonPage : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFilters();
    A::user_inf_login = A::User_inf_login();
    sys_ = Dress_PopupSys(scene_);
    Dress_ItemInfPopups(sys_);
    page_ = Dress_Panel_Page_Emblem(sys_);
  }
  void TearDown() override {
    A::user_inf_login = A::User_inf_login();
    ResetFilters();
  }

  void Own(const std::string& id, E element, int level, int growth, int rarity) {
    auto d = std::make_shared<Item_have_dragon_tbl>();
    d->id = id;
    d->element = element;
    d->level = level;
    d->growth = growth;
    d->rarity = rarity;
    A::user_inf_login.dic_Item_have_dragon_tbl.Set(id, d);
  }
  void Open() {
    page_->GetGameObject()->SetActive(true);
    page_->OnOpen_Start();
    loop_.Step(0.02);
  }
  // Picks an entry of a drop-down list as a touch would.
  void Choose(const std::string& list, const std::string& entry) {
    QV_Transform* t = page_->GetTransform()->Find(list);
    ASSERT_NE(t, nullptr) << list;
    auto* l = t->GetGameObject()->GetComponent<QV_Widget_PopupList>();
    ASSERT_TRUE(l->Open()) << list;
    ASSERT_TRUE(l->Select(entry)) << list << " " << entry;
  }
  std::vector<UISlot_EmblemItem*> Slots(bool shown_only) const {
    return page_->grid_ItemList->GetGameObject()->GetComponentsInChildren<UISlot_EmblemItem>(!shown_only);
  }
  // The dragons the shown slots name, in the order the grid placed them.
  Ids ShownIds() const {
    std::vector<UISlot_EmblemItem*> s = Slots(true);
    std::stable_sort(s.begin(), s.end(), [](UISlot_EmblemItem* a, UISlot_EmblemItem* b) {
      const QV_Vec3 pa = a->GetTransform()->LocalPosition(), pb = b->GetTransform()->LocalPosition();
      return pa.y != pb.y ? pa.y > pb.y : pa.x < pb.x;
    });
    Ids out;
    for (UISlot_EmblemItem* x : s) out.push_back(Text(x->GetGameObject(), "go_SmallPlane/UIEmblemInf/lb_nft_id").substr(6));
    return out;
  }
  UISlot_EmblemItem* SlotOf(const std::string& id) const {
    for (UISlot_EmblemItem* s : Slots(true))
      if (s->inf && s->inf->id == id) return s;
    return nullptr;
  }

  QV_MainLoop loop_;
  QV_Scene& scene_ = loop_.Scene();
  QV_PopupSys* sys_ = nullptr;
  Panel_Page_Emblem* page_ = nullptr;
};


TEST_F(DragonPage, TheListsChooseTheFilterAndTheOrder) {
  Own("a", E::Fire, 3, 10, 2);
  Own("b", E::Water, 12, 9, 0);
  Own("c", E::Fire, 7, 30, 1);
  Own("d", E::Ice, 20, 5, 4);
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> picks;  // a list "" reopens the page
    Ids shown;
  };
  const std::vector<Case> cases = {
      {"opened: element names from the end", {}, {"b", "d", "a", "c"}},
      {"level low first", {{"levelList", "Low"}}, {"a", "c", "b", "d"}},
      {"level high first, by text", {{"levelList", "High"}}, {"c", "a", "d", "b"}},
      {"growth low first", {{"growthList", "Low"}}, {"d", "b", "a", "c"}},
      {"growth high first, by text", {{"growthList", "High"}}, {"b", "d", "c", "a"}},
      {"rarity low first", {{"rarityList", "Low"}}, {"b", "c", "a", "d"}},
      {"rarity high first", {{"rarityList", "High"}}, {"d", "a", "c", "b"}},
      {"one element", {{"elementList", "Fire"}}, {"a", "c"}},
      {"the element filter stays under another order", {{"elementList", "Fire"}, {"levelList", "Low"}}, {"a", "c"}},
      {"the order stays under another filter", {{"levelList", "Low"}, {"elementList", "Fire"}}, {"a", "c"}},
      {"an element nobody has", {{"elementList", "Metal"}}, {}},
      {"all elements again", {{"elementList", "Fire"}, {"elementList", "Element"}}, {"b", "d", "a", "c"}},
      {"reopening clears the filter", {{"elementList", "Ice"}, {"", ""}}, {"b", "d", "a", "c"}},
      {"reopening keeps the order, high first", {{"rarityList", "Low"}, {"", ""}}, {"d", "a", "c", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetFilters();
    Open();
    for (const auto& [list, entry] : c.picks) {
      if (list.empty()) {
        Open();
      } else {
        Choose(list, entry);
      }
    }
    EXPECT_EQ(ShownIds(), c.shown);
  }
  // A reopened page shows each list at the first entry its filter was set from.
  Choose("elementList", "Ice");
  Open();
  EXPECT_EQ(Text(page_->GetGameObject(), "elementList/Label"), "Element");
  EXPECT_EQ(Slot::marbixElement, E::MAX);
}

TEST_F(DragonPage, TheListClonesTheSlotsItNeedsAndHidesTheSpareOnes) {
  for (int i = 0; i < 7; ++i) Own("d" + std::to_string(i), E::Fire, i, 0, 0);
  Open();
  EXPECT_EQ(Slots(false).size(), 7u);
  EXPECT_EQ(ShownIds(), (Ids{"d0", "d1", "d2", "d3", "d4", "d5", "d6"}));  // one element: list order
  Choose("levelList", "High");
  EXPECT_EQ(ShownIds(), (Ids{"d6", "d5", "d4", "d3", "d2", "d1", "d0"}));
  // Every clone answers its own buttons and its own view.
  Click(SlotOf("d4")->GetGameObject(), "BT_Body");
  EXPECT_TRUE(SlotOf("d4")->LargeShown());
  const std::vector<UISlot_EmblemItem*> shown = Slots(true);
  EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](auto* s) { return s->LargeShown(); }), 1);

  auto& owned = A::user_inf_login.dic_Item_have_dragon_tbl;
  owned.Clear();
  Own("x", E::Water, 1, 0, 0);
  Own("y", E::Water, 2, 0, 0);
  Open();
  EXPECT_EQ(Slots(false).size(), 7u);
  EXPECT_EQ(ShownIds(), (Ids{"y", "x"}));  // still by level, high first
  EXPECT_FALSE(SlotOf("x")->LargeShown());
}

TEST_F(DragonPage, ACardOpensOverItsNeighboursAndATouchAgainClosesIt) {
  Own("a", E::Fire, 1, 0, 0);
  Own("b", E::Water, 2, 0, 0);
  Open();
  UISlot_EmblemItem* a = SlotOf("a");
  UISlot_EmblemItem* b = SlotOf("b");
  ASSERT_TRUE(a && b);
  auto* name_a = a->GetTransform()->Find("go_SmallPlane/UIEmblemInf/lb_Name")->GetGameObject()->GetComponent<QV_Widget_Label>();
  const int base = name_a->depth;
  auto open = [](UISlot_EmblemItem* s) {
    return std::make_pair(s->LargeShown(), s->go_SmallPlane->IsActiveSelf());
  };

  ASSERT_TRUE(Click(a->GetGameObject(), "BT_Body"));
  EXPECT_EQ(open(a), std::make_pair(true, false));
  EXPECT_EQ(name_a->depth, base + 40);
  ASSERT_TRUE(Click(b->GetGameObject(), "BT_Body"));  // another card closes the first
  EXPECT_EQ(open(a), std::make_pair(false, true));
  EXPECT_EQ(open(b), std::make_pair(true, false));
  EXPECT_EQ(name_a->depth, base);
  ASSERT_TRUE(Click(b->GetGameObject(), "BT_Body"));  // the same card twice closes it
  EXPECT_EQ(open(b), std::make_pair(false, true));
  ASSERT_TRUE(Click(b->GetGameObject(), "BT_Body"));
  ASSERT_TRUE(Click(b->GetGameObject(), "BT_Body"));
  ASSERT_TRUE(Click(b->GetGameObject(), "BT_Body"));
  EXPECT_EQ(open(b), std::make_pair(true, false));

  // Reopening the page closes every card and puts the depths back.
  Open();
  EXPECT_EQ(open(b), std::make_pair(false, true));
  for (QV_Widget_Base* w : b->GetGameObject()->GetComponentsInChildren<QV_Widget_Base>(true)) EXPECT_LT(w->depth, 40);

  // The information button shows the slot's dragon.
  ASSERT_TRUE(Click(a->GetGameObject(), "BT_Body"));
  ASSERT_TRUE(Click(a->GetGameObject(), "go_LargePlane/BT_EmblemInf"));
  loop_.StepFrames(3, 0.05);
  QV_GameObject* popup = QV_PopupSys::Get_Find("PanelPopup_EmblemInf");
  ASSERT_TRUE(popup && popup->IsActiveSelf());
  EXPECT_EQ(Text(popup, "UIEmblemInf/lb_nft_id"), "NFTID:a");

  // Without a deck a dragon can be looked at but not used.
  ASSERT_TRUE(Click(a->GetGameObject(), "go_LargePlane/BT_Use"));
  EXPECT_EQ(QV_HttpRequest::Pending(), 0u);
}

// The bonus an orb gets from the deck's dragon: 5 per rarity step up to the dragon's for its own
// element, 5 per step short of the top rarity for any other; the arrow shows the sign and the
// value is shown positive, 0 without an arrow.
TEST(DragonBonus, TheOrbsBonusFollowsTheDragonsElementAndRarity) {
  QV_MainLoop loop;
  QV_GameObject* root = loop.Scene().CreateObject("Root");
  std::vector<QV_Handle<UISlot_BeadsItem>> slots;
  for (int i = 0; i < 5; ++i) slots.emplace_back(Dress_UISlot_BeadsItem(loop.Scene(), root, "Slot_" + std::to_string(i), true, i));
  user_deck_tbl deck;
  auto orb = std::make_shared<Item_have_orb_tbl>();
  orb->id = "orb";
  orb->element = E::Fire;
  deck.Set_Orb(0, orb);
  struct Case {
    E dragon;
    int rarity;
    bool arrow;
    const char* sprite;
    const char* text;
  };
  for (const Case& c : {Case{E::Fire, 4, true, "lobby_bead_up", "25%"}, Case{E::Fire, 0, true, "lobby_bead_up", "5%"},
                        Case{E::Water, 0, true, "lobby_bead_down", "25%"}, Case{E::Water, 4, true, "lobby_bead_down", "5%"},
                        Case{E::Water, 5, false, "", "0%"}}) {
    SCOPED_TRACE(std::string(SF_EnumName(c.dragon)) + " " + std::to_string(c.rarity));
    Item_have_dragon_tbl d;
    d.id = "dragon";
    d.element = c.dragon;
    d.rarity = c.rarity;
    slots[0]->spr_buff_by_emblem_arrow->spriteName.clear();
    Panel_Page_Battle::SetDeckOrb(deck, slots, &d);
    EXPECT_EQ(slots[0]->spr_buff_by_emblem_arrow->GetGameObject()->IsActiveSelf(), c.arrow);
    EXPECT_EQ(slots[0]->spr_buff_by_emblem_arrow->spriteName, c.sprite);
    EXPECT_EQ(slots[0]->lb_emblem_buff_val->text, c.text);
    // The empty slots show no bonus.
    for (int i = 1; i < 5; ++i) EXPECT_FALSE(slots[i]->spr_buff_by_emblem_arrow->GetGameObject()->IsActiveSelf());
  }
}

// The lobby on the local backend, signed in as the sample tester: deck-02 is selected and
// holds dragon-01; the service owns dragon-01 to dragon-04.
class DragonUse : public ::testing::Test {
 protected:
  using S = PanelPopup_Login_SF_SockIO;
  static void SetUpTestSuite() {
    if (!LocalBackend::NodeFound()) return;
    static std::atomic<int> n{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("qv_dragon_page_" + std::to_string(getpid()) + "_" + std::to_string(n++));
    std::filesystem::remove_all(dir_);
    backend_ = new LocalBackend(dir_);
  }
  static void TearDownTestSuite() {
    delete backend_;
    backend_ = nullptr;
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  void SetUp() override {
    if (!backend_) GTEST_SKIP() << "node is not installed: the local backend needs Node.js (scripts/setup)";
    ASSERT_TRUE(backend_->Started()) << backend_->Log();
    Reset();
    saved_addr_ = S::socket_addr;
    saved_loaded_ = _Config_Json_File::loaded;
    A::http_addr_front = backend_->Base();
    A::accessToken = backend_->SignIn("tester@example.com");
    ASSERT_FALSE(A::accessToken.empty());
    ASSERT_TRUE(A::user_inf_login.TEST_login_result());
    ResetFilters();
  }
  void TearDown() override {
    QV_HttpRequest::AbortAll();
    QV_HttpRequest::Poll();
    Reset();
    loop_.reset();
    S::socket_addr = saved_addr_;
    _Config_Json_File::loaded = saved_loaded_;
    ResetFilters();
  }
  static void Reset() {
    S::Instance()->CloseSocket();
    A::accessToken.clear();
    A::http_addr_front.clear();
    A::user_inf_login = A::User_inf_login();
    A::go_Panel_Waiting = nullptr;
    A::dlg_OnRecv_OnClick_BeadItem = nullptr;
    QV_Application::ClearRecord();
  }

  // The lobby, then its dragon page with the dragons read from the service.
  void OpenPage() {
    loop_ = std::make_unique<QV_MainLoop>();
    loop_->Scene().RegisterScene("Lobby", [](QV_Scene& sc) { Build_LobbyScene(sc); });
    _Config_Json_File::loaded = true;
    S::socket_addr = backend_->Base();
    loop_->Scene().LoadScene("Lobby");
    loop_->StepFrames(4, 0.02);
    ASSERT_TRUE(Click(Root(), "Panel_Lobby/BT_Popup_Johab"));
    ASSERT_TRUE(Settle()) << backend_->Log();
    page_ = Panel_Page_Emblem::g.Get();
    ASSERT_TRUE(page_ && page_->GetGameObject()->IsActiveInHierarchy());
  }
  QV_GameObject* Root() { return loop_->Scene().Find("UI Root"); }
  // Steps until every request has had its reply.
  bool Settle() {
    const bool done = StepUntil(*loop_, [] { return QV_HttpRequest::Pending() == 0; });
    loop_->StepFrames(3, 0.02);
    return done;
  }
  // Touches the dragon's card and its use button; with `settle` steps until the reply is in.
  void Use(const std::string& dragon, bool settle = true) {
    UISlot_EmblemItem* slot = nullptr;
    for (UISlot_EmblemItem* s : page_->grid_ItemList->GetGameObject()->GetComponentsInChildren<UISlot_EmblemItem>())
      if (s->inf && s->inf->id == dragon) slot = s;
    ASSERT_NE(slot, nullptr) << dragon;
    ASSERT_TRUE(Click(slot->GetGameObject(), "BT_Body"));
    ASSERT_TRUE(Click(slot->GetGameObject(), "go_LargePlane/BT_Use"));
    if (settle) {
      ASSERT_TRUE(Settle()) << backend_->Log();
    }
  }
  // What the service holds as the dragon of deck-02 (GET user/me).
  std::string ServiceDragon() {
    A::User_inf_login me;
    auto req = QV_HttpRequest::Make(QV_HttpMethod::GET, backend_->Base() + "user/me");
    A::HttpHeader_Authorization(*req);
    req->Send();
    EXPECT_TRUE(StepUntil(*loop_, [&] { return req->IsDone(); }));
    EXPECT_TRUE(req->Response() && me.ReadJson(req->Response()->DataAsText)) << req->ErrorText();
    const user_deck_tbl* deck = me.Find_Deck(1);
    return deck && deck->dragon_slot ? deck->dragon_slot->id : "<none>";
  }
  std::string LocalDragon() const {
    const user_deck_tbl* deck = A::user_inf_login.Find_Deck(1);
    return deck && deck->dragon_slot ? deck->dragon_slot->id : "<none>";
  }
  std::string CardDragon() { return Text(page_->GetGameObject(), "UIEmblemInf/lb_nft_id"); }
  std::string Error() {
    QV_GameObject* e = QV_PopupSys::Get_Find("PanelPopup_Error");
    return e && e->IsActiveSelf() ? Text(e, "Label") : "";
  }
  size_t DeckPatches() const {
    const std::string log = backend_->Log();
    size_t n = 0;
    for (size_t at = log.find("PATCH /deck/deck-02 "); at != std::string::npos; at = log.find("PATCH /deck/deck-02 ", at + 1))
      ++n;
    return n;
  }

  static inline LocalBackend* backend_ = nullptr;
  static inline std::filesystem::path dir_;
  std::string saved_addr_;
  bool saved_loaded_ = false;
  std::unique_ptr<QV_MainLoop> loop_;
  Panel_Page_Emblem* page_ = nullptr;
};

// The deck's own dragon is sent again all the same; each accepted dragon is then the deck's on
// the service, in the account, on the page's card and on the battle page.
TEST_F(DragonUse, AUsedDragonIsTheDecksDragonOnTheServiceAndEveryView) {
  OpenPage();
  EXPECT_EQ(CardDragon(), "NFTID:dragon-01");
  // The deck's first orb is a fire orb: its bonus against each dragon on the battle page.
  struct Case {
    const char* dragon;
    const char* arrow;
    const char* bonus;
  };
  for (const auto& [dragon, arrow, bonus] : {Case{"dragon-01", "lobby_bead_up", "15%"},     // fire, rarity 2
                                             Case{"dragon-03", "lobby_bead_down", "10%"},   // tree, rarity 3
                                             Case{"dragon-04", "lobby_bead_down", "25%"}}) {  // metal, rarity 0
    SCOPED_TRACE(dragon);
    const size_t patches = DeckPatches();
    Use(dragon);
    EXPECT_EQ(DeckPatches(), patches + 1);
    EXPECT_EQ(Error(), "");
    EXPECT_EQ(ServiceDragon(), dragon);
    EXPECT_EQ(LocalDragon(), dragon);
    EXPECT_EQ(CardDragon(), std::string("NFTID:") + dragon);
    const UISlot_BeadsItem* fire = Panel_Page_Battle::g->lt_UISlot_BeadsItem[0].Get();
    EXPECT_EQ(fire->spr_buff_by_emblem_arrow->spriteName, arrow);
    EXPECT_EQ(fire->lb_emblem_buff_val->text, bonus);
    EXPECT_FALSE(A::go_Panel_Waiting->IsActiveSelf());
  }
}

// A dragon the service does not know of is refused: the error shows, and the account, the card
// and the service keep the deck's dragon.
TEST_F(DragonUse, ARefusedDragonLeavesEverythingAsItWas) {
  auto stranger = std::make_shared<Item_have_dragon_tbl>(*A::user_inf_login.Find_Deck(1)->dragon_slot);
  stranger->id = "dragon-99";
  OpenPage();
  const std::string local = LocalDragon(), card = CardDragon(), service = ServiceDragon();
  A::user_inf_login.dic_Item_have_dragon_tbl.Set(stranger->id, stranger);
  page_->Update_List();
  const size_t patches = DeckPatches();
  Use("dragon-99");
  EXPECT_EQ(DeckPatches(), patches + 1);
  EXPECT_EQ(Error(), "Dragon not owned: dragon-99");
  EXPECT_EQ(LocalDragon(), local);
  EXPECT_EQ(CardDragon(), card);
  EXPECT_EQ(ServiceDragon(), service);
}

// The lobby left before the reply: the accepted dragon still reaches the account.
TEST_F(DragonUse, AReplyAfterTheLobbyIsGoneStillKeepsTheAccountWithTheService) {
  OpenPage();
  loop_->Scene().RegisterScene("Elsewhere", [](QV_Scene& sc) { sc.CreateObject("Elsewhere"); });
  Use("dragon-02", false);
  ASSERT_EQ(QV_HttpRequest::Pending(), 1u);
  loop_->Scene().LoadScene("Elsewhere");
  ASSERT_TRUE(Settle()) << backend_->Log();
  EXPECT_EQ(Panel_Page_Emblem::g.Get(), nullptr);
  EXPECT_EQ(ServiceDragon(), "dragon-02");
  EXPECT_EQ(LocalDragon(), "dragon-02");
}

}  // namespace
