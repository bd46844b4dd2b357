/*
 * Fills the static table pages from fetched text and answers lookups over their rows. A load goes
 * from an address through HttpGet to the body text, then through a descriptor table that supplies
 * the settings the page's parser needs. Lookups go by key, or walk a page's int map in entry order
 * and take the first match; the rows they return belong to the page, and Clear ends their life.
 * LoadAlign has to run after the element resource page has loaded, because the colours are a
 * derived copy that no load refreshes.
 */
#include "data/MD_CSV.h"

#include <charconv>
#include <exception>
#include <limits>

#include "data/Local_Inventory_Items.h"
#include "engine/QV_Log.h"

namespace {

// How a page is parsed. id_int_str decides which map the rows are filed in: true puts them under
// text in dic_str, false under a number in dic_int. Lookups must use the matching kind, as the
// skill page does with Find_Str_As and the emblem page with Find_Int_As.
struct PageDesc {
  QV_CSV_BasePage* page;
  const char* sheet_name;
  bool id_int_str;
  int32_t fix_array_count;
};

// Matches by address, so another object of the same page class is not found. A new page needs an
// entry here before Load_Text_Page accepts it, and one in Clear's list to be emptied with the
// rest.
const PageDesc* FindDesc(const QV_CSV_BasePage& page) {
  static const PageDesc descs[] = {
      {&MD_CSV::CSV_CONFIG_PAGE, "CSV_CONFIG_PAGE", false, -1},
      {&MD_CSV::CSV_TICKET_CONFIG_PAGE, "CSV_TICKET_CONFIG_PAGE", false, -1},
      {&MD_CSV::CSV_BEADS_OBJ_PAGE, "CSV_BEADS_OBJ_PAGE", false, 24},
      {&MD_CSV::CSV_BEADS_SKILL_PAGE, "CSV_BEADS_SKILL_PAGE", true, 12},
      {&MD_CSV::CSV_EMBLEM_PAGE, "CSV_EMBLEM_PAGE", false, 16},
      {&MD_CSV::CSV_BEADS_MATTER_EXP_PAGE, "CSV_BEADS_MATTER_EXP_PAGE", false, 6},
      {&MD_CSV::CSV_BEADS_REQ_EXP_PAGE, "CSV_BEADS_REQ_EXP_PAGE", false, 6},
      {&MD_CSV::CSV_EMBLEM_REQ_EXP_PAGE, "CSV_EMBLEM_REQ_EXP_PAGE", false, 6},
      {&MD_CSV::CSV_OBJ_RANDOM_VALUE_PAGE, "CSV_OBJ_RANDOM_VALUE_PAGE", false, 6},
      {&MD_CSV::CSV_RES_MAP_INF_PAGE, "CSV_RES_MAP_INF_PAGE", true, 3},
      {&MD_CSV::CSV_RES_PROPTYPE_PAGE, "CSV_RES_PROPTYPE_PAGE", true, 8},
      {&MD_CSV::CSV_RES_GRADE_PAGE, "CSV_RES_GRADE_PAGE", false, 2},
      {&MD_CSV::CSV_RES_EFFSKILLIMG_PAGE, "CSV_RES_EFFSKILLIMG_PAGE", true, 5},
      {&MD_CSV::CSV_ENEMY_OBJ_PAGE, "CSV_ENEMY_OBJ_PAGE", false, 12},
      {&MD_CSV::CSV_ENEMY_SKILL_PAGE, "CSV_ENEMY_SKILL_PAGE", false, 6},
  };
  for (const PageDesc& d : descs) {
    if (d.page == &page) return &d;
  }
  return nullptr;
}

// Shortest text that reads back as the same float, whatever the locale: 0.15f gives "0.15".
// to_chars writes no terminator, so the string is built from the end pointer it returns.
std::string FloatText(float v) {
  char buf[32];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, p) : std::string("?");
}

