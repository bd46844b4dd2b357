#pragma once
// What a player owns inside the battle: owned orbs and emblems, five decks, and the account master
// with the local and the other participant's inventories. The deterministic form of the older
// local inventory: values that one draws at random are fixed here, and random picks use the
// instance's seeded source. The battle only creates the master and links it at load; nothing in
// the battle fills the inventories. The master is not part of any snapshot.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "battle/SF_BaseMarbix.h"
#include "battle/SF_Marbix_Ids.h"
#include "data/SF_CSV_Pages.h"
#include "syncframe/QV_OrderedMap.h"

class QV_SDF_BinaryReader;
class QV_SDF_BinaryWriter;
class _BEADS_HAVE_INF;

// An owned orb.
class _SF_BEADS_HAVE_INF {
 public:
  // The instance part of the orb's JSON form.
  struct _SF_ORB_INST {
    int32_t id = 0;
    int32_t orb_id = 0;
    int32_t individual_value = 0;
    int32_t orb_skill_id = 0;
    int32_t grade = 0;
    int32_t level = 0;
  };
  // The definition part of the orb's JSON form.
  struct _SF_ORB_DEFINE {
    int32_t ATK = 0;
    int32_t ATK_Speed = 0;
    QV_SFWU_Float_ByInt Critical_Per;
    QV_SFWU_Float_ByInt Critical_Damage;
    _SF_CSV_GUARD_TARGET_TYPE_1 TARGET_TYPE_1 = _SF_CSV_GUARD_TARGET_TYPE_1::None;
    _SF_CSV_GUARD_TARGET_TYPE_2 TARGET_TYPE_2 = _SF_CSV_GUARD_TARGET_TYPE_2::None;
    int32_t MultiFire = 1;
    int32_t marbix_type = 0;  // the element
    int32_t Splash_Attack = 0;
    QV_SFWU_Float_ByInt Add_Mana_Gain;
  };

  int32_t InstID = 0;       // key in the inventory
  int32_t CSV_BEAD_ID = 0;  // its row of the orb page
  int32_t ItemType = 0;
  int32_t Upgrade_level = 1;
  int32_t exp = 0;
  int32_t obj_random_val = 100;  // the individual value
  _SF_ORB_PROP_TYPE random_orb_prop_type = _SF_ORB_PROP_TYPE::None;  // given when the row has none
  int32_t InGameFusionLevel = 1;
  _SF_ORB_INST orb_inst;
  _SF_ORB_DEFINE orb_define;
  // The row copy with the individual value applied; none until made, or when the row is missing.
  std::optional<SF_CSV_BEADS_OBJ> csv_inst;

  // Reads the JSON form; the row copy is built from the definition part. Not an object: false,
  // logged, the record unchanged. Missing or malformed values read as 0.
  bool Parse_Json(const nlohmann::json& node);
  // The row copy from the definition part alone (a blank row when there was none).
  void Inst_CSV_BEADS_OBJ();
  // Copies csv (without it the orb page's row CSV_BEAD_ID) into csv_inst; a row without element
  // becomes Wind; then applies obj_random_val + Upgrade_level. A negative obj_val means 100.
  // False, logged, without a row copy when there is no row.
  bool Inst_CSV_BEADS_OBJ(const QV_SFW_Inst_Marbix* sf_inst, const SF_CSV_BEADS_OBJ* csv, int32_t obj_val);
  void TempObjRandomVal() { obj_random_val = 100; }
  // Adds experience; the tick-world tables give no level steps, so no level changes: 0.
  int32_t Add_LevelExp(int32_t add_exp);
  // The six stored values of s, then the row copy rebuilt from s's with the individual value 100.
  void Copy(const QV_SFW_Inst_Marbix* sf_inst, const _SF_BEADS_HAVE_INF& s);
  // s's JSON parts and six stored values, then the row copy from the definition part.
  void Copy(const _SF_BEADS_HAVE_INF& s);
};

// An owned emblem.
class _SF_EMBLEM_HAVE_INF {
 public:
  int32_t InstID = 0;
  int32_t CSV_EMBLEM_ID = 0;
  int32_t level = 1;
  int32_t exp = 0;
  int32_t Group_ID = 0;
  std::optional<SF_CSV_EMBLEM_OBJ> csv_inst;

  // The emblem page's row CSV_EMBLEM_ID (its fields; the row's key is not copied). False, logged,
  // without a row copy when it is missing.
  bool Inst_Emblem(const QV_SFW_Inst_Marbix* inst);
  void Inst_Emblem_Group_ID(int32_t level_) { (void)level_; }
  int32_t Get_ORBPROPVal() const { return 0; }
  // InstID, CSV_EMBLEM_ID, level, Group_ID as little-endian 32-bit integers.
  void OnSerialize(QV_SDF_BinaryWriter& bw) const;
  // Short data: false, logged, the record unchanged.
  bool OnDeserialize(QV_SDF_BinaryReader& br);
};

// Five orb slots (the orbs' InstID, 0 for empty) and one emblem.
class _SF_PLAYER_BEADS_DECK {
 public:
  QV_SFW_Inst_Marbix* inst = nullptr;  // for the seeded random source
  static constexpr int32_t MAX_BEADS = 5;
  static constexpr int32_t MAX_DECK = 5;
  std::array<int32_t, MAX_BEADS> beadsHaveID_arr{};
  int32_t emblemHaveID = 0;

  // False when instID already sits in a slot, or (logged) for a slot outside the deck.
  bool Eq_Beads(int32_t instID, int32_t slot_idx);
  void Eq_Emblem(int32_t instID) { emblemHaveID = instID; }
  void Log() const {}
  // A slot orb other than except_InstID, by one draw of the seeded source. Without a candidate
  // (or without an instance) no draw is made and 0 is returned, logged.
  int32_t GetSlot_Random_OnlyBeads(int32_t except_InstID) const;
};

