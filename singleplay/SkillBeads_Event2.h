#pragma once
// Orb skills that answer the battle's events or act on a timer of their own: fire bursts on a
// hit, extra damage by the enemy's kind, health, element or slow, one-kill and stop rolls,
// swamps on the path, cost over time, attack and range that grow with time, a field-wide slow
// now and then, and a fixed attack-speed bonus.
//
// What a skill adds to its orb or ground it takes back, exactly, when it is removed.
#include <cstdint>
#include <string>

#include "data/SF_CSV_Enums.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Routine.h"
#include "singleplay/SkillBase.h"

class Area_StageGround;
class QV_GameObject;

// Registers this file's skill classes by name.
void Reg_SkillBeads_2();

// 402: a fire burst at the enemy hit.
class SkillBeads_Fire : public SkillBeadsBase {
 public:
  float range_damage = 0;
  int damage = 0;
  QV_Handle<QV_GameObject> prf_eff;  // the fire effect template
  SkillBeads_Fire();
  QV_CLONE(SkillBeads_Fire)

  void OnCSV_Load() override;
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;
  bool SetTemplateField(const std::string& name, const std::string& value) override;

 protected:
  // The burst of `prf_eff` at the argument's enemy with this skill's radius and damage.
  void Place_Fire(const QV_TagArgs* args);
};

// 402: every count_Sp-th hit a fire burst.
class SkillBeads_BulletCount_Fire : public SkillBeads_Fire {
 public:
  int count_Sp = 0;
  int cur_count_Sp = 0;
  QV_CLONE(SkillBeads_BulletCount_Fire)

  void OnCSV_Load() override;
  void OnAdd() override;
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;
};

// 403 on an elite enemy: more damage and a fire burst.
class SkillBeads_DamageBoss_SpDamage : public SkillBeadsBase {
 public:
  float range_damage = 0;
  int damage = 0;
  float per_fix_damage_boss = 0;  // fraction
  QV_Handle<QV_GameObject> prf_eff;
  SkillBeads_DamageBoss_SpDamage();
  QV_CLONE(SkillBeads_DamageBoss_SpDamage)

  void OnCSV_Load() override;
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;
  bool SetTemplateField(const std::string& name, const std::string& value) override;
};

// 403 on an elite enemy: more damage.
class SkillBeads_Iron : public SkillBeadsBase {
 public:
  float per_add_damage = 0;  // fraction
  SkillBeads_Iron();
  QV_CLONE(SkillBeads_Iron)

  void OnCSV_Load() override;
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;
};

// 402: the one-kill roll.
class SkillBeads_OneKill : public SkillBeadsBase {
 public:
  float per_one_kill = 0;  // percent
  SkillBeads_OneKill();
  QV_CLONE(SkillBeads_OneKill)

  void OnCSV_Load() override;
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;
};

// Every time_repeat seconds, inst_count swamps at random places of its ground's path.
class SkillBeads_OnPath_MakeSwamp : public SkillBeadsBase {
 public:
  float time_repeat = 0;  // seconds
  int inst_count = 0;
  float move_speed_fix = 0;  // fraction
  QV_Handle<QV_GameObject> prf_eff_swamp;
  QV_CALL_TABLE()
  SkillBeads_OnPath_MakeSwamp();
  QV_CLONE(SkillBeads_OnPath_MakeSwamp)

  void OnCSV_Load() override;
  void OnAdd() override;
  bool SetTemplateField(const std::string& name, const std::string& value) override;
  void RepeatFunc();
};

// 402 on a non-elite enemy: a chance to stop it for a while.
class SkillBeads_PerMoveStop : public SkillBeadsBase {
 public:
  float per_stop = 0;  // percent
  SkillBeads_PerMoveStop();
  QV_CLONE(SkillBeads_PerMoveStop)

  void OnCSV_Load() override;
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;
};

// 403 on an enemy of its element: damage added.
class SkillBeads_PropType_DmgAdd : public SkillBeadsBase {
 public:
  _ORB_PROP_TYPE beads_type = _ORB_PROP_TYPE::RANDOM;
  int add_damage = 0;
  SkillBeads_PropType_DmgAdd();
  QV_CLONE(SkillBeads_PropType_DmgAdd)

  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;
  bool SetTemplateField(const std::string& name, const std::string& value) override;
};

