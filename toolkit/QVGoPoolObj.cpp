/*
 * Keeps one process-wide link pointer, not owned here, through which a copy asks for its template.
 */
#include "toolkit/QVGoPoolObj.h"

namespace {

QV_PoolLink* g_link = nullptr;

}  // namespace

QV_GameObject* QVGoPoolObj::GetTemplateObj() const {
  QV_PoolLink* link = QV_PoolLink::Get();
  return link ? link->TemplateOf(*this) : nullptr;
}

QV_PoolLink* QV_PoolLink::Get() { return g_link; }

void QV_PoolLink::Install(QV_PoolLink* link) { g_link = link; }
