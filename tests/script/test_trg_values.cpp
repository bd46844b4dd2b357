// Player values and their arithmetic, references to players, and the plain trigger model.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "script/QVTrg.h"
#include "script/QVTrgAction_Mono.h"
#include "script/QVTrgPlayer_Mono.h"

namespace {

using nlohmann::json;
using Op = QVTrgJVal::Op;
using Operand = std::variant<int32_t, float, std::string>;
// The two ends of the int32_t range, used where an operation has to leave that range and wrap.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Keeps the arguments of each OnValueChanged call, so a test can tell one notification from none
// or several, and check the name and type it carried.
class ValuePlayer : public QVTrgPlayer_Mono {
 public:
  std::vector<std::pair<std::string, int32_t>> changed;
  QV_CLONE(ValuePlayer)
  void OnValueChanged(const std::string& n, int32_t type) override { changed.emplace_back(n, type); }
};

// Runs one operation on the value "v". The visit gives x the operand's own type, so overload
// resolution picks the int, float or text form of JVal_*; each of the five must therefore accept
// all three types, even where text does nothing. The 4 is an arbitrary type that has to reach the
// hook unchanged.
void Apply(QVTrgPlayer_Mono& p, Op op, const Operand& v) {
  std::visit(
      [&](const auto& x) {
        switch (op) {
          case Op::Set: p.JVal_Set("v", x, 4); break;
          case Op::Add: p.JVal_Add("v", x, 4); break;
          case Op::Sub: p.JVal_Sub("v", x, 4); break;
          case Op::Mul: p.JVal_Mul("v", x, 4); break;
          case Op::Div: p.JVal_Div("v", x, 4); break;
        }
      },
      v);
}

// One row of the operation table: the value before, the operation, and what must be left in the
// store, the hook record and the log.
struct ValueCase {
  const char* name;
  json start;  // null: the name holds no value
  Op op;
  Operand operand;
  json expected;  // null: unchanged
  bool hook;
  const char* error;  // part of the error line, or nullptr
  // NaN is unequal even to itself, so such a row cannot be checked through expected.
  bool expect_nan = false;
};

TEST(TrgValues, OperationTable) {
  const float inf = std::numeric_limits<float>::infinity();
  // Some rows worked through: 2.7 is read as 2, and 2 + 1 = 3; 3e9 is above 2147483647, so it is
  // read as 0, and 0 + 1 = 1 with an error; kMin * -1 would be 2147483648, which wraps back to
  // kMin. The finite float results, such as 2 + 1.5 = 3.5, are exact in binary, so they can be
  // compared with ==.
  const std::vector<ValueCase> cases = {
      {"int add on nothing", nullptr, Op::Add, 5, 5, true, nullptr},
      {"int set over text", "x", Op::Set, 7, 7, true, nullptr},
      {"int sub", 10, Op::Sub, 3, 7, true, nullptr},
      {"int mul", 6, Op::Mul, 7, 42, true, nullptr},
      {"int div truncates toward zero", -7, Op::Div, 2, -3, true, nullptr},
      {"int div by zero stores 0", 9, Op::Div, 0, 0, true, "division by 0"},
      {"smallest int div -1", kMin, Op::Div, -1, kMin, true, "divided by -1"},
      {"int add wraps", kMax, Op::Add, 1, kMin, true, nullptr},
      {"int mul wraps", kMin, Op::Mul, -1, kMin, true, nullptr},
      {"stored float read as int truncates", 2.7, Op::Add, 1, 3, true, nullptr},
      {"stored float out of range reads 0", 3e9, Op::Add, 1, 1, true, "out of the integer range"},
      {"float add over int", 2, Op::Add, 1.5f, 3.5, true, nullptr},
      {"float div by zero", 1.0, Op::Div, 0.0f, static_cast<double>(inf), true, nullptr},
      {"float zero by zero", nullptr, Op::Div, 0.0f, nullptr, true, nullptr, true},
      {"text set", 3, Op::Set, std::string("a"), "a", true, nullptr},
      {"text add joins", "a", Op::Add, std::string("b"), "ab", true, nullptr},
      {"text add on nothing", nullptr, Op::Add, std::string("b"), "b", true, nullptr},
      {"text sub does nothing", "a", Op::Sub, std::string("b"), nullptr, false, nullptr},
      {"text mul does nothing", "a", Op::Mul, std::string("b"), nullptr, false, nullptr},
      {"text div does nothing", "a", Op::Div, std::string("b"), nullptr, false, nullptr},
  };
  for (const ValueCase& c : cases) {
    // Each row gets its own loop and player, so no stored value or hook record carries over to the
    // next.
    QV_MainLoop loop;
    auto* p = loop.Scene().CreateObject("P")->AddComponent<ValuePlayer>();
    if (!c.start.is_null()) p->json["v"] = c.start;
    QV_LogCapture log;
    Apply(*p, c.op, c.operand);
    if (c.expect_nan) {
      EXPECT_TRUE(std::isnan(p->GetJVal_FLOAT("v"))) << c.name;
    } else {
      // A null expected falls back to the start value: text "a" minus "b" must still read "a".
      EXPECT_EQ(p->json["v"], c.expected.is_null() ? c.start : c.expected) << c.name;
    }
    EXPECT_EQ(p->changed.size(), c.hook ? 1u : 0u) << c.name;
    if (c.hook && !p->changed.empty()) {
      EXPECT_EQ(p->changed[0], (std::pair<std::string, int32_t>{"v", 4})) << c.name;
    }
    if (c.error) {
      EXPECT_TRUE(log.Contains(QV_LogLevel::Error, c.error)) << c.name;
    } else {
      // Rows without an error text demand a silent log, so a wrap or a float division by zero must
      // not report anything.
      EXPECT_EQ(log.Count(QV_LogLevel::Error), 0u) << c.name;
    }
  }
}

// A missing name reads as 0 for numbers but as an empty optional for text, which keeps "no text"
// apart from a stored empty string.
TEST(TrgValues, ReadersAndTwoTextAdds) {
  QV_MainLoop loop;
  auto* p = loop.Scene().CreateObject("P")->AddComponent<ValuePlayer>();
  EXPECT_EQ(p->GetJVal_INT("none"), 0);
  EXPECT_EQ(p->GetJVal_FLOAT("none"), 0.0f);
  EXPECT_FALSE(p->GetJVal_STR("none").has_value());
  p->JVal_Add("t", std::string("ab"), -1);
  p->JVal_Add("t", std::string("cd"), -1);
  EXPECT_EQ(p->GetJVal_STR("t"), "abcd");
  p->json["nan"] = std::nan("");
  QV_LogCapture log;
  // NaN is neither below the minimum nor above the maximum, so a range check made only of those
  // two comparisons would let it through to the integer conversion.
  EXPECT_EQ(p->GetJVal_INT("nan"), 0);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "out of the integer range"));
}

