#pragma once
// The words shared by the battle rules and the skill data: trigger points and buff-state keys,
// keys of the event-argument dictionary that travels with one raising of a point, and the
// dictionary itself. The element enumeration _SF_ORB_PROP_TYPE is the data tables' own.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "data/SF_CSV_Enums.h"
#include "engine/QV_CallByName.h"
#include "syncframe/QV_SFWU_FloatBase.h"

// Points 1-16 are raised by the rules; 17-30 are buff-state keys (24 is also raised).
enum class MARBIX_TRIGGER_REG : int32_t {
  None = 0,
  init,
  timer,
  timer_once,
  orb_shot,
  bullet_hit_enemy,
  hit_enemy,
  drag_end,
  orb_merge_end,
  time_repeat,
  damage_add,
  damage_fix,
  destroy_enemy,
  update_area_orb,
  update_area_enemy,
  merge_orb_Neighb,
  update_orb_level,
  state_damage_fix,
  state_move_speed,
  state_move_stop,
  state_atk,
  state_atk_speed,
  state_cri_per,
  state_cri_fix,
  state_one_kill,
  state_fire_splash_range,
  state_multi_shot,
  state_fire_stop,
  state_orb_all_stop,
  state_all_random_target,
  state_fire_splash_use,
};

enum class MARBIX_EVENT_ARG : int32_t {
  None = 0,
  OTHER_ORB,
  HIT_ENEMY,
  MERGE_SUCC,
  MERGE_FAIL,
  ORB_ATK,
  ENEMY_COUNT,
  damage_fix,
  damage_add,
  one_kill,
  one_shot_stop,
};

template <>
struct SF_EnumNames<MARBIX_TRIGGER_REG> {
  static constexpr std::array<std::string_view, 31> names = {
      "None",           "init",
      "timer",          "timer_once",
      "orb_shot",       "bullet_hit_enemy",
      "hit_enemy",      "drag_end",
      "orb_merge_end",  "time_repeat",
      "damage_add",     "damage_fix",
      "destroy_enemy",  "update_area_orb",
      "update_area_enemy", "merge_orb_Neighb",
      "update_orb_level", "state_damage_fix",
      "state_move_speed", "state_move_stop",
      "state_atk",      "state_atk_speed",
      "state_cri_per",  "state_cri_fix",
      "state_one_kill", "state_fire_splash_range",
      "state_multi_shot", "state_fire_stop",
      "state_orb_all_stop", "state_all_random_target",
      "state_fire_splash_use"};
};

template <>
struct SF_EnumNames<MARBIX_EVENT_ARG> {
  static constexpr std::array<std::string_view, 11> names = {
      "None",       "OTHER_ORB",  "HIT_ENEMY",  "MERGE_SUCC", "MERGE_FAIL",   "ORB_ATK",
      "ENEMY_COUNT", "damage_fix", "damage_add", "one_kill",   "one_shot_stop"};
};

inline int32_t ToInt(MARBIX_TRIGGER_REG t) { return static_cast<int32_t>(t); }

// One value of an event-argument dictionary: an integer, a fixed-point number or an object (a unit).
using Marbix_ArgVal = std::variant<std::monostate, int32_t, QV_SFWU_Float_ByInt, QV_Object*>;

// The event-argument dictionary of one raising of a trigger point; keyed by MARBIX_EVENT_ARG.
// Looked up by key only, never walked. It is an object so that it can travel in call arguments.
class Marbix_DicArg : public QV_Object {
 public:
  std::map<int32_t, Marbix_ArgVal> dic;

  Marbix_DicArg() = default;
  Marbix_DicArg(const Marbix_DicArg&) = default;
  Marbix_DicArg& operator=(const Marbix_DicArg&) = default;
  Marbix_DicArg(Marbix_DicArg&&) = default;
  Marbix_DicArg& operator=(Marbix_DicArg&&) = default;

  bool Empty() const { return dic.empty(); }
};
