/*
 * Orb skills that react to numbered battle events. Each constructor subscribes with AddTag,
 * OnCSV_Load turns the table row's arguments into fields, and OnFunc answers the event by changing
 * the orb, the player, or the argument dictionary that the sender reads back. Skills that raise a
 * value on the orb remember how much they added and subtract it in OnRemove, while OnAdd resets
 * that memory for a reused copy. The registration functions at the end make the classes available
 * by name and have to run before templates ask for them.
 */
#include "singleplay/SkillBeads_Event1.h"

#include <cmath>
#include <limits>
#include <vector>

#include "data/client/Local_Inventory.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_Transform.h"
#include "singleplay/Area_SlotSet.h"
#include "singleplay/Area_StageGround.h"
#include "singleplay/BulletObj.h"
#include "singleplay/Global_MD.h"
#include "singleplay/MD_InGameStage.h"
#include "singleplay/PlayerStage.h"
#include "singleplay/SkillEvents.h"
#include "singleplay/Unit_Enemy.h"
#include "singleplay/Unit_Guard.h"
#include "singleplay/SkillBeads_Timer.h"

namespace {

// A float truncated toward zero into the int range (NaN reads 0).
int TruncInt(float v) {
  if (std::isnan(v)) return 0;
  // As a float the int maximum reads 2147483648, so >= catches each value the cast could not hold.
  // The next float below, 2147483520, converts without loss.
  if (v >= static_cast<float>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (v <= static_cast<float>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int>(v);
}

// A product of a percent fraction truncated to a whole number: the fraction is stored a hair
// low (0.1 reads 0.099999994), so 10 % of 120 would come out 11 without the nudge.
int TruncShare(float v) { return TruncInt(v + (v < 0 ? -1e-3f : 1e-3f)); }

// An empty name quietly means RANDOM; only a name that is given but does not parse is logged.
_ORB_PROP_TYPE PropType(const std::string& name) {
  _ORB_PROP_TYPE t = _ORB_PROP_TYPE::RANDOM;
  if (!name.empty() && !SF_TryParseEnum(name, t)) QV_Log::Error("Orb skill : no element : " + name);
  return t;
}

// Reloads the orb as `have` keeping its merge level; the skills are made anew. Nothing of the
// skill that asks may be touched afterwards: the reload removed it.
void Reload_Orb(Unit_Guard* orb, const _BEADS_HAVE_INF& have) {
  // Read before the load, which brings in the new record, and written back before Init_Field, so
  // the orb is set up at its old merge level.
  const int level = orb->Level();
  orb->CSV_Load_NewPrefab(have);
  orb->have_inf.InGameFusionLevel = level;
  orb->Init_Field();
}

}  // namespace

// ---- SkillBeads_AddCost_Fusion

SkillBeads_AddCost_Fusion::SkillBeads_AddCost_Fusion() { AddTag(QV_EvtNum(_BEADS_EVENT::BEADS_FUSION)); }

// Without a row the field keeps the value it had.
void SkillBeads_AddCost_Fusion::OnCSV_Load() {
  if (csv) add_Cost = csv->GetSkillArgInt(0);
}

QV_TagArgVal SkillBeads_AddCost_Fusion::OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
  (void)evt_str, (void)args;
  if (evt_int != QV_EvtNum(_BEADS_EVENT::BEADS_FUSION)) return {};
  QV_Log::Info("The cost increased when the orbs were merged SkillBeads_AddCost_Fusion : " + std::to_string(add_Cost));
  Unit_Guard* orb = beads.Get();
  // The log line above is written even when no player is found; the balances change only with one.
  if (PlayerStage* p = orb ? orb->player.Get() : nullptr) {
    // Both the money in hand and the running total go up by the same amount, and Update_Cost
    // follows once both are set.
    p->cost_cur += add_Cost;
    p->cur_TotalHave_Cost += add_Cost;
    p->Update_Cost();
  }
  return {};
}

// ---- SkillBeads_AddTargetCount

SkillBeads_AddTargetCount::SkillBeads_AddTargetCount() { AddTag(QV_EvtNum(_BEADS_EVENT::BEADS_FUSION)); }

void SkillBeads_AddTargetCount::OnCSV_Load() {
  if (csv) add_TargetCount = csv->GetSkillArgInt(0);
}

// The object may come from the pool, so the count of an earlier orb must not carry over.
void SkillBeads_AddTargetCount::OnAdd() {
  SkillBeadsBase::OnAdd();
  cur_add_ = 0;
}

QV_TagArgVal SkillBeads_AddTargetCount::OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
  (void)evt_str, (void)args;
  Unit_Guard* orb = beads.Get();
  if (evt_int != QV_EvtNum(_BEADS_EVENT::BEADS_FUSION) || !orb) return {};
  orb->ValueInt_Add(_GUARD_PROP_NAME::TARGET_COUNT_ADD, add_TargetCount);
  // The sum over all merges is kept for OnRemove: with 2 targets per merge, three merges add 6,
  // and 6 are taken back at once.
  cur_add_ += add_TargetCount;
  orb->Update_State();
  return {};
}

