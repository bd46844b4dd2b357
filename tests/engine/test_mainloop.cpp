// The main loop: fixed steps by accumulator, hook order within a frame, scaled and unscaled time,
// timed routines and invokes, injected input, quitting.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/QV_Clock.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"

namespace {

using Trace = std::vector<std::string>;

// Notes hooks with the loop's clock as the hook sees it.
class Ticker : public QV_Component {
 public:
  // Declares the CallTable that is defined after the class and lets Invoke find Ping by its name.
  QV_CALL_TABLE()
  QV_CLONE(Ticker)
  Trace* trace = nullptr;
  std::string tag;
  bool hooks = true;  // note the hooks, not only the routine steps
  int fixed = 0, frames = 0, pings = 0;
  std::vector<double> fixed_deltas, fixed_times;
  std::vector<double> ping_times;

  void Start() override { Hook("Start"); }
  void FixedUpdate() override {
    ++fixed;
    // Both readings are taken inside the step, because the clock shows fixed time only there.
    fixed_deltas.push_back(QV_Time::DeltaTime());
    fixed_times.push_back(QV_Time::Time());
    Hook("Fixed");
  }
  void Update() override {
    ++frames;
    Hook("Update");
  }
  void OnApplicationQuit() override { Hook("Quit"); }
  void Ping() {
    ++pings;
    ping_times.push_back(QV_Time::Time());
  }

  // Notes "<tag>:<step>" at each resume.
  QV_Routine Waits(QV_Wait first, QV_Wait second) {
    // Runs inside StartRoutine itself, before the first wait, so it carries the frame count of the
    // caller.
    Note("r0");
    co_await first;
    Note("r1");
    co_await second;
    Note("r2");
  }
  QV_Routine Fails() {
    // The wait puts the throw into a later Step; without it the body would already throw while
    // StartRoutine runs it.
    co_await QV_Wait::NextFrame();
    throw std::runtime_error("routine failed");
  }

  void Hook(const std::string& what) {
    if (hooks) Note(what);
  }
  void Note(const std::string& what) {
    // An entry reads like "a:Start@1": tag, event, frame count. With no trace set nothing is
    // noted.
    if (trace) trace->push_back(tag + ":" + what + "@" + std::to_string(QV_Time::FrameCount()));
  }
};

const QV_CallTable& Ticker::CallTable() {
  // Built once, on first use, and chained to the base class's table so that the base's entries
  // stay reachable.
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable()).Method("Ping", &Ticker::Ping);
  return t;
}

// Makes a new object with a Ticker during its first Update.
class Spawner : public QV_Component {
 public:
  QV_CLONE(Spawner)
  Trace* trace = nullptr;
  bool done = false;
  void Update() override {
    // Without this guard each further frame would spawn another object.
    if (done) return;
    done = true;
    auto* t = GetScene()->CreateObject("spawned")->AddComponent<Ticker>();
    // Setting these after AddComponent is early enough, since the new component's Start does not
    // run before the next frame.
    t->trace = trace;
    t->tag = "new";
  }
};

}  // namespace

