/*
 * Keeps two separate maps, one per kind of key, and runs the callbacks stored in them. An entry
 * records what was registered, not whether its effect is in force at the moment, so callers must
 * pair their calls themselves.
 */
#include "script/QV_PropReg.h"

#include <utility>

namespace {
// Runs a copy: the callback may add to, remove from or clear the registry that holds it.
void Run(const QV_PropReg::OnFunc_PropReg& f, const std::any& args) {
  // Calling an empty std::function would throw.
  if (!f) return;
  QV_PropReg::OnFunc_PropReg call = f;
  std::any a = args;
  call(a);
}
}  // namespace

bool QV_PropReg::Add(const QV_Object* key, OnFunc_PropReg func_reg, OnFunc_PropReg func_remove, std::any args) {
  if (dic_prop.count(key)) return false;
  _PROP_REG& e = dic_prop[key];
  e.func_reg = std::move(func_reg);
  e.func_remove = std::move(func_remove);
  e.args = std::move(args);
  // Runs after the entry is complete, so a callback that adds the same key again gets false
  // instead of recursing.
  Run(e.func_reg, e.args);
  return true;
}

bool QV_PropReg::Add(const std::string& key, OnFunc_PropReg func_reg, OnFunc_PropReg func_remove, std::any args,
                     bool exe_force) {
  if (auto it = dic_prop_str.find(key); it != dic_prop_str.end()) {
    // Without a Remove in between, the effect is applied a second time on top of the first.
    if (exe_force) Run(it->second.func_reg, it->second.args);
    return false;
  }
  _PROP_REG& e = dic_prop_str[key];
  e.func_reg = std::move(func_reg);
  e.func_remove = std::move(func_remove);
  e.args = std::move(args);
  Run(e.func_reg, e.args);
  return true;
}

void QV_PropReg::Remove(const QV_Object* key) {
  // The entry stays, so a second Remove runs the undo callback again.
  if (auto it = dic_prop.find(key); it != dic_prop.end()) Run(it->second.func_remove, it->second.args);
}

void QV_PropReg::Remove(const std::string& key) {
  if (auto it = dic_prop_str.find(key); it != dic_prop_str.end()) Run(it->second.func_remove, it->second.args);
}

void QV_PropReg::Clear() {
  dic_prop.clear();
  dic_prop_str.clear();
}
