// The word label: a language-table text by its tag, refreshed when enabled (unless told not to)
// and by its screen after a change of language, an active branch at a time.
#include <gtest/gtest.h>

#include "data/QV_Language.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Widgets.h"
#include "ui/QV_Widget_Label_Word.h"

namespace {

class LabelWord : public ::testing::Test {
 protected:
  void SetUp() override {
    QV_Language::dic_Data.clear();
    QV_Language::read_CSV_Line = 0;
    QV_Language::Total_Lang = 2;
    QV_Language::Load_StringData_Text("UI,1,ok,,Fine,좋아\nUI,2,back,,Back,뒤로\n");
  }
  void TearDown() override {
    QV_Language::dic_Data.clear();
    QV_Language::read_CSV_Line = 0;
    QV_Language::select_Lang = 0;
  }
  // A word label for the tag on a new object under parent, its object left inactive.
  QV_Widget_Label_Word* Word(const char* name, QV_GameObject* parent, _QV_LANG_TAG_ID tag) {
    QV_GameObject* o = loop_.Scene().CreateObject(name, parent);
    o->SetActive(false);
    o->AddComponent<QV_Widget_Label>();
    auto* w = o->AddComponent<QV_Widget_Label_Word>();
    w->_qv_langtag = std::move(tag);
    return w;
  }
  static std::string Text(QV_Widget_Label_Word* w) { return w->GetGameObject()->GetComponent<QV_Widget_Label>()->text; }

  QV_LogCapture log_;
  QV_MainLoop loop_;
};

TEST_F(LabelWord, EnablingShowsTheTagsTextInTheCurrentLanguageUnlessSwitchedOff) {
  QV_GameObject* root = loop_.Scene().CreateObject("Root");
  QV_Widget_Label_Word* on = Word("On", root, {"UI", 1, "ok"});
  QV_Widget_Label_Word* off = Word("Off", root, {"UI", 2, "back"});
  off->enable_str = false;
  QV_Widget_Label_Word* missing = Word("Missing", root, {"UI", 3, "none"});
  on->GetGameObject()->SetActive(true);
  off->GetGameObject()->SetActive(true);
  missing->GetGameObject()->GetComponent<QV_Widget_Label>()->text = "old";
  missing->GetGameObject()->SetActive(true);
  EXPECT_EQ(Text(on), "Fine");
  EXPECT_EQ(Text(off), "") << "not refreshed when enabled";
  EXPECT_EQ(Text(missing), "") << "a missing tag shows no text";
  EXPECT_GT(log_.Count(QV_LogLevel::Error), 0u) << "and says so";

  // Enabled again after a change of language: the new language's text.
  QV_Language::select_Lang = 1;
  on->GetGameObject()->SetActive(false);
  on->GetGameObject()->SetActive(true);
  EXPECT_EQ(Text(on), "좋아");
  off->Change_Word_Default();
  EXPECT_EQ(Text(off), "뒤로");
}

TEST_F(LabelWord, AllChangeRefreshesTheObjectAndItsActiveBranchesOnly) {
  QV_GameObject* root = loop_.Scene().CreateObject("Root");
  root->SetActive(false);
  QV_Widget_Label_Word* top = Word("Top", nullptr, {"UI", 1, "ok"});
  QV_GameObject* top_go = top->GetGameObject();
  QV_Widget_Label_Word* shown = Word("Shown", top_go, {"UI", 2, "back"});
  shown->GetGameObject()->SetActive(true);
  QV_Widget_Label_Word* hidden = Word("Hidden", top_go, {"UI", 1, "ok"});
  QV_Widget_Label_Word* below_hidden = Word("BelowHidden", hidden->GetGameObject(), {"UI", 1, "ok"});
  below_hidden->GetGameObject()->SetActive(true);

  QV_Widget_Label_Word::All_Change(top_go);
  EXPECT_EQ(Text(top), "Fine") << "the object itself, though inactive";
  EXPECT_EQ(Text(shown), "Back");
  EXPECT_EQ(Text(hidden), "");
  EXPECT_EQ(Text(below_hidden), "") << "nothing under an inactive branch";
  QV_Widget_Label_Word::All_Change(nullptr);

  // A word label without a label changes nothing and says so.
  QV_GameObject* bare = loop_.Scene().CreateObject("Bare");
  log_.Clear();
  bare->AddComponent<QV_Widget_Label_Word>()->Change_Word_Default();
  EXPECT_TRUE(log_.Contains(QV_LogLevel::Error, "no label on Bare"));
}

}  // namespace
