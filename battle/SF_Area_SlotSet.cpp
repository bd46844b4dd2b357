/*
 * Keeps which orb stands on which seat and turns a drop into a merge or a rollback. Seats are
 * stored row by row, and the searches return orbs or indices in that order, which keeps random
 * picks and trigger order repeatable. A seat points to its orb without owning it. Changes on the
 * board are announced to the orbs through TrgEventAll, whose acts may in turn change the board.
 */
#include "battle/SF_Area_SlotSet.h"

#include <exception>

#include "battle/Marbix_TriggerMng.h"
#include "battle/QV_SFW_Inst_Marbix.h"
#include "battle/QV_TagTrigger_Owner_Marbix.h"
#include "battle/SF_BattleDigest.h"
#include "battle/SF_Global_MD.h"
#include "battle/SF_MD_InGameStage.h"
#include "battle/SF_Marbix_Ids.h"
#include "battle/SF_MarbixLogicFrame.h"
#include "battle/SF_PlayerStage.h"
#include "battle/SF_Unit_Guard.h"
#include "battle/SF_UserInput.h"
#include "syncframe/QV_SFW_Global.h"

using T = MARBIX_TRIGGER_REG;
using E = MARBIX_EVENT_ARG;

void SF_Area_SlotSet::_SLOT::Stop_Play() {
  if (guard_cur) guard_cur->OnStopPlay();
}

void SF_Area_SlotSet::_SLOT::Resume_Play() {
  if (guard_cur) guard_cur->Start_Fire();
}

// Sixteen seats match slot_Size_X times slot_Size_Y. Valid checks against the list and Find_Guard
// against the two sizes, so they must change together.
SF_Area_SlotSet::SF_Area_SlotSet() : lt_SLOT(16) { activeInst = true; }

void SF_Area_SlotSet::Start_Play() {
  for (_SLOT& s : lt_SLOT) s.Clear_Init();
}

void SF_Area_SlotSet::Stop_Play() {
  for (_SLOT& s : lt_SLOT) s.Stop_Play();
}

void SF_Area_SlotSet::Resume_Play() {
  for (_SLOT& s : lt_SLOT) s.Resume_Play();
}

// Picks a random seat that is neither taken nor reserved. A full board returns -1 without a draw,
// so the seeded source does not advance. With seats 3, 7 and 12 free, a draw of 1 gives seat 7.
int32_t SF_Area_SlotSet::Check_EmptySlot() {
  std::vector<int32_t> free_idx;
  for (size_t i = 0; i < lt_SLOT.size(); ++i)
    if (lt_SLOT[i].Check_AddAble()) free_idx.push_back(static_cast<int32_t>(i));
  if (free_idx.empty() || !inst_Marbix) return -1;
  const int32_t k = inst_Marbix->qv_SFWU_RandomBase->Range(0, static_cast<int32_t>(free_idx.size()));
  return free_idx[static_cast<size_t>(k)];
}

SF_Unit_Guard* SF_Area_SlotSet::Add_Guard(SF_Area_StageGround* stageGround, int32_t idx, SF_Unit_Guard* prf_guard,
                                          SF_PlayerStage* player, const Item_have_orb_tbl& have, int32_t level) {
  if (!Valid(idx) || !lt_SLOT[static_cast<size_t>(idx)].Check_AddAble() || !logic) return nullptr;
  SF_Unit_Guard* g = logic->global_MD->Inst_Unit_Guard(have);
  if (!g) return nullptr;
  g->Init(stageGround, idx, this, player);
  // A negative level keeps the one the new orb already has.
  if (level >= 0) g->InGameFusionLevel = level;
  // Seated before the trigger is raised, so the new orb is among those that receive
  // update_area_orb.
  lt_SLOT[static_cast<size_t>(idx)].guard_cur = g;
  TrgEventAll(T::update_area_orb);
  OnAdd_Guard(g, stageGround, idx, prf_guard, player, &have);
  g->CreateMergeLevel();
  return g;
}

void SF_Area_SlotSet::Set_Guard(int32_t idx, SF_Unit_Guard* beads) {
  if (Valid(idx)) lt_SLOT[static_cast<size_t>(idx)].guard_cur = beads;
}

SF_Unit_Guard* SF_Area_SlotSet::Get_Guard(int32_t idx) const {
  return Valid(idx) ? lt_SLOT[static_cast<size_t>(idx)].guard_cur : nullptr;
}

// Clears the reservation as well, since a seat left reserved would fail Check_AddAble. The orb
// itself is not touched.
void SF_Area_SlotSet::Remove_Guard(int32_t idx) {
  if (!Valid(idx)) return;
  lt_SLOT[static_cast<size_t>(idx)].guard_cur = nullptr;
  lt_SLOT[static_cast<size_t>(idx)].res_seat = false;
}

bool SF_Area_SlotSet::Remove_Guard(SF_Unit_Guard* beads) {
  const int32_t idx = Find_Idx(beads);
  if (idx < 0) return false;
  Remove_Guard(idx);
  return true;
}

