/*
 * Manages the orbs and emblems a player owns and the decks that refer to them. An orb gets its
 * working row either from values parsed out of JSON or as a copy of a table row, which is then
 * updated with its random value and level. The inventory owns the entries in its two maps and
 * hands out raw pointers, good only while the entry is held. Decks store instance ids alone, so an
 * id may name nothing that is owned. Set_Inst has to run before a random pick, because a deck
 * draws from the instance's random source.
 */
#include "battle/SF_Account_MD.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "battle/QV_SFW_Global_Marbix.h"
#include "battle/QV_SFW_Inst_Marbix.h"
#include "battle/SF_MarbixLogicFrame.h"
#include "data/CSV_Kestrow.h"
#include "data/Local_Inventory_Items.h"
#include "data/MD_CSV_SFBase.h"
#include "syncframe/QV_SDF_Stream.h"
#include "syncframe/QV_SFWU_RandomBase.h"
#include "syncframe/QV_SFW_Global.h"

namespace {

using Ops = QV_SFWU_IntOps;
using K = CSV_Kestrow;

// The instance's table holder; the process-wide one when the instance has none yet.
const MD_CSV_SFBase* Tables(const QV_SFW_Inst_Marbix* inst) {
  // The result can be null when the process-wide holder is unset as well, so both callers test it
  // before a lookup.
  if (inst && inst->logic && inst->logic->md_csv) return inst->logic->md_csv;
  return QV_SFW_Global_Marbix::md_CSV_SFBase.get();
}

void LogError(const std::string& msg) { QV_SFW_Global::LogMsg(true, msg); }

}  // namespace

// ---- owned orb

bool _SF_BEADS_HAVE_INF::Parse_Json(const nlohmann::json& node) {
  if (!node.is_object()) {
    LogError("_SF_BEADS_HAVE_INF.Parse_Json : not an object : " + K::Json_Brief(node));
    return false;
  }
  // A node that is not an object has already returned, leaving the orb as it was. CSV_BEAD_ID and
  // exp are not touched here: the row is built from the parsed definition, without a table lookup.
  _SF_ORB_INST in;
  in.id = K::GetJson_Int(node, "id");
  in.orb_id = K::GetJson_Int(node, "orb_id");
  in.individual_value = K::GetJson_Int(node, "individual_value");
  in.orb_skill_id = K::GetJson_Int(node, "orb_skill_id");
  in.grade = K::GetJson_Int(node, "grade");
  in.level = K::GetJson_Int(node, "level");
  _SF_ORB_DEFINE def;
  def.ATK = K::GetJson_Int(node, "atk");
  def.ATK_Speed = K::GetJson_Int(node, "atk_speed");
  def.Critical_Per = K::GetJson_Float(node, "critical_per");
  def.Critical_Damage = K::GetJson_Float(node, "critical_damage");
  def.marbix_type = K::GetJson_Int(node, "marbix_type");
  def.Splash_Attack = K::GetJson_Int(node, "splash_attack");
  def.Add_Mana_Gain = K::GetJson_Float(node, "add_mana_gain");
  orb_inst = in;
  orb_define = def;
  ItemType = 0;
  InstID = in.id;
  Upgrade_level = in.level;
  obj_random_val = in.individual_value;
  Inst_CSV_BEADS_OBJ();
  return true;
}

// Overwrites only the fields listed here: a row that already exists keeps the rest, such as
// ID_int. Update_ObjVal is not called, so the level does not enter into these values.
void _SF_BEADS_HAVE_INF::Inst_CSV_BEADS_OBJ() {
  if (!csv_inst) csv_inst.emplace();
  csv_inst->ATK = orb_define.ATK;
  csv_inst->ATK_Speed = QV_SFWU_Float_ByInt(orb_define.ATK_Speed);
  csv_inst->Critical_Per = orb_define.Critical_Per;
  csv_inst->Critical_Damage = QV_SFWU_Float_ByInt();
  csv_inst->MultiFire = orb_define.MultiFire;
  // Copied as given, 0 (no element) included.
  csv_inst->orb_prop_type = static_cast<_SF_ORB_PROP_TYPE>(orb_define.marbix_type);
}

