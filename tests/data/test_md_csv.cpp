// The table manager and its loader without a network: the loader's once-only and test-address
// rules, the element colours, the lookups, the experience by grade and the result formulas.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "data/Local_Inventory_Items.h"
#include "data/MD_CSV.h"
#include "data/client/MD_TemplateInit.h"
#include "data_test_support.h"
#include "engine/QV_Log.h"
#include "engine/QV_Resources.h"

namespace {

using qv_data_test::SampleGameTables;

// Load_CSV gives true when the tables are already there, so its result means "loaded" and not
// "fetched now".
TEST(TableLoader, LoadsOnceAndFromTheTestAddress) {
  SampleGameTables tables;  // loaded from "GameTables/"
  ASSERT_TRUE(MD_CSV::loaded);
  EXPECT_EQ(MD_CSV::CSV_BEADS_OBJ_PAGE.GetReadObj_Count(), 20);

  // A second call, with other addresses, fetches nothing and changes nothing.
  std::vector<std::string> fetched;
  MD_CSV::HttpGet = [&](const std::string& url) {
    fetched.push_back(url);
    return QV_Resources::LoadText(url);
  };
  MD_TemplateInit other;
  qv_data_test::FillSamplePaths(other);
  other.BASE_url = "Elsewhere/";
  EXPECT_TRUE(other.Load_CSV());
  EXPECT_TRUE(fetched.empty());
  EXPECT_EQ(MD_CSV::CSV_BEADS_OBJ_PAGE.GetReadObj_Count(), 20);

  // With use_TEST_url every file comes from TEST_url, which BASE_url keeps afterwards.
  MD_CSV::Clear();
  MD_TemplateInit test;
  qv_data_test::FillSamplePaths(test);
  test.BASE_url = "Elsewhere/";
  test.TEST_url = "GameTables/";
  test.use_TEST_url = true;
  QV_LogCapture log;
  EXPECT_TRUE(test.Load_CSV());
  EXPECT_EQ(test.BASE_url, "GameTables/");
  ASSERT_EQ(fetched.size(), 16u);
  // Searching backwards from position 0 can match at the very start only, so this is a prefix
  // test.
  for (const auto& url : fetched) EXPECT_EQ(url.rfind("GameTables/", 0), 0u) << url;
  EXPECT_EQ(fetched[8], "GameTables/CSV_EMBLEM_SKILL_PAGE.csv");  // the skill page's second text
  EXPECT_TRUE(log.Contains(QV_LogLevel::Info, "Load_CSV --->>> "));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Info, "Load_CSV <<<--- "));
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 0u);
}

// The missing function is reported with the address that was wanted, and the load gives false. The
// loaded flag stays false, so a failed load does not pass for a finished one.
TEST(TableLoader, WithoutAnHttpGetNothingLoads) {
  MD_CSV::Clear();
  MD_CSV::HttpGet = nullptr;
  MD_TemplateInit init;
  init.BASE_url = "GameTables/";
  qv_data_test::FillSamplePaths(init);
  QV_LogCapture log;
  EXPECT_FALSE(init.Load_CSV());
  EXPECT_FALSE(MD_CSV::loaded);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "MD_CSV : no HTTP GET is installed : GameTables/CSV_CONFIG_PAGE.csv"));
  EXPECT_FALSE(MD_CSV::Load_URL_CSV_ENEMY_OBJ_PAGE("GameTables/CSV_ENEMY_OBJ_PAGE.csv"));
  EXPECT_EQ(MD_CSV::CSV_ENEMY_OBJ_PAGE.GetReadObj_Count(), 0);
}

