// Curve timers on the main loop's clocks: each reads its own clock and reports its end once;
// reverse play, delays, ping-pong and direction changes keep the value continuous; a zero
// duration never turns into a value that is not a number.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/QV_Clock.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "toolkit/QV_CurveTime.h"

namespace {

// Counts the end calls it receives by name.
class EndCounter : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(EndCounter)
  int ends = 0;
  void OnEnd() { ++ends; }
};

const QV_CallTable& EndCounter::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable()).Method("OnEnd", &EndCounter::OnEnd);
  return t;
}

QV_AnimationCurve Line() { return QV_AnimationCurve::Linear(0, 0, 1, 1); }

class CurveTime : public ::testing::Test {
 protected:
  void SetUp() override {
    loop_ = std::make_unique<QV_MainLoop>();  // after the fake clock: real time starts at 0
    counter_ = loop_->Scene().CreateObject("recv")->AddComponent<EndCounter>();
  }
  void End(_QV_GO_FUNC& f) { f.Set(counter_->GetGameObject(), "OnEnd"); }

  QV_FakeClock clock_;
  QV_ScopedClock scoped_{clock_};
  std::unique_ptr<QV_MainLoop> loop_;
  EndCounter* counter_ = nullptr;
};

// One frame of `dt` seconds of unscaled time; real time moves with it.
void Frame(QV_MainLoop& loop, QV_FakeClock& clock, double dt) {
  clock.Advance_MS(static_cast<int64_t>(dt * 1000));
  loop.Step(dt);
}

TEST_F(CurveTime, CurveTimeReadsScaledTimeForwardOrReversedAndReportsItsEndOnce) {
  for (bool reverse : {false, true}) {
    SCOPED_TRACE(reverse);
    counter_->ends = 0;
    _QV_CurveTime ct;
    ct.cv = Line();
    ct.time = 2;
    ct.reverse = reverse;
    ct.val_s = 10, ct.val_e = 20;
    End(ct.func);
    ct.Start();
    loop_->SetTimeScale(2);  // 0.25 s frames are 0.5 s of game time
    for (int i = 1; i <= 3; ++i) {
      Frame(*loop_, clock_, 0.25);
      const float t = 0.25f * i;
      EXPECT_FLOAT_EQ(ct.Update(), reverse ? 1 - t : t);
      EXPECT_FALSE(ct.Check_End());
    }
    Frame(*loop_, clock_, 0.25);
    EXPECT_FLOAT_EQ(ct.Update(), reverse ? 0 : 1);
    EXPECT_FLOAT_EQ(ct.ValueLerp(), reverse ? 10 : 20);
    EXPECT_FALSE(ct.CheckPlay());
    EXPECT_EQ(counter_->ends, 1);
    EXPECT_TRUE(ct.Check_End());
    EXPECT_FALSE(ct.Check_End());
    Frame(*loop_, clock_, 0.25);
    ct.Update();
    EXPECT_EQ(counter_->ends, 1);
  }
}

TEST_F(CurveTime, AnicurveDelaysOnUnscaledTimeAndRunsWhileTheGameIsPaused) {
  loop_->SetTimeScale(0);
  QV_Anicurve_Time at;
  at.ac = Line();
  at.time = 0.5f;
  at.delay = 0.5f;
  at.val_start = 3, at.val_target = 7;
  End(at.func);
  at.StartTime();
  for (int i = 0; i < 4; ++i) {
    Frame(*loop_, clock_, 0.125);
    EXPECT_FLOAT_EQ(at.Update(), 3);
  }
  EXPECT_FLOAT_EQ(at.val_cur, 0);  // the delay leaves the value alone
  Frame(*loop_, clock_, 0.125);
  EXPECT_FLOAT_EQ(at.Update(), 4);
  for (int i = 0; i < 3; ++i) Frame(*loop_, clock_, 0.125), at.Update();
  EXPECT_FLOAT_EQ(at.val_cur, 7);
  EXPECT_EQ(counter_->ends, 1);
  EXPECT_TRUE(at.Check_Complete());
  EXPECT_FALSE(at.Check_Complete());
}

