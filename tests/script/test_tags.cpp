// Tag manager: broadcasts with argument dictionaries reach the members of one tag and their
// answers come back; filing by name and tag with its vetoes; component members attached to a
// scene owner, removed on a timer, on destruction or when their manager goes.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "script/script.h"

namespace {

class Member : public QV_TagBaseObj {
 public:
  std::string name = "m";
  bool refuse_name = false;
  int32_t bonus = 0;
  QV_TagArgVal answer;
  std::vector<std::string>* log = nullptr;

  explicit Member(std::string n = "m", std::vector<std::string>* l = nullptr) : name(std::move(n)), log(l) {}
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override {
    Note("func " + std::to_string(evt_int) + evt_str);
    QV_TagBaseObj_Mono::AddArgInt(args, "dmg", bonus);
    QV_TagBaseObj_Mono::AddArgFloat(args, "rate", 0.25f);
    return answer;
  }
  bool OnTryAdd_Name(QV_TagSet&) override { return !refuse_name; }
  void OnPreAdd(QV_Object*) override { Note("pre"); }
  void OnAdd() override { Note("add"); }
  void OnRemove() override { Note("remove"); }
  void ClearAll() override { Note("clear"); }
  std::string GetName() override { return name; }

 private:
  void Note(const std::string& s) {
    if (log) log->push_back(name + ":" + s);
  }
};

struct Changes {
  std::vector<std::pair<QV_TagBaseObj*, bool>> seen;
  void Watch(QV_TagBaseMng& mng) {
    mng.SetFunc_Event_Change([this](QV_TagBaseObj* o, bool in) { seen.emplace_back(o, in); });
  }
};

TEST(TagBroadcast, ReceiversWriteIntoOneDictionaryAndTheLastAnswerWins) {
  QV_TagBaseMng mng;
  std::vector<std::string> log;
  Member a("a", &log), b("b", &log), other("c", &log);
  a.AddTag(301);
  b.AddTag(301);
  other.AddTag(302);
  a.bonus = 5;
  b.bonus = 7;
  a.answer = int32_t{1};
  b.answer = std::string("b wins");
  ASSERT_TRUE(mng.Add(&a, nullptr));
  ASSERT_TRUE(mng.Add(&b, nullptr));
  ASSERT_TRUE(mng.Add(&other, nullptr));
  log.clear();

  std::optional<QV_TagArgs> args;
  QV_TagBaseObj::SetArg(args, "dmg", int32_t{100});
  EXPECT_EQ(mng.FuncCall(301, 301, "", &*args), QV_TagArgVal(std::string("b wins")));
  EXPECT_EQ(log, (std::vector<std::string>{"a:func 301", "b:func 301"}));
  EXPECT_EQ(QV_TagBaseMng::GetArgs_Int(&*args, "dmg"), 112);
  EXPECT_FLOAT_EQ(QV_TagBaseMng::GetArgs_Float(&*args, "rate"), 0.5f);

  // A later receiver that answers none leaves the earlier answer standing.
  b.answer = {};
  EXPECT_EQ(mng.FuncCall(301, 0, "x", nullptr), QV_TagArgVal(int32_t{1}));

  // The dictionary made for the sender carries the answers back.
  QV_TagArgs back = mng.FuncCall_ArgsReturn(301, 301, "");
  EXPECT_EQ(QV_TagBaseObj::GetArgInt(&back, "dmg"), 12);

  // Nobody carries tag 999: nothing is called, the answer is none, the new dictionary is empty.
  log.clear();
  EXPECT_EQ(mng.FuncCall(999, 999, "", nullptr), QV_TagArgVal{});
  EXPECT_TRUE(mng.FuncCall_ArgsReturn(999, 999, "").empty());
  EXPECT_TRUE(log.empty());
}

TEST(TagFiling, AddAndRemoveRunTheirHooksOnlyWhenATagTookTheMember) {
  QV_TagBaseMng mng;
  Changes ch;
  ch.Watch(mng);
  std::vector<std::string> log;
  QV_Object owner_arg;

  Member tagged("t", &log);
  tagged.AddTag(1);
  tagged.AddTag(2);
  EXPECT_TRUE(mng.Add(&tagged, &owner_arg));
  EXPECT_EQ(tagged.par_mng, &mng);
  EXPECT_EQ(log, (std::vector<std::string>{"t:pre", "t:add"}));
  // Twice: refused, no hook, no callback.
  EXPECT_FALSE(mng.Add(&tagged, &owner_arg));
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(ch.seen.size(), 1u);

  // No tags: filed and counted by name, never reached, no hooks, callback told.
  Member bare("t", &log);
  EXPECT_FALSE(mng.Add(&bare, nullptr));
  EXPECT_EQ(mng.Find_Name_Count("t"), 2);
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(ch.seen.back(), std::make_pair(static_cast<QV_TagBaseObj*>(&bare), true));

  // Refused by its name set: nothing at all.
  Member shy("s", &log);
  shy.refuse_name = true;
  shy.AddTag(1);
  EXPECT_FALSE(mng.Add(&shy, nullptr));
  EXPECT_EQ(mng.Find_Name_Count("s"), 0);
  EXPECT_EQ(shy.par_mng, nullptr);
  EXPECT_EQ(ch.seen.size(), 2u);

  // Removal takes the member out of its name and tag sets; par_mng stays.
  mng.Remove(&tagged);
  EXPECT_EQ(mng.Find_Name_Count("t"), 1);
  EXPECT_EQ(mng.Find_Tag(1)->Count(), 0u);
  EXPECT_EQ(tagged.par_mng, &mng);
  // A member never added still hears OnRemove, and so does the callback.
  Member stranger("x", &log);
  mng.Remove(&stranger);
  EXPECT_EQ(log.back(), "x:remove");
  EXPECT_EQ(ch.seen.back(), std::make_pair(static_cast<QV_TagBaseObj*>(&stranger), false));
  EXPECT_EQ(mng.Find_Name("x"), nullptr);
  EXPECT_EQ(mng.Find_Name_Count("nobody"), 0);
}

TEST(TagFiling, ClearAllTellsEveryMemberAndEmptiesBothMaps) {
  QV_TagBaseMng mng;
  Changes ch;
  ch.Watch(mng);
  std::vector<std::string> log;
  Member a("a", &log), b("b", &log);
  a.AddTag(1);
  mng.Add(&a, nullptr);
  mng.Add(&b, nullptr);
  const size_t told = ch.seen.size();
  log.clear();
  mng.ClearAll();
  EXPECT_EQ(log, (std::vector<std::string>{"a:remove", "a:clear", "b:remove", "b:clear"}));
  EXPECT_EQ(ch.seen.size(), told);
  EXPECT_EQ(mng.TagAll_Name().Count(), 0u);
  EXPECT_EQ(mng.Find_Tag(1), nullptr);
  EXPECT_EQ(mng.Find_Name_Count("a"), 0);
  EXPECT_EQ(a.par_mng, &mng);
}

TEST(TagArgs, ReadersAnswerTheNeutralValueForAbsentOrOtherKinds) {
  QV_TagArgs args = QV_TagBaseMng::MakeArg({{"i", int32_t{3}}, {"f", 1.5f}, {"s", std::string("x")}});
  EXPECT_TRUE(QV_TagBaseMng::MakeArg().empty());
  QV_LogCapture cap;
  struct Case {
    const char* key;
    int32_t i;
    float f;
    std::string s;
    std::optional<std::string> str;
  };
  const Case cases[] = {
      {"i", 3, 3.0f, "", std::nullopt},    // a whole number widens to a float
      {"f", 0, 1.5f, "", std::nullopt},    // a float is no whole number
      {"s", 0, 0.0f, "x", std::string("x")},
      {"none", 0, 0.0f, "", std::string()},  // absent: 0, the empty text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(QV_TagBaseObj::GetArgInt(&args, c.key), c.i);
    EXPECT_EQ(QV_TagBaseMng::GetArgs_Float(&args, c.key), c.f);
    EXPECT_EQ(QV_TagBaseObj_Mono::GetArgStr(&args, c.key), c.s);
    EXPECT_EQ(QV_TagBaseMng::GetArgs_STR(&args, c.key), c.str);
  }
  EXPECT_TRUE(cap.Contains(QV_LogLevel::Error, "GetArgInt : not a whole number : f"));
  EXPECT_EQ(QV_TagBaseMng::GetArgs(&args, "none"), nullptr);
  EXPECT_EQ(QV_TagBaseObj::GetArgInt(nullptr, "i"), 0);

  // The sender's form makes the dictionary; a receiver without one has nowhere to write.
  std::optional<QV_TagArgs> made;
  QV_TagBaseObj::SetArg(made, "k", true);
  ASSERT_TRUE(made.has_value());
  EXPECT_EQ(*QV_TagBaseObj::GetArg(&*made, "k"), QV_TagArgVal(true));
  EXPECT_EQ(QV_TagBaseObj::SetArg(static_cast<QV_TagArgs*>(nullptr), "k", int32_t{1}), nullptr);
  // Shares add up from 0 and wrap instead of overflowing.
  QV_TagArgs sum;
  QV_TagBaseObj_Mono::AddArgInt(&sum, "n", INT32_MAX);
  QV_TagBaseObj_Mono::AddArgInt(&sum, "n", 1);
  EXPECT_EQ(QV_TagBaseObj::GetArgInt(&sum, "n"), INT32_MIN);
}

// ---- component members

class SkillTest : public QV_TagBaseObj_Mono {
 public:
  QV_CLONE(SkillTest)
  std::vector<std::string> log;
  QV_Object* pre_arg = nullptr;
  void OnAwake_TagObj() override { AddTag(301); }
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string&, QV_TagArgs* args) override {
    log.push_back("func");
    AddArgInt(args, "hits", evt_int);
    return {};
  }
  void OnPreAdd(QV_Object* arg) override {
    pre_arg = arg;
    log.push_back(par_mng ? "pre" : "pre without manager");
  }
  void OnAdd() override { log.push_back("add"); }
  void OnAddSceneObj() override { log.push_back("scene"); }
  void OnRemove() override { log.push_back(par_mng ? "remove" : "remove without manager"); }
  void OnRemove_Mono() override { log.push_back("remove_mono"); }
};

