// Step sequencer: named steps in order on the headless main loop's scaled frame time, moving on
// by wait time or by name, looping, ending, stopping and resuming.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "script/QV_StepMode.h"

namespace {

// The owner drives its mode from its own frame callbacks, as the wave cycle does.
class Owner : public QV_Component {
 public:
  QV_CLONE(Owner)
  QV_StepMode* mode = nullptr;
  void Update() override {
    if (mode) mode->Update();
  }
  void FixedUpdate() override {
    if (mode) mode->FixedUpdate();
  }
};

class StepModeTest : public ::testing::Test {
 protected:
  void SetUp() override { loop_.Scene().CreateObject("owner")->AddComponent<Owner>()->mode = &mode_; }
  // A step whose callbacks write "<what> <name>" to the log.
  void Add(const std::string& name, float wait, bool leave_on_enter = false) {
    // The arguments run in the order update, wait, name, event, enter, exit, fixed. The lambdas
    // copy the name because they run after Add has returned, when the referenced parameter may be
    // gone.
    mode_.AddFunc([this, name] { log_.push_back("update " + name); }, wait, name,
                  [this, name](int i, const std::string& s, QV_Object*) {
                    log_.push_back("event " + name + " " + std::to_string(i) + s);
                  },
                  [this, name, leave_on_enter] {
                    log_.push_back("enter " + name);
                    if (leave_on_enter) mode_.Next_Step();
                  },
                  [this, name] { log_.push_back("exit " + name); },
                  [this, name] { log_.push_back("fixed " + name); });
  }
  std::string Current() const { return mode_.GetCurStep() ? mode_.GetCurStep()->Name : std::string(); }
  // Hands over the entries since the last call and leaves the log empty, so an expectation
  // compares just the calls made in between.
  std::vector<std::string> Take() { return std::exchange(log_, {}); }

