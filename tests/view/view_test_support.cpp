/*
 * Turns a pool's objects in use into a set of ids; QVPool::g_pool_global must be set beforehand.
 */
#include "view_test_support.h"

#include <vector>

#include "view/QVGoPoolMng.h"

namespace vt {

QVPool_KeepSet InUse(const char* pool) {
  std::vector<QV_GameObject*> use;
  if (QVGoPoolMng* mng = QVPool::g_pool_global->Find_Mng_Obj(pool)) mng->GetInstAll_Use(use);
  QVPool_KeepSet out;
  for (QV_GameObject* o : use) out.insert(o->Id());
  return out;
}

}  // namespace vt
