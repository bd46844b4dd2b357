/*
 * Resolves method names through chained tables and reads loosely typed arguments, with a fallback
 * for a missing position or a wrong type.
 */
#include "engine/QV_CallByName.h"

int64_t QV_ArgInt(const QV_CallArgs& args, size_t i, int64_t fallback) {
  if (i >= args.size()) return fallback;
  if (auto* v = std::get_if<int32_t>(&args[i])) return *v;
  if (auto* v = std::get_if<int64_t>(&args[i])) return *v;
  if (auto* v = std::get_if<bool>(&args[i])) return *v ? 1 : 0;
  return fallback;
}

std::string QV_ArgStr(const QV_CallArgs& args, size_t i, std::string fallback) {
  if (i >= args.size()) return fallback;
  if (auto* v = std::get_if<std::string>(&args[i])) return *v;
  return fallback;
}

const QV_CallFn* QV_CallTable::Find(std::string_view name) const {
  // The derived table is searched before its bases, so a name registered again there hides the
  // base's method.
  for (const QV_CallTable* t = this; t; t = t->base_) {
    auto it = t->fns_.find(name);
    if (it != t->fns_.end()) return &it->second;
  }
  return nullptr;
}

const QV_CallTable& QV_Callable::CallTable() {
  static const QV_CallTable t;
  return t;
}

bool QV_Callable::InvokeByName(std::string_view name, const QV_CallArgs& args) {
  // GetCallTable is virtual, so the search starts at the object's own class.
  const QV_CallFn* fn = GetCallTable().Find(name);
  if (!fn) return false;
  (*fn)(*this, args);
  return true;
}
