#pragma once
// A second, simpler unit kind of the older battle: a barricade with a health gauge and a
// destruction effect. Nothing in the battle starts, damages or destroys it yet.
#include "engine/QV_Handle.h"
#include "engine/QV_Media.h"
#include "engine/QV_Widgets.h"
#include "singleplay/UnitBase.h"

class Area_StageGround;

struct _Barricade_STATE {
  int HP = 0;
  int DEF = 0;
  _Barricade_STATE Copy() const { return *this; }
};

class Unit_Barricade : public UnitBase {
 public:
  _Barricade_STATE base_state;
  _Barricade_STATE inst_state;
  QV_Handle<QV_Widget_Slider> slider;
  QV_Handle<Area_StageGround> stageGround;
  QV_Handle<QV_Animator> anit_DestroyEff;
  QV_CLONE(Unit_Barricade)

  // Full health, the gauge full, the destruction effect hidden.
  void Start_Play();
  // The gauge shows the health left as a fraction of the full health (0 for no full health).
  void Update_Gage();
  void Destroy_Final();
};
