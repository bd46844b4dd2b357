#pragma once
// Effects applied once per key and undone through the same entry: per key (an object or a text)
// a pair of callbacks that apply and undo, and the argument both receive. Removing a key undoes
// its effect but keeps the entry, so the key stays taken: a later Add by object does nothing,
// a later forced Add by text applies the stored effect again. Clear forgets every entry and
// calls nothing.
#include <any>
#include <functional>
#include <map>
#include <string>

#include "engine/QV_CallByName.h"

class QV_PropReg {
 public:
  using OnFunc_PropReg = std::function<void(const std::any& args)>;

  struct _PROP_REG {
    OnFunc_PropReg func_reg;     // may be empty
    OnFunc_PropReg func_remove;  // may be empty
    std::any args;
  };

  std::map<const QV_Object*, _PROP_REG> dic_prop;
  std::map<std::string, _PROP_REG> dic_prop_str;

  // False, calling nothing, when the key is taken; else stores the entry and applies it.
  bool Add(const QV_Object* key, OnFunc_PropReg func_reg, OnFunc_PropReg func_remove, std::any args);
  // A taken key answers false; with exe_force its stored entry is applied again (the callbacks
  // and argument given now are not used).
  bool Add(const std::string& key, OnFunc_PropReg func_reg, OnFunc_PropReg func_remove, std::any args, bool exe_force);
  // Undoes the key's effect, when the key is taken.
  void Remove(const QV_Object* key);
  void Remove(const std::string& key);
  void Clear();
};
