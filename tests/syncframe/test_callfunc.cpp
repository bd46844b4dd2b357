// Calls by name through the registry, and the instance clock on a fake clock.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/QV_Clock.h"
#include "engine/QV_Log.h"
#include "syncframe/QV_SDF_CallFuncStr.h"
#include "syncframe/QV_SDF_Time.h"
#include "test_support.h"

namespace {

// Methods log their own name in calls, and Derived inherits the list, so calls to base and derived
// methods land in one sequence that a test can compare for order and for calls that should not
// have run.
class Base : public QV_Callable {
 public:
  QV_CALL_TABLE()
  std::vector<std::string> calls;
  void OnBase() { calls.push_back("OnBase"); }
  void Hidden() { calls.push_back("Hidden"); }  // never registered
};

class Derived : public Base {
 public:
  QV_CALL_TABLE()
  void OnArgs(const QV_CallArgs& a) {
    // The -1 is the fallback for a missing argument: called with {5} this logs "OnArgs:1:5", with
    // no arguments "OnArgs:0:-1".
    calls.push_back("OnArgs:" + std::to_string(a.size()) + ":" + std::to_string(QV_ArgInt(a, 0, -1)));
  }
  void Throws() { throw std::runtime_error("boom"); }
};

// Built on first use and shared by later calls. Hidden has no entry, so its name cannot be invoked
// although the method is public.
const QV_CallTable& Base::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Callable::CallTable()).Method<Base>("OnBase", &Base::OnBase);
  return t;
}

const QV_CallTable& Derived::CallTable() {
  // Holds Derived's own names and a link to Base's table; OnBase is found by following that link,
  // which runs towards the base and not back.
  static const QV_CallTable t = QV_CallTable(&Base::CallTable())
                                    .Method<Derived>("OnArgs", &Derived::OnArgs)
                                    .Method<Derived>("Throws", &Derived::Throws);
  return t;
}

class CallTest : public ::testing::Test {
 protected:
  void SetUp() override { qv_test::EnsureGlobal(); }
};

}  // namespace

TEST_F(CallTest, RegisteredNamesOnlyThroughTheBaseChain) {
  Derived d;
  EXPECT_TRUE(d.InvokeByName("OnBase", {}));
  EXPECT_TRUE(d.InvokeByName("OnArgs", {int32_t{5}}));
  EXPECT_FALSE(d.InvokeByName("Hidden", {}));
  EXPECT_FALSE(d.InvokeByName("", {}));
  Base b;
  EXPECT_FALSE(b.InvokeByName("OnArgs", {}));  // a subclass's names never reach the base
  // Hidden would have pushed its name, so the exact list also shows that the refused calls ran
  // nothing.
  EXPECT_EQ(d.calls, (std::vector<std::string>{"OnBase", "OnArgs:1:5"}));
}

TEST_F(CallTest, RecordCallsWithItsArgumentOrNone) {
  Derived d;
  QV_SDF_CallFuncStr::InstCallFunc(&d, "OnArgs", int32_t{3})->Call();
  QV_SDF_CallFuncStr::InstCallFunc(&d, "OnArgs")->Call();
  EXPECT_EQ(d.calls, (std::vector<std::string>{"OnArgs:1:3", "OnArgs:0:-1"}));
  // An empty name or a null target gives no record at all, so a caller with unchecked input must
  // test the result before Call().
  EXPECT_EQ(QV_SDF_CallFuncStr::InstCallFunc(&d, ""), nullptr);
  EXPECT_EQ(QV_SDF_CallFuncStr::InstCallFunc(nullptr, "OnArgs"), nullptr);

  QV_SDF_CallFuncStr copy;
  copy.Copy(*QV_SDF_CallFuncStr::InstCallFunc(&d, "OnBase"));
  copy.Call();
  EXPECT_EQ(d.calls.back(), "OnBase");
}

TEST_F(CallTest, FailuresAreLoggedNeverThrown) {
  QV_LogCapture cap;
  Derived d;
  // The name is set without a target so that the error line can still say which call was lost.
  QV_SDF_CallFuncStr empty;
  empty.func = "OnBase";
  empty.Call();
  EXPECT_TRUE(cap.Contains(QV_LogLevel::Error, "CallFuncStr : obj_call == null OnBase"));

  QV_SDF_CallFuncStr missing(&d, "Hidden");
  missing.Call();
  EXPECT_TRUE(cap.Contains(QV_LogLevel::Error, "CallFuncStr : Hidden"));

  QV_SDF_CallFuncStr throwing(&d, "Throws");
  EXPECT_NO_THROW(throwing.Call());
  EXPECT_TRUE(cap.Contains(QV_LogLevel::Error, "boom"));

  // Drops the lines of the record calls above, so that the matches below can come from the static
  // form alone.
  cap.Clear();
  QV_SDF_CallFuncStr::Call(&d, "Nope", nullptr);
  EXPECT_TRUE(cap.Contains(QV_LogLevel::Error, "Not Found CallFuncStr : Nope"));
  QV_CallArgs args{int32_t{8}};
  QV_SDF_CallFuncStr::Call(&d, "OnArgs", &args);
  EXPECT_EQ(d.calls.back(), "OnArgs:1:8");
  EXPECT_NO_THROW(QV_SDF_CallFuncStr::Call(&d, "Throws", nullptr));
  EXPECT_TRUE(cap.Contains(QV_LogLevel::Error, "CallFuncStr : Throws"));
}

TEST(InstanceClock, ElapsedTruncatesAndRollbackMovesTheStartEarlier) {
  QV_FakeClock clock;
  QV_ScopedClock use(clock);
  QV_SDF_Time t;
  t.StartCur();
  clock.Advance_Ticks(999'000);  // 99.9 ms
  EXPECT_EQ(t.ElapseMS(), 99);
  EXPECT_DOUBLE_EQ(t.ElapseMS_db(), 99.9);
  t.Save_Snap();
  clock.Advance_MS(500);
  int32_t before = t.ElapseMS();
  // The snapshot is taken at 99.9 ms and 500 ms pass, so before is 599. Rolling back does not
  // return to 99: the start moves back by those 500 ms and the reading becomes 1099 without the
  // clock advancing.
  t.RollBack_Snap();
  EXPECT_EQ(t.ElapseMS(), before + 500);
}
