// The game table loader over HTTP from a loopback server: every page, and a page that fails once
// leaving nothing half-loaded, then a successful retry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/MD_CSV.h"
#include "data/client/MD_TemplateInit.h"
#include "engine/QV_Log.h"
#include "local_http_server.h"
#include "net/QV_WWW.h"

namespace {

// The order is the order in which the loader requests the files. SetUp assigns them by index and
// ExpectedRequests takes the first n, so moving an entry affects both. CSV_EMBLEM_PAGE.csv at
// index 6, for example, is the seventh request.
const char* const kFiles[] = {
    "CSV_CONFIG_PAGE.csv",       "CSV_BEADS_OBJ_PAGE.csv",         "CSV_BEADS_SKILL_PAGE.csv",
    "CSV_ENEMY_OBJ_PAGE.csv",    "CSV_ENEMY_SKILL_PAGE.csv",       "CSV_TICKET_CONFIG_PAGE.csv",
    "CSV_EMBLEM_PAGE.csv",       "CSV_EMBLEM_REQ_EXP_PAGE.csv",    "CSV_EMBLEM_SKILL_PAGE.csv",
    "CSV_BEADS_MATTER_EXP_PAGE.csv", "CSV_BEADS_REQ_EXP_PAGE.csv", "CSV_RES_MAP_INF_PAGE.csv",
    "CSV_RES_PROPTYPE_PAGE.csv", "CSV_RES_GRADE_PAGE.csv",         "CSV_RES_EFFSKILLIMG_PAGE.csv",
    "CSV_OBJ_RANDOM_VALUE_PAGE.csv"};

// The tables and the loaded flag are static and outlive a test, so the fixture clears them on both
// sides of each one. With the flag still set, Load_CSV would succeed without a single request.
class TableLoaderOverHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    MD_CSV::Clear();
    QV_WWW::Install_HttpGet();
    // File names are appended to this address as they are, so it has to end with a slash.
    init_.BASE_url = server_.Base() + "GameTables/";
    init_.url_config = kFiles[0];
    init_.url_BeadsObj_a = kFiles[1];
    init_.url_BeadsSkill_a = kFiles[2];
    init_.url_EnemyObj = kFiles[3];
    init_.url_EnemySkill = kFiles[4];
    init_.URL_CSV_TICKET_CONFIG_PAGE = kFiles[5];
    init_.url_EMBLEM = kFiles[6];
    init_.url_EMBLEM_exp = kFiles[7];
    init_.url_EMBLEM_Skill = kFiles[8];
    init_.URL_CSV_BEADS_MATTER_EXP_PAGE = kFiles[9];
    init_.URL_CSV_BEADS_REQ_EXP_PAGE = kFiles[10];
    init_.URL_CSV_RES_MAP_INF_PAGE = kFiles[11];
    init_.url_RES_PROPTYPE_PAGE = kFiles[12];
    init_.URL_CSV_RES_GRADE_PAGE = kFiles[13];
    init_.url_RES_EFFSKILLIMG_PAGE = kFiles[14];
    init_.url_OBJ_RANDOM_VALUE_PAGE = kFiles[15];
  }
  void TearDown() override {
    MD_CSV::Clear();
    // The getter is static like the tables and would otherwise stay installed for whichever test
    // runs next.
    MD_CSV::HttpGet = nullptr;
  }

  // Thirteen pages for sixteen files: the two config pages are checked through their fields
  // instead, and the emblem skill file adds its rows to the orb skill page.
  static std::vector<int32_t> RowCounts() {
    const QV_CSV_BasePage* pages[] = {
        &MD_CSV::CSV_BEADS_OBJ_PAGE,       &MD_CSV::CSV_BEADS_SKILL_PAGE,     &MD_CSV::CSV_EMBLEM_PAGE,
        &MD_CSV::CSV_BEADS_MATTER_EXP_PAGE, &MD_CSV::CSV_BEADS_REQ_EXP_PAGE,  &MD_CSV::CSV_EMBLEM_REQ_EXP_PAGE,
        &MD_CSV::CSV_OBJ_RANDOM_VALUE_PAGE, &MD_CSV::CSV_RES_MAP_INF_PAGE,    &MD_CSV::CSV_RES_PROPTYPE_PAGE,
        &MD_CSV::CSV_RES_GRADE_PAGE,       &MD_CSV::CSV_RES_EFFSKILLIMG_PAGE, &MD_CSV::CSV_ENEMY_OBJ_PAGE,
        &MD_CSV::CSV_ENEMY_SKILL_PAGE};
    std::vector<int32_t> n;
    for (const auto* p : pages) n.push_back(p->GetReadObj_Count());
    return n;
  }
  // The sample files' rows, page by page in the order of RowCounts.
  // The skill page holds the orb skill rows (one or more per skill class) and the emblem rows.
  static std::vector<int32_t> SampleCounts() { return {20, 55, 4, 5, 5, 3, 4, 2, 5, 4, 2, 4, 2}; }

  // Gives the paths of the first n files in load order: 16 for a full load, 7 for one that stops
  // at the emblem page.
  std::vector<std::string> ExpectedRequests(size_t n) const {
    std::vector<std::string> out;
    for (size_t i = 0; i < n; ++i) out.push_back(std::string("/GameTables/") + kFiles[i]);
    return out;
  }

  LocalHttpServer server_;
  MD_TemplateInit init_;
};

