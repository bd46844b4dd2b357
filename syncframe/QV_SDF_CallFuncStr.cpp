/*
 * Calls a method picked by its name on a QV_Callable, either from a stored target, name and
 * argument or directly from the caller's values. Both forms of Call catch what the method throws
 * and log it, so the caller gets no result and no exception from it. The target is kept as a plain
 * pointer and not owned, so it must still exist when the stored call runs.
 */
#include "syncframe/QV_SDF_CallFuncStr.h"

#include <exception>

#include "syncframe/QV_SFW_Global.h"

std::unique_ptr<QV_SDF_CallFuncStr> QV_SDF_CallFuncStr::InstCallFunc(QV_Callable* obj, const std::string& func,
                                                                     QV_CallArg arg) {
  if (!obj || func.empty()) return nullptr;
  return std::make_unique<QV_SDF_CallFuncStr>(obj, func, std::move(arg));
}

void QV_SDF_CallFuncStr::Set(QV_Callable* obj, const std::string& f, QV_CallArg a) {
  obj_call = obj;
  func = f;
  arg = std::move(a);
}

void QV_SDF_CallFuncStr::Copy(const QV_SDF_CallFuncStr& other) {
  obj_call = other.obj_call;
  func = other.func;
  arg = other.arg;
}

void QV_SDF_CallFuncStr::Call() {
  if (!obj_call) {
    QV_SFW_Global::LogMsg(true, "CallFuncStr : obj_call == null " + func);
    return;
  }
  QV_CallArgs args;
  // A monostate argument means none: the method then gets an empty list, not a list with one empty
  // entry.
  if (!std::holds_alternative<std::monostate>(arg)) args.push_back(arg);
  std::string message;
  try {
    // A false return joins the exceptions in the logging below, with its own message.
    if (obj_call->InvokeByName(func, args)) return;
    message = "no method named " + func;
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = "unknown failure";
  }
  QV_SFW_Global::LogMsg(true, "CallFuncStr : " + func);
  QV_SFW_Global::LogMsg(true, message);
  QV_SFW_Global::LogMsg(true, "QV_SDF_CallFuncStr.Call");
}

void QV_SDF_CallFuncStr::Call(QV_Callable* obj, const std::string& func, const QV_CallArgs* args) {
  static const QV_CallArgs kNone;
  if (!obj || !obj->HasMethod(func)) {
    QV_SFW_Global::LogMsg(true, "Not Found CallFuncStr : " + func);
    return;
  }
  try {
    obj->InvokeByName(func, args ? *args : kNone);
  } catch (const std::exception& e) {
    QV_SFW_Global::LogMsg(true, "CallFuncStr : " + func);
    QV_SFW_Global::LogMsg(true, e.what());
  } catch (...) {
    QV_SFW_Global::LogMsg(true, "CallFuncStr : " + func);
    QV_SFW_Global::LogMsg(true, "unknown failure");
  }
}
