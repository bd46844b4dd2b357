#include "singleplay/BulletObj.h"

#include <algorithm>
#include <string>

#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Transform.h"
#include "singleplay/Global_MD.h"
#include "singleplay/MD_InGameStage.h"
#include "singleplay/SkillEvents.h"
#include "singleplay/UnitBase.h"
#include "singleplay/Unit_Guard.h"
#include "toolkit/QV_Cood.h"
#include "toolkit/QV_Engine.h"
#include "ui/QV_BattleWidgets.h"

const QV_CallTable& BulletObj::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("OnStopPlay", &BulletObj::OnStopPlay)
                                    .Method("OnRoundEnd", &BulletObj::OnRoundEnd);
  return t;
}

void BulletObj::Init(QV_Transform* par, UnitBase* _owner, UnitBase* _target, int _atk, bool _dir_hori,
                     const QV_Material* mat_bullet, const QV_Texture& tex) {
  (void)mat_bullet;
  debug_show = false;
  owner = _owner;
  target = _target;
  ATK = _atk;
  QV_Transform* from = _owner ? _owner->GetTransform() : nullptr;
  vStart = from ? from->Position() : GetTransform()->Position();
  time_cur = 0;
  dir_hori = _dir_hori;

  QV_Engine::SetEqTrans(GetTransform(), from, par);
  par_start = par;

  if (QV_Widget_Texture* pic = uITexture.Get()) {
    pic->texture = tex;
    pic->SetEnabled(false);
    pic->SetEnabled(true);
  }

  QV_Vec3 d = (_target ? _target->GetTransform()->Position() : vStart) - vStart;
  if (dir_hori) d.y = 0;
  d = d.Magnitude() > 0.00001f ? d.Normalized() : QV_Vec3::Zero();
  GetTransform()->Rotate(QV_Vec3(0, 0, QV_Cood::GetAngle(QV_Vec3::Up(), d, _XYZ::Z)));
}

void BulletObj::Update() {
  if (!MD_InGameStage::IsPlay()) {
    if (debug_show) QV_Log::Info(" MD_InGameStage.IsPlay() == false : Return_BulletObj ");
    Return_BulletObj();
    return;
  }
  UnitBase* tar = target.Get();
  if (!tar || !tar->IsLive()) {
    if (debug_show) QV_Log::Info("target.IsLive() == false : Return_BulletObj ");
    Return_BulletObj();
    return;
  }
  time_cur += static_cast<float>(QV_Time::DeltaTime());
  bool arrived = false;
  if (time_cur >= time_speed) {
    time_cur = time_speed;
    arrived = true;
  }
  // A flight time of 0 (or less) arrives at once instead of dividing by it.
  const float t = time_speed > 0 ? std::clamp(time_cur / time_speed, 0.f, 1.f) : 1.f;
  const QV_Vec3 to = tar->GetTransform()->Position();
  QV_Vec3 p = vStart + (to - vStart) * t;
  if (dir_hori) p.y = vStart.y;
  GetTransform()->SetPosition(p);
  if (arrived) OnGoal(tar);
}

void BulletObj::OnGoal(UnitBase* tar) {
  if (debug_show) QV_Log::Info("BulletEnd : ATK : " + std::to_string(ATK));
  // The hit may end the battle or return units; this bullet stays until it returns itself.
  const QV_Handle<BulletObj> self = this;
  const int dealt = tar->OnDamage(ATK, this);
  if (!self) return;

  UnitBase* from = owner.Get();
  if (auto* guard = dynamic_cast<Unit_Guard*>(from))
    if (QV_GameObject* eff = Global_MD::Inst_Eff(guard->prf_eff_Bullet_hit.Get(), GetTransform()))
      if (QV_UISprAni* ani = eff->GetComponentInChildren<QV_UISprAni>()) ani->Start_Ani();

  if (from) {
    QV_TagArgs args = QV_TagBaseMng::MakeArg({{"ENEMY_SELF_OBJ", static_cast<QV_Object*>(tar)},
                                              {"BULLET_SELF", static_cast<QV_Object*>(this)},
                                              {"ATK_TOTAL", int32_t{dealt}}});
    from->SkillEvent(QV_EvtNum(_BEADS_EVENT::BEADS_BULLET_GOAL_ENEMY), &args);
  }
  if (self) Return_BulletObj();
}

void BulletObj::Return_BulletObj() {
  // A copy resting in its pool is told too when every pooled object is (a new round): it is
  // back already, and a second return would be refused with an error.
  if (!GetGameObject()->IsActiveSelf()) return;
  owner = nullptr;
  target = nullptr;
  Global_MD::Return_BulletObj(GetGameObject());
  // A bullet that came from no pool stops where it is.
  if (GetGameObject()->IsActiveSelf()) GetGameObject()->SetActive(false);
}
