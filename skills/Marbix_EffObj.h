#pragma once
// Skill effect objects (classes 211-224): acts a skill makes while the battle runs, for what plain
// rows cannot say: counting hits or volleys, charging on merges, reacting to how many orbs carry
// the same effect, damage every second, stopping orbs when an enemy dies. Pooled like every act
// and part of the snapshots; their counters are saved with them and start again at each setup.
// Also the two further battle objects (301, 302), which carry only their class id.
#include <cstdint>
#include <memory>
#include <string>

#include "battle/SF_BaseMarbix.h"
#include "battle/SF_Marbix_Ids.h"
#include "battle/SF_Ref.h"
#include "skills/QV_TagTrigger_Act_Marbix_Enemy.h"
#include "skills/QV_TagTrigger_Act_Marbix_Orb.h"

class SF_PlayerStage;
class SF_Unit_Enemy;
class SF_Unit_Guard;

struct Marbix_EffObj {
  // A new object of an effect class id (or 301, 302); nothing for another id.
  static std::unique_ptr<QV_SC_BaseObj> NewInst(int32_t class_id);
  // The orb carrying the owner an act sits on, when that owner is an orb's.
  static SF_Unit_Guard* Owner_Orb(const QV_TagTrigger_Act_Marbix* act);
  // The enemy an enemy act sits on, while it still sits on that enemy's owner.
  static SF_Unit_Enemy* Owner_Enemy(const QV_TagTrigger_Act_Marbix_Enemy* act);
};

using CID_EffObj = QV_SC_CLASSID_Marbix;

// Carries its reference act's rows with its own lifetime and timers.
class eff_obj_state : public QV_TagTrigger_Act_Marbix {
 public:
  int32_t OnClassID() override { return CID_EffObj::eff_obj_state; }
  QV_SNAP_CLASS(eff_obj_state)
};

// Places its reference act on the owners of the reference act's target row; no lifetime.
class eff_obj_area : public QV_TagTrigger_Act_Marbix {
 public:
  int32_t OnClassID() override { return CID_EffObj::eff_obj_area; }
  QV_SNAP_CLASS(eff_obj_area)
  void OnReg(QV_TagTrigger_Owner* _owner, bool other) override;
};

// On an enemy: its death stops (VS) or strengthens (co-op) the orbs near it for a time.
class eff_obj_enemy_emp : public QV_TagTrigger_Act_Marbix_Enemy {
 public:
  // The source act as a checked reference: the orb act that made the enemy can leave play
  // (and its pooled object be reused) before the enemy dies.
  SF_Ref<QV_TagTrigger_Act_Marbix> src_live;

  int32_t OnClassID() override { return CID_EffObj::eff_obj_enemy_emp; }
  void OnStart() override;
  QV_SNAP_CLASS(eff_obj_enemy_emp)
  void Copy_Snap(QV_SC_BaseObj* t) override;
  void OnDigest(QV_Digest& d) override;
  void OnInit_Set_RefAct() override;
  void OnReg(QV_TagTrigger_Owner* _owner, bool other) override;
  void OnTrigger(int32_t trigger, Marbix_DicArg* dic_arg) override;

 private:
  void Place_Orbs(SF_PlayerStage* player, MARBIX_TRIGGER_REG key, bool fixed_point);
};

// Every n-th damage computation of its orb gains a fixed bonus.
class eff_obj_skill_arrow : public QV_TagTrigger_Act_Marbix {
 public:
  int32_t arg_num_repeat = 0;
  int32_t cur_fire_count = 0;
  QV_SFWU_Float_ByInt fb_damage_fix;

  QV_CALL_TABLE()
  int32_t OnClassID() override { return CID_EffObj::eff_obj_skill_arrow; }
  void OnStart() override;
  QV_SNAP_CLASS(eff_obj_skill_arrow)
  void Copy_Snap(QV_SC_BaseObj* t) override;
  void OnDigest(QV_Digest& d) override;
  void OnInit_Set_RefAct() override;
  void OnReg(QV_TagTrigger_Owner* _owner, bool other) override;
  void OnTrigger(int32_t trigger, Marbix_DicArg* dic_arg) override;
};

// A charge that grows with merges next to its orb, up to a maximum.
class eff_obj_skill_charge : public QV_TagTrigger_Act_Marbix {
 public:
  int32_t arg_count_max = 0;
  int32_t arg_num_state_multi_shot = 0;
  QV_SFWU_Float_ByInt arg_per_atk;
  int32_t cur_charge = 0;

  int32_t OnClassID() override { return CID_EffObj::eff_obj_skill_charge; }
  void OnStart() override;
  QV_SNAP_CLASS(eff_obj_skill_charge)
  void Copy_Snap(QV_SC_BaseObj* t) override;
  void OnDigest(QV_Digest& d) override;
  void OnInit_Set_RefAct() override;
  void OnReg(QV_TagTrigger_Owner* _owner, bool other) override;
  void OnTrigger(int32_t trigger, Marbix_DicArg* dic_arg) override;
  bool Get_Arg_State_Value_Int(MARBIX_TRIGGER_REG trg_find, int32_t& val) override;
  bool Get_Arg_State_Value_Float(MARBIX_TRIGGER_REG trg_find, QV_SFWU_Float_ByInt& fb) override;
};

