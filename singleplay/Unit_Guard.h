#pragma once
// An orb on a board slot of the older battle: made from an owned orb record, it carries up to
// four skills, merges to higher levels, chooses targets on its ground by the two target types of
// its table row and fires one bullet per target at its table rate; skills may move it between
// slots.
#include <string>
#include <vector>

#include "data/Local_Inventory_Items.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Render.h"
#include "engine/QV_Tween.h"
#include "engine/QV_Widgets.h"
#include "singleplay/UnitBase.h"

class Area_SlotSet;
class Area_StageGround;
class BulletObj;
class Drag_GuardSlot;
class PlayerStage;
class QV_TransUpdate;
class SpriteOrb_Widget;
class Unit_Enemy;

class Unit_Guard : public UnitBase {
 public:
  // Values shown for inspection only; nothing fills them.
  struct _DEBUG_PROP_VALUE {
    int atk = 0;
    float atk_speed = 0;
    float cri_per = 0;
    float cri_dmg_per = 0;
    int multi_target = 0;
    float exp_range = 0;
    std::string text;
  };

  QV_Handle<Area_StageGround> stageGround;
  QV_Handle<QV_GameObject> go_img_Cmd;  // summon-button picture, hidden once placed
  QV_Handle<QV_GameObject> prf_eff_Bullet_hit;
  QV_Texture tex_bullet;
  QV_Handle<Drag_GuardSlot> drag_GuardSlot;
  QV_Handle<QV_Tween> tw_Create;
  QV_Handle<QV_Collider> coll_drag;
  QV_Handle<QV_Widget_Label> lb_level;
  bool inst = false;  // placed on a board
  QV_Handle<Area_SlotSet> slotSet;
  QV_Handle<Unit_Enemy> cur_target_enemy;
  QV_Handle<BulletObj> recent_bullet;
  QV_Handle<PlayerStage> player;
  QV_Handle<QV_Widget_Sprite> spr_shadow;
  QV_Handle<QV_TransUpdate> qv_TransUpdate;
  int spr_depth_UI = 32;
  int spr_depth_field = 4;
  float inst_player_scale = 0.77f;
  float inst_other_scale = 0.6f;
  QV_Handle<SpriteOrb_Widget> spriteOrb_Widget;
  QV_Handle<QV_Transform> trans_spriteOrb_Widget;
  _BEADS_HAVE_INF have_inf;
  bool fire_enable = false;
  float fire_repeat_time = 0;  // seconds between shots
  float fire_repeat_time_cur = 0;
  int temp_seat_move_idx = 0;
  _DEBUG_PROP_VALUE debug_prop;
  std::vector<QV_Handle<QV_Component>> lt_prf_skill;  // skill templates added by name
  QV_CALL_TABLE()
  QV_CLONE(Unit_Guard)

  // ---- overrides of the unit base
  void CSV_Load() override {}
  // The table row's MultiFire.
  int OnGet_TargetCountAble_Default() override;
  void OnStopPlay() override;
  _ORB_PROP_TYPE Get_ORB_PROP_TYPE() override;
  void OnUpdate_PropValue() override { Update_State(); }

  // Each frame while the stage plays: the fire timer and its shots.
  void Update() override;

  // ---- creation
  // Its own copy of the owned orb at merge level 1, drawn as a button picture, with the hit
  // effect of its element.
  void CSV_Load_NewPrefab(const _BEADS_HAVE_INF& have);
  // Placed in slot `idx` of `board`; only the local player's orbs can be dragged.
  void Init(Area_StageGround* ground, int idx, Area_SlotSet* board, PlayerStage* p);
  // Its skills, field depths, values and level; ready to fire.
  void Init_Field();

  // ---- values
  int Level() const { return have_inf.InGameFusionLevel; }
  int TableId() const { return have_inf.CSV_BEAD_ID; }
  // The attack and the fire interval from the table row and the named values.
  void Update_State();
  // The table attack by the orb's value roll, raised by "ATK_FIX", the merge level and `per`
  // (the base counts twice: cur_ATK = v + trunc(v * p + v)); stored in the row copy.
  int Update_State_ATK(float per);
  int GET_VALUE_ATK() const;
  float GET_VALUE_ATK_CRITICAL_PER() const;  // percent
  float GET_VALUE_ATK_CRITICAL_DAMAGE() const;  // percent
  void LevelUp();
  void Update_Level();
  void Ani_Create();

  // ---- firing
  void Stop_Fire();
  void Start_Fire() { fire_enable = true; }
  // Drops the targets gone, takes at most one new one and fires a bullet at each.
  void Repeat_Fire();
  void Update_Target_Multi();

  // ---- merging and the board
  // Another orb of the same table orb and the same merge level. The table rows carry no
  // template name (no cell fills it), so the table ids decide which orb it is.
  bool Check_FusionLevelUp(const Unit_Guard* other_guard) const;
  // Same element; with check_level_eq also the same merge level.
  bool Check_EqOrb(const Unit_Guard* other, bool check_level_eq) const;
  // Its slot emptied, then back to its pool.
  void RemoveGuard();
  void Destroy_Guard();
  void SetSeat_Cur();
  // The slot that holds it on its ground's board; -1 without a ground or slot.
  int GetSlotIdx() const;
  std::vector<Unit_Guard*> GetNeighb_4Side() const;
  // The neighbours of the same element (any level), in the same order.
  std::vector<Unit_Guard*> GetNeighb_4Side_EqOrb() const;
  // Flies to slot `target_idx` in `time` seconds, holding its fire; MoveSlot_End seats it.
  void MoveSlot_Start(int target_idx, float time);
  void MoveSlot_End();
  void ShowShadow(bool b);
  void Add_SkillPrefab(const std::string& name);
};
