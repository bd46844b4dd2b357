#pragma once
// Shared pieces of the battle scene tests: which view copies the live objects hold and which
// copies a view pool has in use, both by engine object id.
#include <cstdint>

#include "syncframe/QV_SC_Pool_Inst.h"
#include "syncframe/QV_SFW_Inst.h"
#include "view/QVPool.h"

namespace vt {

// The views the live objects of one class hold.
template <class Engine>
QVPool_KeepSet LiveViews(QV_SFW_Inst* inst, int32_t class_id) {
  QVPool_KeepSet out;
  for (const auto& [cid, table] : inst->qV_SC_Pool_Inst->dic_classid_objList) {
    if (cid != class_id) continue;
    for (const auto& [id, o] : table)
      if (auto* e = dynamic_cast<Engine*>(o))
        if (e->view) out.insert(e->view->GetGameObject()->Id());
  }
  return out;
}

// The copies of a named pool that are in use; none when the pool does not exist.
QVPool_KeepSet InUse(const char* pool);

}  // namespace vt
