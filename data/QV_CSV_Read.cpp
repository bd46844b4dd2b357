/*
 * Turns CSV text into records and cells, and cells into numbers, lists and fixed-point values. An
 * Open call puts the text into the shared source, Read_Line then takes records from it until an
 * empty list marks the end, and CloseCSV drops it. Record reading works in two stages: physical
 * lines are joined while a quote is open, then the joined record is split at commas outside
 * quotes. The cell parsers hold no state and can be used without an open source.
 */
#include "data/QV_CSV_Read.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/QV_Log.h"
#include "engine/QV_Resources.h"
#include "syncframe/QV_SDF_Stream.h"
#include "syncframe/QV_SFW_Global.h"

// Null while nothing is open. The read position lives inside the source, so opening a new text
// also starts at its beginning.
std::unique_ptr<QV_CSV_Read::Source> QV_CSV_Read::sr_csv;

namespace {

// Besides the space this covers tab, line feed, vertical tab, form feed and carriage return, which
// are contiguous in ASCII. The test does not depend on the locale.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Accepts the text only if the whole of it is one number in range: "12a", "3.5" and "3000000000"
// all fail. The result is parsed into a local first, so out changes only on success.
bool ParseInt32(std::string_view s, int32_t& out) {
  s = TrimBlanks(s);
  // std::from_chars takes a leading minus but no plus, so the plus is removed by hand. Without the
  // check for a following minus, "+-5" would then be read as -5.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return false;
  }
  if (s.empty()) return false;
  int32_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return false;
  out = v;
  return true;
}

// Gives one piece more than there are commas, so empty pieces keep their place: "a,,b," becomes
// "a", "", "b" and "". Pieces are not trimmed.
std::vector<std::string> SplitComma(std::string_view s) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t c = s.find(',', start);
    if (c == std::string_view::npos) {
      out.emplace_back(s.substr(start));
      return out;
    }
    out.emplace_back(s.substr(start, c - start));
    start = c + 1;
  }
}

std::string RemoveChars(std::string_view s, std::string_view chars) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (chars.find(c) == std::string_view::npos) out.push_back(c);
  }
  return out;
}

}  // namespace

bool QV_CSV_Read::Source::ReadLine(std::string& line) {
  if (pos >= text.size()) return false;
  const size_t end = text.find_first_of("\r\n", pos);
  if (end == std::string::npos) {
    line.assign(text, pos, std::string::npos);
    pos = text.size();
    return true;
  }
  // The line is copied without its ending. A "\r\n" pair is then stepped over as one ending,
  // otherwise a Windows text would show an empty line after each real one. An ending at the very
  // end of the text does not produce a further empty line.
  line.assign(text, pos, end - pos);
  pos = end + 1;
  if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
  return true;
}

int32_t QV_CSV_Read::OpenCSV(const std::string& res_file_name) {
  auto text = QV_Resources::LoadText(res_file_name);
  if (!text) {
    QV_Log::Error("OpenCSV Error : text_as == null : " + res_file_name);
    return -1;
  }
  // From here on the earlier source is gone. When the resource is missing, the return above leaves
  // that earlier source open and untouched.
  OpenCSV_Text(std::move(*text));
  std::string first;
  if (!sr_csv->ReadLine(first)) {
    CloseCSV();
    return -1;
  }
  std::vector<std::string> cells;
  ReadStringLine_CSV(first, cells);
  // The first line was read only to count its cells. Rewinding makes Read_Line deliver it again as
  // the first record, and the source stays open for the caller.
  sr_csv->pos = 0;
  return static_cast<int32_t>(cells.size());
}

bool QV_CSV_Read::OpenCSV_Text(std::string str_Data) {
  // An empty text still opens a source; its first read reports the end.
  sr_csv = std::make_unique<Source>();
  sr_csv->text = std::move(str_Data);
  return true;
}

std::string QV_CSV_Read::OpenCSV_ReadText(const std::string& res_file_name) {
  auto text = QV_Resources::LoadText(res_file_name);
  if (!text) {
    QV_Log::Error("OpenCSV Error : text_as == null : " + res_file_name);
    return {};
  }
  return std::move(*text);
}

std::string QV_CSV_Read::ReadText_SyncFrameFile(const std::string& file_name) {
  if (!QV_SFW_Global::qv_SDF_File) {
    QV_Log::Error("ReadText_SyncFrameFile : no file loader : " + file_name);
    return {};
  }
  return QV_SFW_Global::qv_SDF_File->LoadTextFile(file_name, nullptr);
}

std::vector<std::string> QV_CSV_Read::Read_Line(int32_t fix_array_count, bool debug_log) {
  std::vector<std::string> cells;
  // Without an open source the result looks the same as the end of a source.
  if (!sr_csv) return cells;
  std::string line;
  for (;;) {
    if (!sr_csv->ReadLine(line)) return {};
    std::string record = line;
    // Only the parity matters: a doubled quote inside a cell adds two and leaves the open or
    // closed state as it was.
    size_t quotes = static_cast<size_t>(CheckStringInChar(line, '"'));
    // An odd quote count means a quoted cell goes on in the next physical line.
    while (quotes % 2 == 1) {
      if (!sr_csv->ReadLine(line)) return {};  // the open record is dropped
      record += '\n';
      if (line.empty()) record += '\n';  // an empty line inside a quoted cell is two breaks
      record += line;
      quotes += static_cast<size_t>(CheckStringInChar(line, '"'));
    }
    if (debug_log) QV_Log::Info(record);
    // A backtick as first or second character marks a comment, so a record whose first cell is
    // quoted, with the backtick right after the quote, is skipped too. The size test keeps
    // record[1] in range.
    if (record.size() >= 2 && (record[0] == '`' || record[1] == '`')) continue;
    ReadStringLine_CSV(record, cells);
    break;
  }
  // The first cell is kept even when it is empty. A blank line therefore yields one empty cell and
  // cannot be mistaken for the empty list that means the end.
  size_t keep = cells.size();
  while (keep > 1 && cells[keep - 1].empty()) --keep;
  cells.resize(keep);
  // Padding comes after trimming, so dropped cells return as empty ones up to the count: "7,a,,,"
  // has five cells, is trimmed to two, and with a count of 4 ends as four. Longer rows are not
  // cut.
  if (fix_array_count >= 0 && cells.size() < static_cast<size_t>(fix_array_count))
    cells.resize(static_cast<size_t>(fix_array_count));
  return cells;
}

