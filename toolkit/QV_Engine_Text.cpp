// Forgiving text-to-number parsing and the bracket-list readers.
#include <charconv>
#include <cmath>

#include "engine/QV_Log.h"
#include "toolkit/QV_Engine.h"

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Keeps empty fields, so "a,,b" gives three parts, and empty input gives one empty part, never an
// empty list.
std::vector<std::string> Split(std::string_view s, char sep) {
  std::vector<std::string> out;
  for (;;) {
    const size_t c = s.find(sep);
    out.emplace_back(s.substr(0, c));
    if (c == std::string_view::npos) return out;
    s.remove_prefix(c + 1);
  }
}

enum class IntParse { Ok, Format, Overflow };

// Blanks around, an optional sign, decimal digits.
IntParse ParseInt32(std::string_view str, int32_t& out) {
  std::string_view s = Trim(str);
  bool neg = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    neg = s.front() == '-';
    s.remove_prefix(1);
  }
  // The digit test also refuses a second sign, as in "+-5".
  if (s.empty() || !IsDigit(s.front())) return IntParse::Format;
  // Digits are parsed as a 64-bit magnitude first so that "-2147483648" fits.
  uint64_t mag = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), mag);
  // Tested before the range, so an overlong number with trailing letters reports Format, not
  // Overflow. from_chars moves past all the digits even when the value does not fit.
  if (p != s.data() + s.size()) return IntParse::Format;
  constexpr uint64_t kMax = 2147483647u;
  // A negative number may be one larger in magnitude: 2147483648 passes with a minus sign and
  // overflows without one. On failure out is left untouched.
  if (ec == std::errc::result_out_of_range || mag > kMax + (neg ? 1 : 0)) return IntParse::Overflow;
  out = neg ? static_cast<int32_t>(-static_cast<int64_t>(mag)) : static_cast<int32_t>(mag);
  return IntParse::Ok;
}

}  // namespace

// Strips the decorations of a displayed number: " 1,234.5% " becomes "1234.5", or "12345" with
// end_point_remove, which drops every point. The result is not checked to be a number.
std::string QV_Engine::RemoveString_ForNum(std::string_view str, bool end_point_remove) {
  std::string out;
  for (char c : Trim(str)) {
    if (c == ' ' || c == ',' || c == '"' || c == '%' || (end_point_remove && c == '.')) continue;
    out.push_back(c);
  }
  return out;
}

// Rebuilds the text without group separators, then requires from_chars to consume all of it.
// "+1,234.5" is parsed as "1234.5", while "1.2,3" yields 0 because commas are dropped only before
// the point. A result of 0 can therefore mean either zero or a failure.
float QV_Engine::TryParseFloat(std::string_view str) {
  std::string_view s = Trim(str);
  std::string text;
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    // from_chars accepts a leading minus but not a plus, so only the minus is copied.
    if (s[i] == '-') text.push_back('-');
    ++i;
  }
  // Requiring a digit or point here keeps words such as "inf" and "nan" away from from_chars,
  // which would accept them.
  if (i >= s.size() || !(IsDigit(s[i]) || s[i] == '.')) return 0.0f;
  // Group separators may follow a digit of the whole part.
  bool digit = false;
  for (; i < s.size() && (IsDigit(s[i]) || (s[i] == ',' && digit)); ++i) {
    if (s[i] == ',') continue;
    digit = true;
    text.push_back(s[i]);
  }
  text.append(s.substr(i));
  float v = 0.0f;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v)) return 0.0f;
  return v;
}

// Empty text gives 0 silently, but text of blanks only is logged as a format error.
// Check_TryParseInt tells a real 0 from a failure.
int32_t QV_Engine::TryParseInt(std::string_view str) {
  if (str.empty()) return 0;
  int32_t v = 0;
  switch (ParseInt32(str, v)) {
    case IntParse::Ok:
      return v;
    case IntParse::Format:
      QV_Log::Info(" TryParseInt [" + std::string(str) + "] Input string was not in a correct format.");
      return 0;
    case IntParse::Overflow:
      QV_Log::Info(" TryParseInt [" + std::string(str) + "] Value was either too large or too small for an Int32.");
      return 0;
  }
  return 0;
}

bool QV_Engine::Check_TryParseInt(std::string_view str) {
  int32_t v = 0;
  return ParseInt32(str, v) == IntParse::Ok;
}

// Brackets are dropped wherever they stand, so "(1,2)(3)" reads as "1" and "23". "()" gives one
// empty string, unlike empty input, which gives an empty list.
std::vector<std::string> QV_Engine::Read_1Dim_String(std::string_view str) {
  if (str.empty()) return {};
  std::string bare;
  for (char c : str)
    if (c != '(' && c != ')') bare.push_back(c);
  return Split(bare, ',');
}

std::optional<std::vector<std::vector<std::string>>> QV_Engine::Read_2Dim_String(std::string_view str) {
  std::vector<std::vector<std::string>> groups;
  if (str.empty()) return groups;
  if (!IsDigit(str.front())) {
    QV_Log::Info("return!! Read_2Dim_String : int.TryParse(str_count_1, out count_1) == false ");
    return std::nullopt;
  }
  // The count is the first character alone, so at most nine groups are read.
  const int count = str.front() - '0';
  size_t pos = 0;
  // For "2(1,2)(3,4)" the first pass finds brackets at 1 and 5, takes "1,2" and moves pos to 6.
  // Text that ends early stops the loop quietly with fewer groups than announced; a broken group
  // also returns those already read, and only a missing count gives nullopt.
  for (int i = 0; i < count && pos < str.size(); ++i) {
    const size_t find_s = str.find('(', pos);
    const size_t find_e = str.find(')', pos);
    if (find_s == std::string_view::npos || find_e == std::string_view::npos) {
      QV_Log::Info("return!! Read_2Dim_String : find_s < 0 || find_e < 0 ");
      return groups;
    }
    // The text between needs at least one character; a ")" before the "(" has none.
    if (find_e < find_s + 2) {
      QV_Log::Info("return!! Read_2Dim_String : read_len < 1 ");
      QV_Log::Info("find_s : " + std::to_string(find_s));
      QV_Log::Info("find_e : " + std::to_string(find_e));
      return groups;
    }
    groups.push_back(Split(str.substr(find_s + 1, find_e - find_s - 1), ','));
    pos = find_e + 1;
  }
  return groups;
}

int QV_Engine::Find_RangeList_INT_S_TO_L(const std::vector<int>& list, int val) {
  for (size_t i = 0; i < list.size(); ++i)
    if (val >= list[i]) return static_cast<int>(i);
  return -1;
}

int QV_Engine::Find_RangeList_FLOAT_S_TO_L(const std::vector<float>& list, float val) {
  for (size_t i = 0; i < list.size(); ++i)
    if (val >= list[i]) return static_cast<int>(i);
  return -1;
}
