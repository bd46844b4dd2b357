#pragma once
// A small reader that keys each line's cells by the names of a header line. Independent of the
// table pages.
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

class CSVReader {
 public:
  // A comma followed by an even number of double quotes up to the end of the line.
  static inline const std::string SPLIT_RE = ",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))";
  static inline const std::string LINE_SPLIT_RE = "\\r\\n|\\n\\r|\\n|\\r";
  static inline const std::string TRIM_CHARS = "\"";

  using Value = std::variant<int32_t, float, std::string>;

  // One map per line after the header: column name -> int, float or text. Empty for a text of
  // one line or none, or a missing resource.
  static std::vector<std::map<std::string, Value>> Read(const std::string& file);

  // The splits of SPLIT_RE and LINE_SPLIT_RE, done by hand in linear time.
  static std::vector<std::string> SplitCells(const std::string& line);
  static std::vector<std::string> SplitLines(const std::string& text);
};
