/*
 * Runs small widget behaviours: tweens that blend a stored value, a toggle that turns a tween
 * round, a follower that projects a world point onto the UI, and a stick polled for a direction.
 * The tweens write only their own value field; shader values pick it up through the readers that
 * the tween constructors hook in. The follower and the stick rely on QV_Widget for coordinates and
 * pointer hits.
 */
#include "toolkit/QV_Widget_Small.h"

#include <algorithm>
#include <optional>

#include "engine/QV_Input.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Transform.h"
#include "toolkit/QV_LateFrame.h"
#include "toolkit/QV_ShaderValue.h"
#include "toolkit/QV_Widget.h"

namespace {

// The shader values read these tweens; the engine's counted value tween stays readable.
void InstallShaderReaders() {
  // One installation serves all tweens of both types; a second pass would wrap the readers again
  // and lengthen the chain.
  static bool done = false;
  if (done) return;
  done = true;
  auto prev_f = QV_ShaderValue::read_TweenFloat;
  QV_ShaderValue::read_TweenFloat = [prev_f](QV_Tween* tw) -> std::optional<float> {
    if (auto* t = dynamic_cast<QV_Widget_TweenFloat*>(tw)) return t->value;
    return prev_f ? prev_f(tw) : std::nullopt;
  };
  auto prev_v = QV_ShaderValue::read_TweenVec4;
  QV_ShaderValue::read_TweenVec4 = [prev_v](QV_Tween* tw) -> std::optional<QV_Vec4> {
    if (auto* t = dynamic_cast<QV_Widget_TweenVec4*>(tw)) return t->value;
    return prev_v ? prev_v(tw) : std::nullopt;
  };
}

float Clamp01(float f) { return std::clamp(f, 0.0f, 1.0f); }

}  // namespace

// ---- tweens

void QV_Widget_Tweener::Play_Begin() {
  if (duration <= 0) {
    OnUpdate(1, true);
    SetEnabled(false);
    return;
  }
  Play(true);
  ResetToBeginning();
}

QV_Widget_TweenFloat::QV_Widget_TweenFloat() { InstallShaderReaders(); }

void QV_Widget_TweenFloat::OnUpdate(float factor, bool isFinished) {
  (void)isFinished;
  // The clamp keeps the value between its ends when the factor overshoots: from 2 to 10, a factor
  // of 0.25 gives 4 and 1.2 gives 10.
  value = from + Clamp01(factor) * (to - from);
}

QV_Widget_TweenFloat* QV_Widget_TweenFloat::Begin(QV_GameObject* go, float duration, float _val) {
  auto* tw = QV_Widget_Tweener::Begin<QV_Widget_TweenFloat>(go, duration);
  if (!tw) return nullptr;
  // Starting from the present value lets a restart in mid-play go on without a jump.
  tw->from = tw->value;
  tw->to = _val;
  tw->Play_Begin();
  return tw;
}

QV_Widget_TweenVec4::QV_Widget_TweenVec4() { InstallShaderReaders(); }

void QV_Widget_TweenVec4::OnUpdate(float factor, bool isFinished) {
  (void)isFinished;
  const float f = Clamp01(factor);
  value = {from.x + f * (to.x - from.x), from.y + f * (to.y - from.y), from.z + f * (to.z - from.z),
           from.w + f * (to.w - from.w)};
}

QV_Widget_TweenVec4* QV_Widget_TweenVec4::Begin(QV_GameObject* go, float duration, QV_Vec4 _val) {
  auto* tw = QV_Widget_Tweener::Begin<QV_Widget_TweenVec4>(go, duration);
  if (!tw) return nullptr;
  tw->from = tw->value;
  tw->to = _val;
  tw->Play_Begin();
  return tw;
}

// ---- QV_Widget_ToggleDirection

const QV_CallTable& QV_Widget_ToggleDirection::CallTable() {
  static const QV_CallTable t =
      QV_CallTable(&QV_Component::CallTable()).Method("OnToggle", &QV_Widget_ToggleDirection::OnToggle);
  return t;
}

void QV_Widget_ToggleDirection::OnToggle() {
  QV_Tween* tw = tw_pos.Get();
  if (!tw) return;
  // A direction of 0 counts as forward. A playing tween is turned round, while a stopped one is
  // played in the direction it already holds.
  const bool running_fwd = tw->Direction() >= 0;
  const bool fwd = tw->IsPlaying() ? !running_fwd : running_fwd;
  tw->Play(fwd);
  if (QV_GameObject* go = go_ang.Get()) {
    QV_Transform* t = go->GetTransform();
    QV_Vec3 e = t->LocalEulerAngles();
    e.z = fwd ? ang_fwd : ang_rev;
    t->SetLocalEulerAngles(e);
  }
}

// ---- QV_Widget_WorldObjPos

void QV_Widget_WorldObjPos::Set_Trans(QV_Transform* tr) {
  tr_worldObj = tr;
  UpdatePos();
}

void QV_Widget_WorldObjPos::UpdatePos() {
  const QV_Transform* w = tr_worldObj.Get();
  if (!w) return;
  GetTransform()->SetLocalPosition(QV_Widget::WorldToUICood(w->Position() + offsetWorld));
}

void QV_Widget_WorldObjPos::OnEnable() {
  StartRoutine(QV_AfterEveryFrame([this] { UpdatePos(); }), "AfterFrame");
}

void QV_Widget_WorldObjPos::OnDisable() { StopRoutine("AfterFrame"); }

// ---- QV_Widget_Joystick_Mono

bool QV_Widget_Joystick_Mono::Update_Prc(QV_Vec3& dir_XZ) {
  QV_Transform* stick = tr_Stick.Get();
  if (!stick) return false;
  // The first poll only records the rest position and reports no hold, even when pressed, so the
  // stick must be at rest by then.
  if (!init) {
    init = true;
    pos_Stick_Local = stick->LocalPosition();
    return false;
  }
  QV_RaycastHit hit;
  if (QV_Input::Get().GetMouseButton(0) && QV_Widget::IsColl_MousePos(Coll_Touch.Get(), hit)) {
    stick->SetPosition(hit.point);
    // The hit is set in world space and read back as local, so the offset and Range are in the
    // parent's units. With Range 100, an offset of (300, 400, 0) has length 500: the stick is
    // pulled back to (60, 80) from rest and dir_XZ is (0.6, 0, 0.8).
    const QV_Vec3 d = stick->LocalPosition() - pos_Stick_Local;
    const QV_Vec3 n = d.Normalized();
    if (d.Magnitude() > static_cast<float>(Range)) stick->SetLocalPosition(pos_Stick_Local + n * static_cast<float>(Range));
    dir_XZ = {n.x, 0, n.y};
    return true;
  }
  // dir_XZ is left untouched here, so a caller must go by the return value.
  stick->SetLocalPosition(pos_Stick_Local);
  return false;
}
