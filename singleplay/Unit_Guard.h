#pragma once
// An orb on a board slot of the older battle, as far as the board, the player stage and the
// drag use it: its owned-orb record, merge level, slot and fire permission.
#include "data/Local_Inventory_Items.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Tween.h"
#include "engine/QV_Widgets.h"
#include "singleplay/UnitBase.h"

class Area_SlotSet;
class Area_StageGround;
class Drag_GuardSlot;
class PlayerStage;

class Unit_Guard : public UnitBase {
 public:
  QV_Handle<Area_StageGround> stageGround;
  QV_Handle<Drag_GuardSlot> drag_GuardSlot;
  QV_Handle<QV_Tween> tw_Create;
  QV_Handle<QV_Collider> coll_drag;
  QV_Handle<QV_Widget_Label> lb_level;
  bool inst = false;
  QV_Handle<Area_SlotSet> slotSet;
  QV_Handle<PlayerStage> player;
  _BEADS_HAVE_INF have_inf;
  bool fire_enable = false;
  QV_CLONE(Unit_Guard)

  void OnStopPlay() override;
  _ORB_PROP_TYPE Get_ORB_PROP_TYPE() override;

  // Takes its own copy of the owned orb at merge level 1.
  void CSV_Load_NewPrefab(const _BEADS_HAVE_INF& have);
  // Placed in slot `idx` of `board`; only the local player's orbs can be dragged.
  void Init(Area_StageGround* ground, int idx, Area_SlotSet* board, PlayerStage* p);
  int Level() const { return have_inf.InGameFusionLevel; }
  int TableId() const { return have_inf.CSV_BEAD_ID; }
  void LevelUp();
  void Update_Level();
  void Stop_Fire();
  void Start_Fire() { fire_enable = true; }
  // Another orb of the same table orb and the same merge level. The table rows carry no
  // template name (no cell fills it), so the table ids decide which orb it is.
  bool Check_FusionLevelUp(const Unit_Guard* other_guard) const;
  // Same element; with check_level_eq also the same merge level.
  bool Check_EqOrb(const Unit_Guard* other, bool check_level_eq) const;
  // Its slot emptied, then back to its pool.
  void RemoveGuard();
  void Destroy_Guard();
  void SetSeat_Cur();
  int GetSlotIdx() const;
};
