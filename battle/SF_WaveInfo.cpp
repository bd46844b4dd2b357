#include "battle/SF_WaveInfo.h"

#include "battle/QV_SFW_Global_Marbix.h"
#include "battle/QV_SFW_Inst_Marbix.h"
#include "battle/SF_Area_StageGround.h"
#include "battle/SF_BattleDigest.h"
#include "battle/SF_Global_MD.h"
#include "battle/SF_MD_InGameStage.h"
#include "battle/SF_MarbixLogicFrame.h"
#include "battle/SF_Unit_Enemy.h"
#include "data/MD_CSV_SFBase.h"
#include "syncframe/QV_SFW_Global.h"

// ---- SF_WaveInfo

const QV_CallTable& SF_WaveInfo::CallTable() {
  static const QV_CallTable t = [] {
    QV_CallTable c(&SF_BaseMarbix::CallTable());
    c.Method<SF_WaveInfo>("STEP_Enter_Start_NextWave", &SF_WaveInfo::STEP_Enter_Start_NextWave);
    c.Method<SF_WaveInfo>("STEP_Exit_Start_NextWave", &SF_WaveInfo::STEP_Exit_Start_NextWave);
    c.Method<SF_WaveInfo>("STEP_Update_Check_Wave", &SF_WaveInfo::STEP_Update_Check_Wave);
    c.Method<SF_WaveInfo>("STEP_Normal_Wave_End", &SF_WaveInfo::STEP_Normal_Wave_End);
    c.Method<SF_WaveInfo>("STEP_Update_Check_Boss_KO", &SF_WaveInfo::STEP_Update_Check_Boss_KO);
    c.Method<SF_WaveInfo>("STEP_Enter_EndWave", &SF_WaveInfo::STEP_Enter_EndWave);
    c.Method<SF_WaveInfo>("STEP_Exit_EndWave", &SF_WaveInfo::STEP_Exit_EndWave);
    return c;
  }();
  return t;
}

void SF_WaveInfo::CSV_Load() {
  time_Limit = 0;
  if (QV_SFW_Global_Marbix::md_CSV_SFBase)
    time_Limit = QV_SFW_Global_Marbix::md_CSV_SFBase->SF_CSV_CONFIG_PAGE.BossEnterTime.Get_Milliseconds();
  stepWave->loop = true;
  stepWave->Clear();
  stepWave->AddFunc(this, "", wait_wave_start, "START_WAVE_STP", "", "STEP_Enter_Start_NextWave",
                    "STEP_Exit_Start_NextWave");
  stepWave->AddFunc(this, "STEP_Update_Check_Wave", time_Limit, "STEP_Update_Check_Wave", "", "",
                    "STEP_Normal_Wave_End");
  stepWave->AddFunc(this, "", -1, "Wait_BOSS_Intro");
  stepWave->AddFunc(this, "STEP_Update_Check_Boss_KO", -1, "STEP_Update_Check_Boss_KO");
  stepWave->AddFunc(this, "", wait_wave_end, "END_WAVE_STP", "", "STEP_Enter_EndWave", "STEP_Exit_EndWave");
}

void SF_WaveInfo::Start_Play() {
  cur_Level = 0;
  play = true;
  stepWave->Start_Step();
  for (SF_Area_StageGround* g : lt_Area_StageGround) g->Start_Play();
}

void SF_WaveInfo::OnFrameMoveTick(int32_t tick, int32_t ms) {
  (void)tick;
  stepWave->Update(ms);
}

void SF_WaveInfo::NEXT_STEP_BOSS_MODE() { stepWave->Next_Step_CheckName("STEP_Update_Check_Boss_KO"); }

void SF_WaveInfo::Stop_Wave() {
  for (SF_Area_StageGround* g : lt_Area_StageGround) g->Stop_Play();
  stepWave->Stop();
}

void SF_WaveInfo::Update_LimitTime_Init() {
  time_Limit_cur = time_Limit;
  if (play) Update_LimitTimeVal();
}

void SF_WaveInfo::Update_LimitTime(int32_t ms) {
  if (!play) return;
  time_Limit_cur = QV_SFWU_IntOps::Sub32(time_Limit_cur, ms);
  Update_LimitTimeVal();
}

SF_Area_StageGround* SF_WaveInfo::Get_StageGround(SF_PlayerStage* player) const {
  for (SF_Area_StageGround* g : lt_Area_StageGround)
    if (g->player == player) return g;
  return nullptr;
}

void SF_WaveInfo::STEP_Enter_Start_NextWave(const QV_CallArgs&) {
  Update_LimitTime_Init();
  if (md_InGameStage) md_InGameStage->Sound_RoundStart();
}

void SF_WaveInfo::STEP_Exit_Start_NextWave(const QV_CallArgs&) {
  for (SF_Area_StageGround* g : lt_Area_StageGround) g->Start_EnemyRegen();
}

void SF_WaveInfo::STEP_Update_Check_Wave(const QV_CallArgs&) { Update_LimitTime(QV_SFW_Global::ONE_TICK_MS); }

