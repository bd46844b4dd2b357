#pragma once
// The views of the battle's logic objects: the scene views of the fixed objects (logic frame,
// global object, stage master, wave machine, and per player side the stage ground, player stage,
// board, boss intro and path) and the pooled views of orbs, enemies and bullets. Each keeps its
// logic object in `par`; the engine-side logic objects (SF_EngineLogic.h) forward their
// presentation hooks here. Widgets a scene does not set are skipped. Pooled views draw between
// ticks from the render step; nothing here feeds back into the battle.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/QV_Component.h"
#include "engine/QV_GameObject.h"
#include "data/SF_CSV_Enums.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Math.h"
#include "engine/QV_Media.h"
#include "engine/QV_Tween.h"
#include "engine/QV_Widgets.h"
#include "battle/SF_Ref.h"
#include "syncframe/QV_SFWU_Coord2D.h"
#include "ui/QV_BattleWidgets.h"
#include "view/QV_PathUnit.h"
#include "view/QV_SF_BaseEngineView.h"

class CSV_orb_upgrade;
class Item_have_orb_tbl;
class Marbix_Link_SFObj_Mono;
class Panel_PlayResult_SF;
class QV_SF_UserIOBaseData;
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
class SF_Unit_Guard_EngineView;
class SF_UnitBase;
class SF_WaveInfo_Engine;
class SF_Area_StageGround;
class SF_Area_SlotSet;
class SF_PlayerStage;

class SF_MarbixLogicFrame_EngineView : public QV_SF_BaseEngineView {
 public:
  SF_MarbixLogicFrame_Engine* par = nullptr;
  QV_CLONE(SF_MarbixLogicFrame_EngineView)
  void Load_LogicFrame();
};

// Effects and damage numbers of the whole battle, and the parent of every enemy view.
class SF_Global_MD_EngineView : public QV_SF_BaseEngineView {
 public:
  static QV_Handle<SF_Global_MD_EngineView> g;
  SF_Global_MD_Engine* par = nullptr;
  // The older battle's enemy templates (their Unit_Enemy components, which live in the
  // single-play folder above this one), looked up by object name only.
  std::vector<QV_Handle<QV_Component>> lt_prf_Unit_Enemy;
  QV_Handle<QV_Transform> tr_Par_Enemy;
  QV_Handle<QV_Transform> tr_Par_EffObj;
  QV_Handle<QV_GameObject> prf_DamageObj;
  QV_Handle<QV_Transform> tr_Inst_Common_Par;
  QV_Handle<QV_GameObject> go_Par_DamageObj;
  QV_CLONE(SF_Global_MD_EngineView)

  void Awake() override { g = this; }
  // A pooled copy of the effect under tr_Par_EffObj at `at`'s local position, particles playing.
  static QV_GameObject* Inst_Eff(QV_GameObject* tmpl, QV_Transform* at);
  // A pooled damage number over the enemy's view; none for an enemy no longer alive.
  static void Inst_DamageObj(int damage, SF_Unit_Enemy* enemy);
  static QV_Component* Find_TemplateEnemy(const std::string& name);
  static QV_Transform* Get_ParEnemy();
};

// Music, sounds, the waiting mark, the ping timer, the give-up popup, the debug labels and the
// result values handed to the result screen.
class SF_MD_InGameStage_EngineView : public QV_SF_BaseEngineView {
 public:
  QV_CALL_TABLE()
  static QV_Handle<SF_MD_InGameStage_EngineView> g;
  SF_MD_InGameStage_Engine* par = nullptr;
  QV_AudioClip bgm_Game, snd_Orb_Attack, snd_Damage_Player, snd_RoundStart, snd_BossIntro;
  QV_Handle<QV_GameObject> panel_InGameSinglePlay;
  QV_Handle<QV_Widget_Label> lb_InGameSinglePlay;
  QV_Handle<QV_GameObject> panel_PlayResult_SF;
  QV_Handle<QV_GameObject> go_Popup_GiveUp;
  QV_Handle<QV_Widget_Label> ui_tick_state, ui_ping_test;
  QV_Handle<QV_GameObject> go_waiting;  // the waiting mark shown until the battle runs
  nlohmann::json jClass = nlohmann::json::object();
  int playTime = 0;
  int waveCount = 0;
  std::string winId;
  int count_PreOpen = 0;        // the last-frame record reached the result screen
  int count_RecvResult = 0;     // the end of tick play reached the result screen
  QV_CLONE(SF_MD_InGameStage_EngineView)

