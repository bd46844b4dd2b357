#pragma once
// A plain sequencer of named steps that its owner drives from its frame callbacks (Update once a
// frame, FixedUpdate once a fixed step). Each step may have enter, update, fixed-update, event and
// exit callbacks and a wait in seconds of scaled frame time after which the mode moves on by
// itself. Steps run in order, optionally in a loop; the all-end callback runs when the mode
// ends. Callbacks run synchronously inside the calls; steps are never removed. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/QV_CallByName.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"

using DlgFunc_Void = std::function<void()>;
using DlgFunc_Event = std::function<void(int evt_i, const std::string& evt_s, QV_Object* obj)>;

class QV_StepMode {
 public:
  class _STEP_FUNC {
   public:
    QV_StepMode* stepMode = nullptr;
    DlgFunc_Void func_update;
    std::string Name;
    DlgFunc_Event func_event_recv;
    DlgFunc_Void func_enter;
    DlgFunc_Void func_exit;
    DlgFunc_Void func_fixedupdate;
    float wait_time = -1;     // 0 or less: never moves on by time
    float wait_time_cur = 0;  // seconds in the step, 0 on entering
  };

  std::vector<std::unique_ptr<_STEP_FUNC>> lt_STEP_FUNC;
  bool loop = false;
  int cur_step_idx = 0;  // the step Next_Step enters next
  _STEP_FUNC* cur_step = nullptr;
  bool play = false;
  QV_Handle<QV_GameObject> go_self;  // the owner's object; not read here
  DlgFunc_Void func_all_end;

  QV_StepMode() = default;
  // The callbacks name their owner: a copy would call the original's.
  QV_StepMode(const QV_StepMode&) = delete;
  QV_StepMode& operator=(const QV_StepMode&) = delete;

  // Appends a step; any callback may be empty.
  void AddFunc(DlgFunc_Void func_update, float wait_time, const std::string& Name, DlgFunc_Event func_event_recv = {},
               DlgFunc_Void func_enter = {}, DlgFunc_Void func_exit = {}, DlgFunc_Void func_fixedupdate = {});
  int CountRegStep() const { return static_cast<int>(lt_STEP_FUNC.size()); }
  _STEP_FUNC* GetCurStep() const { return cur_step; }

  // From the first step; a running step is left without its exit callback. An empty mode only
  // logs.
  void Start_Step();
  // Leaves the running step and enters the next; true only when a non-looping mode has just
  // ended (then the all-end callback has run). Nothing, false, while stopped.
  bool Next_Step();
  // Compares with the step Next_Step enters next (the first one past the end); false when empty.
  bool Check_CurMode(const std::string& name) const;
  // Next_Step only when the next step has that name; otherwise error lines and false.
  bool Next_Step_CheckName(const std::string& name);
  // Stops and runs the all-end callback; the running step stays, not left.
  void All_End();
  void Stop() { play = false; }
  void Resume() { play = true; }
  bool Check_Play() const { return play; }

  // The running step's update; with a wait, time accumulates and a step past its wait
  // (strictly) updates a second time and moves on.
  void Update();
  void FixedUpdate();
  void Func_Event(int evt_i, const std::string& evt_s, QV_Object* obj);
};
