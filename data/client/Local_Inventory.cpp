/*
 * Keeps the player's orbs and emblems in two maps keyed by InstID, while the decks hold bare
 * InstIDs, so a slot can name an orb that is not owned. Code going from a slot to an orb therefore
 * looks the id up again and has to handle a miss. The maps own the records: a pointer handed out
 * lasts only until its record is removed, replaced or cleared.
 */
#include "data/client/Local_Inventory.h"

#include <algorithm>
#include <limits>

#include "data/MD_CSV.h"
#include "engine/QV_Clock.h"
#include "engine/QV_Log.h"
#include "engine/QV_Random.h"
#include "toolkit/QV_Engine.h"

namespace {

// The whole id span that TEST_DeckMake lists; a downloaded page must not make it exhaust memory.
constexpr int64_t MAX_TEST_ID_SPAN = 1 << 16;

}  // namespace

// An InstID may sit in only one slot of a deck. Since empty slots hold 0, an instID of 0 is
// refused as a duplicate while any slot is empty. Ownership is not checked here.
bool _PLAYER_BEADS_DECK::Eq_Beads(int32_t instID, int32_t slot_idx) {
  if (slot_idx < 0 || slot_idx >= MAX_BEADS) {
    QV_Log::Error("Fail to equip : no slot " + std::to_string(slot_idx));
    return false;
  }
  if (std::find(beadsHaveID_arr.begin(), beadsHaveID_arr.end(), instID) != beadsHaveID_arr.end()) {
    QV_Log::Info("Fail to equip");
    return false;
  }
  beadsHaveID_arr[static_cast<size_t>(slot_idx)] = instID;
  return true;
}

int32_t _PLAYER_BEADS_DECK::GetSlot_Random() const {
  return beadsHaveID_arr[static_cast<size_t>(QV_Random::Range(0, MAX_BEADS))];
}

int32_t _PLAYER_BEADS_DECK::GetSlot_Random_OnlyBeads(int32_t except_InstID) const {
  std::vector<int32_t> lt;
  for (int32_t id : beadsHaveID_arr) {
    // Slots {3, 0, 7, 0, 9} with except_InstID 7 leave {3, 9}. An except_InstID of 0 excludes no
    // orb, because empty slots are dropped anyway.
    if (id > 0 && id != except_InstID) lt.push_back(id);
  }
  if (lt.empty()) {
    QV_Log::Error("Error!!!: GetSlot_Random_OnlyBeads : lt.Count < 1");
    return 0;
  }
  return QV_Engine::GetArray_Random(lt);
}

void _PLAYER_INF::Clear() {
  // Deck slots go on naming the old InstIDs, so lookups through them miss until orbs with those
  // ids are added again.
  dic_have_beads.Clear();
  dic_have_emblem.Clear();
}

_PLAYER_BEADS_DECK* _PLAYER_INF::Get_PLAYER_BEADS_DECK(int32_t idx) {
  if (idx < 0 || static_cast<size_t>(idx) >= decks.size()) {
    QV_Log::Error("Get_PLAYER_BEADS_DECK : no deck " + std::to_string(idx));
    return nullptr;
  }
  return &decks[static_cast<size_t>(idx)];
}

_BEADS_HAVE_INF* _PLAYER_INF::Add_BEADS_HAVE_INF(_BEADS_HAVE_INF inf) {
  inf.Inst_CSV_BEADS_OBJ(nullptr, -1);
  auto owned = std::make_unique<_BEADS_HAVE_INF>(std::move(inf));
  // The record is on the heap, so p stays valid once the map owns it. The key is read through p
  // because owned is given away in the same call.
  _BEADS_HAVE_INF* p = owned.get();
  dic_have_beads.Set(p->InstID, std::move(owned));
  return p;
}

bool _PLAYER_INF::Remove_BEADS_HAVE_INF(int32_t id) { return dic_have_beads.Remove(id); }

_BEADS_HAVE_INF* _PLAYER_INF::Get_BEADS_HAVE_INF(int32_t id) {
  if (auto* p = dic_have_beads.Find(id)) return p->get();
  QV_Log::Info("Can't find!!! : Get_BEADS_HAVE_INF : " + std::to_string(id));
  return nullptr;
}

_BEADS_HAVE_INF* _PLAYER_INF::Get_BEADS_HAVE_INF_ByCSV_ID(int32_t csv_id) {
  for (auto& e : dic_have_beads) {
    // An orb without a row copy cannot match and is passed over.
    if (e.second->csv_inst && e.second->csv_inst->ID_int == csv_id) return e.second.get();
  }
  QV_Log::Error("Can't find !!! Get_BEADS_HAVE_INF_ByCSV_ID : " + std::to_string(csv_id));
  return nullptr;
}

std::vector<_BEADS_HAVE_INF*> _PLAYER_INF::Get_List_BEADS_HAVE_INF() {
  std::vector<_BEADS_HAVE_INF*> out;
  for (auto& e : dic_have_beads) out.push_back(e.second.get());
  return out;
}

