// Headless demonstration of the tick engine's core: a seeded random source, fixed-point
// arithmetic and a live set that saves, changes and rolls back its objects.
#include <cstdio>

#include "engine/QV_Log.h"
#include "syncframe/syncframe.h"

int main() {
  QV_SFWU_RandomBase rnd;
  rnd.SetSeed(0);
  rnd.Generate();
  int32_t r1 = rnd.Range(0, 10000);
  int32_t r2 = rnd.Range(0, 10000);
  int32_t r3 = rnd.Range(0, 10000);
  std::printf("seed 0: Range(0, 10000) -> %d %d %d\n", r1, r2, r3);

  QV_SFWU_Float_ByInt two(2);
  QV_SFWU_Float_ByInt root = two;
  root.Sqrt();
  QV_SFWU_Float_ByInt third(1);
  third.Div(QV_SFWU_Float_ByInt(3));
  std::printf("sqrt(2) = %s, 1/3 = %s\n", root.ToString().c_str(), third.ToString().c_str());

  QV_SFWU_Coord2D a(0, 0), b(3, 4);
  std::printf("distance (0,0)-(3,4) = %s\n", a.Length_FB(b).ToString().c_str());
  return 0;
}
