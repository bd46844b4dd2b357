// Grids, scroll views and drop-down lists, driven by injected gestures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene.h"

namespace {

using Names = std::vector<std::string>;

class Listener : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(Listener)
  Names calls;
  void OnChange(const QV_CallArgs& a) {
    auto* o = QV_ArgObj<QV_GameObject>(a, 0);
    calls.push_back("change:" + (o ? o->name : std::string("-")));
  }
  void OnReposition() { calls.push_back("reposition"); }
};

const QV_CallTable& Listener::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("OnChange", &Listener::OnChange)
                                    .Method("OnReposition", &Listener::OnReposition);
  return t;
}

Names Order(const std::vector<QV_Transform*>& list) {
  Names n;
  for (QV_Transform* t : list) n.push_back(t->GetGameObject()->name);
  return n;
}

}  // namespace

TEST(Grid, SortsAndPlacesItsChildren) {
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  QV_GameObject* g = scene.CreateObject("grid");
  auto* grid = g->AddComponent<QV_Widget_Grid>();
  // Children in this order, with these local positions.
  struct Child {
    const char* name;
    float x, y;
  } kids[] = {{"c", 30, 10}, {"a", 10, 30}, {"d", 20, 20}, {"b", 10, 0}};
  for (const Child& k : kids) scene.CreateObject(k.name, g)->GetTransform()->SetLocalPosition({k.x, k.y, 5});
  using S = QV_Widget_Grid::Sorting;
  struct Case {
    S sorting;
    Names order;
  } cases[] = {
      {S::None, {"c", "a", "d", "b"}},
      {S::Alphabetic, {"a", "b", "c", "d"}},
      {S::Horizontal, {"a", "b", "d", "c"}},  // equal x keep their order
      {S::Vertical, {"a", "d", "c", "b"}},    // top first
      {S::Custom, {"d", "c", "b", "a"}},      // names backwards
  };
  grid->onCustomSort = [](QV_Transform* a, QV_Transform* b) {
    return b->GetGameObject()->name.compare(a->GetGameObject()->name);
  };
  for (const Case& c : cases) {
    // Each case starts from the same positions.
    for (size_t i = 0; i < 4; ++i) g->GetTransform()->GetChild(i)->SetLocalPosition({kids[i].x, kids[i].y, 5});
    grid->sorting = c.sorting;
    EXPECT_EQ(Order(grid->GetChildList()), c.order) << static_cast<int>(c.sorting);
  }

  // Two to a line: rows going down, or columns going right; z is kept.
  auto* r = g->AddComponent<Listener>();
  grid->onReposition.push_back(QV_CallTarget::Of(r, "OnReposition"));
  grid->sorting = S::Alphabetic;
  grid->cellWidth = 100;
  grid->cellHeight = 50;
  grid->maxPerLine = 2;
  auto pos = [&](const char* n) { return g->GetTransform()->Find(n)->LocalPosition(); };
  grid->Reposition();
  EXPECT_EQ(pos("a"), (QV_Vec3{0, 0, 5}));
  EXPECT_EQ(pos("b"), (QV_Vec3{100, 0, 5}));
  EXPECT_EQ(pos("c"), (QV_Vec3{0, -50, 5}));
  EXPECT_EQ(pos("d"), (QV_Vec3{100, -50, 5}));
  grid->arrangement = QV_Widget_Grid::Arrangement::Vertical;
  grid->Reposition();
  EXPECT_EQ(pos("b"), (QV_Vec3{0, -50, 5}));
  EXPECT_EQ(pos("c"), (QV_Vec3{100, 0, 5}));
  EXPECT_EQ(r->calls, (Names{"reposition", "reposition"}));

  // Hidden children take no cell: a hidden mark's place closes, on request the next frame.
  g->GetTransform()->Find("a")->GetGameObject()->SetActive(false);
  grid->repositionNow = true;
  loop.Step(0.02);
  EXPECT_FALSE(grid->repositionNow);
  EXPECT_EQ(pos("b"), (QV_Vec3{0, 0, 5}));
  EXPECT_EQ(pos("d"), (QV_Vec3{100, 0, 5}));
  grid->hideInactive = false;
  EXPECT_EQ(Order(grid->GetChildList()), (Names{"a", "b", "c", "d"}));
}

