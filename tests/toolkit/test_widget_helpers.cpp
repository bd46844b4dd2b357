// The widget helpers (tweens in lists, sizes, button states, colours, label texts, drag-scroll
// binding) and the built-in UI helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/QV_MainLoop.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Tween.h"
#include "engine/QV_UI.h"
#include "engine/QV_WidgetLists.h"
#include "engine/QV_Widgets.h"
#include "toolkit/QV_Canvas.h"
#include "toolkit/QV_Widget.h"

// Checks the static widget and canvas helpers by building a small scene for each test, calling one
// helper at a time and reading the changed fields back. Calls within a test build on each other,
// since the same objects stay in use and later expectations rely on the state that earlier calls
// left. Only the tween test needs a main loop, because its result depends on elapsed time; the
// other helpers take effect within the call. Null arguments are passed to many of the helpers,
// which must then return without effect or with a neutral value.
TEST(WidgetTweens, LastEndListPlayAndStart) {
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  QV_GameObject* o = scene.CreateObject("popup");
  std::vector<QV_Tween*> tws;
  // End time is delay plus duration, so the four tweens end at 1.0, 1.0, 1.2 and 1.2. The longest
  // duration or the largest delay alone would not pick the right one.
  for (auto [delay, duration] : {std::pair{0.0f, 1.0f}, {0.5f, 0.5f}, {0.2f, 1.0f}, {0.7f, 0.5f}}) {
    auto* tw = o->AddComponent<QV_TweenScale>();
    tw->delay = delay;
    tw->duration = duration;
    // Disabled up front, so that a tween found playing later was started by the helper under test.
    tw->SetEnabled(false);
    tws.push_back(tw);
  }
  // (0.2, 1) and (0.7, 0.5) both end at 1.2: the earlier one.
  EXPECT_EQ(QV_Widget::GetLastEnd_Tween(tws), tws[2]);
  EXPECT_EQ(QV_Widget::GetLastEnd_Tween({tws[0], tws[1], tws[2]}), tws[2]);
  // Null entries are skipped, and a list with nothing in it gives null, so callers have to check
  // the result.
  EXPECT_EQ(QV_Widget::GetLastEnd_Tween({nullptr, tws[1]}), tws[1]);
  EXPECT_EQ(QV_Widget::GetLastEnd_Tween({}), nullptr);

  // Playing has to activate the object as well, since the tweens sit on an inactive one here.
  o->SetActive(false);
  QV_Widget::Play_Tween({tws[0], nullptr, tws[1]}, true, true);
  EXPECT_TRUE(o->IsActiveSelf());
  EXPECT_TRUE(tws[0]->IsPlaying());
  EXPECT_TRUE(tws[1]->IsPlaying());
  EXPECT_FALSE(tws[2]->IsPlaying());

  // Tween_Start: enabled and run forward from 0, even after a backward run.
  QV_Tween* tw = tws[3];
  // Leaves the tween part-way and running backward, so a start that merely enabled it would keep
  // the wrong factor and direction.
  tw->SetFactor(0.6f);
  tw->PlayReverse();
  loop.Step(0.1);
  QV_Widget::Tween_Start(tw);
  EXPECT_FLOAT_EQ(tw->Factor(), 0);
  EXPECT_EQ(tw->Direction(), 1);
  EXPECT_TRUE(tw->IsPlaying());
  // Five steps make 1.0 s: 0.3 s past the delay, short of the 0.5 s run. The next 0.25 s passes
  // the end at 1.2 s, and the factor stops at exactly 1.
  loop.StepFrames(5, 0.2);  // 0.7 s of delay, then 0.5 s
  EXPECT_TRUE(tw->IsPlaying());
  loop.Step(0.25);
  EXPECT_FLOAT_EQ(tw->Factor(), 1);
  QV_Widget::Tween_Start(nullptr);
}

