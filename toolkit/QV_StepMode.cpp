/*
 * Runs a list of registered steps one after another, each with optional enter, update,
 * fixed-update, event and exit functions. Start_Step begins at the first; Next_Step leaves the
 * current step and enters the next, called from outside or by Update once the step's wait time is
 * over. After the last step the list starts again when loop is set, otherwise func_all_end is
 * called.
 */
#include "toolkit/QV_StepMode.h"

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"

void QV_StepMode::AddFunc(DlgFunc_Void func_update, float wait_time, const std::string& Name,
                          DlgFunc_Event func_event_recv, DlgFunc_Void func_enter, DlgFunc_Void func_exit,
                          DlgFunc_Void func_fixedupdate) {
  auto s = std::make_unique<_STEP_FUNC>();
  s->stepMode = this;
  s->func_update = std::move(func_update);
  s->wait_time = wait_time;
  s->Name = Name;
  s->func_event_recv = std::move(func_event_recv);
  s->func_enter = std::move(func_enter);
  s->func_exit = std::move(func_exit);
  s->func_fixedupdate = std::move(func_fixedupdate);
  lt_STEP_FUNC.push_back(std::move(s));
}

void QV_StepMode::Start_Step() {
  if (lt_STEP_FUNC.empty()) {
    QV_Log::Info("주의!!! lt_STEP_FUNC.Count < 1");
    return;
  }
  cur_step_idx = 0;
  play = true;
  // Dropped first, so Next_Step does not run the exit function of a step from an earlier run.
  cur_step = nullptr;
  Next_Step();
}

bool QV_StepMode::Next_Step() {
  if (!play) return false;
  if (cur_step && cur_step->func_exit) cur_step->func_exit();
  if (cur_step_idx >= 0 && cur_step_idx < CountRegStep()) {
    cur_step = lt_STEP_FUNC[static_cast<size_t>(cur_step_idx)].get();
    // Advanced before func_enter runs, so a Next_Step called inside it goes to the following step.
    ++cur_step_idx;
    cur_step->wait_time_cur = 0;
    if (cur_step->func_enter) cur_step->func_enter();
    return false;
  }
  if (loop && !lt_STEP_FUNC.empty()) {
    cur_step_idx = 0;
    // Its exit function has already run above; keeping it would run it again in the nested call.
    cur_step = nullptr;
    Next_Step();
    return false;
  }
  // Cleared first, so func_all_end may call Start_Step again.
  play = false;
  if (func_all_end) func_all_end();
  return true;
}

bool QV_StepMode::Check_CurMode(const std::string& name) const {
  if (lt_STEP_FUNC.empty()) return false;
  const size_t i = cur_step_idx >= 0 && cur_step_idx < CountRegStep() ? static_cast<size_t>(cur_step_idx) : 0;
  return lt_STEP_FUNC[i]->Name == name;
}

bool QV_StepMode::Next_Step_CheckName(const std::string& name) {
  if (Check_CurMode(name)) return Next_Step();
  QV_Log::Error("Next_Step_CheckName : 인자 : " + name);
  if (cur_step) QV_Log::Error("Next_Step_CheckName : 현재 : " + cur_step->Name);
  return false;
}

void QV_StepMode::All_End() {
  play = false;
  if (func_all_end) func_all_end();
}

void QV_StepMode::Update() {
  if (!play || !cur_step) return;
  _STEP_FUNC* s = cur_step;
  if (s->func_update) s->func_update();
  // An update that moved the mode on itself has already left this step.
  if (!play || cur_step != s) return;
  // A step with a wait_time of 0 or less stays until Next_Step is called. Otherwise the update
  // function runs once more on the way out.
  if (s->wait_time > 0) {
    s->wait_time_cur += static_cast<float>(QV_Time::DeltaTime());
    if (s->wait_time_cur > s->wait_time) {
      if (s->func_update) s->func_update();
      Next_Step();
    }
  }
}

void QV_StepMode::FixedUpdate() {
  if (play && cur_step && cur_step->func_fixedupdate) cur_step->func_fixedupdate();
}

void QV_StepMode::Func_Event(int evt_i, const std::string& evt_s, QV_Object* obj) {
  if (play && cur_step && cur_step->func_event_recv) cur_step->func_event_recv(evt_i, evt_s, obj);
}
