#pragma once
// A scene-side holder of one object template for the table tools; it carries no behaviour.
#include "engine/QV_Component.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"

class QV_Edit_Misc : public QV_Component {
 public:
  QV_Handle<QV_GameObject> prf_OBJ;
  QV_CLONE(QV_Edit_Misc)
};
