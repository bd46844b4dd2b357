#pragma once
// Calling a method by its name. There is no reflection: each class that is called this way
// registers its callable methods in one static table, chained to its base class's table, and
// every such method takes the same argument list. A name that is not in the chain reaches nothing.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Root of every object that can travel in an argument list.
class QV_Object {
 public:
  virtual ~QV_Object() = default;
};

using QV_CallArg = std::variant<std::monostate, bool, int32_t, int64_t, std::string, QV_Object*>;
using QV_CallArgs = std::vector<QV_CallArg>;

// The object at position i of an argument list as a T, or nullptr.
template <class T>
T* QV_ArgObj(const QV_CallArgs& args, size_t i) {
  if (i >= args.size()) return nullptr;
  auto* p = std::get_if<QV_Object*>(&args[i]);
  return p ? dynamic_cast<T*>(*p) : nullptr;
}
// The whole number at position i (int32, int64 or bool), or `fallback`.
int64_t QV_ArgInt(const QV_CallArgs& args, size_t i, int64_t fallback = 0);
// The text at position i, or `fallback`.
std::string QV_ArgStr(const QV_CallArgs& args, size_t i, std::string fallback = {});

class QV_Callable;
using QV_CallFn = std::function<void(QV_Callable&, const QV_CallArgs&)>;

class QV_CallTable {
 public:
  explicit QV_CallTable(const QV_CallTable* base = nullptr) : base_(base) {}

  QV_CallTable& Add(std::string name, QV_CallFn fn) {
    fns_[std::move(name)] = std::move(fn);
    return *this;
  }
  // Registers a member taking the argument list.
  template <class T>
  QV_CallTable& Method(std::string name, void (T::*m)(const QV_CallArgs&)) {
    return Add(std::move(name), [m](QV_Callable& o, const QV_CallArgs& a) { (static_cast<T&>(o).*m)(a); });
  }
  // Registers a member that takes no arguments (the list is ignored).
  template <class T>
  QV_CallTable& Method(std::string name, void (T::*m)()) {
    return Add(std::move(name), [m](QV_Callable& o, const QV_CallArgs&) { (static_cast<T&>(o).*m)(); });
  }

  // The method of that name in this table or the nearest base table, or nullptr.
  const QV_CallFn* Find(std::string_view name) const;
  const QV_CallTable* Base() const { return base_; }

 private:
  const QV_CallTable* base_;
  std::map<std::string, QV_CallFn, std::less<>> fns_;
};

class QV_Callable : public QV_Object {
 public:
  // The table of this object's class; the root's table is empty.
  virtual const QV_CallTable& GetCallTable() const { return CallTable(); }
  static const QV_CallTable& CallTable();

  bool HasMethod(std::string_view name) const { return GetCallTable().Find(name) != nullptr; }
  // Runs the registered method; false when the name is not registered. Whatever the method
  // throws reaches the caller.
  bool InvokeByName(std::string_view name, const QV_CallArgs& args);
};

// Declares a class's table; define `const QV_CallTable& C::CallTable()` chained to the base's.
#define QV_CALL_TABLE()                  \
  static const QV_CallTable& CallTable(); \
  const QV_CallTable& GetCallTable() const override { return CallTable(); }
