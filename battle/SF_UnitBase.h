#pragma once
// The common base of enemies and orb guards: a position on the battle plane, a bounded set of
// current targets, the unit's trigger owner with its buff states, and the hooks that bullets,
// grounds and skills call. The names of guard and enemy property values live here too.
#include <cstdint>
#include <string>

#include "battle/MARBIX_Trigger_Enums.h"
#include "battle/SF_BaseMarbix.h"
#include "syncframe/QV_OrderedMap.h"
#include "syncframe/QV_SFWU_Coord2D.h"

class QV_TagTrigger_Owner_Marbix;
class SF_BulletObj;

class SF_UnitBase : public SF_BaseMarbix {
 public:
  QV_SFWU_Coord2D coord2D{0, 0};
  // Visited in place order, never by address: every participant fires at its targets alike.
  QV_OrderedSet<SF_UnitBase*> hs_target_unit;
  QV_TagTrigger_Owner_Marbix* trigger_owner = nullptr;  // owned by the subclass

  virtual void CSV_Load() {}
  virtual bool IsLive() { return true; }
  virtual int32_t OnGet_TargetCountAble_Default() { return 1; }
  virtual int32_t OnDamage(int32_t atk, SF_BulletObj* bullet) {
    (void)atk, (void)bullet;
    return 0;
  }
  virtual void OnTargetDestroy() {}
  virtual _SF_ORB_PROP_TYPE Get_ORB_PROP_TYPE() { return _SF_ORB_PROP_TYPE::None; }
  virtual void OnUpdate_PropValue() {}

  // The position and the target set (layout-exact) are part of the unit's snapshot.
  void Copy_Snap(QV_SC_BaseObj* t) override;
  void OnDigest(QV_Digest& d) override;

  // The default plus the buff state state_multi_shot, unclamped.
  int32_t Get_TargetCountAble();
  bool SetAdd_Target(SF_UnitBase* unit, int32_t multi_num);
  void SetRemove_Target(SF_UnitBase* unit) { hs_target_unit.Remove(unit); }
  void SelfDestroy();
  void AddInst_TagSkill(const std::string& skill_id) { (void)skill_id; }

  static QV_SFWU_Float_ByInt PropDamagePer(_SF_ORB_PROP_TYPE src_type, _SF_ORB_PROP_TYPE tar_type,
                                           const QV_SFWU_FloatBase& add_fix);
  static std::string PropOrbVal_NAME_JSON(_SF_ORB_PROP_TYPE prop);
  static void ADD_PropOrbVal(SF_QV_AIPlayer* player, _SF_ORB_PROP_TYPE prop, const QV_SFWU_FloatBase& val);
  static QV_SFWU_Float_ByInt Get_PropOrbVal(SF_QV_AIPlayer* player, _SF_ORB_PROP_TYPE prop);
};

struct _GUARD_PROP_NAME {
  static constexpr const char* BEADS_SELF_OBJ = "BEADS_SELF_OBJ";
  static constexpr const char* BEADS_OTHER_OBJ = "BEADS_OTHER_OBJ";
  static constexpr const char* ATK_FIX = "ATK_FIX";
  static constexpr const char* ATK_SPEED_FIX = "ATK_SPEED_FIX";
  static constexpr const char* ATK_CRITICAL_DAMAGE_ADD = "ATK_CRITICAL_DAMAGE_ADD";
  static constexpr const char* ATK_CRITICAL_PER_ADD = "ATK_CRITICAL_PER_ADD";
  static constexpr const char* EXP_RANGE_ADD = "EXP_RANGE_ADD";
  static constexpr const char* TARGET_COUNT_ADD = "TARGET_COUNT_ADD";
  static constexpr const char* ATK_FIX_ADD = "ATK_FIX_ADD";
  static constexpr const char* ATK_NEW_VALUE = "ATK_NEW_VALUE";
};

struct _ENEMY_PROP_NAME {
  static constexpr const char* ENEMY_SELF_OBJ = "ENEMY_SELF_OBJ";
  static constexpr const char* ENEMY_POS = "ENEMY_POS";
  static constexpr const char* MOVE_SPEED_FIX = "MOVE_SPEED_FIX";
  static constexpr const char* MOVE_STOP = "MOVE_STOP";
  static constexpr const char* DAMAGE_SRC = "DAMAGE_SRC";
  static constexpr const char* DAMAGE_FIX_PER = "DAMAGE_FIX_PER";
  static constexpr const char* DAMAGE_ADD = "DAMAGE_ADD";
  static constexpr const char* ONE_KILL = "ONE_KILL";
};