TEST(TableManager, LoadingAPageTwiceAddsRows) {
  SampleGameTables tables;
  EXPECT_TRUE(MD_CSV::Load_URL_CSV_ENEMY_OBJ_PAGE("GameTables/CSV_ENEMY_OBJ_PAGE.csv"));
  // The count goes by rows read, so the four sample rows read twice make 8. The map is keyed by id
  // and still has 4 entries. Use the map when the number of different enemies is wanted.
  EXPECT_EQ(MD_CSV::CSV_ENEMY_OBJ_PAGE.GetReadObj_Count(), 8);
  EXPECT_EQ(MD_CSV::CSV_ENEMY_OBJ_PAGE.dic_int.Count(), 4u);
  // A page of another owner is refused.
  CSV_ENEMY_OBJ_PAGE stray;
  QV_LogCapture log;
  EXPECT_FALSE(MD_CSV::Load_Text_Page(stray, "1,a\n"));
  EXPECT_EQ(stray.GetReadObj_Count(), 0);
}

TEST(TableManager, ElementColours) {
  SampleGameTables tables;
  // The colour cells run from 0 to 255 and are scaled to 0 to 1, so 51 becomes 0.2, with full
  // alpha. An element without a row gets all zeros, alpha included, which tells it apart from a
  // black set by a row.
  EXPECT_EQ(MD_CSV::ORBType_Color(_ORB_PROP_TYPE::FIRE), QV_Color(1.0f, 51 / 255.0f, 0.0f, 1.0f));
  EXPECT_EQ(MD_CSV::ORBType_Color(_ORB_PROP_TYPE::ICE), QV_Color(0, 0, 0, 0));
  EXPECT_EQ(MD_CSV::ORBType_Color(static_cast<_ORB_PROP_TYPE>(99)), QV_Color(0, 0, 0, 0));

  // A later row for the same element wins; a key that names no element colours RANDOM.
  MD_CSV::CSV_RES_PROPTYPE_PAGE.Clear();
  MD_CSV::Load_Text_Page(MD_CSV::CSV_RES_PROPTYPE_PAGE, "FIRE,h,b,l,o,255,0,0\nSMOKE,h,b,l,o,0,0,255\n");
  MD_CSV::Load_Text_Page(MD_CSV::CSV_RES_PROPTYPE_PAGE, "FIRE,h,b,l,o,0,255,0\n");
  // The colours are worked out from the page's rows in this step, so it has to follow the loads.
  // FIRE was red in the first text and ends green from the second.
  MD_CSV::LoadAlign();
  EXPECT_EQ(MD_CSV::ORBType_Color(_ORB_PROP_TYPE::FIRE), QV_Color(0, 1, 0, 1));
  // SMOKE is no element, so its blue lands on RANDOM.
  EXPECT_EQ(MD_CSV::ORBType_Color(_ORB_PROP_TYPE::RANDOM), QV_Color(0, 0, 1, 1));
}

