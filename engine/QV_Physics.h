#pragma once
// Layers, colliders, rays and overlaps, and trigger contacts.
//
// Colliders: QV_Collider itself is the touch area of a widget, a box of `size` around its object's
// origin; QV_BoxCollider (center, size) and QV_SphereCollider (center, radius) are 3D shapes;
// QV_BoxCollider2D (offset, size x and y) and QV_CircleCollider2D (offset, radius) live in the
// x-y plane. Each shape follows its transform (world position, rotation and lossy scale).
//
// Queries (QV_Physics, QV_Physics2D) look at the enabled colliders on active objects of the
// current scene, triggers included; 3D queries see only 3D colliders and 2D queries only 2D ones.
// A 3D ray that starts inside a collider does not hit it; a 2D ray does, at distance 0.
//
// Trigger contacts: after each fixed step's FixedUpdate the main loop calls StepContacts. Pairs of
// enabled colliders on active objects (3D with 3D, 2D with 2D, at least one `isTrigger`, not on the
// same object) that began overlapping get OnTriggerEnter / OnTriggerEnter2D, pairs that stopped get
// OnTriggerExit / OnTriggerExit2D, on every component (enabled or not) of both objects while that
// object is active, each told the other collider. Exits go first, then enters, each in hierarchy
// order. A pair whose collider was disabled, deactivated or destroyed is forgotten without an exit
// (it enters again if it comes back while overlapping), as the engine we stand in for does.
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_Math.h"

class QV_Scene;

// Layer names: built in "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5;
// more by SetLayerName. A mask has bit `layer` set for each layer it takes.
class QV_Layers {
 public:
  static constexpr int COUNT = 32;
  // -1 for an unknown name.
  static int NameToLayer(std::string_view name);
  // "" for an unnamed layer or one out of 0..31.
  static std::string LayerToName(int layer);
  // Names a layer (an empty name clears it); false for a layer out of 0..31.
  static bool SetLayerName(int layer, std::string name);
  // The mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  // The mask of one layer; 0 out of 0..31.
  static constexpr int Mask(int layer) { return layer >= 0 && layer < COUNT ? static_cast<int>(1u << layer) : 0; }
  // Whether an object on `layer` is in the mask (never for a layer out of 0..31).
  static constexpr bool InMask(int layer, int mask) { return (Mask(layer) & mask) != 0; }
};

// A half line from `origin`; the direction is made unit length (zero stays zero).
struct QV_Ray {
  QV_Vec3 origin;
  QV_Vec3 direction;

  QV_Ray() = default;
  QV_Ray(QV_Vec3 o, QV_Vec3 d) : origin(o), direction(d.Normalized()) {}
  QV_Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class QV_Collider;

// A hit of a 3D ray. The collider pointer is good for the current frame (check IsAlive after
// anything that may destroy it).
struct QV_RaycastHit {
  QV_Vec3 point;
  QV_Vec3 normal;
  float distance = 0;
  QV_Collider* collider = nullptr;
};

// A hit of a 2D ray; no collider means no hit.
struct QV_RaycastHit2D {
  QV_Vec2 point;
  QV_Vec2 normal;
  float distance = 0;
  QV_Collider* collider = nullptr;
  explicit operator bool() const { return collider != nullptr; }
};

// A collider's shape in world space. Boxes: unit axes and half extents along them (2D boxes use
// the first two axes, in the x-y plane). Spheres and circles: centre and radius. 2D shapes ignore z.
struct QV_ColliderShape {
  enum class Kind { Box, Sphere, Box2D, Circle2D };
  Kind kind = Kind::Box;
  QV_Vec3 center;
  QV_Vec3 axis[3] = {QV_Vec3::Right(), QV_Vec3::Up(), QV_Vec3::Forward()};
  QV_Vec3 half;
  float radius = 0;

