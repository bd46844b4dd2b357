#pragma once
// Static geometry helpers.
#include "engine/QV_Math.h"

enum class _XYZ { NONE = 0, X = 1, Y = 2, Z = 3 };

class QV_Cood {
 public:
  // The angle in degrees between two directions: 0 when either is (nearly) zero. About Z it is
  // negative when tar lies clockwise of src in the x-y plane; about Y when src.z * tar.x -
  // src.x * tar.z < 0; about any other axis it is never negative.
  static float GetAngle(QV_Vec3 src_dir, QV_Vec3 tar_dir, _XYZ axis);

  // ---- Turning, random points, rectangles, splines and float helpers (QV_Cood.cpp)

  // ---- Collider-based points and radii (QV_Cood_Space.cpp)
};
