/*
 * Moves a character along a spline in two ways that share one cycle. OnStart_Mode ties the
 * spline's end callback to OnEndCubic, seeds the spline with the character's current position,
 * queues points and starts it. OnUpdate_Mode then turns the spline's point into a displacement for
 * the mover. When the queue runs dry, OnEndCubic either queues more points or calls NextStep,
 * which hands control back to the mode list.
 */
#include "script/QV_CubicStepObj.h"

#include <optional>
#include <string>

#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Transform.h"
#include "toolkit/QV_Cood.h"
#include "toolkit/QV_Move.h"
#include "toolkit/QV_Shake.h"

QV_Vec3 _RANDOM_POS::GetPos() const {
  // The box wins when both colliders are set; the sphere is then not looked at.
  if (QV_BoxCollider* b = col_box.Get()) return QV_Cood::Random_BoxBound(b, false, false);
  if (QV_SphereCollider* s = col_sph.Get()) return QV_Cood::Random_SphereBound(s, 0);
  QV_Log::Info("GetPos : 세팅 없음!!!");
  return QV_Vec3::Zero();
}

// ---- QV_CubicStepObj_Base

void QV_CubicStepObj_Base::OnEditor_Init() {
  QV_StepMode_Obj::OnEditor_Init();
  cubicSpline = GetComponent<QV_CubicSpline_Mono>();
  scc = nullptr;
  // The walk starts at this object's own transform, and the nearest mover upwards is taken.
  for (QV_Transform* t = GetTransform(); t; t = t->Parent()) {
    if (auto* m = t->GetGameObject()->GetComponent<QV_ChrControl_Move>()) {
      scc = m;
      break;
    }
  }
}

bool QV_CubicStepObj_Base::HasParts(const char* who) const {
  if (cubicSpline.Get() && scc.Get()) return true;
  QV_Log::Error(std::string(who) + " : no QV_CubicSpline_Mono or QV_ChrControl_Move : " + GetGameObject()->name);
  return false;
}

void QV_CubicStepObj_Base::OnUpdate_Mode() {
  QV_CubicSpline_Mono* sp = cubicSpline.Get();
  QV_ChrControl_Move* m = scc.Get();
  if (!sp || !m) return;
  // The spline gives world points; the mover takes displacements, used up by its next move.
  if (std::optional<QV_Vec3> p = sp->Update_BasePos()) m->AddPos(*p - m->GetTransform()->Position());
}

// ---- JumpCublic_StepObj

void JumpCublic_StepObj::OnStart_Mode() {
  if (lt_JumpList.empty()) {
    QV_Log::Error("lt_JumpList.Count < 1");
    return;
  }
  if (!HasParts("JumpCublic_StepObj")) return;
  QV_ChrControl_Move* m = scc.Get();
  QV_CubicSpline_Mono* sp = cubicSpline.Get();
  m->cur_gravity = false;
  cur_idx = 0;
  QV_Handle<JumpCublic_StepObj> self(this);
  // The spline keeps this callback, so it captures a handle instead of a bare this; once the step
  // object is gone, Get gives null and the call does nothing.
  sp->dlgFunc_onEndTime = [self] {
    if (JumpCublic_StepObj* s = self.Get()) s->OnEndCubic();
  };
  const QV_Vec3 start = m->GetTransform()->Position();
  sp->Init(start, -1);
  vStart = start;
  // Must be set before AddJump, which takes it as the near end of the first hop.
  vRecentTar = start;
  AddJump();
  sp->StartCubic();
}

bool JumpCublic_StepObj::AddJump() {
  if (cur_idx < 0 || static_cast<size_t>(cur_idx) >= lt_JumpList.size()) return false;
  QV_CubicSpline_Mono* sp = cubicSpline.Get();
  if (!sp) return false;
  const QV_Vec3 p = lt_JumpList[static_cast<size_t>(cur_idx)];
  // Halfway between the last target and the next, lifted by height: from (0, 0, 0) to (4, 2, 0)
  // with height 3 the middle point is (2, 4, 0).
  sp->AddPos({(p.x + vRecentTar.x) * 0.5f, height + (p.y + vRecentTar.y) * 0.5f, (p.z + vRecentTar.z) * 0.5f});
  sp->AddPos(p);
  vRecentTar = p;
  ++cur_idx;
  return true;
}

void JumpCublic_StepObj::OnEndCubic() {
  // The spline reports every segment's end; a hop is over when no point is left queued.
  const QV_CubicSpline_Mono* sp = cubicSpline.Get();
  if (sp && !sp->pos_next.empty()) return;
  // With three landing points, the start queues the first and the next two hop ends queue the
  // others; the third hop end finds cur_idx at 3, so AddJump returns false and the mode ends.
  if (!AddJump()) NextStep();
}

// ---- MoveCubic_StepObj

void MoveCubic_StepObj::OnStart_Mode() {
  if (!HasParts("MoveCubic_StepObj")) return;
  QV_CubicSpline_Mono* sp = cubicSpline.Get();
  QV_Handle<MoveCubic_StepObj> self(this);
  sp->dlgFunc_onEndTime = [self] {
    if (MoveCubic_StepObj* s = self.Get()) s->OnEndCubic();
  };
  sp->Init(scc.Get()->GetTransform()->Position(), -1);
  // Without a target the spline would hand out its lead-in point: it is not started.
  if (!random_pos.use) return;
  sp->AddPos(random_pos.GetPos());
  sp->StartCubic();
}

void MoveCubic_StepObj::OnEndCubic() {
  const QV_CubicSpline_Mono* sp_now = cubicSpline.Get();
  if (sp_now && !sp_now->pos_next.empty()) return;
  // Read again at each arrival: clearing it during the wander lets the character reach its current
  // target, and then the mode ends.
  if (random_pos.use) {
    if (QV_CubicSpline_Mono* sp = cubicSpline.Get()) sp->AddPos(random_pos.GetPos());
    return;
  }
  NextStep();
}
