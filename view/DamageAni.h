#pragma once
// The component of the damage-number template: the number stays over its enemy's view (the tick
// battle's), or over the older battle's enemy while that enemy is in play.
#include <type_traits>

#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Math.h"

class SF_Unit_Enemy_Engine;
class SF_Unit_Enemy_EngineView;
class Unit_Enemy;

class DamageAni : public QV_Component {
 public:
  SF_Unit_Enemy_Engine* enemy_Engine = nullptr;
  QV_Handle<SF_Unit_Enemy_EngineView> enemy_EngineView;
  QV_Handle<QV_Transform> tr_follow;  // the older battle's enemy
  QV_CALL_TABLE()
  QV_CLONE(DamageAni)

  // The older battle's enemy (a class of a higher folder, hence the template): the number keeps
  // its place relative to the enemy while the enemy's object is active.
  template <class E, class = std::enable_if_t<std::is_same_v<E, Unit_Enemy>>>
  void SetEnemy(E* enemy) {
    SetFollow(enemy ? enemy->GetTransform() : nullptr);
  }
  void SetFollow(QV_Transform* tr);
  void SetEnemy(SF_Unit_Enemy_Engine* enemy, SF_Unit_Enemy_EngineView* view);
  void Update() override { Follow(); }
  // The end of the number's tweens: back to its pool.
  void Return_Pool();

 private:
  void Follow();
  QV_Vec3 follow_offset_;  // the number's world place less the unit's at SetFollow
};
