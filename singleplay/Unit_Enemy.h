#pragma once
// An enemy of the older battle, as far as its ground and the field manager use it: its table
// values (stored with its template in the scene), its own copy of them, its ground and path.
#include "data/CSV_Game_Pages.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Widgets.h"
#include "singleplay/UnitBase.h"
#include "view/QV_PathUnit.h"

class Area_StageGround;

class Unit_Enemy : public UnitBase {
 public:
  CSV_ENEMY_OBJ csv;
  CSV_ENEMY_OBJ csv_inst;
  QV_Handle<QV_SphereCollider> sph_coll;
  QV_Handle<Area_StageGround> stageGround;
  QV_Handle<QV_Widget_Label> lb_state;
  int view_order = 0;
  QV_Handle<QV_PathUnit> pathUnit;
  bool live = false;
  double move_cur = 0;
  QV_Handle<QV_GameObject> inst_noLinkColl;
  QV_CALL_TABLE()
  QV_CLONE(Unit_Enemy)

  bool IsLive() override { return live; }
  _ORB_PROP_TYPE Get_ORB_PROP_TYPE() override { return csv_inst.orb_prop_type; }

  // Joins `ground` at its path's first point (the position and no_eff are not used).
  void Init(Area_StageGround* ground, float x, float y, float z, int order, bool no_eff);
  // Health raised by the wave level: HPAdd_RoundEnd percent of the table health per level.
  void Add_HP_Per();
  void Update_Inf();
  // Leaves its ground and goes back to its pool.
  void DestroyEnemy(bool no_Eff);
  void Return_Enemy();
  void OnRoundEnd() { Return_Enemy(); }
};
