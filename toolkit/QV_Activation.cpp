/*
 * Small components that switch objects, renderers and animation settings, detach a transform for a
 * while, count down, or pass on calls. Delays run as routines on the component, while repeats and
 * countdowns add up frame time in Update and disable the component when they finish. Notifications
 * go out through QV_Engine::SendMsg or a _QV_GO_FUNC.
 */
#include "toolkit/QV_Activation.h"

#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Transform.h"
#include "toolkit/QV_Engine.h"

float QV_ArgFloat::Of(const QV_CallArgs& args, size_t i, float fallback) {
  const QV_ArgFloat* f = QV_ArgObj<QV_ArgFloat>(args, i);
  return f ? f->value : fallback;
}

// ---- QV_WaitActive

void QV_WaitActive::OnEnable() { StartRoutine(CO_Wait(), "CO_Wait"); }

QV_Routine QV_WaitActive::CO_Wait() {
  co_await QV_Wait::Seconds(wait_time);
  QV_GameObject* self = GetGameObject();
  // Copied before the object is switched off, because hooks run by that may change this component;
  // the call afterwards uses only locals.
  const _QV_GO_FUNC f = end_func;
  self->SetActive(false);
  f.Func(static_cast<QV_Object*>(self));
}

// ---- QV_WaitSetParent

void QV_WaitSetParent::SetWaitParent(float wait) {
  QV_Transform* tr = GetTransform();
  par = tr->Parent();
  tr->SetParent(nullptr);
  // Only a negative wait selects wiat_time; zero is taken as given.
  if (wait < 0) wait = wiat_time;
  for (const auto& h : particle_systems)
    if (QV_ParticleSystem* ps = h.Get()) ps->Stop();
  StopRoutine("CO_Back");
  StartRoutine(CO_Back(wait), "CO_Back");
}

QV_Routine QV_WaitSetParent::CO_Back(float wait) {
  co_await QV_Wait::Seconds(wait);
  GetTransform()->SetParent(par.Get());
}

void QV_WaitSetParent::Start_Particle() {
  for (const auto& h : particle_systems)
    if (QV_ParticleSystem* ps = h.Get()) ps->Play();
}

// ---- QV_RepeatActive

void QV_RepeatActive::Start_Repeat() {
  SetEnabled(true);
  timeTerm_cur = 0;
  repeat_cur = 0;
}

void QV_RepeatActive::Update() {
  timeTerm_cur += static_cast<float>(QV_Time::DeltaTime());
  if (timeTerm_cur < timeTerm) return;
  // The excess is dropped, so one long frame causes a single switch and never several to catch up.
  timeTerm_cur = 0;
  for (const auto& h : go_list)
    if (QV_GameObject* o = h.Get()) o->SetActive(!o->IsActiveSelf());
  for (const auto& h : renderers)
    if (QV_Renderer* r = h.Get()) r->SetEnabled(!r->IsEnabled());
  // Compares the count before raising it: with repeatCount 2 the counts 0, 1 and 2 pass, and the
  // fourth switch ends the run with everything off.
  if (repeat_cur++ > repeatCount) {
    SetEnabled(false);
    Active(false);
  }
}

void QV_RepeatActive::Active(bool b) {
  for (const auto& h : go_list)
    if (QV_GameObject* o = h.Get()) o->SetActive(b);
  for (const auto& h : renderers)
    if (QV_Renderer* r = h.Get()) r->SetEnabled(b);
  // Setting the state by hand, on or off, also ends a running repeat.
  SetEnabled(false);
}

// ---- QV_TimerFunc

void QV_TimerFunc::Awake() { SetEnabled(false); }

void QV_TimerFunc::Time_Start(float _start_time) {
  // A positive value is kept for later starts too; zero or less reuses the stored one.
  if (_start_time > 0) start_time = _start_time;
  SetEnabled(true);
  time_cur = start_time;
}

void QV_TimerFunc::Call(float v) const {
  // The argument lives only during this call, so a receiver must read the value and not keep the
  // pointer.
  QV_ArgFloat arg(v);
  QV_Engine::SendMsg(sfunc.go.Get(), sfunc.func, static_cast<QV_Object*>(&arg));
}

