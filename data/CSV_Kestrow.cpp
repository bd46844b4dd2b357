/*
 * Turns balance JSON into the static tables of CSV_Kestrow and answers element, merge and upgrade
 * queries from them. LoadText reads the main document into local rows, moves them into the tables
 * once they are all good, passes the same parsed document to the skill hook and then loads the
 * upgrade rows from a second text. The rows' ReadJson methods call back into the GetJson readers
 * here, which clear a shared ok flag on a bad value and leave it alone otherwise. The tables are
 * process-wide and have no lock here, so loading has to be finished before queries begin.
 */
#include "data/CSV_Kestrow.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "data/QV_CSV_Read.h"
#include "engine/QV_Log.h"

using json = nlohmann::json;
using Ops = QV_SFWU_IntOps;

::CSV_Kestrow_Config CSV_Kestrow::CSV_Kestrow_Config;
QV_OrderedMap<int32_t, ::CSV_base_stats_for_rarity> CSV_Kestrow::CSV_base_stats_for_rarity;
std::vector<::CSV_base_stats_for_type> CSV_Kestrow::CSV_base_stats_for_type;
QV_OrderedMap<_SF_ORB_PROP_TYPE, CSV_element_advantage_table> CSV_Kestrow::dic_CSV_element_advantage_table;
std::vector<::CSV_extra_stats_probabilities> CSV_Kestrow::CSV_extra_stats_probabilities;
QV_OrderedMap<std::string, CSV_orb_grade_level_individual_value> CSV_Kestrow::dic_CSV_orb_grade_level_individual_value;
QV_OrderedMap<int32_t, ::CSV_orb_merge_level> CSV_Kestrow::CSV_orb_merge_level;
QV_OrderedMap<int32_t, ::CSV_orb_upgrade> CSV_Kestrow::dic_CSV_orb_upgrade;
std::vector<::CSV_marbix_rarity> CSV_Kestrow::CSV_marbix_rarity;
std::vector<CSV_marbix_rarity_probabilities> CSV_Kestrow::csv_marbix_rarity_single_probabilities;
std::vector<CSV_marbix_rarity_probabilities> CSV_Kestrow::csv_marbix_rarity_dual_probabilities;

namespace {

// Fixed-point numbers hold thousandths in 32 bits.
constexpr double kFixedLimit = 2147483.0;

// Gives one answer, null, for a non-object, an absent key and a JSON null, which is why the
// readers treat all three as "not given" and not as an error. The pointer leads into obj and lives
// no longer than it does.
const json* Member(const json& obj, std::string_view key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(std::string(key));
  if (it == obj.end() || it->is_null()) return nullptr;
  return &*it;
}

// Only ever clears the flag, so one ok can be passed through a whole row of reads and still show
// an early failure at the end.
template <class T>
T Fail(bool* ok, T neutral) {
  if (ok) *ok = false;
  return neutral;
}

// A decimal text as a fixed-point number; false for anything the store cannot hold.
bool FixedFromText(const std::string& text, QV_SFWU_Float_ByInt& out) {
  double approx = 0;
  // The limit leaves room for the scaling: 2147483 x 1000 = 2147483000 still fits 32 bits.
  if (!QV_CSV_Common::TryParseDouble(text, approx) || std::fabs(approx) >= kFixedLimit) return false;
  if (text.find_first_of("eE") != std::string::npos) {
    // Exponent forms of the writer are tiny fractions here: below a thousandth they truncate to 0.
    if (std::fabs(approx) >= 1.0) return false;
    // "2.5e-1" is stored as 250 thousandths and "5e-5" as 0, while "1e3" was refused above.
    out.SetSrcVal(static_cast<int64_t>(std::trunc(approx * 1000.0)));
    return true;
  }
  // Parsed into a local first, so out keeps its value when the text is refused.
  QV_SFWU_Float_ByInt v;
  if (!v.Parse(text)) return false;
  out = v;
  return true;
}

// Reads each object of an array into a row; false (logged) for a non-array or a bad row.
template <class Row, class Store>
bool ReadRows(const json& root, const char* key, Store store) {
  // An absent or null key counts as an empty table and succeeds; a caller that needs the array has
  // to test for it beforehand.
  const json* arr = Member(root, key);
  if (!arr) return true;
  if (!arr->is_array()) {
    QV_Log::Error(std::string("CSV_Kestrow : ") + key + " : not an array");
    return false;
  }
  for (size_t i = 0; i < arr->size(); ++i) {
    Row row;
    // Reading stops at the first bad row, but the rows before it have already gone to store.
    // Callers therefore collect into a local vector and not straight into a table.
    if (!(*arr)[i].is_object() || !row.ReadJson((*arr)[i])) {
      QV_Log::Error(std::string("CSV_Kestrow : ") + key + " : bad row " + std::to_string(i));
      return false;
    }
    store(std::move(row));
  }
  return true;
}

}  // namespace