TEST(WidgetSizes, FitInKeepsTheAspect) {
  QV_Scene scene;
  auto* fit = scene.CreateObject("frame")->AddComponent<QV_Widget_Sprite>();
  auto* target = scene.CreateObject("picture")->AddComponent<QV_Widget_Sprite>();
  // ux : uy is the wanted aspect, and a value of -1 is replaced by the target's own size on that
  // axis. So 1 : -1 with a 30 x 20 target means 1 : 20, and a height of 100 gives a width of 5.
  // For 3 : 7 in 100 x 100 the width is 42.86, cut to 42.
  struct Case {
    int fit_w, fit_h, target_w, target_h, ux, uy, want_w, want_h;
  } cases[] = {
      {200, 100, 10, 10, 4, 1, 200, 50},
      {200, 100, 10, 10, 1, 1, 100, 100},
      {200, 100, 30, 20, -1, -1, 150, 100},  // the target's own aspect
      {200, 100, 30, 20, 1, -1, 5, 100},     // 1 : 20
      {100, 100, 10, 10, 3, 7, 42, 100},     // truncated
      {200, 100, 10, 10, 0, 1, 10, 10},      // no aspect: nothing
      {0, 100, 10, 10, 1, 1, 10, 10},        // no size: nothing
      {200, 100, 10, -5, 1, 1, 10, -5},
  };
  // The two widgets are shared by all cases, so each case writes all four sizes before the call.
  for (const Case& c : cases) {
    fit->width = c.fit_w;
    fit->height = c.fit_h;
    target->width = c.target_w;
    target->height = c.target_h;
    QV_Widget::FitIn_SclaeSize_Widget(fit, target, c.ux, c.uy);
    EXPECT_EQ(target->width, c.want_w) << c.ux << ":" << c.uy;
    EXPECT_EQ(target->height, c.want_h) << c.ux << ":" << c.uy;
  }
  QV_Widget::FitIn_SclaeSize_Widget(nullptr, target, 1, 1);
  EXPECT_EQ(target->width, 10);
}

TEST(WidgetButtons, EnableSwitchesCollidersAndGreysTheSubtree) {
  QV_Scene scene;
  QV_GameObject* bt = scene.CreateObject("bt_use");
  auto* own_coll = bt->AddComponent<QV_Collider>();
  auto* bg = bt->AddComponent<QV_Widget_Sprite>();
  QV_GameObject* icon = scene.CreateObject("icon", bt);
  auto* icon_coll = icon->AddComponent<QV_Collider>();
  auto* icon_lb = icon->AddComponent<QV_Widget_Label>();
  QV_GameObject* hidden = scene.CreateObject("hidden", bt);
  auto* hidden_w = hidden->AddComponent<QV_Widget_Sprite>();
  // Inactive, so the colour helpers must pass it by; it stays white through the whole test.
  hidden->SetActive(false);
  const QV_Color grey(0.5f, 0.5f, 0.5f, 1), white(1, 1, 1, 1);

  QV_Widget::Button_Enable(bt, false, false, true);
  EXPECT_FALSE(own_coll->IsEnabled());
  EXPECT_TRUE(icon_coll->IsEnabled());  // only its own collider
  EXPECT_EQ(bg->color, grey);
  EXPECT_EQ(icon_lb->color, grey);       // but the whole active subtree is greyed
  EXPECT_EQ(hidden_w->color, white);

  // The third argument extends the switch to the colliders of children: the icon's stayed on with
  // false above and goes off now.
  QV_Widget::Button_Enable(bt, false, true, false);
  EXPECT_FALSE(icon_coll->IsEnabled());
  QV_Widget::Button_Enable(bt, true, true, true);
  EXPECT_TRUE(own_coll->IsEnabled());
  EXPECT_TRUE(icon_coll->IsEnabled());
  EXPECT_EQ(icon_lb->color, white);
  QV_Widget::Button_Enable(nullptr, true, true, true);

  const QV_Color red(1, 0, 0, 1);
  // The last argument decides the reach: false colours the object's own widget alone, true goes
  // down the active subtree.
  QV_Widget::Widget_Color(bt, red, false);
  EXPECT_EQ(bg->color, red);
  EXPECT_EQ(icon_lb->color, white);
  QV_Widget::Widget_Color(bt, red, true);
  EXPECT_EQ(icon_lb->color, red);
  EXPECT_EQ(hidden_w->color, white);
}

