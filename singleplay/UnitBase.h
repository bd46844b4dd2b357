#pragma once
// The base of the older battle's units: an AI player (named values, a tag manager for the
// unit's skills) with the virtual operations that boards, grounds and bullets call.
#include <cstdint>
#include <string>

#include "data/SF_CSV_Enums.h"
#include "script/QV_AIPlayer.h"
#include "script/QV_TagBase.h"

class UnitBase : public QV_AIPlayer {
 public:
  QV_CLONE(UnitBase)

  virtual void CSV_Load() {}
  virtual bool IsLive() { return true; }
  virtual void OnStopPlay() {}
  virtual _ORB_PROP_TYPE Get_ORB_PROP_TYPE() { return _ORB_PROP_TYPE::RANDOM; }
  virtual void OnUpdate_PropValue() {}

  // Every skill is told it is removed.
  void SelfDestory();
  // Broadcasts event `evt` to this unit's skills (tag and event number alike, empty text).
  void SkillEvent(int32_t evt, QV_TagArgs* args = nullptr);
};
