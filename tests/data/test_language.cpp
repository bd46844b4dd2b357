// The language table: tags with a carried part, rows keyed by their text, the language column,
// and the neutral text for whatever is missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/QV_CSV_Read.h"
#include "data/QV_Language.h"
#include "engine/QV_Log.h"
#include "engine/QV_Resources.h"

namespace {

class LanguageTable : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    QV_Language::dic_Data.clear();
    QV_Language::Total_Lang = 0;
    QV_Language::select_Lang = 0;
    QV_Language::read_CSV_Line = 0;
    QV_Language::read_Recent_Tag.clear();
  }
  static void LoadSample() {
    QV_Language::Total_Lang = 2;
    auto text = QV_Resources::LoadText("Language/QV_Language");
    ASSERT_TRUE(text.has_value());
    QV_Language::Load_StringData_Text(*text);
  }
};

TEST_F(LanguageTable, SampleTableByTagAndLanguage) {
  LoadSample();
  EXPECT_EQ(QV_Language::read_CSV_Line, 6);
  EXPECT_EQ(QV_Language::dic_Data.size(), 6u);
  struct Case {
    std::string part;
    int id;
    std::string word, en, kr;
  } cases[] = {
      {"UI", 1, "ok", "OK", "확인"},
      {"UI", 2, "cancel", "Cancel", "취소"},  // the part carried from the row above
      {"UI", 3, "close", "Close", "닫기"},
      {"LOBBY", 2, "", "Deck", "덱"},
      {"GREET", 0, "Hello", "Hello", "안녕"},  // keyed by its first text
  };
  for (int lang : {0, 1}) {
    QV_Language::select_Lang = lang;
    for (const auto& c : cases)
      EXPECT_EQ(QV_Language::Str(c.part, c.id, c.word, false), lang == 0 ? c.en : c.kr) << c.part << c.id << c.word;
  }
  QV_Language::select_Lang = 1;
  EXPECT_EQ(QV_Language::Str("LOBBY", 1), "전투");
  EXPECT_EQ(QV_Language::Str("GREET", "Hello"), "안녕");
  EXPECT_EQ(_QV_LANG_TAG_ID("UI", 1, "ok").Str(false), "확인");
  EXPECT_EQ(QV_Language::Str("", 2, "cancel", false), "");  // the part is part of the tag
  EXPECT_EQ(QV_Language::Str("ui", 1, "ok", false), "");     // and exact in case
}

TEST_F(LanguageTable, MissingTagsAndColumnsGiveEmptyText) {
  LoadSample();
  QV_LogCapture log;
  EXPECT_EQ(QV_Language::Str("UI", 9, "nope", false), "");
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 0u);
  EXPECT_EQ(QV_Language::Str("UI", 9, "nope", true), "");
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "error!!!! QV_Language : UI : 9 : nope"));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Info, "_QV_LANG_TAG_ID  [part:UI]  [int:9]   [word:nope]    <>"));

  // A language the row has no text for.
  log.Clear();
  for (int lang : {2, -1}) {
    QV_Language::select_Lang = lang;
    EXPECT_EQ(QV_Language::Str("UI", 1, "ok", false), "") << lang;
  }
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 2u);
  QV_Language::select_Lang = 0;

  std::string label = "keep";
  QV_Language::Str_Exist(label, "UI", 9, "nope");
  EXPECT_EQ(label, "keep");
  QV_Language::Str_Exist(label, "UI", 3, "close");
  EXPECT_EQ(label, "Close");
}

TEST_F(LanguageTable, LoadsReplaceEqualTags) {
  QV_Language::Total_Lang = 1;
  QV_LogCapture log;
  // The cell count is fixed by the first load (1 language + 4 cells).
  QV_CSV_Read::OpenCSV_Text("UI,1,ok,,Fine\nUI,1,ok,,Okay\n,,,\nX,5\n");
  EXPECT_EQ(QV_Language::Load_StringData_OpenedCSV(true), 4);
  EXPECT_EQ(QV_Language::read_CSV_Line, 5);
  EXPECT_EQ(QV_Language::Str("UI", 1, "ok", false), "Okay");
  EXPECT_TRUE(log.Contains(QV_LogLevel::Info, "[part:UI]  [int:1]   [word:ok]    <Fine>"));
  // Rows without texts read as one empty text; nothing here can crash a lookup.
  EXPECT_EQ(QV_Language::Str("X", 5), "");
  EXPECT_EQ(QV_CSV_Read::sr_csv, nullptr);  // the source is closed

  QV_Language::Total_Lang = 3;
  QV_Language::Load_StringData_Text("UI,1,ok,,Good\n");
  EXPECT_EQ(QV_Language::read_CSV_Line, 5);
  EXPECT_EQ(QV_Language::Str("UI", 1, "ok", false), "Good");

  QV_Language::Load_OneLine(_QV_LANG_TAG_ID("P", 0, "w"), {"a", "b", "c"}, 2);
  EXPECT_EQ(QV_Language::Str("P", "w"), "c");
  QV_Language::Load_OneLine(_QV_LANG_TAG_ID("P", 0, "w"), {"a"}, 4);
  EXPECT_EQ(QV_Language::Str("P", "w"), "");
}

TEST(LanguageTag, EqualityIgnoresTheDescription) {
  const _QV_LANG_TAG_ID_EqualityComparer eq;
  _QV_LANG_TAG_ID a("UI", 1, "ok");
  _QV_LANG_TAG_ID b("UI", 1, "ok");
  b._desc = "another description";
  EXPECT_TRUE(eq(a, b));
  EXPECT_EQ(eq(a), eq(b));
  EXPECT_FALSE(eq(a, _QV_LANG_TAG_ID("UI", 2, "ok")));
  EXPECT_FALSE(eq(a, _QV_LANG_TAG_ID("UI", 1, "OK")));
  EXPECT_FALSE(eq(a, _QV_LANG_TAG_ID("ok", 1, "UI")));
}

}  // namespace
