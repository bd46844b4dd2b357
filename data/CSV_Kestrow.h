#pragma once
// The partner balance tables: one JSON document (the web service's "csv" reply, or a resource of
// the app package in local test) with the element advantages, merge levels and configuration,
// plus the orb upgrade rows of the app package, and the damage calculations drawn from them.
// Loaded once before the lobby opens; every battle of the process then reads them.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/CSV_Kestrow_Rows.h"
#include "data/SF_CSV_Enums.h"
#include "syncframe/QV_OrderedMap.h"
#include "syncframe/QV_SFWU_FloatBase.h"

class csv_skill_define;

// The skill tables belong to the skills, which sit above the data tables; they hook in here.
class Marbix_SkillData_Link {
 public:
  // Reads the skill tables of a balance document.
  static inline std::function<void(const nlohmann::json& root)> Load;
  // The skill definition of an id, or none.
  static inline std::function<const csv_skill_define*(int32_t id)> Find_Skill_Define;
};

class CSV_Kestrow {
 public:
  static ::CSV_Kestrow_Config CSV_Kestrow_Config;
  static QV_OrderedMap<int32_t, ::CSV_base_stats_for_rarity> CSV_base_stats_for_rarity;
  static std::vector<::CSV_base_stats_for_type> CSV_base_stats_for_type;
  static QV_OrderedMap<_SF_ORB_PROP_TYPE, CSV_element_advantage_table> dic_CSV_element_advantage_table;
  static std::vector<::CSV_extra_stats_probabilities> CSV_extra_stats_probabilities;
  static QV_OrderedMap<std::string, CSV_orb_grade_level_individual_value> dic_CSV_orb_grade_level_individual_value;
  static QV_OrderedMap<int32_t, ::CSV_orb_merge_level> CSV_orb_merge_level;
  static QV_OrderedMap<int32_t, ::CSV_orb_upgrade> dic_CSV_orb_upgrade;
  static std::vector<::CSV_marbix_rarity> CSV_marbix_rarity;
  static std::vector<CSV_marbix_rarity_probabilities> csv_marbix_rarity_single_probabilities;
  static std::vector<CSV_marbix_rarity_probabilities> csv_marbix_rarity_dual_probabilities;

  // Reads the document: config, element rows, merge rows, then the skill tables, then the
  // upgrade rows of the file "csv_orb_upgrade". Nothing is cleared first; rows with equal keys
  // replace the earlier ones. A malformed document is logged and changes nothing (false); a
  // failure of the skill tables is logged and gives false. A missing or unreadable upgrade file
  // is logged and adds no upgrade rows; the load still succeeds.
  static bool LoadText(const std::string& text);
  // Stores each row of the array "csv_orb_upgrade" under its level; false (logged, nothing
  // stored) when the text is empty or malformed.
  static bool LoadText_CSV_orb_upgrade(const std::string& text);

  // Value readers of the web service's records. A missing key or a null value gives "", 0 or
  // the number 0. A number and a text are both accepted where a number or a text belongs; a
  // value that is neither, or a text that is no number, also gives the neutral value and, when
  // ok is given, sets *ok to false.
  static std::string GetJson(const nlohmann::json& obj, std::string_view key, bool* ok = nullptr);
  static int32_t GetJson_Int(const nlohmann::json& obj, std::string_view key, bool* ok = nullptr);
  static QV_SFWU_Float_ByInt GetJson_Float(const nlohmann::json& obj, std::string_view key, bool* ok = nullptr);
  static double GetJson_Double(const nlohmann::json& obj, std::string_view key, bool* ok = nullptr);
  // A short text of a JSON value for error lines: at most 200 characters, never throwing.
  static std::string Json_Brief(const nlohmann::json& j);
  // The element whose upper-case name ("FIRE" ... "NORMAL") equals the text exactly; None else.
  static _SF_ORB_PROP_TYPE GetJson_ElementType(const nlohmann::json& obj, std::string_view key, bool* ok = nullptr);

  // Cell tar of the attacker row src: 1, -1 or 0; 0 without a row.
  static int32_t Get_ElementAdvantage_Cell(_SF_ORB_PROP_TYPE src, _SF_ORB_PROP_TYPE tar);
  // Extra damage fraction of an orb of element src hitting an enemy of element tar.
  static QV_SFWU_Float_ByInt Get_ElementAdvantage_Orb_Enemy_Calc(_SF_ORB_PROP_TYPE src, _SF_ORB_PROP_TYPE tar);
  // Extra damage fraction of an orb of element src in a deck whose dragon has element tar.
  static QV_SFWU_Float_ByInt Get_ElementAdvantage_Orb_Dragon_Calc(_SF_ORB_PROP_TYPE src, _SF_ORB_PROP_TYPE tar,
                                                                  int32_t dragon_rarity);
  // atk_src x attack_damage / 100 of the merge row level + 1; -1 without that row.
  static int32_t Calc_Merge_Orb_Damage(int32_t atk_src, int32_t level);
  static const ::CSV_orb_upgrade* Find_CSV_orb_upgrade(int32_t level);
  static const CSV_orb_grade_level_individual_value* Find_CSV_orb_grade_level_individual_value(const std::string& grade,
                                                                                              int32_t level);
};
