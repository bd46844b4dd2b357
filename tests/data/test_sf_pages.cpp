// The tick world's table pages: the configuration reader, the enumeration cells, the rows'
// helpers and the holder's load with its boss row.
#include <gtest/gtest.h>

#include <string>

#include "data/MD_CSV_SFBase.h"
#include "data/QV_Language.h"
#include "data_test_support.h"
#include "engine/QV_Log.h"
#include "syncframe/QV_SDF_Stream.h"
#include "syncframe/QV_SFW_Global.h"

namespace {

// Feeds small CSV texts to the table pages and checks the fields, rows and error lines that come
// out. The configuration and row tests hand their text straight to LoadCSV_Text, while the holder
// tests write files to scratch assets and let OnLoad read them through the global loader.
// ConfigText builds the fourteen-record configuration used on both roads, with the caller choosing
// the boss time and the damage percentage. Values read with GetSrcVal are whole thousandths, so
// 1.5 is 1500. The selected language and the file loader are global and outlive a single test.
std::string ConfigText(const std::string& boss_time, const std::string& eq_dmg) {
  // The line that opens with a backtick is a header and takes no record number, so VERSION is
  // record 1 and MMR is record 14.
  return "`label,value\n"
         "VERSION,3\nPER_BEADS_FUSION_OTHER,5\nBossEnterTime," + boss_time +
         "\nHPAdd_RoundEnd,10\nBeadsLevelUp_ATK_Per,20\nBeadsAdd_Cost,10\nStart_Have_Cost,100\n"
         "orb_Prop_Eq_Add_DmgPer," + eq_dmg +
         "\ncostHave_Wave,1\ncostHave_MAX,2\nMAX_Fusion_Level,7\nVS,30,10\nSingle,5,2\nMMR,20,-15\n";
}

TEST(SfConfigPage, ReadsRecordsByPosition) {
  SF_CSV_CONFIG_PAGE page;
  QV_LogCapture log;
  page.LoadCSV_Text(ConfigText("12.5", "10"), "CSV_CONFIG_PAGE", false, -1);
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 0u);
  EXPECT_EQ(page.VERSION, 3);
  // The cell holds seconds: 12.5 becomes 12500 ms.
  EXPECT_EQ(page.BossEnterTime.Get_Milliseconds(), 12500);
  EXPECT_EQ(page.orb_Prop_Eq_Add_DmgPer.GetSrcVal(), 100);  // 10 percent is 0.1
  // Unlike the percentage above, this cell is not divided by 100: 10 is stored as 10 * 1000.
  EXPECT_EQ(page.HPAdd_RoundEnd.GetSrcVal(), 10000);
  EXPECT_EQ(page.BeadsAdd_Cost, 10);
  EXPECT_EQ(page.Start_Have_Cost, 100);
  EXPECT_EQ(page.MAX_Fusion_Level, 7);
  // VS, Single and MMR carry two values in one record, the win in cell 1 and the loss in cell 2.
  EXPECT_EQ(page.RewardCost_InGame_VS_Win, 30);
  EXPECT_EQ(page.RewardCost_InGame_VS_Lose, 10);
  EXPECT_EQ(page.MMR_Result_Lose, -15);
  // The configuration fills named fields and makes no row objects, so the row count stays 0 after
  // a good load.
  EXPECT_EQ(page.GetReadObj_Count(), 0);
}

TEST(SfConfigPage, ShortFileGivesZeroWithErrors) {
  SF_CSV_CONFIG_PAGE page;
  // A value set beforehand shows that a missing record overwrites its field with 0 and does not
  // leave the old one standing.
  page.Start_Have_Cost = 55;
  QV_LogCapture log;
  // The second label is cut to PER and the third record has no value: labels are not matched, only
  // the record's place counts.
  page.LoadCSV_Text("VERSION,1\nPER,2\nBossEnterTime\n", "CSV_CONFIG_PAGE", false, -1);
  EXPECT_EQ(page.VERSION, 1);
  EXPECT_TRUE(page.BossEnterTime.IsZero());
  EXPECT_EQ(page.Start_Have_Cost, 0);
  EXPECT_EQ(page.MMR_Result_Lose, 0);
  // Records are counted from 1 but cells from 0, so cell 1 is the value after the label.
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "record 3 has no cell 1"));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "record 14 is missing"));

  // An empty file reads every value as 0.
  SF_CSV_CONFIG_PAGE empty;
  log.Clear();
  empty.LoadCSV_Text("", "CSV_CONFIG_PAGE", false, -1);
  EXPECT_EQ(empty.BeadsAdd_Cost, 0);
  // At least one error for each of the fourteen records.
  EXPECT_GE(log.Count(QV_LogLevel::Error), 14u);
}

