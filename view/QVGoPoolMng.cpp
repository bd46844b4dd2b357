/*
 * Keeps ready copies of one template and hands them out again instead of creating new ones.
 * Add_Inst enters a new copy in the creation list, the free queue and the UID map. GetNewInst
 * takes from the front of the queue and ReturnInstDirect puts back at its end through MakeFree,
 * while m_bUse marks a copy as handed out. Showing, hiding and messaging run hooks that can change
 * the pool or destroy a copy, so handles are checked again after such calls.
 */
#include "view/QVGoPoolMng.h"

#include <algorithm>
#include <cmath>

#include "engine/QV_Log.h"
#include "engine/QV_Scene.h"
#include "toolkit/QV_Engine.h"

QVGoPoolObj* QVGoPoolMng::TemplatePoolObj() const {
  QV_GameObject* t = m_go_BaseObj.Get();
  return t ? t->GetComponent<QVGoPoolObj>() : nullptr;
}

void QVGoPoolMng::InitMng() {
  if (!m_go_BaseObj) return;
  for (int i = 0; i < m_nAllocCount; ++i) Add_Inst();
}

void QVGoPoolMng::Add_Inst() {
  QV_GameObject* t = m_go_BaseObj.Get();
  QV_Scene* scene = GetScene();
  if (!t || !scene) return;
  QV_GameObject* copy = scene->Instantiate(t);
  if (!copy) return;
  QVGoPoolObj* po = copy->GetComponent<QVGoPoolObj>();
  if (!po) {
    QV_Log::Error("Error!!! QVGoPoolMng : QVGoPoolObj == null! : " + copy->name);
    // Not pooled, and not left about the scene either.
    scene->DestroyImmediate(copy);
    return;
  }
  po->AllocInstQV(t);
  po->m_cPoolMsg = this;
  po->m_bUse = false;
  // The UID is the list's length before this copy is added: 0 for the first, 1 for the next.
  // Entries are not removed one by one, so no UID is given twice.
  po->UID = static_cast<int>(m_ltAllocObj.size());
  copy->name = t->name;
  copy->SetActive(false);
  copy->GetTransform()->SetParent(GetTransform(), true);
  m_ltAllocObj.emplace_back(copy);
  q_UseAbleObj.emplace_back(copy);
  dic_Obj[po->UID] = copy;
}

QV_GameObject* QVGoPoolMng::GetNewInst(bool bParentNull) {
  QV_GameObject* copy = nullptr;
  // Handles of destroyed copies come out empty and are dropped here, so the pool grows only once
  // the queue has run out.
  while (!copy) {
    if (q_UseAbleObj.empty()) {
      const QVGoPoolObj* tp = TemplatePoolObj();
      if (!tp) return nullptr;
      // Ratio x count, truncated and kept in range; a ratio of nothing still grows by 5.
      const double want = std::trunc(static_cast<double>(tp->addInst_Ratio) * tp->m_InstCount);
      // With ratio 0.5 and count 5, 2.5 becomes 2 new copies; with ratio 0.1, 0.5 becomes 0 and so
      // 5. The upper limit keeps the cast to int in range.
      const int n = want > 0 ? static_cast<int>(std::min(want, 1e6)) : 5;
      for (int i = 0; i < n; ++i) Add_Inst();
      if (q_UseAbleObj.empty()) return nullptr;
    }
    copy = q_UseAbleObj.front().Get();
    q_UseAbleObj.pop_front();
  }
  if (bParentNull) copy->GetTransform()->SetParent(nullptr, true);
  copy->SetActive(true);
  // Its wake hooks may have sent it straight back or destroyed it.
  if (QVGoPoolObj* po = PoolObjOf(copy)) po->m_bUse = true;
  return copy;
}

void QVGoPoolMng::MakeFree(QV_GameObject* obj, QVGoPoolObj* po) {
  obj->SetActive(false);
  if (obj->IsDestroyed()) return;
  obj->GetTransform()->SetParent(GetTransform(), true);
  // The search tells apart two kinds of copy with m_bUse false: one already queued, and one that
  // GetNewInst has taken out but not yet marked.
  if (po->m_bUse || std::find(q_UseAbleObj.begin(), q_UseAbleObj.end(), QV_Handle<QV_GameObject>(obj)) ==
                        q_UseAbleObj.end())
    q_UseAbleObj.emplace_back(obj);
  po->m_bUse = false;
}

