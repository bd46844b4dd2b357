#pragma once
// The skill tables' argument row: one row of the row language that skill acts are built from.
// Only what the act rows read is here; loading the tables and the definitions come later.
#include <array>
#include <string>
#include <vector>

class csv_skill_arg {
 public:
  std::string part;
  std::string name;
  std::string arg_name;
  std::string game_mode;
  std::array<std::string, 10> arg;  // arg_1 ... arg_10

  // arg_1 (always, even when empty), then arg_2, arg_3, ... up to the first empty one.
  std::vector<std::string> GetArg() const;
  // part + "_" + name + "_" + game_mode.
  std::string GetKey_Act() const { return part + "_" + name + "_" + game_mode; }
  // The row as one log line.
  std::string Log() const;
};
