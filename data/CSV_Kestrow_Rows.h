#pragma once
// Rows of the partner balance document and their JSON readers. JSON keys are the field names.
// A reader returns false when a value is of an unusable kind (an object where a number belongs,
// a text that is no number); the caller then keeps nothing of the row.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/SF_CSV_Enums.h"
#include "syncframe/QV_SFWU_Coord2D.h"
#include "syncframe/QV_SFWU_FloatBase.h"

class CSV_Kestrow_Config {
 public:
  std::string version = "2020_0622_001";  // never read from the document
  std::string http_addr_match_room;
  int32_t orb_Element_Advantage_Cell_add = 50;
  int32_t orb_Element_Advantage_Cell_reduce = 50;
  int32_t orb_Element_Advantage_dragon_same_add = 5;
  int32_t orb_Element_Advantage_dragon_other_reduce = 5;

  // Each of the five keys that is absent reads as 0 ("" for the address).
  bool ReadJson(const nlohmann::json& j);
};

class CSV_element_advantage_table {
 public:
  std::string base_prop;  // the attacker element's name
  int32_t fire = 0, water = 0, tree = 0, wind = 0, ground = 0, electric = 0, magic = 0, poison = 0, evil = 0,
          ethereal = 0, metal = 0, ice = 0, normal = 0;
  _SF_ORB_PROP_TYPE base_prop_type = _SF_ORB_PROP_TYPE::None;
  // By target element: index 0 stays 0, 1 to 13 are the cells in element order.
  std::array<int32_t, 14> arr_prop{};

  // A base_prop that names no element is logged and gives None.
  bool ReadJson(const nlohmann::json& j);
};

class CSV_orb_merge_level {
 public:
  int32_t level = 0;
  int32_t attack_damage = 0;  // percent of the orb's base damage at this merge level
  double increment_percent = 0;

  bool ReadJson(const nlohmann::json& j);
};

class CSV_orb_upgrade {
 public:
  int32_t level = 0;
  int32_t attack_damage = 0;
  double increment_percent = 0;
  QV_SFWU_Float_ByInt fb_increment_percent;  // the same key, as a fixed-point number
  int32_t cost = 0;                          // in-battle cost to reach this level

  bool ReadJson(const nlohmann::json& j);
};

class CSV_base_stats_for_rarity {
 public:
  std::string rarity;
  double value = 0;
  double total_value = 0;
  double extra_stats = 0;
  int32_t order = 0;
  RARITY_TYPE game_rarity_type = RARITY_TYPE::Common;
  int32_t game_rarity_int = 0;  // value x 100, truncated

  bool ReadJson(const nlohmann::json& j);
};

class CSV_base_stats_for_type {
 public:
  std::string prop_name;
  int32_t strength = 0, dexterity = 0, intelligence = 0, luck = 0, order = 0;

  bool ReadJson(const nlohmann::json& j);
};

class CSV_extra_stats_probabilities {
 public:
  std::string stats;
  double primary = 0, secondary = 0, tertiary = 0;

  bool ReadJson(const nlohmann::json& j);
};

class CSV_orb_grade_level_individual_value {
 public:
  std::string grade;
  int32_t level = 0;
  int32_t attack_damage = 0;
  double qelt_required = 0;
  int32_t usd_required = 0, min = 0, max = 0;

  static std::string MakeKey_Dic(const std::string& grade, int32_t level) {
    return grade + "_" + std::to_string(level);
  }
  bool ReadJson(const nlohmann::json& j);
};

class CSV_marbix_rarity {
 public:
  std::string eng;
  std::string kor;
  int32_t int_ = 0;  // the key "int"

  bool ReadJson(const nlohmann::json& j);
};

class CSV_marbix_rarity_probabilities {
 public:
  std::string rarity;
  double legendary = 0, unique = 0, epic = 0, rare = 0, superior = 0;

  bool ReadJson(const nlohmann::json& j);
};

// A list of board points, each given as the text "x,y".
class PathInfCoord {
 public:
  std::vector<QV_SFWU_Coord2D> lt_coord2d;

  // Clears the list and reads the array. An entry without a comma, or one that is not a text,
  // gives 0 for what it lacks and an error line; false when any entry was bad.
  bool Read(const nlohmann::json& j);
};
