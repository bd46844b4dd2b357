/*
 * Keeps the host's games ticking on background workers and takes them out once they end. Add_Inst
 * hands a game to one ticking worker in turn and also to the pre-work worker, so a game can have
 * two holders. Each pass copies the worker's list, steps the games in it and removes those with
 * endInstReturn set, whether the game ended by itself or a step failed. The holders share
 * mng_cleared and mng_holders, so that the game is cleared once and returned after the last of
 * them lets go.
 */
#include "syncframe/QV_SFW_InstMng.h"

#include <chrono>
#include <exception>
#include <typeinfo>

#include "engine/QV_Clock.h"
#include "syncframe/QV_SFW_Global.h"
#include "syncframe/QV_SFW_Inst.h"
#include "syncframe/QV_SN_LogText.h"

using G = QV_SFW_Global;

// --- periodic timer ---

QV_SFW_PeriodicTimer::QV_SFW_PeriodicTimer(std::function<void()> fn, int32_t due_ms, int32_t period_ms)
    : fn_(std::move(fn)) {
  const auto period = std::chrono::milliseconds(period_ms > 0 ? period_ms : 1);
  const auto due = std::chrono::milliseconds(due_ms > 0 ? due_ms : 0);
  thread_ = std::thread([this, period, due] {
    auto next = std::chrono::steady_clock::now() + due;
    std::unique_lock<std::mutex> lk(mtx_);
    while (!stop_) {
      if (cv_.wait_until(lk, next, [this] { return stop_; })) break;
      // The callback runs unlocked, so that Stop can raise its flag during a long pass, even when
      // the callback itself calls it.
      lk.unlock();
      fn_();
      lk.lock();
      // The period is added to the planned time, not to the end of the pass, so passes do not
      // drift. With a period of 10 ms and a pass due at 100, a 4 ms pass is followed at 110; a 35
      // ms pass is followed at 135, and the missed ones are skipped.
      next += period;
      const auto now = std::chrono::steady_clock::now();
      if (next < now) next = now;  // a late pass is followed at once, not by a burst
    }
  });
}

QV_SFW_PeriodicTimer::~QV_SFW_PeriodicTimer() { Stop(); }

