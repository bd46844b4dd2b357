/*
 * Moves transforms toward or along with others, a little each frame. One mover shrinks its
 * distance to a point and may finish with a timed closing phase that snaps and calls back; others
 * read a target through a handle that may be empty and blend toward it, adapt their speed to it or
 * copy its position, and one records its own trail. Work started in OnEnable runs as a routine
 * named AfterFrame, which OnDisable stops by the same name, so the two strings must stay equal.
 */
#include "toolkit/QV_Damping.h"

#include <algorithm>

#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Transform.h"
#include "toolkit/QV_Engine.h"
#include "toolkit/QV_LateFrame.h"

namespace {
float Dt() { return static_cast<float>(QV_Time::DeltaTime()); }
}  // namespace

// ---- QV_DampingFixed

void QV_DampingFixed::StartDamping(QV_Vec3 start_pos, const _QV_GO_FUNC* go_func, float lerp, float last_time) {
  cur_pos = start_pos;
  SetEnabled(true);
  // Values of 0 or less and a null callback keep the earlier settings. The closing phase is
  // started by SetTargetPos or Start_LerpTime, not here.
  if (lerp > 0) Lerp = lerp;
  if (last_time > 0) Last_Lerp_Time = last_time;
  if (go_func) qv_func = *go_func;
}

void QV_DampingFixed::SetTargetPos(QV_Vec3 v, bool start_lerpTime) {
  SetEnabled(true);
  if (QV_Transform* t = tr_self.Get()) cur_pos = t->Position();
  tar_pos = v;
  if (start_lerpTime) Start_LerpTime();
}

std::optional<QV_Vec3> QV_DampingFixed::Update_BasePos() {
  float k = Lerp;
  if (last_Lerp_Time_cur > 0) {
    last_Lerp_Time_cur -= Dt();
    if (last_Lerp_Time_cur <= 0) {
      cur_pos = tar_pos;
      if (end_disable) SetEnabled(false);
      qv_func.Func();
      return cur_pos;
    }
    const float left = Last_Lerp_Time > 0 ? std::clamp(last_Lerp_Time_cur / Last_Lerp_Time, 0.0f, 1.0f) : 0.0f;
    // k is the share of the distance kept, and it falls from 1 toward Lerp as the phase runs out:
    // with Lerp 0.1 and 0.4 of 0.5 s left, k = 0.1 + 0.9 x 0.8 = 0.82.
    k = Lerp + (1 - Lerp) * left;
  }
  cur_pos = tar_pos + (cur_pos - tar_pos) * std::clamp(k, 0.0f, 1.0f);
  return cur_pos;
}

void QV_DampingFixed::Update() {
  // With noUpdate_Pos the owner polls Update_BasePos itself.
  if (noUpdate_Pos) return;
  const std::optional<QV_Vec3> p = Update_BasePos();
  if (!p) return;
  if (QV_Transform* t = tr_self.Get()) t->SetPosition(*p);
}

// ---- QV_DampingTrans

void QV_DampingTrans::SetTrans_Active(QV_Transform* tr) {
  if (tr) {
    GetTransform()->SetPosition(tr->Position());
    GetTransform()->SetRotation(tr->Rotation());
  }
  SetEnabled(true);
}

void QV_DampingTrans::Update_Pos() {
  QV_Transform* tar = tr_target.Get();
  if (!tar) return;
  QV_Transform* self = GetTransform();
  const QV_Vec3 p = self->Position();
  // Here the factor is the share covered in a call, the reverse of Lerp in QV_DampingFixed, which
  // is the share kept: 0.2 leaves 80 percent of the distance.
  self->SetPosition(p + (tar->Position() + offset - p) * std::clamp(damping_lerp, 0.0f, 1.0f));
  self->SetRotation(QV_Quat::Slerp(self->Rotation(), tar->Rotation(), damping_lerp));
}

void QV_DampingTrans::Update() {
  if (UpdatePrc) Update_Pos();
}

void QV_DampingTrans_Call_Update::OnEnable() {
  StartRoutine(QV_AfterEveryFrame([this] {
                 if (QV_DampingTrans* d = qV_DampingTrans.Get()) d->Update_Pos();
               }),
               "AfterFrame");
}
void QV_DampingTrans_Call_Update::OnDisable() { StopRoutine("AfterFrame"); }

// ---- QV_Follow_Mono

const QV_CallTable& QV_Follow_Mono::CallTable() {
  // Start_Follow schedules by this string, so both spellings have to match.
  static const QV_CallTable t =
      QV_CallTable(&QV_Component::CallTable()).Method("AddCurPos", &QV_Follow_Mono::AddCurPos);
  return t;
}