  void Awake() override { g = this; }
  void Update() override;

  static void Show_Waiting(bool b);
  void Start_Play();
  void Invoke_SendPing();
  void Sound_Orb_Attack() { Play_Eff(snd_Orb_Attack); }
  void Sound_Damage_Player() { Play_Eff(snd_Damage_Player); }
  void Sound_RoundStart() { Play_Eff(snd_RoundStart); }
  void Sound_BossIntro() { Play_Eff(snd_BossIntro); }
  void SetUserResultInfo_SetPanelResultInfo(int pt, int wc, const std::string& win) { SetUserResultInfo(pt, wc, win); }
  void SetUserResultInfo(int pt, int wc, const std::string& win) {
    playTime = pt;
    waveCount = wc;
    winId = win;
  }
  void SetUserResult(const nlohmann::json& j) { jClass = j; }
  const nlohmann::json& GetUserResult() const { return jClass; }
  const std::string& GetWinId() const { return winId; }
  std::vector<int> GetUserResultInfo() const { return {playTime, waveCount}; }
  // Both reach the result panel (panel_PlayResult_SF). The end is handed on once the ticks
  // already received are played, so the battle's last moves are not cut off.
  void PreOpen_Result();
  void OnLastFrame_Recv() { PreOpen_Result(); }
  void OnEndTickPlay_RecvResult();
  void OnPopup_GiveUp();
  void OnClick_GiveUp_OK();
  void OnClick_GiveUp_Cancel();
  void Normal_Wave_End() {}
  void ShowResult(bool lose) { (void)lose; }
  void SetPanelResultInfo() {}

  bool recv_OnEndTickPlay_RecvResult_Get() const { return recv_OnEndTickPlay_RecvResult; }

 private:
  static void Play_Eff(const QV_AudioClip& clip);
  Panel_PlayResult_SF* ResultPanel(bool needed) const;
  bool recv_OnEndTickPlay_RecvResult = false;
  bool result_pending_ = false;  // the end arrived, the result panel has not been opened
};

class SF_WaveInfo_EngineView : public QV_SF_BaseEngineView {
 public:
  static QV_Handle<SF_WaveInfo_EngineView> g;
  SF_WaveInfo_Engine* par = nullptr;
  QV_Handle<QV_GameObject> go_UI_StartWave, go_UI_EndWave;
  QV_Handle<QV_Widget_Label> label_WaveMum;
  QV_Handle<QV_Widget_Label> lb_LimitTime;
  QV_CLONE(SF_WaveInfo_EngineView)

  void Awake() override { g = this; }
  // Remaining milliseconds as "mm:ss", whole seconds (59999 -> "00:59").
  static std::string Format_LimitTime(int ms);
  // "WAVE " and the 1-based wave number of a 0-based level.
  static std::string Format_Wave(int cur_Level) { return "WAVE " + std::to_string(cur_Level + 1); }
  void Update_LimitTimeVal();
  void STEP_Enter_Start_NextWave();
  void STEP_Exit_Start_NextWave();
  void STEP_Enter_EndWave();
  void STEP_Exit_EndWave();
  void STEP_Update_Check_Wave() {}
  void STEP_Normal_Wave_End() {}
  void STEP_Update_Check_Boss_KO() {}
};

class SF_QV_PathUnit_EngineView : public QV_SF_BaseEngineView {
 public:
  SF_QV_PathUnit_Engine* par = nullptr;
  QV_CLONE(SF_QV_PathUnit_EngineView)
  // `tr_obj`'s world position becomes the coordinate taken in this view's local space.
  void Coord_LocalToWorld(const QV_SFWU_Coord2D& coord2D, QV_Transform* tr_obj) const;
};

class SF_Area_StageGround_EngineView : public QV_SF_BaseEngineView {
 public:
  std::string debug_str;
  SF_Area_StageGround_Engine* par = nullptr;
  QV_Handle<QV_Widget_Label> lb_EnemyRemainCount;
  QV_Handle<QV_PathUnit> qv_PathUnit;
  QV_CLONE(SF_Area_StageGround_EngineView)
  static std::string Format_EnemyRemain(int n) { return "X " + std::to_string(n); }
  void Update_EnemyRemainCount();
  // The scene path of this side; built once from the logic's path when it has no points yet.
  QV_PathUnit* Get_PathUnit();
};

