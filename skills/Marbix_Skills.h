#pragma once
// The skill library: the skill-function acts and the effect objects, made by class id for the
// battle's pools and for the skill tables' template acts.
//
// Install() must run before a battle or a skill-table load uses them; it also connects the skill
// tables to the data library. Marbix_Setup calls it first in every role's set-up.
#include <cstdint>
#include <memory>

class QV_SC_BaseObj;

class Marbix_Skills {
 public:
  // Safe to call again.
  static void Install();
  // A new object of a skill class (201-204, 211-224, 301, 302); none for any other id.
  static std::unique_ptr<QV_SC_BaseObj> NewInst(int32_t class_id);
};
