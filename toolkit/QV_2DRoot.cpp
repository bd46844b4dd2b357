/*
 * Converts between design coordinates and local positions, scaling each axis by its half extent
 * and the orthographic size of the camera on the root that woke last. Setting an object's
 * coordinate only marks it; the next Update moves the transform, so several changes before it cost
 * one move.
 */
#include "toolkit/QV_2DRoot.h"

#include <cmath>

#include "engine/QV_GameObject.h"
#include "engine/QV_Transform.h"

QV_Handle<QV_2DRoot> QV_2DRoot::g;

namespace {

// n / d, or 0 for a (nearly) zero d: no NaN or infinity reaches a transform.
float SafeDiv(float n, float d) {
  // The negated test also sends a NaN divisor to 0.
  if (!(std::fabs(d) > 1e-12f)) return 0;
  const float r = n / d;
  return std::isfinite(r) ? r : 0;
}

// g and its camera's orthographic size, or nullptr.
QV_2DRoot* Root(float& size) {
  QV_2DRoot* r = QV_2DRoot::g.Get();
  QV_Camera* c = r ? r->cam.Get() : nullptr;
  if (!c) return nullptr;
  size = c->orthographicSize;
  return r;
}

}  // namespace

void QV_2DRoot::Awake() {
  g = this;
  cam = GetComponent<QV_Camera>();
  Calc_Screen();
}

void QV_2DRoot::Calc_Screen() {
  QV_Camera* c = cam.Get();
  // Not refreshed per frame: a changed aspect needs another call. With Half_CoodY 360 and aspect
  // 16:9 this is 640, so at size 5 a local x of 2.5 becomes 320.
  Half_CoodX_Calc = Half_CoodY * (c ? c->Aspect() : 1.0f);
}

QV_Vec2 QV_2DRoot::TransToCood(const QV_Transform* tr) {
  float size = 0;
  QV_2DRoot* r = Root(size);
  if (!r || !tr) return {};
  const QV_Vec3 p = tr->LocalPosition();
  return {SafeDiv(r->Half_CoodX_Calc * p.x, size), SafeDiv(r->Half_CoodY * p.y, size)};
}

QV_Vec3 QV_2DRoot::CoodToTrans(float cx, float cy) {
  float size = 0;
  QV_2DRoot* r = Root(size);
  if (!r) return {};
  return {SafeDiv(size * cx, r->Half_CoodX_Calc), SafeDiv(size * cy, r->Half_CoodY), 0};
}

void QV_2DCoodObj::Update() {
  if (!setcood) return;
  GetTransform()->SetLocalPosition(QV_2DRoot::CoodToTrans(Cood2D.x, Cood2D.y));
  setcood = false;
}

void QV_2DCoodObj::UpdateFromTrans() { Cood2D = QV_2DRoot::TransToCood(GetTransform()); }

void QV_2DCoodObj::SetCood2D(float x, float y) {
  Cood2D = {x, y};
  setcood = true;
}

void QV_2DCoodObj::AddCood2D(float x, float y) {
  Cood2D += QV_Vec2(x, y);
  setcood = true;
}