void QV_SFW_PeriodicTimer::Stop() {
  {
    std::lock_guard<std::mutex> lk(mtx_);
    stop_ = true;
  }
  cv_.notify_all();
  // A thread cannot join itself, so a stop from within the callback only raises the flag.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

// --- worker ---

namespace {

void LogFailure(QV_SFW_Inst* inst, const char* where, const char* type, const char* what) {
  std::string id = inst && inst->qv_SN_Data_InstInit ? inst->qv_SN_Data_InstInit->GamePlayGUID : std::string();
  G::LogMsg(true, std::string(where) + " : " + QV_SN_EscapeText(id));
  G::LogMsg(true, type);
  G::LogMsg(true, what);
}

// Runs one step of one instance; a failure is logged and ends that instance only.
template <class Fn>
void Guarded(QV_SFW_Inst* inst, const char* where, Fn&& fn) {
  // An exception that left the thread's function would terminate the whole process, with every
  // other game in it.
  try {
    fn();
  } catch (const std::exception& e) {
    LogFailure(inst, where, typeid(e).name(), e.what());
    inst->endInstReturn = true;
  } catch (...) {
    LogFailure(inst, where, "unknown", "unknown failure");
    inst->endInstReturn = true;
  }
}

}  // namespace

QV_SFW_InstMng::_QV_SFW_InstMng_Thread::~_QV_SFW_InstMng_Thread() { Stop(); }

std::string QV_SFW_InstMng::_QV_SFW_InstMng_Thread::GameID(QV_SFW_Inst* inst) {
  return inst && inst->qv_SN_Data_InstInit ? inst->qv_SN_Data_InstInit->GamePlayGUID : std::string();
}

// Without a set value a worker looks ten times per tick, every 5 ms for 50 ms ticks. A look runs
// at most one tick per game, so the spare looks are what lets a late game catch up.
int32_t QV_SFW_InstMng::Tick_Timer_MS() { return TICK_TIMER_MS > 0 ? TICK_TIMER_MS : G::ONE_TICK_MS / 10; }

void QV_SFW_InstMng::_QV_SFW_InstMng_Thread::CreateThread(int32_t dueTime) {
  // On the timer each game decides from its own elapsed time whether a tick is due. The plain
  // thread ticks each game once per pass and takes its pace from the pause in Working; dueTime has
  // no effect there.
  if (G::THREAD_TYPE_TIMER == 1) {
    timer = std::make_unique<QV_SFW_PeriodicTimer>([this] { Working_TimerProc(); }, dueTime, Tick_Timer_MS());
  } else {
    thread = std::thread([this] { Working(); });
  }
}

void QV_SFW_InstMng::_QV_SFW_InstMng_Thread::CreateThread_PreWork(int32_t dueTime) {
  timer = std::make_unique<QV_SFW_PeriodicTimer>([this] { Working_TimerProc_PreWork(); }, dueTime, G::ONE_TICK_MS);
}

bool QV_SFW_InstMng::_QV_SFW_InstMng_Thread::Add_Inst(QV_SFW_Inst* inst) {
  if (!inst) return false;
  const std::string id = GameID(inst);
  G::LogMsg(false, "Game Instance Add : " + QV_SN_EscapeText(id));
  std::lock_guard<std::mutex> lock(mtx_);
  // When the id is already listed, the first game stays and false is returned, which tells the
  // caller to take back its hold.
  return dic_inst.emplace(id, inst).second;
}

QV_SFW_Inst* QV_SFW_InstMng::_QV_SFW_InstMng_Thread::Find_Inst(const std::string& GamePlayGUID) const {
  std::lock_guard<std::mutex> lock(mtx_);
  auto it = dic_inst.find(GamePlayGUID);
  // An ended game waits here only for its worker to remove it: it is no longer that game.
  return it == dic_inst.end() || it->second->Get_EndInstReturn() ? nullptr : it->second;
}

std::vector<QV_SFW_Inst*> QV_SFW_InstMng::_QV_SFW_InstMng_Thread::ListInst() const {
  std::lock_guard<std::mutex> lock(mtx_);
  std::vector<QV_SFW_Inst*> out;
  out.reserve(dic_inst.size());
  for (const auto& [id, inst] : dic_inst) out.push_back(inst);
  return out;
}

size_t QV_SFW_InstMng::_QV_SFW_InstMng_Thread::Count() const {
  std::lock_guard<std::mutex> lock(mtx_);
  return dic_inst.size();
}

// pass_ and ended_ are reused by every pass, so the caller must hold run_mtx_. Copying the
// pointers frees mtx_ before the games are stepped; a game added meanwhile joins at the next pass.
void QV_SFW_InstMng::_QV_SFW_InstMng_Thread::Snapshot_Pass() {
  ended_.clear();
  std::lock_guard<std::mutex> lock(mtx_);
  pass_.clear();
  for (const auto& [id, inst] : dic_inst) pass_.push_back(inst);
}

void QV_SFW_InstMng::_QV_SFW_InstMng_Thread::Working_TimerProc() {
  std::lock_guard<std::mutex> run(run_mtx_);
  Snapshot_Pass();
  for (QV_SFW_Inst* inst : pass_) {
    if (!inst->endInstReturn)
      Guarded(inst, "CheckElapse_OnFrameMove_Server", [inst] { inst->CheckElapse_OnFrameMove_Server(); });
    if (inst->endInstReturn) ended_.push_back(inst);
  }
  Remove_Ended();
}

int64_t QV_SFW_InstMng::_QV_SFW_InstMng_Thread::Working_Pass() {
  std::lock_guard<std::mutex> run(run_mtx_);
  const int64_t start = QV_Clock::Get().Ticks();
  Snapshot_Pass();
  for (QV_SFW_Inst* inst : pass_) {
    // A failing game is ended here too; left running it would fail again on every pass.
    if (!inst->endInstReturn) Guarded(inst, "OnFrameMove_Server", [inst] { inst->OnFrameMove_Server(); });
    if (inst->endInstReturn) ended_.push_back(inst);
  }
  Remove_Ended();
  return (QV_Clock::Get().Ticks() - start) / QV_Clock::TICKS_PER_MS;
}

void QV_SFW_InstMng::_QV_SFW_InstMng_Thread::Working() {
  std::mutex sleep_mtx;
  std::condition_variable never;
  while (!stop_) {
    const int64_t e = Working_Pass();
    int64_t pause = 1;
    if (e < G::ONE_TICK_MS) {
      // With 50 ms ticks, a pass of 12 ms is followed by a pause of 38; one of 50 or more is
      // reported instead and pauses for 1 ms.
      pause = G::ONE_TICK_MS - e;
    } else if (G::qv_SFMC_SysNotice) {
      G::qv_SFMC_SysNotice->OnDelayServer_FrameTick();
    }
    std::unique_lock<std::mutex> lk(sleep_mtx);
    never.wait_for(lk, std::chrono::milliseconds(pause), [this] { return stop_.load(); });
  }
}

void QV_SFW_InstMng::_QV_SFW_InstMng_Thread::Working_TimerProc_PreWork() {
  std::lock_guard<std::mutex> run(run_mtx_);
  Snapshot_Pass();
  for (QV_SFW_Inst* inst : pass_) {
    if (!inst->endInstReturn) Guarded(inst, "PreQueueWork_Server", [inst] { inst->PreQueueWork_Server(); });
    if (inst->endInstReturn) ended_.push_back(inst);
  }
  Remove_Ended();
}

void QV_SFW_InstMng::_QV_SFW_InstMng_Thread::Remove_Ended() {
  // Only what this pass saw ended: a game ended later is removed at the next pass, and no pass
  // walks the whole list a second time.
  for (QV_SFW_Inst* seen : ended_) {
    const std::string id = GameID(seen);
    QV_SFW_Inst* inst = nullptr;
    {
      std::lock_guard<std::mutex> lock(mtx_);
      auto it = dic_inst.find(id);
      // The pointer is compared as well, so that another game listed under the same id is not
      // removed in its place.
      if (it != dic_inst.end() && it->second == seen) {
        inst = it->second;
        dic_inst.erase(it);
      }
    }
    if (!inst) {
      G::LogMsg(false, "Warning!!!  Game Instance Remove : " + QV_SN_EscapeText(id));
      continue;
    }
    G::LogMsg(false, "Game Instance Remove : " + QV_SN_EscapeText(id));
    // Cleared by whichever holder lets go first; returned by the last, so the pool never hands
    // it out while the other worker still holds it.
    if (!inst->mng_cleared.exchange(true)) inst->Clear_All();
    // fetch_sub gives the count from before the subtraction: of two holders the first reads 2 and
    // leaves the game alone, the second reads 1 and returns it.
    if (inst->mng_holders.fetch_sub(1) <= 1) inst->EndReturn();
  }
}

void QV_SFW_InstMng::_QV_SFW_InstMng_Thread::Stop() {
  stop_ = true;
  if (timer) timer->Stop();
  if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) thread.join();
}

