#pragma once
// The older local player inventory of the lobby, deck and collection screens and the
// single-play battle: owned orbs and emblems, five decks, tickets. Works on MD_CSV's game pages
// and draws from the engine's unseeded random. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Local_Inventory_Items.h"
#include "syncframe/QV_OrderedMap.h"

class Unit_Guard;

// Five orb slots (the orbs' InstID, 0 for empty) and one emblem.
class _PLAYER_BEADS_DECK {
 public:
  static constexpr int32_t MAX_BEADS = 5;
  static constexpr int32_t MAX_DECK = 5;
  std::array<int32_t, MAX_BEADS> beadsHaveID_arr{};
  int32_t emblemHaveID = 0;

  // False ("Fail to equip") when instID already sits in a slot, or for a slot outside the deck.
  bool Eq_Beads(int32_t instID, int32_t slot_idx);
  void Eq_Emblem(int32_t instID) { emblemHaveID = instID; }
  void Log() const {}
  // The value of a random slot, 0 for an empty one.
  int32_t GetSlot_Random() const;
  // A random orb of the deck other than except_InstID; 0 with an error line when there is none.
  int32_t GetSlot_Random_OnlyBeads(int32_t except_InstID) const;
};

class _PLAYER_INF {
 public:
  int32_t select_Deck = 0;
  std::array<_PLAYER_BEADS_DECK, _PLAYER_BEADS_DECK::MAX_DECK> decks{};
  QV_OrderedMap<int32_t, std::unique_ptr<_BEADS_HAVE_INF>> dic_have_beads;
  QV_OrderedMap<int32_t, std::unique_ptr<_EMBLEM_HAVE_INF>> dic_have_emblem;
  bool test_loaded = false;

  // The older battle's guard maker (Global_MD::Inst_Unit_Guard), installed by the single-play
  // battle, which sits above this folder.
  static inline std::function<Unit_Guard*(_BEADS_HAVE_INF& have)> Inst_Unit_Guard;

  // Empties both maps; the decks stay.
  void Clear();
  void SetDeckNum(int32_t deck) { select_Deck = deck; }
  // None, with an error line, for an index outside the decks.
  _PLAYER_BEADS_DECK* Get_PLAYER_BEADS_DECK(int32_t idx);
  _PLAYER_BEADS_DECK* Get_PLAYER_BEADS_DECK_Select() { return Get_PLAYER_BEADS_DECK(select_Deck); }

  // Rebuilds the row copy (a fresh roll) and stores the orb under its InstID, replacing one there.
  _BEADS_HAVE_INF* Add_BEADS_HAVE_INF(_BEADS_HAVE_INF inf);
  bool Remove_BEADS_HAVE_INF(int32_t id);
  _BEADS_HAVE_INF* Get_BEADS_HAVE_INF(int32_t id);
  // The first owned orb, in map order, whose row copy is row csv_id.
  _BEADS_HAVE_INF* Get_BEADS_HAVE_INF_ByCSV_ID(int32_t csv_id);
  std::vector<_BEADS_HAVE_INF*> Get_List_BEADS_HAVE_INF();
  std::vector<_EMBLEM_HAVE_INF*> Get_List_EMBLEM_HAVE_INF();
  // Deck deck's Eq_Beads; send_net changes nothing.
  bool Eq_BeadsDeck(int32_t deck, int32_t instID, int32_t slot_idx, bool send_net);
  // Copies of the selected deck's five orbs in slot order; a blank record for a slot whose orb
  // is not owned.
  std::vector<_BEADS_HAVE_INF> GetCurDeck_HaveInf();
  // The older battle's guard of the orb in slot idx of the selected deck; none when not owned.
  Unit_Guard* Inst_BeadsCurDeck(int32_t idx);
  // A random orb of the selected deck other than the first one of table row csv_Beads_ID.
  _BEADS_HAVE_INF* GetCSVBeadsRandom(int32_t csv_Beads_ID);

  // Sets the row copy by group and own level, then stores the emblem under its InstID.
  _EMBLEM_HAVE_INF* Add_EMBLEM_HAVE_INF(_EMBLEM_HAVE_INF inf);
  bool Eq_Emblem(int32_t instID, bool send_net) {
    (void)instID;
    (void)send_net;
    return true;
  }
  _EMBLEM_HAVE_INF* Get_EMBLEM_HAVE_INF(int32_t instID);
  // idx below 0 becomes the last index, at or past the end 0; the emblem there in map order.
  _EMBLEM_HAVE_INF* Get_EMBLEM_HAVE_INF_Index(int32_t& idx);
  _EMBLEM_HAVE_INF* Get_EMBLEM_HAVE_INF_Eq() { return nullptr; }
  _EMBLEM_HAVE_INF* Find_EMBLEM_HAVE_INF_ByPrfName(const std::string& prf);
  void UpdateLevel_EMBLEM_HAVE_INF(int32_t instID, int32_t level, int32_t exp);

  // The ticket configuration's maximum for game mode 0, 1 or 2; 0 for another mode.
  int32_t GetTicket_Max(int32_t ingame_mode) const;
  // Tickets charged since start_ticks (QV_Clock ticks) at one per ChargeTime_Single seconds:
  // ticket_cur grows by them, capped at ticket_max; remain_sec is the time to the next one.
  // sec_chargeTime is not used. A charge time of 0 or less charges nothing (remain_sec 0); a
  // clock set back before the start counts as no time elapsed.
  int32_t Calc_TicketTime(int64_t start_ticks, int32_t sec_chargeTime, int64_t& remain_sec, int32_t& ticket_cur,
                          int32_t ticket_max) const;
  // Five random orbs from the orb page's id span, numbered 1 to 5, in slots 0 to 4 of deck 0.
  void TEST_DeckMake();
};
