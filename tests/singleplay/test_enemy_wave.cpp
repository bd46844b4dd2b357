// The older battle's enemies, waves and boss introductions headless on a simulated frame clock
// (fixed frame times, a fixed seed): the wave cycle on the sample tables' times, walking at the
// table speed (a reused enemy at its new one), the goal's life and reward, the damage pipeline,
// the boss introduction and its stop on an end or a new start, the barricade, and a seeded run
// repeating its event log.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/MD_CSV.h"
#include "data/client/Account_MD.h"
#include "data/client/MD_TemplateInit.h"
#include "engine/QV_Clock.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Resources.h"
#include "singleplay/Ani_BossIntro.h"
#include "singleplay/BulletObj.h"
#include "singleplay/Unit_Barricade.h"
#include "singleplay/singleplay.h"
#include "view/QVPool.h"

namespace {

constexpr double FRAME = 0.02;

// A skill that answers the damage events with fixed values.
class DamageAnswer : public QV_TagBaseObj {
 public:
  int one_kill = 0, dmg_add = 0, new_atk = -1;
  float fix_per = 0;
  DamageAnswer() {
    AddTag(QV_EvtNum(_ENEMY_EVENT::ENEMY_DAMAGE));
    AddTag(QV_EvtNum(_ENEMY_EVENT::ENEMY_DAMAGE_FIX));
    AddTag(QV_EvtNum(_BEADS_EVENT::BEADS_ATK_DAMAGE));
  }
  std::string GetName() override { return "DamageAnswer"; }
  QV_TagArgVal OnFunc(int32_t evt, const std::string&, QV_TagArgs* args) override {
    if (evt == QV_EvtNum(_ENEMY_EVENT::ENEMY_DAMAGE) && one_kill) SetArg(args, "ONE_KILL", int32_t{1});
    if (evt == QV_EvtNum(_ENEMY_EVENT::ENEMY_DAMAGE_FIX)) {
      SetArg(args, "DAMAGE_ADD", int32_t{dmg_add});
      SetArg(args, "DAMAGE_FIX_PER", fix_per);
    }
    if (evt == QV_EvtNum(_BEADS_EVENT::BEADS_ATK_DAMAGE) && new_atk >= 0) SetArg(args, "ATK_NEW_VALUE", int32_t{new_atk});
    return {};
  }
};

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

class EnemyWave : public ::testing::Test {
 protected:
  void SetUp() override {
    data_dir_ = (std::filesystem::temp_directory_path() / ("qv_enemywave_" + std::to_string(::getpid()))).string();
    QV_DataFolder::SetPath(data_dir_);
    clock_.Set_Ticks(QV_Clock::UNIX_EPOCH_TICKS + 1'767'225'600LL * QV_Clock::TICKS_PER_SEC);
    QV_Clock::Set(&clock_);
    MD_CSV::Clear();
    MD_CSV::HttpGet = [](const std::string& url) { return QV_Resources::LoadText(url); };
    MD_TemplateInit init;
    Fill_TableLoader(init, "GameTables/");
    ASSERT_TRUE(init.Load_CSV());
  }
  void TearDown() override {
    loop_.reset();
    answers_.clear();
    Account_MD::Player_inf = _PLAYER_INF();
    Account_MD::Player_inf_other = _PLAYER_INF();
    MD_CSV::Clear();
    MD_CSV::HttpGet = nullptr;
    QV_Clock::Set(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(data_dir_, ec);
  }

  void Load(_GAME_MODE mode) {
    loop_.reset();
    loop_ = std::make_unique<QV_MainLoop>();
    QV_Scene& s = loop_->Scene();
    QV_GameObject* acc = s.CreateObject("Account_MD");
    acc->AddComponent<Account_MD>()->sel_game_mode = mode;
    s.DontDestroyOnLoad(acc);
    FillDeck(Account_MD::Player_inf, {10, 11});
    FillDeck(Account_MD::Player_inf_other, {10, 10, 11});
    s.RegisterScene(INGAME_SCENE_NAME, [](QV_Scene& sc) { Build_InGameScene(sc); });
    s.LoadScene(INGAME_SCENE_NAME);
    loop_->Step(FRAME);
    loop_->Step(FRAME);
    stage_ = MD_InGameStage::g;
    ASSERT_NE(stage_, nullptr);
    wave_ = stage_->waveInfo.Get();
    ASSERT_NE(wave_, nullptr);
  }
  void Run(double seconds) { loop_->StepFrames(static_cast<int>(seconds / FRAME + 0.5), FRAME); }
  // Frames until `done` holds (at most `limit` seconds); false when it never did.
  template <class F>
  bool RunUntil(F done, double limit) {
    for (int i = 0; i < static_cast<int>(limit / FRAME); ++i) {
      if (done()) return true;
      loop_->Step(FRAME);
    }
    return done();
  }
  double Now() const { return QV_Time::Time(); }
  std::string Step() const {
    const auto* s = wave_->stepWave->GetCurStep();
    return s ? s->Name : std::string();
  }

  Area_StageGround* Ground(bool other) const {
    return other ? stage_->stageGround_Other.Get() : stage_->stageGround_Player.Get();
  }
  PlayerStage* Player(bool other) const { return Ground(other)->player.Get(); }
  Unit_Enemy* Tmpl(const std::string& name) const { return Global_MD::Find_PrefabEnemy(name); }
  // The stage plays, but the waves, regenerators and orbs stay still: only enemies move.
  void Freeze_Waves() {
    stage_->Stop_Play();
    Ground(false)->InitReady();
    stage_->play = true;
  }
  DamageAnswer* Answer() { return answers_.emplace_back(std::make_unique<DamageAnswer>()).get(); }

  std::string data_dir_;
  QV_FakeClock clock_;
  std::unique_ptr<QV_MainLoop> loop_;
  std::vector<std::unique_ptr<DamageAnswer>> answers_;
  MD_InGameStage* stage_ = nullptr;
  WaveInfo* wave_ = nullptr;
};

// ---- the wave cycle on the sample tables

TEST_F(EnemyWave, WaveCycleFollowsTheTables) {
  Load(_GAME_MODE::Single);
  // Enemies stand still (a fix of -1), so every regenerated one is still there at the wave's
  // end; the test kills each boss as soon as it walks, as the orbs would.
  Ground(false)->ValueFloat_Set("MOVE_SPEED_FIX", -1);
  ASSERT_FLOAT_EQ(wave_->time_Limit, MD_CSV::CSV_CONFIG_PAGE.BossEnterTime);
  const double banner = wave_->wait_wave_start, limit = wave_->time_Limit, end = wave_->wait_wave_end;
  const double intro = 0.5 + 0.5 + 1 + 0.5;

  struct Wave {
    int level;
    double start;                      // seconds after the battle started
    std::map<std::string, int> kinds;  // enemies regenerated by name
    int boss_hp;                       // table health raised by the level, plus the health taken
  };
  // Slimes every 2 s without limit (the one due as the time runs out comes too late), bats every
  // 5 s at most 4, ogres every 10 s at most 2; health +1.5 % per level, truncated.
  const double period = banner + limit + intro + end;
  const Wave waves[] = {
      {0, 0, {{"Slime", 19}, {"Bat", 4}, {"Ogre", 2}}, 14000 + 19 * 60 + 4 * 40 + 2 * 300},
      {1, period, {{"Slime", 19}, {"Bat", 4}, {"Ogre", 2}}, 14210 + 19 * 60 + 4 * 40 + 2 * 304},
      {2, 2 * period, {{"Slime", 19}, {"Bat", 4}, {"Ogre", 2}}, 14420 + 19 * 61 + 4 * 41 + 2 * 309},
  };
  const double t0 = Now() - FRAME;  // the battle started on the first frame
  for (const Wave& w : waves) {
    SCOPED_TRACE("wave " + std::to_string(w.level + 1));
    ASSERT_TRUE(RunUntil([&] { return Step() == "START_WAVE_STP"; }, 200));
    EXPECT_NEAR(Now() - t0, w.start, 0.1 * (w.level + 1));
    EXPECT_EQ(wave_->cur_Level, w.level);
    EXPECT_EQ(wave_->label_WaveMum->text, "WAVE " + std::to_string(w.level + 1));
    EXPECT_TRUE(wave_->go_UI_StartWave->IsActiveSelf());

    // The enemies as they stand when the time runs out, by kind; the time label counts down.
    std::map<std::string, int> kinds;
    bool label_seen = false;
    ASSERT_TRUE(RunUntil(
        [&] {
          if (Step() == "STEP_Update_Check_Wave") {
            kinds.clear();
            for (Unit_Enemy* e : Ground(false)->GetEnemyLiveAll()) ++kinds[e->csv.Name];
            if (wave_->lb_LimitTime->text == "00:15") label_seen = true;
          }
          return Step() == "Wait_BOSS_Intro";
        },
        banner + limit + 1));
    EXPECT_FALSE(wave_->go_UI_StartWave->IsActiveSelf());
    EXPECT_EQ(kinds, w.kinds);
    EXPECT_TRUE(label_seen);
    EXPECT_FALSE(MD_InGameStage::IsPlay()) << "the stage waits for the introduction";

    ASSERT_TRUE(RunUntil([&] { return Step() == "STEP_Update_Check_Boss_KO"; }, intro + 0.5));
    EXPECT_TRUE(MD_InGameStage::IsPlay());
    ASSERT_EQ(Ground(false)->GetInstEnemyCount(), 1);
    Unit_Enemy* boss = Ground(false)->GetEnemyLiveAll()[0];
    EXPECT_EQ(boss->csv.Name, "Dragon Lord");
    EXPECT_EQ(boss->csv_inst.HP, w.boss_hp);
    boss->DestroyEnemy(false);
    loop_->Step(FRAME);
    EXPECT_EQ(Step(), "END_WAVE_STP");
    EXPECT_TRUE(wave_->go_UI_EndWave->IsActiveSelf());
  }
  EXPECT_EQ(Player(false)->life_cur, Player(false)->Life) << "nothing reached the goal";
}

TEST(WaveRules, RegeneratorsOnOneGroundKeepTheirOwnTimesAndCounts) {
  // Two kinds: every 2 s without limit and every 3 s at most two, in the first 9.5 s of a wave;
  // the next wave counts again from 0.
  QV_FakeClock clock;
  QV_Clock::Set(&clock);
  {
    QV_MainLoop loop;
    QV_GameObject* root = loop.Scene().CreateObject("root");
    auto* ground = root->AddComponent<Area_StageGround>();
    auto* tmpl = loop.Scene().CreateTemplate("Test/Unit_Enemy")->AddComponent<Unit_Enemy>();
    struct Kind { float regen; int count; std::vector<double> want; };
    const Kind kinds[] = {{2, 0, {2, 4, 6, 8}}, {3, 2, {3, 6}}};
    std::vector<WaveInfo_Unit*> units;
    for (const Kind& k : kinds) {
      auto* w = loop.Scene().CreateObject("WaveInfo_Unit", root)->AddComponent<WaveInfo_Unit>();
      w->stageGround = ground;
      w->csv.REGEN_TIME = k.regen;
      w->csv.REGEN_SPC_COUNT = k.count;
      w->prf_Enemy = tmpl->GetGameObject();
      units.push_back(w);
    }
    for (int wave = 0; wave < 2; ++wave) {
      SCOPED_TRACE("wave " + std::to_string(wave + 1));
      for (WaveInfo_Unit* w : units) w->Start_Regen();
      const double start = loop.Time();
      std::vector<std::vector<double>> got(units.size());
      std::vector<int> seen(units.size(), 0);
      for (int f = 0; f < 475; ++f) {
        loop.Step(FRAME);
        for (size_t i = 0; i < units.size(); ++i)
          for (; seen[i] < units[i]->cur_count; ++seen[i]) got[i].push_back(std::round(loop.Time() - start));
      }
      for (size_t i = 0; i < units.size(); ++i) EXPECT_EQ(got[i], kinds[i].want) << "kind " << i;
      for (WaveInfo_Unit* w : units) w->Stop_Regen();
    }
  }
  QV_Clock::Set(nullptr);
}

TEST_F(EnemyWave, LimitTimeLabelAndTestLimit) {
  Load(_GAME_MODE::Single);
  struct Case { float val; const char* shown; };
  for (const Case& c : {Case{65.7f, "01:05"}, Case{0.4f, "00:00"}, Case{-0.02f, "00:00"}, Case{599.99f, "09:59"}}) {
    wave_->Update_LimitTimeVal(c.val);
    EXPECT_EQ(wave_->lb_LimitTime->text, c.shown) << c.val;
  }
  for (float test : {0.f, 1.f, 7.f}) {
    wave_->test_time_Limit = test;
    wave_->CSV_Load();
    EXPECT_FLOAT_EQ(wave_->time_Limit, test > 1 ? test : MD_CSV::CSV_CONFIG_PAGE.BossEnterTime) << test;
  }
}

// ---- walking

TEST_F(EnemyWave, EnemiesWalkTheirPathAtTheirTableSpeed) {
  Load(_GAME_MODE::Single);
  Freeze_Waves();
  Area_StageGround* gr = Ground(false);
  struct Case { const char* kind; float enemy_fix, ground_fix; double fraction_after_5s; };
  const Case cases[] = {
      {"Unit_Enemy_Normal", 0, 0, 5.0 / 20},      // 20 s for the path
      {"Unit_Enemy_Fast", 0, 0, 5.0 / 12.5},
      {"Unit_Enemy_Normal", 0.25f, 0, 5.0 / 16},  // 80 % of the table time
      {"Unit_Enemy_Normal", 0, -0.5f, 5.0 / 40},  // twice the table time
      {"Unit_Enemy_Normal", -0.5f, -0.5f, 0},     // no speed left: stands
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.enemy_fix) + " " + std::to_string(c.ground_fix));
    gr->ValueFloat_Set("MOVE_SPEED_FIX", c.ground_fix);
    Unit_Enemy* e = Global_MD::Regen_enemy(Tmpl(c.kind), gr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetTransform()->Position(), gr->pathUnit->FirstPos());
    e->ValueFloat_Set("MOVE_SPEED_FIX", c.enemy_fix);
    e->OnUpdate_PropValue();
    Run(5);
    EXPECT_NEAR(e->move_cur, c.fraction_after_5s, 1e-3);
    EXPECT_NEAR(e->time_Cur, 5, 0.03);
    const QV_Vec3 want = gr->GetPathPos(static_cast<float>(e->move_cur));
    EXPECT_LT((e->GetTransform()->Position() - want).Magnitude(), 0.01f);
    e->DestroyEnemy(false);
    gr->Clear_Json();
  }
  // "MOVE_STOP" holds it in place, its time too.
  Unit_Enemy* e = Global_MD::Regen_enemy(Tmpl("Unit_Enemy_Normal"), gr);
  e->ValueInt_Set("MOVE_STOP", 1);
  Run(2);
  EXPECT_EQ(e->move_cur, 0);
  EXPECT_EQ(e->time_Cur, 0);
  e->ValueInt_Set("MOVE_STOP", 0);
  Run(1);
  EXPECT_NEAR(e->move_cur, 1.0 / 20, 1e-3);
}

TEST_F(EnemyWave, AReusedEnemyWalksAtItsNewSpeed) {
  Load(_GAME_MODE::Single);
  Freeze_Waves();
  Area_StageGround* gr = Ground(false);
  Unit_Enemy* e = Global_MD::Regen_enemy(Tmpl("Unit_Enemy_Normal"), gr);
  e->ValueFloat_Set("MOVE_SPEED_FIX", -0.5f);  // a slow of its first life
  e->OnUpdate_PropValue();
  EXPECT_FLOAT_EQ(e->csv_inst.MOVE_SPEED, 40);
  e->DestroyEnemy(false);
  Run(1);  // the vanish tween, then back to the pool
  std::vector<QV_GameObject*> used;
  QVPool::GetInstAll_Use(Tmpl("Unit_Enemy_Normal")->GetGameObject(), used);
  ASSERT_TRUE(used.empty());

  // The pool hands the same object out again (its queue goes round): its slow is gone, and a
  // ground haste counts.
  gr->ValueFloat_Set("MOVE_SPEED_FIX", 0.25f);
  Unit_Enemy* again = nullptr;
  for (int i = 0; i < 30 && again != e; ++i) {
    again = Global_MD::Regen_enemy(Tmpl("Unit_Enemy_Normal"), gr);
    if (again != e) again->Return_Enemy();
  }
  ASSERT_EQ(again, e);
  EXPECT_FLOAT_EQ(again->csv_inst.MOVE_SPEED, 16);
  Run(4);
  EXPECT_NEAR(again->move_cur, 4.0 / 16, 1e-3);
}

// ---- the goal

TEST_F(EnemyWave, TheGoalCostsALifePaysTheRewardAndLivesStayInRange) {
  Load(_GAME_MODE::Single);
  Freeze_Waves();
  Area_StageGround* gr = Ground(false);
  PlayerStage* p = Player(false);
  ASSERT_EQ(p->life_cur, 3);
  const int cost = p->cost_cur;
  Unit_Enemy* e = Global_MD::Regen_enemy(Tmpl("Unit_Enemy_Fast"), gr);
  ASSERT_TRUE(RunUntil([&] { return gr->GetInstEnemyCount() == 0; }, 14));
  EXPECT_NEAR(e->time_Cur, 12.5, 0.05);
  EXPECT_EQ(p->life_cur, 2);
  EXPECT_EQ(p->cost_cur, cost + e->csv_inst.Reward_Cost);
  EXPECT_EQ(gr->lb_EnemyRemainCount->text, "X 0");

  // Two enemies arrive in the same frame on the last life: the battle ends there and the
  // second one takes nothing below zero.
  p->life_cur = 1;
  for (int i = 0; i < 2; ++i) Global_MD::Regen_enemy(Tmpl("Unit_Enemy_Fast"), gr)->move_cur = 0.9999;
  loop_->Step(FRAME);
  EXPECT_EQ(p->life_cur, 0);
  EXPECT_FALSE(MD_InGameStage::IsPlay());
  stage_->play = true;  // even a stage forced on again takes no life below zero
  Global_MD::Regen_enemy(Tmpl("Unit_Enemy_Fast"), gr)->move_cur = 0.9999;
  loop_->Step(FRAME);
  EXPECT_EQ(p->life_cur, 0);
  p->OnDamage(nullptr);  // nor does the stage itself count below zero
  EXPECT_EQ(p->life_cur, 0);

  // A new battle gives the full lives back, never more.
  stage_->OnClick_Retry();
  EXPECT_EQ(p->life_cur, p->Life);
}

// ---- damage

TEST_F(EnemyWave, DamagePipeline) {
  Load(_GAME_MODE::Single);
  stage_->Stop_Play();  // the orb does not fire by itself
  Area_StageGround* gr = Ground(false);
  gr->InitReady();
  _BEADS_HAVE_INF h;
  h.CSV_BEAD_ID = 10;  // critical chance 10, critical damage 50
  h.Inst_CSV_BEADS_OBJ(nullptr, 50);
  Unit_Guard* orb = Player(false)->slotSet->Add_Guard(gr, 0, nullptr, Player(false), h);
  ASSERT_NE(orb, nullptr);
  DamageAnswer* orb_skill = Answer();
  orb->playerTag->Add(orb_skill, nullptr);
  auto* bullet = loop_->Scene().CreateObject("Bullet")->AddComponent<BulletObj>();
  bullet->owner = orb;

  struct Case {
    const char* what;
    bool with_bullet;
    int atk, one_kill, new_atk, orb_add, enemy_add;
    float crit_add;  // onto the row's 10
    int dealt, hp_left;
    bool number;
  };
  const Case cases[] = {
      {"orb, no critical", true, 99, 0, 30, 0, 0, -10, 30, 70, true},
      {"orb, always critical at 50", true, 99, 0, 30, 0, 0, 90, 45, 55, true},
      {"a new attack before the additions", true, 99, 0, 30, 4, 6, -10, 40, 60, true},
      {"one kill answers the attack passed", true, 7, 1, 30, 0, 0, -10, 7, 100, false},
      {"a skill's damage: own answers only, never critical", false, 30, 1, 80, 4, 5, 900, 35, 65, true},
      {"more than the health", true, 99, 0, 150, 0, 0, -10, 150, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Unit_Enemy* e = Global_MD::Regen_enemy(Tmpl("Unit_Enemy_Normal"), gr);
    e->csv.HP = e->csv_inst.HP = 100;
    DamageAnswer* own = Answer();
    own->dmg_add = c.enemy_add;
    e->playerTag->Add(own, nullptr);
    orb_skill->one_kill = c.one_kill;
    orb_skill->new_atk = c.new_atk;
    orb_skill->dmg_add = c.orb_add;
    orb->ValueFloat_Set("ATK_CRITICAL_PER_ADD", c.crit_add);
    std::vector<QV_GameObject*> before;
    QVPool::GetInstAll_Use(Global_MD::g->prf_DamageObj.Get(), before);

    const bool killed = c.one_kill && c.with_bullet;
    EXPECT_EQ(e->OnDamage(c.atk, c.with_bullet ? bullet : nullptr), c.dealt);
    if (!killed) {
      EXPECT_EQ(e->csv_inst.HP, c.hp_left);
    }
    EXPECT_EQ(e->IsLive(), c.hp_left > 0 && !killed);
    std::vector<QV_GameObject*> after;
    QVPool::GetInstAll_Use(Global_MD::g->prf_DamageObj.Get(), after);
    std::vector<std::string> shown;
    for (QV_GameObject* o : after)
      if (std::find(before.begin(), before.end(), o) == before.end())
        shown.push_back(o->GetComponentInChildren<QV_Widget_Label>()->text);
    EXPECT_EQ(shown, c.number ? std::vector<std::string>{std::to_string(c.dealt)} : std::vector<std::string>{});
    if (e->IsLive()) {
      e->DestroyEnemy(false);
      EXPECT_EQ(e->OnDamage(10, bullet), 0) << "a dead enemy takes nothing";
    }
  }
}

TEST_F(EnemyWave, HealthRisesWithTheWaveLevel) {
  Load(_GAME_MODE::Single);
  Freeze_Waves();
  struct Case { float add; int level; int table_hp; int hp; float per; };
  const Case cases[] = {{20, 3, 100, 160, 160}, {10, 2, 100, 120, 120}, {1.5f, 1, 60, 60, 100}, {1.5f, 2, 300, 309, 103}};
  for (const Case& c : cases) {
    MD_CSV::CSV_CONFIG_PAGE.HPAdd_RoundEnd = c.add;
    wave_->cur_Level = c.level;
    Unit_Enemy* e = Global_MD::Regen_enemy(Tmpl("Unit_Enemy_Normal"), Ground(false));
    e->csv.HP = c.table_hp;
    e->Add_HP_Per();
    EXPECT_EQ(e->csv_inst.HP, c.hp) << c.add << " " << c.level;
    EXPECT_FLOAT_EQ(e->GetHP_Per(), c.per);
    e->Update_Inf();
    EXPECT_EQ(e->lb_state->text, std::to_string(c.hp));
  }
}

// ---- the boss introduction

class BossIntro : public EnemyWave {
 protected:
  // A wave of 3 s with no regeneration; three enemies of 40, 10 and 5 health stand on the
  // Player ground and the boss has 500.
  void Start() {
    Load(_GAME_MODE::Single);
    Account_MD::g->use_TEST_deck = true;
    wave_->test_time_Limit = 3;
    wave_->CSV_Load();
    Tmpl("Unit_Enemy_Boss")->csv.HP = 500;
    stage_->Start_Play();
    Ground(false)->ValueFloat_Set("MOVE_SPEED_FIX", -1);
    cost_ = Player(false)->cost_cur;
    for (int hp : {40, 10, 5}) Global_MD::Regen_enemy(Tmpl("Unit_Enemy_Normal"), Ground(false))->csv_inst.HP = hp;
    intro_ = stage_->ani_BossIntro_Player.Get();
    ASSERT_NE(intro_, nullptr);
    ASSERT_TRUE(RunUntil([&] { return Step() == "Wait_BOSS_Intro"; }, 6));
  }
  Unit_Enemy* Boss() const { return intro_->cur_boss_inst.Get(); }

  Ani_BossIntro* intro_ = nullptr;
  int cost_ = 0;
};

TEST_F(BossIntro, TheBossTakesTheHealthLeftAndStartsWalking) {
  Start();
  EXPECT_TRUE(intro_->GetGameObject()->IsActiveSelf());
  EXPECT_EQ(Ground(false)->GetInstEnemyCount(), 0) << "the enemies left were removed at once";
  EXPECT_EQ(Player(false)->cost_cur, cost_ + 3 * 10) << "and paid their rewards";
  EXPECT_FALSE(stage_->ani_BossIntro_Other->GetGameObject()->IsActiveSelf()) << "single mode: no other ground";

  Run(0.6);  // the boss is made, hidden, with its counter at its own health
  ASSERT_NE(Boss(), nullptr);
  EXPECT_FALSE(Boss()->GetGameObject()->IsActiveSelf());
  EXPECT_EQ(intro_->lb_boss_Last->text, "500");
  EXPECT_TRUE(intro_->go_UI->IsActiveSelf());
  Run(0.55);  // the counter runs up in 1 s
  const int mid = std::stoi(intro_->lb_boss_Last->text);
  EXPECT_GT(mid, 500);
  EXPECT_LT(mid, 555);
  Run(1.0);
  EXPECT_EQ(intro_->lb_boss_Last->text, "555");
  EXPECT_FALSE(MD_InGameStage::IsPlay());

  ASSERT_TRUE(RunUntil([&] { return Step() == "STEP_Update_Check_Boss_KO"; }, 1));
  EXPECT_TRUE(MD_InGameStage::IsPlay());
  EXPECT_TRUE(Boss()->GetGameObject()->IsActiveSelf());
  EXPECT_EQ(Boss()->csv_inst.HP, 555);
  EXPECT_EQ(Boss()->lb_state->text, "555");
  EXPECT_FALSE(intro_->GetGameObject()->IsActiveSelf());
  Ground(false)->Clear_Json();
  Boss()->OnUpdate_PropValue();
  Run(1);
  EXPECT_GT(Boss()->move_cur, 0) << "the boss walks";
}

TEST_F(BossIntro, EndingTheBattleStopsTheIntroduction) {
  Start();
  Run(0.6);
  ASSERT_NE(Boss(), nullptr);
  MD_InGameStage::OnKO_Player();
  Run(4);
  EXPECT_FALSE(MD_InGameStage::IsPlay()) << "the ended battle was resumed";
  EXPECT_FALSE(intro_->GetGameObject()->IsActiveSelf());
  EXPECT_FALSE(Boss()->GetGameObject()->IsActiveSelf());
  EXPECT_EQ(Step(), "Wait_BOSS_Intro");
}

TEST_F(BossIntro, ANewStartStopsTheIntroduction) {
  Start();
  Run(0.6);
  stage_->OnClick_Retry();
  EXPECT_FALSE(intro_->GetGameObject()->IsActiveSelf());
  // The new battle's first enemy is not taken by the old introduction's steps.
  Account_MD::g->use_TEST_deck = false;
  Unit_Enemy* e = Global_MD::Regen_enemy(Tmpl("Unit_Enemy_Normal"), Ground(false));
  Run(2.5);
  EXPECT_TRUE(MD_InGameStage::IsPlay());
  EXPECT_TRUE(e->IsLive());
  EXPECT_EQ(Ground(false)->GetInstEnemyCount(), 1);
  EXPECT_EQ(wave_->cur_Level, 0);
}

TEST_F(EnemyWave, BothGroundsIntroduceABossAndOnlyTheLocalOneAdvancesTheCycle) {
  Load(_GAME_MODE::VS);
  Account_MD::g->use_TEST_deck = true;
  wave_->test_time_Limit = 3;
  wave_->CSV_Load();
  stage_->Start_Play();
  ASSERT_TRUE(RunUntil([&] { return Step() == "STEP_Update_Check_Boss_KO"; }, 10));
  for (bool other : {false, true}) {
    ASSERT_EQ(Ground(other)->GetInstEnemyCount(), 1) << other;
    EXPECT_EQ(Ground(other)->GetEnemyLiveAll()[0]->csv_inst.HP, 14000) << "no wave health to fold in";
  }
  // The cycle waits while any ground still has an enemy.
  Ground(false)->GetEnemyLiveAll()[0]->DestroyEnemy(false);
  Run(0.5);
  EXPECT_EQ(Step(), "STEP_Update_Check_Boss_KO");
  Ground(true)->GetEnemyLiveAll()[0]->DestroyEnemy(false);
  loop_->Step(FRAME);
  EXPECT_EQ(Step(), "END_WAVE_STP");
}

// ---- the barricade

TEST_F(EnemyWave, BarricadeGaugeAndDestruction) {
  Load(_GAME_MODE::Single);
  auto* b = Ground(false)->GetGameObject()->GetComponentInChildren<Unit_Barricade>(true);
  ASSERT_NE(b, nullptr);
  b->inst_state.HP = 3;
  b->Start_Play();
  EXPECT_EQ(b->inst_state.HP, b->base_state.HP);
  EXPECT_FLOAT_EQ(b->slider->Value(), 1);
  EXPECT_FALSE(b->anit_DestroyEff->GetGameObject()->IsActiveSelf());
  b->inst_state.HP = b->base_state.HP / 4;
  b->Update_Gage();
  EXPECT_FLOAT_EQ(b->slider->Value(), 0.25f);
  b->base_state.HP = 0;
  b->Update_Gage();
  EXPECT_FLOAT_EQ(b->slider->Value(), 0) << "no full health, an empty gauge";
  b->Destroy_Final();
  EXPECT_TRUE(b->anit_DestroyEff->GetGameObject()->IsActiveSelf());
  EXPECT_EQ(b->anit_DestroyEff->CurrentState(), "Base Layer");
}

// ---- a seeded run

TEST_F(EnemyWave, ASeededRunRepeatsItsEventLog) {
  std::vector<std::string> logs;
  for (int run = 0; run < 2; ++run) {
    clock_.Set_Ticks(QV_Clock::UNIX_EPOCH_TICKS + 1'767'225'600LL * QV_Clock::TICKS_PER_SEC);
    Load(_GAME_MODE::VS);
    // Lives enough for the hand-played ground to see its boss; a new battle takes them.
    Player(false)->Life = 40;
    stage_->OnClick_Retry();
    std::string log, last;
    for (int f = 0; f < static_cast<int>(70 / FRAME); ++f) {
      loop_->Step(FRAME);
      std::string now = Step() + " L" + std::to_string(wave_->cur_Level);
      for (bool other : {false, true}) {
        now += " | " + std::to_string(Ground(other)->GetInstEnemyCount()) + " enemies, " +
               std::to_string(Player(other)->life_cur) + " lives, cost " + std::to_string(Player(other)->cost_cur);
        for (Unit_Enemy* e : Ground(other)->GetEnemyLiveAll()) now += " " + std::to_string(e->csv_inst.HP);
      }
      if (now != last) log += std::to_string(f) + ": " + now + "\n";
      last = now;
    }
    logs.push_back(log);
  }
  EXPECT_EQ(logs[0], logs[1]);
  for (const char* seen : {"STEP_Update_Check_Boss_KO", "39 lives", "| 0 enemies"})
    EXPECT_NE(logs[0].find(seen), std::string::npos) << seen << "\n" << logs[0];
}

}  // namespace
