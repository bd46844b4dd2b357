// The list slots' sort orders and filters, through a grid's custom sort over slots of the sample
// orbs and dragons: each order and direction, ties in list order, the element filter with MAX for
// all and the grade filter with 7 for all, slots without records, and the click call a slot's
// set-up gives its trigger.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Resources.h"
#include "engine/QV_WidgetLists.h"
#include "engine/QV_Widgets.h"
#include "ui/QV_Widget_BaseUISlot.h"

namespace {

using json = nlohmann::json;
using E = _SF_ORB_PROP_TYPE;
using Slot = QV_Widget_BaseUISlot;

// A list slot that answers its records as the orb and dragon slots do: its own orb (the filter's),
// the orb its view shows (the order's, the same unless a test sets it apart) and its dragon.
class TestSlot : public QV_Widget_BaseUISlot {
 public:
  QV_CLONE(TestSlot)
  std::shared_ptr<Item_have_orb_tbl> orb, view_orb;
  std::shared_ptr<Item_have_dragon_tbl> dragon;

 protected:
  const Item_have_orb_tbl* GetSort_OrbInf() const override { return orb.get(); }
  const Item_have_orb_tbl* GetSort_OrbViewInf() const override { return view_orb.get(); }
  const Item_have_dragon_tbl* GetSort_DragonInf() const override { return dragon.get(); }
};

template <class T>
std::vector<std::shared_ptr<T>> Samples(const std::string& file) {
  const auto text = QV_Resources::LoadText("-SyncFrameFile/" + file);
  EXPECT_TRUE(text.has_value()) << file;
  std::vector<std::shared_ptr<T>> out;
  if (!text) return out;
  const json all = json::parse(*text);
  for (const json& j : all.at("list")) {
    auto r = std::make_shared<T>();
    EXPECT_TRUE(r->ReadJson(j));
    out.push_back(r);
  }
  return out;
}

// Ids in short: "orb-07" and "dragon-03" as "07" and "03".
std::string Short(const std::string& id) { return id.substr(id.size() - 2); }

class SlotSort : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStatics();
    grid_ = loop_.Scene().CreateObject("grid")->AddComponent<QV_Widget_Grid>();
    grid_->sorting = QV_Widget_Grid::Sorting::Custom;
  }
  void TearDown() override { ResetStatics(); }
  static void ResetStatics() {
    Slot::orbSortType = OrbSortType::None;
    Slot::marbixSortType = MarbixSortType::None;
    Slot::orbElement = Slot::marbixElement = E::MAX;
    Slot::orbGrade = Slot::orbLevel = Slot::orbPotential = 0;
    Slot::marbixGrowth = Slot::marbixLevel = Slot::marbixRarity = 0;
  }

  TestSlot* AddSlot(const std::string& name) {
    QV_GameObject* o = loop_.Scene().CreateObject(name, grid_->GetGameObject());
    slots_.push_back(o->AddComponent<TestSlot>());
    return slots_.back();
  }
  void AddOrbs() {
    for (const auto& o : Samples<Item_have_orb_tbl>("test_nft_orb")) {
      TestSlot* s = AddSlot(o->id);
      s->orb = s->view_orb = o;
    }
  }
  void AddDragons() {
    for (const auto& d : Samples<Item_have_dragon_tbl>("test_nft_dragon")) AddSlot(d->id)->dragon = d;
  }

  // Sorts with `cmp` after showing every slot again; the order (short ids) and the shown ones.
  struct Result {
    std::vector<std::string> order, shown;
  };
  // The order holds the slots left shown, as the grid places them.
  Result Sort(QV_Widget_Grid::Comparison cmp) {
    for (TestSlot* s : slots_) s->GetGameObject()->SetActive(true);
    grid_->onCustomSort = std::move(cmp);
    Result r;
    for (QV_Transform* t : grid_->GetChildList()) r.order.push_back(Short(t->GetGameObject()->name));
    for (TestSlot* s : slots_)
      if (s->GetGameObject()->IsActiveSelf()) r.shown.push_back(Short(s->GetGameObject()->name));
    return r;
  }

  QV_MainLoop loop_;
  QV_Widget_Grid* grid_ = nullptr;
  std::vector<TestSlot*> slots_;
};

using V = std::vector<std::string>;
const V kAllOrbs = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"};

