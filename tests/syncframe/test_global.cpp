// The engine global: set-up once, play-record files in the data folder, the ping statistics.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/QV_Clock.h"
#include "engine/QV_Log.h"
#include "engine/QV_Resources.h"
#include "syncframe/QV_SFW_InstMng.h"
#include "syncframe/QV_SN_Ping.h"
#include "test_support.h"

using namespace qv_test;

namespace {

// A file that cannot be opened gives an empty string instead of an error, so a missing record file
// shows up as a failed content comparison.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class RecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureGlobal();
    // The test's name is part of the folder name, so two tests of this fixture do not share record
    // files.
    dir = std::filesystem::temp_directory_path() /
          ("qv_record_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Records are appended to, so a file left by an aborted run would add its old lines to those
    // compared here. Removing a folder that does not exist is no error.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    QV_DataFolder::SetPath(dir.string());
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  RoleScope role{false, false};
  std::filesystem::path dir;
};

}  // namespace

TEST(Global, InitRunsOnceForTheFirstGlobal) {
  EnsureGlobal();
  QV_SFW_Global* first = QV_SFW_Global::g;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(QV_SFW_Global::ONE_TICK_MS, 100);
  EXPECT_NE(QV_SFW_Global::GetPool_Base(), nullptr);
  EXPECT_NE(QV_SFW_Global::GetPool_Net(), nullptr);
  EXPECT_NE(QV_SFW_Global::qv_SFMC_SysNotice, nullptr);
  QV_SC_Pool* pool = QV_SFW_Global::GetPool_Base();
  // A second Init while the first global stands must neither take over g nor rebuild the base
  // pool.
  TestGlobal other;
  other.Init();
  EXPECT_EQ(QV_SFW_Global::g, first);
  EXPECT_EQ(QV_SFW_Global::GetPool_Base(), pool);
}

TEST_F(RecordFileTest, NamesAreBuiltFromASafeGameIdAndAnIsoDate) {
  QV_FakeClock clock;  // 2026-01-01 00:00 UTC
  // The offset moves local time to 09:00 on the same date, so the date cannot tell local time from
  // UTC here; the tick count in the name can.
  clock.Set_LocalOffsetMinutes(9 * 60);
  QV_ScopedClock scoped(clock);
  const std::string name = QV_SFW_Global::Make_RecordFileName("MARBIX_RECORD_PLAY_", "../de0d-44c3 x/\xC3\xA9");
  const std::string ticks = std::to_string(clock.LocalNow().ToTicks());
  // Dots, slashes, the space and non-ASCII bytes become one underscore each, while letters, digits
  // and the hyphen stay. The leading "../" gives three, and the last slash with the two bytes of
  // the UTF-8 letter gives three more.
  EXPECT_EQ(name, "MARBIX_RECORD_PLAY_2026-01-01_" + ticks + "_" + "___de0d-44c3_x___.txt");
  EXPECT_EQ(name.find('/'), std::string::npos);
}

