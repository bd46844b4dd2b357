// Gauge bars: the stacked gauge's fill and colour at its steps (as a table), a new value taken
// up mid-run from the value shown, and the ratio gauge jumping or easing with and without its
// curve, never dividing by a maximum of 0.
#include <gtest/gtest.h>

#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "ui/QV_Widget_GageBar.h"

namespace {

const QV_Color kCol0{1, 0, 0, 1}, kCol1{0, 1, 0, 1}, kCol2{0, 0, 1, 1};

class GageBars : public ::testing::Test {
 protected:
  void SetUp() override {
    QV_GameObject* o = loop_.Scene().CreateObject("gage");
    bar_ = o->AddComponent<QV_Widget_GageBar>();
    spr_ = loop_.Scene().CreateObject("front", o)->AddComponent<QV_Widget_Sprite>();
    bar_->spr_front = spr_;
    bar_->bar_color = {kCol0, kCol1, kCol2};
    bar_->oneGagePer_Value = 100;
    bar_->qV_CurveTime.cv = QV_AnimationCurve::Linear(0, 0, 1, 1);
    bar_->qV_CurveTime.time = 1;
  }

  QV_MainLoop loop_;
  QV_Widget_GageBar* bar_ = nullptr;
  QV_Widget_Sprite* spr_ = nullptr;
};

TEST_F(GageBars, StackedGaugeFillAndColourAtItsSteps) {
  struct Case {
    int value;
    float fill;
    QV_Color color;
    bool over;
  };
  const std::vector<Case> cases = {
      {0, 0, kCol0, false},      {1, 0.01f, kCol0, false},   {99, 0.99f, kCol0, false},
      {100, 1, kCol1, false},    {101, 0.01f, kCol1, false}, {200, 1, kCol2, false},
      {250, 0.5f, kCol2, false}, {300, 1, kCol2, true},      {450, 0.5f, kCol2, true},
      {-50, 0, kCol0, false},  // below empty stays empty
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    spr_->SetEnabled(false);
    bar_->Init_Start(c.value, false);
    EXPECT_NEAR(spr_->fillAmount, c.fill, 1e-6);
    EXPECT_EQ(spr_->color, c.color);
    EXPECT_EQ(bar_->overGage, c.over);
    EXPECT_TRUE(spr_->IsEnabled());
  }

  bar_->userColor = true;
  spr_->color = {0.5f, 0.5f, 0.5f, 1};
  bar_->Init_Start(150, false);
  EXPECT_EQ(spr_->color, (QV_Color{0.5f, 0.5f, 0.5f, 1}));  // the user's colour stays

  bar_->Init_Start(40, true);  // one gauge is the whole range
  EXPECT_EQ(bar_->oneGagePer_Value, 40);
  EXPECT_EQ(spr_->fillAmount, 1);
  EXPECT_EQ(bar_->GetColor(-3), kCol0);
  EXPECT_EQ(bar_->GetColor(7), kCol2);
}

TEST_F(GageBars, ANewValueMidRunStartsFromTheValueShown) {
  bar_->updateFunc = true;
  bar_->Init_Start(0, false);
  bar_->SetValue(200);
  loop_.StepFrames(2, 0.25);  // half way: 100
  EXPECT_EQ(spr_->fillAmount, 1);
  EXPECT_EQ(spr_->color, kCol1);

  bar_->SetValue(0);  // from 100, not from 0 or 200
  loop_.StepFrames(2, 0.25);
  EXPECT_NEAR(spr_->fillAmount, 0.5f, 1e-6);
  EXPECT_EQ(spr_->color, kCol0);
  EXPECT_TRUE(bar_->End_Stop());  // still running
  EXPECT_FALSE(bar_->End_Stop());
  loop_.StepFrames(4, 0.25);  // stopped: stays where it was
  EXPECT_NEAR(spr_->fillAmount, 0.5f, 1e-6);
}

TEST_F(GageBars, DebugLogsTheFillAndNoSpriteIsAnError) {
  QV_LogCapture log;
  bar_->debug = true;
  bar_->Init_Start(250, false);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Info, "float_Value_view : 0.5"));
  bar_->spr_front = nullptr;
  bar_->Init_Start(100, false);
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 1u);
}

TEST(BaseGageBar, JumpsOrEasesAlongItsCurve) {
  QV_MainLoop loop;
  QV_GameObject* o = loop.Scene().CreateObject("gage");
  auto* bar = o->AddComponent<QVWidget_BaseGageBar>();
  auto* spr = o->AddComponent<QV_Widget_Sprite>();
  bar->spr = spr;

  bar->SetValue(30, 120);  // no curve: at once
  EXPECT_EQ(spr->fillAmount, 0.25f);
  bar->SetValue(60);
  EXPECT_EQ(spr->fillAmount, 0.5f);
  bar->SetValue(5, 0);  // no maximum: empty, not a NaN
  EXPECT_EQ(spr->fillAmount, 0);

  auto* cv = o->AddComponent<QV_Curve_Mono>();
  cv->qv_curve.Curve = QV_AnimationCurve::Linear(0, 0, 1, 1);
  cv->qv_curve.time = 1;
  bar->qv_curve_mono = cv;
  bar->Init(100);
  loop.Step(0.25);
  EXPECT_EQ(spr->fillAmount, 1);
  bar->SetValue(20);  // eases from 100 down to 20
  loop.Step(0.25);
  EXPECT_NEAR(spr->fillAmount, 0.8f, 1e-6);
  bar->SetValue(40, 100);  // jumps even with a curve
  EXPECT_NEAR(spr->fillAmount, 0.4f, 1e-6);
  loop.StepFrames(4, 0.25);
  EXPECT_NEAR(spr->fillAmount, 0.4f, 1e-6);  // and stays: the curve holds still there
  bar->SpriteBarGage(0.7f);
  EXPECT_EQ(spr->fillAmount, 0.7f);
}

}  // namespace
