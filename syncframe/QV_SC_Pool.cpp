/*
 * Hands out reusable objects by class id. QV_SC_Pool keeps one manager per id; a manager owns what
 * it made in bg_obj and lists the free objects in q_obj, taking from the back and growing when
 * that is empty. Returned objects go straight back or wait in q_returned until Flush_Returns, and
 * the ReAlign calls rebuild the free list from what is in use. Where both locks are held, mtx_ is
 * taken before obj_lock.
 */
#include "syncframe/QV_SC_Pool.h"

#include <string>

#include "syncframe/QV_SC_Ids.h"
#include "syncframe/QV_SF_TickData.h"
#include "syncframe/QV_SFW_Global.h"
#include "syncframe/QV_SN_Connect.h"

// Null for any other id; AddNewInst then logs and stops, and GetInst reports error -1 if nothing
// is free.
std::unique_ptr<QV_SC_BaseObj> QV_SC_ClassFactory::OnNewInst(int32_t class_id) {
  switch (class_id) {
    case QV_SC_CLASSID::QV_SN_HostPlayer:
      return std::make_unique<QV_SN_HostPlayer>();
    case QV_SC_CLASSID::QV_SF_TickData:
      return std::make_unique<QV_SF_TickData>();
    default:
      return nullptr;
  }
}

std::unique_ptr<QV_SN_BaseData> QV_SC_ClassFactory::OnNewInst_Net(int32_t main, int32_t sub) {
  (void)main;
  (void)sub;
  return nullptr;
}

void QV_SC_PoolObjMng::Init(int32_t id, QV_SC_ClassFactory* factory, int32_t growth) {
  class_id = id;
  classFactory = factory;
  inc_new_count_default = growth;
}

// The lock is dropped around AddNewInst, which takes the non-recursive obj_lock itself. Emptiness
// is tested again because creation can fail or another thread can pop first. OnStart runs
// unlocked, so it may use this manager.
QV_SC_BaseObj* QV_SC_PoolObjMng::GetInst() {
  bool empty;
  {
    std::lock_guard<std::mutex> lock(obj_lock);
    empty = q_obj.empty();
  }
  if (empty) AddNewInst(inc_new_count_default);
  QV_SC_BaseObj* inst = nullptr;
  {
    std::lock_guard<std::mutex> lock(obj_lock);
    if (q_obj.empty()) {
      empty = true;
    } else {
      empty = false;
      inst = q_obj.back();
      q_obj.pop_back();
    }
  }
  if (empty) {
    QV_SC_ErrorReceiver::Error(-1, "QV_SC_PoolMng : GetInst() : q_obj.Count < 1 ");
    return nullptr;
  }
  inst->activeInst = true;
  inst->OnStart();
  return inst;
}

// instID is the object's index in bg_obj. Growing an empty manager by 10 gives ids 0 to 9, and 9
// is handed out first. OnAlloc runs under obj_lock, so it must not call back into this manager.
void QV_SC_PoolObjMng::AddNewInst(int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    std::unique_ptr<QV_SC_BaseObj> obj = classFactory ? classFactory->OnNewInst(class_id) : nullptr;
    if (!obj) {
      QV_SFW_Global::LogMsg(true, "QV_SC_PoolObjMng : AddNewInst : " + std::to_string(class_id));
      return;
    }
    std::lock_guard<std::mutex> lock(obj_lock);
    obj->pool_mng = this;
    obj->instID = static_cast<int32_t>(bg_obj.size());
    obj->OnAlloc();
    obj->activeInst = false;
    q_obj.push_back(obj.get());
    bg_obj.push_back(std::move(obj));
  }
}

// Expects an object that isn't listed as free yet; EndReturn ensures this by ignoring inactive
// ones.
void QV_SC_PoolObjMng::ReturnObj(QV_SC_BaseObj* obj) {
  obj->activeInst = false;
  std::lock_guard<std::mutex> lock(obj_lock);
  if (defer_return) q_returned.push_back(obj);
  else q_obj.push_back(obj);
}

// Return order is kept: free [A] with returned [B, C] becomes [A, B, C], and C goes out next.
void QV_SC_PoolObjMng::Flush_Returns() {
  std::lock_guard<std::mutex> lock(obj_lock);
  q_obj.insert(q_obj.end(), q_returned.begin(), q_returned.end());
  q_returned.clear();
}

// The free list is rebuilt in creation order, whatever the order of earlier returns: with objects
// 0 to 3 and 1 and 3 in use, it becomes [0, 2] and 2 goes out next. q_returned is emptied because
// its objects are found again through bg_obj and would otherwise be listed twice.
void QV_SC_PoolObjMng::ReAlign_Obj(const std::set<QV_SC_BaseObj*>& in_use) {
  std::lock_guard<std::mutex> lock(obj_lock);
  q_obj.clear();
  q_returned.clear();
  for (auto& up : bg_obj) {
    QV_SC_BaseObj* o = up.get();
    if (in_use.count(o)) {
      o->activeInst = true;
    } else {
      o->activeInst = false;
      q_obj.push_back(o);
    }
  }
}

