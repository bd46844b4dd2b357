// Files in the app's writable data folder. Every name goes through GetAppPathFile, which refuses
// names that would leave the folder.
#include <filesystem>
#include <iterator>

#include "engine/QV_Log.h"
#include "engine/QV_Resources.h"
#include "toolkit/QV_Engine.h"

namespace fs = std::filesystem;

namespace {

// Judges the spelling alone, without asking the disk. "a/../b" is refused although it would
// resolve inside the folder, while "a..b" passes, because only a whole part equal to ".." counts.
bool LeavesFolder(const std::string& filename) {
  if (filename.find('\0') != std::string::npos) return true;  // the OS would read a shorter name
  const fs::path rel(filename);
  // Three tests, because on Windows "C:x" has a root name and "\x" a root directory, yet neither
  // is absolute.
  if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return true;
  for (const auto& part : rel)
    if (part == "..") return true;
  return false;
}

// The path of an existing regular file, else nullopt (refused, missing, or not a file).
std::optional<std::string> ExistingFile(const std::string& filename) {
  std::string path = QV_Engine::GetAppPathFile(filename);
  if (path.empty()) return std::nullopt;
  std::error_code ec;
  // The error_code overload returns false instead of throwing when the query fails. Directories
  // stop here too: some platforms let a stream open one and fail only on reading.
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  return path;
}

// Logs an error itself only for a file that exists but cannot be opened; op is the name of the
// public helper shown in that line.
std::unique_ptr<std::ifstream> OpenRead(const char* op, const std::string& filename) {
  const auto path = ExistingFile(filename);
  if (!path) return nullptr;
  // Binary mode keeps the bytes as stored, without line-end translation, so the text and binary
  // readers can share this function.
  auto in = std::make_unique<std::ifstream>(*path, std::ios::binary);
  if (!*in) {
    QV_Log::Error(std::string("Error!!! ") + op + " : cannot open : " + *path);
    return nullptr;
  }
  return in;
}

std::unique_ptr<std::ofstream> OpenWrite(const char* op, const std::string& filename) {
  const std::string path = QV_Engine::GetAppPathFile(filename);
  if (path.empty()) return nullptr;
  // The old content is gone as soon as the file opens, even if the caller then writes nothing.
  auto out = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
  if (!*out) {
    QV_Log::Error(std::string("Error!!! ") + op + " : cannot create : " + path);
    return nullptr;
  }
  return out;
}

// Leaves the reader past a UTF-8 byte order mark, else at the start.
void SkipBom(std::ifstream& in) {
  char b[3] = {};
  in.read(b, 3);
  // The casts matter where char is signed: the byte 0xEF would read as -17 and never equal 239.
  const bool bom = in.gcount() == 3 && static_cast<unsigned char>(b[0]) == 0xEF &&
                   static_cast<unsigned char>(b[1]) == 0xBB && static_cast<unsigned char>(b[2]) == 0xBF;
  // A file shorter than three bytes leaves the stream in a failed state, in which the seek would
  // do nothing; without clear() a text such as "ab" would be lost.
  in.clear();
  if (!bom) in.seekg(0);
}

}  // namespace

std::string QV_Engine::GetAppPathFile(const std::string& filename, bool asset_folder) {
  (void)asset_folder;
  if (LeavesFolder(filename)) {
    QV_Log::Error("Error!!! GetAppPathFile : refused, the name leaves the data folder : " + filename);
    return {};
  }
  // Only joins the strings. Subfolders are not created, so for "a/b.txt" the folder a must exist
  // before a writer can open the file.
  std::string path = QV_DataFolder::Path() + "/" + filename;
  QV_Log::Info("and_Path : " + path);
  return path;
}

bool QV_Engine::FileCreate_WriteLine(const std::string& filename, const std::string& text, bool new_create) {
  const std::string path = GetAppPathFile(filename);
  if (path.empty()) return false;
  if (new_create) QV_Log::Info(" FileCreate_WriteList :  " + path);
  // Both modes create a missing file; they differ only in whether existing text is dropped or
  // kept.
  std::ofstream out(path, new_create ? (std::ios::binary | std::ios::trunc) : (std::ios::binary | std::ios::app));
  if (!out) {
    QV_Log::Error("Error!!!!!!! FileCreate_WriteList : " + path);
    return false;
  }
  out << text << '\n';
  // Closing flushes the buffered text and marks the stream as failed if that goes wrong, so the
  // check has to follow it.
  out.close();
  // A full disk shows only here; the caller must not believe the line was kept.
  if (!out) {
    QV_Log::Error("Error!!!!!!! FileCreate_WriteList : " + path);
    return false;
  }
  return true;
}

std::unique_ptr<std::ofstream> QV_Engine::FileCreateWriteTxt(const std::string& filename, bool asset_folder) {
  (void)asset_folder;
  return OpenWrite("FileCreateWriteTxt", filename);
}

std::unique_ptr<std::ifstream> QV_Engine::FileOpenReadTxt(const std::string& filename, bool asset_folder) {
  (void)asset_folder;
  auto in = OpenRead("FileOpenReadTxt", filename);
  if (in) SkipBom(*in);
  return in;
}

std::optional<std::string> QV_Engine::FileOpenReadTxt_All(const std::string& filename, bool asset_folder) {
  auto in = FileOpenReadTxt(filename, asset_folder);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>());
}

std::optional<std::string> QV_Engine::FileOpen_ReadLine(const std::string& filename) {
  auto in = FileOpenReadTxt(filename);
  if (!in) return std::string();
  std::string line;
  // Fails only when nothing at all could be read: a last line without a line end still counts, and
  // a file holding just a byte order mark gives none. A line "a\r\n" arrives here as "a\r", and
  // the cut below leaves "a".
  if (!std::getline(*in, line)) return std::nullopt;
  // A line also ends at a lone carriage return.
  if (const size_t cr = line.find('\r'); cr != std::string::npos) line.erase(cr);
  return line;
}

std::unique_ptr<std::ofstream> QV_Engine::FileCreate_Bin(const std::string& filename) {
  return OpenWrite("FileCreate_Bin", filename);
}

std::unique_ptr<std::ifstream> QV_Engine::FileLoad_Bin(const std::string& filename) {
  // No SkipBom here: the bytes EF BB BF at the start of a binary file are data.
  return OpenRead("FileLoad_Bin", filename);
}

std::optional<std::vector<uint8_t>> QV_Engine::FileLoad_Bin_Buff(const std::string& filename) {
  auto in = FileLoad_Bin(filename);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(*in), {});
  if (bytes.empty()) return std::nullopt;
  return bytes;
}
