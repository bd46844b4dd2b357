/*
 * Routes calls by class and method name to static functions, and keeps an app-wide store of named
 * values. Awake builds the class lookup from lt_Mono, so calls depend on it having run; the static
 * entry points then reach the live instance through a handle. Both halves log an error and carry
 * on when no instance is available.
 */
#include "toolkit/QV_GlobalCall.h"

#include "engine/QV_Log.h"

QV_StaticCallFn QV_StaticCallTable::Find(std::string_view name) const {
  auto it = fns_.find(name);
  return it == fns_.end() ? nullptr : it->second;
}

QV_Handle<QV_GlobalCall> QV_GlobalCall::g;

void QV_GlobalCall::Awake() {
  g = this;
  dic_Mono.clear();  // a copy of a woken instance brings the original's
  for (const auto& h : lt_Mono) {
    const auto* sc = dynamic_cast<const QV_StaticCallable*>(h.Get());
    // An empty or destroyed entry in lt_Mono ends up here too, since the cast of a null pointer is
    // null.
    if (!sc) {
      QV_Log::Error("Error!!! QV_GlobalCall : lt_Mono : a component without a static call table");
      continue;
    }
    const QV_StaticCallTable& t = sc->GetStaticCallTable();
    // Only the table's address is kept, so a table must outlive this map; emplace leaves the first
    // entry in place on a duplicate name.
    if (!dic_Mono.emplace(t.ClassName(), &t).second)
      QV_Log::Error("Error!!! QV_GlobalCall : lt_Mono : class listed twice : " + t.ClassName());
  }
}

void QV_GlobalCall::Call_Func(const std::string& class_name, const std::string& func,
                              const std::vector<std::string>& args) {
  QV_GlobalCall* inst = g.Get();
  if (!inst) {
    QV_Log::Error("Error!!! QV_GlobalCall : Call_Func : no QV_GlobalCall : " + class_name + " : " + func);
    return;
  }
  inst->_Call_Func(class_name, func, args);
}

void QV_GlobalCall::_Call_Func(const std::string& class_name, const std::string& func,
                               const std::vector<std::string>& args) {
  auto it = dic_Mono.find(class_name);
  if (it == dic_Mono.end()) {
    // Unknown classes go to the overridable hook without an error, whereas an unknown function of
    // a known class is logged.
    OnCall_Func(class_name, func, args);
    return;
  }
  if (QV_StaticCallFn fn = it->second->Find(func))
    fn(args);
  else
    QV_Log::Error("Error!!! QV_GlobalCall : Call_Func : " + class_name + " :  func ");
}

QV_Handle<QV_GlobalArg> QV_GlobalArg::g_global;

void QV_GlobalArg::Awake() {
  // When several global stores wake, the last one wins, and values set in an earlier one are no
  // longer found.
  if (global) g_global = this;
}

void QV_GlobalArg::SetValue(const std::string& str, QV_CallArg obj) {
  QV_GlobalArg* store = g_global.Get();
  if (!store) {
    QV_Log::Error("Error!!! QV_GlobalArg : SetValue : no global store : " + str);
    return;
  }
  store->dic_str_obj[str] = QV_KeptArg(std::move(obj));
}

QV_CallArg QV_GlobalArg::GetValue(std::string_view str) {
  QV_GlobalArg* store = g_global.Get();
  if (!store) {
    QV_Log::Error("Error!!! QV_GlobalArg : GetValue : no global store : " + std::string(str));
    return {};
  }
  // Uses find rather than indexing, so asking for an unknown key does not add it.
  auto it = store->dic_str_obj.find(str);
  return it == store->dic_str_obj.end() ? QV_CallArg{} : it->second.Get();
}
