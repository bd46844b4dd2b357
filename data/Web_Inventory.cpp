/*
 * Turns JSON from the web service into orb, dragon and deck records and answers questions about a
 * deck's contents. The orb and dragon readers fill a working copy and store it only when every key
 * was read, so a failed read changes nothing; the deck reader hands each part to those readers and
 * keeps the parts that succeeded. An orb's damage is derived while reading, with fixed-point and
 * 32-bit integer steps whose order affects the truncated result. A deck holds its orbs twice, in
 * slot fields and in an array, and its methods differ in which of the two they use.
 */
#include "data/Web_Inventory.h"

#include <nlohmann/json.hpp>
#include <unordered_map>

#include "data/CSV_Kestrow.h"
#include "engine/QV_Log.h"
#include "syncframe/QV_SFWU_RandomBase.h"

using json = nlohmann::json;
using K = CSV_Kestrow;
using Ops = QV_SFWU_IntOps;

namespace {

// Source value of 1.5 multiplied by 1.5 n times, truncating after every step in the 32-bit
// store. The wrapping sequence turns periodic after a prefix, so a wild grade from a download
// costs one pass over prefix and period instead of billions of steps.
int64_t GradeFactorSrc(int64_t n) {
  // The product starts at 1.5, not 1, so n = 0 returns 1.5 and n = 2 returns 1.5 x 1.5 x 1.5 =
  // 3.375, less whatever truncation drops.
  QV_SFWU_Float_ByInt g;
  g.SetVal_DivVal(150, 100);
  if (n <= 64) {
    QV_SFWU_Float_ByInt f = g;
    for (int64_t i = 0; i < n; ++i) f.Multi(g);
    return f.GetSrcVal();
  }
  // v[n] is the value after n multiplications, the same numbering as the direct loop above.
  // Entries from start onward form the repeating cycle, which is period entries long.
  struct Seq {
    std::vector<int64_t> v;
    size_t start = 0;
    size_t period = 1;
  };
  // Built once, on the first call with n above 64, and then shared by later calls.
  static const Seq seq = [g] {
    Seq s;
    std::unordered_map<int64_t, size_t> seen;  // lookup only
    QV_SFWU_Float_ByInt f = g;
    for (;;) {
      auto it = seen.find(f.val);
      // The next value depends on the current one alone, so the first repeated value closes the
      // cycle. With ten stored values and a repeat of v[4], start is 4 and period is 6.
      if (it != seen.end()) {
        s.start = it->second;
        s.period = s.v.size() - it->second;
        return s;
      }
      seen.emplace(f.val, s.v.size());
      s.v.push_back(f.val);
      f.Multi(g);
    }
  }();
  const auto un = static_cast<size_t>(n);
  if (un < seq.v.size()) return seq.v[un];
  // Folds n back into the cycle: with start 4 and period 6, n = 17 reads v[4 + 13 % 6] = v[5].
  return seq.v[seq.start + (un - seq.start) % seq.period];
}

}  // namespace

bool Item_have_orb_tbl::ReadJson(const json& j) {
  if (j.is_null()) return true;
  if (!j.is_object()) {
    QV_Log::Error("Item_have_orb_tbl.ReadJson : not an object : " + K::Json_Brief(j));
    return false;
  }
  bool ok = true;
  // Working on a copy means a bad value found halfway cannot leave a mix of old and new fields.
  Item_have_orb_tbl r = *this;
  r.id = K::GetJson(j, "id", &ok);
  r.tokenId = K::GetJson_Int(j, "tokenId", &ok);
  r.grade = K::GetJson_Int(j, "grade", &ok);
  r.potential = K::GetJson_Int(j, "potential", &ok);
  r.level = K::GetJson_Int(j, "level", &ok);
  r.skill = K::GetJson_Int(j, "skill", &ok);
  r.damage = K::GetJson_Int(j, "damage", &ok);
  r.element = K::GetJson_ElementType(j, "element", &ok);
  if (!ok) {
    QV_Log::Error("Item_have_orb_tbl.ReadJson : malformed value : " + K::Json_Brief(j));
    return false;
  }
  // The order matters: Calc_Damage needs the grade, level, potential and base damage just read,
  // and Default_GameData copies the derived damage into game_atk.
  r.Calc_Damage();
  r.Default_GameData();
  r.Link_SkillDefine();
  *this = r;
  return true;
}

