// Animated labels frame by frame on fixed frame times: the counter along its curve (up, down,
// below zero, after a delay, and with no duration ending at once with its end object shown),
// and the typewriter typing, blinking, typing characters rather than bytes, and ending at once
// when there is nothing to type or no time between steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/QV_MainLoop.h"
#include "ui/QV_Widget_Label_Ani.h"

namespace {

TEST(LabelCounter, CountsFrameByFrameAndShowsItsEndObject) {
  struct Case {
    const char* name;
    int from, to;
    float time, delay;
    std::vector<std::string> shown;  // at Start_Ani, then after each frame of 0.25 s
    int end_frame;                   // first frame with the end object active (0: at once)
  };
  const std::vector<Case> cases = {
      {"up", 0, 100, 1, -1, {"0", "25", "50", "75", "100", "100"}, 4},
      {"down", 100, 0, 1, -1, {"100", "75", "50", "25", "0", "0"}, 4},
      {"below zero", 0, -100, 1, -1, {"0", "-25", "-50", "-75", "-100", "-100"}, 4},
      {"after a delay", 0, 100, 0.5f, 0.5f, {"0", "0", "0", "50", "100", "100"}, 4},
      {"no duration", 0, 100, 0, -1, {"100", "100", "100"}, 0},
      {"negative duration", 7, 3, -2, -1, {"3", "3"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QV_MainLoop loop;
    QV_GameObject* o = loop.Scene().CreateObject("counter");
    auto* counter = o->AddComponent<QV_Widget_Label_Counter>();
    counter->label = o->AddComponent<QV_Widget_Label>();
    counter->str_front = "Gold ";
    counter->cvtime.ac = QV_AnimationCurve::Linear(0, 0, 1, 1);
    counter->cvtime.time = c.time;
    counter->cvtime.delay = c.delay;
    QV_GameObject* done = loop.Scene().CreateObject("done");
    done->SetActive(false);
    counter->go_EndActive = done;

    counter->Start_Ani(c.from, c.to);
    for (size_t f = 0; f < c.shown.size(); ++f) {
      if (f > 0) loop.Step(0.25);
      EXPECT_EQ(counter->label->text, "Gold " + c.shown[f]) << "frame " << f;
      EXPECT_EQ(done->IsActiveSelf(), static_cast<int>(f) >= c.end_frame) << "frame " << f;
    }
  }
}

TEST(LabelCounter, EndStopJumpsToTheTarget) {
  QV_MainLoop loop;
  QV_GameObject* o = loop.Scene().CreateObject("counter");
  auto* counter = o->AddComponent<QV_Widget_Label_Counter>();
  counter->label = o->AddComponent<QV_Widget_Label>();
  counter->cvtime.ac = QV_AnimationCurve::Linear(0, 0, 1, 1);
  counter->cvtime.time = 10;
  counter->Start_Ani(0, 1000);
  loop.Step(0.25);
  EXPECT_EQ(counter->label->text, "25");
  counter->End_Stop();
  loop.Step(0.25);
  EXPECT_EQ(counter->label->text, "1000");
}

TEST(LabelTypeWriter, TypesThenBlinksFrameByFrame) {
  struct Case {
    const char* name;
    std::string mark, preset, play;
    float typing, twinkle;
    std::vector<std::string> shown;  // at Play, then after each frame of 0.125 s
  };
  // Times that binary fractions hold exactly. Typing starts 0.25 s after Play; the first blink
  // shows the mark.
  const std::vector<Case> cases = {
      {"two characters a step", "_", "", "ABCDE", 0.125f, 0.375f,
       {"_", "_", "AB_", "ABCD_", "ABCDE_", "ABCDE_", "ABCDE_", "ABCDE", "ABCDE", "ABCDE", "ABCDE_"}},
      {"no mark: one character a step", "", "", "ABC", 0.125f, 0.375f,
       {"", "", "A", "AB", "ABC", "ABC", "ABC"}},
      {"characters, not bytes", "_", "", "가나다", 0.125f, 0.375f,
       {"_", "_", "가나_", "가나다_", "가나다_"}},
      {"an empty text types the last one again", "_", "XYZ", "", 0.125f, 0.375f,
       {"_", "_", "XY_", "XYZ_", "XYZ_"}},
      {"nothing to type blinks at once", "_", "", "", 0.125f, 0.375f,
       {"_", "_", "_", "", "", "", "_"}},
      {"no time between steps shows it all at once", "_", "", "ABCDE", 0, 0.375f,
       {"ABCDE_", "ABCDE_", "ABCDE_", "ABCDE"}},
      {"negative step time too", "_", "", "AB", -1, 0.375f,
       {"AB_", "AB_"}},
      {"no time between blinks holds the first", "_", "", "AB", 0.125f, 0,
       {"_", "_", "AB_", "AB_", "AB_", "AB_", "AB_"}},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QV_MainLoop loop;
    QV_GameObject* o = loop.Scene().CreateObject("typer");
    auto* tw = o->AddComponent<QV_Widget_Label_TypeWriter>();
    tw->label = o->AddComponent<QV_Widget_Label>();
    tw->mark = c.mark;
    tw->wait_first = 0.25f;
    tw->typing_timing = c.typing;
    tw->twinkle_cursor = c.twinkle;
    tw->text_full = c.preset;
    tw->Play(c.play);
    for (size_t f = 0; f < c.shown.size(); ++f) {
      if (f > 0) loop.Step(0.125);
      EXPECT_EQ(tw->label->text, c.shown[f]) << "frame " << f;
    }
  }
}

TEST(LabelTypeWriter, PlayAgainRestartsAndDisablingStopsTheBlink) {
  QV_MainLoop loop;
  QV_GameObject* o = loop.Scene().CreateObject("typer");
  auto* tw = o->AddComponent<QV_Widget_Label_TypeWriter>();
  tw->label = o->AddComponent<QV_Widget_Label>();
  tw->wait_first = 0.125f;
  tw->typing_timing = 0.125f;
  tw->twinkle_cursor = 0.125f;
  tw->Play("AB");
  loop.StepFrames(3, 0.125);  // typed and blinking
  tw->Play("XYZW");           // the old repetitions end
  EXPECT_EQ(tw->label->text, "_");
  loop.Step(0.125);
  EXPECT_EQ(tw->label->text, "XY_");
  loop.StepFrames(2, 0.125);
  const int blinks = tw->typing_c;
  tw->SetEnabled(false);
  const std::string shown = tw->label->text;
  loop.StepFrames(5, 0.125);
  EXPECT_EQ(tw->typing_c, blinks);
  EXPECT_EQ(tw->label->text, shown);
}

}  // namespace
