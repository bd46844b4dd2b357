// Shared random groups: group numbering (a caller's number is never taken by an automatic one),
// the first block and the refill, and two sources seeded alike handing out equal numbers.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "toolkit/QV_NetRandom.h"

namespace {

class NetRandom : public ::testing::Test {
 protected:
  QV_NetRandom* Source(const char* name) { return loop_.Scene().CreateObject(name)->AddComponent<QV_NetRandom>(); }
  QV_MainLoop loop_;
};

TEST_F(NetRandom, GroupNumbersCountUpAndNeverReplaceANumberedGroup) {
  QV_NetRandom* r = Source("r");
  r->SetSeed(1);
  EXPECT_EQ(r->SetGroup(0), 0);
  EXPECT_EQ(r->SetGroup(0), 1);

  QV_NetRandom* s = Source("s");
  s->SetSeed(1);
  EXPECT_EQ(s->SetGroup(1), 1);
  s->GetGroup(1)->InitAdd_Random();
  // Two groups would number the next one 1: the caller's group 1 stays as it was.
  EXPECT_EQ(s->SetGroup(-3), 2);
  EXPECT_EQ(s->GetGroup(1)->q_random.size(), 20000u);
  EXPECT_EQ(s->SetGroup(0), 3);
  // A caller renumbering its own group makes it anew.
  EXPECT_EQ(s->SetGroup(1), 1);
  EXPECT_TRUE(s->GetGroup(1)->q_random.empty());
}

TEST_F(NetRandom, FirstBlockThenRefillsOfTheAddCount) {
  QV_NetRandom* r = Source("r");
  r->SetSeed(5);
  QV_NetRandom::_RAMDOM_GROUP* g = r->GetGroup(r->SetGroup(0));
  g->InitAdd_Random();
  ASSERT_EQ(g->q_random.size(), 20000u);
  std::mt19937 ref(5);
  for (int i = 0; i < 20000; ++i) ASSERT_EQ(g->Next_Random(), static_cast<int32_t>(ref() >> 1)) << i;
  EXPECT_EQ(g->Next_Random(), static_cast<int32_t>(ref() >> 1));
  EXPECT_EQ(g->q_random.size(), 999u);
  EXPECT_EQ(g->Next_ID(), 0);
  EXPECT_EQ(g->Next_ID(), 1);
}

TEST_F(NetRandom, TwoPeersSeededAlikeDrawTheSameNumbersPerGroup) {
  auto run = [&](QV_NetRandom* r, bool swap_order) {
    r->first_Count = 3;
    r->add_Count = 2;
    r->SetSeed(42);
    const int a = r->SetGroup(0), b = r->SetGroup(0);
    std::vector<std::vector<int32_t>> out(2);
    const int order[2] = {swap_order ? b : a, swap_order ? a : b};
    for (int id : order) r->GetGroup(id)->InitAdd_Random();
    for (int i = 0; i < 7; ++i)
      for (int id : {a, b}) out[static_cast<size_t>(id)].push_back(r->GetGroup(id)->Next_Random());
    return out;
  };
  const auto p1 = run(Source("p1"), false);
  const auto p2 = run(Source("p2"), false);
  EXPECT_EQ(p1, p2);
  EXPECT_NE(p1[0], p1[1]);
  // The numbers depend on the order in which groups fill up.
  EXPECT_NE(run(Source("p3"), true), p1);
}

TEST_F(NetRandom, DrawingBeforeTheSeedGivesZeroWithAnError) {
  QV_NetRandom* r = Source("r");
  QV_LogCapture log;
  EXPECT_EQ(r->GetGroup(r->SetGroup(0))->Next_Random(), 0);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "no seed"));
}

}  // namespace
