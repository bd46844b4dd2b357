#pragma once
// The numbered events the older battle broadcasts to its units' skills: the same number is the
// tag and the event number, the event text is empty, and answers come back in the dictionary.
#include <cstdint>

enum class _BEADS_EVENT : int32_t {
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
  ENEMY_CREATE = 401,
  ENEMY_DAMAGE = 402,
  ENEMY_DAMAGE_FIX = 403,
  ENEMY_DESTROY = 404,
};

constexpr int32_t QV_EvtNum(_BEADS_EVENT e) { return static_cast<int32_t>(e); }
constexpr int32_t QV_EvtNum(_ENEMY_EVENT e) { return static_cast<int32_t>(e); }