TEST(MainLoop, FixedStepsFollowTheScaledClock) {
  struct Case {
    double frame, fixed, scale;
    std::vector<int> per_frame;
  };
  // Time that does not fill a step carries over: a 0.05 frame with 0.02 steps runs 2 and keeps
  // 0.01, then 0.06 runs 3 and keeps nothing. The scale applies before accumulating, so 0.04 at
  // 0.5 gives one step and scale 0 gives none.
  const Case cases[] = {
      {0.05, 0.02, 1, {2, 3, 2, 3}},
      {0.01, 0.02, 1, {0, 1, 0, 1}},
      {0.02, 0.02, 1, {1, 1, 1, 1}},
      {0.04, 0.02, 0.5, {1, 1, 1, 1}},
      {0.1, 0.02, 0, {0, 0, 0, 0}},
      {0.25, 0.1, 1, {2, 3, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frame << " / " << c.fixed << " x" << c.scale);
    // A fresh loop for each row, so that no leftover time from the row before shifts the counts.
    QV_MainLoop loop;
    loop.SetFixedDeltaTime(c.fixed);
    loop.SetTimeScale(c.scale);
    auto* t = loop.Scene().CreateObject("t")->AddComponent<Ticker>();
    std::vector<int> got;
    for (size_t i = 0; i < c.per_frame.size(); ++i) {
      int before = t->fixed;
      loop.Step(c.frame);
      got.push_back(t->fixed - before);
    }
    EXPECT_EQ(got, c.per_frame);
    for (double d : t->fixed_deltas) EXPECT_DOUBLE_EQ(d, c.fixed);  // a fixed step sees the fixed delta
    // Step i sees the time at its own end, such as 0.02, 0.04 and 0.06, whatever the length of the
    // frame that runs it.
    for (size_t i = 0; i < t->fixed_times.size(); ++i) EXPECT_NEAR(t->fixed_times[i], c.fixed * double(i + 1), 1e-9);
    EXPECT_NEAR(loop.Time(), c.frame * c.scale * double(c.per_frame.size()), 1e-9);
    EXPECT_NEAR(loop.UnscaledTime(), c.frame * double(c.per_frame.size()), 1e-9);
  }
}

TEST(MainLoop, StartComesFirstAndNewcomersWaitForTheNextFrame) {
  Trace t;
  QV_MainLoop loop;
  QV_GameObject* o = loop.Scene().CreateObject("o");
  auto* a = o->AddComponent<Ticker>();
  a->trace = &t;
  a->tag = "a";
  auto* off = o->AddComponent<Ticker>();
  off->trace = &t;
  off->tag = "off";
  // Disabled before the first Step, so its Start is held back and it is missing from the first two
  // frames.
  off->SetEnabled(false);
  o->AddComponent<Spawner>()->trace = &t;

  loop.Step(0.02);
  loop.Step(0.02);
  // Each hook runs over all components before the next hook begins, hence both Fixed entries ahead
  // of both Updates in frame 2. The spawned Ticker gets nothing in frame 1, not even Update, and
  // then its Start comes first.
  EXPECT_EQ(t, (Trace{"a:Start@1", "a:Fixed@1", "a:Update@1",  // made during frame 1's Update:
                      "new:Start@2", "a:Fixed@2", "new:Fixed@2", "a:Update@2", "new:Update@2"}));

  t.clear();
  off->SetEnabled(true);  // starts when first enabled
  // Half a fixed step, with nothing carried over from the earlier frames, so no Fixed entry is
  // expected.
  loop.Step(0.01);
  // "off" updates ahead of "new" although it started later: it keeps the place it got when it was
  // added.
  EXPECT_EQ(t, (Trace{"off:Start@3", "a:Update@3", "off:Update@3", "new:Update@3"}));
}

TEST(MainLoop, RoutinesResumeOnLaterFramesByTheirClock) {
  Trace t;
  QV_MainLoop loop;
  auto* k = loop.Scene().CreateObject("o")->AddComponent<Ticker>();
  k->trace = &t;
  k->tag = "s";
  k->hooks = false;

  // Scaled seconds: 1 s with 0.3 s frames is reached on frame 4; then two frames.
  k->StartRoutine(k->Waits(QV_Wait::Seconds(1), QV_Wait::Frames(2)));
  EXPECT_EQ(t, (Trace{"s:r0@0"}));  // runs at once up to its first wait
  EXPECT_EQ(loop.RoutineCount(), 1u);
  loop.StepFrames(6, 0.3);
  EXPECT_EQ(t, (Trace{"s:r0@0", "s:r1@4", "s:r2@6"}));
  loop.Step(0.3);
  EXPECT_EQ(loop.RoutineCount(), 0u);

  // With time stopped only unscaled waits move on.
  t.clear();
  loop.SetTimeScale(0);
  k->StartRoutine(k->Waits(QV_Wait::RealSeconds(0.5), QV_Wait::Seconds(0.1)));
  loop.StepFrames(5, 0.3);
  // Started after frame 7, the unscaled wait has 0.3 s at frame 8 and 0.6 s at frame 9, which
  // passes 0.5. The scaled wait that follows makes no progress through frame 12.
  EXPECT_EQ(t, (Trace{"s:r0@7", "s:r1@9"}));
  loop.SetTimeScale(1);
  loop.Step(0.3);
  // Frame 13 is the first with scaled time moving again, and its 0.3 s covers the whole 0.1.
  EXPECT_EQ(t.back(), "s:r2@13");

  // A wait of zero seconds still waits for the next frame.
  t.clear();
  k->StartRoutine(k->Waits(QV_Wait::Seconds(0), QV_Wait::NextFrame()));
  loop.Step(0.3);
  EXPECT_EQ(t, (Trace{"s:r0@13", "s:r1@14"}));
}

TEST(MainLoop, RoutinesEndWithTheirObjectsActivity) {
  Trace t;
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  QV_GameObject* o = scene.CreateObject("o");
  auto* k = o->AddComponent<Ticker>();
  k->trace = &t;
  k->tag = "k";
  k->hooks = false;

  k->StartRoutine(k->Waits(QV_Wait::NextFrame(), QV_Wait::NextFrame()), "named");
  k->SetEnabled(false);  // disabled only: it goes on
  loop.Step(0.02);
  EXPECT_EQ(t.back(), "k:r1@1");
  o->SetActive(false);  // inactive: it ends, and stays ended
  o->SetActive(true);
  // Three more frames would show a resumed routine as r2, so the unchanged last entry proves that
  // reactivating does not revive it.
  loop.StepFrames(3, 0.02);
  EXPECT_EQ(t.back(), "k:r1@1");

  QV_LogCapture cap;
  o->SetActive(false);
  // An inactive object cannot start a routine: the returned id is 0 and an error is logged.
  EXPECT_EQ(k->StartRoutine(k->Waits(QV_Wait::NextFrame(), QV_Wait::NextFrame())), 0u);
  EXPECT_TRUE(cap.Contains(QV_LogLevel::Error, "StartRoutine"));
  o->SetActive(true);

  t.clear();
  k->StartRoutine(k->Waits(QV_Wait::NextFrame(), QV_Wait::NextFrame()), "named");
  k->StartRoutine(k->Waits(QV_Wait::NextFrame(), QV_Wait::NextFrame()), "other");
  k->StopRoutine("named");
  loop.Step(0.02);
  // Both routines note r0 at once when started. Only "other" reaches r1, because the stop by name
  // came before the next frame.
  EXPECT_EQ(t, (Trace{"k:r0@4", "k:r0@4", "k:r1@5"}));

  scene.Destroy(o);  // a routine lives until its component is really destroyed
  loop.Step(0.02);
  EXPECT_EQ(t.back(), "k:r2@6");
  EXPECT_EQ(loop.RoutineCount(), 0u);
}

TEST(MainLoop, AFailingRoutineReachesTheStepper) {
  QV_MainLoop loop;
  auto* k = loop.Scene().CreateObject("o")->AddComponent<Ticker>();
  k->StartRoutine(k->Fails());
  // The exception passes out through Step to the caller. The loop must still be usable afterwards:
  // outside a fixed step, with the failed routine removed, and able to run the next frame.
  EXPECT_THROW(loop.Step(0.02), std::runtime_error);
  EXPECT_FALSE(loop.InFixedStep());
  EXPECT_EQ(loop.RoutineCount(), 0u);
  loop.Step(0.02);
}

TEST(MainLoop, InvokesCallByNameOnTheirSchedule) {
  QV_MainLoop loop;
  QV_GameObject* o = loop.Scene().CreateObject("o");
  auto* k = o->AddComponent<Ticker>();
  k->InvokeRepeating("Ping", 2, 2);
  EXPECT_TRUE(k->IsInvoking("Ping"));
  k->SetEnabled(false);  // invokes run on disabled components and inactive objects
  o->SetActive(false);
  // 13 frames of 0.5 s reach 6.5 s, so the calls fall at 2, 4 and 6. Multiples of 0.5 are exact in
  // binary, which allows comparing the times for equality.
  loop.StepFrames(13, 0.5);
  EXPECT_EQ(k->ping_times, (std::vector<double>{2, 4, 6}));
  k->CancelInvoke("Ping");
  EXPECT_FALSE(k->IsInvoking("Ping"));
  // This runs on to 9.0 s, past the call that would have come at 8 had the cancel not worked.
  loop.StepFrames(5, 0.5);
  EXPECT_EQ(k->pings, 3);

  k->Invoke("Ping", 0.75);
  loop.StepFrames(4, 0.5);
  EXPECT_EQ(k->pings, 4);
  // Requested at 9.0 s, the call is due at 9.75; frame times are 9.5 and then 10.
  EXPECT_DOUBLE_EQ(k->ping_times.back(), 10);  // the first frame at or after 9.75

  QV_LogCapture cap;
  // Three frames cover 1.5 s, long enough for a second call to fall due, so a single error shows
  // that the entry was dropped.
  k->InvokeRepeating("Missing", 0, 1);
  loop.StepFrames(3, 0.5);
  EXPECT_EQ(cap.Count(QV_LogLevel::Error), 1u);  // logged once, then dropped
  EXPECT_FALSE(k->IsInvoking("Missing"));
}

TEST(MainLoop, InjectedInputShowsOneEventPerTouchEachFrame) {
  QV_MainLoop loop;
  QV_Input& in = loop.Input();
  // The loop's own input is the one that QV_Input::Get hands out, so events injected here reach
  // code that asks for it globally.
  EXPECT_EQ(&QV_Input::Get(), &in);

  // Two moves make four events, shown one per frame: began at (0,0), moved to (5,10), moved to
  // (10,20), ended there with no movement.
  in.Drag(3, {0, 0}, {10, 20}, 2);
  in.KeyDown("escape");
  // Queued before any frame has run, yet press and release appear on separate frames, so a quick
  // tap is not lost.
  in.KeyUp("escape");
  struct Seen {
    QV_TouchPhase phase;
    QV_Vec2 pos, delta;
  };
  std::vector<Seen> seen;
  std::vector<int> key_state;
  for (int i = 0; i < 5; ++i) {
    loop.Step(0.02);
    if (in.TouchCount() == 1) seen.push_back({in.GetTouch(0).phase, in.GetTouch(0).position, in.GetTouch(0).deltaPosition});
    // Packs the three key queries into one number: 4 for down, 2 for held, 1 for up. The first
    // frame is 4 + 2 = 6, the second is 1.
    key_state.push_back(in.GetKeyDown("escape") * 4 + in.GetKey("escape") * 2 + in.GetKeyUp("escape"));
  }
  // Stops the test here on a wrong count, since the checks below index up to seen[3].
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].phase, QV_TouchPhase::Began);
  EXPECT_EQ(seen[1].phase, QV_TouchPhase::Moved);
  EXPECT_EQ(seen[1].pos, (QV_Vec2{5, 10}));
  EXPECT_EQ(seen[1].delta, (QV_Vec2{5, 10}));
  EXPECT_EQ(seen[2].pos, (QV_Vec2{10, 20}));
  EXPECT_EQ(seen[3].phase, QV_TouchPhase::Ended);
  EXPECT_EQ(seen[3].delta, (QV_Vec2{0, 0}));
  EXPECT_EQ(in.TouchCount(), 0);  // gone the frame after it ended
  EXPECT_EQ(key_state, (std::vector<int>{6, 1, 0, 0, 0}));  // down+held, then up

  // A touch also drives mouse button 0 and the mouse position: down on its first frame, then only
  // held.
  in.TouchBegin(0, {7, 8});
  loop.Step(0.02);
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_EQ(in.MousePosition(), (QV_Vec2{7, 8}));
  loop.Step(0.02);
  EXPECT_TRUE(in.GetMouseButton(0));
  EXPECT_FALSE(in.GetMouseButtonDown(0));
}

