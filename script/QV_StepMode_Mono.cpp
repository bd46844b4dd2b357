/*
 * Plays the modes by passing control back and forth between the list and its step objects. A step
 * object's NextStep and the CO_EndTime timer both arrive at Next_ListModePlay, which ends the
 * current mode, picks the next and plays it. Play may call back into it before returning, so the
 * index and current mode are settled first, while depth_ and starting_ keep count of the nesting.
 */
#include "script/QV_StepMode_Mono.h"

#include "engine/QV_Log.h"
#include "engine/QV_Transform.h"

namespace {
void RunEvents(const std::vector<QV_CallTarget>& evts) {
  for (const QV_CallTarget& t : evts) t.Call();
}
}  // namespace

// ---- _MODE

void _MODE::Play() {
  RunEvents(_engine_event.evt_start);
  if (QV_GameObject* g = go_active.Get()) g->SetActive(true);
  // Comes last: the step object finds its object already switched on, and it may move the list on
  // from inside this call.
  if (QV_StepMode_Obj* s = stepMode_Obj.Get()) s->OnStart_Mode();
}

void _MODE::Update() {
  RunEvents(_engine_event.evt_update);
  if (QV_StepMode_Obj* s = stepMode_Obj.Get()) s->OnUpdate_Mode();
}

void _MODE::End() {
  RunEvents(_engine_event.evt_end);
  if (QV_StepMode_Obj* s = stepMode_Obj.Get()) s->OnEnd_Mode();
}

// ---- QV_StepMode_Mono

QV_StepMode_Mono::QV_StepMode_Mono(const QV_StepMode_Mono& o)
    : QV_Component(o),
      lt_MODE(o.lt_MODE),
      LoopPlay(o.LoopPlay),
      noUpdate_prc(o.noUpdate_prc),
      evt_End_ListMode(o.evt_End_ListMode) {}

// Ignores noUpdate_prc, so an owner can drive the modes while the component's own Update stays
// idle.
void QV_StepMode_Mono::Update_Func() {
  if (play && mode_cur) mode_cur->Update();
}

void QV_StepMode_Mono::Update() {
  if (noUpdate_prc) return;
  if (play && mode_cur) mode_cur->Update();
}

void QV_StepMode_Mono::Start_ListMode() {
  SetEnabled(true);
  // Without this, a restart would end the interrupted mode as part of the first Next_ListModePlay.
  mode_cur = nullptr;
  list_mode = true;
  list_mode_idx = 0;
  for (_MODE& m : lt_MODE) {
    if (QV_StepMode_Obj* s = m.stepMode_Obj.Get()) {
      // Bound before anything plays, since a step object may call NextStep, which goes through
      // par_mng, in its very start.
      s->par_mng = this;
      s->step_mode = &m;
    }
  }
  play = true;
  OnStartPlay();
  Next_ListModePlay();
}

// Halts without ending the current mode and without running evt_End_ListMode.
void QV_StepMode_Mono::StopPlay() {
  SetEnabled(false);
  play = false;
  OnStop();
}

void QV_StepMode_Mono::Next_ListModePlay() {
  if (depth_ == 0) starting_ = 0;
  struct Depth {
    int& d;
    explicit Depth(int& v) : d(v) { ++d; }
    ~Depth() { --d; }
  } depth(depth_);

  if (mode_cur) mode_cur->End();
  const int count = static_cast<int>(lt_MODE.size());
  if (list_mode_idx < 0 || list_mode_idx >= count) {
    mode_cur = nullptr;
    // An empty list ends here even when looping, as there is no mode to go back to.
    if (!LoopPlay || count == 0) {
      RunEvents(evt_End_ListMode);
      SetEnabled(false);
      play = false;
      OnStop();
      return;
    }
    list_mode_idx = 0;
  }
  // With two looping modes that both end in their start, the third start within one outermost call
  // stops the list.
  if (++starting_ > count) {
    QV_Log::Error("QV_StepMode_Mono : every mode ended at once, the loop stops at : " + lt_MODE[list_mode_idx].Name);
    mode_cur = nullptr;
    SetEnabled(false);
    play = false;
    OnStop();
    return;
  }
  _MODE* mode = &lt_MODE[list_mode_idx];
  mode_cur = mode;
  // Counted and timed before it starts: a step object that finishes in its start asks for the
  // next mode from inside this call, which must find the index already past this one.
  ++list_mode_idx;
  if (mode->endTime > 0) StartRoutine(CO_EndTime(mode, mode->endTime), "CO_EndTime");
  mode->Play();
}

QV_Routine QV_StepMode_Mono::CO_EndTime(_MODE* mode, float endTime) {
  co_await QV_Wait::Seconds(endTime);
  if (mode_cur != mode) co_await QV_Wait::NextFrame();
  if (list_mode) Next_ListModePlay();
}

// ---- QV_StepMode_Obj

void QV_StepMode_Obj::OnEditor_Init() {
  for (QV_Transform* t = GetTransform(); t; t = t->Parent()) {
    if (auto* m = t->GetGameObject()->GetComponent<QV_StepMode_Mono>()) {
      par_mng = m;
      return;
    }
  }
  par_mng = nullptr;
}

void QV_StepMode_Obj::OnEnd_Mode() {
  // A delayed call or routine left over from this mode could otherwise call NextStep later and cut
  // short whichever mode is playing by then.
  CancelInvoke();
  StopAllRoutines();
}

void QV_StepMode_Obj::NextStep() {
  if (QV_StepMode_Mono* m = par_mng.Get()) {
    m->Next_ListModePlay();
    return;
  }
  QV_Log::Error("QV_StepMode_Obj.NextStep : no QV_StepMode_Mono : " + (GetGameObject() ? GetGameObject()->name : std::string()));
}
