/*
 * Keeps a process-wide table of slots that turns an object id into a pointer, and re-points copied
 * handles after a clone. A constructor takes a slot and Unregister() gives it back with a new
 * generation, so ids held by old handles stop matching in Resolve(). While a clone map is active,
 * handles report their copies to it through NoteCopy(), and Apply() swaps the noted ids once the
 * copies have been added.
 */
#include "engine/QV_Handle.h"

#include <vector>

namespace {

struct Slot {
  QV_EngineObject* obj = nullptr;
  uint32_t gen = 1;
};

struct Table {
  std::vector<Slot> slots;
  std::vector<uint32_t> free;
  size_t live = 0;
};

// Never destroyed: engine objects in statics may outlive any ordinary static.
Table& table() {
  static Table* t = new Table;
  return *t;
}

thread_local QV_CloneMap* g_active_clone = nullptr;

}  // namespace

QV_EngineObject::QV_EngineObject() {
  Table& t = table();
  uint32_t index;
  // Freed slots are reused first, so the table grows only when none is left.
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[index].obj = this;
  id_ = {index, t.slots[index].gen};
  registered_ = true;
  ++t.live;
}

QV_EngineObject::QV_EngineObject(const QV_EngineObject&) : QV_EngineObject() {}

QV_EngineObject::~QV_EngineObject() { Unregister(); }

void QV_EngineObject::Unregister() {
  if (!registered_) return;
  registered_ = false;
  Table& t = table();
  Slot& s = t.slots[id_.index];
  s.obj = nullptr;
  // A handle with id {3, 1} stops matching once slot 3 moves to generation 2. The wrap goes to 1
  // because 0 means no object.
  s.gen = s.gen == UINT32_MAX ? 1 : s.gen + 1;
  t.free.push_back(id_.index);
  --t.live;
}

QV_EngineObject* QV_EngineObject::Resolve(QV_ObjectId id) {
  if (id.gen == 0) return nullptr;
  const Table& t = table();
  if (id.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[id.index];
  return s.gen == id.gen ? s.obj : nullptr;
}

size_t QV_EngineObject::LiveCount() { return table().live; }

QV_HandleBase::QV_HandleBase(const QV_HandleBase& o) : id_(o.id_) { NoteCopy(); }

QV_HandleBase::QV_HandleBase(QV_HandleBase&& o) noexcept : id_(o.id_) { NoteCopy(); }

QV_HandleBase& QV_HandleBase::operator=(const QV_HandleBase& o) {
  id_ = o.id_;
  NoteCopy();
  return *this;
}

QV_HandleBase& QV_HandleBase::operator=(QV_HandleBase&& o) noexcept {
  id_ = o.id_;
  NoteCopy();
  return *this;
}

QV_HandleBase::~QV_HandleBase() {
  // Apply() writes through the noted pointers, so a temporary handle that dies during the clone
  // must leave the set.
  if (g_active_clone) g_active_clone->handles_.erase(this);
}

void QV_HandleBase::NoteCopy() {
  if (g_active_clone && id_.gen != 0) g_active_clone->handles_.insert(this);
}

QV_CloneMap::QV_CloneMap() : previous_(g_active_clone) { g_active_clone = this; }

QV_CloneMap::~QV_CloneMap() {
  if (active_) g_active_clone = previous_;
}

void QV_CloneMap::Add(const QV_EngineObject& original, const QV_EngineObject& copy) {
  copies_[original.Id()] = copy.Id();
}

void QV_CloneMap::Apply() {
  if (!active_) return;
  active_ = false;
  g_active_clone = previous_;
  for (QV_HandleBase* h : handles_) {
    auto it = copies_.find(h->id_);
    // Handles to objects outside the copied tree have no entry and keep their target.
    if (it != copies_.end()) h->id_ = it->second;
  }
  handles_.clear();
}

QV_CloneMap* QV_CloneMap::Active() { return g_active_clone; }