std::string CSV_Kestrow::GetJson(const json& obj, std::string_view key, bool* ok) {
  const json* v = Member(obj, key);
  if (!v) return {};
  if (v->is_string()) return v->get<std::string>();
  // The number 12 becomes "12" and true becomes "true"; objects and arrays are refused.
  if (v->is_number() || v->is_boolean()) return v->dump();
  return Fail(ok, std::string());
}

int32_t CSV_Kestrow::GetJson_Int(const json& obj, std::string_view key, bool* ok) {
  const json* v = Member(obj, key);
  if (!v) return 0;
  // Must come before the signed test, which is also true for unsigned values: a number above the
  // int64 range would otherwise be converted before its range was checked.
  if (v->is_number_unsigned()) {
    const auto u = v->get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return Fail(ok, 0);
    return static_cast<int32_t>(u);
  }
  if (v->is_number_integer()) {
    const auto n = v->get<int64_t>();
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return Fail(ok, 0);
    return static_cast<int32_t>(n);
  }
  if (v->is_number_float()) {
    // Fractions are dropped toward zero, 2.9 to 2 and -2.9 to -2, before the range is checked.
    const double d = std::trunc(v->get<double>());
    // Written as a negated range so that NaN is refused too; casting a double that does not fit is
    // undefined.
    if (!(d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max())) return Fail(ok, 0);
    return static_cast<int32_t>(d);
  }
  if (v->is_string()) {
    int32_t n = 0;
    if (QV_CSV_Common::TryParseInt(v->get_ref<const std::string&>(), n)) return n;
  }
  return Fail(ok, 0);
}

QV_SFWU_Float_ByInt CSV_Kestrow::GetJson_Float(const json& obj, std::string_view key, bool* ok) {
  QV_SFWU_Float_ByInt f;
  const json* v = Member(obj, key);
  if (!v) return f;
  if (v->is_number() || v->is_string()) {
    // A number goes through its shortest decimal text, so 0.1 is converted from "0.1" and not from
    // its inexact binary value. Very small numbers may come out in exponent form, which
    // FixedFromText handles.
    const std::string text = v->is_string() ? v->get<std::string>() : v->dump();
    if (FixedFromText(text, f)) return f;
  }
  return Fail(ok, QV_SFWU_Float_ByInt());
}

double CSV_Kestrow::GetJson_Double(const json& obj, std::string_view key, bool* ok) {
  const json* v = Member(obj, key);
  if (!v) return 0;
  if (v->is_number()) return v->get<double>();
  double d = 0;
  if (v->is_string() && QV_CSV_Common::TryParseDouble(v->get_ref<const std::string&>(), d)) return d;
  return Fail(ok, 0.0);
}

std::string CSV_Kestrow::Json_Brief(const json& j) {
  // Invalid UTF-8 is replaced here, where the default handler would throw in the middle of
  // reporting another error.
  std::string text = j.dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() > 200) text = text.substr(0, 200) + "...";
  return text;
}

