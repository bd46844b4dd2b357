/*
 * Moves and turns transforms for trigger actions in two phases: OnAction takes the starting values
 * once, then OnUpdate applies the motion frame by frame. Transforms are held as handles and
 * resolved again on use, so one that disappears midway is skipped. A timed move ends itself, a
 * curve move ends only for a waiting player, and the steady move and gradual turn rely on the
 * base's timed end.
 */
#include "script/QVTrgAction_Motion.h"

#include <algorithm>

#include "engine/QV_Curve.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Transform.h"
#include "script/QVTrgPlayer_Mono.h"
#include "toolkit/QV_LookAt.h"

namespace {

float Step() { return static_cast<float>(QV_Time::DeltaTime()); }

QV_Transform* PlayerTrans(const QVTrgAction_Mono& act) {
  QVTrgPlayer_Mono* p = act.GetPlayerSelf();
  return p ? p->GetTransform() : nullptr;
}

QV_Vec3 GetPos(const QV_Transform* t, bool local) { return local ? t->LocalPosition() : t->Position(); }

void SetPos(QV_Transform* t, bool local, QV_Vec3 p) {
  if (local)
    t->SetLocalPosition(p);
  else
    t->SetPosition(p);
}

}  // namespace

// ---- QVTrgAction_Transform

void QVTrgAction_Transform::OnAction() {
  QV_GameObject* go = executeObj_Name.Get();
  if (!go) return;
  QV_Transform* t = go->GetTransform();
  // The engine builds rotations from degrees, so `rot` goes in as it is.
  const QV_Quat q = QV_Quat::Euler(rot);
  if (world) {
    t->SetPosition(pos);
    t->SetRotation(q);
  } else {
    t->SetLocalPosition(pos);
    t->SetLocalRotation(q);
  }
}

// ---- QVTrgAction_MovePos

void QVTrgAction_MovePos::OnAction() {
  time_cur = 0;
  QV_Transform* obj = tr_Obj.Get();
  QV_Transform* tar = tr_tar.Get();
  moving_ = obj && tar;
  if (!moving_) return;
  // With local set, each position is relative to its own parent: a target at local (2,0,0) sends
  // the object to (2,0,0) under the object's parent.
  start_pos = GetPos(obj, local);
  end_pos = GetPos(tar, local);
  PlayAni(ani_clip);
}

void QVTrgAction_MovePos::OnUpdate() {
  if (!moving_) return;
  time_cur += Step();
  // No time (or a negative one) is a move finished at once, not a division by zero.
  const float r = time > 0 ? std::min(time_cur / time, 1.0f) : 1.0f;
  // After 0.5 s of a 2 s move r is 0.25, so a path from x 0 to 8 stands at 2; a late frame is
  // capped at 1 and lands on end_pos.
  if (QV_Transform* obj = tr_Obj.Get()) SetPos(obj, local, start_pos + (end_pos - start_pos) * std::max(r, 0.0f));
  if (r < 1) return;
  // Cleared before EndAction because an action kept visible still gets OnUpdate, and a second end
  // would advance the player again.
  moving_ = false;
  if (end_ani_clip_stop) StopAni(ani_clip);
  EndAction(false);
}

// ---- QVTrgAction_LerpTransform

void QVTrgAction_LerpTransform::OnAction() {
  go_play = GetExecuteObj();
  QV_GameObject* end = obj_End.Get();
  tr_target = end ? end->GetTransform() : nullptr;
  if (QV_GameObject* go = go_play.Get()) {
    pos_Start = go->GetTransform()->Position();
    rot_Start = go->GetTransform()->Rotation();
  }
  qvcv.Start();
}

void QVTrgAction_LerpTransform::OnUpdate() {
  const float a = qvcv.Update();
  QV_GameObject* go = go_play.Get();
  QV_Transform* tar = tr_target.Get();
  if (go && tar) {
    QV_Transform* t = go->GetTransform();
    // Blends from the stored start, not the current pose, so a value of 0.5 is halfway to wherever
    // the target is now.
    t->SetRotation(QV_Quat::Slerp(rot_Start, tar->Rotation(), a));
    t->SetPosition(pos_Start + (tar->Position() - pos_Start) * std::clamp(a, 0.0f, 1.0f));
  }
  if (IsSyncMode() && qvcv.Check_End()) EndAction(false);
}

// ---- QVTrgAction_TransCood

void QVTrgAction_TransCood::OnAction() {
  CalTarDir();
  EndAction_Wait(wait_EndAction);
}

void QVTrgAction_TransCood::CalTarDir() {
  QV_Transform* t = PlayerTrans(*this);
  if (!t) return;
  const QV_Vec3 point = GetTargetPos();
  if (lookAt) {
    t->LookAt(point);
    return;
  }
  const QV_Vec3 d = point - GetPos(t, localCood);
  const float len = d.Magnitude();
  // A distance near zero gives no direction and the player stands still, which avoids dividing by
  // almost nothing; (3,0,4) has length 5 and gives (0.6,0,0.8).
  dir = len > 0.00001f ? d / len : QV_Vec3::Zero();
}

void QVTrgAction_TransCood::OnUpdate() {
  // Without this refresh the direction from OnAction stays, and the player runs on past the point,
  // since no arrival is tested.
  if (prcUpdate_Dir) CalTarDir();
  QV_Transform* t = PlayerTrans(*this);
  if (!t) return;
  const float step = speed * Step();
  if (lookAt)
    t->SetPosition(t->Position() + t->Forward() * step);
  else if (localCood)
    t->SetPosition(t->Position() + t->TransformDirection(dir * step));  // along its own axes
  else
    t->SetPosition(t->Position() + dir * step);
}

// ---- QVTrgAction_LookAt

void QVTrgAction_LookAt::OnAction() {
  QV_Transform* t = PlayerTrans(*this);
  QV_Transform* tar = tr_Tar.Get();
  if (!t || !tar) return;
  if (time < 0.0001f) {
    t->LookAt(tar->Position());
    return;
  }
  if (!qv_LookAt) {
    // The player's turning component, added on first use when the scene gave it none.
    qv_LookAt = t->GetGameObject()->GetComponent<QV_LookAt>();
    if (!qv_LookAt) {
      QV_LookAt* la = t->GetGameObject()->AddComponent<QV_LookAt>();
      la->qvcv.cv = QV_AnimationCurve::Linear(0, 0, 1, 1);
      la->play_Once = true;  // rests after the turn instead of holding the player's rotation
      qv_LookAt = la;
    }
  }
  // Hands over a position, not the transform, so a target that moves during the turn is not
  // followed.
  qv_LookAt->Start_LookAt(time, tar->Position(), false, false);
  if (!noSync) EndAction_Wait(time);
}
