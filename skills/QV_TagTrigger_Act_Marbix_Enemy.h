#pragma once
// The acts of the other skill carriers: the enemy act (class 204), base of the effect objects that
// sit on an enemy; the dragon act (class 203), carrying the skills of the player's dragon on the
// player stage's owner; and the area act (class 202), whose one function does nothing.
#include <cstdint>

#include "battle/QV_TagTrigger_Act_Marbix.h"

class SF_Unit_Enemy;

class QV_TagTrigger_Act_Marbix_Enemy : public QV_TagTrigger_Act_Marbix {
 public:
  // Set when the act is registered on an enemy's owner.
  SF_Unit_Enemy* enemy = nullptr;

  int32_t OnClassID() override { return 204; }
  void OnStart() override;
  QV_SNAP_CLASS(QV_TagTrigger_Act_Marbix_Enemy)
  void Copy_Snap(QV_SC_BaseObj* t) override;
  void OnReg(QV_TagTrigger_Owner* _owner, bool other) override;
};

class QV_TagTrigger_Act_Marbix_Dragon : public QV_TagTrigger_Act_Marbix {
 public:
  // Carried with the act; the battle reads neither.
  int32_t level = 0;
  int32_t time_ms_timer = 0;

  QV_CALL_TABLE()
  int32_t OnClassID() override { return 203; }
  QV_SNAP_CLASS(QV_TagTrigger_Act_Marbix_Dragon)
  void Copy_Snap(QV_SC_BaseObj* t) override;
  void OnDigest(QV_Digest& d) override;

  // Every live enemy of the player's ground loses arg_per of its current hit points.
  void damage_per_hp(const QV_CallArgs& args);
  // On a chance of arg_per_ratio, mana grows by arg_per x the hit enemy's table reward.
  void add_mana_per(const QV_CallArgs& args);
};

class QV_TagTrigger_Act_Marbix_Area : public QV_TagTrigger_Act_Marbix {
 public:
  QV_CALL_TABLE()
  int32_t OnClassID() override { return 202; }
  QV_SNAP_CLASS(QV_TagTrigger_Act_Marbix_Area)

  void func_create_obj(const QV_CallArgs& args) { (void)args; }
};
