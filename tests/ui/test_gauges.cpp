// The gauge level calculator as a table (experience in, level steps and fills out, across level
// boundaries, at the last level, on removal, with the level guard), and the two upgrade panels
// on the sample experience tables: the orb panel playing one fill per step over frames with its
// labels, its last level and its locked selection, and the dragon popup taking one step a frame.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "data/MD_CSV.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Resources.h"
#include "ui/QV_GageLevelCalc.h"
#include "ui/QV_UI_Dress.h"
#include "ui/UIUpgradeGauge_Dress.h"

namespace {

// start, end, full, add_level, level, mark
using Step = std::tuple<int, int, int, int, int, bool>;

std::vector<Step> Drain(QV_GageLevelCalc& c) {
  std::vector<Step> out;
  while (auto s = c.Pop_Ani())
    out.emplace_back(s->start_Exp, s->end_Exp, s->max_cur_level_exp, s->add_level, s->level, s->updated_level);
  return out;
}

TEST(GageLevelCalc, ExperienceToLevelSteps) {
  const std::map<int, int> flat = {{1, 100}, {2, 100}, {3, 100}, {4, 100}, {5, 100}};
  const std::map<int, int> rising = {{1, 100}, {2, 200}};  // level 3 and beyond: no row
  struct Case {
    const char* name;
    std::map<int, int> req;
    int level, exp, add;
    int ret, end_level, end_exp;
    std::vector<Step> steps;
  } cases[] = {
      {"three levels up",
       flat, 1, 80, 250, 250, 4, 30,
       {{80, 100, 100, 0, 1, false}, {0, 100, 100, 1, 2, true}, {0, 100, 100, 1, 2, false},
        {0, 100, 100, 2, 3, true}, {0, 100, 100, 2, 3, false}, {0, 100, 100, 3, 4, true},
        {0, 30, 100, 3, 4, false}}},
      {"exactly the missing amount",
       flat, 1, 80, 20, 20, 2, 0,
       {{80, 100, 100, 0, 1, false}, {0, 100, 100, 1, 2, true}, {0, 0, 100, 1, 2, false}}},
      {"inside one level", flat, 2, 10, 30, 30, 2, 40, {{10, 40, 100, 0, 2, false}}},
      {"up to a level without a row",
       rising, 1, 50, 1000, 250, 3, 0,
       {{50, 100, 100, 0, 1, false}, {0, 100, 100, 1, 2, true}, {0, 200, 200, 1, 2, false},
        {0, 200, 200, 2, 3, true}, {0, 750, 0, 2, 3, false}}},
      {"at a level without a row", rising, 3, 5, 30, 0, 3, 5, {{5, 35, 0, 0, 3, false}}},
      {"removal falls a level",
       flat, 3, 20, -50, -50, 2, 70,
       {{20, 0, 100, 0, 3, false}, {100, 100, 100, -1, 2, true}, {100, 70, 100, -1, 2, false}}},
      {"removal from an empty gauge",
       flat, 3, 0, -30, -30, 2, 70, {{100, 100, 100, -1, 2, true}, {100, 70, 100, -1, 2, false}}},
      // The lowest level has nothing below: the gauge and the value stop at 0 together.
      {"removal at the lowest level", flat, 1, 50, -80, -50, 1, 0, {{50, 0, 100, 0, 1, false}}},
      {"removal inside the lowest level", flat, 1, 50, -20, -20, 1, 30, {{50, 30, 100, 0, 1, false}}},
      {"no change", flat, 1, 50, 0, 0, 1, 50, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QV_GageLevelCalc calc;
    calc.func_MaxExp_CurLevel = [req = c.req](int level, const std::any&) {
      auto it = req.find(level);
      return it == req.end() ? 0 : it->second;
    };
    calc.Init(c.exp, c.level, {});
    EXPECT_EQ(calc.AddExp(c.add, {}), c.ret);
    EXPECT_EQ(calc.cur_level, c.end_level);
    EXPECT_EQ(calc.cur_exp, c.end_exp);
    EXPECT_EQ(calc.total_add_exp, c.ret);
    EXPECT_EQ(calc.total_add_level, c.end_level - c.level);
    EXPECT_EQ(Drain(calc), c.steps);
  }
}

TEST(GageLevelCalc, NeutralWithoutRequirements) {
  QV_GageLevelCalc calc;
  calc.Init(40, 3, {});  // no callback: nothing to fill
  EXPECT_EQ(calc.recent_cur_level_max_exp, 0);
  EXPECT_EQ(calc.CurGageBar_Per(), 0.0f);
  EXPECT_EQ(calc.AddExp(500, {}), 0);
  EXPECT_EQ(calc.cur_exp, 40);
  EXPECT_FALSE(calc.Pop_Ani().has_value());

  // A zero or negative requirement reads as an empty gauge, never a division by it.
  for (int req : {0, -10}) {
    calc.func_MaxExp_CurLevel = [req](int, const std::any&) { return req; };
    calc.Init(40, 3, {});
    EXPECT_EQ(calc.CurGageBar_Per(), 0.0f) << req;
    EXPECT_EQ(calc.AddExp(-60, {}), -40) << req;  // nothing below: stops at 0
  }
  calc.func_MaxExp_CurLevel = [](int, const std::any&) { return 200; };
  calc.Init(50, 1, {});
  EXPECT_FLOAT_EQ(calc.CurGageBar_Per(), 0.25f);

  // The args reach the callback unchanged.
  int seen = 0;
  calc.func_MaxExp_CurLevel = [&seen](int, const std::any& a) {
    seen = std::any_cast<int>(a);
    return 10;
  };
  calc.Init(0, 1, std::any(7));
  EXPECT_EQ(seen, 7);
}

TEST(GageLevelCalc, StopsPastAHundredLevels) {
  QV_GageLevelCalc calc;
  calc.func_MaxExp_CurLevel = [](int, const std::any&) { return 1; };
  calc.Init(0, 1, {});
  EXPECT_EQ(calc.AddExp(1000, {}), 101);
  EXPECT_EQ(calc.total_add_level, 101);
  EXPECT_EQ(calc.cur_level, 102);
  EXPECT_EQ(calc.lt_QV_GageLevelCalc_ANI_STACK.size(), 202u);
  // A second call still adds one level, then stops again.
  EXPECT_EQ(calc.AddExp(5, {}), 1);

  calc.Init(0, 200, {});
  EXPECT_EQ(calc.AddExp(-1000, {}), -100);  // each fall takes a full level off
  EXPECT_EQ(calc.total_add_level, -101);
}

// The sample tables the panels read, from the app package.
class GaugePanels : public ::testing::Test {
 protected:
  void SetUp() override {
    MD_CSV::Clear();
    const std::pair<QV_CSV_BasePage*, const char*> pages[] = {
        {&MD_CSV::CSV_BEADS_REQ_EXP_PAGE, "CSV_BEADS_REQ_EXP_PAGE"},
        {&MD_CSV::CSV_BEADS_MATTER_EXP_PAGE, "CSV_BEADS_MATTER_EXP_PAGE"},
        {&MD_CSV::CSV_EMBLEM_PAGE, "CSV_EMBLEM_PAGE"},
        {&MD_CSV::CSV_EMBLEM_REQ_EXP_PAGE, "CSV_EMBLEM_REQ_EXP_PAGE"}};
    for (const auto& [page, file] : pages) {
      auto text = QV_Resources::LoadText(std::string("GameTables/") + file + ".csv");
      ASSERT_TRUE(text) << file;
      ASSERT_TRUE(MD_CSV::Load_Text_Page(*page, *text)) << file;
    }
  }
  void TearDown() override { MD_CSV::Clear(); }

  static _BEADS_HAVE_INF Orb(int inst, int grade, int level, int exp = 0) {
    _BEADS_HAVE_INF o;
    o.InstID = inst;
    o.csv_inst.emplace();
    o.csv_inst->grade = grade;
    o.Upgrade_level = level;
    o.exp = exp;
    return o;
  }

  // The panel of an orb of grade 1 (needs 100, 200, 300, 400, then no more), started.
  UIOrbUpgradeLevel* Panel(int level, int exp) {
    UIOrbUpgradeLevel* p = Dress_UIOrbUpgradeLevel(loop.Scene(), nullptr);
    p->have_inf_self = Orb(1, 1, level, exp);
    loop.Step(dt);  // Start registers the steps
    p->gageCalc.Init(exp, level, std::any(static_cast<const _BEADS_HAVE_INF*>(&*p->have_inf_self)));
    return p;
  }

  static constexpr double dt = 0.125;  // four frames to a 0.5 s fill, the fifth passes it
  QV_MainLoop loop;
};

TEST_F(GaugePanels, OrbPanelFillsLevelByLevel) {
  UIOrbUpgradeLevel* p = Panel(1, 80);
  EXPECT_EQ(UIOrbUpgradeLevel::g.Get(), p);
  QV_LogCapture log;
  p->Select_MaterialBeads(Orb(9, 5, 3), true);  // grade 5 at level 3 gives 320
  EXPECT_TRUE(log.Contains(QV_LogLevel::Info, "Select_MaterialBeads : 9 : True"));
  EXPECT_EQ(p->gageCalc.cur_level, 3);
  EXPECT_EQ(p->gageCalc.cur_exp, 100);

  // 80 -> 100 of 100, a mark, 0 -> 200 of 200, a mark, 0 -> 100 of 300: five frames a fill.
  struct Frame {
    std::string gauge, add;
    float value;
  } frames[] = {
      {"80/100", "", 0.8f},   {"85/100", "", 0.85f},   {"90/100", "", 0.9f},     {"95/100", "", 0.95f},
      {"100/100", "+1", 1},   {"0/200", "+1", 0},      {"50/200", "+1", 0.25f},  {"100/200", "+1", 0.5f},
      {"150/200", "+1", 0.75f}, {"200/200", "+2", 1},  {"0/300", "+2", 0},       {"25/300", "+2", 25 / 300.0f},
      {"50/300", "+2", 50 / 300.0f}, {"75/300", "+2", 0.25f}, {"100/300", "+2", 100 / 300.0f},
  };
  for (size_t i = 0; i < std::size(frames); ++i) {
    loop.Step(dt);
    EXPECT_EQ(p->lb_gage_exp->text, frames[i].gauge) << "frame " << i + 1;
    EXPECT_EQ(p->lb_add_level->text, frames[i].add) << "frame " << i + 1;
    EXPECT_NEAR(p->gage_exp->Value(), frames[i].value, 1e-6) << "frame " << i + 1;
  }
  EXPECT_FALSE(p->stepMode.Check_Play());  // no step left: it rests on the last fill
  loop.StepFrames(4, dt);
  EXPECT_EQ(p->lb_gage_exp->text, "100/300");

  // More material starts it again from where the gauge stands.
  p->Select_MaterialBeads(Orb(10, 1, 1), true);  // 10
  loop.StepFrames(5, dt);
  EXPECT_EQ(p->lb_gage_exp->text, "110/300");
  EXPECT_EQ(p->lb_add_level->text, "+2");
}

TEST_F(GaugePanels, OrbPanelAtTheLastLevelAndLocked) {
  UIOrbUpgradeLevel* p = Panel(5, 0);  // level 5 needs nothing: the last level
  p->Select_MaterialBeads(Orb(9, 1, 1), true);
  loop.Step(dt);
  EXPECT_EQ(p->lb_gage_exp->text, "Max");
  EXPECT_EQ(p->gage_exp->Value(), 1.0f);
  EXPECT_EQ(p->gageCalc.cur_exp, 0);

  UIOrbUpgradeLevel* q = Panel(1, 30);
  q->SetAlreadyMaxLevel(true);
  QV_LogCapture log;
  q->Select_MaterialBeads(Orb(4, 5, 5), false);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Info, "Select_MaterialBeads : 4 : False"));
  EXPECT_FALSE(q->stepMode.Check_Play());
  EXPECT_TRUE(q->gageCalc.lt_QV_GageLevelCalc_ANI_STACK.empty());
  loop.StepFrames(6, dt);
  EXPECT_EQ(q->gageCalc.cur_exp, 30);
  EXPECT_EQ(q->lb_gage_exp->text, "");
}

