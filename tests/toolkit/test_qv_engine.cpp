// Data-folder files and random picks of the engine helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

#include "engine/QV_Log.h"
#include "engine/QV_Resources.h"
#include "toolkit/QV_Engine.h"

namespace fs = std::filesystem;

namespace {

// Checks the QV_Engine helpers that build file paths and write lines in the data folder, and those
// that pick random elements. The fixture points QV_DataFolder at a nested folder that does not
// exist yet, so each file test starts from nothing and the helper has to make the folders. Read
// bypasses the helpers, so the written bytes are judged on their own.
class DataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at the same time out of each other's folder.
    root_ = fs::temp_directory_path() / ("qv_toolkit_" + std::to_string(::getpid()));
    folder_ = root_ / "not" / "yet";
    QV_DataFolder::SetPath(folder_.string());
  }
  void TearDown() override {
    std::error_code ec;
    // Rights come back first, since a folder without them could not be emptied; the error code
    // keeps a missing folder from throwing.
    fs::permissions(folder_, fs::perms::owner_all, ec);
    fs::remove_all(root_, ec);
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path root_, folder_;
};

TEST_F(DataFolder, PathIsMadeAndLogged) {
  QV_LogCapture log;
  const std::string p = QV_Engine::GetAppPathFile("a.txt", true);
  EXPECT_EQ(p, folder_.string() + "/a.txt");
  EXPECT_TRUE(fs::is_directory(folder_));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Info, "and_Path : " + p));
}

TEST_F(DataFolder, WriteLineCreatesAndAppends) {
  QV_LogCapture log;
  EXPECT_TRUE(QV_Engine::FileCreate_WriteLine("log.txt", "one", true));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Info, " FileCreate_WriteList :  "));
  // The flag decides: true starts the file anew, false adds to its end.
  EXPECT_TRUE(QV_Engine::FileCreate_WriteLine("log.txt", "two", false));
  EXPECT_EQ(Read("log.txt"), "one\ntwo\n");
  EXPECT_TRUE(QV_Engine::FileCreate_WriteLine("log.txt", "fresh", true));
  EXPECT_EQ(Read("log.txt"), "fresh\n");
}

TEST_F(DataFolder, WriteLineFailureIsReported) {
  QV_LogCapture log;
  // A directory of that name cannot be opened as a file.
  fs::create_directories(folder_ / "taken");
  EXPECT_FALSE(QV_Engine::FileCreate_WriteLine("taken", "x", true));
  EXPECT_FALSE(QV_Engine::FileCreate_WriteLine("taken", "x", false));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Error!!!!!!! FileCreate_WriteList : " + (folder_ / "taken").string()));
}

TEST(RandomPicks, EmptyGivesDefaultAndPopRemoves) {
  EXPECT_EQ(QV_Engine::GetArray_Random(std::vector<int>{}), 0);
  std::vector<int> empty;
  EXPECT_EQ(QV_Engine::GetRandom_Pop(empty), 0);

  std::set<int> seen;
  const std::vector<int> arr{4, 5, 6};
  // With even draws, the chance that 300 picks miss one of three values is below 1e-50.
  for (int i = 0; i < 300; ++i) seen.insert(QV_Engine::GetArray_Random(arr));
  EXPECT_EQ(seen, (std::set<int>{4, 5, 6}));

  std::vector<int> lt{1, 2, 3, 4};
  // A multiset keeps duplicates, so an element popped twice would show; the loop ends only if each
  // pop shrinks the list.
  std::multiset<int> popped;
  while (!lt.empty()) popped.insert(QV_Engine::GetRandom_Pop(lt));
  EXPECT_EQ(popped, (std::multiset<int>{1, 2, 3, 4}));
}

}  // namespace
