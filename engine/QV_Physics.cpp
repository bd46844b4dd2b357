/*
 * Answers ray and overlap questions about the colliders of a scene and reports trigger contacts
 * between them. Each collider is first turned into a world-space shape by WorldShape, and the free
 * functions then work on shapes alone, choosing by kind; 2D and 3D shapes never meet. Queries
 * gather the current scene's colliders afresh on each call. StepContacts compares the pairs
 * touching now with those remembered for the scene, stores the new set and only then calls the
 * hooks. The layer names, the live collider count and the remembered pairs are shared by the whole
 * process.
 */
#include "engine/QV_Physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "engine/QV_GameObject.h"
#include "engine/QV_Scene.h"

namespace {

std::array<std::string, QV_Layers::COUNT>& LayerNames() {
  // Slots without a name here stay empty strings, which NameToLayer refuses to look up.
  static std::array<std::string, QV_Layers::COUNT> names = [] {
    std::array<std::string, QV_Layers::COUNT> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

// Enabled colliders on active objects, in every scene: lets the contact pass skip scenes without any.
int g_live_colliders = 0;

// A pair of colliders by id, the smaller first.
using Pair = std::pair<QV_ObjectId, QV_ObjectId>;
// The pairs found overlapping by the last contact pass of each scene. A scene that is gone leaves
// only ids of destroyed colliders, which match nothing and are dropped by the next pass there.
std::map<const QV_Scene*, std::set<Pair>>& Contacts() {
  static std::map<const QV_Scene*, std::set<Pair>> m;
  return m;
}

// Below this a ray direction counts as parallel to a box face, so that RaySlabs does not divide by
// it.
constexpr float kParallel = 1e-12f;
constexpr float kInf = std::numeric_limits<float>::infinity();

QV_Vec3 Flat(QV_Vec3 v) { return {v.x, v.y, 0}; }
float Half(const QV_ColliderShape& s, int i) { return i == 0 ? s.half.x : i == 1 ? s.half.y : s.half.z; }
int AxisCount(const QV_ColliderShape& s) { return s.kind == QV_ColliderShape::Kind::Box2D ? 2 : 3; }
bool IsBox(const QV_ColliderShape& s) {
  return s.kind == QV_ColliderShape::Kind::Box || s.kind == QV_ColliderShape::Kind::Box2D;
}

QV_ColliderShape BoxShape(const QV_Transform* tr, QV_Vec3 center, QV_Vec3 size) {
  QV_ColliderShape s;
  s.kind = QV_ColliderShape::Kind::Box;
  if (!tr) {
    s.center = center;
    s.half = {std::fabs(size.x) / 2, std::fabs(size.y) / 2, std::fabs(size.z) / 2};
    return s;
  }
  s.center = tr->TransformPoint(center);
  const QV_Quat r = tr->Rotation();
  s.axis[0] = r * QV_Vec3::Right();
  s.axis[1] = r * QV_Vec3::Up();
  s.axis[2] = r * QV_Vec3::Forward();
  const QV_Vec3 ls = tr->LossyScale();
  // Sizes are full lengths and scales may be negative: size 2 under scale -3 gives a half length
  // of 3. A negative half would make every inside test fail.
  s.half = {std::fabs(size.x * ls.x) / 2, std::fabs(size.y * ls.y) / 2, std::fabs(size.z * ls.z) / 2};
  return s;
}

// The 2D frame of a transform: centre of the offset, and its turn about z.
void Frame2D(const QV_Transform* tr, QV_Vec2 offset, QV_ColliderShape& s, QV_Vec3& ls) {
  s.axis[0] = QV_Vec3::Right();
  s.axis[1] = QV_Vec3::Up();
  s.axis[2] = QV_Vec3::Zero();
  ls = QV_Vec3::One();
  if (!tr) {
    s.center = QV_Vec3(offset);
    return;
  }
  s.center = tr->TransformPoint(QV_Vec3(offset));
  const QV_Vec3 right = tr->Right();
  const float len = std::sqrt(right.x * right.x + right.y * right.y);
  // When the object's right axis points almost along z, its projection is too short to give an
  // angle, and the axes stay on x and y. Otherwise a right of (0.6, 0.8, 0) gives the axes (0.6,
  // 0.8) and (-0.8, 0.6).
  if (len > 1e-6f) {
    const float c = right.x / len, sn = right.y / len;
    s.axis[0] = {c, sn, 0};
    s.axis[1] = {-sn, c, 0};
  }
  ls = tr->LossyScale();
}

// --- rays -------------------------------------------------------------------------------------

// Slab test over the box's axes; t_enter is -inf when the origin is inside on every axis.
bool RaySlabs(const QV_ColliderShape& s, QV_Vec3 origin, QV_Vec3 dir, float& t_enter, float& t_exit,
              QV_Vec3& normal) {
  // Each axis gives the stretch of t in which the ray is between its two faces; the ray hits when
  // all stretches share some t. From x = -3 towards +x, a box with half lengths of 1 at the origin
  // is entered at 2 and left at 4.
  const QV_Vec3 d = origin - s.center;
  float tmin = -kInf, tmax = kInf;
  for (int i = 0; i < AxisCount(s); ++i) {
    const float o = QV_Vec3::Dot(d, s.axis[i]);
    const float v = QV_Vec3::Dot(dir, s.axis[i]);
    const float h = Half(s, i);
    if (std::fabs(v) < kParallel) {
      // A parallel ray never crosses these faces, so it misses if it starts outside them. The
      // negated comparison also turns NaN into a miss.
      if (!(std::fabs(o) <= h)) return false;
      continue;
    }
    float t1 = (-h - o) / v, t2 = (h - o) / v;
    QV_Vec3 n = -s.axis[i];
    // Against the axis the ray meets the positive face first, so both the order and the normal
    // flip.
    if (t1 > t2) {
      std::swap(t1, t2);
      n = s.axis[i];
    }
    // The latest entry is the real one, so its axis supplies the normal.
    if (t1 > tmin) {
      tmin = t1;
      normal = n;
    }
    tmax = std::min(tmax, t2);
    if (!(tmin <= tmax)) return false;
  }
  t_enter = tmin;
  t_exit = tmax;
  return true;
}

bool RayShape3D(const QV_ColliderShape& s, const QV_Ray& ray, float& t, QV_Vec3& normal) {
  if (s.kind == QV_ColliderShape::Kind::Box) {
    float t0, t1;
    if (!RaySlabs(s, ray.origin, ray.direction, t0, t1, normal)) return false;
    if (!(t0 >= 0)) return false;  // starts inside, or the box lies behind
    t = t0;
    return true;
  }
  if (s.kind != QV_ColliderShape::Kind::Sphere) return false;
  const QV_Vec3 m = ray.origin - s.center;
  // b and c come from |m + t * direction|^2 = r^2 without the squared length of the direction, so
  // t is right only for a unit direction. With radius 1 at the origin and a ray from x = -3
  // towards +x, b = -3, c = 8, disc = 1 and t = 2.
  const float b = QV_Vec3::Dot(m, ray.direction);
  const float c = m.SqrMagnitude() - s.radius * s.radius;
  if (!(c > 0) || b > 0) return false;  // inside, or moving away
  const float disc = b * b - c;
  if (!(disc >= 0)) return false;
  t = -b - std::sqrt(disc);
  normal = (ray.GetPoint(t) - s.center).Normalized();
  return t >= 0;
}

// Borders count as inside, and a 2D shape ignores the depth of the point.
bool ContainsPoint(const QV_ColliderShape& s, QV_Vec3 p) {
  QV_Vec3 d = p - s.center;
  if (s.Is2D()) d = Flat(d);
  if (IsBox(s)) {
    for (int i = 0; i < AxisCount(s); ++i)
      if (!(std::fabs(QV_Vec3::Dot(d, s.axis[i])) <= Half(s, i))) return false;
    return true;
  }
  return d.SqrMagnitude() <= s.radius * s.radius;
}

// A 2D ray (unit direction in x-y); an origin inside hits at 0 with the normal against the ray.
bool RayShape2D(const QV_ColliderShape& s, QV_Vec3 origin, QV_Vec3 dir, float& t, QV_Vec3& normal) {
  if (ContainsPoint(s, origin)) {
    t = 0;
    normal = -dir;
    return true;
  }
  const QV_Vec3 o = {origin.x, origin.y, s.center.z};
  if (s.kind == QV_ColliderShape::Kind::Box2D) {
    float t0, t1;
    if (!RaySlabs(s, o, dir, t0, t1, normal) || !(t0 >= 0)) return false;
    t = t0;
    return true;
  }
  const QV_Vec3 m = Flat(o - s.center);
  const float b = QV_Vec3::Dot(m, dir);
  const float c = m.SqrMagnitude() - s.radius * s.radius;
  // No test of c is needed: an origin inside the circle was answered above.
  if (b > 0) return false;
  const float disc = b * b - c;
  if (!(disc >= 0)) return false;
  t = -b - std::sqrt(disc);
  normal = Flat(o + dir * t - s.center).Normalized();
  return t >= 0;
}

// --- overlaps ---------------------------------------------------------------------------------

bool SphereSphere(const QV_ColliderShape& a, const QV_ColliderShape& b, bool flat) {
  QV_Vec3 d = b.center - a.center;
  if (flat) d = Flat(d);
  const float r = a.radius + b.radius;
  // Comparing squares avoids the root; shapes that just touch count as overlapping.
  return d.SqrMagnitude() <= r * r;
}

bool BoxSphere(const QV_ColliderShape& box, const QV_ColliderShape& sph, bool flat) {
  QV_Vec3 d = sph.center - box.center;
  if (flat) d = Flat(d);
  // q becomes the point of the box nearest the sphere's centre, relative to the box's centre. With
  // half lengths of 1 and the sphere at (3, 0, 0), q is (1, 0, 0), so a radius of 2 just touches.
  QV_Vec3 q;
  for (int i = 0; i < AxisCount(box); ++i) {
    const float h = Half(box, i);
    q += box.axis[i] * std::clamp(QV_Vec3::Dot(d, box.axis[i]), -h, h);
  }
  return (d - q).SqrMagnitude() <= sph.radius * sph.radius;
}

// Separating axes of two oriented boxes: the 3 + 3 face normals and the 9 edge crossings.
bool BoxBox3D(const QV_ColliderShape& a, const QV_ColliderShape& b) {
  // R holds b's axes seen from a, so the later projections are sums over table entries. The small
  // addition in AR leans towards overlap: without it, rounding on a near-zero cross axis could
  // report a gap that is not there.
  float R[3][3], AR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = QV_Vec3::Dot(a.axis[i], b.axis[j]);
      AR[i][j] = std::fabs(R[i][j]) + 1e-6f;  // parallel edges give a near-zero cross axis
    }
  const QV_Vec3 tv = b.center - a.center;
  const float t[3] = {QV_Vec3::Dot(tv, a.axis[0]), QV_Vec3::Dot(tv, a.axis[1]), QV_Vec3::Dot(tv, a.axis[2])};
  const float ae[3] = {a.half.x, a.half.y, a.half.z};
  const float be[3] = {b.half.x, b.half.y, b.half.z};
  for (int i = 0; i < 3; ++i) {
    const float rb = be[0] * AR[i][0] + be[1] * AR[i][1] + be[2] * AR[i][2];
    if (std::fabs(t[i]) > ae[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ae[0] * AR[0][j] + ae[1] * AR[1][j] + ae[2] * AR[2][j];
    if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + be[j]) return false;
  }
  // Axis a_i x b_j: with (i1, i2) the other two axes of a and (j1, j2) those of b.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      // The cross axis is perpendicular to a_i and b_j, so those two half lengths add nothing.
      const float ra = ae[i1] * AR[i2][j] + ae[i2] * AR[i1][j];
      const float rb = be[j1] * AR[i][j2] + be[j2] * AR[i][j1];
      if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

// For rectangles in a plane the edge directions are the only candidates needed for a separating
// axis. Two aligned boxes with half lengths of 1 and centres 2 apart touch, since 2 > 2 fails.
bool BoxBox2D(const QV_ColliderShape& a, const QV_ColliderShape& b) {
  const QV_Vec3 d = Flat(b.center - a.center);
  const QV_Vec3 axes[4] = {a.axis[0], a.axis[1], b.axis[0], b.axis[1]};
  for (const QV_Vec3& l : axes) {
    const float ra = a.half.x * std::fabs(QV_Vec3::Dot(a.axis[0], l)) + a.half.y * std::fabs(QV_Vec3::Dot(a.axis[1], l));
    const float rb = b.half.x * std::fabs(QV_Vec3::Dot(b.axis[0], l)) + b.half.y * std::fabs(QV_Vec3::Dot(b.axis[1], l));
    if (std::fabs(QV_Vec3::Dot(d, l)) > ra + rb) return false;
  }
  return true;
}

bool ShapesOverlap(const QV_ColliderShape& a, const QV_ColliderShape& b) {
  if (a.Is2D() != b.Is2D()) return false;
  const bool flat = a.Is2D();
  const bool ab = IsBox(a), bb = IsBox(b);
  if (ab && bb) return flat ? BoxBox2D(a, b) : BoxBox3D(a, b);
  if (ab) return BoxSphere(a, b, flat);
  if (bb) return BoxSphere(b, a, flat);
  return SphereSphere(a, b, flat);
}

// World extents around the centre, for a cheap first test.
QV_Vec3 Extents(const QV_ColliderShape& s) {
  if (!IsBox(s)) return {s.radius, s.radius, s.radius};
  // A turned box needs more room: half lengths of 1 turned by 45 degrees about z reach 1.414 along
  // x and y.
  QV_Vec3 e;
  for (int i = 0; i < AxisCount(s); ++i) {
    const QV_Vec3 a = s.axis[i];
    const float h = Half(s, i);
    e += QV_Vec3{std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)} * h;
  }
  return e;
}

bool ExtentsOverlap(const QV_ColliderShape& a, QV_Vec3 ea, const QV_ColliderShape& b, QV_Vec3 eb) {
  const QV_Vec3 d = b.center - a.center;
  if (std::fabs(d.x) > ea.x + eb.x || std::fabs(d.y) > ea.y + eb.y) return false;
  // Looks only at a, so both shapes must be of the same dimension.
  return a.Is2D() || std::fabs(d.z) <= ea.z + eb.z;
}

// Enabled colliders on active objects of the scene, in hierarchy order.
void CollectColliders(const QV_Scene* scene, std::vector<QV_Collider*>& out) {
  // Callers depend on the order: it settles ties between equal distances and which collider
  // OverlapPoint returns.
  out.clear();
  if (!scene) return;
  for (QV_GameObject* r : scene->Roots())
    for (QV_Collider* c : r->GetComponentsInChildren<QV_Collider>())
      if (c->IsActiveAndEnabled()) out.push_back(c);
}

bool InMask(const QV_Collider* c, int mask) { return QV_Layers::InMask(c->GetGameObject()->layer, mask); }

using Hook = void (QV_Component::*)(QV_Collider*);

// The hook on every component of `self`'s object while that object is active and both colliders live.
void Deliver(const QV_Handle<QV_Collider>& self, const QV_Handle<QV_Collider>& other, Hook hook) {
  QV_Collider* s = self.Get();
  if (!s || !other.Get()) return;
  QV_GameObject* obj = s->GetGameObject();
  if (!obj || !obj->IsActiveInHierarchy()) return;
  // A hook may add, remove or destroy components, so the loop walks a copy made of handles and not
  // the object's own list.
  std::vector<QV_Handle<QV_Component>> comps;
  for (const auto& c : obj->Components()) comps.emplace_back(c.get());
  QV_Handle<QV_GameObject> oh = obj;
  for (const auto& h : comps) {
    QV_GameObject* o = oh.Get();
    QV_Collider* oc = other.Get();
    if (!o || !o->IsActiveInHierarchy() || !oc) return;
    if (QV_Component* c = h.Get()) (c->*hook)(oc);
  }
}

}  // namespace

// --- layers -----------------------------------------------------------------------------------

int QV_Layers::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so an empty name would otherwise find the first of them,
  // layer 3 at the start.
  if (name.empty()) return -1;
  const auto& names = LayerNames();
  for (int i = 0; i < COUNT; ++i)
    if (names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string QV_Layers::LayerToName(int layer) {
  return layer >= 0 && layer < COUNT ? LayerNames()[static_cast<size_t>(layer)] : std::string();
}

bool QV_Layers::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= COUNT) return false;
  LayerNames()[static_cast<size_t>(layer)] = std::move(name);
  return true;
}

int QV_Layers::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (std::string_view n : names) mask |= Mask(NameToLayer(n));
  return mask;
}

