#pragma once
// Static geometry helpers.
#include <optional>

#include "engine/QV_Math.h"

class QV_BoxCollider;
class QV_SphereCollider;
class QV_Transform;

enum class _XYZ { NONE = 0, X = 1, Y = 2, Z = 3 };

class QV_Cood {
 public:
  // The angle in degrees between two directions: 0 when either is (nearly) zero. About Z it is
  // negative when tar lies clockwise of src in the x-y plane; about Y when src.z * tar.x -
  // src.x * tar.z < 0; about any other axis it is never negative.
  static float GetAngle(QV_Vec3 src_dir, QV_Vec3 tar_dir, _XYZ axis);

  // ---- Turning, random points, rectangles, splines and float helpers (QV_Cood.cpp)

  // Turns `tr` toward `tar_dir` about the world Z axis (`axis` Z) or the world Y axis (`axis` Y),
  // by at most `ang` x `time` degrees unless `all_ang`. The direction turned is up (axis Z) or
  // forward (otherwise), taken through `tr`'s world rotation with `dir_src_trans`. Nothing below
  // 0.01 degrees, for other axes or for no `tr`.
  static void RotationTrans_Ang(QV_Transform* tr, QV_Vec3 tar_dir, float ang, float time, _XYZ axis,
                                bool all_ang, bool dir_src_trans);
  // A random point of the box from -v to +v.
  static QV_Vec3 Random_BoxBound(QV_Vec3 v);
  // `tr`'s world position plus a random offset within half its local scale on each axis (zero for
  // no `tr`).
  static QV_Vec3 Random_ScaleBound(QV_Transform* tr);
  // A random point at a distance in [min, radius] from the origin.
  static QV_Vec3 Random_SphereBound(float radius, float min);
  // A random unit direction within `ang_rand` degrees of up (or of forward with `front`), turned
  // finally by `rot` when given.
  static QV_Vec3 Random_UpVector(float ang_rand, std::optional<QV_Quat> rot = std::nullopt, bool front = false);
  // Stretches `tr_obj` between two points: placed at `pos_start`, local scale z = the distance,
  // looking at `pos_target`.
  static void Z_Sclae_TartgetPos(QV_Transform* tr_obj, QV_Vec3 pos_start, QV_Vec3 pos_target);

  static QV_Vec2 Rect_Clamp(QV_Rect rc, QV_Vec2 v);
  // Edges included.
  static bool Rect_Contain(QV_Rect rc, QV_Vec2 v);
  static void RectCenterSet(QV_Rect& rc, float cen_x, float cen_y, float w, float h);
  // How far `rc_s` reaches beyond `rc_l` on each side (positive: beyond).
  static void Rect_Over_WidgetCood(QV_Rect rc_l, QV_Rect rc_s, float& over_left, float& over_top, float& over_right,
                                   float& over_bottom);

  // The Catmull-Rom point between p1 (t 0) and p2 (t 1).
  static QV_Vec3 Spline_4Vec(QV_Vec3 p0, QV_Vec3 p1, QV_Vec3 p2, QV_Vec3 p3, float t);
  // Not clamped.
  static float Lerp_Float(float s, float e, float lerp);
  // +1 or -1, equally likely.
  static float Random_PlusMinus();
  static bool EqFloat(float a, float b, float len);

  // ---- Collider-based points and radii (QV_Cood_Space.cpp)

  // A random offset within half the box's size on each axis (its centre offset is not used):
  // the offset itself with `only_bound`, else turned and moved by the collider transform's local
  // placement (`local_pos`) or world placement. Zero for no collider.
  static QV_Vec3 Random_BoxBound(QV_BoxCollider* bc, bool local_pos, bool only_bound);
  // The collider transform's world position plus Random_SphereBound(radius x local scale x, min).
  // Zero for no collider.
  static QV_Vec3 Random_SphereBound(QV_SphereCollider* sp, float min);
  // Radius x the world (lossy) scale's x; 0 for no collider.
  static float SphereColl_Radius(QV_SphereCollider* sp);
  // Radius x the local scale's x; 0 for no collider.
  static float SphereBound_Radius(QV_SphereCollider* sp);
  // Clamps each coordinate to [-size, +size] of the box's size on that axis, in the collider
  // transform's local space (`pos_w` taken there and the result brought back), or as given with
  // `noTransWorld`. `pos_w` unchanged for no collider.
  static QV_Vec3 FitIn_BoxBound(QV_BoxCollider* bc, QV_Vec3 pos_w, bool noTransWorld);
};
