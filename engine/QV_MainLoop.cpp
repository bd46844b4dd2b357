/*
 * Runs frames: Step() advances the clocks and applies input, then drives starts, fixed steps,
 * updates, routines and invokes in that order before the scene ends the frame. Routines and
 * invokes live in slot lists that callbacks may extend during a pass, so stopping or cancelling
 * marks a slot and removal comes later. Owners are kept as handles, so a slot whose component was
 * destroyed is noticed and dropped. Loops nest through previous_, and QV_Time reads the current
 * one.
 */
#include "engine/QV_MainLoop.h"

#include <algorithm>

#include "engine/QV_Clock.h"
#include "engine/QV_Log.h"
#include "engine/QV_Physics.h"

namespace {

QV_MainLoop* g_loop = nullptr;

// Absorbs rounding in summed times, so a step or wait that is due on paper is not put off by a
// frame.
constexpr double kTimeEps = 1e-9;

}  // namespace

QV_MainLoop::QV_MainLoop() : previous_(g_loop), start_ticks_(QV_Clock::Get().Ticks()) {
  scene_.loop_ = this;
  g_loop = this;
}

QV_MainLoop::~QV_MainLoop() {
  // Routine frames go before the components they belong to.
  for (RoutineSlot& s : routines_)
    if (s.h) s.h.destroy();
  routines_.clear();
  invokes_.clear();
  scene_.loop_ = nullptr;
  // A loop that is no longer the current one leaves the newer loop in place.
  if (g_loop == this) g_loop = previous_;
}

QV_MainLoop* QV_MainLoop::Current() { return g_loop; }

void QV_MainLoop::SetFixedDeltaTime(double s) {
  if (s > 0) fixed_delta_ = s;
}

double QV_MainLoop::RealTime() const {
  return static_cast<double>(QV_Clock::Get().Ticks() - start_ticks_) / static_cast<double>(QV_Clock::TICKS_PER_SEC);
}

void QV_MainLoop::Step(double seconds) {
  if (quitting_) return;
  // The negated test also turns NaN into 0.
  if (!(seconds > 0)) seconds = 0;
  // Leaves the phase flags clean when a hook throws.
  struct PhaseGuard {
    QV_MainLoop& l;
    ~PhaseGuard() {
      l.in_fixed_ = false;
      l.scene_.in_frame_ = false;
    }
  } guard{*this};

  ++frame_;
  unscaled_delta_ = seconds;
  delta_ = seconds * time_scale_;
  time_ += delta_;
  unscaled_time_ += seconds;
  scene_.now_ = time_;
  scene_.in_frame_ = true;
  input_.BeginFrame();

  scene_.RunPendingStarts();
  // At time scale 1 and a fixed delta of 0.02, a first Step(0.05) runs two fixed steps, to 0.04; a
  // second reaches 0.10 and runs three.
  while (fixed_time_ + fixed_delta_ <= time_ + kTimeEps && !quitting_) {
    fixed_time_ += fixed_delta_;
    in_fixed_ = true;
    scene_.RunPendingStarts();
    scene_.CollectLive(scratch_);
    // An earlier component may have disabled a later one since the list was collected, hence the
    // check at each turn.
    for (QV_Component* c : scratch_)
      if (c->IsActiveAndEnabled()) c->FixedUpdate();
    QV_Physics::StepContacts(scene_);
    in_fixed_ = false;
  }
  scene_.RunPendingStarts();
  scene_.CollectLive(scratch_);
  for (QV_Component* c : scratch_)
    if (c->IsActiveAndEnabled()) c->Update();
  RunRoutines();
  RunInvokes();
  scene_.in_frame_ = false;
  scene_.EndFrame();
}

void QV_MainLoop::Quit() {
  if (quitting_) return;
  // Set before the hooks run, so a Quit() from inside one returns at once.
  quitting_ = true;
  std::vector<QV_Handle<QV_Component>> list;
  scene_.CollectAwake(list);
  for (auto& h : list)
    if (QV_Component* c = h.Get()) c->OnApplicationQuit();
}

QV_RoutineId QV_MainLoop::StartRoutine(QV_Component* owner, QV_Routine routine, std::string name) {
  QV_Routine::Handle h = routine.Release();
  if (!h) return 0;
  QV_GameObject* obj = owner ? owner->GetGameObject() : nullptr;
  if (!obj || !obj->IsActiveInHierarchy()) {
    QV_Log::Error("StartRoutine : the object is not active : " + (obj ? obj->name : std::string("?")) + " : " + name);
    // Release() handed the frame over, so it must be destroyed here or it would leak.
    h.destroy();
    return 0;
  }
  QV_RoutineId id = next_routine_++;
  routines_.push_back({id, h, owner, std::move(name), false, frame_, Time(), unscaled_time_});
  Resume(routines_.size() - 1);
  return id;
}

bool QV_MainLoop::Resume(size_t index) {
  // Copied out because the resumed routine may start others, and a growing vector moves the slots.
  QV_Routine::Handle h = routines_[index].h;
  h.resume();
  // Re-read: the routine may have started others.
  RoutineSlot& s = routines_[index];
  if (h.done()) {
    // The promise lives in the coroutine frame, so the error is taken out before destroy().
    std::exception_ptr error = h.promise().error;
    h.destroy();
    s.h = {};
    s.stopped = true;
    if (error) std::rethrow_exception(error);
    return false;
  }
  s.set_frame = frame_;
  s.set_time = Time();
  s.set_unscaled = unscaled_time_;
  return true;
}

