/*
 * Runs a battle from the choice of map to the result. InitLoad draws a map and hands each ground
 * its path; Start_Play then readies the grounds, raises the play flag and starts the waves, and it
 * also serves as the retry. Stop_Play and ResumePlay pause and continue the battle around the boss
 * introductions. A knock-out also starts a delayed routine that opens the result panel. The static
 * methods reach the current stage through `g`.
 */
#include "singleplay/MD_InGameStage.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/QV_Clock.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Random.h"
#include "engine/QV_Routine.h"
#include "engine/QV_Scene.h"
#include "singleplay/Ani_BossIntro.h"
#include "singleplay/Area_StageGround.h"
#include "singleplay/Panel_InGame.h"
#include "singleplay/PlayerStage.h"
#include "singleplay/Unit_Enemy.h"
#include "singleplay/WaveInfo.h"
#include "toolkit/QVSound.h"
#include "view/QVGoPoolName.h"
#include "view/QVPool.h"

// Lets callbacks bound by name reach these handlers. The table is built once, on the first call,
// and chains to the base class's table.
const QV_CallTable& MD_InGameStage::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("OnClick_Lose", &MD_InGameStage::OnClick_Lose)
                                    .Method("OnClick_Retry", &MD_InGameStage::OnClick_Retry)
                                    .Method("OnClick_Lobby", &MD_InGameStage::OnClick_Lobby);
  return t;
}

void MD_InGameStage::Awake() {
  g = this;
  // Seeding from the clock lets the map draw in InitLoad differ between runs. The casts keep the
  // low 32 bits of the tick count.
  QV_Random::InitState(static_cast<uint32_t>(static_cast<uint64_t>(QV_Clock::Get().LocalNow().ToTicks())));
}

void MD_InGameStage::OnDestroy() {
  // If another stage has woken before this one is destroyed, `g` already points to that one and
  // must stay.
  if (g == this) g = nullptr;
}

void MD_InGameStage::Update() {
  if (!play) return;
  // Releasing F9 ends the battle as a knock-out. That clears the play flag, so a second release
  // does nothing until play starts again.
  if (QV_MainLoop* loop = QV_MainLoop::Current(); loop && loop->Input().GetKeyUp("F9")) OnKO_Player();
}

void MD_InGameStage::CSV_Load() {
  if (WaveInfo* w = waveInfo.Get()) w->CSV_Load();
  if (Area_StageGround* s = stageGround_Player.Get()) s->CSV_Load();
  if (Area_StageGround* s = stageGround_Other.Get()) s->CSV_Load();
}

void MD_InGameStage::Init_QVGoPoolName() {
  if (QVGoPoolName* r = poolName.Get()) {
    QVPool::g_pool_global = r;
    r->InitMngObj();
  }
  QVSound::Init();
}

void MD_InGameStage::InitLoad() {
  for (const auto& h : lt_StageBG_Inf)
    if (StageBG_Inf* m = h.Get()) m->GetGameObject()->SetActive(false);
  // A scene without maps plays without paths rather than failing here.
  if (lt_StageBG_Inf.empty()) {
    QV_Log::Error("MD_InGameStage : InitLoad : no map in the scene");
    stageBG_Inf_cur = nullptr;
  } else {
    // The index is used unchecked below, so this relies on Range leaving out its upper bound:
    // three maps give 0, 1 or 2.
    const int idx = QV_Random::Range(0, static_cast<int32_t>(lt_StageBG_Inf.size()));
    QV_Log::Info("Map number : " + std::to_string(idx));
    stageBG_Inf_cur = lt_StageBG_Inf[static_cast<size_t>(idx)];
    if (StageBG_Inf* m = stageBG_Inf_cur.Get()) m->GetGameObject()->SetActive(true);
  }
  // Without an account object the battle counts as single mode.
  game_mode = Account_MD::g ? Account_MD::g->sel_game_mode : _GAME_MODE::Single;
  Area_StageGround* pg = stageGround_Player.Get();
  Area_StageGround* og = stageGround_Other.Get();
  if (game_mode == _GAME_MODE::Single) {
    if (og) og->test_noPlay = true;
    if (QV_GameObject* b = panel_InGameSinglePlay.Get()) {
      if (auto* banner = b->GetComponent<Panel_InGameSinglePlay>()) banner->Start_Play();
      else b->SetActive(true);
    }
  } else if (QV_GameObject* b = panel_InGameSinglePlay.Get()) {
    b->SetActive(false);
  }
  StageBG_Inf* map = stageBG_Inf_cur.Get();
  // The paths, like the Other ground's test_noPlay, are set before the grounds' own InitLoad runs,
  // so that it can already read them. Without a map both paths are null.
  if (pg) pg->pathUnit = map ? map->path_1.Get() : nullptr;
  if (og) og->pathUnit = map ? map->path_2.Get() : nullptr;
  if (pg) pg->InitLoad();
  if (og) og->InitLoad();
}

