#include <gtest/gtest.h>

#include <cstdint>

#include "syncframe/QV_SFWU_Coord2D.h"

namespace {

using Num = QV_SFWU_Float_ByInt;

Num Src(int64_t v) {
  Num n;
  n.SetSrcVal(v);
  return n;
}

TEST(Coord2D, SetAndCopyKeepOwnNumbers) {
  QV_SFWU_Coord2D a(3, -4);
  EXPECT_EQ(a.x.GetSrcVal(), 3000);
  EXPECT_EQ(a.y.GetSrcVal(), -4000);

  QV_SFWU_Coord2D b(0, 0);
  b.Set(a);
  a.Set(9, 9);
  EXPECT_EQ(b.x.GetSrcVal(), 3000);  // values copied, not shared
  b.Set(Src(1500), Src(-250));
  EXPECT_EQ(b.x.GetSrcVal(), 1500);
  EXPECT_EQ(b.y.GetSrcVal(), -250);
  EXPECT_EQ(b.ToString(), "x : [1500 / 1000]      y : [-250 / 1000]");
}

TEST(Coord2D, LengthSQDropsFractionsBeforeSquaring) {
  const QV_SFWU_Coord2D origin(0, 0);
  QV_SFWU_Coord2D p(0, 0);
  p.Set(Src(900), Src(0));
  EXPECT_EQ(p.LengthSQ(origin), 0);
  p.Set(Src(1900), Src(0));
  EXPECT_EQ(p.LengthSQ(origin), 1);
  p.Set(Src(-1900), Src(2999));
  EXPECT_EQ(p.LengthSQ(origin), 1 + 4);
  EXPECT_EQ(QV_SFWU_Coord2D(3, 4).LengthSQ(Num(0), Num(0)), 25);
}

TEST(Coord2D, LengthByTenStepRoot) {
  const QV_SFWU_Coord2D origin(0, 0);
  EXPECT_EQ(origin.Length_FB(QV_SFWU_Coord2D(3, 4)).GetSrcVal(), 5000);
  EXPECT_EQ(origin.LengthSQ_FB(Num(3), Num(4)).GetSrcVal(), 25000);
  // 1,000,000 is past the root's convergence: 1296.191, not 1000.
  EXPECT_EQ(origin.Length_FB(QV_SFWU_Coord2D(1000, 0)).GetSrcVal(), 1296191);
  // Each square is one truncating product: 0.005^2 is 0.
  QV_SFWU_Coord2D p(0, 0);
  p.Set(Src(5), Src(5));
  EXPECT_EQ(p.LengthSQ_FB(Num(0), Num(0)).GetSrcVal(), 0);
}

TEST(Coord2D, LerpPerCoordinate) {
  QV_SFWU_Coord2D p(0, 0);
  p.Lerp(QV_SFWU_Coord2D(0, 10), QV_SFWU_Coord2D(10, -10), Src(250));
  EXPECT_EQ(p.x.GetSrcVal(), 2500);
  EXPECT_EQ(p.y.GetSrcVal(), 5000);
}

TEST(Coord2D, ShortestDistanceToSegment) {
  struct Case {
    int32_t px, py;
    int64_t dist_sq;
    int64_t ratio_src;
  } cases[] = {
      {5, 5, 25, 500},
      {15, 3, 9, 1500},    // between 1 and 2: measured to the extended line, not to E
      {19, 3, 9, 1900},
      {20, 3, 109, 2000},  // from 2 on: measured to E
      {25, 0, 225, 2500},
      {-3, 4, 25, -300},   // before S: measured to S
      {0, 7, 49, 0},
  };
  const QV_SFWU_Coord2D s(0, 0), e(10, 0);
  for (const Case& c : cases) {
    Num t = Src(12345);
    EXPECT_EQ(QV_SFWU_Coord2D::GetShortestDistance_SQ(QV_SFWU_Coord2D(c.px, c.py), s, e, &t), c.dist_sq)
        << c.px << "," << c.py;
    EXPECT_EQ(t.GetSrcVal(), c.ratio_src) << c.px << "," << c.py;
  }
  EXPECT_EQ(QV_SFWU_Coord2D::GetShortestDistance_SQ(QV_SFWU_Coord2D(15, 3), s, e, nullptr), 9);

  // A slanted segment: the foot of (0, 10) on (0, 0)-(10, 10) is (5, 5).
  Num t;
  EXPECT_EQ(QV_SFWU_Coord2D::GetShortestDistance_SQ(QV_SFWU_Coord2D(0, 10), s, QV_SFWU_Coord2D(10, 10), &t), 50);
  EXPECT_EQ(t.GetSrcVal(), 500);
}

TEST(Coord2D, ShortestDistanceToDegenerateSegment) {
  const QV_SFWU_Coord2D s(2, 2);
  Num t = Src(777);
  EXPECT_EQ(QV_SFWU_Coord2D::GetShortestDistance_SQ(QV_SFWU_Coord2D(5, 6), s, s, &t), 25);
  EXPECT_EQ(t.GetSrcVal(), 0);
}

}  // namespace
