#include "battle/Marbix_SkillData.h"

std::vector<std::string> csv_skill_arg::GetArg() const {
  std::vector<std::string> out;
  out.push_back(arg[0]);
  for (size_t i = 1; i < arg.size() && !arg[i].empty(); ++i) out.push_back(arg[i]);
  return out;
}

std::string csv_skill_arg::Log() const {
  std::string s = "csv_skill_arg : " + part + " : " + name + " : " + arg_name + " : " + game_mode;
  for (const std::string& a : arg) s += " : " + a;
  return s;
}
