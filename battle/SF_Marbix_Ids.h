/*
 * Gives the numbers by which the game's pooled classes and tick inputs are told apart. Both id
 * sets extend the framework's, so one type name reaches the inherited ids as well as the game's
 * own.
 */
#pragma once
// The game's class ids and input protocol ids, and its game modes.
#include <cstdint>

#include "syncframe/QV_SC_Ids.h"

// Plain int32_t constants, so they compare directly with the class_id a factory is handed. A
// number that repeats an inherited one still compiles, so check the base set before adding one.
struct QV_SC_CLASSID_Marbix : QV_SC_CLASSID {
  static constexpr int32_t SF_WaveInfo_Unit = 100;
  static constexpr int32_t SF_Unit_Guard = 101;
  static constexpr int32_t SF_Unit_Enemy = 102;
  static constexpr int32_t SF_BulletObj = 103;
  static constexpr int32_t QV_TagTrigger_Act_Marbix = 200;
  static constexpr int32_t QV_TagTrigger_Act_Marbix_Orb = 201;
  static constexpr int32_t QV_TagTrigger_Act_Marbix_Area = 202;
  static constexpr int32_t QV_TagTrigger_Act_Marbix_Dragon = 203;
  static constexpr int32_t QV_TagTrigger_Act_Marbix_Enemy = 204;
  static constexpr int32_t eff_obj_state = 211;
  static constexpr int32_t eff_obj_area = 212;
  static constexpr int32_t eff_obj_enemy_emp = 213;
  static constexpr int32_t eff_obj_skill_arrow = 214;
  static constexpr int32_t eff_obj_skill_charge = 215;
  static constexpr int32_t eff_obj_skill_gun = 216;
  static constexpr int32_t eff_obj_skill_hurricane = 217;
  static constexpr int32_t eff_obj_skill_laser = 218;
  static constexpr int32_t eff_obj_skill_moon = 219;
  static constexpr int32_t eff_obj_skill_stun = 220;
  static constexpr int32_t eff_obj_skill_sun = 221;
  static constexpr int32_t eff_obj_skill_thunder = 222;
  static constexpr int32_t eff_obj_skill_toxic = 223;
  static constexpr int32_t eff_obj_skill_acid = 224;
  // The ids below are written out, not computed from this base: changing 300 leaves 301 and 302
  // where they are.
  static constexpr int32_t TRG_GAME_OBJ_BASE = 300;
  static constexpr int32_t bullet_laser = 301;
  static constexpr int32_t game_obj_meteor = 302;
};

struct QV_SC_PROTOCOL_ID_Marbix : QV_SC_PROTOCOL_ID {
  static constexpr int32_t Tick_Sub_SummonOrb = 11;
  static constexpr int32_t Tick_Sub_OrbDragStart = 12;
  static constexpr int32_t Tick_Sub_OrbDragEnd = 13;
  static constexpr int32_t Tick_Sub_GiveUp = 14;
  static constexpr int32_t Tick_Sub_EqSlotUpgrade = 15;
};

// The mode decides how many players a game waits for at login and whether its end record is read
// as a win or a loss, which happens for VS alone.
enum class _SF_GAME_MODE : int32_t { Single = 0, VS = 1, Coper = 2 };
