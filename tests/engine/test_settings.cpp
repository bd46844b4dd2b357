// Stored settings: kept in the data folder, read back by kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/QV_Log.h"
#include "engine/QV_Resources.h"
#include "engine/QV_Settings.h"

TEST(Settings, ValuesSurviveASaveAndKeepTheirKind) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("qv_settings_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  QV_DataFolder::SetPath(dir.string());
  QV_Settings::Reload();

  QV_Settings::SetInt("snd_bgm", 1);
  QV_Settings::SetFloat("volume", 0.25f);
  // The quote and the line break must be escaped in the JSON file to come back unchanged.
  QV_Settings::SetString("email", "a\"b@x\n");
  QV_Settings::SetInt("gone", 3);
  QV_Settings::DeleteKey("gone");
  ASSERT_TRUE(QV_Settings::Save());

  // Drops the values in memory, so the reads below come from the saved file.
  QV_Settings::Reload();
  EXPECT_EQ(QV_Settings::GetInt("snd_bgm"), 1);
  EXPECT_FLOAT_EQ(QV_Settings::GetFloat("volume"), 0.25f);
  EXPECT_EQ(QV_Settings::GetString("email"), "a\"b@x\n");
  EXPECT_FALSE(QV_Settings::HasKey("gone"));
  EXPECT_EQ(QV_Settings::GetInt("volume", -1), -1);  // stored as a number, read as a whole number
  EXPECT_EQ(QV_Settings::GetString("snd_bgm", "none"), "none");

  std::ofstream(dir / "settings.json") << "{broken";
  QV_Settings::Reload();
  // Set up after Reload, the capture still sees the error, because the file is only parsed at the
  // first read. A broken file then gives the caller's default.
  QV_LogCapture cap;
  EXPECT_EQ(QV_Settings::GetInt("snd_bgm", 7), 7);
  EXPECT_TRUE(cap.Contains(QV_LogLevel::Error, "settings"));
  fs::remove_all(dir);
  QV_DataFolder::SetPath("");
}
