/*
 * Moves a damage number along with one of two targets: a view whose position it copies, or a
 * transform it trails at a fixed offset. Setting either target clears the other.
 */
#include "view/DamageAni.h"

#include "engine/QV_GameObject.h"
#include "engine/QV_Transform.h"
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
  tr_follow = nullptr;
  Follow();
}

void DamageAni::SetFollow(QV_Transform* tr) {
  enemy_Engine = nullptr;
  enemy_EngineView = nullptr;
  tr_follow = tr;
  // With the number at height 3 and the unit at 1 the offset is 2, so a unit moving to 4 puts the
  // number at 6.
  follow_offset_ = tr ? GetTransform()->Position() - tr->Position() : QV_Vec3::Zero();
}

void DamageAni::Follow() {
  if (SF_Unit_Enemy_EngineView* v = enemy_EngineView.Get()) GetTransform()->SetPosition(v->GetTransform()->Position());
  // A unit back in its pool (inactive) is no longer followed.
  if (QV_Transform* t = tr_follow.Get(); t && t->GetGameObject()->IsActiveInHierarchy())
    GetTransform()->SetPosition(t->Position() + follow_offset_);
}