// The bonus has to go before the base OnRemove, which lowers the added flag that IsAdded reads;
// the other way round the targets would stay on the orb.
void SkillBeads_AddTargetCount::OnRemove() {
  // The targets it added leave with it: a pooled copy on the next orb starts from nothing.
  if (IsAdded() && cur_add_ != 0)
    if (Unit_Guard* orb = beads.Get()) {
      orb->ValueInt_Add(_GUARD_PROP_NAME::TARGET_COUNT_ADD, -cur_add_);
      orb->Update_State();
    }
  cur_add_ = 0;
  SkillBeadsBase::OnRemove();
}

// ---- SkillBeads_BattleMapProp

SkillBeads_BattleMapProp::SkillBeads_BattleMapProp() { AddTag(0); }

void SkillBeads_BattleMapProp::OnCSV_Load() {
  if (!csv) return;
  // Arguments in order: map, element, percent. A percent of 15 is stored as 0.15.
  MAP_ID = csv->GetSkillArg(0);
  orb_prop_type_1 = PropType(csv->GetSkillArg(1));
  val_1 = csv->GetSkillArgFloat(2) * 0.01f;
}

void SkillBeads_BattleMapProp::OnAdd() {
  SkillBeadsBase::OnAdd();
  if (MAP_ID == MD_InGameStage::Get_MapName_Cur())
    QV_Log::Info("Battle map property application!!!!");
  else
    QV_Log::Info("Battle map property no application~~~~");
}

// ---- SkillBeads_Bullet_MultiHit

SkillBeads_Bullet_MultiHit::SkillBeads_Bullet_MultiHit() {
  AddTag(QV_EvtNum(_BEADS_EVENT::BEADS_BULLET_GOAL_ENEMY));
}

// The number includes the enemy the bullet reached, so 3 means two further hits.
void SkillBeads_Bullet_MultiHit::OnCSV_Load() {
  if (csv) hit_count = csv->GetSkillArgInt(0);
}

// The template is looked up once, when the field is set. A missing one is logged, yet the field
// still counts as known, and the hits then go without a visual effect.
bool SkillBeads_Bullet_MultiHit::SetTemplateField(const std::string& name, const std::string& value) {
  if (name == "prf_eff") {
    prf_eff = RegPoolSkillRes(value);
    if (!prf_eff.Get()) QV_Log::Error("SkillBeads_Bullet_MultiHit : no effect template : " + value);
    return true;
  }
  return SkillBeadsBase::SetTemplateField(name, value);
}