// Only a value that is not a text clears ok; a text that matches no element gives None and leaves
// ok as it was. The loop needs the element values to run without gaps from 1 to Normal.
_SF_ORB_PROP_TYPE CSV_Kestrow::GetJson_ElementType(const json& obj, std::string_view key, bool* ok) {
  const json* v = Member(obj, key);
  if (!v) return _SF_ORB_PROP_TYPE::None;
  if (!v->is_string()) return Fail(ok, _SF_ORB_PROP_TYPE::None);
  const std::string& text = v->get_ref<const std::string&>();
  for (int32_t e = 1; e <= static_cast<int32_t>(_SF_ORB_PROP_TYPE::Normal); ++e) {
    const std::string_view name = SF_EnumName(static_cast<_SF_ORB_PROP_TYPE>(e));
    // The equal length keeps text[i] in range below. Only the enum name is upper-cased, so "FIRE"
    // can match and "fire" cannot.
    bool eq = name.size() == text.size();
    for (size_t i = 0; eq && i < name.size(); ++i) {
      const char up = (name[i] >= 'a' && name[i] <= 'z') ? static_cast<char>(name[i] - 'a' + 'A') : name[i];
      eq = up == text[i];
    }
    if (eq) return static_cast<_SF_ORB_PROP_TYPE>(e);
  }
  return _SF_ORB_PROP_TYPE::None;
}

bool CSV_Kestrow::LoadText(const std::string& text) {
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {
    QV_Log::Error(std::string("CSV_Kestrow.LoadText : ") + e.what());
    return false;
  }
  if (!root.is_object()) {
    QV_Log::Error("CSV_Kestrow.LoadText : the document is not an object");
    return false;
  }

  // Everything is read aside first, so a bad document leaves the tables as they were.
  ::CSV_Kestrow_Config config = CSV_Kestrow_Config;
  // config starts as a copy of the live settings, so a document without this section leaves them
  // as they are.
  if (const json* c = Member(root, "csv_config_inf_ALIGN")) {
    if (!c->is_object() || !config.ReadJson(*c)) {
      QV_Log::Error("CSV_Kestrow.LoadText : csv_config_inf_ALIGN : malformed");
      return false;
    }
  }
  std::vector<CSV_element_advantage_table> elements;
  // The leading :: is needed inside the class, where the static table of the same name hides the
  // row type.
  std::vector<::CSV_orb_merge_level> merges;
  if (!ReadRows<CSV_element_advantage_table>(root, "csv_element_advantage_table",
                                             [&](CSV_element_advantage_table r) { elements.push_back(std::move(r)); }) ||
      !ReadRows<::CSV_orb_merge_level>(root, "csv_orb_merge_level",
                                       [&](::CSV_orb_merge_level r) { merges.push_back(std::move(r)); }))
    return false;

  CSV_Kestrow_Config = config;
  // Key and row come from the same object in one call. This works because moving a row leaves its
  // enum or integer key intact; a string key would have to be copied out first.
  for (auto& r : elements) dic_CSV_element_advantage_table.Set(r.base_prop_type, std::move(r));
  for (auto& r : merges) CSV_orb_merge_level.Set(r.level, std::move(r));

  bool ok = true;
  // An empty std::function throws when called, hence the test. If the hook throws, the tables
  // stored above stay in place although the result is false.
  if (Marbix_SkillData_Link::Load) {
    try {
      Marbix_SkillData_Link::Load(root);
    } catch (const std::exception& e) {
      QV_Log::Error(std::string("CSV_Kestrow.LoadText : skill tables : ") + e.what());
      ok = false;
    }
  }
  if (!LoadText_CSV_orb_upgrade(QV_CSV_Read::ReadText_SyncFrameFile("csv_orb_upgrade")))
    QV_Log::Error("CSV_Kestrow.LoadText : no upgrade rows were loaded");
  return ok;
}

bool CSV_Kestrow::LoadText_CSV_orb_upgrade(const std::string& text) {
  if (text.empty()) {
    QV_Log::Error("CSV_Kestrow.LoadText_CSV_orb_upgrade : empty text");
    return false;
  }
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {
    QV_Log::Error(std::string("CSV_Kestrow.LoadText_CSV_orb_upgrade : ") + e.what());
    return false;
  }
  // Checked here because ReadRows would accept a missing array as an empty table.
  const json* arr = Member(root, "csv_orb_upgrade");
  if (!arr || !arr->is_array()) {
    QV_Log::Error("CSV_Kestrow.LoadText_CSV_orb_upgrade : no array csv_orb_upgrade");
    return false;
  }
  std::vector<::CSV_orb_upgrade> rows;
  if (!ReadRows<::CSV_orb_upgrade>(root, "csv_orb_upgrade", [&](::CSV_orb_upgrade r) { rows.push_back(std::move(r)); }))
    return false;
  for (auto& r : rows) dic_CSV_orb_upgrade.Set(r.level, std::move(r));
  return true;
}