TEST(SfEnums, CellsByMemberName) {
  EXPECT_EQ(SF_ParseEnum<_SF_ORB_PROP_TYPE>("Fire"), _SF_ORB_PROP_TYPE::Fire);
  // Matching is case-sensitive unless asked otherwise, and an unknown name falls back to None.
  EXPECT_EQ(SF_ParseEnum<_SF_ORB_PROP_TYPE>("fire"), _SF_ORB_PROP_TYPE::None);
  EXPECT_EQ(SF_ParseEnum<_SF_ORB_PROP_TYPE>(""), _SF_ORB_PROP_TYPE::None);
  EXPECT_EQ(SF_ParseEnum<_SF_ORB_PROP_TYPE>("Normal"), _SF_ORB_PROP_TYPE::Normal);
  EXPECT_EQ(SF_ParseEnum<_ORB_PROP_TYPE>("IRON"), _ORB_PROP_TYPE::IRON);
  EXPECT_EQ(SF_ParseEnum<_ORB_PROP_TYPE>("FIRE"), _ORB_PROP_TYPE::FIRE);
  EXPECT_EQ(SF_ParseEnum<_SF_CSV_GUARD_TARGET_TYPE_1>("SPEED_SLOW"), _SF_CSV_GUARD_TARGET_TYPE_1::SPEED_SLOW);
  EXPECT_EQ(SF_ParseEnum<_SF_CSV_GUARD_TARGET_TYPE_2>("LAST"), _SF_CSV_GUARD_TARGET_TYPE_2::LAST);
  EXPECT_EQ(SF_ParseEnum<_SF_ENEMY_UNIT_TYPE>("Elite"), _SF_ENEMY_UNIT_TYPE::Elite);
  // A number is not taken as a member's value, so a numeric cell also ends as None.
  EXPECT_EQ(SF_ParseEnum<_SF_ENEMY_UNIT_TYPE>("3"), _SF_ENEMY_UNIT_TYPE::None);
  RARITY_TYPE r = RARITY_TYPE::Common;
  // The third argument turns case off; r starts as Common so that the written result can be told
  // from the start value.
  EXPECT_TRUE(SF_TryParseEnum("legendary", r, true));
  EXPECT_EQ(r, RARITY_TYPE::Legendary);
  EXPECT_EQ(SF_EnumName(_SF_ORB_PROP_TYPE::Ice), "Ice");
  EXPECT_EQ(SF_EnumName(static_cast<_SF_ORB_PROP_TYPE>(99)), "");
}