// Passes the bullet's damage on to the enemies nearest to the one it reached, in order of their
// distance from that enemy, until hit_count is used up.
QV_TagArgVal SkillBeads_Bullet_MultiHit::OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
  (void)evt_str;
  if (evt_int != QV_EvtNum(_BEADS_EVENT::BEADS_BULLET_GOAL_ENEMY)) return {};
  Unit_Guard* orb = beads.Get();
  Area_StageGround* ground = orb ? orb->stageGround.Get() : nullptr;
  Unit_Enemy* hit = GetArg_Enemy(args);
  if (!ground || !hit || hit_count <= 1) return {};
  const QV_TagArgVal* b = QV_TagArgOps::Get(args, "BULLET_SELF");
  const auto* bp = b ? std::get_if<QV_Object*>(b) : nullptr;
  BulletObj* bullet = bp ? dynamic_cast<BulletObj*>(*bp) : nullptr;
  const int atk_total = QV_TagArgOps::GetInt(args, "ATK_TOTAL");
  // Held by handles: a hit may end an enemy, or the skill itself, before the walk ends.
  std::vector<QV_Handle<Unit_Enemy>> near;
  // The enemy that was hit is left out, as the bullet itself already deals with it.
  for (Unit_Enemy* e : ground->Get_Enemy_DistSort(hit->GetTransform()))
    if (e != hit) near.emplace_back(e);
  QV_GameObject* eff = prf_eff.Get();
  // Starts at 1 for that first enemy: with hit_count 3 the loop ends after two more.
  int count = 1;
  for (const auto& h : near) {
    if (count >= hit_count) break;
    Unit_Enemy* e = h.Get();
    // An enemy that has died or gone since the list was built is passed over without using up one
    // of the hits.
    if (!e || !e->IsLive()) continue;
    // Position and effect come before the damage, since OnDamage may end the enemy.
    const QV_Vec3 p = e->GetTransform()->Position();
    if (eff) Global_MD::Inst_World(eff, p.x, p.y, p.z);
    e->OnDamage(atk_total, bullet);
    ++count;
  }
  return {};
}

// ---- SkillBeads_ChangeBeads_FromDeck

SkillBeads_ChangeBeads_FromDeck::SkillBeads_ChangeBeads_FromDeck() { AddTag(QV_EvtNum(_BEADS_EVENT::BEADS_CREATE)); }

void SkillBeads_ChangeBeads_FromDeck::OnCSV_Load() {
  if (csv) wait_time = csv->GetSkillArgFloat(0);
}

// The change runs as a routine of this skill, and the base OnRemove stops all routines, so an orb
// that leaves during the wait is not changed.
QV_TagArgVal SkillBeads_ChangeBeads_FromDeck::OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
  (void)evt_str, (void)args;
  if (evt_int == QV_EvtNum(_BEADS_EVENT::BEADS_CREATE)) StartRoutine(CO_Change(wait_time), "CO_Change");
  return {};
}

// Orb, player, inventory and deck are looked up after the wait, because any of them may have
// changed during it. The reload has to stay the last step, as it removes this skill.
QV_Routine SkillBeads_ChangeBeads_FromDeck::CO_Change(float seconds) {
  co_await QV_Wait::Seconds(seconds);
  Unit_Guard* orb = beads.Get();
  PlayerStage* p = orb ? orb->player.Get() : nullptr;
  _PLAYER_INF* inv = p ? p->playerInf : nullptr;
  const _PLAYER_BEADS_DECK* deck = inv ? inv->Get_PLAYER_BEADS_DECK_Select() : nullptr;
  // Only filled slots: an empty one would turn the orb into nothing.
  const int32_t pick = deck ? deck->GetSlot_Random_OnlyBeads(0) : 0;
  // A pick of 0 stands for no deck or no filled slot; it ends in the error below and the orb stays
  // as it is.
  const _BEADS_HAVE_INF* have = pick > 0 ? inv->Get_BEADS_HAVE_INF(pick) : nullptr;
  if (!have) {
    QV_Log::Error("SkillBeads_ChangeBeads_FromDeck : no deck orb");
    co_return;
  }
  const _BEADS_HAVE_INF record = *have;
  QV_Log::Info("SkillBeads_ChangeBeads_FromDeck Turned into a deck orb : " + std::to_string(orb->TableId()) + " -> " +
               std::to_string(record.CSV_BEAD_ID));
  Reload_Orb(orb, record);
}

// ---- SkillBeads_ChangeSlot_EqLevel

SkillBeads_ChangeSlot_EqLevel::SkillBeads_ChangeSlot_EqLevel() { AddTag(QV_EvtNum(_BEADS_EVENT::BEADS_FUSION_TRY)); }

void SkillBeads_ChangeSlot_EqLevel::OnCSV_Load() {
  if (csv) swap_time = csv->GetSkillArgFloat(0);
}

