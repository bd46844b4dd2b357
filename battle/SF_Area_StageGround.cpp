/*
 * Keeps the live enemies of one ground in a vector and answers targeting and area queries by
 * scanning it. CSV_Load builds the wave units first, since Start_EnemyRegen and InstEnemy work
 * through them; enemies enter by AddInstEnemy and leave by OnDestroy_Enemy or Only_Remove_Enemy,
 * and these three refresh the count before telling the board's triggers. Passes that act on each
 * enemy walk a copy, because an enemy leaving play changes the list. With test_noPlay set, the
 * start and resume calls do nothing.
 */
#include "battle/SF_Area_StageGround.h"

#include <string>

#include "battle/QV_SFW_Global_Marbix.h"
#include "battle/QV_SFW_Inst_Marbix.h"
#include "battle/SF_Area_SlotSet.h"
#include "battle/SF_BattleDigest.h"
#include "battle/SF_Marbix_Ids.h"
#include "battle/SF_MarbixLogicFrame.h"
#include "battle/SF_PlayerStage.h"
#include "battle/SF_Unit_Enemy.h"
#include "battle/SF_WaveInfo.h"
#include "data/MD_CSV_SFBase.h"
#include "syncframe/QV_SFW_Global.h"
#include "syncframe/QV_SN_Connect.h"

using T = MARBIX_TRIGGER_REG;

namespace {
bool Excluded(const SF_UnitSet* hs, SF_Unit_Enemy* e) { return hs && hs->Contains(e); }
}  // namespace

void SF_Area_StageGround::Board_Trigger(int32_t trg) {
  if (player && player->slotSet) player->slotSet->TrgEventAll(static_cast<T>(trg));
}

void SF_Area_StageGround::CSV_Load() {
  // Dropping the old pointers first keeps a second load from listing the units twice. The player's
  // own load runs even when the tables or the instance are absent.
  lt_WaveInfo_Unit.clear();
  MD_CSV_SFBase* md = QV_SFW_Global_Marbix::md_CSV_SFBase.get();
  if (md && inst_Marbix) {
    for (const auto& [key, row] : md->SF_CSV_ENEMY_OBJ_PAGE.dic_int) {
      const auto* e = dynamic_cast<const SF_CSV_ENEMY_OBJ*>(row);
      // An enemy row gets a wave unit when either regen field is set: REGEN_TIME 0 with
      // REGEN_SPC_COUNT 3 is kept, 0 with 0 is skipped. InstEnemy searches these units only, so a
      // Template that stands just in skipped rows is not found there.
      if (!e || (e->REGEN_TIME.GetSrcVal() == 0 && e->REGEN_SPC_COUNT == 0)) continue;
      auto* u = inst_Marbix->qV_SC_Pool_Inst->GetInst_As<SF_WaveInfo_Unit>(QV_SC_CLASSID_Marbix::SF_WaveInfo_Unit);
      if (!u) continue;
      u->CSV_Load(e);
      u->stageGround = this;
      lt_WaveInfo_Unit.push_back(u);
    }
  }
  if (player) player->CSV_Load();
}

void SF_Area_StageGround::InitLoad() {
  if (test_noPlay && player) player->Hide_UserInf();
}

void SF_Area_StageGround::InitReady() {
  for (SF_Unit_Enemy* e : std::vector<SF_Unit_Enemy*>(lt_Unit_Enemy)) e->Return_Enemy();
  // Whatever Return_Enemy left in the list is dropped here, so the count and the player's
  // OnStage_Init start from an empty field.
  lt_Unit_Enemy.clear();
  Update_EnemyRemainCount();
  if (player) {
    player->OnStage_Init();
    player->EqBeads(test_noPlay);
  }
  Clear_Json();
}

bool SF_Area_StageGround::Check_LocalSelf() const { return player && player->local_Self; }

void SF_Area_StageGround::Start_Play() {
  if (test_noPlay) return;
  if (player && player->hostPlayer)
    QV_SFW_Global::LogMsg(false, "SF_Area_StageGround : Start_Play : " + std::to_string(player->hostPlayer->host_num));
  if (player) player->Start_Play();
  Update_EnemyRemainCount();
}

