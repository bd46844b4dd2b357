#pragma once
// The boss entrance of one ground, run when a wave's timed spawning ends: removes the enemies
// left, brings in the boss held at the path's start, gives it the removed enemies' hit points,
// releases it and resumes play.
#include <cstdint>
#include <memory>

#include "battle/SF_BaseMarbix.h"
#include "battle/SF_Ref.h"
#include "battle/SF_Unit_Enemy.h"
#include "battle/SF_QV_StepMode.h"

class SF_Area_StageGround;
class SF_CSV_ENEMY_OBJ;
class SF_MD_InGameStage;
class SF_Unit_Enemy;
class SF_WaveInfo;

class SF_Ani_BossIntro : public SF_BaseMarbix {
 public:
  SF_MD_InGameStage* mD_InGameStage = nullptr;
  SF_WaveInfo* waveInfo = nullptr;
  SF_Area_StageGround* stageGround = nullptr;
  const SF_CSV_ENEMY_OBJ* prf_Boss = nullptr;
  std::unique_ptr<SF_QV_StepMode> stepMode = std::make_unique<SF_QV_StepMode>();
  int32_t total_add_hp = 0;
  SF_Ref<SF_Unit_Enemy> cur_boss_inst;

  SF_Ani_BossIntro() { activeInst = true; }

  QV_CALL_TABLE()
  QV_SNAP_CLASS(SF_Ani_BossIntro)
  bool Save_Snap() override;
  bool RollBack_Snap() override;
  void Copy_Snap(QV_SC_BaseObj* t) override;
  void OnDigest(QV_Digest& d) override;
  void OnFirstInit() override;
  void OnFrameMoveTick(int32_t tick, int32_t ms) override;

  virtual void Start_Play();
  virtual void Step_1_HideEnemy(const QV_CallArgs& args);
  virtual void Step_2_ShowBoss_Init(const QV_CallArgs& args);
  virtual void Step_3_ShowBoss_HP_Ani_Start(const QV_CallArgs& args) { (void)args; }
  virtual void Step_4_Wait(const QV_CallArgs& args) { (void)args; }
  virtual void Step_5_BossStart(const QV_CallArgs& args);
};
