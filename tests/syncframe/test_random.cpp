/*
 * Pins the seeded random table to exact numbers, so a change in its arithmetic shows up as a
 * failure. A generator is driven in a fixed order: SetSeed, then Generate to fill lt_val, then
 * draws that walk cur_idx along it and wrap at the end. Ranges and percents are checked as
 * remainders of those draws, and a snapshot as the cursor alone. The log test swaps the static
 * QV_SFW_Global pointer, which a scope object puts back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "syncframe/QV_SFWU_RandomBase.h"
#include "syncframe/QV_SFW_Global.h"

namespace {

std::vector<int32_t> Table(int32_t seed) {
  QV_SFWU_RandomBase r;
  r.SetSeed(seed);
  r.Generate();
  return r.lt_val;
}

TEST(Random, FirstValuesOfKnownSeeds) {
  struct Case {
    int32_t seed;
    int32_t first[3];
  } cases[] = {
      {0, {1559595546, 1755192844, 1649316166}},
      {1, {534011718, 237820880, 1002897798}},
  };
  for (const Case& c : cases) {
    QV_SFWU_RandomBase r;
    r.SetSeed(c.seed);
    r.Generate();
    ASSERT_EQ(r.lt_val.size(), 2000u);
    for (int32_t v : c.first) EXPECT_EQ(r.Next(), v) << "seed " << c.seed;
  }

  QV_SFWU_RandomBase r;
  r.SetSeed(0);
  r.Generate();
  // Remainders of the draws above: 1559595546 % 10000 = 5546, then 1755192844 % 10000 = 2844; the
  // third draw, 1649316166, leaves 6166 for the percent.
  EXPECT_EQ(r.Range(0, 10000), 5546);
  EXPECT_EQ(r.Range(0, 10000), 2844);
  EXPECT_EQ(r.Range_Percent().GetSrcVal(), 616);  // draw 6166 -> 0.616
}

TEST(Random, SeedsAreReproducibleAndTheSignIsDropped) {
  EXPECT_EQ(Table(12345), Table(12345));
  EXPECT_EQ(Table(-12345), Table(12345));
  EXPECT_NE(Table(12345), Table(12346));
  // The smallest int has no positive counterpart; it seeds like the largest.
  EXPECT_EQ(Table(std::numeric_limits<int32_t>::min()), Table(std::numeric_limits<int32_t>::max()));
  // The edge seed is where a sign slip would surface, so the whole table is checked to lie in 0 to
  // INT_MAX - 1.
  for (int32_t v : Table(std::numeric_limits<int32_t>::min())) {
    ASSERT_GE(v, 0);
    ASSERT_LT(v, std::numeric_limits<int32_t>::max());
  }
}

TEST(Random, TableIsReusedCyclicallyAndReseedingRewinds) {
  QV_SFWU_RandomBase r;
  r.SetSeed(7);
  r.Generate();
  const std::vector<int32_t> table = r.lt_val;
  for (size_t i = 0; i < table.size(); ++i) ASSERT_EQ(r.Next(), table[i]) << i;
  EXPECT_EQ(r.Next(), table[0]);  // the 2001st draw
  EXPECT_EQ(r.Next(), table[1]);

  // SetSeed rewinds but keeps the table; only Generate refills it.
  r.SetSeed(8);
  EXPECT_EQ(r.cur_idx, 0);
  EXPECT_EQ(r.lt_val, table);
  r.Generate();
  EXPECT_EQ(r.lt_val, Table(8));
}

TEST(Random, SnapshotRestoresOnlyThePosition) {
  QV_SFWU_RandomBase r;
  EXPECT_TRUE(r.GetActive());
  r.SetSeed(99);
  r.Generate();
  // One draw before saving puts the cursor at 1, so a rollback that merely reset it to 0 would
  // fail.
  r.Next();
  ASSERT_TRUE(r.Save_Snap());
  std::vector<int32_t> drawn;
  for (int i = 0; i < 5; ++i) drawn.push_back(r.Next());
  ASSERT_TRUE(r.RollBack_Snap());
  EXPECT_EQ(r.cur_idx, 1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(r.Next(), drawn[static_cast<size_t>(i)]);

  // The snapshot object carries the cursor, not a copy of the table.
  auto* snap = static_cast<QV_SFWU_RandomBase*>(r.snap.get());
  EXPECT_EQ(snap->cur_idx, 1);
  EXPECT_TRUE(snap->lt_val.empty());
}

TEST(Random, RangesStayInsideAndConsumeOneDraw) {
  QV_SFWU_RandomBase r;
  r.SetSeed(2024);
  r.Generate();
  // Index 0 stays unused, since the lower bound is 1 and the upper bound 13 is excluded.
  bool seen[13] = {};
  for (int i = 0; i < 2000; ++i) {
    const int32_t v = r.Range(1, 13);
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 13);
    seen[v] = true;
  }
  for (int v = 1; v < 13; ++v) EXPECT_TRUE(seen[v]) << v;

  int32_t max_percent = 0;
  for (int i = 0; i < 2000; ++i) {
    const int64_t p = r.Range_Percent().GetSrcVal();
    ASSERT_GE(p, 0);
    ASSERT_LE(p, 999);
    max_percent = std::max<int32_t>(max_percent, static_cast<int32_t>(p));
  }
  EXPECT_GT(max_percent, 990);

  // An empty range gives min and still takes its draw.
  const int32_t before = r.cur_idx % r.count_random;  // the cursor wraps before drawing
  // 4000 draws leave the cursor at 2000, so before is 0 and this draw ends at 1.
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.cur_idx, before + 1);
  // Negative minimum; a span past the int32 range wraps instead of trapping.
  const int32_t neg = r.Range(-10, -5);
  EXPECT_GE(neg, -10);
  EXPECT_LT(neg, -5);
  const int32_t wide = r.Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(wide, std::numeric_limits<int32_t>::min());  // span -1: remainder 0
}

struct LogCapture : QV_SFW_Global {
  std::vector<std::pair<bool, std::string>> lines;
  void OnLogMsg(bool error, const std::string& str, int32_t code) override {
    (void)code;
    lines.emplace_back(error, str);
  }
};

// Routes the engine log to a capture for one test and puts the previous global back.
class ScopedLogCapture {
 public:
  ScopedLogCapture() : prev_(QV_SFW_Global::g) { QV_SFW_Global::g = &capture_; }
  // Runs even when an ASSERT leaves the test early, so no later test logs into a destroyed capture
  // or inherits DEBUG_LOG.
  ~ScopedLogCapture() {
    QV_SFW_Global::g = prev_;
    QV_SFW_Global::DEBUG_LOG = false;
  }
  std::vector<std::pair<bool, std::string>>& lines() { return capture_.lines; }

 private:
  QV_SFW_Global* prev_;
  LogCapture capture_;
};

TEST(Random, DebugLogAndEmptyTable) {
  ScopedLogCapture log;
  QV_SFWU_RandomBase r;
  // An empty table yields 0 and one error line rather than an out-of-range read.
  EXPECT_EQ(r.Next(), 0);  // never generated
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.lines()[0].first);

  log.lines().clear();
  QV_SFW_Global::DEBUG_LOG = true;
  r.SetSeed(0);
  r.Generate();
  r.Range(0, 10000);
  r.Save_Snap();
  QV_SFW_Global::DEBUG_LOG = false;
  // One line per step in call order: the seed, the raw draw inside Range, Range's result with its
  // bounds, then two for the snapshot; Generate adds none.
  const std::vector<std::pair<bool, std::string>> expected = {
      {false, "랜덤 시드!!!---->>>> 0"},
      {false, "랜덤 발생 Next-------->>>> 1559595546"},
      {false, "랜덤 발생 최종-------->>>> 5546 : 0 : 10000"},
      {false, "랜덤 스냅샷 a : 0"},
      {false, "랜덤 스냅샷 b : 1"},
  };
  EXPECT_EQ(log.lines(), expected);
}

}  // namespace
