#pragma once
// One player's battlefield: the enemies walking its path in the order they joined, the
// regenerators that bring them, the player stage that pays for them, and the queries by which
// orbs and skills choose enemies. The ground is an AI player, so skills can put values on it.
#include <cstdint>
#include <set>
#include <vector>

#include "engine/QV_Handle.h"
#include "engine/QV_Math.h"
#include "engine/QV_Widgets.h"
#include "script/QV_AIPlayer.h"
#include "view/QV_PathUnit.h"

class MD_InGameStage;
class PlayerStage;
class UnitBase;
class Unit_Enemy;
class WaveInfo_Unit;

class Area_StageGround : public QV_AIPlayer {
 public:
  using Except = std::set<const UnitBase*>;
  bool test_noPlay = false;
  QV_Handle<MD_InGameStage> inGameStage;
  QV_Handle<PlayerStage> player;
  QV_Handle<QV_Widget_Label> lb_EnemyRemainCount;
  QV_Handle<QV_PathUnit> pathUnit;
  std::vector<QV_Handle<Unit_Enemy>> lt_Unit_Enemy;
  std::vector<QV_Handle<WaveInfo_Unit>> lt_WaveInfo_Unit;
  QV_CLONE(Area_StageGround)

  void CSV_Load();
  void InitLoad();
  void InitReady();
  void Start_Play();
  void Start_EnemyRegen();
  void Stop_Play();
  void Resume_Play();
  bool IsPlay() const { return !test_noPlay; }
  bool Check_LocalSelf() const;

  void AddInstEnemy(Unit_Enemy* e);
  void OnDestroy_Enemy(Unit_Enemy* e);
  void Update_EnemyRemainCount();
  int GetInstEnemyCount() const { return static_cast<int>(lt_Unit_Enemy.size()); }
  int GetEnemyLiveAll_Count() const { return GetInstEnemyCount(); }
  std::vector<Unit_Enemy*> GetEnemyLiveAll() const;
  void Goal_Enemy(Unit_Enemy* e);
  void Update_State_EnemyAll();
  QV_Vec3 GetPathPos(float per) const;

  // Candidates are the enemies not in `except` (none: every enemy), in list order.
  std::vector<Unit_Enemy*> MakeEnemyList_Except(const Except* except) const;
  Unit_Enemy* Find_FirstView(const Except* except) const;
  Unit_Enemy* Find_LastView(const Except* except) const;
  Unit_Enemy* Find_Random(const Except* except) const;
  // Without a candidate of that type: a random enemy of the whole ground, `except` ignored.
  Unit_Enemy* Find_Type(int t, const Except* except) const;
  Unit_Enemy* FindEnemy_HP(bool high, const Except* except) const;
  // fast: the shortest walking time.
  Unit_Enemy* FindEnemy_Speed(bool fast, const Except* except) const;
  Unit_Enemy* FindEnemy_Type1(int t, const Except* except) const;
  Unit_Enemy* FindEnemy_Type2(int t, const Except* except) const;
  // Nearest first by squared world distance; ties keep the list order.
  std::vector<Unit_Enemy*> Get_Enemy_DistSort(const QV_Transform* tr) const;
};

// An empty marker of the scene.
class Area_Enemy : public QV_Component {
 public:
  QV_CLONE(Area_Enemy)
};
