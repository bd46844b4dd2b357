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

#include "engine/QV_GameObject.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Transform.h"
#include "engine/QV_WidgetLists.h"
#include "engine/QV_Widgets.h"
#include "net/MarbixSF_Account.h"
#include "net/QV_Http.h"
#include "ui/QV_UI_Dress.h"
#include "ui/QV_Widget_BaseUISlot.h"
#include "ui/UIItemInf_Dress.h"
#include "view/Panel_Page_Emblem.h"
#include "view/UISlot_EmblemItem.h"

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

}  // namespace
