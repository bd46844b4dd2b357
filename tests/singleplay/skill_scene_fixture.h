#pragma once
// The older battle scene for the skill tests, headless on a simulated frame clock: the sample
// tables, a single-mode account with a two-orb deck on each side, the scene loaded and playing.
// Orbs and enemies are placed by hand, so only what a test does reaches the skills.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/MD_CSV.h"
#include "data/client/Account_MD.h"
#include "data/client/MD_TemplateInit.h"
#include "engine/QV_Clock.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Random.h"
#include "engine/QV_Resources.h"
#include "singleplay/SkillBase.h"
#include "singleplay/singleplay.h"

namespace sp_test {

inline constexpr double FRAME = 0.02;

inline void FillDeck(_PLAYER_INF& inf, const std::vector<int>& rows) {
  inf = _PLAYER_INF();
  for (size_t i = 0; i < rows.size(); ++i) {
    _BEADS_HAVE_INF h;
    h.InstID = static_cast<int32_t>(i + 1);
    h.CSV_BEAD_ID = rows[i];
    inf.Add_BEADS_HAVE_INF(h);
    inf.Eq_BeadsDeck(0, h.InstID, static_cast<int32_t>(i), false);
  }
}

class SkillSceneFixture : public ::testing::Test {
 public:
  // Call from SetUp through ASSERT_NO_FATAL_FAILURE. `skill_rows`, a skill page text, is added to
  // the sample skill page before the scene loads.
  void StartScene(uint32_t seed, const char* skill_rows = nullptr) {
    data_dir_ = (std::filesystem::temp_directory_path() / ("qv_skill_scene_" + std::to_string(::getpid()))).string();
    QV_DataFolder::SetPath(data_dir_);
    QV_Clock::Set(&clock_);
    QV_Random::InitState(seed);
    MD_CSV::Clear();
    MD_CSV::HttpGet = [](const std::string& url) { return QV_Resources::LoadText(url); };
    MD_TemplateInit init;
    Fill_TableLoader(init, "GameTables/");
    ASSERT_TRUE(init.Load_CSV());
    if (skill_rows) {
      ASSERT_TRUE(MD_CSV::Load_Text_Page(MD_CSV::CSV_BEADS_SKILL_PAGE, skill_rows));
    }

    loop_ = std::make_unique<QV_MainLoop>();
    QV_Scene& s = loop_->Scene();
    QV_GameObject* acc = s.CreateObject("Account_MD");
    acc->AddComponent<Account_MD>()->sel_game_mode = _GAME_MODE::Single;
    s.DontDestroyOnLoad(acc);
    FillDeck(Account_MD::Player_inf, {10, 11});
    FillDeck(Account_MD::Player_inf_other, {10, 11});
    s.RegisterScene(INGAME_SCENE_NAME, [](QV_Scene& sc) { Build_InGameScene(sc); });
    s.LoadScene(INGAME_SCENE_NAME);
    loop_->Step(FRAME);
    loop_->Step(FRAME);
    stage_ = MD_InGameStage::g;
    ASSERT_NE(stage_, nullptr);
    ASSERT_TRUE(MD_InGameStage::IsPlay());
  }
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

  void Run(double seconds) { loop_->StepFrames(static_cast<int>(seconds / FRAME + 0.5), FRAME); }
  QV_Scene& Scene() { return loop_->Scene(); }
  Area_StageGround* Ground() const { return stage_->stageGround_Player.Get(); }
  PlayerStage* Player() const { return Ground()->player.Get(); }

  // An orb of table row `row` on slot `idx` of the own board.
  Unit_Guard* PlaceOrb(int idx, int row = 10) {
    _BEADS_HAVE_INF h;
    h.CSV_BEAD_ID = row;
    h.Inst_CSV_BEADS_OBJ(nullptr, 50);
    return Player()->slotSet->Add_Guard(Ground(), idx, nullptr, Player(), h);
  }
  // An enemy of the first template on the own ground.
  Unit_Enemy* NewEnemy() {
    Unit_Enemy* tmpl = Global_MD::g->lt_prf_Unit_Enemy.front().Get();
    return Global_MD::Regen_enemy(tmpl, Ground());
  }
  // The one skill filed under `cls` on the orb, or none.
  template <class T = SkillBeadsBase>
  static T* SkillOn(Unit_Guard* orb, const std::string& cls) {
    QV_TagSet* hs = orb->playerTag->Find_Name(cls);
    if (!hs || hs->Count() != 1) return nullptr;
    auto* call = dynamic_cast<QV_TagBaseObj_mono_call*>(hs->ToList().front());
    return call ? dynamic_cast<T*>(call->mono) : nullptr;
  }

  std::string data_dir_;
  QV_FakeClock clock_;
  std::unique_ptr<QV_MainLoop> loop_;
  MD_InGameStage* stage_ = nullptr;
};

}  // namespace sp_test