TEST(Grid, ACustomSortThatHidesChildrenLeavesNoGap) {
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  QV_GameObject* g = scene.CreateObject("grid");
  auto* grid = g->AddComponent<QV_Widget_Grid>();
  for (const char* n : {"fire_1", "water_1", "fire_2"}) scene.CreateObject(n, g);
  grid->sorting = QV_Widget_Grid::Sorting::Custom;
  grid->cellWidth = 10;
  // A filter inside the comparison, as the slot lists do: water slots are hidden while sorting.
  grid->onCustomSort = [](QV_Transform* a, QV_Transform* b) {
    for (QV_Transform* t : {a, b})
      if (t->GetGameObject()->name.starts_with("water")) t->GetGameObject()->SetActive(false);
    return b->GetGameObject()->name.compare(a->GetGameObject()->name);
  };
  grid->Reposition();
  EXPECT_EQ(g->GetTransform()->Find("fire_2")->LocalPosition().x, 0);
  EXPECT_EQ(g->GetTransform()->Find("fire_1")->LocalPosition().x, 10);
}

namespace {

// A vertical list view: a 100 x 200 window on rows of `rows` x 50 units, the first at the top.
struct ListView {
  QV_MainLoop loop;
  QV_GameObject* view_obj;
  QV_Widget_ScrollView* view;
  QV_Widget_Panel* panel;
  std::vector<QV_GameObject*> rows;

  explicit ListView(int n) {
    QV_Scene& scene = loop.Scene();
    view_obj = scene.CreateObject("scrv_ItemList");
    panel = view_obj->AddComponent<QV_Widget_Panel>();
    panel->baseClipRegion = {0, 0, 100, 200};  // x -50..50, y -100..100
    view = view_obj->AddComponent<QV_Widget_ScrollView>();
    view->movement = QV_Widget_ScrollView::Movement::Vertical;
    for (int i = 0; i < n; ++i) {
      QV_GameObject* row = scene.CreateObject("row" + std::to_string(i), view_obj);
      auto* w = row->AddComponent<QV_Widget_Sprite>();
      w->width = 100;
      w->height = 50;
      row->GetTransform()->SetLocalPosition({0, 75.0f - 50.0f * static_cast<float>(i), 0});
    }
    for (int i = 0; i < n; ++i) rows.push_back(view_obj->GetTransform()->GetChild(static_cast<size_t>(i))->GetGameObject());
  }
  // Where the first row's top is, in the view's parent space (the window stays at -100..100).
  float Top() const { return view_obj->GetTransform()->LocalPosition().y + 100; }
  float Left() const { return view_obj->GetTransform()->LocalPosition().x - 50; }
};

}  // namespace

TEST(ScrollView, DragsAreHeldWithinTheContent) {
  ListView lv(8);  // 400 units of rows behind 200 of window
  EXPECT_EQ(lv.view->Bounds(), (QV_Rect{-50, -300, 100, 400}));
  EXPECT_EQ(lv.view->ViewRect(), (QV_Rect{-50, -100, 100, 200}));

  struct Case {
    QV_Vec2 drag;
    float top;  // of the content after the drag
  } cases[] = {
      {{0, -30}, 100},   // past the start: back at the start
      {{0, 120}, 220},   // up
      {{50, 30}, 250},   // only along its axis
      {{0, 500}, 300},   // past the end: its bottom at the window's bottom
      {{0, -150}, 150},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(lv.view->Drag(c.drag));
    EXPECT_FLOAT_EQ(lv.Top(), c.top) << c.drag.y;
    EXPECT_FLOAT_EQ(lv.Left(), -50);
    // The window stays where it is: the clip offset moves back as the content moves.
    EXPECT_EQ(lv.panel->FinalClipRegion().y + lv.view_obj->GetTransform()->LocalPosition().y, -100);
  }

  lv.view->SetDragAmount(0, 1);
  EXPECT_FLOAT_EQ(lv.Top(), 300);
  lv.view->SetDragAmount(0, 0.5f);
  EXPECT_FLOAT_EQ(lv.Top(), 200);
  lv.view->ResetPosition();
  EXPECT_FLOAT_EQ(lv.Top(), 100);
  EXPECT_TRUE(lv.view->Scroll(60));
  EXPECT_FLOAT_EQ(lv.Top(), 160);

  // Without the restriction the content goes where it is dragged; asked, it comes back.
  lv.view->restrictWithinPanel = false;
  lv.view->Drag({0, -400});
  EXPECT_FLOAT_EQ(lv.Top(), -240);
  EXPECT_TRUE(lv.view->RestrictWithinBounds());
  EXPECT_FLOAT_EQ(lv.Top(), 100);
  EXPECT_FALSE(lv.view->RestrictWithinBounds());
}

