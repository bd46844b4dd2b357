#pragma once
// Named millisecond timers that call their owner by method name, saved and restored with the
// owner's snapshots; and a small locked queue of calls that a game instance runs one at a time.
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "syncframe/QV_OrderedMap.h"
#include "syncframe/QV_SC_BaseObj.h"
#include "syncframe/QV_SDF_CallFuncStr.h"
#include "syncframe/QV_SFWU_FloatBase.h"

// One timer.
class _QV_SFWU_TimerFunc_Inf {
 public:
  QV_SDF_CallFuncStr func;
  bool repeat = false;
  QV_SFWU_Float_ByInt time_set;  // period, seconds
  QV_SFWU_Float_ByInt time_cur;  // accumulated toward the next firing

  _QV_SFWU_TimerFunc_Inf() = default;
  _QV_SFWU_TimerFunc_Inf(const _QV_SFWU_TimerFunc_Inf&) = delete;
  _QV_SFWU_TimerFunc_Inf& operator=(const _QV_SFWU_TimerFunc_Inf&) = delete;

  void Set(QV_Callable* obj, const std::string& _func, int32_t ms, bool _repeat, QV_CallArg arg = {});
  // The pooled object the timer calls, or nullptr when it calls something that is not pooled.
  QV_SC_BaseObj* Pooled() const { return pooled_; }
  // Fires at most once; the surplus carries over. True when the timer is done (one-shot fired).
  bool Update(int32_t ms);
  // The call, repeat and both times; never the own snapshot.
  void Copy_Snap(const _QV_SFWU_TimerFunc_Inf& s);
  void Save_Snap();
  void RollBack_Snap();

 private:
  std::unique_ptr<_QV_SFWU_TimerFunc_Inf> snap;
  QV_SC_BaseObj* pooled_ = nullptr;
};

// Owns one timer of a set. Copies are deep, so a set and its snapshot never share a timer;
// assignment copies into the receiving timer when there is one, so a rollback onto the same
// layout makes no new timers.
class _QV_SFWU_TimerFunc_InfPtr {
 public:
  _QV_SFWU_TimerFunc_InfPtr() = default;
  explicit _QV_SFWU_TimerFunc_InfPtr(std::unique_ptr<_QV_SFWU_TimerFunc_Inf> p) : p_(std::move(p)) {}
  _QV_SFWU_TimerFunc_InfPtr(const _QV_SFWU_TimerFunc_InfPtr& o);
  _QV_SFWU_TimerFunc_InfPtr& operator=(const _QV_SFWU_TimerFunc_InfPtr& o);
  _QV_SFWU_TimerFunc_InfPtr(_QV_SFWU_TimerFunc_InfPtr&&) noexcept = default;
  _QV_SFWU_TimerFunc_InfPtr& operator=(_QV_SFWU_TimerFunc_InfPtr&&) noexcept = default;

  _QV_SFWU_TimerFunc_Inf* get() const { return p_.get(); }
  _QV_SFWU_TimerFunc_Inf* operator->() const { return p_.get(); }
  _QV_SFWU_TimerFunc_Inf& operator*() const { return *p_; }

 private:
  std::unique_ptr<_QV_SFWU_TimerFunc_Inf> p_;
};

class QV_SFWU_TimerFunc {
 public:
  // Keyed by the name of the method each timer calls; visited in place order.
  QV_OrderedMap<std::string, _QV_SFWU_TimerFunc_InfPtr> dic_TimerFunc_Inf;
  bool play = false;

  QV_SFWU_TimerFunc() = default;
  QV_SFWU_TimerFunc(const QV_SFWU_TimerFunc&) = delete;
  QV_SFWU_TimerFunc& operator=(const QV_SFWU_TimerFunc&) = delete;
  ~QV_SFWU_TimerFunc();

  // A live timer of that name is kept as it is (neither replaced nor restarted). start true
  // starts play; false leaves play as it was.
  void Add(QV_Callable* obj, const std::string& func, int32_t ms, bool repeat, bool start, QV_CallArg arg = {});
  // Advances every timer; timers added or removed by a callback do not change the running pass,
  // but a timer whose pooled object left play during the pass (a callback ended it) is skipped:
  // the rest of that life's work is over.
  void Update(int32_t ms);
  void Start_Play() { play = true; }
  void Stop_Play() { play = false; }
  // Removes every timer and forgets the freed places; play is unchanged.
  void Clear();
  _QV_SFWU_TimerFunc_Inf* Find(const std::string& name);

  void Save_Snap();
  // Nothing (and an error log) before the first Save_Snap.
  void RollBack_Snap();
  // Takes s's play flag and timers, deep-copied into s's exact layout (places and free places),
  // so inserts after a rollback land where they would have without one.
  void Copy_Snap(const QV_SFWU_TimerFunc& s);

 private:
  struct Pass {
    std::string name;
    _QV_SFWU_TimerFunc_Inf* timer = nullptr;
    bool done = false;
    int32_t local_id = -1;  // of the pooled object called, when the pass began
  };
  // Keeps timers that a callback cleared or overwrote alive until the running pass is over.
  void Retire();

  std::unique_ptr<QV_SFWU_TimerFunc> snap;
  int32_t update_depth = 0;
  std::vector<Pass> pass_buf;  // reused by the outermost pass
  std::vector<QV_OrderedMap<std::string, _QV_SFWU_TimerFunc_InfPtr>> retired;
};

// Calls run one at a time: Update starts the head entry, which stays current until
// Complete_Next. Add may come from any thread.
class QV_SFWU_QueueFunc {
 public:
  struct _QueueFunc {
    QV_SDF_CallFuncStr func;
  };

  std::mutex lock_obj;
  std::list<_QueueFunc> lt_QueueFunc;
  _QueueFunc* q_cur = nullptr;  // the running entry (the head), or none

  void Add(QV_Callable* obj, const std::string& func, QV_CallArg arg = {});
  // Starts the head entry unless one is running; the call runs outside the lock.
  void Update();
  // Ends the running entry and removes it; nothing when no entry is running.
  void Complete_Next();
  void Clear();
};
