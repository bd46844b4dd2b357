/*
 * Runs the boss introduction as a chain of timed steps and builds the scene objects that it and
 * the wave machine need. The object's frame update drives the step mode. The steps hand their
 * results on through two members, the summed health of the removed enemies and the handle of the
 * new boss, so their order matters. The first step stops the stage and the last one resumes it; an
 * introduction stopped in between leaves the stage stopped. The dressing function at the end has
 * to run before the root wakes, because waking registers the steps and puts the introduction's
 * object to sleep.
 */
#include "singleplay/Ani_BossIntro.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/QV_Log.h"
#include "engine/QV_Media.h"
#include "engine/QV_Resources.h"
#include "engine/QV_Scene.h"
#include "engine/QV_Tween.h"
#include "singleplay/Area_StageGround.h"
#include "singleplay/Global_MD.h"
#include "singleplay/MD_InGameStage.h"
#include "singleplay/PlayerStage.h"
#include "singleplay/Unit_Barricade.h"
#include "singleplay/Unit_Enemy.h"
#include "singleplay/WaveInfo.h"
#include "toolkit/QV_Widget.h"

namespace {

// Adds in 64 bits and clamps to the int32 range, so a large sum stays at the limit instead of
// wrapping: 2,000,000,000 + 500,000,000 gives 2,147,483,647.
int SumHP(int64_t a, int64_t b) {
  return static_cast<int>(std::clamp<int64_t>(a + b, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// Built once, on the first call, on top of the base component's table. The counter tween names its
// callback by the string "Update_HPCounter", so renaming that entry means changing
// Step_3_ShowBoss_HP_Ani_Start too.
const QV_CallTable& Ani_BossIntro::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("Update_HPCounter", &Ani_BossIntro::Update_HPCounter_Arg)
                                    .Method("Start_Play", &Ani_BossIntro::Start_Play)
                                    .Method("Stop_Play", &Ani_BossIntro::Stop_Play);
  return t;
}

// stepMode and cur_boss_inst are not copied. The step functions capture `this`, so a shared step
// mode would run them on the source object; the copy gets an empty one from the member initializer
// instead.
Ani_BossIntro::Ani_BossIntro(const Ani_BossIntro& o)
    : QV_Component(o),
      md_InGameStage(o.md_InGameStage),
      waveInfo(o.waveInfo),
      stageGround(o.stageGround),
      go_UI(o.go_UI),
      lb_boss_Last(o.lb_boss_Last),
      total_add_hp(o.total_add_hp),
      prf_Boss(o.prf_Boss) {}

void Ani_BossIntro::Awake() {
  QV_StepMode& s = *stepMode;
  // Clearing first keeps a second wake from registering the steps twice. Without looping, the last
  // step is not followed by the first again.
  s.lt_STEP_FUNC.clear();
  s.loop = false;
  s.AddFunc({}, 0.5f, "Step_1_HideEnemy", {}, [this] { Step_1_HideEnemy(); });
  s.AddFunc({}, 0.5f, "Step_2_ShowBoss_Init", {}, [this] { Step_2_ShowBoss_Init(); });
  // One second, like the tween duration set inside this step; change the two together, or the
  // counter and the step drift apart. The wait step after it has no function and leaves the final
  // number standing.
  s.AddFunc({}, 1.f, "Step_3_ShowBoss_HP_Ani_Start", {}, [this] { Step_3_ShowBoss_HP_Ani_Start(); });
  s.AddFunc({}, 0.5f, "Step_4_Wait");
  s.AddFunc({}, -1.f, "Step_5_BossStart", {}, [this] { Step_5_BossStart(); });
  GetGameObject()->SetActive(false);
}

void Ani_BossIntro::Start_Play() {
  const Area_StageGround* ground = stageGround.Get();
  if (ground && ground->test_noPlay) return;
  // Update is what advances the step mode, so the object has to be active for the steps to move
  // on.
  GetGameObject()->SetActive(true);
  stepMode->Start_Step();
}

void Ani_BossIntro::Stop_Play() {
  stepMode->Stop();
  // The tween is a component of its own, so stopping the step mode does not stop the counter.
  if (QV_TweenValue* tw = GetComponent<QV_TweenValue>()) tw->SetEnabled(false);
  if (QV_GameObject* ui = go_UI.Get()) ui->SetActive(false);
  GetGameObject()->SetActive(false);
}

void Ani_BossIntro::Update_HPCounter(int val) {
  if (QV_Widget_Label* lb = lb_boss_Last.Get()) lb->text = std::to_string(val);
}

void Ani_BossIntro::Update_HPCounter_Arg(const QV_CallArgs& args) {
  Update_HPCounter(static_cast<int>(QV_ArgInt(args, 0)));
}

// ---- the steps

void Ani_BossIntro::Step_1_HideEnemy() {
  if (QV_GameObject* ui = go_UI.Get()) ui->SetActive(false);
  if (MD_InGameStage* m = md_InGameStage.Get()) m->Stop_Play();
  Area_StageGround* ground = stageGround.Get();
  // Reset before the ground check, so a run without a ground does not carry over health from an
  // earlier one.
  total_add_hp = 0;
  if (!ground) return;
  // This list is separate from the ground's own, so removals there do not disturb the loops.
  // Health is summed in a first pass, before any enemy is destroyed: enemies with 30 and 50 left
  // give 80.
  const std::vector<Unit_Enemy*> left = ground->GetEnemyLiveAll();
  for (const Unit_Enemy* e : left) total_add_hp = SumHP(total_add_hp, e->csv_inst.HP);
  for (Unit_Enemy* e : left) e->DestroyEnemy(false);
}

void Ani_BossIntro::Step_2_ShowBoss_Init() {
  QV_GameObject* tmpl = prf_Boss.Get();
  Unit_Enemy* boss_tmpl = tmpl ? tmpl->GetComponent<Unit_Enemy>() : nullptr;
  // A missing template is logged but does not end the introduction: cur_boss_inst becomes empty,
  // step 3 returns early, and step 5 skips the boss yet still resumes the stage.
  if (!boss_tmpl) QV_Log::Error("Ani_BossIntro : no boss template : " + GetGameObject()->name);
  Unit_Enemy* boss = boss_tmpl ? Global_MD::Regen_enemy(boss_tmpl, stageGround.Get()) : nullptr;
  cur_boss_inst = boss;
  if (boss) {
    // The boss stays inactive until step 5. The counter starts at its own health, without the
    // collected part.
    boss->GetGameObject()->SetActive(false);
    Update_HPCounter(boss->csv_inst.HP);
  }
  if (QV_GameObject* ui = go_UI.Get()) ui->SetActive(true);
}

// Only the displayed number runs up here; the boss's health is raised in step 5, which computes
// the same sum again. With 1000 of its own and 80 collected, the label goes from 1000 to 1080.
// Step 5 adds integers, so float rounding in the tween does not reach the health.
void Ani_BossIntro::Step_3_ShowBoss_HP_Ani_Start() {
  const Unit_Enemy* boss = cur_boss_inst.Get();
  if (!boss) return;
  QV_TweenValue* tw = GetComponent<QV_TweenValue>();
  if (!tw) tw = GetGameObject()->AddComponent<QV_TweenValue>();
  tw->from = static_cast<float>(boss->csv_inst.HP);
  tw->to = static_cast<float>(SumHP(boss->csv_inst.HP, total_add_hp));
  tw->duration = 1;
  tw->delay = 0;
  // The counter follows scaled time, as the step mode does, so a slowed game holds back both
  // alike.
  tw->ignoreTimeScale = false;
  tw->onUpdate = "Update_HPCounter";
  QV_Widget::Tween_Start(tw);
}

void Ani_BossIntro::Step_5_BossStart() {
  // A boss that is gone or no longer live is not revived. Its health is raised before activation
  // and restart, so both already find the final value.
  if (Unit_Enemy* boss = cur_boss_inst.Get(); boss && boss->live) {
    boss->csv_inst.HP = SumHP(boss->csv_inst.HP, total_add_hp);
    boss->GetGameObject()->SetActive(true);
    boss->ReStart();
    boss->Update_Inf();
  }
  if (MD_InGameStage* m = md_InGameStage.Get()) m->ResumePlay();
  GetGameObject()->SetActive(false);
  const Area_StageGround* ground = stageGround.Get();
  const PlayerStage* p = ground ? ground->player.Get() : nullptr;
  // Both grounds' introductions share one wave machine. Only the one on the local player's ground
  // moves it on, so two introductions do not advance it twice.
  if (p && p->local_Self) {
    QV_Log::Info("Step_5_BossStart 1");
    if (WaveInfo* w = waveInfo.Get()) w->NEXT_STEP_BOSS_MODE();
  }
}

// ---- the scene's pieces

namespace {

struct WaveDesc {
  float wait_wave_start = 2, wait_wave_end = 2, test_time_Limit = 0;
  float enemy_appear_time = 0.3f;
  std::string boss = "Unit_Enemy_Boss";
  int barricade_HP = 100, barricade_DEF = 0;
};

// Each setting falls back to the default in WaveDesc when the resource or the key is absent. A
// parse error or a value of the wrong type ends the reading with a log line, and what was read
// before it is kept: a bad "boss" entry leaves the "waves" values in force and the barricade at
// 100 and 0.
WaveDesc ReadWaveDesc(const std::string& res) {
  WaveDesc d;
  const std::optional<std::string> text = QV_Resources::LoadText(res);
  if (!text) return d;
  try {
    const nlohmann::json j = nlohmann::json::parse(*text);
    if (j.contains("waves")) {
      const auto& w = j["waves"];
      d.wait_wave_start = w.value("wait_wave_start", d.wait_wave_start);
      d.wait_wave_end = w.value("wait_wave_end", d.wait_wave_end);
      d.test_time_Limit = w.value("test_time_Limit", d.test_time_Limit);
      d.enemy_appear_time = w.value("enemy_appear_time", d.enemy_appear_time);
    }
    if (j.contains("boss")) d.boss = j["boss"].value("template", d.boss);
    if (j.contains("barricade")) {
      d.barricade_HP = j["barricade"].value("HP", d.barricade_HP);
      d.barricade_DEF = j["barricade"].value("DEF", d.barricade_DEF);
    }
  } catch (const std::exception& e) {
    QV_Log::Error("Dress_WavesAndBoss : " + res + " : " + e.what());
  }
  return d;
}

QV_Widget_Label* Label(QV_Scene& scene, const std::string& name, QV_GameObject* parent) {
  return scene.CreateObject(name, parent)->AddComponent<QV_Widget_Label>();
}

// `boss` may be null; step 2 then reports it when the introduction plays. The tween is added
// disabled, so it waits for step 3 to fill in its values and start it.
Ani_BossIntro* Dress_Intro(QV_Scene& scene, QV_GameObject* root, const std::string& name, Area_StageGround* ground,
                           MD_InGameStage* stage, WaveInfo* wave, QV_GameObject* boss) {
  QV_GameObject* o = scene.CreateObject(name, root);
  auto* intro = o->AddComponent<Ani_BossIntro>();
  intro->md_InGameStage = stage;
  intro->waveInfo = wave;
  intro->stageGround = ground;
  intro->prf_Boss = boss;
  QV_GameObject* ui = scene.CreateObject("UI_BossIntro", o);
  intro->go_UI = ui;
  intro->lb_boss_Last = Label(scene, "lb_boss_Last", ui);
  auto* tw = o->AddComponent<QV_TweenValue>();
  tw->SetEnabled(false);
  return intro;
}

void Dress_Barricade(QV_Scene& scene, Area_StageGround* ground, const WaveDesc& d) {
  if (!ground) return;
  QV_GameObject* o = scene.CreateObject("Barricade", ground->GetGameObject());
  auto* b = o->AddComponent<Unit_Barricade>();
  b->base_state = {d.barricade_HP, d.barricade_DEF};
  // A separate copy, so changes to the current state leave the base values as configured.
  b->inst_state = b->base_state.Copy();
  b->stageGround = ground;
  b->slider = scene.CreateObject("slider", o)->AddComponent<QV_Widget_Slider>();
  QV_GameObject* eff = scene.CreateObject("DestroyEff", o);
  auto* ani = eff->AddComponent<QV_Animator>();
  ani->layers = {"Base Layer"};
  eff->SetActive(false);
  b->anit_DestroyEff = ani;
}

}  // namespace

void Dress_WavesAndBoss(QV_Scene& scene, QV_GameObject* root, const std::string& res) {
  if (!root) return;
  MD_InGameStage* stage = root->GetComponentInChildren<MD_InGameStage>(true);
  WaveInfo* wave = root->GetComponentInChildren<WaveInfo>(true);
  Global_MD* gmd = root->GetComponentInChildren<Global_MD>(true);
  // Checked before anything is created, so a scene lacking one of the three is left as it was.
  if (!stage || !wave || !gmd) {
    QV_Log::Error("Dress_WavesAndBoss : the scene has no stage, wave machine or field manager");
    return;
  }
  const WaveDesc d = ReadWaveDesc(res);

  QV_GameObject* wo = wave->GetGameObject();
  wave->wait_wave_start = d.wait_wave_start;
  wave->wait_wave_end = d.wait_wave_end;
  wave->test_time_Limit = d.test_time_Limit;
  QV_GameObject* start_ui = scene.CreateObject("UI_StartWave", wo);
  wave->label_WaveMum = Label(scene, "label_WaveMum", start_ui);
  start_ui->SetActive(false);
  wave->go_UI_StartWave = start_ui;
  QV_GameObject* end_ui = scene.CreateObject("UI_EndWave", wo);
  end_ui->SetActive(false);
  wave->go_UI_EndWave = end_ui;
  // Placed directly under the wave object, so hiding either banner does not hide the time label.
  wave->lb_LimitTime = Label(scene, "lb_LimitTime", wo);

  // Each enemy template appears by scale and vanishes the same way before its return.
  QV_GameObject* boss = nullptr;
  for (const auto& h : gmd->lt_prf_Unit_Enemy) {
    Unit_Enemy* u = h.Get();
    if (!u) continue;
    QV_GameObject* t = u->GetGameObject();
    // Matched by exact name; if several templates share it, the last in the list is taken.
    if (t->name == d.boss) boss = t;
    if (!u->tw_create.Get()) {
      auto* tw = t->AddComponent<QV_TweenScale>();
      tw->from = QV_Vec3::Zero();
      tw->to = QV_Vec3::One();
      tw->duration = d.enemy_appear_time;
      tw->ignoreTimeScale = false;
      tw->SetEnabled(false);
      u->tw_create = tw;
    }
    if (!u->uiSprite.Get()) u->uiSprite = scene.CreateObject("uiSprite", t)->AddComponent<QV_Widget_Sprite>();
  }
  if (!boss) QV_Log::Error("Dress_WavesAndBoss : no boss template : " + d.boss);

  Area_StageGround* pg = stage->stageGround_Player.Get();
  Area_StageGround* og = stage->stageGround_Other.Get();
  stage->ani_BossIntro_Player = Dress_Intro(scene, root, "Ani_BossIntro_Player", pg, stage, wave, boss);
  stage->ani_BossIntro_Other = Dress_Intro(scene, root, "Ani_BossIntro_Other", og, stage, wave, boss);
  Dress_Barricade(scene, pg, d);
  Dress_Barricade(scene, og, d);
}