TEST(TableManager, Lookups) {
  SampleGameTables tables;
  QV_LogCapture log;
  // The pointer belongs to the loaded page. Lookups that fail give null, and the searches by
  // template or prefab name also log the name they missed.
  ASSERT_NE(MD_CSV::Find_CSV_ENEMY_OBJ_Template("Unit_Enemy_Boss"), nullptr);
  EXPECT_EQ(MD_CSV::Find_CSV_ENEMY_OBJ_Template("Unit_Enemy_Boss")->ID_int, 100);
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 0u);
  EXPECT_EQ(MD_CSV::Find_CSV_ENEMY_OBJ_Template("Unit_Enemy_Ghost"), nullptr);
  EXPECT_EQ(MD_CSV::Find_CSV_BEADS_OBJ_Template("Unit_Guard"), nullptr);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Find_CSV_ENEMY_OBJ_Template : Unit_Enemy_Ghost"));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Find_CSV_BEADS_OBJ_Template : Unit_Guard"));
  EXPECT_EQ(MD_CSV::Find_CSV_ENEMY_OBJ_Prefab("Unit_Enemy_Boss"), MD_CSV::Find_CSV_ENEMY_OBJ_Template("Unit_Enemy_Boss"));
  EXPECT_EQ(MD_CSV::Find_CSV_ENEMY_OBJ_Prefab("Unit_Enemy_Ghost"), nullptr);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Find_CSV_ENEMY_OBJ_Prefab : Unit_Enemy_Ghost"));

  EXPECT_EQ(MD_CSV::Find_CSV_RES_PROPTYPE_OBJ(_ORB_PROP_TYPE::TREE)->OverlayName, "Overlay_Tree");
  EXPECT_EQ(MD_CSV::Find_CSV_RES_PROPTYPE_OBJ(_ORB_PROP_TYPE::ICE), nullptr);
  // Element values can come from a cast, so one below the range must give null like any other
  // element without a row.
  EXPECT_EQ(MD_CSV::Find_CSV_RES_PROPTYPE_OBJ(static_cast<_ORB_PROP_TYPE>(-3)), nullptr);
  EXPECT_EQ(MD_CSV::Find_CSV_EMBLEM_OBJ(999), nullptr);
  log.Clear();
  EXPECT_EQ(MD_CSV::Find_CSV_EMBLEM_REQ_EXP_OBJ(999), nullptr);  // silently
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 0u);
  EXPECT_EQ(MD_CSV::Find_Emblem_GroupID_GrowLevel(1, 2)->ID_int, 202);
  EXPECT_EQ(MD_CSV::Find_Emblem_GroupID_GrowLevel(1, 3), nullptr);
  EXPECT_EQ(MD_CSV::Find_Emblem_ByPrfName("Dragon_Water_1")->ID_int, 203);
  EXPECT_EQ(MD_CSV::Find_Emblem_ByPrfName("Dragon_None"), nullptr);

  // Type and value are results passed by reference. They start with other values than the expected
  // ones, so the check shows that both were written.
  _ORB_PROP_TYPE t = _ORB_PROP_TYPE::NORMAL;
  float v = -1;
  const CSV_EMBLEM_OBJ* fire = MD_CSV::Find_CSV_EMBLEM_OBJ(202);
  EXPECT_TRUE(MD_CSV::Emblem_SkillProp_Find(fire, 1, t, v));
  EXPECT_EQ(t, _ORB_PROP_TYPE::WATER);
  EXPECT_FLOAT_EQ(v, 0.1f);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Info, "Emblem buff : WATER : 0.1"));
  // Past skill 4 the key is empty; a missing skill or emblem leaves both values.
  for (int idx : {2, 4, -1}) {
    t = _ORB_PROP_TYPE::ICE;
    v = 7;
    EXPECT_FALSE(MD_CSV::Emblem_SkillProp_Find(fire, idx, t, v)) << idx;
    EXPECT_EQ(t, _ORB_PROP_TYPE::ICE);
    EXPECT_FLOAT_EQ(v, 7.0f);
  }
  EXPECT_FALSE(MD_CSV::Emblem_SkillProp_Find(nullptr, 0, t, v));
}

// Makes an orb without reading a table: the row copy starts blank and only its grade is filled in.
// That allows grades the sample rows may not have, such as -1 or 6.
_BEADS_HAVE_INF OwnedOrb(int grade, int level) {
  _BEADS_HAVE_INF inf;
  inf.csv_inst.emplace();
  inf.csv_inst->grade = grade;
  inf.Upgrade_level = level;
  return inf;
}

