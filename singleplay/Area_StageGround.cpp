/*
 * Holds the enemies of one ground in order of arrival and answers the target searches made on
 * them. When an enemy is added or removed, the list and its count label change first and the
 * placed orbs get their event afterwards, so a skill that reacts finds the list up to date. The
 * searches start from one filtered list, and its order settles their ties. Start, stop and resume
 * are handed on to the player, the units, the bullets and the spawners; with test_noPlay set, the
 * ground starts and resumes nothing but can still be stopped and cleared.
 */
#include "singleplay/Area_StageGround.h"

#include <algorithm>
#include <limits>
#include <string>

#include "data/MD_CSV.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Random.h"
#include "engine/QV_Scene.h"
#include "singleplay/Area_SlotSet.h"
#include "singleplay/BulletObj.h"
#include "singleplay/Global_MD.h"
#include "singleplay/MD_InGameStage.h"
#include "singleplay/PlayerStage.h"
#include "singleplay/SkillEvents.h"
#include "singleplay/Unit_Enemy.h"
#include "singleplay/WaveInfo.h"
#include "view/QVPool.h"

// ---- life of the ground

void Area_StageGround::CSV_Load() {
  for (const auto& row : MD_CSV::CSV_ENEMY_OBJ_PAGE.GetReadObjList()) {
    const auto* e = dynamic_cast<const CSV_ENEMY_OBJ*>(row.get());
    if (!e) continue;
    // No positive float is smaller than denorm_min, so the first test means a regeneration time of
    // zero or less. A row is skipped only when its special count is zero as well; a row with time
    // 0 and count 1 still gets a spawner.
    if (e->REGEN_TIME < std::numeric_limits<float>::denorm_min() && e->REGEN_SPC_COUNT == 0) continue;
    QV_GameObject* o = GetScene()->CreateObject("WaveInfo_Unit", GetGameObject());
    auto* w = o->AddComponent<WaveInfo_Unit>();
    w->stageGround = this;
    w->CSV_Load(*e);
    lt_WaveInfo_Unit.emplace_back(w);
  }
  if (PlayerStage* p = player.Get()) p->CSV_Load();
}

void Area_StageGround::InitLoad() {
  if (test_noPlay)
    if (PlayerStage* p = player.Get()) p->Hide_UserInf();
}

void Area_StageGround::InitReady() {
  CancelInvoke();
  // The list is copied and emptied before the enemies are returned, so whatever a return sets off
  // cannot change the list being walked.
  const std::vector<QV_Handle<Unit_Enemy>> all = lt_Unit_Enemy;
  lt_Unit_Enemy.clear();
  for (const auto& h : all)
    if (Unit_Enemy* e = h.Get()) Global_MD::Return_Enemy(e);
  Update_EnemyRemainCount();
  if (PlayerStage* p = player.Get()) p->EqBeads(test_noPlay);
  Clear_Json();
}

void Area_StageGround::Start_Play() {
  if (test_noPlay) return;
  if (PlayerStage* p = player.Get()) p->Start_Play();
  Update_EnemyRemainCount();
}

void Area_StageGround::Start_EnemyRegen() {
  // Spawning has its own start, apart from Start_Play and Resume_Play; neither of those starts the
  // spawners.
  if (test_noPlay) return;
  for (const auto& h : lt_WaveInfo_Unit)
    if (WaveInfo_Unit* w = h.Get()) w->Start_Regen();
}

// Not guarded by test_noPlay, unlike starting and resuming. Dragging is switched off here and
// comes back on in Resume_Play.
void Area_StageGround::Stop_Play() {
  CancelInvoke();
  if (PlayerStage* p = player.Get()) {
    p->Stop_Play();
    p->DragAble_Guard(false);
  }
  for (UnitBase* u : GetGameObject()->GetComponentsInChildren<UnitBase>(true)) u->OnStopPlay();
  for (BulletObj* b : GetGameObject()->GetComponentsInChildren<BulletObj>()) b->OnStopPlay();
  for (const auto& h : lt_WaveInfo_Unit)
    if (WaveInfo_Unit* w = h.Get()) w->Stop_Regen();
}

