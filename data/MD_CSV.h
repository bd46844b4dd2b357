#pragma once
// The static owner of the fifteen game table pages: loads each page from an address, derives
// the element colours, and offers the lookups and small formulas of the older inventory, the
// upgrade screens and the single-play battle. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/CSV_Game_Pages.h"

class _BEADS_HAVE_INF;
class _EMBLEM_HAVE_INF;

class MD_CSV {
 public:
  // The client's blocking text GET: the body, or nothing when the request failed (the fetch has
  // logged why). The network services sit above this folder and install theirs
  // (QV_WWW::Install_HttpGet); until then every fetch fails with an error line.
  using HttpGet_Func = std::function<std::optional<std::string>(const std::string& url)>;
  static inline HttpGet_Func HttpGet;

  static inline bool old_seat = false;  // nothing sets it: the pages keep the layouts above
  static inline ::CSV_CONFIG_PAGE CSV_CONFIG_PAGE;
  static inline ::CSV_TICKET_CONFIG_PAGE CSV_TICKET_CONFIG_PAGE;
  static inline ::CSV_BEADS_OBJ_PAGE CSV_BEADS_OBJ_PAGE;
  static inline ::CSV_BEADS_SKILL_PAGE CSV_BEADS_SKILL_PAGE;
  static inline ::CSV_EMBLEM_PAGE CSV_EMBLEM_PAGE;
  static inline ::CSV_BEADS_MATTER_EXP_PAGE CSV_BEADS_MATTER_EXP_PAGE;
  static inline ::CSV_BEADS_REQ_EXP_PAGE CSV_BEADS_REQ_EXP_PAGE;
  static inline ::CSV_EMBLEM_REQ_EXP_PAGE CSV_EMBLEM_REQ_EXP_PAGE;
  static inline ::CSV_OBJ_RANDOM_VALUE_PAGE CSV_OBJ_RANDOM_VALUE_PAGE;
  static inline ::CSV_RES_MAP_INF_PAGE CSV_RES_MAP_INF_PAGE;
  static inline ::CSV_RES_PROPTYPE_PAGE CSV_RES_PROPTYPE_PAGE;
  static inline ::CSV_RES_GRADE_PAGE CSV_RES_GRADE_PAGE;
  static inline ::CSV_RES_EFFSKILLIMG_PAGE CSV_RES_EFFSKILLIMG_PAGE;
  static inline ::CSV_ENEMY_OBJ_PAGE CSV_ENEMY_OBJ_PAGE;
  static inline ::CSV_ENEMY_SKILL_PAGE CSV_ENEMY_SKILL_PAGE;
  // Set by the table loader once every page has arrived.
  static inline bool loaded = false;
  static inline std::map<_ORB_PROP_TYPE, QV_Color> dic_ORB_PROP_TYPE_Color;

  // The text at url through HttpGet; nothing, with an error line, when it did not arrive.
  static std::optional<std::string> Fetch_URL(const std::string& url);
  // Reads text into one of the pages above with that page's sheet name, key kind and fixed
  // cell count; the rows add to those already there. False for a page that is not one of them.
  static bool Load_Text_Page(QV_CSV_BasePage& page, std::string text);

  // Fetch and read one page. A failed fetch leaves the page as it was and gives false.
  static bool Load_URL_CSV_CONFIG_PAGE(const std::string& url);
  static bool Load_URL_CSV_TICKET_CONFIG_PAGE(const std::string& url);
  static bool Load_URL_CSV_BEADS_OBJ_PAGE(const std::string& url);
  static bool Load_URL_CSV_BEADS_SKILL_PAGE(const std::string& url);
  static bool Load_URL_CSV_EMBLEM_PAGE(const std::string& url);
  static bool Load_URL_CSV_BEADS_MATTER_EXP_PAGE(const std::string& url);
  static bool Load_URL_CSV_BEADS_REQ_EXP_PAGE(const std::string& url);
  static bool Load_URL_CSV_EMBLEM_REQ_EXP_PAGE(const std::string& url);
  static bool Load_URL_CSV_OBJ_RANDOM_VALUE_PAGE(const std::string& url);
  static bool Load_URL_CSV_RES_MAP_INF_PAGE(const std::string& url);
  static bool Load_URL_CSV_RES_PROPTYPE_PAGE(const std::string& url);
  static bool Load_URL_CSV_RES_GRADE_PAGE(const std::string& url);
  static bool Load_URL_CSV_RES_EFFSKILLIMG_PAGE(const std::string& url);
  static bool Load_URL_CSV_ENEMY_OBJ_PAGE(const std::string& url);
  static bool Load_URL_CSV_ENEMY_SKILL_PAGE(const std::string& url);

  // The colour of each element from the effect resource page, in entry order (a later row for
  // the same element wins; a key that names no element colours RANDOM).
  static void LoadAlign();
  // (0, 0, 0, 0) for an element without a colour.
  static QV_Color ORBType_Color(_ORB_PROP_TYPE t);

  // Forgets every page, the colours and the loaded mark, for a fresh start. Rows handed out
  // before (and row copies that link to them) must not be used afterwards.
  static void Clear();

  // The first row, in entry order, whose Template is name; none with an error line.
  static CSV_BEADS_OBJ* Find_CSV_BEADS_OBJ_Template(const std::string& name);
  static CSV_ENEMY_OBJ* Find_CSV_ENEMY_OBJ_Template(const std::string& name);
  // The same lookup under the single-play scene's name for the column, with its own error line.
  static CSV_ENEMY_OBJ* Find_CSV_ENEMY_OBJ_Prefab(const std::string& prefab);
  static CSV_RES_PROPTYPE_OBJ* Find_CSV_RES_PROPTYPE_OBJ(_ORB_PROP_TYPE t);
  static CSV_EMBLEM_OBJ* Find_CSV_EMBLEM_OBJ(int32_t id);
  static CSV_EMBLEM_REQ_EXP_OBJ* Find_CSV_EMBLEM_REQ_EXP_OBJ(int32_t id);
  static CSV_EMBLEM_OBJ* Find_Emblem_GroupID_GrowLevel(int32_t Group_ID, int32_t level);
  static CSV_EMBLEM_OBJ* Find_Emblem_ByPrfName(const std::string& prf_name);
  // The element and value (argument 1 / 100) of the emblem's skill idx_skill (0 to 3); false,
  // both left as they were, without an emblem or a skill row.
  static bool Emblem_SkillProp_Find(const CSV_EMBLEM_OBJ* csv_emblem, int32_t idx_skill, _ORB_PROP_TYPE& orb_type,
                                    float& val);

  // Experience an owned orb needs at level, gives as upgrade material, and an owned emblem
  // needs at level; 0 whenever a row, a grade or a grade's value is missing.
  static int32_t Find_CurOrb_NextLevelExp(int32_t level, const _BEADS_HAVE_INF* inf);
  static int32_t Find_MatOrb_Exp(const _BEADS_HAVE_INF* inf);
  static int32_t Find_CurEmblem_NextLevelExp(int32_t level, const _EMBLEM_HAVE_INF* inf);

  // src / fix; the largest finite float when fix is 0 or less.
  static float Calc_OnePerRatio(float src, float fix);
  // Coins and rating change of a battle result by game mode (0 single, 1 VS, 2 co-op);
  // win_lose 1 is a win.
  static int32_t InGameResult_Reward_Gold(int32_t mode, int32_t stage_num, int32_t win_lose);
  static int32_t InGameResult_Reward_MMR(int32_t mode, int32_t win_lose);
};