std::vector<_EMBLEM_HAVE_INF*> _PLAYER_INF::Get_List_EMBLEM_HAVE_INF() {
  std::vector<_EMBLEM_HAVE_INF*> out;
  for (auto& e : dic_have_emblem) out.push_back(e.second.get());
  return out;
}

bool _PLAYER_INF::Eq_BeadsDeck(int32_t deck, int32_t instID, int32_t slot_idx, bool send_net) {
  (void)send_net;
  _PLAYER_BEADS_DECK* d = Get_PLAYER_BEADS_DECK(deck);
  return d && d->Eq_Beads(instID, slot_idx);
}

std::vector<_BEADS_HAVE_INF> _PLAYER_INF::GetCurDeck_HaveInf() {
  std::vector<_BEADS_HAVE_INF> out;
  const _PLAYER_BEADS_DECK* d = Get_PLAYER_BEADS_DECK_Select();
  if (!d) return out;
  for (int32_t id : d->beadsHaveID_arr) {
    const auto* owned = dic_have_beads.Find(id);
    // The blank record keeps each result index equal to its slot index.
    out.push_back(owned ? **owned : _BEADS_HAVE_INF());
  }
  return out;
}

Unit_Guard* _PLAYER_INF::Inst_BeadsCurDeck(int32_t idx) {
  const _PLAYER_BEADS_DECK* d = Get_PLAYER_BEADS_DECK_Select();
  if (!d) return nullptr;
  if (idx < 0 || idx >= _PLAYER_BEADS_DECK::MAX_BEADS) {
    QV_Log::Error("Inst_BeadsCurDeck : no slot " + std::to_string(idx));
    return nullptr;
  }
  _BEADS_HAVE_INF* have = Get_BEADS_HAVE_INF(d->beadsHaveID_arr[static_cast<size_t>(idx)]);
  if (!have) return nullptr;
  // Calling an empty std::function throws, so a missing maker is turned into a null result first.
  if (!Inst_Unit_Guard) {
    QV_Log::Error("Inst_BeadsCurDeck : no guard maker is installed");
    return nullptr;
  }
  return Inst_Unit_Guard(*have);
}

_BEADS_HAVE_INF* _PLAYER_INF::GetCSVBeadsRandom(int32_t csv_Beads_ID) {
  const _PLAYER_BEADS_DECK* d = Get_PLAYER_BEADS_DECK_Select();
  _BEADS_HAVE_INF* result = nullptr;
  if (d) {
    // 0 means no exclusion; it stays when csv_Beads_ID is negative or no owned orb of the deck
    // matches.
    int32_t except = 0;
    if (csv_Beads_ID >= 0) {
      for (int32_t id : d->beadsHaveID_arr) {
        const auto* owned = dic_have_beads.Find(id);
        if (owned && (*owned)->CSV_BEAD_ID == csv_Beads_ID) {
          // Only the first match is excluded. If orbs 11 and 12 are both of the requested row and
          // 13 is not, 11 is ruled out and 12 or 13 can be picked.
          except = id;
          break;
        }
      }
    }
    const int32_t pick = d->GetSlot_Random_OnlyBeads(except);
    // The pick can still be an InstID that is not owned; the lookup then gives null and the error
    // below is logged.
    if (pick > 0) result = Get_BEADS_HAVE_INF(pick);
  }
  if (!result) QV_Log::Error("Error!!! GetCSVBeadsRandom");
  return result;
}

_EMBLEM_HAVE_INF* _PLAYER_INF::Add_EMBLEM_HAVE_INF(_EMBLEM_HAVE_INF inf) {
  // The -1 keeps the emblem's own level, whereas UpdateLevel_EMBLEM_HAVE_INF passes a new one.
  inf.Inst_Emblem_Group_ID(-1);
  auto owned = std::make_unique<_EMBLEM_HAVE_INF>(std::move(inf));
  _EMBLEM_HAVE_INF* p = owned.get();
  dic_have_emblem.Set(p->InstID, std::move(owned));
  return p;
}

_EMBLEM_HAVE_INF* _PLAYER_INF::Get_EMBLEM_HAVE_INF(int32_t instID) {
  auto* p = dic_have_emblem.Find(instID);
  return p ? p->get() : nullptr;
}

_EMBLEM_HAVE_INF* _PLAYER_INF::Get_EMBLEM_HAVE_INF_Index(int32_t& idx) {
  const auto count = static_cast<int32_t>(dic_have_emblem.Count());
  // idx is the caller's variable, so stepping it by one in either direction wraps round: with
  // three emblems, -1 becomes 2 and 3 becomes 0. With an empty map the loop finds nothing and the
  // result is null.
  if (idx < 0) idx = count - 1;
  else if (idx >= count) idx = 0;
  int32_t i = 0;
  for (auto& e : dic_have_emblem) {
    if (i++ == idx) return e.second.get();
  }
  return nullptr;
}