// Quotes switch the quoted state and are never copied into a cell, so 1,"a,b", gives 1 then a,b
// then an empty cell. A doubled quote switches twice and leaves no character behind.
bool QV_CSV_Read::ReadStringLine_CSV(std::string_view str_line, std::vector<std::string>& list_str) {
  list_str.clear();
  bool quoted = false;
  std::string cell;
  for (char c : str_line) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      list_str.push_back(std::move(cell));
      // A moved-from string has an unspecified value, so it is cleared before it collects the next
      // cell.
      cell.clear();
    } else {
      cell.push_back(c);
    }
  }
  // The last cell has no comma after it and is added here, which is why even an empty record gives
  // one cell.
  list_str.push_back(std::move(cell));
  return !quoted;
}

void QV_CSV_Read::CloseCSV() { sr_csv.reset(); }

// The characters are removed wherever they stand: "1,234.5%" becomes "1234.5", or "12345" with
// end_point_remove.
std::string QV_CSV_Read::RemoveString_ForNum(std::string_view str, bool end_point_remove) {
  return RemoveChars(TrimBlanks(str), end_point_remove ? " ,\"%." : " ,\"%");
}

int32_t QV_CSV_Read::CheckStringInChar(std::string_view str, char c) {
  int32_t n = 0;
  for (char x : str) {
    if (x == c) ++n;
  }
  return n;
}

// Only an empty cell keeps the default. A cell with text that is not a number sets the value to 0.
void QV_CSV_Read::Exist_SetInt(int32_t& ref_int, std::string_view str_csv) {
  if (!str_csv.empty()) ref_int = QV_CSV_Common::TryParseInt(str_csv);
}

void QV_CSV_Read::Exist_SetFloat(float& ref_float, std::string_view str_csv) {
  if (!str_csv.empty()) ref_float = QV_CSV_Common::TryParseFloat(str_csv);
}

void QV_CSV_Read::Exist_SetStr(std::string& ref_str, std::string_view str_csv) {
  if (!str_csv.empty()) ref_str = std::string(str_csv);
}

int32_t QV_CSV_Common::TryParseInt(std::string_view str) {
  int32_t v = 0;
  return ParseInt32(str, v) ? v : 0;
}

namespace {

// Blank-trimmed decimal with an optional single sign; infinities and NaN are refused.
template <class T>
bool ParseReal(std::string_view str, T& out) {
  std::string_view s = TrimBlanks(str);
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) return false;
  }
  if (s.empty()) return false;
  T v{};
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars also reads "inf" and "nan", which the finite test turns away. Exponents such as
  // "1e3" are accepted, and a value too large for T fails through ec.
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace

float QV_CSV_Common::TryParseFloat(std::string_view str) {
  float v = 0.0f;
  return ParseReal(str, v) ? v : 0.0f;
}

bool QV_CSV_Common::TryParseInt(std::string_view str, int32_t& out) { return ParseInt32(str, out); }
bool QV_CSV_Common::TryParseFloat(std::string_view str, float& out) { return ParseReal(str, out); }
bool QV_CSV_Common::TryParseDouble(std::string_view str, double& out) { return ParseReal(str, out); }

QV_SFWU_Float_ByInt QV_CSV_Common::TryParseFloat_SF(std::string_view str) {
  QV_SFWU_Float_ByInt f;
  QV_SFWU_Float_ByInt parsed;
  // Parsing goes into a second object, so whatever a failed Parse leaves in it does not reach the
  // result.
  if (parsed.Parse(str)) f = parsed;
  return f;
}

bool QV_CSV_Common::Check_TryParseInt(std::string_view str) {
  int32_t v = 0;
  return ParseInt32(str, v);
}

std::vector<int32_t> QV_CSV_Common::TryParseInt_List(const std::vector<std::string>& strs) {
  std::vector<int32_t> out;
  out.reserve(strs.size());
  for (const auto& s : strs) out.push_back(TryParseInt(s));
  return out;
}

// Brackets do not group anything: "(1,2),(3,4)" becomes the four texts 1, 2, 3 and 4. The early
// return matters because splitting an empty text would give one empty piece.
std::vector<std::string> QV_CSV_Common::Read_1Dim_String(std::string_view str) {
  if (str.empty()) return {};
  return SplitComma(RemoveChars(str, "()"));
}

std::vector<std::string> QV_CSV_Common::Read_1Dim_String_1(std::string_view str) {
  if (str.empty()) return {};
  return SplitComma(RemoveChars(str, "[]"));
}

// An entry that does not parse becomes 0 and keeps its place, so "[1,x,3]" gives 1, 0, 3.
std::vector<int32_t> QV_CSV_Common::Read_1Dim_String_1_INT(std::string_view str) {
  return TryParseInt_List(Read_1Dim_String_1(str));
}

std::vector<float> QV_CSV_Common::Read_1Dim_String_1_Float(std::string_view str) {
  std::vector<float> out;
  for (const auto& s : Read_1Dim_String_1(str)) out.push_back(TryParseFloat(s));
  return out;
}
