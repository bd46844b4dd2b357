#pragma once
// The live set of one game instance: every object it took, by class id and local id. It ticks,
// renders, saves and rolls back all of them. Its objects come from the game's own pool, which it
// owns: no other game ever holds one of them, and an object ended during a tick is handed out
// again only after the tick (Flush_Returns).
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "syncframe/QV_OrderedMap.h"
#include "syncframe/QV_SC_BaseObj.h"
#include "syncframe/QV_SortedTable.h"

class QV_SC_Pool;
class QV_SFW_Inst;

class QV_SC_Pool_Inst : public QV_SC_BaseObj {
 public:
  // Class tables: classes in the order this instance first took each one; within a class in
  // ascending local id, so a participant that rolled back ticks in the same order as one that did not.
  using ClassTable = QV_SortedTable<int32_t, QV_SC_BaseObj*>;
  QV_OrderedMap<int32_t, ClassTable> dic_classid_objList;
  int32_t inc_id = 0;

  QV_SC_Pool_Inst();
  ~QV_SC_Pool_Inst() override;

  virtual void OnInit(QV_SFW_Inst* inst) { (void)inst; }
  virtual void OnPreInst(QV_SC_BaseObj* obj) { (void)obj; }

  // A new game: nothing of an earlier game on this instance is in use any more.
  void OnStart() override;
  QV_SNAP_CLASS(QV_SC_Pool_Inst)
  bool Save_Snap() override;
  bool RollBack_Snap() override;
  void Copy_Snap(QV_SC_BaseObj* t) override;
  void OnFrameMoveTick(int32_t tick, int32_t ms) override;
  void OnFrameMoveRender(int32_t ms) override;

  // Takes an object of the class from the base pool and gives it the next local id.
  QV_SC_BaseObj* GetInst(int32_t class_id);
  template <class T>
  T* GetInst_As(int32_t class_id) {
    return dynamic_cast<T*>(GetInst(class_id));
  }
  QV_SC_BaseObj* Find_ByInstID(int32_t class_id, int32_t local_id) const;
  std::vector<QV_SC_BaseObj*> GetInstActive_All_CurPoll(int32_t class_id) const;
  // The same into a caller's list (cleared first), so that a pass can reuse its storage.
  void GetInstActive_All_CurPoll(int32_t class_id, std::vector<QV_SC_BaseObj*>& out) const;
  void EndReturn_Inst(QV_SC_BaseObj* obj);
  void EndReturn_Inst_All();
  // The objects ended since the last call become free for the next hand-out.
  void Flush_Returns();
  // The game's own pool (made on first use with the process's class factory); nullptr when the
  // process has no pool yet.
  QV_SC_Pool* Pool();
  void SendMsgAll(const std::string& msg) { (void)msg; }

  // Every object of every table, in table order.
  std::vector<QV_SC_BaseObj*> GetAll() const;
  size_t Count() const;

 private:
  // Marks exactly the objects of the live set as in use in the own pool; every other one is free.
  void ReAlign_Pool();
  // A pass number no object of the own pool carries yet.
  uint32_t Next_PassNo();

  std::unique_ptr<QV_SC_Pool> pool_game_;      // not copied by snapshots
  std::vector<QV_SC_BaseObj*> pass_;           // reused by the tick passes
  std::vector<QV_SC_BaseObj*> pass_render_;    // reused by the render passes
  uint32_t pass_no_ = 0;                       // number of the running tick pass, stamped on its objects
};
