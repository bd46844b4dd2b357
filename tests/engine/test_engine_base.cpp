// The engine base: log capture, app-package resources, the data folder, the clock.
#include <gtest/gtest.h>

#include <memory>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/QV_Clock.h"
#include "engine/QV_Log.h"
#include "engine/QV_Resources.h"

namespace fs = std::filesystem;

namespace {

// The folder name joins the process id and a counter shared by all instances, so test programs
// running side by side, or two folders in one test, do not collide. The whole tree goes when the
// object does.
class TempDir {
 public:
  TempDir() {
    path_ = fs::temp_directory_path() / ("qv_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  // Binary mode keeps the bytes as given, which the byte order mark tests need. The parent folders
  // are made first because a file stream does not create them.
  void Write(const std::string& rel, const std::string& text) const {
    fs::create_directories((path_ / rel).parent_path());
    std::ofstream(path_ / rel, std::ios::binary) << text;
  }

 private:
  fs::path path_;
  static inline int counter_ = 0;
};

}  // namespace

TEST(EngineLog, CaptureSeesLevelsAndRestoresTheSink) {
  std::vector<std::string> outer;
  QV_Log::SetSink([&](QV_LogLevel, const std::string& s) { outer.push_back(s); });
  {
    QV_LogCapture cap;
    QV_Log::Info("hello");
    QV_Log::Warning("careful");
    QV_Log::Error("bad thing");
    EXPECT_EQ(cap.Count(QV_LogLevel::Error), 1u);
    // The text matches as a substring, "care" within "careful", and the level must match too:
    // "hello" was logged as Info, so asking for it under Error fails.
    EXPECT_TRUE(cap.Contains(QV_LogLevel::Warning, "care"));
    EXPECT_FALSE(cap.Contains(QV_LogLevel::Error, "hello"));
  }
  // A capture made without an argument keeps its lines from the sink below.
  EXPECT_TRUE(outer.empty());
  QV_Log::Info("after");
  EXPECT_EQ(outer, (std::vector<std::string>{"after"}));
  // The sink holds a reference to outer, so it must be removed before the vector goes out of
  // scope.
  QV_Log::SetSink(nullptr);
}

TEST(EngineLog, NestedCapturesPassLinesOnAndMayEndInAnyOrder) {
  std::vector<std::string> outer;
  QV_Log::SetSink([&](QV_LogLevel, const std::string& s) { outer.push_back(s); });
  {
    auto older = std::make_unique<QV_LogCapture>(true);
    auto newer = std::make_unique<QV_LogCapture>(false);
    QV_Log::Info("one");  // the newer keeps it
    // The new capture is built before the assignment destroys the old one, so for a moment three
    // exist and the middle one ends first.
    newer = std::make_unique<QV_LogCapture>(true);
    QV_Log::Info("two");  // passed on through both to the sink below
    EXPECT_TRUE(older->Contains("two"));
    EXPECT_FALSE(older->Contains("one"));
    older.reset();  // the older ends first
    QV_Log::Info("three");
    EXPECT_TRUE(newer->Contains("three"));
  }
  QV_Log::Info("four");
  // "one" is absent because the capture made with false stopped it; "three" still arrives although
  // the older capture had already gone.
  EXPECT_EQ(outer, (std::vector<std::string>{"two", "three", "four"}));
  QV_Log::SetSink(nullptr);
}

TEST(Resources, NamesArePathsBelowTheAssetsFolderWithoutExtension) {
  TempDir dir;
  dir.Write("-SyncFrameFile/test_csv_inf.json", "{\"a\":1}");
  dir.Write("client_config.txt", "\xEF\xBB\xBFplain");
  dir.Write("secret.txt", "no");
  QV_Resources::SetRoot((dir.path() / "pkg").string());
  fs::create_directories(dir.path() / "pkg");
  dir.Write("pkg/-SyncFrameFile/test_csv_inf.json", "{\"a\":1}");
  dir.Write("pkg/client_config.txt", "\xEF\xBB\xBFplain");

  EXPECT_EQ(QV_Resources::LoadText("-SyncFrameFile/test_csv_inf"), "{\"a\":1}");
  EXPECT_EQ(QV_Resources::LoadText("client_config"), "plain");  // byte order mark dropped
  EXPECT_EQ(QV_Resources::LoadText("client_config.txt"), "plain");

  QV_LogCapture cap;
  EXPECT_EQ(QV_Resources::LoadText("missing"), std::nullopt);
  EXPECT_TRUE(cap.Contains(QV_LogLevel::Error, "missing"));
  // Both this climbing path and the absolute one below lead to secret.txt, which exists beside
  // pkg. The empty result therefore shows a refusal to leave the root, not a missing file.
  EXPECT_EQ(QV_Resources::LoadText("../secret"), std::nullopt);
  EXPECT_EQ(QV_Resources::LoadText((dir.path() / "secret").string()), std::nullopt);
  QV_Resources::SetRoot("");
}

TEST(DataFolder, MadeOnFirstUseFromTheSetting) {
  TempDir dir;
  fs::path target = dir.path() / "data" / "nested";
  QV_DataFolder::SetPath(target.string());
  // Setting the path creates nothing; the first call to Path makes the folder together with its
  // missing parent "data".
  EXPECT_FALSE(fs::exists(target));
  EXPECT_EQ(QV_DataFolder::Path(), target.string());
  EXPECT_TRUE(fs::is_directory(target));
  QV_DataFolder::SetPath("");

  ::setenv("QV_DATA_DIR", (dir.path() / "env").c_str(), 1);
  EXPECT_EQ(QV_DataFolder::Path(), (dir.path() / "env").string());
  ::unsetenv("QV_DATA_DIR");
}

TEST(Clock, TicksAndCalendarAgree) {
  struct Case {
    QV_DateTime dt;
    int64_t ticks;
  };
  // A tick is 100 ns, counted from the start of year 1. The last row is 730,178 whole days of
  // 864,000,000,000 ticks plus 45,015.25 seconds, which is 12:30:15.250 on a leap day.
  const Case cases[] = {
      {{1, 1, 1, 0, 0, 0, 0}, 0},
      {{1970, 1, 1, 0, 0, 0, 0}, QV_Clock::UNIX_EPOCH_TICKS},
      {{2000, 2, 29, 12, 30, 15, 250}, 630'874'242'152'500'000LL},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.dt.ToTicks(), c.ticks);
    QV_DateTime back = QV_DateTime::FromTicks(c.ticks);
    EXPECT_EQ(back.ToTicks(), c.ticks);
    EXPECT_EQ(back.Month, c.dt.Month);
    EXPECT_EQ(back.Day, c.dt.Day);
  }
  // The text form leaves out the 250 milliseconds.
  EXPECT_EQ(QV_DateTime::FromTicks(630'874'242'152'500'000LL).ToString(), "2000-02-29 12:30:15");
}

TEST(Clock, FakeClockReplacesTheSystemClock) {
  int64_t sys = QV_Clock::Get().Ticks();
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_GT(sys, (QV_DateTime{2020, 1, 1}.ToTicks()));
  // Declared outside the inner block so that it outlives the scope that installs it.
  QV_FakeClock fake(1000);
  fake.Set_LocalOffsetMinutes(90);
  {
    QV_ScopedClock use(fake);
    EXPECT_EQ(QV_Clock::Get().Ticks(), 1000);
    fake.Advance_MS(3);
    // 3 ms are 30,000 ticks, added to the starting 1000.
    EXPECT_EQ(QV_Clock::Get().Ticks(), 31000);
    // 31,000 ticks are about 3 ms past midnight, so the offset of 90 minutes alone gives 01:30.
    EXPECT_EQ(QV_Clock::Get().LocalNow().Hour, 1);
    EXPECT_EQ(QV_Clock::Get().LocalNow().Minute, 30);
  }
  // This would fail with the fake's 31,000 ticks, so it shows that leaving the block put the
  // system clock back.
  EXPECT_GE(QV_Clock::Get().Ticks(), sys);
}
