/*
 * Measures milliseconds since a stored start, taking the time from QV_Clock.
 */
#include "syncframe/QV_SDF_Time.h"

#include <limits>

#include "engine/QV_Clock.h"

int64_t QV_SDF_Time::Ticks() { return QV_Clock::Get().Ticks(); }

void QV_SDF_Time::StartCur() { start_cur = Ticks(); }

int32_t QV_SDF_Time::ElapseMS() {
  int64_t ms = (Ticks() - start_cur) / QV_Clock::TICKS_PER_MS;
  // Clamped because the 32-bit range is passed after about 24.8 days.
  if (ms > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (ms < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(ms);
}

double QV_SDF_Time::ElapseMS_db() {
  return static_cast<double>(Ticks() - start_cur) / static_cast<double>(QV_Clock::TICKS_PER_MS);
}

void QV_SDF_Time::Save_Snap() { snap_time = Ticks(); }

// Start 100, snapshot 150 and now 180 make the start 70.
void QV_SDF_Time::RollBack_Snap() { start_cur -= Ticks() - snap_time; }
