#pragma once
// Engine objects (scene objects and their components) and the checked handles that refer to them.
// Every engine object gets an id (slot index + generation) in one process-wide table; a handle
// stores the id and resolves to the object, or to nullptr from the moment the object is destroyed.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <type_traits>

#include "engine/QV_CallByName.h"

struct QV_ObjectId {
  uint32_t index = 0;
  uint32_t gen = 0;  // 0: no object
  constexpr bool operator==(const QV_ObjectId&) const = default;
  constexpr auto operator<=>(const QV_ObjectId&) const = default;
};

class QV_EngineObject : public QV_Callable {
 public:
  QV_EngineObject();
  // A copy is a new object with an id of its own.
  QV_EngineObject(const QV_EngineObject&);
  QV_EngineObject& operator=(const QV_EngineObject&) { return *this; }
  ~QV_EngineObject() override;

  QV_ObjectId Id() const { return id_; }
  // False from the moment the object was destroyed (its memory lives until the end of the frame).
  bool IsAlive() const { return registered_; }

  // The live object of that id, or nullptr.
  static QV_EngineObject* Resolve(QV_ObjectId id);
  // Number of live engine objects in the process (tests).
  static size_t LiveCount();

 protected:
  // Makes every handle to this object resolve to nullptr. Called once, when it is destroyed.
  void Unregister();

 private:
  friend class QV_Scene;
  QV_ObjectId id_;
  bool registered_ = false;
};

class QV_HandleBase {
 public:
  QV_HandleBase() = default;
  explicit QV_HandleBase(const QV_EngineObject* o) : id_(o ? o->Id() : QV_ObjectId{}) {}
  QV_HandleBase(const QV_HandleBase& o);
  QV_HandleBase(QV_HandleBase&& o) noexcept;
  QV_HandleBase& operator=(const QV_HandleBase& o);
  QV_HandleBase& operator=(QV_HandleBase&& o) noexcept;
  ~QV_HandleBase();

  QV_ObjectId Id() const { return id_; }
  QV_EngineObject* GetObject() const { return QV_EngineObject::Resolve(id_); }
  // Same target id (a destroyed target still compares by id).
  bool operator==(const QV_HandleBase& o) const { return id_ == o.id_; }

 protected:
  QV_ObjectId id_;

 private:
  friend class QV_CloneMap;
  void NoteCopy();
};

// A checked reference to an engine object of class T.
template <class T>
class QV_Handle : public QV_HandleBase {
 public:
  QV_Handle() = default;
  QV_Handle(std::nullptr_t) {}
  QV_Handle(T* p) : QV_HandleBase(p) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  QV_Handle(const QV_Handle<U>& o) : QV_HandleBase(o) {}

  // The object, or nullptr once it was destroyed (or when the handle is empty).
  T* Get() const { return static_cast<T*>(GetObject()); }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
};

// While a tree of objects is being copied, every handle copied is noted; Apply() then points each
// handle that named an object of the copied tree at that object's copy, so a copied template
// refers to its own parts and not to the template's.
class QV_CloneMap {
 public:
  QV_CloneMap();
  ~QV_CloneMap();
  QV_CloneMap(const QV_CloneMap&) = delete;
  QV_CloneMap& operator=(const QV_CloneMap&) = delete;

  void Add(const QV_EngineObject& original, const QV_EngineObject& copy);
  // Re-points the noted handles and stops noting.
  void Apply();

  static QV_CloneMap* Active();

 private:
  friend class QV_HandleBase;
  std::map<QV_ObjectId, QV_ObjectId> copies_;
  std::set<QV_HandleBase*> handles_;
  QV_CloneMap* previous_;
  bool active_ = true;
};