void Area_StageGround::Resume_Play() {
  if (test_noPlay) return;
  if (PlayerStage* p = player.Get()) {
    p->Resume_Play();
    p->DragAble_Guard(true);
  }
}

bool Area_StageGround::Check_LocalSelf() const {
  const PlayerStage* p = player.Get();
  return p && p->local_Self;
}

// ---- enemy list

void Area_StageGround::AddInstEnemy(Unit_Enemy* e) {
  if (!e) return;
  // Stored before the event goes out, so skills that react to the creation can already find the
  // new enemy.
  lt_Unit_Enemy.emplace_back(e);
  Update_EnemyRemainCount();
  if (PlayerStage* p = player.Get())
    if (Area_SlotSet* b = p->slotSet.Get()) b->EventAllBeads(QV_EvtNum(_ENEMY_EVENT::ENEMY_CREATE));
}

void Area_StageGround::OnDestroy_Enemy(Unit_Enemy* e) {
  // An enemy that is not in the list removes nothing, but the label is refreshed and the event is
  // sent all the same. Erasing keeps the order of the others, on which the first and last searches
  // depend.
  auto it = std::find_if(lt_Unit_Enemy.begin(), lt_Unit_Enemy.end(), [e](const auto& h) { return h.Get() == e; });
  if (it != lt_Unit_Enemy.end()) lt_Unit_Enemy.erase(it);
  Update_EnemyRemainCount();
  if (PlayerStage* p = player.Get())
    if (Area_SlotSet* b = p->slotSet.Get()) b->EventAllBeads(QV_EvtNum(_ENEMY_EVENT::ENEMY_DESTROY));
}

void Area_StageGround::Update_EnemyRemainCount() {
  if (QV_Widget_Label* lb = lb_EnemyRemainCount.Get()) lb->text = "X " + std::to_string(GetInstEnemyCount());
}

std::vector<Unit_Enemy*> Area_StageGround::GetEnemyLiveAll() const { return MakeEnemyList_Except(nullptr); }

void Area_StageGround::Goal_Enemy(Unit_Enemy* e) {
  PlayerStage* p = player.Get();
  if (!p) return;
  // The damage has to be applied first, because the knockout test reads the life left after it.
  // Zero already counts as knocked out.
  p->OnDamage(e);
  if (p->life_cur <= 0) MD_InGameStage::OnKO_Player();
}

void Area_StageGround::Update_State_EnemyAll() {
  for (Unit_Enemy* e : GetEnemyLiveAll()) e->OnUpdate_PropValue();
}

// Without a path the result is the zero vector.
QV_Vec3 Area_StageGround::GetPathPos(float per) const {
  QV_Vec3 pos = QV_Vec3::Zero();
  if (const QV_PathUnit* p = pathUnit.Get()) p->Point_Percent(per, pos);
  return pos;
}

// ---- target queries

std::vector<Unit_Enemy*> Area_StageGround::MakeEnemyList_Except(const Except* except) const {
  std::vector<Unit_Enemy*> out;
  for (const auto& h : lt_Unit_Enemy)
    if (Unit_Enemy* e = h.Get(); e && !(except && except->count(e))) out.push_back(e);
  return out;
}

// The first in the list is the enemy that arrived earliest among those left, not the one furthest
// along the path.
Unit_Enemy* Area_StageGround::Find_FirstView(const Except* except) const {
  const auto c = MakeEnemyList_Except(except);
  return c.empty() ? nullptr : c.front();
}

Unit_Enemy* Area_StageGround::Find_LastView(const Except* except) const {
  const auto c = MakeEnemyList_Except(except);
  return c.empty() ? nullptr : c.back();
}

Unit_Enemy* Area_StageGround::Find_Random(const Except* except) const {
  const auto c = MakeEnemyList_Except(except);
  if (c.empty()) return nullptr;
  // The drawn number is used as an index, so the range has to exclude its upper bound: three
  // candidates give 0, 1 or 2.
  return c[static_cast<size_t>(QV_Random::Range(0, static_cast<int32_t>(c.size())))];
}

