#include "toolkit/QV_ReturnDestroy.h"

#include "engine/QV_Scene.h"
#include "toolkit/QVGoPoolObj.h"

void QV_ReturnDestroy::OnEnable() {
  if (!start_Enable) return;
  debug_state = 1;
  StartTimer();
}

void QV_ReturnDestroy::StartTimer() {
  // A restart replaces the running timer: two would return the object at the earlier time.
  StopRoutine("CO_End");
  StartRoutine(CO_End(), "CO_End");
}

void QV_ReturnDestroy::Return_Start(float _timer) {
  if (_timer > 0) timer = _timer;
  SetEnabled(true);
  if (timer > 0)
    StartTimer();
  else {
    StopRoutine("CO_End");
    Return_Obj();
  }
}

QV_Routine QV_ReturnDestroy::CO_End() {
  debug_state = 2;
  co_await QV_Wait::Seconds(timer);
  Return_Obj();
  debug_state = 3;
}

void QV_ReturnDestroy::Return_Obj() {
  debug_state = 4;
  // An object named and destroyed since is not replaced by this one.
  QV_GameObject* o = go_return.Id().gen != 0 ? go_return.Get() : GetGameObject();
  if (!o || o->IsDestroyed()) return;
  if (QV_PoolLink* link = QV_PoolLink::Get())
    link->ReturnInst_Or_Destroy(o);
  else
    o->GetScene()->Destroy(o);  // no pools in this process: nothing is pooled
}

void QV_ReturnDestroy_Coll::OnTriggerEnter(QV_Collider* other) {
  (void)other;
  if (QV_PoolLink* link = QV_PoolLink::Get()) link->ReturnInst(GetGameObject());
}

void QV_ReturnDestroy_Coll::OnTriggerEnter2D(QV_Collider* other) {
  (void)other;
  if (QV_PoolLink* link = QV_PoolLink::Get()) link->ReturnInst(GetGameObject());
}
