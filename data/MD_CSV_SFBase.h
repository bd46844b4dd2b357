#pragma once
// The holder of the six tick-world table pages. The game global makes one and loads it once per
// process, before any battle; all battles and both players share it read-only.
#include <cstdint>

#include "data/SF_CSV_Pages.h"
#include "syncframe/QV_SFWU_FloatBase.h"

class _SF_BEADS_HAVE_INF;

class MD_CSV_SFBase {
 public:
  ::SF_CSV_CONFIG_PAGE SF_CSV_CONFIG_PAGE;
  ::SF_CSV_BEADS_OBJ_PAGE SF_CSV_BEADS_OBJ_PAGE;
  ::SF_CSV_EMBLEM_PAGE SF_CSV_EMBLEM_PAGE;
  ::SF_CSV_OBJ_RANDOM_VALUE_PAGE SF_CSV_OBJ_RANDOM_VALUE_PAGE;
  ::SF_CSV_ENEMY_OBJ_PAGE SF_CSV_ENEMY_OBJ_PAGE;
  ::SF_CSV_RES_PROPTYPE_PAGE SF_CSV_RES_PROPTYPE_PAGE;
  // The boss enemy row: the first row, in the enemy map's entry order, whose template is the
  // boss template; none without one.
  SF_CSV_ENEMY_OBJ* csv_Boss_unit = nullptr;

  MD_CSV_SFBase();
  virtual ~MD_CSV_SFBase() = default;
  MD_CSV_SFBase(const MD_CSV_SFBase&) = delete;
  MD_CSV_SFBase& operator=(const MD_CSV_SFBase&) = delete;

  // Reads the six pages through the tick engine's file loader, then finds the boss row.
  virtual void OnLoad();

  // src / fix as a new number; 0 when fix's source value is 0 or less.
  static QV_SFWU_Float_ByInt Calc_OnePerRatio(const QV_SFWU_FloatBase& src, const QV_SFWU_FloatBase& fix);
  static int32_t Find_CurOrb_NextLevelExp(int32_t level, const _SF_BEADS_HAVE_INF* inf) {
    (void)level;
    (void)inf;
    return 0;
  }
};
