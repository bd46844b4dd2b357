#pragma once
// An enemy (class 102): walks one player's path from its first point to its end in the time of
// its table row, slowed, stopped or sped up by buff states; takes damage by the battle's damage
// formula; pays its reward cost when destroyed and costs its player a life at the goal.
#include <cstdint>
#include <memory>

#include "battle/SF_UnitBase.h"
#include "data/SF_CSV_Pages.h"
#include "syncframe/SF_CoordMove.h"

class QV_TagTrigger_Owner_Marbix_Enemy;
class SF_Area_StageGround;
class SF_PlayerStage;

class SF_Unit_Enemy : public SF_UnitBase {
 public:
  std::unique_ptr<QV_TagTrigger_Owner_Marbix_Enemy> trigger_owner_enemy;
  SF_TickMove2D tickMove2D;
  const SF_CSV_ENEMY_OBJ* csv = nullptr;  // the table row; shared, never written
  SF_CSV_ENEMY_OBJ csv_inst;              // own copy: HP is the current hit points
  SF_Area_StageGround* stageGround = nullptr;
  int32_t view_order = 0;
  const SF_QV_PathUnit* pathUnit = nullptr;
  int32_t time_Start = 0;
  int32_t time_Cur = 0;
  bool live = false;
  QV_SFWU_Float_ByInt move_cur;  // fraction of the path walked
  bool play = false;
  float cli_move_cur_ratio = 0;   // for the view only
  float cli_move_next_ratio = 0;  // for the view only

  SF_Unit_Enemy();
  ~SF_Unit_Enemy() override;

  int32_t OnClassID() override;
  void OnStart() override;
  void OnEnd() override;
  QV_SNAP_CLASS(SF_Unit_Enemy)
  bool Save_Snap() override;
  bool RollBack_Snap() override;
  void Copy_Snap(QV_SC_BaseObj* t) override;
  void OnDigest(QV_Digest& d) override;
  void OnFrameMoveTick(int32_t tick, int32_t ms) override;
  void OnStopPlay() override {}
  void CSV_Load() override {}
  bool IsLive() override { return live; }
  int32_t OnDamage(int32_t atk, SF_BulletObj* bullet) override;
  _SF_ORB_PROP_TYPE Get_ORB_PROP_TYPE() override { return csv_inst.orb_prop_type; }
  void OnUpdate_PropValue() override { Update_EffMark(); }

  virtual void Init(const SF_CSV_ENEMY_OBJ* _csv, SF_Area_StageGround* _stageGround, int32_t _view_order, bool no_eff);
  virtual void Stop_Hide() { play = false; }
  virtual void ReStart();
  virtual void Update_Inf() {}
  virtual void Update_Logic(int32_t tick, int32_t ms);
  virtual void Update_EffMark() {}
  virtual void OnStageGround_Update() {}

  void DestroyEnemy(bool no_Eff);
  int32_t Damage_Enemy(int32_t atk, SF_BulletObj* bullet);
  int32_t Damage_CurHP_Per(const QV_SFWU_FloatBase& fb);
  void Add_HP_Per();
  void Add_HP_Per_User(const QV_SFWU_FloatBase& fb);
  float GetHP_Per() const;
  void Set_MovePos() { move_cur.SetSrcVal(0); }
  void Set_Change_Area(SF_PlayerStage* player_other);
  void Return_Enemy() { EndReturn(); }
  SF_QV_TagArgs GetTagArg_Enemy();
  void Update_State() { Update_EffMark(); }
  void OnRoundEnd() {}
  void TagTrigger_Update_Value(MARBIX_TRIGGER_REG trg) { (void)trg; }

 private:
  int32_t Now_MS() const;
  void Record_Add(SF_UnitBase* owner, const char* name, int32_t val);
};