// --- manager ---

QV_SFW_InstMng::~QV_SFW_InstMng() { Stop(); }

void QV_SFW_InstMng::CreateThread() {
  Make_Workers();
  Start_Workers();
}

void QV_SFW_InstMng::Make_Workers() {
  // Destroying earlier workers stops them and joins their threads.
  lt_QV_SFW_InstMng_Thread.clear();
  for (int32_t i = 0; i < G::THREAD_COUNT; ++i)
    lt_QV_SFW_InstMng_Thread.push_back(std::make_unique<_QV_SFW_InstMng_Thread>());
  instMng_Thread_PreWork = std::make_unique<_QV_SFW_InstMng_Thread>();
}

void QV_SFW_InstMng::Start_Workers() {
  // Spreads the workers' first passes over one tick: four workers and 50 ms ticks give a step of
  // 12, so they start at 1, 13, 25 and 37 ms.
  const int32_t step = G::THREAD_COUNT > 0 ? G::ONE_TICK_MS / G::THREAD_COUNT : 0;
  for (size_t i = 0; i < lt_QV_SFW_InstMng_Thread.size(); ++i)
    lt_QV_SFW_InstMng_Thread[i]->CreateThread(1 + static_cast<int32_t>(i) * step);
  if (instMng_Thread_PreWork) instMng_Thread_PreWork->CreateThread_PreWork(50);
}

void QV_SFW_InstMng::Stop() {
  for (auto& w : lt_QV_SFW_InstMng_Thread) w->Stop();
  if (instMng_Thread_PreWork) instMng_Thread_PreWork->Stop();
}

// The pre-work worker is not searched, since Add_Inst gives it the same games as the ticking
// workers.
QV_SFW_Inst* QV_SFW_InstMng::Find_Inst(const std::string& GamePlayGUID) const {
  for (const auto& w : lt_QV_SFW_InstMng_Thread)
    if (QV_SFW_Inst* inst = w->Find_Inst(GamePlayGUID)) return inst;
  return nullptr;
}

void QV_SFW_InstMng::Add_Inst(QV_SFW_Inst* inst) {
  if (!inst) return;
  if (!lt_QV_SFW_InstMng_Thread.empty()) {
    // Games go round the workers: with three of them the index runs 0, 1, 2 and then returns to 0.
    if (recent_thread_idx < 0 || recent_thread_idx >= static_cast<int32_t>(lt_QV_SFW_InstMng_Thread.size()))
      recent_thread_idx = 0;
    ++inst->mng_holders;  // counted before a worker can see it
    if (!lt_QV_SFW_InstMng_Thread[static_cast<size_t>(recent_thread_idx)]->Add_Inst(inst)) --inst->mng_holders;
    ++recent_thread_idx;
  }
  if (instMng_Thread_PreWork) {
    ++inst->mng_holders;
    if (!instMng_Thread_PreWork->Add_Inst(inst)) --inst->mng_holders;
  }
}
