#pragma once
// Calls waiting their turn: each unit is a named callback and a list of listeners, run and
// removed one at a time, first in first out.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/QV_GO_FUNC.h"

struct _QV_QUEUE_FUNC_UNIT {
  _QV_GO_FUNC go_func;
  std::vector<std::function<void()>> Event;
};

class QV_QueueFunc {
 public:
  std::deque<_QV_QUEUE_FUNC_UNIT> lt_QV_QUEUE_FUNC_UNIT;

  // A unit that calls `method` on `mono`'s object with `arg`.
  void AddCall(QV_Component* mono, std::string method, QV_CallArg arg = {});
  // A unit that runs `listener`.
  void AddCall(std::function<void()> listener);
  // Runs the first unit (its callback, then its listeners) and removes it; nothing when empty.
  void Call_Next();
};
