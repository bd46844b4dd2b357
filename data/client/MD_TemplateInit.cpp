/*
 * Loads the game tables in two passes, first fetching every text and then parsing them into the
 * shared MD_CSV pages. The process-wide loaded flag makes later calls return at once, whichever
 * component makes them.
 */
#include "data/client/MD_TemplateInit.h"

#include <optional>
#include <utility>
#include <vector>

#include "data/MD_CSV.h"
#include "engine/QV_Log.h"

bool MD_TemplateInit::Load_CSV() {
  if (MD_CSV::loaded) return true;
  QV_Log::Info("Load_CSV --->>> ");
  // Must come before the fetches, which build each address from BASE_url by plain joining, with no
  // separator added.
  if (use_TEST_url) BASE_url = TEST_url;

  // Orb skills and emblem skills share one page: a later row replaces one of the same key.
  const std::pair<QV_CSV_BasePage*, const std::string*> steps[] = {
      {&MD_CSV::CSV_CONFIG_PAGE, &url_config},
      {&MD_CSV::CSV_BEADS_OBJ_PAGE, &url_BeadsObj_a},
      {&MD_CSV::CSV_BEADS_SKILL_PAGE, &url_BeadsSkill_a},
      {&MD_CSV::CSV_ENEMY_OBJ_PAGE, &url_EnemyObj},
      {&MD_CSV::CSV_ENEMY_SKILL_PAGE, &url_EnemySkill},
      {&MD_CSV::CSV_TICKET_CONFIG_PAGE, &URL_CSV_TICKET_CONFIG_PAGE},
      {&MD_CSV::CSV_EMBLEM_PAGE, &url_EMBLEM},
      {&MD_CSV::CSV_EMBLEM_REQ_EXP_PAGE, &url_EMBLEM_exp},
      {&MD_CSV::CSV_BEADS_SKILL_PAGE, &url_EMBLEM_Skill},
      {&MD_CSV::CSV_BEADS_MATTER_EXP_PAGE, &URL_CSV_BEADS_MATTER_EXP_PAGE},
      {&MD_CSV::CSV_BEADS_REQ_EXP_PAGE, &URL_CSV_BEADS_REQ_EXP_PAGE},
      {&MD_CSV::CSV_RES_MAP_INF_PAGE, &URL_CSV_RES_MAP_INF_PAGE},
      {&MD_CSV::CSV_RES_PROPTYPE_PAGE, &url_RES_PROPTYPE_PAGE},
      {&MD_CSV::CSV_RES_GRADE_PAGE, &URL_CSV_RES_GRADE_PAGE},
      {&MD_CSV::CSV_RES_EFFSKILLIMG_PAGE, &url_RES_EFFSKILLIMG_PAGE},
      {&MD_CSV::CSV_OBJ_RANDOM_VALUE_PAGE, &url_OBJ_RANDOM_VALUE_PAGE},
  };

  // Everything is fetched before anything is read, so one failed page cannot leave the process
  // with half the tables.
  std::vector<std::string> texts;
  texts.reserve(std::size(steps));
  for (const auto& [page, path] : steps) {
    // If the tenth fetch fails, the nine texts already held are simply discarded and no page has
    // changed.
    std::optional<std::string> text = MD_CSV::Fetch_URL(BASE_url + *path);
    if (!text) {
      QV_Log::Error("Load_CSV : the tables are not loaded; a later call tries again : " + *path);
      return false;
    }
    texts.push_back(std::move(*text));
  }
  // texts[i] belongs to steps[i], so both keep the same order. That order also makes emblem skills
  // load after orb skills on their shared page.
  for (size_t i = 0; i < std::size(steps); ++i) MD_CSV::Load_Text_Page(*steps[i].first, std::move(texts[i]));
  MD_CSV::LoadAlign();
  // Set last, so that the flag is not raised before the pages are filled and LoadAlign has run.
  MD_CSV::loaded = true;
  QV_Log::Info("Load_CSV <<<--- ");
  return true;
}
