// Actors' named values, their tag manager and property registry, and AI node trees: names,
// weighted child picks, event objects filed while a node runs, broadcasts and frame updates.
#include <gtest/gtest.h>

#include <any>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Random.h"
#include "script/QV_AINode.h"
#include "script/QV_AIPlayer.h"
#include "script/QV_PropReg.h"

namespace {

// ---- named values

class AIPlayerValuesTest : public ::testing::Test {
 protected:
  // Must stay declared before p_, whose initializer already uses the loop's scene.
  QV_MainLoop loop_;
  QV_AIPlayer* p_ = loop_.Scene().CreateObject("unit")->AddComponent<QV_AIPlayer>();
};

TEST_F(AIPlayerValuesTest, AbsentNamesReadNeutralWithoutErrorAndAddStartsFromZero) {
  QV_LogCapture log;
  EXPECT_EQ(p_->ValueInt_Get("HP"), 0);
  EXPECT_EQ(p_->ValueFloat_Get("HP"), 0.0f);
  EXPECT_EQ(p_->ValueStr_Get("HP"), "");
  EXPECT_FALSE(p_->GetJsonValue().contains("HP"));  // reading creates nothing
  p_->ValueFloat_Add("MOVE_SPEED_FIX", -0.2f);
  EXPECT_FLOAT_EQ(p_->ValueFloat_Get("MOVE_SPEED_FIX"), -0.2f);
  // Widening -0.2f directly would store about -0.200000003, so the exact match shows the sum is
  // brought back to its short decimal form before it is stored.
  EXPECT_EQ(p_->GetJsonValue()["MOVE_SPEED_FIX"].get<double>(), -0.2);  // no float noise in the object
  p_->ValueInt_Add("ATK", 5);
  p_->ValueInt_Add("ATK", -7);
  EXPECT_EQ(p_->ValueInt_Get("ATK"), -2);
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 0u);

  p_->Clear_Json();
  // Clearing leaves an empty object, not a json null, so names can be looked up at once.
  EXPECT_TRUE(p_->GetJsonValue().is_object());
  EXPECT_EQ(p_->ValueInt_Get("ATK"), 0);
  EXPECT_EQ(p_->ValueFloat_Get("MOVE_SPEED_FIX"), 0.0f);
}

// The three kinds read and write one entry per name.
TEST_F(AIPlayerValuesTest, KindsShareOneEntryAndForeignValuesReadNeutralWithAnErrorLine) {
  struct Row {
    const char* what;
    std::function<void(QV_AIPlayer&)> set;
    int as_int;
    float as_float;
    std::string as_str;
    bool error;  // reading it as a number logs an error line
  };
  // Reading a float as an int rounds to the nearest: 2.7 gives 3, and the tie 2.5 gives 2. Text
  // holding a number is parsed. The last value, 2 to the power 40, fits a float exactly but not an
  // int, so only the int read falls back to 0.
  const std::vector<Row> rows = {
      {"int", [](QV_AIPlayer& p) { p.ValueInt_Set("V", 7); }, 7, 7.0f, "7", false},
      {"float", [](QV_AIPlayer& p) { p.ValueFloat_Set("V", 2.5f); }, 2, 2.5f, "2.5", false},
      {"float rounds", [](QV_AIPlayer& p) { p.ValueFloat_Set("V", 2.7f); }, 3, 2.7f, "2.7", false},
      {"numeric text", [](QV_AIPlayer& p) { p.ValueStr_Set("V", "12"); }, 12, 12.0f, "12", false},
      {"text", [](QV_AIPlayer& p) { p.ValueStr_Set("V", "fire"); }, 0, 0.0f, "fire", true},
      {"int beyond 32 bits", [](QV_AIPlayer& p) { p.GetJsonValue()["V"] = 1LL << 40; }, 0, 1099511627776.0f,
       "1099511627776", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Starts each row without the entry of the row before, which may be of another kind.
    p_->Clear_Json();
    r.set(*p_);
    QV_LogCapture log;
    EXPECT_EQ(p_->ValueInt_Get("V"), r.as_int);
    EXPECT_FLOAT_EQ(p_->ValueFloat_Get("V"), r.as_float);
    EXPECT_EQ(p_->ValueStr_Get("V"), r.as_str);
    // The large whole number is the one row where the two number reads differ: the int read logs a
    // line and the float read does not, so the single error column can't describe it.
    const bool int_fails = r.error || std::string(r.what) == "int beyond 32 bits";
    EXPECT_EQ(log.Contains(QV_LogLevel::Error, "ValueInt_Get : not a whole number : V"), int_fails);
    EXPECT_EQ(log.Contains(QV_LogLevel::Error, "ValueFloat_Get : not a number : V"), r.error);
  }
}

// 2147483647 + 1 must give -2147483648. Signed overflow is undefined in C++, so the sum can't be a
// plain int addition.
TEST_F(AIPlayerValuesTest, IntAddWrapsRoundInsteadOfOverflowing) {
  p_->ValueInt_Set("N", INT_MAX);
  p_->ValueInt_Add("N", 1);
  EXPECT_EQ(p_->ValueInt_Get("N"), INT_MIN);
}

// ---- the actor's tag manager

class Listener : public QV_TagBaseObj {
 public:
  std::vector<int> got;
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string&, QV_TagArgs* args) override {
    got.push_back(evt_int);
    // Writes into the caller's arguments, which lets the test check that a broadcast can carry an
    // answer back.
    QV_TagBaseObj::SetArg(args, "seen", int32_t{1});
    return {};
  }
  std::string GetName() override { return "listener"; }
};

