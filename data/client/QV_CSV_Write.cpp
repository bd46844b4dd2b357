/*
 * Collects cells in one shared line buffer and writes it to one shared open file, so only one CSV
 * can be built at a time. Every cell ends with a comma, including the last: 1 and "a" give 1,"a",.
 */
#include "data/client/QV_CSV_Write.h"

#include <charconv>
#include <utility>

#include "engine/QV_Log.h"
#include "toolkit/QV_Engine.h"

std::unique_ptr<std::ofstream> QV_CSV_Write::sw;
std::string QV_CSV_Write::strLine;

bool QV_CSV_Write::CreateCSV(const std::string& file_name) {
  // Closing first means a failed create leaves no target, not the previous file.
  CloseCSV();
  const std::string path = QV_Engine::GetAppPathFile(file_name);
  auto out = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
  if (!*out) {
    QV_Log::Error("QV_CSV_Write.CreateCSV : cannot create : " + path);
    return false;
  }
  sw = std::move(out);
  strLine.clear();
  return true;
}

void QV_CSV_Write::Add_Column(int32_t val) { strLine += std::to_string(val) + ","; }

void QV_CSV_Write::Add_Column(float val) {
  char buf[64];
  // to_chars ignores the locale, so the decimal mark cannot become a comma and split the cell.
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, val);
  strLine.append(buf, ec == std::errc() ? p : buf);
  strLine += ",";
}

void QV_CSV_Write::Add_Column(const std::string& val) {
  std::string text = val;
  if (text.find('"') != std::string::npos) {
    QV_Log::Error("QV_CSV_Write.Add_Column : a double quote cannot be written and is dropped : " + val);
    std::erase(text, '"');
  }
  strLine += "\"" + text + "\",";
}

bool QV_CSV_Write::WriteLine() {
  std::string line = std::move(strLine);
  // Cleared before the checks, so a failed write also drops its cells.
  strLine.clear();
  if (!sw) {
    QV_Log::Error("QV_CSV_Write.WriteLine : no file is open");
    return false;
  }
  *sw << line << '\n';
  if (!*sw) {
    QV_Log::Error("QV_CSV_Write.WriteLine : write failed");
    return false;
  }
  return true;
}

void QV_CSV_Write::CloseCSV() {
  if (sw) sw->close();
  sw.reset();
}