TEST_F(RecordFileTest, RecordFileLivesInTheDataFolder) {
  struct Case {
    const char* name;
    bool ok;
  };
  const Case cases[] = {{"play.txt", true}, {"", false}, {"..", false}, {"../play.txt", false},
                        {"a/b.txt", false}, {"a\\b.txt", false}};
  for (const auto& c : cases) {
    // A capture per case keeps an error logged for one name from satisfying the check for the
    // next.
    QV_LogCapture log;
    QV_SFW_Global::OnRecordMode_SetFileName(c.name);
    const std::string path = QV_SFW_Global::RecordMode_FilePath();
    if (c.ok) {
      EXPECT_EQ(path, dir.string() + "/" + c.name);
    } else {
      EXPECT_EQ(path, "") << c.name;
      EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "not a plain file name")) << c.name;
      EXPECT_EQ(QV_SFW_Global::OnRecordMode_GetWriter(), nullptr) << c.name;
    }
  }
  // Without a writer the hook is asked each time; once it gives one, that one is kept.
  QV_SFW_Global::OnRecordMode_SetFileName("../x");
  {
    QV_LogCapture log;
    EXPECT_EQ(QV_SFW_Global::OnRecordMode_GetWriter(), nullptr);
    EXPECT_EQ(QV_SFW_Global::OnRecordMode_GetWriter(), nullptr);
    // The capture opened after the name was set, so both lines come from GetWriter, one per call.
    EXPECT_EQ(log.Count(QV_LogLevel::Error), 2u);
  }
  QV_SFW_Global::OnRecordMode_SetFileName("play.txt");
  QV_TextWriter* w = QV_SFW_Global::OnRecordMode_GetWriter();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(QV_SFW_Global::OnRecordMode_GetWriter(), w);
  w->WriteLine("first");
  EXPECT_EQ(ReadFile((dir / "play.txt").string()), "first\n");  // flushed per line
  // Closing drops the kept writer and the next GetWriter opens the file again, so w must not be
  // used from here on.
  QV_SFW_Global::RecordMode_Close();
  QV_SFW_Global::OnRecordMode_GetWriter()->WriteLine("second");
  EXPECT_EQ(ReadFile((dir / "play.txt").string()), "first\nsecond\n");  // appended
  // The reader starts at the top of the file although a writer was opened on it just before.
  QV_TextReader* r = QV_SFW_Global::OnRecordMode_LoadFileName();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->ReadLine(), "first");
}

// One record file and writer serve the whole process, and a host plays many games at once: the
// host role starts with record mode off, saying so in one error line.
TEST(Global, TheHostRoleRefusesRecordModeWithOneErrorLine) {
  EnsureGlobal();
  for (int32_t mode : {0, 1, 2}) {
    RoleScope role{false, false};
    // Server_Init puts a new manager into this slot, so the current one is parked here and moved
    // back afterwards.
    std::unique_ptr<QV_SFW_InstMng> before = std::move(QV_SFW_Global::qv_SFW_InstMng);
    QV_SFW_Global::PLAY_RECORD_MODE = mode;
    QV_LogCapture log;
    QV_SFW_Global::g->Server_Init();
    QV_SFW_Global::qv_SFW_InstMng = std::move(before);  // stops the workers just made
    EXPECT_TRUE(QV_SFW_Global::MAIN_HOST);
    EXPECT_EQ(QV_SFW_Global::PLAY_RECORD_MODE, 0) << mode;
    // Mode 0 is already off, so there is nothing to refuse and no error is due.
    EXPECT_EQ(log.Count(QV_LogLevel::Error), mode == 0 ? 0u : 1u) << mode;
    if (mode != 0) {
      EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "record mode")) << mode;
    }
  }
}

TEST(PingStatistics, DropsTheLeastConsistentSamples) {
  EnsureGlobal();
  QV_FakeClock clock;
  QV_ScopedClock scoped(clock);
  QV_SFW_Inst inst;
  // This instance lives on the stack and does not come from the pool, so the test calls OnAlloc
  // itself before using its parts.
  inst.OnAlloc();
  inst.qv_SDF_Time->StartCur();
  QV_SN_CheckPing& c = *inst.qv_SN_CheckPing;
  c.Start_Ping();
  std::vector<int64_t> samples;
  for (int i = 0; i < 3; ++i)
    for (int64_t v = 28; v <= 33; ++v) samples.push_back(v);
  samples.push_back(500);
  samples.push_back(500);
  c.Send_Ping();
  for (int64_t s : samples) {
    // Moving the clock between send and receive makes s the round trip that is measured.
    clock.Advance_MS(s);
    c.OnRecv_Ping();  // sends the next ping itself until 20 samples
  }
  EXPECT_EQ(c.SampleCount(), 20u);
  // Equal deviations share one entry; the two largest (the slow pair, then 28) are dropped.
  EXPECT_EQ(c.result_ping, 31);
}