// Replaces damage in place, so a second call on the same record would apply the factors again. A
// base of 100 with grade 0, level 0 and potential 50 becomes 100 x 1.5 x 1 = 150. The grade is
// widened to 64 bits before doubling, so a huge grade cannot overflow there.
void Item_have_orb_tbl::Calc_Damage() {
  QV_SFWU_Float_ByInt f;
  // Two multiplications per grade; no grade below 0.
  f.SetSrcVal(GradeFactorSrc(grade > 0 ? 2 * static_cast<int64_t>(grade) : 0));
  // The level counts in whole tens: level 9 multiplies by 1, level 10 by 2 and level 25 by 3.
  f.Multi(static_cast<int64_t>(Ops::Add32(Ops::Div32(level, 10), 1)));
  damage = damage * f;
  QV_SFWU_Float_ByInt p15;
  p15.SetVal_DivVal(15, 100);
  const int32_t t = Ops::Sub32(potential, 50) * p15;
  damage = Ops::Mul32(damage, Ops::Add32(Ops::Div32(t, 50), 1));
}

// Resets the battle state to a fresh, unmerged orb. Call it after damage has its final value,
// because game_atk is taken from it here.
void Item_have_orb_tbl::Default_GameData() {
  atk_speed = 1000;
  multi_shot = 1;
  cri_per = QV_SFWU_Float_ByInt();
  cri_per.SetVal_DivVal(10, 100);
  cri_atk_add_fix = QV_SFWU_Float_ByInt(1);
  game_atk = damage;
  game_upgrade = 1;
  mergeLevel = 0;
}

// The lookup is a hook that may not be set; the link is then cleared, so users of skill_define
// must expect nullptr.
void Item_have_orb_tbl::Link_SkillDefine() {
  skill_define = Marbix_SkillData_Link::Find_Skill_Define ? Marbix_SkillData_Link::Find_Skill_Define(skill) : nullptr;
}

// Damage is set directly and bypasses Calc_Damage, so it stays 100 and game_atk becomes 100 as
// well. The skill is not chosen here; the link follows whatever skill number the record already
// holds.
void Item_have_orb_tbl::ClientTest(QV_SFWU_RandomBase& random) {
  element = static_cast<_SF_ORB_PROP_TYPE>(random.Range(1, 13));
  damage = 100;
  Default_GameData();
  Link_SkillDefine();
}

bool Item_have_dragon_tbl::ReadJson(const json& j) {
  if (j.is_null()) return true;
  if (!j.is_object()) {
    QV_Log::Error("Item_have_dragon_tbl.ReadJson : not an object : " + K::Json_Brief(j));
    return false;
  }
  bool ok = true;
  // Starting from the current record also carries over its skill link, which stays when the
  // element read has no skill of its own.
  Item_have_dragon_tbl r = *this;
  r.id = K::GetJson(j, "id", &ok);
  r.deckId = K::GetJson(j, "deckId", &ok);
  r.dragonId = K::GetJson_Int(j, "dragonId", &ok);
  r.rarity = K::GetJson_Int(j, "rarity", &ok);
  r.tokenId = K::GetJson_Int(j, "tokenId", &ok);
  r.element = K::GetJson_ElementType(j, "element", &ok);
  r.luck = K::GetJson_Int(j, "luck", &ok);
  r.growth = K::GetJson_Int(j, "growth", &ok);
  r.level = K::GetJson_Int(j, "level", &ok);
  r.breeding = K::GetJson_Int(j, "breeding", &ok);
  r.potential = K::GetJson_Int(j, "potential", &ok);
  r.dexterity = K::GetJson_Int(j, "dexterity", &ok);
  r.intelligence = K::GetJson_Int(j, "intelligence", &ok);
  r.strength = K::GetJson_Int(j, "strength", &ok);
  r.landId = K::GetJson(j, "landId", &ok);
  r.image = K::GetJson(j, "image", &ok);
  if (!ok) {
    QV_Log::Error("Item_have_dragon_tbl.ReadJson : malformed value : " + K::Json_Brief(j));
    return false;
  }
  r.Link_SkillDefine();
  *this = r;
  return true;
}

