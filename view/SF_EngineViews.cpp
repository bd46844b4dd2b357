/*
 * Saves and restores what the views add to a battle snapshot: the guard on each board slot,
 * whether the boss intro's UI is shown, and the extra fields of pooled views. Alloc_Snap makes the
 * holder, and Copy_Snap takes the fields of the object passed to it into this one. After a
 * rollback, OnRollBack_Snap joins a pooled view to its logic object again through `par_obj`.
 * Normal play and rollback both place guards through Seat_View.
 */
#include "view/SF_EngineViews.h"

#include "battle/SF_Area_SlotSet.h"
#include "battle/SF_PlayerStage.h"
#include "battle/SF_Unit_Guard.h"
#include "toolkit/QV_Engine.h"
#include "view/SF_EngineLogic.h"

// --- board ---

void SF_Area_SlotSet_EngineView::_SLOT::Save_Snap() {
  // The holder is made at the first save and reused, so just the latest save is kept. Only the
  // guard reference goes in; the slot's scene objects are not part of it.
  if (!snap) snap = std::make_unique<_SLOT>();
  snap->guard_cur = guard_cur;
}

void SF_Area_SlotSet_EngineView::_SLOT::RollBack_Snap() {
  // A slot that was never saved keeps its present guard.
  if (!snap) return;
  // The guards are restored before the boards, so the saved reference is live again exactly when
  // its guard is back in play. Compared by the view on the seat, not by the guard: a pooled guard
  // may have ended and come back on the same seat with another view since the save.
  guard_cur = snap->guard_cur;
  if (SF_Unit_Guard* g = guard_cur.Get()) Seat_View(*this, g);
}

void SF_Area_SlotSet_EngineView::Seat_View(const _SLOT& slot, SF_Unit_Guard* g) {
  auto* ge = dynamic_cast<SF_Unit_Guard_Engine*>(g);
  SF_Unit_Guard_EngineView* v = ge ? ge->view.Get() : nullptr;
  QV_GameObject* seat = slot.go_chr_img.Get();
  // Nothing is moved for a guard without an engine view or for a slot without a seat object.
  if (!v || !seat) return;
  QV_Transform* t = v->GetTransform();
  // A view already under this seat is left untouched, so a rollback disturbs only the views that
  // have to move.
  if (t->Parent() == seat->GetTransform()) return;
  QV_Engine::SetEqTrans(t, nullptr, seat->GetTransform());
}

std::unique_ptr<QV_SF_BaseEngineView> SF_Area_SlotSet_EngineView::Alloc_Snap() {
  auto s = std::make_unique<SF_Area_SlotSet_EngineView>();
  s->activeInst = true;
  return s;
}

// Each slot holds its own snapshot, so the slots need no handling in a Copy_Snap.
bool SF_Area_SlotSet_EngineView::Save_Snap() {
  QV_SF_BaseEngineView::Save_Snap();
  for (_SLOT& s : lt_SLOT) s.Save_Snap();
  return false;
}

// The slots are restored even if the base reports false; the caller gets the base's result.
bool SF_Area_SlotSet_EngineView::RollBack_Snap() {
  const bool ok = QV_SF_BaseEngineView::RollBack_Snap();
  for (_SLOT& s : lt_SLOT) s.RollBack_Snap();
  return ok;
}

void SF_Area_SlotSet_EngineView::OnFirstInit() {
  for (_SLOT& s : lt_SLOT) QV_Engine::Delete_Child(s.go_chr_img ? s.go_chr_img->GetTransform() : nullptr, false);
}

// An index outside the board is ignored: with 5 slots, 0 to 4 are accepted, while -1 and 5 return.
// A null guard empties the slot and moves nothing.
void SF_Area_SlotSet_EngineView::Set_Seat(int idx, SF_Unit_Guard* inst_guard) {
  if (idx < 0 || static_cast<size_t>(idx) >= lt_SLOT.size()) return;
  _SLOT& s = lt_SLOT[static_cast<size_t>(idx)];
  s.guard_cur = inst_guard;
  if (inst_guard) Seat_View(s, inst_guard);
}

// Clears the reference only; the guard's view is not moved or returned to its pool here.
void SF_Area_SlotSet_EngineView::Remove_Guard(int idx) {
  if (idx < 0 || static_cast<size_t>(idx) >= lt_SLOT.size()) return;
  lt_SLOT[static_cast<size_t>(idx)].guard_cur = nullptr;
}

