#pragma once
// Small generic containers of the toolkit: a fixed pool of pre-made objects with a free queue
// (QVAllocObjMng), objects grouped under string keys (QV_DicStr_ListObj), a key/value list
// looked up as a dictionary (QV_ListDic), and the weighted pick over entries that carry a
// `ratio` (Random_RangeStepList), whose rule QV_Engine::Random_RangeStepList shares.
#include <any>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Log.h"

// An object that a QVAllocObjMng makes up front and hands out again and again.
class IQVAllocObj {
 public:
  int m_ID = 0;             // index in its manager, in creation order
  bool m_isUsing = false;   // handed out
  QV_Handle<QV_GameObject> go_obj;

  virtual ~IQVAllocObj() = default;
  // A new object of the same kind (this one is only the prototype).
  virtual std::unique_ptr<IQVAllocObj> NewObj() const = 0;
  // Set-up after creation.
  virtual void OnAlloc() {}
};

// A fixed pool of T (derived from IQVAllocObj). The manager owns its objects; callers get plain
// pointers. Not locked: a user on two threads guards every call with its own lock.
template <class T>
class QVAllocObjMng {
  static_assert(std::is_base_of_v<IQVAllocObj, T>, "T must derive from IQVAllocObj");

 public:
  std::vector<std::unique_ptr<T>> m_ObjList;  // every object, index = m_ID
  std::deque<T*> m_ObjList_UseAble;           // the free objects, oldest first

  // Makes nCount objects from t.NewObj(), all free. Objects of an earlier AllocObj that are still
  // handed out stay alive (their holders' pointers stay valid) but are no longer this pool's.
  void AllocObj(const T& t, int nCount) {
    for (size_t i = 0; i < m_ObjList.size(); ++i)
      if (!Queued(i)) retired_.push_back(std::move(m_ObjList[i]));
    m_ObjList.clear();
    m_ObjList_UseAble.clear();
    queued_.clear();
    for (int i = 0; i < nCount; ++i) {
      std::unique_ptr<IQVAllocObj> made = t.NewObj();
      T* obj = dynamic_cast<T*>(made.get());
      if (!obj) {
        // A prototype that makes nothing, or something else, cannot fill the pool.
        QV_Log::Error("QVAllocObjMng.AllocObj : NewObj made no object of this kind : " + std::to_string(i));
        return;
      }
      made.release();
      m_ObjList.emplace_back(obj);
      obj->m_ID = i;
      obj->m_isUsing = false;
      obj->OnAlloc();
      m_ObjList_UseAble.push_back(obj);
      queued_.push_back(true);
    }
  }

  // The oldest free object, marked in use; nullptr when none is free.
  T* GetNewObj() {
    if (m_ObjList_UseAble.empty()) return nullptr;
    T* obj = m_ObjList_UseAble.front();
    m_ObjList_UseAble.pop_front();
    Queued(static_cast<size_t>(obj->m_ID)) = false;
    obj->m_isUsing = true;
    return obj;
  }

  // Takes a handed-out object back to the end of the free queue. Null, an object of another
  // pool (or of an earlier AllocObj) and one already free are refused with an error line: the
  // queue never holds an object twice, so no object is handed out twice.
  bool ReturnObj(T* obj) {
    if (!obj) {
      QV_Log::Error("QVAllocObjMng.ReturnObj : refused : null");
      return false;
    }
    if (GetObj_Idx(obj->m_ID) != obj) {
      QV_Log::Error("QVAllocObjMng.ReturnObj : refused : not an object of this pool");
      return false;
    }
    std::vector<bool>::reference queued = Queued(static_cast<size_t>(obj->m_ID));
    if (queued) {
      QV_Log::Error("QVAllocObjMng.ReturnObj : refused : already free : " + std::to_string(obj->m_ID));
      return false;
    }
    obj->m_isUsing = false;
    m_ObjList_UseAble.push_back(obj);
    queued = true;
    return true;
  }

  // The free queue becomes every object once, in creation order; m_isUsing is left as it is.
  void ReturnObjAll() {
    m_ObjList_UseAble.clear();
    for (const auto& o : m_ObjList) m_ObjList_UseAble.push_back(o.get());
    queued_.assign(m_ObjList.size(), true);
  }

