#pragma once
// The built-in element advantage grid, [attacker element][target element]: 1, -1 or 0.
#include <array>
#include <cstdint>
#include <memory>

#include "data/SF_CSV_Enums.h"
#include "syncframe/QV_SFWU_FloatBase.h"

class Orb_ElementAdvantage {
 public:
  using Grid = std::array<std::array<int32_t, 14>, 14>;

  static std::unique_ptr<Grid> cell_ElementAdvantage;
  static QV_SFWU_Float_ByInt val_same_element_orb;
  static QV_SFWU_Float_ByInt val_another_element_orb_arg_1;
  static QV_SFWU_Float_ByInt val_another_element_orb_arg_2;

  // Builds the grid once per process; later calls do nothing.
  static void Load();
  static void Set_Cell(_SF_ORB_PROP_TYPE src, _SF_ORB_PROP_TYPE tar, int32_t adv);
  // The cell; 0 before Load or for an element outside the grid.
  static int32_t FindAdv(_SF_ORB_PROP_TYPE src, _SF_ORB_PROP_TYPE tar);
};