bool QV_MainLoop::Due(const RoutineSlot& s) const {
  const QV_Wait& w = s.h.promise().wait;
  switch (w.kind) {
    case QV_Wait::Kind::Frames:
      // A wait of 1 frame set in frame 5 is due in frame 6.
      return static_cast<double>(frame_ - s.set_frame) >= w.amount;
    case QV_Wait::Kind::Seconds:
      // The frame test keeps a wait of 0 seconds from ending in the frame that set it.
      return frame_ > s.set_frame && time_ + kTimeEps >= s.set_time + w.amount;
    case QV_Wait::Kind::RealSeconds:
      return frame_ > s.set_frame && unscaled_time_ + kTimeEps >= s.set_unscaled + w.amount;
  }
  return false;
}

void QV_MainLoop::RunRoutines() {
  // Routines started during this pass already ran up to their first wait.
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineSlot& s = routines_[i];
    if (s.stopped || !s.h) continue;
    if (!s.owner.Get()) {
      s.stopped = true;
      continue;
    }
    if (Due(s)) Resume(i);
  }
}

void QV_MainLoop::SweepRoutines() {
  // Frames are destroyed here and not in the stop calls, since a routine may stop itself while it
  // is running.
  for (RoutineSlot& s : routines_)
    if (s.h && (s.stopped || !s.owner.Get())) {
      s.h.destroy();
      s.h = {};
    }
  std::erase_if(routines_, [](const RoutineSlot& s) { return !s.h; });
}

void QV_MainLoop::StopRoutine(QV_RoutineId id) {
  for (RoutineSlot& s : routines_)
    if (s.id == id) s.stopped = true;
}

void QV_MainLoop::StopRoutines(const QV_Component* owner, std::string_view name) {
  for (RoutineSlot& s : routines_)
    if (s.owner.Id() == owner->Id() && s.name == name) s.stopped = true;
}

void QV_MainLoop::StopAllRoutines(const QV_Component* owner) {
  for (RoutineSlot& s : routines_)
    if (s.owner.Id() == owner->Id()) s.stopped = true;
}

void QV_MainLoop::StopRoutinesOf(const QV_Component* owner) {
  if (!routines_.empty()) StopAllRoutines(owner);
}

size_t QV_MainLoop::RoutineCount() const {
  return static_cast<size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const RoutineSlot& s) { return s.h && !s.stopped; }));
}

void QV_MainLoop::Invoke(QV_Component* owner, std::string method, double delay, double period) {
  invokes_.push_back({owner, std::move(method), Time() + (delay > 0 ? delay : 0), period, false});
}

void QV_MainLoop::RunInvokes() {
  // Invokes added during this pass wait for the next one, even with no delay.
  size_t n = invokes_.size();
  for (size_t i = 0; i < n; ++i) {
    InvokeSlot& s = invokes_[i];
    if (s.cancelled) continue;
    QV_Component* c = s.owner.Get();
    if (!c) {
      s.cancelled = true;
      continue;
    }
    if (s.due > time_ + kTimeEps) continue;
    // Copied because the called method may add invokes and move the slot s refers to.
    std::string method = s.method;
    // The next due time counts from the last one, so lateness does not add up: due 1.0 with period
    // 0.5, run at 1.02, gives 1.5. A period of 0 or less runs once.
    if (s.period > 0)
      s.due += s.period;
    else
      s.cancelled = true;
    // The call may add invokes: index again afterwards.
    if (!c->InvokeByName(method, {})) {
      QV_GameObject* o = c->GetGameObject();
      QV_Log::Error("Invoke : no method " + method + " on " + (o ? o->name : std::string("?")));
      invokes_[i].cancelled = true;
    }
  }
  std::erase_if(invokes_, [](const InvokeSlot& s) { return s.cancelled; });
}

void QV_MainLoop::CancelInvoke(const QV_Component* owner, std::string_view method) {
  // An empty method name matches all invokes of the owner.
  for (InvokeSlot& s : invokes_)
    if (s.owner.Id() == owner->Id() && (method.empty() || s.method == method)) s.cancelled = true;
}

bool QV_MainLoop::IsInvoking(const QV_Component* owner, std::string_view method) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeSlot& s) {
    return !s.cancelled && s.owner.Id() == owner->Id() && (method.empty() || s.method == method);
  });
}

double QV_Time::DeltaTime() { return g_loop ? g_loop->DeltaTime() : 0; }
double QV_Time::UnscaledDeltaTime() { return g_loop ? g_loop->UnscaledDeltaTime() : 0; }
double QV_Time::FixedDeltaTime() { return g_loop ? g_loop->FixedDeltaTime() : 0; }
double QV_Time::Time() { return g_loop ? g_loop->Time() : 0; }
double QV_Time::UnscaledTime() { return g_loop ? g_loop->UnscaledTime() : 0; }
double QV_Time::RealTime() { return g_loop ? g_loop->RealTime() : 0; }
// Without a loop the scale is 1, unlike the zeros of the other clocks.
double QV_Time::TimeScale() { return g_loop ? g_loop->TimeScale() : 1; }
int64_t QV_Time::FrameCount() { return g_loop ? g_loop->FrameCount() : 0; }
