#pragma once
// Deterministic motion of points: a fixed-point path placed by fraction of its length, the
// tick mover that lets views interpolate between two tick positions, and a timed mover.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "syncframe/QV_SDF_CallFuncStr.h"
#include "syncframe/QV_SFWU_Coord2D.h"
#include "syncframe/QV_SFWU_FloatBase.h"

// A polyline with the distances along it precomputed; built once per process, then read-only.
class SF_QV_PathUnit {
 public:
  struct _POINT {
    QV_SFWU_Coord2D coord2D{0, 0};
    QV_SFWU_Float_ByInt calc_self_dist;       // to the next point; 0 for the last
    QV_SFWU_Float_ByInt calc_pre_total_dist;  // from the first point to this one
  };

  std::vector<_POINT> lt_POINT;

  virtual ~SF_QV_PathUnit() = default;

  // Replaces the points by texts "x,y" (the JSON array's elements), whole numbers; a part that
  // is empty, bad or missing reads as 0. Init must follow.
  void Read(const std::vector<std::string>& j);
  void AddPoint(int32_t x, int32_t y);
  // Segment lengths by the fixed-point ten-step root, and the running totals.
  void Init();

  // The path length (a copy: the path is shared by every enemy of a ground); 0 when empty.
  QV_SFWU_Float_ByInt Total_Dist() const;
  // The first point; an empty path leaves coord2D unchanged.
  void FirstPos(QV_SFWU_Coord2D& coord2D) const;
  int32_t TransMove_Percent(QV_SFWU_Coord2D& coord2D, const QV_SFWU_FloatBase& per) const;
  int32_t Point_Percent(const QV_SFWU_FloatBase& per, QV_SFWU_Coord2D& coord2D) const;
  // Places coord2D at path distance d: 1 when d lies beyond the last point (coord2D becomes the
  // last point), else 0. A distance of exactly the total interpolates onto the last point (0).
  int32_t Point_Dist(const QV_SFWU_FloatBase& d, QV_SFWU_Coord2D& coord2D) const;
};

// The previous and current tick position of a moving unit; follows the unit's snapshots.
class SF_TickMove2D {
 public:
  QV_SFWU_Coord2D src{0, 0};
  QV_SFWU_Coord2D tar{0, 0};
  QV_SFWU_Float_ByInt lerp_time;  // fraction of the tick elapsed, for the view
  int32_t cur_time = 0;           // ms since tar was set

  SF_TickMove2D() = default;
  SF_TickMove2D(const SF_TickMove2D&) = delete;
  SF_TickMove2D& operator=(const SF_TickMove2D&) = delete;

  void Set_Start(const QV_SFWU_Coord2D& start);
  void Next_Pos(const QV_SFWU_Coord2D& next);
  // Advances the frame time; cur (when given) goes to src + (tar - src) * lerp_time. The
  // fraction is not capped, so late frames extrapolate past tar.
  void FrameMovePos(QV_SFWU_Coord2D* cur, int32_t ms);

  void Save_Snap();
  // Nothing (and an error log) before the first Save_Snap.
  void RollBack_Snap();
  void Copy_Snap(const SF_TickMove2D& o);

 private:
  std::unique_ptr<SF_TickMove2D> snap;
};

// Timed move toward an end call; subclasses apply the fraction in OnUpdate.
class SF_CoordMoveBase {
 public:
  QV_SDF_CallFuncStr call_func;     // called when the move ends
  int32_t timer = 0;                // duration, ms
  int32_t time_cur = 0;             // elapsed, ms
  QV_SFWU_Float_ByInt time_per_cur;  // fraction done
  bool play = false;

  virtual ~SF_CoordMoveBase() = default;
  virtual void OnUpdate() {}

  void Start_Func(QV_Callable* obj, const std::string& func, int32_t time_after);
  // On the finishing update the fraction is 1 and OnUpdate runs before the end call, so the
  // end call sees the final position and may start a new move.
  void Update(int32_t ms);
  void Stop() { play = false; }
};

class SF_CoordMove2D : public SF_CoordMoveBase {
 public:
  QV_SFWU_Coord2D src{0, 0};
  QV_SFWU_Coord2D tar{0, 0};
  QV_SFWU_Coord2D* cur = nullptr;  // the caller's point that moves; may be none

  void Set_Coord(const QV_SFWU_Coord2D& start, const QV_SFWU_Coord2D& target, QV_SFWU_Coord2D* _cur);
  void OnUpdate() override;
};
