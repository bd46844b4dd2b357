#pragma once
// A sequencer of named steps that its owner drives from its frame callbacks: each step may have
// enter, per-frame, per-fixed-step, event and exit callbacks and a wait in seconds of scaled frame
// time after which the mode moves on by itself. Steps run in registration order, optionally in a
// loop; the all-end callback runs when the last step of a non-looping mode is left.
// The battle has its own (SF_QV_StepMode): ticks in milliseconds, calls by name and snapshots.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/QV_CallByName.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"

class QV_StepMode {
 public:
  using DlgFunc_Void = std::function<void()>;
  using DlgFunc_Event = std::function<void(int evt_i, const std::string& evt_s, QV_Object* obj)>;

  class _STEP_FUNC {
   public:
    QV_StepMode* stepMode = nullptr;
    DlgFunc_Void func_update;
    std::string Name;
    DlgFunc_Event func_event_recv;
    DlgFunc_Void func_enter;
    DlgFunc_Void func_exit;
    DlgFunc_Void func_fixedupdate;
    float wait_time = -1;  // seconds; 0 or less: never by time
    float wait_time_cur = 0;

    void Enter();
    void Exit();
    // One frame of `dt` seconds.
    void Update(float dt);
  };

  std::vector<std::unique_ptr<_STEP_FUNC>> lt_STEP_FUNC;
  bool loop = false;
  int cur_step_idx = 0;  // the step Next_Step enters next
  _STEP_FUNC* cur_step = nullptr;
  bool play = false;
  QV_Handle<QV_GameObject> go_self;  // set by the owner, not read here
  DlgFunc_Void func_all_end;

  QV_StepMode() = default;
  QV_StepMode(const QV_StepMode&) = delete;
  QV_StepMode& operator=(const QV_StepMode&) = delete;

  void AddFunc(DlgFunc_Void func_update, float wait_time, std::string Name, DlgFunc_Event func_event_recv = {},
               DlgFunc_Void func_enter = {}, DlgFunc_Void func_exit = {}, DlgFunc_Void func_fixedupdate = {});
  int CountRegStep() const { return static_cast<int>(lt_STEP_FUNC.size()); }
  _STEP_FUNC* GetCurStep() const { return cur_step; }

  void Start_Step();
  // True when the mode has just ended. A looping mode whose every step leaves again at once
  // while being entered is stopped with an error line instead of going round for ever.
  bool Next_Step();
  // Whether the step Next_Step enters next (the first one past the end) has that name.
  bool Check_CurMode(const std::string& name) const;
  bool Next_Step_CheckName(const std::string& name);
  void All_End();
  void Stop() { play = false; }
  void Resume() { play = true; }
  bool Check_Play() const { return play; }

  // Once per frame, on the scaled frame time step of the main loop.
  void Update();
  void FixedUpdate();
  void Func_Event(int evt_i, const std::string& evt_s, QV_Object* obj);

 private:
  int entering_ = 0;  // steps entered within the outermost Next_Step now running
  int depth_ = 0;
};