TEST_F(CurveTime, AnicurveEndStopJumpsToTheTargetAndCallsOnce) {
  QV_Anicurve_Time at;
  at.ac = Line();
  at.time = 1;
  at.val_target = 5;
  End(at.func);
  at.StartTar_FromCur(5);
  Frame(*loop_, clock_, 0.25);
  at.Update();
  EXPECT_TRUE(at.End_Stop());
  EXPECT_FLOAT_EQ(at.val_cur, 5);
  EXPECT_FALSE(at.End_Stop());
  Frame(*loop_, clock_, 2);
  at.Update();
  EXPECT_EQ(counter_->ends, 1);
}

TEST_F(CurveTime, AnicurveVectorAndTransformFormsBlendSpherically) {
  QV_Anicurve_Time_Vec3 v;
  v.ac = Line();
  v.time = 1;
  v.SetCurValue(QV_Vec3(2, 0, 0));
  v.StartTar_FromCur(QV_Vec3(0, 4, 0));
  Frame(*loop_, clock_, 0.5);
  v.Update();
  const float len = 3, c = len * std::sqrt(0.5f);  // half the angle, half-way length
  EXPECT_NEAR(v.vec3_cur.x, c, 1e-4);
  EXPECT_NEAR(v.vec3_cur.y, c, 1e-4);

  // The transform form follows a moving target when asked to; the position can be left alone.
  for (bool noPos : {false, true}) {
    SCOPED_TRACE(noPos);
    QV_Transform* mover = loop_->Scene().CreateObject("mover")->GetTransform();
    QV_Transform* target = loop_->Scene().CreateObject("target")->GetTransform();
    mover->SetLocalPosition({0, 0, 1});
    target->SetLocalPosition({0, 0, 3});
    target->SetLocalEulerAngles({0, 90, 0});
    QV_Anicurve_Time_Trans tt;
    tt.ac = Line();
    tt.time = 1;
    tt.noUpdate_Pos = noPos;
    tt.check_target_update = true;
    tt.Start(mover, target);
    Frame(*loop_, clock_, 0.5);
    tt.Update();
    EXPECT_NEAR(QV_Quat::Angle(mover->LocalRotation(), QV_Quat::Euler(0, 45, 0)), 0, 0.05);
    EXPECT_NEAR(mover->LocalPosition().z, noPos ? 1 : 2, 1e-4);
    target->SetLocalPosition({0, 0, 5});
    Frame(*loop_, clock_, 0.5);
    tt.Update();
    EXPECT_NEAR(mover->LocalPosition().z, noPos ? 1 : 5, 1e-4);
    EXPECT_NEAR(tt.vec3_cur.z, 5, 1e-4);
  }
}

// QV_Curve over 1 s with a straight curve from 0 to 1, 0.6 s frames: b = 1.2 on the second.
struct LoopCase {
  QV_Curve::LOOP_TYPE loop;
  bool fwd;
  float second;  // value after the second frame
  bool playing;
  int ends;
};

TEST_F(CurveTime, CurveLoopModesPastTheEnd) {
  const LoopCase cases[] = {
      {QV_Curve::LOOP_TYPE::None, true, 1, false, 1},
      {QV_Curve::LOOP_TYPE::None, false, 0, false, 1},
      {QV_Curve::LOOP_TYPE::Restart, true, 0.2f, true, 0},
      {QV_Curve::LOOP_TYPE::Pingpong, true, 0.8f, true, 0},   // on backward: curve at 1 - 0.2
      {QV_Curve::LOOP_TYPE::Pingpong, false, 0.2f, true, 0},  // on forward again
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.loop) * 10 + c.fwd);
    counter_->ends = 0;
    QV_Curve cv;
    cv.Curve = Line();
    cv.loop_type = c.loop;
    End(cv.end_recvMsg);
    cv.StarTimetCurve(0, 1, c.fwd);
    Frame(*loop_, clock_, 0.6);
    EXPECT_NEAR(cv.UpdateCurve(), c.fwd ? 0.6f : 0.4f, 1e-5);
    Frame(*loop_, clock_, 0.6);
    EXPECT_NEAR(cv.UpdateCurve(), c.second, 1e-5);
    EXPECT_EQ(cv.play, c.playing);
    Frame(*loop_, clock_, 0.6);
    cv.UpdateCurve();
    EXPECT_EQ(counter_->ends, c.ends);
  }
}

