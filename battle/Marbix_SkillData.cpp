/*
 * Turns the balance document into skill definitions that own template acts, and answers lookups by
 * skill id and effect name. Load reads the definitions first, because each argument row is matched
 * to a definition by part and shortened name; the row then joins the template act of its full act
 * key. Alignment follows once the rows are in. The dictionaries hold raw pointers into lt_all_,
 * which keeps the definitions alive across loads.
 */
#include "battle/Marbix_SkillData.h"

#include <nlohmann/json.hpp>

#include "battle/QV_SFW_Global_Marbix.h"
#include "battle/QV_TagTrigger_Act_Marbix.h"
#include "battle/SF_Marbix_Ids.h"
#include "data/CSV_Kestrow.h"
#include "syncframe/QV_SFW_Global.h"

using json = nlohmann::json;

QV_OrderedMap<int32_t, csv_skill_define*> Marbix_SkillData::dic_skill_define_id;
QV_OrderedMap<std::string, csv_skill_define*> Marbix_SkillData::dic_skill_define_part_name;
QV_OrderedMap<std::string, int32_t> Marbix_SkillData::dic_hash_skill_class_id;
std::vector<std::unique_ptr<csv_skill_define>> Marbix_SkillData::lt_all_;

namespace {
// Asks the installed factory for the class. If there is no factory, or it yields nothing or an
// object of another type, the plain game act is returned, so the result is not null.
std::unique_ptr<QV_TagTrigger_Act_Marbix> New_TemplateAct(int32_t class_id) {
  if (QV_SC_ClassFactory_Marbix::dlg_NewInst_Skill) {
    std::unique_ptr<QV_SC_BaseObj> o = QV_SC_ClassFactory_Marbix::dlg_NewInst_Skill(class_id);
    if (auto* a = dynamic_cast<QV_TagTrigger_Act_Marbix*>(o.get())) {
      // Ownership passes to the returned pointer here; without the release, o would also delete
      // the act.
      o.release();
      return std::unique_ptr<QV_TagTrigger_Act_Marbix>(a);
    }
  }
  return std::make_unique<QV_TagTrigger_Act_Marbix>();
}
}  // namespace

// ---- argument row

void csv_skill_arg::ReadJson(const json& node) {
  part = CSV_Kestrow::GetJson(node, "part");
  name = CSV_Kestrow::GetJson(node, "name");
  arg_name = CSV_Kestrow::GetJson(node, "arg_name");
  game_mode = CSV_Kestrow::GetJson(node, "game_mode");
  // The keys count from 1 and the array from 0: arg[0] reads "arg_1" and arg[9] reads "arg_10".
  for (size_t i = 0; i < arg.size(); ++i) arg[i] = CSV_Kestrow::GetJson(node, "arg_" + std::to_string(i + 1));
}

std::vector<std::string> csv_skill_arg::GetArg() const {
  std::vector<std::string> out;
  out.push_back(arg[0]);
  // A gap ends the list: with "a", "5", "", "7" in the first four places the result is "a", "5",
  // and the "7" is not seen.
  for (size_t i = 1; i < arg.size() && !arg[i].empty(); ++i) out.push_back(arg[i]);
  return out;
}

std::string csv_skill_arg::GetKey_Define() const {
  // A "_" at the very start does not cut: such a name keeps its whole text.
  const size_t cut = name.find('_', 1);
  // Part "Orb" with name "fire_2" gives "Orb_fire", so numbered variants share one definition
  // while GetKey_Act keeps them in separate acts. The definition's own key uses its name uncut, so
  // that name must have no "_" after its first character for rows to find it.
  return part + "_" + (cut == std::string::npos ? name : name.substr(0, cut));
}

std::string csv_skill_arg::Log() const {
  std::string s = part + " : " + name + " : " + arg_name + " : " + game_mode;
  QV_SFW_Global::LogMsg(false, s);
  return s;
}

// ---- definition

csv_skill_define::csv_skill_define() = default;
// Defined here because the header only forward-declares the act and row classes, and deleting them
// through unique_ptr needs their full types. Members are destroyed in reverse order: acts, then
// the rows they use, then the records.
csv_skill_define::~csv_skill_define() = default;

void csv_skill_define::ReadJson(const json& node) {
  id = CSV_Kestrow::GetJson_Int(node, "id");
  part = CSV_Kestrow::GetJson(node, "part");
  name = CSV_Kestrow::GetJson(node, "name");
  trigger = CSV_Kestrow::GetJson(node, "trigger");
  target = CSV_Kestrow::GetJson(node, "target");
  able_boss = CSV_Kestrow::GetJson(node, "able_boss");
  buff = CSV_Kestrow::GetJson(node, "buff");
  debuff = CSV_Kestrow::GetJson(node, "debuff");
  other_player = CSV_Kestrow::GetJson(node, "other_player");
  non_grade = CSV_Kestrow::GetJson(node, "non_grade");
  cooldown = CSV_Kestrow::GetJson(node, "cooldown");
  description = CSV_Kestrow::GetJson(node, "description");
}

