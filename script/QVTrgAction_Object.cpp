/*
 * Creates, registers, shows, re-parents and removes scene objects for trigger actions. Creation
 * and removal meet through the trigger player's temporary ids: an object filed under an id by
 * QVTrgAction_CreateByRes is what the removing actions later look up, so the creation has to run
 * first. Names in the selection registry let selectors elsewhere pick a new object. The pool
 * helpers at the top decide between pooled copies and plain clones.
 */
#include "script/QVTrgAction_Object.h"

#include "engine/QV_Log.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Scene.h"
#include "engine/QV_Transform.h"
#include "script/QVTrgGameObj_SelSys.h"
#include "script/QVTrgPlayer_Mono.h"
#include "toolkit/QVGoPoolObj.h"
#include "toolkit/QV_Cood.h"
#include "toolkit/QV_Engine.h"
#include "toolkit/QV_ResPoolSys.h"
#include "toolkit/QV_ReturnDestroy.h"
#include "toolkit/QV_Widget_Small.h"

namespace {

// A copy from the template's pool, the pool made on demand; none while no pool registry woke.
QV_GameObject* PoolNewInst(QV_GameObject* tmpl) {
  QV_PoolLink* link = QV_PoolLink::Get();
  if (!link) {
    QV_Log::Error("QVPool Not Find QVPoolGlobal obj");
    return nullptr;
  }
  return link->GetNewInst(tmpl);
}

// From the template's pool when it has one, else a plain clone.
QV_GameObject* PoolNewInst_Or_Create(QV_GameObject* tmpl) {
  if (!tmpl) return nullptr;
  QV_PoolLink* link = QV_PoolLink::Get();
  // Asks for the pool first, because GetNewInst would make one for a template that has none.
  if (link && link->FindMng(tmpl)) return link->GetNewInst(tmpl);
  return tmpl->GetScene()->Instantiate(tmpl);
}

bool PoolReturnInst(QV_GameObject* go) {
  QV_PoolLink* link = QV_PoolLink::Get();
  return go && link && link->ReturnInst(go);
}

QV_GameObject* PlayerObj(const QVTrgAction_Mono& act) {
  QVTrgPlayer_Mono* p = act.GetPlayerSelf();
  return p ? p->GetGameObject() : nullptr;
}

}  // namespace

// ---- QVTrgAction_CreateByRes

void QVTrgAction_CreateByRes::OnAction() {
  QV_GameObject* go = NewInst();
  // A timed return is asked for by a time of 0 or more, as the base's end-wait is.
  if (go && _inf.time_ReturnObj >= 0) StartRoutine(CO_ReturnObj(go, _inf.time_ReturnObj), "CO_ReturnObj");
}

QV_GameObject* QVTrgAction_CreateByRes::NewInst() {
  QV_GameObject* tmpl = _inf.prf_Res.Get();
  if (!tmpl) return nullptr;
  QV_GameObject* go = _inf.pool_inst ? PoolNewInst(tmpl) : tmpl->GetScene()->Instantiate(tmpl);
  if (!go) return nullptr;
  // The found transform is written into _inf.tr_Parent, so a set find_Parent replaces the parent
  // given there, for later runs too.
  if (!_inf.find_Parent.empty()) {
    // A name that finds nothing leaves no parent rather than a stale one.
    QV_GameObject* par = GetScene()->Find(_inf.find_Parent);
    _inf.tr_Parent = par ? par->GetTransform() : nullptr;
  }
  // Placing and registering come before the message, so a receiver of OnCreateByRes already finds
  // the object under its parent and its names; new_Inst still holds the previous object then.
  QV_Engine::SetEqTrans(go->GetTransform(), nullptr, _inf.tr_Parent.Get());
  SetTempObjID(go, _inf.Reg_QV_TEMP_ID);
  if (!_inf.Name_SelSys.empty()) QVTrgGameObj_SelSys::SetObj(_inf.Name_SelSys, go);
  if (_inf.add_SelfPlayer_ReturnObj)
    if (QVTrgPlayer_Mono* p = GetPlayerSelf()) p->Add_ReturnObj(go);
  // A handle taken before the call can tell afterwards whether the object still exists, which the
  // raw pointer cannot.
  QV_Handle<QV_GameObject> keep = go;
  go->SendMessage("OnCreateByRes");
  if (!keep) return nullptr;  // the receiver destroyed it
  new_Inst = go;
  if (_inf.widget_worldobjpos)
    if (auto* w = go->GetComponent<QV_Widget_WorldObjPos>()) w->Set_Trans(_inf.tr_widget_worldobjpos.Get());
  return go;
}

QV_Routine QVTrgAction_CreateByRes::CO_ReturnObj(QV_Handle<QV_GameObject> go, float wait) {
  co_await QV_Wait::Seconds(wait);
  // The object this run made, even when a later run made another since.
  if (QV_GameObject* o = go.Get()) PoolReturnInst(o);
  // The played_end check keeps a return that arrives after the end from ending the action twice
  // and advancing the player again.
  if (_inf.nextAct_time_ReturnObj && !IsPlayed_end()) EndAction(false);
}

