/*
 * Fills typed rows from JSON objects through the readers of CSV_Kestrow. Each ReadJson starts with
 * ok set to true and passes it to every read, so a bad value does not stop the remaining fields
 * from being read but makes the whole row report false. An absent key is no error and gives the
 * neutral value. The row may be partly filled when false comes back, so the caller has to drop it.
 * PathInfCoord is the exception, as it reads an array of texts and keeps an entry even for bad
 * input.
 */
#include "data/CSV_Kestrow_Rows.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "data/CSV_Kestrow.h"
#include "data/QV_CSV_Read.h"
#include "engine/QV_Log.h"

using json = nlohmann::json;
using K = CSV_Kestrow;

// Overwrites all five settings whenever it runs: an object holding only
// orb_Element_Advantage_Cell_add sets the other numbers to 0 and does not keep their defaults of
// 50 and 5. LoadText calls it on a copy, so a failed read never reaches the live settings.
bool CSV_Kestrow_Config::ReadJson(const json& j) {
  bool ok = true;
  http_addr_match_room = K::GetJson(j, "http_addr_match_room", &ok);
  orb_Element_Advantage_Cell_add = K::GetJson_Int(j, "orb_Element_Advantage_Cell_add", &ok);
  orb_Element_Advantage_Cell_reduce = K::GetJson_Int(j, "orb_Element_Advantage_Cell_reduce", &ok);
  orb_Element_Advantage_dragon_same_add = K::GetJson_Int(j, "orb_Element_Advantage_dragon_same_add", &ok);
  orb_Element_Advantage_dragon_other_reduce = K::GetJson_Int(j, "orb_Element_Advantage_dragon_other_reduce", &ok);
  return ok;
}

bool CSV_element_advantage_table::ReadJson(const json& j) {
  bool ok = true;
  base_prop = K::GetJson(j, "base_prop", &ok);
  // cells and keys are paired by position and must both follow the element order, because the
  // position also decides the slot in arr_prop. Swapping entries in one list alone would put
  // values under the wrong element.
  int32_t* cells[] = {&fire, &water, &tree, &wind, &ground, &electric, &magic,
                      &poison, &evil, &ethereal, &metal, &ice, &normal};
  const char* keys[] = {"fire", "water", "tree", "wind", "ground", "electric", "magic",
                        "poison", "evil", "ethereal", "metal", "ice", "normal"};
  for (size_t i = 0; i < 13; ++i) {
    *cells[i] = K::GetJson_Int(j, keys[i], &ok);
    // Slot 0 is left free, so "fire" at i = 0 lands in slot 1 and "normal" at i = 12 in slot 13,
    // the last of the 14.
    arr_prop[i + 1] = *cells[i];
  }
  base_prop_type = _SF_ORB_PROP_TYPE::None;
  // An unknown name is logged but does not clear ok, so the row is kept and does not block the
  // load.
  if (!SF_TryParseEnum(base_prop, base_prop_type, true))
    QV_Log::Error("CSV_element_advantage_table : base_prop : '" + base_prop + "' is not an element");
  return ok;
}

bool CSV_orb_merge_level::ReadJson(const json& j) {
  bool ok = true;
  // Becomes the key in the merge table. Calc_Merge_Orb_Damage asks for its level plus 1, so the
  // row with level 1 serves merge level 0.
  level = K::GetJson_Int(j, "level", &ok);
  attack_damage = K::GetJson_Int(j, "attack_damage", &ok);
  increment_percent = K::GetJson_Double(j, "increment_percent", &ok);
  return ok;
}

bool CSV_orb_upgrade::ReadJson(const json& j) {
  bool ok = true;
  level = K::GetJson_Int(j, "level", &ok);
  attack_damage = K::GetJson_Int(j, "attack_damage", &ok);
  increment_percent = K::GetJson_Double(j, "increment_percent", &ok);
  // This second read is the stricter one: 3000000 is fine as a double but too large for
  // thousandths in 32 bits, and it makes the row bad.
  fb_increment_percent = K::GetJson_Float(j, "increment_percent", &ok);
  cost = K::GetJson_Int(j, "cost", &ok);
  return ok;
}

