#pragma once
// A participant's 4 x 4 board of seats on which its orbs stand; the searches that summons, merges
// and skills use; and the drop handler that decides whether a dragged orb merges or rolls back.
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/MARBIX_Trigger_Enums.h"
#include "battle/SF_BaseMarbix.h"

class Item_have_orb_tbl;
class SF_Area_StageGround;
class SF_MarbixLogicFrame;
class SF_PlayerStage;
class SF_Unit_Guard;
class SF_UserInput_OrbDragEnd;

class SF_Area_SlotSet : public SF_BaseMarbix {
 public:
  class _SLOT {
   public:
    SF_Unit_Guard* guard_cur = nullptr;
    bool res_seat = false;  // reserved for an orb moving onto it

    void Stop_Play();
    void Resume_Play();
    void Clear_Init() {
      guard_cur = nullptr;
      res_seat = false;
    }
    bool Check_AddAble() const { return !guard_cur && !res_seat; }
  };

  int32_t slot_Size_X = 4;
  int32_t slot_Size_Y = 4;
  std::vector<_SLOT> lt_SLOT;

  SF_Area_SlotSet();

  QV_SNAP_CLASS(SF_Area_SlotSet)
  void Copy_Snap(QV_SC_BaseObj* t) override;
  void OnDigest(QV_Digest& d) override;

  virtual void Start_Play();
  virtual void Stop_Play();
  virtual void OnAdd_Guard(SF_Unit_Guard* inst_guard, SF_Area_StageGround* stageGround, int32_t idx,
                           SF_Unit_Guard* prf_guard, SF_PlayerStage* player, const Item_have_orb_tbl* have_inf) {
    (void)inst_guard, (void)stageGround, (void)idx, (void)prf_guard, (void)player, (void)have_inf;
  }
  virtual void Remove_Guard(int32_t idx);

  void Resume_Play();
  int32_t Check_EmptySlot();
  SF_Unit_Guard* Add_Guard(SF_Area_StageGround* stageGround, int32_t idx, SF_Unit_Guard* prf_guard,
                           SF_PlayerStage* player, const Item_have_orb_tbl& have, int32_t level);
  void Set_Guard(int32_t idx, SF_Unit_Guard* beads);
  SF_Unit_Guard* Get_Guard(int32_t idx) const;
  bool Remove_Guard(SF_Unit_Guard* beads);
  void SetResSeat(int32_t idx, bool b);
  int32_t Find_Idx(const SF_Unit_Guard* beads) const;
  int32_t Find_Idx(const SF_Unit_Guard* guard, int32_t& x, int32_t& y) const;
  SF_Unit_Guard* Find_Guard(int32_t x, int32_t y) const;
  SF_Unit_Guard* Find_Random();
  SF_Unit_Guard* Find_LevelUpAble(const SF_Unit_Guard* src) const;
  std::vector<SF_Unit_Guard*> GetNeighb_4Side(const SF_Unit_Guard* guard) const;
  std::vector<SF_Unit_Guard*> Get_AllOrb(int32_t limit) const;
  // The same into a caller's list (cleared first), so that a pass can reuse its storage.
  void Get_AllOrb(int32_t limit, std::vector<SF_Unit_Guard*>& out) const;
  void Swap_Seat(SF_Unit_Guard* a, SF_Unit_Guard* b);
  void TrgEventAll(MARBIX_TRIGGER_REG trg, Marbix_DicArg* args = nullptr);

 private:
  bool Valid(int32_t idx) const { return idx >= 0 && static_cast<size_t>(idx) < lt_SLOT.size(); }

  std::vector<SF_Unit_Guard*> trg_buf_;  // reused by TrgEventAll
};

class SF_Drag_GuardSlot {
 public:
  SF_MarbixLogicFrame* logic = nullptr;
  SF_Unit_Guard* self = nullptr;

  void Recv_SF_UserInput_OrbDragEnd_OnDragDropRelease(SF_UserInput_OrbDragEnd& data);
  void StopDragging() {}
};
