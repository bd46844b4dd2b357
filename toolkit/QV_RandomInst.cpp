/*
 * Spawns pooled copies of templates at random places, on a timer or in one batch. The burst runs a
 * repeating call beside a routine that ends it after the total time; the endless spawner is a
 * single routine that waits and creates in turn. Templates are held by handle and resolved at each
 * use, and the timed spawners both take their copies through NewInst, which logs and answers null
 * without a pool or template.
 */
#include "toolkit/QV_RandomInst.h"

#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_Media.h"
#include "engine/QV_Random.h"
#include "engine/QV_Transform.h"
#include "toolkit/QVGoPoolObj.h"
#include "toolkit/QV_Cood.h"
#include "toolkit/QV_Engine.h"

namespace {
QV_GameObject* NewInst(QV_GameObject* tmpl, const char* who) {
  QV_PoolLink* link = QV_PoolLink::Get();
  if (!link || !tmpl) {
    QV_Log::Error(std::string("Error! : ") + who + " : no pool or no template");
    return nullptr;
  }
  return link->GetNewInst(tmpl);
}

// Leaves out handles whose object is gone, so a random pick falls only on existing templates.
std::vector<QV_GameObject*> Live(const std::vector<QV_Handle<QV_GameObject>>& hs) {
  std::vector<QV_GameObject*> out;
  for (const auto& h : hs)
    if (QV_GameObject* o = h.Get()) out.push_back(o);
  return out;
}
}  // namespace

// ---- QV_InstRandom

const QV_CallTable& QV_InstRandom::CallTable() {
  // The name here must match the string given to InvokeRepeating in Start_Random.
  static const QV_CallTable t =
      QV_CallTable(&QV_Component::CallTable()).Method("Repeat_Inst", &QV_InstRandom::Repeat_Inst);
  return t;
}

void QV_InstRandom::Start_Random() {
  GetGameObject()->SetActive(true);
  StartRoutine(CO_Total(), "CO_Total");
  Repeat_Inst();
  // The first copy was already made by the direct call, so the repeats begin one term later: with
  // a term of 1 and a total of 5, copies come at 0, 1, 2, 3 and 4 seconds.
  InvokeRepeating("Repeat_Inst", time_term, time_term);
}

void QV_InstRandom::Repeat_Inst() {
  QV_GameObject* o = NewInst(go_PoolObj.Get(), "QV_InstRandom");
  if (!o) return;
  o->GetTransform()->SetPosition(GetTransform()->Position() + QV_Cood::Random_SphereBound(radius, 0));
}

QV_Routine QV_InstRandom::CO_Total() {
  co_await QV_Wait::Seconds(time_total);
  CancelInvoke();
  // The callback is copied before the object is deactivated and runs last, when the repeats are
  // cancelled and the object is already hidden.
  const _QV_GO_FUNC f = qvFunc;
  GetGameObject()->SetActive(false);
  f.Func();
}

// ---- QV_RandomObjInst

void QV_RandomObjInst::OnEnable() {
  if (play_awake) RandomTineCo();
}

void QV_RandomObjInst::RandomTineCo() { StartRoutine(CO_RandomTime(), "CO_RandomTime"); }

QV_Routine QV_RandomObjInst::CO_RandomTime() {
  for (;;) {
    co_await QV_Wait::Seconds(QV_Random::Range(randomTime_min, randomTime_max));
    Create_Inst();
  }
}

QV_GameObject* QV_RandomObjInst::Create_Inst() {
  const QV_Vec3 p = QV_Cood::Random_ScaleBound(tr_BoxRandom.Get());
  QV_GameObject* o = NewInst(QV_Engine::GetArray_Random(Live(lt_prfObj)), "QV_RandomObjInst");
  if (!o) return nullptr;
  QV_Engine::SetEqTrans(o->GetTransform(), nullptr, GetTransform());
  // Set after SetEqTrans so that the random point, not the spawner's own place, decides the final
  // position.
  o->GetTransform()->SetPosition(p);
  if (playAnit)
    if (QV_Animator* a = o->GetComponentInChildren<QV_Animator>()) a->Play(playAnit_Name);
  func_start.Func(static_cast<QV_Object*>(o));
  return o;
}

void QV_RandomObjInst::ReturnAll() {
  QV_PoolLink* link = QV_PoolLink::Get();
  if (!link) return;
  for (QV_GameObject* t : Live(lt_prfObj)) link->ReturnInst_All(t);
}

// ---- QV_RandomObjBatch

void QV_RandomObjBatch::Random_CreateBatch() {
  QV_Engine::Delete_Child(tr_par.Get(), false);
  QV_Engine::Random_CreateBatch(tr_par.Get(), pos_bb, count, Live(list_obj));
}