// Maps the element to a fixed skill number, for example Fire to 1004. An element without a case
// returns before the assignment, while a missing lookup hook sets the link to nullptr.
void Item_have_dragon_tbl::Link_SkillDefine() {
  int32_t skill_id = 0;
  switch (element) {
    case _SF_ORB_PROP_TYPE::Fire: skill_id = 1004; break;
    case _SF_ORB_PROP_TYPE::Water: skill_id = 1011; break;
    case _SF_ORB_PROP_TYPE::Tree: skill_id = 1010; break;
    case _SF_ORB_PROP_TYPE::Wind: skill_id = 1012; break;
    case _SF_ORB_PROP_TYPE::Ground: skill_id = 1005; break;
    case _SF_ORB_PROP_TYPE::Electric: skill_id = 1001; break;
    case _SF_ORB_PROP_TYPE::Magic: skill_id = 1007; break;
    case _SF_ORB_PROP_TYPE::Poison: skill_id = 1009; break;
    case _SF_ORB_PROP_TYPE::Evil: skill_id = 1003; break;
    case _SF_ORB_PROP_TYPE::Ethereal: skill_id = 1002; break;
    case _SF_ORB_PROP_TYPE::Metal: skill_id = 1008; break;
    case _SF_ORB_PROP_TYPE::Ice: skill_id = 1006; break;
    default: return;
  }
  skill_define = Marbix_SkillData_Link::Find_Skill_Define ? Marbix_SkillData_Link::Find_Skill_Define(skill_id) : nullptr;
}

void Item_have_dragon_tbl::ClientTest(QV_SFWU_RandomBase& random) {
  rarity = 1;
  level = 1;
  element = static_cast<_SF_ORB_PROP_TYPE>(random.Range(1, 13));
  Link_SkillDefine();
}

// Each slot gets a record of its own, so ReadJson can fill it in place.
user_deck_tbl::user_deck_tbl()
    : orb_slot1(std::make_shared<Item_have_orb_tbl>()),
      orb_slot2(std::make_shared<Item_have_orb_tbl>()),
      orb_slot3(std::make_shared<Item_have_orb_tbl>()),
      orb_slot4(std::make_shared<Item_have_orb_tbl>()),
      orb_slot5(std::make_shared<Item_have_orb_tbl>()),
      dragon_slot(std::make_shared<Item_have_dragon_tbl>()) {}

// Returns the slot field itself, so assigning to the result replaces that slot's record. The index
// is not checked here; callers keep it below 5.
user_deck_tbl::Orb& user_deck_tbl::OrbSlot(size_t i) {
  Orb* slots[] = {&orb_slot1, &orb_slot2, &orb_slot3, &orb_slot4, &orb_slot5};
  return *slots[i];
}

const user_deck_tbl::Orb& user_deck_tbl::OrbSlot(size_t i) const {
  const Orb* slots[] = {&orb_slot1, &orb_slot2, &orb_slot3, &orb_slot4, &orb_slot5};
  return *slots[i];
}