// Stops before the page is touched when the fetch fails; Fetch_URL has already written the error
// line.
bool Load_URL(QV_CSV_BasePage& page, const std::string& url) {
  auto text = MD_CSV::Fetch_URL(url);
  if (!text) return false;
  return MD_CSV::Load_Text_Page(page, std::move(*text));
}

// The first row of the int map, in entry order, whose Template is name.
template <class Row>
Row* FindTemplate(const QV_CSV_BasePage& page, const std::string& name) {
  // Template is an ordinary column and not the key, hence the scan. A row of another type casts to
  // null and is passed over.
  for (const auto& e : page.dic_int) {
    auto* row = dynamic_cast<Row*>(e.second);
    if (row && row->Template == name) return row;
  }
  return nullptr;
}

}  // namespace

// Turns a missing HttpGet, a thrown std::exception and an empty result alike into nothing plus one
// error line. A body that arrived with no text in it still counts as a success here.
std::optional<std::string> MD_CSV::Fetch_URL(const std::string& url) {
  if (!HttpGet) {
    QV_Log::Error("MD_CSV : no HTTP GET is installed : " + url);
    return std::nullopt;
  }
  std::optional<std::string> text;
  try {
    text = HttpGet(url);
  } catch (const std::exception& e) {
    QV_Log::Error("MD_CSV : HTTP GET failed : " + url + " : " + e.what());
    return std::nullopt;
  }
  if (!text) QV_Log::Error("MD_CSV : HTTP GET failed : " + url);
  return text;
}

// The settings come from the descriptor and not from the caller, so a page is keyed the same way
// however its text was obtained. False also comes back when the reader cannot open the text.
bool MD_CSV::Load_Text_Page(QV_CSV_BasePage& page, std::string text) {
  const PageDesc* d = FindDesc(page);
  if (!d) {
    QV_Log::Error("MD_CSV.Load_Text_Page : not a game table page : " + page.sheet_name);
    return false;
  }
  return page.LoadCSV_Text(std::move(text), d->sheet_name, d->id_int_str, d->fix_array_count);
}

bool MD_CSV::Load_URL_CSV_CONFIG_PAGE(const std::string& url) { return Load_URL(CSV_CONFIG_PAGE, url); }
bool MD_CSV::Load_URL_CSV_TICKET_CONFIG_PAGE(const std::string& url) { return Load_URL(CSV_TICKET_CONFIG_PAGE, url); }
bool MD_CSV::Load_URL_CSV_BEADS_OBJ_PAGE(const std::string& url) { return Load_URL(CSV_BEADS_OBJ_PAGE, url); }
bool MD_CSV::Load_URL_CSV_BEADS_SKILL_PAGE(const std::string& url) { return Load_URL(CSV_BEADS_SKILL_PAGE, url); }
bool MD_CSV::Load_URL_CSV_EMBLEM_PAGE(const std::string& url) { return Load_URL(CSV_EMBLEM_PAGE, url); }
bool MD_CSV::Load_URL_CSV_BEADS_MATTER_EXP_PAGE(const std::string& url) {
  return Load_URL(CSV_BEADS_MATTER_EXP_PAGE, url);
}
bool MD_CSV::Load_URL_CSV_BEADS_REQ_EXP_PAGE(const std::string& url) { return Load_URL(CSV_BEADS_REQ_EXP_PAGE, url); }
bool MD_CSV::Load_URL_CSV_EMBLEM_REQ_EXP_PAGE(const std::string& url) {
  return Load_URL(CSV_EMBLEM_REQ_EXP_PAGE, url);
}
bool MD_CSV::Load_URL_CSV_OBJ_RANDOM_VALUE_PAGE(const std::string& url) {
  return Load_URL(CSV_OBJ_RANDOM_VALUE_PAGE, url);
}
bool MD_CSV::Load_URL_CSV_RES_MAP_INF_PAGE(const std::string& url) { return Load_URL(CSV_RES_MAP_INF_PAGE, url); }
bool MD_CSV::Load_URL_CSV_RES_PROPTYPE_PAGE(const std::string& url) { return Load_URL(CSV_RES_PROPTYPE_PAGE, url); }
bool MD_CSV::Load_URL_CSV_RES_GRADE_PAGE(const std::string& url) { return Load_URL(CSV_RES_GRADE_PAGE, url); }
bool MD_CSV::Load_URL_CSV_RES_EFFSKILLIMG_PAGE(const std::string& url) {
  return Load_URL(CSV_RES_EFFSKILLIMG_PAGE, url);
}
bool MD_CSV::Load_URL_CSV_ENEMY_OBJ_PAGE(const std::string& url) { return Load_URL(CSV_ENEMY_OBJ_PAGE, url); }
bool MD_CSV::Load_URL_CSV_ENEMY_SKILL_PAGE(const std::string& url) { return Load_URL(CSV_ENEMY_SKILL_PAGE, url); }

