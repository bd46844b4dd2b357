#pragma once
// Battle-scene components for following the battle during play and development: the skill
// notice receiver writes each skill notice to the engine log, and the test hooks force a
// rollback (F8) or remove an EMP-carrying enemy from the other side, on the local battle only.
#include <string>

#include "engine/QV_Component.h"

class _MARBIX_TRIGGER_NOTICE;
class QV_SFW_Inst_Marbix;
class QV_TagTrigger_Owner;

class Marbix_Skill_Recv : public QV_Component {
 public:
  QV_CLONE(Marbix_Skill_Recv)
  // Installs itself as the trigger manager's notice callback, replacing any earlier one; the
  // notices are read against the game of the bridge above it.
  void Awake() override;
  void OnDestroy() override;
  // `inst` tells the player's own owner apart; without one no owner is the player.
  static void Call_Notice_Normal(const _MARBIX_TRIGGER_NOTICE* notice, QV_SFW_Inst_Marbix* inst = nullptr);
  // "dragon", "enemy", "orb" or empty.
  static std::string Kind_Of(const QV_TagTrigger_Owner* owner);
};

class TEST_Marbix : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(TEST_Marbix)
  void Update() override;
  // On the game of the bridge above; false / nothing without one.
  bool RollBack();
  void Kill_Emp_Enemy();
  void Kill_Emp_Enemy_Click() { Kill_Emp_Enemy(); }
};