  // The object of that index, or nullptr.
  T* GetObj_Idx(int nID) const {
    if (nID < 0 || static_cast<size_t>(nID) >= m_ObjList.size()) return nullptr;
    return m_ObjList[static_cast<size_t>(nID)].get();
  }

 private:
  // Whether the object of that index is in the free queue (kept as long as m_ObjList).
  std::vector<bool>::reference Queued(size_t id) {
    if (queued_.size() < m_ObjList.size()) queued_.resize(m_ObjList.size(), false);
    return queued_[id];
  }

  std::vector<bool> queued_;                 // by m_ID: in the free queue
  std::vector<std::unique_ptr<T>> retired_;  // handed out when AllocObj replaced the pool
};

// Objects grouped under string keys; duplicates allowed.
template <class T>
class QV_DicStr_ListObj {
 public:
  std::map<std::string, std::vector<T>, std::less<>> dic;

  void Add(const std::string& str, T t) { dic[str].push_back(std::move(t)); }
  // The list of that key, or nullptr.
  std::vector<T>* Find_List(std::string_view str) {
    auto it = dic.find(str);
    return it == dic.end() ? nullptr : &it->second;
  }
  void Clear_All() { dic.clear(); }
  // Empties every list; the keys stay.
  void Clear_OnlyObj() {
    for (auto& kv : dic) kv.second.clear();
  }
};

// Key/value pairs filled as a list, looked up through a dictionary built on the first lookup.
template <class T>
class QV_ListDic {
 public:
  struct _KEY_VAL {
    std::string key;
    T val{};
  };
  std::vector<_KEY_VAL> lt;
  std::map<std::string, T, std::less<>> dic;

  // The value of the key; T's default with the error line "Can't find !!!  : " + key when it is
  // missing. The first lookup with pairs in `lt` builds `dic` (a later pair of the same key
  // wins); pairs added afterwards are not seen.
  T Find(std::string_view _key) {
    if (!lt.empty() && dic.empty())
      for (const auto& kv : lt) dic[kv.key] = kv.val;
    auto it = dic.find(_key);
    if (it == dic.end()) {
      QV_Log::Error("Can't find !!!  : " + std::string(_key));
      return T{};
    }
    return it->second;
  }
};

// Base of weighted entries.
struct RANDOM_RANGE_STEP_BASE {
  int ratio = 0;  // the entry's weight
};

// The weighted pick. One remembered list for the whole app (main thread only); a later SetList
// replaces it. The list is kept as a copy, so it never outlives what it refers to, except that a
// list of pointers keeps pointers: their objects must live until the next SetList.
class Random_RangeStepList {
 public:
  static inline std::vector<int64_t> temp_int;  // running sums of the remembered list's weights
  static inline std::any obj_list_set;          // the remembered list (a std::vector<T>)

  template <class T>
  static void SetList(const std::vector<T>& list) {
    obj_list_set = list;
    temp_int = RunningSums(list);
  }

  // An element of the remembered list picked by weight; none when no non-empty list of T was set.
  template <class T>
  static std::optional<T> GetRandom() {
    const auto* list = std::any_cast<std::vector<T>>(&obj_list_set);
    if (!list || list->empty()) return std::nullopt;
    return (*list)[static_cast<size_t>(PickIndex(temp_int))];
  }

  // The weighted rule over running sums: r is drawn from [0, last sum) of the engine's shared
  // source; the answer is the first index whose sum differs from the one before it (starting at
  // 0) and exceeds r. Zero weights are never picked; no sums or no qualifying index give 0.
  // A total beyond the engine's 32-bit draw is clamped to it.
  static int PickIndex(const std::vector<int64_t>& sums);

  // The running sums of the weights: ints themselves, or the `ratio` of entries (by value or by
  // pointer; a null pointer weighs 0). 64-bit, so that no sum overflows.
  template <class T>
  static std::vector<int64_t> RunningSums(const std::vector<T>& list) {
    std::vector<int64_t> sums;
    sums.reserve(list.size());
    int64_t c = 0;
    for (const T& e : list) {
      c += RatioOf(e);
      sums.push_back(c);
    }
    return sums;
  }

 private:
  static int64_t RatioOf(int v) { return v; }
  static int64_t RatioOf(const RANDOM_RANGE_STEP_BASE& e) { return e.ratio; }
  static int64_t RatioOf(const RANDOM_RANGE_STEP_BASE* e) { return e ? e->ratio : 0; }
};
