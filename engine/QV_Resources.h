#pragma once
// Text resources of the app package, read by name from the assets folder.
// A name is a path below the folder ("-SyncFrameFile/test_csv_inf"); the file's extension is ignored.
#include <optional>
#include <string>
#include <string_view>

class QV_Resources {
 public:
  // The assets folder: set by SetRoot, else $QV_ASSETS_DIR, else the source tree's assets/.
  static std::string Root();
  static void SetRoot(std::string root);

  // The file that a resource name stands for, or nothing (missing, or a name that leaves the folder).
  static std::optional<std::string> ResolvePath(std::string_view name);
  // The whole text of the resource, or nothing. Logs an error line when it cannot be read.
  static std::optional<std::string> LoadText(std::string_view name);
};

// The persistent data folder: set by SetPath, else $QV_DATA_DIR, else $XDG_DATA_HOME/marbix,
// else ~/.local/share/marbix. Created when first asked for.
class QV_DataFolder {
 public:
  static std::string Path();
  static void SetPath(std::string path);
};
