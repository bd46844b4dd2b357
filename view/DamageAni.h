#pragma once
// The component of the damage-number template: the number stays over its enemy's view.
#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"

class SF_Unit_Enemy_Engine;
class SF_Unit_Enemy_EngineView;
class Unit_Enemy;

class DamageAni : public QV_Component {
 public:
  SF_Unit_Enemy_Engine* enemy_Engine = nullptr;
  QV_Handle<SF_Unit_Enemy_EngineView> enemy_EngineView;
  QV_CALL_TABLE()
  QV_CLONE(DamageAni)

  void SetEnemy(Unit_Enemy* enemy) { (void)enemy; }
  void SetEnemy(SF_Unit_Enemy_Engine* enemy, SF_Unit_Enemy_EngineView* view);
  void Update() override { Follow(); }
  // The end of the number's tweens: back to its pool.
  void Return_Pool();

 private:
  void Follow();
};
