#include "syncframe/QV_SC_BaseObj.h"

#include "syncframe/QV_Digest.h"
#include "syncframe/QV_SC_Pool.h"
#include "syncframe/QV_SC_Pool_Inst.h"
#include "syncframe/QV_SFW_Global.h"

QV_SC_ErrorReceiver* QV_SC_ErrorReceiver::g = nullptr;

void QV_SC_ErrorReceiver_Log::OnError(int32_t code, const std::string& msg) { QV_SFW_Global::LogMsg(true, msg, code); }

bool QV_SC_BaseObj::Save_Snap() {
  if (!snap) snap = Alloc_Snap();
  if (!snap) return false;
  snap->Copy_Snap(this);
  return true;
}

bool QV_SC_BaseObj::RollBack_Snap() {
  if (!snap) return false;
  Copy_Snap(snap.get());
  return true;
}

void QV_SC_BaseObj::Copy_Snap(QV_SC_BaseObj* t) {
  activeInst = t->activeInst;
  localID = t->localID;
  pool_inst = t->pool_inst;
}

std::string QV_SC_BaseObj::ToString() const {
  return "QV_SC_BaseObj(class " + std::to_string(const_cast<QV_SC_BaseObj*>(this)->OnClassID()) +
         ", inst " + std::to_string(instID) + ", local " + std::to_string(localID) + ")";
}

void QV_SC_BaseObj::OnDigest(QV_Digest& d) {
  d.I32(OnClassID());
  d.I32(localID);
  d.Bool(activeInst);
}

void QV_SC_BaseObj::Alloc(QV_SC_PoolObjMng* mng, int32_t id) {
  pool_mng = mng;
  instID = id;
  OnAlloc();
}

void QV_SC_BaseObj::EndReturn() {
  if (!activeInst) return;
  OnEnd();
  // Let go of the live set before the object is back in the pool: from then on another game's
  // worker may take it and set its own live set here.
  QV_SC_Pool_Inst* live = pool_inst;
  pool_inst = nullptr;
  if (live) live->EndReturn_Inst(this);
  if (pool_mng) pool_mng->ReturnObj(this);
}
