#pragma once
// A callback handed around as data: a receiver (a scene object or a component), a method name
// called by name on it (no receiver required), and an optional fixed argument.
#include <string>

#include "engine/QV_CallByName.h"
#include "engine/QV_Component.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"

class _QV_GO_FUNC {
 public:
  bool degug = false;  // log each call
  QV_Handle<QV_GameObject> go;
  QV_Handle<QV_Component> mono;
  std::string func;
  QV_CallArg arg_obj;  // when set it is passed in place of the caller's argument

  // Receiver `go`; `mono` is cleared.
  void Set(QV_GameObject* g, std::string f, QV_CallArg arg = {});
  // Receiver `m`; `go` is cleared.
  void SetMono(QV_Component* m, std::string f, QV_CallArg arg = {});
  void Init();

  // Calls `func` on the receiver with `arg_obj`, or else `arg`. Nothing when the receiver is
  // gone or never set, or `func` is empty. A fixed argument that names an engine object which
  // has since been destroyed is passed as a null object.
  void Func(const QV_CallArg& arg = {}) const;

 private:
  void KeepArg(QV_CallArg arg);
  // Set when `arg_obj` names an engine object: it must not be passed on once destroyed.
  QV_Handle<QV_EngineObject> arg_ref_;
};
