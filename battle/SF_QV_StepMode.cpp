#include "battle/SF_QV_StepMode.h"

#include "syncframe/QV_SFW_Global.h"

namespace {
void CallIf(const std::unique_ptr<QV_SDF_CallFuncStr>& f) {
  if (f) f->Call();
}
}  // namespace

// ---- _SF_STEP_FUNC

void SF_QV_StepMode::_SF_STEP_FUNC::Enter() {
  wait_time_cur = 0;
  CallIf(func_enter);
}

void SF_QV_StepMode::_SF_STEP_FUNC::Exit() { CallIf(func_exit); }

void SF_QV_StepMode::_SF_STEP_FUNC::Update(int32_t ms) {
  CallIf(func_update);
  if (wait_time <= 0) return;
  // 64-bit sum, kept within 32 bits: the elapsed time never needs to run past the wait.
  const int64_t cur = static_cast<int64_t>(wait_time_cur) + ms;
  wait_time_cur = cur > INT32_MAX ? INT32_MAX : cur < INT32_MIN ? INT32_MIN : static_cast<int32_t>(cur);
  if (wait_time_cur < wait_time) return;
  CallIf(func_update);
  if (stepMode) stepMode->Next_Step();
}

void SF_QV_StepMode::_SF_STEP_FUNC::Save_Snap() {
  if (!snap) snap = std::make_unique<Snap>();
  snap->stepMode = stepMode;
  snap->wait_time = wait_time;
  snap->wait_time_cur = wait_time_cur;
}

void SF_QV_StepMode::_SF_STEP_FUNC::RollBack_Snap() {
  if (!snap) return;
  stepMode = snap->stepMode;
  wait_time = snap->wait_time;
  wait_time_cur = snap->wait_time_cur;
}

void SF_QV_StepMode::_SF_STEP_FUNC::Copy_Snap(const _SF_STEP_FUNC& s) {
  stepMode = s.stepMode;
  wait_time = s.wait_time;
  wait_time_cur = s.wait_time_cur;
}

// ---- SF_QV_StepMode

void SF_QV_StepMode::AddFunc(QV_Callable* _obj, const std::string& _func_update_str, int32_t _wait_time,
                             const std::string& _Name, const std::string& _func_event_recv_str,
                             const std::string& _func_enter_str, const std::string& _func_exit_str,
                             const std::string& _func_fixedupdate_str) {
  AddFunc(QV_SDF_CallFuncStr::InstCallFunc(_obj, _func_update_str), _wait_time, _Name,
          QV_SDF_CallFuncStr::InstCallFunc(_obj, _func_event_recv_str),
          QV_SDF_CallFuncStr::InstCallFunc(_obj, _func_enter_str), QV_SDF_CallFuncStr::InstCallFunc(_obj, _func_exit_str),
          QV_SDF_CallFuncStr::InstCallFunc(_obj, _func_fixedupdate_str));
}

void SF_QV_StepMode::AddFunc(std::unique_ptr<QV_SDF_CallFuncStr> _func_update, int32_t _wait_time,
                             const std::string& _Name, std::unique_ptr<QV_SDF_CallFuncStr> _func_event_recv,
                             std::unique_ptr<QV_SDF_CallFuncStr> _func_enter,
                             std::unique_ptr<QV_SDF_CallFuncStr> _func_exit,
                             std::unique_ptr<QV_SDF_CallFuncStr> _func_fixedupdate) {
  auto s = std::make_shared<_SF_STEP_FUNC>();
  s->func_update = std::move(_func_update);
  s->wait_time = _wait_time;
  s->Name = _Name;
  s->func_event_recv = std::move(_func_event_recv);
  s->func_enter = std::move(_func_enter);
  s->func_exit = std::move(_func_exit);
  s->func_fixedupdate = std::move(_func_fixedupdate);
  s->stepMode = this;
  lt_STEP_FUNC.push_back(std::move(s));
}

void SF_QV_StepMode::Clear() {
  retired_.insert(retired_.end(), lt_STEP_FUNC.begin(), lt_STEP_FUNC.end());
  lt_STEP_FUNC.clear();
}

void SF_QV_StepMode::Start_Step() {
  if (lt_STEP_FUNC.empty()) return;
  cur_step_idx = 0;
  play = true;
  cur_step = nullptr;
  retired_.clear();
  Next_Step();
}

bool SF_QV_StepMode::Next_Step() {
  if (!play) return false;
  if (cur_step) cur_step->Exit();
  if (cur_step_idx >= 0 && cur_step_idx < CountRegStep()) {
    cur_step = lt_STEP_FUNC[static_cast<size_t>(cur_step_idx)].get();
    ++cur_step_idx;
    cur_step->Enter();
    return false;
  }
  if (loop) {
    cur_step_idx = 0;
    cur_step = nullptr;
    // An empty looping mode would recurse forever; it simply stops.
    if (lt_STEP_FUNC.empty()) {
      play = false;
      return false;
    }
    Next_Step();
    return false;
  }
  All_End();
  return true;
}

bool SF_QV_StepMode::Check_CurMode(const std::string& _name) const {
  if (lt_STEP_FUNC.empty()) return false;
  size_t idx = cur_step_idx >= 0 && cur_step_idx < CountRegStep() ? static_cast<size_t>(cur_step_idx) : 0;
  return lt_STEP_FUNC[idx]->Name == _name;
}

bool SF_QV_StepMode::Next_Step_CheckName(const std::string& _name) {
  if (Check_CurMode(_name) || !cur_step) return Next_Step();
  return false;
}

void SF_QV_StepMode::All_End() {
  play = false;
  func_all_end.Call();
}

void SF_QV_StepMode::Update(int32_t ms) {
  if (!play || !cur_step) return;
  cur_step->Update(ms);
}

void SF_QV_StepMode::Save_Snap() {
  if (!snap) snap = std::make_unique<SF_QV_StepMode>();
  snap->Copy_Snap(*this);
  for (const StepPtr& s : lt_STEP_FUNC) s->Save_Snap();
}

void SF_QV_StepMode::RollBack_Snap() {
  if (!snap) {
    QV_SFW_Global::LogMsg(true, "SF_QV_StepMode.RollBack_Snap : no snapshot");
    return;
  }
  Copy_Snap(*snap);
  for (const StepPtr& s : lt_STEP_FUNC) s->RollBack_Snap();
}

void SF_QV_StepMode::Copy_Snap(const SF_QV_StepMode& s) {
  if (&s == this) return;
  lt_STEP_FUNC = s.lt_STEP_FUNC;  // the same step objects
  loop = s.loop;
  cur_step_idx = s.cur_step_idx;
  cur_step = s.cur_step;
  play = s.play;
  func_all_end.Copy(s.func_all_end);
}

void SF_QV_StepMode::OnDigest(QV_Digest& d) const {
  d.Bool(loop);
  d.Bool(play);
  d.I32(cur_step_idx);
  d.Str(cur_step ? std::string_view(cur_step->Name) : std::string_view());  // no copy of the name
  d.U64(lt_STEP_FUNC.size());
  for (const StepPtr& s : lt_STEP_FUNC) {
    d.I32(s->wait_time);
    d.I32(s->wait_time_cur);
  }
}
