/*
 * Saves and restores view fields around a rollback, tells the pools which view objects to keep,
 * and lets a finished view linger for one tick. A restore copies the twin back before it moves the
 * view in the scene. The kept objects are gathered by name in dic_RollBack and then handed to the
 * registry in one call.
 */
#include "view/QV_SF_BaseEngineView.h"

#include "engine/QV_GameObject.h"
#include "engine/QV_MainLoop.h"
#include "syncframe/QV_SFW_Global.h"
#include "view/Marbix_Link_SFObj_Mono.h"
#include "view/QVPool.h"
#include "view/SF_EngineLogic.h"

std::map<std::string, QVPool_KeepSet, std::less<>> QV_SF_ViewObj_RollBack::dic_RollBack;
// These must match the template names of the battle scene. SF_DamageObj is pooled there too but is
// not listed, so damage numbers are not re-aligned.
std::vector<std::string> QV_SF_ViewObj_RollBack::lt_Pool_Battle = {
    "SF_Unit_Guard_EngineView", "SF_Unit_Enemy_EngineView", "SF_BulletObj_EngineView"};

bool QV_SF_BaseEngineView::Save_Snap() {
  if (!snap) snap = Alloc_Snap();
  // Saving and restoring use the same virtual Copy_Snap in opposite directions, so a field added
  // to an override is covered both ways.
  if (snap && activeInst) snap->Copy_Snap(this);
  return false;
}

bool QV_SF_BaseEngineView::RollBack_Snap() {
  if (!snap || !snap->activeInst) return false;
  Copy_Snap(snap.get());
  // Must follow Copy_Snap, which brings back the snap_tr_Parent used here; the hook then sees both
  // fields and parent restored.
  if (QV_Transform* t = GetTransform()) t->SetParent(snap_tr_Parent.Get(), true);
  OnRollBack_Snap();
  return true;
}

Marbix_Link_SFObj_Mono* QV_SF_BaseEngineView::Link_SFObj_Mono() const {
  if (Marbix_Link_SFObj_Mono* b = marbix_Link_SFObj_Mono.Get()) return b;
  // A pooled view goes through its owner's logic frame to that frame's view and takes the bridge
  // from there; a gap at any step gives null.
  auto* lf = par_obj ? dynamic_cast<SF_MarbixLogicFrame_Engine*>(par_obj->logic) : nullptr;
  SF_MarbixLogicFrame_EngineView* v = lf ? lf->view.Get() : nullptr;
  return v ? v->marbix_Link_SFObj_Mono.Get() : nullptr;
}

QV_SFW_Inst_Marbix* QV_SF_BaseEngineView::Inst_Marbix() const {
  const Marbix_Link_SFObj_Mono* b = Link_SFObj_Mono();
  return b ? b->Inst_Marbix() : nullptr;
}

void QV_SF_BaseEngineView::Copy_Snap(QV_SF_BaseEngineView* o) {
  if (!o) return;
  activeInst = o->activeInst;
  par_obj = o->par_obj;
  snap_tr_Parent = o->snap_tr_Parent;
}

void QV_SF_ViewObj_RollBack::Add_RollBack(QV_GameObject* go) {
  if (go) dic_RollBack[go->name].insert(go->Id());
}

// The kept set is not cleared here, so Start_RollBack has to open each new round of Add_RollBack
// calls.
void QV_SF_ViewObj_RollBack::ReAlign_Obj() {
  QVGoPoolName* reg = QVPool::g_pool_global.Get();
  if (!reg) return;
  reg->ReAlign_Pools(lt_Pool_Battle, dic_RollBack);
}

const QV_CallTable& SF_TickEngineView::CallTable() {
  static const QV_CallTable t =
      QV_CallTable(&QV_Component::CallTable()).Method("OnStartInstQV", &SF_TickEngineView::OnStartInstQV);
  return t;
}

namespace {
double EngineTime() {
  QV_MainLoop* loop = QV_MainLoop::Current();
  return loop ? loop->Time() : 0.0;
}
}  // namespace

void SF_TickEngineView::EndReturn_TickObj() {
  last_tick = true;
  start_time = EngineTime();
  recent_time_ms = static_cast<int>(start_time * 1000.0);
}

void SF_TickEngineView::Update() {
  if (!last_tick) return;
  const double now = EngineTime();
  recent_time_ms = static_cast<int>(now * 1000.0);
  // With a start at 2.0 s and now at 2.25 s, ms is 250. The render hook runs before the limit
  // check, so it can receive a value at or above ONE_TICK_MS.
  const int ms = static_cast<int>((now - start_time) * 1000.0);
  OnFrameMoveRender_LastTickPrc(ms);
  if (ms >= QV_SFW_Global::ONE_TICK_MS) {
    // Cleared before the hook and the return, so the copy goes back to its pool without lingering.
    last_tick = false;
    OnEndReturn_View();
    QVPool::ReturnInst(GetGameObject());
  }
}