TEST(WidgetSizes, DimensionsOfAllWidgets) {
  QV_Scene scene;
  QV_GameObject* card = scene.CreateObject("card");
  // With no widget the starting bounds come back unchanged, minimum above maximum. Callers can
  // recognise an empty result by that inversion and must not take it for a real rectangle.
  EXPECT_EQ(QV_Widget::GetDimensionsAll(card), (QV_Vec4{10000, 10000, -10000, -10000}));
  auto* w = card->AddComponent<QV_Widget_Sprite>();
  w->width = 60;
  w->height = 80;
  // Centred, 60 x 80 spans -30..30 by -40..40. The padding takes 20 off the left and 20 off the
  // bottom, which moves the minimum corner to (-10, -20) and leaves the maximum at (30, 40).
  w->padding = {20, 20, 0, 0};
  EXPECT_EQ(QV_Widget::GetDimensionsAll(card), (QV_Vec4{-10, -20, 30, 40}));

  // The union over the active subtree, each rectangle as its widget draws it.
  QV_GameObject* badge = scene.CreateObject("badge", card);
  auto* b = badge->AddComponent<QV_Widget_Label>();
  b->width = 100;
  b->height = 10;
  // From its bottom left corner the badge covers 0..100 by 0..10, so the union grows only in its
  // right edge, from 30 to 100.
  b->pivot = QV_Widget_Base::Pivot::BottomLeft;
  EXPECT_EQ(QV_Widget::GetDimensionsAll(card), (QV_Vec4{-10, -20, 100, 40}));
  badge->SetActive(false);
  EXPECT_EQ(QV_Widget::GetDimensionsAll(card), (QV_Vec4{-10, -20, 30, 40}));
  EXPECT_EQ(QV_Widget::GetDimensionsAll(nullptr), (QV_Vec4{10000, 10000, -10000, -10000}));
}

TEST(WidgetLabels, TextsNumbersAndDragScrollBinding) {
  QV_Scene scene;
  QV_GameObject* slot = scene.CreateObject("slot");
  QV_GameObject* hidden = scene.CreateObject("hidden", slot);
  // Created before the visible label, so it comes first among the children and would be taken if
  // inactive objects were not skipped.
  auto* first = hidden->AddComponent<QV_Widget_Label>();
  hidden->SetActive(false);
  auto* lb = scene.CreateObject("lb_level", slot)->AddComponent<QV_Widget_Label>();

  QV_Widget::UILabel_Text(slot, "Lv.3");  // the first label of the active subtree
  EXPECT_EQ(lb->text, "Lv.3");
  EXPECT_EQ(first->text, "");
  QV_Widget::UILabel_Text(lb, 42);
  EXPECT_EQ(lb->text, "42");
  QV_Widget::UILabel_Text(lb, -7);
  EXPECT_EQ(lb->text, "-7");
  // Floats are written with exactly one decimal, rounded: 3 keeps its ".0" and 99.96 carries over
  // to 100.0. -1.25 is an exact tie in binary and gives -1.2, not -1.3.
  struct Case {
    float v;
    const char* text;
  } cases[] = {{12.5f, "12.5"}, {3.0f, "3.0"}, {0.04f, "0.0"}, {-1.25f, "-1.2"}, {99.96f, "100.0"}};
  for (const Case& c : cases) {
    QV_Widget::UILabel_Text(lb, c.v);
    EXPECT_EQ(lb->text, c.text) << c.v;
  }
  // The casts choose the overload, as a bare nullptr would fit both the label and the object
  // version.
  QV_Widget::UILabel_Text(static_cast<QV_Widget_Label*>(nullptr), 1.5f);
  QV_Widget::UILabel_Text(static_cast<QV_GameObject*>(nullptr), "x");

  // The drag relay: added once, bound to the view given.
  QV_GameObject* v1 = scene.CreateObject("scrv_a");
  QV_GameObject* v2 = scene.CreateObject("scrv_b");
  auto* s1 = v1->AddComponent<QV_Widget_ScrollView>();
  auto* s2 = v2->AddComponent<QV_Widget_ScrollView>();
  // Without a view no relay is added at all, rather than one bound to nothing.
  QV_Widget::AddComp_DragScrollView(slot, nullptr);
  EXPECT_EQ(slot->GetComponent<QV_Widget_DragScrollView>(), nullptr);
  QV_Widget::AddComp_DragScrollView(slot, s1);
  // The second call finds the relay already there and binds it anew, so the last view given wins.
  QV_Widget::AddComp_DragScrollView(slot, s2);
  EXPECT_EQ(slot->GetComponents<QV_Widget_DragScrollView>().size(), 1u);
  EXPECT_EQ(slot->GetComponent<QV_Widget_DragScrollView>()->scrollView.Get(), s2);
}