TEST_F(GaugePanels, OrbPanelButtonsAskThePage) {
  UIOrbUpgradeLevel* p = Panel(1, 0);
  auto click = [&](const char* bt) {
    p->GetTransform()->Find(bt)->GetGameObject()->GetComponent<QV_Widget_Button>()->Click();
  };
  QV_LogCapture log;
  click("BT_RESET");
  click("BT_CANCEL");
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "UIOrbUpgradeLevel.OnClick_RESET : no orb page"));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "UIOrbUpgradeLevel.OnClick_CANCEL : no orb page"));

  bool playing = true;
  std::vector<std::string> calls;
  p->panel_Page_Bead.Check_PlayAni_slotTop = [&] { return playing; };
  p->panel_Page_Bead.HideBeadsLargePlane = [&](bool ext) { calls.push_back(ext ? "hide ext" : "hide"); };
  p->panel_Page_Bead.Ani_SlotTop_TO_NORMAL = [&] {
    calls.push_back("normal");
    return true;
  };
  click("BT_RESET");
  click("BT_CANCEL");
  EXPECT_TRUE(calls.empty());  // the top transition plays
  playing = false;
  click("BT_RESET");
  click("BT_CANCEL");
  click("BT_ENHANCE");  // confirms nothing
  EXPECT_EQ(calls, (std::vector<std::string>{"hide ext", "normal"}));
}

