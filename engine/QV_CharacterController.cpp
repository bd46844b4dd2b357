/*
 * Moves a sphere through the 3D colliders one axis step at a time. Move asks Blocked about the
 * sphere at a step's end and shifts the transform only when that is free, so the next axis starts
 * from the position already reached.
 */
#include "engine/QV_CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/QV_Transform.h"

QV_ColliderShape QV_CharacterController::WorldShape() const {
  QV_ColliderShape s;
  s.kind = QV_ColliderShape::Kind::Sphere;
  const QV_Transform* tr = GetTransform();
  s.center = tr->TransformPoint(center);
  const QV_Vec3 l = tr->LossyScale();
  // The largest absolute axis scale keeps the shape a sphere: radius 0.5 under scale (1, -2, 1)
  // gives 1.
  s.radius = radius * std::max({std::abs(l.x), std::abs(l.y), std::abs(l.z)});
  return s;
}

bool QV_CharacterController::Blocked(QV_Vec3 world_center) const {
  const float r = WorldShape().radius;
  for (QV_Collider* c : QV_Physics::OverlapSphere(world_center, r)) {
    if (c != this && !c->isTrigger && c->GetGameObject() != GetGameObject()) return true;
  }
  return false;
}

int QV_CharacterController::Move(QV_Vec3 motion) {
  // Flags start over on each call, so a Move without y motion leaves isGrounded false.
  flags_ = None;
  QV_Transform* tr = GetTransform();
  const QV_Vec3 steps[3] = {{motion.x, 0, 0}, {0, 0, motion.z}, {0, motion.y, 0}};
  for (int i = 0; i < 3; ++i) {
    const QV_Vec3 step = steps[i];
    if (step == QV_Vec3::Zero()) continue;
    const QV_Vec3 c = WorldShape().center + step;
    if (Blocked(c)) {
      flags_ |= i < 2 ? Sides : (step.y < 0 ? Below : Above);
      continue;
    }
    tr->SetPosition(tr->Position() + step);
  }
  return flags_;
}