TEST(AIPlayerTagTest, EachPlayerOwnsAManagerOfItsObjectThatBroadcastsToMembers) {
  QV_MainLoop loop;
  QV_GameObject* go = loop.Scene().CreateObject("unit");
  auto* p = go->AddComponent<QV_AIPlayer>();
  ASSERT_NE(p->playerTag, nullptr);
  EXPECT_EQ(p->playerTag->obj_have, p);
  EXPECT_EQ(p->playerTag->go_self.Get(), go);

  Listener l;
  l.AddTag(301);
  EXPECT_TRUE(p->playerTag->Add(&l, nullptr));
  QV_TagArgs args;
  p->playerTag->FuncCall(301, 9, "", &args);
  EXPECT_EQ(l.got, std::vector<int>{9});
  EXPECT_EQ(QV_TagBaseObj::GetArgInt(&args, "seen"), 1);

  // A copy has its own manager and registry but the same values.
  p->ValueInt_Set("HP", 4);
  // Copied straight onto the stack, without AddComponent. The listener filed under 301 must not
  // come along, while HP does.
  QV_AIPlayer copy(*p);
  EXPECT_NE(copy.playerTag.get(), p->playerTag.get());
  EXPECT_EQ(copy.playerTag->Find_Tag(301), nullptr);
  EXPECT_EQ(copy.ValueInt_Get("HP"), 4);
  // The listener is a local declared after the loop and so is destroyed before it. Emptying the
  // manager here happens while the listener still exists.
  p->playerTag->ClearAll();
}

// ---- property registry

struct Effects {
  std::vector<std::string> log;
  // The callback keeps a pointer to this object, which must outlive every call of it. The argument
  // has to be an int, since any_cast throws on another type.
  QV_PropReg::OnFunc_PropReg Apply(std::string tag) {
    return [this, tag](const std::any& a) { log.push_back("apply " + tag + " " + std::to_string(std::any_cast<int>(a))); };
  }
  QV_PropReg::OnFunc_PropReg Undo(std::string tag) {
    return [this, tag](const std::any& a) { log.push_back("undo " + tag + " " + std::to_string(std::any_cast<int>(a))); };
  }
};

// The log ends with entry a alone: both later calls of Add return false and apply nothing, and
// Remove hands the undo the argument 1 stored by the first.
TEST(PropRegTest, AnObjectKeyAppliesOnceAndStaysTakenAfterRemove) {
  QV_PropReg reg;
  Effects fx;
  QV_Object key;
  EXPECT_TRUE(reg.Add(&key, fx.Apply("a"), fx.Undo("a"), 1));
  EXPECT_FALSE(reg.Add(&key, fx.Apply("b"), fx.Undo("b"), 2));
  reg.Remove(&key);
  EXPECT_FALSE(reg.Add(&key, fx.Apply("c"), fx.Undo("c"), 3));
  QV_Object other;
  reg.Remove(&other);  // never added: nothing
  EXPECT_EQ(fx.log, (std::vector<std::string>{"apply a 1", "undo a 1"}));
}

