/*
 * Draws the weighted index that GetRandom uses.
 */
#include "toolkit/QV_Containers.h"

#include <limits>

#include "engine/QV_Random.h"

int Random_RangeStepList::PickIndex(const std::vector<int64_t>& sums) {
  if (sums.empty()) return 0;
  constexpr int64_t kTop = std::numeric_limits<int32_t>::max();
  const int64_t total = sums.back();
  const int64_t r = QV_Random::Range(0, static_cast<int32_t>(total > kTop ? kTop : (total < 0 ? 0 : total)));
  int64_t p = 0;
  // Weights 2, 0, 3 give sums 2, 2, 5: r of 0 or 1 picks index 0, and 2 to 4 picks index 2.
  for (size_t i = 0; i < sums.size(); ++i) {
    if (sums[i] != p && r < sums[i]) return static_cast<int>(i);
    p = sums[i];
  }
  return 0;
}
