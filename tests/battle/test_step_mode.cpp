// The deterministic step mode: waits counted in tick milliseconds, explicit advances, looping,
// and rollback of the current step and its elapsed time.
#include <gtest/gtest.h>

#include "battle_test_support.h"

namespace {

using Calls = std::vector<std::string>;

// Drives a three-step mode by hand and checks which hooks run, in what order and on which tick.
// The fixture registers A, B and C with a recorder that logs the hook names; C has no update name
// and no wait. Start_Step enters the first step, Update adds tick milliseconds to the current one,
// and a positive wait or Next_Step moves on. A fresh mode and recorder per test keep the logged
// calls separate.
struct StepModeTest : ::testing::Test {
  bt::Recorder rec;
  SF_QV_StepMode mode;
  void SetUp() override { Marbix_Setup::LocalTest(); }
  void AddThree(int32_t wait_a, int32_t wait_b = -1) {
    mode.AddFunc(&rec, "A_update", wait_a, "A", "", "A_enter", "A_exit");
    mode.AddFunc(&rec, "B_update", wait_b, "B", "", "B_enter", "B_exit");
    mode.AddFunc(&rec, "", -1, "C", "", "C_enter", "C_exit");
  }
};

TEST_F(StepModeTest, AWaitIsCountedInTickMillisecondsAndEndsOnTheTickThatReachesIt) {
  AddThree(1000);
  mode.Start_Step();
  EXPECT_EQ(rec.calls, Calls{"A_enter"});
  rec.calls.clear();
  int32_t ticks = 0;
  while (mode.GetCurStep()->Name == "A") {
    mode.Update(100);
    ++ticks;
  }
  // Ten ticks; the last updates twice, exits and enters the next step in the same tick.
  EXPECT_EQ(ticks, 10);
  Calls expected(9, "A_update");
  expected.insert(expected.end(), {"A_update", "A_update", "A_exit", "B_enter"});
  EXPECT_EQ(rec.calls, expected);
  // The index names the step that comes next, not the current one: B sits at position 1 in the
  // list, and the index is already 2.
  EXPECT_EQ(mode.cur_step_idx, 2);
}

TEST_F(StepModeTest, StepsWithoutAPositiveWaitOnlyLeaveByExplicitAdvance) {
  AddThree(0, -1);
  mode.Start_Step();
  for (int i = 0; i < 50; ++i) mode.Update(100);
  EXPECT_EQ(mode.GetCurStep()->Name, "A");
  // The false result means the mode goes on, since B was entered; true is returned when there is
  // no step left to enter.
  EXPECT_FALSE(mode.Next_Step());
  EXPECT_EQ(mode.GetCurStep()->Name, "B");
  for (int i = 0; i < 50; ++i) mode.Update(100);
  EXPECT_EQ(mode.GetCurStep()->Name, "B");
}

TEST_F(StepModeTest, StartOnAnEmptyModeAndAdvanceWhileStoppedChangeNothing) {
  mode.Start_Step();
  EXPECT_FALSE(mode.play);
  AddThree(-1);
  mode.Start_Step();
  mode.Stop();
  rec.calls.clear();
  EXPECT_FALSE(mode.Next_Step());
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_EQ(mode.GetCurStep()->Name, "A");
  mode.Resume();
  EXPECT_TRUE(mode.Check_Play());
}

TEST_F(StepModeTest, ALoopingModeExitsTheLastStepOnceAndEntersTheFirst) {
  AddThree(-1);
  mode.loop = true;
  mode.Start_Step();
  mode.Next_Step();
  mode.Next_Step();
  rec.calls.clear();
  // With looping on, leaving C is not an end, so the result stays false and the index is 1 again,
  // one past A.
  EXPECT_FALSE(mode.Next_Step());
  EXPECT_EQ(rec.calls, (Calls{"C_exit", "A_enter"}));
  EXPECT_EQ(mode.cur_step_idx, 1);
}

TEST_F(StepModeTest, ANonLoopingModeEndsAfterItsLastStep) {
  AddThree(-1);
  mode.Start_Step();
  mode.Next_Step();
  mode.Next_Step();
  EXPECT_TRUE(mode.Next_Step());
  EXPECT_FALSE(mode.play);
}

TEST_F(StepModeTest, NextStepByNameLeavesOnlyIntoTheNamedStep) {
  AddThree(-1);
  mode.Start_Step();  // in A; B comes next
  EXPECT_FALSE(mode.Next_Step_CheckName("C"));
  EXPECT_EQ(mode.GetCurStep()->Name, "A");
  // While A is current this matches B, so the check looks at the step about to come.
  EXPECT_TRUE(mode.Check_CurMode("B"));
  mode.Next_Step_CheckName("B");
  EXPECT_EQ(mode.GetCurStep()->Name, "B");
}

TEST_F(StepModeTest, RollBackRestoresTheStepAndItsElapsedTime) {
  AddThree(1000, 2000);
  mode.Start_Step();
  for (int i = 0; i < 4; ++i) mode.Update(100);
  mode.Save_Snap();
  // A was saved at 400 ms, so six of these ticks bring it to 1000 and enter B, and the other six
  // give B its 600.
  for (int i = 0; i < 12; ++i) mode.Update(100);  // into B, 600 ms of it
  ASSERT_EQ(mode.GetCurStep()->Name, "B");
  ASSERT_EQ(mode.GetCurStep()->wait_time_cur, 600);
  mode.RollBack_Snap();
  EXPECT_EQ(mode.GetCurStep()->Name, "A");
  EXPECT_EQ(mode.GetCurStep()->wait_time_cur, 400);
  EXPECT_EQ(mode.lt_STEP_FUNC[1]->wait_time_cur, 0);
  EXPECT_EQ(mode.cur_step_idx, 1);
  // The replay takes the same ticks as the first play.
  int32_t ticks = 0;
  while (mode.GetCurStep()->Name == "A") {
    mode.Update(100);
    ++ticks;
  }
  // 600 ms of A's 1000 remain after the rollback, which is six ticks of 100.
  EXPECT_EQ(ticks, 6);
}

}  // namespace
