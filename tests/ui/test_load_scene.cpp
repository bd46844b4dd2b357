// The loading panel: the user step on the third frame and the load on the seventh (the third
// without a user step), the bar and percent label following the engine's progress, and the
// load ending in the named scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "ui/QV_UI_Dress.h"

namespace {

// The heavy preparation of the user step: notes the frame it ran in.
class Prep : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(Prep)
  std::vector<int64_t> frames;
  void LoadCSV() { frames.push_back(QV_Time::FrameCount()); }
};

const QV_CallTable& Prep::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable()).Method("LoadCSV", &Prep::LoadCSV);
  return t;
}

class LoadScene : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  // A new loop in the scene "Title"; a load still pending in the old loop goes with it.
  void Reset() {
    loop_.reset();
    loop_ = std::make_unique<QV_MainLoop>();
    QV_Scene& scene = loop_->Scene();
    scene.RegisterScene("Title", [this](QV_Scene& s) {
      panel_ = Dress_LoadScene(s);
      prep_ = s.CreateObject("Panel_Title")->AddComponent<Prep>();
    });
    scene.RegisterScene("Lobby", [](QV_Scene& s) { s.CreateObject("Panel_Lobby"); });
    scene.LoadScene("Title");
  }
  QV_Widget_Slider* Bar() const { return panel_->uIProgress.Get(); }
  std::string Percent() const { return panel_->label_per->text; }

  std::unique_ptr<QV_MainLoop> loop_;
  QV_Widget_LoadScene* panel_ = nullptr;
  Prep* prep_ = nullptr;
};

TEST_F(LoadScene, FramesOfTheUserStepAndTheLoad) {
  struct Case {
    bool user_mode;
    std::vector<int64_t> user_frames;
    int64_t load_frame;
  };
  for (const Case& c : {Case{true, {3}, 7}, Case{false, {}, 3}}) {
    SCOPED_TRACE(c.user_mode ? "user mode" : "plain");
    Reset();
    const int64_t base = QV_Time::FrameCount();
    if (c.user_mode)
      panel_->Start_UserMode(0.5f, "Lobby", prep_, "LoadCSV");
    else
      panel_->_Loading("Lobby");
    EXPECT_TRUE(panel_->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(Percent(), "0 %");
    while (!panel_->load_start) loop_->Step(0.02);
    EXPECT_EQ(QV_Time::FrameCount() - base, c.load_frame);
    for (int64_t& f : prep_->frames) f -= base;
    EXPECT_EQ(prep_->frames, c.user_frames);
  }
}

TEST_F(LoadScene, TheBarFollowsTheLoadIntoTheNextScene) {
  panel_->Start_UserMode(0, "Lobby", prep_, "LoadCSV");
  loop_->StepFrames(7, 0.02);  // the load starts; its progress is 0 so far
  ASSERT_TRUE(panel_->load_start);
  loop_->Scene().DontDestroyOnLoad(panel_->GetGameObject());  // kept, so its last display can be read
  std::vector<std::string> shown{Percent()};
  while (loop_->Scene().ActiveSceneName() != "Lobby" && QV_Time::FrameCount() < 20) {
    loop_->Step(0.02);
    shown.push_back(Percent());
  }
  EXPECT_EQ(QV_Time::FrameCount(), 10);
  // The engine's progress 0, 0.3, 0.6 and 0.9, times 1.1.
  EXPECT_EQ(shown, (std::vector<std::string>{"0 %", "33 %", "66 %", "99 %"}));
  EXPECT_EQ(loop_->Scene().ActiveSceneName(), "Lobby");
  EXPECT_NE(loop_->Scene().Find("Panel_Lobby"), nullptr);
}

TEST_F(LoadScene, BarAndLabelValues) {
  struct Case {
    float share, progress, bar;
    const char* label;  // nullptr: the panel has no label
  };
  const Case cases[] = {{0.5f, 0.45f, 0.6967f, "69 %"}, {0, 0.9f, 0.99f, "99 %"}, {0.5f, 0.45f, 0.6967f, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.share << " " << c.progress);
    panel_->user_start_progress = c.share;
    if (!c.label) panel_->label_per = nullptr;
    panel_->Show_Progress(c.progress);
    EXPECT_NEAR(Bar()->Value(), c.bar, 1e-4);
    if (c.label) {
      EXPECT_EQ(Percent(), c.label);
    }
  }
}

TEST_F(LoadScene, AnUnknownSceneIsLoggedAndNothingChanges) {
  QV_LogCapture log;
  panel_->_Loading("Nowhere");
  loop_->StepFrames(6, 0.02);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "LoadSceneAsync : no scene named Nowhere"));
  EXPECT_EQ(loop_->Scene().ActiveSceneName(), "Title");
  EXPECT_TRUE(panel_->GetGameObject()->IsActiveSelf());
}

}  // namespace