// Needs a nonzero stamp: 0 is what new and cleared objects carry, so passing it would mark them
// all as in use.
void QV_SC_PoolObjMng::ReAlign_Obj(uint32_t in_use_stamp) {
  std::lock_guard<std::mutex> lock(obj_lock);
  q_obj.clear();
  q_returned.clear();
  for (auto& up : bg_obj) {
    QV_SC_BaseObj* o = up.get();
    if (o->pass_stamp == in_use_stamp) {
      o->activeInst = true;
    } else {
      o->activeInst = false;
      q_obj.push_back(o);
    }
  }
}

void QV_SC_PoolObjMng::Clear_Stamps() {
  std::lock_guard<std::mutex> lock(obj_lock);
  for (auto& up : bg_obj) up->pass_stamp = 0;
}

void QV_SC_PoolObjMng::Log() {
  size_t free_n, made_n;
  {
    std::lock_guard<std::mutex> lock(obj_lock);
    free_n = q_obj.size();
    made_n = bg_obj.size();
  }
  QV_SFW_Global::LogMsg(false, std::to_string(class_id) + " --> " + std::to_string(free_n) + " : " +
                                   std::to_string(made_n));
}

size_t QV_SC_PoolObjMng::FreeCount() const {
  std::lock_guard<std::mutex> lock(obj_lock);
  return q_obj.size();
}

size_t QV_SC_PoolObjMng::MadeCount() const {
  std::lock_guard<std::mutex> lock(obj_lock);
  return bg_obj.size();
}

size_t QV_SC_PoolObjMng::ReturnedCount() const {
  std::lock_guard<std::mutex> lock(obj_lock);
  return q_returned.size();
}

// own_factory_ must be declared before factory_, since members are initialised in declaration
// order.
QV_SC_Pool::QV_SC_Pool(std::unique_ptr<QV_SC_ClassFactory> factory)
    : own_factory_(std::move(factory)), factory_(own_factory_.get()) {}

// The shared factory is not owned and must outlive the pool's use of it.
QV_SC_Pool::QV_SC_Pool(QV_SC_ClassFactory* shared_factory, bool deferred_returns)
    : factory_(shared_factory), deferred_returns_(deferred_returns) {}

QV_SC_PoolObjMng* QV_SC_Pool::FindOrMakeMng(int32_t class_id) {
  std::lock_guard<std::mutex> lock(mtx_);
  auto& slot = dic_PoolObjMng[class_id];
  if (!slot) {
    slot = std::make_unique<QV_SC_PoolObjMng>();
    // A game's own pool makes one object at a time: a host holds thousands of games, and ten made
    // ahead for every class a game touches would mostly never be used. What is handed out is the
    // same either way: the last object returned, else one never used.
    slot->Init(class_id, factory_, deferred_returns_ ? 1 : 10);
    slot->defer_return = deferred_returns_;
  }
  return slot.get();
}

QV_SC_PoolObjMng* QV_SC_Pool::FindMng(int32_t class_id) {
  std::lock_guard<std::mutex> lock(mtx_);
  auto it = dic_PoolObjMng.find(class_id);
  return it == dic_PoolObjMng.end() ? nullptr : it->second.get();
}

// mtx_ is already released when the manager's GetInst runs, so an OnStart may take further objects
// from this pool.
QV_SC_BaseObj* QV_SC_Pool::GetInst(int32_t class_id) { return FindOrMakeMng(class_id)->GetInst(); }

void QV_SC_Pool::ReAlign_Obj(int32_t class_id, const std::set<QV_SC_BaseObj*>& in_use) {
  if (QV_SC_PoolObjMng* m = FindMng(class_id)) m->ReAlign_Obj(in_use);
}

void QV_SC_Pool::ReAlign_All(const std::set<QV_SC_BaseObj*>& in_use) {
  std::lock_guard<std::mutex> lock(mtx_);
  for (auto& [id, m] : dic_PoolObjMng) m->ReAlign_Obj(in_use);
}

void QV_SC_Pool::ReAlign_All(uint32_t in_use_stamp) {
  std::lock_guard<std::mutex> lock(mtx_);
  for (auto& [id, m] : dic_PoolObjMng) m->ReAlign_Obj(in_use_stamp);
}

void QV_SC_Pool::Clear_Stamps() {
  std::lock_guard<std::mutex> lock(mtx_);
  for (auto& [id, m] : dic_PoolObjMng) m->Clear_Stamps();
}

void QV_SC_Pool::Flush_Returns() {
  std::lock_guard<std::mutex> lock(mtx_);
  for (auto& [id, m] : dic_PoolObjMng) m->Flush_Returns();
}

// Pointers are gathered first so that mtx_ isn't held while logging.
void QV_SC_Pool::Log() {
  std::vector<QV_SC_PoolObjMng*> all;
  {
    std::lock_guard<std::mutex> lock(mtx_);
    for (auto& [id, m] : dic_PoolObjMng) all.push_back(m.get());
  }
  for (auto* m : all) m->Log();
}
