/*
 * Forwards pool calls to the one registry held in g_pool_global, and turns a missing registry into
 * a null, a false or no action. InitMng looks that registry up in the current scene, installs the
 * toolkit link and has the pools filled. Toolkit code comes in through Link, whose overrides end
 * in the same static functions or read the copy's own manager, so both routes work on one set of
 * pools.
 */
#include "view/QVPool.h"

#include "engine/QV_Log.h"
#include "engine/QV_Scene.h"

QV_Handle<QVGoPoolName> QVPool::g_pool_global;

namespace {

QVGoPoolName* Registry() { return QVPool::g_pool_global.Get(); }

QVGoPoolName* RegistryOrLog() {
  QVGoPoolName* r = Registry();
  if (!r) QV_Log::Error("QVPool Not Find QVPoolGlobal obj");
  return r;
}

class Link final : public QV_PoolLink {
 public:
  void Init_PoolObj(QV_GameObject* tmpl) override { QVPool::Init_PoolObj(tmpl); }
  QV_GameObject* GetNewInst(QV_GameObject* tmpl) override { return QVPool::GetNewInst(tmpl); }
  bool ReturnInst(QV_GameObject* obj) override { return QVPool::ReturnInst(obj); }
  bool ReturnInst_Or_Destroy(QV_GameObject* obj) override { return QVPool::ReturnInst_Or_Destroy(obj); }
  void ReturnInst_All(QV_GameObject* tmpl) override { QVPool::ReturnInst_All(tmpl); }
  // Goes from the copy to its manager and on to the manager's base object; null when either handle
  // no longer resolves.
  QV_GameObject* TemplateOf(const QVGoPoolObj& o) override {
    QVGoPoolMng* mng = o.m_cPoolMsg.Get();
    return mng ? mng->m_go_BaseObj.Get() : nullptr;
  }
  bool FindMng(const QV_GameObject* tmpl) override { return QVPool::FindMng(tmpl); }
};

}  // namespace

void QVPool::InstallLink() {
  // The function-local static outlives the call, so the installed pointer stays valid and repeated
  // installs pass the same object.
  static Link link;
  QV_PoolLink::Install(&link);
}

void QVPool::InitMng() {
  if (Registry()) return;
  QV_Scene* scene = QV_Scene::Current();
  QV_GameObject* o = scene ? scene->Find("_QVPoolGlobal") : nullptr;
  QVGoPoolName* r = o ? o->GetComponent<QVGoPoolName>() : nullptr;
  if (!r) {
    QV_Log::Error("QVPool Not Find QVPoolGlobal obj");
    return;
  }
  InstallLink();
  // Set before the fill, so code that runs while the pools are being made already reaches this
  // registry through QVPool.
  g_pool_global = r;
  r->InitMngObj();
}

QV_GameObject* QVPool::GetNewInst(std::string_view name) {
  QVGoPoolName* r = Registry();
  if (!r) {
    QV_Log::Error("GetNewInst  error No Find : " + std::string(name));
    return nullptr;
  }
  return r->GetNewInst(name, true);
}

QV_GameObject* QVPool::GetNewInst(QV_GameObject* tmpl) {
  QVGoPoolName* r = RegistryOrLog();
  return r ? r->GetNewInst(tmpl) : nullptr;
}

QV_GameObject* QVPool::GetNewInst_InitMng(QV_GameObject* tmpl) {
  Init_PoolObj(tmpl);
  return GetNewInst(tmpl);
}

QV_GameObject* QVPool::GetNewInst_Or_Create(QV_GameObject* tmpl) {
  if (!tmpl) return nullptr;
  QVGoPoolName* r = Registry();
  // Asks for the pool first, because GetNewInst would make one on demand and a template without a
  // pool must get a plain copy here.
  if (r && r->Find_Mng(tmpl)) return r->GetNewInst(tmpl);
  return tmpl->GetScene()->Instantiate(tmpl);
}

void QVPool::Init_PoolObj(QVGoPoolObj* o) { Init_PoolObj(o ? o->GetGameObject() : nullptr); }

void QVPool::Init_PoolObj(QV_GameObject* tmpl) {
  if (!tmpl) return;
  if (QVGoPoolName* r = RegistryOrLog()) r->InitMngObj_Template(tmpl);
}

bool QVPool::ReturnInst(QV_GameObject* obj) {
  QVGoPoolName* r = Registry();
  return obj && r ? r->ReturnInst(obj) : false;
}

// A false result covers three outcomes: the object was null or already destroyed, it stayed as a
// free copy in its pool, or it was handed to Destroy. Callers should drop their pointer in each
// case.
bool QVPool::ReturnInst_Or_Destroy(QV_GameObject* obj) {
  if (!obj || obj->IsDestroyed()) return false;
  // The handle is taken before the return attempt, so that an object lost during that attempt is
  // noticed and obj is not dereferenced afterwards.
  QV_Handle<QV_GameObject> h = obj;
  if (ReturnInst(obj)) return true;
  if (!h) return false;
  // A copy returned twice is still its pool's: destroying it would leave the pool a dead copy.
  if (const QVGoPoolObj* po = obj->GetComponent<QVGoPoolObj>())
    if (QVGoPoolMng* mng = po->m_cPoolMsg.Get(); mng && !po->m_bUse && mng->Owns(obj)) return false;
  obj->GetScene()->Destroy(obj);
  return false;
}

void QVPool::ReturnInst_All(const QV_GameObject* tmpl) {
  if (QVGoPoolName* r = Registry()) r->ReturnInst_All(tmpl);
}

void QVPool::ReturnInst_All() {
  if (QVGoPoolName* r = Registry()) r->ReturnInst_All();
}

// Without a registry the list is left as it came, not cleared.
void QVPool::GetInstAll_Use(const QV_GameObject* tmpl, std::vector<QV_GameObject*>& list) {
  if (QVGoPoolName* r = Registry()) r->GetInstAll_Use(tmpl, list);
}

void QVPool::GetInstAll_Use(std::vector<QV_GameObject*>& list) {
  if (QVGoPoolName* r = Registry()) r->GetInstAll_Use(list);
}

QV_GameObject* QVPool::FindInst_ID(const QV_GameObject* tmpl, int id) {
  QVGoPoolName* r = Registry();
  return r ? r->FindInst_ID(tmpl, id) : nullptr;
}

bool QVPool::FindMng(const QV_GameObject* tmpl) {
  QVGoPoolName* r = Registry();
  return r && r->Find_Mng(tmpl);
}

void QVPool::Destroy_Mng(const QV_GameObject* tmpl) {
  if (QVGoPoolName* r = Registry()) r->Destroy_Mng(tmpl);
}

void QVPool::SendMsgAll(std::string_view func, const QV_CallArg& args, bool all) {
  if (QVGoPoolName* r = Registry()) r->SendMsgAll(func, args, all);
}