class _SF_PLAYER_INF {
 public:
  QV_SFW_Inst_Marbix* inst = nullptr;
  SF_MarbixLogicFrame* logic = nullptr;
  int32_t select_Deck = 0;
  std::array<_SF_PLAYER_BEADS_DECK, _SF_PLAYER_BEADS_DECK::MAX_DECK> decks{};
  QV_OrderedMap<int32_t, std::unique_ptr<_SF_BEADS_HAVE_INF>> dic_have_beads;
  QV_OrderedMap<int32_t, std::unique_ptr<_SF_EMBLEM_HAVE_INF>> dic_have_emblem;
  bool test_loaded = false;

  void Set_Inst(QV_SFW_Inst_Marbix* inst_);
  // Empties both maps; the decks stay.
  void Clear();
  void SetDeckNum(int32_t deck) { select_Deck = deck; }
  // None, logged, for an index outside the decks.
  _SF_PLAYER_BEADS_DECK* Get_PLAYER_BEADS_DECK(int32_t idx);
  _SF_PLAYER_BEADS_DECK* Get_PLAYER_BEADS_DECK_Select() { return Get_PLAYER_BEADS_DECK(select_Deck); }

  // Rebuilds the row copy from the orb page (individual value 100) and stores the orb under its
  // InstID, replacing one there.
  _SF_BEADS_HAVE_INF* Add_BEADS_HAVE_INF(_SF_BEADS_HAVE_INF inf);
  bool Remove_BEADS_HAVE_INF(int32_t id) { return dic_have_beads.Remove(id); }
  _SF_BEADS_HAVE_INF* Get_BEADS_HAVE_INF(int32_t id);
  // The first owned orb, in map order, whose row copy is row csv_id.
  _SF_BEADS_HAVE_INF* Get_BEADS_HAVE_INF_ByCSV_ID(int32_t csv_id);
  std::vector<_SF_BEADS_HAVE_INF*> Get_List_BEADS_HAVE_INF();
  std::vector<_SF_EMBLEM_HAVE_INF*> Get_List_EMBLEM_HAVE_INF();
  bool Eq_BeadsDeck(int32_t deck, int32_t instID, int32_t slot_idx, bool send_net);
  // Copies of the selected deck's five orbs in slot order; a blank record for a slot whose orb
  // is not owned.
  std::vector<_SF_BEADS_HAVE_INF> GetCurDeck_HaveInf();
  // A random owned orb of the selected deck, other than the first slot orb of table row
  // csv_Beads_ID when csv_Beads_ID >= 0; none when nothing is left to pick.
  _SF_BEADS_HAVE_INF* GetCSVBeadsRandom(int32_t csv_Beads_ID);

  _SF_EMBLEM_HAVE_INF* Add_EMBLEM_HAVE_INF(_SF_EMBLEM_HAVE_INF inf);
  bool Eq_Emblem(int32_t instID, bool send_net) {
    (void)instID;
    (void)send_net;
    return true;
  }
  _SF_EMBLEM_HAVE_INF* Get_EMBLEM_HAVE_INF(int32_t instID);
  // idx below 0 becomes the last index, at or past the end 0; the emblem there in map order.
  _SF_EMBLEM_HAVE_INF* Get_EMBLEM_HAVE_INF_Index(int32_t& idx);
  _SF_EMBLEM_HAVE_INF* Get_EMBLEM_HAVE_INF_Eq() { return nullptr; }
  _SF_EMBLEM_HAVE_INF* Find_EMBLEM_HAVE_INF_ByPrfName(const std::string& prf);
  // Sets the emblem's exp; the level stays.
  void UpdateLevel_EMBLEM_HAVE_INF(int32_t instID, int32_t level, int32_t exp);
};

class SF_Account_MD : public SF_BaseMarbix {
 public:
  _SF_PLAYER_INF Player_inf;
  _SF_PLAYER_INF Player_inf_other;
  bool use_TEST_deck = false;
  std::vector<int32_t> TEST_deck_user_CSV_ORB_ID;
  _SF_GAME_MODE sel_game_mode = _SF_GAME_MODE::Single;
  bool enteredLobby = false;
  int32_t ingame_result = 0;
  int32_t ingame_result_class_point = 0;
  int32_t ingame_result_gold_point = 0;
  bool load_player = false;

  _SF_PLAYER_INF* GetPlayer(bool localhost) { return localhost ? &Player_inf : &Player_inf_other; }
  const _SF_PLAYER_INF* GetPlayer(bool localhost) const { return localhost ? &Player_inf : &Player_inf_other; }
  // Links both inventories to the battle instance.
  void StepStart_PreInit();
  static _SF_BEADS_HAVE_INF MakeTemp_HaveBeads(int32_t instID, int32_t csv_id);
  static _SF_EMBLEM_HAVE_INF MakeTemp_HaveEmblem(int32_t instID, int32_t csv_id);
  _SF_BEADS_HAVE_INF* Find_HaveBeads(int32_t instID) { return Player_inf.Get_BEADS_HAVE_INF(instID); }
};

// The older inventory's orb takes the six stored values of a battle orb; its row copy stays. The
// element is carried over by element, not by number: the two enumerations order them differently.
// (A free function: the older record's folder sits below this one.)
void Copy_BEADS_HAVE_INF(_BEADS_HAVE_INF& d, const _SF_BEADS_HAVE_INF& s);
// The older enumeration's member of the same element; RANDOM for None or a value outside.
_ORB_PROP_TYPE To_ORB_PROP_TYPE(_SF_ORB_PROP_TYPE t);
