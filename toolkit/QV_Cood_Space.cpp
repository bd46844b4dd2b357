/*
 * Applies the plain random and clamping helpers to colliders, taking size or radius from the
 * collider and placement from its transform. The Random_SphereBound overload here sizes its range
 * with SphereBound_Radius, so it follows local scale and not the lossy scale SphereColl_Radius
 * uses.
 */
#include <algorithm>
#include <cmath>

#include "engine/QV_Physics.h"
#include "engine/QV_Transform.h"
#include "toolkit/QV_Cood.h"

QV_Vec3 QV_Cood::Random_BoxBound(QV_BoxCollider* bc, bool local_pos, bool only_bound) {
  if (!bc) return {};
  const QV_Vec3 offset = Random_BoxBound(bc->size * 0.5f);
  const QV_Transform* tr = bc->GetTransform();
  if (only_bound || !tr) return offset;
  // Only rotation and position are applied, so the transform's scale does not widen the box.
  if (local_pos) return tr->LocalRotation() * offset + tr->LocalPosition();
  return tr->Rotation() * offset + tr->Position();
}

QV_Vec3 QV_Cood::Random_SphereBound(QV_SphereCollider* sp, float min) {
  if (!sp || !sp->GetTransform()) return {};
  const QV_Transform* tr = sp->GetTransform();
  // Radius 2 with local scale x 3 allows distances up to 6.
  return tr->Position() + Random_SphereBound(SphereBound_Radius(sp), min);
}

float QV_Cood::SphereColl_Radius(QV_SphereCollider* sp) {
  if (!sp || !sp->GetTransform()) return 0;
  return sp->radius * sp->GetTransform()->LossyScale().x;
}

float QV_Cood::SphereBound_Radius(QV_SphereCollider* sp) {
  if (!sp || !sp->GetTransform()) return 0;
  return sp->radius * sp->GetTransform()->LocalScale().x;
}

QV_Vec3 QV_Cood::FitIn_BoxBound(QV_BoxCollider* bc, QV_Vec3 pos_w, bool noTransWorld) {
  if (!bc) return pos_w;
  const QV_Transform* tr = bc->GetTransform();
  const bool world = !noTransWorld && tr;
  QV_Vec3 p = world ? tr->InverseTransformPoint(pos_w) : pos_w;
  // The full size on each side, as the callers expect (not half of it).
  const QV_Vec3 s = {std::abs(bc->size.x), std::abs(bc->size.y), std::abs(bc->size.z)};
  // The absolute sizes keep low from exceeding high, which std::clamp requires. A size of 4 admits
  // -4 to 4.
  p = {std::clamp(p.x, -s.x, s.x), std::clamp(p.y, -s.y, s.y), std::clamp(p.z, -s.z, s.z)};
  return world ? tr->TransformPoint(p) : p;
}
