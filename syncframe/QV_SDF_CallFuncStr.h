#pragma once
// A deferred call of a method named by a string: target object, method name, optional argument.
// Only methods registered in the target's call table can be reached.
#include <memory>
#include <string>

#include "engine/QV_CallByName.h"

class QV_SDF_CallFuncStr {
 public:
  QV_Callable* obj_call = nullptr;
  std::string func;
  QV_CallArg arg;  // std::monostate when empty

  QV_SDF_CallFuncStr() = default;
  QV_SDF_CallFuncStr(QV_Callable* obj, std::string f, QV_CallArg a = {})
      : obj_call(obj), func(std::move(f)), arg(std::move(a)) {}

  // Nothing for a missing object or an empty name.
  static std::unique_ptr<QV_SDF_CallFuncStr> InstCallFunc(QV_Callable* obj, const std::string& func,
                                                          QV_CallArg arg = {});
  void Set(QV_Callable* obj, const std::string& f, QV_CallArg a = {});
  void Copy(const QV_SDF_CallFuncStr& other);
  // Calls the method with a list holding the argument (empty when there is none); failures are logged.
  void Call();
  // Calls obj's method with the list (empty when none); a missing name or a failure is logged.
  static void Call(QV_Callable* obj, const std::string& func, const QV_CallArgs* args);
};
