// The fixed-step timeline record: actions played at the end of their tick, the binary form
// saved and loaded back equal (a loaded record rewound, a malformed one refused whole), the
// instance registry, and function timers on the fixed step.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "toolkit/QV_FixedTimeLine.h"

namespace {

// Shared by the actions, which append to it as they play, so its order is the order of play. SetUp
// empties it for each test.
std::vector<int> g_played;

// Smallest action that can be saved. Its type number must match the one NumRecord allocates for,
// and both serialize methods must handle the same single int, or the fields after it would be read
// from the wrong place.
class NumAction : public QV_FixedTimeLineRecord_Obj {
 public:
  explicit NumAction(int v = 0) : value(v) {}
  int value;
  int ClassType() const override { return 7; }
  void OnSerialize(QV_BinWriter& bw) const override { bw.WriteInt32(value); }
  void OnDeserialize(QV_BinReader& br) override { value = br.ReadInt32(); }
  void OnActionPlay() override { g_played.push_back(value); }
};

class NumRecord : public QV_FixedTimeLineRecord {
 public:
  // Loading asks here for an empty object before its data is read. Null for an unknown type is
  // what gets such a record refused.
  std::unique_ptr<QV_FixedTimeLineRecord_Obj> _OnAlloc_Obj(int class_type) override {
    if (class_type == 7) return std::make_unique<NumAction>();
    return nullptr;
  }
};

// Builds expected or broken records with the same writer that the record uses, so the tests do not
// spell out a byte order.
std::vector<uint8_t> Ints(std::initializer_list<int32_t> v) {
  QV_BinWriter w;
  for (int32_t i : v) w.WriteInt32(i);
  return w.Take();
}

class FixedTimeLine : public ::testing::Test {
 protected:
  void SetUp() override {
    QV_FixedTimeLineRecord::g = std::make_unique<NumRecord>();
    g_played.clear();
  }
  // Runs before the members are destroyed, so the record is gone before loop_ and its scene.
  void TearDown() override { QV_FixedTimeLineRecord::g.reset(); }
  static QV_FixedTimeLineRecord& G() { return *QV_FixedTimeLineRecord::g; }

  // Start object 1; tick 0 holds 10 and 11, tick 3 holds 30; no end object.
  static void Record() {
    G().obj_start = std::make_unique<NumAction>(1);
    QV_FixedTimeLineRecord::Add_ActionObj(std::make_unique<NumAction>(10));
    QV_FixedTimeLineRecord::Add_ActionObj(std::make_unique<NumAction>(11));
    // Three updates close ticks 0, 1 and 2, so the next action lands in tick 3. The final update
    // plays it and leaves the counter at 4.
    for (int i = 0; i < 3; ++i) QV_FixedTimeLineRecord::FixedUpdate_Late();
    QV_FixedTimeLineRecord::Add_ActionObj(std::make_unique<NumAction>(30));
    QV_FixedTimeLineRecord::FixedUpdate_Late();
  }
  QV_MainLoop loop_;
};

TEST_F(FixedTimeLine, ActionsPlayAtTheEndOfTheirTickInOrder) {
  Record();
  EXPECT_EQ(g_played, (std::vector<int>{10, 11, 30}));
  EXPECT_EQ(G().cur_tick_frame, 4);
  EXPECT_FLOAT_EQ(G().cur_tick_time, 4 * 0.02f);
  // A replay from the start plays the same again.
  QV_FixedTimeLineRecord::Start();
  g_played.clear();
  for (int i = 0; i < 4; ++i) QV_FixedTimeLineRecord::FixedUpdate_Late();
  EXPECT_EQ(g_played, (std::vector<int>{10, 11, 30}));
}

TEST_F(FixedTimeLine, EmptyRecordIsThreeInts) {
  // A slot without an object is written as -1, so the three ints are two empty object slots and a
  // tick count of 0.
  EXPECT_EQ(QV_FixedTimeLineRecord::Serialize(G()), Ints({-1, -1, 0}));
}

TEST_F(FixedTimeLine, SavedRecordLoadsBackEqualAndRewound) {
  Record();
  const std::vector<uint8_t> bytes = QV_FixedTimeLineRecord::Serialize(G());

  QV_FixedTimeLineRecord::g = std::make_unique<NumRecord>();
  // The new record is filled with leftovers on purpose: a late frame, a stray tick 99 created by
  // the indexing, and one used instance id. Loading has to clear all of them.
  G().cur_tick_frame = 9;
  G().slt_frame_tick[99];
  QV_FixedTimeLineRecord::RegInstObj(nullptr);
  QV_FixedTimeLineRecord* r = QV_FixedTimeLineRecord::Deserialize(bytes);
  // The result points to the record that g owns, so the caller must not delete it.
  ASSERT_EQ(r, QV_FixedTimeLineRecord::g.get());
  EXPECT_EQ(QV_FixedTimeLineRecord::Serialize(*r), bytes);
  ASSERT_EQ(r->slt_frame_tick.size(), 2u);
  EXPECT_EQ(r->slt_frame_tick.at(3).cur_tick_frame, 3);
  EXPECT_FLOAT_EQ(r->slt_frame_tick.at(3).cur_TotalDeltaTime, 3 * 0.02f);
  ASSERT_NE(r->obj_start, nullptr);
  EXPECT_EQ(static_cast<NumAction&>(*r->obj_start).value, 1);
  EXPECT_EQ(r->obj_end, nullptr);
  EXPECT_EQ(r->cur_tick_frame, 0);
  EXPECT_EQ(r->cur_InstID, 0);
  EXPECT_TRUE(r->dic_InstID_Obj.empty());
}

TEST_F(FixedTimeLine, MalformedRecordIsRefusedWhole) {
  Record();
  const std::vector<uint8_t> good = QV_FixedTimeLineRecord::Serialize(G());
  std::vector<uint8_t> trailing = good;
  trailing.push_back(0);
  // After the two object slots and the tick count, a tick takes four ints, with its object count
  // last; the final row therefore holds tick 4 twice. Counts larger than the remaining bytes could
  // hold must be refused as well.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"cut inside the header", std::vector<uint8_t>(good.begin(), good.begin() + 6)},
      {"cut inside the last object", std::vector<uint8_t>(good.begin(), good.end() - 2)},
      {"trailing bytes", trailing},
      {"unknown class type", Ints({5, 0, -1, 0})},
      {"class type below -1", Ints({-2, -1, 0})},
      {"negative tick count", Ints({-1, -1, -1})},
      {"tick count beyond the bytes", Ints({-1, -1, 1000000})},
      {"object count beyond the bytes", Ints({-1, -1, 1, 0, 0, 0, 70000})},
      {"negative object count", Ints({-1, -1, 1, 0, 0, 0, -4})},
      {"tick key twice", Ints({-1, -1, 2, 4, 4, 0, 0, 4, 4, 0, 0})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QV_LogCapture log;
    // A successful load sets this to 0, so the 2 still found afterwards shows that the refused one
    // did not rewind the record in place.
    G().cur_tick_frame = 2;
    EXPECT_EQ(QV_FixedTimeLineRecord::Deserialize(c.bytes), nullptr);
    EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "malformed"));
    // The record in place is untouched.
    EXPECT_EQ(QV_FixedTimeLineRecord::Serialize(G()), good);
    EXPECT_EQ(G().cur_tick_frame, 2);
  }
}