TEST_F(TableLoaderOverHttp, LoadsEveryPage) {
  QV_LogCapture log;
  ASSERT_TRUE(init_.Load_CSV());
  EXPECT_TRUE(MD_CSV::loaded);
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 0u);
  EXPECT_EQ(server_.Requests(), ExpectedRequests(16));
  EXPECT_EQ(RowCounts(), SampleCounts());
  EXPECT_EQ(MD_CSV::CSV_CONFIG_PAGE.RewardCost_InGame_VS_Win, 30);
  EXPECT_EQ(MD_CSV::CSV_TICKET_CONFIG_PAGE.ChargeTime_Single, 100);
  // Two files fill this page, and the emblem one is requested later (index 8 against 2). This key
  // has to give the emblem row.
  EXPECT_EQ(MD_CSV::CSV_BEADS_SKILL_PAGE.Find_Str_As<CSV_BEADS_SKILL>("E_SHARED")->Name, "Emblem version");
  EXPECT_EQ(MD_CSV::ORBType_Color(_ORB_PROP_TYPE::NORMAL), QV_Color(1, 1, 1, 1));
  // A name outside ASCII shows that the text comes through download and parsing unchanged.
  EXPECT_EQ(MD_CSV::CSV_BEADS_OBJ_PAGE.Find_Int_As<CSV_BEADS_OBJ>(10)->Name_kr, "불꽃 오브");

  // Loaded once per process: a second call asks the server for nothing.
  EXPECT_TRUE(init_.Load_CSV());
  // The count stays at 16, so the second call was answered from the loaded flag alone.
  EXPECT_EQ(server_.Requests().size(), 16u);
}

TEST_F(TableLoaderOverHttp, AFailedPageLeavesNothingAndALaterCallRetries) {
  // Only the first request for this path fails. The retry below therefore succeeds with nothing
  // else changed.
  server_.FailOnce("/GameTables/CSV_EMBLEM_PAGE.csv");
  {
    // This capture ends with the block, before the retry opens its own and expects no errors at
    // all.
    QV_LogCapture log;
    EXPECT_FALSE(init_.Load_CSV());
    EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "CSV_EMBLEM_PAGE.csv : HTTP status 503"));
    EXPECT_TRUE(log.Contains(QV_LogLevel::Error,
                             "Load_CSV : the tables are not loaded; a later call tries again : CSV_EMBLEM_PAGE.csv"));
  }
  EXPECT_FALSE(MD_CSV::loaded);
  EXPECT_EQ(server_.Requests(), ExpectedRequests(7));  // the load stops at the failed page
  // Six files were served before the failure, so these zeros cover pages whose data had already
  // arrived.
  EXPECT_EQ(RowCounts(), std::vector<int32_t>(13, 0));  // not one page half-kept
  // The config page is not in RowCounts and needs its own check: VERSION is 0 here and 2 after the
  // retry.
  EXPECT_EQ(MD_CSV::CSV_CONFIG_PAGE.VERSION, 0);
  EXPECT_TRUE(MD_CSV::dic_ORB_PROP_TYPE_Color.empty());

  QV_LogCapture log;
  ASSERT_TRUE(init_.Load_CSV());
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 0u);
  EXPECT_TRUE(MD_CSV::loaded);
  // The retry starts again from the first file and does not resume at the failed one, which gives
  // 7 + 16 = 23 requests.
  EXPECT_EQ(server_.Requests().size(), 7u + 16u);
  EXPECT_EQ(RowCounts(), SampleCounts());  // every page once
  EXPECT_EQ(MD_CSV::CSV_CONFIG_PAGE.VERSION, 2);
}

TEST_F(TableLoaderOverHttp, AnUnreachableServerLoadsNothing) {
  std::string base;
  {
    // The server lives only inside this block. Its address is copied out first, so afterwards it
    // names a port where nothing listens.
    LocalHttpServer gone;
    base = gone.Base();
  }
  init_.BASE_url = base + "GameTables/";
  QV_LogCapture log;
  EXPECT_FALSE(init_.Load_CSV());
  EXPECT_FALSE(MD_CSV::loaded);
  // The very first file already fails, and the message carries its full address.
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "MD_CSV : HTTP GET failed : " + base + "GameTables/CSV_CONFIG_PAGE.csv"));
  EXPECT_EQ(RowCounts(), std::vector<int32_t>(13, 0));
}

}  // namespace