// Hit bonuses: against Elite enemies more damage, against others a one-kill chance; multi-shot
// follows the orb's merge level.
class eff_obj_skill_gun : public QV_TagTrigger_Act_Marbix_Orb {
 public:
  int32_t OnClassID() override { return CID_EffObj::eff_obj_skill_gun; }
  QV_SNAP_CLASS(eff_obj_skill_gun)
  void OnInit_Set_RefAct() override;
  void OnTrigger(int32_t trigger, Marbix_DicArg* dic_arg) override;
};

class eff_obj_skill_hurricane : public QV_TagTrigger_Act_Marbix_Orb {
 public:
  int32_t OnClassID() override { return CID_EffObj::eff_obj_skill_hurricane; }
  QV_SNAP_CLASS(eff_obj_skill_hurricane)
};

// Every n-th volley of its orb becomes a line attack.
class eff_obj_skill_laser : public QV_TagTrigger_Act_Marbix_Orb {
 public:
  int32_t repeat_num = 0;
  int32_t repeat_num_cur = 0;

  int32_t OnClassID() override { return CID_EffObj::eff_obj_skill_laser; }
  void OnStart() override;
  QV_SNAP_CLASS(eff_obj_skill_laser)
  void Copy_Snap(QV_SC_BaseObj* t) override;
  void OnDigest(QV_Digest& d) override;
  void OnInit_Set_RefAct() override;
  void OnTrigger(int32_t trigger, Marbix_DicArg* dic_arg) override;
};

// Bonuses while a listed number of the board's orbs carry the same effect.
class eff_obj_skill_moon : public QV_TagTrigger_Act_Marbix_Orb {
 public:
  int32_t OnClassID() override { return CID_EffObj::eff_obj_skill_moon; }
  QV_SNAP_CLASS(eff_obj_skill_moon)
  void OnInit_Set_RefAct() override;
  void OnTrigger(int32_t trigger, Marbix_DicArg* dic_arg) override;
};

class eff_obj_skill_stun : public QV_TagTrigger_Act_Marbix {
 public:
  int32_t OnClassID() override { return CID_EffObj::eff_obj_skill_stun; }
  QV_SNAP_CLASS(eff_obj_skill_stun)
};

class eff_obj_skill_sun : public QV_TagTrigger_Act_Marbix_Orb {
 public:
  int32_t OnClassID() override { return CID_EffObj::eff_obj_skill_sun; }
  QV_SNAP_CLASS(eff_obj_skill_sun)
  void OnInit_Set_RefAct() override;
  void OnTrigger(int32_t trigger, Marbix_DicArg* dic_arg) override;
};

// Chain lightning after a number of hits in a row on one enemy.
class eff_obj_skill_thunder : public QV_TagTrigger_Act_Marbix {
 public:
  int32_t cur_hit = 0;
  SF_Ref<SF_Unit_Enemy> hit_enemy_recent;

  int32_t OnClassID() override { return CID_EffObj::eff_obj_skill_thunder; }
  void OnStart() override;
  QV_SNAP_CLASS(eff_obj_skill_thunder)
  void Copy_Snap(QV_SC_BaseObj* t) override;
  void OnDigest(QV_Digest& d) override;
  void OnInit_Set_RefAct() override;
  void OnTrigger(int32_t trigger, Marbix_DicArg* dic_arg) override;
};

// Damage every second to the enemy it sits on; toxic and acid differ only in id and log text.
class eff_obj_repeat_damage : public QV_TagTrigger_Act_Marbix_Enemy {
 public:
  int32_t damage = 0;

  QV_CALL_TABLE()
  void OnStart() override;
  void Copy_Snap(QV_SC_BaseObj* t) override;
  void OnDigest(QV_Digest& d) override;
  void OnInit_Set_RefAct() override;
  void OnReg(QV_TagTrigger_Owner* _owner, bool other) override;
  // Runs by its timer only: a reaction to the copied points would run the spawn function again.
  void OnTrigger(int32_t trigger, Marbix_DicArg* dic_arg) override { (void)trigger, (void)dic_arg; }
  void Repeat_Damage(const QV_CallArgs& args);

 protected:
  virtual const char* Log_Name() const = 0;

 private:
  // Damage from the source act and the repeating timer; false without an orb source act.
  bool Setup_Damage();
  bool set_up_ = false;
};

class eff_obj_skill_toxic : public eff_obj_repeat_damage {
 public:
  int32_t OnClassID() override { return CID_EffObj::eff_obj_skill_toxic; }
  QV_SNAP_CLASS(eff_obj_skill_toxic)

 protected:
  const char* Log_Name() const override { return "eff_obj_skill_toxic"; }
};

class eff_obj_skill_acid : public eff_obj_repeat_damage {
 public:
  int32_t OnClassID() override { return CID_EffObj::eff_obj_skill_acid; }
  QV_SNAP_CLASS(eff_obj_skill_acid)

 protected:
  const char* Log_Name() const override { return "eff_obj_skill_acid"; }
};

// Battle objects with an id and nothing else; nothing in the battle makes them.
class bullet_laser : public SF_BaseMarbix {
 public:
  int32_t OnClassID() override { return CID_EffObj::bullet_laser; }
  QV_SNAP_CLASS(bullet_laser)
};

class game_obj_meteor : public SF_BaseMarbix {
 public:
  int32_t OnClassID() override { return CID_EffObj::game_obj_meteor; }
  QV_SNAP_CLASS(game_obj_meteor)
};
