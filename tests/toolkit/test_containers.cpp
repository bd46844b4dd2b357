// The toolkit's generic containers: the fixed object pool, lists under string keys, the
// key/value list, and the app-wide weighted list.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_Random.h"
#include "toolkit/QV_Containers.h"
#include "toolkit/QV_Engine.h"

namespace {

// Runs the toolkit's containers with small payload types and compares both their results and the
// public state behind them: the pool's free list, the list of pairs and the running weight sums. A
// Packet made by NewObj carries its prototype's tag, which shows where pool objects come from, and
// counts its OnAlloc calls. Refusals are checked by return value and by logged error, so a
// QV_LogCapture must be alive before the refused call. The weighted list is shared by the whole
// program, so the tests that set it empty it again at their end.
class Packet : public IQVAllocObj {
 public:
  int made_by = -1;  // the prototype's tag
  int tag = 0;
  int alloc_calls = 0;
  std::unique_ptr<IQVAllocObj> NewObj() const override {
    auto p = std::make_unique<Packet>();
    p->made_by = tag;
    return p;
  }
  void OnAlloc() override { ++alloc_calls; }
};

// Reads the free list from front to back, which is the order in which GetNewObj hands the objects
// out.
std::vector<int> Ids(const QVAllocObjMng<Packet>& m) {
  std::vector<int> out;
  for (const Packet* p : m.m_ObjList_UseAble) out.push_back(p->m_ID);
  return out;
}

TEST(AllocPool, HandsOutEachObjectOnceInFreeOrder) {
  Packet proto;
  proto.tag = 9;
  QVAllocObjMng<Packet> m;
  m.AllocObj(proto, 3);
  ASSERT_EQ(m.m_ObjList.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const Packet* p = m.GetObj_Idx(i);
    EXPECT_EQ(p->m_ID, i);
    EXPECT_FALSE(p->m_isUsing);
    // OnAlloc has already run once here, during AllocObj and before any hand-out.
    EXPECT_EQ(p->alloc_calls, 1);
    EXPECT_EQ(p->made_by, 9);
    EXPECT_NE(p, &proto);
  }
  EXPECT_EQ(m.GetObj_Idx(3), nullptr);
  EXPECT_EQ(m.GetObj_Idx(-1), nullptr);

  Packet* a = m.GetNewObj();
  Packet* b = m.GetNewObj();
  EXPECT_EQ(a->m_ID, 0);
  EXPECT_EQ(b->m_ID, 1);
  EXPECT_TRUE(b->m_isUsing);
  // A returned object comes after those already free.
  EXPECT_TRUE(m.ReturnObj(b));
  EXPECT_FALSE(b->m_isUsing);
  EXPECT_EQ(m.GetNewObj()->m_ID, 2);
  EXPECT_EQ(m.GetNewObj(), b);
  EXPECT_EQ(m.GetNewObj(), nullptr);
  EXPECT_EQ(m.m_ObjList.size(), 3u);  // never grows
}

TEST(AllocPool, WrongReturnsAreRefused) {
  Packet proto;
  QVAllocObjMng<Packet> m, other;
  m.AllocObj(proto, 2);
  other.AllocObj(proto, 2);
  Packet* a = m.GetNewObj();
  Packet* foreign = other.GetNewObj();  // same m_ID as a

  QV_LogCapture log;
  EXPECT_TRUE(m.ReturnObj(a));
  EXPECT_FALSE(m.ReturnObj(a));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "QVAllocObjMng.ReturnObj : refused : already free : 0"));
  EXPECT_FALSE(m.ReturnObj(nullptr));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "QVAllocObjMng.ReturnObj : refused : null"));
  EXPECT_FALSE(m.ReturnObj(foreign));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "QVAllocObjMng.ReturnObj : refused : not an object of this pool"));
  EXPECT_TRUE(foreign->m_isUsing);
  // Object 0 went out and came back behind 1. The three refused calls added nothing, or 0 would
  // stand here twice.
  EXPECT_EQ(Ids(m), (std::vector<int>{1, 0}));

  // ReturnObjAll re-queues everything once and leaves the flags; a return after it is refused.
  Packet* x = m.GetNewObj();
  EXPECT_TRUE(x->m_isUsing);
  m.ReturnObjAll();
  EXPECT_TRUE(x->m_isUsing);
  // The object still in use (x, with id 1) and the free object 0 are both queued again, in order
  // of their ids.
  EXPECT_EQ(Ids(m), (std::vector<int>{0, 1}));
  // The flag of x still says it is in use, so a check of the flag alone would accept this return
  // and queue x twice.
  EXPECT_FALSE(m.ReturnObj(x));
  EXPECT_EQ(Ids(m), (std::vector<int>{0, 1}));
  m.ReturnObjAll();
  EXPECT_EQ(Ids(m), (std::vector<int>{0, 1}));
  EXPECT_NE(m.GetNewObj(), m.GetNewObj());
  EXPECT_EQ(m.GetNewObj(), nullptr);
}

TEST(AllocPool, ReallocKeepsHandedOutObjectsAliveButNotPooled) {
  Packet proto;
  QVAllocObjMng<Packet> m;
  m.AllocObj(proto, 2);
  Packet* held = m.GetNewObj();
  m.AllocObj(proto, 1);
  EXPECT_EQ(held->m_ID, 0);  // still readable (sanitizer builds check it)
  QV_LogCapture log;
  // The new batch has its own object 0, the same id as held, so the id can't decide this.
  // Accepting held would put a second 0 in the free list.
  EXPECT_FALSE(m.ReturnObj(held));
  EXPECT_EQ(Ids(m), (std::vector<int>{0}));

  // A prototype that makes nothing fills nothing.
  class Barren : public Packet {
   public:
    std::unique_ptr<IQVAllocObj> NewObj() const override { return nullptr; }
  };
  QVAllocObjMng<Packet> e;
  e.AllocObj(Barren{}, 3);
  EXPECT_TRUE(e.m_ObjList.empty());
  EXPECT_EQ(e.GetNewObj(), nullptr);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "QVAllocObjMng.AllocObj : NewObj made no object of this kind : 0"));
}

