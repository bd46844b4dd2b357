#pragma once
// A shot of an orb (class 103): hits its target a fixed 200 ms after it was fired, splashes when
// the orb's buffs ask for it, fires the orb's bullet_hit_enemy point and returns to the pool.
#include <cstdint>

#include "battle/SF_BaseMarbix.h"
#include "battle/SF_Ref.h"
#include "battle/SF_UnitBase.h"

class SF_UnitBase;

class SF_BulletObj : public SF_BaseMarbix {
 public:
  int32_t time_speed = 200;
  SF_Ref<SF_UnitBase> owner;   // the orb that fired
  SF_Ref<SF_UnitBase> target;  // the enemy aimed at
  int32_t ATK = 0;
  int32_t time_cur = 0;

  int32_t OnClassID() override;
  void OnStart() override;
  QV_SNAP_CLASS(SF_BulletObj)
  void Copy_Snap(QV_SC_BaseObj* t) override;
  void OnDigest(QV_Digest& d) override;
  void OnFrameMoveTick(int32_t tick, int32_t ms) override;
  void OnFrameMoveRender(int32_t ms) override { (void)ms; }
  void OnStopPlay() override { EndReturn(); }
  void OnEnd() override { SF_BaseMarbix::OnEnd(); }

  virtual void Init(SF_UnitBase* _owner, SF_UnitBase* _target, int32_t _atk, bool _dir_hori);
  virtual void OnEnd_Hit() {}
  virtual void OnUpdate_Pos(int32_t ms) { (void)ms; }
  virtual void OnUpdate_EndPos() {}

  void OnRoundEnd() { EndReturn(); }
  void Update(int32_t ms) { (void)ms; }
};