// The map is not emptied first: a second call overwrites the elements it meets and keeps the
// colours of the others.
void MD_CSV::LoadAlign() {
  for (const auto& e : CSV_RES_PROPTYPE_PAGE.dic_str) {
    const auto* row = dynamic_cast<const CSV_RES_PROPTYPE_OBJ*>(e.second);
    if (!row) continue;
    dic_ORB_PROP_TYPE_Color[SF_ParseEnum<_ORB_PROP_TYPE>(e.first)] = row->GetColor();
  }
}

QV_Color MD_CSV::ORBType_Color(_ORB_PROP_TYPE t) {
  // find rather than operator[], so that asking for an unknown element adds no entry to the map.
  auto it = dic_ORB_PROP_TYPE_Color.find(t);
  return it == dic_ORB_PROP_TYPE_Color.end() ? QV_Color(0, 0, 0, 0) : it->second;
}

// Needed before a reload, since loading adds rows to those a page already holds. The list has to
// name the same pages as the table in FindDesc.
void MD_CSV::Clear() {
  QV_CSV_BasePage* const pages[] = {
      &CSV_CONFIG_PAGE,      &CSV_TICKET_CONFIG_PAGE,    &CSV_BEADS_OBJ_PAGE,       &CSV_BEADS_SKILL_PAGE,
      &CSV_EMBLEM_PAGE,      &CSV_BEADS_MATTER_EXP_PAGE, &CSV_BEADS_REQ_EXP_PAGE,   &CSV_EMBLEM_REQ_EXP_PAGE,
      &CSV_OBJ_RANDOM_VALUE_PAGE, &CSV_RES_MAP_INF_PAGE, &CSV_RES_PROPTYPE_PAGE,    &CSV_RES_GRADE_PAGE,
      &CSV_RES_EFFSKILLIMG_PAGE,  &CSV_ENEMY_OBJ_PAGE,   &CSV_ENEMY_SKILL_PAGE};
  for (QV_CSV_BasePage* p : pages) p->Clear();
  dic_ORB_PROP_TYPE_Color.clear();
  loaded = false;
}

CSV_BEADS_OBJ* MD_CSV::Find_CSV_BEADS_OBJ_Template(const std::string& name) {
  if (auto* row = FindTemplate<CSV_BEADS_OBJ>(CSV_BEADS_OBJ_PAGE, name)) return row;
  QV_Log::Error("Find_CSV_BEADS_OBJ_Template : " + name);
  return nullptr;
}

CSV_ENEMY_OBJ* MD_CSV::Find_CSV_ENEMY_OBJ_Template(const std::string& name) {
  if (auto* row = FindTemplate<CSV_ENEMY_OBJ>(CSV_ENEMY_OBJ_PAGE, name)) return row;
  QV_Log::Error("Find_CSV_ENEMY_OBJ_Template : " + name);
  return nullptr;
}

