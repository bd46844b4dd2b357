#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent, the
// world values computed through the parent chain, and the ordered list of children.
// A world point is parent.TransformPoint(local position); a world rotation is the parents'
// rotations times the local one. Scale is not carried into rotation (no shear).
#include <string_view>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_Math.h"

class QV_Transform final : public QV_Component {
 public:
  QV_Transform() = default;
  // Copies the local placement only; children are copied by the scene.
  QV_Transform(const QV_Transform& o)
      : QV_Component(o), local_pos_(o.local_pos_), local_rot_(o.local_rot_), local_scale_(o.local_scale_) {}
  QV_CLONE(QV_Transform)

  QV_Vec3 LocalPosition() const { return local_pos_; }
  void SetLocalPosition(QV_Vec3 p) { local_pos_ = p; }
  QV_Quat LocalRotation() const { return local_rot_; }
  void SetLocalRotation(const QV_Quat& q) { local_rot_ = q.Normalized(); }
  QV_Vec3 LocalScale() const { return local_scale_; }
  void SetLocalScale(QV_Vec3 s) { local_scale_ = s; }
  QV_Vec3 LocalEulerAngles() const { return local_rot_.EulerAngles(); }
  void SetLocalEulerAngles(QV_Vec3 e) { local_rot_ = QV_Quat::Euler(e); }

  QV_Vec3 Position() const;
  void SetPosition(QV_Vec3 p);
  QV_Quat Rotation() const;
  void SetRotation(const QV_Quat& q);
  QV_Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(QV_Vec3 e) { SetRotation(QV_Quat::Euler(e)); }
  // The product of the local scales up the chain.
  QV_Vec3 LossyScale() const;

  QV_Vec3 Right() const { return Rotation() * QV_Vec3::Right(); }
  QV_Vec3 Up() const { return Rotation() * QV_Vec3::Up(); }
  QV_Vec3 Forward() const { return Rotation() * QV_Vec3::Forward(); }

  // Local point to world point, and back. A zero scale on an axis maps back to 0 on that axis.
  QV_Vec3 TransformPoint(QV_Vec3 p) const;
  QV_Vec3 InverseTransformPoint(QV_Vec3 p) const;
  QV_Vec3 TransformDirection(QV_Vec3 d) const { return Rotation() * d; }

  // Turns by Euler angles (z, then x, then y) about its own axes, or about the world axes.
  void Rotate(QV_Vec3 euler, bool world_space = false);
  void Rotate(QV_Vec3 axis, float degrees, bool world_space = false);
  // Turns about the world axis through a world point, moving and rotating the object.
  void RotateAround(QV_Vec3 point, QV_Vec3 axis, float degrees);
  // Turns its forward towards a world point, with its up towards `world_up`.
  void LookAt(QV_Vec3 target, QV_Vec3 world_up = QV_Vec3::Up());

  QV_Transform* Parent() const { return parent_; }
  QV_Transform* Root() const;
  size_t ChildCount() const { return children_.size(); }
  // The child at that index, or nullptr.
  QV_Transform* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  int GetSiblingIndex() const;
  // Moves this transform to place i among its parent's children (clamped to the list); nothing
  // for a transform at the top of the scene.
  void SetSiblingIndex(int i);
  bool IsChildOf(const QV_Transform* t) const;
  // A direct child by name, or a path of names ("a/b"); inactive children are found too.
  QV_Transform* Find(std::string_view path) const;

  // Moves under `parent` (nullptr: to the top of the scene), last among its children. With
  // `world_stays` the world position, rotation and (as near as it can) scale are kept;
  // otherwise the local values are. A parent of the object's own subtree, a parent being
  // destroyed, or a move between a template and the scene is refused with an error log.
  bool SetParent(QV_Transform* parent, bool world_stays = true);

 private:
  friend class QV_Scene;
  QV_Vec3 local_pos_;
  QV_Quat local_rot_;
  QV_Vec3 local_scale_ = QV_Vec3::One();
  QV_Transform* parent_ = nullptr;
  std::vector<QV_Transform*> children_;
};
