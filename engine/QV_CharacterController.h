#pragma once
// A character's capsule, simplified to a sphere of `radius` around `center`, that moves with
// collision: Move takes the motion one axis at a time (x, z, then y) and drops an axis step whose
// end would overlap a solid (non-trigger) 3D collider, so a character stops on the ground and
// slides along walls. The step is dropped whole: the character may rest up to one step short.
#include "engine/QV_Physics.h"

class QV_CharacterController : public QV_Collider {
 public:
  enum CollisionFlags { None = 0, Sides = 1, Above = 2, Below = 4 };

  QV_Vec3 center;
  float radius = 0.5f;
  QV_CLONE(QV_CharacterController)

  QV_ColliderShape WorldShape() const override;
  // The flags of the axes that were blocked.
  int Move(QV_Vec3 motion);
  int CollisionFlagsLast() const { return flags_; }
  bool isGrounded() const { return (flags_ & Below) != 0; }

 private:
  bool Blocked(QV_Vec3 world_center) const;
  int flags_ = None;
};
