#pragma once
// The chosen display language. 0 picks the English columns of the table rows, any other value
// the Korean ones. Nothing changes it yet, so rows show English.
#include <cstdint>

class QV_Language {
 public:
  static inline int32_t select_Lang = 0;
};
