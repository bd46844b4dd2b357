/*
 * Fills one process-wide table of display texts from the current CSV source and answers lookups by
 * tag. Loading adds to the table without clearing it, so several texts can be loaded one after
 * another. Total_Lang has to be set before the first load, because that load fixes the row width
 * for later ones. Str picks the column by select_Lang, while the localization source picks it by
 * language name; both search the same table.
 */
#include "data/QV_Language.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>

#include "data/QV_CSV_BasePage.h"
#include "data/QV_CSV_Read.h"
#include "engine/QV_Localization.h"
#include "engine/QV_Log.h"

namespace {
// A lasting object to refer to when a cell or text is absent, so that the code below can use const
// references without pointing at a temporary.
const std::string kNone;
}  // namespace

std::string _QV_LANG_TAG_ID::Str(bool debug) const { return QV_Language::Str(part, ID, word, debug); }

void _QV_LANG_TAG_ID::Log(const std::string& str) const {
  QV_Log::Info("_QV_LANG_TAG_ID  [part:" + part + "]  [int:" + std::to_string(ID) + "]   [word:" + word + "]    <" +
               str + ">");
}

// Has to use the same fields as the equality overload, so _desc is left out here as well. Swapping
// part and word gives the same hash, and equality then tells such tags apart.
size_t _QV_LANG_TAG_ID_EqualityComparer::operator()(const _QV_LANG_TAG_ID& t) const {
  const std::hash<std::string> h;
  return h(t.part) ^ h(t.word) ^ static_cast<size_t>(static_cast<uint32_t>(t.ID));
}

void QV_Language::Load_StringData_Text(std::string str_Data) {
  QV_CSV_Read::OpenCSV_Text(std::move(str_Data));
  read_Recent_Tag.clear();
  Load_StringData_OpenedCSV(false);
}

int32_t QV_Language::Load_StringData_OpenedCSV(bool debug) {
  read_Recent_Tag.clear();
  // Four leading cells come before the texts, so two languages make rows of six cells. Shorter
  // rows are padded to that width, which gives a missing translation an empty text instead of no
  // column.
  if (read_CSV_Line <= 0) read_CSV_Line = Total_Lang + 4;
  int32_t rows = 0;
  for (;;) {
    const std::vector<std::string> cells = QV_CSV_Read::Read_Line(read_CSV_Line);
    if (cells.empty()) break;
    auto cell = [&](size_t i) -> const std::string& { return i < cells.size() ? cells[i] : kNone; };
    _QV_LANG_TAG_ID tag;
    // The part carries over: a row with part "UI" followed by rows with an empty part files them
    // all under "UI". It is cleared at the start of a load, so nothing carries over from an
    // earlier text.
    if (!cell(0).empty()) read_Recent_Tag = cell(0);
    tag.part = read_Recent_Tag;
    if (!cell(1).empty()) tag.ID = QV_CSV_Common::TryParseInt(cell(1));
    tag.word = cell(2);
    std::vector<std::string> texts = QV_CSV_BasePage::Array_Read(cells, 4);
    const std::string& first = texts.empty() ? kNone : texts.front();
    // A row without id and word is keyed by its first text.
    if (cell(1).empty() && cell(2).empty()) tag.word = first;
    if (debug) tag.Log(first);
    // The move comes last because first may refer to the front of texts, which the key and the log
    // line above still needed.
    dic_Data[tag] = std::move(texts);
    ++rows;
  }
  QV_CSV_Read::CloseCSV();
  return rows;
}

// With start_idx at or past the end the tag is stored with no texts. Str then finds the tag but
// reports a missing language column.
void QV_Language::Load_OneLine(const _QV_LANG_TAG_ID& id, const std::vector<std::string>& strs, int32_t start_idx) {
  dic_Data[id] = QV_CSV_BasePage::Array_Read(strs, start_idx);
}

// The key is assembled in the shared temp_find, which is why lookups must not run in parallel. A
// missing column is logged whatever debug says; a missing tag only with debug.
std::string QV_Language::Str(const std::string& part, int32_t id, const std::string& word, bool debug) {
  temp_find.part = part;
  temp_find.ID = id;
  temp_find.word = word;
  auto it = dic_Data.find(temp_find);
  if (it != dic_Data.end()) {
    const std::vector<std::string>& texts = it->second;
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    if (select_Lang >= 0 && static_cast<size_t>(select_Lang) < texts.size())
      return texts[static_cast<size_t>(select_Lang)];
    QV_Log::Error("QV_Language : no text in language " + std::to_string(select_Lang) + " : " + part + " : " +
                  std::to_string(id) + " : " + word);
    return {};
  }
  if (debug) {
    QV_Log::Error("error!!!! QV_Language : " + part + " : " + std::to_string(id) + " : " + word);
    temp_find.Log("");
  }
  return {};
}

void QV_Language::Str_Exist(std::string& ref_str, const std::string& part, int32_t id, const std::string& word) {
  std::string s = Str(part, id, word, false);
  if (!s.empty()) ref_str = std::move(s);
}

void QV_Language::Install_Localization(std::vector<std::string> languages) {
  // The lookup function keeps its own copy of the names, as the original list is moved away in the
  // same call. It searches dic_Data when it is called, so texts loaded after the installation are
  // found too.
  std::vector<std::string> names = languages;
  QV_Localization::SetSource(std::move(languages), [names](std::string_view term, std::string_view language)
                                                       -> std::optional<std::string> {
    const auto col = std::find(names.begin(), names.end(), language);
    if (col == names.end()) return std::nullopt;
    _QV_LANG_TAG_ID tag;
    // "title" sets only the word, "UI/title" part and word, and "UI/12/title" part, id 12 and
    // word. Slashes after the second stay in the word, and an id that is not a number counts as 0.
    const size_t a = term.find('/');
    const size_t b = a == std::string_view::npos ? a : term.find('/', a + 1);
    if (a == std::string_view::npos) {
      tag.word = std::string(term);
    } else if (b == std::string_view::npos) {
      tag.part = std::string(term.substr(0, a));
      tag.word = std::string(term.substr(a + 1));
    } else {
      tag.part = std::string(term.substr(0, a));
      tag.ID = QV_CSV_Common::TryParseInt(term.substr(a + 1, b - a - 1));
      tag.word = std::string(term.substr(b + 1));
    }
    const auto it = dic_Data.find(tag);
    if (it == dic_Data.end()) return std::nullopt;
    // The position of the language in the name list is used directly as the text index, so the
    // names must stand in the order of the table's text columns.
    const auto i = static_cast<size_t>(col - names.begin());
    if (i >= it->second.size() || it->second[i].empty()) return std::nullopt;
    return it->second[i];
  });
}