// Builds the row from csv or, when that is null, from the table row for CSV_BEAD_ID, which must
// therefore be set first. A failed lookup leaves the orb without a row, so code that reads
// csv_inst has to test it.
bool _SF_BEADS_HAVE_INF::Inst_CSV_BEADS_OBJ(const QV_SFW_Inst_Marbix* sf_inst, const SF_CSV_BEADS_OBJ* csv,
                                            int32_t obj_val) {
  obj_random_val = obj_val < 0 ? 100 : obj_val;
  if (!csv) {
    const MD_CSV_SFBase* md = Tables(sf_inst);
    if (md) csv = md->SF_CSV_BEADS_OBJ_PAGE.Find_Int_As<SF_CSV_BEADS_OBJ>(CSV_BEAD_ID);
  }
  if (!csv) {
    LogError("_SF_BEADS_HAVE_INF.Inst_CSV_BEADS_OBJ : no orb row : " + std::to_string(CSV_BEAD_ID));
    csv_inst.reset();
    return false;
  }
  // csv may be our own row copy; copy it aside before replacing it.
  SF_CSV_BEADS_OBJ row;
  row.Copy(*csv);
  csv_inst = std::move(row);
  // A row without an element becomes Wind, both in the row and in random_orb_prop_type. The
  // overload without arguments makes no such change.
  if (csv_inst->orb_prop_type == _SF_ORB_PROP_TYPE::None) {
    random_orb_prop_type = _SF_ORB_PROP_TYPE::Wind;
    csv_inst->orb_prop_type = _SF_ORB_PROP_TYPE::Wind;
  }
  // Random value and level go in as one sum: an obj_val of -1 is stored as 100, and with
  // Upgrade_level 3 the row is updated with 103.
  csv_inst->Update_ObjVal(Ops::Add32(obj_random_val, Upgrade_level));
  return true;
}

// Carries surplus experience over from level to level. If the next two steps were 10 and 15, a
// total of 30 would give two rises and leave 5, provided the third step is above 5. A step of 0 or
// less ends the climb, and one call gives at most 101 rises. The row is updated even when no level
// was gained.
int32_t _SF_BEADS_HAVE_INF::Add_LevelExp(int32_t add_exp) {
  exp = Ops::Add32(exp, add_exp);
  // The tick-world holder has no level table: the step is always 0, so the loop never runs.
  int32_t rises = 0;
  while (rises < 101) {
    const int32_t need = MD_CSV_SFBase::Find_CurOrb_NextLevelExp(Upgrade_level, this);
    if (need <= 0 || exp < need) break;
    exp -= need;
    Upgrade_level = Ops::Add32(Upgrade_level, 1);
    ++rises;
  }
  if (csv_inst) csv_inst->Update_ObjVal(Ops::Add32(obj_random_val, Upgrade_level));
  return rises;
}

void _SF_BEADS_HAVE_INF::Copy(const QV_SFW_Inst_Marbix* sf_inst, const _SF_BEADS_HAVE_INF& s) {
  // Copied aside so the pointer passed below stays good while csv_inst is replaced, even if s is
  // this object. A source without a row makes the call look one up by the CSV_BEAD_ID just copied.
  const std::optional<SF_CSV_BEADS_OBJ> row = s.csv_inst;
  CSV_BEAD_ID = s.CSV_BEAD_ID;
  ItemType = s.ItemType;
  Upgrade_level = s.Upgrade_level;
  exp = s.exp;
  obj_random_val = s.obj_random_val;
  random_orb_prop_type = s.random_orb_prop_type;
  Inst_CSV_BEADS_OBJ(sf_inst, row ? &*row : nullptr, -1);
}

// Takes orb_inst and orb_define along and rebuilds the row from that definition. The source's own
// csv_inst is not read, so values it got from a table do not come over.
void _SF_BEADS_HAVE_INF::Copy(const _SF_BEADS_HAVE_INF& s) {
  orb_inst = s.orb_inst;
  orb_define = s.orb_define;
  CSV_BEAD_ID = s.CSV_BEAD_ID;
  ItemType = s.ItemType;
  Upgrade_level = s.Upgrade_level;
  exp = s.exp;
  obj_random_val = s.obj_random_val;
  random_orb_prop_type = s.random_orb_prop_type;
  Inst_CSV_BEADS_OBJ();
}

// ---- owned emblem

bool _SF_EMBLEM_HAVE_INF::Inst_Emblem(const QV_SFW_Inst_Marbix* inst) {
  const MD_CSV_SFBase* md = Tables(inst);
  const SF_CSV_EMBLEM_OBJ* row = md ? md->SF_CSV_EMBLEM_PAGE.Find_Int_As<SF_CSV_EMBLEM_OBJ>(CSV_EMBLEM_ID) : nullptr;
  if (!row) {
    LogError("_SF_EMBLEM_HAVE_INF.Inst_Emblem : no emblem row : " + std::to_string(CSV_EMBLEM_ID));
    csv_inst.reset();
    return false;
  }
  SF_CSV_EMBLEM_OBJ copy;
  // Copy writes from the row into its argument here, the opposite direction to row.Copy(*csv) for
  // orbs.
  row->Copy(copy);
  csv_inst = std::move(copy);
  return true;
}

