// Value actions: one operation on a trigger player's named value, forward or inverted, and a list
// of changes applied on running or joining and undone on leaving.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "script/QVTrgAction_Value.h"
#include "trg_builder.h"

using namespace trg_test;

namespace {

constexpr double kFrame = 1.0 / 60;

// A trigger player that notes each change hook call as "<name>:<kind>".
class HookPlayer : public QVTrgPlayer_Mono {
 public:
  // The second half is the hook's type argument: the JValue tests see the action's int_JValName
  // there, the PlayerValue tests see -1.
  std::vector<std::string> changes;
  // May stay empty. One test sets it to alter the action's list from inside the change hook.
  std::function<void()> on_change;
  QV_CLONE(HookPlayer)
  void OnValueChanged(const std::string& valueName, int32_t type) override {
    // The note is stored before on_change runs, so a hook that causes further changes still leaves
    // them in order.
    changes.push_back(valueName + ":" + std::to_string(type));
    if (on_change) on_change();
  }
};

// A script: trigger player root, one action player "P" (not waiting) holding one action.
template <class A>
struct OneAction {
  QV_MainLoop loop;
  HookPlayer* player;
  QVTrgActionPlayer_Mono* ap;
  A* act;

  // Builds the object tree Script > P > A and leaves the action's fields to the test. Finish is
  // separate because those fields and the player's json are filled in between.
  OneAction() {
    QV_Scene& s = loop.Scene();
    QV_GameObject* root = s.CreateObject("Script");
    player = root->AddComponent<HookPlayer>();
    root->AddComponent<QVTagSys_Mono>()->OnStartInstQV();
    ap = s.CreateObject("P", root)->AddComponent<QVTrgActionPlayer_Mono>();
    ap->syncAction = false;
    act = s.CreateObject("A", ap->GetGameObject())->template AddComponent<A>();
  }
  // Call once, after the settings are made and before Run or any joining or leaving.
  void Finish() {
    player->Init_Editor();
    ap->Align_ChildAction();
    player->QV_Init();
  }
  // Starts the player and lets the action run.
  void Run() {
    // With syncAction off the player does not wait for the action, and three frames leave it time
    // to run.
    ap->Start_Action();
    loop.StepFrames(3, kFrame);
  }
};

// The value "v" as text, whatever its kind, for one comparison per case.
std::string Read(const QVTrgPlayer_Mono& p, _VALUE_TYPE t) {
  switch (t) {
    case _VALUE_TYPE::INT: return std::to_string(p.GetJVal_INT("v"));
    case _VALUE_TYPE::FLOAT: return std::to_string(p.GetJVal_FLOAT("v"));
    case _VALUE_TYPE::STRING: return p.GetJVal_STR("v").value_or("<none>");
  }
  return {};
}

// Each row gets a new scene, so no value or hook note carries over from the row before.
TEST(JValue, OperatorForwardAndInverse) {
  using T = _VALUE_TYPE;
  using O = _QV_JVal_Operator;
  struct Case {
    T type;
    O op;
    bool fwd;
    // Only the operand that matches the type counts; the others stay zero or empty in the row.
    int32_t i;
    float f;
    const char* s;
    std::string expected;  // start: 10, 3.0 or "a"
    bool changed;          // the change hook heard of it
  };
  // Inverse swaps Add with Sub and Mul with Div: 10 Add 3 inverted gives 7, 10 Div 3 inverted
  // gives 30. Whole-number division drops the remainder, so 10 / 3 is 3. Set has no inverse and
  // writes 3 either way, while None and User leave 10. Of the text rows, just a forward Add and a
  // Set change anything.
  const std::vector<Case> cases = {
      {T::INT, O::Add, true, 3, 0, "", "13", true},
      {T::INT, O::Add, false, 3, 0, "", "7", true},
      {T::INT, O::Sub, true, 3, 0, "", "7", true},
      {T::INT, O::Sub, false, 3, 0, "", "13", true},
      {T::INT, O::Mul, true, 3, 0, "", "30", true},
      {T::INT, O::Mul, false, 3, 0, "", "3", true},
      {T::INT, O::Div, true, 3, 0, "", "3", true},
      {T::INT, O::Div, false, 3, 0, "", "30", true},
      {T::INT, O::Set, false, 3, 0, "", "3", true},
      {T::INT, O::None, true, 3, 0, "", "10", false},
      {T::INT, O::User, true, 3, 0, "", "10", false},
      {T::FLOAT, O::Mul, true, 0, 2.5f, "", std::to_string(7.5f), true},
      {T::FLOAT, O::Div, false, 0, 2, "", std::to_string(6.0f), true},
      {T::STRING, O::Add, true, 0, 0, "b", "ab", true},
      {T::STRING, O::Add, false, 0, 0, "b", "a", false},
      {T::STRING, O::Sub, true, 0, 0, "b", "a", false},
      {T::STRING, O::Mul, false, 0, 0, "b", "a", false},
      {T::STRING, O::Set, true, 0, 0, "z", "z", true},
      // Division by zero, forward or as the inverse of a multiplication, keeps the value.
      {T::INT, O::Div, true, 0, 0, "", "10", false},
      {T::FLOAT, O::Mul, false, 0, 0, "", std::to_string(3.0f), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " op " + std::to_string(static_cast<int>(c.op)) +
                 (c.fwd ? " fwd" : " inverse"));
    OneAction<QVTrgAction_JValue> s;
    s.player->json["v"] = c.type == T::INT ? nlohmann::json(10) : c.type == T::FLOAT ? nlohmann::json(3.0) : "a";
    auto* j = s.act;
    j->str_JValName = "v";
    // Reaches the hook as its type argument, hence the "v:7" expected below.
    j->int_JValName = 7;
    j->value_type = c.type;
    j->eOperator = c.op;
    j->fwd = c.fwd;
    j->val_int = c.i;
    j->val_float = c.f;
    j->val_str = c.s;
    s.Finish();
    QV_LogCapture log;
    s.Run();
    EXPECT_EQ(Read(*s.player, c.type), c.expected);
    // An operation that does nothing must not call the hook at all, so an empty list is expected
    // and not a note with the old value.
    EXPECT_EQ(s.player->changes, c.changed ? std::vector<std::string>{"v:7"} : std::vector<std::string>{});
    // This shortcut holds because the table has zero number operands in its two division rows
    // alone. A new row such as Add 0 would need a column of its own.
    const bool by_zero = c.i == 0 && c.f == 0 && c.type != T::STRING;
    EXPECT_EQ(log.Contains(QV_LogLevel::Error, "division by 0 skipped : v"), by_zero);
  }
}

TEST(JValue, WithoutATriggerPlayerLogsAndDoesNothing) {
  QV_MainLoop loop;
  QV_GameObject* o = loop.Scene().CreateObject("Loose");
  auto* j = o->AddComponent<QVTrgAction_JValue>();
  j->str_JValName = "v";
  j->eOperator = _QV_JVal_Operator::Set;
  QV_LogCapture log;
  // Called directly, without an action player or frames, since the object has no trigger player
  // above it. The result is an Info line, not an error.
  j->OnAction();
  EXPECT_TRUE(log.Contains(QV_LogLevel::Info, "!!! Operating return : player == null "));
}

// The argument form writes the settings, reading the operand as the value type asks, and works
// on the player it is given rather than its own.
TEST(JValue, ArgumentFormConvertsTheOperandAndTargetsTheGivenPlayer) {
  using T = _VALUE_TYPE;
  struct Case {
    T type;
    QV_JValArg val;
    std::string expected;
    bool error;
  };
  // A float operand is cut, not rounded, so 2.9 becomes 2. Text that is no number and 3.0e10,
  // which is past the 32-bit limit of 2147483647, both store 0 with an error line, and the hook
  // still hears of the write. A float turned to text takes its short form, "0.25" and not
  // "0.250000".
  const std::vector<Case> cases = {
      {T::INT, 2.9f, "2", false},
      {T::INT, std::string("41"), "41", false},
      {T::INT, std::string("x"), "0", true},
      {T::INT, 3.0e10f, "0", true},
      {T::FLOAT, std::string("1.5"), std::to_string(1.5f), false},
      {T::FLOAT, int32_t{4}, std::to_string(4.0f), false},
      {T::STRING, int32_t{3}, "3", false},
      {T::STRING, 0.25f, "0.25", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    OneAction<QVTrgAction_JValue> s;
    QV_GameObject* other_obj = s.loop.Scene().CreateObject("Other");
    // This player holds no "v" at first, so Set has to create the entry.
    auto* other = other_obj->AddComponent<HookPlayer>();
    s.Finish();
    QV_LogCapture log;
    // Works within the call itself; neither Start_Action nor a frame is needed.
    s.act->Operating(other, "v", 5, c.type, _QV_JVal_Operator::Set, true, c.val);
    EXPECT_EQ(Read(*other, c.type), c.expected);
    EXPECT_EQ(other->changes, std::vector<std::string>{"v:5"});
    EXPECT_TRUE(s.player->changes.empty());
    // The arguments stay behind in the action's fields, so a later run would use them instead of
    // the earlier settings.
    EXPECT_EQ(s.act->str_JValName, "v");
    EXPECT_EQ(s.act->int_JValName, 5);
    EXPECT_EQ(s.act->eOperator, _QV_JVal_Operator::Set);
    EXPECT_EQ(log.Count(QV_LogLevel::Error) > 0, c.error);
  }
}

TEST(PlayerValue, JoiningAppliesLeavingUndoesRunningDoesNothing) {
  OneAction<QVTrgAction_PlayerValue> s;
  s.player->json["hp"] = 10;
  s.act->addEvent = true;
  s.act->removeEvent = true;
  s.act->list_valAct = {{QV_VALUE_ACT_TYPE::Add, QV_VALUE_TYPE::INT, "hp", 5, 0, ""}};
  s.Finish();
  // Joining with addEvent on applies the entry: 10 + 5 = 15.
  s.player->AddAction_Self(s.act, false);
  EXPECT_EQ(s.player->GetJVal_INT("hp"), 15);
  // Running must not apply the entry a second time, which would give 20.
  s.Run();
  EXPECT_EQ(s.player->GetJVal_INT("hp"), 15);
  s.player->RemoveAction_Self(s.act, false);
  EXPECT_EQ(s.player->GetJVal_INT("hp"), 10);
  // Two notes, one for joining and one for leaving, show that the run made no change. The outer
  // parentheses keep the macro from splitting its arguments at the comma inside the braces.
  EXPECT_EQ(s.player->changes, (std::vector<std::string>{"hp:-1", "hp:-1"}));

  // Without the switches running applies and leaving keeps.
  OneAction<QVTrgAction_PlayerValue> t;
  t.player->json["hp"] = 10;
  t.act->list_valAct = s.act->list_valAct;
  t.Finish();
  // With addEvent left at its default, joining keeps 10; the run then makes it 15 and leaving does
  // not take it back.
  t.player->AddAction_Self(t.act, false);
  EXPECT_EQ(t.player->GetJVal_INT("hp"), 10);
  t.Run();
  EXPECT_EQ(t.player->GetJVal_INT("hp"), 15);
  t.player->RemoveAction_Self(t.act, false);
  EXPECT_EQ(t.player->GetJVal_INT("hp"), 15);
}

// Each entry kind forward (on running) and undone (on leaving), from 12, 3.0 and "ab" with the
// operands 4, 2.0 and "c".
TEST(PlayerValue, ForwardAndUndoPerKind) {
  using A = QV_VALUE_ACT_TYPE;
  using V = QV_VALUE_TYPE;
  struct Case {
    A act;
    V val;
    // The undone value comes from leaving without a run before it, so the inverse works on the
    // start value: Add 4 on 12 gives 8, Mul 4 gives 3. Set keeps no earlier value to bring back,
    // so undoing it leaves 12. For text, Sub does nothing forward but its undo appends.
    std::string forward, undone;
  };
  const std::string f3 = std::to_string(3.0f);
  const std::vector<Case> cases = {
      {A::Set, V::INT, "4", "12"},          {A::Set, V::STRING, "c", "ab"},
      {A::Add, V::INT, "16", "8"},          {A::Add, V::FLOAT, std::to_string(5.0f), std::to_string(1.0f)},
      {A::Add, V::STRING, "abc", "ab"},     {A::Sub, V::INT, "8", "16"},
      {A::Sub, V::STRING, "ab", "abc"},     {A::Mul, V::INT, "48", "3"},
      {A::Mul, V::FLOAT, std::to_string(6.0f), std::to_string(1.5f)},
      {A::Div, V::INT, "3", "48"},          {A::Mul, V::STRING, "ab", "ab"},
      {A::None, V::INT, "12", "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.act)) + "/" + std::to_string(static_cast<int>(c.val)));
    for (bool forward : {true, false}) {
      OneAction<QVTrgAction_PlayerValue> s;
      s.player->json["v"] = c.val == V::INT ? nlohmann::json(12) : c.val == V::FLOAT ? nlohmann::json(3.0) : "ab";
      // Leaving undoes the list only with this switch on, so it is set for the undo pass alone.
      s.act->removeEvent = !forward;
      s.act->list_valAct = {{c.act, c.val, "v", 4, 2.0f, "c"}};
      s.Finish();
      if (forward)
        s.Run();
      else
        s.player->RemoveAction_Self(s.act, false);
      const _VALUE_TYPE t = c.val == V::INT ? _VALUE_TYPE::INT : c.val == V::FLOAT ? _VALUE_TYPE::FLOAT : _VALUE_TYPE::STRING;
      EXPECT_EQ(Read(*s.player, t), forward ? c.forward : c.undone) << (forward ? "forward" : "undone");
    }
  }
}

// A change hook that grows the list while it is walked: the walk applies the entries it began
// with, once each, and a division by zero among them changes nothing.
TEST(PlayerValue, ListGrownByTheChangeHookIsWalkedAsItWas) {
  OneAction<QVTrgAction_PlayerValue> s;
  s.player->json["a"] = 1;
  s.player->json["b"] = 1.0;
  // The walk goes 1 + 2 = 3, skips the division, then 3 * 5 = 15. Any appended entry that was
  // applied would add 1000.
  s.act->list_valAct = {{QV_VALUE_ACT_TYPE::Add, QV_VALUE_TYPE::INT, "a", 2, 0, ""},
                        {QV_VALUE_ACT_TYPE::Div, QV_VALUE_TYPE::FLOAT, "b", 0, 0, ""},
                        {QV_VALUE_ACT_TYPE::Mul, QV_VALUE_TYPE::INT, "a", 5, 0, ""}};
  auto* act = s.act;
  s.player->on_change = [act] {
    // Growing three entries by 64 makes the vector move its storage in practice, so a walk that
    // held iterators or references into it would be left with stale ones.
    for (int i = 0; i < 64; ++i) act->list_valAct.push_back({QV_VALUE_ACT_TYPE::Add, QV_VALUE_TYPE::INT, "a", 1000, 0, ""});
  };
  s.Finish();
  QV_LogCapture log;
  s.Run();
  EXPECT_EQ(s.player->GetJVal_INT("a"), 15);
  EXPECT_EQ(s.player->GetJVal_FLOAT("b"), 1.0f);
  // Two notes for three entries: the skipped division does not call the hook.
  EXPECT_EQ(s.player->changes, (std::vector<std::string>{"a:-1", "a:-1"}));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "division by 0 skipped : b"));
}

}  // namespace
