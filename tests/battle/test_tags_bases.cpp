// The tag registry and the battle object bases: broadcasts and their vetoes, the links the live
// set fills in, named values, and what a rollback leaves alone.
#include <gtest/gtest.h>

#include "battle_test_support.h"

namespace {

// Checks member registration, broadcasts, argument readers, instance links and named values.
// Member counts its hook calls, can refuse tags and returns a preset answer, so a test can tell
// which hooks ran and whose answer came back. Tags are read when a member joins, so they are set
// before Add. The later tests use whole battle worlds, where pooled objects must carry the links
// of the instance that handed them out.
class Member : public SF_QV_TagBaseObj {
 public:
  std::string name = "m";
  bool refuse_tag = false;
  int32_t calls = 0, adds = 0, pre_adds = 0, removes = 0;
  QV_Object* answer = nullptr;
  QV_Object* OnFunc(int32_t, const std::string&, SF_QV_TagArgs*) override {
    ++calls;
    return answer;
  }
  bool OnTryAdd_Tag(SF_QV_TagSet&) override { return !refuse_tag; }
  void OnPreAdd(QV_Object*) override { ++pre_adds; }
  void OnAdd() override { ++adds; }
  void OnRemove() override { ++removes; }
  std::string GetName() override { return name; }
};

TEST(TagRegistry, BroadcastsReachTaggedMembersInJoiningOrder) {
  SF_QV_TagBaseMng mng;
  EXPECT_EQ(mng.FuncCall(301, 301, "", nullptr), nullptr);
  Member a, b;
  QV_Object first, second;
  a.answer = &first;
  b.answer = &second;
  a.AddTag(301);
  b.AddTag(301);
  int32_t changes = 0;
  mng.SetFunc_Event_Change([&](SF_QV_TagBaseObj*, bool) { ++changes; });
  EXPECT_TRUE(mng.Add(&a, nullptr));
  EXPECT_TRUE(mng.Add(&b, nullptr));
  EXPECT_FALSE(mng.Add(&a, nullptr));  // twice: no hook, no callback
  EXPECT_EQ(a.adds, 1);
  EXPECT_EQ(changes, 2);
  // Both members are called, and the answer of the one that joined last is returned, so joining
  // order decides the result.
  EXPECT_EQ(mng.FuncCall(301, 301, "", nullptr), &second);
  EXPECT_EQ(a.calls + b.calls, 2);
  EXPECT_EQ(mng.Find_Name_Count("m"), 2);
}

TEST(TagRegistry, AMemberRefusedByEveryTagStaysInItsNameSet) {
  SF_QV_TagBaseMng mng;
  Member a;
  a.refuse_tag = true;
  a.AddTag(7);
  int32_t changes = 0;
  mng.SetFunc_Event_Change([&](SF_QV_TagBaseObj*, bool) { ++changes; });
  // Add reports false when the tag is refused and skips both add hooks, yet the change callback
  // fires and the member can still be found by name.
  EXPECT_FALSE(mng.Add(&a, nullptr));
  EXPECT_EQ(a.pre_adds + a.adds, 0);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(mng.Find_Name_Count("m"), 1);
  // A tag added after joining is not indexed until the member joins again.
  Member b;
  b.name = "b";
  mng.Add(&b, nullptr);
  b.AddTag(9);
  mng.FuncCall(9, 0, "", nullptr);
  EXPECT_EQ(b.calls, 0);
  // Leaving and joining again makes the registry read the tags afresh, which is how tag 9 becomes
  // reachable.
  mng.Remove(&b);
  mng.Add(&b, nullptr);
  mng.FuncCall(9, 0, "", nullptr);
  EXPECT_EQ(b.calls, 1);
}

TEST(TagRegistry, ArgumentReadersGiveNeutralValuesForMissingKeys) {
  SF_QV_TagArgs args = SF_QV_TagBaseMng::MakeArg({{"i", 3}, {"s", std::string("x")}});
  EXPECT_EQ(SF_QV_TagBaseObj::GetArgInt(&args, "i"), 3);
  EXPECT_EQ(SF_QV_TagBaseObj::GetArgInt(&args, "none"), 0);
  EXPECT_EQ(SF_QV_TagBaseMng::GetArgs_STR(&args, "none"), std::string());
  // A key that holds another kind gives no value, while a missing key gives an empty string, so
  // callers can tell the two apart.
  EXPECT_EQ(SF_QV_TagBaseMng::GetArgs_STR(&args, "i"), std::nullopt);
  EXPECT_EQ(SF_QV_TagBaseObj::GetArgFloat(&args, "none").GetSrcVal(), 0);
  SF_QV_TagBaseMng mng;
  EXPECT_EQ(mng.FuncCall_ArgsReturn(1, 0, "", {}).size(), 0u);
}

TEST(BattleBases, LiveSetLinksEveryHandOutToItsOwnInstance) {
  QV_SC_BaseObj* guard = nullptr;
  {
    // This world ends with the block, so the guard pointer is kept but not read afterwards.
    bt::World w1(1);
    guard = w1.Place(w1.p1, 0, 3);
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(static_cast<SF_BaseMarbix*>(guard)->inst_Marbix, w1.inst);
  }
  bt::World w2(2);
  // The shared pool hands the same kind of object to the next instance with that instance's links.
  auto* g2 = w2.Place(w2.p1, 0, 3);
  EXPECT_EQ(g2->inst_Marbix, w2.inst);
  EXPECT_EQ(g2->logic, w2.logic);
  auto* act = w2.inst->qV_SC_Pool_Inst->GetInst_As<QV_TagTrigger_Act_Marbix>(200);
  ASSERT_NE(act, nullptr);
  EXPECT_EQ(act->logic, w2.logic);
  (void)guard;
}

TEST(BattleBases, NamedValuesAppearOnFirstReadAndIgnoreRollbacks) {
  bt::World w(3);
  SF_PlayerStage* p = w.p1;
  EXPECT_EQ(p->ValueInt_Get("never"), 0);
  // The read itself created the entry, so asking for an unknown name changes the dictionary.
  EXPECT_EQ(p->jdata->dic_data.count("never"), 1u);
  w.Tick();  // tick 0 saves the snapshot
  // This value and the Fire value are written after the snapshot, so a rollback that covered them
  // would lose both.
  p->ValueInt_Set("kept", 5);
  SF_UnitBase::ADD_PropOrbVal(p, _SF_ORB_PROP_TYPE::Fire, QV_SFWU_Float_ByInt(2));
  w.inst->RollBack_Snap();
  EXPECT_EQ(p->ValueInt_Get("kept"), 5);
  // Values are held in thousandths, so 2 reads back as 2000.
  EXPECT_EQ(SF_UnitBase::Get_PropOrbVal(p, _SF_ORB_PROP_TYPE::Fire).GetSrcVal(), 2000);
  EXPECT_EQ(SF_UnitBase::PropOrbVal_NAME_JSON(_SF_ORB_PROP_TYPE::Fire), "Fire_PROPORB_VAL");
}

}  // namespace
