// The engine's unseeded random: integer ranges exclude their maximum, float ranges include both ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

#include "engine/QV_Random.h"

TEST(EngineRandom, IntegerRangeExcludesItsMaximum) {
  std::set<int32_t> seen;
  // With three possible values, 400 draws leave practically no chance of missing one.
  for (int i = 0; i < 400; ++i) seen.insert(QV_Random::Range(3, 6));
  EXPECT_EQ(seen, (std::set<int32_t>{3, 4, 5}));
  // An empty or reversed range yields its first argument instead of failing.
  EXPECT_EQ(QV_Random::Range(5, 5), 5);
  EXPECT_EQ(QV_Random::Range(5, 2), 5);
  const int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  // The width of this range, 2^32 - 1, does not fit in int32_t, so a plain signed subtraction
  // would overflow.
  for (int i = 0; i < 100; ++i) EXPECT_LT(QV_Random::Range(lo, hi), hi);
}

TEST(EngineRandom, FloatRangeStaysInsideAndSeedRepeats) {
  for (int i = 0; i < 400; ++i) {
    const float f = QV_Random::Range(-1.0f, 2.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 2.0f);
  }
  EXPECT_EQ(QV_Random::Range(1.5f, 1.5f), 1.5f);
  QV_Random::InitState(7);
  const int32_t a = QV_Random::Range(0, 1000000);
  QV_Random::InitState(7);
  EXPECT_EQ(QV_Random::Range(0, 1000000), a);
}
