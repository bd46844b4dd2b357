#include "toolkit/QV_GO_FUNC.h"

#include "toolkit/QV_Engine.h"

void _QV_GO_FUNC::KeepArg(QV_CallArg arg) {
  arg_obj = std::move(arg);
  arg_ref_ = nullptr;
  if (auto* p = std::get_if<QV_Object*>(&arg_obj))
    if (auto* e = dynamic_cast<QV_EngineObject*>(*p)) arg_ref_ = e;
}

void _QV_GO_FUNC::Set(QV_GameObject* g, std::string f, QV_CallArg arg) {
  go = g;
  mono = nullptr;
  func = std::move(f);
  KeepArg(std::move(arg));
}

void _QV_GO_FUNC::SetMono(QV_Component* m, std::string f, QV_CallArg arg) {
  mono = m;
  go = nullptr;
  func = std::move(f);
  KeepArg(std::move(arg));
}

void _QV_GO_FUNC::Init() {
  go = nullptr;
  mono = nullptr;
  func.clear();
  KeepArg({});
}

void _QV_GO_FUNC::Func(const QV_CallArg& arg) const {
  QV_CallArg pass = arg;
  auto* obj = std::get_if<QV_Object*>(&arg_obj);
  const bool fixed = !std::holds_alternative<std::monostate>(arg_obj) && !(obj && *obj == nullptr);
  if (fixed) {
    pass = arg_obj;
    if (arg_ref_.Id().gen != 0 && !arg_ref_.Get()) pass = static_cast<QV_Object*>(nullptr);
  }
  if (go.Id().gen != 0)
    QV_Engine::SendMsg(go.Get(), func, pass, degug);
  else if (mono.Id().gen != 0)
    QV_Engine::SendMsg(mono.Get(), func, pass, degug);
}