// The order of the four fields is the format: OnDeserialize must read them in the same order. exp
// and the table row are not stored, so a reader has to call Inst_Emblem to get the row.
void _SF_EMBLEM_HAVE_INF::OnSerialize(QV_SDF_BinaryWriter& bw) const {
  bw.Write(InstID);
  bw.Write(CSV_EMBLEM_ID);
  bw.Write(level);
  bw.Write(Group_ID);
}

bool _SF_EMBLEM_HAVE_INF::OnDeserialize(QV_SDF_BinaryReader& br) {
  const int32_t a = br.ReadInt32();
  const int32_t b = br.ReadInt32();
  const int32_t c = br.ReadInt32();
  const int32_t d = br.ReadInt32();
  // Checked once after all four reads and before any assignment, so short data leaves the emblem
  // unchanged.
  if (br.Failed()) {
    LogError("_SF_EMBLEM_HAVE_INF.OnDeserialize : short data");
    return false;
  }
  InstID = a;
  CSV_EMBLEM_ID = b;
  level = c;
  Group_ID = d;
  return true;
}

// ---- deck

bool _SF_PLAYER_BEADS_DECK::Eq_Beads(int32_t instID, int32_t slot_idx) {
  // An id may stand in a deck once. One already present is refused without a log line, even for
  // the slot it occupies, and this test comes before the slot check.
  if (std::find(beadsHaveID_arr.begin(), beadsHaveID_arr.end(), instID) != beadsHaveID_arr.end()) return false;
  if (slot_idx < 0 || slot_idx >= MAX_BEADS) {
    LogError("_SF_PLAYER_BEADS_DECK.Eq_Beads : no slot " + std::to_string(slot_idx));
    return false;
  }
  beadsHaveID_arr[static_cast<size_t>(slot_idx)] = instID;
  return true;
}

// Returns an instance id, not a slot index, or 0 when there is nothing to pick. With slots holding
// 7, 0, 9 and 12 and 9 excepted, the draw is between 7 and 12. The failing paths return before the
// draw, so they use up no random number.
int32_t _SF_PLAYER_BEADS_DECK::GetSlot_Random_OnlyBeads(int32_t except_InstID) const {
  std::vector<int32_t> lt;
  for (int32_t id : beadsHaveID_arr)
    if (id > 0 && id != except_InstID) lt.push_back(id);
  if (lt.empty()) {
    LogError("Error!!!: GetSlot_Random_OnlyBeads : lt.Count < 1");
    return 0;
  }
  if (!inst || !inst->qv_SFWU_RandomBase) {
    LogError("_SF_PLAYER_BEADS_DECK.GetSlot_Random_OnlyBeads : no instance");
    return 0;
  }
  const int32_t k = inst->qv_SFWU_RandomBase->Range(0, static_cast<int32_t>(lt.size()));
  return lt[static_cast<size_t>(k)];
}

// ---- inventory

void _SF_PLAYER_INF::Set_Inst(QV_SFW_Inst_Marbix* inst_) {
  // logic is read from the instance at this moment; if the instance gets its logic frame later,
  // this has to be called again.
  inst = inst_;
  logic = inst_ ? inst_->logic : nullptr;
  for (_SF_PLAYER_BEADS_DECK& d : decks) d.inst = inst_;
}

// Destroys the owned entries, so pointers handed out earlier are dead afterwards. The decks keep
// their ids, which then find no entry.
void _SF_PLAYER_INF::Clear() {
  dic_have_beads.Clear();
  dic_have_emblem.Clear();
}

_SF_PLAYER_BEADS_DECK* _SF_PLAYER_INF::Get_PLAYER_BEADS_DECK(int32_t idx) {
  if (idx < 0 || static_cast<size_t>(idx) >= decks.size()) {
    LogError("_SF_PLAYER_INF.Get_PLAYER_BEADS_DECK : no deck " + std::to_string(idx));
    return nullptr;
  }
  return &decks[static_cast<size_t>(idx)];
}