// --- colliders --------------------------------------------------------------------------------

void QV_Collider::OnEnable() { ++g_live_colliders; }
// Must pair with OnEnable: an override that calls only one of the two would leave the count wrong,
// and StepContacts relies on it to skip its work.
void QV_Collider::OnDisable() { --g_live_colliders; }

QV_ColliderShape QV_Collider::WorldShape() const { return BoxShape(GetTransform(), QV_Vec3::Zero(), size); }

QV_ColliderShape QV_BoxCollider::WorldShape() const { return BoxShape(GetTransform(), center, size); }

QV_ColliderShape QV_SphereCollider::WorldShape() const {
  QV_ColliderShape s;
  s.kind = QV_ColliderShape::Kind::Sphere;
  const QV_Transform* tr = GetTransform();
  s.center = tr ? tr->TransformPoint(center) : center;
  const QV_Vec3 ls = tr ? tr->LossyScale() : QV_Vec3::One();
  // A sphere stays a sphere under uneven scale by taking the largest: radius 0.5 under (1, 2, -3)
  // becomes 1.5.
  s.radius = std::fabs(radius) * std::max({std::fabs(ls.x), std::fabs(ls.y), std::fabs(ls.z)});
  return s;
}

QV_ColliderShape QV_BoxCollider2D::WorldShape() const {
  QV_ColliderShape s;
  s.kind = QV_ColliderShape::Kind::Box2D;
  QV_Vec3 ls;
  Frame2D(GetTransform(), offset, s, ls);
  s.half = {std::fabs(size.x * ls.x) / 2, std::fabs(size.y * ls.y) / 2, 0};
  return s;
}

