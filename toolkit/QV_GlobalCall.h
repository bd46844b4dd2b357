#pragma once
// Calls of a static method by class name and method name (trigger actions use them), and the
// app-wide string-keyed value store. There is no reflection: a class whose static methods may be
// called by name lists them in a static table of its own (QV_StaticCallTable) under the name it
// registers, and offers it through QV_StaticCallable. Only those static functions can be
// reached: a call by class name has no receiving object, so no instance method is ever called.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "toolkit/QV_GO_FUNC.h"

using QV_StaticCallFn = void (*)(const std::vector<std::string>& args);

class QV_StaticCallTable {
 public:
  explicit QV_StaticCallTable(std::string class_name) : class_name_(std::move(class_name)) {}

  QV_StaticCallTable& Add(std::string name, QV_StaticCallFn fn) {
    fns_[std::move(name)] = fn;
    return *this;
  }
  // The function of that name, or nullptr.
  QV_StaticCallFn Find(std::string_view name) const;
  const std::string& ClassName() const { return class_name_; }

 private:
  std::string class_name_;
  std::map<std::string, QV_StaticCallFn, std::less<>> fns_;
};

// Mixed into a component class whose static methods may be called by name.
class QV_StaticCallable {
 public:
  virtual ~QV_StaticCallable() = default;
  virtual const QV_StaticCallTable& GetStaticCallTable() const = 0;
};

class QV_GlobalCall : public QV_Component {
 public:
  static QV_Handle<QV_GlobalCall> g;  // the instance that woke last
  // One component per class whose static methods may be called by name (set up by the scene).
  std::vector<QV_Handle<QV_Component>> lt_Mono;
  // Class name -> its table; built when the component wakes.
  std::map<std::string, const QV_StaticCallTable*, std::less<>> dic_Mono;
  QV_CLONE(QV_GlobalCall)

  // Registers the classes of lt_Mono. A component that offers no table, and a class listed
  // twice (the first is kept), are logged as errors.
  void Awake() override;

  // `_Call_Func` on the instance that woke last; before any did, logs an error and calls nothing.
  static void Call_Func(const std::string& class_name, const std::string& func, const std::vector<std::string>& args);
  // A registered class runs its static function `func` with `args`, or, lacking one, logs
  // "Error!!! QV_GlobalCall : Call_Func : <class> :  func ". An unregistered class goes to
  // OnCall_Func.
  void _Call_Func(const std::string& class_name, const std::string& func, const std::vector<std::string>& args);

 protected:
  // Class names not registered here; nothing in the base.
  virtual void OnCall_Func(const std::string& class_name, const std::string& func,
                           const std::vector<std::string>& args) {
    (void)class_name, (void)func, (void)args;
  }
};

class QV_GlobalArg : public QV_Component {
 public:
  bool global = false;  // this instance becomes the global store when it wakes
  static QV_Handle<QV_GlobalArg> g_global;
  std::map<std::string, QV_KeptArg, std::less<>> dic_str_obj;
  QV_CLONE(QV_GlobalArg)

  void Awake() override;

  // Stores or replaces the value under `str` in the global store. Without one, logs an error
  // and keeps nothing.
  static void SetValue(const std::string& str, QV_CallArg obj);
  // The value under `str`: none for a key never set, and (logged) while there is no global
  // store; an engine object destroyed since reads as a null object.
  static QV_CallArg GetValue(std::string_view str);
};