_SF_BEADS_HAVE_INF* _SF_PLAYER_INF::Add_BEADS_HAVE_INF(_SF_BEADS_HAVE_INF inf) {
  // The null row forces a lookup by CSV_BEAD_ID. Its result is not tested: an orb with no table
  // row is still stored, with csv_inst empty.
  inf.Inst_CSV_BEADS_OBJ(inst, nullptr, -1);
  auto owned = std::make_unique<_SF_BEADS_HAVE_INF>(std::move(inf));
  // Taken before the move, which leaves owned empty. The object itself stays in place on the heap,
  // so the pointer holds for the caller.
  _SF_BEADS_HAVE_INF* p = owned.get();
  dic_have_beads.Set(p->InstID, std::move(owned));
  return p;
}

_SF_BEADS_HAVE_INF* _SF_PLAYER_INF::Get_BEADS_HAVE_INF(int32_t id) {
  auto* p = dic_have_beads.Find(id);
  return p ? p->get() : nullptr;
}

// Matches on the row's ID_int and not on CSV_BEAD_ID, so an orb without a row is passed over. The
// first match in map order wins.
_SF_BEADS_HAVE_INF* _SF_PLAYER_INF::Get_BEADS_HAVE_INF_ByCSV_ID(int32_t csv_id) {
  for (auto& e : dic_have_beads)
    if (e.second->csv_inst && e.second->csv_inst->ID_int == csv_id) return e.second.get();
  return nullptr;
}

std::vector<_SF_BEADS_HAVE_INF*> _SF_PLAYER_INF::Get_List_BEADS_HAVE_INF() {
  std::vector<_SF_BEADS_HAVE_INF*> out;
  for (auto& e : dic_have_beads) out.push_back(e.second.get());
  return out;
}

std::vector<_SF_EMBLEM_HAVE_INF*> _SF_PLAYER_INF::Get_List_EMBLEM_HAVE_INF() {
  std::vector<_SF_EMBLEM_HAVE_INF*> out;
  for (auto& e : dic_have_emblem) out.push_back(e.second.get());
  return out;
}

bool _SF_PLAYER_INF::Eq_BeadsDeck(int32_t deck, int32_t instID, int32_t slot_idx, bool send_net) {
  (void)send_net;
  _SF_PLAYER_BEADS_DECK* d = Get_PLAYER_BEADS_DECK(deck);
  return d && d->Eq_Beads(instID, slot_idx);
}

std::vector<_SF_BEADS_HAVE_INF> _SF_PLAYER_INF::GetCurDeck_HaveInf() {
  std::vector<_SF_BEADS_HAVE_INF> out;
  const _SF_PLAYER_BEADS_DECK* d = Get_PLAYER_BEADS_DECK_Select();
  if (!d) return out;
  for (int32_t id : d->beadsHaveID_arr) {
    const auto* owned = dic_have_beads.Find(id);
    // A slot with no owned orb yields a default entry instead of being skipped, so an index in the
    // result equals the slot index.
    out.push_back(owned ? **owned : _SF_BEADS_HAVE_INF());
  }
  return out;
}

// Picks a random orb of the selected deck, leaving out the first one whose CSV_BEAD_ID matches. A
// second orb of the same kind can still be drawn. A negative csv_Beads_ID excludes nothing, since
// except stays 0 and ids of 0 are never candidates.
_SF_BEADS_HAVE_INF* _SF_PLAYER_INF::GetCSVBeadsRandom(int32_t csv_Beads_ID) {
  const _SF_PLAYER_BEADS_DECK* d = Get_PLAYER_BEADS_DECK_Select();
  if (!d) return nullptr;
  int32_t except = 0;
  if (csv_Beads_ID >= 0) {
    for (int32_t id : d->beadsHaveID_arr) {
      const auto* owned = dic_have_beads.Find(id);
      if (owned && (*owned)->CSV_BEAD_ID == csv_Beads_ID) {
        except = id;
        break;
      }
    }
  }
  const int32_t pick = d->GetSlot_Random_OnlyBeads(except);
  return pick > 0 ? Get_BEADS_HAVE_INF(pick) : nullptr;
}

// Unlike Add_BEADS_HAVE_INF this looks up no table row. Inst_Emblem has to have run on the emblem,
// or Find_EMBLEM_HAVE_INF_ByPrfName will pass it over.
_SF_EMBLEM_HAVE_INF* _SF_PLAYER_INF::Add_EMBLEM_HAVE_INF(_SF_EMBLEM_HAVE_INF inf) {
  auto owned = std::make_unique<_SF_EMBLEM_HAVE_INF>(std::move(inf));
  _SF_EMBLEM_HAVE_INF* p = owned.get();
  dic_have_emblem.Set(p->InstID, std::move(owned));
  return p;
}