TEST(PropRegTest, ATextKeyForcedAgainReappliesTheStoredEntry) {
  struct Row {
    const char* what;
    bool force;
    std::vector<std::string> expected;
  };
  // Forcing runs the stored callback with its stored argument, "apply a 1" again and never "b 2",
  // and Add still returns false. However often it was applied, one Remove undoes it once.
  for (const Row& r : std::vector<Row>{{"forced", true, {"apply a 1", "apply a 1", "undo a 1"}},
                                        {"not forced", false, {"apply a 1", "undo a 1"}}}) {
    SCOPED_TRACE(r.what);
    QV_PropReg reg;
    Effects fx;
    EXPECT_TRUE(reg.Add("SLOW", fx.Apply("a"), fx.Undo("a"), 1, false));
    EXPECT_FALSE(reg.Add("SLOW", fx.Apply("b"), fx.Undo("b"), 2, r.force));
    reg.Remove("SLOW");
    EXPECT_EQ(fx.log, r.expected);
  }
}

TEST(PropRegTest, ClearCallsNothingAndFreesTheKeysEvenFromInsideACallback) {
  QV_PropReg reg;
  Effects fx;
  QV_Object key;
  // Empty callbacks are allowed.
  EXPECT_TRUE(reg.Add("NONE", nullptr, nullptr, 0, false));
  // Removing an entry with null callbacks has to skip the call, as an empty std::function throws
  // when called.
  reg.Remove("NONE");
  // The undo empties the registry while Remove is still running it, so Remove can't count on the
  // entry being there during or after the call.
  EXPECT_TRUE(reg.Add(&key, fx.Apply("a"), [&](const std::any&) { reg.Clear(); }, 1));
  reg.Remove(&key);  // the undo clears the registry that holds it
  EXPECT_TRUE(reg.dic_prop.empty());
  EXPECT_TRUE(reg.dic_prop_str.empty());
  // Clear frees the key, whereas Remove alone would leave it taken and make this call return
  // false.
  EXPECT_TRUE(reg.Add(&key, fx.Apply("b"), fx.Undo("b"), 2));
  reg.Clear();
  // There is no "undo b 2" here, because Clear drops entries without undoing them.
  EXPECT_EQ(fx.log, (std::vector<std::string>{"apply a 1", "apply b 2"}));
}

// ---- node trees

class CountNode : public QV_AINode {
 public:
  QV_CLONE(CountNode)
  int starts = 0;
  void OnStartPlay() override { ++starts; }
};

class Event : public QV_TagBaseObj_Mono {
 public:
  QV_CLONE(Event)
  std::vector<int> got;
  // Counts how often the event is taken out of a manager, which tells a real removal from a mere
  // lack of calls.
  int removed = 0;
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string&, QV_TagArgs*) override {
    got.push_back(evt_int);
    return {};
  }
  void OnRemove() override { ++removed; }
};

class Ticker : public QV_StepMode_Obj {
 public:
  QV_CLONE(Ticker)
  int ticks = 0;
  void OnUpdate_Mode() override { ++ticks; }
};

class AINodeTest : public ::testing::Test {
 protected:
  // A node under `parent` (its object too), with one mode whose step object counts updates.
  CountNode* Node(const std::string& name, CountNode* parent, int percent = 0) {
    QV_GameObject* go = loop_.Scene().CreateObject(name, parent ? parent->GetGameObject() : nullptr);
    auto* n = go->AddComponent<CountNode>();
    n->AI_Name = name;
    n->AI_Percent = percent;
    n->player = player_;
    auto* t = go->AddComponent<Ticker>();
    t->par_mng = n;
    // The reference holds only until the mode list grows again, so both fields are filled at once.
    _MODE& m = n->lt_MODE.emplace_back();
    m.Name = name + " mode";
    m.stepMode_Obj = t;
    if (parent) {
      // Both links are needed: the child reports its end through par_ai, and the parent reaches
      // down through chiles_ai.
      n->par_ai = parent;
      parent->chiles_ai.emplace_back(n);
    }
    return n;
  }
  // Relies on Node putting one Ticker on each node's object.
  Ticker* TickerOf(QV_AINode* n) { return n->GetComponent<Ticker>(); }

  QV_MainLoop loop_;
  QV_AIPlayer* player_ = loop_.Scene().CreateObject("actor")->AddComponent<QV_AIPlayer>();
};