void SF_Area_StageGround::Start_EnemyRegen() {
  if (test_noPlay) return;
  for (SF_WaveInfo_Unit* u : lt_WaveInfo_Unit) u->Start_Regen();
}

// Unlike starting, stopping has no test_noPlay check, and the wave units are stopped even with no
// player attached.
void SF_Area_StageGround::Stop_Play() {
  if (player) {
    player->Stop_Play();
    player->DragAble_Guard(false);
  }
  for (SF_WaveInfo_Unit* u : lt_WaveInfo_Unit) u->Stop_Regen();
}

void SF_Area_StageGround::Resume_Play() {
  if (test_noPlay || !player) return;
  player->Resume_Play();
  player->DragAble_Guard(true);
}

void SF_Area_StageGround::Clear_All() {
  for (SF_WaveInfo_Unit* u : lt_WaveInfo_Unit) u->Clear_All();
}

// The first unit in load order whose Template matches exactly makes the enemy; a miss is logged
// and gives nullptr, which the caller has to handle.
SF_Unit_Enemy* SF_Area_StageGround::InstEnemy(const std::string& prf_name) {
  for (SF_WaveInfo_Unit* u : lt_WaveInfo_Unit) {
    if (u->csv && u->csv->Template == prf_name) return u->Regen_Enemy_Only();
  }
  QV_SFW_Global::LogMsg(true, "SF_WaveInfo_Unit : NotFound : " + prf_name);
  return nullptr;
}

void SF_Area_StageGround::AddInstEnemy(SF_Unit_Enemy* enemy) {
  // Appending keeps arrival order, which Find_FirstView and Find_LastView rely on. Duplicates are
  // not checked, and removal erases one entry per call, so an enemy must be added once.
  lt_Unit_Enemy.push_back(enemy);
  Update_EnemyRemainCount();
  Board_Trigger(ToInt(T::update_area_enemy));
}

void SF_Area_StageGround::OnDestroy_Enemy(SF_Unit_Enemy* enemy) {
  for (auto it = lt_Unit_Enemy.begin(); it != lt_Unit_Enemy.end(); ++it) {
    if (*it == enemy) {
      // erase shifts the rest down and so keeps arrival order; the break is needed because the
      // iterator is invalid afterwards.
      lt_Unit_Enemy.erase(it);
      break;
    }
  }
  Update_EnemyRemainCount();
  // The enemy is already off the list when the acts run, so a target search made from them does
  // not return it. Both triggers fire even if the enemy was not listed.
  Board_Trigger(ToInt(T::update_area_enemy));
  Board_Trigger(ToInt(T::destroy_enemy));
}

// Same removal without destroy_enemy, so acts bound to that trigger do not run from here.
void SF_Area_StageGround::Only_Remove_Enemy(SF_Unit_Enemy* enemy) {
  for (auto it = lt_Unit_Enemy.begin(); it != lt_Unit_Enemy.end(); ++it) {
    if (*it == enemy) {
      lt_Unit_Enemy.erase(it);
      break;
    }
  }
  Update_EnemyRemainCount();
  Board_Trigger(ToInt(T::update_area_enemy));
}

void SF_Area_StageGround::Goal_Enemy(SF_Unit_Enemy* enemy) {
  if (player) player->OnDamage(enemy);
}

void SF_Area_StageGround::HideReturn_All_Enemy() {
  for (SF_Unit_Enemy* e : std::vector<SF_Unit_Enemy*>(lt_Unit_Enemy)) e->DestroyEnemy(true);
}

void SF_Area_StageGround::Update_State_EnemyAll() {
  for (SF_Unit_Enemy* e : std::vector<SF_Unit_Enemy*>(lt_Unit_Enemy)) e->OnUpdate_PropValue();
}

std::vector<SF_Unit_Enemy*> SF_Area_StageGround::MakeEnemyList_Except(const SF_UnitSet* hs_except) const {
  if (!hs_except) return lt_Unit_Enemy;
  std::vector<SF_Unit_Enemy*> out;
  for (SF_Unit_Enemy* e : lt_Unit_Enemy)
    if (!Excluded(hs_except, e)) out.push_back(e);
  return out;
}