// A reference that finds a fixed player.
class FixedRef : public _QVTRG_PLAYER_ID_Mono {
 public:
  QVTrgPlayer_Mono* target = nullptr;
  // The leading :: is needed because the base class has a method called QVTrgAction_Mono, which
  // hides the type of that name inside this class.
  QVTrgPlayer_Mono* OnGetPlayer(::QVTrgAction_Mono*) override { return target; }
};

TEST(TrgValues, ComponentReferenceReadsItsPlayersValue) {
  QV_MainLoop loop;
  auto* p = loop.Scene().CreateObject("P")->AddComponent<QVTrgPlayer_Mono>();
  p->JVal_Set("hp", 12, -1);
  p->JVal_Set("speed", 1.5f, -1);
  auto* act = loop.Scene().CreateObject("A")->AddComponent<QVTrgAction_Default_Mono>();
  EXPECT_EQ(act->GetPlayer(), nullptr);
  auto ref = std::make_shared<FixedRef>();
  // The action and the test share this one reference, so the target and value name set on ref
  // below take effect without assigning playerTag again.
  act->playerTag = ref;
  EXPECT_EQ(ref->GetValue_Int(act), 0);  // no player yet
  ref->target = p;
  ref->value_Name_Get = "hp";
  EXPECT_EQ(act->GetPlayer(), p);
  EXPECT_EQ(ref->GetValue_Int(act), 12);
  ref->value_Name_Get = "speed";
  EXPECT_FLOAT_EQ(ref->QVTrgAction_Mono(act), 1.5f);
}

// ---- the plain model

class Host : public QVTrg {
 public:
  // Stands in for the game behind QVTrg::g: it knows number 7 and text "boss", and answers null to
  // anything else.
  QVTrgPlayer* seven = nullptr;
  QVTrgPlayer* named = nullptr;
  QVTrgPlayer* OnGetPlayer(int32_t tag) override { return tag == 7 ? seven : nullptr; }
  QVTrgPlayer* OnGetPlayer(const std::string& tag) override { return tag == "boss" ? named : nullptr; }
};

