/*
 * Converts points between world, viewport and screen space and keeps the lists of enabled cameras.
 * World and viewport meet in camera-local space, where z is the depth; the viewport runs from 0 to
 * 1 across the pixel rectangle. Cameras enter a list on enable and leave it on disable, and the
 * lookups also test each handle, so a stale entry is skipped.
 */
#include "engine/QV_Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/QV_GameObject.h"

namespace {

int g_screen_w = 1280;
int g_screen_h = 720;

// Enabled cameras and UI cameras, in the order they were enabled.
std::vector<QV_Handle<QV_Camera>>& Cameras() {
  static std::vector<QV_Handle<QV_Camera>> v;
  return v;
}
std::vector<QV_Handle<QV_UICamera>>& UICameras() {
  static std::vector<QV_Handle<QV_UICamera>> v;
  return v;
}
QV_Handle<QV_Camera>& CurrentCamera() {
  static QV_Handle<QV_Camera> h;
  return h;
}

template <class T>
void Drop(std::vector<QV_Handle<T>>& list, const T* c) {
  // Entries whose object is gone are swept out along with c.
  std::erase_if(list, [&](const QV_Handle<T>& h) { return h.Id() == c->Id() || !h.Get(); });
}

// n / d, or 0 when d is (nearly) zero or the quotient is not finite.
float Ratio(float n, float d) {
  // Written as a negated comparison so that a NaN divisor also gives 0.
  if (!(std::fabs(d) > 1e-12f)) return 0;
  const float r = n / d;
  return std::isfinite(r) ? r : 0;
}

// The limit of 179 keeps the half angle below 90 degrees, where the tangent has no finite value. A
// field of view of 90 gives 1.
float TanHalfFov(float fov) { return std::tan(std::clamp(fov, 0.0f, 179.0f) * 0.5f * QV_DEG2RAD); }

}  // namespace

int QV_Screen::width() { return g_screen_w; }
int QV_Screen::height() { return g_screen_h; }
void QV_Screen::SetResolution(int w, int h) {
  g_screen_w = std::max(w, 0);
  g_screen_h = std::max(h, 0);
}

void QV_Camera::OnEnable() { Cameras().emplace_back(this); }
void QV_Camera::OnDisable() { Drop(Cameras(), this); }

QV_Rect QV_Camera::PixelRect() const {
  if (has_pixel_rect_) return pixel_rect_;
  return {0, 0, static_cast<float>(QV_Screen::width()), static_cast<float>(QV_Screen::height())};
}

void QV_Camera::SetPixelRect(QV_Rect r) {
  pixel_rect_ = {r.x, r.y, std::max(r.width, 0.0f), std::max(r.height, 0.0f)};
  has_pixel_rect_ = true;
}

void QV_Camera::ResetPixelRect() { has_pixel_rect_ = false; }