void QVGoPoolMng::ReturnInstDirect(QV_GameObject* obj) {
  QVGoPoolObj* po = PoolObjOf(obj);
  if (!po) return;
  MakeFree(obj, po);
  if (obj->IsDestroyed()) return;
  po->EndInstQV();
  QV_Engine::SendMsg(obj, "OnEndInstQV");
}

void QVGoPoolMng::ReturnAllInst() {
  // Works on a copy of the list, because an end hook may take a new instance and so grow
  // m_ltAllocObj during the loop.
  std::vector<QV_Handle<QV_GameObject>> all = m_ltAllocObj;
  for (const auto& h : all) {
    QV_GameObject* o = h.Get();
    QVGoPoolObj* po = PoolObjOf(o);
    if (po && po->m_bUse) ReturnInstDirect(o);
  }
}

void QVGoPoolMng::GetInstAll_Use(std::vector<QV_GameObject*>& list) const {
  for (const auto& h : m_ltAllocObj) {
    QV_GameObject* o = h.Get();
    QVGoPoolObj* po = o ? o->GetComponent<QVGoPoolObj>() : nullptr;
    if (po && po->m_bUse) list.push_back(o);
  }
}

void QVGoPoolMng::SendMsgAll(std::string_view func, const QV_CallArg& args, bool all) {
  std::vector<QV_Handle<QV_GameObject>> copies = m_ltAllocObj;
  for (const auto& h : copies) {
    QV_GameObject* o = h.Get();
    QVGoPoolObj* po = o ? o->GetComponent<QVGoPoolObj>() : nullptr;
    if (po && (all || po->m_bUse)) QV_Engine::SendMsg(o, func, args);
  }
}

QV_GameObject* QVGoPoolMng::Find_ID(int id) const {
  auto it = dic_Obj.find(id);
  return it == dic_Obj.end() ? nullptr : it->second.Get();
}

void QVGoPoolMng::Destroy_Mng() {
  std::vector<QV_Handle<QV_GameObject>> all;
  // The members are emptied before anything is destroyed, so a hook that calls back finds an empty
  // pool and Owns refuses its copies.
  all.swap(m_ltAllocObj);
  q_UseAbleObj.clear();
  dic_Obj.clear();
  for (const auto& h : all)
    if (QV_GameObject* o = h.Get()) o->GetScene()->DestroyImmediate(o);
}

void QVGoPoolMng::ReAlign_Obj(const QVPool_KeepSet& keep) {
  q_UseAbleObj.clear();
  std::vector<QV_Handle<QV_GameObject>> all = m_ltAllocObj;
  for (const auto& h : all) {
    QV_GameObject* o = h.Get();
    QVGoPoolObj* po = PoolObjOf(o);
    if (!po) continue;
    if (keep.contains(o->Id())) {
      po->m_bUse = true;
      o->SetActive(true);
    } else {
      // The queue was emptied above: each copy goes in once, in creation order.
      po->m_bUse = false;
      o->SetActive(false);
      if (o->IsDestroyed()) continue;
      o->GetTransform()->SetParent(GetTransform(), true);
      q_UseAbleObj.emplace_back(o);
    }
  }
}

bool QVGoPoolMng::Owns(const QV_GameObject* obj) const {
  if (!obj) return false;
  const QVGoPoolObj* po = obj->GetComponent<QVGoPoolObj>();
  if (!po) return false;
  // Each pool counts its UIDs from 0, so copy 3 of another pool can find an entry here too; the
  // comparison with the stored handle settles it.
  auto it = dic_Obj.find(po->UID);
  return it != dic_Obj.end() && it->second.Get() == obj;
}

QVGoPoolObj* QVGoPoolMng::PoolObjOf(QV_GameObject* obj) const {
  return Owns(obj) ? obj->GetComponent<QVGoPoolObj>() : nullptr;
}
