#pragma once
// Static curve and camera helpers: a Catmull-Rom point along a list of points, a float ratio
// split into an index and a remainder, and backing a camera off until tagged objects are in view.
#include <string_view>
#include <vector>

#include "engine/QV_Math.h"

class QV_Camera;

class QVMiscUtil_1 {
 public:
  // Fewer than 3 points: zero. The curve runs from point 1 (t 0) to point n - 2 (t 1), the end
  // points steering only; three points count as four with the last repeated (from point 1 to
  // point 2). t is not clamped (not a finite number counts as 0).
  static QV_Vec3 Interp_Catmull_Rom(const std::vector<QV_Vec3>& points, float t);
  // x = total x ratio; idx = x truncated toward zero, lerp = x - idx. A product that is not a
  // number or out of int range gives 0 and 0.
  static void Float_Idx_lerp(int total, float ratio, int& idx, float& lerp);
  // While some object tagged tag_obj is outside cam_main's viewport (x or y outside 0..1), the
  // camera moves by its forward x fCamBackStep, as long as the steps summed stay at or above
  // fMaxBackStep (backing off uses negative values). Without a camera the main one; nothing
  // without tagged objects. A step that is not negative never brings the sum down: it is
  // taken at most once.
  static void CameraFitInAllTagObj(QV_Camera* cam_main, std::string_view tag_obj, float fCamBackStep,
                                   float fMaxBackStep);
};
