#include "singleplay/UnitBase.h"

void UnitBase::SelfDestory() {
  if (playerTag) playerTag->ClearAll();
}

void UnitBase::SkillEvent(int32_t evt, QV_TagArgs* args) {
  if (playerTag) playerTag->FuncCall(evt, evt, "", args);
}