void SF_WaveInfo::STEP_Normal_Wave_End(const QV_CallArgs&) {
  if (md_InGameStage) md_InGameStage->Normal_Wave_End();
  for (SF_Area_StageGround* g : lt_Area_StageGround) g->Stop_Play();
  if (md_InGameStage) md_InGameStage->Sound_BossIntro();
}

void SF_WaveInfo::STEP_Update_Check_Boss_KO(const QV_CallArgs&) {
  int64_t sum = 0;
  for (SF_Area_StageGround* g : lt_Area_StageGround) sum += g->GetEnemyLiveAll_Count();
  if (sum == 0) stepWave->Next_Step();
}

void SF_WaveInfo::STEP_Enter_EndWave(const QV_CallArgs&) {}

void SF_WaveInfo::STEP_Exit_EndWave(const QV_CallArgs&) { cur_Level = QV_SFWU_IntOps::Add32(cur_Level, 1); }

bool SF_WaveInfo::Save_Snap() {
  QV_SC_BaseObj::Save_Snap();
  stepWave->Save_Snap();
  return true;
}

bool SF_WaveInfo::RollBack_Snap() {
  QV_SC_BaseObj::RollBack_Snap();
  stepWave->RollBack_Snap();
  return true;
}

void SF_WaveInfo::Copy_Snap(QV_SC_BaseObj* t) {
  SF_BaseMarbix::Copy_Snap(t);
  auto* o = static_cast<SF_WaveInfo*>(t);
  cur_Level = o->cur_Level;
  time_Limit_cur = o->time_Limit_cur;
}

void SF_WaveInfo::OnDigest(QV_Digest& d) {
  SF_BaseMarbix::OnDigest(d);
  d.Bool(play);
  d.I32(time_Limit);
  d.I32(cur_Level);
  d.I32(time_Limit_cur);
  stepWave->OnDigest(d);
}

// ---- SF_WaveInfo_Unit

const QV_CallTable& SF_WaveInfo_Unit::CallTable() {
  static const QV_CallTable t = [] {
    QV_CallTable c(&SF_BaseMarbix::CallTable());
    c.Method<SF_WaveInfo_Unit>("Regen_Enemy", &SF_WaveInfo_Unit::Regen_Enemy);
    return c;
  }();
  return t;
}

int32_t SF_WaveInfo_Unit::OnClassID() { return 100; }

void SF_WaveInfo_Unit::OnStart() {
  SF_BaseMarbix::OnStart();
  stageGround = nullptr;
  csv = nullptr;
  cur_count = 0;
  timer->Clear();
  timer->Stop_Play();
}

void SF_WaveInfo_Unit::Start_Regen() {
  cur_count = 0;
  timer->Clear();
  const int32_t period = csv ? csv->REGEN_TIME.Get_Milliseconds() : 0;
  timer->Add(this, "Regen_Enemy", period, true, true);
}

void SF_WaveInfo_Unit::OnFrameMoveTick(int32_t tick, int32_t ms) {
  (void)tick;
  timer->Update(ms);
}

void SF_WaveInfo_Unit::Regen_Enemy(const QV_CallArgs& args) {
  (void)args;
  if (QV_SFW_Global::DEBUG_LOG)
    QV_SFW_Global::LogMsg(false, std::to_string(inst_Marbix ? inst_Marbix->Tick : 0) + " : regen timer == ");
  if (!csv) return;
  if (csv->REGEN_SPC_COUNT != 0 && cur_count >= csv->REGEN_SPC_COUNT) return;
  if (!logic || logic->waveInfo->time_Limit_cur < 10001) return;
  if (Regen_Enemy_Only()) cur_count = QV_SFWU_IntOps::Add32(cur_count, 1);
}

SF_Unit_Enemy* SF_WaveInfo_Unit::Regen_Enemy_Only() {
  return logic ? logic->global_MD->Regen_enemy(csv, stageGround) : nullptr;
}

bool SF_WaveInfo_Unit::Save_Snap() {
  QV_SC_BaseObj::Save_Snap();
  timer->Save_Snap();
  return true;
}

bool SF_WaveInfo_Unit::RollBack_Snap() {
  QV_SC_BaseObj::RollBack_Snap();
  timer->RollBack_Snap();
  return true;
}

void SF_WaveInfo_Unit::Copy_Snap(QV_SC_BaseObj* t) {
  SF_BaseMarbix::Copy_Snap(t);
  auto* o = static_cast<SF_WaveInfo_Unit*>(t);
  cur_count = o->cur_count;
  stageGround = o->stageGround;
  csv = o->csv;
}

void SF_WaveInfo_Unit::OnDigest(QV_Digest& d) {
  SF_BaseMarbix::OnDigest(d);
  d.I32(logic ? logic->DigestTag(stageGround) : -1);
  d.I32(csv ? csv->ID_int : -1);
  d.I32(cur_count);
  SF_BattleDigest::Timer(d, *timer);
}
