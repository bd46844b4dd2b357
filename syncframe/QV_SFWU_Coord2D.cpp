/*
 * Computes lengths, interpolation and point-to-segment distance on integer-based coordinates.
 * Squared lengths come either as int64 sums of GetVal results or as a QV_SFWU_Float_ByInt, whose
 * root Length_FB takes. GetShortestDistance_SQ works on its three arguments alone and reads
 * neither x nor y of the object.
 */
#include "syncframe/QV_SFWU_Coord2D.h"

using Ops = QV_SFWU_IntOps;

namespace {

int64_t SumSQ(int64_t a, int64_t b) { return Ops::Add64(Ops::Mul64(a, a), Ops::Mul64(b, b)); }

}  // namespace

QV_SFWU_Coord2D::QV_SFWU_Coord2D(int32_t _x, int32_t _y) : x(_x), y(_y) {}

void QV_SFWU_Coord2D::Set(int32_t _x, int32_t _y) {
  x.SetVal(_x);
  y.SetVal(_y);
}

void QV_SFWU_Coord2D::Set(const QV_SFWU_FloatBase& _x, const QV_SFWU_FloatBase& _y) {
  x.SetVal_ByOther(_x);
  y.SetVal_ByOther(_y);
}

void QV_SFWU_Coord2D::Set(const QV_SFWU_Coord2D& other) { Set(other.x, other.y); }

int64_t QV_SFWU_Coord2D::LengthSQ(const QV_SFWU_FloatBase& _x, const QV_SFWU_FloatBase& _y) const {
  return SumSQ((x - _x).GetVal(), (y - _y).GetVal());
}

int64_t QV_SFWU_Coord2D::LengthSQ(const QV_SFWU_Coord2D& other) const { return LengthSQ(other.x, other.y); }

QV_SFWU_Float_ByInt QV_SFWU_Coord2D::LengthSQ_FB(const QV_SFWU_FloatBase& _x, const QV_SFWU_FloatBase& _y) const {
  QV_SFWU_Float_ByInt a = x - _x;
  QV_SFWU_Float_ByInt b = y - _y;
  // Pow changes its operand in place, hence the local differences.
  a.Pow(2);
  b.Pow(2);
  return a + b;
}

QV_SFWU_Float_ByInt QV_SFWU_Coord2D::Length_FB(const QV_SFWU_Coord2D& other) const {
  QV_SFWU_Float_ByInt l = LengthSQ_FB(other.x, other.y);
  l.Sqrt();
  return l;
}

void QV_SFWU_Coord2D::Lerp(const QV_SFWU_Coord2D& a, const QV_SFWU_Coord2D& b, const QV_SFWU_FloatBase& per) {
  x.Lerp(a.x, b.x, per);
  y.Lerp(a.y, b.y, per);
}

int64_t QV_SFWU_Coord2D::GetShortestDistance_SQ(const QV_SFWU_Coord2D& point, const QV_SFWU_Coord2D& listStartPoint,
                                                const QV_SFWU_Coord2D& lineEndPoint, QV_SFWU_FloatBase* r_fb_crs) {
  // Cleared first, so a segment of zero length reports 0 as its crossing value.
  if (r_fb_crs) r_fb_crs->SetVal(0);
  const int64_t px = point.x.GetVal(), py = point.y.GetVal();
  const int64_t sx = listStartPoint.x.GetVal(), sy = listStartPoint.y.GetVal();
  const int64_t ex = lineEndPoint.x.GetVal(), ey = lineEndPoint.y.GetVal();
  const int64_t rx = Ops::Sub64(px, sx), ry = Ops::Sub64(py, sy);
  const int64_t dx = Ops::Sub64(ex, sx), dy = Ops::Sub64(ey, sy);
  // Start and end coincide: the distance to that point is the answer, and the division below would
  // have a zero divisor.
  if (dx == 0 && dy == 0) return SumSQ(rx, ry);

  // SetVal keeps the low 32 bits of each sum, as every participant does.
  QV_SFWU_Float_ByInt t0;
  t0.SetVal(Ops::Add64(Ops::Mul64(rx, dx), Ops::Mul64(ry, dy)));
  QV_SFWU_Float_ByInt den;
  den.SetVal(SumSQ(dx, dy));
  t0.Div(den);
  // Stored before the cases below, so the caller gets the unclamped ratio along the segment, which
  // is negative for a point behind the start.
  if (r_fb_crs) r_fb_crs->SetVal_ByOther(t0);

  if (t0.GetSrcVal() < 0) return SumSQ(rx, ry);
  if (t0.GetVal() >= 2) return SumSQ(Ops::Sub64(px, ex), Ops::Sub64(py, ey));

  // The nearest point is the ratio times the segment vector, relative to the start like rx and ry.
  // For r (5, 3) and d (10, 0) the ratio is 50/100, the nearest point (5, 0) and the result 9.
  QV_SFWU_Float_ByInt cx(t0);
  cx.Multi(dx);
  QV_SFWU_Float_ByInt cy(t0);
  cy.Multi(dy);
  return SumSQ(Ops::Sub64(rx, cx.GetVal()), Ops::Sub64(ry, cy.GetVal()));
}

std::string QV_SFWU_Coord2D::ToString() const {
  return "x : " + x.ToString() + "      " + "y : " + y.ToString();
}
