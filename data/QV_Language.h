#pragma once
// Display texts in several languages, found by a three-part tag (part, id, word) and read from
// a CSV text. select_Lang is the language column; 0 also picks the English columns of the table
// rows, any other value their Korean ones. Main thread only: lookups share one tag object.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class _QV_LANG_TAG_ID {
 public:
  std::string part;
  int32_t ID = 0;
  std::string word;
  std::string _desc;  // not read by the table

  _QV_LANG_TAG_ID() = default;
  _QV_LANG_TAG_ID(std::string part_, int32_t id_, std::string word_)
      : part(std::move(part_)), ID(id_), word(std::move(word_)) {}

  std::string Str(bool debug) const;
  // Writes the tag and str to the engine log.
  void Log(const std::string& str) const;
};

// Equal when part and word are equal texts (exact case) and ID is equal; _desc does not count.
struct _QV_LANG_TAG_ID_EqualityComparer {
  bool operator()(const _QV_LANG_TAG_ID& a, const _QV_LANG_TAG_ID& b) const {
    return a.ID == b.ID && a.part == b.part && a.word == b.word;
  }
  size_t operator()(const _QV_LANG_TAG_ID& t) const;
};

class QV_Language {
 public:
  static inline int32_t Total_Lang = 0;
  static inline int32_t select_Lang = 0;
  static inline int32_t read_CSV_Line = 0;  // cells per row, fixed by the first load
  static inline std::string read_Recent_Tag;
  static inline std::unordered_map<_QV_LANG_TAG_ID, std::vector<std::string>, _QV_LANG_TAG_ID_EqualityComparer,
                                   _QV_LANG_TAG_ID_EqualityComparer>
      dic_Data;
  static inline _QV_LANG_TAG_ID temp_find;

  // Reads a language table text: per row part (empty repeats the previous row's), id, word, an
  // unread description, then one text per language. A later equal tag replaces an earlier one.
  static void Load_StringData_Text(std::string str_Data);
  // Reads the current CSV source to its end and closes it; the number of rows read.
  static int32_t Load_StringData_OpenedCSV(bool debug);
  // The tag's texts become strs without its first start_idx entries.
  static void Load_OneLine(const _QV_LANG_TAG_ID& id, const std::vector<std::string>& strs, int32_t start_idx);

  // The text of the tag in column select_Lang; "" for a missing tag or a row without that
  // column (with debug, error lines for a missing tag).
  static std::string Str(const std::string& part, int32_t id, const std::string& word, bool debug);
  static std::string Str(const std::string& part, int32_t id) { return Str(part, id, "", false); }
  static std::string Str(const std::string& part, const std::string& word) { return Str(part, 0, word, false); }
  static std::string Str(int32_t id) { return Str("", id, "", false); }
  static std::string Str(const std::string& word) { return Str("", 0, word, false); }
  // Sets ref_str to the tag's text only when there is one.
  static void Str_Exist(std::string& ref_str, const std::string& part, int32_t id, const std::string& word);

  // Makes this table the engine's term source (QV_Localization): `languages` name the text
  // columns in order. A term names a tag as "word", "part/word" or "part/id/word"; a missing tag
  // or an empty text has no translation. The lookup does not read select_Lang.
  static void Install_Localization(std::vector<std::string> languages);
};