// First means earliest to arrive, not furthest along the path.
SF_Unit_Enemy* SF_Area_StageGround::Find_FirstView(const SF_UnitSet* hs_except) const {
  for (SF_Unit_Enemy* e : lt_Unit_Enemy)
    if (!Excluded(hs_except, e)) return e;
  return nullptr;
}

SF_Unit_Enemy* SF_Area_StageGround::Find_LastView(const SF_UnitSet* hs_except) const {
  for (auto it = lt_Unit_Enemy.rbegin(); it != lt_Unit_Enemy.rend(); ++it)
    if (!Excluded(hs_except, *it)) return *it;
  return nullptr;
}

SF_Unit_Enemy* SF_Area_StageGround::Find_Random(const SF_UnitSet* hs_except) {
  if (lt_Unit_Enemy.empty()) return nullptr;
  // The n-th of the enemies not excluded, counted where they stand: no list is made.
  size_t n = 0;
  // Counting comes before the draw, so an empty choice returns without taking a number from the
  // random source.
  for (SF_Unit_Enemy* e : lt_Unit_Enemy)
    if (!Excluded(hs_except, e)) ++n;
  if (n == 0 || !inst_Marbix) return nullptr;
  int32_t i = inst_Marbix->qv_SFWU_RandomBase->Range(0, static_cast<int32_t>(n));
  for (SF_Unit_Enemy* e : lt_Unit_Enemy) {
    if (Excluded(hs_except, e)) continue;
    // i counts down over the kept enemies: with A, B, C, D live, B excluded and i = 2, A takes it
    // to 1, C to 0, and D is returned.
    if (i-- == 0) return e;
  }
  return nullptr;
}

SF_Unit_Enemy* SF_Area_StageGround::Find_Type(_SF_ENEMY_UNIT_TYPE t, const SF_UnitSet* hs_except) {
  for (SF_Unit_Enemy* e : lt_Unit_Enemy)
    if (!Excluded(hs_except, e) && e->csv_inst.type == t) return e;
  // With no enemy of the type left, the choice falls to a random one of the whole list; hs_except
  // is not applied, and this path draws from the random source.
  return Find_Random(nullptr);
}

SF_Unit_Enemy* SF_Area_StageGround::FindEnemy_HP(bool low_high, const SF_UnitSet* hs_except) const {
  SF_Unit_Enemy* low = nullptr;
  SF_Unit_Enemy* high = nullptr;
  int32_t low_v = 10000000, high_v = -1;
  for (SF_Unit_Enemy* e : lt_Unit_Enemy) {
    if (Excluded(hs_except, e)) continue;
    // Strict comparisons keep the earlier arrival on a tie: for HP 50, 30, 30 low is the second
    // enemy and high the first. One pass finds both ends, and low_high true picks high.
    if (e->csv_inst.HP < low_v) {
      low_v = e->csv_inst.HP;
      low = e;
    }
    if (e->csv_inst.HP > high_v) {
      high_v = e->csv_inst.HP;
      high = e;
    }
  }
  return low_high ? high : low;
}

SF_Unit_Enemy* SF_Area_StageGround::FindEnemy_Speed(bool low_high, const SF_UnitSet* hs_except) const {
  SF_Unit_Enemy* fast = nullptr;
  SF_Unit_Enemy* slow = nullptr;
  for (SF_Unit_Enemy* e : lt_Unit_Enemy) {
    if (Excluded(hs_except, e)) continue;
    if (!fast) {
      fast = slow = e;
      continue;
    }
    // fast holds the smallest MOVE_SPEED and slow the largest: with 300, 200, 250, low_high true
    // returns the enemy with 200, false the one with 300. Ties stay with the earlier arrival.
    if (e->csv_inst.MOVE_SPEED < fast->csv_inst.MOVE_SPEED) fast = e;
    if (e->csv_inst.MOVE_SPEED > slow->csv_inst.MOVE_SPEED) slow = e;
  }
  return low_high ? fast : slow;
}

