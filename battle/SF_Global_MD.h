#pragma once
// The battle's global settings object: loads the battle's tables, and is the one place where
// orbs, enemies and bullets are taken from the instance's live set and where damage comes off
// hit points.
#include <cstdint>

#include "battle/SF_BaseMarbix.h"
#include "syncframe/QV_SFWU_FloatBase.h"

class Item_have_orb_tbl;
class SF_Area_StageGround;
class SF_BulletObj;
class SF_CSV_ENEMY_OBJ;
class SF_Unit_Enemy;
class SF_Unit_Guard;

class SF_Global_MD : public SF_BaseMarbix {
 public:
  struct _SETTING {
    QV_SFWU_Float_ByInt enemy_Level_arg;
    QV_SFWU_Float_ByInt guard_scl;
  };
  _SETTING setting;

  virtual void Inst_DamageObj(int32_t damage, SF_Unit_Enemy* enemy) { (void)damage, (void)enemy; }

  void CSV_Load();
  SF_Unit_Guard* Inst_Unit_Guard(const Item_have_orb_tbl& have);
  SF_Unit_Enemy* Regen_enemy(const SF_CSV_ENEMY_OBJ* _csv, SF_Area_StageGround* st);
  SF_BulletObj* Inst_BulletObj_Guard();
  // atk - def taken from hp when positive, never below 0.
  static int32_t Calc_Damage(int32_t atk, int32_t hp, int32_t def);
};
