// Developer aids: the running-average figure of the score stages, the frame-time overlay's
// label, the log view's filter, colours, thread hand-over and toggle, the debug-only switch of
// the log view and the log file, and the line graph's last line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "engine/QV_Camera.h"
#include "engine/QV_Clock.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Resources.h"
#include "engine/QV_Widgets.h"
#include "toolkit/QV_AverageScore.h"
#include "toolkit/QV_Diagnostics.h"

namespace fs = std::filesystem;

namespace {

// The stages the older TCP client keeps for its received sizes.
QV_AverageScore ClientStages() {
  QV_AverageScore a;
  a.Add_AverageScore(-1, 0);
  a.Add_AverageScore(0.5f, 1);
  a.Add_AverageScore(0.3f, 10);
  a.Add_AverageScore(0.2f, 100);
  a.Ready();
  return a;
}

TEST(AverageScore, CountsWalkDownTheStagesAndTheFigureWeighsThem) {
  QV_AverageScore a = ClientStages();  // a copy: its stages must link to each other, not the source's
  a.Add_Score(600);
  a.Add_Score(400);
  EXPECT_EQ(a.Calc_All(), 0);  // the collecting stage never counts
  for (int i = 0; i < 4; ++i) a.Update(0.25f);
  // The second stage's first one-second step: (0 + 1000) / 2; the first stage is emptied.
  EXPECT_EQ(a.list_AverageScore[1].score, 500);
  EXPECT_EQ(a.list_AverageScore[0].score, 0);
  EXPECT_EQ(a.Calc_All(), 250);
  // The first stage never ages itself.
  EXPECT_FLOAT_EQ(a.list_AverageScore[0].time_cur, 0);

  // Nine more seconds: the second stage halves each second (500, 250, ..., 1, 0 in integers),
  // and at ten seconds the third takes the mean of itself and the emptied second.
  for (int i = 0; i < 36; ++i) a.Update(0.25f);
  EXPECT_EQ(a.list_AverageScore[1].score, 0);
  EXPECT_EQ(a.list_AverageScore[2].score, 0);
  a.Add_Score(100);
  a.list_AverageScore[1].Calc();  // the step without the time check
  EXPECT_EQ(a.list_AverageScore[1].score, 50);
  EXPECT_EQ(a.Calc_All(), 25);
}

TEST(AverageScore, ScoresWithoutStagesAreRefusedAndHugeScoresStayInRange) {
  QV_LogCapture log;
  QV_AverageScore none;
  none.Add_Score(5);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "no stage"));
  EXPECT_EQ(none.Calc_All(), 0);

  QV_AverageScore a = ClientStages();
  a.Add_Score(2'000'000'000);
  a.Add_Score(2'000'000'000);  // clamped, not wrapped negative
  EXPECT_EQ(a.list_AverageScore[0].score, 2'147'483'647);
  a.list_AverageScore[1].score = 2'147'483'647;
  a.list_AverageScore[1].Calc();
  EXPECT_EQ(a.list_AverageScore[1].score, 2'147'483'647);
}

TEST(FpsCheck, DrawsItsLabelFromTheScreenHeightAndTheSmoothedFrameTime) {
  QV_MainLoop loop;
  QV_Screen::SetResolution(1920, 1080);
  auto* fps = loop.Scene().CreateObject("fps")->AddComponent<FPS_Check>();
  fps->Red = 1;
  // Before any frame: no infinite rate, and no division by a font size of 0.
  EXPECT_EQ(fps->OnGUI().text, "0.0 ms (0 fps)");
  for (int i = 0; i < 200; ++i) loop.Step(0.02);
  const QV_GUILabel& g = fps->OnGUI();
  EXPECT_EQ(fps->fFont_Size, 50);
  EXPECT_EQ(g.fontSize, 43);
  EXPECT_EQ(g.w, 1920);
  EXPECT_EQ(g.h, 21);
  EXPECT_EQ(g.color, QV_Color(1, 0, 0, 1));
  EXPECT_EQ(g.text, "20.0 ms (50 fps)");
  QV_Screen::SetResolution(1280, 720);
}

class LogView : public ::testing::Test {
 protected:
  void SetUp() override {
    QV_DebugTools::SetOn(true);
    clock_.Set_Ticks(QV_DateTime{2026, 3, 4, 5, 6, 7, 0}.ToTicks());
    QV_Scene& s = loop_.Scene();
    view_obj_ = s.CreateObject("LogView");
    toggled_ = s.CreateObject("View", view_obj_);
    list_ = toggled_->AddComponent<QV_Widget_TextList>();
    bar_ = s.CreateObject("ScrollBar", view_obj_)->AddComponent<QV_Widget_Slider>();
    drag_ = toggled_->AddComponent<QV_BoxCollider>();
    view_ = view_obj_->AddComponent<QV_Widget_LogView>();
    view_->go_ToggleView = toggled_;
    view_->scrollBar = bar_;
    view_->textDrag = drag_;
    view_->textList = list_;
  }
  void TearDown() override { QV_DebugTools::SetOn(false); }

  QV_FakeClock clock_;
  QV_ScopedClock scoped_{clock_};
  QV_MainLoop loop_;
  QV_GameObject* view_obj_ = nullptr;
  QV_GameObject* toggled_ = nullptr;
  QV_Widget_TextList* list_ = nullptr;
  QV_Widget_Slider* bar_ = nullptr;
  QV_Collider* drag_ = nullptr;
  QV_Widget_LogView* view_ = nullptr;
};

TEST_F(LogView, FiltersAndColoursEachKindOfLine) {
  using T = QV_Widget_LogView::LogType;
  struct Case {
    T type;
    bool show_warning, show_error;
    const char* line;  // "" when dropped
  } cases[] = {
      {T::Log, false, false, "[05:06:07] hello\n"},
      {T::Assert, false, false, "[05:06:07] hello\n"},
      {T::Exception, false, false, "[05:06:07] hello\n"},  // shown, uncoloured, with errors off
      {T::Warning, false, true, ""},
      {T::Warning, true, false, "[05:06:07] [ffff00]hello[-]\n"},
      {T::Error, true, false, ""},
      {T::Error, false, true, "[05:06:07] [ff0000]hello[-]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    list_->Clear();
    view_->Show_Warning = c.show_warning;
    view_->Show_Error = c.show_error;
    view_->OnLogMessage("hello", "", c.type);
    if (*c.line == 0) {
      EXPECT_TRUE(list_->paragraphs.empty());
    } else {
      ASSERT_EQ(list_->paragraphs.size(), 1u);
      EXPECT_EQ(list_->paragraphs[0], c.line);
    }
  }
}

TEST_F(LogView, EngineLinesFromAnyThreadReachTheListOnTheNextFrameUntilTheViewGoes) {
  view_->Show_Error = true;
  EXPECT_EQ(QV_Widget_LogView::g, view_);
  {
    QV_LogCapture quiet;  // a capture in front of the sink does not hide lines from the view
    QV_Log::Info("on main");
    std::thread([] { QV_Log::Error("on worker"); }).join();
  }
  EXPECT_TRUE(list_->paragraphs.empty());  // nothing touched off the main thread's frame
  loop_.Step(0.02);
  ASSERT_EQ(list_->paragraphs.size(), 2u);
  EXPECT_EQ(list_->paragraphs[0], "[05:06:07] on main\n");
  EXPECT_EQ(list_->paragraphs[1], "[05:06:07] [ff0000]on worker[-]\n");

  loop_.Scene().Destroy(view_obj_);
  loop_.Step(0.02);
  EXPECT_EQ(QV_Widget_LogView::g, nullptr);
  QV_Log::Info("after");  // must not reach a destroyed view
}

TEST_F(LogView, ToggleShowsAndHidesTheViewWithItsBarAndDrag) {
  bar_->SetValue(0.2f);
  QV_Widget_LogView::ToggleView();  // the view starts shown: hidden now
  EXPECT_FALSE(toggled_->IsActiveSelf());
  EXPECT_FALSE(bar_->GetGameObject()->IsActiveSelf());
  EXPECT_FALSE(drag_->IsEnabled());
  EXPECT_FLOAT_EQ(bar_->Value(), 1);
  QV_Widget_LogView::ToggleView();
  EXPECT_TRUE(toggled_->IsActiveSelf());
  EXPECT_TRUE(bar_->GetGameObject()->IsActiveSelf());
  EXPECT_TRUE(drag_->IsEnabled());
}

TEST(DebugTools, LogViewAndLogFileStaySilentWhenOff) {
  const fs::path folder = fs::temp_directory_path() / ("qv_diag_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  QV_DataFolder::SetPath(folder.string());
  QV_DebugTools::SetOn(false);
  QV_MainLoop loop;
  auto* list = loop.Scene().CreateObject("list")->AddComponent<QV_Widget_TextList>();
  auto* view = loop.Scene().CreateObject("view")->AddComponent<QV_Widget_LogView>();
  view->textList = list;
  QV_Log::Info("secret detail");
  loop.Step(0.02);
  view->OnLogMessage("direct", "", QV_Widget_LogView::LogType::Log);
  EXPECT_TRUE(list->paragraphs.empty());
  EXPECT_FALSE(QV_LogFile::LogFile("line", true));
  EXPECT_FALSE(fs::exists(folder / "qv_log.txt"));

  QV_DebugTools::SetOn(true);
  EXPECT_TRUE(QV_LogFile::LogFile("one", true));
  EXPECT_TRUE(QV_LogFile::LogFile("two", false));
  QV_LogFile::noLog = true;
  EXPECT_FALSE(QV_LogFile::LogFile("three", false));
  QV_LogFile::noLog = false;
  std::ifstream in(folder / "qv_log.txt");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "one\ntwo\n");
  EXPECT_TRUE(QV_LogFile::LogFile("anew", true));
  std::ifstream again(folder / "qv_log.txt");
  std::stringstream text2;
  text2 << again.rdbuf();
  EXPECT_EQ(text2.str(), "anew\n");
  QV_DebugTools::SetOn(false);
  std::error_code ec;
  fs::remove_all(folder, ec);
}

TEST(GraphSimple, LastLineIsTheOriginAndTheAddedPoint) {
  QV_MainLoop loop;
  QV_GameObject* o = loop.Scene().CreateObject("graph");
  auto* g = o->AddComponent<QV_Graph_Simple>();
  g->lineRenderer = o->AddComponent<QV_LineRenderer>();
  QV_Vec3 a, b;
  EXPECT_FALSE(g->GetLastLine(a, b));
  EXPECT_EQ(g->GetLastPos(), QV_Vec3());
  g->Init();
  EXPECT_FALSE(g->GetLastLine(a, b));
  g->AddVal(2, 3);
  ASSERT_TRUE(g->GetLastLine(a, b));
  EXPECT_EQ(a, QV_Vec3(0, 0, 0));
  EXPECT_EQ(b, QV_Vec3(2, 3, 0));
  EXPECT_EQ(g->GetPosCount(), 2);
  EXPECT_EQ(g->GetPos(5), QV_Vec3());
}

}  // namespace
