#pragma once
// An enemy of the older battle: it walks its ground's path in the time its speed value gives,
// takes damage from orb bullets and skills through a pipeline in which the attacker's and its
// own skills may add damage, raise it by fractions, replace the attack or kill at once, pays its
// reward to the player's cost when destroyed, and costs the player one life at the path's end.
#include <cstdint>

#include "data/CSV_Game_Pages.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Math.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Routine.h"
#include "engine/QV_Tween.h"
#include "engine/QV_Widgets.h"
#include "script/QV_TagBase.h"
#include "singleplay/Global_MD.h"
#include "singleplay/UnitBase.h"
#include "view/QV_PathUnit.h"

class Area_StageGround;
class BulletObj;
class EffMark_View;

// A declared record the battle does not use.
struct _ENEMY_STATE {
  _ENEMY_UNIT_TYPE type = _ENEMY_UNIT_TYPE::None;
  int HP = 0, DEF = 0, ATK = 0;
  float ATK_Speed = 0;
  float Move_Time = 0;
  int Reward_Cost = 0;
  _ENEMY_STATE Copy() const { return *this; }
};

class Unit_Enemy : public UnitBase {
 public:
  CSV_ENEMY_OBJ csv;       // the table values stored with the template
  CSV_ENEMY_OBJ csv_inst;  // HP: current health; MOVE_SPEED: current seconds for the whole path
  QV_Handle<QV_SphereCollider> sph_coll;
  QV_Handle<Area_StageGround> stageGround;
  QV_Handle<QV_Tween> tw_create;  // appear forward, vanish backward; its duration delays the return
  QV_Handle<QV_Widget_Sprite> uiSprite;
  QV_Handle<QV_Widget_Label> lb_state;
  int view_order = 0;
  QV_Handle<QV_PathUnit> pathUnit;
  float time_Start = 0;  // scaled game time of its start or restart
  float time_Cur = 0;    // seconds since time_Start
  bool live = false;
  double move_cur = 0;  // fraction of the path walked
  bool prced_dir = false;
  _CHR_DIR cur_CHR_DIR = _CHR_DIR::UP;
  QV_Handle<QV_GameObject> inst_noLinkColl;
  QV_Handle<EffMark_View> prf_effMark_View;
  QV_Handle<EffMark_View> inst_effMark_View;  // made on the first creation, kept while pooled
  QV_CALL_TABLE()
  QV_CLONE(Unit_Enemy)

  // ---- overrides of the unit base
  // The table row whose template name is this object's name.
  void CSV_Load() override;
  bool IsLive() override { return live; }
  int OnDamage(int atk, BulletObj* bullet) override;
  void OnStopPlay() override {}
  _ORB_PROP_TYPE Get_ORB_PROP_TYPE() override { return csv_inst.orb_prop_type; }
  void OnUpdate_PropValue() override { Update_State(); }

  void Update() override;

  // Joins `ground` at its path's first point (the position and no_eff are not used).
  void Init(Area_StageGround* ground, float x, float y, float z, int order, bool no_eff);
  // Health raised by the wave level: HPAdd_RoundEnd percent of the table health per level.
  void Add_HP_Per();
  void Update_Inf();
  void ReStart();
  // Current health in percent of the table health (above 100 after a wave raise).
  float GetHP_Per() const;
  // "ENEMY_SELF_OBJ": this enemy; "ENEMY_POS": its transform, read for its world position (an
  // argument value holds no vector).
  QV_TagArgs GetTagArg_Enemy();
  // The damage dealt after the skills' answers, the element bonus and a critical roll; a bullet
  // of none is a skill's direct damage.
  int Damage_Enemy(int atk, BulletObj* bullet);
  // Leaves its ground, pays its reward, vanishes and returns to its pool.
  void DestroyEnemy(bool no_Eff);
  // Walking time from the table time and the enemy's and its ground's "MOVE_SPEED_FIX".
  void Update_State();
  void Update_EffMark();
  void Return_Enemy();
  void OnRoundEnd() { Return_Enemy(); }
  void SetDir(_CHR_DIR dir);

 private:
  // Reached the path's end: a life, the reward, gone.
  void OnGoal();
  // The unit that fired `bullet`, or none.
  static UnitBase* BulletOwner(BulletObj* bullet);
  // When `owner` is an orb: its attack for this enemy raised by `per` (the skills' fractions,
  // the element bonus, the player's element value), replaced by a 305 answer, into `hit`, and
  // its critical chance and damage; false for any other attacker.
  bool OrbAttack(UnitBase* owner, float per, int64_t& hit, float& crit_per, float& crit_dmg);
  // The mark view, cloned once from its template, reset.
  void Init_EffMark();
  QV_Routine CO_Vanish(double wait);
};
