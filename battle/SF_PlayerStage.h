#pragma once
// One participant's side of a battle: identity and deck, cost in hand, life left, board and enemy
// field, and the dragon's skills. Every input of the participant ends here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/SF_BaseMarbix.h"
#include "battle/SF_Ref.h"
#include "battle/SF_Unit_Guard.h"

class CSV_orb_upgrade;
class Item_have_orb_tbl;
class QV_SF_UserIOBaseData;
class QV_SN_HostPlayer;
class QV_TagTrigger_Owner_Marbix;
class SF_Area_SlotSet;
class SF_Area_StageGround;
class SF_Unit_Enemy;
class SF_Unit_Guard;
class SF_UserInput_EqSlotUpgrade;
class _SF_Marbix_User_Game_Inf;
class _SF_PLAYER_INF;

class SF_PlayerStage : public SF_BaseMarbix {
 public:
  // Test fields no operation of the battle reads.
  struct _DUMMY_PLAY {
    bool play = false;
    int32_t Click_Cmd_Timer = 0;
    std::vector<SF_Unit_Guard*> lt_cmd_Guard;
    int32_t LevelFusion_Timer = 0;
  };

  std::string debug_str;
  QV_SN_HostPlayer* hostPlayer = nullptr;
  std::shared_ptr<_SF_Marbix_User_Game_Inf> marbix_User_Game_Inf;
  SF_Area_StageGround* stageGround = nullptr;
  SF_Area_SlotSet* slotSet = nullptr;
  bool local_Self = false;
  bool Host_Self = false;
  int32_t costStart = 0;
  int32_t fusion_Per_OtherChange = 0;
  int32_t Life = 3;
  _DUMMY_PLAY dummy_play;
  _SF_PLAYER_INF* playerInf = nullptr;
  int32_t TEST_csv_Beads_ID = 0;
  int32_t TEST_obj_random = 100;
  std::unique_ptr<QV_TagTrigger_Owner_Marbix> trigger_owner;
  int32_t life_cur = 0;
  int32_t cost_cur = 0;
  int32_t cur_sommon_beads_count = 0;
  std::vector<SF_Unit_Guard*> lt_Eq_Orb;
  const CSV_orb_upgrade* csvUpgrade = nullptr;

  SF_PlayerStage();
  ~SF_PlayerStage() override;

  QV_SNAP_CLASS(SF_PlayerStage)
  bool Save_Snap() override;
  bool RollBack_Snap() override;
  void Copy_Snap(QV_SC_BaseObj* t) override;
  void OnDigest(QV_Digest& d) override;
  void OnFrameMoveTick(int32_t tick, int32_t ms) override;
  void OnStage_Init() override;

  virtual void EqBeads(bool noEq);
  virtual void OnEqBeads(SF_Unit_Guard* inst_beads, int32_t idx_slot_deck) { (void)inst_beads, (void)idx_slot_deck; }
  virtual void Update_UserProfile() {}
  virtual void Hide_UserInf() {}
  virtual void Update_Life() {}
  virtual void OnDamage(SF_Unit_Enemy* enemy);
  virtual void Update_Cost() {}
  virtual void Click_Add_Random_Guard_UI_Succ() {}
  // False when the merge could not be made (no orb of another kind in the deck).
  virtual bool FusionGuard_Normal(SF_Unit_Guard* src, SF_Unit_Guard* tar);
  virtual bool FusionGuard_Other(SF_Unit_Guard* src, SF_Unit_Guard* tar);
  virtual void OnSucc_EqSlotUpgrade(int32_t idx) { (void)idx; }

  void CSV_Load();
  void Start_Play();
  void Stop_Play();
  void Resume_Play();
  void DragAble_Guard(bool b) { (void)b; }
  void InitVal_FrontServer();
  void Set_HostPlayer_UserInf(QV_SN_HostPlayer* _host, std::shared_ptr<_SF_Marbix_User_Game_Inf> _inf);
  void InitVal_FrontServer_After();
  void Clear_All();

  void Recv_SF_UserInput_SummonOrb(QV_SF_UserIOBaseData& data);
  void Recv_SF_UserInput_OrbDragStart(QV_SF_UserIOBaseData& data);
  void Recv_SF_UserInput_OrbDragEnd(QV_SF_UserIOBaseData& data);
  void Recv_SF_UserInput_GiveUp(QV_SF_UserIOBaseData& data);
  void Recv_SF_UserInput_EqSlotUpgrade(QV_SF_UserIOBaseData& data);
  void Set_GiveUp();

  int32_t Get_Cost() const { return cost_cur; }
  void Add_Cost(int32_t _cost);
  int32_t Cur_NeedCost() const;
  void Click_Add_Random_Guard_UI();
  bool Click_Add_Guard(const Item_have_orb_tbl* have, int32_t level, bool noCost);

  void Try_EqSlotUpgrade(const SF_UserInput_EqSlotUpgrade& s);
  void SetCSVUpgrade(const CSV_orb_upgrade* csv) { csvUpgrade = csv; }
  bool Fusion_Per_Other();
  void Repeat_LevelFusion();

  std::string GetUserID() const;
  int32_t GetHostNum() const;
  bool Check_LocalSelf() const { return local_Self; }
  bool Check_HostSelf() const { return Host_Self; }
  SF_Unit_Guard* Find_EqOrb(const std::string& id) const;
  std::vector<SF_Unit_Guard*> Get_Unit_Orbs() const;
  _SF_PLAYER_INF* Get_PLAYER_INF() const;

 private:
  SF_Unit_Guard* Find_Orb_OnBoard(int32_t instID_orb) const;
  void Add_Skill_Obj();
  void Record_Add(const char* name, int32_t val);
  void Record_Set(const char* name, int32_t val);
  void Record_Set_Max(const char* name, int32_t val);

  SF_Ref<SF_Unit_Guard> temp_guard_drag_start;
};
