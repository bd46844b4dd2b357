/*
 * Finds the pool for a template's name and passes the work on to its QVGoPoolMng, creating the
 * manager on first need. Copies come out through GetNewInst, which can run the start hooks, and go
 * back through ReturnInst, which checks that the copy is in use and belongs to the pool. The name
 * map holds handles, so an entry whose manager was destroyed counts as no pool. Hooks may change
 * the map or destroy copies along the way, hence the copied containers and repeated handle checks.
 */
#include "view/QVGoPoolName.h"

#include <set>

#include "engine/QV_Log.h"
#include "engine/QV_Scene.h"
#include "toolkit/QV_Engine.h"
#include "view/QVPool.h"

namespace {

// Four U+FFFD replacement characters open two of the registry's warnings.
constexpr const char* kReplacement4 = "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD";

}  // namespace

std::function<void()> QVGoPoolName::func_appQuit;

void QVGoPoolName::Awake() { QVPool::InstallLink(); }

void QVGoPoolName::Start() {
  if (!startFunc) return;
  QVPool::InitMng();
  if (QV_GameObject* o = startFunc_activeObj.Get()) o->SetActive(true);
}

void QVGoPoolName::OnApplicationQuit() {
  if (func_appQuit) func_appQuit();
}

void QVGoPoolName::InitMngObj() {
  if (bInit) return;
  // Set before the loop, so a hook that calls InitMngObj again while the pools are being built
  // does nothing.
  bInit = true;
  std::vector<QV_Handle<QV_GameObject>> list = m_ltGoTemplate;
  for (const auto& h : list)
    if (QV_GameObject* t = h.Get()) InitMngObj_Template(t);
}

void QVGoPoolName::InitMngObj_Template(QV_GameObject* tmpl) {
  if (!tmpl || tmpl->IsDestroyed()) return;
  // Only the name decides: a second template with the same name shares the first one's pool and
  // gets copies of the first as long as that lives.
  if (QVGoPoolMng* existing = Find_Mng_Obj(tmpl->name)) {
    if (!existing->m_go_BaseObj) existing->m_go_BaseObj = tmpl;
    return;
  }
  QVGoPoolObj* tp = tmpl->GetComponent<QVGoPoolObj>();
  if (!tp) {
    // Every copy would be refused; no pool is better than a pool that never gives anything.
    QV_Log::Error("Error!!! QVGoPoolMng : QVGoPoolObj == null! : " + tmpl->name);
    return;
  }
  QV_Scene* scene = GetScene();
  if (!scene) return;
  QV_Transform* par = tp->user_mng_Trans.Get();
  // The template may name a parent for its manager; one that is itself a template or already
  // destroyed is passed over for the registry's own object.
  if (!par || par->GetGameObject()->IsTemplate() || par->GetGameObject()->IsDestroyed()) par = GetTransform();
  QV_GameObject* mo = scene->CreateObject(tmpl->name + "_POOLMNG", par->GetGameObject());
  if (!mo) return;
  auto* mng = mo->AddComponent<QVGoPoolMng>();
  mo->GetTransform()->SetLocalScale(QV_Vec3::One());
  mng->m_nPoolObjType = tp->m_nPoolObjType;
  mng->m_nAllocCount = tp->m_InstCount;
  mng->m_go_BaseObj = tmpl;
  // Filling the pool runs the copies' hooks, which could destroy the manager; the map then stores
  // an empty handle instead of a dangling pointer.
  QV_Handle<QVGoPoolMng> h = mng;
  mng->InitMng();
  m_dStrPoolMng[tmpl->name] = h;
}

bool QVGoPoolName::Find_Mng(const QV_GameObject* tmpl) const { return Find_Mng_Obj(tmpl) != nullptr; }

QVGoPoolMng* QVGoPoolName::Find_Mng_Obj(std::string_view name) const {
  auto it = m_dStrPoolMng.find(name);
  return it == m_dStrPoolMng.end() ? nullptr : it->second.Get();
}

QVGoPoolMng* QVGoPoolName::Find_Mng_Obj(const QV_GameObject* tmpl) const {
  return tmpl ? Find_Mng_Obj(tmpl->name) : nullptr;
}

QV_GameObject* QVGoPoolName::GetNewInst(std::string_view name, bool bStartInstFunc) {
  QVGoPoolMng* mng = Find_Mng_Obj(name);
  if (!mng) {
    QV_Log::Error("GetNewInst  error No Find : " + std::string(name));
    return nullptr;
  }
  QV_GameObject* o = mng->GetNewInst(true);
  if (!o) {
    QV_Log::Error("GetNewInst  error GetNewInst : " + std::string(name));
    return nullptr;
  }
  if (bStartInstFunc) {
    // Both start hooks may destroy the copy, so it is tested after each and the caller gets
    // nullptr, not a dead pointer.
    QV_Handle<QV_GameObject> h = o;
    if (QVGoPoolObj* po = o->GetComponent<QVGoPoolObj>()) po->StartInstQV();
    if (!h) return nullptr;
    QV_Engine::SendMsg(o, "OnStartInstQV");
    if (!h) return nullptr;
  }
  return o;
}