void MD_InGameStage::Start_Play() {
  Stop_BossIntro();
  // A new battle (retry) drops the last one's pending or shown result.
  StopRoutine("ShowResult");
  // The panel's pending timed calls are dropped as well as the panel hidden, so none of them fires
  // into the new battle.
  if (Panel_PlayResult* p = panel_PlayResult.Get()) {
    p->CancelInvoke();
    p->GetGameObject()->SetActive(false);
  }
  // Left true, it would make PlayResult_Self_Win return -1 whatever the lives are.
  give_up_user = false;
  if (Area_StageGround* s = stageGround_Player.Get()) s->InitReady();
  if (Area_StageGround* s = stageGround_Other.Get()) s->InitReady();
  // The grounds are ready before the flag goes up and the waves start, so no wave meets a ground
  // still in its last state.
  play = true;
  if (QV_MainLoop* loop = QV_MainLoop::Current()) loop->SetTimeScale(1);
  if (WaveInfo* w = waveInfo.Get()) w->Start_Play();
  QVSound::PlaySound(bgm_Game, "GAME", false, 1);
}

void MD_InGameStage::Stop_Play() {
  // The grounds are not called here; the lowered flag is what tells their units to hold still.
  play = false;
  if (WaveInfo* w = waveInfo.Get()) w->Stop_Wave();
}

void MD_InGameStage::ResumePlay() {
  // Raised first, so whatever the grounds and the wave machine run on resuming already sees
  // IsPlay() as true.
  play = true;
  if (Area_StageGround* s = stageGround_Player.Get()) s->Resume_Play();
  if (Area_StageGround* s = stageGround_Other.Get()) s->Resume_Play();
  if (WaveInfo* w = waveInfo.Get()) w->Resume();
}

void MD_InGameStage::Normal_Wave_End() {
  // The battle stays paused until ResumePlay is called, which this method does not do itself.
  Stop_Play();
  if (Ani_BossIntro* a = ani_BossIntro_Player.Get()) a->Start_Play();
  if (Ani_BossIntro* a = ani_BossIntro_Other.Get()) a->Start_Play();
}

void MD_InGameStage::Stop_BossIntro() {
  if (Ani_BossIntro* a = ani_BossIntro_Player.Get()) a->Stop_Play();
  if (Ani_BossIntro* a = ani_BossIntro_Other.Get()) a->Stop_Play();
}

void MD_InGameStage::OnKO_Player() {
  QV_Log::Info("OnKO_Player");
  MD_InGameStage* s = g;
  if (!s) return;
  // This also drops a result delay that is already running, so two knock-outs in a row restart the
  // wait instead of opening the panel twice. It has to come before StartRoutine below, or it would
  // cancel the new routine too.
  s->StopAllRoutines();
  s->Stop_BossIntro();
  s->Stop_Play();
  const double wait = s->time_ShowResult;
  // Start_Play cancels the routine by this name, so the two strings must match.
  s->StartRoutine(s->CO_ShowResult(wait), "ShowResult");
}

