/*
 * Builds one process-wide table of element match-ups and answers queries from it. Load must run
 * first: it zeroes the grid, sets the three shared element values and writes the non-zero cells
 * through Set_Cell. Until then writes are dropped and queries answer 0, so a forgotten Load looks
 * like neutral match-ups.
 */
#include "data/Orb_ElementAdvantage.h"

#include <initializer_list>

std::unique_ptr<Orb_ElementAdvantage::Grid> Orb_ElementAdvantage::cell_ElementAdvantage;
QV_SFWU_Float_ByInt Orb_ElementAdvantage::val_same_element_orb;
QV_SFWU_Float_ByInt Orb_ElementAdvantage::val_another_element_orb_arg_1;
QV_SFWU_Float_ByInt Orb_ElementAdvantage::val_another_element_orb_arg_2;

namespace {

// Enum values 0 to 13 are the grid indexes themselves, so renumbering an element moves its row and
// column.
bool InGrid(_SF_ORB_PROP_TYPE e) {
  const auto i = static_cast<int32_t>(e);
  return i >= 0 && i < 14;
}

}  // namespace

void Orb_ElementAdvantage::Load() {
  if (cell_ElementAdvantage) return;
  cell_ElementAdvantage = std::make_unique<Grid>();
  for (auto& row : *cell_ElementAdvantage) row.fill(0);
  val_same_element_orb.SetVal_DivVal(5, 100);
  val_another_element_orb_arg_1.SetVal_DivVal(5, 100);
  val_another_element_orb_arg_2.SetVal_DivVal(5, 100);

  using E = _SF_ORB_PROP_TYPE;
  struct Row {
    E src;
    std::initializer_list<E> plus;
    std::initializer_list<E> minus;
  };
  const Row rows[] = {
      {E::Fire, {E::Water, E::Wind, E::Ground, E::Evil}, {E::Tree, E::Ethereal, E::Metal}},
      {E::Water, {E::Tree, E::Wind}, {E::Fire, E::Ethereal, E::Ice}},
      {E::Tree, {E::Fire, E::Poison, E::Metal, E::Ice}, {E::Water, E::Ethereal}},
      {E::Wind, {E::Water, E::Electric}, {E::Ground, E::Metal}},
      {E::Ground, {E::Water, E::Wind}, {E::Fire, E::Electric, E::Poison}},
      {E::Electric, {E::Ground}, {E::Wind}},
      {E::Magic, {E::Tree, E::Poison, E::Evil}, {E::Wind, E::Electric}},
      {E::Poison, {E::Magic, E::Ethereal}, {E::Tree, E::Evil}},
      {E::Evil, {E::Magic, E::Ethereal}, {E::Electric, E::Normal}},
      {E::Ethereal, {E::Electric, E::Ice}, {E::Fire, E::Water, E::Magic, E::Evil, E::Normal}},
      {E::Metal, {E::Fire, E::Electric, E::Evil}, {E::Ground, E::Magic, E::Poison, E::Ice}},
      {E::Ice, {E::Fire, E::Metal}, {E::Water, E::Wind}},
      {E::Normal, {E::Ethereal}, {E::Evil}},
  };
  // Pairs not listed keep the 0 from the fill. The two directions are independent: Magic against
  // Wind is -1, while Wind against Magic is 0.
  for (const Row& r : rows) {
    for (E t : r.plus) Set_Cell(r.src, t, 1);
    for (E t : r.minus) Set_Cell(r.src, t, -1);
  }
}

// A cell changed after Load stays changed, because Load does not rebuild an existing grid.
void Orb_ElementAdvantage::Set_Cell(_SF_ORB_PROP_TYPE src, _SF_ORB_PROP_TYPE tar, int32_t adv) {
  if (!cell_ElementAdvantage || !InGrid(src) || !InGrid(tar)) return;
  (*cell_ElementAdvantage)[static_cast<size_t>(src)][static_cast<size_t>(tar)] = adv;
}

int32_t Orb_ElementAdvantage::FindAdv(_SF_ORB_PROP_TYPE src, _SF_ORB_PROP_TYPE tar) {
  if (!cell_ElementAdvantage || !InGrid(src) || !InGrid(tar)) return 0;
  return (*cell_ElementAdvantage)[static_cast<size_t>(src)][static_cast<size_t>(tar)];
}
