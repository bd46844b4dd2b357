#pragma once
// The stage master: which fields play and on which paths, starting and stopping play, the boss
// intros after a timed wave, and the end of the match on a KO with its result and winner.
#include <cstdint>
#include <memory>
#include <string>

#include "battle/SF_Area_StageGround.h"
#include "battle/SF_BaseMarbix.h"
#include "battle/SF_Marbix_Ids.h"
#include "syncframe/QV_SFWU_TimerFunc.h"

class SF_Ani_BossIntro;
class SF_PlayerStage;
class SF_WaveInfo;

class SF_MD_InGameStage : public SF_BaseMarbix {
 public:
  _SF_GAME_MODE game_mode = _SF_GAME_MODE::Single;
  SF_Area_StageGround* stageGround_Player = nullptr;
  SF_Area_StageGround* stageGround_Other = nullptr;
  bool play = false;
  SF_WaveInfo* waveInfo = nullptr;
  int32_t time_ShowResult = 0;
  SF_Ani_BossIntro* ani_BossIntro_Player = nullptr;
  SF_Ani_BossIntro* ani_BossIntro_Other = nullptr;
  std::unique_ptr<QV_SFWU_TimerFunc> timerFunc = std::make_unique<QV_SFWU_TimerFunc>();

  SF_MD_InGameStage() { activeInst = true; }

  QV_CALL_TABLE()
  QV_SNAP_CLASS(SF_MD_InGameStage)
  bool Save_Snap() override;
  bool RollBack_Snap() override;
  // play follows the snapshot: a rollback across a wave end or boss release replays alike.
  void Copy_Snap(QV_SC_BaseObj* t) override;
  void OnDigest(QV_Digest& d) override;

  virtual void Init_QVGoPoolName() {}
  virtual std::unique_ptr<SF_WaveInfo> OnAlloc_SF_WaveInfo();
  virtual void MapSelect();
  virtual void OnInitLoad_View_SinglePlay(bool b) { (void)b; }
  virtual void Start_Play();
  virtual void Normal_Wave_End();
  virtual void SetUserResultInfo_SetPanelResultInfo(int32_t pt, int32_t wc, const std::string& win) {
    (void)pt, (void)wc, (void)win;
  }
  virtual void ShowResult(bool lose) { give_up_user = lose; }
  virtual void Sound_Orb_Attack() {}
  virtual void Sound_Damage_Player() {}
  virtual void Sound_RoundStart() {}
  virtual void Sound_BossIntro() {}

  void CSV_Load();
  void InitLoad();
  void Stop_Play();
  void ResumePlay();
  void OnKO_Player();
  // The host ends a stuck match: the result by the lives left, whether play runs or not.
  void End_Stalled();
  void Update(int32_t ms) { timerFunc->Update(ms); }
  bool IsPlay() const { return play; }
  SF_PlayerStage* GetPlayer_ByIdx(uint8_t idx) const;
  SF_Area_StageGround* _Get_VSTarget(SF_Area_StageGround* stage) const;
  void OnClick_Lose();
  void OnClick_Retry() { Start_Play(); }
  void OnClick_Lobby() {}
  void Wait_ShowResult(const QV_CallArgs& args) {
    (void)args;
    ShowResult(false);
  }
  int32_t PlayResult_Self_Win() const;
  void OnStopPlay_GameObj();
  bool Get_GiveUpUser() const { return give_up_user; }

 private:
  void GameEnd_Result();

  SF_StageBG_Inf stageBG_Inf_cur;
  bool give_up_user = false;
};
