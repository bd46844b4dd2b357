// Tag registries of the trigger runtime: lookups and their order, refusals, removal after the
// frame, events, value corrections and queries addressed by tag, and units played by tag.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "script/QVTrg.h"
#include "trg_builder.h"

using namespace trg_test;

namespace {

constexpr double kFrame = 1.0 / 60;

// An action whose tag answers come from the test.
class TagAction : public QVTrgAction_Default_Mono {
 public:
  std::function<int32_t(int32_t)> fix_int;
  std::function<float(float)> fix_float;
  std::function<bool(bool&)> query;
  std::function<void()> on_event;
  Record* rec = nullptr;
  QV_CLONE(TagAction)

  bool OnEventRecv(int32_t tag, int32_t arg_i, const std::string&, QV_Object*) override {
    if (rec) rec->push_back(GetGameObject()->name + " " + std::to_string(tag) + ":" + std::to_string(arg_i));
    if (on_event) on_event();
    return true;
  }
  bool OnEventRecv(const std::string& tag, int32_t, const std::string&, QV_Object*) override {
    if (rec) rec->push_back(GetGameObject()->name + " " + tag);
    if (on_event) on_event();
    return false;
  }
  int32_t FixValue(int32_t, const std::string&, int32_t v) override { return fix_int ? fix_int(v) : v; }
  float FixValue(const std::string&, const std::string&, float v) override { return fix_float ? fix_float(v) : v; }
  bool QueryOne(int32_t, const std::string&, bool& r) override { return query && query(r); }
  using QVTrgAction_Default_Mono::FixValue;
  using QVTrgAction_Default_Mono::QueryOne;
};

// A player with its registry and tagged members carrying one action each.
struct Tagged {
  QV_MainLoop loop;
  TrgBuilder b{loop.Scene()};

  TagAction* Member(const std::string& name, std::vector<int32_t> tags, std::vector<std::string> str_tags = {},
                    int priority = 0, bool insert = true) {
    QV_GameObject* o = b.scene.CreateObject(name);
    auto* a = o->AddComponent<TagAction>();
    a->rec = &b.rec;
    a->AddTagComp();
    QVTagObj_Mono* t = a->qvtagobj_mono.Get();
    t->AddTag(tags);
    t->AddTag(str_tags);
    t->Priority = priority;
    t->Init_Editer();
    if (insert) {
      EXPECT_TRUE(b.tags->Insert_TagObj(t, -1, "", false));
    }
    return a;
  }
};

std::vector<std::string> Names(const std::vector<QVTagObj_Mono*>& list) {
  std::vector<std::string> out;
  for (auto* t : list) out.push_back(t->GetGameObject()->name);
  return out;
}

TEST(TrgTags, LookupsFindTheFirstTagAndSortByPriority) {
  Tagged s;
  s.Member("low", {5}, {}, 3);
  s.Member("high", {5}, {"boss"}, 9);
  s.Member("other", {7});
  QVTagSys_Mono& sys = *s.b.tags;

  auto* found = sys.Find_TagInt({5, 7});
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Count(), 2u);  // the first tag only
  EXPECT_EQ(Names(sys.Find_TagInt_Sort({5})), (std::vector<std::string>{"high", "low"}));
  EXPECT_EQ(Names(sys.Find_TagStr_Sort({"boss"})), (std::vector<std::string>{"high"}));
  EXPECT_EQ(sys.Find_TagInt({}), nullptr);
  EXPECT_TRUE(sys.Find_TagInt_Sort({}).empty());
  // Asking makes an empty set for a tag nobody carries.
  sys.Find_TagInt({11, 12});
  ASSERT_NE(sys.dic_IntHash.Find(12), nullptr);
  EXPECT_TRUE(sys.dic_IntHash.Find(12)->Empty());

  // Refusal tags: refused while someone carries them; -1 and "" never refuse.
  auto* x = s.Member("x", {1}, {}, 0, false);
  EXPECT_FALSE(sys.Insert_TagObj(x->qvtagobj_mono.Get(), 7, "", false));
  EXPECT_FALSE(sys.Insert_TagObj(x->qvtagobj_mono.Get(), -1, "boss", false));
  EXPECT_TRUE(sys.Insert_TagObj(x->qvtagobj_mono.Get(), 4, "", true));
  EXPECT_EQ(x->self_Player.Get(), s.b.player);  // the registry's player adopts its action
  EXPECT_EQ(x->GetTransform()->Parent(), s.b.root->GetTransform());
  EXPECT_EQ(x->qvtagobj_mono->qVTagSys_Mono_Inserted.Get(), &sys);
}

TEST(TrgTags, RemovalAfterTheFrameAndByTag) {
  Tagged s;
  auto* a = s.Member("a", {5});
  s.Member("b", {5, 6});
  QVTagSys_Mono& sys = *s.b.tags;
  sys.Remove_TagObj_After(a->qvtagobj_mono.Get());
  EXPECT_EQ(sys.Find_TagInt({5})->Count(), 2u);
  s.loop.Step(kFrame);
  EXPECT_EQ(sys.Find_TagInt({5})->Count(), 1u);
  EXPECT_EQ(a->qvtagobj_mono->qVTagSys_Mono_Inserted.Get(), nullptr);
  EXPECT_EQ(Names(sys.Remove_TagObjInt(6)), (std::vector<std::string>{"b"}));
  EXPECT_TRUE(sys.Find_TagInt({5})->Empty());
}

