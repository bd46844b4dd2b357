#pragma once
// The orb act (class 201): one act of an orb's skill, registered on the orb's trigger owner, with
// the orb skill functions that the skill tables name in their function rows. Each function takes
// {calling act, event-argument dictionary}, reads its own arguments from this act and, when a
// piece it needs is missing, logs one error line and stops without writing anything back.
#include <cstddef>
#include <string>

#include "battle/QV_TagTrigger_Act_Marbix.h"

class QV_TagTrigger_Owner_Marbix_Orb;
class SF_PlayerStage;
class SF_Unit_Enemy;
class SF_Unit_Guard;
class QV_SFWU_RandomBase;

class QV_TagTrigger_Act_Marbix_Orb : public QV_TagTrigger_Act_Marbix {
 public:
  QV_TagTrigger_Owner_Marbix_Orb* owner_Marbix_Orb = nullptr;

  QV_CALL_TABLE()
  int32_t OnClassID() override { return 201; }
  void OnStart() override;
  QV_SNAP_CLASS(QV_TagTrigger_Act_Marbix_Orb)
  void Copy_Snap(QV_SC_BaseObj* t) override;
  void OnReg(QV_TagTrigger_Owner* _owner, bool other) override;

  // Merging and changing orbs (point drag_end, OTHER_ORB = the other orb of the drop).
  void func_merge_eq_level_orb(const QV_CallArgs& args);
  void func_joker(const QV_CallArgs& args);
  void func_sacrifice(const QV_CallArgs& args);
  void func_change_area_slot(const QV_CallArgs& args);
  void timer_end_func_change_area_slot(const QV_CallArgs& args);
  // Changing an orb's kind, adding orbs.
  void func_mask(const QV_CallArgs& args);
  void func_question(const QV_CallArgs& args);
  void func_orb_change_grwoth(const QV_CallArgs& args);
  void func_orb_copy(const QV_CallArgs& args);
  void func_summon(const QV_CallArgs& args);
  void func_assassin_coper(const QV_CallArgs& args);
  void func_assassin_vs(const QV_CallArgs& args);
  void func_target_type(const QV_CallArgs& args);
  // Mana.
  void func_mining(const QV_CallArgs& args);
  void func_vampire_mana(const QV_CallArgs& args);
  void func_vampire_fire(const QV_CallArgs& args);
  void func_gamble(const QV_CallArgs& args);
  // Hits (HIT_ENEMY = the enemy hit).
  void func_axe(const QV_CallArgs& args);
  void func_hammer(const QV_CallArgs& args);
  void func_add_damage_by_mana(const QV_CallArgs& args);
  void func_portal(const QV_CallArgs& args);
  void func_teleport_vs(const QV_CallArgs& args);
  void func_teleport_coper(const QV_CallArgs& args);
  void func_damage_radius(const QV_CallArgs& args);
  // Damage to all enemies.
  void func_meteor(const QV_CallArgs& args);
  // Buff states.
  void func_escalatation(const QV_CallArgs& args);
  void func_gangster(const QV_CallArgs& args);
  void func_link(const QV_CallArgs& args);
  void func_hurricane(const QV_CallArgs& args);
  void timer_hurricane_remove(const QV_CallArgs& args);
  void func_hypnosis(const QV_CallArgs& args);

 protected:
  // One function's failure: the first missing piece is logged as "error--->>> <func> : " with its
  // message (or, for most functions, the module's name); the function then returns.
  struct Fail {
    const char* func;
    bool with_message;
    bool failed = false;
    std::nullptr_t operator()(const char* message);
  };
  // The pieces every function needs; each reports to f and gives null when its piece is missing.
  SF_Unit_Guard* Orb(Fail& f) const;
  SF_PlayerStage* Player(Fail& f) const;
  QV_SFWU_RandomBase* Random(Fail& f) const;
  static Marbix_DicArg* Dic(const QV_CallArgs& args, Fail& f);
  static SF_Unit_Guard* Other_Orb(const QV_CallArgs& args, Fail& f);
  static SF_Unit_Enemy* Hit_Enemy(const QV_CallArgs& args, Fail& f);

 private:
  void Add_Mana(Fail& f, int32_t n);
  void Change_Random_Kind(Fail& f, bool grow);
  void Place_Orb_NoCost(Fail& f, const class Item_have_orb_tbl* have, int32_t level);
  // One orb of the own board drawn with the game's random source; null when there is none.
  SF_Unit_Guard* Draw_Own_Orb(Fail& f);
};
