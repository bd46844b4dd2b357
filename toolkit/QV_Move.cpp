/*
 * Moves transforms along an arc or a cubic spline, one step per update call. The arc runs an
 * optional start wait, the move and an optional end wait, then messages its receiver. The spline
 * keeps a window of the latest points and evaluates only its last segment; the component over it
 * feeds queued points in one at a time and can time each segment by its length and a speed. Init
 * has to seed that window before StartCubic takes the first queued point.
 */
#include "toolkit/QV_Move.h"

#include <algorithm>

#include "engine/QV_MainLoop.h"
#include "engine/QV_Transform.h"
#include "toolkit/QV_Engine.h"

namespace {

float FrameStep() { return static_cast<float>(QV_Time::DeltaTime()); }

}  // namespace

// ---- QVBase_Move

void QVBase_Move::OnSetBase_Inf(QV_Transform* tr, bool _noUpdate_Pos, bool _localPos) {
  tr_self = tr;
  noUpdate_Pos = _noUpdate_Pos;
  localPos = _localPos;
}

// ---- QV_ArcMove

void QV_ArcMove::Place(QV_Vec3 p) const {
  QV_Transform* t = transform.Get();
  if (!t) return;
  if (isLocal)
    t->SetLocalPosition(p);
  else
    t->SetPosition(p);
}

QV_Vec3 QV_ArcMove::Current() const {
  QV_Transform* t = transform.Get();
  if (!t) return src;
  return isLocal ? t->LocalPosition() : t->Position();
}

void QV_ArcMove::Start_Arc(float arg_time, std::optional<float> arg_height, std::optional<QV_Vec3> arg_tar,
                           std::optional<QV_Vec3> arg_src, float delay_per_start, float delay_per_end) {
  pos_goal = false;
  moving = true;
  time_cur = 0;
  float T = time;
  if (arg_time >= 0) T = time = arg_time;
  d_start = -1;
  if (delay_per_start > 0) {
    d_start = T * delay_per_start;
    time = T - d_start;
  }
  // delay_per_end is the point of the total time at which the move ends. A total of 2 s with 0.25
  // and 0.75 gives a 0.5 s wait, 1 s of movement and a 0.5 s hold; time keeps only the 1 s that
  // Update_Arc divides by.
  d_end = -1;
  if (delay_per_end > 0) {
    d_end = (1 - delay_per_end) * T;
    time -= d_end;
  }
  if (arg_height) height = *arg_height;
  if (arg_tar)
    tar = *arg_tar;
  else if (QV_Transform* t = tr_Target.Get())
    tar = t->Position();
  if (arg_src) {
    src = *arg_src;
    if (!noUpdate_Pos) Place(src);
  } else {
    src = Current();
  }
}

std::optional<QV_Vec3> QV_ArcMove::Update_Arc() {
  if (!moving) return std::nullopt;
  const float dt = FrameStep();
  if (d_start > 0) {
    d_start -= dt;
    return std::nullopt;
  }
  if (!pos_goal) {
    time_cur += dt;
    // No move time left (0, or waits that take the whole time): arrived.
    const float r = time > 0 ? time_cur / time : 1.0f;
    if (r < 1) {
      const float k = std::clamp(r, 0.0f, 1.0f);
      QV_Vec3 p = QV_Vec3::Lerp(src, tar, k);
      p.y = height_curve.Evaluate(r) * height;
      if (!noUpdate_Pos) Place(p);
      return p;
    }
    if (!noUpdate_Pos) Place(tar);
    pos_goal = true;
    // A negative d_end here means no end wait, so the arc finishes on the arrival frame.
    if (d_end < 0) Finish();
    return std::nullopt;
  }
  d_end -= dt;
  if (d_end < 0) Finish();
  return std::nullopt;
}

void QV_ArcMove::Finish() {
  // Cleared before the message, so a receiver that starts a new arc from its handler does not have
  // it stopped here.
  moving = false;
  if (QV_Component* r = recv.Get()) QV_Engine::SendMsg(r, func);
}

// ---- QV_ArcMove_Mono

void QV_ArcMove_Mono::Start() {
  if (mono_Start) Start_Arc();
}

void QV_ArcMove_Mono::Start_Arc(float arg_time, std::optional<float> arg_height, std::optional<QV_Vec3> arg_tar,
                                std::optional<QV_Vec3> arg_src, float delay_per_start, float delay_per_end) {
  if (!qv_ArcMove.transform) qv_ArcMove.transform = GetTransform();
  SetEnabled(true);
  qv_ArcMove.Start_Arc(arg_time, arg_height, arg_tar, arg_src, delay_per_start, delay_per_end);
}

void QV_ArcMove_Mono::OnSetBase_Inf(QV_Transform* tr, bool _noUpdate_Pos, bool) {
  qv_ArcMove.transform = tr;
  noUpdate_Pos = _noUpdate_Pos;
  qv_ArcMove.noUpdate_Pos = _noUpdate_Pos;
}

void QV_ArcMove_Mono::SetFunc(QV_Component* mono, std::string f) {
  qv_ArcMove.recv = mono;
  qv_ArcMove.func = std::move(f);
}

void QV_ArcMove_Mono::Stop() {
  qv_ArcMove.moving = false;
  SetEnabled(false);
}

// ---- QV_CubicSpline