_SF_EMBLEM_HAVE_INF* _SF_PLAYER_INF::Get_EMBLEM_HAVE_INF(int32_t instID) {
  auto* p = dic_have_emblem.Find(instID);
  return p ? p->get() : nullptr;
}

// Wraps the index and writes it back, so a caller can step through the emblems in either
// direction. With three emblems, -1 becomes 2 and 3 becomes 0. With none the result is null, and a
// negative idx comes back as -1.
_SF_EMBLEM_HAVE_INF* _SF_PLAYER_INF::Get_EMBLEM_HAVE_INF_Index(int32_t& idx) {
  const auto count = static_cast<int32_t>(dic_have_emblem.Count());
  if (idx < 0) idx = count - 1;
  else if (idx >= count) idx = 0;
  int32_t i = 0;
  for (auto& e : dic_have_emblem)
    if (i++ == idx) return e.second.get();
  return nullptr;
}

_SF_EMBLEM_HAVE_INF* _SF_PLAYER_INF::Find_EMBLEM_HAVE_INF_ByPrfName(const std::string& prf) {
  for (auto& e : dic_have_emblem)
    if (e.second->csv_inst && e.second->csv_inst->prf_Name == prf) return e.second.get();
  return nullptr;
}

void _SF_PLAYER_INF::UpdateLevel_EMBLEM_HAVE_INF(int32_t instID, int32_t level, int32_t exp) {
  (void)level;
  _SF_EMBLEM_HAVE_INF* e = Get_EMBLEM_HAVE_INF(instID);
  if (!e) {
    LogError("_SF_PLAYER_INF.UpdateLevel_EMBLEM_HAVE_INF : no emblem " + std::to_string(instID));
    return;
  }
  e->exp = exp;
}

// ---- account master

void SF_Account_MD::StepStart_PreInit() {
  // Must come after inst_Marbix is set and before orbs are added, as Add_BEADS_HAVE_INF finds its
  // tables through this instance.
  Player_inf.Set_Inst(inst_Marbix);
  Player_inf_other.Set_Inst(inst_Marbix);
}

// Sets the two ids and no row; passing the result to Add_BEADS_HAVE_INF fills the row in.
_SF_BEADS_HAVE_INF SF_Account_MD::MakeTemp_HaveBeads(int32_t instID, int32_t csv_id) {
  _SF_BEADS_HAVE_INF inf;
  inf.InstID = instID;
  inf.CSV_BEAD_ID = csv_id;
  return inf;
}

_SF_EMBLEM_HAVE_INF SF_Account_MD::MakeTemp_HaveEmblem(int32_t instID, int32_t csv_id) {
  _SF_EMBLEM_HAVE_INF inf;
  inf.InstID = instID;
  inf.CSV_EMBLEM_ID = csv_id;
  return inf;
}

// ---- the older inventory's copy

_ORB_PROP_TYPE To_ORB_PROP_TYPE(_SF_ORB_PROP_TYPE t) {
  using S = _SF_ORB_PROP_TYPE;
  using O = _ORB_PROP_TYPE;
  // Matched name by name, so the two enums need not share their numbering; Metal becomes IRON.
  // None and any value not listed end up as RANDOM.
  switch (t) {
    case S::Fire: return O::FIRE;
    case S::Water: return O::WATER;
    case S::Tree: return O::TREE;
    case S::Wind: return O::WIND;
    case S::Ground: return O::GROUND;
    case S::Electric: return O::ELECTRIC;
    case S::Magic: return O::MAGIC;
    case S::Poison: return O::POISON;
    case S::Evil: return O::EVIL;
    case S::Ethereal: return O::ETHEREAL;
    case S::Metal: return O::IRON;
    case S::Ice: return O::ICE;
    case S::Normal: return O::NORMAL;
    default: return O::RANDOM;
  }
}

// InstID and the table row are not carried over, so the caller has to see to them itself.
void Copy_BEADS_HAVE_INF(_BEADS_HAVE_INF& d, const _SF_BEADS_HAVE_INF& s) {
  d.CSV_BEAD_ID = s.CSV_BEAD_ID;
  d.ItemType = s.ItemType;
  d.Upgrade_level = s.Upgrade_level;
  d.exp = s.exp;
  d.obj_random_val = s.obj_random_val;
  d.random_orb_prop_type = To_ORB_PROP_TYPE(s.random_orb_prop_type);
}
