#pragma once
// A player's board of orb slots (row by row: index = x + y * columns) and the drag item on every
// orb, whose release onto another orb decides a merge.
#include <cstdint>
#include <string>
#include <vector>

#include "data/Local_Inventory_Items.h"
#include "engine/QV_Component.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Math.h"
#include "engine/QV_Widgets.h"

class Area_StageGround;
class PlayerStage;
class Unit_Guard;

class Area_SlotSet : public QV_Component {
 public:
  struct _SLOT {
    QV_Handle<QV_GameObject> go_chr_img;  // a placed orb is its child
    QV_Handle<Unit_Guard> guard_cur;
    bool res_seat = false;  // reserved for an orb moving into it
    // Every child of the picture destroyed at once; no orb, no reservation.
    void Clear_Init();
    bool Free() const;
  };
  int slot_Size_X = 4;
  int slot_Size_Y = 4;
  std::vector<_SLOT> lt_SLOT;
  QV_CLONE(Area_SlotSet)

  void Start_Play();
  void Stop_Play();
  void Resume_Play();
  // A free slot (no orb, no reservation) drawn uniformly; -1 when there is none.
  int Check_EmptySlot();
  // The new orb made from `have` in slot idx; none when the slot is not free (template ignored).
  Unit_Guard* Add_Guard(Area_StageGround* ground, int idx, Unit_Guard* tmpl, PlayerStage* player,
                        const _BEADS_HAVE_INF& have);
  // Event `tag` to every placed orb's skills, in slot order.
  void EventAllBeads(int32_t tag);
  void Set_Guard(int idx, Unit_Guard* g);
  void Remove_Guard(int idx);
  bool Remove_Guard(Unit_Guard* g);
  void SetResSeat(int idx, bool b);
  Unit_Guard* Find_Random();
  // The first orb in slot order that src can merge with by level.
  Unit_Guard* Find_LevelUpAble(const Unit_Guard* src);
  // -1, an error line and x, y untouched when no slot holds g.
  int Find_Idx(const Unit_Guard* g, int& x, int& y) const;
  QV_Vec3 GetPosSlotIdx(int idx) const;
  Unit_Guard* Find_Guard(int x, int y) const;
  // Left, right, up, down of g's slot, skipping the board's edges and empty slots.
  std::vector<Unit_Guard*> GetNeighb_4Side(const Unit_Guard* g) const;
  std::vector<Unit_Guard*> GuardAll() const;

 private:
  _SLOT* Slot(int idx);
  const _SLOT* Slot(int idx) const;
};

// The drag item of an orb; slot_idx is the orb's slot on its board.
class Drag_GuardSlot : public QV_Widget_DragDropItem {
 public:
  QV_Handle<Unit_Guard> guard;
  int slot_idx = 0;
  QV_CLONE(Drag_GuardSlot)

 protected:
  void OnDragDropStart() override;
  void OnDragDropRelease(QV_GameObject* surface) override;

 private:
  void SnapBack(Unit_Guard* g);
  bool DecideMerge(Unit_Guard* tar, Unit_Guard* src);
};
