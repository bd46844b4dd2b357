#pragma once
// The base of the older battle's units: an AI player (named values, a tag manager for the
// unit's skills) with the units it aims at and the virtual operations that boards, grounds and
// bullets call.
#include <cstdint>
#include <string>
#include <vector>

#include "data/SF_CSV_Enums.h"
#include "engine/QV_Handle.h"
#include "script/QV_AIPlayer.h"
#include "script/QV_TagBase.h"
#include "syncframe/QV_OrderedMap.h"

class BulletObj;

class UnitBase : public QV_AIPlayer {
 public:
  // The units aimed at, in the places of a set (a freed place is taken first by the next unit
  // added), held by checked handles: a unit destroyed meanwhile is skipped, not read.
  class _UNIT_SET {
   public:
    bool Add(UnitBase* u);
    bool Remove(const UnitBase* u);
    bool Contains(const UnitBase* u) const;
    int Count() const { return static_cast<int>(set_.Count()); }
    void Clear() { set_.Clear(); }
    // The units still there, in place order.
    std::vector<UnitBase*> ToList() const;

   private:
    QV_OrderedMap<QV_ObjectId, QV_Handle<UnitBase>> set_;
  };

  _UNIT_SET hs_target_unit;
  // Makes the orb skill of a skill id (a scene object carrying its tag component), or none; the
  // skill library installs it. Without it no skill is made.
  static inline QV_GameObject* (*Inst_SkillBeads)(const std::string& skill_id) = nullptr;
  QV_CLONE(UnitBase)

  virtual void CSV_Load() {}
  virtual bool IsLive() { return true; }
  virtual int OnGet_TargetCountAble_Default() { return 1; }
  // The damage the hit dealt; a bullet of none is a skill's direct damage.
  virtual int OnDamage(int atk, BulletObj* bullet) {
    (void)atk, (void)bullet;
    return 0;
  }
  virtual void OnTargetDestory() {}
  virtual void OnStopPlay() {}
  virtual _ORB_PROP_TYPE Get_ORB_PROP_TYPE() { return _ORB_PROP_TYPE::RANDOM; }
  virtual void OnUpdate_PropValue() {}

  // The default count plus the named int "TARGET_COUNT_ADD".
  int Get_TargetCountAble();
  // Added only while fewer than Get_TargetCountAble() units are held.
  void SetAdd_Target(UnitBase* u);
  void SetRemove_Target(UnitBase* u) { hs_target_unit.Remove(u); }

  // No targets; every skill is told it is removed.
  void SelfDestory();
  // The skill of `skill_id` joins this unit's tag manager; an id that makes none is skipped.
  void AddInst_TagSkill(const std::string& skill_id);
  // Broadcasts event `evt` to this unit's skills (tag and event number alike, empty text).
  void SkillEvent(int32_t evt, QV_TagArgs* args = nullptr);

  // `add` when the two elements are equal, else 0.
  static float PropDamagePer(_ORB_PROP_TYPE src, _ORB_PROP_TYPE tar, float add) { return src == tar ? add : 0.f; }
  // The element name + "_PROPORB_VAL": a player's damage fraction for orbs of that element.
  static std::string PropOrbVal_NAME_JSON(_ORB_PROP_TYPE prop);
  static void ADD_PropOrbVal(QV_AIPlayer* player, _ORB_PROP_TYPE prop, float val);
  static float Get_PropOrbVal(const QV_AIPlayer* player, _ORB_PROP_TYPE prop);
};
