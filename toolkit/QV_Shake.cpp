/*
 * Moves transforms in three ways. The shaker records a resting placement, builds a list of keys,
 * and after each frame sets the transform from the interpolated keys until the total time is over,
 * then restores the rest. The drag component compares the pointer's direction from its own
 * position between polls and turns its target by the difference. The character mover collects
 * displacements and spends them in one Move call.
 */
#include "toolkit/QV_Shake.h"

#include <cmath>

#include "engine/QV_CharacterController.h"
#include "engine/QV_Input.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Random.h"
#include "engine/QV_Transform.h"
#include "toolkit/QVMiscUtil_1.h"
#include "toolkit/QV_Cood.h"
#include "toolkit/QV_Engine.h"
#include "toolkit/QV_LateFrame.h"
#include "toolkit/QV_Widget.h"

// ---- QVShakeLocalTrans

QV_Handle<QVShakeLocalTrans> QVShakeLocalTrans::g;

void QVShakeLocalTrans::Awake() { g = this; }

void QVShakeLocalTrans::Start() {
  SetFirstTrans();
  if (startFunc) {
    MakeStart();
    StartPlay();
  }
}

void QVShakeLocalTrans::OnEnable() {
  // The routine's name is what OnDisable stops it by. m_IsPlay and the elapsed time are left alone
  // there, so a shake cut off by disabling goes on where it was when enabled again.
  StartRoutine(QV_AfterEveryFrame([this] {
                 if (m_IsPlay) UpdateShaking();
               }),
               "AfterFrame");
}

void QVShakeLocalTrans::OnDisable() { StopRoutine("AfterFrame"); }

void QVShakeLocalTrans::SetFirstTrans() {
  g = this;
  // During a shake the transform is displaced, and recording it now would make that offset the new
  // rest.
  if (m_IsPlay) return;
  const QV_Transform* tr = GetTransform();
  m_FirstPos = tr->LocalPosition();
  m_FirstRot = tr->LocalRotation();
  m_FirstScl = tr->LocalScale();
}

namespace {

float BalanceAxis(float prev, float range) {
  // The swing goes to the other side of rest each time, so the shake stays centred.
  return prev < 0 ? QV_Random::Range(0.0f, range) : -QV_Random::Range(0.0f, range);
}

}  // namespace

// A total of 1 with a term of 0.25 gives three middle keys (0.25, 0.5 and 0.75 are below 1), five
// in all. FIXED repeats the same range in each middle key, so the offset is held instead of
// swinging.
void QVShakeLocalTrans::MakeStart() {
  m_ltKeyValue.clear();
  m_ltKeyValue.push_back(QV_Vec3::Zero());
  const QV_Vec3 r = m_RangePos;
  QV_Vec3 prev = QV_Vec3::Zero();
  // A term of 0 or less (or not a number) would never reach the total time.
  if (m_TermTime > 0) {
    for (int i = 1; static_cast<float>(i) * m_TermTime < m_TotalTime; ++i) {
      QV_Vec3 k;
      switch (m_shaking_type) {
        case QVSHAKING_TYPE::FIXED:
          k = r;
          break;
        case QVSHAKING_TYPE::RANDOM_FREE:
          k = {QV_Random::Range(-r.x, r.x), QV_Random::Range(-r.y, r.y), QV_Random::Range(-r.z, r.z)};
          break;
        case QVSHAKING_TYPE::RANDOM_BALANCE:
          k = {BalanceAxis(prev.x, r.x), BalanceAxis(prev.y, r.y), BalanceAxis(prev.z, r.z)};
          break;
      }
      m_ltKeyValue.push_back(k);
      prev = k;
    }
  }
  m_ltKeyValue.push_back(QV_Vec3::Zero());
}

// Keys must be made and the resting placement recorded before this: SetFirstTrans records nothing
// while m_IsPlay is set.
void QVShakeLocalTrans::StartPlay() {
  m_IsPlay = true;
  m_CurTotalElapse = 0;
}