// Turns an attempted merge into a swap of places when the two orbs have the same level but
// different elements. In other cases the arguments are left untouched, and the attempt goes on as
// usual.
QV_TagArgVal SkillBeads_ChangeSlot_EqLevel::OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
  (void)evt_str;
  if (evt_int != QV_EvtNum(_BEADS_EVENT::BEADS_FUSION_TRY)) return {};
  Unit_Guard* orb = beads.Get();
  Unit_Guard* other = GetArg_OtherGuard(args);
  if (!orb || !other || other == orb) return {};
  if (other->Level() != orb->Level() || other->Get_ORB_PROP_TYPE() == orb->Get_ORB_PROP_TYPE()) return {};
  // A slot recorded in drag_GuardSlot goes before the orb's own index, so an orb being dragged is
  // taken at the recorded slot.
  const auto slot_of = [](Unit_Guard* g) { return g->drag_GuardSlot ? g->drag_GuardSlot->slot_idx : g->GetSlotIdx(); };
  // Both slots are read before either orb moves. With the orb in 3 and the other in 7, the orb
  // goes to 7 and the other to 3; reading the second after the first move could give the wrong
  // target.
  const int a = slot_of(orb), b = slot_of(other);
  // A negative index means an orb without a slot, and then neither moves.
  if (a < 0 || b < 0) return {};
  QV_Log::Info("You can change the position with the same level of orbs. SkillBeads_ChangeSlot_EqLevel");
  orb->MoveSlot_Start(b, swap_time);
  other->MoveSlot_Start(a, swap_time);
  // Tells the sender that this attempt does not end in a merge, since the swap has taken its
  // place.
  SetArg(args, "BEADS_FUSION_TRY_FAIL", int32_t{1});
  return {};
}

// ---- SkillBeads_EmblemProp

SkillBeads_EmblemProp::SkillBeads_EmblemProp() { AddTag(0); }

void SkillBeads_EmblemProp::OnCSV_Load() {
  if (!csv) return;
  // Arguments in order: element, then percent, stored as a fraction.
  orb_prop_type_1 = PropType(csv->GetSkillArg(0));
  val_1 = csv->GetSkillArgFloat(1) * 0.01f;
}

// ---- SkillBeads_EnemyCount_ATK

SkillBeads_EnemyCount_ATK::SkillBeads_EnemyCount_ATK() {
  AddTag(QV_EvtNum(_ENEMY_EVENT::ENEMY_CREATE));
  AddTag(QV_EvtNum(_ENEMY_EVENT::ENEMY_DESTROY));
}

void SkillBeads_EnemyCount_ATK::OnCSV_Load() {
  if (!csv) return;
  enemy_count = csv->GetSkillArgInt(0);
  // A percent as well: 30 is stored as 0.3, the amount Apply adds to ATK_FIX.
  add_fix = csv->GetSkillArgFloat(1) * 0.01f;
}

void SkillBeads_EnemyCount_ATK::OnAdd() {
  SkillBeadsBase::OnAdd();
  cur_active = false;
}

// Switches the bonus by the number of living enemies. With enemy_count 10, a creation event that
// finds 10 or more turns it on, and a destruction event that finds 9 or fewer turns it off;
// cur_active keeps further events from adding it again.
QV_TagArgVal SkillBeads_EnemyCount_ATK::OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
  (void)evt_str, (void)args;
  Unit_Guard* orb = beads.Get();
  Area_StageGround* ground = orb ? orb->stageGround.Get() : nullptr;
  if (!ground) return {};
  const int live = ground->GetEnemyLiveAll_Count();
  if (evt_int == QV_EvtNum(_ENEMY_EVENT::ENEMY_CREATE) && !cur_active && live >= enemy_count) Apply();
  if (evt_int == QV_EvtNum(_ENEMY_EVENT::ENEMY_DESTROY) && cur_active && live < enemy_count) Release();
  return {};
}

// The orb is remembered in applied_orb_, because Release must take the bonus from the orb that got
// it, even if beads has changed.
void SkillBeads_EnemyCount_ATK::Apply() {
  Unit_Guard* orb = beads.Get();
  if (cur_active || !orb) return;
  QV_Log::Info("Increased attack power : SkillBeads_EnemyCount_ATK application ");
  orb->ValueFloat_Add(_GUARD_PROP_NAME::ATK_FIX, add_fix);
  orb->Update_State();
  applied_orb_ = orb;
  cur_active = true;
}

