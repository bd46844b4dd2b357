// Callbacks held as data compared by receiver and name, static methods called by class and
// method name (never an instance method), and the app-wide value store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "toolkit/QV_GO_FUNC.h"
#include "toolkit/QV_GlobalCall.h"

namespace {

// Shared by all the tests here because the static functions have no object to record into; the
// GlobalCall fixture empties it before each of its tests.
std::vector<std::vector<std::string>> g_calls;  // what the static functions below were given

void RecordArgs(const std::vector<std::string>& args) { g_calls.push_back(args); }
// Puts "other" in front of the arguments, so a call that went to the twin's function can be told
// from one that went to RecordArgs.
void RecordOther(const std::vector<std::string>& args) {
  g_calls.push_back(args);
  g_calls.back().insert(g_calls.back().begin(), "other");
}

// Offers the static "Spawn"; its instance method "Ping" is callable by name on an object only.
class SpawnSys : public QV_Component, public QV_StaticCallable {
 public:
  QV_CALL_TABLE()
  QV_CLONE(SpawnSys)
  int pings = 0;
  void Ping() { ++pings; }
  // The static table is separate from the call table. Only "Spawn" is listed in it, so "Ping"
  // cannot be reached through a call by class name.
  const QV_StaticCallTable& GetStaticCallTable() const override {
    static const QV_StaticCallTable t = QV_StaticCallTable("SpawnSys").Add("Spawn", &RecordArgs);
    return t;
  }
};

const QV_CallTable& SpawnSys::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable()).Method("Ping", &SpawnSys::Ping);
  return t;
}

// Registers under the same class name as SpawnSys, with another function.
class SpawnSysTwin : public QV_Component, public QV_StaticCallable {
 public:
  QV_CLONE(SpawnSysTwin)
  const QV_StaticCallTable& GetStaticCallTable() const override {
    // The name given here, not the C++ type, is what the entries are registered by, so this one
    // collides with SpawnSys.
    static const QV_StaticCallTable t = QV_StaticCallTable("SpawnSys").Add("Spawn", &RecordOther);
    return t;
  }
};

// Has no static table, so it serves as an entry that cannot be registered.
class Plain : public QV_Component {
 public:
  QV_CLONE(Plain)
};

// Takes the class names not registered.
class SceneCall : public QV_GlobalCall {
 public:
  QV_CLONE(SceneCall)
  std::vector<std::string> seen;

 protected:
  void OnCall_Func(const std::string& class_name, const std::string& func,
                   const std::vector<std::string>& args) override {
    // Notes class, method and argument count in one string: Reset on QVTrgSys with two arguments
    // becomes "QVTrgSys.Reset/2".
    seen.push_back(class_name + "." + func + "/" + std::to_string(args.size()));
  }
};

TEST(GoFunc, IsEqComparesObjectAndNameOnly) {
  QV_MainLoop loop;
  QV_GameObject* a = loop.Scene().CreateObject("a");
  QV_GameObject* b = loop.Scene().CreateObject("b");
  _QV_GO_FUNC f1, f2;
  f1.Set(a, "OnEnd", std::string("x"));
  // The arguments now differ in both type and value, yet the two still count as equal. A different
  // method name or a different object makes them unequal, even with the same argument.
  f2.Set(a, "OnEnd", int32_t{3});
  EXPECT_TRUE(f1.IsEq(f2));
  f2.Set(a, "OnStart");
  EXPECT_FALSE(f1.IsEq(f2));
  f2.Set(b, "OnEnd", std::string("x"));
  EXPECT_FALSE(f1.IsEq(f2));
}

class GlobalCall : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  // A QV_GlobalCall (or subclass) listing `comps`, woken.
  template <class T = QV_GlobalCall>
  T* Make(std::vector<QV_Component*> comps) {
    QV_GameObject* o = loop_.Scene().CreateObject("_GlobalCall");
    // The map of classes is built from the list when the component wakes, so the list has to be
    // filled while the object is still inactive.
    o->SetActive(false);  // listed before it wakes
    T* gc = o->AddComponent<T>();
    for (QV_Component* c : comps) gc->lt_Mono.emplace_back(c);
    o->SetActive(true);
    return gc;
  }
  QV_MainLoop loop_;
  // Its initializer uses the loop's scene, so it must stay declared after the loop: members are
  // initialized in order of declaration.
  QV_GameObject* sys_obj_ = loop_.Scene().CreateObject("sys");
};

TEST_F(GlobalCall, NoInstanceYetLogsAndCallsNothing) {
  ASSERT_EQ(QV_GlobalCall::g.Get(), nullptr);  // earlier tests' instances are destroyed
  QV_LogCapture log;
  QV_GlobalCall::Call_Func("SpawnSys", "Spawn", {"a"});
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 1u);
}