  QV_MainLoop loop_;
  QV_StepMode mode_;
  std::vector<std::string> log_;
};

TEST_F(StepModeTest, AStepMovesOnOnTheFrameItsTimeExceedsTheWait) {
  struct Case {
    float wait;
    double frame;
    int advance_frame;  // 0: never by time
  };
  const Case cases[] = {
      {1.0f, 0.25, 5},  // reaching exactly 1.0 on frame 4 is not enough
      {0.5f, 0.25, 3},
      {1.0f, 0.3, 4},
      {0.0f, 0.25, 0},
      {-1.0f, 0.25, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "wait " << c.wait << " frame " << c.frame);
    QV_MainLoop loop;
    QV_StepMode mode;
    std::vector<std::string> log;
    loop.Scene().CreateObject("owner")->AddComponent<Owner>()->mode = &mode;
    loop.SetFixedDeltaTime(100);  // keep fixed steps out of this log
    mode.AddFunc([&] { log.push_back("update A"); }, c.wait, "A", {}, [&] { log.push_back("enter A"); },
                 [&] { log.push_back("exit A"); });
    mode.AddFunc({}, -1, "B", {}, [&] { log.push_back("enter B"); });
    mode.Start_Step();
    EXPECT_EQ(log, std::vector<std::string>{"enter A"});
    int advanced = 0;
    // The waits of 0 and -1 use up all twelve frames, 3 s, and leave advanced at 0.
    for (int f = 1; f <= 12 && !advanced; ++f) {
      log.clear();
      loop.Step(c.frame);
      if (mode.GetCurStep()->Name == "B") advanced = f;
    }
    EXPECT_EQ(advanced, c.advance_frame);
    if (c.advance_frame) {
      // The log was cleared before this frame, so one Step call accounts for all of it: the old
      // step's update twice, its exit, then the new step's enter.
      EXPECT_EQ(log, (std::vector<std::string>{"update A", "update A", "exit A", "enter B"}));
    }
  }
}

TEST_F(StepModeTest, ALoopingModeGoesFromTheLastExitStraightToTheFirstEnter) {
  bool all_end = false;
  mode_.func_all_end = [&] { all_end = true; };
  mode_.loop = true;
  Add("A", -1);
  Add("B", -1);
  mode_.Start_Step();
  mode_.Next_Step();
  Take();
  EXPECT_FALSE(mode_.Next_Step());
  EXPECT_EQ(Take(), (std::vector<std::string>{"exit B", "enter A"}));
  // The index stands one past the running step: A, at position 0, runs again, so it is 1. Wrapping
  // round is no end, which is why Next_Step answered false above.
  EXPECT_EQ(mode_.cur_step_idx, 1);
  EXPECT_FALSE(all_end);
  EXPECT_TRUE(mode_.Check_Play());
}

TEST_F(StepModeTest, ANonLoopingModeEndsOnceAfterItsLastStep) {
  int all_end = 0;
  mode_.func_all_end = [&] { ++all_end; };
  Add("A", -1);
  mode_.Start_Step();
  Take();
  EXPECT_TRUE(mode_.Next_Step());
  EXPECT_EQ(Take(), std::vector<std::string>{"exit A"});
  EXPECT_EQ(all_end, 1);
  EXPECT_FALSE(mode_.Check_Play());
  // Once the mode is over, a further call answers false and must not raise the end callback again;
  // later frames and events reach no step either.
  EXPECT_FALSE(mode_.Next_Step());
  loop_.StepFrames(3, 0.25);
  mode_.Func_Event(1, "x", nullptr);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(all_end, 1);
}

// The name is compared with the step at cur_step_idx, the one to be entered next. After Start_Step
// that is position 1, so asking for "Wait_BOSS_Intro" at position 0 is refused. With a single
// step, position 1 is past the end and the check wraps to position 0.
TEST_F(StepModeTest, NextStepCheckNameMovesOnlyIntoTheNamedNextStep) {
  struct Case {
    std::vector<std::string> steps;
    std::string asked;
    bool moves;
  };
  const Case cases[] = {
      {{"Wait_BOSS_Intro", "STEP_Update_Check_Boss_KO"}, "STEP_Update_Check_Boss_KO", true},
      {{"Wait_BOSS_Intro", "STEP_Update_Check_Boss_KO"}, "Wait_BOSS_Intro", false},  // the running one
      {{"A", "A"}, "A", true},
      {{"A"}, "A", true},  // past the end the first step is compared
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    QV_StepMode mode;
    for (const std::string& s : c.steps) mode.AddFunc({}, -1, s);
    mode.loop = true;
    mode.Start_Step();
    QV_LogCapture cap;
    // False whether or not it moved, as a looping mode does not end; only the index and the log
    // tell the two apart.
    EXPECT_FALSE(mode.Next_Step_CheckName(c.asked));
    EXPECT_EQ(mode.cur_step_idx, c.moves ? (c.steps.size() == 1 ? 1 : 2) : 1);
    EXPECT_EQ(cap.Count(QV_LogLevel::Error), c.moves ? 0u : 2u);
    if (!c.moves) {
      EXPECT_TRUE(cap.Contains("Next_Step_CheckName : 인자 : " + c.asked));
      EXPECT_TRUE(cap.Contains("Next_Step_CheckName : 현재 : " + c.steps[0]));
    }
  }
  QV_StepMode empty;
  EXPECT_FALSE(empty.Check_CurMode(""));
}

// Two frames before the stop give 0.5 s, and the ten stopped frames add nothing. Two more after
// Resume make exactly 1.0 s, which does not exceed the wait, so the move comes one frame later, at
// 1.25 s.
TEST_F(StepModeTest, StopAndResumeKeepTheStepAndItsTime) {
  loop_.SetFixedDeltaTime(0.25);
  Add("A", 1.0f);
  Add("B", -1);
  mode_.Start_Step();
  loop_.StepFrames(2, 0.25);
  mode_.Stop();
  mode_.Func_Event(7, "ignored", nullptr);
  Take();
  loop_.StepFrames(10, 0.25);
  EXPECT_TRUE(Take().empty());
  mode_.Resume();
  loop_.StepFrames(2, 0.25);  // 1.0 s in the step
  EXPECT_EQ(Current(), "A");
  mode_.Func_Event(7, "go", nullptr);
  Take();
  loop_.Step(0.25);
  EXPECT_EQ(Current(), "B");
  // The fixed step is as long as the frame here, so one fixed call comes in, ahead of the updates.
  EXPECT_EQ(Take(), (std::vector<std::string>{"fixed A", "update A", "update A", "exit A", "enter B"}));
  mode_.Func_Event(3, "", nullptr);
  EXPECT_EQ(Take(), std::vector<std::string>{"event B 3"});
}

TEST_F(StepModeTest, StartingAnEmptyModeOnlyLogs) {
  QV_LogCapture cap;
  mode_.Start_Step();
  EXPECT_TRUE(cap.Contains(QV_LogLevel::Info, "주의!!! lt_STEP_FUNC.Count < 1"));
  EXPECT_FALSE(mode_.Check_Play());
  // All_End ends without leaving the running step.
  Add("A", -1);
  mode_.Start_Step();
  Take();
  mode_.All_End();
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(Current(), "A");
}

TEST_F(StepModeTest, StepsThatLeaveWhileEnteredAreFollowedAndAnEndlessLoopStops) {
  Add("A", -1, true);
  Add("B", -1, true);
  Add("C", -1);
  mode_.Start_Step();
  EXPECT_EQ(Current(), "C");
  EXPECT_EQ(Take(), (std::vector<std::string>{"enter A", "exit A", "enter B", "exit B", "enter C"}));

  QV_StepMode spin;
  // Both steps leave while being entered, and looping would bring X back after Y, so the nested
  // calls would never finish. The mode gives up after two enters, one for each step, and no longer
  // plays.
  spin.loop = true;
  int enters = 0;
  spin.AddFunc({}, -1, "X", {}, [&] { ++enters, spin.Next_Step(); });
  spin.AddFunc({}, -1, "Y", {}, [&] { ++enters, spin.Next_Step(); });
  QV_LogCapture cap;
  spin.Start_Step();
  EXPECT_EQ(enters, 2);
  EXPECT_FALSE(spin.Check_Play());
  EXPECT_TRUE(cap.Contains(QV_LogLevel::Error, "QV_StepMode : every step left at once"));
}

}  // namespace
