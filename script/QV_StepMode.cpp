/*
 * Runs the steps as a small state machine in which cur_step is the running step and cur_step_idx
 * already points at the one after it. Next_Step makes the change, whether the owner, a step's
 * callback or a step's elapsed wait asks for it. Since callbacks may call it again from inside, it
 * updates its state before calling them.
 */
#include "script/QV_StepMode.h"

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"

void QV_StepMode::_STEP_FUNC::Enter() {
  wait_time_cur = 0;
  if (func_enter) func_enter();
}

void QV_StepMode::_STEP_FUNC::Exit() {
  if (func_exit) func_exit();
}

void QV_StepMode::_STEP_FUNC::Update(float dt) {
  if (func_update) func_update();
  if (wait_time <= 0) return;
  wait_time_cur += dt;
  // The wait must be exceeded, not just reached: with wait_time 1 and frames of 0.25 the fourth
  // frame sums to exactly 1, so the step leaves on the fifth, where func_update runs twice.
  if (wait_time_cur > wait_time) {
    if (func_update) func_update();
    stepMode->Next_Step();
  }
}

void QV_StepMode::AddFunc(DlgFunc_Void func_update, float wait_time, std::string Name, DlgFunc_Event func_event_recv,
                          DlgFunc_Void func_enter, DlgFunc_Void func_exit, DlgFunc_Void func_fixedupdate) {
  // Steps are held by pointer so that cur_step stays valid when the vector grows.
  auto s = std::make_unique<_STEP_FUNC>();
  s->stepMode = this;
  s->func_update = std::move(func_update);
  s->wait_time = wait_time;
  s->Name = std::move(Name);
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
  // Cleared so that a restart in mid-run does not call the interrupted step's exit.
  cur_step = nullptr;
  Next_Step();
}

bool QV_StepMode::Next_Step() {
  if (!play) return false;
  // Only an outermost call resets the count; calls made from inside callbacks add to it.
  if (depth_ == 0) entering_ = 0;
  struct Depth {
    int& d;
    explicit Depth(int& v) : d(v) { ++d; }
    ~Depth() { --d; }
  } depth(depth_);
  if (cur_step) cur_step->Exit();
  if (cur_step_idx >= 0 && cur_step_idx < CountRegStep()) {
    // With three looping steps that each leave in their enter callback, the fourth entry trips
    // this.
    if (++entering_ > CountRegStep()) {
      QV_Log::Error("QV_StepMode : every step left at once, the loop stops at : " + lt_STEP_FUNC[cur_step_idx]->Name);
      cur_step = nullptr;
      play = false;
      return false;
    }
    cur_step = lt_STEP_FUNC[cur_step_idx].get();
    // Advanced before Enter, because an enter callback may call Next_Step, which would otherwise
    // enter this same step again.
    ++cur_step_idx;
    cur_step->Enter();
    return false;
  }
  if (loop && !lt_STEP_FUNC.empty()) {
    cur_step_idx = 0;
    // The step's exit has run above; clearing it keeps the nested call from running it twice.
    cur_step = nullptr;
    Next_Step();
    return false;
  }
  // Cleared before the callback, so that a Start_Step made inside it is not undone afterwards.
  play = false;
  if (func_all_end) func_all_end();
  return true;
}

bool QV_StepMode::Check_CurMode(const std::string& name) const {
  if (lt_STEP_FUNC.empty()) return false;
  // While the first of the steps A, B, C runs the index is 1, so "B" matches; while C runs it is
  // 3, which falls back to 0 and "A".
  int idx = cur_step_idx;
  if (idx < 0 || idx >= CountRegStep()) idx = 0;
  return lt_STEP_FUNC[idx]->Name == name;
}

bool QV_StepMode::Next_Step_CheckName(const std::string& name) {
  if (Check_CurMode(name)) return Next_Step();
  QV_Log::Error("Next_Step_CheckName : 인자 : " + name);
  if (cur_step) QV_Log::Error("Next_Step_CheckName : 현재 : " + cur_step->Name);
  return false;
}

// Ends the mode without running the current step's exit callback.
void QV_StepMode::All_End() {
  play = false;
  if (func_all_end) func_all_end();
}

void QV_StepMode::Update() {
  if (!play || !cur_step) return;
  cur_step->Update(static_cast<float>(QV_Time::DeltaTime()));
}

void QV_StepMode::FixedUpdate() {
  if (!play || !cur_step) return;
  if (cur_step->func_fixedupdate) cur_step->func_fixedupdate();
}

void QV_StepMode::Func_Event(int evt_i, const std::string& evt_s, QV_Object* obj) {
  if (!play || !cur_step) return;
  if (cur_step->func_event_recv) cur_step->func_event_recv(evt_i, evt_s, obj);
}
