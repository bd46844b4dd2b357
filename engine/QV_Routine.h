#pragma once
// Timed routines: a component method written as a coroutine returning QV_Routine, which waits with
// `co_await QV_Wait::Seconds(2)` (scaled time), `QV_Wait::RealSeconds(s)` (unscaled time) or
// `QV_Wait::Frames(n)`, and resumes on a later frame after the frame updates.
//
//   QV_Routine CO_End() { co_await QV_Wait::Seconds(timer); Return_Obj(); }
//   StartRoutine(CO_End(), "CO_End");
//
// A routine runs at once up to its first wait. It belongs to the component that started it and
// ends when that component is destroyed or its object leaves the active hierarchy. Take routine
// parameters by value: the routine outlives the call that made it.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

struct QV_Wait {
  enum class Kind { Frames, Seconds, RealSeconds };
  Kind kind = Kind::Frames;
  double amount = 1;

  static QV_Wait NextFrame() { return {Kind::Frames, 1}; }
  // At least one frame.
  static QV_Wait Frames(int n) { return {Kind::Frames, n < 1 ? 1.0 : double(n)}; }
  static QV_Wait Seconds(double s) { return {Kind::Seconds, s}; }
  static QV_Wait RealSeconds(double s) { return {Kind::RealSeconds, s}; }
};

class QV_Routine {
 public:
  struct promise_type {
    QV_Wait wait;
    std::exception_ptr error;

    QV_Routine get_return_object() {
      return QV_Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    // Only the engine's waits can be awaited.
    auto await_transform(QV_Wait w) {
      struct Awaiter {
        promise_type* p;
        QV_Wait w;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<promise_type>) const noexcept { p->wait = w; }
        void await_resume() const noexcept {}
      };
      return Awaiter{this, w};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  QV_Routine() = default;
  QV_Routine(QV_Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  QV_Routine& operator=(QV_Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  QV_Routine(const QV_Routine&) = delete;
  QV_Routine& operator=(const QV_Routine&) = delete;
  ~QV_Routine() { Reset(); }

  explicit operator bool() const { return static_cast<bool>(h_); }
  // Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(h_, {}); }

 private:
  explicit QV_Routine(Handle h) : h_(h) {}
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// Names a running routine so that it can be stopped; 0 is none.
using QV_RoutineId = uint64_t;