TEST(MainLoop, QuitTellsActiveComponentsOnceAndStopsTheClock) {
  Trace t;
  QV_MainLoop loop;
  auto* a = loop.Scene().CreateObject("a")->AddComponent<Ticker>();
  a->trace = &t;
  a->tag = "a";
  QV_GameObject* hidden = loop.Scene().CreateObject("hidden");
  auto* h = hidden->AddComponent<Ticker>();
  h->trace = &t;
  h->tag = "h";
  hidden->SetActive(false);
  loop.Step(0.02);
  t.clear();
  loop.Quit();
  loop.Quit();
  loop.Step(0.02);
  // The second Quit adds no entry, the inactive object is not told, and the Step after quitting
  // neither runs hooks nor counts a frame.
  EXPECT_EQ(t, (Trace{"a:Quit@1"}));
  EXPECT_TRUE(loop.IsQuitting());
  EXPECT_EQ(loop.FrameCount(), 1);
}

TEST(MainLoop, RealTimeFollowsTheInstalledClock) {
  QV_FakeClock clock;
  // Installed before the loop is made and, by order of declaration, removed only after the loop is
  // destroyed.
  QV_ScopedClock scoped(clock);
  QV_MainLoop loop;
  loop.SetTimeScale(0);
  clock.Advance_MS(1500);
  loop.Step(0.5);
  // The three clocks are independent: 1.5 comes from the fake clock, 0.5 from the length passed to
  // Step, and scaled time stays at 0.
  EXPECT_DOUBLE_EQ(QV_Time::RealTime(), 1.5);
  EXPECT_DOUBLE_EQ(QV_Time::Time(), 0);
  EXPECT_DOUBLE_EQ(QV_Time::UnscaledTime(), 0.5);
}