class TagComponent : public ::testing::Test {
 protected:
  QV_Scene& Scene() { return loop_.Scene(); }
  SkillTest* MakeSkill() { return Scene().CreateObject("skill")->AddComponent<SkillTest>(); }
  QV_MainLoop loop_;
};

TEST_F(TagComponent, AttachedSkillAnswersBroadcastsUnderItsOwnerUntilItsTimerRemovesIt) {
  QV_GameObject* unit = Scene().CreateObject("unit");
  QV_TagBaseMng mng;
  mng.SetGoSelf(unit);
  Changes ch;
  ch.Watch(mng);
  SkillTest* skill = MakeSkill();
  EXPECT_EQ(skill->GetName(), "SkillTest");

  QV_Object arg;
  EXPECT_TRUE(skill->Add(&mng, &arg));
  EXPECT_EQ(skill->log, (std::vector<std::string>{"pre", "add", "scene"}));
  EXPECT_FALSE(skill->Add(&mng, &arg));  // twice: no hook runs again
  EXPECT_EQ(skill->log.size(), 3u);
  EXPECT_EQ(skill->pre_arg, &arg);
  EXPECT_EQ(skill->par_mng, &mng);
  EXPECT_EQ(skill->go_self_ref.Get(), unit);
  EXPECT_EQ(skill->GetTransform()->Parent(), unit->GetTransform());
  EXPECT_EQ(mng.Find_Name_Count(skill->GetName()), 1);
  QV_TagArgs hits = mng.FuncCall_ArgsReturn(301, 4, "");
  EXPECT_EQ(QV_TagBaseObj::GetArgInt(&hits, "hits"), 4);
  // A scene object itself is no member.
  EXPECT_FALSE(mng.Add(unit, nullptr));

  skill->log.clear();
  skill->Wait_Remove(1.0f);
  loop_.StepFrames(3, 0.25);
  EXPECT_EQ(skill->par_mng, &mng);
  EXPECT_TRUE(skill->log.empty());
  loop_.Step(0.25);  // 1 s of game time
  EXPECT_EQ(skill->log, (std::vector<std::string>{"remove", "remove_mono"}));
  EXPECT_EQ(skill->par_mng, nullptr);
  EXPECT_FALSE(ch.seen.back().second);
  EXPECT_TRUE(mng.FuncCall_ArgsReturn(301, 4, "").empty());

  // Removed, it can be added again with the tags it had.
  EXPECT_TRUE(skill->Add(&mng, nullptr));
  EXPECT_EQ(mng.Find_Tag(301)->Count(), 1u);
}

