/*
 * Gives callers one object to spawn, remove, find and hurt enemies through, with lt_Unit_Enemy as
 * the single list behind it all. List queries return a fresh vector, so removing enemies while
 * walking the result does not upset the loop; the find methods return one pointer, or nullptr when
 * nothing fits. Everything linked here is held by raw pointer and is not deleted by this class.
 */
#pragma once
// One player's field: the path its enemies walk, its live enemies in order of arrival, and the
// wave units that spawn them. Answers every question guards and skills ask about enemies and
// applies range damage.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/SF_BaseMarbix.h"
#include "data/SF_CSV_Enums.h"
#include "syncframe/QV_OrderedMap.h"
#include "syncframe/QV_SFWU_Coord2D.h"

class QV_TagTrigger_Act_Marbix;
class SF_Ani_BossIntro;
class SF_PlayerStage;
class SF_QV_PathUnit;
class SF_UnitBase;
class SF_Unit_Enemy;
class SF_WaveInfo_Unit;

using SF_UnitSet = QV_OrderedSet<SF_UnitBase*>;

// The enemy paths of the two grounds on the current map.
class SF_StageBG_Inf {
 public:
  const SF_QV_PathUnit* path_1 = nullptr;
  const SF_QV_PathUnit* path_2 = nullptr;
};

class SF_Area_StageGround : public SF_BaseMarbix {
 public:
  std::string debug_str;
  // May be null: the methods check it, and without a player the board triggers go nowhere.
  SF_PlayerStage* player = nullptr;
  const SF_QV_PathUnit* pathUnit = nullptr;
  SF_Ani_BossIntro* ani_BossIntro = nullptr;
  // Marks a ground that is set up but not played: InitLoad hides the user's info, and the start
  // and resume calls return at once.
  bool test_noPlay = false;
  std::vector<SF_WaveInfo_Unit*> lt_WaveInfo_Unit;
  // Order matters: first and last targets, ties in the HP and speed searches and the digest depend
  // on it.
  std::vector<SF_Unit_Enemy*> lt_Unit_Enemy;

  SF_Area_StageGround() { activeInst = true; }

  QV_SNAP_CLASS(SF_Area_StageGround)
  void Copy_Snap(QV_SC_BaseObj* t) override;
  void OnDigest(QV_Digest& d) override;
  // The ground does nothing by itself on a tick; it changes through calls from outside.
  void OnFrameMoveTick(int32_t tick, int32_t ms) override { (void)tick, (void)ms; }

  // Called from the add and remove methods, InitReady and Start_Play once the list is up to date;
  // empty unless overridden.
  virtual void Update_EnemyRemainCount() {}

  void CSV_Load();
  void InitLoad();
  void InitReady();
  bool IsPlay() const { return !test_noPlay; }
  bool Check_LocalSelf() const;
  void Start_Play();
  void Start_EnemyRegen();
  void Stop_Play();
  void Resume_Play();
  void Clear_All();
  SF_Unit_Enemy* InstEnemy(const std::string& prf_name);

  void AddInstEnemy(SF_Unit_Enemy* enemy);
  void OnDestroy_Enemy(SF_Unit_Enemy* enemy);
  void Only_Remove_Enemy(SF_Unit_Enemy* enemy);
  void Goal_Enemy(SF_Unit_Enemy* enemy);
  void HideReturn_All_Enemy();
  void Update_State_EnemyAll();
  std::vector<SF_Unit_Enemy*> GetEnemyLiveAll() const { return lt_Unit_Enemy; }
  int32_t GetEnemyLiveAll_Count() const { return static_cast<int32_t>(lt_Unit_Enemy.size()); }
  int32_t GetInstEnemyCount() const { return GetEnemyLiveAll_Count(); }

  std::vector<SF_Unit_Enemy*> MakeEnemyList_Except(const SF_UnitSet* hs_except) const;
  SF_Unit_Enemy* Find_FirstView(const SF_UnitSet* hs_except) const;
  SF_Unit_Enemy* Find_LastView(const SF_UnitSet* hs_except) const;
  SF_Unit_Enemy* Find_Random(const SF_UnitSet* hs_except);
  SF_Unit_Enemy* Find_Type(_SF_ENEMY_UNIT_TYPE t, const SF_UnitSet* hs_except);
  SF_Unit_Enemy* FindEnemy_HP(bool low_high, const SF_UnitSet* hs_except) const;
  SF_Unit_Enemy* FindEnemy_Speed(bool low_high, const SF_UnitSet* hs_except) const;
  SF_Unit_Enemy* FindEnemy_Type1(_SF_CSV_GUARD_TARGET_TYPE_1 t, const SF_UnitSet* hs_except);
  SF_Unit_Enemy* FindEnemy_Type2(_SF_CSV_GUARD_TARGET_TYPE_2 t, const SF_UnitSet* hs_except);
  std::vector<SF_Unit_Enemy*> GetEnemyLiveAll_LengthSq(const QV_SFWU_Coord2D& coord_base, int32_t radius_sq) const;
  std::vector<SF_Unit_Enemy*> GetEnemyLiveAll_Line(const QV_SFWU_Coord2D& sp, const QV_SFWU_Coord2D& ep,
                                                   int32_t radius_sq, SF_Unit_Enemy* temp_enemy) const;
  // Returns the enemies that were hit, which may no longer be live.
  std::vector<SF_Unit_Enemy*> Damage_Range(SF_Unit_Enemy* enemy_self, const QV_SFWU_Coord2D& coord_base,
                                           int32_t radius_sq, int32_t damage, QV_TagTrigger_Act_Marbix* act);

 private:
  void Board_Trigger(int32_t trg);
};
