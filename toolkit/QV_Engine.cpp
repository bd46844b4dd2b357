/*
 * Places, toggles, clears and searches scene objects, sends them messages by name, and draws the
 * index behind the header's random picks. Bulk changes to a set of objects first copy it into a
 * list of handles and resolve each handle just before use, so an object destroyed midway is
 * skipped. The name-based child toggle and the component form of SendMsg forward to their
 * object-based counterparts, which hold the actual rules.
 */
#include "toolkit/QV_Engine.h"

#include <cstdint>
#include <limits>

#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_Media.h"
#include "engine/QV_Resources.h"
#include "engine/QV_Scene.h"
#include "toolkit/QVGoPoolObj.h"

void QV_Engine::SetEqTrans(QV_Transform* t, QV_Transform* other, QV_Transform* par) {
  if (!t) return;
  // Parenting comes first because the zero position, identity rotation and unit scale below are
  // relative to the parent; a world-keeping move made afterwards would recompute them.
  if (par) t->SetParent(par, true);
  if (other) {
    t->SetPosition(other->Position());
    t->SetRotation(other->Rotation());
    // Only the local scale is copied, so under parents of different scale the two objects can
    // still differ in visible size.
    t->SetLocalScale(other->LocalScale());
  } else {
    t->SetLocalPosition(QV_Vec3::Zero());
    t->SetLocalRotation(QV_Quat::Identity());
    t->SetLocalScale(QV_Vec3::One());
  }
}

void QV_Engine::Particle_Active(QV_GameObject* obj, bool b) {
  if (!obj) return;
  // Must precede the search, which reaches active objects only. With b false the object itself
  // stays active.
  if (b) obj->SetActive(true);
  for (QV_ParticleSystem* ps : obj->GetComponentsInChildren<QV_ParticleSystem>()) {
    if (b)
      ps->Play();
    else
      ps->Stop();
  }
}

void QV_Engine::Delete_Child(QV_Transform* tr, bool pool_return) {
  if (!tr) return;
  // Handles: returning or destroying one child may take others with it.
  std::vector<QV_Handle<QV_GameObject>> children;
  children.reserve(tr->ChildCount());
  for (size_t i = 0; i < tr->ChildCount(); ++i) children.emplace_back(tr->GetChild(i)->GetGameObject());
  QV_PoolLink* link = pool_return ? QV_PoolLink::Get() : nullptr;
  for (const auto& h : children) {
    QV_GameObject* o = h.Get();
    if (!o) continue;
    if (link)
      link->ReturnInst_Or_Destroy(o);
    else if (pool_return)
      o->GetScene()->Destroy(o);  // no pools in this process: nothing is pooled
    else
      o->GetScene()->DestroyImmediate(o);
  }
}

void QV_Engine::Active_Child(QV_Transform* tr, int c) {
  if (!tr) return;
  // By handle: the hooks that a change runs may move or destroy siblings.
  std::vector<QV_Handle<QV_GameObject>> children;
  children.reserve(tr->ChildCount());
  for (size_t i = 0; i < tr->ChildCount(); ++i) children.emplace_back(tr->GetChild(i)->GetGameObject());
  // The signed comparison matters for a negative c: -1 deactivates all children, where an unsigned
  // one would turn it into a huge limit. With c = 2 and five children, 0 and 1 go active, 2 to 4
  // inactive.
  for (size_t i = 0; i < children.size(); ++i)
    if (QV_GameObject* o = children[i].Get()) o->SetActive(static_cast<int64_t>(i) < c);
}

QV_Transform* QV_Engine::FindChild_All(QV_Transform* tr, std::string_view str) {
  if (!tr) return nullptr;
  // Direct children win over deeper ones; after that, the first child's whole subtree is searched
  // before the second's.
  if (QV_Transform* hit = tr->Find(str)) return hit;
  for (size_t i = 0; i < tr->ChildCount(); ++i)
    if (QV_Transform* hit = FindChild_All(tr->GetChild(i), str)) return hit;
  return nullptr;
}

void QV_Engine::GameObj_OneSetActive(const std::vector<QV_GameObject*>& go_ar, std::string_view go_name) {
  // By handle, as in Active_Child.
  std::vector<QV_Handle<QV_GameObject>> objs(go_ar.begin(), go_ar.end());
  // Objects sharing go_name all become active, and a name that none of them has deactivates the
  // whole list.
  for (const auto& h : objs)
    if (QV_GameObject* o = h.Get()) o->SetActive(o->name == go_name);
}

void QV_Engine::Child_OneSetActive(QV_GameObject* go_parent, std::string_view go_name) {
  if (!go_parent) return;
  QV_Transform* tr = go_parent->GetTransform();
  std::vector<QV_GameObject*> children;
  children.reserve(tr->ChildCount());
  // Raw pointers are enough here, since no hook runs before GameObj_OneSetActive turns them into
  // handles.
  for (size_t i = 0; i < tr->ChildCount(); ++i) children.push_back(tr->GetChild(i)->GetGameObject());
  GameObj_OneSetActive(children, go_name);
}

namespace {

// Only a missing value and a null object count as empty; a 0 or an empty string is still sent as
// an argument.
bool IsEmptyArg(const QV_CallArg& arg) {
  if (std::holds_alternative<std::monostate>(arg)) return true;
  auto* p = std::get_if<QV_Object*>(&arg);
  return p && *p == nullptr;
}

}  // namespace

bool QV_Engine::SendMsg(QV_GameObject* obj, std::string_view func, const QV_CallArg& arg, bool debug) {
  if (!obj || func.empty()) return false;
  if (debug) QV_Log::Info("SendMsg : " + obj->name + " : " + std::string(func));
  if (IsEmptyArg(arg))
    obj->SendMessage(func);
  else
    obj->SendMessage(func, arg);
  // True says that the message was sent, not that some component handled it.
  return true;
}

bool QV_Engine::SendMsg(QV_Component* mono, std::string_view func, const QV_CallArg& arg, bool debug) {
  return SendMsg(mono ? mono->GetGameObject() : nullptr, func, arg, debug);
}

size_t QV_Engine::Index(size_t n) {
  // The engine draws int32 ranges; a list that long is clamped rather than overflowed.
  const auto top = n > static_cast<size_t>(std::numeric_limits<int32_t>::max())
                       ? std::numeric_limits<int32_t>::max()
                       : static_cast<int32_t>(n);
  // The upper bound is exclusive: n = 3 gives 0, 1 or 2, each a valid subscript.
  return static_cast<size_t>(QV_Random::Range(0, top));
}
