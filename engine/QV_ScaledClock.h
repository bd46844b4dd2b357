#pragma once
// A clock that runs a whole number of thousandths faster than another, from the moment it was
// made: the host and the headless client use it to play a battle faster than real time.
#include <cstdint>

#include "engine/QV_Clock.h"

class QV_ScaledClock : public QV_Clock {
 public:
  // scale_milli 1000 is real time; values below 1 are taken as 1.
  explicit QV_ScaledClock(int64_t scale_milli, QV_Clock& base = QV_SystemClock::Instance())
      : base_(base), origin_(base.Ticks()), scale_milli_(scale_milli < 1 ? 1 : scale_milli) {}

  int64_t Ticks() const override {
    // Elapsed ticks times the scale, split so that neither part overflows for years of run.
    const int64_t e = base_.Ticks() - origin_;
    return origin_ + (e / 1000) * scale_milli_ + (e % 1000) * scale_milli_ / 1000;
  }
  QV_DateTime LocalNow() const override { return base_.LocalNow(); }
  const QV_Clock& Real() const override { return base_.Real(); }

 private:
  QV_Clock& base_;
  int64_t origin_;
  int64_t scale_milli_;
};
