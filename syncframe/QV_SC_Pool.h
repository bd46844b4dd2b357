#pragma once
// Class factory and object pools: objects are made from a class id, handed out from a free
// stack, taken back and handed out again; never destroyed during a run. Each game has a pool of
// its own (its live set owns it), so an object never passes from one game to another; the
// process-wide pool holds only what is not part of a game's world (game instances, host players).
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "syncframe/QV_SC_BaseObj.h"

#include "syncframe/QV_SN_BaseData.h"

class QV_SC_ClassFactory {
 public:
  virtual ~QV_SC_ClassFactory() = default;
  // A new object for the class id, or nullptr. Subclasses make their own ids and hand every
  // other id to their base class.
  virtual std::unique_ptr<QV_SC_BaseObj> OnNewInst(int32_t class_id);
  // A new record object for a protocol id pair, or nullptr (records are not pooled).
  virtual std::unique_ptr<QV_SN_BaseData> OnNewInst_Net(int32_t main, int32_t sub);
};

class QV_SC_PoolObjMng {
 public:
  QV_SC_ClassFactory* classFactory = nullptr;
  int32_t class_id = -1;
  int32_t inc_new_count_default = 10;

  void Init(int32_t id, QV_SC_ClassFactory* factory, int32_t growth);
  // Hands out the top of the free stack (growing first when empty), started; nullptr on failure.
  QV_SC_BaseObj* GetInst();
  void AddNewInst(int32_t count);
  // Back to the free stack; with deferred returns, first to the returned list, which joins the
  // stack (in return order) only at Flush_Returns.
  void ReturnObj(QV_SC_BaseObj* obj);
  void Flush_Returns();
  // Objects in the set become active and leave the free stack; every other one goes on it.
  void ReAlign_Obj(const std::set<QV_SC_BaseObj*>& in_use);
  // The same with the objects in use marked by a pass stamp.
  void ReAlign_Obj(uint32_t in_use_stamp);
  // Every object made gets the stamp 0.
  void Clear_Stamps();
  void Log();

  size_t FreeCount() const;
  size_t MadeCount() const;
  size_t ReturnedCount() const;

  bool defer_return = false;

 private:
  mutable std::mutex obj_lock;
  std::vector<QV_SC_BaseObj*> q_obj;                   // free stack, last returned on top
  std::vector<QV_SC_BaseObj*> q_returned;              // returned, not yet on the free stack
  std::vector<std::unique_ptr<QV_SC_BaseObj>> bg_obj;  // every object made, owned here
};

class QV_SC_Pool {
 public:
  explicit QV_SC_Pool(std::unique_ptr<QV_SC_ClassFactory> factory);
  // A pool that makes its objects with a factory it does not own (a game's pool borrows the
  // process's factory, which keeps no state of its own). With deferred returns, an object
  // returned during a tick is handed out again only after Flush_Returns, so that nothing still
  // pointing at it within the tick sees it in a new life.
  QV_SC_Pool(QV_SC_ClassFactory* shared_factory, bool deferred_returns);
  QV_SC_ClassFactory* classFactory() const { return factory_; }

  QV_SC_BaseObj* GetInst(int32_t class_id);
  template <class T>
  T* GetInst_As(int32_t class_id) {
    return dynamic_cast<T*>(GetInst(class_id));
  }
  void ReAlign_Obj(int32_t class_id, const std::set<QV_SC_BaseObj*>& in_use);
  // ReAlign_Obj for every class with one set of the objects in use.
  void ReAlign_All(const std::set<QV_SC_BaseObj*>& in_use);
  void ReAlign_All(uint32_t in_use_stamp);
  void Clear_Stamps();
  void Flush_Returns();
  void Log();
  // The manager of a class id, or nullptr when none was made yet.
  QV_SC_PoolObjMng* FindMng(int32_t class_id);

 private:
  QV_SC_PoolObjMng* FindOrMakeMng(int32_t class_id);

  std::unique_ptr<QV_SC_ClassFactory> own_factory_;
  QV_SC_ClassFactory* factory_ = nullptr;
  bool deferred_returns_ = false;
  std::mutex mtx_;
  std::map<int32_t, std::unique_ptr<QV_SC_PoolObjMng>> dic_PoolObjMng;
};
