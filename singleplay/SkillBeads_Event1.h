#pragma once
// Orb skills that answer the battle's events: cost on a merge, extra targets, map and emblem
// markers, bullets that jump on, orbs that turn into others or swap slots, attack bonuses while
// the field is crowded or the same orbs stand around, damage by the cost held, merges of equal
// levels and a gamble on the attack. Whatever a skill adds to its orb's named values it takes
// back when it is removed.
#include <cstdint>
#include <string>

#include "data/SF_CSV_Enums.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Routine.h"
#include "singleplay/SkillBase.h"

class QV_GameObject;

// 302: its player's cost and total cost rise by 0 add_Cost.
class SkillBeads_AddCost_Fusion : public SkillBeadsBase {
 public:
  int add_Cost = 0;
  SkillBeads_AddCost_Fusion();
  QV_CLONE(SkillBeads_AddCost_Fusion)
  void OnCSV_Load() override;
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;
};

// 302: the orb's TARGET_COUNT_ADD rises by 0 add_TargetCount.
class SkillBeads_AddTargetCount : public SkillBeadsBase {
 public:
  int add_TargetCount = 0;
  SkillBeads_AddTargetCount();
  QV_CLONE(SkillBeads_AddTargetCount)
  void OnCSV_Load() override;
  void OnAdd() override;
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;
  void OnRemove() override;

 private:
  int cur_add_ = 0;  // what it added, taken back on removal
};

// Logs whether the battle's map is 0 MAP_ID; 1 orb_prop_type_1, 2 val_1 % are kept only.
class SkillBeads_BattleMapProp : public SkillBeadsBase {
 public:
  std::string MAP_ID;
  _ORB_PROP_TYPE orb_prop_type_1 = _ORB_PROP_TYPE::RANDOM;
  float val_1 = 0;
  SkillBeads_BattleMapProp();
  QV_CLONE(SkillBeads_BattleMapProp)
  void OnCSV_Load() override;
  void OnAdd() override;
};

// 308: the damage of the hit is dealt again to the 0 hit_count - 1 enemies nearest the hit one.
class SkillBeads_Bullet_MultiHit : public SkillBeadsBase {
 public:
  int hit_count = 0;
  QV_Handle<QV_GameObject> prf_eff;  // shown at each further enemy
  SkillBeads_Bullet_MultiHit();
  QV_CLONE(SkillBeads_Bullet_MultiHit)
  void OnCSV_Load() override;
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;
  bool SetTemplateField(const std::string& name, const std::string& value) override;
};

// 301: after 0 wait_time s the orb turns into a random orb of its player's deck.
class SkillBeads_ChangeBeads_FromDeck : public SkillBeadsBase {
 public:
  float wait_time = 0;
  SkillBeads_ChangeBeads_FromDeck();
  QV_CLONE(SkillBeads_ChangeBeads_FromDeck)
  void OnCSV_Load() override;
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;

 private:
  QV_Routine CO_Change(float seconds);
};

// 303: an orb of the same level and another element swaps slots with it in 0 swap_time s
// instead of merging.
class SkillBeads_ChangeSlot_EqLevel : public SkillBeadsBase {
 public:
  float swap_time = 0;
  SkillBeads_ChangeSlot_EqLevel();
  QV_CLONE(SkillBeads_ChangeSlot_EqLevel)
  void OnCSV_Load() override;
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;
};

// No effect in this battle: 0 orb_prop_type_1, 1 val_1 % are kept only.
class SkillBeads_EmblemProp : public SkillBeadsBase {
 public:
  _ORB_PROP_TYPE orb_prop_type_1 = _ORB_PROP_TYPE::RANDOM;
  float val_1 = 0;
  SkillBeads_EmblemProp();
  QV_CLONE(SkillBeads_EmblemProp)
  void OnCSV_Load() override;
  static std::string DESC_SKILL(const std::string& csv_id, const std::string& text) {
    (void)csv_id;
    return text;
  }
};

// 401/404: ATK_FIX += 1 add_fix % while at least 0 enemy_count enemies live on its ground.
class SkillBeads_EnemyCount_ATK : public SkillBeadsBase {
 public:
  int enemy_count = 0;
  float add_fix = 0;
  bool cur_active = false;
  SkillBeads_EnemyCount_ATK();
  QV_CLONE(SkillBeads_EnemyCount_ATK)
  void OnCSV_Load() override;
  void OnAdd() override;
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;
  void OnRemove() override;
  void Apply();
  void Release();

 private:
  QV_Handle<Unit_Guard> applied_orb_;  // the orb the bonus was added to
};

// 403: DAMAGE_ADD += 0 per_add_damage % of its player's current cost, truncated.
class SkillBeads_Energy : public SkillBeadsBase {
 public:
  float per_add_damage = 0;
  SkillBeads_Energy();
  QV_CLONE(SkillBeads_Energy)
  void OnCSV_Load() override;
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;
};

// 307: ATK_FIX += 0 fix_atk % for each neighbour of its element.
class SkillBeads_EqOrb_AddATK : public SkillBeadsBase {
 public:
  float fix_atk = 0;
  float cur_recent_fix_atk = 0;
  SkillBeads_EqOrb_AddATK();
  QV_CLONE(SkillBeads_EqOrb_AddATK)
  void OnCSV_Load() override;
  void OnAdd() override;
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;
  void OnRemove() override;

 private:
  void Take_Back();
  QV_Handle<Unit_Guard> applied_orb_;
};

// 303: an orb of the same level may merge with it whatever the normal rule says.
class SkillBeads_FusionTry_EqLevel : public SkillBeadsBase {
 public:
  SkillBeads_FusionTry_EqLevel();
  QV_CLONE(SkillBeads_FusionTry_EqLevel)
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;
};

// As its base; 302: the orb turns into the kind of the orb merged into it.
class SkillBeads_FusionTryEqLevel_Change : public SkillBeads_FusionTry_EqLevel {
 public:
  SkillBeads_FusionTryEqLevel_Change();
  QV_CLONE(SkillBeads_FusionTryEqLevel_Change)
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;
};

// 302: TARGET_COUNT_ADD += 1, at most 0 max_add times.
class SkillBeads_Fusion_AddMultiShot : public SkillBeadsBase {
 public:
  int max_add = 0;
  int cur_add = 0;
  SkillBeads_Fusion_AddMultiShot();
  QV_CLONE(SkillBeads_Fusion_AddMultiShot)
  void OnCSV_Load() override;
  void OnAdd() override;
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;
  void OnRemove() override;

 private:
  QV_Handle<Unit_Guard> applied_orb_;
};

// 305: the hit's attack becomes a random whole number from 1 below the attack raised by
// 0 per_add_atk %.
class SkillBeads_Gambling : public SkillBeadsBase {
 public:
  float per_add_atk = 0;
  SkillBeads_Gambling();
  QV_CLONE(SkillBeads_Gambling)
  void OnCSV_Load() override;
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;
};

// The event skill classes of this file by name.
void Reg_SkillBeads_Event1();
// Both files' classes: the timer skills and these.
void Reg_SkillBeads_1();
