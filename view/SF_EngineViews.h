#pragma once
// The views of the battle's logic objects: the scene views of the fixed objects (logic frame,
// global object, stage master, wave machine, and per player side the stage ground, player stage,
// board, boss intro and path) and the pooled views of orbs, enemies and bullets. Each keeps its
// logic object in `par`; the engine-side logic objects (SF_EngineLogic.h) forward their
// presentation hooks here. What the views draw beyond the board seats, the deck slots, the life
// marks, the boss panel and the waiting mark is left to the drawing layer that fills them in.
#include <array>
#include <string>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Math.h"
#include "engine/QV_Widgets.h"
#include "view/QV_SF_BaseEngineView.h"

class CSV_orb_upgrade;
class Item_have_orb_tbl;
class Marbix_Link_SFObj_Mono;
class SF_Ani_BossIntro_Engine;
class SF_Area_SlotSet_Engine;
class SF_Area_StageGround_Engine;
class SF_BulletObj_Engine;
class SF_CSV_ENEMY_OBJ;
class SF_Global_MD_Engine;
class SF_MD_InGameStage_Engine;
class SF_MarbixLogicFrame_Engine;
class SF_PlayerStage_Engine;
class SF_QV_PathUnit_Engine;
class SF_Unit_Enemy;
class SF_Unit_Enemy_Engine;
class SF_Unit_Guard;
class SF_Unit_Guard_Engine;
class SF_UnitBase;
class SF_WaveInfo_Engine;
class SF_Area_StageGround;
class SF_Area_SlotSet;
class SF_PlayerStage;

class SF_MarbixLogicFrame_EngineView : public QV_SF_BaseEngineView {
 public:
  SF_MarbixLogicFrame_Engine* par = nullptr;
  QV_Handle<Marbix_Link_SFObj_Mono> marbix_Link_SFObj_Mono;
  QV_CLONE(SF_MarbixLogicFrame_EngineView)
};

class SF_Global_MD_EngineView : public QV_SF_BaseEngineView {
 public:
  SF_Global_MD_Engine* par = nullptr;
  QV_CLONE(SF_Global_MD_EngineView)
  void Inst_DamageObj(int damage, SF_Unit_Enemy* enemy) { (void)damage, (void)enemy; }
};

class SF_MD_InGameStage_EngineView : public QV_SF_BaseEngineView {
 public:
  SF_MD_InGameStage_Engine* par = nullptr;
  QV_Handle<QV_GameObject> go_waiting;  // the waiting mark shown until the battle runs
  int playTime = 0;
  int waveCount = 0;
  std::string winId;
  int count_PreOpen = 0;        // the last-frame record reached the result screen
  int count_RecvResult = 0;     // the end of tick play reached the result screen
  QV_CLONE(SF_MD_InGameStage_EngineView)

  void Start_Play() { Show_Waiting(false); }
  void Show_Waiting(bool b) {
    if (QV_GameObject* g = go_waiting.Get()) g->SetActive(b);
  }
  void Sound_Orb_Attack() {}
  void Sound_Damage_Player() {}
  void Sound_RoundStart() {}
  void Sound_BossIntro() {}
  void SetUserResultInfo_SetPanelResultInfo(int pt, int wc, const std::string& win) {
    playTime = pt;
    waveCount = wc;
    winId = win;
  }
  void PreOpen_Result() { ++count_PreOpen; }
  void OnEndTickPlay_RecvResult() { ++count_RecvResult; }
};

class SF_WaveInfo_EngineView : public QV_SF_BaseEngineView {
 public:
  SF_WaveInfo_Engine* par = nullptr;
  QV_CLONE(SF_WaveInfo_EngineView)
  void Update_LimitTimeVal() {}
  void STEP_Enter_Start_NextWave() {}
  void STEP_Exit_Start_NextWave() {}
  void STEP_Enter_EndWave() {}
  void STEP_Exit_EndWave() {}
};

class SF_QV_PathUnit_EngineView : public QV_SF_BaseEngineView {
 public:
  SF_QV_PathUnit_Engine* par = nullptr;
  QV_CLONE(SF_QV_PathUnit_EngineView)
};

class SF_Area_StageGround_EngineView : public QV_SF_BaseEngineView {
 public:
  SF_Area_StageGround_Engine* par = nullptr;
  QV_CLONE(SF_Area_StageGround_EngineView)
  void Update_EnemyRemainCount() {}
};

// The 4 x 4 board: one seat object per slot; the view of the guard on a slot is the seat's child.
class SF_Area_SlotSet_EngineView : public QV_SF_BaseEngineView {
 public:
  class _SLOT {
   public:
    QV_Handle<QV_GameObject> go_chr_img;  // at the slot's position
    SF_Unit_Guard* guard_cur = nullptr;
    std::unique_ptr<_SLOT> snap;

    _SLOT() = default;
    _SLOT(const _SLOT& o) : go_chr_img(o.go_chr_img), guard_cur(o.guard_cur) {}
    _SLOT& operator=(const _SLOT&) = delete;
    void Save_Snap();
    void RollBack_Snap();
  };

  SF_Area_SlotSet_Engine* par = nullptr;
  std::vector<_SLOT> lt_SLOT;

  SF_Area_SlotSet_EngineView() { activeInst = true; }
  QV_CLONE(SF_Area_SlotSet_EngineView)

