#pragma once
// A checked reference to a pooled object: it reads as empty once the object has left play, even
// when the pool has handed the same object out again. Which object the pool hands out next can
// differ on a participant that rolled back, so no rule may see through a reference to an object
// that is gone; the hand-out's local id and live set tell a new life from the referenced one.
#include <cstdint>

#include "syncframe/QV_SC_BaseObj.h"

class QV_SC_Pool_Inst;

template <class T>
class SF_Ref {
 public:
  SF_Ref() = default;
  SF_Ref(T* p) { Set(p); }  // NOLINT: a reference is made from a pointer wherever one is stored
  SF_Ref& operator=(T* p) {
    Set(p);
    return *this;
  }

  void Set(T* p) {
    p_ = p;
    id_ = p ? static_cast<const QV_SC_BaseObj*>(p)->localID : -1;
    inst_ = p ? static_cast<const QV_SC_BaseObj*>(p)->pool_inst : nullptr;
  }
  // The object while it is the one referenced and still in play; otherwise nothing.
  T* Get() const {
    if (!p_) return nullptr;
    const QV_SC_BaseObj* b = p_;
    return b->activeInst && b->localID == id_ && b->pool_inst == inst_ ? p_ : nullptr;
  }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  T* p_ = nullptr;
  int32_t id_ = -1;
  QV_SC_Pool_Inst* inst_ = nullptr;
};