// The grade picks the column and the level argument the row: grade 2 at level 2 needs 300. A need
// of 0 means there is no further level. It is also the answer to a failed lookup, and there only
// the error line tells the two apart.
TEST(TableManager, ExperienceByGrade) {
  SampleGameTables tables;
  struct Case {
    int grade, level, need;
    bool error;
  } cases[] = {
      {1, 1, 100, false}, {2, 2, 300, false}, {5, 4, 1600, false}, {1, 5, 0, false},
      {0, 1, 0, false},   {-1, 2, 0, false},   // grade 0 or less needs nothing
      {6, 1, 0, true},                         // a grade past the row's values
      {1, 9, 0, true},                         // a level without a row
  };
  for (const auto& c : cases) {
    QV_LogCapture log;
    // The orb itself stays at level 1 in each case, so the need follows the level argument and not
    // the orb's own level.
    const _BEADS_HAVE_INF inf = OwnedOrb(c.grade, 1);
    EXPECT_EQ(MD_CSV::Find_CurOrb_NextLevelExp(c.level, &inf), c.need) << c.grade << " " << c.level;
    EXPECT_EQ(log.Count(QV_LogLevel::Error) > 0, c.error) << c.grade << " " << c.level;
  }
  _BEADS_HAVE_INF blank;  // no row copy
  EXPECT_EQ(MD_CSV::Find_CurOrb_NextLevelExp(1, &blank), 0);
  EXPECT_EQ(MD_CSV::Find_CurOrb_NextLevelExp(1, nullptr), 0);

  // For an orb used as material its own grade and level decide: grade 2 at level 3 is worth 40.
  const _BEADS_HAVE_INF mat = OwnedOrb(2, 3);
  EXPECT_EQ(MD_CSV::Find_MatOrb_Exp(&mat), 40);
  EXPECT_EQ(MD_CSV::Find_MatOrb_Exp(nullptr), 0);

  _EMBLEM_HAVE_INF emblem;
  // The grade is found through the emblem id. No row copy is built here, and none is needed.
  emblem.CSV_EMBLEM_ID = 202;  // grade 2
  EXPECT_EQ(MD_CSV::Find_CurEmblem_NextLevelExp(1, &emblem), 80);
  EXPECT_EQ(MD_CSV::Find_CurEmblem_NextLevelExp(3, &emblem), 0);
  EXPECT_EQ(MD_CSV::Find_CurEmblem_NextLevelExp(9, &emblem), 0);
  emblem.CSV_EMBLEM_ID = 999;
  EXPECT_EQ(MD_CSV::Find_CurEmblem_NextLevelExp(1, &emblem), 0);
  EXPECT_EQ(MD_CSV::Find_CurEmblem_NextLevelExp(1, nullptr), 0);
}

// Mode 0 pays by stage, win or lose: stage 3 gives 100 + 3 * 20 = 160, and the rating does not
// move. Modes 1 and 2 ignore the stage and pay 30 for a win_lose of 1. Any other value counts as
// lost, so 2 gives 10 gold and -15.
TEST(TableManager, ResultFormulas) {
  SampleGameTables tables;  // VS 30 / 10, single 100 + 20 a stage, rating +20 / -15
  struct Case {
    int mode, stage, win_lose, gold, mmr;
  } cases[] = {
      {0, 3, 1, 160, 0}, {0, 3, 0, 160, 0}, {0, 0, 1, 100, 0},
      {1, 3, 1, 30, 20}, {1, 3, 0, 10, -15}, {1, 3, 2, 10, -15}, {2, 9, 1, 30, 20},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MD_CSV::InGameResult_Reward_Gold(c.mode, c.stage, c.win_lose), c.gold) << c.mode << " " << c.stage;
    EXPECT_EQ(MD_CSV::InGameResult_Reward_MMR(c.mode, c.win_lose), c.mmr) << c.mode;
  }
  // Values from a download may be anything: the single reward wraps as 32-bit sums do.
  MD_CSV::CSV_CONFIG_PAGE.RewardArg_InGame_Single_A = INT_MAX;
  MD_CSV::CSV_CONFIG_PAGE.RewardArg_InGame_Single_B = 1;
  EXPECT_EQ(MD_CSV::InGameResult_Reward_Gold(0, 1, 1), INT_MIN);

  EXPECT_FLOAT_EQ(MD_CSV::Calc_OnePerRatio(3, 1.5f), 2.0f);
  // A divisor of zero or less gives the largest float, so callers get a finite number and not
  // infinity or a negative ratio.
  EXPECT_EQ(MD_CSV::Calc_OnePerRatio(2, 0), std::numeric_limits<float>::max());
  EXPECT_EQ(MD_CSV::Calc_OnePerRatio(2, -1), std::numeric_limits<float>::max());
}

}  // namespace
