// The small widget components: the value tweens' begin (at once for no duration, from the current
// value otherwise) and their reading by the shader values, the toggle's direction and arrow, the
// world-object follower and the on-screen stick.
#include <gtest/gtest.h>

#include "engine/QV_Camera.h"
#include "engine/QV_MainLoop.h"
#include "tests/toolkit/ui_pointer_fixture.h"
#include "toolkit/QV_ShaderValue.h"
#include "toolkit/QV_Widget_Small.h"

namespace {

// Runs the small widget components in fixed time steps and compares their values with
// hand-computed ones after each step. The tween and toggle tests use a bare main loop, while the
// follower and the stick need the pointer fixture's UI root and camera. Steps and calls alternate
// on purpose: some effects must show within the call, others only after a frame. Several tests
// carry one component through successive states, so the order of their calls matters.
TEST(WidgetTweens, BeginFromTheCurrentValueOrAtOnce) {
  QV_MainLoop loop;
  QV_GameObject* o = loop.Scene().CreateObject("tw");
  QV_Widget_TweenFloat* tf = QV_Widget_TweenFloat::Begin(o, 0, 5);
  ASSERT_NE(tf, nullptr);
  EXPECT_EQ(tf->value, 5);
  EXPECT_FALSE(tf->IsEnabled());
  EXPECT_EQ(QV_Widget_TweenFloat::Begin(o, 1, 9), tf);  // the same tween, restarted
  // From 5 to 9 in one second is 1 per quarter second. The fifth step lies past the end and must
  // leave the value at 9.
  for (float v : {6.0f, 7.0f, 8.0f, 9.0f, 9.0f}) {
    loop.Step(0.25);
    EXPECT_NEAR(tf->value, v, 1e-4f);
  }
  EXPECT_FALSE(tf->IsEnabled());
  // A new tween starts from zero in all four components, so half the time gives half of each
  // target.
  QV_Widget_TweenVec4* tv = QV_Widget_TweenVec4::Begin(o, 1, {4, -4, 8, 1});
  loop.Step(0.5);
  EXPECT_EQ(tv->value, QV_Vec4(2, -2, 4, 0.5f));
  // A negative duration acts like zero: the target is set at once and the tween is left disabled.
  EXPECT_EQ(QV_Widget_TweenVec4::Begin(o, -1, {1, 1, 1, 1})->value, QV_Vec4(1, 1, 1, 1));
  EXPECT_FALSE(tv->IsEnabled());
  EXPECT_EQ(QV_Widget_TweenVec4::Begin(nullptr, 1, {}), nullptr);

  // The shader values read both tweens, and the engine's counted tween still.
  EXPECT_EQ(QV_ShaderValue::read_TweenFloat(tf), tf->value);
  EXPECT_EQ(QV_ShaderValue::read_TweenVec4(tv), tv->value);
  auto* counted = o->AddComponent<QV_TweenValue>();
  // The counted tween can be read as a float but has no four-component value, so that read comes
  // back empty.
  EXPECT_TRUE(QV_ShaderValue::read_TweenFloat(counted).has_value());
  EXPECT_FALSE(QV_ShaderValue::read_TweenVec4(counted).has_value());
}

TEST(WidgetTweens, HalfwayRestartStartsFromTheCurrentValue) {
  QV_MainLoop loop;
  QV_GameObject* o = loop.Scene().CreateObject("tw");
  QV_Widget_TweenFloat* tf = QV_Widget_TweenFloat::Begin(o, 0, 0);
  QV_Widget_TweenFloat::Begin(o, 1, 10);
  loop.Step(0.5);
  EXPECT_NEAR(tf->value, 5, 1e-4f);
  QV_Widget_TweenFloat::Begin(o, 1, 0);
  // The restart takes the value reached, 5, as its new start. Halfway to 0 is then 2.5; starting
  // again from 10 would give 5.
  EXPECT_NEAR(tf->from, 5, 1e-4f);
  loop.Step(0.5);
  EXPECT_NEAR(tf->value, 2.5f, 1e-4f);
}

TEST(ToggleDirection, FlipsARunningTweenAndRepeatsAnIdleOne) {
  QV_MainLoop loop;
  QV_GameObject* panel = loop.Scene().CreateObject("panel");
  auto* tw = panel->AddComponent<QV_TweenPosition>();
  tw->to = {100, 0, 0};
  tw->SetEnabled(false);
  QV_GameObject* arrow = loop.Scene().CreateObject("arrow");
  // Non-zero x and y angles show that the toggle replaces only z.
  arrow->GetTransform()->SetLocalEulerAngles({10, 20, 0});
  auto* tg = loop.Scene().CreateObject("toggle")->AddComponent<QV_Widget_ToggleDirection>();
  tg->tw_pos = tw;
  tg->go_ang = arrow;
  tg->ang_fwd = 90;
  tg->ang_rev = 270;
  // Each row depends on the state the previous one left. In the last row 0.1 s is enough for the
  // tween to be idle again, because a repeated forward run starts at the end it had already
  // reached; were it rewound, it would still be running and would flip to -1.
  struct Step {
    double run;  // seconds run before the toggle
    int dir;     // direction played
    float z;     // arrow angle
  };
  const Step steps[] = {
      {0, 1, 90},      // idle, never run: forward
      {0.5, -1, 270},  // running forward: flipped
      {0.2, 1, 90},    // running backward: flipped
      {2, 1, 90},      // idle after a forward run: forward again
      {0.1, 1, 90},    // and again
  };
  for (const Step& s : steps) {
    // Adding 0.5 rounds to the nearest frame count, since the quotient may fall just under a whole
    // number and the cast cuts it off. A run of 0 gives no frames.
    loop.StepFrames(static_cast<int>(s.run / 0.1 + 0.5), 0.1);
    tg->GetGameObject()->SendMessage("OnToggle");
    EXPECT_EQ(tw->Direction(), s.dir);
    EXPECT_TRUE(tw->IsEnabled());
    const QV_Vec3 e = arrow->GetTransform()->LocalEulerAngles();
    EXPECT_NEAR(e.z, s.z, 1e-3f);
    EXPECT_NEAR(e.x, 10, 1e-3f);
    EXPECT_NEAR(e.y, 20, 1e-3f);
  }
}

// Adds nothing to the fixture; it only gives these tests their own suite name.
class WidgetsOnUI : public UIPointerFixture {};

TEST_F(WidgetsOnUI, FollowerSitsOnTheWorldObjectsScreenPoint) {
  QV_GameObject* cam_obj = loop.Scene().CreateObject("world cam");
  cam_obj->tag = "MainCamera";
  cam_obj->GetTransform()->SetPosition({0, 0, -10});
  cam_obj->AddComponent<QV_Camera>();
  QV_GameObject* label = loop.Scene().CreateObject("hp", root);
  label->GetTransform()->SetLocalPosition({7, 7, 0});
  auto* f = label->AddComponent<QV_Widget_WorldObjPos>();
  // The offset is added in world space before projection, so a unit at (2, 0, 0) is followed at
  // (2, 1, 0).
  f->offsetWorld = {0, 1, 0};
  loop.StepFrames(2, 0.02);
  EXPECT_EQ(label->GetTransform()->LocalPosition(), QV_Vec3(7, 7, 0));  // nothing to follow
  QV_Transform* unit = loop.Scene().CreateObject("unit")->GetTransform();
  unit->SetPosition({2, 0, 0});
  // Setting the target places the label within the call, as no frame runs before the check. Later
  // moves of the unit are picked up on the next frame.
  f->Set_Trans(unit);
  const QV_Vec3 at = QV_Widget::WorldToUICood({2, 1, 0});
  EXPECT_EQ(label->GetTransform()->LocalPosition(), at);
  // Right of and above the centre, so the equality above cannot pass on two zero points.
  EXPECT_GT(at.x, 0);
  EXPECT_GT(at.y, 0);
  unit->SetPosition({-2, 0, 0});
  loop.Step(0.02);
  EXPECT_EQ(label->GetTransform()->LocalPosition(), QV_Widget::WorldToUICood({-2, 1, 0}));
}

TEST_F(WidgetsOnUI, StickTravelsWithinItsRange) {
  QV_Collider* area = TouchArea("pad", {0, 0, 0}, 400, 400);
  QV_Transform* stick = loop.Scene().CreateObject("stick", root)->GetTransform();
  auto* js = area->GetGameObject()->AddComponent<QV_Widget_Joystick_Mono>();
  js->Coll_Touch = area;
  js->tr_Stick = stick;
  // A value no stick can produce, to show that a call without a touch leaves the output alone.
  QV_Vec3 dir{9, 9, 9};
  EXPECT_FALSE(js->Update_Prc(dir));  // takes the rest position
  EXPECT_EQ(dir, QV_Vec3(9, 9, 9));
  struct Frame {
    QV_Vec2 ui;       // pointer
    QV_Vec3 stick;    // stick's UI position after the call
    QV_Vec3 dir;
  };
  // Travel is capped at 100 units, so a pointer at 150 holds the stick at 100. The direction is
  // normalised whatever the distance: (-30, -40) has length 50 and gives (-0.6, -0.8). UI y goes
  // to z of the direction, and y stays 0.
  const Frame frames[] = {
      {{150, 0}, {100, 0, 0}, {1, 0, 0}},
      {{0, 50}, {0, 50, 0}, {0, 0, 1}},
      {{-30, -40}, {-30, -40, 0}, {-0.6f, 0, -0.8f}},
  };
  loop.Input().TouchBegin(0, Screen(frames[0].ui.x, frames[0].ui.y));
  // Gives the press a frame of its own before the first move.
  loop.Step(0.02);
  for (const Frame& f : frames) {
    loop.Input().TouchMove(0, Screen(f.ui.x, f.ui.y));
    loop.Step(0.02);
    EXPECT_TRUE(js->Update_Prc(dir));
    const QV_Vec3 p = stick->LocalPosition();
    EXPECT_NEAR(p.x, f.stick.x, 0.01f);
    EXPECT_NEAR(p.y, f.stick.y, 0.01f);
    EXPECT_NEAR(dir.x, f.dir.x, 0.01f);
    EXPECT_EQ(dir.y, 0);
    EXPECT_NEAR(dir.z, f.dir.z, 0.01f);
  }
  loop.Input().TouchEnd(0, Screen(0, 0));
  loop.StepFrames(2, 0.02);
  // After release the stick returns to rest but the last direction is kept, so callers must go by
  // the returned bool.
  const QV_Vec3 kept = dir;
  EXPECT_FALSE(js->Update_Prc(dir));
  EXPECT_EQ(stick->LocalPosition(), QV_Vec3::Zero());
  EXPECT_EQ(dir, kept);
}

}  // namespace