QV_Routine MD_InGameStage::CO_ShowResult(double wait) {
  // With a wait of 2 and a time scale of 2, the panel opens after one real second.
  co_await QV_Wait::Seconds(wait);
  ShowResult(true);
}

void MD_InGameStage::ShowResult(bool lose) {
  (void)lose;
  if (Panel_PlayResult* p = panel_PlayResult.Get()) p->Open();
}

// Duplicates are not filtered: a boss added twice needs two Boss_KO calls to leave the list.
void MD_InGameStage::Boss_InstAdd(Unit_Enemy* e) { lt_Boss_Live.emplace_back(e); }

// Removes one entry and ends the battle once the list is empty. With two bosses alive, the first
// knock-out leaves one entry and play goes on; the second stops routines, introductions and waves.
void MD_InGameStage::Boss_KO(Unit_Enemy* e) {
  auto it = std::find_if(lt_Boss_Live.begin(), lt_Boss_Live.end(), [e](const auto& h) { return h.Get() == e; });
  if (it != lt_Boss_Live.end()) lt_Boss_Live.erase(it);
  if (lt_Boss_Live.empty()) {
    StopAllRoutines();
    Stop_BossIntro();
    Stop_Play();
  }
}

// A missing ground or player counts as 0 lives. Lives of 3 against 1 give 1, 2 against 2 give 0,
// and 0 against 1 give -1.
int MD_InGameStage::PlayResult_Self_Win() const {
  if (give_up_user) return -1;
  const Area_StageGround* pg = stageGround_Player.Get();
  const Area_StageGround* og = stageGround_Other.Get();
  const int a = pg && pg->player ? pg->player->life_cur : 0;
  const int b = og && og->player ? og->player->life_cur : 0;
  return a > b ? 1 : (a < b ? -1 : 0);
}

// Index 0 is the Player ground; any other value means the Other ground.
PlayerStage* MD_InGameStage::GetPlayer_ByIdx(uint8_t idx) const {
  const Area_StageGround* s = idx != 0 ? stageGround_Other.Get() : stageGround_Player.Get();
  return s ? s->player.Get() : nullptr;
}

Area_StageGround* MD_InGameStage::Get_VSTarget(const Area_StageGround* ground) {
  if (!g) return nullptr;
  // Compared by address: whatever is not the Player ground gets the Player ground as its opponent.
  return ground == g->stageGround_Player.Get() ? g->stageGround_Other.Get() : g->stageGround_Player.Get();
}

void MD_InGameStage::OnClick_Lose() {
  // Stop_Play alone leaves routines running, so a pending result delay is dropped here.
  StopAllRoutines();
  Stop_BossIntro();
  Stop_Play();
}

void MD_InGameStage::OnClick_Lobby() {
  if (QV_Scene* s = GetScene()) s->LoadScene("Lobby");
}

void MD_InGameStage::PlayEff(const QV_AudioClip& clip) { QVSound::PlaySound(clip, {}, false, 1); }
void MD_InGameStage::Sound_Orb_Attack() {
  if (g) PlayEff(g->snd_Orb_Attack);
}
void MD_InGameStage::Sound_Damage_Player() {
  if (g) PlayEff(g->snd_Damage_Player);
}
void MD_InGameStage::Sound_RoundStart() {
  if (g) PlayEff(g->snd_RoundStart);
}
void MD_InGameStage::Sound_BossIntro() {
  if (g) PlayEff(g->snd_BossIntro);
}

std::string MD_InGameStage::Get_MapName_Cur() {
  // Without a stage or a chosen map the name is an empty string, so callers need no null check.
  const StageBG_Inf* m = g ? g->stageBG_Inf_cur.Get() : nullptr;
  return m ? m->GetGameObject()->name : std::string();
}
