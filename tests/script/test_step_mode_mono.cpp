// Step mode component: lists of modes played in order or in a loop, with their event lists, the
// objects they switch on, their step objects and end timers on the main loop's game time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "script/QV_StepMode_Mono.h"

namespace {

// Shared by the listener and the step objects, so the order between their calls can be compared.
// It outlives each test, which is why SetUp clears it.
std::vector<std::string> g_log;

// Receives the modes' event lists by name.
class Listener : public QV_Component {
 public:
  QV_CLONE(Listener)
  QV_CALL_TABLE()
  void Start0() { g_log.push_back("start 0"); }
  void Update0() { g_log.push_back("update 0"); }
  void End0() { g_log.push_back("end 0"); }
  void Start1() { g_log.push_back("start 1"); }
  void End1() { g_log.push_back("end 1"); }
  void ListEnd() { g_log.push_back("list end"); }
};

const QV_CallTable& Listener::CallTable() {
  // Event lists refer to methods by text, so the "Start" and "End" names put together in SetUp
  // must match entries here. The base class's table is chained in, and the whole is built once, on
  // the first call.
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("Start0", &Listener::Start0)
                                    .Method("Update0", &Listener::Update0)
                                    .Method("End0", &Listener::End0)
                                    .Method("Start1", &Listener::Start1)
                                    .Method("End1", &Listener::End1)
                                    .Method("ListEnd", &Listener::ListEnd);
  return t;
}

class Player : public QV_StepMode_Mono {
 public:
  QV_CLONE(Player)
  int stops = 0, starts = 0;
  void OnStartPlay() override { ++starts; }
  void OnStop() override { ++stops; }
};

class Worker : public QV_StepMode_Obj {
 public:
  QV_CLONE(Worker)
  std::string tag;
  bool done_at_once = false;
  void OnStart_Mode() override {
    g_log.push_back("work " + tag);
    // Asks for the next mode while this one is still being started, so the player has to cope with
    // a hand-over from inside its own start.
    if (done_at_once) NextStep();
  }
  void OnUpdate_Mode() override { g_log.push_back("tick " + tag); }
  void OnEnd_Mode() override {
    g_log.push_back("stop " + tag);
    QV_StepMode_Obj::OnEnd_Mode();
  }
};

class StepModeMonoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    QV_GameObject* root = loop_.Scene().CreateObject("ai");
    listener_ = root->AddComponent<Listener>();
    player_ = root->AddComponent<Player>();
    player_->evt_End_ListMode.push_back(QV_CallTarget::Of(listener_, "ListEnd"));
    for (int i = 0; i < 2; ++i) {
      _MODE& m = player_->lt_MODE.emplace_back();
      m.Name = "mode" + std::to_string(i);
      const std::string n = std::to_string(i);
      m._engine_event.evt_start.push_back(QV_CallTarget::Of(listener_, "Start" + n));
      m._engine_event.evt_end.push_back(QV_CallTarget::Of(listener_, "End" + n));
      QV_GameObject* part = loop_.Scene().CreateObject("part" + n, root);
      workers_[i] = part->AddComponent<Worker>();
      workers_[i]->tag = n;
      // The player is looked up among the object's parents, so the part must already hang below
      // root, which carries the Player.
      workers_[i]->OnEditor_Init();
      m.stepMode_Obj = workers_[i];
      shown_[i] = loop_.Scene().CreateObject("shown" + n, root);
      shown_[i]->SetActive(false);
      m.go_active = shown_[i];
    }
    player_->lt_MODE[0]._engine_event.evt_update.push_back(QV_CallTarget::Of(listener_, "Update0"));
  }
  std::vector<std::string> Take() { return std::exchange(g_log, {}); }

  QV_MainLoop loop_;
  Listener* listener_ = nullptr;
  Player* player_ = nullptr;
  Worker* workers_[2] = {};
  QV_GameObject* shown_[2] = {};
};

TEST_F(StepModeMonoTest, AListWithoutLoopPlaysEachModeThenEndsAndDisablesItself) {
  EXPECT_EQ(workers_[1]->par_mng.Get(), player_);  // found on a parent
  player_->Start_ListMode();
  EXPECT_EQ(Take(), (std::vector<std::string>{"start 0", "work 0"}));
  EXPECT_EQ(player_->starts, 1);
  EXPECT_TRUE(shown_[0]->IsActiveSelf());
  EXPECT_EQ(workers_[0]->step_mode, &player_->lt_MODE[0]);

  // The step object passes the request to its player, which ends the old mode completely before
  // starting the next. At both start and end the event list runs ahead of the step object.
  workers_[0]->NextStep();
  EXPECT_EQ(Take(), (std::vector<std::string>{"end 0", "stop 0", "start 1", "work 1"}));
  EXPECT_TRUE(shown_[0]->IsActiveSelf());  // stays on after its mode

  player_->Next_ListModePlay();
  EXPECT_EQ(Take(), (std::vector<std::string>{"end 1", "stop 1", "list end"}));
  EXPECT_FALSE(player_->IsEnabled());
  EXPECT_FALSE(player_->play);
  EXPECT_EQ(player_->mode_cur, nullptr);
  EXPECT_EQ(player_->stops, 1);
}

