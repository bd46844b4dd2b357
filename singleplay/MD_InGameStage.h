#pragma once
// The stage manager of the older battle scene "InGame": it owns the two grounds, the maps, the
// wave machine and the sounds, keeps the play flag every unit and drag consults, and ends the
// battle when a ground's lives are gone. Everything runs on the engine's frame time.
#include <string>
#include <vector>

#include "data/client/Account_MD.h"
#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Media.h"
#include "engine/QV_Routine.h"
#include "view/QV_PathUnit.h"

class Ani_BossIntro;
class Area_StageGround;
class Panel_PlayResult;
class PlayerStage;
class QVGoPoolName;
class Unit_Enemy;
class WaveInfo;

// One map of the scene: the enemy path of each ground. Its object's name is the map's name.
class StageBG_Inf : public QV_Component {
 public:
  QV_Handle<QV_PathUnit> path_1;  // the Player ground's path
  QV_Handle<QV_PathUnit> path_2;  // the Other ground's path
  QV_CLONE(StageBG_Inf)
};

class MD_InGameStage : public QV_Component {
 public:
  static inline MD_InGameStage* g = nullptr;
  _GAME_MODE game_mode = _GAME_MODE::Single;
  std::vector<QV_Handle<StageBG_Inf>> lt_StageBG_Inf;
  QV_Handle<Area_StageGround> stageGround_Player;
  QV_Handle<Area_StageGround> stageGround_Other;
  QV_Handle<Ani_BossIntro> ani_BossIntro_Player, ani_BossIntro_Other;
  bool play = false;
  QV_Handle<Panel_PlayResult> panel_PlayResult;
  QV_Handle<WaveInfo> waveInfo;
  float time_ShowResult = 0;
  std::vector<QV_Handle<Unit_Enemy>> lt_Boss_Live;
  QV_Handle<StageBG_Inf> stageBG_Inf_cur;
  bool give_up_user = false;
  QV_Handle<QVGoPoolName> poolName;
  QV_AudioClip bgm_Game;
  QV_AudioClip snd_Orb_Attack, snd_Damage_Player, snd_RoundStart, snd_BossIntro;
  QV_Handle<QV_GameObject> panel_InGameSinglePlay;  // its Panel_InGameSinglePlay starts in single mode
  QV_CALL_TABLE()
  QV_CLONE(MD_InGameStage)

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  static bool IsPlay() { return g && g->play; }
  static _GAME_MODE GAME_MODE() { return g ? g->game_mode : _GAME_MODE::Single; }

  // The wave machine's, then both grounds' table load.
  void CSV_Load();
  // The scene's pool registry becomes the global one; sound starts.
  void Init_QVGoPoolName();
  void InitLoad();
  void Start_Play();
  void Stop_Play();
  void ResumePlay();
  void Normal_Wave_End();
  static void OnKO_Player();
  void Boss_InstAdd(Unit_Enemy* e);
  void Boss_KO(Unit_Enemy* e);
  // -1 after giving up; else the sign of Player lives minus Other lives.
  int PlayResult_Self_Win() const;
  PlayerStage* GetPlayer_ByIdx(uint8_t idx) const;
  static Area_StageGround* Get_VSTarget(const Area_StageGround* ground);
  void OnClick_Lose();
  void OnClick_Retry() { Start_Play(); }
  void OnClick_Lobby();
  static void Sound_Orb_Attack();
  static void Sound_Damage_Player();
  static void Sound_RoundStart();
  static void Sound_BossIntro();
  static std::string Get_MapName_Cur();
  static const void* Get_MapCSV_Cur() { return nullptr; }
  void OnDestroy_Enemy(Unit_Enemy* e) { (void)e; }
  // The result delay is over: the result panel opens.
  void ShowResult(bool lose);

 private:
  // Waits the result delay in scaled time, then shows the result.
  QV_Routine CO_ShowResult(double wait);
  // An introduction left running would resume a battle that ended, or stop a new one.
  void Stop_BossIntro();
  static void PlayEff(const QV_AudioClip& clip);
};