TEST_F(CurveTime, TurningBackHalfWayKeepsTheValueOnEitherClock) {
  for (bool real : {false, true}) {
    SCOPED_TRACE(real);
    QV_Curve cv;
    cv.Curve = Line();
    cv.realTime = real;
    cv.time = 2;
    cv.StarTimetCurve(0, 10, true);
    Frame(*loop_, clock_, 0.6);
    EXPECT_NEAR(cv.UpdateCurve(), 3, 1e-4);  // 30 %
    cv.StarTimetCurve_Cur(false);
    EXPECT_NEAR(cv.time_cur, 1.4f, 1e-4);  // 70 % the other way
    Frame(*loop_, clock_, 0.2);
    EXPECT_NEAR(cv.UpdateCurve(), 2, 1e-4);
    Frame(*loop_, clock_, 0.4);
    EXPECT_NEAR(cv.UpdateCurve(), 0, 1e-4);
  }
}

// Each timer on its own clock, with the game paused: which ones still run to their end.
TEST_F(CurveTime, EachTimerReadsItsOwnClock) {
  struct ClockCase {
    const char* name;
    bool runs_paused;
    std::function<float(_QV_GO_FUNC&, bool start)> run;  // starts or polls; the value
  };
  _QV_CurveTime ct;
  QV_Anicurve_Time at;
  QV_Curve scaled, real;
  real.realTime = true;
  for (QV_Curve* c : {&scaled, &real}) c->Curve = Line();
  ct.cv = at.ac = Line();
  at.time = 1;
  const ClockCase cases[] = {
      {"game time", false, [&](_QV_GO_FUNC& f, bool s) { return s ? (ct.func = f, ct.Start(), 0.f) : ct.Update(); }},
      {"unscaled step", true,
       [&](_QV_GO_FUNC& f, bool s) { return s ? (at.func = f, at.StartTime(), 0.f) : at.Update(); }},
      {"scaled step", false,
       [&](_QV_GO_FUNC& f, bool s) { return s ? (scaled.end_recvMsg = f, scaled.StartTime(), 0.f) : scaled.UpdateCurve(); }},
      {"real time", true,
       [&](_QV_GO_FUNC& f, bool s) { return s ? (real.end_recvMsg = f, real.StartTime(), 0.f) : real.UpdateCurve(); }},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(c.name);
    counter_->ends = 0;
    _QV_GO_FUNC f;
    End(f);
    for (double scale : {0.0, 1.0}) {
      loop_->SetTimeScale(scale);
      c.run(f, true);
      for (int i = 0; i < 6; ++i) {
        Frame(*loop_, clock_, 0.25);
        c.run(f, false);
      }
      EXPECT_EQ(counter_->ends, scale > 0 || c.runs_paused ? 1 : 0) << scale;
      counter_->ends = 0;
    }
  }
}

TEST_F(CurveTime, ZeroDurationEndsAtOnceWithoutNotANumber) {
  _QV_CurveTime ct;
  ct.cv = Line();
  ct.time = 0;
  End(ct.func);
  ct.Start();  // no time has passed: 0 / 0 without the guard
  EXPECT_FLOAT_EQ(ct.Update(), 1);
  EXPECT_TRUE(std::isfinite(ct.normal_time));

  QV_Anicurve_Time at;
  at.ac = Line();
  at.time = 0;
  at.val_target = 4;
  End(at.func);
  at.StartTime();
  EXPECT_FLOAT_EQ(at.Update(), 4);  // a paused frame: no unscaled time either

  for (auto loop : {QV_Curve::LOOP_TYPE::None, QV_Curve::LOOP_TYPE::Restart, QV_Curve::LOOP_TYPE::Pingpong}) {
    QV_Curve cv;
    cv.Curve = Line();
    cv.time = 0;
    cv.loop_type = loop;
    End(cv.end_recvMsg);
    cv.StarTimetCurve(2, 6, true);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite(cv.UpdateCurve()));
  }
  EXPECT_EQ(counter_->ends, 3);  // one each for the timers that end
}

TEST_F(CurveTime, CurveMonoAdvancesByItselfOnlyWhenAsked) {
  for (bool self : {false, true}) {
    SCOPED_TRACE(self);
    auto* m = loop_->Scene().CreateObject("curve")->AddComponent<QV_Curve_Mono>();
    m->qv_curve.Curve = Line();
    m->prcUpdateFunc = self;
    m->StarTimetCurve(0, 8);
    Frame(*loop_, clock_, 0.5);
    EXPECT_FLOAT_EQ(m->Val(), self ? 4 : 0);
    EXPECT_FLOAT_EQ(m->UpdateCurve(), self ? 8 : 4);
  }
}

}  // namespace