CSV_ENEMY_OBJ* MD_CSV::Find_CSV_ENEMY_OBJ_Prefab(const std::string& prefab) {
  if (auto* row = FindTemplate<CSV_ENEMY_OBJ>(CSV_ENEMY_OBJ_PAGE, prefab)) return row;
  QV_Log::Error("Find_CSV_ENEMY_OBJ_Prefab : " + prefab);
  return nullptr;
}

// The key is the enum value's own name, so the sheet must spell its keys exactly as the enum does.
// LoadAlign converts the other way, from key to element.
CSV_RES_PROPTYPE_OBJ* MD_CSV::Find_CSV_RES_PROPTYPE_OBJ(_ORB_PROP_TYPE t) {
  return CSV_RES_PROPTYPE_PAGE.Find_Str_As<CSV_RES_PROPTYPE_OBJ>(std::string(SF_EnumName(t)));
}

CSV_EMBLEM_OBJ* MD_CSV::Find_CSV_EMBLEM_OBJ(int32_t id) { return CSV_EMBLEM_PAGE.Find_Int_As<CSV_EMBLEM_OBJ>(id); }

CSV_EMBLEM_REQ_EXP_OBJ* MD_CSV::Find_CSV_EMBLEM_REQ_EXP_OBJ(int32_t id) {
  return CSV_EMBLEM_REQ_EXP_PAGE.Find_Int_As<CSV_EMBLEM_REQ_EXP_OBJ>(id, true);
}

// Each growth level of an emblem is a row of its own, so group and level must both match. A miss
// gives null without an error line, unlike the Template lookups.
CSV_EMBLEM_OBJ* MD_CSV::Find_Emblem_GroupID_GrowLevel(int32_t Group_ID, int32_t level) {
  for (const auto& e : CSV_EMBLEM_PAGE.dic_int) {
    auto* row = dynamic_cast<CSV_EMBLEM_OBJ*>(e.second);
    if (row && row->Group_ID == Group_ID && row->Grow_Level == level) return row;
  }
  return nullptr;
}

CSV_EMBLEM_OBJ* MD_CSV::Find_Emblem_ByPrfName(const std::string& prf_name) {
  for (const auto& e : CSV_EMBLEM_PAGE.dic_int) {
    auto* row = dynamic_cast<CSV_EMBLEM_OBJ*>(e.second);
    if (row && row->prf_Name == prf_name) return row;
  }
  return nullptr;
}

bool MD_CSV::Emblem_SkillProp_Find(const CSV_EMBLEM_OBJ* csv_emblem, int32_t idx_skill, _ORB_PROP_TYPE& orb_type,
                                   float& val) {
  if (!csv_emblem) return false;
  std::string key;
  switch (idx_skill) {
    case 0: key = csv_emblem->skill_ID_1; break;
    case 1: key = csv_emblem->skill_ID_2; break;
    case 2: key = csv_emblem->skill_ID_3; break;
    case 3: key = csv_emblem->skill_ID_4; break;
    // An index outside 0 to 3 leaves the key empty, which finds no row, so the call ends in false
    // just like an unknown skill.
    default: break;
  }
  const auto* skill = CSV_BEADS_SKILL_PAGE.Find_Str_As<CSV_BEADS_SKILL>(key, true);
  if (!skill) return false;
  // Both outputs are written only from here on, after the last check. Argument 0 names the element
  // and argument 1 is a percentage: 15 gives a val of 0.15.
  orb_type = SF_ParseEnum<_ORB_PROP_TYPE>(skill->GetSkillArg(0));
  val = skill->GetSkillArgFloat(1) / 100.0f;
  QV_Log::Info("Emblem buff : " + std::string(SF_EnumName(orb_type)) + " : " + FloatText(val));
  return true;
}

