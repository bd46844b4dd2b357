/*
 * Keeps track of which orb sits in which slot and turns a drag of one orb onto another into a
 * merge or a return to its place. A slot is taken by an orb handle or by a reservation, while the
 * orb's object hangs under the slot's picture; setting or clearing the handle alone moves no
 * object, so callers have to keep the two in step. Board changes are announced to the placed orbs
 * as skill events. A release first asks both orbs whether they may merge, then has the player
 * carry out the fusion, and finally informs the orbs.
 */
#include "singleplay/Area_SlotSet.h"

#include <exception>
#include <string>

#include "engine/QV_Log.h"
#include "engine/QV_Random.h"
#include "engine/QV_Scene.h"
#include "singleplay/Global_MD.h"
#include "singleplay/MD_InGameStage.h"
#include "singleplay/PlayerStage.h"
#include "singleplay/SkillEvents.h"
#include "singleplay/Unit_Guard.h"
#include "toolkit/QV_Engine.h"

// ---- slots

void Area_SlotSet::_SLOT::Clear_Init() {
  // The loop ends because DestroyImmediate takes the child away at once; a deferred destruction
  // would leave the child count unchanged and the loop would not finish.
  if (QV_GameObject* img = go_chr_img.Get()) {
    QV_Transform* t = img->GetTransform();
    while (t->ChildCount() > 0) img->GetScene()->DestroyImmediate(t->GetChild(t->ChildCount() - 1)->GetGameObject());
  }
  guard_cur = nullptr;
  res_seat = false;
}

bool Area_SlotSet::_SLOT::Free() const { return !guard_cur.Get() && !res_seat; }

// Gives null for an index outside the list, which is how the setters below ignore a bad index and
// the queries return an empty result.
Area_SlotSet::_SLOT* Area_SlotSet::Slot(int idx) {
  return idx >= 0 && idx < static_cast<int>(lt_SLOT.size()) ? &lt_SLOT[static_cast<size_t>(idx)] : nullptr;
}

const Area_SlotSet::_SLOT* Area_SlotSet::Slot(int idx) const {
  return idx >= 0 && idx < static_cast<int>(lt_SLOT.size()) ? &lt_SLOT[static_cast<size_t>(idx)] : nullptr;
}

// ---- play

void Area_SlotSet::Start_Play() {
  for (_SLOT& s : lt_SLOT) s.Clear_Init();
}

void Area_SlotSet::Stop_Play() {
  for (UnitBase* u : GetGameObject()->GetComponentsInChildren<UnitBase>(true)) u->OnStopPlay();
}

void Area_SlotSet::Resume_Play() {
  for (Unit_Guard* g : GetGameObject()->GetComponentsInChildren<Unit_Guard>(true)) g->Start_Fire();
}

// ---- placing

int Area_SlotSet::Check_EmptySlot() {
  // Free indices are collected first, so every free slot has the same chance however the board is
  // filled. With slots 1, 4 and 6 free, the draw is 0 to 2 and a draw of 1 returns slot 4.
  std::vector<int> free;
  for (size_t i = 0; i < lt_SLOT.size(); ++i)
    if (lt_SLOT[i].Free()) free.push_back(static_cast<int>(i));
  if (free.empty()) return -1;
  return free[static_cast<size_t>(QV_Random::Range(0, static_cast<int32_t>(free.size())))];
}

Unit_Guard* Area_SlotSet::Add_Guard(Area_StageGround* ground, int idx, Unit_Guard* tmpl, PlayerStage* player,
                                    const _BEADS_HAVE_INF& have) {
  (void)tmpl;
  _SLOT* s = Slot(idx);
  if (!s || !s->Free()) return nullptr;
  // Creation works on a copy, so the caller's record stays as it was.
  _BEADS_HAVE_INF copy = have;
  Unit_Guard* g = Global_MD::Inst_Unit_Guard(copy);
  if (!g) return nullptr;
  // The orb is placed at the slot's picture before Init runs. The slot takes the handle before the
  // event goes out, so the new orb is among those that receive the slot update. If creation fails,
  // the slot remains free.
  QV_Engine::SetEqTrans(g->GetTransform(), nullptr, s->go_chr_img ? s->go_chr_img->GetTransform() : nullptr);
  g->Init(ground, idx, this, player);
  s->guard_cur = g;
  EventAllBeads(QV_EvtNum(_BEADS_EVENT::BEADS_SLOT_UPDATE));
  return g;
}