Unit_Enemy* Area_StageGround::Find_Type(int t, const Except* except) const {
  for (Unit_Enemy* e : MakeEnemyList_Except(except))
    if (static_cast<int>(e->csv_inst.type) == t) return e;
  return Find_Random(nullptr);
}

// The comparison is strict, so among equals the earliest arrival wins. Looking for the lowest
// among 30, 10 and 10, the bound drops to 30 and then to 10; the third enemy is not below 10, so
// the second is returned.
Unit_Enemy* Area_StageGround::FindEnemy_HP(bool high, const Except* except) const {
  Unit_Enemy* best = nullptr;
  int32_t v = high ? -1 : 10000000;
  for (Unit_Enemy* e : MakeEnemyList_Except(except)) {
    const int32_t hp = e->csv_inst.HP;
    if (high ? hp > v : hp < v) {
      v = hp;
      best = e;
    }
  }
  return best;
}

Unit_Enemy* Area_StageGround::FindEnemy_Speed(bool fast, const Except* except) const {
  Unit_Enemy* best = nullptr;
  float v = fast ? 10000000.f : -1.f;
  for (Unit_Enemy* e : MakeEnemyList_Except(except)) {
    const float s = e->csv_inst.MOVE_SPEED;
    if (fast ? s < v : s > v) {
      v = s;
      best = e;
    }
  }
  return best;
}

Unit_Enemy* Area_StageGround::FindEnemy_Type1(int t, const Except* except) const {
  // The number is cast to the enum unchecked; a value without a case gives no target, so callers
  // have to expect null.
  switch (static_cast<_CSV_GUARD_TARGET_TYPE_1>(t)) {
    case _CSV_GUARD_TARGET_TYPE_1::BOSS: return Find_Type(static_cast<int>(_ENEMY_UNIT_TYPE::Elite), except);
    case _CSV_GUARD_TARGET_TYPE_1::HP_HIGH: return FindEnemy_HP(true, except);
    case _CSV_GUARD_TARGET_TYPE_1::HP_LOW: return FindEnemy_HP(false, except);
    case _CSV_GUARD_TARGET_TYPE_1::SPEED_FAST: return FindEnemy_Speed(true, except);
    case _CSV_GUARD_TARGET_TYPE_1::SPEED_SLOW: return FindEnemy_Speed(false, except);
    default: return nullptr;
  }
}

Unit_Enemy* Area_StageGround::FindEnemy_Type2(int t, const Except* except) const {
  switch (static_cast<_CSV_GUARD_TARGET_TYPE_2>(t)) {
    case _CSV_GUARD_TARGET_TYPE_2::FIRST: return Find_FirstView(except);
    case _CSV_GUARD_TARGET_TYPE_2::LAST: return Find_LastView(except);
    case _CSV_GUARD_TARGET_TYPE_2::RANDOM: return Find_Random(except);
    default: return nullptr;
  }
}

// Nearest first, from the world origin when no transform is given. Squared distances sort like
// real ones and need no root: offsets (3, 4, 0) and (0, 6, 0) give 25 and 36, in the same order as
// 5 and 6. The stable sort keeps enemies at equal distance in order of arrival.
std::vector<Unit_Enemy*> Area_StageGround::Get_Enemy_DistSort(const QV_Transform* tr) const {
  std::vector<Unit_Enemy*> out = GetEnemyLiveAll();
  const QV_Vec3 at = tr ? tr->Position() : QV_Vec3::Zero();
  auto d2 = [&at](const Unit_Enemy* e) {
    const QV_Vec3 d = e->GetTransform()->Position() - at;
    return d.x * d.x + d.y * d.y + d.z * d.z;
  };
  std::stable_sort(out.begin(), out.end(), [&](const Unit_Enemy* a, const Unit_Enemy* b) { return d2(a) < d2(b); });
  return out;
}
