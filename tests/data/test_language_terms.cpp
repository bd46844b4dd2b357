// The language table as the engine's term source: localised labels show its texts and follow
// a change of language.
#include <gtest/gtest.h>

#include <string>

#include "data/QV_Language.h"
#include "engine/QV_Localization.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Resources.h"
#include "engine/QV_Widgets.h"

namespace {

// Fixture that installs the language table as the term source. The table is static, so Reset runs
// on both sides of a test and rows or a chosen column never leak into the next one.
class LanguageTerms : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    QV_Language::Total_Lang = 2;
    auto text = QV_Resources::LoadText("Language/QV_Language");
    ASSERT_TRUE(text.has_value());
    QV_Language::Load_StringData_Text(*text);
    QV_Language::Install_Localization({"English", "Korean"});
  }
  void TearDown() override {
    // The source goes first, so that no installed source is left reading an emptied table.
    QV_Localization::ClearSource();
    Reset();
  }
  static void Reset() {
    QV_Language::dic_Data.clear();
    QV_Language::Total_Lang = 0;
    QV_Language::select_Lang = 0;
    QV_Language::read_CSV_Line = 0;
    QV_Language::read_Recent_Tag.clear();
  }
};

// A term is part/id/word. The short form part/word stands for id 0, so "GREET/Hello" finds the tag
// GREET, 0, Hello. An empty word still needs its slash, as in "LOBBY/2/".
TEST_F(LanguageTerms, TermsNameTagsInEachLanguage) {
  struct Case {
    std::string term, en, kr;
  } cases[] = {
      {"UI/1/ok", "OK", "확인"},
      {"UI/3/close", "Close", "닫기"},
      {"LOBBY/2/", "Deck", "덱"},
      {"GREET/Hello", "Hello", "안녕"},
  };
  for (const char* lang : {"English", "Korean"}) {
    ASSERT_TRUE(QV_Localization::SetCurrentLanguage(lang));
    for (const Case& c : cases)
      EXPECT_EQ(QV_Localization::Translate(c.term), std::string(lang) == "English" ? c.en : c.kr) << c.term;
  }
  EXPECT_EQ(QV_Language::select_Lang, 0);  // the table's own column is left alone
  // "UI/ok" reads as id 0, which no row has, and "ok" or "Hello" names no part. Each gives nullopt
  // rather than an empty text.
  for (const char* term : {"ok", "UI/ok", "UI/9/ok", "Hello", ""})
    EXPECT_EQ(QV_Localization::Translate(term), std::nullopt) << term;
}

TEST_F(LanguageTerms, ALabelFollowsTheLanguage) {
  QV_MainLoop loop;
  QV_GameObject* o = loop.Scene().CreateObject("bt_close");
  auto* lb = o->AddComponent<QV_Widget_Label>();
  o->AddComponent<QV_Widget_Localize>()->SetKey("UI/3/close");
  EXPECT_EQ(lb->text, "Close");
  // No SetKey follows the switch: the widget rewrites the label itself.
  EXPECT_TRUE(QV_Localization::SetCurrentLanguage("Korean"));
  EXPECT_EQ(lb->text, "닫기");
  EXPECT_FALSE(QV_Localization::SetCurrentLanguage("French"));
  EXPECT_EQ(QV_Localization::CurrentLanguage(), "Korean");
  // Installed again, the current language stays.
  QV_Language::Install_Localization({"English", "Korean"});
  EXPECT_EQ(lb->text, "닫기");
}

}  // namespace
