// Input records on the wire and in text, and the logic frame's rule of one input per participant
// per tick, in ascending host number.
#include <gtest/gtest.h>

#include "battle_test_support.h"
#include "syncframe/QV_SDF_Stream.h"

namespace {

TEST(InputRecords, WireAndTextForms) {
  Marbix_Setup::LocalTest();
  SF_UserInput_OrbDragEnd end(7, -1);
  const std::vector<uint8_t> bytes = end.ToBytes();
  ASSERT_EQ(bytes.size(), QV_SN_BaseData::HEADER_SIZE + 8);
  // The payload is two 32-bit integers, lowest byte first: 7 is 07 00 00 00 and -1 is four FF
  // bytes.
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 8, bytes.end()),
            (std::vector<uint8_t>{7, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
  // Bytes 8 and 9 of the header carry the pair of ids, 20 and 13, from which the factory builds
  // this class again.
  EXPECT_EQ(bytes[8], 20);
  EXPECT_EQ(bytes[9], 13);

  SF_UserInput_EqSlotUpgrade up(3);
  up.host_num_sender = 1;
  QV_StringTextWriter tw;
  up.OnWriteText(tw);
  // The first line is the header, with the sender's host number in front and the two ids at the
  // end; the payload follows, one value to a line.
  EXPECT_EQ(tw.Text(), "1:0:20:15\n3\n");

  // A line that is no number reads as 0 and reading goes on.
  QV_StringTextReader tr("x\n9\n");
  SF_UserInput_OrbDragEnd back;
  back.OnReadText_After(tr);
  EXPECT_EQ(back.instID_orb, 0);
  EXPECT_EQ(back.instID_orb_slot, 9);
}

TEST(InputRecords, TheGameFactoryBuildsEveryInputByItsIds) {
  QV_SC_ClassFactory_Marbix f;
  EXPECT_NE(dynamic_cast<SF_UserInput_SummonOrb*>(f.OnNewInst_Net(20, 11).get()), nullptr);
  EXPECT_NE(dynamic_cast<SF_UserInput_OrbDragStart*>(f.OnNewInst_Net(20, 12).get()), nullptr);
  EXPECT_NE(dynamic_cast<SF_UserInput_OrbDragEnd*>(f.OnNewInst_Net(20, 13).get()), nullptr);
  EXPECT_NE(dynamic_cast<SF_UserInput_GiveUp*>(f.OnNewInst_Net(20, 14).get()), nullptr);
  EXPECT_NE(dynamic_cast<SF_UserInput_EqSlotUpgrade*>(f.OnNewInst_Net(20, 15).get()), nullptr);
  auto other = f.OnNewInst_Net(20, 16);
  // An unknown pair of ids gives a plain base object, not null. typeid is compared because a
  // dynamic_cast to the base would also accept every derived input.
  EXPECT_EQ(typeid(*other), typeid(QV_SN_BaseData));
  EXPECT_EQ(typeid(*f.OnNewInst_Net(30, 1)), typeid(QV_SN_BaseData));
  EXPECT_EQ(f.OnNewInst(300), nullptr);
  EXPECT_NE(dynamic_cast<QV_SN_HostPlayer*>(f.OnNewInst(6).get()), nullptr);
}

TEST(LogicFrame, ASecondInputInOneTickIsKeptForTheNext) {
  bt::World w(21);
  w.battle.Send(std::make_unique<SF_UserInput_SummonOrb>());
  w.battle.Send(std::make_unique<SF_UserInput_SummonOrb>());
  // Both summons are waiting before this tick, which takes one; the second is neither dropped nor
  // applied early.
  w.Tick();
  EXPECT_EQ(w.p1->Get_Unit_Orbs().size(), 1u);
  w.Tick();
  EXPECT_EQ(w.p1->Get_Unit_Orbs().size(), 2u);
  EXPECT_EQ(w.p1->cur_sommon_beads_count, 2);
}

TEST(LogicFrame, InputsOfOneTickApplyInAscendingHostNumber) {
  bt::World w(22, _SF_GAME_MODE::VS);
  QV_SFWU_RandomBase& r = *w.inst->qv_SFWU_RandomBase;
  // Replay the draws of the tick in host order: host 0's deck and seat, then host 1's.
  QV_SFWU_RandomBase expect;
  // The same seed as the world's, then its current index, so the copy goes on exactly where the
  // battle's sequence stands without advancing it.
  expect.SetSeed(22);
  expect.Generate();
  expect.cur_idx = r.cur_idx;
  // The order of these four draws is the rule under test: deck before seat, host 0 before host 1.
  const int32_t deck0 = expect.Range(0, 5), seat0 = expect.Range(0, 16);
  const int32_t deck1 = expect.Range(0, 5), seat1 = expect.Range(0, 16);
  // Host 1 is sent first on purpose: if arrival order decided, the two hosts would get each
  // other's draws.
  w.battle.Send(std::make_unique<SF_UserInput_SummonOrb>(), 1);
  w.battle.Send(std::make_unique<SF_UserInput_SummonOrb>(), 0);
  w.Tick();
  SF_Unit_Guard* g0 = w.p1->slotSet->Get_Guard(seat0);
  SF_Unit_Guard* g1 = w.p2->slotSet->Get_Guard(seat1);
  ASSERT_NE(g0, nullptr);
  ASSERT_NE(g1, nullptr);
  // The deck index counts from 0 and the ids from 1, so a draw of 0 means test_orb_1.
  EXPECT_EQ(g0->have_Orb.id, "test_orb_" + std::to_string(deck0 + 1));
  EXPECT_EQ(g1->have_Orb.id, "test_orb_" + std::to_string(deck1 + 1));
}

TEST(LogicFrame, InSinglePlayTheSecondStageNeverEndsTheMatch) {
  bt::World w(23);
  w.p2->life_cur = 0;
  w.Tick(3);
  EXPECT_TRUE(w.logic->md_InGameStage->play);
  EXPECT_TRUE(w.p2->stageGround->test_noPlay);
  EXPECT_EQ(w.logic->Get_SF_GAME_MODE(), _SF_GAME_MODE::Single);
  EXPECT_EQ(w.logic->Find_Player(0), w.p1);
  // In single play the second stage exists but belongs to no host number; it is reached through
  // the other stage or its trigger owner.
  EXPECT_EQ(w.logic->Find_Player(1), nullptr);
  EXPECT_EQ(w.logic->Get_PlayerStage_Other(w.p1), w.p2);
  EXPECT_EQ(w.logic->Find_Trigger_Owner_Player(w.p2->trigger_owner.get()), w.p2);
}

}  // namespace
