/*
 * Points resource and table loading at test data. The file loader and the replaced table fetch
 * both read through the resource root, which ScratchAssets moves to a temporary folder and puts
 * back when it ends. Root, loader, fetch function and tables are static and shared by the whole
 * process, so scopes that overlap must end in reverse order. The loader has no matching removal
 * and stays installed.
 */
#include "data_test_support.h"

#include <fstream>
#include <unistd.h>

#include "data/MD_CSV.h"
#include "data/QV_CSV_Read.h"
#include "data/client/Account_MD.h"
#include "data/client/MD_TemplateInit.h"
#include "engine/QV_Resources.h"
#include "syncframe/QV_SDF_Stream.h"
#include "syncframe/QV_SFW_Global.h"

namespace qv_data_test {

namespace {

class SyncFrameFiles : public QV_SDF_File {
 public:
  // The root is looked up at each load, so the loader may be installed before or after a
  // ScratchAssets is made.
  std::string LoadTextFile(const std::string& path, QV_Object*) override {
    return QV_CSV_Read::OpenCSV_ReadText("-SyncFrameFile/" + path);
  }
};

}  // namespace

void InstallSyncFrameFiles() { QV_SFW_Global::qv_SDF_File = std::make_unique<SyncFrameFiles>(); }

ScratchAssets::ScratchAssets() : previous_root_(QV_Resources::Root()) {
  static int counter = 0;
  // The process id separates test programs running at the same time, the counter separates folders
  // within one process.
  path_ = std::filesystem::temp_directory_path() /
          ("qv_data_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
  QV_Resources::SetRoot(path_.string());
}

ScratchAssets::~ScratchAssets() {
  QV_Resources::SetRoot(previous_root_);
  std::error_code ec;
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::filesystem::remove_all(path_, ec);
}

void ScratchAssets::Write(const std::string& rel, const std::string& text) const {
  std::filesystem::create_directories((path_ / rel).parent_path());
  // Binary mode writes the bytes as given. The temporary stream closes at the end of the
  // statement, so the file is complete for the next read.
  std::ofstream(path_ / rel, std::ios::binary) << text;
}

void FillSamplePaths(MD_TemplateInit& init) {
  init.url_config = "CSV_CONFIG_PAGE.csv";
  init.URL_CSV_TICKET_CONFIG_PAGE = "CSV_TICKET_CONFIG_PAGE.csv";
  init.url_BeadsObj_a = "CSV_BEADS_OBJ_PAGE.csv";
  init.url_BeadsSkill_a = "CSV_BEADS_SKILL_PAGE.csv";
  init.url_EMBLEM = "CSV_EMBLEM_PAGE.csv";
  init.url_EMBLEM_exp = "CSV_EMBLEM_REQ_EXP_PAGE.csv";
  init.url_EMBLEM_Skill = "CSV_EMBLEM_SKILL_PAGE.csv";
  init.URL_CSV_BEADS_MATTER_EXP_PAGE = "CSV_BEADS_MATTER_EXP_PAGE.csv";
  init.URL_CSV_BEADS_REQ_EXP_PAGE = "CSV_BEADS_REQ_EXP_PAGE.csv";
  init.url_OBJ_RANDOM_VALUE_PAGE = "CSV_OBJ_RANDOM_VALUE_PAGE.csv";
  init.URL_CSV_RES_MAP_INF_PAGE = "CSV_RES_MAP_INF_PAGE.csv";
  init.url_RES_PROPTYPE_PAGE = "CSV_RES_PROPTYPE_PAGE.csv";
  init.URL_CSV_RES_GRADE_PAGE = "CSV_RES_GRADE_PAGE.csv";
  init.url_RES_EFFSKILLIMG_PAGE = "CSV_RES_EFFSKILLIMG_PAGE.csv";
  init.url_EnemyObj = "CSV_ENEMY_OBJ_PAGE.csv";
  init.url_EnemySkill = "CSV_ENEMY_SKILL_PAGE.csv";
}

SampleGameTables::SampleGameTables() {
  // Drops rows left by earlier loads. The fetch and the paths must be set before Load_CSV, which
  // uses them.
  MD_CSV::Clear();
  MD_CSV::HttpGet = [](const std::string& url) { return QV_Resources::LoadText(url); };
  MD_TemplateInit init;
  init.BASE_url = "GameTables/";
  FillSamplePaths(init);
  init.Load_CSV();
}

SampleGameTables::~SampleGameTables() {
  Account_MD::Player_inf = _PLAYER_INF();
  Account_MD::Player_inf_other = _PLAYER_INF();
  MD_CSV::Clear();
  MD_CSV::HttpGet = nullptr;
}

}  // namespace qv_data_test
