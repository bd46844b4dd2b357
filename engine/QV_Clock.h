#pragma once
// Wall clock of the program: time in 100-ns units since the start of year 1, and the local
// date and time. Everything that reads time goes through the current clock, so tests can put
// a fake clock in its place.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

struct QV_DateTime {
  int Year = 1, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0, Millisecond = 0;

  // Calendar fields of a tick count (100 ns units since 0001-01-01 00:00).
  static QV_DateTime FromTicks(int64_t ticks);
  int64_t ToTicks() const;
  // "yyyy-MM-dd HH:mm:ss".
  std::string ToString() const;
};

class QV_Clock {
 public:
  static constexpr int64_t TICKS_PER_MS = 10'000;
  static constexpr int64_t TICKS_PER_SEC = 10'000'000;
  // Ticks at 1970-01-01 00:00 UTC.
  static constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000LL;

  virtual ~QV_Clock() = default;
  // Current UTC time in 100 ns units since the start of year 1.
  virtual int64_t Ticks() const = 0;
  // Current local date and time.
  virtual QV_DateTime LocalNow() const = 0;
  // The clock of real time under this one. A clock that paces a battle faster (QV_ScaledClock)
  // answers with the one it scales, so that what must be real, such as a game's random seed, is
  // real while the pacing keeps reading the scaled time. Any other clock is its own.
  virtual const QV_Clock& Real() const { return *this; }

  // The clock in use; the system clock unless a test installed another.
  static QV_Clock& Get();
  // Installs a clock (nullptr restores the system clock). The caller keeps it alive while installed.
  static void Set(QV_Clock* clock);
};

class QV_SystemClock : public QV_Clock {
 public:
  int64_t Ticks() const override;
  QV_DateTime LocalNow() const override;
  static QV_SystemClock& Instance();
};

// A clock that moves only when told to; local time is UTC plus a fixed offset.
class QV_FakeClock : public QV_Clock {
 public:
  explicit QV_FakeClock(int64_t start_ticks = UNIX_EPOCH_TICKS + 1'767'225'600LL * TICKS_PER_SEC)
      : ticks_(start_ticks) {}
  int64_t Ticks() const override { return ticks_.load(); }
  QV_DateTime LocalNow() const override;

  void Set_Ticks(int64_t t) { ticks_.store(t); }
  void Advance_Ticks(int64_t t) { ticks_.fetch_add(t); }
  void Advance_MS(int64_t ms) { ticks_.fetch_add(ms * TICKS_PER_MS); }
  void Set_LocalOffsetMinutes(int m) { offset_min_.store(m); }

 private:
  std::atomic<int64_t> ticks_;
  std::atomic<int> offset_min_{0};
};

// Installs a clock for the life of a scope.
class QV_ScopedClock {
 public:
  explicit QV_ScopedClock(QV_Clock& c) { QV_Clock::Set(&c); }
  ~QV_ScopedClock() { QV_Clock::Set(nullptr); }
  QV_ScopedClock(const QV_ScopedClock&) = delete;
  QV_ScopedClock& operator=(const QV_ScopedClock&) = delete;
};
