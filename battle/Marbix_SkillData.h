#pragma once
// The skill tables of the balance document: skill definitions, their argument rows in the row
// language, grouped into template acts by act key, and the effect class names.
// Loaded once per received document, then only read; template acts are never registered.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "syncframe/QV_OrderedMap.h"

class QV_TagTrigger_Act_Marbix;
class QV_TagTrigger_Util_ScriptRow_Marbix;

class csv_skill_arg {
 public:
  std::string part;
  std::string name;
  std::string arg_name;
  std::string game_mode;
  std::array<std::string, 10> arg;  // arg_1 ... arg_10

  // A missing key reads as empty text.
  void ReadJson(const nlohmann::json& node);
  // arg_1 (always, even when empty), then arg_2, arg_3, ... up to the first empty one.
  std::vector<std::string> GetArg() const;
  // part + "_" + name cut before its first "_" after the first character.
  std::string GetKey_Define() const;
  // part + "_" + name + "_" + game_mode.
  std::string GetKey_Act() const { return part + "_" + name + "_" + game_mode; }
  // The row as one log line (also written to the engine log as a notice).
  std::string Log() const;
};

class csv_skill_define {
 public:
  int32_t id = 0;
  std::string part;
  std::string name;
  std::string trigger;
  std::string target;
  std::string able_boss;
  std::string buff;
  std::string debuff;
  std::string other_player;
  std::string non_grade;
  std::string cooldown;
  std::string description;
  // Act key -> template act, in the order the keys first appeared.
  QV_OrderedMap<std::string, QV_TagTrigger_Act_Marbix*> dic_skill_unit_act;

  csv_skill_define();
  ~csv_skill_define();
  csv_skill_define(const csv_skill_define&) = delete;
  csv_skill_define& operator=(const csv_skill_define&) = delete;

  void ReadJson(const nlohmann::json& node);
  std::string GetKey_Define() const { return part + "_" + name; }
  // Files the row into the template act of its act key, made on first use; false (logged, row
  // dropped) when the part names no act kind.
  bool Add_csv_skill_arg(std::unique_ptr<csv_skill_arg> arg);
  void Align();
  // The template acts in key order.
  std::vector<const QV_TagTrigger_Act_Marbix*> Get_Acts() const;

 private:
  // The definition owns its records, rows and template acts; acts and rows point into them.
  std::vector<std::unique_ptr<csv_skill_arg>> lt_arg_;
  std::vector<std::unique_ptr<QV_TagTrigger_Util_ScriptRow_Marbix>> lt_row_;
  std::vector<std::unique_ptr<QV_TagTrigger_Act_Marbix>> lt_act_;
};

class Marbix_SkillData {
 public:
  static QV_OrderedMap<int32_t, csv_skill_define*> dic_skill_define_id;
  static QV_OrderedMap<std::string, csv_skill_define*> dic_skill_define_part_name;
  static QV_OrderedMap<std::string, int32_t> dic_hash_skill_class_id;

  // Installs the links through which the data tables load the skill tables and the units find
  // their template acts. Safe to call again.
  static void Install();

  static void Load(const nlohmann::json& root);
  // Whether skill tables were loaded, the latest with the skill library's class factory in
  // place (their template acts are then the skill classes); a battle checks it before it starts.
  static bool Loaded_With_Skills() { return loaded_with_skills_; }
  static const csv_skill_define* Find_Skill_Define(int32_t id);
  // 0 and a logged error for an unknown name.
  static int32_t Get_hash_skill_class_id(const std::string& str);

  static void Load_csv_skill_define(const nlohmann::json& node);
  static void Load_csv_skill_arg(const nlohmann::json& node);
  static void Align_csv_skill_define();
  static void Align_hash_skill_class_id();

 private:
  // Every definition ever loaded: a later load replaces dictionary entries, but battle acts may
  // still point into the rows of earlier ones, so none is freed before the process ends.
  static std::vector<std::unique_ptr<csv_skill_define>> lt_all_;
  static inline bool loaded_with_skills_ = false;
};