int32_t CSV_Kestrow::Get_ElementAdvantage_Cell(_SF_ORB_PROP_TYPE src, _SF_ORB_PROP_TYPE tar) {
  const CSV_element_advantage_table* row = dic_CSV_element_advantage_table.Find(src);
  const auto t = static_cast<int32_t>(tar);
  // The target is used as an index, so a value outside the row's 14 cells gives 0, the same as no
  // advantage.
  if (!row || t < 0 || t >= static_cast<int32_t>(row->arr_prop.size())) return 0;
  return row->arr_prop[static_cast<size_t>(t)];
}

QV_SFWU_Float_ByInt CSV_Kestrow::Get_ElementAdvantage_Orb_Enemy_Calc(_SF_ORB_PROP_TYPE src, _SF_ORB_PROP_TYPE tar) {
  QV_SFWU_Float_ByInt f;
  const int32_t cell = Get_ElementAdvantage_Cell(src, tar);
  // With a reduce setting of 50, cell -1 gives -50 / 100 = -0.5. The value is widened before the
  // minus sign because the lowest 32-bit number has no 32-bit opposite. Any cell other than 1 and
  // -1 leaves the fraction at 0.
  if (cell == -1) f.SetVal_DivVal(-static_cast<int64_t>(CSV_Kestrow_Config.orb_Element_Advantage_Cell_reduce), 100);
  else if (cell == 1) f.SetVal_DivVal(CSV_Kestrow_Config.orb_Element_Advantage_Cell_add, 100);
  return f;
}

QV_SFWU_Float_ByInt CSV_Kestrow::Get_ElementAdvantage_Orb_Dragon_Calc(_SF_ORB_PROP_TYPE src, _SF_ORB_PROP_TYPE tar,
                                                                      int32_t dragon_rarity) {
  const auto& c = CSV_Kestrow_Config;
  int32_t v;
  // With both settings at 5 and dragon_rarity 2, the same element gives 5 x (2 + 1) = 15, or 0.15,
  // and another element gives -5 x (5 - 2) = -15, or -0.15.
  if (src == tar) {
    v = Ops::Mul32(c.orb_Element_Advantage_dragon_same_add, Ops::Add32(dragon_rarity, 1));
  } else {
    // The reduction appears twice, as the table defines it.
    v = Ops::Mul32(Ops::Sub32(0, c.orb_Element_Advantage_dragon_other_reduce),
                   Ops::Sub32(c.orb_Element_Advantage_dragon_other_reduce, dragon_rarity));
  }
  QV_SFWU_Float_ByInt f;
  f.SetVal_DivVal(v, 100);
  return f;
}

int32_t CSV_Kestrow::Calc_Merge_Orb_Damage(int32_t atk_src, int32_t level) {
  const ::CSV_orb_merge_level* row = CSV_orb_merge_level.Find(Ops::Add32(level, 1));
  if (!row) return -1;
  // Multiplying first keeps the precision: 7 at 150 percent is 1050 / 100 = 10, while 7 / 100
  // would already be 0.
  return Ops::Div32(Ops::Mul32(atk_src, row->attack_damage), 100);
}

const ::CSV_orb_upgrade* CSV_Kestrow::Find_CSV_orb_upgrade(int32_t level) { return dic_CSV_orb_upgrade.Find(level); }

const CSV_orb_grade_level_individual_value* CSV_Kestrow::Find_CSV_orb_grade_level_individual_value(
    const std::string& grade, int32_t level) {
  // Grade "A" at level 3 is looked up as "A_3", so rows have to be stored under a key from
  // MakeKey_Dic as well.
  return dic_CSV_orb_grade_level_individual_value.Find(CSV_orb_grade_level_individual_value::MakeKey_Dic(grade, level));
}
