// Objects that leave play in the middle of the work on them: a hit whose own skills destroy its
// enemy, an enemy destroyed twice, a bullet whose target or orb goes, a drop whose orbs go, a
// target that went back to the pool, and the result log of an instance without a result record.
#include <gtest/gtest.h>

#include "battle_test_support.h"

namespace {

using T = MARBIX_TRIGGER_REG;
using E = MARBIX_EVENT_ARG;
using CID = QV_SC_CLASSID_Marbix;

// An instance without a result record has nowhere to write its game section: writes are skipped,
// and no two instances share a node.
TEST(ResultLog, PartWritesGoToTheOwnResultRecordOrNowhere) {
  QV_SFW_Inst_Marbix a, b;
  a.RecordLog_Add("GAME", "n", 2);
  a.RecordLog_Set_Max("GAME", "m", 4);
  EXPECT_EQ(a.Get_PartNode("GAME", "n"), nullptr);
  EXPECT_EQ(b.Get_PartNode("GAME", "n"), nullptr);

  bt::World w(3);
  w.inst->RecordLog_Add("GAME", "n", 2);
  w.inst->RecordLog_Add("GAME", "n", 3);
  w.inst->RecordLog_Set_Max("GAME", "m", 4);
  w.inst->RecordLog_Set_Max("GAME", "m", 1);
  nlohmann::json* n = w.inst->Get_PartNode("GAME", "n");
  ASSERT_NE(n, nullptr);
  EXPECT_EQ((*n)["n"], 5);
  EXPECT_EQ((*n)["m"], 4);
  EXPECT_EQ(n, &w.inst->qv_SN_Data_InstResult->json["GAME"]);
}

}  // namespace
