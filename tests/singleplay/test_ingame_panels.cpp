// The older battle's panels on a simulated frame clock: the single-mode banner's dots, the
// back-to-lobby confirmation that freezes the battle, the result panel's pages, win and loss
// marks, the count-up of its numbers frame by frame and its button; the whole battle played by
// the automatic player to its end on a fixed seed, twice with the same event log; and the
// lobby's single-mode popup that loads the scene.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/MD_CSV.h"
#include "data/client/Account_MD.h"
#include "data/client/MD_TemplateInit.h"
#include "engine/QV_Clock.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Localization.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Resources.h"
#include "engine/QV_Transform.h"
#include "singleplay/singleplay.h"
#include "toolkit/QV_Engine.h"
#include "view/Panel_Lobby.h"

namespace {

constexpr double FRAME = 0.02;

// Wipes the record, then gives it one owned orb per table row and equips it in deck 0. Instance
// ids start at 1 because an id of 0 or less is read as an empty slot. {10, 11, 12, 14, 10} makes
// ids 1 to 5 in slots 0 to 4, so row 10 is owned twice, as two separate orbs.
void FillDeck(_PLAYER_INF& inf, const std::vector<int>& rows) {
  inf = _PLAYER_INF();
  for (size_t i = 0; i < rows.size(); ++i) {
    _BEADS_HAVE_INF h;
    h.InstID = static_cast<int32_t>(i + 1);
    h.CSV_BEAD_ID = rows[i];
    inf.Add_BEADS_HAVE_INF(h);
    inf.Eq_BeadsDeck(0, h.InstID, static_cast<int32_t>(i), false);
  }
}

// Holds one main loop at a time. Load builds a battle and refreshes stage_ and result_, which
// point into that scene and die with it; Run moves the frames, Click reaches buttons by path, and
// EndWith jumps to the open result panel.
class InGamePanels : public ::testing::Test {
 protected:
  // Tables load through MD_CSV::HttpGet, which is pointed at the local resources first, so no
  // download is needed. The process id in the folder name keeps test processes that run side by
  // side out of each other's data.
  void SetUp() override {
    data_dir_ = (std::filesystem::temp_directory_path() / ("qv_panels_" + std::to_string(::getpid()))).string();
    QV_DataFolder::SetPath(data_dir_);
    // A fixed instant rather than the machine's time, so that results do not depend on when the
    // test is started.
    clock_.Set_Ticks(QV_Clock::UNIX_EPOCH_TICKS + 1'767'225'600LL * QV_Clock::TICKS_PER_SEC);
    QV_Clock::Set(&clock_);
    MD_CSV::Clear();
    MD_CSV::HttpGet = [](const std::string& url) { return QV_Resources::LoadText(url); };
    MD_TemplateInit init;
    Fill_TableLoader(init, "GameTables/");
    ASSERT_TRUE(init.Load_CSV());
  }
  // The loop goes first, so the scene's objects are destroyed while the tables, account records
  // and clock are still in place. The clock pointer must be cleared because clock_ dies with the
  // fixture. The error_code overload lets remove_all fail without throwing.
  void TearDown() override {
    loop_.reset();
    Account_MD::Player_inf = _PLAYER_INF();
    Account_MD::Player_inf_other = _PLAYER_INF();
    MD_CSV::Clear();
    MD_CSV::HttpGet = nullptr;
    QV_Clock::Set(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(data_dir_, ec);
  }

  // "InGame" in `mode`; the battle starts on the first frame.
  void Load(_GAME_MODE mode) {
    // Destroys the old loop before the new one is built. The assignment alone would construct the
    // new loop first, and for a moment two scenes would share static state such as
    // MD_InGameStage::g.
    loop_.reset();
    loop_ = std::make_unique<QV_MainLoop>();
    QV_Scene& s = loop_->Scene();
    QV_GameObject* acc = s.CreateObject("Account_MD");
    account_ = acc->AddComponent<Account_MD>();
    account_->sel_game_mode = mode;
    // The account object is made in the scene that LoadScene replaces. Marked this way it lives
    // through the load, so the battle finds the chosen mode and account_ stays usable in the test.
    s.DontDestroyOnLoad(acc);
    FillDeck(Account_MD::Player_inf, {10, 11, 12, 14, 10});
    FillDeck(Account_MD::Player_inf_other, {10, 10, 10, 10, 10});
    s.RegisterScene(INGAME_SCENE_NAME, [](QV_Scene& sc) { Build_InGameScene(sc); });
    s.RegisterScene("Lobby", [](QV_Scene& sc) { sc.CreateObject("Lobby"); });
    s.LoadScene(INGAME_SCENE_NAME);
    loop_->Step(FRAME);
    loop_->Step(FRAME);
    stage_ = MD_InGameStage::g;
    ASSERT_NE(stage_, nullptr);
    result_ = stage_->panel_PlayResult.Get();
    ASSERT_NE(result_, nullptr);
  }
  // Rounds to the nearest frame, so a quotient that floating point leaves just under a whole
  // number loses no frame: 0.3 s gives 15 + 0.5, cut to 15. The seconds are unscaled frame time;
  // at time scale 0 the frames still pass while the battle stands.
  void Run(double seconds) { loop_->StepFrames(static_cast<int>(seconds / FRAME + 0.5), FRAME); }
  QV_GameObject* Obj(const std::string& path) const {
    QV_GameObject* root = loop_->Scene().Find("InGame");
    QV_Transform* tr = root ? QV_Engine::FindChild_All(root->GetTransform(), path) : nullptr;
    return tr ? tr->GetGameObject() : nullptr;
  }
  // Uses EXPECT because gtest's ASSERT needs a void function. A missing button fails the test
  // here, so a caller that expects false is testing a button that exists and refuses the tap.
  bool Click(const std::string& path) {
    QV_GameObject* o = Obj(path);
    auto* b = o ? o->GetComponent<QV_Widget_Button>() : nullptr;
    EXPECT_NE(b, nullptr) << path;
    return b && b->Click();
  }
  PlayerStage* Player(bool other) const { return stage_->GetPlayer_ByIdx(other ? 1 : 0); }
  // The battle ends with these lives and the panel opens after the result delay.
  void EndWith(int mine, int theirs) {
    // The lives are written straight into the players, and OnKO_Player ends the battle without
    // waiting for enemies. The extra 0.1 s is five frames past the delay.
    Player(false)->life_cur = mine;
    Player(true)->life_cur = theirs;
    MD_InGameStage::OnKO_Player();
    Run(stage_->time_ShowResult + 0.1);
    ASSERT_TRUE(result_->GetGameObject()->IsActiveInHierarchy());
  }
  static bool Shown(const QV_Handle<QV_GameObject>& h) { return h && h->IsActiveInHierarchy(); }

  std::string data_dir_;
  QV_FakeClock clock_;
  std::unique_ptr<QV_MainLoop> loop_;
  Account_MD* account_ = nullptr;
  MD_InGameStage* stage_ = nullptr;
  Panel_PlayResult* result_ = nullptr;
};

// ---- banner and confirmation

TEST_F(InGamePanels, TheSingleModeBannerCyclesItsDots) {
  Load(_GAME_MODE::Single);
  QV_GameObject* b = stage_->panel_InGameSinglePlay.Get();
  ASSERT_TRUE(b->IsActiveSelf());
  auto* banner = b->GetComponent<Panel_InGameSinglePlay>();
  ASSERT_EQ(banner->max_comma, 3);
  // Started on the first frame; each step 0.3 s later.
  const char* const texts[] = {"SinglePlay", "SinglePlay.", "SinglePlay..", "SinglePlay...", "SinglePlay",
                               "SinglePlay."};
  // Moves the sampling off the moment of change: the checks fall at about 0.1, 0.4, 0.7 s and on,
  // between the steps, so a frame of difference does not show the wrong text. Six samples cover
  // the wrap from three dots to none and the start of a second round.
  Run(0.1);
  for (const char* t : texts) {
    EXPECT_EQ(banner->lb_msg->text, t);
    Run(banner->timer);
  }
  EXPECT_EQ(banner->lb_msg->GetGameObject()->GetComponent<QV_Widget_Localize>()->key, "SinglePlay...");
  // A count the scene set below zero shows no dots rather than a text of negative length.
  banner->cur_comma = -2;
  banner->Repeat();
  EXPECT_EQ(banner->lb_msg->text, "SinglePlay");

  Load(_GAME_MODE::VS);
  EXPECT_FALSE(stage_->panel_InGameSinglePlay->IsActiveSelf());
}

TEST_F(InGamePanels, TheBackToLobbyQuestionFreezesTheBattleAndCancelRunsItOn) {
  Load(_GAME_MODE::VS);
  Run(3);
  // The local player summons nothing by itself in this test, so no orb thins this ground and its
  // count reflects regeneration.
  Area_StageGround* g = stage_->stageGround_Player.Get();
  const int before = g->GetInstEnemyCount();
  const int summons = Player(true)->cur_sommon_beads_count;
  ASSERT_TRUE(Click("Panel_Ingame/BT_Lobby"));
  EXPECT_EQ(loop_->TimeScale(), 0);
  EXPECT_TRUE(Obj("Panel_Ingame/Panel_BackLobby")->IsActiveSelf());
  Run(10);
  EXPECT_EQ(g->GetInstEnemyCount(), before) << "regeneration stands still while the question is asked";
  EXPECT_EQ(Player(true)->cur_sommon_beads_count, summons) << "so does the automatic player";

  ASSERT_TRUE(Click("Panel_Ingame/Panel_BackLobby/BT_Cancel"));
  EXPECT_EQ(loop_->TimeScale(), 1);
  EXPECT_FALSE(Obj("Panel_Ingame/Panel_BackLobby")->IsActiveSelf());
  Run(3);
  EXPECT_GT(g->GetInstEnemyCount(), before);
  EXPECT_GT(Player(true)->cur_sommon_beads_count, summons);

  ASSERT_TRUE(Click("Panel_Ingame/BT_Lobby"));
  ASSERT_TRUE(Click("Panel_Ingame/Panel_BackLobby/BT_OK"));
  // The lobby becomes active on the next frame. The time scale must be back at 1, or the lobby
  // would come up frozen.
  loop_->Step(FRAME);
  EXPECT_EQ(loop_->Scene().ActiveSceneName(), "Lobby");
  EXPECT_EQ(loop_->TimeScale(), 1);
}

// ---- result panel

TEST_F(InGamePanels, TheResultPanelOpensAfterTheDelayWithTheMarksOfTheLives) {
  struct Case {
    _GAME_MODE mode;
    int mine, theirs;
    bool self_win, other_win;
    const char* text;
  };
  const Case cases[] = {
      {_GAME_MODE::VS, 3, 1, true, false, "VS Mode"},
      {_GAME_MODE::Coper, 1, 3, false, true, "VS Mode"},
      {_GAME_MODE::VS, 2, 2, false, false, "VS Mode"},  // a draw shows a loss on both parts
      {_GAME_MODE::Single, 0, 0, false, false, "Stage 1"},
      {_GAME_MODE::Single, 2, 0, true, false, "Stage 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " " + std::to_string(c.mine) + ":" +
                 std::to_string(c.theirs));
    Load(c.mode);
    // The battle ends with other lives than the case wants, and the final ones are written during
    // the delay. That shows the panel reads the lives when it opens, not when the battle ends.
    Player(false)->life_cur = 1;
    MD_InGameStage::OnKO_Player();
    Run(stage_->time_ShowResult - 0.1);
    EXPECT_FALSE(result_->GetGameObject()->IsActiveSelf()) << "not before the result delay";
    Player(false)->life_cur = c.mine;
    Player(true)->life_cur = c.theirs;
    Run(0.2);
    ASSERT_TRUE(result_->GetGameObject()->IsActiveInHierarchy());
    const bool versus = c.mode != _GAME_MODE::Single;
    EXPECT_EQ(Shown(result_->go_Page_1), versus);
    EXPECT_EQ(Shown(result_->go_Page_1_Single), !versus);
    EXPECT_FALSE(Shown(result_->go_Page_2));
    const auto& self = versus ? result_->player_part_1_page_1 : result_->player_part_1_page_1_Single;
    EXPECT_EQ(self.ShowsWin(), c.self_win);
    EXPECT_NE(self.obj_lose->IsActiveSelf(), c.self_win);
    EXPECT_EQ(self.spr_bg->spriteName, c.self_win ? "result_popup_01_win" : "result_popup_01_lose");
    EXPECT_EQ(result_->player_part_1_page_2.ShowsWin(), c.self_win);
    if (versus) {
      EXPECT_EQ(result_->player_part_2_page_1.ShowsWin(), c.other_win);
    }
    for (const auto& lb : result_->lt_lb_StageWaveNum) EXPECT_EQ(lb->text, c.text);
  }
}

TEST_F(InGamePanels, ARetryDropsThePendingOrShownResult) {
  Load(_GAME_MODE::VS);
  MD_InGameStage::OnKO_Player();
  Run(stage_->time_ShowResult / 2);
  ASSERT_TRUE(Click("MD_InGameStage/BT_Retry"));
  // Together with the half before the retry this passes 1.5 delays since the battle ended, so an
  // opening still pending from it would have come by now.
  Run(stage_->time_ShowResult);
  EXPECT_FALSE(result_->GetGameObject()->IsActiveSelf()) << "the ended battle's result over the new one";
  EXPECT_TRUE(MD_InGameStage::IsPlay());

  EndWith(3, 1);
  // Turning to page 2 schedules StartAniNum, which waits a second. The retry must drop that call
  // as well as hide the panel, or the count-up would run on into the new battle.
  result_->OnClick_Check();
  ASSERT_TRUE(Click("MD_InGameStage/BT_Retry"));
  EXPECT_FALSE(result_->GetGameObject()->IsActiveSelf());
  EXPECT_FALSE(result_->IsInvoking("StartAniNum"));
}

TEST_F(InGamePanels, PageTwoCountsTheNumbersUpOneAfterAnotherWithTheButtonOff) {
  // The count-up's calls run on game time and the tween on real time: at a fast time scale each
  // number still ends on its end value before the next starts.
  for (const double scale : {1.0, 3.0}) {
    SCOPED_TRACE("time scale " + std::to_string(scale));
    Load(_GAME_MODE::Single);
    account_->ingame_result_class_point = 40;
    result_->lt_NUM_ANI_INF = {{"orb", 0, 100, "UpdateNum_Label_orb_point", 0.5f},
                               {"class_point", 5, 0, "UpdateNum_Label_level_add_point", 0.5f}};
    EndWith(0, 0);
    loop_->SetTimeScale(scale);
    ASSERT_TRUE(Click("Panel_PlayResult/BT_Check"));
    EXPECT_TRUE(Shown(result_->go_Page_2));
    EXPECT_FALSE(Shown(result_->go_Page_1_Single));
    EXPECT_FALSE(result_->coll_bt->IsEnabled());

    // Frame by frame: what each label shows, and whether the button answers a tap.
    std::vector<std::string> orb, level;
    // Covers 2.5 s of game time: 125 frames at scale 1 and 41 at scale 3. The one second wait and
    // two numbers of 0.5 s need about 2 s, which leaves room to see the button come back.
    for (int f = 0; f < static_cast<int>(2.5 / scale / FRAME); ++f) {
      loop_->Step(FRAME);
      const std::string& o = result_->Label_orb_point->text;
      const std::string& l = result_->Label_level_add_point->text;
      if (!o.empty() && (orb.empty() || orb.back() != o)) orb.push_back(o);
      if (!l.empty() && (level.empty() || level.back() != l)) level.push_back(l);
      const double t = (f + 1) * FRAME * scale;  // game time since page 2 opened
      // The checks stop 0.1 s before the expected end of the count at about 2 s, so a frame of
      // difference in the timers does not matter.
      if (t < 1.9) {
        EXPECT_FALSE(Click("Panel_PlayResult/BT_Check")) << "tap at " << t << " s while the numbers count";
      }
      if (t < 0.9) {
        EXPECT_TRUE(orb.empty()) << "the count-up waits a second";
      }
    }
    ASSERT_FALSE(orb.empty());
    ASSERT_FALSE(level.empty());
    EXPECT_EQ(orb.front(), "0orb");
    EXPECT_EQ(orb.back(), "100orb") << "the first number lands on its end as the second starts";
    // The 0.5 s of one number is 25 frames at scale 1 but about 8 at scale 3, hence the two lower
    // bounds.
    EXPECT_GE(orb.size(), scale > 1 ? 3u : 10u) << "it counts through the values";
    // std::stoi reads the leading digits and stops at "orb". The strict rise means the count
    // neither repeats a value nor steps back.
    for (size_t i = 1; i < orb.size(); ++i) EXPECT_LT(std::stoi(orb[i - 1]), std::stoi(orb[i]));
    // The account's class points replace the list's end.
    EXPECT_EQ(level.front(), "-5");
    if (scale == 1) {
      EXPECT_EQ(level.back(), "-40");
    }
    EXPECT_EQ(loop_->Scene().ActiveSceneName(), INGAME_SCENE_NAME);
    EXPECT_TRUE(result_->coll_bt->IsEnabled());
    EXPECT_TRUE(Shown(result_->go_Page_2));
    ASSERT_TRUE(Click("Panel_PlayResult/BT_Check"));
    loop_->Step(FRAME);
    EXPECT_EQ(loop_->Scene().ActiveSceneName(), "Lobby");
  }
}

TEST_F(InGamePanels, WithoutNumbersTheButtonReturnsAfterTheWaitAndAZeroTimeDoesNotStick) {
  struct Case {
    const char* name;
    float time;
    double on_after;  // seconds after page 2 opens
  };
  // With an empty list the button waits just the opening second; two numbers of zero time add a
  // further 0.1 s to it.
  const Case cases[] = {{"empty list", 0.5f, 1.0}, {"zero time, two numbers", 0.0f, 1.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(_GAME_MODE::VS);
    result_->time_ani_num_add = c.time;
    if (c.time == 0)
      result_->lt_NUM_ANI_INF = {{"a", 0, 7, "UpdateNum_Label_orb_add_point", 0}, {"b", 1, 9, "UpdateNum_Label_expectedTqp", 0}};
    else
      result_->lt_NUM_ANI_INF.clear();
    EndWith(3, 1);
    result_->OnClick_Check();
    Run(0.9);
    EXPECT_FALSE(result_->coll_bt->IsEnabled());
    Run(c.on_after - 0.9 + 0.1);
    EXPECT_TRUE(result_->coll_bt->IsEnabled());
    if (c.time == 0) {
      EXPECT_EQ(result_->Label_orb_add_point->text, "+7");
      EXPECT_EQ(result_->Label_expectedTqp->text, "0.000009%");
    }
  }
}

TEST_F(InGamePanels, TheValueDisplaysByName) {
  Load(_GAME_MODE::VS);
  struct Case {
    const char* method;
    // Points at a label member of the panel, so one loop can call each display by name and look at
    // the label it should have written.
    QV_Handle<QV_Widget_Label> Panel_PlayResult::*label;
    const char* text;
  };
  using P = Panel_PlayResult;
  const Case cases[] = {
      {"UpdateNum_Label_level_add_point", &P::Label_level_add_point, "-12"},
      {"UpdateNum_Label_orb_point", &P::Label_orb_point, "12orb"},
      {"UpdateNum_Label_orb_add_point", &P::Label_orb_add_point, "+12"},
      {"UpdateNum_Label_get_weight_value", &P::Label_get_weight_value, "+12"},
      {"UpdateNum_Label_total_weight_value", &P::Label_total_weight_value, "+12"},
      {"UpdateNum_Label_my_weighted_ratio", &P::Label_my_weighted_ratio, "0.000000012%"},
      {"UpdateNum_Label_expectedTqp", &P::Label_expectedTqp, "0.0000012%"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(result_->InvokeByName(c.method, {int32_t{12}})) << c.method;
    // The two percentage displays set the integer's digits behind fixed zeros: 12 gives 0.0000012%
    // here, where 9 gave 0.000009% in the test before.
    EXPECT_EQ((result_->*c.label)->text, c.text) << c.method;
  }
  // The check button does nothing while no page shows.
  result_->OnClick_Check();
  loop_->Step(FRAME);
  EXPECT_EQ(loop_->Scene().ActiveSceneName(), INGAME_SCENE_NAME);
}

}  // namespace

namespace {

// ---- the whole battle, and the road into it

TEST_F(InGamePanels, TheAutomaticPlayerPlaysTheBattleToItsEndAndASeedRepeatsIt) {
  constexpr double STEP = 0.05;
  constexpr int LIMIT = static_cast<int>(3600 / STEP);  // an hour of game time
  // One orb at most: a board of merged orbs holds out against every wave.
  const InGame_AutoPlay::Settings weak{1, 2, 1};
  std::vector<std::vector<std::string>> lines;
  std::vector<std::vector<int>> frames;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    clock_.Set_Ticks(QV_Clock::UNIX_EPOCH_TICKS + 1'767'225'600LL * QV_Clock::TICKS_PER_SEC);
    Load(_GAME_MODE::Single);
    InGame_AutoPlay play(weak);
    PlayerStage* p = Player(false);
    WaveInfo* wave = stage_->waveInfo.Get();
    int summons = 0;
    for (int f = 0; f < LIMIT && !play.Done(); ++f) {
      // The player acts on the state the last frame left, then the labels are compared, then the
      // frame moves on. If this call finishes the run, the break skips the label checks, and the
      // step after the loop brings up the lobby.
      play.Frame();
      if (play.Done()) break;
      // What the battle's labels show follows the stage, frame by frame.
      size_t icons = 0;
      for (size_t i = 0; i < p->tr_LifeGroup->ChildCount(); ++i)
        icons += p->tr_LifeGroup->GetChild(i)->GetGameObject()->IsActiveSelf() ? 1 : 0;
      ASSERT_EQ(icons, static_cast<size_t>(std::max(0, p->life_cur))) << "frame " << f;
      ASSERT_EQ(p->lb_PlayerCost->text, std::to_string(p->Cur_NeedCost())) << "frame " << f;
      ASSERT_EQ(p->lb_TotalHave_Cost->text, std::to_string(p->cost_cur)) << "frame " << f;
      // cur_Level counts from 0 and the label from 1, so level 0 reads "WAVE 1". While no wave
      // plays the text is not compared.
      if (wave->label_WaveMum && wave->play) {
        ASSERT_EQ(wave->label_WaveMum->text, "WAVE " + std::to_string(wave->cur_Level + 1)) << "frame " << f;
      }
      summons = std::max(summons, p->cur_sommon_beads_count);
      loop_->Step(STEP);
    }
    std::string all;
    for (const std::string& l : play.Lines()) all += l + "\n";
    ASSERT_TRUE(play.Done()) << all;
    loop_->Step(STEP);
    EXPECT_EQ(loop_->Scene().ActiveSceneName(), "Lobby");
    EXPECT_GT(summons, 0) << "the automatic player summoned";
    ASSERT_GE(play.Lines().size(), 5u) << all;
    EXPECT_EQ(play.Lines()[0], "wave 1");
    EXPECT_EQ(play.Lines()[1], "lives 3");
    // Lives only fall, one at a time, to 0; then the result.
    std::vector<std::string> lives;
    for (const std::string& l : play.Lines())
      if (l.rfind("lives ", 0) == 0) lives.push_back(l);
    EXPECT_EQ(lives, (std::vector<std::string>{"lives 3", "lives 2", "lives 1", "lives 0"})) << all;
    const std::string& last = play.Lines().back();
    EXPECT_EQ(last.rfind("result: lose, Stage ", 0), 0u) << all;
    // The stage text names the wave reached, the last wave line.
    std::string last_wave;
    for (const std::string& l : play.Lines())
      if (l.rfind("wave ", 0) == 0) last_wave = l.substr(5);
    EXPECT_EQ(last, "result: lose, Stage " + last_wave);
    lines.push_back(play.Lines());
    frames.push_back(play.Frames());
  }
  // Reached when both runs passed their ASSERT checks, since a failed one leaves the test body; so
  // both entries exist.
  EXPECT_EQ(lines[0], lines[1]);
  EXPECT_EQ(frames[0], frames[1]);
}

TEST_F(InGamePanels, TheLobbysSingleModePopupLoadsTheScene) {
  loop_ = std::make_unique<QV_MainLoop>();
  QV_Scene& s = loop_->Scene();
  bool built = false;
  s.RegisterScene("Lobby", [](QV_Scene& sc) { Build_LobbyScene(sc); });
  s.RegisterScene(INGAME_SCENE_NAME, [&built](QV_Scene& sc) { built = Build_InGameScene(sc) != nullptr; });
  s.LoadScene("Lobby");
  loop_->StepFrames(3, FRAME);
  // Looks under "UI Root", not under "InGame" as Obj does. A failed ASSERT in here leaves the
  // lambda, not the test. Three frames follow each tap, so that a popup or scene load can take
  // effect before the next one.
  auto click = [&](const std::string& path) {
    QV_GameObject* root = s.Find("UI Root");
    QV_Transform* tr = root ? QV_Engine::FindChild_All(root->GetTransform(), path) : nullptr;
    auto* b = tr ? tr->GetGameObject()->GetComponent<QV_Widget_Button>() : nullptr;
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->Click()) << path;
    loop_->StepFrames(3, FRAME);
  };
  click("Panel_Lobby/BT_Single_Mode");
  click("Panel_PopupMatch_SingleMode/BT_LoadScene_Game");
  EXPECT_EQ(s.ActiveSceneName(), INGAME_SCENE_NAME);
  EXPECT_TRUE(built);
  EXPECT_TRUE(MD_InGameStage::IsPlay());
}

}  // namespace

namespace {

TEST_F(InGamePanels, TheSampleDeckFillsOnlyAnEmptyInventory) {
  _PLAYER_INF inf;
  InGame_AutoPlay::Give_Deck(inf, {10, 11, 12});
  const _PLAYER_BEADS_DECK* deck = inf.Get_PLAYER_BEADS_DECK_Select();
  std::vector<int> rows;
  // Reads the deck back slot by slot, passing over ids of 0 or less and ids without an owned orb,
  // so the list holds the table rows in slot order.
  for (int32_t id : deck->beadsHaveID_arr)
    if (_BEADS_HAVE_INF* h = id > 0 ? inf.Get_BEADS_HAVE_INF(id) : nullptr) rows.push_back(h->CSV_BEAD_ID);
  EXPECT_EQ(rows, (std::vector<int>{10, 11, 12}));
  ASSERT_NE(inf.GetCSVBeadsRandom(-1), nullptr) << "the automatic player can summon from it";

  FillDeck(inf, {14});
  InGame_AutoPlay::Give_Deck(inf, {10, 11, 12});
  EXPECT_EQ(inf.Get_List_BEADS_HAVE_INF().size(), 1u) << "an owned deck stays as it is";
}

}  // namespace
