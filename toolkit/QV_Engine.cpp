#include "toolkit/QV_Engine.h"

#include <cstdint>
#include <fstream>
#include <limits>

#include "engine/QV_Log.h"
#include "engine/QV_Resources.h"

std::string QV_Engine::GetAppPathFile(const std::string& filename, bool asset_folder) {
  (void)asset_folder;
  std::string path = QV_DataFolder::Path() + "/" + filename;
  QV_Log::Info("and_Path : " + path);
  return path;
}

bool QV_Engine::FileCreate_WriteLine(const std::string& filename, const std::string& text, bool new_create) {
  const std::string path = GetAppPathFile(filename);
  if (new_create) QV_Log::Info(" FileCreate_WriteList :  " + path);
  std::ofstream out(path, new_create ? (std::ios::binary | std::ios::trunc) : (std::ios::binary | std::ios::app));
  if (!out) {
    QV_Log::Error("Error!!!!!!! FileCreate_WriteList : " + path);
    return false;
  }
  out << text << '\n';
  out.close();
  // A full disk shows only here; the caller must not believe the line was kept.
  if (!out) {
    QV_Log::Error("Error!!!!!!! FileCreate_WriteList : " + path);
    return false;
  }
  return true;
}

size_t QV_Engine::Index(size_t n) {
  // The engine draws int32 ranges; a list that long is clamped rather than overflowed.
  const auto top = n > static_cast<size_t>(std::numeric_limits<int32_t>::max())
                       ? std::numeric_limits<int32_t>::max()
                       : static_cast<int32_t>(n);
  return static_cast<size_t>(QV_Random::Range(0, top));
}