TEST_F(GaugePanels, DragonPopupTakesOneStepAFrame) {
  QV_PopupSys* sys = Dress_PopupSys(loop.Scene());
  PanelPopup_Upgrade_Emblem* p = Dress_PanelPopup_Upgrade_Emblem(sys);
  p->GetGameObject()->SetActive(true);
  loop.Step(dt);

  _EMBLEM_HAVE_INF d;
  d.InstID = 3;
  d.CSV_EMBLEM_ID = 201;  // group 1, growth level 1, grade 1: needs 50, then 100, then no more
  d.exp = 30;
  ASSERT_TRUE(d.Inst_Emblem());
  p->OnPress_ExpUP_One();
  p->SetInf(&d);
  EXPECT_FALSE(p->pushed_ExpUp_One);
  EXPECT_EQ(p->lb_uiGageBar->text, "30/50");
  EXPECT_FLOAT_EQ(p->uiGageBar->Value(), 0.6f);

  EXPECT_TRUE(p->TryExpAdd(40));  // 30 -> 50, a mark at level 2, 0 -> 20 of 100
  EXPECT_EQ(p->gageCalc.cur_level, 2);
  loop.Step(dt);
  EXPECT_EQ(p->lb_uiGageBar->text, "20/100");
  EXPECT_EQ(p->inf_complete->Grow_Level, 1);
  loop.Step(dt);  // the mark: the group's row of level 2
  EXPECT_EQ(p->inf_complete->Grow_Level, 2);
  EXPECT_EQ(p->inf_complete->Grade, 2);
  EXPECT_EQ(p->inf_start->Grow_Level, 1);
  loop.Step(dt);
  EXPECT_TRUE(p->gageCalc.lt_QV_GageLevelCalc_ANI_STACK.empty());
  EXPECT_FLOAT_EQ(p->uiGageBar->Value(), 0.2f);

  // A mark at a level the group lacks keeps the row reached.
  p->TryExpAdd(500);  // 20 -> 100, a mark at level 3, then level 3 needs nothing
  loop.StepFrames(4, dt);
  EXPECT_EQ(p->inf_complete->Grow_Level, 2);
  EXPECT_EQ(p->lb_uiGageBar->text, "0/0");
  EXPECT_EQ(p->uiGageBar->Value(), 0.0f);

  // Starting over from the held record.
  p->GetTransform()->Find("BT_InitExp")->GetGameObject()->GetComponent<QV_Widget_Button>()->Click();
  EXPECT_EQ(p->lb_uiGageBar->text, "30/50");
  EXPECT_EQ(p->inf_complete->Grow_Level, 1);

  // A record without its row: logged, the gauge stays.
  _EMBLEM_HAVE_INF bare;
  QV_LogCapture log;
  p->SetInf(&bare);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "PanelPopup_Upgrade_Emblem.SetInf : no dragon row"));
  EXPECT_EQ(p->lb_uiGageBar->text, "30/50");
}

}  // namespace