class SF_Area_SlotSet_EngineView : public QV_SF_BaseEngineView {
 public:
  class _SLOT {
   public:
    QV_Handle<QV_GameObject> go_chr_img;  // at the slot's position
    SF_Ref<SF_Unit_Guard> guard_cur;      // none once the guard has left play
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

  // The seats start empty.
  void OnFirstInit();
  void Set_Seat(int idx, SF_Unit_Guard* inst_guard);
  void Remove_Guard(int idx);
  // Puts the guard's view on the seat (child of the seat object, no offset).
  static void Seat_View(const _SLOT& slot, SF_Unit_Guard* g);
};

// One player's side: cost labels, life marks, profile, the five equipped-orb slots with their
// upgrade bars, the summon and upgrade buttons. The local side turns touches into input records;
// nothing here changes the battle, which applies the records when a tick brings them back.
class SF_PlayerStage_EngineView : public QV_SF_BaseEngineView {
 public:
  QV_CALL_TABLE()
  struct _SF_COMMAND_GUARD_SLOT {
    SF_Ref<SF_Unit_Guard_Engine> sf_guard;
    QV_Handle<QV_Transform> tr_Pos;
  };
  SF_PlayerStage_Engine* par = nullptr;
  QV_Handle<QV_Tween> tw_Sommon;
  QV_Handle<QV_Widget_Label> lb_PlayerCost;
  QV_Handle<QV_Transform> tr_LifeGroup;
  QV_Handle<QV_Widget_Label> lb_TotalHave_Cost;
  QV_Handle<UIUserProfileInf> uIUserProfileInf;
  bool self = false;
  std::array<_SF_COMMAND_GUARD_SLOT, 5> lt_SF_COMMAND_GUARD_SLOT;
  QV_CLONE(SF_PlayerStage_EngineView)

  void OnFirstInit();
  void OnStage_Init() {}
  void OnEqBeads(SF_Unit_Guard* inst_beads, int idx_slot_deck);
  void CreateLevelBar(SF_Unit_Guard_Engine* ugu);
  void Update_UserProfile();
  void Hide_UserInf();
  void Update_Life();
  void OnDamage(SF_Unit_Enemy* enemy);
  void Update_Cost();
  void OnSucc_EqSlotUpgrade(int idx);
  void OnClick_TrySummon();
  void OnClick_EqOrb_0() { Send_EqOrbUpgrade(0); }
  void OnClick_EqOrb_1() { Send_EqOrbUpgrade(1); }
  void OnClick_EqOrb_2() { Send_EqOrbUpgrade(2); }
  void OnClick_EqOrb_3() { Send_EqOrbUpgrade(3); }
  void OnClick_EqOrb_4() { Send_EqOrbUpgrade(4); }
  void Send_EqOrbUpgrade(int idx);
  void Send_GiveUp();
  void Click_Add_Random_Guard_UI_Succ() {}
  void FusionGuard_Normal(SF_Unit_Guard* src, SF_Unit_Guard* tar) { (void)src, (void)tar; }
  void FusionGuard_Other(SF_Unit_Guard* src, SF_Unit_Guard* tar) { (void)src, (void)tar; }

  // The record to the game's input channel; without a game nothing is sent (logged).
  static void Send_Input(QV_SFW_Inst_Marbix* inst, std::unique_ptr<QV_SF_UserIOBaseData> rec,
                         bool test_other_player = false);
};

class SF_Ani_BossIntro_EngineView : public QV_SF_BaseEngineView {
 public:
  QV_CALL_TABLE()
  struct _SNAP_INF {
    bool active_go_UI = false;
  };
  SF_Ani_BossIntro_Engine* par = nullptr;
  QV_Handle<QV_GameObject> go_UI;  // the boss panel
  QV_Handle<QV_Widget_Label> lb_boss_First, lb_boss_Add, lb_boss_Last;
  _SNAP_INF _snap_inf;

