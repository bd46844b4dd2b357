#pragma once
// The engine-side path of points along which enemy views walk.
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Math.h"
#include "engine/QV_Transform.h"

class QV_PathUnit : public QV_Component {
 public:
  struct _POINT {
    QV_Handle<QV_Transform> tr;     // read at every query
    float calc_self_dist = 0;       // to the next point
    float calc_pre_total_dist = 0;  // of the path before this point
  };
  std::vector<_POINT> lt_POINT;
  QV_CLONE(QV_PathUnit)

  void Awake() override { Init(); }
  // Measures the segments once; points moved later keep their measured lengths.
  void Init();
  float Total_Dist() const;
  // 0 when `d` fell inside a segment, 1 when an end point was taken.
  int Point_Dist(float d, QV_Vec3& pos) const;
  int Point_Percent(float per, QV_Vec3& pos) const { return Point_Dist(Total_Dist() * per, pos); }
  int TransMove_Percent(QV_Transform* tr, float per) const;
  QV_Vec3 FirstPos() const;

 private:
  static QV_Vec3 PosOf(const _POINT& p);
};
