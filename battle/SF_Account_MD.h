#pragma once
// The account master: the local and the other participant's inventories. The inventory records
// come later; the battle only creates the master and prepares it at load.
#include "battle/SF_BaseMarbix.h"

class _SF_PLAYER_INF;

class SF_Account_MD : public SF_BaseMarbix {
 public:
  _SF_PLAYER_INF* GetPlayer(bool localhost) const {
    (void)localhost;
    return nullptr;
  }
  void StepStart_PreInit() {}
};