  SF_Ani_BossIntro_EngineView() { activeInst = true; }
  QV_CLONE(SF_Ani_BossIntro_EngineView)

  std::unique_ptr<QV_SF_BaseEngineView> Alloc_Snap() override;
  bool Save_Snap() override;
  bool RollBack_Snap() override;
  void Copy_Snap(QV_SF_BaseEngineView* o) override;

  void Awake() override;
  void Start_Play();
  void Step_1_HideEnemy() { Show_UI(false); }
  void Step_2_ShowBoss_Init();
  void Step_3_ShowBoss_HP_Ani_Start();
  void Update_HPCounter(int val);
  void Step_4_Wait() {}
  void Step_5_BossStart();
  void Show_UI(bool b) {
    if (QV_GameObject* g = go_UI.Get()) g->SetActive(b);
  }
};

// The drag gesture of an orb view: its start and drop become input records; the orb moves to a
// new seat only when the battle reports it.
class SF_Unit_Guard_EngineView_Drag_GuardSlot : public QV_Widget_DragDropItem {
 public:
  QV_Handle<SF_Unit_Guard_EngineView> view_guard;
  QV_Handle<QV_Widget_Panel> uIPanel;
  int uIPanel_depth = 0;
  QV_CLONE(SF_Unit_Guard_EngineView_Drag_GuardSlot)

  void Awake() override;
  void Send_SF_UserInput_OrbDragStart();
  void Send_SF_UserInput_OrbDragEnd(int tar_id);

 protected:
  void OnDragDropStart() override;
  void OnDragDropRelease(QV_GameObject* surface) override;

 private:
  int OrbId() const;  // -1 once the orb has left play
  QV_SFW_Inst_Marbix* Inst() const;
};

// A merge-level mark: orbits its orb upright, coloured by the orb's element.
class SF_MergeLevel : public QV_Component {
 public:
  QV_Handle<QV_ParticleSystem> ps;
  QV_Handle<QV_Tween> tween;
  QV_CLONE(SF_MergeLevel)

  static bool Color_Of(_SF_ORB_PROP_TYPE element, QV_Color& out);
  void Start() override;
  void Update() override;
  void SetTexture();
  void SetColor(const Item_have_orb_tbl& orb);
  QV_Widget_Base* Texture() const { return texture.Get(); }

 private:
  float speed = 60;  // degrees a second
  QV_Handle<QV_Widget_Base> texture;
  bool started_ = false;
};

// Pooled: the view of one orb on the board or in an equipped-orb slot.
class SF_Unit_Guard_EngineView : public QV_SF_BaseEngineView {
 public:
  SF_Unit_Guard_Engine* par = nullptr;
  QV_Handle<SF_Unit_Guard_EngineView_Drag_GuardSlot> drag_GuardSlot;
  QV_Handle<QV_Widget_Sprite> spr_shadow;
  int spr_depth_UI = 32;
  QV_Handle<SpriteOrb_Widget> spriteOrb_Widget;
  QV_Handle<QV_Widget_Label> lb_upgrade_cost;
  QV_Handle<QV_Collider> coll_drag;
  QV_Handle<QV_TweenScale> tweenScale;
  QV_Handle<QV_GameObject> effect;
  QV_Handle<QV_GameObject> mergeLevelTemplate;
  QV_Handle<QV_GameObject> mergeObj;
  std::vector<QV_Handle<QV_GameObject>> mergeLevelList;
  QV_Handle<QV_Widget_Slider> scrollBar_1;
  // Set by the templates of earlier layouts; the battle views do not consult them.
  QV_Handle<QV_Widget_Sprite> spr_beads;
  QV_Handle<QV_Widget_Sprite> spr_skill;
  QV_Handle<QV_Widget_Sprite> spr_grade;
  QV_Handle<QV_Widget_Sprite> spr_prop;
  int spr_depth_field = 4;
  float inst_player_scale = 0.77f;
  float inst_other_scale = 0.6f;
  QV_Handle<QV_Transform> trans_spriteOrb_Widget;
  QV_Handle<QV_GameObject> prf_eff_Bullet_hit;
  QV_Handle<QV_Widget_Panel> uIPanel;
  QV_Handle<QV_GameObject> scrollBarTemplate;
  QV_Handle<QV_Widget_Slider> levelBar;
  QV_Handle<QV_Widget_Slider> scrollBar;
  QV_CLONE(SF_Unit_Guard_EngineView)