void SF_Area_SlotSet::SetResSeat(int32_t idx, bool b) {
  if (Valid(idx)) lt_SLOT[static_cast<size_t>(idx)].res_seat = b;
}

int32_t SF_Area_SlotSet::Find_Idx(const SF_Unit_Guard* beads) const {
  // Without this check a null would match the first empty seat.
  if (!beads) return -1;
  for (size_t i = 0; i < lt_SLOT.size(); ++i)
    if (lt_SLOT[i].guard_cur == beads) return static_cast<int32_t>(i);
  return -1;
}

// Seat 6 gives x 2 and y 1. When the orb is not on the board, x and y stay as the caller set them.
int32_t SF_Area_SlotSet::Find_Idx(const SF_Unit_Guard* guard, int32_t& x, int32_t& y) const {
  const int32_t idx = Find_Idx(guard);
  if (idx >= 0) {
    x = idx % slot_Size_X;
    y = idx / slot_Size_X;
  }
  return idx;
}

SF_Unit_Guard* SF_Area_SlotSet::Find_Guard(int32_t x, int32_t y) const {
  // Both coordinates are checked because x 4 in row 0 would otherwise land on seat 4, the start of
  // row 1.
  if (x < 0 || y < 0 || x >= slot_Size_X || y >= slot_Size_Y) return nullptr;
  return Get_Guard(x + y * slot_Size_X);
}

SF_Unit_Guard* SF_Area_SlotSet::Find_Random() {
  const std::vector<SF_Unit_Guard*> all = Get_AllOrb(-1);
  if (all.empty() || !inst_Marbix) return nullptr;
  return all[static_cast<size_t>(inst_Marbix->qv_SFWU_RandomBase->Range(0, static_cast<int32_t>(all.size())))];
}

// Compares the fusion level alone, not the kind of orb, and returns the first match in seat order.
// A null src finds nothing.
SF_Unit_Guard* SF_Area_SlotSet::Find_LevelUpAble(const SF_Unit_Guard* src) const {
  for (const _SLOT& s : lt_SLOT)
    if (s.guard_cur && s.guard_cur != src && src && s.guard_cur->InGameFusionLevel == src->InGameFusionLevel)
      return s.guard_cur;
  return nullptr;
}

// Order is left, right, the row before, the row after; empty seats and board edges are skipped.
// Seat 0 can have only seats 1 and 4 as neighbours.
std::vector<SF_Unit_Guard*> SF_Area_SlotSet::GetNeighb_4Side(const SF_Unit_Guard* guard) const {
  std::vector<SF_Unit_Guard*> out;
  int32_t x = 0, y = 0;
  if (Find_Idx(guard, x, y) < 0) return out;
  const int32_t dx[4] = {-1, 1, 0, 0};
  const int32_t dy[4] = {0, 0, -1, 1};
  for (int i = 0; i < 4; ++i)
    if (SF_Unit_Guard* g = Find_Guard(x + dx[i], y + dy[i])) out.push_back(g);
  return out;
}

std::vector<SF_Unit_Guard*> SF_Area_SlotSet::Get_AllOrb(int32_t limit) const {
  std::vector<SF_Unit_Guard*> out;
  Get_AllOrb(limit, out);
  return out;
}

void SF_Area_SlotSet::Get_AllOrb(int32_t limit, std::vector<SF_Unit_Guard*>& out) const {
  out.clear();
  // A negative limit means no limit, while 0 counts as 1.
  const size_t cap = limit < 0 ? lt_SLOT.size() : static_cast<size_t>(limit < 1 ? 1 : limit);
  for (const _SLOT& s : lt_SLOT) {
    if (!s.guard_cur) continue;
    out.push_back(s.guard_cur);
    if (limit >= 0 && out.size() >= cap) break;
  }
}

void SF_Area_SlotSet::Swap_Seat(SF_Unit_Guard* a, SF_Unit_Guard* b) {
  // Both seats are looked up before either is written; after the first write, b would be found on
  // two seats. If either orb is off the board, nothing changes.
  const int32_t c = Find_Idx(a);
  const int32_t d = Find_Idx(b);
  if (c < 0 || d < 0) return;
  lt_SLOT[static_cast<size_t>(c)].guard_cur = b;
  b->Set_Coord2D_By_Idx(c);
  lt_SLOT[static_cast<size_t>(d)].guard_cur = a;
  a->Set_Coord2D_By_Idx(d);
  // Removal frees the seat an orb stands on, so each keeps its new seat's index.
  a->drag_GuardSlot_slot_idx = d;
  b->drag_GuardSlot_slot_idx = c;
  a->OnChanged_Seat(d);
  b->OnChanged_Seat(c);
}

void SF_Area_SlotSet::TrgEventAll(MARBIX_TRIGGER_REG trg, Marbix_DicArg* args) {
  // An orb that an earlier orb's act removed in this loop is no longer on the board. The list is
  // a copy (acts may change the board), kept in a reused buffer; a nested raise takes a fresh one.
  std::vector<SF_Unit_Guard*> all;
  all.swap(trg_buf_);
  // Orbs that an act adds during the pass are not in this copy and get no call from it.
  Get_AllOrb(-1, all);
  for (SF_Unit_Guard* g : all)
    if (g->activeInst) g->trigger_owner->Call_Trigger(ToInt(trg), "", nullptr, args);
  // Hands the storage back for the next raise. If a trigger throws, this is skipped and the next
  // raise simply starts with an empty buffer.
  trg_buf_.swap(all);
}

