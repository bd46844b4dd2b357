/*
 * Moves an endless chain of blocks on by one at each entry. A block's first entry reaches the
 * system through its static handle; the system returns the oldest block to the pool, shifts the
 * others back and links a pooled one ahead.
 */
#include "toolkit/QV_LoopBlock.h"

#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_Transform.h"
#include "toolkit/QVGoPoolObj.h"

QV_Handle<QV_LoopBlockSys> QV_LoopBlockSys::g;

// ---- QV_LoopBlockObj

void QV_LoopBlockObj::TryEnterBlock() {
  if (entered) return;
  entered = true;
  QV_LoopBlockSys::Enter_Next(this);
}

void QV_LoopBlockObj::LinkTrans(QV_Transform* t) const {
  const QV_Transform* link = tr_nextLink.Get();
  if (!t || !link) return;
  t->SetPosition(link->Position());
  t->SetRotation(link->Rotation());
}

void QV_LoopBlockObj::Link_Next(QV_LoopBlockObj* block_next) {
  if (block_next) LinkTrans(block_next->GetTransform());
}

void QV_LoopBlockObj::TEST_Link_Next() {
  if (!TEST_linkBlock) {
    QV_Log::Error("Error!!! : TEST_linkBlock == null ");
    return;
  }
  LinkTrans(TEST_linkBlock.Get());
}

void QV_LoopBlockObj::OnTriggerEnter(QV_Collider*) {
  if (enter_Collider_Default) TryEnterBlock();
}

// ---- QV_LoopBlockSys

void QV_LoopBlockSys::SetFirst(QV_LoopBlockObj* cur, QV_LoopBlockObj* next) {
  if (QV_LoopBlockSys* s = g.Get()) {
    s->block_cur = cur;
    s->block_next = next;
  }
}

void QV_LoopBlockSys::Enter_Next(QV_LoopBlockObj* inst_block) {
  if (QV_LoopBlockSys* s = g.Get()) s->_Enter_Next(inst_block);
}

// With A current and B next, entering B makes A the back block and B the current one, and links a
// new C to B; entering C then returns A. The shift goes by block_next; enter_block only reaches
// the hook.
void QV_LoopBlockSys::_Enter_Next(QV_LoopBlockObj* enter_block) {
  if (noEnter) return;
  OnEnterBlock_Pre(enter_block);
  QV_PoolLink* pools = QV_PoolLink::Get();
  if (QV_LoopBlockObj* back = block_back.Get())
    if (pools) pools->ReturnInst(back->GetGameObject());
  block_back = block_cur;
  block_cur = block_next;
  QV_LoopBlockObj* tmpl = prf_block_Next.Get();
  if (!tmpl) return;
  // Cleared before the fetch, so a failure leaves no next block instead of the one that is now
  // current.
  block_next = nullptr;
  QV_GameObject* o = pools ? pools->GetNewInst(tmpl->GetGameObject()) : nullptr;
  QV_LoopBlockObj* nb = o ? o->GetComponent<QV_LoopBlockObj>() : nullptr;
  if (!nb) {
    QV_Log::Error("Error!!! QV_LoopBlockSys : no block from the pool of prf_block_Next");
    return;
  }
  block_next = nb;
  if (QV_LoopBlockObj* cur = block_cur.Get()) cur->Link_Next(nb);
  // A reused block still has entered set from its last pass; unless this clears it, TryEnterBlock
  // ignores the block.
  nb->OnInst_Block();
}
