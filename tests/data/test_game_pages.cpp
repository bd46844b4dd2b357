// The game table pages: the sample pages with their padded rows and typed cells, the clamped
// value roll, the orb and skill values that follow it, and malformed downloads.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "data/CSV_Game_Pages.h"
#include "data/MD_CSV.h"
#include "data/QV_Language.h"
#include "data_test_support.h"
#include "engine/QV_Log.h"
#include "engine/QV_Random.h"

namespace {

using qv_data_test::SampleGameTables;

CSV_BEADS_OBJ* Orb(int id) { return MD_CSV::CSV_BEADS_OBJ_PAGE.Find_Int_As<CSV_BEADS_OBJ>(id); }
CSV_BEADS_SKILL* Skill(const std::string& id) { return MD_CSV::CSV_BEADS_SKILL_PAGE.Find_Str_As<CSV_BEADS_SKILL>(id); }

TEST(GamePages, SampleConfigurationPages) {
  SampleGameTables tables;
  const auto& c = MD_CSV::CSV_CONFIG_PAGE;
  EXPECT_EQ(c.VERSION, 2);
  EXPECT_FLOAT_EQ(c.PER_BEADS_FUSION_OTHER, 12.5f);
  EXPECT_FLOAT_EQ(c.HPAdd_RoundEnd, 1.5f);
  EXPECT_FLOAT_EQ(c.orb_Prop_Eq_Add_DmgPer, 0.1f);  // the cell is a percent
  EXPECT_EQ(c.Start_Have_Cost, 100);
  EXPECT_EQ(c.RewardArg_InGame_Single_A, 100);
  EXPECT_EQ(c.RewardArg_InGame_Single_B, 20);
  EXPECT_EQ(c.MMR_Result_Lose, -15);
  const auto& t = MD_CSV::CSV_TICKET_CONFIG_PAGE;
  EXPECT_EQ(t.DefaultTicket_Single, 5);
  EXPECT_EQ(t.DefaultTicket_Coper, 4);
  EXPECT_EQ(t.ChargeTime_Single, 100);
  EXPECT_EQ(t.DecChargeTime_DecTime_Coper, 30);  // the last of the 18 records
  EXPECT_EQ(c.GetReadObj_Count() + t.GetReadObj_Count(), 0);
}

TEST(GamePages, SampleRowsArePaddedAndTyped) {
  SampleGameTables tables;
  // Orb 14 stops after its first skill's Korean text: the page pads it to 24 cells.
  const CSV_BEADS_OBJ* iron = Orb(14);
  ASSERT_NE(iron, nullptr);
  EXPECT_EQ(iron->orb_prop_type, _ORB_PROP_TYPE::IRON);
  EXPECT_EQ(iron->target_1, _CSV_GUARD_TARGET_TYPE_1::HP_LOW);
  EXPECT_EQ(iron->target_2, _CSV_GUARD_TARGET_TYPE_2::RANDOM);
  EXPECT_FLOAT_EQ(iron->ATK_Speed, 1.5f);
  EXPECT_EQ(iron->skill_Desc_1_kr, "강철 일격");
  EXPECT_EQ(iron->skill_Desc_1_en, "");
  EXPECT_EQ(iron->Desc_en, "");
  EXPECT_EQ(iron->strs.size(), 24u);
  EXPECT_EQ(Orb(13)->orb_prop_type, _ORB_PROP_TYPE::RANDOM);
  EXPECT_FLOAT_EQ(Orb(11)->ATK_Speed, 0.8f);
  EXPECT_EQ(Orb(10)->Template, "");  // no cell fills it

  EXPECT_EQ(Orb(12)->Get_Name(), "Tree Orb");
  QV_Language::select_Lang = 1;
  EXPECT_EQ(Orb(12)->Get_Name(), "나무 오브");
  EXPECT_EQ(Orb(12)->Get_Skill_Desc_2(), "덩굴");
  EXPECT_EQ(MD_CSV::Find_CSV_EMBLEM_OBJ(201)->Get_Name(), "불꽃 드래곤");
  QV_Language::select_Lang = 0;

  // A skill row of 9 cells is padded to 12: five arguments, the last three empty.
  const CSV_BEADS_SKILL* water = Skill("S_WATER_1");
  ASSERT_NE(water, nullptr);
  EXPECT_EQ(water->lt_args, (std::vector<std::string>{"WATER", "15", "", "", ""}));
  EXPECT_EQ(water->spr_name, "spr_water");
  {
    QV_LogCapture log;
    EXPECT_EQ(water->GetSkillArgInt(4), 0);
    EXPECT_EQ(log.Count(QV_LogLevel::Error), 0u);
    EXPECT_EQ(water->GetSkillArg(5), "");
    EXPECT_EQ(water->GetSkillArg(-1), "");
    EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "CSV_BEADS_SKILL : ID : 0 :  idx : 5"));
  }
  EXPECT_EQ(Skill("S_IRON_1")->lt_args.size(), 7u);  // a longer row keeps every cell

  // Emblem skills share the page: the emblem row of an orb skill's key wins in the map, and
  // both rows stay in the list.
  EXPECT_EQ(Skill("E_SHARED")->Name, "Emblem version");
  // 51 orb skill rows (one or more per skill class) and 4 emblem rows.
  EXPECT_EQ(MD_CSV::CSV_BEADS_SKILL_PAGE.GetReadObj_Count(), 55);
  EXPECT_EQ(MD_CSV::CSV_BEADS_SKILL_PAGE.dic_str.Count(), 54u);

  const auto* bat = MD_CSV::CSV_ENEMY_OBJ_PAGE.Find_Int_As<CSV_ENEMY_OBJ>(2);
  EXPECT_FLOAT_EQ(bat->MOVE_SPEED, 12.5f);
  EXPECT_EQ(bat->orb_prop_type, _ORB_PROP_TYPE::WATER);
  EXPECT_EQ(MD_CSV::CSV_ENEMY_OBJ_PAGE.Find_Int_As<CSV_ENEMY_OBJ>(3)->type, _ENEMY_UNIT_TYPE::Elite);
  const auto* roar = MD_CSV::CSV_ENEMY_SKILL_PAGE.Find_Int_As<CSV_ENEMY_SKILL>(2);
  ASSERT_NE(roar, nullptr);
  EXPECT_EQ(roar->Name, "");  // only the key is read
  EXPECT_EQ(MD_CSV::CSV_BEADS_REQ_EXP_PAGE.Find_Int_As<CSV_BEADS_REQ_EXP_OBJ>(2)->lt_grade_exp,
            (std::vector<int32_t>{200, 300, 400, 600, 800}));
  EXPECT_EQ(MD_CSV::CSV_RES_GRADE_PAGE.Find_Int_As<CSV_RES_GRADE_OBJ>(4)->SprName, "spr_grade_s");
  EXPECT_EQ(MD_CSV::CSV_RES_EFFSKILLIMG_PAGE.Find_Str_As<CSV_RES_EFFSKILLIMG_OBJ>("EFF_SLOW")->Arg_Name, "speed_per");
  EXPECT_EQ(MD_CSV::CSV_RES_MAP_INF_PAGE.Find_Str_As<CSV_RES_MAP_INF_OBJ>("MAP_DESERT")->PrfName, "Map_Desert");
}

