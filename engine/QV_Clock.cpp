/*
 * Converts tick counts to calendar fields and back, and supplies the program's current clock.
 * FromTicks and ToTicks meet in a day number, which CivilFromDays and DaysFromCivil turn into a
 * date and back. Get reads the pointer that Set stores and falls back to the system clock when it
 * is null.
 */
#include "engine/QV_Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {
std::atomic<QV_Clock*> g_clock{nullptr};

// Days from 0001-01-01 for a proleptic Gregorian date, and back (Howard Hinnant's algorithms,
// shifted from the 1970 epoch).
constexpr int64_t kDaysTo1970 = 719162;

// Years are counted from March, so the leap day falls at the end and January and February belong
// to the year before. 1970-01-01 becomes y 1969, era 4, yoe 369, doy 306 and doe 135080, and 4 *
// 146097 + 135080 - 719468 = 0.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;  // days since 1970-01-01
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  // Subtracting 146096 first makes the division round down for negative days, so doe stays within
  // 0..146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}
}  // namespace

QV_DateTime QV_DateTime::FromTicks(int64_t ticks) {
  // Negative counts become 0001-01-01 00:00.
  if (ticks < 0) ticks = 0;
  QV_DateTime dt;
  int64_t days = ticks / (QV_Clock::TICKS_PER_SEC * 86400);
  int64_t rest = ticks % (QV_Clock::TICKS_PER_SEC * 86400);
  CivilFromDays(days - kDaysTo1970, dt.Year, dt.Month, dt.Day);
  // Ticks below a millisecond are dropped here, so a trip through ToTicks gives the count rounded
  // down to the millisecond.
  int64_t ms = rest / QV_Clock::TICKS_PER_MS;
  dt.Hour = static_cast<int>(ms / 3'600'000);
  dt.Minute = static_cast<int>(ms / 60'000 % 60);
  dt.Second = static_cast<int>(ms / 1000 % 60);
  dt.Millisecond = static_cast<int>(ms % 1000);
  return dt;
}

int64_t QV_DateTime::ToTicks() const {
  int64_t days = DaysFromCivil(Year, static_cast<unsigned>(Month), static_cast<unsigned>(Day)) + kDaysTo1970;
  // Fields are not range-checked: hour 24 simply carries into the next day.
  int64_t ms = ((static_cast<int64_t>(Hour) * 60 + Minute) * 60 + Second) * 1000 + Millisecond;
  return days * 86400 * QV_Clock::TICKS_PER_SEC + ms * QV_Clock::TICKS_PER_MS;
}

std::string QV_DateTime::ToString() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", Year, Month, Day, Hour, Minute, Second);
  return buf;
}

QV_Clock& QV_Clock::Get() {
  QV_Clock* c = g_clock.load();
  return c ? *c : QV_SystemClock::Instance();
}

void QV_Clock::Set(QV_Clock* clock) { g_clock.store(clock); }

QV_SystemClock& QV_SystemClock::Instance() {
  static QV_SystemClock c;
  return c;
}

int64_t QV_SystemClock::Ticks() const {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  // Nanoseconds / 100 gives ticks.
  return UNIX_EPOCH_TICKS + std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
}

QV_DateTime QV_SystemClock::LocalNow() const {
  // The clock is read once, so the seconds and the milliseconds below come from the same instant.
  int64_t t = Ticks();
  std::time_t secs = static_cast<std::time_t>((t - UNIX_EPOCH_TICKS) / TICKS_PER_SEC);
  std::tm tmv{};
  // Applies the local time zone and writes into the caller's own buffer, not a shared one.
  localtime_r(&secs, &tmv);
  QV_DateTime dt;
  dt.Year = tmv.tm_year + 1900;
  dt.Month = tmv.tm_mon + 1;
  dt.Day = tmv.tm_mday;
  dt.Hour = tmv.tm_hour;
  dt.Minute = tmv.tm_min;
  dt.Second = tmv.tm_sec;
  dt.Millisecond = static_cast<int>((t - UNIX_EPOCH_TICKS) / TICKS_PER_MS % 1000);
  return dt;
}

QV_DateTime QV_FakeClock::LocalNow() const {
  // The offset is turned from minutes into ticks: 90 minutes adds 54,000,000,000.
  return QV_DateTime::FromTicks(Ticks() + static_cast<int64_t>(offset_min_.load()) * 60 * TICKS_PER_SEC);
}
