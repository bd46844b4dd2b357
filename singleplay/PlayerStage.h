#pragma once
// One player's side of a ground: the cost that pays for summons and its price rule, the lives
// that enemies take at the end of the path, the summon into a random free slot of the board,
// the two merge outcomes, and the automatic play that lets a stage play by itself.
#include <cstdint>

#include "data/Local_Inventory_Items.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Tween.h"
#include "engine/QV_Widgets.h"
#include "script/QV_AIPlayer.h"

class _PLAYER_INF;
class Area_SlotSet;
class Area_StageGround;
class UIUserProfileInf;
class Unit_Enemy;
class Unit_Guard;

class PlayerStage : public QV_AIPlayer {
 public:
  struct _DUMMY_PLAY {
    bool play = false;
    float Click_Cmd_Timer = 0;   // seconds between automatic summons
    float LevelFusion_Timer = 0; // seconds between automatic merges
  };
  // A summon button's template orb, cost label and cool-down picture (declared only).
  struct _COMMAND_GUARD_SLOT {
    QV_Handle<Unit_Guard> guard;
    QV_Handle<QV_Widget_Label> lb_cost;
    QV_Handle<QV_Widget_Sprite> tex_cooltime;
  };

  bool local_Self = false;
  bool Host_Self = false;
  int costStart = 0;
  int cost_cur = 0;
  int cur_sommon_beads_count = 0;
  QV_Handle<Area_StageGround> stageGround;
  QV_Handle<Area_SlotSet> slotSet;
  QV_Handle<QV_Tween> tw_Sommon;
  QV_Handle<QV_Widget_Label> lb_PlayerCost;
  int cost_Fusion = 0;
  int fusion_Per_OtherChange = 0;
  int Life = 0;
  QV_Handle<QV_Transform> tr_LifeGroup;
  int life_cur = 0;
  _DUMMY_PLAY dummy_play;
  int cur_TotalHave_Cost = 0;
  QV_Handle<QV_Widget_Label> lb_TotalHave_Cost;
  QV_Handle<UIUserProfileInf> uIUserProfileInf;
  _PLAYER_INF* playerInf = nullptr;  // the inventory whose selected deck the orbs come from
  int TEST_csv_Beads_ID = 0;
  int TEST_obj_random = 100;
  QV_CALL_TABLE()
  QV_CLONE(PlayerStage)

  void CSV_Load();
  void Start_Play();
  void Stop_Play();
  void Resume_Play();
  int Cur_NeedCost() const;
  // The summon into a random free slot; the template is ignored.
  bool Click_Add_Guard(Unit_Guard* tmpl, const _BEADS_HAVE_INF* have);
  void Click_Add_Random_Guard_UI();
  bool Fusion_Per_Other();
  // src stays (the drop target), tar is consumed.
  void FusionGuard_Normal(Unit_Guard* src, Unit_Guard* tar);
  // The merged orb turns into another orb of the deck in src's slot at the merged level + 1.
  // With no other orb in the deck it is a normal merge, so neither orb is lost.
  void FusionGuard_Other(Unit_Guard* src, Unit_Guard* tar);
  bool TryCostPay_Fusion();
  void Add_Cost(int cost);
  void Update_Cost();
  void Update_Life();
  void OnDamage(Unit_Enemy* enemy);
  void DragAble_Guard(bool b);
  void Hide_UserInf();
  int Get_Cost() const { return cost_cur; }
  bool Check_LocalSelf() const { return local_Self; }
  bool Check_HostSelf() const { return Host_Self; }
  _PLAYER_INF* Get_PLAYER_INF() const { return nullptr; }
  void EqBeads(bool b) { (void)b; }
  void Update_UserProfile() {}

  // The automatic play, called by name on its timers.
  void Repeat_CmdGuard();
  void Repeat_LevelFusion();

 private:
  void Start_Dummy();
  _BEADS_HAVE_INF* DeckRandom(int32_t except_csv_id);
};
