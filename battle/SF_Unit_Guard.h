#pragma once
// An orb on a slot of a player's board (class 101): fires a bullet at each of its current targets
// at its attack speed, chooses targets among its ground's enemies, carries the orb's skills, and
// takes part in merges and seat moves.
#include <cstdint>
#include <memory>

#include "battle/SF_Ref.h"
#include "battle/SF_UnitBase.h"
#include "data/Web_Inventory.h"

class QV_TagTrigger_Act_Marbix;
class QV_TagTrigger_Owner_Marbix_Orb;
class SF_Area_SlotSet;
class SF_Area_StageGround;
class SF_Drag_GuardSlot;
class SF_PlayerStage;
class SF_Unit_Enemy;
class SF_UserInput_OrbDragEnd;

class SF_Unit_Guard : public SF_UnitBase {
 public:
  std::unique_ptr<SF_Drag_GuardSlot> drag_GuardSlot;
  std::unique_ptr<QV_TagTrigger_Owner_Marbix_Orb> trigger_owner_orb;
  SF_Area_StageGround* stageGround = nullptr;
  bool drag_Able = false;
  SF_Area_SlotSet* slotSet = nullptr;
  SF_Ref<SF_Unit_Enemy> cur_target_enemy;
  SF_PlayerStage* player = nullptr;
  bool fire_enable = false;
  int32_t fire_repeat_time = 0;
  int32_t fire_repeat_time_cur = 0;
  int32_t drag_GuardSlot_slot_idx = 0;
  int32_t InGameFusionLevel = 0;
  QV_SFWU_Float_ByInt fb_Dragon_prop;
  bool target_type_use_HP_MAX = false;
  Item_have_orb_tbl have_Orb;
  SF_Unit_Guard* orb_parent = nullptr;
  // Cleared when a drag starts. No rule of the battle reads it, so it stays out of the snapshot
  // and the digest.
  bool isShoot = false;

  SF_Unit_Guard();
  ~SF_Unit_Guard() override;

  int32_t OnClassID() override;
  void OnStart() override;
  void OnEnd() override;
  QV_SNAP_CLASS(SF_Unit_Guard)
  bool Save_Snap() override;
  bool RollBack_Snap() override;
  void Copy_Snap(QV_SC_BaseObj* t) override;
  void OnDigest(QV_Digest& d) override;
  void OnFrameMoveTick(int32_t tick, int32_t ms) override {
    (void)tick;
    Update_Logic(ms);
  }
  void OnStopPlay() override;
  void CSV_Load() override {}
  int32_t OnGet_TargetCountAble_Default() override { return have_Orb.multi_shot; }
  _SF_ORB_PROP_TYPE Get_ORB_PROP_TYPE() override { return have_Orb.element; }
  void OnUpdate_PropValue() override { Update_State(); }

  virtual void CSV_Load_NewTemplate(const Item_have_orb_tbl& _have);
  virtual void Change_HaveInf(const Item_have_orb_tbl& _have);
  virtual void OnChange_HaveInf() {}
  virtual void CreateMergeLevel() {}
  virtual void Init(SF_Area_StageGround* _stageGround, int32_t idx, SF_Area_SlotSet* _slotSet, SF_PlayerStage* _player);
  virtual void OnDragAble(bool b) { (void)b; }
  virtual void Ani_Create() {}
  virtual void Update_Level() {}
  virtual void StartAnimation() {}
  virtual void SetTween() {}
  virtual void OnLevelUpEffect() {}
  virtual void Update_State();
  virtual void Drag_RollBack();
  virtual void OnChanged_Seat(int32_t idx) { (void)idx; }

  void Init_Field();
  void Add_Skill_Obj();
  int32_t Calc_Game_ATK();
  void Update_State_fire_repeat_time();
  void Update_Logic(int32_t ms);
  void Fire_Update(int32_t ms);
  void Repeat_Fire();
  void Update_Target_Multi();
  void Check_EnemyKO_TargetRemove();
  void Clear_Target() { hs_target_unit.Clear(); }
  int32_t Total_ATK(const QV_SFWU_FloatBase* add_per);
  int32_t GET_VALUE_ATK() const { return have_Orb.game_atk; }
  QV_SFWU_Float_ByInt GET_VALUE_ATK_CRITICAL_PER();
  QV_SFWU_Float_ByInt GET_VALUE_ATK_CRITICAL_DAMAGE();
  void Line_Attack(QV_TagTrigger_Act_Marbix* act_orb);
  bool Check_EqOrb(const SF_Unit_Guard* other, bool check_level_eq) const;
  bool Check_FusionLevelUp(const SF_Unit_Guard* other_guard) const;
  bool Add_Fusion_Level(int32_t add);
  void LevelUp();
  bool Check_MaxLevel() const { return false; }
  void SetSeat_Cur();
  int32_t GetSlotIdx() const { return drag_GuardSlot_slot_idx; }
  void Set_Coord2D_By_Idx(int32_t idx);
  void Change_Slot_By_Other(SF_Unit_Guard* orb);
  void MoveSlot_Start(int32_t target_idx, int32_t time_ms);
  void MoveSlot_End();
  void Start_Fire();
  void Stop_Fire() { fire_enable = false; }
  void Recv_SF_UserInput_OrbDragStart() { fire_enable = false; }
  void Recv_SF_UserInput_OrbDragEnd(SF_UserInput_OrbDragEnd& data_OrbDragEnd);
  void RemoveGuard();
  void Destroy_Guard();
  void Init_OnlyView() { OnDragAble(false); }
  void TagTrigger_Update_Value(MARBIX_TRIGGER_REG trg);
  void Add_SkillTemplate(const std::string& id) { (void)id; }
  void Prf_Init() {}
  void Debug_Log() {}
  void Set_TargetType(const std::string& str) { (void)str; }
  void Fire_Bullet_Arg(const std::string& arg) { (void)arg; }

 private:
  int32_t temp_seat_move_idx = 0;
  // The copy of the targets that a walk changing them goes through; its storage is reused (a
  // nested walk takes a fresh one meanwhile).
  std::vector<SF_UnitBase*> target_buf_;
};
