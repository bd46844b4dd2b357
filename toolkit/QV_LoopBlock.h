#pragma once
// An endless chain of pooled blocks: entering the next block moves the chain on by one; the
// block left behind two entries ago goes back to its pool, and a new block from the pool is
// attached at the link point of the block just entered.
#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"

class QV_Collider;
class QV_Transform;

class QV_LoopBlockObj : public QV_Component {
 public:
  QV_Handle<QV_Transform> tr_nextLink;  // where the next block attaches
  bool enter_Collider_Default = false;  // entering its trigger volume enters the block
  bool entered = false;
  QV_Handle<QV_Transform> TEST_linkBlock;  // placed by TEST_Link_Next
  QV_CLONE(QV_LoopBlockObj)

  // The first entry only moves the chain on.
  void TryEnterBlock();
  // block_next takes tr_nextLink's world position and rotation.
  void Link_Next(QV_LoopBlockObj* block_next);
  // Links TEST_linkBlock, or logs "Error!!! : TEST_linkBlock == null ".
  void TEST_Link_Next();

  virtual void OnLoadRes_Block() {}
  // A new copy from the pool was attached: it can be entered again.
  virtual void OnInst_Block() { entered = false; }

  void OnTriggerEnter(QV_Collider* other) override;

 private:
  void LinkTrans(QV_Transform* t) const;
};

class QV_LoopBlockSys : public QV_Component {
 public:
  static QV_Handle<QV_LoopBlockSys> g;  // the system created last
  QV_Handle<QV_LoopBlockObj> block_cur, block_next, block_back;
  QV_Handle<QV_LoopBlockObj> prf_block_Next;  // on the template of new blocks
  bool noEnter = false;                       // ignore entries
  QV_CLONE(QV_LoopBlockSys)

  void Awake() override { g = this; }

  static void SetFirst(QV_LoopBlockObj* cur, QV_LoopBlockObj* next);
  static void Enter_Next(QV_LoopBlockObj* inst_block);
  void _Enter_Next(QV_LoopBlockObj* enter_block);

 protected:
  virtual void OnEnterBlock_Pre(QV_LoopBlockObj* enter_block) { (void)enter_block; }
};