// Subtracts add_fix as it stands now, so that field must not change while the bonus is active.
// When the orb is gone, only the state is reset.
void SkillBeads_EnemyCount_ATK::Release() {
  if (!cur_active) return;
  cur_active = false;
  Unit_Guard* orb = applied_orb_.Get();
  applied_orb_ = nullptr;
  QV_Log::Info("Increased attack power : SkillBeads_EnemyCount_ATK release ");
  if (!orb) return;
  orb->ValueFloat_Add(_GUARD_PROP_NAME::ATK_FIX, -add_fix);
  orb->Update_State();
}

void SkillBeads_EnemyCount_ATK::OnRemove() {
  // Asked before the base call, which lowers the flag; afterwards IsAdded would be false and the
  // bonus would stay on the orb.
  const bool added = IsAdded();
  SkillBeadsBase::OnRemove();
  if (added) Release();
  cur_active = false;
}

// ---- SkillBeads_Energy

SkillBeads_Energy::SkillBeads_Energy() { AddTag(QV_EvtNum(_ENEMY_EVENT::ENEMY_DAMAGE_FIX)); }

void SkillBeads_Energy::OnCSV_Load() {
  if (csv) per_add_damage = csv->GetSkillArgFloat(0) * 0.01f;
}

QV_TagArgVal SkillBeads_Energy::OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
  (void)evt_str;
  if (evt_int != QV_EvtNum(_ENEMY_EVENT::ENEMY_DAMAGE_FIX)) return {};
  Unit_Guard* orb = beads.Get();
  PlayerStage* p = orb ? orb->player.Get() : nullptr;
  if (!p) return {};
  // The extra damage is a share of the player's current money: 5 percent of 250 is 12.5 and gives
  // 12.
  const int x = TruncShare(per_add_damage * static_cast<float>(p->cost_cur));
  QV_Log::Info("Additional amount of damage : " + std::to_string(x));
  AddArgInt(args, _ENEMY_PROP_NAME::DAMAGE_ADD, x);
  return {};
}

// ---- SkillBeads_EqOrb_AddATK

SkillBeads_EqOrb_AddATK::SkillBeads_EqOrb_AddATK() { AddTag(QV_EvtNum(_BEADS_EVENT::BEADS_SLOT_UPDATE)); }

void SkillBeads_EqOrb_AddATK::OnCSV_Load() {
  if (csv) fix_atk = csv->GetSkillArgFloat(0) * 0.01f;
}

void SkillBeads_EqOrb_AddATK::OnAdd() {
  SkillBeadsBase::OnAdd();
  // Forgets the bonus without subtracting it, as it belonged to an earlier use of this copy.
  cur_recent_fix_atk = 0;
  applied_orb_ = nullptr;
}

// Does not refresh the orb; the callers run Update_State themselves, so a replacement of the bonus
// refreshes it once. The amount is zeroed, so a second call subtracts nothing.
void SkillBeads_EqOrb_AddATK::Take_Back() {
  Unit_Guard* orb = applied_orb_.Get();
  if (orb && cur_recent_fix_atk != 0) orb->ValueFloat_Add(_GUARD_PROP_NAME::ATK_FIX, -cur_recent_fix_atk);
  cur_recent_fix_atk = 0;
  applied_orb_ = nullptr;
}

QV_TagArgVal SkillBeads_EqOrb_AddATK::OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
  (void)evt_str, (void)args;
  Unit_Guard* orb = beads.Get();
  if (evt_int != QV_EvtNum(_BEADS_EVENT::BEADS_SLOT_UPDATE) || !orb) return {};
  // The old bonus goes before the new one is added, or each slot update would stack another. With
  // 0.1 per matching neighbour, going from two to three takes back 0.2 and adds 0.3.
  Take_Back();
  const float bonus = fix_atk * static_cast<float>(orb->GetNeighb_4Side_EqOrb().size());
  orb->ValueFloat_Add(_GUARD_PROP_NAME::ATK_FIX, bonus);
  // The amount itself is kept, not the neighbour count, so the later subtraction uses exactly the
  // number that was added.
  cur_recent_fix_atk = bonus;
  applied_orb_ = orb;
  orb->Update_State();
  return {};
}

void SkillBeads_EqOrb_AddATK::OnRemove() {
  // The bonus leaves with the skill, from the orb it was added to.
  if (IsAdded()) {
    // Fetched before Take_Back, which empties the handle; the orb is still needed for the refresh
    // after it.
    Unit_Guard* orb = applied_orb_.Get();
    Take_Back();
    if (orb) orb->Update_State();
  }
  SkillBeadsBase::OnRemove();
}

