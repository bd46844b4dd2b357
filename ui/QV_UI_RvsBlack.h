#pragma once
// A dark cover over the screen with a window cut around a target UI element (guided steps): the
// cover mesh moves onto the target, scales to its size, and fades in through its material's
// "_Value" on a curve timer.
#include "engine/QV_Component.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Render.h"
#include "engine/QV_Transform.h"
#include "toolkit/QV_CurveTime.h"

class QV_UI_RvsBlack : public QV_Component {
 public:
  QV_CALL_TABLE()
  int default_size = 100;                // UI units the hole of the unscaled mesh fits
  float offset_scale = 0.3f;             // margin on each scale axis
  QV_Handle<QV_GameObject> go_rvsBlack;  // the cover mesh
  // Blocking colliders around the window, placed in the scene; nothing moves them.
  QV_Handle<QV_Transform> tr_coll_Cover_L, tr_coll_Cover_T, tr_coll_Cover_R, tr_coll_Cover_B;
  QV_Handle<QV_Renderer> mesh_mat;    // the cover's renderer
  QV_Handle<QV_Curve_Mono> qv_curve;  // the fade
  QV_CLONE(QV_UI_RvsBlack)

  // Shows the cover around go_tar: a size of 0 or less on either side takes the largest widget
  // width and height of the target and its active descendants at its world position; otherwise
  // _w x _h at the target's place seen by the UI camera.
  void Start_RvsBlack(QV_GameObject* go_tar, int _w, int _h);
  void End_RvsBlack();

  void Update() override;
};