void Area_SlotSet::EventAllBeads(int32_t tag) {
  // GuardAll returns a list of its own, so a skill that changes a slot's handle during the event
  // does not disturb this loop.
  for (Unit_Guard* g : GuardAll()) g->SkillEvent(tag);
}

void Area_SlotSet::Set_Guard(int idx, Unit_Guard* g) {
  if (_SLOT* s = Slot(idx)) s->guard_cur = g;
}

void Area_SlotSet::Remove_Guard(int idx) {
  if (_SLOT* s = Slot(idx)) s->guard_cur = nullptr;
}

bool Area_SlotSet::Remove_Guard(Unit_Guard* g) {
  // The test of `g` matters: an empty slot also yields null, so a null orb would otherwise match
  // the first empty slot and be reported as removed.
  for (_SLOT& s : lt_SLOT)
    if (g && s.guard_cur.Get() == g) {
      s.guard_cur = nullptr;
      return true;
    }
  return false;
}

void Area_SlotSet::SetResSeat(int idx, bool b) {
  if (_SLOT* s = Slot(idx)) s->res_seat = b;
}

// ---- queries

std::vector<Unit_Guard*> Area_SlotSet::GuardAll() const {
  std::vector<Unit_Guard*> out;
  for (const _SLOT& s : lt_SLOT)
    if (Unit_Guard* g = s.guard_cur.Get()) out.push_back(g);
  return out;
}

Unit_Guard* Area_SlotSet::Find_Random() {
  const std::vector<Unit_Guard*> all = GuardAll();
  if (all.empty()) return nullptr;
  return all[static_cast<size_t>(QV_Random::Range(0, static_cast<int32_t>(all.size())))];
}

Unit_Guard* Area_SlotSet::Find_LevelUpAble(const Unit_Guard* src) {
  if (!src) return nullptr;
  for (Unit_Guard* g : GuardAll())
    if (src->Check_FusionLevelUp(g)) return g;
  return nullptr;
}

// Turns the list index into column and row: with 4 columns, index 6 gives x = 2 and y = 1. A
// column count of zero or less is treated as 1, which avoids a division by zero.
int Area_SlotSet::Find_Idx(const Unit_Guard* g, int& x, int& y) const {
  for (size_t i = 0; i < lt_SLOT.size(); ++i)
    if (g && lt_SLOT[i].guard_cur.Get() == g) {
      const int idx = static_cast<int>(i);
      const int cols = slot_Size_X > 0 ? slot_Size_X : 1;
      x = idx % cols;
      y = idx / cols;
      return idx;
    }
  QV_Log::Error("못찾음!!! Area_SlotSet Find_Idx : ");
  return -1;
}

QV_Vec3 Area_SlotSet::GetPosSlotIdx(int idx) const {
  const _SLOT* s = Slot(idx);
  QV_GameObject* img = s ? s->go_chr_img.Get() : nullptr;
  return img ? img->GetTransform()->Position() : QV_Vec3::Zero();
}

Unit_Guard* Area_SlotSet::Find_Guard(int x, int y) const {
  // The bounds are checked per axis because the index alone would wrap into another row: with 4
  // columns, x = -1 and y = 1 would give index 3, the end of the row before.
  if (x < 0 || x >= slot_Size_X || y < 0 || y >= slot_Size_Y) return nullptr;
  const _SLOT* s = Slot(x + y * slot_Size_X);
  return s ? s->guard_cur.Get() : nullptr;
}

std::vector<Unit_Guard*> Area_SlotSet::GetNeighb_4Side(const Unit_Guard* g) const {
  std::vector<Unit_Guard*> out;
  bool held = false;
  // Looks for the orb first, so one that is not on the board gives an empty list without the error
  // line Find_Idx would write.
  for (const _SLOT& s : lt_SLOT) held = held || (g && s.guard_cur.Get() == g);
  if (!held) return out;
  int x = 0, y = 0;
  Find_Idx(g, x, y);
  const int d[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto& v : d)
    if (Unit_Guard* n = Find_Guard(x + v[0], y + v[1])) out.push_back(n);
  return out;
}

// ---- drag

void Drag_GuardSlot::OnDragDropStart() {
  QV_Log::Info("Drag start~~~~~~~~~~~~~~~~");
  QV_Widget_DragDropItem::OnDragDropStart();
  if (Unit_Guard* g = guard.Get()) g->Stop_Fire();
}