TEST_F(FixedTimeLine, RegistryGivesRegisteredTimersAndNothingOnceGone) {
  QV_GameObject* o = loop_.Scene().CreateObject("t");
  auto* t = o->AddComponent<QV_FixedUpdate_Timer>();
  t->Reg_TimeLineObj();
  EXPECT_EQ(t->timeLine_InstID, 0);
  EXPECT_EQ(QV_FixedUpdate_Timer::GetObj_ByInstID(0), t);
  EXPECT_EQ(QV_FixedUpdate_Timer::GetObj_ByInstID(1), nullptr);
  loop_.Scene().DestroyImmediate(o);
  // Once its object is destroyed the id gives null and not a stale pointer, so callers must check
  // the result.
  EXPECT_EQ(QV_FixedUpdate_Timer::GetObj_ByInstID(0), nullptr);
  QV_FixedTimeLineRecord::Start();
  // Start begins the ids again at 0, and even a null registration uses one up.
  EXPECT_EQ(QV_FixedTimeLineRecord::RegInstObj(nullptr), 0);
}

TEST_F(FixedTimeLine, TimersFallOnWholeFixedSteps) {
  // 0.25 and its multiples are exact in binary, so no rounding can push a timer to the next step.
  loop_.SetFixedDeltaTime(0.25);
  auto* t = loop_.Scene().CreateObject("t")->AddComponent<QV_FixedUpdate_Timer>();
  std::vector<int> calls;
  int step = 0;
  // The tag is copied because the parameter ends with this call, while step is read when the timer
  // fires. An entry is step * 10 + tag, so 52 is timer 2 at step 5.
  auto rec = [&](int tag) { return [&, tag](const QV_CallArg&) { calls.push_back(step * 10 + tag); }; };

  t->Add_Func_Timer(rec(1), false, 0, 1);  // once, at once, never kept
  EXPECT_EQ(calls, (std::vector<int>{1}));
  EXPECT_TRUE(t->hs_Func_Timer.empty());
  t->Add_Func_Timer(rec(2), true, 0.5f, 0.75f);
  t->Add_Func_Timer(rec(3), false, 0.5f, 0.75f);  // once, after its first wait
  calls.clear();
  for (step = 1; step <= 9; ++step) loop_.Step(0.25);
  // A first wait of 0.5 is two steps and a period of 0.75 is three, so timer 2 fires at steps 2, 5
  // and 8; the next would be 11. Timer 3 fires once at step 2, after timer 2, which was added
  // first.
  EXPECT_EQ(calls, (std::vector<int>{22, 23, 52, 82}));
  // Only the repeating timer is left; the single one was dropped after its call.
  EXPECT_EQ(t->hs_Func_Timer.size(), 1u);
  t->Clear_All();
  EXPECT_TRUE(t->hs_Func_Timer.empty());
}

}  // namespace
