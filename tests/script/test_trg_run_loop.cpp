// The action run loop: which action runs on which frame, loops and their reports, the loop guard.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Transform.h"
#include "trg_builder.h"

using namespace trg_test;

namespace {

constexpr double kFrame = 1.0 / 60;

struct TimingCase {
  const char* name;
  bool syncAction;
  bool execDirect;
  int end_after;     // each action's own end (see RecAction)
  bool middle_noSync;  // the second action is not waited for
  Record expected;   // started on the frame after building, f0 = inside Start_Action
};

class FrameTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(FrameTiming, ActionsRunOnTheirFrames) {
  const TimingCase& c = GetParam();
  QV_MainLoop loop;
  TrgBuilder b(loop.Scene());
  auto* p = b.ActPlayer("P");
  p->syncAction = c.syncAction;
  p->recv_end = b.Receiver();
  for (const char* n : {"A", "B", "C"}) {
    auto* a = b.Act(p, n, c.end_after);
    a->execDirect = c.execDirect;
    if (c.middle_noSync && std::string(n) == "B") {
      a->noSync = true;
      a->end_after = -1;
    }
  }
  b.Finish();
  p->Start_Action();
  loop.StepFrames(8, kFrame);
  EXPECT_EQ(b.rec, c.expected);
  EXPECT_FALSE(p->play);
  EXPECT_FALSE(p->GetGameObject()->IsActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(
    RunLoop, FrameTiming,
    ::testing::Values(
        // Waiting for actions that end as they run: one per frame, each on the frame after the
        // step that took it.
        TimingCase{"sync_end_at_once", true, false, 0, false,
                   {"A f1", "B f2", "C f3", "report f3", "done P f3"}},
        // An action that ends on its next frame update lets the next one run a frame later.
        TimingCase{"sync_end_next_frame", true, false, 1, false,
                   {"A f1", "B f3", "C f5", "report f6", "done P f6"}},
        // Not waiting: the player ends each action itself, still one per frame.
        TimingCase{"no_sync", false, false, -1, false, {"A f1", "B f2", "C f3", "report f3", "done P f3"}},
        // Direct actions run inside the advance step.
        TimingCase{"direct_sync", true, true, 0, false, {"A f0", "B f0", "C f0", "report f0", "done P f0"}},
        TimingCase{"direct_no_sync", false, true, -1, false, {"A f0", "B f0", "C f0", "report f0", "done P f0"}},
        // A noSync action in a waiting player is not waited for; its later end moves nothing.
        TimingCase{"sync_with_noSync", true, false, 0, true,
                   {"A f1", "B f2", "C f3", "report f3", "done P f3"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunLoop, EmptyListEndsAtOnceAndARunningPlayerIgnoresStarts) {
  QV_MainLoop loop;
  TrgBuilder b(loop.Scene());
  auto* empty = b.ActPlayer("E");
  empty->recv_end = b.Receiver();
  auto* p = b.ActPlayer("P");
  b.Act(p, "A", -1);
  b.Finish();
  empty->Start_Action();
  EXPECT_EQ(b.rec, (Record{"report f0", "done E f0"}));
  EXPECT_FALSE(empty->GetGameObject()->IsActiveSelf());

  b.rec.clear();
  p->Start_Action();
  loop.Step(kFrame);
  p->Start_Action();  // playing: ignored
  loop.StepFrames(2, kFrame);
  EXPECT_EQ(b.rec, (Record{"A f1"}));
  EXPECT_TRUE(p->play);
  EXPECT_EQ(QVTrgActionPlayer_Mono::dic_actPlayer.count(p->GetGameObject()->Id()), 1u);
  p->End_AllAction(true);
  EXPECT_EQ(QVTrgActionPlayer_Mono::dic_actPlayer.count(p->GetGameObject()->Id()), 0u);
}

// A counted loop plays its list loop_count times (0 and 1 both once), reports after every pass
// that starts again, and then ends with the end report, so whatever waits for it goes on.
TEST(RunLoop, CountedLoopsReportEachRepeatAndEndAfterTheLastPass) {
  struct Case {
    int loop_count;
    Record expected;
  };
  const std::vector<Case> cases = {
      {0, {"A f1", "report f1", "done P f1"}},
      {1, {"A f1", "report f1", "done P f1"}},
      {3, {"A f1", "report f1", "A f2", "report f2", "A f3", "report f3", "done P f3"}},
  };
  for (const Case& c : cases) {
    QV_MainLoop loop;
    TrgBuilder b(loop.Scene());
    auto* p = b.ActPlayer("P");
    p->loop = true;
    p->loop_count = c.loop_count;
    p->recv_end = b.Receiver();
    b.Act(p, "A");
    b.Finish();
    p->Start_Action();
    loop.StepFrames(6, kFrame);
    EXPECT_EQ(b.rec, c.expected) << "loop_count " << c.loop_count;
    EXPECT_FALSE(p->play) << "loop_count " << c.loop_count;
    EXPECT_EQ(p->ends, 1) << "loop_count " << c.loop_count;
  }
}

TEST(RunLoop, EndlessLoopKeepsPlayingUntilEnded) {
  QV_MainLoop loop;
  TrgBuilder b(loop.Scene());
  auto* p = b.ActPlayer("P");
  p->loop = true;
  p->loop_count = -1;
  p->recv_end = b.Receiver();
  b.Act(p, "A");
  b.Finish();
  p->Start_Action();
  loop.StepFrames(10, kFrame);
  EXPECT_EQ(std::count_if(b.rec.begin(), b.rec.end(), [](const std::string& s) { return s.starts_with("A "); }), 10);
  EXPECT_EQ(b.rec.back(), "report f10");
  EXPECT_EQ(p->ends, 0);
  EXPECT_TRUE(p->play);
  p->End_AllAction(true);
  EXPECT_FALSE(p->play);
  EXPECT_EQ(p->ends, 1);
}

// Advance steps without a quiet frame between them are counted: 100 actions that the player
// ends one per frame trip the guard with the 100th, 99 end normally.
TEST(RunLoop, LoopGuardTripsAtTheHundredthStep) {
  for (int count : {99, 100}) {
    QV_LogCapture log;
    QV_MainLoop loop;
    TrgBuilder b(loop.Scene());
    auto* p = b.ActPlayer("P");
    p->syncAction = false;
    p->recv_end = b.Receiver();
    for (int i = 0; i < count; ++i) b.Act(p, "A" + std::to_string(i), -1);
    b.Finish();
    p->Start_Action();
    loop.StepFrames(count + 3, kFrame);
    const bool tripped = count == 100;
    EXPECT_EQ(log.Contains(QV_LogLevel::Error, "ERROR!!!!!!! trigger infinity loop error!!!!!!"), tripped) << count;
    EXPECT_EQ(p->loop_Stop, tripped) << count;
    EXPECT_FALSE(p->play) << count;
    // Every action ran; the end is reported either way.
    ASSERT_EQ(b.rec.size(), static_cast<size_t>(count) + 2) << count;
    EXPECT_EQ(b.rec[static_cast<size_t>(count) - 1], "A" + std::to_string(count - 1) + " f" + std::to_string(count));
    EXPECT_EQ(b.rec[static_cast<size_t>(count)], "report f" + std::to_string(count));
  }
}

// A looping list that never waits restarts itself inside one call; the guard ends it instead of
// the stack running out.
TEST(RunLoop, EndlessLoopOfNothingStopsAtTheGuard) {
  QV_LogCapture log;
  QV_MainLoop loop;
  TrgBuilder b(loop.Scene());
  auto* p = b.ActPlayer("P");
  p->loop = true;
  p->loop_count = -1;
  b.Finish();
  p->Start_Action();
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "trigger infinity loop"));
  EXPECT_FALSE(p->play);
  EXPECT_TRUE(p->loop_Stop);
  EXPECT_EQ(p->ends, 1);
}

TEST(RunLoop, BreakSkipJumpAndWaitedEnd) {
  QV_MainLoop loop;
  TrgBuilder b(loop.Scene());
  // A skipped action moves on without running; a break action stops the player's object
  // without an end; an action ended by EndAction_Wait(0) ends on the next frame.
  auto* p = b.ActPlayer("P");
  p->recv_end = b.Receiver();
  auto* skip = b.Act(p, "Skip");
  skip->noPlay_User = true;
  auto* wait = b.Act(p, "Wait", -1);
  auto* brk = b.Act(p, "Break");
  brk->endAction_ActPlayerBreak = true;
  b.Act(p, "Never");
  b.Finish();
  p->Start_Action();
  loop.Step(kFrame);  // Skip: nothing runs, Wait is queued
  loop.Step(kFrame);  // Wait runs
  EXPECT_EQ(b.rec, (Record{"Wait f2"}));
  wait->EndAction_Wait(-1);  // nothing
  wait->EndAction_Wait(0);
  loop.StepFrames(4, kFrame);
  EXPECT_EQ(b.rec, (Record{"Wait f2", "Break f4"}));
  EXPECT_TRUE(p->play);  // a break is no end
  EXPECT_FALSE(p->GetGameObject()->IsActiveSelf());

  // A jump goes on from the named action.
  p->End_AllAction(true);
  b.rec.clear();
  p->Start_Action();
  p->Action_Obj(brk);
  loop.Step(kFrame);
  EXPECT_EQ(b.rec.front(), "Break f7");
}

// Events reach only the actions that are showing; a receiver that ends another player while the
// broadcast to every running player goes on does not disturb it.
class EndOther : public RecAction {
 public:
  QV_Handle<QVTrgActionPlayer_Mono> other;
  QV_CLONE(EndOther)
  bool OnEventRecv(const std::string& tag, int32_t, const std::string&, QV_Object*) override {
    if (rec) rec->push_back(GetGameObject()->name + " hears " + tag);
    if (QVTrgActionPlayer_Mono* o = other.Get()) o->End_AllAction(true);
    return true;
  }
  using RecAction::OnEventRecv;
};

TEST(RunLoop, EventsReachShowingActionsOfRunningPlayers) {
  QV_MainLoop loop;
  TrgBuilder b(loop.Scene());
  auto* p1 = b.ActPlayer("P1");
  auto* a1 = b.Act<EndOther>(p1, "A1", -1);
  b.Act<EndOther>(p1, "Hidden", -1);
  auto* p2 = b.ActPlayer("P2");
  auto* a2 = b.Act<EndOther>(p2, "A2", -1);
  for (EndOther* a : {a1, a2}) a->end_after = -1;
  a1->other = p2;
  a2->other = p1;
  b.Finish();
  p1->Start_Action();
  p2->Start_Action();
  loop.Step(kFrame);
  b.rec.clear();
  QVTrgActionPlayer_Mono::OnEventRecv_All("go", 0, "", nullptr);
  // The first receiver ends the other player; the other was running at the start and still
  // hears it, but its actions are hidden by then.
  const auto hears = std::count_if(b.rec.begin(), b.rec.end(), [](const std::string& s) { return s.find(" hears go") != std::string::npos; });
  EXPECT_EQ(hears, 1) << ::testing::PrintToString(b.rec);
  EXPECT_NE(p1->play, p2->play);
}

}  // namespace

namespace {

// Counts its frame updates, also after its end while it stays showing.
class Lingering : public RecAction {
 public:
  int ticks = 0;
  QV_CLONE(Lingering)
  void OnUpdate() override {
    ++ticks;
    RecAction::OnUpdate();
  }
};

TEST(RunLoop, ActionsThatStayShowingKeepTheirFrames) {
  QV_MainLoop loop;
  TrgBuilder b(loop.Scene());
  auto* p = b.ActPlayer("P");
  auto* stay = b.Act<Lingering>(p, "Stay");
  stay->noEnd_Hide_GameObj = true;
  b.Act(p, "Wait", -1);
  b.Finish();
  p->Start_Action();
  // Stay runs and ends on f1, Wait runs on f2 and waits; frames that run an action update none.
  loop.StepFrames(4, kFrame);
  EXPECT_TRUE(stay->IsPlayed_end());
  EXPECT_TRUE(stay->GetGameObject()->IsActiveSelf());
  EXPECT_EQ(stay->ticks, 2);
  stay->Remove_noHideAct();
  loop.StepFrames(2, kFrame);
  EXPECT_EQ(stay->ticks, 2);
  // The player's end hides it.
  p->End_AllAction(true);
  EXPECT_FALSE(stay->GetGameObject()->IsActiveSelf());
}

TEST(RunLoop, ContactStartsOnlyForTheNamedObject) {
  QV_MainLoop loop;
  TrgBuilder b(loop.Scene());
  auto* p = b.ActPlayer("P");
  p->coll_StartAction = "Hero";
  p->GetGameObject()->AddComponent<QV_BoxCollider>()->isTrigger = true;
  b.Act(p, "A", -1);
  b.Finish();
  p->GetGameObject()->SetActive(true);  // idle but showing, so it feels contacts
  auto Visit = [&](const std::string& name) {
    QV_GameObject* o = loop.Scene().CreateObject(name);
    o->GetTransform()->SetPosition({50, 0, 0});
    o->AddComponent<QV_BoxCollider>();
    loop.Step(kFrame);
    o->GetTransform()->SetPosition({0, 0, 0});
    loop.Step(kFrame);
  };
  Visit("Stranger");
  EXPECT_FALSE(p->play);
  Visit("Hero");
  EXPECT_TRUE(p->play);
  p->noColl_Start = true;
  p->End_AllAction(true);
  p->GetGameObject()->SetActive(true);
  Visit("Hero");
  EXPECT_FALSE(p->play);
}

}  // namespace