bool csv_skill_define::Add_csv_skill_arg(std::unique_ptr<csv_skill_arg> arg) {
  const std::string key = arg->GetKey_Act();
  QV_TagTrigger_Act_Marbix** found = dic_skill_unit_act.Find(key);
  QV_TagTrigger_Act_Marbix* act = found ? *found : nullptr;
  if (!act) {
    // Templates are only copied from, never pooled or registered. They are of the unit's act
    // class (orb or dragon) when the skill library is installed, else the plain game act.
    if (arg->part != "Orb" && arg->part != "Marbix") {
      // The part is checked before a template is made, so a refused row leaves no empty act
      // behind; its record is freed on return.
      QV_SFW_Global::LogMsg(true, "csv_skill_define.Add_csv_skill_arg : unknown part : " + arg->Log());
      return false;
    }
    lt_act_.push_back(New_TemplateAct(arg->part == "Orb" ? QV_SC_CLASSID_Marbix::QV_TagTrigger_Act_Marbix_Orb
                                                         : QV_SC_CLASSID_Marbix::QV_TagTrigger_Act_Marbix_Dragon));
    act = lt_act_.back().get();
    act->Set_RegName(key);
    dic_skill_unit_act.Set(key, act);
  }
  auto row = std::make_unique<QV_TagTrigger_Util_ScriptRow_Marbix>();
  // The row keeps a raw pointer to the record. Moving the unique_ptr into lt_arg_ below does not
  // move the record itself, so the pointer stays valid.
  row->Set_csv_skill_arg(arg.get());
  act->Add_ScriptRow(row.get());
  lt_row_.push_back(std::move(row));
  lt_arg_.push_back(std::move(arg));
  return true;
}

void csv_skill_define::Align() {
  for (auto& [key, act] : dic_skill_unit_act) act->Align_Act();
}

std::vector<const QV_TagTrigger_Act_Marbix*> csv_skill_define::Get_Acts() const {
  std::vector<const QV_TagTrigger_Act_Marbix*> out;
  for (const auto& [key, act] : dic_skill_unit_act) out.push_back(act);
  return out;
}

// ---- holder

void Marbix_SkillData::Install() {
  Marbix_SkillData_Link::Load = [](const json& root) { Load(root); };
  Marbix_SkillData_Link::Find_Skill_Define = [](int32_t id) { return Find_Skill_Define(id); };
  Marbix_SkillDefine_Link::Get_Unit_Acts = [](const csv_skill_define* d) {
    return d ? d->Get_Acts() : std::vector<const QV_TagTrigger_Act_Marbix*>{};
  };
}

void Marbix_SkillData::Load(const json& root) {
  // Taken at load time, because the factory in place now decides the class of the templates;
  // installing one later does not change those already built.
  loaded_with_skills_ = QV_SC_ClassFactory_Marbix::dlg_NewInst_Skill != nullptr;
  if (root.is_object()) {
    if (auto it = root.find("csv_skill_define"); it != root.end()) Load_csv_skill_define(*it);
    if (auto it = root.find("csv_skill_arg"); it != root.end()) Load_csv_skill_arg(*it);
  }
  Align_csv_skill_define();
  Align_hash_skill_class_id();
}

void Marbix_SkillData::Load_csv_skill_define(const json& node) {
  if (!node.is_array()) return;
  for (const json& e : node) {
    auto d = std::make_unique<csv_skill_define>();
    d->ReadJson(e);
    dic_skill_define_id.Set(d->id, d.get());
    dic_skill_define_part_name.Set(d->GetKey_Define(), d.get());
    lt_all_.push_back(std::move(d));
  }
}

void Marbix_SkillData::Load_csv_skill_arg(const json& node) {
  if (!node.is_array()) return;
  for (const json& e : node) {
    auto a = std::make_unique<csv_skill_arg>();
    a->ReadJson(e);
    csv_skill_define** d = dic_skill_define_part_name.Find(a->GetKey_Define());
    // A row whose definition is not found is dropped without a log line, and its record is freed
    // at the end of this pass.
    if (d) (*d)->Add_csv_skill_arg(std::move(a));
  }
}

void Marbix_SkillData::Align_csv_skill_define() {
  for (auto& [id, d] : dic_skill_define_id) d->Align();
}

void Marbix_SkillData::Align_hash_skill_class_id() {
  static const std::pair<const char*, int32_t> kNames[] = {
      {"eff_obj_state", 211},        {"eff_obj_area", 212},         {"eff_obj_enemy_emp", 213},
      {"eff_obj_skill_arrow", 214},  {"eff_obj_skill_charge", 215}, {"eff_obj_skill_gun", 216},
      {"eff_obj_skill_hurricane", 217}, {"eff_obj_skill_laser", 218}, {"eff_obj_skill_moon", 219},
      {"eff_obj_skill_stun", 220},   {"eff_obj_skill_sun", 221},    {"eff_obj_skill_thunder", 222},
      {"eff_obj_skill_toxic", 223},  {"eff_obj_skill_acid", 224}};
  // Filled by Load, whatever the document holds; before the first Load no effect name resolves. A
  // repeated load sets the same pairs again.
  for (const auto& [n, id] : kNames) dic_hash_skill_class_id.Set(n, id);
}

const csv_skill_define* Marbix_SkillData::Find_Skill_Define(int32_t id) {
  csv_skill_define* const* d = dic_skill_define_id.Find(id);
  return d ? *d : nullptr;
}

int32_t Marbix_SkillData::Get_hash_skill_class_id(const std::string& str) {
  if (const int32_t* id = dic_hash_skill_class_id.Find(str)) return *id;
  QV_SFW_Global::LogMsg(true, "Get_hash_skill_class_id : " + str);
  // Marbix_TriggerMng::inst_eff_obj takes 0 as not found, so no effect class may use 0 as its id.
  return 0;
}
