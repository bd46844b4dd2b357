#pragma once
// The host's instance manager: game instances spread over THREAD_COUNT tick workers whose timers
// fire at staggered moments of each tick period, plus one pre-work worker that runs every
// instance's queued step functions. Workers isolate the failures of one instance from the others
// and remove, clear and return the instances that have ended.
//
// A worker's pass takes no lock that another worker's games wait on: each worker has its own
// list, each game its own lock, and a pass reads its list once, into storage of its own.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QV_SFW_Inst;

// Calls a function first after due_ms, then every period_ms, on its own thread; a call never
// overlaps the previous one. Stops (and joins) on Stop or destruction.
class QV_SFW_PeriodicTimer {
 public:
  QV_SFW_PeriodicTimer(std::function<void()> fn, int32_t due_ms, int32_t period_ms);
  ~QV_SFW_PeriodicTimer();
  QV_SFW_PeriodicTimer(const QV_SFW_PeriodicTimer&) = delete;
  QV_SFW_PeriodicTimer& operator=(const QV_SFW_PeriodicTimer&) = delete;
  void Stop();

 private:
  std::function<void()> fn_;
  std::mutex mtx_;
  std::condition_variable cv_;
  bool stop_ = false;
  std::thread thread_;
};

class QV_SFW_InstMng {
 public:
  class _QV_SFW_InstMng_Thread {
   public:
    std::thread thread;                            // thread mode
    std::unique_ptr<QV_SFW_PeriodicTimer> timer;   // timer mode and pre-work

    ~_QV_SFW_InstMng_Thread();

    void CreateThread(int32_t dueTime);
    void CreateThread_PreWork(int32_t dueTime);
    // False when an instance of that game id is held already (the first is kept).
    bool Add_Inst(QV_SFW_Inst* inst);
    // Never an ended instance.
    QV_SFW_Inst* Find_Inst(const std::string& GamePlayGUID) const;
    std::vector<QV_SFW_Inst*> ListInst() const;
    size_t Count() const;

    // Timer mode: at most one due tick for each instance; a failing instance is ended.
    void Working_TimerProc();
    // Thread mode: one pass of one tick per instance; returns the pass's whole milliseconds.
    int64_t Working_Pass();
    // Thread mode: passes every ONE_TICK_MS until Stop.
    void Working();
    // Pre-work: every instance's queued step functions; a failing instance is ended.
    void Working_TimerProc_PreWork();
    void Stop();

   private:
    // Removes the ended instances of the pass from this worker. The first holder to let go of an
    // instance clears it; the last one returns it to its pool.
    void Remove_Ended();
    // The pass's instances into pass_ (under run_mtx_).
    void Snapshot_Pass();
    static std::string GameID(QV_SFW_Inst* inst);

    mutable std::mutex mtx_;
    std::map<std::string, QV_SFW_Inst*> dic_inst;  // game id -> instance
    std::mutex run_mtx_;                           // one pass at a time
    std::atomic<bool> stop_{false};
    // Reused by the passes, under run_mtx_: the instances and those found ended.
    std::vector<QV_SFW_Inst*> pass_;
    std::vector<QV_SFW_Inst*> ended_;
  };

  // Period of the tick workers' timers in ms; 0 or less: ONE_TICK_MS / 10. A due tick waits for
  // its worker's next firing, so the period bounds how late a tick starts; a pass that finds
  // nothing due costs a look at each of the worker's games.
  static inline int32_t TICK_TIMER_MS = 0;
  static int32_t Tick_Timer_MS();

  int32_t recent_thread_idx = 0;
  std::vector<std::unique_ptr<_QV_SFW_InstMng_Thread>> lt_QV_SFW_InstMng_Thread;
  std::unique_ptr<_QV_SFW_InstMng_Thread> instMng_Thread_PreWork;

  ~QV_SFW_InstMng();

  // Makes the workers and starts their timers (or threads).
  void CreateThread();
  // The two halves of CreateThread; tests make the workers and drive them by hand.
  void Make_Workers();
  void Start_Workers();
  void Stop();

  // The game of that id still being played; nullptr for an unknown or ended one.
  QV_SFW_Inst* Find_Inst(const std::string& GamePlayGUID) const;
  void Add_Inst(QV_SFW_Inst* inst);
};
