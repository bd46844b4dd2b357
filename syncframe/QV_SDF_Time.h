#pragma once
// The game instance's wall clock: milliseconds since the tick loop started. Used for pacing,
// start stamps and ping only; the simulation counts ticks.
#include <cstdint>

class QV_SDF_Time {
 public:
  int64_t start_cur = 0;  // ticks (100 ns) when started
  int64_t snap_time = 0;  // ticks when the last snapshot was saved

  virtual ~QV_SDF_Time() = default;
  virtual int64_t Ticks();
  virtual void StartCur();
  virtual int32_t ElapseMS();
  virtual double ElapseMS_db();

  void Save_Snap();
  // Moves the start earlier by the time since the snapshot, so the reading keeps growing.
  void RollBack_Snap();
};
