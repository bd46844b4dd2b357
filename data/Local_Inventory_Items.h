#pragma once
// The owned items of the older local inventory: an orb and an emblem, each with its own copy of
// its table row from MD_CSV's game pages. They sit below the battle, which copies a battle orb's
// stored values into one (Copy_BEADS_HAVE_INF), and below MD_CSV, which reads their grade and
// level. An orb's row copy draws from the engine's unseeded random. Main thread only.
#include <cstdint>
#include <optional>

#include "data/CSV_Game_Pages.h"

// An owned orb with its own copy of its table row.
class _BEADS_HAVE_INF {
 public:
  int32_t InstID = 0;       // key in the inventory
  int32_t CSV_BEAD_ID = 0;  // its row of the orb page
  int32_t ItemType = 0;
  int32_t Upgrade_level = 1;
  int32_t exp = 0;
  int32_t obj_random_val = 100;  // the individual value
  _ORB_PROP_TYPE random_orb_prop_type = _ORB_PROP_TYPE::RANDOM;  // drawn when the row has none
  int32_t InGameFusionLevel = 1;
  // The row copy with the individual value applied; none until made, or when the row is missing.
  std::optional<CSV_BEADS_OBJ> csv_inst;

  void TempObjRandomVal();
  // Copies csv (without it the orb page's row CSV_BEAD_ID) into csv_inst and applies
  // Upgrade_level + obj_random_val. A negative obj_val takes a fresh roll from 0 to 100 (drawn in
  // every case, first); a row of element RANDOM gets one from WIND to FIRE. False, with an error
  // line and no row copy, when there is no row.
  bool Inst_CSV_BEADS_OBJ(const CSV_BEADS_OBJ* csv, int32_t obj_val);
  // Adds experience and takes as many levels as it covers (at most 101); the levels gained.
  int32_t Add_LevelExp(int32_t add_exp);
  // Takes s's six stored values and rebuilds the row copy from s's with a fresh roll.
  void Copy(const _BEADS_HAVE_INF& s);
};

// An owned emblem with its own copy of its table row.
class _EMBLEM_HAVE_INF {
 public:
  int32_t InstID = 0;
  int32_t CSV_EMBLEM_ID = 0;
  int32_t level = 1;
  int32_t exp = 0;
  int32_t Group_ID = 0;
  std::optional<CSV_EMBLEM_OBJ> csv_inst;

  // The emblem page's row CSV_EMBLEM_ID; false and no row copy when it is missing.
  bool Inst_Emblem();
  // The emblem of Group_ID at level (a negative level keeps the own one, another is stored);
  // false, with an error line and no row copy, when the group has no such level.
  bool Inst_Emblem_Group_ID(int32_t level);
  int32_t Get_ORBPROPVal() const { return 0; }
};
