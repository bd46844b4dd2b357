#pragma once
// A callback handed around as data: a receiver (a scene object or a component), a method name
// called by name on it (no receiver required), and an optional fixed argument. Also the kept
// argument that such records and the app-wide value store hold.
#include <string>

#include "engine/QV_CallByName.h"
#include "engine/QV_Component.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"

// An argument kept for later. An engine object in it is held by a checked handle as well, so
// once destroyed it reads as a null object, never as a dangling pointer; in a cloned tree it
// follows the handle to the copy.
class QV_KeptArg {
 public:
  QV_KeptArg() = default;
  QV_KeptArg(QV_CallArg arg);

  // The value as kept now (see above).
  QV_CallArg Get() const;
  // Neither empty nor a null object (a destroyed engine object counts as set).
  bool IsSet() const;

 private:
  QV_CallArg arg_;
  QV_Handle<QV_EngineObject> ref_;  // set when arg_ names an engine object
};

class _QV_GO_FUNC {
 public:
  bool degug = false;  // log each call
  QV_Handle<QV_GameObject> go;
  QV_Handle<QV_Component> mono;
  std::string func;
  QV_KeptArg arg_obj;  // when set it is passed in place of the caller's argument

  // Receiver `go`; `mono` is cleared.
  void Set(QV_GameObject* g, std::string f, QV_CallArg arg = {});
  // Receiver `m`; `go` is cleared.
  void SetMono(QV_Component* m, std::string f, QV_CallArg arg = {});
  void Init();
  // The same scene object and method name (the component and the fixed argument are not compared).
  bool IsEq(const _QV_GO_FUNC& other) const;

  // Calls `func` on the receiver with `arg_obj`, or else `arg`. Nothing when the receiver is
  // gone or never set, or `func` is empty. A fixed argument that names an engine object which
  // has since been destroyed is passed as a null object.
  void Func(const QV_CallArg& arg = {}) const;
};
