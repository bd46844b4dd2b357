/*
 * Steers a match from setup to result. InitLoad picks the paths and the mode, Start_Play readies
 * both fields and starts the waves, and Stop_Play halts waves and pooled objects. The play flag
 * links these steps: a timed wave's end clears it for the boss intro, ResumePlay sets it again,
 * and a KO counts only while it is set. The ways to end a match meet in GameEnd_Result, which
 * records the figures and the winner before play is stopped.
 */
#include "battle/SF_MD_InGameStage.h"

#include "battle/QV_SFW_Global_Marbix.h"
#include "battle/QV_SFW_Inst_Marbix.h"
#include "battle/SF_Ani_BossIntro.h"
#include "battle/SF_BattleDigest.h"
#include "battle/SF_MarbixLogicFrame.h"
#include "battle/SF_Marbix_Records.h"
#include "battle/SF_PlayerStage.h"
#include "battle/SF_WaveInfo.h"
#include "syncframe/QV_SFW_Global.h"

// The table is built once, on first use, and chained to the base class's table. OnKO_Player
// schedules its callback by name, so the string here must stay equal to the one passed to
// timerFunc.
const QV_CallTable& SF_MD_InGameStage::CallTable() {
  static const QV_CallTable t = [] {
    QV_CallTable c(&SF_BaseMarbix::CallTable());
    c.Method<SF_MD_InGameStage>("Wait_ShowResult", &SF_MD_InGameStage::Wait_ShowResult);
    return c;
  }();
  return t;
}

std::unique_ptr<SF_WaveInfo> SF_MD_InGameStage::OnAlloc_SF_WaveInfo() { return std::make_unique<SF_WaveInfo>(); }

void SF_MD_InGameStage::CSV_Load() {
  if (waveInfo) waveInfo->CSV_Load();
  if (stageGround_Player) stageGround_Player->CSV_Load();
  if (stageGround_Other) stageGround_Other->CSV_Load();
}

void SF_MD_InGameStage::MapSelect() {
  stageBG_Inf_cur.path_1 = QV_SFW_Global_Marbix::path_enemy_1.get();
  stageBG_Inf_cur.path_2 = QV_SFW_Global_Marbix::path_enemy_2.get();
}

void SF_MD_InGameStage::InitLoad() {
  // The paths are chosen first because the stage assignments further down copy them.
  MapSelect();
  if (inst_Marbix && inst_Marbix->instInit_Marbix) game_mode = inst_Marbix->instInit_Marbix->game_MODE;
  if (game_mode != _SF_GAME_MODE::Single) {
    OnInitLoad_View_SinglePlay(false);
    if (stageGround_Other) stageGround_Other->test_noPlay = false;
    QV_SFW_Global::LogMsg(false, "!!!!!!!>>>>>>> game_mode != _SF_GAME_MODE.Single   test_noPlay = false");
  } else {
    if (stageGround_Other) stageGround_Other->test_noPlay = true;
    OnInitLoad_View_SinglePlay(true);
    QV_SFW_Global::LogMsg(false, "===========>>>>>>> game_mode == _SF_GAME_MODE.Single   test_noPlay = true");
  }
  if (stageGround_Player) stageGround_Player->pathUnit = stageBG_Inf_cur.path_1;
  if (stageGround_Other) stageGround_Other->pathUnit = stageBG_Inf_cur.path_2;
  // The stages load last, when test_noPlay and pathUnit are already set for this mode.
  if (stageGround_Player) stageGround_Player->InitLoad();
  if (stageGround_Other) stageGround_Other->InitLoad();
}

void SF_MD_InGameStage::Start_Play() {
  give_up_user = false;
  if (stageGround_Player) stageGround_Player->InitReady();
  if (stageGround_Other) stageGround_Other->InitReady();
  play = true;
  if (waveInfo) waveInfo->Start_Play();
  // A retry comes through here as well; a result wait left from the finished match would otherwise
  // fire in the new one.
  timerFunc->Clear();
}

void SF_MD_InGameStage::Stop_Play() {
  play = false;
  if (waveInfo) waveInfo->Stop_Wave();
  OnStopPlay_GameObj();
}

void SF_MD_InGameStage::OnStopPlay_GameObj() {
  if (!inst_Marbix) return;
  for (int32_t cid : {QV_SC_CLASSID_Marbix::SF_Unit_Guard, QV_SC_CLASSID_Marbix::SF_Unit_Enemy,
                      QV_SC_CLASSID_Marbix::SF_BulletObj}) {
    for (QV_SC_BaseObj* o : inst_Marbix->qV_SC_Pool_Inst->GetInstActive_All_CurPoll(cid))
      if (auto* b = dynamic_cast<SF_BaseMarbix*>(o); b && b->activeInst) b->OnStopPlay();
  }
}

// Continues a halted match. Unlike Start_Play it calls no InitReady and does not clear the timer,
// so a pending callback stays.
void SF_MD_InGameStage::ResumePlay() {
  play = true;
  if (stageGround_Player) stageGround_Player->Resume_Play();
  if (stageGround_Other) stageGround_Other->Resume_Play();
  if (waveInfo) waveInfo->stepWave->play = true;
}