TEST_F(SlotSort, OrbOrdersByGradeLevelAndPotentialEachWay) {
  AddOrbs();
  struct Case {
    OrbSortType type;
    int32_t level, potential;
    V order;
  };
  const std::vector<Case> cases = {
      // Grade, high first whatever the directions; equal grades keep the list order.
      {OrbSortType::None, 0, 0, {"11", "06", "04", "05", "09", "01", "02", "03", "07", "08", "10", "12"}},
      {OrbSortType::Grade, 5, 5, {"11", "06", "04", "05", "09", "01", "02", "03", "07", "08", "10", "12"}},
      {OrbSortType::Element, 2, 2, {"11", "06", "04", "05", "09", "01", "02", "03", "07", "08", "10", "12"}},
      // Level: 0 and 1 high first, any other value low first.
      {OrbSortType::Level, 0, 2, {"07", "10", "02", "04", "08", "01", "03", "09", "05", "06", "11", "12"}},
      {OrbSortType::Level, 1, 2, {"07", "10", "02", "04", "08", "01", "03", "09", "05", "06", "11", "12"}},
      {OrbSortType::Level, 2, 0, {"05", "06", "11", "12", "01", "03", "09", "08", "04", "02", "10", "07"}},
      {OrbSortType::Level, -1, 0, {"05", "06", "11", "12", "01", "03", "09", "08", "04", "02", "10", "07"}},
      {OrbSortType::Potential, 2, 0, {"11", "04", "02", "09", "01", "03", "05", "07", "08", "10", "12", "06"}},
      {OrbSortType::Potential, 0, 3, {"06", "01", "03", "05", "07", "08", "10", "12", "09", "02", "04", "11"}},
  };
  Slot::orbGrade = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " " << c.level << " " << c.potential);
    Slot::orbSortType = c.type;
    Slot::orbLevel = c.level;
    Slot::orbPotential = c.potential;
    const Result r = Sort(&Slot::GetOrbSortWithGrade);
    EXPECT_EQ(r.order, c.order);
    EXPECT_EQ(r.shown, kAllOrbs);
  }
}

TEST_F(SlotSort, OrbGradeSortFiltersByElementAndGrade) {
  AddOrbs();
  struct Case {
    E element;
    int32_t grade;
    V shown;
  };
  const std::vector<Case> cases = {
      {E::MAX, 7, kAllOrbs},
      {E::Fire, 7, {"01"}},
      {E::MAX, 1, {"04", "05", "09"}},
      {E::MAX, 0, {"01", "02", "03", "07", "08", "10", "12"}},  // the default grade filter
      {E::Wind, 1, {"04"}},
      {E::Fire, 1, {}},
      {E::MAX, 4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.element) << " " << c.grade);
    Slot::orbElement = c.element;
    Slot::orbGrade = c.grade;
    EXPECT_EQ(Sort(&Slot::GetOrbSortWithGrade).shown, c.shown);
  }
}

TEST_F(SlotSort, OrbElementSortIsReverseAlphabeticalAndFiltersByElementOnly) {
  AddOrbs();
  Slot::orbGrade = 1;  // not this comparison's filter
  Result r = Sort(&Slot::GetOrbSortWithElement);
  // wind, water, tree, poison, metal, magic, ice, ground, fire, evil, ethereal, electric
  EXPECT_EQ(r.order, (V{"04", "02", "03", "08", "11", "07", "10", "05", "01", "09", "12", "06"}));
  EXPECT_EQ(r.shown, kAllOrbs);

  Slot::orbElement = E::Water;
  EXPECT_EQ(Sort(&Slot::GetOrbSortWithElement).shown, V{"02"});
}

TEST_F(SlotSort, OrbFilterReadsTheSlotsOrbAndTheOrderTheOrbItsViewShows) {
  auto fire = std::make_shared<Item_have_orb_tbl>();
  fire->element = E::Fire;
  fire->level = 1;
  auto ice = std::make_shared<Item_have_orb_tbl>(*fire);
  ice->element = E::Ice;
  ice->level = 9;
  TestSlot* a = AddSlot("slot-aa");  // holds fire, its view shows ice
  a->orb = fire;
  a->view_orb = ice;
  TestSlot* b = AddSlot("slot-bb");  // holds ice, its view shows fire
  b->orb = ice;
  b->view_orb = fire;
  Slot::orbGrade = 7;
  Slot::orbSortType = OrbSortType::Level;
  EXPECT_EQ(Sort(&Slot::GetOrbSortWithGrade).order, (V{"aa", "bb"}));  // level 9 shown by aa
  Slot::orbElement = E::Fire;
  EXPECT_EQ(Sort(&Slot::GetOrbSortWithGrade).shown, V{"aa"});
  // Reverse alphabetical by the shown elements: ice (aa) before fire (bb).
  Slot::orbSortType = OrbSortType::Element;
  Slot::orbElement = E::MAX;
  EXPECT_EQ(Sort(&Slot::GetOrbSortWithElement).order, (V{"aa", "bb"}));
  Slot::orbElement = E::Ice;
  EXPECT_EQ(Sort(&Slot::GetOrbSortWithElement).shown, V{"bb"});
}