TEST_F(GlobalCall, RegisteredStaticRunsMissingOrInstanceNamesLogTheLine) {
  auto* spawn = sys_obj_->AddComponent<SpawnSys>();
  QV_GlobalCall* gc = Make({spawn});
  ASSERT_EQ(QV_GlobalCall::g.Get(), gc);
  ASSERT_EQ(gc->dic_Mono.count("SpawnSys"), 1u);

  QV_GlobalCall::Call_Func("SpawnSys", "Spawn", {"Orb", "3"});
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0], (std::vector<std::string>{"Orb", "3"}));

  QV_LogCapture log;
  for (const char* name : {"Despawn", "Ping"}) {  // "Ping" is an instance method: never reached
    // Emptied for each name so that exactly one line is expected every time. The text is the same
    // for both names, as it gives the class but not the method that was asked for.
    log.Clear();
    QV_GlobalCall::Call_Func("SpawnSys", name, {});
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u) << name;
    EXPECT_EQ(lines[0].level, QV_LogLevel::Error);
    EXPECT_EQ(lines[0].text, "Error!!! QV_GlobalCall : Call_Func : SpawnSys :  func ");
  }
  EXPECT_EQ(spawn->pings, 0);
  EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(GlobalCall, UnregisteredClassesReachTheSubclass) {
  auto* gc = Make<SceneCall>({sys_obj_->AddComponent<SpawnSys>()});
  QV_GlobalCall::Call_Func("QVTrgSys", "Reset", {"1", "2"});
  EXPECT_EQ(gc->seen, (std::vector<std::string>{"QVTrgSys.Reset/2"}));
  // A registered class goes to its static function and not to the subclass, so the list of seen
  // calls stays at one while the recorded calls grow to one.
  QV_GlobalCall::Call_Func("SpawnSys", "Spawn", {});
  EXPECT_EQ(gc->seen.size(), 1u);
  EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(GlobalCall, DuplicateAndTablelessEntriesAreLoggedAndTheFirstKept) {
  QV_LogCapture log;
  QV_GlobalCall* gc = Make({sys_obj_->AddComponent<SpawnSys>(), sys_obj_->AddComponent<Plain>(),
                            sys_obj_->AddComponent<SpawnSysTwin>()});
  // One error is for Plain, which has no table, and one for the twin, whose class name is already
  // taken.
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "SpawnSys"));
  EXPECT_EQ(gc->dic_Mono.size(), 1u);
  QV_GlobalCall::Call_Func("SpawnSys", "Spawn", {"x"});
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0], (std::vector<std::string>{"x"}));  // SpawnSys's, not the twin's

  // A copy builds its own map afresh: no duplicate from the original's.
  log.Clear();
  loop_.Scene().Instantiate(gc->GetGameObject());
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "class listed twice"));  // the twin again
  // Two errors again, for the same two entries. Had the copy started with the original's map,
  // SpawnSys itself would have been reported as a duplicate too, making three.
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 2u);
}

TEST(GlobalArg, StoreReplacesForgetsDestroyedObjectsAndNeedsAnInstance) {
  QV_LogCapture log;
  EXPECT_TRUE(std::holds_alternative<std::monostate>(QV_GlobalArg::GetValue("stage")));
  QV_GlobalArg::SetValue("stage", int32_t{1});
  // Reading and writing each log one error when there is no store; the read still returns an empty
  // value.
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 2u);  // no store yet: logged, nothing kept

  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  scene.CreateObject("local")->AddComponent<QV_GlobalArg>();  // not global
  EXPECT_EQ(QV_GlobalArg::g_global.Get(), nullptr);
  QV_GameObject* o = scene.CreateObject("_GlobalArg");
  // The global flag must be set before the component wakes, since that is when it becomes the
  // shared store.
  o->SetActive(false);
  o->AddComponent<QV_GlobalArg>()->global = true;
  o->SetActive(true);
  ASSERT_NE(QV_GlobalArg::g_global.Get(), nullptr);

  log.Clear();
  // An unknown name gives the empty value without an error, unlike a missing store; the zero count
  // at the end covers this too.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(QV_GlobalArg::GetValue("never")));
  QV_GlobalArg::SetValue("stage", int32_t{1});
  QV_GlobalArg::SetValue("stage", std::string("boss"));
  EXPECT_EQ(std::get<std::string>(QV_GlobalArg::GetValue("stage")), "boss");

  QV_GameObject* unit = scene.CreateObject("unit");
  // The cast to the base pointer selects the object alternative of the value, which is the type
  // read back below.
  QV_GlobalArg::SetValue("target", static_cast<QV_Object*>(unit));
  EXPECT_EQ(std::get<QV_Object*>(QV_GlobalArg::GetValue("target")), unit);
  scene.DestroyImmediate(unit);
  // After the object is destroyed, the entry still holds the object alternative, but its pointer
  // reads as null. It does not turn into the empty value, so callers have to check the pointer.
  EXPECT_EQ(std::get<QV_Object*>(QV_GlobalArg::GetValue("target")), nullptr);
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 0u);
}

}  // namespace
