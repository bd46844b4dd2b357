#pragma once
// Enumerations that the tables name by member name, and their readers. Every enumeration here
// runs from 0 upward without gaps, so a name table in value order describes it.
#include <array>
#include <cstdint>
#include <string_view>

// Element of an orb or enemy.
enum class _SF_ORB_PROP_TYPE : int32_t {
  None = 0, Fire, Water, Tree, Wind, Ground, Electric, Magic, Poison, Evil, Ethereal, Metal, Ice, Normal, MAX
};
// Element order of the emblem pages.
enum class _ORB_PROP_TYPE : int32_t {
  RANDOM = 0, NORMAL, WIND, GROUND, EVIL, ETHEREAL, ICE, ELECTRIC, POISON, MAGIC, TREE, IRON, WATER, FIRE, MAX_COUNT
};
// Whom an orb prefers, and which of them.
enum class _SF_CSV_GUARD_TARGET_TYPE_1 : int32_t { None = 0, BOSS, HP_HIGH, HP_LOW, SPEED_FAST, SPEED_SLOW };
enum class _SF_CSV_GUARD_TARGET_TYPE_2 : int32_t { None = 0, FIRST, LAST, RANDOM };
enum class _SF_ENEMY_UNIT_TYPE : int32_t { None = 0, Normal, Elite };
enum class _SF_BEADS_PROP_TYPE : int32_t { None = 0 };
enum class RARITY_TYPE : int32_t { Common = 0, Superior, Rare, Epic, Unique, Legendary };

template <class E>
struct SF_EnumNames;

template <>
struct SF_EnumNames<_SF_ORB_PROP_TYPE> {
  static constexpr std::array<std::string_view, 15> names = {
      "None", "Fire", "Water", "Tree", "Wind", "Ground", "Electric", "Magic",
      "Poison", "Evil", "Ethereal", "Metal", "Ice", "Normal", "MAX"};
};
template <>
struct SF_EnumNames<_ORB_PROP_TYPE> {
  static constexpr std::array<std::string_view, 15> names = {
      "RANDOM", "NORMAL", "WIND", "GROUND", "EVIL", "ETHEREAL", "ICE", "ELECTRIC",
      "POISON", "MAGIC", "TREE", "IRON", "WATER", "FIRE", "MAX_COUNT"};
};
template <>
struct SF_EnumNames<_SF_CSV_GUARD_TARGET_TYPE_1> {
  static constexpr std::array<std::string_view, 6> names = {"None", "BOSS", "HP_HIGH", "HP_LOW", "SPEED_FAST", "SPEED_SLOW"};
};
template <>
struct SF_EnumNames<_SF_CSV_GUARD_TARGET_TYPE_2> {
  static constexpr std::array<std::string_view, 4> names = {"None", "FIRST", "LAST", "RANDOM"};
};
template <>
struct SF_EnumNames<_SF_ENEMY_UNIT_TYPE> {
  static constexpr std::array<std::string_view, 3> names = {"None", "Normal", "Elite"};
};
template <>
struct SF_EnumNames<_SF_BEADS_PROP_TYPE> {
  static constexpr std::array<std::string_view, 1> names = {"None"};
};
template <>
struct SF_EnumNames<RARITY_TYPE> {
  static constexpr std::array<std::string_view, 6> names = {"Common", "Superior", "Rare", "Epic", "Unique", "Legendary"};
};

bool SF_EnumNameEquals(std::string_view a, std::string_view b, bool ignore_case);

// The member whose name is text (exact case unless ignore_case); false and out unchanged when
// no member has that name.
template <class E>
bool SF_TryParseEnum(std::string_view text, E& out, bool ignore_case = false) {
  const auto& names = SF_EnumNames<E>::names;
  for (size_t i = 0; i < names.size(); ++i) {
    if (SF_EnumNameEquals(names[i], text, ignore_case)) {
      out = static_cast<E>(i);
      return true;
    }
  }
  return false;
}

// A table cell's member: 0 for an empty cell or a text that names no member.
template <class E>
E SF_ParseEnum(std::string_view text) {
  E e{};
  SF_TryParseEnum(text, e);
  return e;
}

// The member's name; "" for a value outside the enumeration.
template <class E>
std::string_view SF_EnumName(E e) {
  const auto i = static_cast<int64_t>(e);
  const auto& names = SF_EnumNames<E>::names;
  if (i < 0 || i >= static_cast<int64_t>(names.size())) return {};
  return names[static_cast<size_t>(i)];
}
