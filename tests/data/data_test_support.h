#pragma once
// Shared set-up of the data table tests: the tick engine's file loader over the app package's
// "-SyncFrameFile/" folder, and a scratch assets folder.
#include <filesystem>
#include <string>

class MD_TemplateInit;

namespace qv_data_test {

// Installs a file loader that reads "-SyncFrameFile/" + name from the app package.
void InstallSyncFrameFiles();

// A temporary assets folder, made the resource root while it lives.
class ScratchAssets {
 public:
  ScratchAssets();
  ~ScratchAssets();
  ScratchAssets(const ScratchAssets&) = delete;
  ScratchAssets& operator=(const ScratchAssets&) = delete;
  // Writes text to the file rel (a path below the folder).
  void Write(const std::string& rel, const std::string& text) const;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::string previous_root_;
};

// Sets every file path of the loader to the sample game tables' file names.
void FillSamplePaths(MD_TemplateInit& init);

// While it lives, MD_CSV fetches from the app package (a URL is a resource name) and holds the
// sample game tables under "GameTables/"; afterwards the tables, the fetch and both local
// inventories are cleared again.
class SampleGameTables {
 public:
  SampleGameTables();
  ~SampleGameTables();
  SampleGameTables(const SampleGameTables&) = delete;
  SampleGameTables& operator=(const SampleGameTables&) = delete;
};

}  // namespace qv_data_test
