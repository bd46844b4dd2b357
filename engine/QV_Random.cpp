/*
 * Draws integers and floats from one Mersenne Twister built on first use; one mutex guards each
 * draw and re-seed, so threads don't touch its state at the same time.
 */
#include "engine/QV_Random.h"

#include <mutex>
#include <random>

namespace {
std::mutex& Mtx() {
  static std::mutex m;
  return m;
}
std::mt19937& Gen() {
  static std::mt19937 g{std::random_device{}()};
  return g;
}
}  // namespace

int32_t QV_Random::Range(int32_t min, int32_t max) {
  if (max <= min) return min;
  // The span of two int32 values needs 64 bits.
  const int64_t span = static_cast<int64_t>(max) - static_cast<int64_t>(min);
  // This distribution includes both ends, so span - 1 keeps max out: Range(2, 5) has span 3, draws
  // 0..2 and returns 2..4.
  std::uniform_int_distribution<int64_t> d(0, span - 1);
  std::lock_guard<std::mutex> lock(Mtx());
  return static_cast<int32_t>(static_cast<int64_t>(min) + d(Gen()));
}

float QV_Random::Range(float min, float max) {
  // Negated so that a NaN bound returns min too.
  if (!(max > min)) return min;
  // k / 2^24 for k in [0, 2^24]: both ends can come out.
  constexpr int32_t kSteps = 1 << 24;
  std::uniform_int_distribution<int32_t> d(0, kSteps);
  int32_t k;
  {
    std::lock_guard<std::mutex> lock(Mtx());
    k = d(Gen());
  }
  if (k == kSteps) return max;
  const float v = min + (max - min) * (static_cast<float>(k) / static_cast<float>(kSteps));
  return v > max ? max : v;
}

void QV_Random::InitState(uint32_t seed) {
  std::lock_guard<std::mutex> lock(Mtx());
  Gen().seed(seed);
}