TEST_F(TagComponent, NoManagerIsLeftHoldingAGoneComponentNorAComponentAGoneManager) {
  QV_LogCapture cap;
  SkillTest* skill = MakeSkill();
  EXPECT_FALSE(skill->Add(nullptr, nullptr));
  EXPECT_TRUE(cap.Contains(QV_LogLevel::Error, "QV_TagBaseObj_Mono.Add : no manager"));

  QV_TagBaseMng mng;
  skill->Add(&mng, nullptr);
  Scene().DestroyImmediate(skill->GetGameObject());
  EXPECT_EQ(mng.Find_Tag(301)->Count(), 0u);
  EXPECT_TRUE(mng.FuncCall_ArgsReturn(301, 1, "").empty());

  // Moving to another manager leaves the first; a manager that goes lets its members go.
  SkillTest* other = MakeSkill();
  {
    QV_TagBaseMng first;
    other->Add(&first, nullptr);
    auto second = std::make_unique<QV_TagBaseMng>();
    other->Add(second.get(), nullptr);
    EXPECT_EQ(first.Find_Tag(301)->Count(), 0u);
    EXPECT_EQ(second->Find_Tag(301)->Count(), 1u);
    second.reset();
    EXPECT_EQ(other->par_mng, nullptr);
  }
  other->log.clear();
  other->Remove();
  EXPECT_EQ(other->log, (std::vector<std::string>{"remove_mono"}));
}

}  // namespace