void QVShakeLocalTrans::Shaking_Start(float total_time, float term_time, QV_Vec3 range, bool start_play,
                                      QVSHAKING_TYPE shaking_type, bool relativeCam, TRANS_TYPE trans_type) {
  m_TotalTime = total_time;
  m_TermTime = term_time;
  m_RangePos = range;
  m_shaking_type = shaking_type;
  m_RelativeCam = relativeCam;
  m_TransType = trans_type;
  MakeStart();
  if (start_play) StartPlay();
}

void QVShakeLocalTrans::Shaking(float total_time, float term_time, QV_Vec3 range, bool start_play,
                                QVSHAKING_TYPE shaking_type, bool relativeCam, TRANS_TYPE trans_type) {
  if (QVShakeLocalTrans* s = g.Get())
    s->Shaking_Start(total_time, term_time, range, start_play, shaking_type, relativeCam, trans_type);
}

void QVShakeLocalTrans::UpdateShaking() {
  const float dt = static_cast<float>(QV_Time::DeltaTime());
  m_delay -= dt;
  if (m_delay > 0) return;
  m_delay = 0;
  m_CurTotalElapse += dt;
  // A total time of 0 or less ends at once.
  const float r = m_TotalTime > 0 ? m_CurTotalElapse / m_TotalTime : 1;
  QV_Transform* tr = GetTransform();
  if (!(r < 1)) {
    // Cleared before the message goes out, so a shake the receiver starts in answer is not
    // switched off by this ending.
    m_IsPlay = false;
    switch (m_TransType) {
      case TRANS_TYPE::SCL: tr->SetLocalScale(m_FirstScl); break;
      case TRANS_TYPE::ROT: tr->SetLocalRotation(m_FirstRot); break;
      case TRANS_TYPE::POS: tr->SetLocalPosition(m_FirstPos); break;
    }
    QV_Engine::SendMsg(recv_obj.Get(), func);
    if (m_AutoRestart) {
      MakeStart();
      StartPlay();
    }
    return;
  }
  const QV_Vec3 v = QVMiscUtil_1::Interp_Catmull_Rom(m_ltKeyValue, r);
  switch (m_TransType) {
    case TRANS_TYPE::POS: tr->SetLocalPosition(m_FirstPos + v); break;
    case TRANS_TYPE::ROT: tr->SetLocalRotation(QV_Quat::Euler(v)); break;
    case TRANS_TYPE::SCL: tr->SetLocalScale(v); break;
  }
}

// ---- QV_DragRotation_Mono

void QV_DragRotation_Mono::Init() {
  if (QV_Transform* t = tr_Rot.Get()) t->SetLocalRotation(QV_Quat::Identity());
}

bool QV_DragRotation_Mono::Update_Drag() {
  ang_Recent = 0;
  QV_Input& in = QV_Input::Get();
  QV_Transform* rot = tr_Rot.Get();
  if (!in.GetMouseButtonDown(0) && !in.GetMouseButton(0)) {
    push = false;
    pos_dir_by_FirstPos = QV_Vec3::Zero();
    if (Mode_RollBack && rot) rot->SetRotation(QV_Quat::Identity());
    return false;
  }
  QV_RaycastHit hit;
  // Leaving the collider with the button held returns false but keeps push and dir_start, so
  // coming back turns by the whole angle passed meanwhile.
  if (!QV_Widget::IsColl_MousePos(coll.Get(), hit)) return false;
  const QV_Vec3 p = QV_Widget::GetCood_ByRoot(hit.point);
  const QV_Vec3 c = QV_Widget::GetCood_ByRoot(GetTransform()->Position());
  const QV_Vec3 d = (p - c).Normalized();
  if (!push) {
    dir_start = d;
    pos_first_Push = p;
    push = true;
    pos_dir_by_FirstPos = QV_Vec3::Zero();
    return true;
  }
  pos_dir_by_FirstPos = p - pos_first_Push;
  const float angle = QV_Cood::GetAngle(dir_start, d, _XYZ::Z);
  // A turn under 0.001 is not applied, and dir_start stays too, so slow movement adds up until it
  // counts. After an applied turn dir_start moves on to d, or the same angle would be applied
  // again at the next poll.
  if (std::abs(angle) >= 0.001f && rot) {
    rot->Rotate(QV_Vec3::Forward(), angle);
    dir_start = d;
    ang_Recent = angle;
    if (Limit_Angle > 0) {
      // The z angle is read as signed around 0: with a limit of 30, 320 becomes -40, is over the
      // limit and is set to 330, while 45 is set to 30.
      const float e = rot->EulerAngles().z;
      const float signed_e = e > 180 ? e - 360 : e;
      const float lim = static_cast<float>(Limit_Angle);
      if (std::abs(signed_e) > lim) rot->SetEulerAngles({0, 0, e > 180 ? 360 - lim : lim});
    }
  }
  return true;
}

