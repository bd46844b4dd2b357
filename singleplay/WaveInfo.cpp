#include "singleplay/WaveInfo.h"

#include <string>

#include "engine/QV_Log.h"
#include "singleplay/Area_StageGround.h"
#include "singleplay/Global_MD.h"
#include "singleplay/Unit_Enemy.h"
#include "view/QVPool.h"

void WaveInfo::Start_Play() {
  QV_Log::Info("WaveInfo : Start_Play : " + GetGameObject()->name);
  QVPool::SendMsgAll("OnRoundEnd", QV_CallArg{}, true);
  cur_Level = 0;
  play = true;
  for (const auto& h : lt_Area_StageGround)
    if (Area_StageGround* s = h.Get()) s->Start_Play();
  for (const auto& h : lt_Area_StageGround)
    if (Area_StageGround* s = h.Get()) s->Start_EnemyRegen();
}

void WaveInfo::Stop_Wave() {
  CancelInvoke();
  for (const auto& h : lt_Area_StageGround)
    if (Area_StageGround* s = h.Get()) s->Stop_Play();
}

void WaveInfo::Resume() {
  for (const auto& h : lt_Area_StageGround)
    if (Area_StageGround* s = h.Get()) s->Start_EnemyRegen();
}

const QV_CallTable& WaveInfo_Unit::CallTable() {
  static const QV_CallTable t =
      QV_CallTable(&QV_Component::CallTable()).Method("Regen_Enemy", &WaveInfo_Unit::Regen_Enemy);
  return t;
}

void WaveInfo_Unit::CSV_Load(const CSV_ENEMY_OBJ& row) {
  csv = row;
  Unit_Enemy* e = Global_MD::Find_PrefabEnemy(row.Template);
  prf_Enemy = e ? e->GetGameObject() : nullptr;
}

void WaveInfo_Unit::Start_Regen() {
  cur_count = 0;
  CancelInvoke();
  if (!prf_Enemy.Get()) return;
  if (!(csv.REGEN_TIME > 0)) {
    QV_Log::Error("WaveInfo_Unit : no regeneration time : " + std::to_string(csv.ID_int));
    return;
  }
  InvokeRepeating("Regen_Enemy", csv.REGEN_TIME, csv.REGEN_TIME);
}

void WaveInfo_Unit::Regen_Enemy() {
  QV_GameObject* tmpl = prf_Enemy.Get();
  if (!tmpl) return;
  if (csv.REGEN_SPC_COUNT != 0 && cur_count >= csv.REGEN_SPC_COUNT) return;
  Unit_Enemy* e = tmpl->GetComponent<Unit_Enemy>();
  if (!e) return;
  Global_MD::Regen_enemy(e, stageGround.Get());
  ++cur_count;
}