float QV_Camera::Aspect() const {
  const QV_Rect r = PixelRect();
  // A rectangle without area counts as square, which avoids a division by zero.
  return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

QV_Vec3 QV_Camera::WorldToViewportPoint(QV_Vec3 p) const {
  const QV_Transform* tr = GetTransform();
  // Undoes the camera's position, then its rotation; scale plays no part.
  const QV_Vec3 local = tr ? tr->Rotation().Inverse() * (p - tr->Position()) : p;
  // Half the height of the view at the point's depth. In perspective with a field of view of 90
  // and depth 10 it is 10, so a local y of 5 lands at 0.5 + 5 / 20 = 0.75. At depth 0 it is 0 and
  // Ratio puts the point at the centre, 0.5.
  const float half_h = orthographic ? orthographicSize : local.z * TanHalfFov(fieldOfView);
  const float half_w = half_h * Aspect();
  return {0.5f + Ratio(local.x, 2 * half_w), 0.5f + Ratio(local.y, 2 * half_h), local.z};
}

QV_Vec3 QV_Camera::ViewportToWorldPoint(QV_Vec3 v) const {
  // v.z has to carry the wanted depth: in perspective a depth of 0 brings every viewport point
  // back to the camera's position.
  const float half_h = orthographic ? orthographicSize : v.z * TanHalfFov(fieldOfView);
  const float half_w = half_h * Aspect();
  const QV_Vec3 local = {(v.x - 0.5f) * 2 * half_w, (v.y - 0.5f) * 2 * half_h, v.z};
  const QV_Transform* tr = GetTransform();
  return tr ? tr->Position() + tr->Rotation() * local : local;
}

QV_Vec3 QV_Camera::ScreenToViewportPoint(QV_Vec3 s) const {
  const QV_Rect r = PixelRect();
  return {Ratio(s.x - r.x, r.width), Ratio(s.y - r.y, r.height), s.z};
}

QV_Vec3 QV_Camera::ViewportToScreenPoint(QV_Vec3 v) const {
  const QV_Rect r = PixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

QV_Vec3 QV_Camera::WorldToScreenPoint(QV_Vec3 p) const { return ViewportToScreenPoint(WorldToViewportPoint(p)); }

QV_Vec3 QV_Camera::ScreenToWorldPoint(QV_Vec3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

QV_Ray QV_Camera::ViewportPointToRay(QV_Vec3 v) const {
  const QV_Transform* tr = GetTransform();
  const QV_Vec3 pos = tr ? tr->Position() : QV_Vec3::Zero();
  const QV_Quat rot = tr ? tr->Rotation() : QV_Quat::Identity();
  if (orthographic) {
    const float half_h = orthographicSize, half_w = half_h * Aspect();
    const QV_Vec3 local = {(v.x - 0.5f) * 2 * half_w, (v.y - 0.5f) * 2 * half_h, nearClipPlane};
    // Orthographic rays are parallel, so the viewport point shifts the origin and leaves the
    // direction alone.
    return QV_Ray(pos + rot * local, rot * QV_Vec3::Forward());
  }
  // The point at depth 1; the near plane lies along the same line.
  const float t = TanHalfFov(fieldOfView);
  const QV_Vec3 d = {(v.x - 0.5f) * 2 * t * Aspect(), (v.y - 0.5f) * 2 * t, 1};
  // d has depth 1, so scaling it by nearClipPlane puts the origin on the near plane.
  return QV_Ray(pos + rot * (d * nearClipPlane), rot * d);
}

QV_Ray QV_Camera::ScreenPointToRay(QV_Vec3 s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

QV_Camera* QV_Camera::Main() {
  for (const auto& h : Cameras()) {
    QV_Camera* c = h.Get();
    // With several tagged cameras, the one enabled earliest wins.
    if (c && c->IsActiveAndEnabled() && c->GetGameObject()->CompareTag("MainCamera")) return c;
  }
  return nullptr;
}

QV_Camera* QV_Camera::Current() {
  QV_Camera* c = CurrentCamera().Get();
  // A chosen camera that is disabled or gone gives way to Main, and so does a null one.
  return c && c->IsActiveAndEnabled() ? c : Main();
}

void QV_Camera::SetCurrent(QV_Camera* cam) { CurrentCamera() = cam; }

std::vector<QV_Camera*> QV_Camera::AllCameras() {
  std::vector<QV_Camera*> out;
  for (const auto& h : Cameras())
    if (QV_Camera* c = h.Get(); c && c->IsActiveAndEnabled()) out.push_back(c);
  // The stable sort keeps cameras of equal depth in the order they were enabled.
  std::stable_sort(out.begin(), out.end(), [](const QV_Camera* a, const QV_Camera* b) { return a->depth < b->depth; });
  return out;
}

void QV_UICamera::OnEnable() { UICameras().emplace_back(this); }
void QV_UICamera::OnDisable() { Drop(UICameras(), this); }

QV_Camera* QV_UICamera::Camera() const { return GetComponent<QV_Camera>(); }

QV_UICamera* QV_UICamera::MainUICamera() {
  QV_UICamera* best = nullptr;
  float best_depth = 0;
  for (const auto& h : UICameras()) {
    QV_UICamera* u = h.Get();
    if (!u || !u->IsActiveAndEnabled()) continue;
    const QV_Camera* cam = u->Camera();
    const float d = cam ? cam->depth : 0;
    // The test on best lets the first camera in even at a negative depth. The strict comparison
    // leaves a tie with the one enabled earlier, and a UI camera without a camera component counts
    // as depth 0.
    if (!best || d > best_depth) {
      best = u;
      best_depth = d;
    }
  }
  return best;
}

QV_Camera* QV_UICamera::MainCamera() {
  QV_UICamera* u = MainUICamera();
  return u ? u->Camera() : nullptr;
}
