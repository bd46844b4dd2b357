// The frame-time step sequencer: a wait passes only when strictly exceeded (the update then runs
// twice before the exit and the next enter), loops go round without the all-end call, a plain
// mode ends once, the name-checked advance, and stop and resume keeping the time.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "toolkit/QV_StepMode.h"

namespace {

struct Recorder {
  std::vector<std::string> calls;
  void Add(QV_StepMode& m, const std::string& name, float wait) {
    m.AddFunc([this, name] { calls.push_back("update " + name); }, wait, name, {},
              [this, name] { calls.push_back("enter " + name); }, [this, name] { calls.push_back("exit " + name); });
  }
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

using Calls = std::vector<std::string>;

TEST(StepMode, WaitPassesOnlyWhenExceeded) {
  QV_MainLoop loop;
  QV_StepMode m;
  Recorder r;
  r.Add(m, "a", 1.0f);
  r.Add(m, "b", -1);
  m.func_all_end = [&] { r.calls.push_back("end"); };
  m.Start_Step();
  EXPECT_EQ(r.Take(), (Calls{"enter a"}));
  for (int i = 0; i < 4; ++i) {  // 0.25 each: 1.0 reached, not passed
    loop.Step(0.25);
    m.Update();
  }
  EXPECT_EQ(r.Take(), (Calls(4, "update a")));
  loop.Step(0.25);
  m.Update();
  EXPECT_EQ(r.Take(), (Calls{"update a", "update a", "exit a", "enter b"}));
  loop.StepFrames(1, 100);
  m.Update();  // no wait: stays
  EXPECT_EQ(r.Take(), (Calls{"update b"}));

  EXPECT_TRUE(m.Next_Step());
  EXPECT_EQ(r.Take(), (Calls{"exit b", "end"}));
  EXPECT_FALSE(m.Next_Step());
  EXPECT_TRUE(r.Take().empty());
}

TEST(StepMode, LoopsChecksNamesAndResumes) {
  QV_MainLoop loop;
  QV_StepMode m;
  Recorder r;
  m.loop = true;
  r.Add(m, "a", -1);
  r.Add(m, "b", 0.5f);
  m.func_all_end = [&] { r.calls.push_back("end"); };
  {
    QV_LogCapture log;
    QV_StepMode empty;
    empty.Start_Step();
    EXPECT_FALSE(empty.Check_Play());
    EXPECT_TRUE(log.Contains("주의!!! lt_STEP_FUNC.Count < 1"));
  }
  m.Start_Step();
  r.Take();
  QV_LogCapture log;
  EXPECT_FALSE(m.Next_Step_CheckName("a"));  // "a" runs; "b" comes next
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Next_Step_CheckName : 인자 : a"));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Next_Step_CheckName : 현재 : a"));
  EXPECT_FALSE(m.Next_Step_CheckName("b"));
  EXPECT_EQ(m.GetCurStep()->Name, "b");
  EXPECT_TRUE(m.Check_CurMode("a"));  // past the end: the first step
  r.Take();

  loop.Step(0.4);
  m.Update();
  m.Stop();
  loop.Step(5);
  m.Update();  // stopped: nothing, no time
  m.Resume();
  loop.Step(0.2);
  m.Update();  // 0.6 > 0.5: round to the first step, no all-end
  EXPECT_EQ(r.Take(), (Calls{"update b", "update b", "update b", "exit b", "enter a"}));
  m.All_End();
  EXPECT_EQ(r.Take(), (Calls{"end"}));  // the running step is not left
  EXPECT_FALSE(m.Check_Play());
}

}  // namespace