TEST(ScrollView, ContentThatFitsRestsAtItsStart) {
  ListView lv(2);
  lv.view->Drag({0, 40});
  EXPECT_FLOAT_EQ(lv.Top(), 100);
  lv.view->SetDragAmount(0, 1);
  EXPECT_FLOAT_EQ(lv.Top(), 100);

  // Horizontal: the left end starts in view.
  lv.view->movement = QV_Widget_ScrollView::Movement::Horizontal;
  lv.view->MoveRelative({25, 0, 0});
  lv.view->Scroll(5);
  EXPECT_FLOAT_EQ(lv.Left(), -50);

  // No clipping panel, or not active: nothing scrolls.
  lv.panel->baseClipRegion = {};
  EXPECT_FALSE(lv.view->Drag({10, 0}));
  lv.panel->baseClipRegion = {0, 0, 100, 200};
  lv.view->SetEnabled(false);
  EXPECT_FALSE(lv.view->Drag({10, 0}));
}

TEST(ScrollView, DraggingAnItemScrollsItsView) {
  ListView lv(8);
  QV_GameObject* row = lv.rows[3];
  auto* relay = row->AddComponent<QV_Widget_DragScrollView>();
  EXPECT_FALSE(relay->Drag({0, 50}));  // bound to no view
  relay->scrollView = lv.view;
  EXPECT_TRUE(relay->Drag({0, 50}));
  EXPECT_FLOAT_EQ(lv.Top(), 150);
  auto* coll = row->AddComponent<QV_Collider>();
  coll->SetEnabled(false);
  EXPECT_FALSE(relay->Drag({0, 50}));
  EXPECT_FALSE(relay->Scroll(10));
  EXPECT_FLOAT_EQ(lv.Top(), 150);
}

TEST(PopupList, SelectionReportsThroughItsLabel) {
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  auto* page = scene.CreateObject("page")->AddComponent<Listener>();
  QV_GameObject* list_obj = scene.CreateObject("gradeList", page->GetGameObject());
  auto* shown = scene.CreateObject("Label", list_obj)->AddComponent<QV_Widget_Label>();
  auto* list = list_obj->AddComponent<QV_Widget_PopupList>();
  list->items = {"All", "S", "A"};
  list->textLabel = shown;
  list->onChange.push_back(QV_CallTarget::Of(page, "OnChange"));
  loop.Step(0.02);  // Start: the first item, without notice
  EXPECT_EQ(list->Value(), "All");
  EXPECT_EQ(shown->text, "All");
  EXPECT_TRUE(page->calls.empty());

  EXPECT_FALSE(list->Select("S"));  // not open
  ASSERT_TRUE(list->Open());
  EXPECT_FALSE(list->Select("B"));  // no such item
  EXPECT_TRUE(list->IsOpen());
  EXPECT_TRUE(list->Select("S"));
  EXPECT_FALSE(list->IsOpen());
  EXPECT_EQ(list->Value(), "S");
  EXPECT_EQ(shown->text, "S");
  list->Open();
  list->Select("S");  // the same again: no change
  EXPECT_EQ(page->calls, (Names{"change:Label"}));

  list->Set("A", false);
  EXPECT_EQ(shown->text, "A");
  list->Open();
  list_obj->SetActive(false);  // hiding closes it
  list_obj->SetActive(true);
  EXPECT_FALSE(list->IsOpen());
  list_obj->AddComponent<QV_Collider>()->SetEnabled(false);
  EXPECT_FALSE(list->Open());
  EXPECT_EQ(page->calls.size(), 1u);
}