TEST(MainLoop, DelayedDestroyWaitsForScaledTime) {
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  QV_GameObject* view = scene.CreateObject("view");
  // A handle turns false once its object is destroyed, where a raw pointer would be left dangling.
  QV_Handle<QV_GameObject> flash = scene.CreateObject("flash", view);
  scene.Destroy(flash.Get(), 0.5);
  // Only 0.4 of the 0.5 seconds have passed, so the object must still exist.
  loop.StepFrames(2, 0.2);
  EXPECT_TRUE(flash);
  loop.SetTimeScale(0.5);  // 0.4 + 0.1: due at the end of this frame
  loop.Step(0.2);
  EXPECT_FALSE(flash);
  // Destroying the child also takes it off its parent's list.
  EXPECT_EQ(view->GetTransform()->ChildCount(), 0u);

  // Placed before its hooks run: a copy wakes at the position it was given.
  class Where : public QV_Component {
   public:
    QV_CLONE(Where)
    QV_Vec3 at_awake;
    void Awake() override { at_awake = GetTransform()->Position(); }
  };
  QV_GameObject* tpl = scene.CreateTemplate("Effect/Effect");
  tpl->AddComponent<Where>();
  QV_GameObject* copy = scene.Instantiate(tpl, QV_Vec3{3, 4, 0}, QV_Quat::Identity(), view->GetTransform());
  // Had the position been set after Awake, the component would have recorded a different one here.
  EXPECT_EQ(copy->GetComponent<Where>()->at_awake, (QV_Vec3{3, 4, 0}));
}
