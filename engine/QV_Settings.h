#pragma once
// Stored settings: values by key (whole number, number or text) kept in the file "settings.json"
// of the data folder. The file is read on first use; Save writes it. A value read as another kind
// than it was stored gives the default. Main thread only.
#include <string>
#include <string_view>

class QV_Settings {
 public:
  static void SetInt(std::string_view key, int value);
  static int GetInt(std::string_view key, int fallback = 0);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float fallback = 0);
  static void SetString(std::string_view key, std::string value);
  static std::string GetString(std::string_view key, std::string fallback = {});
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Writes every value to the file; false (with an error log) when it cannot be written.
  static bool Save();
  // Forgets what was read, so the next use reads the file again (a new data folder in tests).
  static void Reload();
};