TEST(SfRows, OrbEmblemValueAndEnemyRows) {
  MD_CSV_SFBase md;
  // Find_Obj_Val_CSV is given no page, so the range rows must be loaded before it is called. This
  // row maps object values 0 to 100 onto multipliers 1 to 3.
  md.SF_CSV_OBJ_RANDOM_VALUE_PAGE.LoadCSV_Text("1,C,0,100,1,3\n", "CSV_OBJ_RANDOM_VALUE_PAGE", false, 6);
  md.SF_CSV_BEADS_OBJ_PAGE.LoadCSV_Text(
      "101,kr,en,fire,img,1,40,1.5,2,10,50,HP_LOW,RANDOM,s1,d1kr,d1en\n"
      "102,kr2,en2,Water,img,4,10\n",
      "CSV_BEADS_OBJ_PAGE", false, 24);
  auto* orb = md.SF_CSV_BEADS_OBJ_PAGE.Find_Int_As<SF_CSV_BEADS_OBJ>(101);
  ASSERT_NE(orb, nullptr);
  EXPECT_EQ(orb->orb_prop_type, _SF_ORB_PROP_TYPE::None);  // lower case names no element
  EXPECT_EQ(orb->ATK_Speed.GetSrcVal(), 1500);
  EXPECT_EQ(orb->MultiFire, 2);
  EXPECT_EQ(orb->target_1, _SF_CSV_GUARD_TARGET_TYPE_1::HP_LOW);
  EXPECT_EQ(orb->target_2, _SF_CSV_GUARD_TARGET_TYPE_2::RANDOM);
  EXPECT_EQ(orb->skill_ID_1, "s1");
  EXPECT_EQ(orb->Get_Name(), "en");
  // The language is read at each call, not at load. It is global, so it is set back to 0 below for
  // the tests that follow.
  QV_Language::select_Lang = 1;
  EXPECT_EQ(orb->Get_Name(), "kr");
  EXPECT_EQ(orb->Get_Skill_Desc_1(), "d1kr");
  QV_Language::select_Lang = 0;
  EXPECT_EQ(orb->Get_Skill_Desc_1(), "d1en");

  // A negative object value is replaced by 100, and the attack then equals the table's 40.
  orb->Update_ObjVal(-1);
  EXPECT_EQ(orb->cur_obj_val, 100);
  EXPECT_EQ(orb->cur_ATK, 40);
  orb->Find_Obj_Val_CSV();
  ASSERT_NE(orb->ref_obj_random_val, nullptr);
  QV_LogCapture log;
  auto* no_range = md.SF_CSV_BEADS_OBJ_PAGE.Find_Int_As<SF_CSV_BEADS_OBJ>(102);
  // Row 102 asks for range 4, but only range 1 is loaded: the reference stays null and the error
  // names both the range and the row.
  no_range->Find_Obj_Val_CSV();
  EXPECT_EQ(no_range->ref_obj_random_val, nullptr);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Find_Obj_Val_CSV : 4 : 102"));

  SF_CSV_BEADS_OBJ copy;
  // Here the receiver is filled from the argument, key included, and the range row is shared by
  // pointer. The emblem and enemy Copy below run the other way.
  copy.Copy(*orb);
  EXPECT_EQ(copy.ID_int, 101);
  EXPECT_EQ(copy.ref_obj_random_val, orb->ref_obj_random_val);

  const SF_CSV_OBJ_RANDOM_VALUE* range = orb->ref_obj_random_val;
  // Linear between the ends: 1 + (3 - 1) * 50 / 100 = 2, stored as 2000. For 33 it is 1.66, stored
  // as 1660.
  EXPECT_EQ(range->Get_ServerValue(50).GetSrcVal(), 2000);
  EXPECT_EQ(range->Get_ServerValue(33).GetSrcVal(), 1660);
  // The base is scaled by the same multiplier: 10 * 2 = 20, and 3 * 2 = 6 below.
  EXPECT_EQ(range->Get_ObjVal_Int(50, 10), 20);
  EXPECT_EQ(range->Get_ObjVal_Float(50, QV_SFWU_Float_ByInt(3)).GetSrcVal(), 6000);

  SF_CSV_EMBLEM_PAGE emblems;
  emblems.LoadCSV_Text("201,prf,img,k,e,dk,de,2,1,G7,IRON,1004\n202,prf2,img,k,e,dk,de,1,1,7,FIRE\n",
                       "CSV_EMBLEM_PAGE", false, 16);
  auto* e1 = emblems.Find_Int_As<SF_CSV_EMBLEM_OBJ>(201);
  auto* e2 = emblems.Find_Int_As<SF_CSV_EMBLEM_OBJ>(202);
  // The cell "G7" is not a number and reads as 0, while the plain 7 of the next row is kept.
  EXPECT_EQ(e1->Group_ID, 0);
  EXPECT_EQ(e2->Group_ID, 7);
  EXPECT_EQ(e1->orb_prop_type, _ORB_PROP_TYPE::IRON);
  SF_CSV_EMBLEM_OBJ mine;
  mine.ID_int = 5;
  e1->Copy(mine);  // the row copies itself into the record's own instance, key excepted
  EXPECT_EQ(mine.ID_int, 5);
  EXPECT_EQ(mine.prf_Name, "prf");
  EXPECT_EQ(mine.skill_ID_1, "1004");

  SF_CSV_ENEMY_OBJ_PAGE enemies;
  enemies.LoadCSV_Text("1,Slime,Unit_Enemy_Normal,60,Normal,20,10,2.5,0,7,Fire\n", "CSV_ENEMY_OBJ_PAGE", false, 12);
  auto* slime = enemies.Find_Int_As<SF_CSV_ENEMY_OBJ>(1);
  EXPECT_EQ(slime->REGEN_TIME.Get_Milliseconds(), 2500);
  SF_CSV_ENEMY_OBJ inst;
  inst.ID_int = 9;
  slime->Copy(inst);
  EXPECT_EQ(inst.ID_int, 9);
  EXPECT_EQ(inst.HP, 60);
  EXPECT_EQ(inst.MOVE_SPEED.GetSrcVal(), 20000);
  EXPECT_EQ(inst.orb_prop_type, _SF_ORB_PROP_TYPE::Fire);
  inst.HP = 1;  // the instance is the battle's own; the table row stays
  EXPECT_EQ(slime->HP, 60);

  EXPECT_EQ(MD_CSV_SFBase::Calc_OnePerRatio(QV_SFWU_Float_ByInt(3), QV_SFWU_Float_ByInt(2)).GetSrcVal(), 1500);
  // A zero or negative divisor gives zero instead of a division.
  EXPECT_TRUE(MD_CSV_SFBase::Calc_OnePerRatio(QV_SFWU_Float_ByInt(3), QV_SFWU_Float_ByInt(0)).IsZero());
  EXPECT_TRUE(MD_CSV_SFBase::Calc_OnePerRatio(QV_SFWU_Float_ByInt(3), QV_SFWU_Float_ByInt(-1)).IsZero());
}

