/*
 * Evaluates a spline point, splits a scaled ratio into index and remainder, and steps a camera
 * until tagged objects fit its view. The functions keep no state between calls, and only the
 * camera one touches the scene.
 */
#include "toolkit/QVMiscUtil_1.h"

#include <cmath>

#include "engine/QV_Camera.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Scene.h"
#include "engine/QV_Transform.h"

QV_Vec3 QVMiscUtil_1::Interp_Catmull_Rom(const std::vector<QV_Vec3>& points, float t) {
  if (points.size() < 3) return QV_Vec3::Zero();
  std::vector<QV_Vec3> pad;
  const std::vector<QV_Vec3>* pts = &points;
  if (points.size() == 3) {
    pad = {points[0], points[1], points[2], points[2]};
    pts = &pad;
  }
  if (!std::isfinite(t)) t = 0;
  const int n = static_cast<int>(pts->size());
  const float s = static_cast<float>(n - 3) * t;
  const float fl = std::floor(s);
  // Picks the segment and keeps it in range. Five points at t 0.75 give s 1.5, i 1 and uu 0.5; at
  // t 1, s is 2 but i stays 1, so uu 1 lands on point 3.
  int i = fl < static_cast<float>(n - 4) ? static_cast<int>(std::fmax(fl, 0.0f)) : n - 4;
  const float uu = s - static_cast<float>(i);
  const QV_Vec3 p0 = (*pts)[static_cast<size_t>(i)], p1 = (*pts)[static_cast<size_t>(i) + 1],
                p2 = (*pts)[static_cast<size_t>(i) + 2], p3 = (*pts)[static_cast<size_t>(i) + 3];
  return (p1 * 2 + (p2 - p0) * uu + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * (uu * uu) +
          (p1 * 3 - p0 - p2 * 3 + p3) * (uu * uu * uu)) *
         0.5f;
}

void QVMiscUtil_1::Float_Idx_lerp(int total, float ratio, int& idx, float& lerp) {
  const double x = static_cast<double>(total) * ratio;
  if (!std::isfinite(x) || x >= 2147483648.0 || x <= -2147483649.0) {
    idx = 0;
    lerp = 0;
    return;
  }
  idx = static_cast<int>(x);  // toward zero
  lerp = static_cast<float>(x - idx);
}

void QVMiscUtil_1::CameraFitInAllTagObj(QV_Camera* cam_main, std::string_view tag_obj, float fCamBackStep,
                                        float fMaxBackStep) {
  QV_Camera* cam = cam_main ? cam_main : QV_Camera::Main();
  if (!cam) return;
  const std::vector<QV_GameObject*> objs = cam->GetScene()->FindGameObjectsWithTag(tag_obj);
  if (objs.empty()) return;
  QV_Transform* ct = cam->GetTransform();
  float sum = 0;
  for (;;) {
    bool all_in = true;
    for (QV_GameObject* o : objs) {
      const QV_Vec3 v = cam->WorldToViewportPoint(o->GetTransform()->Position());
      // Written negated so that a NaN coordinate counts as outside.
      if (!(v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1)) {
        all_in = false;
        break;
      }
    }
    if (all_in) return;
    ct->SetPosition(ct->Position() + ct->Forward() * fCamBackStep);
    sum += fCamBackStep;
    // The sum is tested after the move: with step -1 and limit -3, up to four steps are taken,
    // ending at -4.
    if (!(sum >= fMaxBackStep) || !(fCamBackStep < 0)) return;
  }
}