TEST(Canvas, TextAndOneTemplateButtonList) {
  QV_Scene scene;
  QV_GameObject* panel = scene.CreateObject("panel");
  auto* txt = scene.CreateObject("title", panel)->AddComponent<QV_UIText>();
  QV_Canvas::Text_SetStr(panel, "Stage 1");
  EXPECT_EQ(txt->text, "Stage 1");

  QV_GameObject* list = scene.CreateObject("list");
  QV_GameObject* tmpl = scene.CreateObject("item", list);
  tmpl->AddComponent<QV_UIButton>();
  // Left-over rows from an earlier fill; the helper keeps the first child as template and removes
  // the rest.
  scene.CreateObject("old_1", list);
  scene.CreateObject("old_2", list);
  std::vector<std::pair<QV_UIButton*, int>> calls;
  auto record = [&](QV_UIButton* bt, int idx) { calls.emplace_back(bt, idx); };

  // Count 0: the template alone, and the callback once with index 0.
  QV_Canvas::Init_ScrView_OneObj(list->GetTransform(), 0, record);
  // Asserted rather than expected, because the next line indexes the first child. The count is
  // read with no frame in between, so removed rows must leave the parent within the call.
  ASSERT_EQ(list->GetTransform()->ChildCount(), 1u);
  EXPECT_EQ(list->GetTransform()->GetChild(0)->GetGameObject(), tmpl);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], std::make_pair(tmpl->GetComponent<QV_UIButton>(), 0));

  calls.clear();
  // The count includes the template: three rows are the template and two copies, reported in child
  // order with indices 0 to 2.
  QV_Canvas::Init_ScrView_OneObj(list->GetTransform(), 3, record);
  ASSERT_EQ(list->GetTransform()->ChildCount(), 3u);
  ASSERT_EQ(calls.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(calls[static_cast<size_t>(i)].second, i);
    EXPECT_EQ(calls[static_cast<size_t>(i)].first,
              list->GetTransform()->GetChild(static_cast<size_t>(i))->GetGameObject()->GetComponent<QV_UIButton>());
    // Needed beside the comparison above, which would also hold if both sides were null.
    EXPECT_NE(calls[static_cast<size_t>(i)].first, nullptr);
  }
  // Again with 2: the two copies go, one new copy comes.
  QV_Canvas::Init_ScrView_OneObj(list->GetTransform(), 2, nullptr);
  // The null callback is accepted, and the rows are still rebuilt.
  EXPECT_EQ(list->GetTransform()->ChildCount(), 2u);

  // A template without a button hands nullptr.
  QV_GameObject* plain = scene.CreateObject("plain");
  scene.CreateObject("row", plain);
  calls.clear();
  QV_Canvas::Init_ScrView_OneObj(plain->GetTransform(), 1, record);
  EXPECT_EQ(calls, (std::vector<std::pair<QV_UIButton*, int>>{{nullptr, 0}}));
  QV_Canvas::Init_ScrView_OneObj(nullptr, 3, record);
}

TEST(Canvas, BuiltInButtonsClickWhenInteractable) {
  QV_Scene scene;
  QV_GameObject* o = scene.CreateObject("bt");
  auto* bt = o->AddComponent<QV_UIButton>();
  EXPECT_TRUE(bt->Click());
  bt->interactable = false;
  EXPECT_FALSE(bt->Click());
  // Restored before the object is deactivated, so the last refusal can come only from the inactive
  // object.
  bt->interactable = true;
  o->SetActive(false);
  EXPECT_FALSE(bt->Click());
}
