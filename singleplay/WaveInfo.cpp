/*
 * Runs each wave as a loop of steps: start banner, timed normal wave, wait for the boss intro,
 * boss check and end banner. CSV_Load builds the steps and has to run before Start_Play, which
 * clears the last round and starts them. The timed steps move on by themselves; the intro wait
 * ends through NEXT_STEP_BOSS_MODE, and the boss check once the grounds hold no enemies.
 * WaveInfo_Unit spawns one enemy kind on one ground at its table interval.
 */
#include "singleplay/WaveInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "data/MD_CSV.h"
#include "data/client/Account_MD.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "singleplay/Area_StageGround.h"
#include "singleplay/Global_MD.h"
#include "singleplay/MD_InGameStage.h"
#include "singleplay/Unit_Enemy.h"
#include "view/QVPool.h"

namespace {

// The step mode never leaves a step of no wait by time; a banner time of 0 means at once.
float TimedWait(float s) { return std::max(s, 1e-4f); }

}  // namespace

// stepWave is left out of the list: its functions capture `this`, so copied steps would drive the
// original object. A copy needs its own CSV_Load to get steps.
WaveInfo::WaveInfo(const WaveInfo& o)
    : QV_Component(o),
      lt_Area_StageGround(o.lt_Area_StageGround),
      go_UI_StartWave(o.go_UI_StartWave),
      go_UI_EndWave(o.go_UI_EndWave),
      label_WaveMum(o.label_WaveMum),
      wait_wave_start(o.wait_wave_start),
      wait_wave_end(o.wait_wave_end),
      cur_Level(o.cur_Level),
      play(o.play),
      lb_LimitTime(o.lb_LimitTime),
      time_Limit_cur(o.time_Limit_cur),
      time_Limit(o.time_Limit),
      test_time_Limit(o.test_time_Limit),
      md_InGameStage(o.md_InGameStage) {
  stepWave->loop = true;
}

void WaveInfo::CSV_Load() {
  time_Limit = MD_CSV::CSV_CONFIG_PAGE.BossEnterTime;
  // A test limit above 1 second replaces the configured one.
  if (test_time_Limit > 1) time_Limit = test_time_Limit;
  QV_StepMode& s = *stepWave;
  s.lt_STEP_FUNC.clear();
  s.cur_step = nullptr;
  s.loop = true;
  s.AddFunc({}, TimedWait(wait_wave_start), "START_WAVE_STP", {}, [this] { Step_StartWave(); },
            [this] { Step_RegenStart(); });
  s.AddFunc([this] { Update_LimitTime(); }, TimedWait(time_Limit), "STEP_Update_Check_Wave", {}, {},
            [this] { Step_NormalWaveEnd(); });
  // A wait of -1 means no exit by time, so this step lasts until NEXT_STEP_BOSS_MODE jumps to the
  // next one by its name; the two texts must stay equal.
  s.AddFunc({}, -1, "Wait_BOSS_Intro");
  s.AddFunc([this] { Step_CheckBossKO(); }, -1, "STEP_Update_Check_Boss_KO");
  s.AddFunc({}, TimedWait(wait_wave_end), "END_WAVE_STP", {}, [this] { Step_EndWave_Enter(); },
            [this] { Step_EndWave_Exit(); });
}

void WaveInfo::Start_Play() {
  QV_Log::Info("WaveInfo : Start_Play : " + GetGameObject()->name);
  // Sent before the new round begins, so enemies left from the last one return to their pool
  // first.
  QVPool::SendMsgAll("OnRoundEnd", QV_CallArg{}, true);
  cur_Level = 0;
  play = true;
  stepWave->Start_Step();
  for (const auto& h : lt_Area_StageGround)
    if (Area_StageGround* s = h.Get()) s->Start_Play();
}

void WaveInfo::Stop_Wave() {
  CancelInvoke();
  for (const auto& h : lt_Area_StageGround)
    if (Area_StageGround* s = h.Get()) s->Stop_Play();
  stepWave->Stop();
}

void WaveInfo::NEXT_STEP_BOSS_MODE() {
  QV_Log::Info("Step_5_BossStart 2");
  stepWave->Next_Step_CheckName("STEP_Update_Check_Boss_KO");
}

void WaveInfo::Update_LimitTime() {
  if (!play) return;
  // This count only feeds the label. The wave ends by the step's own wait, taken from the same
  // time_Limit in CSV_Load.
  time_Limit_cur -= static_cast<float>(QV_Time::DeltaTime());
  Update_LimitTimeVal(time_Limit_cur);
}