  bool Is2D() const { return kind == Kind::Box2D || kind == Kind::Circle2D; }
};

// The touch area of a widget (a box of `size` around its object's origin), and the base of every
// collider. A widget whose object has a collider can be touched only while it is enabled.
class QV_Collider : public QV_Component {
 public:
  // The box of this collider and of QV_BoxCollider; x and y of QV_BoxCollider2D; not used by
  // spheres and circles.
  QV_Vec3 size = QV_Vec3::One();
  bool isTrigger = false;
  QV_CLONE(QV_Collider)

  // Count the live colliders (a subclass that overrides them calls these).
  void OnEnable() override;
  void OnDisable() override;

  virtual QV_ColliderShape WorldShape() const;
  virtual bool Is2D() const { return false; }
  // The first hit of `ray` on this collider alone within maxDistance; false for 2D colliders and
  // for a ray that starts inside. The collider's enabled state is not looked at.
  bool Raycast(const QV_Ray& ray, QV_RaycastHit& hit, float maxDistance) const;
  // Whether the world point is inside (2D: its x and y).
  bool OverlapPoint(QV_Vec3 p) const;
};

class QV_BoxCollider : public QV_Collider {
 public:
  QV_Vec3 center;
  QV_CLONE(QV_BoxCollider)
  QV_ColliderShape WorldShape() const override;
};

class QV_SphereCollider : public QV_Collider {
 public:
  QV_Vec3 center;
  float radius = 0.5f;
  QV_CLONE(QV_SphereCollider)
  // Radius x the largest of the lossy scale's axes.
  QV_ColliderShape WorldShape() const override;
};

class QV_BoxCollider2D : public QV_Collider {
 public:
  QV_Vec2 offset;
  QV_CLONE(QV_BoxCollider2D)
  // Turned by the transform's turn about z.
  QV_ColliderShape WorldShape() const override;
  bool Is2D() const override { return true; }
};

class QV_CircleCollider2D : public QV_Collider {
 public:
  QV_Vec2 offset;
  float radius = 0.5f;
  QV_CLONE(QV_CircleCollider2D)
  // Radius x the larger of the lossy scale's x and y.
  QV_ColliderShape WorldShape() const override;
  bool Is2D() const override { return true; }
};

class QV_Physics {
 public:
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int AllLayers = ~0;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // The nearest hit of the ray within maxDistance on colliders of the mask's layers.
  static bool Raycast(const QV_Ray& ray, QV_RaycastHit& hit, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers);
  // Every hit, nearest first (equal distances in hierarchy order).
  static std::vector<QV_RaycastHit> RaycastAll(const QV_Ray& ray, float maxDistance = Infinity,
                                               int layerMask = DefaultRaycastLayers);
  // The 3D colliders that touch the sphere, in hierarchy order.
  static std::vector<QV_Collider*> OverlapSphere(QV_Vec3 center, float radius, int layerMask = AllLayers);

  // The trigger contact pass over one scene (the main loop calls it after each fixed step).
  static void StepContacts(QV_Scene& scene);
};

class QV_Physics2D {
 public:
  static constexpr int DefaultRaycastLayers = QV_Physics::DefaultRaycastLayers;

  // The nearest hit from `origin` along `direction` within `distance`. A zero direction asks
  // which colliders contain the origin (hits at distance 0).
  static QV_RaycastHit2D Raycast(QV_Vec2 origin, QV_Vec2 direction, float distance = QV_Physics::Infinity,
                                 int layerMask = DefaultRaycastLayers);
  static std::vector<QV_RaycastHit2D> RaycastAll(QV_Vec2 origin, QV_Vec2 direction,
                                                 float distance = QV_Physics::Infinity,
                                                 int layerMask = DefaultRaycastLayers);
  // The first 2D collider (hierarchy order) that contains the point, or nullptr.
  static QV_Collider* OverlapPoint(QV_Vec2 point, int layerMask = DefaultRaycastLayers);
};