void QV_TimerFunc::Update() {
  time_cur -= static_cast<float>(QV_Time::DeltaTime());
  if (time_cur > 0) {
    Call(time_cur);
    return;
  }
  // Clamped so that the last call carries exactly 0: from 0.3 with frames of 0.2, the receiver
  // gets about 0.1 and then 0.
  time_cur = 0;
  Call(0);
  SetEnabled(false);
}

// ---- QV_FirstUpdate

void QV_FirstUpdate::Prced() {
  if (updated) return;
  // Set before sending, so a receiver that calls back in here does not trigger a second message.
  updated = true;
  QV_Engine::SendMsg(go_func.go.Get(), go_func.func);
}

// ---- QV_FrameActive

void QV_FrameActive::Update() {
  // Starting from 2, the count goes 1, 0, -1, and the third Update switches the object off.
  viewFrame_cur -= 1;
  if (viewFrame_cur < 0) GetGameObject()->SetActive(false);
}

// ---- QV_UpdateQueueAct_Mono

const QV_CallTable& QV_UpdateQueueAct_Mono::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("PlayQ", &QV_UpdateQueueAct_Mono::PlayQ)
                                    .Method("PrcPlayQ", &QV_UpdateQueueAct_Mono::PrcPlayQ);
  return t;
}

void QV_UpdateQueueAct_Mono::AddQueue(std::string func, QV_GameObject* go) { list_q.push_back({std::move(func), go}); }

void QV_UpdateQueueAct_Mono::PrcPlayQ() {
  if (list_q.empty()) return;
  // Copied and removed before it is sent, since the receiver may add to the queue and move its
  // elements.
  const UPDATE_Q_ACT e = list_q.front();
  list_q.erase(list_q.begin());
  QV_GameObject* to = e.go.Get();
  // An entry with no target, or whose target is gone, goes to this component's own object.
  QV_Engine::SendMsg(to ? to : GetGameObject(), e.func);
}

void QV_UpdateQueueAct_Mono::Update() {
  if (!play_Q) return;
  // Cleared first, so a receiver that sets it again gets the next entry on a later Update.
  play_Q = false;
  PrcPlayQ();
}

// ---- QV_ObjActive

const QV_CallTable& QV_ObjActive::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("SetActive_Part_On", &QV_ObjActive::SetActive_Part_On)
                                    .Method("SetActive_Part_Off", &QV_ObjActive::SetActive_Part_Off);
  return t;
}

void QV_ObjActive::Switch(const _OBJ_PART& p, bool b) {
  for (const auto& h : p.list_obj)
    if (QV_GameObject* o = h.Get()) o->SetActive(b);
  for (const auto& h : p.list_mono)
    if (QV_Component* c = h.Get()) c->SetEnabled(b);
}

void QV_ObjActive::SetActive_Part(bool b, const std::string& Name) {
  // A part's switch may run hooks that change the list: it is copied first.
  const std::vector<_OBJ_PART> parts = list_OBJ_PART;
  for (const _OBJ_PART& p : parts) {
    // An empty name switches every part; otherwise only the first part with that name is switched,
    // and later duplicates are left alone.
    if (Name.empty()) {
      Switch(p, b);
    } else if (p.Name == Name) {
      Switch(p, b);
      return;
    }
  }
}

// ---- QV_ParticleActive

void QV_ParticleActive::OnEnable() { QV_Engine::Particle_Active(GetGameObject(), true); }

// ---- QV_AniState

void QV_AniState::Awake() {
  if (use_Awake) AniState();
}

void QV_AniState::OnEnable() {
  if (use_Enable) AniState();
}

void QV_AniState::AniState() {
  QV_Animation* a = ani.Get();
  if (!a) {
    QV_Log::Error("Error! : QV_AniState : ani == null : " + GetGameObject()->name);
    return;
  }
  // States are looked up by clip name; a missing one skips only its own entry.
  for (const _QV_ANI_SETTING& s : list_QV_ANI_SETTING) {
    QV_AnimState* st = a->FindState(s.clip.name);
    if (!st) {
      QV_Log::Info("QV_AniState : no state for clip " + s.clip.name + " on " + GetGameObject()->name +
                   " : check that the clip is a legacy animation clip");
      continue;
    }
    st->layer = s.layer;
    st->speed = s.speed;
  }
}
