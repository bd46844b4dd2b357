#pragma once
// The pass after every frame's updates, as a routine a component starts when enabled and stops
// when disabled: `fn` runs once a frame after the frame updates.
#include <functional>

#include "engine/QV_Routine.h"

inline QV_Routine QV_AfterEveryFrame(std::function<void()> fn) {
  for (;;) {
    co_await QV_Wait::NextFrame();
    fn();
  }
}
