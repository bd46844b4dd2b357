#pragma once
// The wave machine of the older battle: a looping five-step cycle in which a wave of enemies is
// regenerated on every playing ground for a limited time, the boss introductions then replace
// the enemies left by a boss, the cycle waits until every ground is empty, and the next,
// stronger wave begins. And the regenerator of one enemy kind on one ground, which brings a new
// enemy every few seconds while a wave runs.
#include <memory>
#include <string>
#include <vector>

#include "data/CSV_Game_Pages.h"
#include "engine/QV_Component.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Widgets.h"
#include "script/QV_StepMode.h"

class Area_StageGround;
class MD_InGameStage;

class WaveInfo : public QV_Component {
 public:
  static inline WaveInfo* g = nullptr;
  std::vector<QV_Handle<Area_StageGround>> lt_Area_StageGround;
  QV_Handle<QV_GameObject> go_UI_StartWave, go_UI_EndWave;
  QV_Handle<QV_Widget_Label> label_WaveMum;
  float wait_wave_start = 0;  // seconds the start banner stays
  float wait_wave_end = 0;    // seconds the end banner stays
  int cur_Level = 0;          // 0 for the first wave
  bool play = false;
  QV_Handle<QV_Widget_Label> lb_LimitTime;
  float time_Limit_cur = 0;
  float time_Limit = 0;
  float test_time_Limit = 0;  // above 1 replaces the configured time
  QV_Handle<MD_InGameStage> md_InGameStage;
  std::unique_ptr<QV_StepMode> stepWave = std::make_unique<QV_StepMode>();

  WaveInfo() { stepWave->loop = true; }
  // A copy has the same settings and a cycle of its own, registered by its own table load.
  WaveInfo(const WaveInfo& o);
  QV_CLONE(WaveInfo)

  void Awake() override { g = this; }
  void OnDestroy() override {
    if (g == this) g = nullptr;
  }
  void Update() override { stepWave->Update(); }

  // The time limit and the cycle's steps.
  void CSV_Load();
  // Every pooled object ends its round, level 0, the cycle starts, the grounds start.
  void Start_Play();
  void Stop_Wave();
  // The cycle goes on where it was paused.
  void Resume() { stepWave->Resume(); }
  // From the local player's boss introduction: the cycle moves on to its boss check.
  void NEXT_STEP_BOSS_MODE();
  static int GetCurWaveNum() { return g ? g->cur_Level : 0; }
  void Update_LimitTime();
  // Whole seconds as "mm:ss".
  void Update_LimitTimeVal(float val);
  void Update_LimitTime_Init();

 private:
  void Step_StartWave();
  void Step_RegenStart();
  void Step_NormalWaveEnd();
  void Step_CheckBossKO();
  void Step_EndWave_Enter();
  void Step_EndWave_Exit();
};

class WaveInfo_Unit : public QV_Component {
 public:
  QV_Handle<Area_StageGround> stageGround;
  CSV_ENEMY_OBJ csv;
  QV_Handle<QV_GameObject> prf_Enemy;
  int cur_count = 0;  // enemies made in the current wave
  QV_CALL_TABLE()
  QV_CLONE(WaveInfo_Unit)

  // The row and its enemy template, looked up by the row's template name.
  void CSV_Load(const CSV_ENEMY_OBJ& row);
  // A repeat time of 0 or less, or a missing template, brings no enemy (logged once here).
  void Start_Regen();
  void Stop_Regen() { CancelInvoke(); }
  // A count of 0 means no limit within the wave.
  void Regen_Enemy();
};
