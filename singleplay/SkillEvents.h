#pragma once
// The numbered events the older battle broadcasts to its units' skills: the same number is the
// tag and the event number, the event text is empty, and answers come back in the dictionary.
// Tag 0 is carried by skills and effects that answer no event: they are only filed by name and
// counted.
#include <cstdint>

enum class _GAME_EVENT : int32_t {
  None = 100,
  GAME_INIT = 101,
  GAME_START = 102,
  GAME_RE_START = 103,
  GAME_END = 104,
  GAME_ROUND_START = 105,
  GAME_ROUND_END = 106,
  COMMON_SKILL_INIT_EVT = 190,
};

enum class _GAME_PLAYER_EVENT : int32_t {
  None = 200,
  PLAYER_BEADS_CREATE = 201,
  PLAYER_BEADS_FUSION = 202,
  PLAYER_DAMAGE = 203,
};

enum class _BEADS_EVENT : int32_t {
  None = 300,
  BEADS_CREATE = 301,
  BEADS_FUSION = 302,
  BEADS_FUSION_TRY = 303,
  BEADS_DESTROY = 304,
  BEADS_ATK_DAMAGE = 305,
  BEADS_FIRE = 306,
  BEADS_SLOT_UPDATE = 307,
  BEADS_BULLET_GOAL_ENEMY = 308,
};

enum class _ENEMY_EVENT : int32_t {
  None = 400,
  ENEMY_CREATE = 401,
  ENEMY_DAMAGE = 402,
  ENEMY_DAMAGE_FIX = 403,
  ENEMY_DESTROY = 404,
};

constexpr int32_t QV_EvtNum(_GAME_EVENT e) { return static_cast<int32_t>(e); }
constexpr int32_t QV_EvtNum(_GAME_PLAYER_EVENT e) { return static_cast<int32_t>(e); }
constexpr int32_t QV_EvtNum(_BEADS_EVENT e) { return static_cast<int32_t>(e); }
constexpr int32_t QV_EvtNum(_ENEMY_EVENT e) { return static_cast<int32_t>(e); }
