/*
 * Smooths values that arrive at intervals. The small blenders move from the value shown now to the
 * latest one received as Update_Lerp adds up frame time. The network component does the same for a
 * transform: the sending side asks a callback to send at each interval, Write_State and Read_State
 * carry the pose, and Update on the receiving side blends towards it.
 */
#include "toolkit/QV_Lerp.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Transform.h"
#include "toolkit/QV_Engine.h"

void QV_Lerp::Update_Lerp() {
  Update_Time_cur += static_cast<float>(QV_Time::DeltaTime());
  // With 0.05 s elapsed of an Update_Time of 0.2, lerp_cur is 0.25. A non-positive Update_Time
  // jumps straight to the target, and without clamp the value runs on past it.
  lerp_cur = Update_Time > 0 ? Update_Time_cur / Update_Time : 1.0f;
  if (clamp && lerp_cur > 1) lerp_cur = 1;
  OnUpdate();
}

void QV_Lerp_Float::Init(float v) {
  val_start = val_next = val_cur = v;
  Update_Time_cur = 0;
}
void QV_Lerp_Float::Recv(float v) {
  // Starting from the value shown now, not from the old target, avoids a jump when a new value
  // arrives in mid-blend.
  val_start = val_cur;
  val_next = v;
  Update_Time_cur = 0;
}
void QV_Lerp_Float::OnUpdate() { val_cur = val_start + (val_next - val_start) * lerp_cur; }

void QV_Lerp_Vector3::Init(QV_Vec3 v) {
  val_start = val_next = val_cur = v;
  Update_Time_cur = 0;
}
void QV_Lerp_Vector3::Recv(QV_Vec3 v) {
  val_start = val_cur;
  val_next = v;
  Update_Time_cur = 0;
}
void QV_Lerp_Vector3::OnUpdate() { val_cur = QV_Vec3::Slerp(val_start, val_next, lerp_cur); }

// ---- QV_NetLerpTrans_Mono

namespace {
// Spherical blend without a limit on t (t past 1 goes on turning the same way).
QV_Quat SlerpUnclamped(QV_Quat a, QV_Quat b, float t) {
  float d = QV_Quat::Dot(a, b);
  if (d < 0) {
    // A quaternion and its negative are the same rotation; flipping one makes the blend take the
    // shorter way round.
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal rotations the sine below approaches zero, so a normalized linear blend avoids
  // dividing by it.
  if (d > 0.9995f) {
    const QV_Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return q.Normalized();
  }
  const float th = std::acos(std::clamp(d, -1.0f, 1.0f));
  const float s = std::sin(th);
  // For rotations 90 degrees apart th is 45 degrees: t = 0.5 weights both by about 0.541, while t
  // = 1.5 gives about -0.541 and 1.307, a turn of 135 degrees.
  const float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return QV_Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}
}  // namespace

void QV_NetLerpTrans_Mono::Start_Net(float update_time) {
  // Zero or less keeps the interval already set.
  if (update_time > 0) Update_Time = update_time;
  SetEnabled(true);
  Update_Time_cur = 0;
  first_update = false;
}

QV_Vec3 QV_NetLerpTrans_Mono::CurPos() const {
  return World_Trans ? GetTransform()->Position() : GetTransform()->LocalPosition();
}
QV_Quat QV_NetLerpTrans_Mono::CurRot() const {
  return World_Trans ? GetTransform()->Rotation() : GetTransform()->LocalRotation();
}

void QV_NetLerpTrans_Mono::Update() {
  // The first frame after Start_Net is skipped, so its delta time is not counted.
  if (!first_update) {
    first_update = true;
    return;
  }
  Update_Time_cur += static_cast<float>(QV_Time::DeltaTime());
  // A local client whose go_NetSend is gone falls through and blends like a receiver.
  if (Local_Client && go_NetSend.Get()) {
    if (Update_Time_cur >= Update_Time) {
      QV_Engine::SendMsg(go_NetSend.Get(), func_NetSendFunc, static_cast<QV_Object*>(this));
      Update_Time_cur = 0;
    }
    return;
  }
  float t = Update_Time > 0 ? Update_Time_cur / Update_Time : 1.0f;
  // Past 1 the motion continues beyond the received pose, up to this limit, which covers for a
  // late update.
  t = std::min(t, kMaxExtrapolate);
  QV_Transform* tr = GetTransform();
  if (Pos_x || Pos_y || Pos_z) {
    const QV_Vec3 p = recv_pos_cur + (recv_pos_next - recv_pos_cur) * t;
    if (World_Trans)
      tr->SetPosition(p);
    else
      tr->SetLocalPosition(p);
  }
  if (Rot_x || Rot_y || Rot_z) {
    const QV_Quat r = SlerpUnclamped(recv_rot_cur, recv_rot_next, t);
    if (World_Trans)
      tr->SetRotation(r);
    else
      tr->SetLocalRotation(r);
  }
}

int QV_NetLerpTrans_Mono::StateCount() const {
  return int(Pos_x) + int(Pos_y) + int(Pos_z) + int(Rot_x) + int(Rot_y) + int(Rot_z);
}

// Writes 4 bytes per enabled axis with no mark of which they are, so both ends need the same
// flags. Pos_x, Pos_z and Rot_y together make 12 bytes in that order.
void QV_NetLerpTrans_Mono::Write_State(QV_BinWriter& bw) const {
  const QV_Vec3 p = CurPos();
  const QV_Vec3 e = CurRot().EulerAngles();
  if (Pos_x) bw.WriteSingle(p.x);
  if (Pos_y) bw.WriteSingle(p.y);
  if (Pos_z) bw.WriteSingle(p.z);
  if (Rot_x) bw.WriteSingle(e.x);
  if (Rot_y) bw.WriteSingle(e.y);
  if (Rot_z) bw.WriteSingle(e.z);
}

bool QV_NetLerpTrans_Mono::Read_State(QV_BinReader& br) {
  const int n = StateCount();
  if (br.Remaining() < static_cast<size_t>(n) * 4) {
    QV_Log::Error("Error! : QV_NetLerpTrans_Mono : Read_State : short state : " + GetGameObject()->name);
    return false;
  }
  // All values are read and checked before any field changes, so a refused state leaves the
  // current blend running, though the reader has moved on.
  std::vector<float> v;
  for (int i = 0; i < n; ++i) {
    v.push_back(br.ReadSingle());
    if (!std::isfinite(v.back())) {
      QV_Log::Error("Error! : QV_NetLerpTrans_Mono : Read_State : value not finite : " + GetGameObject()->name);
      return false;
    }
  }
  Update_Time_cur = 0;
  // The blend restarts from the pose shown now, so the object does not jump.
  recv_pos_cur = CurPos();
  recv_rot_cur = CurRot();
  size_t i = 0;
  if (Pos_x) recv_pos_next.x = v[i++];
  if (Pos_y) recv_pos_next.y = v[i++];
  if (Pos_z) recv_pos_next.z = v[i++];
  QV_Vec3 e;
  if (Rot_x) e.x = v[i++];
  if (Rot_y) e.y = v[i++];
  if (Rot_z) e.z = v[i++];
  recv_rot_next = QV_Quat::Euler(e);
  // Sent last, so the callback sees the new target already in place.
  QV_Engine::SendMsg(go_NetRecv.Get(), func_NetRecvFunc, static_cast<QV_Object*>(this));
  return true;
}