// Unlike the orb and dragon readers this is not all or nothing: the id and the good parts are kept
// even when the result is false. Records are filled in place, so anything else sharing them sees
// the new values.
bool user_deck_tbl::ReadJson(const json& j) {
  if (j.is_null()) return true;
  if (!j.is_object()) {
    QV_Log::Error("user_deck_tbl.ReadJson : not an object : " + K::Json_Brief(j));
    return false;
  }
  bool ok = true;
  const std::string new_id = K::GetJson(j, "id", &ok);
  if (ok) id = new_id;
  if (auto it = j.find("dragon"); it != j.end()) {
    if (!dragon_slot) dragon_slot = std::make_shared<Item_have_dragon_tbl>();
    // The reader stands left of && so that it still runs after an earlier failure; swapped, one
    // bad part would skip the ones after it.
    ok = dragon_slot->ReadJson(*it) && ok;
  }
  for (size_t i = 0; i < 5; ++i) {
    // Keys count from 1 and slots from 0, so i = 0 reads "orbSlot1".
    auto it = j.find("orbSlot" + std::to_string(i + 1));
    if (it == j.end()) continue;
    Orb& slot = OrbSlot(i);
    if (!slot) slot = std::make_shared<Item_have_orb_tbl>();
    ok = slot->ReadJson(*it) && ok;
  }
  // Runs after a failure too, and overwrites entries that Set_Orb had placed in the array.
  for (size_t i = 0; i < 5; ++i) beadsHaveID_arr[i] = OrbSlot(i);
  if (!ok) QV_Log::Error("user_deck_tbl.ReadJson : deck " + id + " : a part was malformed and kept its old record");
  return ok;
}

// Searches the array, not the slot fields, so an orb placed by Set_Orb counts.
bool user_deck_tbl::CheckOrbSkill(int32_t skill) const {
  for (const Orb& o : beadsHaveID_arr) {
    if (o && o->skill == skill) return true;
  }
  return false;
}

bool user_deck_tbl::Check_OrbID(const std::string& orb_id) const {
  for (const Orb& o : beadsHaveID_arr) {
    if (o && o->id == orb_id) return true;
  }
  return false;
}

void user_deck_tbl::Set_Orb(int32_t slot, Orb orb) {
  if (slot < 0 || slot >= static_cast<int32_t>(beadsHaveID_arr.size())) {
    QV_Log::Error("user_deck_tbl.Set_Orb : no slot " + std::to_string(slot));
    return;
  }
  beadsHaveID_arr[static_cast<size_t>(slot)] = std::move(orb);
}

// Skipped entries close up, so a position in the result is not a slot number: orbs in entries 0
// and 3 come back at 0 and 1.
std::vector<user_deck_tbl::Orb> user_deck_tbl::Get_ListOrb() const {
  std::vector<Orb> out;
  for (const Orb& o : beadsHaveID_arr) {
    if (o && !o->id.empty()) out.push_back(o);
  }
  return out;
}

user_deck_tbl::Dragon user_deck_tbl::Get_Dragon() const {
  return (dragon_slot && !dragon_slot->id.empty()) ? dragon_slot : nullptr;
}

// Looks at the slot fields, so an orb placed by Set_Orb alone does not fill a slot here.
bool user_deck_tbl::Check_Empty() const {
  for (size_t i = 0; i < 5; ++i) {
    const Orb& o = OrbSlot(i);
    if (!o || o->id.empty()) return true;
  }
  return !dragon_slot || dragon_slot->id.empty();
}

// A short list leaves the remaining slots alone: three orbs keep slots 4 and 5 as they were. The
// dragon is replaced in any case, even by none.
void user_deck_tbl::Set(const std::vector<Orb>& lt_orb, Dragon dragon) {
  for (size_t i = 0; i < lt_orb.size() && i < 5; ++i) {
    OrbSlot(i) = lt_orb[i];
    beadsHaveID_arr[i] = lt_orb[i];
  }
  dragon_slot = std::move(dragon);
}

void user_deck_tbl::Copy(const user_deck_tbl& s) {
  id = s.id;
  deck_no = s.deck_no;
  for (size_t i = 0; i < 5; ++i) OrbSlot(i) = s.OrbSlot(i);
  dragon_slot = s.dragon_slot;
  // Copied separately because Set_Orb may have made the array differ from the slots.
  beadsHaveID_arr = s.beadsHaveID_arr;
}

void user_deck_tbl::Log() const {
  QV_Log::Info("-------->>>>select deck : " + id);
  for (size_t i = 0; i < 5; ++i) {
    const Orb& o = OrbSlot(i);
    QV_Log::Info("orb_slot" + std::to_string(i + 1) + " : " + (o ? o->id : std::string()));
  }
  QV_Log::Info("dragon_slot : " + (dragon_slot ? dragon_slot->id : std::string()));
}
