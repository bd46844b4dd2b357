#pragma once
// The client's engine-side subclasses of the battle's logic classes, and the client binding that
// makes the tick engine build them. Each adds a reference to its view and tells the view what
// happened after the logic class's own operation has run: an override never changes what the
// logic computes, so a client (these classes) and the host (the plain ones) stay identical.
// The fixed objects are linked to scene views by the bridge; the pooled orbs, enemies and
// bullets take a view object from the view pool of their view class's name when they start and
// give it back when they end. At every save the pooled ones remember their view (`view_snap`)
// and at a rollback take it back and register its object, so that the view pools can be
// re-aligned to exactly the restored objects.
#include <cstdint>
#include <memory>
#include <string>

#include "battle/QV_SFW_Global_Marbix.h"
#include "battle/QV_SFW_Inst_Marbix.h"
#include "battle/SF_Ani_BossIntro.h"
#include "battle/SF_Area_SlotSet.h"
#include "battle/SF_Area_StageGround.h"
#include "battle/SF_BulletObj.h"
#include "battle/SF_Global_MD.h"
#include "battle/SF_MD_InGameStage.h"
#include "battle/SF_Marbix_NetInst.h"
#include "battle/SF_PlayerStage.h"
#include "battle/SF_Unit_Enemy.h"
#include "battle/SF_Unit_Guard.h"
#include "battle/SF_WaveInfo.h"
#include "engine/QV_Handle.h"
#include "view/SF_EngineViews.h"

struct _PLAYER_VIEW_GROUP;

// Reports the end of every stepped tick as the networked logic frame does, so a client's
// digests can be compared with the host's.
class SF_MarbixLogicFrame_Engine : public SF_MarbixLogicFrame_Net {
 public:
  QV_Handle<SF_MarbixLogicFrame_EngineView> view;

  void Load_LogicFrame() override;
  std::unique_ptr<SF_Global_MD> OnAlloc_SF_Global_MD() override;
  std::unique_ptr<SF_MD_InGameStage> OnAlloc_SF_MD_InGameStage() override;
  std::unique_ptr<SF_WaveInfo> OnAlloc_SF_WaveInfo() override;
  std::unique_ptr<SF_Area_StageGround> OnAlloc_SF_Area_StageGround(int32_t num) override;
  std::unique_ptr<SF_Area_SlotSet> OnAlloc_SF_Area_SlotSet(int32_t num) override;
  std::unique_ptr<SF_PlayerStage> OnAlloc_SF_PlayerStage(int32_t num) override;
  std::unique_ptr<SF_Ani_BossIntro> OnAlloc_SF_Ani_BossIntro(int32_t num) override;
};

class SF_Global_MD_Engine : public SF_Global_MD {
 public:
  QV_Handle<SF_Global_MD_EngineView> view;
  void Inst_DamageObj(int32_t damage, SF_Unit_Enemy* enemy) override;
};

class SF_MD_InGameStage_Engine : public SF_MD_InGameStage {
 public:
  QV_Handle<SF_MD_InGameStage_EngineView> view;

  std::unique_ptr<SF_WaveInfo> OnAlloc_SF_WaveInfo() override;
  void Start_Play() override;
  void Sound_Orb_Attack() override;
  void Sound_Damage_Player() override;
  void Sound_RoundStart() override;
  void Sound_BossIntro() override;
  void SetUserResultInfo_SetPanelResultInfo(int32_t pt, int32_t wc, const std::string& win) override;
  // Empties the rollback registry before any object restores itself.
  void Ready_RollBack_Snap() override;
  // The logic's restore, then every battle view pool is re-aligned to the registered views.
  bool RollBack_Snap() override;
};

class SF_WaveInfo_Engine : public SF_WaveInfo {
 public:
  QV_Handle<SF_WaveInfo_EngineView> view;

  void Update_LimitTimeVal() override;
  void STEP_Enter_Start_NextWave(const QV_CallArgs& args) override;
  void STEP_Exit_Start_NextWave(const QV_CallArgs& args) override;
  void STEP_Enter_EndWave(const QV_CallArgs& args) override;
  void STEP_Exit_EndWave(const QV_CallArgs& args) override;
};

class SF_Area_StageGround_Engine : public SF_Area_StageGround {
 public:
  QV_Handle<SF_Area_StageGround_EngineView> view;
  void Update_EnemyRemainCount() override;
};

class SF_Area_SlotSet_Engine : public SF_Area_SlotSet {
 public:
  QV_Handle<SF_Area_SlotSet_EngineView> view;
  using SF_Area_SlotSet::Remove_Guard;

  bool Save_Snap() override;
  bool RollBack_Snap() override;
  void OnFirstInit() override;
  void OnAdd_Guard(SF_Unit_Guard* inst_guard, SF_Area_StageGround* stageGround, int32_t idx, SF_Unit_Guard* prf_guard,
                   SF_PlayerStage* player, const Item_have_orb_tbl* have_inf) override;
  // The view's slot is cleared with the logic's, so the two slot maps always match.
  void Remove_Guard(int32_t idx) override;
};

class SF_PlayerStage_Engine : public SF_PlayerStage {
 public:
  QV_Handle<SF_PlayerStage_EngineView> view;