  std::unique_ptr<QV_SF_BaseEngineView> Alloc_Snap() override;
  bool Save_Snap() override;
  bool RollBack_Snap() override;

  void OnFirstInit() {}
  void Set_Seat(int idx, SF_Unit_Guard* inst_guard);
  void Remove_Guard(int idx);
  // Puts the guard's view on the seat (child of the seat object, no offset).
  static void Seat_View(const _SLOT& slot, SF_Unit_Guard* g);
};

// One player's panel: the deck's five upgrade slots, the life marks (one child each; as many
// shown as lives are left) and the cost in hand.
class SF_PlayerStage_EngineView : public QV_SF_BaseEngineView {
 public:
  SF_PlayerStage_Engine* par = nullptr;
  std::array<QV_Handle<QV_GameObject>, 5> lt_deck_slot;
  QV_Handle<QV_Transform> tr_life;
  QV_Handle<QV_Widget_Label> lb_cost;
  QV_CLONE(SF_PlayerStage_EngineView)

  void OnFirstInit() { Update_Life(); }
  void Update_Life();
  void OnDamage(SF_Unit_Enemy* enemy) { (void)enemy; }
  void Update_Cost();
  void OnSucc_EqSlotUpgrade(int idx) { (void)idx; }
  void OnEqBeads(SF_Unit_Guard* inst_beads, int idx_slot_deck) { (void)inst_beads, (void)idx_slot_deck; }
  void Update_UserProfile() {}
};

class SF_Ani_BossIntro_EngineView : public QV_SF_BaseEngineView {
 public:
  struct _SNAP_INF {
    bool active_go_UI = false;
  };
  SF_Ani_BossIntro_Engine* par = nullptr;
  QV_Handle<QV_GameObject> go_UI;  // the boss panel
  _SNAP_INF _snap_inf;

  SF_Ani_BossIntro_EngineView() { activeInst = true; }
  QV_CLONE(SF_Ani_BossIntro_EngineView)

  std::unique_ptr<QV_SF_BaseEngineView> Alloc_Snap() override;
  bool Save_Snap() override;
  bool RollBack_Snap() override;
  void Copy_Snap(QV_SF_BaseEngineView* o) override;

  void Start_Play() { Show_UI(true); }
  void Step_1_HideEnemy() {}
  void Step_2_ShowBoss_Init() {}
  void Step_3_ShowBoss_HP_Ani_Start() {}
  void Step_5_BossStart() { Show_UI(false); }
  void Show_UI(bool b) {
    if (QV_GameObject* g = go_UI.Get()) g->SetActive(b);
  }
};

// Pooled: the view of one orb on the board.
class SF_Unit_Guard_EngineView : public QV_SF_BaseEngineView {
 public:
  SF_Unit_Guard_Engine* par = nullptr;
  std::vector<int> mergeLevelList;
  QV_Handle<QV_Widget_DragDropItem> drag;
  QV_CLONE(SF_Unit_Guard_EngineView)

  std::unique_ptr<QV_SF_BaseEngineView> Alloc_Snap() override;
  void Copy_Snap(QV_SF_BaseEngineView* o) override;
  void OnRollBack_Snap() override;

  void CSV_Load_NewTemplate(const Item_have_orb_tbl& have) { (void)have; }
  void Init() {}
  void Update_State() {}
  void Drag_RollBack() {}
  // The board's view seats this view on the new slot.
  void OnChanged_Seat(int idx);
  void OnLevelUpEffect() {}
  void CreateMergeLevel();
  void SetTween() {}
  void Update_UpgradeLevel(const CSV_orb_upgrade* csv) { (void)csv; }
};

// Pooled: the view of one enemy on its path.
class SF_Unit_Enemy_EngineView : public QV_SF_BaseEngineView {
 public:
  SF_Unit_Enemy_Engine* par = nullptr;
  QV_Handle<SF_QV_PathUnit_EngineView> qv_path;
  QV_CLONE(SF_Unit_Enemy_EngineView)

  std::unique_ptr<QV_SF_BaseEngineView> Alloc_Snap() override;
  void Copy_Snap(QV_SF_BaseEngineView* o) override;
  void OnRollBack_Snap() override;

  void End() {}
  void Init() {}
  void OnStageGround_Update() {}
  void Stop_Hide() {}
  void ReStart() {}
  void OnFrameMoveRender(int ms) { (void)ms; }
  void Update_Inf() {}
};

// Pooled: the view of one bullet; it lingers one tick after its bullet hit.
class SF_BulletObj_EngineView : public SF_TickEngineView {
 public:
  SF_BulletObj_Engine* par = nullptr;
  QV_Vec3 vStart;
  int move_ms = 0;
  QV_Handle<QV_SF_BaseEngineView> target_view;
  QV_CLONE(SF_BulletObj_EngineView)

  std::unique_ptr<QV_SF_BaseEngineView> Alloc_Snap() override;
  void Copy_Snap(QV_SF_BaseEngineView* o) override;
  void OnRollBack_Snap() override;
  void OnFrameMoveRender_LastTickPrc(int ms) override { OnUpdate_Pos(ms); }

  void Init() { move_ms = 0; }
  void OnUpdate_Pos(int ms) { move_ms += ms; }
  void OnEnd_Hit() {}
};
