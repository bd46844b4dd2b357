#include "view/DamageAni.h"

#include "view/QVPool.h"
#include "view/SF_EngineViews.h"

const QV_CallTable& DamageAni::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable()).Method("Return_Pool", &DamageAni::Return_Pool);
  return t;
}

void DamageAni::Return_Pool() { QVPool::ReturnInst(GetGameObject()); }

void DamageAni::SetEnemy(SF_Unit_Enemy_Engine* enemy, SF_Unit_Enemy_EngineView* view) {
  enemy_Engine = enemy;
  enemy_EngineView = view;
  Follow();
}

void DamageAni::Follow() {
  if (SF_Unit_Enemy_EngineView* v = enemy_EngineView.Get()) GetTransform()->SetPosition(v->GetTransform()->Position());
}