void QV_Follow_Mono::Start_Follow() { InvokeRepeating("AddCurPos", 0, saveTerm); }

void QV_Follow_Mono::AddCurPos() {
  lt_pos.insert(lt_pos.begin(), GetTransform()->Position());
  if (static_cast<int>(lt_pos.size()) >= maxSave && !lt_pos.empty()) lt_pos.pop_back();
}

QV_Vec3 QV_Follow_Mono::GetPos(int idx) const {
  if (lt_pos.empty()) return QV_Vec3::Zero();
  if (idx < 0) idx = 0;
  if (idx >= static_cast<int>(lt_pos.size())) return lt_pos.back();
  return lt_pos[static_cast<size_t>(idx)];
}

// ---- QV_LerpFollowSpeed

void QV_LerpFollowSpeed::SetPos_Active(QV_Transform* tr) {
  if (tr) tr_Target = tr;
  QV_Transform* tar = tr_Target.Get();
  if (!tar) {
    QV_Log::Error("Error! : QV_LerpFollowSpeed : SetPos_Active : tr_Target == null");
    return;
  }
  GetTransform()->SetPosition(tar->Position());
  GetTransform()->SetRotation(tar->Rotation());
}

void QV_LerpFollowSpeed::Update_LerpSpeed() {
  QV_Transform* tar = tr_Target.Get();
  if (!tar) return;
  const float dt = Dt();
  const QV_Vec3 tp = tar->Position();
  // The first run takes the target's present position as the previous one, so the measured speed
  // starts at 0 instead of counting the distance from pos_tar_recent's initial value.
  if (!play) {
    play = true;
    pos_tar_recent = tp;
  }
  speed_target = dt > 0 ? (tp - pos_tar_recent).Magnitude() / dt : 0.0f;
  speed_cur += (speed_target - speed_cur) * std::clamp(LerpTime_Pos, 0.0f, 1.0f);
  // Eases upward but drops at once: from 4 toward 10 with LerpTime_Pos 0.1 gives 4.6, while a
  // target slowed to 2 gives 3.8, cut to 2.
  speed_cur = std::min(speed_target, speed_cur);
  pos_tar_recent = tp;
  QV_Transform* self = GetTransform();
  const QV_Vec3 goal = tp + offset;
  const QV_Vec3 own = self->Position();
  if ((goal - own).Magnitude() < 0.001f) {
    self->SetPosition(goal);
    return;
  }
  speed_cur = std::max(speed_cur, Speed_Min);
  QV_Vec3 n = own + (goal - own).Normalized() * speed_cur * dt;
  if ((n - tp).Magnitude() > max_PosDist) n = tp + (n - tp).Normalized() * max_PosDist;
  self->SetPosition(n);
  self->SetRotation(QV_Quat::Slerp(self->Rotation(), tar->Rotation(), LerpTime_Ang * dt));
}

void QV_LerpFollowSpeed::OnEnable() { StartRoutine(QV_AfterEveryFrame([this] { Update_LerpSpeed(); }), "AfterFrame"); }
void QV_LerpFollowSpeed::OnDisable() { StopRoutine("AfterFrame"); }

// ---- QV_Link_World_Pos

void QV_Link_World_Pos::Awake() { pos_world = GetTransform()->Position(); }

void QV_Link_World_Pos::OnEnable() {
  StartRoutine(QV_AfterEveryFrame([this] {
                 if (!noLateUpdate) Update_Pos();
               }),
               "AfterFrame");
}
void QV_Link_World_Pos::OnDisable() { StopRoutine("AfterFrame"); }

void QV_Link_World_Pos::Set_Pos_Obj(QV_Transform* tr) {
  tr_world_pos = tr;
  Update_Pos();
}

void QV_Link_World_Pos::Update_Pos() {
  QV_Transform* self = GetTransform();
  QV_Transform* src = tr_world_pos.Get();
  if (!src) {
    // Without a source the object is held at the position saved in Awake, so a moving parent does
    // not carry it along.
    self->SetPosition(pos_world);
    return;
  }
  if (copyTransVal) {
    QV_Engine::SetEqTrans(self, src);
    return;
  }
  const QV_Vec3 w = src->Position();
  // An axis switched off contributes 0, not the object's own coordinate: source (3, 4, 5) without
  // use_y and with offset (0, 1, 0) gives (3, 1, 5).
  self->SetPosition(QV_Vec3(use_x ? w.x : 0, use_y ? w.y : 0, use_z ? w.z : 0) + offset_pos);
  QV_Engine::SendMsg(recv_Update_After.Get(), "On_QV_Link_World_Pos_Update_After");
}