bool CSV_base_stats_for_rarity::ReadJson(const json& j) {
  bool ok = true;
  rarity = K::GetJson(j, "rarity", &ok);
  value = K::GetJson_Double(j, "value", &ok);
  total_value = K::GetJson_Double(j, "total_value", &ok);
  extra_stats = K::GetJson_Double(j, "extra_stats", &ok);
  game_rarity_type = RARITY_TYPE::Common;
  // The result is not looked at, so an unknown rarity text does not make the row bad.
  SF_TryParseEnum(rarity, game_rarity_type, true);
  // A value of 1.259 gives 125. The range is checked while the number is still a double, since
  // casting one that does not fit is undefined: 30000000 would need 3000000000, so it gives 0 and
  // a bad row.
  const double scaled = std::trunc(value * 100.0);
  if (scaled >= -2147483648.0 && scaled <= 2147483647.0) {
    game_rarity_int = static_cast<int32_t>(scaled);
  } else {
    game_rarity_int = 0;
    ok = false;
  }
  QV_Log::Info("CSV_base_stats_for_rarity : " + rarity + " : " + std::to_string(value));
  QV_Log::Info("CSV_base_stats_for_rarity : " + std::string(SF_EnumName(game_rarity_type)) + " : " +
               std::to_string(game_rarity_int));
  return ok;
}

bool CSV_base_stats_for_type::ReadJson(const json& j) {
  bool ok = true;
  prop_name = K::GetJson(j, "prop_name", &ok);
  strength = K::GetJson_Int(j, "strength", &ok);
  dexterity = K::GetJson_Int(j, "dexterity", &ok);
  intelligence = K::GetJson_Int(j, "intelligence", &ok);
  luck = K::GetJson_Int(j, "luck", &ok);
  order = K::GetJson_Int(j, "order", &ok);
  return ok;
}

bool CSV_extra_stats_probabilities::ReadJson(const json& j) {
  bool ok = true;
  stats = K::GetJson(j, "stats", &ok);
  primary = K::GetJson_Double(j, "primary", &ok);
  secondary = K::GetJson_Double(j, "secondary", &ok);
  tertiary = K::GetJson_Double(j, "tertiary", &ok);
  return ok;
}

bool CSV_orb_grade_level_individual_value::ReadJson(const json& j) {
  bool ok = true;
  grade = K::GetJson(j, "grade", &ok);
  level = K::GetJson_Int(j, "level", &ok);
  attack_damage = K::GetJson_Int(j, "attack_damage", &ok);
  qelt_required = K::GetJson_Double(j, "qelt_required", &ok);
  // Read as an integer, so 1.9 becomes 1, while qelt_required keeps its fraction.
  usd_required = K::GetJson_Int(j, "usd_required", &ok);
  min = K::GetJson_Int(j, "min", &ok);
  max = K::GetJson_Int(j, "max", &ok);
  return ok;
}

bool CSV_marbix_rarity::ReadJson(const json& j) {
  bool ok = true;
  eng = K::GetJson(j, "eng", &ok);
  kor = K::GetJson(j, "kor", &ok);
  // The field has an underscore because the key is a C++ keyword.
  int_ = K::GetJson_Int(j, "int", &ok);
  return ok;
}

bool CSV_marbix_rarity_probabilities::ReadJson(const json& j) {
  bool ok = true;
  rarity = K::GetJson(j, "rarity", &ok);
  legendary = K::GetJson_Double(j, "legendary", &ok);
  unique = K::GetJson_Double(j, "unique", &ok);
  epic = K::GetJson_Double(j, "epic", &ok);
  rare = K::GetJson_Double(j, "rare", &ok);
  superior = K::GetJson_Double(j, "superior", &ok);
  return ok;
}

bool PathInfCoord::Read(const json& j) {
  // Cleared before the type check, so a value that is not an array leaves the list empty and not
  // with old points.
  lt_coord2d.clear();
  if (!j.is_array()) {
    QV_Log::Error("PathInfCoord.Read : not an array");
    return false;
  }
  bool ok = true;
  for (size_t i = 0; i < j.size(); ++i) {
    const json& e = j[i];
    const std::string text = e.is_string() ? e.get<std::string>() : std::string();
    const size_t comma = text.find(',');
    if (!e.is_string() || comma == std::string::npos) {
      QV_Log::Error("PathInfCoord.Read : entry " + std::to_string(i) + " is not x,y : " + K::Json_Brief(e));
      ok = false;
    }
    // Without a comma, substr takes the whole text, so "7" still supplies x.
    const std::string x = text.substr(0, comma);
    const std::string rest = comma == std::string::npos ? std::string() : text.substr(comma + 1);
    // Cut at a second comma, so "3,4,9" gives the point 3,4.
    const std::string y = rest.substr(0, rest.find(','));
    // Bad entries add a point as well, which keeps the list index equal to the array index.
    lt_coord2d.emplace_back(QV_CSV_Common::TryParseInt(x), QV_CSV_Common::TryParseInt(y));
  }
  return ok;
}