// Every time_repeat seconds its player gains add_Cost.
class SkillBeads_Sacrifice : public SkillBeadsBase {
 public:
  int add_Cost = 0;
  float time_repeat = 0;  // seconds
  QV_CALL_TABLE()
  SkillBeads_Sacrifice();
  QV_CLONE(SkillBeads_Sacrifice)

  void OnCSV_Load() override;
  void OnAdd() override;
  void RepeatFunc();
};

// 403 on an enemy at or below per_enemy_hp percent of its table health: more damage.
class SkillBeads_SlingShot : public SkillBeadsBase {
 public:
  float per_enemy_hp = 0;    // percent
  float per_add_damage = 0;  // fraction
  SkillBeads_SlingShot();
  QV_CLONE(SkillBeads_SlingShot)

  void OnCSV_Load() override;
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;
};

// 403 on a slowed or stopped enemy: damage added.
class SkillBeads_Slow_AddDamage : public SkillBeadsBase {
 public:
  int add_damage = 0;
  SkillBeads_Slow_AddDamage();
  QV_CLONE(SkillBeads_Slow_AddDamage)

  void OnCSV_Load() override;
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;
};

// From its orb's summon (301), the orb's splash range grows by add_range every tick_timer
// seconds until it has grown by max_range or more.
class SkillBeads_TimeAdd_AddSpRange : public SkillBeadsBase {
 public:
  float tick_timer = 0;  // seconds
  float add_range = 0;
  float max_range = 0;
  float cur_add_range = 0;
  SkillBeads_TimeAdd_AddSpRange();
  QV_CALL_TABLE()
  QV_CLONE(SkillBeads_TimeAdd_AddSpRange)

  void OnCSV_Load() override;
  void OnAdd() override;
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;
  void Repeat_Func();
  void OnRemove() override;

 private:
  QV_Handle<Unit_Guard> grown_on_;  // the orb cur_add_range was added to
};

// The same with the orb's attack (ATK_FIX).
class SkillBeads_TimeAdd_ATK : public SkillBeadsBase {
 public:
  float tick_timer = 0;  // seconds
  float add_ATK = 0;     // fraction
  float max_ATK = 0;     // fraction
  float cur_add_ATK = 0;
  SkillBeads_TimeAdd_ATK();
  QV_CALL_TABLE()
  QV_CLONE(SkillBeads_TimeAdd_ATK)

  void OnCSV_Load() override;
  void OnAdd() override;
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;
  void Repeat_Func();
  void OnRemove() override;

 private:
  QV_Handle<Unit_Guard> grown_on_;
};

// Every time_repeat seconds all enemies of its ground are slowed by inf.prop_value for
// inf.remove_Time seconds, through the ground's registry.
class SkillBeads_Timer_AllEnemySlow : public SkillBeadsBase {
 public:
  float time_repeat = 0;  // seconds
  SkillBeads_Timer_AllEnemySlow();
  QV_CALL_TABLE()
  QV_CLONE(SkillBeads_Timer_AllEnemySlow)

  void OnCSV_Load() override;
  void OnAdd() override;
  void RepeatFunc();
  // Slows still running are taken back with it.
  void OnRemove() override;

 private:
  QV_Routine CO_Release(float seconds);
  void Release();
  QV_Handle<Area_StageGround> ground_;  // where its slows are applied
  int pending_ = 0;                      // slows applied and not yet taken back
};

// While attached, its orb's ATK_SPEED_FIX is raised by its value.
class SkillBeads_Wind : public SkillBeadsBase {
 public:
  float ATK_SPEED_FIX = 0;  // fraction
  SkillBeads_Wind();
  QV_CLONE(SkillBeads_Wind)

  void OnCSV_Load() override;
  void OnAdd() override;
  void OnRemove() override;

 private:
  QV_Handle<Unit_Guard> applied_on_;
  float applied_ = 0;
};
