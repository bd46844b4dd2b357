/*
 * Connects a component to the scene and main loop that run it. Enable changes go to the scene,
 * while routines and invokes go to the loop, looked up through the owner at each call. Without an
 * owner or a loop these calls do nothing or return 0 or false. QV_CallTarget delivers a named call
 * to either a component or an object.
 */
#include "engine/QV_Component.h"

#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Scene.h"

namespace {

// A non-null `what` names the caller in the error when there is no loop. Stops, cancels and
// queries pass null and stay silent.
QV_MainLoop* LoopOf(const QV_Component& c, const char* what) {
  QV_GameObject* o = c.GetGameObject();
  QV_MainLoop* loop = o ? o->GetScene()->Loop() : nullptr;
  if (!loop && what) QV_Log::Error(std::string(what) + " : no main loop runs this component");
  return loop;
}

}  // namespace

QV_Transform* QV_Component::GetTransform() const { return owner_ ? owner_->GetTransform() : nullptr; }

QV_Scene* QV_Component::GetScene() const { return owner_ ? owner_->GetScene() : nullptr; }

void QV_Component::SetEnabled(bool b) {
  // An unchanged flag ends here, without a Refresh. On a template or an unowned component, a
  // change only stores the flag.
  if (enabled_ == b) return;
  enabled_ = b;
  if (owner_ && !owner_->IsTemplate()) owner_->GetScene()->Refresh(this);
}

bool QV_Component::SendMessage(std::string_view method, const QV_CallArgs& args) const {
  return owner_ ? owner_->SendMessage(method, args) : false;
}

QV_RoutineId QV_Component::StartRoutine(QV_Routine routine, std::string name) {
  QV_MainLoop* loop = LoopOf(*this, "StartRoutine");
  return loop ? loop->StartRoutine(this, std::move(routine), std::move(name)) : 0;
}

void QV_Component::StopRoutine(QV_RoutineId id) {
  if (QV_MainLoop* loop = LoopOf(*this, nullptr)) loop->StopRoutine(id);
}

void QV_Component::StopRoutine(std::string_view name) {
  if (QV_MainLoop* loop = LoopOf(*this, nullptr)) loop->StopRoutines(this, name);
}

void QV_Component::StopAllRoutines() {
  if (QV_MainLoop* loop = LoopOf(*this, nullptr)) loop->StopAllRoutines(this);
}

void QV_Component::Invoke(std::string method, double delay) {
  // The period -1 marks a single call; InvokeRepeating rejects 0 and below, so it cannot pass that
  // value on.
  if (QV_MainLoop* loop = LoopOf(*this, "Invoke")) loop->Invoke(this, std::move(method), delay, -1);
}

void QV_Component::InvokeRepeating(std::string method, double delay, double period) {
  if (period <= 0) {
    QV_Log::Error("InvokeRepeating : the period must be above 0 : " + method);
    return;
  }
  if (QV_MainLoop* loop = LoopOf(*this, "InvokeRepeating")) loop->Invoke(this, std::move(method), delay, period);
}

void QV_Component::CancelInvoke() {
  if (QV_MainLoop* loop = LoopOf(*this, nullptr)) loop->CancelInvoke(this, {});
}

void QV_Component::CancelInvoke(std::string_view method) {
  // An empty name would make the same loop call as CancelInvoke() without a name, so it is stopped
  // here.
  if (method.empty()) return;
  if (QV_MainLoop* loop = LoopOf(*this, nullptr)) loop->CancelInvoke(this, method);
}

bool QV_Component::IsInvoking(std::string_view method) const {
  QV_MainLoop* loop = LoopOf(*this, nullptr);
  return loop && loop->IsInvoking(this, method);
}

QV_CallTarget QV_CallTarget::Of(QV_Component* c, std::string method) {
  QV_CallTarget t;
  t.comp = c;
  t.method = std::move(method);
  return t;
}

QV_CallTarget QV_CallTarget::Of(QV_GameObject* o, std::string method) {
  QV_CallTarget t;
  t.obj = o;
  t.method = std::move(method);
  return t;
}

void QV_CallTarget::Call(const QV_CallArgs& args) const {
  if (method.empty()) return;
  // Tests whether a component was ever set, not whether it still exists: a target whose component
  // is gone ends here instead of falling through to the object.
  if (comp.Id().gen != 0) {
    QV_Component* c = comp.Get();
    if (c && !c->InvokeByName(method, args)) {
      QV_GameObject* o = c->GetGameObject();
      QV_Log::Error("QV_CallTarget : no method " + method + " on " + (o ? o->name : std::string("?")));
    }
    return;
  }
  // The result is ignored, so an object without a receiver logs nothing here.
  if (QV_GameObject* o = obj.Get()) o->SendMessage(method, args);
}