void SF_MD_InGameStage::Normal_Wave_End() {
  // Play is off while the intros start, so OnKO_Player returns early until play is set again.
  Stop_Play();
  if (ani_BossIntro_Player) ani_BossIntro_Player->Start_Play();
  if (ani_BossIntro_Other) ani_BossIntro_Other->Start_Play();
}

void SF_MD_InGameStage::OnKO_Player() {
  // The logic frame calls this at the end of each tick in which a life is at or below zero.
  // Stop_Play clears the flag, so the result is made and the timer added once.
  if (!play) return;
  QV_SFW_Global::LogMsg(false, "OnKO_Player");
  GameEnd_Result();
  Stop_Play();
  timerFunc->Add(this, "Wait_ShowResult", time_ShowResult, false, true);
}

// Does not test play, since a match can get stuck while it is off, as during a boss intro. No
// result timer is started.
void SF_MD_InGameStage::End_Stalled() {
  GameEnd_Result();
  Stop_Play();
}

void SF_MD_InGameStage::GameEnd_Result() {
  QV_SFW_Inst_Marbix* inst = inst_Marbix;
  if (!inst || !logic) return;
  const int32_t play_time = inst->elapseTimeMS_total;
  const int32_t wave_count = waveInfo ? waveInfo->cur_Level : 0;
  inst->RecordLog_Set("GAME", "PLAY_TIME", play_time);
  inst->RecordLog_Set("GAME", "WAVE_COUNT", wave_count);
  inst->RecordLog_Set("GAME", "GAME_MODE", static_cast<int32_t>(game_mode));
  SF_PlayerStage* p1 = logic->playerStage_1.get();
  SF_PlayerStage* p2 = logic->playerStage_2.get();
  // The first player's id is the default and stays outside VS. In VS the lives decide: 3 against 1
  // gives the first player, 2 against 2 gives the draw text.
  std::string win = p1 ? p1->GetUserID() : std::string();
  if (game_mode == _SF_GAME_MODE::VS && p1 && p2) {
    if (p2->life_cur < p1->life_cur) win = p1->GetUserID();
    else if (p1->life_cur < p2->life_cur) win = p2->GetUserID();
    else win = "no_win_user_id";  // the result screen shows a draw
  }
  inst->RecordLog_Set("GAME", "win_user_id", win);
  inst->OnEndTickPlay();
  SetUserResultInfo_SetPanelResultInfo(play_time, wave_count, win);
  // On a KO this runs inside a tick, so the logic frame puts the clear off until the tick's end
  // and the caller can still stop play and add its timer.
  if (QV_SFW_Global::LOCAL_TEST) logic->Request_Clear_LocalTest();
}

void SF_MD_InGameStage::OnClick_Lose() {
  GameEnd_Result();
  Stop_Play();
  ShowResult(true);
}

// Returns 1, 0 or -1 from this side's view: lives 3 and 1 give 1. A missing stage or player counts
// as 0 lives, and giving up is a loss whatever the lives.
int32_t SF_MD_InGameStage::PlayResult_Self_Win() const {
  if (give_up_user) return -1;
  const SF_PlayerStage* mine = stageGround_Player ? stageGround_Player->player : nullptr;
  const SF_PlayerStage* other = stageGround_Other ? stageGround_Other->player : nullptr;
  const int32_t a = mine ? mine->life_cur : 0;
  const int32_t b = other ? other->life_cur : 0;
  return a > b ? 1 : a < b ? -1 : 0;
}

SF_PlayerStage* SF_MD_InGameStage::GetPlayer_ByIdx(uint8_t idx) const {
  SF_Area_StageGround* g = idx != 0 ? stageGround_Other : stageGround_Player;
  return g ? g->player : nullptr;
}

// An argument other than stageGround_Player, null included, yields stageGround_Player.
SF_Area_StageGround* SF_MD_InGameStage::_Get_VSTarget(SF_Area_StageGround* stage) const {
  return stage == stageGround_Player ? stageGround_Other : stageGround_Player;
}

bool SF_MD_InGameStage::Save_Snap() {
  QV_SC_BaseObj::Save_Snap();
  // The timer keeps its own snapshot, apart from Copy_Snap, so saving and rolling back must both
  // include it. Otherwise a replay could show the result at another tick.
  timerFunc->Save_Snap();
  return true;
}

bool SF_MD_InGameStage::RollBack_Snap() {
  QV_SC_BaseObj::RollBack_Snap();
  timerFunc->RollBack_Snap();
  return true;
}

// Copies from t into this object. The cast is unchecked, so t must be of this class.
void SF_MD_InGameStage::Copy_Snap(QV_SC_BaseObj* t) {
  SF_BaseMarbix::Copy_Snap(t);
  play = static_cast<SF_MD_InGameStage*>(t)->play;
}

void SF_MD_InGameStage::OnDigest(QV_Digest& d) {
  SF_BaseMarbix::OnDigest(d);
  d.I32(static_cast<int32_t>(game_mode));
  d.Bool(play);
  d.Bool(give_up_user);
  // The timer is part of the digest, so a pending wait that differs between two runs shows up
  // before its callback fires.
  SF_BattleDigest::Timer(d, *timerFunc);
}
