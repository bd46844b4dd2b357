#pragma once
// A point of the battle board with fixed-point coordinates, and the distance tests the battle
// uses (range checks, path lengths, distance to a path segment).
#include <cstdint>
#include <string>

#include "syncframe/QV_SFWU_FloatBase.h"

class QV_SFWU_Coord2D {
 public:
  QV_SFWU_Float_ByInt x;
  QV_SFWU_Float_ByInt y;

  // Always made from two whole numbers; there is no default point.
  QV_SFWU_Coord2D(int32_t _x, int32_t _y);

  void Set(int32_t _x, int32_t _y);
  void Set(const QV_SFWU_FloatBase& _x, const QV_SFWU_FloatBase& _y);
  void Set(const QV_SFWU_Coord2D& other);

  // Squared distance in whole units: each difference is truncated to its whole part first.
  int64_t LengthSQ(const QV_SFWU_FloatBase& _x, const QV_SFWU_FloatBase& _y) const;
  int64_t LengthSQ(const QV_SFWU_Coord2D& other) const;
  // Squared distance as a number; its 32-bit store wraps beyond about 1465 units.
  QV_SFWU_Float_ByInt LengthSQ_FB(const QV_SFWU_FloatBase& _x, const QV_SFWU_FloatBase& _y) const;
  // Distance by the ten-step root, which overshoots for long distances.
  QV_SFWU_Float_ByInt Length_FB(const QV_SFWU_Coord2D& other) const;
  // This point becomes a + (b - a) * per, per coordinate.
  void Lerp(const QV_SFWU_Coord2D& a, const QV_SFWU_Coord2D& b, const QV_SFWU_FloatBase& per);

  // Squared distance in whole units from point to the segment listStartPoint-lineEndPoint; the
  // projection ratio goes to r_fb_crs when given. The end point counts only from ratio 2 on:
  // between 1 and 2 the distance is to the extended line.
  static int64_t GetShortestDistance_SQ(const QV_SFWU_Coord2D& point, const QV_SFWU_Coord2D& listStartPoint,
                                        const QV_SFWU_Coord2D& lineEndPoint, QV_SFWU_FloatBase* r_fb_crs);

  std::string ToString() const;
};
