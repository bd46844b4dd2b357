#include "data/CSVReader.h"

#include "data/QV_CSV_Read.h"
#include "engine/QV_Resources.h"

std::vector<std::string> CSVReader::SplitLines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      out.emplace_back(text, start, i - start);
      // "\r\n" and "\n\r" are one break each.
      const char other = c == '\r' ? '\n' : '\r';
      i += (i + 1 < text.size() && text[i + 1] == other) ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  out.emplace_back(text, start, std::string::npos);
  return out;
}

std::vector<std::string> CSVReader::SplitCells(const std::string& line) {
  // Quotes from each position to the end of the line, so every comma is tested in one pass.
  std::vector<size_t> quotes_after(line.size() + 1, 0);
  for (size_t i = line.size(); i-- > 0;) quotes_after[i] = quotes_after[i + 1] + (line[i] == '"' ? 1 : 0);
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == ',' && quotes_after[i + 1] % 2 == 0) {
      out.emplace_back(line, start, i - start);
      start = i + 1;
    }
  }
  out.emplace_back(line, start, std::string::npos);
  return out;
}

std::vector<std::map<std::string, CSVReader::Value>> CSVReader::Read(const std::string& file) {
  std::vector<std::map<std::string, Value>> list;
  auto text = QV_Resources::LoadText(file);
  if (!text) return list;
  const std::vector<std::string> lines = SplitLines(*text);
  if (lines.size() <= 1) return list;
  const std::vector<std::string> header = SplitCells(lines[0]);
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> values = SplitCells(lines[i]);
    if (values.empty() || values[0].empty()) continue;
    std::map<std::string, Value> entry;
    for (size_t j = 0; j < header.size() && j < values.size(); ++j) {
      std::string_view v = values[j];
      while (!v.empty() && TRIM_CHARS.find(v.front()) != std::string::npos) v.remove_prefix(1);
      while (!v.empty() && TRIM_CHARS.find(v.back()) != std::string::npos) v.remove_suffix(1);
      std::string cell;
      for (char c : v) {
        if (c != '\\') cell.push_back(c);
      }
      int32_t n = 0;
      float f = 0.0f;
      if (QV_CSV_Common::TryParseInt(cell, n)) entry[header[j]] = n;
      else if (QV_CSV_Common::TryParseFloat(cell, f)) entry[header[j]] = f;
      else entry[header[j]] = std::move(cell);
    }
    list.push_back(std::move(entry));
  }
  return list;
}
