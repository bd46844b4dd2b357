/*
 * Gives each owned orb or emblem its own copy of its table row in csv_inst, so that a rolled
 * element or a level-dependent value can be written without touching the shared table. Orbs
 * recompute their values from upgrade level plus random value on creation and after gaining
 * experience. A failed lookup empties csv_inst, so it has to be tested before use.
 */
#include "data/Local_Inventory_Items.h"

#include <string>
#include <utility>

#include "data/MD_CSV.h"
#include "engine/QV_Log.h"
#include "engine/QV_Random.h"

namespace {

// 32-bit sum that wraps as the original's arithmetic does.
int32_t WrapAdd(int32_t a, int32_t b) {
  // Added as unsigned because signed overflow is undefined.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

void _BEADS_HAVE_INF::TempObjRandomVal() { obj_random_val = QV_Random::Range(0, 101); }

bool _BEADS_HAVE_INF::Inst_CSV_BEADS_OBJ(const CSV_BEADS_OBJ* csv, int32_t obj_val) {
  // Drawn even when obj_val is given, so later draws do not depend on it. Only a negative obj_val
  // uses the roll; 0 counts as given.
  const int32_t roll = QV_Random::Range(0, 101);
  obj_random_val = obj_val < 0 ? roll : obj_val;
  if (!csv) csv = MD_CSV::CSV_BEADS_OBJ_PAGE.Find_Int_As<CSV_BEADS_OBJ>(CSV_BEAD_ID);
  if (!csv) {
    QV_Log::Error("_BEADS_HAVE_INF.Inst_CSV_BEADS_OBJ : no orb row : " + std::to_string(CSV_BEAD_ID));
    csv_inst.reset();
    return false;
  }
  // csv may be our own row copy; copy it aside before replacing it.
  CSV_BEADS_OBJ row;
  row.Copy(*csv);
  csv_inst = std::move(row);
  if (csv_inst->orb_prop_type == _ORB_PROP_TYPE::RANDOM) {
    random_orb_prop_type = static_cast<_ORB_PROP_TYPE>(
        QV_Random::Range(static_cast<int32_t>(_ORB_PROP_TYPE::WIND), static_cast<int32_t>(_ORB_PROP_TYPE::FIRE) + 1));
    // Written to the copy only; the table row stays RANDOM for the next orb.
    csv_inst->orb_prop_type = random_orb_prop_type;
  }
  csv_inst->Update_ObjVal(WrapAdd(Upgrade_level, obj_random_val));
  return true;
}

int32_t _BEADS_HAVE_INF::Add_LevelExp(int32_t add_exp) {
  exp = WrapAdd(exp, add_exp);
  int32_t level = Upgrade_level;
  int32_t rises = 0;
  while (rises < 101) {
    const int32_t need = MD_CSV::Find_CurOrb_NextLevelExp(level, this);
    // With 250 exp and needs of 100 and 120, two levels are gained and 30 stays. A need of 0 or
    // less ends the climb.
    if (need <= 0 || exp < need) break;
    exp -= need;
    level = WrapAdd(level, 1);
    ++rises;
  }
  Upgrade_level = level;
  if (csv_inst) csv_inst->Update_ObjVal(WrapAdd(Upgrade_level, obj_random_val));
  return rises;
}

void _BEADS_HAVE_INF::Copy(const _BEADS_HAVE_INF& s) {
  const std::optional<CSV_BEADS_OBJ> row = s.csv_inst;
  CSV_BEAD_ID = s.CSV_BEAD_ID;
  ItemType = s.ItemType;
  Upgrade_level = s.Upgrade_level;
  exp = s.exp;
  obj_random_val = s.obj_random_val;
  random_orb_prop_type = s.random_orb_prop_type;
  // Null makes the call look the row up by CSV_BEAD_ID, so the id must be assigned first.
  Inst_CSV_BEADS_OBJ(row ? &*row : nullptr, -1);
}

bool _EMBLEM_HAVE_INF::Inst_Emblem() {
  const CSV_EMBLEM_OBJ* row = MD_CSV::Find_CSV_EMBLEM_OBJ(CSV_EMBLEM_ID);
  if (!row) {
    csv_inst.reset();
    return false;
  }
  // Here Copy writes into its argument, so the target must exist beforehand.
  csv_inst.emplace();
  row->Copy(*csv_inst);
  return true;
}

bool _EMBLEM_HAVE_INF::Inst_Emblem_Group_ID(int32_t level_) {
  // A negative level_ keeps the current level.
  if (level_ >= 0) level = level_;
  const CSV_EMBLEM_OBJ* row = MD_CSV::Find_Emblem_GroupID_GrowLevel(Group_ID, level);
  if (!row) {
    QV_Log::Error("_EMBLEM_HAVE_INF.Inst_Emblem_Group_ID : no emblem : " + std::to_string(Group_ID) + " : " +
                  std::to_string(level));
    csv_inst.reset();
    return false;
  }
  csv_inst.emplace();
  row->Copy(*csv_inst);
  return true;
}
