#include "singleplay/Unit_Enemy.h"

#include <string>

#include "data/MD_CSV.h"
#include "singleplay/Area_StageGround.h"
#include "singleplay/Global_MD.h"
#include "singleplay/WaveInfo.h"
#include "toolkit/QV_Engine.h"
#include "view/QVPool.h"

const QV_CallTable& Unit_Enemy::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("OnRoundEnd", &Unit_Enemy::OnRoundEnd)
                                    .Method("Return_Enemy", &Unit_Enemy::Return_Enemy);
  return t;
}

void Unit_Enemy::Init(Area_StageGround* ground, float x, float y, float z, int order, bool no_eff) {
  (void)x, (void)y, (void)z, (void)no_eff;
  if (playerTag) playerTag->SetGoSelf(GetGameObject());
  propReg.Clear();
  Clear_Json();
  move_cur = 0;
  live = true;
  StopAllRoutines();
  CancelInvoke();
  view_order = order;
  stageGround = ground;
  QV_Engine::SetEqTrans(GetTransform(), nullptr, Global_MD::Get_ParEnemy());
  pathUnit = ground ? ground->pathUnit.Get() : nullptr;
  if (QV_PathUnit* p = pathUnit.Get()) GetTransform()->SetPosition(p->FirstPos());
  Update_Inf();
  if (ground) ground->AddInstEnemy(this);
  inst_noLinkColl = Global_MD::Inst_QV_Link_Enemy(this);
}

void Unit_Enemy::Add_HP_Per() {
  const double add = static_cast<double>(MD_CSV::CSV_CONFIG_PAGE.HPAdd_RoundEnd) * WaveInfo::GetCurWaveNum() * 0.01 *
                     static_cast<double>(csv.HP);
  csv_inst.HP = csv.HP + static_cast<int32_t>(add);
}

void Unit_Enemy::Update_Inf() {
  if (QV_Widget_Label* lb = lb_state.Get()) lb->text = std::to_string(csv_inst.HP);
}

void Unit_Enemy::DestroyEnemy(bool no_Eff) {
  (void)no_Eff;
  if (!live) return;
  if (QV_GameObject* c = inst_noLinkColl.Get()) QVPool::ReturnInst(c);
  inst_noLinkColl = nullptr;
  live = false;
  SelfDestory();
  if (Area_StageGround* g = stageGround.Get()) g->OnDestroy_Enemy(this);
  Return_Enemy();
}

void Unit_Enemy::Return_Enemy() {
  CancelInvoke();
  live = false;
  Global_MD::Return_Enemy(this);
}