// ---- QV_ChrControl_Move

float QV_ChrControl_Move::gravity = -9.8f;

const QV_CallTable& QV_ChrControl_Move::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("Move", &QV_ChrControl_Move::Move)
                                    .Method("Clear_AddPos", &QV_ChrControl_Move::Clear_AddPos)
                                    .Add("Active_CCM", [](QV_Callable& o, const QV_CallArgs& a) {
                                      static_cast<QV_ChrControl_Move&>(o).Active_CCM(QV_ArgInt(a, 0) != 0);
                                    })
                                    .Add("Collider_Mode", [](QV_Callable& o, const QV_CallArgs& a) {
                                      static_cast<QV_ChrControl_Move&>(o).Collider_Mode(QV_ArgInt(a, 0) != 0);
                                    })
                                    .Add("Set_Gravity", [](QV_Callable& o, const QV_CallArgs& a) {
                                      static_cast<QV_ChrControl_Move&>(o).Set_Gravity(QV_ArgInt(a, 0) != 0);
                                    });
  return t;
}

void QV_ChrControl_Move::Move() {
  const float dt = static_cast<float>(QV_Time::DeltaTime());
  QV_Vec3 m = posNext_Want + add_Pos;
  // Either flag is enough for the pull. It is a constant speed, not a growing one: -9.8 over a
  // step of 0.5 adds -4.9 to y, and nothing carries over to the next call.
  if (setting_gravity || cur_gravity) m.y += gravity * dt;
  // Recorded before the controller is asked, so GetSpeed_RecentMove gives the requested speed even
  // where the way was blocked.
  recent_Mov = m;
  QV_CharacterController* c = cc.Get();
  if (noColl_Mode) {
    QV_Transform* tr = GetTransform();
    tr->SetPosition(tr->Position() + m);
  } else if (c && c->IsEnabled()) {
    c->Move(m);
  }
  // Cleared on each call, even when the controller is missing or off, so unspent displacement
  // cannot pile up and come out as one jump.
  want_pos = false;
  posNext_Want = QV_Vec3::Zero();
  add_Pos = QV_Vec3::Zero();
}

QV_Vec3 QV_ChrControl_Move::GetSpeed_RecentMove() const {
  const double dt = QV_Time::DeltaTime();
  return dt > 0 ? recent_Mov / static_cast<float>(dt) : QV_Vec3::Zero();
}

void QV_ChrControl_Move::Active_CCM(bool b) {
  SetEnabled(b);
  if (QV_CharacterController* c = cc.Get()) c->SetEnabled(b);
}

// With the controller off, Move shifts the transform directly; the component itself stays enabled,
// unlike with Active_CCM.
void QV_ChrControl_Move::Collider_Mode(bool b) {
  noColl_Mode = !b;
  if (QV_CharacterController* c = cc.Get()) c->SetEnabled(b);
}