TEST(KeyedLists, DicStrListObj) {
  QV_DicStr_ListObj<int> d;
  EXPECT_EQ(d.Find_List("a"), nullptr);
  d.Add("a", 1);
  d.Add("a", 1);
  d.Add("b", 2);
  ASSERT_NE(d.Find_List("a"), nullptr);
  EXPECT_EQ(*d.Find_List("a"), (std::vector<int>{1, 1}));
  d.Clear_OnlyObj();
  ASSERT_NE(d.Find_List("b"), nullptr);
  EXPECT_TRUE(d.Find_List("b")->empty());
  d.Clear_All();
  EXPECT_EQ(d.Find_List("b"), nullptr);
}

TEST(KeyedLists, ListDicLaterPairWinsAndMissingKeyLogs) {
  QV_ListDic<int> d;
  d.lt = {{"a", 1}, {"b", 5}, {"a", 2}};
  EXPECT_EQ(d.Find("a"), 2);
  EXPECT_EQ(d.Find("b"), 5);
  d.lt.push_back({"c", 3});  // built once: not seen
  QV_LogCapture log;
  EXPECT_EQ(d.Find("c"), 0);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Can't find !!!  : c"));

  QV_ListDic<std::string> s;
  EXPECT_EQ(s.Find("x"), "");
  s.lt = {{"x", "late"}};  // nothing was built from an empty list
  EXPECT_EQ(s.Find("x"), "late");
}

struct Orb : RANDOM_RANGE_STEP_BASE {
  std::string name;
};

std::vector<Orb> Orbs(std::initializer_list<std::pair<int, const char*>> w) {
  std::vector<Orb> out;
  for (const auto& [r, n] : w) {
    Orb o;
    o.ratio = r;
    o.name = n;
    out.push_back(o);
  }
  return out;
}

TEST(WeightedList, SetListPicksByWeightFromItsOwnCopy) {
  QV_Random::InitState(11u);
  {
    std::vector<Orb> orbs = Orbs({{0, "never"}, {3, "often"}, {1, "seldom"}});
    Random_RangeStepList::SetList(orbs);
  }  // the caller's list is gone; the remembered one is a copy
  // Each entry is the sum of the weights so far: 0, 0 + 3, 3 + 1. A weight of 0 adds no width, so
  // that entry can't be picked.
  EXPECT_EQ(Random_RangeStepList::temp_int, (std::vector<int64_t>{0, 3, 4}));
  std::map<std::string, int> hits;
  for (int i = 0; i < 4000; ++i) ++hits[Random_RangeStepList::GetRandom<Orb>()->name];
  EXPECT_EQ(hits.count("never"), 0u);
  // Of 4000 draws, 3 parts in 4 are 3000 and 1 part in 4 is 1000. The margin of 150 is more than
  // five standard deviations of about 27.
  EXPECT_NEAR(hits["often"], 3000, 150);
  EXPECT_NEAR(hits["seldom"], 1000, 150);

  // Another kind of list was not set; an empty one gives none; a later list replaces.
  EXPECT_FALSE(Random_RangeStepList::GetRandom<int>().has_value());
  Random_RangeStepList::SetList(std::vector<Orb>{});
  EXPECT_FALSE(Random_RangeStepList::GetRandom<Orb>().has_value());
  Orb only = Orbs({{2, "only"}})[0];
  Random_RangeStepList::SetList(std::vector<Orb*>{nullptr, &only});
  // A null pointer keeps its place with weight 0, so the sums stay in step with the list's
  // indexes.
  EXPECT_EQ(Random_RangeStepList::temp_int, (std::vector<int64_t>{0, 2}));
  EXPECT_EQ(*Random_RangeStepList::GetRandom<Orb*>(), &only);
  // The remembered list holds a pointer to a local object; emptying it keeps that pointer from
  // outliving the test.
  Random_RangeStepList::SetList(std::vector<Orb>{});
}

TEST(WeightedList, EngineHelperAndListShareOneRule) {
  const std::vector<int> w{4, 0, 1, 7, 0, 2};
  std::vector<Orb> orbs;
  for (int r : w) orbs.push_back(Orbs({{r, "x"}})[0]);
  // The index serves as the name, so a pick from the list can be turned back into an index and
  // compared with the one QV_Engine returns.
  for (size_t i = 0; i < orbs.size(); ++i) orbs[i].name = std::to_string(i);

  QV_Random::InitState(99u);
  std::vector<int> by_engine;
  for (int i = 0; i < 300; ++i) by_engine.push_back(QV_Engine::Random_RangeStepList(w));
  // Reseeding before each run gives all three the same random numbers. The picks then agree only
  // if each helper uses up the same draws and maps them to the same index.
  QV_Random::InitState(99u);
  Random_RangeStepList::SetList(orbs);
  std::vector<int> by_list, by_t;
  for (int i = 0; i < 300; ++i) by_list.push_back(std::stoi(Random_RangeStepList::GetRandom<Orb>()->name));
  QV_Random::InitState(99u);
  for (int i = 0; i < 300; ++i) by_t.push_back(std::stoi(QV_Engine::Random_RangeStepList_T(orbs).name));
  EXPECT_EQ(by_engine, by_list);
  EXPECT_EQ(by_engine, by_t);
  Random_RangeStepList::SetList(std::vector<Orb>{});
}

}  // namespace
