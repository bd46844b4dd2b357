/*
 * Each AddCall appends one unit at the back, and each Call_Next runs at most one, so a full drain
 * takes as many calls as there are units.
 */
#include "ui/QV_QueueFunc.h"

void QV_QueueFunc::AddCall(QV_Component* mono, std::string method, QV_CallArg arg) {
  _QV_QUEUE_FUNC_UNIT u;
  u.go_func.SetMono(mono, std::move(method), std::move(arg));
  lt_QV_QUEUE_FUNC_UNIT.push_back(std::move(u));
}

void QV_QueueFunc::AddCall(std::function<void()> listener) {
  _QV_QUEUE_FUNC_UNIT u;
  u.Event.push_back(std::move(listener));
  lt_QV_QUEUE_FUNC_UNIT.push_back(std::move(u));
}

void QV_QueueFunc::Call_Next() {
  if (lt_QV_QUEUE_FUNC_UNIT.empty()) return;
  // Taken out first: what it calls may queue more.
  _QV_QUEUE_FUNC_UNIT u = std::move(lt_QV_QUEUE_FUNC_UNIT.front());
  lt_QV_QUEUE_FUNC_UNIT.pop_front();
  u.go_func.Func();
  // An empty std::function would throw when called, so it is skipped.
  for (const auto& l : u.Event)
    if (l) l();
}
