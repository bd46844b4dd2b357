/*
 * Loads the tick world's six pages from local CSV text, then caches the boss row, a pointer into
 * the enemy page that is valid only while that page keeps its rows.
 */
#include "data/MD_CSV_SFBase.h"

#include "data/QV_CSV_Read.h"

// The orb page keeps a pointer to its sibling member, so this holder must stay at one address.
MD_CSV_SFBase::MD_CSV_SFBase() { SF_CSV_BEADS_OBJ_PAGE.page_random_value = &SF_CSV_OBJ_RANDOM_VALUE_PAGE; }

void MD_CSV_SFBase::OnLoad() {
  struct Load {
    QV_CSV_BasePage* page;
    const char* name;
    bool id_str;
    int32_t fix;
  };
  const Load loads[] = {
      {&SF_CSV_CONFIG_PAGE, "CSV_CONFIG_PAGE", false, -1},
      {&SF_CSV_BEADS_OBJ_PAGE, "CSV_BEADS_OBJ_PAGE", false, 24},
      {&SF_CSV_EMBLEM_PAGE, "CSV_EMBLEM_PAGE", false, 16},
      {&SF_CSV_OBJ_RANDOM_VALUE_PAGE, "CSV_OBJ_RANDOM_VALUE_PAGE", false, 6},
      {&SF_CSV_ENEMY_OBJ_PAGE, "CSV_ENEMY_OBJ_PAGE", false, 12},
      {&SF_CSV_RES_PROPTYPE_PAGE, "CSV_RES_PROPTYPE_PAGE", true, 8},
  };
  for (const Load& l : loads)
    l.page->LoadCSV_Text(QV_CSV_Read::ReadText_SyncFrameFile(std::string(l.name) + ".csv"), l.name, l.id_str, l.fix);

  // Reset first, so that a pass that finds no boss leaves null and not an earlier pointer.
  csv_Boss_unit = nullptr;
  for (const auto& [key, row] : SF_CSV_ENEMY_OBJ_PAGE.dic_int) {
    auto* enemy = dynamic_cast<SF_CSV_ENEMY_OBJ*>(row);
    if (enemy && enemy->Template == SF_CSV_ENEMY_OBJ::BOSS_TEMPLATE) {
      csv_Boss_unit = enemy;
      break;
    }
  }
}

QV_SFWU_Float_ByInt MD_CSV_SFBase::Calc_OnePerRatio(const QV_SFWU_FloatBase& src, const QV_SFWU_FloatBase& fix) {
  if (fix.GetSrcVal() <= 0) return QV_SFWU_Float_ByInt();
  return src / fix;
}