SF_Unit_Enemy* SF_Area_StageGround::FindEnemy_Type1(_SF_CSV_GUARD_TARGET_TYPE_1 t, const SF_UnitSet* hs_except) {
  using G = _SF_CSV_GUARD_TARGET_TYPE_1;
  switch (t) {
    // Find_Type may answer with a random enemy of another type, so a non-null result does not
    // prove that an Elite is on the field.
    case G::BOSS: return Find_Type(_SF_ENEMY_UNIT_TYPE::Elite, hs_except);
    case G::HP_HIGH: return FindEnemy_HP(true, hs_except);
    case G::HP_LOW: return FindEnemy_HP(false, hs_except);
    case G::SPEED_FAST: return FindEnemy_Speed(true, hs_except);
    case G::SPEED_SLOW: return FindEnemy_Speed(false, hs_except);
    default: return nullptr;
  }
}

SF_Unit_Enemy* SF_Area_StageGround::FindEnemy_Type2(_SF_CSV_GUARD_TARGET_TYPE_2 t, const SF_UnitSet* hs_except) {
  using G = _SF_CSV_GUARD_TARGET_TYPE_2;
  switch (t) {
    case G::FIRST: return Find_FirstView(hs_except);
    case G::LAST: return Find_LastView(hs_except);
    case G::RANDOM: return Find_Random(hs_except);
    default: return nullptr;
  }
}

std::vector<SF_Unit_Enemy*> SF_Area_StageGround::GetEnemyLiveAll_LengthSq(const QV_SFWU_Coord2D& coord_base,
                                                                          int32_t radius_sq) const {
  std::vector<SF_Unit_Enemy*> out;
  for (SF_Unit_Enemy* e : lt_Unit_Enemy)
    if (coord_base.LengthSQ(e->coord2D) <= radius_sq) out.push_back(e);
  return out;
}

std::vector<SF_Unit_Enemy*> SF_Area_StageGround::GetEnemyLiveAll_Line(const QV_SFWU_Coord2D& sp,
                                                                      const QV_SFWU_Coord2D& ep, int32_t radius_sq,
                                                                      SF_Unit_Enemy* temp_enemy) const {
  (void)temp_enemy;
  std::vector<SF_Unit_Enemy*> out;
  for (SF_Unit_Enemy* e : lt_Unit_Enemy) {
    QV_SFWU_Float_ByInt r;
    // The call also writes r, and a negative r rejects the enemy however small d is.
    const int64_t d = QV_SFWU_Coord2D::GetShortestDistance_SQ(e->coord2D, sp, ep, &r);
    if (d <= radius_sq && r.GetSrcVal() >= 0) out.push_back(e);
  }
  return out;
}

std::vector<SF_Unit_Enemy*> SF_Area_StageGround::Damage_Range(SF_Unit_Enemy* enemy_self,
                                                              const QV_SFWU_Coord2D& coord_base, int32_t radius_sq,
                                                              int32_t damage, QV_TagTrigger_Act_Marbix* act) {
  (void)act;
  std::vector<SF_Unit_Enemy*> out;
  for (SF_Unit_Enemy* e : GetEnemyLiveAll_LengthSq(coord_base, radius_sq)) {
    // SF_BulletObj passes its target here so that the splash leaves it out; the bullet hits it
    // separately.
    if (e == enemy_self) continue;
    out.push_back(e);
  }
  // All targets are picked before the first hit, so changes a hit makes to the field do not alter
  // who is struck.
  for (SF_Unit_Enemy* e : out) e->Damage_Enemy(damage, nullptr);
  return out;
}

void SF_Area_StageGround::Copy_Snap(QV_SC_BaseObj* t) {
  SF_BaseMarbix::Copy_Snap(t);
  // Copies pointers, not enemies. t is the source and must be of this class, as the cast is
  // unchecked.
  lt_Unit_Enemy = static_cast<SF_Area_StageGround*>(t)->lt_Unit_Enemy;
}

void SF_Area_StageGround::OnDigest(QV_Digest& d) {
  SF_BaseMarbix::OnDigest(d);
  d.Str(debug_str);
  d.Bool(test_noPlay);
  // Each size goes in ahead of its list, so waves A with enemies B, C and waves A, B with enemy C
  // give different input.
  d.U64(lt_WaveInfo_Unit.size());
  for (SF_WaveInfo_Unit* u : lt_WaveInfo_Unit) SF_BattleDigest::Ref(d, u);
  d.U64(lt_Unit_Enemy.size());
  for (SF_Unit_Enemy* e : lt_Unit_Enemy) SF_BattleDigest::Ref(d, e);
}