QV_ColliderShape QV_CircleCollider2D::WorldShape() const {
  QV_ColliderShape s;
  s.kind = QV_ColliderShape::Kind::Circle2D;
  QV_Vec3 ls;
  Frame2D(GetTransform(), offset, s, ls);
  s.radius = std::fabs(radius) * std::max(std::fabs(ls.x), std::fabs(ls.y));
  return s;
}

bool QV_Collider::Raycast(const QV_Ray& ray, QV_RaycastHit& hit, float maxDistance) const {
  if (Is2D()) return false;
  float t;
  QV_Vec3 n;
  // hit is written only after both tests pass, so a miss leaves the caller's value untouched.
  if (!RayShape3D(WorldShape(), ray, t, n) || !(t <= maxDistance)) return false;
  hit.point = ray.GetPoint(t);
  hit.normal = n;
  hit.distance = t;
  hit.collider = const_cast<QV_Collider*>(this);
  return true;
}

bool QV_Collider::OverlapPoint(QV_Vec3 p) const { return ContainsPoint(WorldShape(), p); }

// --- queries ----------------------------------------------------------------------------------

std::vector<QV_RaycastHit> QV_Physics::RaycastAll(const QV_Ray& ray, float maxDistance, int layerMask) {
  std::vector<QV_RaycastHit> hits;
  std::vector<QV_Collider*> colls;
  CollectColliders(QV_Scene::Current(), colls);
  for (QV_Collider* c : colls) {
    if (c->Is2D() || !InMask(c, layerMask)) continue;
    QV_RaycastHit h;
    if (c->Raycast(ray, h, maxDistance)) hits.push_back(h);
  }
  // Stable, so hits at equal distance keep hierarchy order.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const QV_RaycastHit& a, const QV_RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

bool QV_Physics::Raycast(const QV_Ray& ray, QV_RaycastHit& hit, float maxDistance, int layerMask) {
  std::vector<QV_RaycastHit> hits = RaycastAll(ray, maxDistance, layerMask);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

std::vector<QV_Collider*> QV_Physics::OverlapSphere(QV_Vec3 center, float radius, int layerMask) {
  std::vector<QV_Collider*> out, colls;
  // Rejects NaN as well as negative radii; radius 0 still works as a point.
  if (!(radius >= 0)) return out;
  QV_ColliderShape probe;
  probe.kind = QV_ColliderShape::Kind::Sphere;
  probe.center = center;
  probe.radius = radius;
  CollectColliders(QV_Scene::Current(), colls);
  for (QV_Collider* c : colls)
    if (!c->Is2D() && InMask(c, layerMask) && ShapesOverlap(c->WorldShape(), probe)) out.push_back(c);
  return out;
}

std::vector<QV_RaycastHit2D> QV_Physics2D::RaycastAll(QV_Vec2 origin, QV_Vec2 direction, float distance,
                                                      int layerMask) {
  std::vector<QV_RaycastHit2D> hits;
  std::vector<QV_Collider*> colls;
  CollectColliders(QV_Scene::Current(), colls);
  const QV_Vec3 o(origin);
  const QV_Vec3 dir = QV_Vec3(direction).Normalized();
  // Normalized returns exactly zero for a direction too short to use, so this comparison can be
  // exact. Such a call becomes a point test: the distance limit is ignored, and a hit keeps its
  // default normal and distance.
  const bool point_only = dir == QV_Vec3::Zero();
  for (QV_Collider* c : colls) {
    if (!c->Is2D() || !InMask(c, layerMask)) continue;
    const QV_ColliderShape s = c->WorldShape();
    QV_RaycastHit2D h;
    if (point_only) {
      if (!ContainsPoint(s, o)) continue;
      h.point = origin;
    } else {
      float t;
      QV_Vec3 n;
      if (!RayShape2D(s, o, dir, t, n) || !(t <= distance)) continue;
      h.point = (o + dir * t).XY();
      h.normal = n.XY();
      h.distance = t;
    }
    h.collider = c;
    hits.push_back(h);
  }
  std::stable_sort(hits.begin(), hits.end(),
                   [](const QV_RaycastHit2D& a, const QV_RaycastHit2D& b) { return a.distance < b.distance; });
  return hits;
}

QV_RaycastHit2D QV_Physics2D::Raycast(QV_Vec2 origin, QV_Vec2 direction, float distance, int layerMask) {
  std::vector<QV_RaycastHit2D> hits = RaycastAll(origin, direction, distance, layerMask);
  return hits.empty() ? QV_RaycastHit2D{} : hits.front();
}

QV_Collider* QV_Physics2D::OverlapPoint(QV_Vec2 point, int layerMask) {
  std::vector<QV_Collider*> colls;
  CollectColliders(QV_Scene::Current(), colls);
  for (QV_Collider* c : colls)
    if (c->Is2D() && InMask(c, layerMask) && c->OverlapPoint(QV_Vec3(point))) return c;
  return nullptr;
}

// --- trigger contacts -------------------------------------------------------------------------

void QV_Physics::StepContacts(QV_Scene& scene) {
  auto& all = Contacts();
  auto it = all.find(&scene);
  // Remembered pairs still need a pass after the last collider has gone, or they would stay in the
  // map.
  if (g_live_colliders <= 0 && it == all.end()) return;

  std::vector<QV_Collider*> colls;
  CollectColliders(&scene, colls);
  struct Item {
    QV_Collider* c;
    QV_ColliderShape shape;
    QV_Vec3 ext;
  };
  std::vector<Item> items;
  items.reserve(colls.size());
  for (QV_Collider* c : colls) {
    QV_ColliderShape s = c->WorldShape();
    items.push_back({c, s, Extents(s)});
  }

  struct Event {
    QV_Handle<QV_Collider> a, b;
    bool enter;
    bool flat;
  };
  std::vector<Event> exits, enters;
  std::set<Pair> now;
  const std::set<Pair> empty;
  // Refers into the map, so it must not be read once the entry is erased or replaced below.
  const std::set<Pair>& before = it == all.end() ? empty : it->second;
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& a = items[i];
    for (size_t j = i + 1; j < items.size(); ++j) {
      const Item& b = items[j];
      if (a.shape.Is2D() != b.shape.Is2D() || !(a.c->isTrigger || b.c->isTrigger)) continue;
      if (a.c->GetGameObject() == b.c->GetGameObject()) continue;
      const QV_ObjectId ia = a.c->Id(), ib = b.c->Id();
      // Ordered by id, since hierarchy order may change between passes: ids 7 and 3 always give
      // {3, 7}.
      const Pair key = ia < ib ? Pair{ia, ib} : Pair{ib, ia};
      const bool touching = ExtentsOverlap(a.shape, a.ext, b.shape, b.ext) && ShapesOverlap(a.shape, b.shape);
      const bool was = before.contains(key);
      if (touching) {
        now.insert(key);
        if (!was) enters.push_back({a.c, b.c, true, a.shape.Is2D()});
      } else if (was) {
        // Only pairs whose colliders are both still enabled and active come this far. A pair that
        // lost one is simply absent from the new set and gets no exit.
        exits.push_back({a.c, b.c, false, a.shape.Is2D()});
      }
    }
  }
  // The new set is stored before any hook runs, so a hook that steps this scene again compares
  // with up-to-date contacts. An empty set is erased to let the early return above work.
  if (now.empty()) {
    if (it != all.end()) all.erase(it);
  } else {
    all[&scene] = std::move(now);
  }

  // The hooks may destroy or deactivate anything: only handles are kept from here on.
  auto run = [](const Event& e) {
    const Hook hook = e.enter ? (e.flat ? &QV_Component::OnTriggerEnter2D : &QV_Component::OnTriggerEnter)
                              : (e.flat ? &QV_Component::OnTriggerExit2D : &QV_Component::OnTriggerExit);
    // Both sides are told, a's object first; the second call does nothing if those hooks destroyed
    // either collider.
    Deliver(e.a, e.b, hook);
    Deliver(e.b, e.a, hook);
  };
  // Exits go first, so a component that leaves one trigger and enters another in the same pass
  // hears of the leaving first.
  for (const Event& e : exits) run(e);
  for (const Event& e : enters) run(e);
}
