#include "data_test_support.h"

#include <fstream>
#include <unistd.h>

#include "data/QV_CSV_Read.h"
#include "engine/QV_Resources.h"
#include "syncframe/QV_SDF_Stream.h"
#include "syncframe/QV_SFW_Global.h"

namespace qv_data_test {

namespace {

class SyncFrameFiles : public QV_SDF_File {
 public:
  std::string LoadTextFile(const std::string& path, QV_Object*) override {
    return QV_CSV_Read::OpenCSV_ReadText("-SyncFrameFile/" + path);
  }
};

}  // namespace

void InstallSyncFrameFiles() { QV_SFW_Global::qv_SDF_File = std::make_unique<SyncFrameFiles>(); }

ScratchAssets::ScratchAssets() : previous_root_(QV_Resources::Root()) {
  static int counter = 0;
  path_ = std::filesystem::temp_directory_path() /
          ("qv_data_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
  QV_Resources::SetRoot(path_.string());
}

ScratchAssets::~ScratchAssets() {
  QV_Resources::SetRoot(previous_root_);
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void ScratchAssets::Write(const std::string& rel, const std::string& text) const {
  std::filesystem::create_directories((path_ / rel).parent_path());
  std::ofstream(path_ / rel, std::ios::binary) << text;
}

}  // namespace qv_data_test
