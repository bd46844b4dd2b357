#pragma once
// The pooled bullet an orb fires at one target: it flies for a fixed time from the orb's place
// to where the target is now, turned toward the target once at the start; on arrival it deals
// the orb's attack through the target's OnDamage, shows the orb's hit effect and tells the orb's
// skills what it dealt. It goes back to its pool when the stage stops or its target dies first.
#include <string>

#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Math.h"
#include "engine/QV_Render.h"
#include "engine/QV_RenderTexture.h"

class QV_Transform;
class UnitBase;

class BulletObj : public QV_Component {
 public:
  QV_Handle<UnitBase> owner;
  QV_Handle<UnitBase> target;
  int ATK = 0;
  float time_speed = 0;  // seconds of flight (set on the template)
  QV_Vec3 vStart;        // the owner's world position at firing
  QV_Handle<QV_Transform> par_start;
  bool dir_hori = false;  // the height stays that of the start
  float time_cur = 0;
  bool debug_show = false;
  QV_Handle<QV_Widget_Texture> uITexture;
  QV_CALL_TABLE()
  QV_CLONE(BulletObj)

  // Starts the flight under `par` from the owner's place; `mat_bullet` is not used.
  void Init(QV_Transform* par, UnitBase* _owner, UnitBase* _target, int _atk, bool _dir_hori,
            const QV_Material* mat_bullet, const QV_Texture& tex);
  void Update() override;
  void OnStopPlay() { Return_BulletObj(); }
  void OnRoundEnd() { Return_BulletObj(); }

 private:
  void Return_BulletObj();
  // Damage, hit effect and event 308, then back to the pool.
  void OnGoal(UnitBase* tar);
};