// Corrections chain in set order; a query stops at the first answer, and the flag form returns
// what the receivers left in the flag.
TEST(TrgTags, ValueCorrectionsAndQueries) {
  Tagged s;
  auto* add = s.Member("add", {3}, {"dmg"});
  auto* dbl = s.Member("double", {3}, {"dmg"});
  add->fix_int = [](int32_t v) { return v + 1; };
  dbl->fix_int = [](int32_t v) { return v * 2; };
  add->fix_float = [](float v) { return v + 0.5f; };
  dbl->fix_float = [](float v) { return v * 2; };
  QVTrgPlayer_Mono& p = *s.b.player;
  EXPECT_EQ(p.FixValue(3, "atk", 5), 12);
  EXPECT_FLOAT_EQ(p.FixValue(std::string("dmg"), "atk", 1.0f), 3.0f);
  EXPECT_EQ(p.FixValue(99, "atk", 5), 5);

  struct Case {
    const char* name;
    std::function<bool(bool&)> first, second;
    bool answer, flag;
  };
  const std::vector<Case> cases = {
      {"nobody writes", nullptr, nullptr, false, false},
      {"written, no answer", [](bool& r) { r = true; return false; }, nullptr, false, true},
      {"first answers", [](bool& r) { r = true; return true; }, [](bool& r) { r = false; return true; }, true, true},
      {"second answers", nullptr, [](bool&) { return true; }, true, false},
  };
  for (const Case& c : cases) {
    add->query = c.first;
    dbl->query = c.second;
    bool flag = false;
    EXPECT_EQ(p.QueryOne(3, "alive", flag), c.answer) << c.name;
    EXPECT_EQ(flag, c.flag) << c.name;
    EXPECT_EQ(p.QueryOne_RefReturn(3, "alive"), c.flag) << c.name;
  }
}

// Receivers may join and leave the registry while an event goes round: those present at its
// start hear it, a newcomer hears the next one.
TEST(TrgTags, EventsGoToTheMembersPresentAtTheStart) {
  Tagged s;
  auto* a = s.Member("a", {8}, {"hit"});
  auto* b = s.Member("b", {8}, {"hit"});
  TagAction* late = nullptr;
  a->on_event = [&] {
    if (!late) late = s.Member("late", {8}, {"hit"});
    s.b.tags->Remove_TagObj(b->qvtagobj_mono.Get());
  };
  EXPECT_TRUE(s.b.player->OnEventRecv(8, 4, "", nullptr));
  EXPECT_EQ(s.b.rec, (Record{"a 8:4", "b 8:4"}));
  s.b.rec.clear();
  a->on_event = nullptr;
  EXPECT_FALSE(s.b.player->OnEventRecv(std::string("hit"), 0, "", nullptr));  // nobody answers true
  EXPECT_EQ(s.b.rec, (Record{"a hit", "late hit"}));
  // The player's event play sends each tag in order.
  s.b.rec.clear();
  s.b.player->EventPlay(nullptr, std::vector<int32_t>{8, 9});
  EXPECT_EQ(s.b.rec, (Record{"a 8:0", "late 8:0"}));
}

TEST(TrgTags, PlayerWithoutRegistryAnswersNeutrally) {
  QV_MainLoop loop;
  QV_GameObject* o = loop.Scene().CreateObject("Bare");
  auto* p = o->AddComponent<QVTrgPlayer_Mono>();
  auto* t = o->AddComponent<QVTagObj_Mono>();
  QV_LogCapture log;
  EXPECT_FALSE(p->Insert_TagObj(t, -1, "", false));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "!!! Insert_TagObj : return false : qvtagsys_mono == null"));
  EXPECT_FALSE(p->OnEventRecv(1, 0, "", nullptr));
  EXPECT_EQ(p->FixValue(1, "x", 7), 7);
  EXPECT_EQ(p->Find_TagInt({1}), nullptr);
  EXPECT_FALSE(p->QueryOne_RefReturn(1, "x"));
}

// A condition the test sets.
class Flag : public QVTrgCondition {
 public:
  bool v = true;
  bool OnCheck() override { return v; }
};

// Units of a mode are played by the first tag given, highest Priority first, when their
// conditions hold.
TEST(TrgTags, ModePlaysUnitsByTagPriorityAndCondition) {
  QV_MainLoop loop;
  TrgBuilder b(loop.Scene());
  auto* layer = b.Layer("Layer");
  auto* mode = b.Mode(layer, "Mode");
  Flag no;
  no.v = false;
  std::vector<RecUnit*> units;
  for (auto [name, prio] : std::vector<std::pair<std::string, int>>{{"P3", 3}, {"P9", 9}, {"P1", 1}, {"Off", 5}}) {
    RecUnit* u = b.Unit(mode, name, {5}, prio);
    auto* a = b.Act(u, "A" + name, -1);
    a->execDirect = true;
    units.push_back(u);
  }
  units[3]->lt_condition.push_back(&no);
  RecUnit* other = b.Unit(mode, "Six", {6});
  b.Act(other, "ASix", -1)->execDirect = true;
  b.Finish();
  for (RecUnit* u : units) mode->AddUnit(u);
  mode->AddUnit(other);

  EXPECT_TRUE(mode->EventPlay(std::vector<int32_t>{5, 6}));
  EXPECT_EQ(b.rec, (Record{"AP9 f0", "AP3 f0", "AP1 f0"}));
  EXPECT_FALSE(units[3]->play);
  EXPECT_FALSE(other->play);

  std::vector<QVTrgUnit_Mono*> got;
  EXPECT_TRUE(mode->GetUnit(got, std::vector<int32_t>{5}));
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0], units[1]);
  EXPECT_EQ(got[3], units[2]);
  EXPECT_FALSE(mode->GetUnit(got, std::vector<int32_t>{42}));

  // A unit whose condition fails is the only one under its tag: nothing started.
  mode->RemoveUnit(other);
  other->lt_condition.push_back(&no);
  mode->AddUnit(other);
  EXPECT_FALSE(mode->EventPlay(std::vector<int32_t>{6}));
}

}  // namespace