TEST(GamePages, ValueRollIsClamped) {
  CSV_OBJ_RANDOM_VALUE v;
  v.obj_val_server_min = 0.8f;
  v.obj_val_server_max = 1.2f;
  struct Case {
    int roll;
    float server;
  } cases[] = {{150, 1.2f}, {100, 1.2f}, {-20, 0.8f}, {0, 0.8f}, {50, 1.0f}, {INT_MIN, 0.8f}, {INT_MAX, 1.2f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(v.Get_ServerValue(c.roll), c.server) << c.roll;
  EXPECT_EQ(v.Get_ObjVal_Int(50, 100), 100);
  v.obj_val_server_max = 1.25f;
  EXPECT_EQ(v.Get_ObjVal_Int(50, 100), 102);  // 102.5 truncates
  EXPECT_EQ(v.Get_ObjVal_Int(50, -100), -102);
  EXPECT_FLOAT_EQ(v.Get_ObjVal_Float(100, 2.0f), 2.5f);
  // A product beyond the int range is clamped, not undefined.
  v.obj_val_server_max = 4.0f;
  EXPECT_EQ(v.Get_ObjVal_Int(100, INT_MAX), INT_MAX);
  EXPECT_EQ(v.Get_ObjVal_Int(100, INT_MIN), INT_MIN);
}

TEST(GamePages, OrbValuesFollowTheRoll) {
  SampleGameTables tables;
  CSV_BEADS_OBJ fire = *Orb(10);  // grade 1: 0.8 to 1.2
  fire.Update_ObjVal(50);
  EXPECT_EQ(fire.cur_obj_val, 50);
  EXPECT_EQ(fire.cur_ATK, 100);
  EXPECT_FLOAT_EQ(fire.cur_ATK_Speed, 1.0f);  // 1 / 1.0
  EXPECT_FLOAT_EQ(fire.Calc_ATK_Speed(1.0f), 0.5f);
  CSV_BEADS_OBJ water = *Orb(11);  // grade 2: 0.8 to 1.25
  water.Update_ObjVal(50);
  EXPECT_EQ(water.cur_ATK, 123);  // 120 x 1.025
  QV_Random::InitState(7);
  for (int i = 0; i < 50; ++i) {
    water.Update_ObjVal(-1);
    EXPECT_GE(water.cur_obj_val, 0);
    EXPECT_LE(water.cur_obj_val, 100);
  }

  // A skill that scales with the roll takes the linked orb's value.
  CSV_BEADS_SKILL strike = *Skill("S_FIRE_1");
  fire.Update_ObjVal(100);
  strike.Reg_ObjVal(&fire);
  EXPECT_EQ(strike.GetSkillArgInt(1), 24);  // 20 x 1.2
  EXPECT_FLOAT_EQ(strike.GetSkillArgFloat(2), 3.6f);
  CSV_BEADS_SKILL copy;
  strike.Copy(copy);
  EXPECT_EQ(copy.lt_args, strike.lt_args);
  EXPECT_EQ(copy.beads, nullptr);
  EXPECT_EQ(copy.GetSkillArgInt(1), 20);

  // A grade without a value range row: error lines, and 0 in place of the values.
  CSV_BEADS_OBJ odd = *Orb(10);
  odd.grade = 9;
  odd.ref_obj_random_val = nullptr;
  QV_LogCapture log;
  odd.Update_ObjVal(50);
  EXPECT_EQ(odd.cur_ATK, 0);
  EXPECT_FLOAT_EQ(odd.cur_ATK_Speed, 0.0f);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Can't find!!! Find_Obj_Val_CSV : 9"));
}

TEST(GamePages, MalformedDownloadsReadAsZeros) {
  QV_LogCapture log;
  CSV_CONFIG_PAGE config;
  config.Start_Have_Cost = 55;
  config.LoadCSV_Text("VERSION,4\nPER\nBossEnterTime,x\n", "CSV_CONFIG_PAGE", false, -1);
  EXPECT_EQ(config.VERSION, 4);
  EXPECT_FLOAT_EQ(config.PER_BEADS_FUSION_OTHER, 0.0f);
  EXPECT_FLOAT_EQ(config.BossEnterTime, 0.0f);
  EXPECT_EQ(config.Start_Have_Cost, 0);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "CSV_CONFIG_PAGE : record 2 has no cell 1"));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "CSV_CONFIG_PAGE : record 14 is missing"));

  CSV_TICKET_CONFIG_PAGE tickets;
  tickets.LoadCSV_Text("", "CSV_TICKET_CONFIG_PAGE", false, -1);
  EXPECT_EQ(tickets.ChargeTime_Single, 0);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "CSV_TICKET_CONFIG_PAGE : record 18 is missing"));

  // An enemy type that names no member reads as None with an error line naming the row.
  CSV_ENEMY_OBJ_PAGE enemies;
  log.Clear();
  enemies.LoadCSV_Text("7,Imp,Unit_Enemy_Imp,10,normal,5\n", "CSV_ENEMY_OBJ_PAGE", false, 12);
  const auto* imp = enemies.Find_Int_As<CSV_ENEMY_OBJ>(7);
  ASSERT_NE(imp, nullptr);
  EXPECT_EQ(imp->type, _ENEMY_UNIT_TYPE::None);
  EXPECT_FLOAT_EQ(imp->MOVE_SPEED, 5.0f);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "CSV_ENEMY_OBJ : type : normal : 7"));

  // A short experience row has fewer grades; a grade past them gives 0 with an error line.
  CSV_BEADS_REQ_EXP_PAGE exp;
  exp.LoadCSV_Text("1,10,20\n", "CSV_BEADS_REQ_EXP_PAGE", false, -1);
  const auto* row = exp.Find_Int_As<CSV_BEADS_REQ_EXP_OBJ>(1);
  EXPECT_EQ(row->GradeVal(1), 20);
  log.Clear();
  EXPECT_EQ(row->GradeVal(2), 0);
  EXPECT_EQ(row->GradeVal(-1), 0);
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 2u);
}

TEST(GamePages, EmblemSkillBuffs) {
  SampleGameTables tables;
  struct Case {
    int emblem;
    std::vector<_ORB_PROP_TYPE> types;
    std::vector<float> vals;
  } cases[] = {
      {201, {_ORB_PROP_TYPE::FIRE}, {0.15f}},                          // the NORMAL skill adds nothing
      {202, {_ORB_PROP_TYPE::FIRE, _ORB_PROP_TYPE::WATER}, {0.15f, 0.1f}},  // a missing skill adds nothing
      {204, {}, {}},                                                   // four NORMAL skills
  };
  for (const auto& c : cases) {
    std::vector<_ORB_PROP_TYPE> types;
    std::vector<float> vals;
    MD_CSV::Find_CSV_EMBLEM_OBJ(c.emblem)->Get_Emblem_SkillProp(types, vals);
    EXPECT_EQ(types, c.types) << c.emblem;
    ASSERT_EQ(vals.size(), c.vals.size()) << c.emblem;
    for (size_t i = 0; i < vals.size(); ++i) EXPECT_FLOAT_EQ(vals[i], c.vals[i]);
  }
}

}  // namespace
