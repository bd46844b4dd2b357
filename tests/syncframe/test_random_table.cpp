#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "syncframe/QV_SFWU_RandomBase.h"

namespace {

// The generator's own stream from a seed: what a stored table would have held.
std::vector<int32_t> Stream(int32_t seed, size_t n) {
  QV_SFWU_RandomGen g;
  g.Seed(seed);
  std::vector<int32_t> v;
  for (size_t i = 0; i < n; ++i) v.push_back(g.NextValue());
  return v;
}

// Draws that jump back (a rollback, a wrap) or read ahead (the digest) give the stored values.
TEST(RandomTable, EveryReadOrderGivesTheGeneratorsValues) {
  const std::vector<int32_t> s = Stream(41, 4000);
  QV_SFWU_RandomBase r;
  r.count_random = 2000;
  r.SetSeed(41);
  r.Generate();
  ASSERT_EQ(r.lt_val.size(), 2000u);
  const size_t order[] = {0, 1, 2, 1500, 3, 1999, 0, 7, 7, 1998};
  for (size_t i : order) {
    EXPECT_EQ(r.lt_val[i], s[i]) << i;  // a read ahead of the cursor or behind it
    r.cur_idx = static_cast<int32_t>(i);
    EXPECT_EQ(r.Next(), s[i]) << i;
  }
  // A second fill without reseeding continues the stream past the first table.
  r.Generate();
  r.cur_idx = 0;
  EXPECT_EQ(r.Next(), s[2000]);
  EXPECT_EQ(r.lt_val[1999], s[3999]);
  EXPECT_EQ(r.lt_val, std::vector<int32_t>(s.begin() + 2000, s.end()));
}

}  // namespace
