/*
 * Finds text resources below an assets folder, reads them whole, and picks and creates the folder
 * for persistent data. LoadText goes through ResolvePath, which asks Root on each call, so a
 * changed setting takes effect at the next lookup. The two folder settings are process-wide
 * strings behind one mutex, which is not held while files are touched.
 */
#include "engine/QV_Resources.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "engine/QV_Log.h"

#ifndef QV_DEFAULT_ASSETS_DIR
#define QV_DEFAULT_ASSETS_DIR "assets"
#endif

namespace fs = std::filesystem;

namespace {
std::mutex& Mtx() {
  static std::mutex m;
  return m;
}
std::string& RootSetting() {
  static std::string s;
  return s;
}
std::string& DataSetting() {
  static std::string s;
  return s;
}
std::string EnvOr(const char* name, const std::string& fallback) {
  // A variable that is set but empty counts as unset and gives the fallback.
  const char* v = std::getenv(name);
  return (v && *v) ? std::string(v) : fallback;
}
}  // namespace

std::string QV_Resources::Root() {
  std::lock_guard<std::mutex> lock(Mtx());
  if (!RootSetting().empty()) return RootSetting();
  return EnvOr("QV_ASSETS_DIR", QV_DEFAULT_ASSETS_DIR);
}

void QV_Resources::SetRoot(std::string root) {
  std::lock_guard<std::mutex> lock(Mtx());
  RootSetting() = std::move(root);
}

std::optional<std::string> QV_Resources::ResolvePath(std::string_view name) {
  if (name.empty()) return std::nullopt;
  fs::path rel{std::string(name)};
  // Joining an absolute path to the root would drop the root, so such names are refused.
  if (rel.is_absolute()) return std::nullopt;
  for (const auto& part : rel) {
    if (part == "..") return std::nullopt;  // names never leave the app package
  }
  fs::path root = Root();
  fs::path dir = (root / rel).parent_path();
  std::string stem = rel.filename().string();
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return std::nullopt;
  // A file with exactly this name wins over the search below, so a name may also carry its
  // extension.
  fs::path exact = dir / stem;
  if (fs::is_regular_file(exact, ec)) return exact.string();
  // The name carries no extension: take the file whose name without its extension matches,
  // the first in name order so the choice never depends on the directory listing.
  std::vector<fs::path> hits;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    if (!e.is_regular_file(ec)) continue;
    // stem() removes just the last extension: "a.b" matches "a.b.txt", but "a" does not.
    if (e.path().stem().string() == stem) hits.push_back(e.path());
  }
  if (hits.empty()) return std::nullopt;
  // With "x.csv" and "x.txt" both present, "x" gives "x.csv".
  std::sort(hits.begin(), hits.end());
  return hits.front().string();
}

std::optional<std::string> QV_Resources::LoadText(std::string_view name) {
  auto path = ResolvePath(name);
  if (!path) {
    QV_Log::Error("QV_Resources : no resource : " + std::string(name));
    return std::nullopt;
  }
  std::ifstream in(*path, std::ios::binary);
  if (!in) {
    QV_Log::Error("QV_Resources : cannot read : " + *path);
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  // A UTF-8 byte order mark is not part of the text.
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
      static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
    text.erase(0, 3);
  return text;
}

std::string QV_DataFolder::Path() {
  std::string path;
  {
    std::lock_guard<std::mutex> lock(Mtx());
    path = DataSetting();
  }
  if (path.empty()) {
    path = EnvOr("QV_DATA_DIR", "");
    if (path.empty()) {
      std::string xdg = EnvOr("XDG_DATA_HOME", "");
      // With HOME=/home/u and nothing else set, the result is /home/u/.local/share/marbix.
      if (xdg.empty()) xdg = EnvOr("HOME", ".") + "/.local/share";
      path = xdg + "/marbix";
    }
  }
  std::error_code ec;
  // Runs on each call; a folder that already exists is no error. After a failure the path is still
  // returned, so callers must expect file errors.
  fs::create_directories(path, ec);
  if (ec) QV_Log::Error("QV_DataFolder : cannot create : " + path + " : " + ec.message());
  return path;
}

void QV_DataFolder::SetPath(std::string path) {
  std::lock_guard<std::mutex> lock(Mtx());
  DataSetting() = std::move(path);
}