// ---- SkillBeads_FusionTry_EqLevel

SkillBeads_FusionTry_EqLevel::SkillBeads_FusionTry_EqLevel() { AddTag(QV_EvtNum(_BEADS_EVENT::BEADS_FUSION_TRY)); }

// Looks at the level alone, so orbs of different kinds pass. A match is reported twice, by the
// BEADS_FUSION_TRY_ABLE argument and by the return value 1; a mismatch returns 0 and leaves the
// argument unset.
QV_TagArgVal SkillBeads_FusionTry_EqLevel::OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
  (void)evt_str;
  if (evt_int != QV_EvtNum(_BEADS_EVENT::BEADS_FUSION_TRY)) return {};
  Unit_Guard* orb = beads.Get();
  Unit_Guard* other = GetArg_OtherGuard(args);
  if (orb && other && other->Level() == orb->Level()) {
    QV_Log::Info("----->>>>>SkillBeads_FusionTry_EqLevel Successfully merged the same level of orbs  ");
    SetArg(args, "BEADS_FUSION_TRY_ABLE", int32_t{1});
    return int32_t{1};
  }
  QV_Log::Info("----->>>>>SkillBeads_FusionTry_EqLevel Merge the same level of orbs, different level~~~  ");
  return int32_t{0};
}

// ---- SkillBeads_FusionTryEqLevel_Change

SkillBeads_FusionTryEqLevel_Change::SkillBeads_FusionTryEqLevel_Change() {
  // Comes on top of the subscription made by the base constructor, so this skill hears both the
  // attempt and the finished merge.
  AddTag(QV_EvtNum(_BEADS_EVENT::BEADS_FUSION));
}

QV_TagArgVal SkillBeads_FusionTryEqLevel_Change::OnFunc(int32_t evt_int, const std::string& evt_str,
                                                        QV_TagArgs* args) {
  // The attempt is judged by the base class; only the finished merge is handled below.
  if (evt_int != QV_EvtNum(_BEADS_EVENT::BEADS_FUSION)) return SkillBeads_FusionTry_EqLevel::OnFunc(evt_int, evt_str, args);
  Unit_Guard* orb = beads.Get();
  Unit_Guard* other = GetArg_OtherGuard(args);
  if (!orb || !other || other == orb) return int32_t{0};
  // Copied first: the merged orb is back in its pool and may be reused.
  const _BEADS_HAVE_INF record = other->have_inf;
  // The orb takes over the other's record but keeps its own merge level, which Reload_Orb
  // restores.
  Reload_Orb(orb, record);
  return int32_t{0};
}

// ---- SkillBeads_Fusion_AddMultiShot

SkillBeads_Fusion_AddMultiShot::SkillBeads_Fusion_AddMultiShot() { AddTag(QV_EvtNum(_BEADS_EVENT::BEADS_FUSION)); }

void SkillBeads_Fusion_AddMultiShot::OnCSV_Load() {
  if (csv) max_add = csv->GetSkillArgInt(0);
}

void SkillBeads_Fusion_AddMultiShot::OnAdd() {
  SkillBeadsBase::OnAdd();
  cur_add = 0;
  applied_orb_ = nullptr;
}

QV_TagArgVal SkillBeads_Fusion_AddMultiShot::OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
  (void)evt_str, (void)args;
  Unit_Guard* orb = beads.Get();
  // One target is added per merge up to the limit: with max_add 3 the fourth merge changes
  // nothing. A max_add of 0 keeps the skill idle.
  if (evt_int != QV_EvtNum(_BEADS_EVENT::BEADS_FUSION) || !orb || cur_add >= max_add) return {};
  orb->ValueInt_Add(_GUARD_PROP_NAME::TARGET_COUNT_ADD, 1);
  orb->Update_State();
  applied_orb_ = orb;
  // Counts the targets really added, so OnRemove subtracts that many and not max_add.
  ++cur_add;
  return {};
}