  std::unique_ptr<QV_SF_BaseEngineView> Alloc_Snap() override;
  void Copy_Snap(QV_SF_BaseEngineView* o) override;
  void OnRollBack_Snap() override;

  void Awake() override;
  void CSV_Load_NewTemplate(const Item_have_orb_tbl& have);
  void Init(SF_PlayerStage* player);
  void Update_State();
  void OnDragAble(bool b);
  void Drag_RollBack();
  // The board's view seats this view on the new slot.
  void OnChanged_Seat(int idx);
  void Update_UpgradeLevel(const CSV_orb_upgrade* csv);
  // What the row charges.
  static int SetUpgradeCost(const CSV_orb_upgrade* csv);
  void OnLevelUpEffect();
  void CreateMergeLevel();
  void SetTween();
  float Distance() const { return distance; }

 private:
  float distance = 64;
};

// Pooled: the view of one enemy on its path.
class SF_Unit_Enemy_EngineView : public QV_SF_BaseEngineView {
 public:
  SF_Unit_Enemy_Engine* par = nullptr;
  QV_Handle<QV_Tween> tw_create;
  QV_Handle<QV_Widget_Sprite> uiSprite;
  QV_Handle<QV_Widget_Label> lb_state;
  QV_Handle<QV_PathUnit> qv_path;
  QV_Handle<QV_GameObject> prf_effMark_View;   // not consulted
  QV_Handle<QV_GameObject> inst_effMark_View;  // not consulted
  QV_CLONE(SF_Unit_Enemy_EngineView)

  std::unique_ptr<QV_SF_BaseEngineView> Alloc_Snap() override;
  void Copy_Snap(QV_SF_BaseEngineView* o) override;
  void OnRollBack_Snap() override;

  void End() {}
  void OnStopPlay() {}
  void SetImage() {}
  void Init();
  void OnStageGround_Update();
  void Stop_Hide();
  void ReStart();
  void OnFrameMoveRender(int ms);
  // The path fraction drawn between ticks: cur + (next - cur) * lerp_time, lerp_time in [0, 1].
  static float Path_Ratio(float cur, float next, float lerp_time);
  void Update_Path();
  void Update_Inf();
};

// Pooled: the view of one bullet; it lingers one tick after its bullet hit.
class SF_BulletObj_EngineView : public SF_TickEngineView {
 public:
  SF_BulletObj_Engine* par = nullptr;  // not read while the view lingers: the object may be another's
  QV_Handle<QV_Transform> par_start;
  QV_Handle<QV_Widget_Base> uITexture;  // not consulted
  QV_Handle<SF_Unit_Guard_EngineView> owner_view;
  SF_Ref<SF_Unit_Guard> unit_Guard;  // none once the orb that fired has left play
  QV_Vec3 vStart;
  int move_ms = 0;
  QV_Handle<SF_Unit_Enemy_EngineView> target_view;
  QV_CLONE(SF_BulletObj_EngineView)

  std::unique_ptr<QV_SF_BaseEngineView> Alloc_Snap() override;
  void Copy_Snap(QV_SF_BaseEngineView* o) override;
  void OnRollBack_Snap() override;
  void OnFrameMoveRender_LastTickPrc(int ms) override { OnUpdate_Pos(ms); }

  void Init(SF_UnitBase* owner, SF_UnitBase* target, int atk, bool dir_hori);
  void OnUpdate_Pos(int ms);
  // The flight's point after `move_ms` of `time_speed` (clamped to the target).
  static QV_Vec3 Flight_Pos(QV_Vec3 start, QV_Vec3 target, int move_ms, int time_speed);
  void OnEnd_Hit();
  void OnFrameMoveRender(int ms) { OnUpdate_Pos(ms); }
};

// Maps a fixed-point coordinate onto its object's position.
class SF_CoordToTransform : public QV_Component {
 public:
  bool local_pos = true;
  std::optional<QV_SFWU_Coord2D> sFWU_Coord2D;
  QV_CLONE(SF_CoordToTransform)
  void SetCoord2D(const QV_SFWU_Coord2D& c) { sFWU_Coord2D = c; }
  void Update_TransForm();
};
