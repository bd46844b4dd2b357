// Ordered map and set: iteration order after add/remove sequences, and copies keeping places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "syncframe/QV_OrderedMap.h"

namespace {

// Ops: "+k" adds k, "-k" removes k, "C" clears.
template <class Container, class AddFn>
void Apply(Container& c, const std::vector<std::string>& ops, AddFn add) {
  // Anything that is neither "C" nor "+k" is taken as a removal, and the key is the whole rest of
  // the text. The add step is passed in because the map needs a value and the set does not.
  for (const auto& op : ops) {
    if (op == "C") c.Clear();
    else if (op[0] == '+') add(c, std::stoi(op.substr(1)));
    else c.Remove(std::stoi(op.substr(1)));
  }
}

// Holds separate expected orders because one sequence makes the map and the set differ.
struct Case {
  const char* name;
  std::vector<std::string> ops;
  std::vector<int> map_order;
  std::vector<int> set_order;
};

// Freed places form a stack. After 1, 2, 3 fill places 0, 1, 2, removing 1 and then 3 frees 0 and
// then 2; 4 takes place 2 and 5 takes place 0, so iteration gives 5, 2, 4.
const Case kCases[] = {
    {"insertion order", {"+3", "+1", "+2"}, {3, 1, 2}, {3, 1, 2}},
    {"new entry fills the freed place", {"+1", "+2", "+3", "-2", "+4"}, {1, 4, 3}, {1, 4, 3}},
    {"last freed is reused first", {"+1", "+2", "+3", "-1", "-3", "+4", "+5"}, {5, 2, 4}, {5, 2, 4}},
    {"free places used before the end", {"+1", "+2", "-1", "+3", "+4"}, {3, 2, 4}, {3, 2, 4}},
    {"clear forgets freed places", {"+1", "+2", "-1", "C", "+5", "+6"}, {5, 6}, {5, 6}},
    // A map emptied by removals keeps its freed places; a set forgets them.
    {"emptied by removals", {"+1", "+2", "+3", "-1", "-3", "-2", "+7", "+8", "+9"}, {9, 7, 8}, {7, 8, 9}},
    {"re-adding a removed key", {"+1", "+2", "-1", "+1"}, {1, 2}, {1, 2}},
};

std::vector<int> MapOrder(const QV_OrderedMap<int, int>& m) {
  std::vector<int> out;
  for (const auto& [k, v] : m) out.push_back(k);
  return out;
}

}  // namespace

TEST(OrderedContainers, IterationOrderFollowsPlaces) {
  for (const auto& c : kCases) {
    QV_OrderedMap<int, int> m;
    // The value is derived from the key, so an entry that lands in a reused place with a stale
    // value is caught.
    Apply(m, c.ops, [](auto& mm, int k) { mm.TryAdd(k, k * 10); });
    EXPECT_EQ(MapOrder(m), c.map_order) << c.name;
    for (const auto& [k, v] : m) EXPECT_EQ(v, k * 10) << c.name;

    QV_OrderedSet<int> s;
    Apply(s, c.ops, [](auto& ss, int k) { ss.Add(k); });
    EXPECT_EQ(s.ToList(), c.set_order) << c.name;
  }
}

TEST(OrderedContainers, MapSetAddAndLookup) {
  QV_OrderedMap<std::string, int> m;
  EXPECT_TRUE(m.TryAdd("a", 1));
  EXPECT_FALSE(m.TryAdd("a", 2));
  EXPECT_EQ(*m.Find("a"), 1);
  m.Set("a", 3);
  m.Set("b", 4);
  EXPECT_EQ(*m.Find("a"), 3);
  EXPECT_EQ(m["c"], 0);  // made on first use
  EXPECT_EQ(m.Count(), 3u);
  EXPECT_EQ(m.Keys(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(m.Find("zz"), nullptr);
  EXPECT_FALSE(m.Remove("zz"));

  QV_OrderedSet<int> s;
  EXPECT_TRUE(s.Add(4));
  EXPECT_FALSE(s.Add(4));
  EXPECT_TRUE(s.Contains(4));
  EXPECT_TRUE(s.Remove(4));
  EXPECT_FALSE(s.Contains(4));
}

// A copy must carry the gaps and the order of the free list, not just the entries. Places 1 and 3
// are free here, so 5 goes to place 3 and 6 to place 1, giving 1, 6, 3, 5. A copy that closed the
// gaps would give 1, 3, 5, 6, and a rolled-back participant would then iterate differently from
// one that never rolled back.
TEST(OrderedContainers, RestoredCopyInsertsIntoTheSamePlaces) {
  QV_OrderedMap<int, int> live;
  for (int k : {1, 2, 3, 4}) live.TryAdd(k, k);
  live.Remove(2);
  live.Remove(4);
  QV_OrderedMap<int, int> snap = live;  // the snapshot keeps places and free list
  live.TryAdd(9, 9);
  live = snap;  // rollback
  QV_OrderedMap<int, int> never = snap;
  live.TryAdd(5, 5);
  live.TryAdd(6, 6);
  never.TryAdd(5, 5);
  never.TryAdd(6, 6);
  EXPECT_EQ(MapOrder(live), MapOrder(never));
  EXPECT_EQ(MapOrder(live), (std::vector<int>{1, 6, 3, 5}));
  EXPECT_TRUE(live == never);

  QV_OrderedSet<int> sl;
  for (int k : {1, 2, 3}) sl.Add(k);
  // Frees place 0, which 8 takes before the restore and 7 must find free again after it.
  sl.Remove(1);
  QV_OrderedSet<int> ss = sl;
  sl.Add(8);
  sl = ss;
  sl.Add(7);
  EXPECT_EQ(sl.ToList(), (std::vector<int>{7, 2, 3}));
}
