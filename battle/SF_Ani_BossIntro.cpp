/*
 * Plays the boss entrance as a timed chain of steps on stepMode. OnFirstInit queues the steps by
 * their CallTable names, Start_Play starts the chain and OnFrameMoveTick feeds it the frame time.
 * The first step stores the summed hit points in total_add_hp, the second puts the boss in
 * cur_boss_inst, and the last joins the two, so their order matters.
 */
#include "battle/SF_Ani_BossIntro.h"

#include "battle/QV_SFW_Global_Marbix.h"
#include "battle/SF_Area_StageGround.h"
#include "battle/SF_BattleDigest.h"
#include "battle/SF_Global_MD.h"
#include "battle/SF_MD_InGameStage.h"
#include "battle/SF_MarbixLogicFrame.h"
#include "battle/SF_PlayerStage.h"
#include "battle/SF_Unit_Enemy.h"
#include "battle/SF_WaveInfo.h"
#include "data/MD_CSV_SFBase.h"

const QV_CallTable& SF_Ani_BossIntro::CallTable() {
  static const QV_CallTable t = [] {
    QV_CallTable c(&SF_BaseMarbix::CallTable());
    c.Method<SF_Ani_BossIntro>("Step_1_HideEnemy", &SF_Ani_BossIntro::Step_1_HideEnemy);
    c.Method<SF_Ani_BossIntro>("Step_2_ShowBoss_Init", &SF_Ani_BossIntro::Step_2_ShowBoss_Init);
    c.Method<SF_Ani_BossIntro>("Step_3_ShowBoss_HP_Ani_Start", &SF_Ani_BossIntro::Step_3_ShowBoss_HP_Ani_Start);
    c.Method<SF_Ani_BossIntro>("Step_4_Wait", &SF_Ani_BossIntro::Step_4_Wait);
    c.Method<SF_Ani_BossIntro>("Step_5_BossStart", &SF_Ani_BossIntro::Step_5_BossStart);
    return c;
  }();
  return t;
}

void SF_Ani_BossIntro::OnFirstInit() {
  prf_Boss = QV_SFW_Global_Marbix::md_CSV_SFBase ? QV_SFW_Global_Marbix::md_CSV_SFBase->csv_Boss_unit : nullptr;
  stepMode->loop = false;
  stepMode->Clear();
  struct Step {
    const char* name;
    int32_t wait;
  };
  // Steps 3 and 4 have empty bodies in this class and add only their waits, 1000 and 500. A
  // renamed step has to change here and in CallTable.
  const Step steps[] = {{"Step_1_HideEnemy", 500},
                        {"Step_2_ShowBoss_Init", 500},
                        {"Step_3_ShowBoss_HP_Ani_Start", 1000},
                        {"Step_4_Wait", 500},
                        {"Step_5_BossStart", -1}};
  for (const Step& s : steps) stepMode->AddFunc(this, "", s.wait, s.name, "", s.name);
}

void SF_Ani_BossIntro::Start_Play() {
  if (!stageGround || stageGround->test_noPlay) return;
  stepMode->play = false;
  stepMode->Start_Step();
}

void SF_Ani_BossIntro::OnFrameMoveTick(int32_t tick, int32_t ms) {
  (void)tick;
  if (stepMode->play && stepMode->GetCurStep()) stepMode->GetCurStep()->Update(ms);
}

void SF_Ani_BossIntro::Step_1_HideEnemy(const QV_CallArgs&) {
  if (mD_InGameStage) mD_InGameStage->Stop_Play();
  total_add_hp = 0;
  if (!stageGround) return;
  // Summed before the enemies are sent away, while the list still holds them: 300, 450 and 250
  // give 1000.
  for (SF_Unit_Enemy* e : stageGround->lt_Unit_Enemy) total_add_hp = QV_SFWU_IntOps::Add32(total_add_hp, e->csv_inst.HP);
  stageGround->HideReturn_All_Enemy();
}

void SF_Ani_BossIntro::Step_2_ShowBoss_Init(const QV_CallArgs&) {
  // Without logic or a boss row the reference stays empty; the last step then skips the boss but
  // still resumes play.
  cur_boss_inst = logic && prf_Boss ? logic->global_MD->Regen_enemy(prf_Boss, stageGround) : nullptr;
  if (SF_Unit_Enemy* boss = cur_boss_inst.Get()) boss->Stop_Hide();
}

void SF_Ani_BossIntro::Step_5_BossStart(const QV_CallArgs&) {
  if (SF_Unit_Enemy* boss = cur_boss_inst.Get()) {
    // Raised before ReStart and Update_Inf so that both work from the new value: 5000 with 1000
    // added gives 6000.
    boss->csv_inst.HP = QV_SFWU_IntOps::Add32(boss->csv_inst.HP, total_add_hp);
    boss->ReStart();
    boss->Update_Inf();
  }
  if (mD_InGameStage) mD_InGameStage->ResumePlay();
  // Only the ground of the local_Self player moves the wave on.
  if (stageGround && stageGround->player && stageGround->player->local_Self && waveInfo) waveInfo->NEXT_STEP_BOSS_MODE();
}

// stepMode keeps its own snapshot, so it is saved and rolled back beside this object and left out
// of Copy_Snap.
bool SF_Ani_BossIntro::Save_Snap() {
  QV_SC_BaseObj::Save_Snap();
  stepMode->Save_Snap();
  return true;
}

bool SF_Ani_BossIntro::RollBack_Snap() {
  QV_SC_BaseObj::RollBack_Snap();
  stepMode->RollBack_Snap();
  return true;
}

void SF_Ani_BossIntro::Copy_Snap(QV_SC_BaseObj* t) {
  SF_BaseMarbix::Copy_Snap(t);
  auto* o = static_cast<SF_Ani_BossIntro*>(t);
  total_add_hp = o->total_add_hp;
  cur_boss_inst = o->cur_boss_inst;
}

void SF_Ani_BossIntro::OnDigest(QV_Digest& d) {
  SF_BaseMarbix::OnDigest(d);
  d.I32(total_add_hp);
  SF_BattleDigest::Ref(d, cur_boss_inst.Get());
  stepMode->OnDigest(d);
}