QV_GameObject* QVGoPoolName::GetNewInst(QV_GameObject* tmpl) {
  if (!tmpl) return nullptr;
  InitMngObj_Template(tmpl);
  return GetNewInst(tmpl->name, true);
}

bool QVGoPoolName::ReturnInst(QV_GameObject* obj) {
  if (!obj || obj->IsDestroyed()) return false;
  QV_Handle<QV_GameObject> h = obj;
  if (!obj->GetComponent<QVGoPoolObj>()) return false;
  QV_Engine::SendMsg(obj, "OnEndInstQV");
  if (!h) return false;
  obj->SetActive(false);
  QVGoPoolObj* po = h ? obj->GetComponent<QVGoPoolObj>() : nullptr;
  if (!po) return false;
  if (!po->m_bUse) {
    // Returned twice (or never handed out): queueing it again would hand one copy out twice.
    QV_Log::Error("ReturnInst error : not in use : " + obj->name);
    return false;
  }
  QVGoPoolMng* mng = po->m_cPoolMsg.Get();
  // Without a back reference the name leads to the pool, as copies carry their template's name;
  // the Owns test below then refuses an object that merely shares it.
  if (!mng) mng = Find_Mng_Obj(obj->name);
  if (!mng) {
    QV_Log::Warning(std::string(kReplacement4) + "-- m_dStrPoolMng.TryGetValue( obj.name , out mng ) : " + obj->name);
    return false;
  }
  // An object that no pool made is only hidden; adopting it would put a stranger in the queue.
  if (!mng->Owns(obj)) return false;
  po->EndInstQV();
  if (!h) return false;
  mng->ReturnInstDirect(obj);
  return true;
}

void QVGoPoolName::ReturnInst_All(const QV_GameObject* tmpl) {
  if (QVGoPoolMng* mng = Find_Mng_Obj(tmpl)) mng->ReturnAllInst();
}

void QVGoPoolName::ReturnInst_All() {
  // Loops over a copy of the map, since an end hook may destroy a pool and so remove the entry
  // being visited.
  auto pools = m_dStrPoolMng;
  for (const auto& [name, h] : pools)
    if (QVGoPoolMng* mng = h.Get()) mng->ReturnAllInst();
}

void QVGoPoolName::GetInstAll_Use(const QV_GameObject* tmpl, std::vector<QV_GameObject*>& list) const {
  QVGoPoolMng* mng = Find_Mng_Obj(tmpl);
  if (!mng) {
    QV_Log::Error(std::string(kReplacement4) + "!!! : ReturnInst_All mng == null ");
    return;
  }
  mng->GetInstAll_Use(list);
}

void QVGoPoolName::GetInstAll_Use(std::vector<QV_GameObject*>& list) const {
  for (const auto& [name, h] : m_dStrPoolMng)
    if (QVGoPoolMng* mng = h.Get()) mng->GetInstAll_Use(list);
}

QV_GameObject* QVGoPoolName::FindInst_ID(const QV_GameObject* tmpl, int id) const {
  QVGoPoolMng* mng = Find_Mng_Obj(tmpl);
  return mng ? mng->Find_ID(id) : nullptr;
}

void QVGoPoolName::Destroy_Mng(const QV_GameObject* tmpl) {
  if (!tmpl) return;
  auto it = m_dStrPoolMng.find(tmpl->name);
  if (it == m_dStrPoolMng.end()) return;
  QV_Handle<QVGoPoolMng> h = it->second;
  // The entry goes first, so hooks run by the destruction no longer find the pool. The handle
  // shows afterwards whether they took the manager along with its copies.
  m_dStrPoolMng.erase(it);
  if (QVGoPoolMng* mng = h.Get()) {
    mng->Destroy_Mng();
    if (QV_GameObject* mo = h ? mng->GetGameObject() : nullptr) mo->GetScene()->DestroyImmediate(mo);
  }
}

void QVGoPoolName::SendMsgAll(std::string_view func, const QV_CallArg& args, bool all) {
  auto pools = m_dStrPoolMng;
  for (const auto& [name, h] : pools)
    if (QVGoPoolMng* mng = h.Get()) mng->SendMsgAll(func, args, all);
}

void QVGoPoolName::ReAlign_Pools(const std::vector<std::string>& pools,
                                 const std::map<std::string, QVPool_KeepSet, std::less<>>& keep) {
  // The set merges both sources without duplicates: with pools B and A and a keep entry for A, A
  // is aligned to its entry and then B to the empty set, which frees all its copies.
  std::set<std::string, std::less<>> names(pools.begin(), pools.end());
  for (const auto& [name, set] : keep) names.insert(name);
  static const QVPool_KeepSet kNone;
  for (const std::string& name : names) {
    QVGoPoolMng* mng = Find_Mng_Obj(name);
    if (!mng) {
      QV_Log::Error("ReAlign_Pools  error No Find : " + name);
      continue;
    }
    auto it = keep.find(name);
    mng->ReAlign_Obj(it == keep.end() ? kNone : it->second);
  }
}