  void OnFirstInit() override;
  void Update_Life() override;
  void OnDamage(SF_Unit_Enemy* enemy) override;
  void Update_Cost() override;
  void OnSucc_EqSlotUpgrade(int32_t idx) override;
  void OnEqBeads(SF_Unit_Guard* inst_beads, int32_t idx_slot_deck) override;
  void Update_UserProfile() override;
  // Links this stage, its ground, board, boss intro and path to one view group.
  void Link_EngineView(_PLAYER_VIEW_GROUP& group);
};

class SF_Ani_BossIntro_Engine : public SF_Ani_BossIntro {
 public:
  QV_Handle<SF_Ani_BossIntro_EngineView> view;

  bool Save_Snap() override;
  bool RollBack_Snap() override;
  void OnFirstInit() override;
  void Start_Play() override;
  void Step_1_HideEnemy(const QV_CallArgs& args) override;
  void Step_2_ShowBoss_Init(const QV_CallArgs& args) override;
  void Step_3_ShowBoss_HP_Ani_Start(const QV_CallArgs& args) override;
  void Step_5_BossStart(const QV_CallArgs& args) override;
};

class SF_QV_PathUnit_Engine : public SF_QV_PathUnit {
 public:
  QV_Handle<SF_QV_PathUnit_EngineView> view;
};

class SF_Unit_Guard_Engine : public SF_Unit_Guard {
 public:
  QV_Handle<SF_Unit_Guard_EngineView> view;
  QV_Handle<SF_Unit_Guard_EngineView> view_snap;

  void OnStart() override;
  void OnEnd() override;
  bool Save_Snap() override;
  bool RollBack_Snap() override;
  void CSV_Load_NewTemplate(const Item_have_orb_tbl& _have) override;
  void Init(SF_Area_StageGround* _stageGround, int32_t idx, SF_Area_SlotSet* _slotSet, SF_PlayerStage* _player) override;
  void Update_State() override;
  void Drag_RollBack() override;
  void OnChanged_Seat(int32_t idx) override;
  void OnDragAble(bool b) override;
  void OnChange_HaveInf() override;
  void OnLevelUpEffect() override;
  void CreateMergeLevel() override;
  void SetTween() override;
  void OnSucc_EqSlotUpgrade(const CSV_orb_upgrade* csv);
};

class SF_Unit_Enemy_Engine : public SF_Unit_Enemy {
 public:
  QV_Handle<SF_Unit_Enemy_EngineView> view;
  QV_Handle<SF_Unit_Enemy_EngineView> view_snap;

  void OnStart() override;
  void OnEnd() override;
  bool Save_Snap() override;
  bool RollBack_Snap() override;
  void Init(const SF_CSV_ENEMY_OBJ* _csv, SF_Area_StageGround* _stageGround, int32_t _view_order, bool no_eff) override;
  void OnStageGround_Update() override;
  void Stop_Hide() override;
  void ReStart() override;
  void OnFrameMoveRender(int32_t ms) override;
  void Update_Inf() override;
};

class SF_BulletObj_Engine : public SF_BulletObj {
 public:
  QV_Handle<SF_BulletObj_EngineView> view;
  QV_Handle<SF_BulletObj_EngineView> view_snap;

  void OnStart() override;
  // The view lingers one tick, then returns itself to its pool.
  void OnEnd() override;
  bool Save_Snap() override;
  bool RollBack_Snap() override;
  void Init(SF_UnitBase* _owner, SF_UnitBase* _target, int32_t _atk, bool _dir_hori) override;
  void OnUpdate_Pos(int32_t ms) override;
  void OnEnd_Hit() override;
  void OnFrameMoveRender(int32_t ms) override;
};

// --- the client binding ---

class QV_SC_ClassFactory_Marbix_Engine : public QV_SC_ClassFactory_Marbix {
 public:
  // 0 the engine-side instance, 101-103 the engine-side guard, enemy and bullet; the rest as the
  // game's factory.
  std::unique_ptr<QV_SC_BaseObj> OnNewInst(int32_t class_id) override;
};

class QV_SFW_Inst_Marbix_Engine : public QV_SFW_Inst_Marbix {
 public:
  QV_Handle<SF_MD_InGameStage_EngineView> sf_MD_InGameStage_EngineView;

  std::unique_ptr<QV_SF_LogicBase> OnAlloc_QV_SF_LogicBase() override;
  void OnLastFrame_Recv(QV_SN_BaseData& data) override;
  void OnEndTickPlay_RecvResult() override;
};

class QV_SFW_Global_Marbix_Engine : public QV_SFW_Global_Marbix {
 public:
  static inline QV_SFW_Global_Marbix_Engine* g_QV_SFW_Global_Marbix_Engine = nullptr;

  // The battle scene's set-up, once per run: the relay client objects, then the skill library,
  // this global and the balance document (Marbix_Setup::Battle). Nothing the second time.
  static void Init_SF_Relay();

  std::unique_ptr<QV_SC_ClassFactory> OnAlloc_ClassFactory_Base() override;
  std::unique_ptr<QV_SDF_File> OnAlloc_QV_SDF_File() override;
  void OnLogMsg(bool error, const std::string& str, int32_t code) override;
  void _OnRecordMode_SetFileName(const std::string& str) override;
  std::unique_ptr<SF_QV_PathUnit> OnAlloc_SF_QV_PathUnit() override;
};