// Depth-first order is root, a, the "walk" under a, then the "walk" under root. The deeper one
// wins although the other is closer to the root.
TEST_F(AINodeTest, PlayNameFindsGrandchildrenDepthFirstOnlyWhenAskedAndStopsNothing) {
  CountNode* root = Node("root", nullptr);
  CountNode* a = Node("a", root);
  CountNode* a1 = Node("walk", a);
  CountNode* b = Node("walk", root);  // same name later in depth-first order
  player_->ai_root = root;
  root->Start_AI();

  // Without the flag not even direct children are searched: b is one and has the name, yet the
  // call returns false.
  EXPECT_FALSE(root->Play_Name("walk", false));
  EXPECT_EQ(a1->starts, 0);
  QV_LogCapture log;
  player_->PlayAIName("walk");
  EXPECT_EQ(a1->starts, 1);
  EXPECT_EQ(b->starts, 0);
  EXPECT_TRUE(root->play);  // the others go on
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 0u);

  player_->PlayAIName("fly");
  // The Korean word in the message means "not found"; the text has to match as it stands.
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "PlayAIName : 못찾음 : fly"));
  player_->ai_root = nullptr;
  player_->PlayAIName("walk");  // no tree: the same line, nothing started
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "PlayAIName : 못찾음 : walk"));
  EXPECT_EQ(a1->starts, 1);
}

TEST_F(AINodeTest, EventsAreFiledOnlyWhileTheNodeRunsAndBroadcastsReachPlayingNodesBelow) {
  CountNode* root = Node("root", nullptr);
  CountNode* child = Node("child", root);
  Event* ev_root = loop_.Scene().CreateObject("ev root")->AddComponent<Event>();
  Event* ev_child = loop_.Scene().CreateObject("ev child")->AddComponent<Event>();
  ev_root->AddTag(5);
  ev_child->AddTag(5);
  root->lt_event.emplace_back(ev_root);
  child->lt_event.emplace_back(ev_child);

  child->Start_AI();  // the root does not play: only the child hears it
  // Starting the node files its events: each gets the node's manager, and its object moves under
  // the node's.
  EXPECT_EQ(ev_child->par_mng, child->eventTag.get());
  EXPECT_EQ(ev_child->GetTransform()->Parent(), child->GetTransform());
  // A stopped node keeps its own events silent but still passes the broadcast down, so the child
  // hears 1 and the root's event does not.
  root->FuncCall(5, 1, "", nullptr);
  root->Start_AI();
  root->FuncCall(5, 2, "", nullptr);
  EXPECT_EQ(ev_root->got, std::vector<int>{2});
  EXPECT_EQ(ev_child->got, (std::vector<int>{1, 2}));

  // Stopping the root clears its events and starts its children again.
  root->Stop_AI(false);
  EXPECT_FALSE(root->play);
  EXPECT_FALSE(root->IsEnabled());
  EXPECT_EQ(root->eventTag->Find_Tag(5), nullptr);
  EXPECT_EQ(ev_root->removed, 1);
  // One start came from the test and the second from stopping the root, which also files the
  // child's event anew.
  EXPECT_EQ(child->starts, 2);
  EXPECT_EQ(ev_child->par_mng, child->eventTag.get());
  root->FuncCall(5, 3, "", nullptr);
  EXPECT_EQ(ev_root->got, std::vector<int>{2});
  EXPECT_EQ(ev_child->got, (std::vector<int>{1, 2, 3}));
}

TEST_F(AINodeTest, UpdateFuncRunsTheCurrentModeThenChildrenOnlyWhileTheNodePlays) {
  CountNode* root = Node("root", nullptr);
  CountNode* child = Node("child", root);
  child->Start_AI();
  // Unlike a broadcast, an update ends at a node that is not playing, even with a playing child
  // below.
  root->Update_Func();  // not playing: the child is not reached either
  EXPECT_EQ(TickerOf(child)->ticks, 0);
  root->Start_AI();
  root->Update_Func();
  EXPECT_EQ(TickerOf(root)->ticks, 1);
  EXPECT_EQ(TickerOf(child)->ticks, 1);
  // Frames alone leave the count at 1, so whoever owns the tree has to call Update_Func.
  loop_.StepFrames(2, 0.1);  // the frame loop itself drives nothing
  EXPECT_EQ(TickerOf(root)->ticks, 1);
  child->StopPlay();
  root->Update_Func();
  EXPECT_EQ(TickerOf(root)->ticks, 2);
  EXPECT_EQ(TickerOf(child)->ticks, 1);
}