// A player with one layer, one mode and one unit.
struct PlainScript {
  // The members point at one another by address, so a PlainScript has to stay where it was built;
  // a copy would still point into the first one.
  QVTrgPlayer player;
  QVTrgLayer layer;
  QVTrgMode mode;
  QVTrgUnit unit;
  PlainScript() {
    player.json = json::object();
    // The name matters: an empty one always finds a layer, so AddLayer would not take this one in,
    // and the way from the layer to the player would be missing.
    layer.Name = "L";
    player.AddLayer(&layer);
    layer.lt_QVTrgMode.push_back(&mode);
    mode.par_layer = &layer;
    unit.par_trgMode = &mode;
  }
  // Links both ways: the unit runs the action from its list, and the action climbs through unit,
  // mode and layer to its own player. The action is not owned and must outlive its use here.
  void Add(QVTrgAction* a) {
    a->par_trgUnit = &unit;
    unit.lt_action.push_back(a);
  }
};

TEST(TrgPlain, ReferencesResolveByNumberTextOrOwnPlayer) {
  PlainScript s;
  QVTrgPlayer seven, named;
  Host host;
  host.seven = &seven;
  host.named = &named;
  QVTrg::g = &host;
  QVTrgAction a;
  s.Add(&a);
  struct Case {
    int32_t tag_int;
    const char* tag_str;
    QVTrgPlayer* expected;
  };
  // The own player is the answer only for 0 with no text. An unknown number such as 3 gives null
  // and does not fall back to it.
  for (const Case& c : {Case{7, "", &seven}, Case{0, "boss", &named}, Case{0, "", &s.player}, Case{-1, "", nullptr},
                        Case{3, "", nullptr}}) {
    a.playerTag.tag_int = c.tag_int;
    a.playerTag.tag_str = c.tag_str;
    EXPECT_EQ(a.playerTag.OnGetPlayer(&a), c.expected) << c.tag_int << " " << c.tag_str;
  }
  // The pointer is global and host is local, so it must be cleared before the test returns; the
  // last check also covers a numbered lookup with no host set.
  QVTrg::g = nullptr;
  a.playerTag.tag_int = 7;
  EXPECT_EQ(a.playerTag.OnGetPlayer(&a), nullptr);
}

// A modifier that adds while its unit is in the mode and is undone when the unit leaves.
TEST(TrgPlain, ValueActionsSetAndModifyWhileTheUnitIsIn) {
  PlainScript s;
  s.player.json["atk"] = 10;
  s.player.json["spd"] = 1.0;
  QVTrgAction_Base add, sub, set;
  add.func = QV_TRG_Action_Base::PropValue_Add;
  add.value_Type = QVTrgAction_Base::kTypeInt;
  add.value_Name = "atk";
  add.value_Int = 5;
  sub.func = QV_TRG_Action_Base::PropValue_Sub;
  sub.value_Type = QVTrgAction_Base::kTypeFloat;
  sub.value_Name = "spd";
  sub.value_Float = 0.25f;
  set.func = QV_TRG_Action_Base::PropValue_Set;
  set.value_Type = QVTrgAction_Base::kTypeString;
  set.value_Name = "state";
  set.value_String = "angry";
  for (QVTrgAction* a : {static_cast<QVTrgAction*>(&add), static_cast<QVTrgAction*>(&sub), static_cast<QVTrgAction*>(&set)})
    s.Add(a);
  // Without waiting, a single Start_Action gets past the two modifiers to the set action, third in
  // the list.
  s.unit.syncAction = false;
  s.mode.AddUnit(&s.unit);
  EXPECT_EQ(s.player.GetVal_INT("atk"), 15);
  EXPECT_FLOAT_EQ(s.player.GetVal_FLOAT("spd"), 0.75f);
  s.unit.Start_Action();
  EXPECT_EQ(s.player.GetVal_STR("state"), "angry");
  s.mode.RemoveUnit(&s.unit);
  // The 5 comes off once, 15 - 5 = 10. Had Start_Action applied the modifier a second time, 15
  // would be left here.
  EXPECT_EQ(s.player.GetVal_INT("atk"), 10);
  EXPECT_FLOAT_EQ(s.player.GetVal_FLOAT("spd"), 1.0f);
  // No player: nothing changes.
  add.playerTag.tag_int = -1;
  add.OnAdd();
  EXPECT_EQ(s.player.GetVal_INT("atk"), 10);
}

// OnAction only records and never ends the action, so a player that waits for it stands still
// until EndAction is called from outside.
class CountAction : public QVTrgAction {
 public:
  std::vector<std::string>* rec = nullptr;
  std::string name;
  void OnAction() override { rec->push_back(name); }
  void OnEnd() override { rec->push_back("end " + name); }
};

class CountUnit : public QVTrgUnit {
 public:
  // Counts finished runs, not passes of a loop.
  int ends = 0;
  void OnEnd_AllAction(QVTrgActionPlayer*) override { ++ends; }
};

