#pragma once
// The player's owned orbs and dragons and the decks, as the web service sends them in JSON. The
// same records travel into a battle inside each participant's game record, so an orb's battle
// values are derived here in fixed point, identically on every participant.
//
// Records are shared: a deck's slots refer to records that the owned-item lists or another deck
// may also hold, so they are held by shared pointers (plain data, no cycles).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/SF_CSV_Enums.h"
#include "syncframe/QV_SFWU_FloatBase.h"

class csv_skill_define;
class QV_SFWU_RandomBase;

class Item_have_orb_tbl {
 public:
  std::string id;
  int32_t tokenId = 0;
  int32_t grade = 0;
  int32_t potential = 0;
  int32_t level = 0;
  int32_t skill = 0;
  int32_t damage = 0;  // the base damage; replaced by the derived damage on reading
  _SF_ORB_PROP_TYPE element = _SF_ORB_PROP_TYPE::None;
  int32_t atk_speed = 0;  // milliseconds between shots
  QV_SFWU_Float_ByInt cri_per;
  QV_SFWU_Float_ByInt cri_atk_add_fix;
  int32_t multi_shot = 0;
  int32_t game_atk = 0;
  int32_t game_upgrade = 0;
  int32_t mergeLevel = 0;
  const csv_skill_define* skill_define = nullptr;

  // Reads the eight keys, derives damage and battle values and links the skill. A null j leaves
  // the record as it is; a malformed one (not an object, a value of the wrong kind) leaves it
  // unchanged too and returns false with an error line.
  bool ReadJson(const nlohmann::json& j);
  // damage x 1.5^(2 grade + 1) x (level / 10 + 1), then the potential factor; all truncating.
  void Calc_Damage();
  void Default_GameData();
  void Link_SkillDefine();
  void Copy(const Item_have_orb_tbl& s) { *this = s; }
  // A test orb for local play: a random element from the battle's seeded source.
  void ClientTest(QV_SFWU_RandomBase& random);
};

class Item_have_dragon_tbl {
 public:
  std::string id;
  std::string deckId;
  int32_t dragonId = 0;
  int32_t rarity = 0;
  int32_t tokenId = 0;
  _SF_ORB_PROP_TYPE element = _SF_ORB_PROP_TYPE::None;
  int32_t luck = 0;
  int32_t growth = 0;
  int32_t level = 0;
  int32_t breeding = 0;
  int32_t potential = 0;
  int32_t dexterity = 0;
  int32_t intelligence = 0;
  int32_t strength = 0;
  std::string landId;
  std::string image;
  const csv_skill_define* skill_define = nullptr;

  // As the orb's reader: null leaves the record, malformed leaves it and returns false.
  bool ReadJson(const nlohmann::json& j);
  // The dragon's skill follows its element; None and Normal keep the definition they had.
  void Link_SkillDefine();
  void ClientTest(QV_SFWU_RandomBase& random);
};

class user_deck_tbl {
 public:
  using Orb = std::shared_ptr<Item_have_orb_tbl>;
  using Dragon = std::shared_ptr<Item_have_dragon_tbl>;

  std::string id;
  int32_t deck_no = 0;  // the deck's index in the user's list
  Orb orb_slot1, orb_slot2, orb_slot3, orb_slot4, orb_slot5;
  Dragon dragon_slot;
  // The same five orbs by slot index; empty entries until ReadJson or Set.
  std::array<Orb, 5> beadsHaveID_arr;

  // Five empty orb records in the slots and an empty dragon.
  user_deck_tbl();

  // "id", "dragon" and "orbSlot1" to "orbSlot5" (an absent key leaves that record as it was),
  // then the array takes the five slots. False (logged) when a part was malformed; that part
  // keeps its previous record.
  bool ReadJson(const nlohmann::json& j);
  bool CheckOrbSkill(int32_t skill) const;
  bool Check_OrbID(const std::string& orb_id) const;
  // Entry slot (0 to 4) of the array; the slot fields stay. Other slots are refused (logged).
  void Set_Orb(int32_t slot, Orb orb);
  // The entries that exist and have an id, in slot order.
  std::vector<Orb> Get_ListOrb() const;
  // The dragon when it has an id, else none.
  Dragon Get_Dragon() const;
  // True when any orb slot or the dragon slot has no id.
  bool Check_Empty() const;
  // The first up to five orbs become slots 1 to 5 and entries 0 to 4; then the dragon.
  void Set(const std::vector<Orb>& lt_orb, Dragon dragon);
  // id, deck number, the six slot records (shared, not copied) and the array entries.
  void Copy(const user_deck_tbl& s);
  void Log() const;

 private:
  Orb& OrbSlot(size_t i);  // i from 0 to 4
  const Orb& OrbSlot(size_t i) const;
};