void SF_Area_SlotSet::Copy_Snap(QV_SC_BaseObj* t) {
  SF_BaseMarbix::Copy_Snap(t);
  // Copies orb pointers and reservations together. The trigger buffer is left out, as it holds
  // nothing between raises that a later one reads.
  lt_SLOT = static_cast<SF_Area_SlotSet*>(t)->lt_SLOT;
}

void SF_Area_SlotSet::OnDigest(QV_Digest& d) {
  SF_BaseMarbix::OnDigest(d);
  for (const _SLOT& s : lt_SLOT) {
    SF_BattleDigest::Ref(d, s.guard_cur);
    d.Bool(s.res_seat);
  }
}

// ---- drop handler

void SF_Drag_GuardSlot::Recv_SF_UserInput_OrbDragEnd_OnDragDropRelease(SF_UserInput_OrbDragEnd& data) {
  if (!self) return;
  // A drop that arrives while the stage is not playing puts the orb back.
  if (!logic || !logic->md_InGameStage->IsPlay()) {
    self->Drag_RollBack();
    return;
  }
  try {
    auto* target = dynamic_cast<SF_Unit_Guard*>(
        logic->inst_Marbix->qV_SC_Pool_Inst->Find_ByInstID(QV_SC_CLASSID_Marbix::SF_Unit_Guard, data.instID_orb_slot));
    // The target must be another active orb that still has a seat on the same board; the instance
    // may have left it since the drop was sent.
    if (!target || target == self || !target->activeInst || target->slotSet != self->slotSet ||
        !self->slotSet || self->slotSet->Find_Idx(target) < 0) {
      self->Drag_RollBack();
      return;
    }
    // A drag_end act can remove either orb (a sacrifice ends the dragged one): the drop stops
    // there, and only a dragged orb still on the board goes back to firing.
    auto left = [&] {
      if (self->activeInst && target->activeInst) return false;
      if (self->activeInst) self->Drag_RollBack();
      return true;
    };
    Marbix_DicArg a_arg, b_arg;
    Marbix_TriggerMng::Exec_Arg_SetObj(E::OTHER_ORB, target, a_arg);
    Marbix_TriggerMng::Exec_Arg_SetObj(E::OTHER_ORB, self, b_arg);
    // Each orb is told of the other as OTHER_ORB and may answer through the returned arguments
    // with MERGE_FAIL or MERGE_SUCC.
    const Marbix_DicArg a = self->trigger_owner->Call_Trigger_Arg(ToInt(T::drag_end), "", nullptr, a_arg);
    if (left()) return;
    const Marbix_DicArg b = target->trigger_owner->Call_Trigger_Arg(ToInt(T::drag_end), "", nullptr, b_arg);
    if (left()) return;
    const bool fail = Marbix_TriggerMng::Exec_Arg_GetObj_Int(E::MERGE_FAIL, &a) == 1 ||
                      Marbix_TriggerMng::Exec_Arg_GetObj_Int(E::MERGE_FAIL, &b) == 1;
    const bool succ = Marbix_TriggerMng::Exec_Arg_GetObj_Int(E::MERGE_SUCC, &a) == 1 ||
                      Marbix_TriggerMng::Exec_Arg_GetObj_Int(E::MERGE_SUCC, &b) == 1;
    // One refusal from either orb outweighs a success from the other. A success without refusal
    // skips Check_EqOrb, so orbs that do not match can still merge; with no answer, Check_EqOrb
    // decides.
    if (fail || (!succ && !self->Check_EqOrb(target, true))) {
      self->Drag_RollBack();
      return;
    }
    // Taken before the merge, so the neighbour pass below does not rely on the dragged orb's link
    // afterwards.
    SF_Area_SlotSet* board = self->slotSet;
    // A merge that cannot be made leaves the dragged orb on its seat, firing again.
    if (!self->player || !self->player->FusionGuard_Other(target, self)) {
      self->Drag_RollBack();
      return;
    }
    if (target->slotSet) {
      target->slotSet->TrgEventAll(T::orb_merge_end);
      target->slotSet->TrgEventAll(T::update_area_orb);
    }
    // The neighbours are read after the merge triggers have run, so the list reflects what those
    // acts did to the board. A neighbour ended by an earlier one's act is passed over.
    for (SF_Unit_Guard* n : board->GetNeighb_4Side(target))
      if (n->activeInst) n->trigger_owner->Call_Trigger(T::merge_orb_Neighb);
  } catch (const std::exception& e) {
    QV_SFW_Global::LogMsg(true, e.what());
    QV_SFW_Global::LogMsg(true, "SF_Drag_GuardSlot.Recv_SF_UserInput_OrbDragEnd_OnDragDropRelease");
    self->Drag_RollBack();
  }
}