// --- boss intro ---

std::unique_ptr<QV_SF_BaseEngineView> SF_Ani_BossIntro_EngineView::Alloc_Snap() {
  auto s = std::make_unique<SF_Ani_BossIntro_EngineView>();
  s->activeInst = true;
  s->_snap_inf = _SNAP_INF();
  return s;
}

bool SF_Ani_BossIntro_EngineView::Save_Snap() {
  QV_GameObject* ui = go_UI.Get();
  // Read before the base save, so that a copy made there carries the present state. A missing UI
  // object counts as hidden.
  _snap_inf.active_go_UI = ui && ui->IsActiveSelf();
  return QV_SF_BaseEngineView::Save_Snap();
}

bool SF_Ani_BossIntro_EngineView::RollBack_Snap() {
  const bool ok = QV_SF_BaseEngineView::RollBack_Snap();
  // Waits for the base restore, which has to bring `_snap_inf` back first; if that fails, the UI
  // stays as it is.
  if (ok) Show_UI(_snap_inf.active_go_UI);
  return ok;
}

void SF_Ani_BossIntro_EngineView::Copy_Snap(QV_SF_BaseEngineView* o) {
  QV_SF_BaseEngineView::Copy_Snap(o);
  if (auto* s = dynamic_cast<SF_Ani_BossIntro_EngineView*>(o)) _snap_inf = s->_snap_inf;
}

// --- pooled views ---

namespace {
// The view's owner becomes its restored logic object, and that object's view this view.
template <class Engine, class View>
void Relink(View* v) {
  // A null owner or one of another class fails the cast, and the existing links then stay as they
  // are.
  auto* p = dynamic_cast<Engine*>(v->par_obj);
  if (!p) return;
  v->par = p;
  p->view = v;
  p->client_view = v;
}
}  // namespace

std::unique_ptr<QV_SF_BaseEngineView> SF_Unit_Guard_EngineView::Alloc_Snap() {
  return std::make_unique<SF_Unit_Guard_EngineView>();
}

void SF_Unit_Guard_EngineView::Copy_Snap(QV_SF_BaseEngineView* o) {
  QV_SF_BaseEngineView::Copy_Snap(o);
  if (auto* s = dynamic_cast<SF_Unit_Guard_EngineView*>(o)) mergeLevelList = s->mergeLevelList;
}

void SF_Unit_Guard_EngineView::OnRollBack_Snap() { Relink<SF_Unit_Guard_Engine>(this); }

// Goes from the guard to its board and on to the board's view, which records the guard and moves
// this view to the seat.
void SF_Unit_Guard_EngineView::OnChanged_Seat(int idx) {
  if (!par || !par->slotSet) return;
  auto* ss = dynamic_cast<SF_Area_SlotSet_Engine*>(par->slotSet);
  if (ss && ss->view) ss->view->Set_Seat(idx, par);
}

std::unique_ptr<QV_SF_BaseEngineView> SF_Unit_Enemy_EngineView::Alloc_Snap() {
  return std::make_unique<SF_Unit_Enemy_EngineView>();
}

void SF_Unit_Enemy_EngineView::Copy_Snap(QV_SF_BaseEngineView* o) {
  QV_SF_BaseEngineView::Copy_Snap(o);
  if (auto* s = dynamic_cast<SF_Unit_Enemy_EngineView*>(o)) qv_path = s->qv_path;
}

void SF_Unit_Enemy_EngineView::OnRollBack_Snap() { Relink<SF_Unit_Enemy_Engine>(this); }

std::unique_ptr<QV_SF_BaseEngineView> SF_BulletObj_EngineView::Alloc_Snap() {
  return std::make_unique<SF_BulletObj_EngineView>();
}

// Carries the flight itself, so a bullet saved at `move_ms` 120 and rolled back at 300 goes on
// from 120, with the start point and target it had then.
void SF_BulletObj_EngineView::Copy_Snap(QV_SF_BaseEngineView* o) {
  QV_SF_BaseEngineView::Copy_Snap(o);
  if (auto* s = dynamic_cast<SF_BulletObj_EngineView*>(o)) {
    vStart = s->vStart;
    move_ms = s->move_ms;
    target_view = s->target_view;
    unit_Guard = s->unit_Guard;
  }
}

void SF_BulletObj_EngineView::OnRollBack_Snap() { Relink<SF_BulletObj_Engine>(this); }
