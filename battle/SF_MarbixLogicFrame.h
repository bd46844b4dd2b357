#pragma once
// The battle's logic frame: builds the fixed objects of one match and wires them, applies each
// tick's inputs (at most one per participant, in ascending host number), steps the objects that
// are not pooled, checks for a knocked-out player after each tick, and fans snapshots out.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/SF_Marbix_Ids.h"
#include "syncframe/QV_SF_TickMng.h"

class MD_CSV_SFBase;
class Marbix_TriggerMng;
class QV_SFW_Inst_Marbix;
class QV_SC_BaseObj;
class QV_SN_ConnectBase;
class QV_SN_HostPlayer;
class QV_TagTrigger_Owner;
class SF_Account_MD;
class SF_Ani_BossIntro;
class SF_Area_SlotSet;
class SF_Area_StageGround;
class SF_BaseMarbix;
class SF_Global_MD;
class SF_MD_InGameStage;
class SF_PlayerStage;
class SF_WaveInfo;

class SF_MarbixLogicFrame : public QV_SF_LogicBase {
 public:
  QV_SFW_Inst_Marbix* inst_Marbix = nullptr;
  MD_CSV_SFBase* md_csv = nullptr;
  std::unique_ptr<SF_Account_MD> account_MD;
  std::unique_ptr<SF_Global_MD> global_MD;
  std::unique_ptr<SF_MD_InGameStage> md_InGameStage;
  std::unique_ptr<SF_WaveInfo> waveInfo;
  std::unique_ptr<SF_Area_StageGround> area_StageGround_1, area_StageGround_2;
  std::unique_ptr<SF_Area_SlotSet> area_SlotSet_1, area_SlotSet_2;
  std::unique_ptr<SF_PlayerStage> playerStage_1, playerStage_2;
  std::unique_ptr<SF_Ani_BossIntro> ani_BossIntro_1, ani_BossIntro_2;
  SF_PlayerStage* playerStage_self = nullptr;
  SF_PlayerStage* playerStage_other = nullptr;
  std::unique_ptr<Marbix_TriggerMng> triggerMng;

  SF_MarbixLogicFrame();
  ~SF_MarbixLogicFrame() override;

  void OnAlloc() override;
  bool Save_Snap() override;
  bool RollBack_Snap() override;
  void OnFrameMoveTick(int32_t tick, int32_t ms) override;
  void OnFrameMoveTick_After(int32_t tick, int32_t ms) override;
  void Load_LogicFrame() override;
  void Start_LogicFrame() override;
  void OnUpdateInputUser(int32_t tick, int32_t ms) override;
  void OnDigest(QV_Digest& d) override;

  virtual std::unique_ptr<SF_Account_MD> OnAlloc_SF_Account_MD();
  virtual std::unique_ptr<SF_Global_MD> OnAlloc_SF_Global_MD();
  virtual std::unique_ptr<SF_MD_InGameStage> OnAlloc_SF_MD_InGameStage();
  virtual std::unique_ptr<SF_WaveInfo> OnAlloc_SF_WaveInfo();
  virtual std::unique_ptr<SF_Area_StageGround> OnAlloc_SF_Area_StageGround(int32_t num);
  virtual std::unique_ptr<SF_Area_SlotSet> OnAlloc_SF_Area_SlotSet(int32_t num);
  virtual std::unique_ptr<SF_PlayerStage> OnAlloc_SF_PlayerStage(int32_t num);
  virtual std::unique_ptr<SF_Ani_BossIntro> OnAlloc_SF_Ani_BossIntro(int32_t num);

  SF_PlayerStage* Find_Player(int32_t host_num) const;
  SF_PlayerStage* Find_Player_Self(bool b) const { return b ? playerStage_self : playerStage_other; }
  _SF_GAME_MODE Get_SF_GAME_MODE() const;
  SF_PlayerStage* Get_PlayerStage_Other(SF_PlayerStage* p) const;
  SF_PlayerStage* Find_User(QV_SN_ConnectBase* connectBase) const;
  void Set_GiveUp(QV_SN_ConnectBase* connectBase);
  SF_PlayerStage* Find_Trigger_Owner_Player(QV_TagTrigger_Owner* owner) const;
  void Clear_All();

  // In local test the instance is cleared once, after the tick that ended the match has finished
  // (at once when no tick is running).
  void Request_Clear_LocalTest();
  bool Clear_Pending() const { return clear_pending; }
  // A fixed number for one of the frame's own objects (0 for none or another), for digests.
  int32_t DigestTag(const SF_BaseMarbix* o) const;

  // What a battle needs that the process's set-up left out (empty when all is there): the skill
  // library's class factory, the skill-table links, and skill tables loaded with that factory in
  // place. Without them a battle would play another game, so it refuses to start: one error
  // line, nothing loaded, no tick played, and on the host the game ends. Marbix_Setup (skills/)
  // installs all of them for each role.
  static std::string Missing_BattleHooks();
  bool Refused() const { return refused; }

 private:
  void Clear_Now();
  void Refuse(const std::string& missing);

  bool in_tick = false;
  bool refused = false;
  bool clear_pending = false;
  bool clear_done = false;
  // Follow the snapshots too, so replayed ticks neither count twice nor lose counts.
  struct _SNAP_EXTRA {
    bool has = false;
    nlohmann::json result;
    nlohmann::json player_1;
    nlohmann::json player_2;
    int32_t elapseTimeMS_total = 0;
  } snap_extra;
  // Reused by the tick's passes.
  std::vector<QV_SN_HostPlayer*> players_buf_;
  std::vector<QV_SC_BaseObj*> guards_buf_;
  // Writes the result documents for the digest, in dump()'s exact text, into one reused text.
  struct _DIGEST_JSON;
  std::unique_ptr<_DIGEST_JSON> digest_json_;
};