namespace {

// Entry grade - 1 of an experience row; 0 for a grade of 0 or less.
int32_t ExpByGrade(const CSV_EXP_OBJ_Base* row, int32_t grade) {
  // Grades count from 1 and entries from 0, so grade 3 reads entry 2. The check keeps grade 0 from
  // asking for entry -1.
  if (!row || grade <= 0) return 0;
  return row->GradeVal(grade - 1);
}

// Reads the orb's own row copy, so an orb whose csv_inst has not been made has grade 0 and every
// experience figure based on it is 0.
int32_t OrbGrade(const _BEADS_HAVE_INF& inf) { return inf.csv_inst ? inf.csv_inst->grade : 0; }

}  // namespace

// The row is picked by the level passed in and not by the orb's Upgrade_level, so a caller can ask
// about levels the orb has not reached.
int32_t MD_CSV::Find_CurOrb_NextLevelExp(int32_t level, const _BEADS_HAVE_INF* inf) {
  if (!inf) return 0;
  const auto* row = CSV_BEADS_REQ_EXP_PAGE.Find_Int_As<CSV_BEADS_REQ_EXP_OBJ>(level);
  return ExpByGrade(row, OrbGrade(*inf));
}

// Here the orb's own Upgrade_level is the row key: at level 4 and grade 3 the result is entry 2 of
// row 4.
int32_t MD_CSV::Find_MatOrb_Exp(const _BEADS_HAVE_INF* inf) {
  if (!inf) return 0;
  const auto* row = CSV_BEADS_MATTER_EXP_PAGE.Find_Int_As<CSV_BEADS_MATTER_EXP_OBJ>(inf->Upgrade_level);
  return ExpByGrade(row, OrbGrade(*inf));
}

int32_t MD_CSV::Find_CurEmblem_NextLevelExp(int32_t level, const _EMBLEM_HAVE_INF* inf) {
  if (!inf) return 0;
  // The grade comes from the page's row and not from csv_inst, so this works for an emblem whose
  // row copy has not been made.
  const CSV_EMBLEM_OBJ* emblem = Find_CSV_EMBLEM_OBJ(inf->CSV_EMBLEM_ID);
  if (!emblem) return 0;
  const CSV_EMBLEM_REQ_EXP_OBJ* row = Find_CSV_EMBLEM_REQ_EXP_OBJ(level);
  if (!row) return 0;
  return row->GradeVal(emblem->Grade - 1);
}

// The tick world's function of the same name gives 0 for a fix of 0 or less, so the two are not
// interchangeable.
float MD_CSV::Calc_OnePerRatio(float src, float fix) {
  if (fix <= 0) return std::numeric_limits<float>::max();
  return src / fix;
}

int32_t MD_CSV::InGameResult_Reward_Gold(int32_t mode, int32_t stage_num, int32_t win_lose) {
  // Inside the class the plain name means the static page object, so the type needs the leading
  // ::.
  const ::CSV_CONFIG_PAGE& c = CSV_CONFIG_PAGE;
  // VS and co-op pay a fixed sum and ignore stage_num. Single play ignores win_lose and pays A +
  // stage_num * B: with A 100 and B 20, stage 3 gives 160.
  if (mode != 0) return win_lose == 1 ? c.RewardCost_InGame_VS_Win : c.RewardCost_InGame_VS_Lose;
  // Table values may be anything: the sum wraps as 32-bit arithmetic does.
  const int64_t v = static_cast<int64_t>(c.RewardArg_InGame_Single_A) +
                    static_cast<int64_t>(stage_num) * static_cast<int64_t>(c.RewardArg_InGame_Single_B);
  // The 64-bit sum is cut to its low 32 bits through an unsigned type, avoiding signed overflow:
  // 2147483647 + 1 * 1 comes out as -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(v));
}

// Single play leaves the rating alone. In the other modes any win_lose except 1 counts as a loss,
// and the sign of the change is whatever the table holds.
int32_t MD_CSV::InGameResult_Reward_MMR(int32_t mode, int32_t win_lose) {
  if (mode == 0) return 0;
  return win_lose == 1 ? CSV_CONFIG_PAGE.MMR_Result_Win : CSV_CONFIG_PAGE.MMR_Result_Lose;
}
