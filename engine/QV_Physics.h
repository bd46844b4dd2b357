#pragma once
// Colliders: the touch areas of widgets and the shapes that rays and overlaps are tested against.
#include "engine/QV_Component.h"
#include "engine/QV_Math.h"

// The touch area of a widget. A widget whose object has a collider can be touched only while
// that collider is enabled.
class QV_Collider : public QV_Component {
 public:
  QV_Vec3 size = QV_Vec3::One();
  QV_CLONE(QV_Collider)
};
