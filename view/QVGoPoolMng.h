#pragma once
// One pool of ready copies of one template. A copy is free (hidden, under the manager's object,
// in the free queue) or in use (shown, anywhere in the scene). Pools only grow: copies go only
// with Destroy_Mng or with the scene. Copies are referred to by checked handles, so one destroyed
// by other means is simply no longer handed out.
#include <deque>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "engine/QV_CallByName.h"
#include "engine/QV_Component.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "toolkit/QVGoPoolObj.h"

// Engine objects by id: the copies that must stay in use through a re-alignment.
using QVPool_KeepSet = std::set<QV_ObjectId>;

class QVGoPoolMng : public QV_Component {
 public:
  int m_nPoolObjType = 0;
  int m_nAllocCount = 100;                         // initial number of copies; set from the template
  QV_Handle<QV_GameObject> m_go_BaseObj;           // the template
  std::vector<QV_Handle<QV_GameObject>> m_ltAllocObj;  // every copy, in creation order
  std::deque<QV_Handle<QV_GameObject>> q_UseAbleObj;   // free copies, oldest first
  std::map<int, QV_Handle<QV_GameObject>> dic_Obj;     // UID -> copy
  int new_Inst_First_Last = 0;                     // not consulted
  QV_CLONE(QVGoPoolMng)

  // m_nAllocCount copies when a template is set.
  void InitMng();
  // One more free copy; a copy without QVGoPoolObj is reported and destroyed.
  void Add_Inst();
  // The oldest free copy, shown and marked in use; detached to the top of the scene with
  // `bParentNull`. An empty pool first grows by the template's addInst_Ratio x m_InstCount
  // (truncated; 5 when that is 0 or less). nullptr when no copy can be had.
  QV_GameObject* GetNewInst(bool bParentNull);
  // Hides the copy, puts it under the manager and queues it as free; then EndInstQV and the
  // message "OnEndInstQV". A copy already free is not queued twice.
  void ReturnInstDirect(QV_GameObject* obj);
  // ReturnInstDirect for every copy in use, in creation order.
  void ReturnAllInst();
  void GetInstAll_Use(std::vector<QV_GameObject*>& list) const;
  // The message to every copy (`all`) or to the copies in use, in creation order.
  void SendMsgAll(std::string_view func, const QV_CallArg& args, bool all);
  QV_GameObject* Find_ID(int id) const;
  // Destroys every copy at once and empties the pool.
  void Destroy_Mng();
  // The copies in `keep` are marked in use and shown where they are; every other copy is marked
  // free, hidden and put under the manager. The free queue then holds exactly the copies outside
  // `keep`, in creation order.
  void ReAlign_Obj(const QVPool_KeepSet& keep);

  // True when `obj` is a copy that this pool made.
  bool Owns(const QV_GameObject* obj) const;
  // The copy's pool component, when it is a live copy of this pool.
  QVGoPoolObj* PoolObjOf(QV_GameObject* obj) const;

 private:
  // The template's pool component, or nullptr.
  QVGoPoolObj* TemplatePoolObj() const;
  void MakeFree(QV_GameObject* obj, QVGoPoolObj* po);
};
