/*
 * Keeps callback arguments and receivers behind checked handles and sends the named message when
 * asked. Set and SetMono each clear the other receiver, so Func has a single target. A fixed
 * argument, once set, replaces the one the caller passes.
 */
#include "toolkit/QV_GO_FUNC.h"

#include "toolkit/QV_Engine.h"

QV_KeptArg::QV_KeptArg(QV_CallArg arg) : arg_(std::move(arg)) {
  if (auto* p = std::get_if<QV_Object*>(&arg_))
    if (auto* e = dynamic_cast<QV_EngineObject*>(*p)) ref_ = e;
}

QV_CallArg QV_KeptArg::Get() const {
  // A nonzero gen means the handle was given an object, so the handle answers even after
  // destruction; falling back to arg_ would return a dangling pointer.
  if (ref_.Id().gen != 0) return static_cast<QV_Object*>(ref_.Get());
  return arg_;
}

bool QV_KeptArg::IsSet() const {
  if (std::holds_alternative<std::monostate>(arg_)) return false;
  auto* p = std::get_if<QV_Object*>(&arg_);
  return !(p && *p == nullptr);
}

void _QV_GO_FUNC::Set(QV_GameObject* g, std::string f, QV_CallArg arg) {
  go = g;
  mono = nullptr;
  func = std::move(f);
  arg_obj = std::move(arg);
}

void _QV_GO_FUNC::SetMono(QV_Component* m, std::string f, QV_CallArg arg) {
  mono = m;
  go = nullptr;
  func = std::move(f);
  arg_obj = std::move(arg);
}

void _QV_GO_FUNC::Init() {
  go = nullptr;
  mono = nullptr;
  func.clear();
  arg_obj = {};
}

// Two records that both target components have a null go, so they compare equal whenever their
// method names match.
bool _QV_GO_FUNC::IsEq(const _QV_GO_FUNC& other) const { return go == other.go && func == other.func; }

void _QV_GO_FUNC::Func(const QV_CallArg& arg) const {
  const QV_CallArg pass = arg_obj.IsSet() ? arg_obj.Get() : arg;
  if (go.Id().gen != 0)
    QV_Engine::SendMsg(go.Get(), func, pass, degug);
  else if (mono.Id().gen != 0)
    QV_Engine::SendMsg(mono.Get(), func, pass, degug);
}