TEST(SfHolder, LoadsPagesAndTheFirstBossInMapOrder) {
  qv_data_test::ScratchAssets assets;
  // OnLoad reads through the global loader, so it has to be installed before the holder loads.
  qv_data_test::InstallSyncFrameFiles();
  assets.Write("-SyncFrameFile/CSV_CONFIG_PAGE.csv", ConfigText("60", "10"));
  // Key 10 enters first as a boss and is then replaced by a plain row in its place, so the
  // boss is the first boss row in map order: key 20, not the later key 5.
  assets.Write("-SyncFrameFile/CSV_ENEMY_OBJ_PAGE.csv",
               "`key,Name,Template\n"
               "10,Old Boss,Unit_Enemy_Boss,100\n"
               "20,Boss A,Unit_Enemy_Boss,500\n"
               "5,Boss B,Unit_Enemy_Boss,700\n"
               "10,Slime,Unit_Enemy_Normal,60\n");
  assets.Write("-SyncFrameFile/CSV_RES_PROPTYPE_PAGE.csv", "Fire,hit,border,last,overlay,255,0,0\n");
  MD_CSV_SFBase md;
  QV_LogCapture log;
  md.OnLoad();
  // Fatal on null, because the next line dereferences the pointer.
  ASSERT_NE(md.csv_Boss_unit, nullptr);
  EXPECT_EQ(md.csv_Boss_unit->Name, "Boss A");
  // Keys keep the order of first insertion and are not sorted; replacing key 10 does not move it
  // to the end.
  EXPECT_EQ(md.SF_CSV_ENEMY_OBJ_PAGE.dic_int.Keys(), (std::vector<int32_t>{10, 20, 5}));
  EXPECT_EQ(md.SF_CSV_CONFIG_PAGE.BossEnterTime.Get_Milliseconds(), 60000);
  EXPECT_EQ(md.SF_CSV_RES_PROPTYPE_PAGE.Find_Str_As<SF_CSV_RES_PROPTYPE_OBJ>("Fire")->OverLay_R, 255);
  // The three missing files leave their pages empty, each with an error line.
  EXPECT_EQ(md.SF_CSV_BEADS_OBJ_PAGE.GetReadObj_Count(), 0);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "-SyncFrameFile/CSV_BEADS_OBJ_PAGE"));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "-SyncFrameFile/CSV_EMBLEM_PAGE"));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "-SyncFrameFile/CSV_OBJ_RANDOM_VALUE_PAGE"));
}

TEST(SfHolder, NoBossRowAndNoFileLoader) {
  qv_data_test::ScratchAssets assets;
  qv_data_test::InstallSyncFrameFiles();
  // Only the enemy file exists; the other pages failing to load must not keep this one from being
  // read.
  assets.Write("-SyncFrameFile/CSV_ENEMY_OBJ_PAGE.csv", "1,Slime,Unit_Enemy_Normal,60\n");
  MD_CSV_SFBase md;
  md.OnLoad();
  EXPECT_EQ(md.csv_Boss_unit, nullptr);
  EXPECT_EQ(md.SF_CSV_ENEMY_OBJ_PAGE.GetReadObj_Count(), 1);

  // Drops the global loader, so a later test that loads files has to install it again, as both
  // holder tests do at their start.
  QV_SFW_Global::qv_SDF_File.reset();
  // A fresh holder, since md already has an enemy row and could not show that nothing was read.
  MD_CSV_SFBase none;
  QV_LogCapture log;
  none.OnLoad();
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "no file loader"));
  EXPECT_EQ(none.SF_CSV_ENEMY_OBJ_PAGE.GetReadObj_Count(), 0);
}

}  // namespace