TEST(TrgPlain, ActionPlayerRunsInsideTheCallAndEndsCountedLoops) {
  std::vector<std::string> rec;
  CountUnit u;
  CountAction a, b;
  a.name = "a";
  b.name = "b";
  for (CountAction* x : {&a, &b}) {
    x->rec = &rec;
    x->noSync = true;
    x->par_trgUnit = &u;
    u.lt_action.push_back(x);
  }
  u.Start_Action();
  // There is no "end a": moving on from a noSync action does not call its end hook, while the last
  // action gets its hook when the list runs out.
  EXPECT_EQ(rec, (std::vector<std::string>{"a", "b", "end b"}));
  EXPECT_EQ(u.ends, 1);

  // Three passes, then the end hooks.
  rec.clear();
  u.loop = true;
  u.loop_count = 3;
  u.Start_Action();
  // Each pass records a, b and "end b", so three passes give 9. The whole run adds one to ends,
  // from 1 to 2.
  EXPECT_EQ(rec.size(), 9u);
  EXPECT_EQ(u.ends, 2);

  // An endless list that never waits is stopped inside the call.
  QV_LogCapture log;
  u.loop_count = -1;
  u.Start_Action();
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "never waits"));

  // A waited action holds the player until it ends.
  rec.clear();
  u.loop = false;
  // Only a is waited for now; b stays noSync. That this start works also shows that the stopped
  // endless loop did not leave the unit playing.
  a.noSync = false;
  u.Start_Action();
  EXPECT_EQ(rec, (std::vector<std::string>{"a"}));
  // The rest of the list runs inside this call, with no frame step in between.
  a.EndAction();
  EXPECT_EQ(rec, (std::vector<std::string>{"a", "end a", "b", "end b"}));
}

TEST(TrgPlain, LayersByNameConditionsAndEventPlay) {
  QVTrgPlayer p;
  QVTrgLayer* first = p.Find_TrgLayer("");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(p.Find_TrgLayer(""), first);
  EXPECT_EQ(p.lt_QVTrgLayer.size(), 1u);
  QVTrgLayer unnamed, named;
  named.Name = "Main";
  // The list holds one layer from the lookups above, so this call adds nothing and the size of 2
  // below comes from named alone.
  p.AddLayer(&unnamed);  // an empty name always finds a layer
  p.AddLayer(&named);
  EXPECT_EQ(p.lt_QVTrgLayer.size(), 2u);
  EXPECT_EQ(p.Find_TrgLayer("Main"), &named);
  EXPECT_EQ(p.Find_TrgLayer("Mai"), nullptr);
  EXPECT_EQ(named.par_player, &p);

  struct Const : QVTrgCondition {
    bool v;
    explicit Const(bool b) : v(b) {}
    bool OnCheck() override { return v; }
  };
  Const no(false), yes(true), self(true);
  // The condition's own answer is true throughout, so the children decide: one true child is
  // enough with Child_OR_True, and one false child fails it without.
  self.lt_condition = {&no, &yes};
  self.Child_OR_True = true;
  EXPECT_TRUE(self.Check());
  self.Child_OR_True = false;
  EXPECT_FALSE(self.Check());
  Const lone(false);
  EXPECT_FALSE(lone.Check());

  // Units by tag, highest Priority first; a failing condition keeps one out.
  QVTrgMode mode;
  std::vector<std::string> rec;
  CountUnit u1, u2, u3;
  CountAction a1, a2, a3;
  int prio = 1;
  for (auto [u, a, n] : {std::tuple{&u1, &a1, "u1"}, std::tuple{&u2, &a2, "u2"}, std::tuple{&u3, &a3, "u3"}}) {
    a->name = n;
    a->rec = &rec;
    a->par_trgUnit = u;
    u->lt_action.push_back(a);
    u->lt_EventInt = {4};
    u->Priority = prio++;
    // Called once the unit's tags are filled in, and before the mode arranges its units.
    u->InitEventTag();
    mode.lt_Unit.push_back(u);
  }
  u2.lt_condition.push_back(&no);
  // The units went straight into lt_Unit in rising Priority 1, 2, 3, so the order u3, u2, u1
  // expected below has to come from here, not from insertion.
  mode.ArrangeUnit();
  EXPECT_TRUE(mode.EventPlay(std::vector<int32_t>{4}));
  EXPECT_EQ(rec, (std::vector<std::string>{"u3", "u1"}));
  std::vector<QVTrgUnit*> got;
  EXPECT_TRUE(mode.GetUnit(got, std::vector<int32_t>{4}));
  // GetUnit does not ask the conditions: u2 is listed here although EventPlay passed it over.
  EXPECT_EQ(got, (std::vector<QVTrgUnit*>{&u3, &u2, &u1}));
  EXPECT_FALSE(mode.EventPlay(std::vector<int32_t>{5}));
}

}  // namespace