// ---- QVTrgAction_NewInstObj_Mono

void QVTrgAction_NewInstObj_Mono::OnAction() {
  if (!go_Prf) return;
  for (int32_t i = 0; i < instCount; ++i) NewInst();
}

// The first source that is set wins: tr_pos, box, sphere, then the player; with none the position
// starts at the origin. Each copy chooses anew, so a random source spreads the copies.
QV_GameObject* QVTrgAction_NewInstObj_Mono::NewInst() {
  QV_Vec3 pos;
  if (QV_Transform* t = tr_pos.Get()) {
    pos = t->Position();
  } else if (QV_BoxCollider* box = pos_Random_Box.Get()) {
    pos = QV_Cood::Random_BoxBound(box, false, false);
  } else if (QV_SphereCollider* sp = pos_Random_Sphere.Get()) {
    pos = QV_Cood::Random_SphereBound(sp->radius, 0);
  } else if (QV_GameObject* p = PlayerObj(*this); pos_selfPlayer && p) {
    pos = p->GetTransform()->Position();
  }
  OnGetPos(pos);
  QV_GameObject* go = PoolNewInst_Or_Create(go_Prf.Get());
  if (!go) return nullptr;
  QV_Transform* tr = go->GetTransform();
  if (QV_Transform* par = par_obj.Get()) {
    // Parented first, since the position is meant in the parent's space: (1,0,0) under an
    // unrotated, unscaled parent at (10,0,0) stands at world (11,0,0).
    tr->SetParent(par);
    tr->SetLocalPosition(pos);
  } else {
    tr->SetPosition(pos);
  }
  return go;
}

// ---- QVTrgAction_RemoveInstObj_Mono

void QVTrgAction_RemoveInstObj_Mono::OnAction() {
  if (Reg_QV_TEMP_ID.empty()) {
    Return_Destroy(PlayerObj(*this));
    return;
  }
  const auto* list = GetTempObjIDs(Reg_QV_TEMP_ID);
  if (!list) return;
  // A copy: what a returned object hears may register or drop objects under the same id.
  const std::vector<QV_Handle<QV_GameObject>> objs = *list;
  for (const auto& h : objs) Return_Destroy(h.Get());
}

void QVTrgAction_RemoveInstObj_Mono::Return_Destroy(QV_GameObject* go) {
  if (!go || go->IsDestroyed()) return;
  if (use_QVObjPool)
    PoolReturnInst(go);
  else
    go->GetScene()->Destroy(go);
}

// ---- QVTrgAction_DestroyGameObj

void QVTrgAction_DestroyGameObj::OnAction() {
  QV_GameObject* go = go_Inst.Get();
  if (!go) go = GetTempObjID(QV_TEMP_ID);
  if (go && !go->IsDestroyed()) go->GetScene()->Destroy(go);
}

// ---- QVTrgAction_ResLoadInst

void QVTrgAction_ResLoadInst::OnAction() {
  QV_GameObject* go = QV_ResPoolSys::Inst_Obj(path_file, false);
  if (!go) return;
  if (!objName_par.empty()) {
    QV_GameObject* par = GetScene()->Find(objName_par);
    if (!par) {
      QV_Log::Error("error!! : QVTrgAction_ResLoadInst : " + objName_par);
      return;
    }
    QV_Engine::SetEqTrans(go->GetTransform(), nullptr, par->GetTransform());
  }
  // The path serves as the selection name, so a selector whose Name equals path_file can pick this
  // clone.
  QVTrgGameObj_SelSys::SetObj(path_file, go);
}

// ---- QVTrgAction_ReturnDestory

void QVTrgAction_ReturnDestory::OnAction() {
  QV_ReturnDestroy* rd = qv_rd.Get();
  if (!rd) return;
  rd->go_return = PlayerObj(*this);
  rd->Return_Start(-1);
}

// ---- QVTrgAction_SetActive

void QVTrgAction_SetActive::OnAction() {
  // Reads the selector directly, not through GetExecuteObj, so an unset one leaves the player's
  // object alone. go_hide is applied before go_active: an object in both ends up active.
  if (QV_GameObject* go = executeObj_Name.Get()) go->SetActive(active);
  for (const auto& h : go_hide)
    if (QV_GameObject* go = h.Get()) go->SetActive(false);
  for (const auto& h : go_active)
    if (QV_GameObject* go = h.Get()) go->SetActive(true);
  // The search follows the lists and sees active objects, so one that go_active has just shown can
  // be found and one just hidden cannot.
  if (find_name.empty()) return;
  if (QV_GameObject* go = GetScene()->Find(find_name))
    go->SetActive(active);
  else
    QV_Log::Error("error!!! QVTrgAction_SetActive can't find : " + find_name);
}

// ---- QVTrgAction_ParentLink

void QVTrgAction_ParentLink::OnAction() {
  QV_Transform* self = tr_Self.Get();
  QV_Transform* par = tr_Parent.Get();
  if (!self || !par) return;
  if (zeroCood)
    QV_Engine::SetEqTrans(self, nullptr, par);
  else
    self->SetParent(par, true);
}