_EMBLEM_HAVE_INF* _PLAYER_INF::Find_EMBLEM_HAVE_INF_ByPrfName(const std::string& prf) {
  for (auto& e : dic_have_emblem) {
    if (e.second->csv_inst && e.second->csv_inst->prf_Name == prf) return e.second.get();
  }
  return nullptr;
}

void _PLAYER_INF::UpdateLevel_EMBLEM_HAVE_INF(int32_t instID, int32_t level, int32_t exp) {
  _EMBLEM_HAVE_INF* e = Get_EMBLEM_HAVE_INF(instID);
  if (!e) {
    QV_Log::Error("UpdateLevel_EMBLEM_HAVE_INF : no emblem " + std::to_string(instID));
    return;
  }
  // The record is changed in place, so pointers to it remain valid.
  e->Inst_Emblem_Group_ID(level);
  e->exp = exp;
}

int32_t _PLAYER_INF::GetTicket_Max(int32_t ingame_mode) const {
  const auto& c = MD_CSV::CSV_TICKET_CONFIG_PAGE;
  switch (ingame_mode) {
    case 0: return c.DefaultTicket_Single;
    case 1: return c.DefaultTicket_VS;
    case 2: return c.DefaultTicket_Coper;
    default: return 0;
  }
}

// start_ticks is not moved. The return value is the number of whole charge intervals elapsed,
// before the cap, and a caller that keeps the same start and the raised ticket_cur would be given
// those tickets again.
int32_t _PLAYER_INF::Calc_TicketTime(int64_t start_ticks, int32_t sec_chargeTime, int64_t& remain_sec,
                                     int32_t& ticket_cur, int32_t ticket_max) const {
  (void)sec_chargeTime;
  const int64_t c = MD_CSV::CSV_TICKET_CONFIG_PAGE.ChargeTime_Single;
  if (c <= 0) {
    QV_Log::Error("Calc_TicketTime : no charge time : " + std::to_string(c));
    remain_sec = 0;
    return 0;
  }
  const int64_t now = QV_Clock::Get().Ticks();
  int64_t e = 0;
  if (now < start_ticks) QV_Log::Error("Calc_TicketTime : the clock is before the start");
  else e = (now - start_ticks) / QV_Clock::TICKS_PER_SEC;
  // With a charge time of 300 and 650 seconds elapsed, 50 seconds of the third interval are used,
  // so 250 remain and two tickets are charged. On an exact multiple the full 300 is given, never
  // 0.
  remain_sec = c - e % c;
  QV_Log::Info("Calc_TicketTime : remain_sec : " + std::to_string(remain_sec));
  const int64_t charged = e / c;
  // The sum is made in 64 bits, so a long absence cannot overflow before the cap applies.
  ticket_cur = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(ticket_cur) + charged, ticket_max));
  return static_cast<int32_t>(std::min<int64_t>(charged, std::numeric_limits<int32_t>::max()));
}

void _PLAYER_INF::TEST_DeckMake() {
  const auto& page = MD_CSV::CSV_BEADS_OBJ_PAGE;
  if (page.dic_int.Empty()) {
    QV_Log::Error("TEST_DeckMake : the orb page is empty");
    return;
  }
  int32_t lo = std::numeric_limits<int32_t>::max();
  int32_t hi = std::numeric_limits<int32_t>::min();
  for (const auto& e : page.dic_int) {
    lo = std::min(lo, e.first);
    hi = std::max(hi, e.first);
  }
  // Widened before subtracting, since the distance between two int32 ids may not fit in int32. Ids
  // 1 to 65536 are accepted, 1 to 65537 are refused.
  if (static_cast<int64_t>(hi) - lo + 1 > MAX_TEST_ID_SPAN) {
    QV_Log::Error("TEST_DeckMake : orb ids span too far : " + std::to_string(lo) + " to " + std::to_string(hi));
    return;
  }
  std::vector<int32_t> candidates;
  // The 64-bit counter lets the loop end even when hi is the largest int32. Gaps in the id span
  // become candidates too.
  for (int64_t id = lo; id <= hi; ++id) candidates.push_back(static_cast<int32_t>(id));
  for (int32_t i = 0; i < _PLAYER_BEADS_DECK::MAX_BEADS && !candidates.empty(); ++i) {
    _BEADS_HAVE_INF inf;
    inf.InstID = i + 1;
    inf.CSV_BEAD_ID = QV_Engine::GetRandom_Pop(candidates);
    inf.ItemType = 1;
    Add_BEADS_HAVE_INF(std::move(inf));
    // On a repeated call with deck 0 unchanged, this is refused as a duplicate, but the slot
    // already names InstID i + 1 and so reaches the new orb.
    Eq_BeadsDeck(0, i + 1, i, false);
  }
}