// The orb is a child of its slot's picture, so a zero local position puts it back on its slot.
// Firing restarts here because the start of the drag stopped it.
void Drag_GuardSlot::SnapBack(Unit_Guard* g) {
  if (!g) return;
  g->GetTransform()->SetLocalPosition(QV_Vec3::Zero());
  g->Start_Fire();
}

// Each orb gets the other as the event's argument and answers into its own dictionary. A fail from
// either side outranks an able from either side, so able from one and fail from the other means no
// merge. When neither answers, Check_EqOrb decides.
bool Drag_GuardSlot::DecideMerge(Unit_Guard* tar, Unit_Guard* src) {
  const int32_t evt = QV_EvtNum(_BEADS_EVENT::BEADS_FUSION_TRY);
  QV_TagArgs a_tar = QV_TagBaseMng::MakeArg({{"BEADS_OTHER_OBJ", static_cast<QV_Object*>(src)}});
  QV_TagArgs a_src = QV_TagBaseMng::MakeArg({{"BEADS_OTHER_OBJ", static_cast<QV_Object*>(tar)}});
  tar->SkillEvent(evt, &a_tar);
  src->SkillEvent(evt, &a_src);
  const bool fail = QV_TagArgOps::GetInt(&a_tar, "BEADS_FUSION_TRY_FAIL") == 1 ||
                    QV_TagArgOps::GetInt(&a_src, "BEADS_FUSION_TRY_FAIL") == 1;
  const bool able = QV_TagArgOps::GetInt(&a_tar, "BEADS_FUSION_TRY_ABLE") == 1 ||
                    QV_TagArgOps::GetInt(&a_src, "BEADS_FUSION_TRY_ABLE") == 1;
  QV_Log::Info(std::string("BEADS_FUSION_TRY_FAIL : ") + (fail ? "1" : "0"));
  QV_Log::Info(std::string("BEADS_FUSION_TRY_ABLE : ") + (able ? "1" : "0"));
  if (fail) {
    QV_Log::Info("Fail to merge orbs~~~");
    return false;
  }
  if (able) {
    QV_Log::Info("Success to merge orbs!!!");
    return true;
  }
  return tar->Check_EqOrb(src, true);
}

void Drag_GuardSlot::OnDragDropRelease(QV_GameObject* surface) {
  Unit_Guard* tar = guard.Get();
  if (!MD_InGameStage::IsPlay()) {
    QV_Log::Info("Caution!!! : Drag : MD_InGameStage.IsPlay() == false");
    QV_Widget_DragDropItem::OnDragDropRelease(surface);
    // The orb returns to its place but does not start firing, since the stage is not in play.
    if (tar) tar->GetTransform()->SetLocalPosition(QV_Vec3::Zero());
    return;
  }
  try {
    bool merge = false;
    Unit_Guard* src = nullptr;
    Drag_GuardSlot* other = surface ? surface->GetComponent<Drag_GuardSlot>() : nullptr;
    // `tar` is the orb being dragged and `src` the one it was dropped on. A drop on empty space,
    // on an item with the same slot index or on an item without an orb leaves `merge` false, and
    // the dragged orb snaps back.
    if (other && other->slot_idx != slot_idx && tar && other->guard.Get()) {
      src = other->guard.Get();
      merge = DecideMerge(tar, src);
    }
    QV_Widget_DragDropItem::OnDragDropRelease(surface);
    if (!merge) {
      SnapBack(tar);
      return;
    }
    PlayerStage* p = tar->player.Get();
    // Taken before the fusion runs, so the slot update at the end does not have to read the board
    // from `src` afterwards.
    Area_SlotSet* board = src->slotSet.Get();
    if (p && p->Fusion_Per_Other()) {
      QV_Log::Info("Turn into something else");
      p->FusionGuard_Other(src, tar);
    } else {
      QV_Log::Info("Normal merge");
      if (p) p->FusionGuard_Normal(src, tar);
    }
    QV_TagArgs a = QV_TagBaseMng::MakeArg({{"BEADS_OTHER_OBJ", static_cast<QV_Object*>(tar)}});
    src->SkillEvent(QV_EvtNum(_BEADS_EVENT::BEADS_FUSION), &a);
    if (board) board->EventAllBeads(QV_EvtNum(_BEADS_EVENT::BEADS_SLOT_UPDATE));
  } catch (const std::exception& e) {
    // An exception from a skill or the fusion still brings the dragged orb back to its slot and
    // lets it fire again.
    SnapBack(tar);
    QV_Log::Error(std::string("OnDragDropRelease try catch error!!!! : ") + e.what());
  }
}