void WaveInfo::Update_LimitTimeVal(float val) {
  QV_Widget_Label* lb = lb_LimitTime.Get();
  if (!lb) return;
  // The last frame of the count may step past 0; the label does not go below it.
  const double t = std::isfinite(val) ? std::clamp(std::trunc(static_cast<double>(val)), 0.0, 1.0e9) : 0.0;
  const long secs = static_cast<long>(t);
  char buf[16];
  // A value of 125.7 is cut to 125 and reads "02:05". Minutes wrap at 60, so 3600 seconds reads
  // "00:00".
  std::snprintf(buf, sizeof buf, "%02ld:%02ld", (secs / 60) % 60, secs % 60);
  lb->text = buf;
}

void WaveInfo::Update_LimitTime_Init() {
  time_Limit_cur = time_Limit;
  Update_LimitTime();
}

// ---- the steps

void WaveInfo::Step_StartWave() {
  CancelInvoke();
  Update_LimitTime_Init();
  // cur_Level counts from 0, so the first wave reads "WAVE 1".
  if (QV_Widget_Label* lb = label_WaveMum.Get()) lb->text = "WAVE " + std::to_string(cur_Level + 1);
  if (QV_GameObject* o = go_UI_StartWave.Get()) o->SetActive(true);
  MD_InGameStage::Sound_RoundStart();
}

void WaveInfo::Step_RegenStart() {
  if (QV_GameObject* o = go_UI_StartWave.Get()) o->SetActive(false);
  if (Account_MD::g && Account_MD::g->use_TEST_deck) {
    QV_Log::Info("Test setting, no enemy");
    return;
  }
  for (const auto& h : lt_Area_StageGround)
    if (Area_StageGround* s = h.Get()) s->Start_EnemyRegen();
}

void WaveInfo::Step_NormalWaveEnd() {
  if (MD_InGameStage* m = md_InGameStage.Get()) m->Normal_Wave_End();
  for (const auto& h : lt_Area_StageGround)
    if (Area_StageGround* s = h.Get()) s->Stop_Play();
  MD_InGameStage::Sound_BossIntro();
}

void WaveInfo::Step_CheckBossKO() {
  int count = 0;
  for (const auto& h : lt_Area_StageGround)
    if (const Area_StageGround* s = h.Get()) count += s->GetInstEnemyCount();
  // Every enemy still on a ground counts, not just a boss, so leftovers of the normal wave also
  // hold this step.
  if (count == 0) stepWave->Next_Step();
}

void WaveInfo::Step_EndWave_Enter() {
  if (QV_GameObject* o = go_UI_EndWave.Get()) o->SetActive(true);
}

void WaveInfo::Step_EndWave_Exit() {
  if (QV_GameObject* o = go_UI_EndWave.Get()) o->SetActive(false);
  // Raised only as the end banner closes, so the level stays the same through the whole wave.
  ++cur_Level;
}

// ---- one enemy kind on one ground

const QV_CallTable& WaveInfo_Unit::CallTable() {
  static const QV_CallTable t =
      QV_CallTable(&QV_Component::CallTable()).Method("Regen_Enemy", &WaveInfo_Unit::Regen_Enemy);
  return t;
}

void WaveInfo_Unit::CSV_Load(const CSV_ENEMY_OBJ& row) {
  csv = row;
  Unit_Enemy* e = Global_MD::Find_PrefabEnemy(row.Template);
  prf_Enemy = e ? e->GetGameObject() : nullptr;
}

void WaveInfo_Unit::Start_Regen() {
  cur_count = 0;
  // Drops an earlier repeat, which would otherwise spawn alongside the new one.
  CancelInvoke();
  if (!prf_Enemy.Get()) return;
  if (!(csv.REGEN_TIME > 0)) {
    QV_Log::Error("WaveInfo_Unit : no regeneration time : " + std::to_string(csv.ID_int));
    return;
  }
  // The first enemy waits a full interval: a time of 2 spawns at 2, 4 and 6 seconds.
  InvokeRepeating("Regen_Enemy", csv.REGEN_TIME, csv.REGEN_TIME);
}

void WaveInfo_Unit::Regen_Enemy() {
  QV_GameObject* tmpl = prf_Enemy.Get();
  if (!tmpl) return;
  // A count of 0 means no limit. Once a limit is reached, the repeat keeps calling but spawns
  // nothing.
  if (csv.REGEN_SPC_COUNT != 0 && cur_count >= csv.REGEN_SPC_COUNT) return;
  Unit_Enemy* e = tmpl->GetComponent<Unit_Enemy>();
  if (!e) return;
  Global_MD::Regen_enemy(e, stageGround.Get());
  ++cur_count;
}