TEST_F(SlotSort, DragonOrdersWithHighFirstByDecimalText) {
  AddDragons();
  struct Case {
    MarbixSortType type;
    int32_t direction;  // for the level, rarity and growth alike
    V order;
  };
  const std::vector<Case> cases = {
      // water, tree, metal, fire
      {MarbixSortType::None, 2, {"02", "03", "04", "01"}},
      {MarbixSortType::Element, 0, {"02", "03", "04", "01"}},
      {MarbixSortType::Level, 0, {"04", "03", "02", "01"}},
      {MarbixSortType::Level, 2, {"01", "02", "03", "04"}},
      {MarbixSortType::Rarity, 1, {"03", "01", "02", "04"}},
      {MarbixSortType::Rarity, 3, {"04", "02", "01", "03"}},
      // All grow 5: list order either way.
      {MarbixSortType::Growth, 0, {"01", "02", "03", "04"}},
      {MarbixSortType::Growth, 4, {"01", "02", "03", "04"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " " << c.direction);
    Slot::marbixSortType = c.type;
    Slot::marbixLevel = Slot::marbixRarity = Slot::marbixGrowth = c.direction;
    const Result r = Sort(&Slot::GetMarbixSortWithElement);
    EXPECT_EQ(r.order, c.order);
    EXPECT_EQ(r.shown, (V{"01", "02", "03", "04"}));
  }

  // Levels 3, 12, 7: high first compares the texts ("7" > "3" > "12"); low first the numbers.
  slots_[0]->dragon->level = 3;
  slots_[1]->dragon->level = 12;
  slots_[2]->dragon->level = 7;
  slots_[3]->GetGameObject()->SetActive(false);
  slots_.pop_back();
  Slot::marbixSortType = MarbixSortType::Level;
  Slot::marbixLevel = 0;
  EXPECT_EQ(Sort(&Slot::GetMarbixSortWithElement).order, (V{"03", "01", "02"}));
  Slot::marbixLevel = 2;
  EXPECT_EQ(Sort(&Slot::GetMarbixSortWithElement).order, (V{"01", "03", "02"}));
}

TEST_F(SlotSort, DragonSortFiltersByElement) {
  AddDragons();
  for (auto [element, shown] : std::vector<std::pair<E, V>>{
           {E::MAX, {"01", "02", "03", "04"}}, {E::Metal, {"04"}}, {E::Ice, {}}}) {
    Slot::marbixElement = element;
    EXPECT_EQ(Sort(&Slot::GetMarbixSortWithElement).shown, shown) << static_cast<int>(element);
  }
}

TEST_F(SlotSort, ObjectsWithoutTheNeededRecordAreLoggedLeftAndCompareEqual) {
  QV_LogCapture log;
  AddOrbs();
  AddSlot("dragon-xx")->dragon = std::make_shared<Item_have_dragon_tbl>();  // no orb
  loop_.Scene().CreateObject("plain-yy", grid_->GetGameObject());           // no slot at all
  Slot::orbElement = E::Fire;
  Slot::orbGrade = 7;
  const Result r = Sort(&Slot::GetOrbSortWithGrade);
  EXPECT_EQ(r.shown, (V{"01", "xx"}));  // the slot without an orb stays shown
  EXPECT_EQ(r.order.size(), 3u);  // the grid places what is left shown: 01, xx and the plain one
  EXPECT_FALSE(log.Lines().empty());

  // Orb slots in the dragon comparison: left shown, order unchanged.
  Slot::marbixElement = E::Ice;
  const Result d = Sort(&Slot::GetMarbixSortWithElement);
  EXPECT_EQ(d.order.front(), "01");
  EXPECT_EQ(d.shown.size(), 12u);  // only the dragon, not Ice, is hidden
}

// Notes the index each "OnSlot" call brings.
class SlotReceiver : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(SlotReceiver)
  std::vector<int64_t> got;
  void OnSlot(const QV_CallArgs& a) { got.push_back(QV_ArgInt(a, 0, -1)); }
};
const QV_CallTable& SlotReceiver::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable()).Method("OnSlot", &SlotReceiver::OnSlot);
  return t;
}

TEST_F(SlotSort, SlotSetUpGivesItsTriggerOneClickCallWithTheIndex) {
  TestSlot* s = AddSlot("slot");
  auto* button = s->GetGameObject()->AddComponent<QV_Widget_Button>();
  s->qv_eventTrigger = s->GetGameObject()->AddComponent<QV_Widget_EventTrigger>();
  QV_GameObject* page = loop_.Scene().CreateObject("page");
  auto* recv = page->AddComponent<SlotReceiver>();
  s->OnInit_UISlot(UISlot_Record{}, 4, page, "OnSlot", {});
  s->OnInit_UISlot(UISlot_Record{}, 4, page, "OnSlot", {});  // refilled: still one call
  ASSERT_EQ(s->qv_eventTrigger->onClick.size(), 1u);
  ASSERT_TRUE(button->Click());
  EXPECT_EQ(recv->got, std::vector<int64_t>{4});

  // Without a trigger the set-up does nothing.
  AddSlot("bare")->OnInit_UISlot(UISlot_Record{}, 1, page, "OnSlot", {});
  EXPECT_EQ(recv->got.size(), 1u);
}

}  // namespace
