/*
 * Measures a chain of points and turns a distance or a fraction of the whole length into a
 * position on it. Init stores the segment lengths and running sums, and the queries search those
 * sums but read the point positions live.
 */
#include "view/QV_PathUnit.h"

#include <algorithm>

// A point whose transform is gone counts as the zero vector.
QV_Vec3 QV_PathUnit::PosOf(const _POINT& p) {
  const QV_Transform* t = p.tr.Get();
  return t ? t->Position() : QV_Vec3::Zero();
}

// Points spaced 4 and 6 apart get the running sums 0, 4 and 10; the last sum is the total length.
// Run it again after changing lt_POINT.
void QV_PathUnit::Init() {
  float sum = 0;
  for (size_t i = 0; i < lt_POINT.size(); ++i) {
    lt_POINT[i].calc_pre_total_dist = sum;
    if (i + 1 < lt_POINT.size()) {
      lt_POINT[i].calc_self_dist = QV_Vec3::Distance(PosOf(lt_POINT[i]), PosOf(lt_POINT[i + 1]));
      sum += lt_POINT[i].calc_self_dist;
    }
  }
}

float QV_PathUnit::Total_Dist() const { return lt_POINT.empty() ? 0.f : lt_POINT.back().calc_pre_total_dist; }

// Searches from the end for the last point whose sum lies below d. With sums 0, 4 and 10, d = 7
// picks the second point and f = 3 / 6, halfway along its segment. Exactly 10 still lies inside
// the last segment and returns 0.
int QV_PathUnit::Point_Dist(float d, QV_Vec3& pos) const {
  if (lt_POINT.empty()) return 1;
  for (size_t k = lt_POINT.size(); k-- > 0;) {
    const _POINT& p = lt_POINT[k];
    if (!(p.calc_pre_total_dist < d)) continue;
    if (k + 1 == lt_POINT.size()) break;
    // The clamp keeps rounding in the sums from carrying the position past the segment's end.
    const float f = p.calc_self_dist > 0 ? std::clamp((d - p.calc_pre_total_dist) / p.calc_self_dist, 0.f, 1.f) : 0.f;
    pos = PosOf(p) + (PosOf(lt_POINT[k + 1]) - PosOf(p)) * f;
    return 0;
  }
  pos = d > 0.5f ? PosOf(lt_POINT.back()) : PosOf(lt_POINT.front());
  return 1;
}

int QV_PathUnit::TransMove_Percent(QV_Transform* tr, float per) const {
  QV_Vec3 pos;
  const int r = Point_Percent(per, pos);
  if (tr) tr->SetPosition(pos);
  return r;
}

QV_Vec3 QV_PathUnit::FirstPos() const { return lt_POINT.empty() ? QV_Vec3::Zero() : PosOf(lt_POINT.front()); }