void SkillBeads_Fusion_AddMultiShot::OnRemove() {
  // Has to run while the added flag is still up, so before the base OnRemove at the end.
  if (IsAdded() && cur_add > 0)
    if (Unit_Guard* orb = applied_orb_.Get()) {
      orb->ValueInt_Add(_GUARD_PROP_NAME::TARGET_COUNT_ADD, -cur_add);
      orb->Update_State();
    }
  cur_add = 0;
  applied_orb_ = nullptr;
  SkillBeadsBase::OnRemove();
}

// ---- SkillBeads_Gambling

SkillBeads_Gambling::SkillBeads_Gambling() { AddTag(QV_EvtNum(_BEADS_EVENT::BEADS_ATK_DAMAGE)); }

void SkillBeads_Gambling::OnCSV_Load() {
  if (csv) per_add_atk = csv->GetSkillArgFloat(0) * 0.01f;
}

QV_TagArgVal SkillBeads_Gambling::OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
  (void)evt_str;
  Unit_Guard* orb = beads.Get();
  if (evt_int != QV_EvtNum(_BEADS_EVENT::BEADS_ATK_DAMAGE) || !orb) return {};
  // The nudge in TruncShare also matters here, as the share is stored as a fraction of the table's
  // percent.
  const int x = TruncShare(Global_MD::FloatValuePer(static_cast<float>(orb->GET_VALUE_ATK()), per_add_atk));
  // An attack of 1 or less leaves no span: the draw answers 1.
  AddArgInt(args, _GUARD_PROP_NAME::ATK_NEW_VALUE, Random_Int(1, x));
  // Random_Int leaves out its upper bound, so an x of 50 has put a value from 1 to 49 into the
  // arguments.
  return {};
}

// The texts are the keys that Add_SkillClass searches for, so a renamed class needs its old text
// kept or the templates changed with it. Running this again just stores the same makers once more.
void Reg_SkillBeads_Event1() {
  SkillBase::Reg_SkillClass("SkillBeads_AddCost_Fusion", &SkillBase::Make<SkillBeads_AddCost_Fusion>);
  SkillBase::Reg_SkillClass("SkillBeads_AddTargetCount", &SkillBase::Make<SkillBeads_AddTargetCount>);
  SkillBase::Reg_SkillClass("SkillBeads_BattleMapProp", &SkillBase::Make<SkillBeads_BattleMapProp>);
  SkillBase::Reg_SkillClass("SkillBeads_Bullet_MultiHit", &SkillBase::Make<SkillBeads_Bullet_MultiHit>);
  SkillBase::Reg_SkillClass("SkillBeads_ChangeBeads_FromDeck", &SkillBase::Make<SkillBeads_ChangeBeads_FromDeck>);
  SkillBase::Reg_SkillClass("SkillBeads_ChangeSlot_EqLevel", &SkillBase::Make<SkillBeads_ChangeSlot_EqLevel>);
  SkillBase::Reg_SkillClass("SkillBeads_EmblemProp", &SkillBase::Make<SkillBeads_EmblemProp>);
  SkillBase::Reg_SkillClass("SkillBeads_EnemyCount_ATK", &SkillBase::Make<SkillBeads_EnemyCount_ATK>);
  SkillBase::Reg_SkillClass("SkillBeads_Energy", &SkillBase::Make<SkillBeads_Energy>);
  SkillBase::Reg_SkillClass("SkillBeads_EqOrb_AddATK", &SkillBase::Make<SkillBeads_EqOrb_AddATK>);
  SkillBase::Reg_SkillClass("SkillBeads_FusionTry_EqLevel", &SkillBase::Make<SkillBeads_FusionTry_EqLevel>);
  SkillBase::Reg_SkillClass("SkillBeads_FusionTryEqLevel_Change",
                            &SkillBase::Make<SkillBeads_FusionTryEqLevel_Change>);
  SkillBase::Reg_SkillClass("SkillBeads_Fusion_AddMultiShot", &SkillBase::Make<SkillBeads_Fusion_AddMultiShot>);
  SkillBase::Reg_SkillClass("SkillBeads_Gambling", &SkillBase::Make<SkillBeads_Gambling>);
}

// Registers the timer skills along with those above. Until it has run, Add_SkillClass logs an
// error for these names and returns null.
void Reg_SkillBeads_1() {
  Reg_SkillBeads_Timer();
  Reg_SkillBeads_Event1();
}
