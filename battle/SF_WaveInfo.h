/*
 * Holds the state that the wave sequence and a single enemy row's spawning carry from tick to
 * tick. The wave object moves through its step machine, with STEP_ methods for the phases; a row
 * spawner gets its row from CSV_Load and is then started and stopped through its timer. Both
 * classes override OnFrameMoveTick and the same snapshot and digest methods, so a new field that
 * changes during play has to be weighed in all of them.
 */
#pragma once
// The wave machine: a looping sequence of steps that, for every wave, pauses, lets both grounds
// spawn for a fixed time, hands over to the boss intros, waits until no enemy is left, pauses and
// raises the wave level; and the spawner of one enemy row on one ground (class 100).
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/SF_BaseMarbix.h"
#include "battle/SF_QV_StepMode.h"
#include "syncframe/QV_SFWU_TimerFunc.h"

class SF_Area_StageGround;
class SF_CSV_ENEMY_OBJ;
class SF_MD_InGameStage;
class SF_PlayerStage;
class SF_Unit_Enemy;

class SF_WaveInfo : public SF_BaseMarbix {
 public:
  // Plain pointers: destroying the vector leaves the grounds alive, so an entry must not outlast
  // its ground.
  std::vector<SF_Area_StageGround*> lt_Area_StageGround;
  SF_MD_InGameStage* md_InGameStage = nullptr;
  int32_t wait_wave_start = 1000;
  int32_t wait_wave_end = 3000;
  int32_t time_Limit = 0;
  bool play = false;
  int32_t cur_Level = 0;
  int32_t time_Limit_cur = 0;
  // A unique_ptr member rules out plain copying of the object, which leaves Copy_Snap to carry
  // state between instances.
  std::unique_ptr<SF_QV_StepMode> stepWave = std::make_unique<SF_QV_StepMode>();

  SF_WaveInfo() { activeInst = true; }

  QV_CALL_TABLE()
  QV_SNAP_CLASS(SF_WaveInfo)
  bool Save_Snap() override;
  bool RollBack_Snap() override;
  void Copy_Snap(QV_SC_BaseObj* t) override;
  void OnDigest(QV_Digest& d) override;
  void OnFrameMoveTick(int32_t tick, int32_t ms) override;

  // Empty here, so the call changes no limit unless a derived class overrides it.
  virtual void Update_LimitTimeVal() {}
  virtual void STEP_Enter_Start_NextWave(const QV_CallArgs& args);
  virtual void STEP_Exit_Start_NextWave(const QV_CallArgs& args);
  virtual void STEP_Update_Check_Wave(const QV_CallArgs& args);
  virtual void STEP_Normal_Wave_End(const QV_CallArgs& args);
  virtual void STEP_Update_Check_Boss_KO(const QV_CallArgs& args);
  virtual void STEP_Enter_EndWave(const QV_CallArgs& args);
  virtual void STEP_Exit_EndWave(const QV_CallArgs& args);

  void CSV_Load();
  void Start_Play();
  void NEXT_STEP_BOSS_MODE();
  void Stop_Wave();
  void Update_LimitTime_Init();
  void Update_LimitTime(int32_t ms);
  int32_t GetCurLevel() const { return cur_Level; }
  SF_Area_StageGround* Get_StageGround(SF_PlayerStage* player) const;
  void Clear_All() {}
};

class SF_WaveInfo_Unit : public SF_BaseMarbix {
 public:
  SF_Area_StageGround* stageGround = nullptr;
  const SF_CSV_ENEMY_OBJ* csv = nullptr;
  int32_t cur_count = 0;
  std::unique_ptr<QV_SFWU_TimerFunc> timer = std::make_unique<QV_SFWU_TimerFunc>();

  QV_CALL_TABLE()
  int32_t OnClassID() override;
  void OnStart() override;
  QV_SNAP_CLASS(SF_WaveInfo_Unit)
  bool Save_Snap() override;
  bool RollBack_Snap() override;
  void Copy_Snap(QV_SC_BaseObj* t) override;
  void OnDigest(QV_Digest& d) override;
  void OnFrameMoveTick(int32_t tick, int32_t ms) override;

  // Keeps only the address, so the row has to stay alive and in place while this spawner uses it.
  virtual void CSV_Load(const SF_CSV_ENEMY_OBJ* _csv) { csv = _csv; }
  virtual void Start_Regen();
  virtual void Stop_Regen() { timer->Stop_Play(); }
  virtual void Regen_Enemy(const QV_CallArgs& args);
  virtual SF_Unit_Enemy* Regen_Enemy_Only();

  // Touches the timer alone; stageGround, csv and cur_count keep their values.
  void Clear_All() { timer->Clear(); }
};
