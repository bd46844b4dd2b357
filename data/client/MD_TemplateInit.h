#pragma once
// The table loader of the title scene (and of the older single-play scenes): the base address
// of the game table files and each file's path, set by the scene, and one Load_CSV that fetches
// the fifteen pages into MD_CSV once per process.
#include <string>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"

class MD_TemplateInit : public QV_Component {
 public:
  QV_CLONE(MD_TemplateInit)

  std::string BASE_url;  // ends where the paths begin
  std::string TEST_url;
  bool use_TEST_url = false;
  std::string url_config;
  std::string URL_CSV_TICKET_CONFIG_PAGE;
  std::string url_BeadsObj;  // older layout, not fetched
  std::string url_BeadsObj_a;
  std::string url_BeadsSkill;  // older layout, not fetched
  std::string url_BeadsSkill_a;
  std::string url_EMBLEM;
  std::string url_EMBLEM_exp;
  std::string url_EMBLEM_Skill;
  std::string URL_CSV_BEADS_MATTER_EXP_PAGE;
  std::string URL_CSV_BEADS_REQ_EXP_PAGE;
  std::string url_OBJ_RANDOM_VALUE_PAGE;
  std::string URL_CSV_RES_MAP_INF_PAGE;
  std::string url_RES_PROPTYPE_PAGE;
  std::string URL_CSV_RES_GRADE_PAGE;
  std::string url_RES_EFFSKILLIMG_PAGE;
  std::string url_EnemyObj;
  std::string url_EnemySkill;
  std::vector<QV_Handle<QV_GameObject>> lt_template;  // not used by the current layouts

  // Fetches every file from BASE_url (TEST_url with use_TEST_url, which BASE_url then keeps),
  // and only when all sixteen arrived reads them into the pages, builds the element colours and
  // marks MD_CSV loaded. A failed fetch is logged, leaves the pages untouched and gives false,
  // so a later call tries again. True at once when the tables are already loaded.
  bool Load_CSV();
};
