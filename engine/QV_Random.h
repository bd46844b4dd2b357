#pragma once
// The engine's shared unseeded random source, for code outside the battle (the battle draws only
// from its instance's seeded source). Integer ranges exclude their maximum; float ranges include
// both ends. One generator serves the whole process, so draws of all users interleave.
#include <cstdint>

class QV_Random {
 public:
  // [min, max); min when the range is empty.
  static int32_t Range(int32_t min, int32_t max);
  // [min, max]; min when max is not above min.
  static float Range(float min, float max);
  // Re-seeds the shared generator (tests that want a repeatable sequence).
  static void InitState(uint32_t seed);
};
