/*
 * Computes world placement on demand by recursing up the parent chain; nothing is cached, so a
 * change to a parent shows in its descendants at the next read. World setters work the other way:
 * they convert the wanted world value into the parent's space and store the local one. Reparenting
 * is handed to the scene.
 */
#include "engine/QV_Transform.h"

#include <algorithm>

#include "engine/QV_GameObject.h"
#include "engine/QV_Scene.h"

namespace {

float SafeDiv(float a, float b) { return b == 0 ? 0 : a / b; }

}  // namespace

// Scales, then rotates, then moves, and passes the result to the parent. With local position (10,
// 0, 0), scale 2 and no rotation, (1, 0, 0) becomes (12, 0, 0).
QV_Vec3 QV_Transform::TransformPoint(QV_Vec3 p) const {
  QV_Vec3 q = local_pos_ + local_rot_ * QV_Vec3::Scale(local_scale_, p);
  return parent_ ? parent_->TransformPoint(q) : q;
}

// Undoes TransformPoint in reverse: the parents first, from the root down, then the move, the
// rotation and the scale. In the same example (12, 0, 0) goes to (2, 0, 0), then (1, 0, 0).
QV_Vec3 QV_Transform::InverseTransformPoint(QV_Vec3 p) const {
  QV_Vec3 q = parent_ ? parent_->InverseTransformPoint(p) : p;
  q = local_rot_.Inverse() * (q - local_pos_);
  return {SafeDiv(q.x, local_scale_.x), SafeDiv(q.y, local_scale_.y), SafeDiv(q.z, local_scale_.z)};
}

QV_Vec3 QV_Transform::Position() const { return parent_ ? parent_->TransformPoint(local_pos_) : local_pos_; }

void QV_Transform::SetPosition(QV_Vec3 p) { local_pos_ = parent_ ? parent_->InverseTransformPoint(p) : p; }

QV_Quat QV_Transform::Rotation() const { return parent_ ? parent_->Rotation() * local_rot_ : local_rot_; }

void QV_Transform::SetRotation(const QV_Quat& q) {
  // World is parent times local, so local is the parent's inverse times world. Normalizing keeps
  // rounding errors from building up over repeated turns.
  local_rot_ = parent_ ? (parent_->Rotation().Inverse() * q).Normalized() : q.Normalized();
}

QV_Vec3 QV_Transform::LossyScale() const {
  return parent_ ? QV_Vec3::Scale(parent_->LossyScale(), local_scale_) : local_scale_;
}

// The side of the multiplication picks the axes: the turn on the right of the local rotation is
// about the object's own axes, on the left of the world rotation about the world's.
void QV_Transform::Rotate(QV_Vec3 euler, bool world_space) {
  QV_Quat q = QV_Quat::Euler(euler);
  if (world_space)
    SetRotation(q * Rotation());
  else
    local_rot_ = (local_rot_ * q).Normalized();
}

void QV_Transform::Rotate(QV_Vec3 axis, float degrees, bool world_space) {
  QV_Quat q = QV_Quat::AngleAxis(degrees, axis);
  if (world_space)
    SetRotation(q * Rotation());
  else
    local_rot_ = (local_rot_ * q).Normalized();
}

void QV_Transform::RotateAround(QV_Vec3 point, QV_Vec3 axis, float degrees) {
  QV_Quat q = QV_Quat::AngleAxis(degrees, axis);
  // The offset from the point is turned and added back: an object at the origin turned 180 degrees
  // about y through (1, 0, 0) lands at (2, 0, 0).
  SetPosition(point + q * (Position() - point));
  SetRotation(q * Rotation());
}

void QV_Transform::LookAt(QV_Vec3 target, QV_Vec3 world_up) {
  QV_Vec3 dir = target - Position();
  // A zero result means there is no direction to face, so the rotation stays as it was.
  if (dir.Normalized() == QV_Vec3::Zero()) return;
  SetRotation(QV_Quat::LookRotation(dir, world_up));
}

QV_Transform* QV_Transform::Root() const {
  const QV_Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<QV_Transform*>(t);
}

int QV_Transform::GetSiblingIndex() const {
  if (parent_) {
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
  }
  QV_GameObject* o = GetGameObject();
  // A transform without a parent is listed by the scene, with templates and scene objects in
  // separate lists; -1 means it is in neither place looked at.
  const auto& list = o->IsTemplate() ? GetScene()->template_roots_ : GetScene()->roots_;
  auto it = std::find(list.begin(), list.end(), o);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void QV_Transform::SetSiblingIndex(int i) {
  if (!parent_) return;
  auto& list = parent_->children_;
  list.erase(std::find(list.begin(), list.end(), this));
  // Clamped after the removal, so i is the final index: in a, b, c, moving a to 1 gives b, a, c,
  // and moving it to 9 puts it last.
  const size_t at = i < 0 ? 0 : std::min(static_cast<size_t>(i), list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

// The walk starts at this transform, so it counts as a child of itself.
bool QV_Transform::IsChildOf(const QV_Transform* t) const {
  for (const QV_Transform* p = this; p; p = p->parent_)
    if (p == t) return true;
  return false;
}

QV_Transform* QV_Transform::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (QV_Transform* c : children_) {
    if (c->GetGameObject()->name != head) continue;
    if (slash == std::string_view::npos) return c;
    // Siblings may share a name: when the rest of the path is not under this one, the loop goes on
    // to the next match.
    if (QV_Transform* found = c->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

bool QV_Transform::SetParent(QV_Transform* parent, bool world_stays) {
  return GetScene()->SetParent(this, parent, world_stays);
}
