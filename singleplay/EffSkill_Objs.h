#pragma once
// The effect objects orb skills put on enemies or into the field. Four are attached to an
// enemy's tag manager and change that enemy: crack (more damage taken), ice (slow), lock (stop
// for a while), poison (damage over time). Three stand free and act through contact: fire and
// laser (damage), swamp (slow while inside). Contacts reach the free ones through their contact
// proxy (EffSkillBase).
//
// Each effect undoes exactly what it applied, on the enemy it applied it to, whenever and
// however it leaves: by its own time, with its enemy, or when its pool takes it back.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Routine.h"
#include "singleplay/SkillBase.h"

class QV_ReturnDestroy;
class QV_Scene;
class Unit_Enemy;

// ---- the orb skills that make them: each answers an orb's hit (402) by filing its effect on
// the enemy hit, at most its count at a time; the laser answers an orb's fire (306)

class SkillBeads_Crack : public SkillBeadsBase {
 public:
  float per_add_damage = 0;  // fraction
  float time_live = 0;       // seconds
  int dupl_count = 0;
  SkillBeads_Crack();
  QV_CLONE(SkillBeads_Crack)

  void OnCSV_Load() override;
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;
};

class SkillBeads_Ice : public SkillBeadsBase {
 public:
  float move_speed_dec = 0;  // fraction
  int dupl_count = 0;
  float time_live = 0;  // seconds
  SkillBeads_Ice();
  QV_CLONE(SkillBeads_Ice)

  void OnCSV_Load() override;
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;
};

class SkillBeads_Lock : public SkillBeadsBase {
 public:
  int Dupl_Count = 0;
  float Stop_time = 0;  // seconds
  SkillBeads_Lock();
  QV_CLONE(SkillBeads_Lock)

  void OnCSV_Load() override;
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;
};

class SkillBeads_Poison : public SkillBeadsBase {
 public:
  int damage = 0;
  float time_live = 0;  // seconds
  int dupl_count = 0;
  float tick_time = 0;  // seconds
  SkillBeads_Poison();
  QV_CLONE(SkillBeads_Poison)

  void OnCSV_Load() override;
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;
};

class SkillBeads_Laser : public SkillBeadsBase {
 public:
  int Laser_Fire_Count = 0;
  float Laser_Size = 0;
  int damage = 0;
  QV_Handle<QV_GameObject> prf_eff;
  int cur_fire_count = 0;
  SkillBeads_Laser();
  QV_CLONE(SkillBeads_Laser)

  // Its damage is read from the same argument as its count.
  void OnCSV_Load() override;
  void OnAdd() override;
  // Every Laser_Fire_Count-th shot places the laser at the firing orb and answers 1.
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;
  bool SetTemplateField(const std::string& name, const std::string& value) override;
};

// ---- attached to an enemy

class EffObj_SkillBeads_Crack : public EffSkillBase {
 public:
  QV_Handle<SkillBeads_Crack> skillBeads_Crack;
  QV_Handle<Unit_Enemy> enemy;
  EffObj_SkillBeads_Crack();
  QV_CLONE(EffObj_SkillBeads_Crack)

  // Takes its enemy and maker, and leaves after the maker's time_live.
  void OnPreAdd(QV_Object* arg) override;
  // 403 to its enemy: DAMAGE_FIX_PER += the maker's per_add_damage.
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;
};

class EffObj_SkillBeads_Ice : public EffSkillBase {
 public:
  QV_Handle<SkillBeads_Ice> sillBeads_Ice;
  QV_Handle<Unit_Enemy> enemy;
  EffObj_SkillBeads_Ice();
  QV_CLONE(EffObj_SkillBeads_Ice)

  void OnPreAdd(QV_Object* arg) override;
  // MOVE_SPEED_FIX -= the maker's move_speed_dec; leaves after the maker's time_live.
  void OnAdd() override;
  // Gives back what it took.
  void OnRemove() override;

 private:
  float applied_dec_ = 0;
  bool applied_ = false;
};

class EffObj_SkillBeads_Lock : public EffSkillBase {
 public:
  QV_Handle<SkillBeads_Lock> skill;
  QV_Handle<Unit_Enemy> enemy;
  bool play = false;  // the stop is active
  EffObj_SkillBeads_Lock();
  QV_CLONE(EffObj_SkillBeads_Lock)

  void OnPreAdd(QV_Object* arg) override;
  // MOVE_STOP += 1 for the maker's Stop_time; the effect itself stays until its enemy clears it.
  void OnAdd() override;
  // A stop still active is taken back.
  void OnRemove() override;
  bool Check_Cur_Active() const { return play; }

 private:
  QV_Routine CO_Stop(float seconds);
  void End_Stop();
};

class EffObj_SkillBeads_Poison : public EffSkillBase {
 public:
  QV_Handle<SkillBeads_Poison> skillBeads_Poison;
  QV_Handle<Unit_Enemy> enemy;
  EffObj_SkillBeads_Poison();
  QV_CALL_TABLE()
  QV_CLONE(EffObj_SkillBeads_Poison)

  void OnPreAdd(QV_Object* arg) override;
  // Tick_Damage every tick_time of the maker; leaves after the maker's time_live.
  void OnAdd() override;
  // The maker's damage to its living enemy while the stage plays; otherwise it leaves at once.
  void Tick_Damage();
  void OnRemove() override;
  void OnEndInstQV() override;
};

// ---- free-standing

class EffObj_SkillBeads_Fire : public EffSkillBase {
 public:
  int damage = 0;
  QV_CLONE(EffObj_SkillBeads_Fire)

  void Recv_OnTriggerEnter(QV_Collider* c) override;
};

class EffObj_SkillBeads_Laser : public EffSkillBase {
 public:
  QV_Handle<SkillBeads_Laser> skill;
  QV_CLONE(EffObj_SkillBeads_Laser)

  void Recv_OnTriggerEnter(QV_Collider* c) override;
};

class EffObj_SkillBeads_Swamp : public EffSkillBase {
 public:
  float move_speed_fix = 0;
  QV_Handle<QV_ReturnDestroy> sJ_ReturnDestroy;
  std::vector<QV_Handle<Unit_Enemy>> lt_enemy_recent;  // inside now
  QV_CLONE(EffObj_SkillBeads_Swamp)

  // Back to the pool after timer_return seconds; enemies inside get move_speed_fix.
  void InitStart(float timer_return, float move_speed_fix);
  void Recv_OnTriggerEnter(QV_Collider* c) override;
  void Recv_OnTriggerExit(QV_Collider* c) override;
  // Enemies still inside get their speed back.
  void OnEndInstQV() override;

 private:
  // The slow of this swamp on `e`: applied and recorded once, taken back and forgotten once.
  void Enter(Unit_Enemy* e);
  void Leave(Unit_Enemy* e);
};

// ---- the scene's skill templates

inline constexpr const char* INGAME_SKILLS_RESOURCE = "SinglePlay/skills";

// The skill classes by name, once.
void Reg_SkillClasses();
// The skill and effect templates ("Skill/" + name) of the resource under `root`, pooled; the
// units' skill maker is installed. Templates already made by an earlier load are taken as they
// are. An unreadable resource logs an error and builds nothing.
void Dress_Skills(QV_Scene& scene, QV_GameObject* root, const std::string& res = INGAME_SKILLS_RESOURCE);