TEST_F(StepModeMonoTest, ALoopingListStartsItsFirstModeAgainInTheSameCall) {
  player_->LoopPlay = true;
  player_->Start_ListMode();
  player_->Next_ListModePlay();
  Take();
  player_->Next_ListModePlay();
  // Wrapping round is no end of the list: "list end" is not raised and OnStop does not run.
  EXPECT_EQ(Take(), (std::vector<std::string>{"end 1", "stop 1", "start 0", "work 0"}));
  EXPECT_EQ(player_->mode_cur, &player_->lt_MODE[0]);
  EXPECT_EQ(player_->stops, 0);
  EXPECT_TRUE(player_->IsEnabled());
}

TEST_F(StepModeMonoTest, OnlyTheOwnerUpdatesModesUnlessTheFrameCallbackIsAllowed) {
  player_->Start_ListMode();
  Take();
  loop_.StepFrames(3, 0.1);
  EXPECT_TRUE(Take().empty());
  // The frames above left the mode alone because noUpdate_prc was still set; a direct call updates
  // the event list and then the step object. With the flag cleared, one frame does the same once.
  player_->Update_Func();
  EXPECT_EQ(Take(), (std::vector<std::string>{"update 0", "tick 0"}));
  player_->noUpdate_prc = false;
  loop_.Step(0.1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"update 0", "tick 0"}));
  player_->StopPlay();
  // After StopPlay even the owner's direct call reaches no mode.
  player_->Update_Func();
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(player_->stops, 1);
}

// Leaving mode 0 early does not cancel its timer. Started at 0 s with endTime 2, it comes due at 2
// s, finds mode 1 current and holds off for one frame. At 2.25 s it advances whatever is playing,
// so mode 1 ends although its own endTime was never set here, and the loop brings mode 0 back.
TEST_F(StepModeMonoTest, AnEndTimerThatFindsAnotherModeWaitsOneFrameThenAdvancesOnceMore) {
  player_->LoopPlay = true;
  player_->lt_MODE[0].endTime = 2.0f;
  player_->Start_ListMode();
  loop_.StepFrames(4, 0.25);
  workers_[0]->NextStep();  // the step object finished after 1 s
  ASSERT_EQ(player_->mode_cur, &player_->lt_MODE[1]);
  Take();
  loop_.StepFrames(4, 0.25);  // 2 s: the timer sees mode 1 and waits
  EXPECT_EQ(player_->mode_cur, &player_->lt_MODE[1]);
  EXPECT_TRUE(Take().empty());
  loop_.Step(0.25);
  EXPECT_EQ(Take(), (std::vector<std::string>{"end 1", "stop 1", "start 0", "work 0"}));
  // Mode 0 is current again with a timer of its own, which moves on exactly when it is due.
  loop_.StepFrames(7, 0.25);
  EXPECT_EQ(player_->mode_cur, &player_->lt_MODE[0]);
  // Seven frames made 1.75 s; the eighth reaches 2.0 s, and that is enough here, whereas a
  // QV_StepMode wait has to be exceeded.
  loop_.Step(0.25);
  EXPECT_EQ(player_->mode_cur, &player_->lt_MODE[1]);
}

TEST_F(StepModeMonoTest, ModesFinishedAtOnceAreFollowedAndAnEndlessLoopStops) {
  workers_[0]->done_at_once = true;
  player_->Start_ListMode();
  // Mode 0 is ended in full before mode 1 starts, although the request came from within its start,
  // and Start_ListMode returns with mode 1 current.
  EXPECT_EQ(Take(), (std::vector<std::string>{"start 0", "work 0", "end 0", "stop 0", "start 1", "work 1"}));
  EXPECT_EQ(player_->mode_cur, &player_->lt_MODE[1]);

  workers_[1]->done_at_once = true;
  // Now both modes finish as they start and the list wraps, so starting would never return. The
  // player logs an error, stops playing and disables itself instead.
  player_->LoopPlay = true;
  QV_LogCapture cap;
  player_->Start_ListMode();
  EXPECT_TRUE(cap.Contains(QV_LogLevel::Error, "QV_StepMode_Mono : every mode ended at once"));
  EXPECT_FALSE(player_->play);
  EXPECT_FALSE(player_->IsEnabled());

  // A step object that belongs to no player says so.
  QV_StepMode_Obj* lone = loop_.Scene().CreateObject("lone")->AddComponent<Worker>();
  lone->OnEditor_Init();
  // No parent of this object carries a player, so there is nothing to advance; the call logs the
  // object's name instead.
  lone->NextStep();
  EXPECT_TRUE(cap.Contains(QV_LogLevel::Error, "QV_StepMode_Obj.NextStep : no QV_StepMode_Mono : lone"));
}

// Looping needs a first mode to go back to. Without one the list ends once, even with LoopPlay
// set, and still raises its end event.
TEST_F(StepModeMonoTest, AnEmptyListEndsAtOnce) {
  player_->lt_MODE.clear();
  player_->LoopPlay = true;
  player_->Start_ListMode();
  EXPECT_EQ(Take(), std::vector<std::string>{"list end"});
  EXPECT_FALSE(player_->IsEnabled());
}

}  // namespace