TEST_F(AINodeTest, WeightedPicksFollowTheWeightsAndAnEndedChildMakesTheParentPickAgain) {
  // The fixed seed gives the same picks on each run, so the shares below can't fail by chance from
  // one run to the next.
  QV_Random::InitState(1234);
  struct Row {
    std::vector<int> weights;
    std::vector<double> share;  // expected share of starts per child
  };
  // Weights 1 and 3 give 1/4 and 3/4. A negative weight counts as 0 and takes nothing from the
  // total, so -4 and 1 always pick the second child. With no weight at all the first child is
  // picked.
  for (const Row& r : std::vector<Row>{{{1, 3}, {0.25, 0.75}}, {{0, 2, 0}, {0, 1, 0}}, {{0, 0}, {1, 0}},
                                       {{-4, 1}, {0, 1}}}) {
    CountNode* parent = Node("parent", nullptr);
    parent->useChildPercent = true;
    std::vector<CountNode*> kids;
    for (int w : r.weights) kids.push_back(Node("kid", parent, w));
    // For a share of 0.25 the standard deviation over 4000 picks is about 0.007, so the tolerance
    // of 0.03 is more than four times that.
    const int picks = 4000;
    for (int i = 0; i < picks; ++i) parent->PlayChild_Percent();
    for (size_t k = 0; k < kids.size(); ++k)
      EXPECT_NEAR(kids[k]->starts / double(picks), r.share[k], 0.03) << "weights row " << r.weights.size() << " kid " << k;
  }

  CountNode* parent = Node("parent", nullptr);
  parent->useChildPercent = true;
  CountNode* only = Node("kid", parent, 1);
  // The weight of 0 keeps this child out, which makes each new pick land on the other one and the
  // counts below exact.
  Node("never", parent, 0);
  parent->PlayChild_Percent();
  EXPECT_EQ(only->starts, 1);
  only->Next_ListModePlay();  // its one mode ends: the list ends, the parent picks again
  EXPECT_EQ(only->starts, 2);
  EXPECT_TRUE(only->play);
  // Reporting the end by hand has the same effect as the list running out: one more pick.
  parent->Notice_ChildEnd(only);
  EXPECT_EQ(only->starts, 3);
  // With weighted picks off, neither way of ending the child starts it again.
  parent->useChildPercent = false;
  only->Next_ListModePlay();
  parent->Notice_ChildEnd(only);
  EXPECT_EQ(only->starts, 3);
}

TEST_F(AINodeTest, ChildrenThatAllEndAtOncePickUntilEveryOneHasThenStopWithAnErrorLine) {
  CountNode* parent = Node("parent", nullptr);
  parent->useChildPercent = true;
  CountNode* a = Node("a", parent, 1);
  CountNode* b = Node("b", parent, 1);
  a->lt_MODE.clear();  // nothing to play: each ends as it starts
  b->lt_MODE.clear();
  QV_LogCapture log;
  parent->PlayChild_Percent();
  // Picks are random, so one child may start several times before the other has its turn; only a
  // lower bound is certain.
  EXPECT_GE(a->starts, 1);
  EXPECT_GE(b->starts, 1);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "every child stopped at once : parent"));

  // One child that lasts is picked in the end, with no error.
  b->lt_MODE.emplace_back().Name = "lasts";
  // Drops the error of the first part, which would otherwise count against the second.
  log.Clear();
  parent->PlayChild_Percent();
  // The first child may still be picked and end at once, but picking goes on until b stays in
  // play.
  EXPECT_TRUE(b->play);
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 0u);
}

TEST_F(AINodeTest, StopNodePlayAINameSwitchesFromTheNodeAboveAnObjectToTheNamedOne) {
  QV_GameObject* actor = player_->GetGameObject();
  CountNode* root = Node("root", nullptr);
  // Hangs the tree under the actor, so the way up from the part leads through idle and root to the
  // player's object.
  root->GetTransform()->SetParent(actor->GetTransform());
  CountNode* idle = Node("idle", root);
  CountNode* attack = Node("attack", root);
  player_->ai_root = root;
  idle->Start_AI();
  // Has no node of its own; the node to stop is the nearest one above, idle.
  QV_GameObject* part = loop_.Scene().CreateObject("part", idle->GetGameObject());

  QV_LogCapture log;
  QV_AIPlayer::StopNode_PlayAI_Name(part, "attack");
  EXPECT_FALSE(idle->play);
  EXPECT_TRUE(attack->play);
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 0u);

  QV_GameObject* stray = loop_.Scene().CreateObject("stray");
  QV_AIPlayer::StopNode_PlayAI_Name(stray, "attack");
  QV_AIPlayer::StopNode_PlayAI_Name(nullptr, "attack");
  // One line for the object with no node or player above it and one for the null object, which is
  // accepted and not dereferenced.
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "PlayAI_Name : 못찾음 : player == null"));
}

}  // namespace