void QV_CubicSpline::Add_Pos(QV_Vec3 pos) {
  list_pos.push_back(pos);
  const size_t n = static_cast<size_t>(Count());
  // Nothing is computed until the window is full; from then on each new point pushes out the
  // oldest and the coefficients are worked out afresh.
  if (list_pos.size() < n) return;
  if (list_pos.size() > n) list_pos.erase(list_pos.begin(), list_pos.end() - static_cast<std::ptrdiff_t>(n));
  Calc();
}

// Natural cubic spline: the curvature is 0 at both ends, which the zeros left at the ends of z and
// c express. The forward pass reduces the tridiagonal system for c; the backward pass solves it,
// and b and d follow from c.
void QV_CubicSpline::Calc() {
  const size_t n = static_cast<size_t>(Count());
  const float g = key_gap != 0 ? static_cast<float>(key_gap) : 1.0f;
  const std::vector<QV_Vec3>& a = list_pos;
  x_series.assign(n, 0);
  h.assign(n, g);
  l.assign(n, 0);
  u.assign(n, 0);
  alpha.assign(n, {});
  z.assign(n, {});
  c.assign(n, {});
  b.assign(n, {});
  d.assign(n, {});
  for (size_t i = 0; i < n; ++i) x_series[i] = static_cast<float>(i) * g;
  for (size_t i = 1; i + 1 < n; ++i) alpha[i] = (a[i + 1] - a[i]) * (3 / h[i]) - (a[i] - a[i - 1]) * (3 / h[i - 1]);
  l[0] = 1;
  for (size_t i = 1; i + 1 < n; ++i) {
    l[i] = 2 * (x_series[i + 1] - x_series[i - 1]) - h[i - 1] * u[i - 1];  // 4g - g u: never 0 for g != 0
    u[i] = h[i] / l[i];
    z[i] = (alpha[i] - z[i - 1] * h[i - 1]) / l[i];
  }
  l[n - 1] = 1;
  for (size_t j = n - 1; j-- > 0;) {
    c[j] = z[j] - c[j + 1] * u[j];
    b[j] = (a[j + 1] - a[j]) / h[j] - (c[j + 1] + c[j] * 2) * (h[j] / 3);
    d[j] = (c[j + 1] - c[j]) / (3 * h[j]);
  }
}

bool QV_CubicSpline::Get_LastPosLerp(float r, QV_Vec3& v) const {
  const size_t n = static_cast<size_t>(Count());
  if (list_pos.size() < n || b.size() != n || x_series.size() != n) return false;
  // The segment between the last two points, so the window must hold at least two: r = 0 gives the
  // older point and r = 1 the newest.
  const size_t j = n - 2;
  const float s = (x_series[j + 1] - x_series[j]) * r;
  v = list_pos[j] + b[j] * s + c[j] * (s * s) + d[j] * (s * s * s);
  return true;
}

// ---- QV_CubicSpline_Mono

void QV_CubicSpline_Mono::Init(QV_Vec3 pos_start, float _term_time) {
  if (!tr_self) tr_self = GetTransform();
  // Used as a speed: nextPos divides the distance by it, so 6 units at 3 take 2 s.
  term_speed = _term_time;
  cubicSp.Clear();
  cubicSp.Add_Pos(pos_start + QV_Vec3(-1, 0, 0));
  cubicSp.Add_Pos(pos_start + QV_Vec3(1, 0, 0));
  // Goes in last, so that the first segment starts at pos_start.
  cubicSp.Add_Pos(pos_start);
  pos_next.clear();
  if (!noUpdate_Pos)
    if (QV_Transform* t = tr_self.Get()) t->SetLocalPosition(pos_start);
  play = false;
}

void QV_CubicSpline_Mono::StartCubic() {
  play = true;
  nextPos();
}

void QV_CubicSpline_Mono::nextPos() {
  if (pos_next.empty()) return;
  const QV_Vec3 p = pos_next.front();
  // The timer's own duration is kept for slow or unset speeds; a zero length ends at once.
  if (term_speed > 0.01f) qV_CurveTime.time = QV_Vec3::Distance(p, cubicSp.GetLastPos()) / term_speed;
  qV_CurveTime.Start();
  // Added only after the length was taken, since p now becomes the last point itself.
  cubicSp.Add_Pos(p);
  pos_next.erase(pos_next.begin());
  seg_ended_ = false;
}

std::optional<QV_Vec3> QV_CubicSpline_Mono::Update_BasePos() {
  if (!play) return std::nullopt;
  const float a = qV_CurveTime.Update();
  QV_Vec3 v;
  if (!cubicSp.Get_LastPosLerp(a, v)) v = QV_Vec3::Zero();
  QV_Transform* t = tr_self.Get();
  if (t) {
    if (lookAt) t->LookAt(t->TransformPoint(v));
    if (!noUpdate_Pos) t->SetLocalPosition(v);
  }
  if (a >= 1) {
    if (!seg_ended_) {
      // Set before the callback and cleared by nextPos, so the end is reported once per segment.
      seg_ended_ = true;
      if (dlgFunc_onEndTime) dlgFunc_onEndTime();
    }
    // Tried on each frame after the end, so a point queued later, even by the callback above,
    // starts the next segment.
    nextPos();
  }
  return v;
}

void QV_CubicSpline_Mono::Update_Pos(int idx, QV_Vec3 p) {
  // An index outside the window is ignored. The coefficients stay as they are until the next
  // Add_Pos computes them again.
  if (idx >= 0 && static_cast<size_t>(idx) < cubicSp.list_pos.size()) cubicSp.list_pos[static_cast<size_t>(idx)] = p;
}
