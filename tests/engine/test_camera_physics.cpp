// Cameras (point conversions, rays, main and current camera), layers, colliders and rays,
// overlaps, and the trigger contacts of the fixed steps.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/QV_Camera.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Physics.h"

namespace {

void ExpectNear(QV_Vec3 a, QV_Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

void ExpectFinite(QV_Vec3 v) {
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << v.x << " " << v.y << " " << v.z;
}

// Every test starts from the default screen and leaves it so.
class Space : public ::testing::Test {
 protected:
  void SetUp() override { QV_Screen::SetResolution(1280, 720); }
  void TearDown() override {
    QV_Screen::SetResolution(1280, 720);
    QV_Camera::SetCurrent(nullptr);
  }

  QV_Camera* MakeCamera(const char* name, QV_Vec3 pos, QV_Vec3 euler, bool ortho) {
    QV_GameObject* o = loop.Scene().CreateObject(name);
    o->GetTransform()->SetPosition(pos);
    o->GetTransform()->SetEulerAngles(euler);
    auto* c = o->AddComponent<QV_Camera>();
    c->orthographic = ortho;
    return c;
  }

  template <class T>
  T* MakeCollider(const char* name, QV_Vec3 pos) {
    QV_GameObject* o = loop.Scene().CreateObject(name);
    o->GetTransform()->SetPosition(pos);
    return o->AddComponent<T>();
  }

  QV_MainLoop loop;
};

// Writes each contact it is told of: "<own object> enter|exit[2D] <other object>".
class ContactLog : public QV_Component {
 public:
  QV_CLONE(ContactLog)
  std::vector<std::string>* log = nullptr;
  // An enter destroys the other object of this name at once; an enter deactivates this object.
  std::string destroy_on_enter;
  bool deactivate_self = false;

  void OnTriggerEnter(QV_Collider* other) override { Note("enter", other); }
  void OnTriggerExit(QV_Collider* other) override { Note("exit", other); }
  void OnTriggerEnter2D(QV_Collider* other) override { Note("enter2D", other); }
  void OnTriggerExit2D(QV_Collider* other) override { Note("exit2D", other); }

 private:
  void Note(const char* what, QV_Collider* other) {
    log->push_back(GetGameObject()->name + " " + what + " " + other->GetGameObject()->name);
    if (std::string(what).starts_with("enter")) {
      if (other->GetGameObject()->name == destroy_on_enter) GetScene()->DestroyImmediate(other->GetGameObject());
      if (deactivate_self) GetGameObject()->SetActive(false);
    }
  }
};

}  // namespace

TEST_F(Space, CameraPointsRoundTripThroughScreenAndViewport) {
  struct Case {
    const char* what;
    bool ortho;
    QV_Vec3 pos, euler;
  };
  const Case cases[] = {
      {"ortho", true, {0, 0, -10}, {0, 0, 0}},
      {"ortho turned", true, {3, -2, 5}, {20, 130, 10}},
      {"perspective", false, {0, 0, -10}, {0, 0, 0}},
      {"perspective turned", false, {-4, 7, 1}, {-30, 45, 5}},
  };
  const QV_Vec3 viewport_points[] = {{0.5f, 0.5f, 10}, {0, 0, 3}, {1, 1, 50}, {0.25f, 0.8f, 0.5f}, {1.7f, -0.3f, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QV_Camera* cam = MakeCamera(c.what, c.pos, c.euler, c.ortho);
    for (QV_Vec3 v : viewport_points) {
      const QV_Vec3 w = cam->ViewportToWorldPoint(v);
      ExpectNear(cam->WorldToViewportPoint(w), v);
      const QV_Vec3 s = cam->WorldToScreenPoint(w);
      ExpectNear(s, {v.x * 1280, v.y * 720, v.z}, 1e-2f);
      ExpectNear(cam->ScreenToWorldPoint(s), w, 1e-2f);
      // The ray through the screen point passes through the world point.
      const QV_Ray ray = cam->ScreenPointToRay(s);
      const float along = QV_Vec3::Dot(w - ray.origin, ray.direction);
      ExpectNear(ray.GetPoint(along), w, 1e-2f);
    }
  }
}

TEST_F(Space, CameraProjectionMatchesItsSizeAndFieldOfView) {
  QV_Camera* ortho = MakeCamera("ortho", {0, 0, -10}, {}, true);
  ortho->orthographicSize = 5;
  const float aspect = 1280.0f / 720.0f;
  ExpectNear(ortho->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10});
  ExpectNear(ortho->WorldToViewportPoint({5 * aspect, 5, 2}), {1, 1, 12});
  ExpectNear(ortho->ViewportPointToRay({0, 1, 0}).direction, QV_Vec3::Forward());

  QV_Camera* persp = MakeCamera("persp", {0, 0, 0}, {}, false);
  persp->fieldOfView = 90;  // half height = depth
  ExpectNear(persp->WorldToViewportPoint({0, 4, 4}), {0.5f, 1, 4});
  ExpectNear(persp->WorldToViewportPoint({-8 * aspect, -8, 8}), {0, 0, 8});

  // A pixel rectangle of its own: the aspect and the screen points follow it.
  persp->SetPixelRect({100, 50, 400, 400});
  EXPECT_FLOAT_EQ(persp->Aspect(), 1);
  ExpectNear(persp->WorldToScreenPoint({0, 0, 5}), {300, 250, 5});
  persp->ResetPixelRect();
  EXPECT_FLOAT_EQ(persp->Aspect(), aspect);
}

TEST_F(Space, DegenerateCamerasGiveFiniteValues) {
  QV_Camera* ortho = MakeCamera("ortho", {0, 0, -10}, {}, true);
  QV_Camera* persp = MakeCamera("persp", {0, 0, -10}, {}, false);
  const QV_Vec3 p = {3, 4, 5};

  ortho->orthographicSize = 0;
  ExpectNear(ortho->WorldToViewportPoint(p), {0.5f, 0.5f, 15});
  ExpectFinite(ortho->ScreenToWorldPoint({10, 10, 1}));

  persp->fieldOfView = 0;
  ExpectFinite(persp->WorldToViewportPoint(p));
  persp->fieldOfView = 180;
  ExpectFinite(persp->WorldToViewportPoint(p));
  ExpectFinite(persp->ViewportToWorldPoint({1, 1, 5}));
  persp->fieldOfView = 60;
  // A point in the camera's own plane has no projection: the centre.
  ExpectNear(persp->WorldToViewportPoint({3, 4, -10}), {0.5f, 0.5f, 0});

  QV_Screen::SetResolution(0, 0);
  EXPECT_FLOAT_EQ(persp->Aspect(), 1);
  for (QV_Camera* c : {ortho, persp}) {
    ExpectFinite(c->ScreenToViewportPoint({10, 10, 1}));
    ExpectFinite(c->ScreenToWorldPoint({10, 10, 1}));
    ExpectFinite(c->WorldToScreenPoint(p));
    const QV_Ray r = c->ScreenPointToRay({10, 10, 0});
    ExpectFinite(r.origin);
    ExpectFinite(r.direction);
  }
}

TEST_F(Space, MainCurrentAndAllCameras) {
  EXPECT_EQ(QV_Camera::Main(), nullptr);
  EXPECT_EQ(QV_Camera::Current(), nullptr);
  QV_Camera* ui = MakeCamera("ui", {}, {}, true);
  ui->depth = 5;
  QV_Camera* world = MakeCamera("world", {}, {}, false);
  world->depth = -1;
  EXPECT_EQ(QV_Camera::Main(), nullptr);  // nothing tagged yet
  world->GetGameObject()->tag = "MainCamera";
  EXPECT_EQ(QV_Camera::Main(), world);
  EXPECT_EQ(QV_Camera::Current(), world);
  EXPECT_EQ(QV_Camera::AllCameras(), (std::vector<QV_Camera*>{world, ui}));

  QV_Camera::SetCurrent(ui);
  EXPECT_EQ(QV_Camera::Current(), ui);
  ui->SetEnabled(false);  // a camera that stopped is not the current one
  EXPECT_EQ(QV_Camera::Current(), world);
  EXPECT_EQ(QV_Camera::AllCameras(), (std::vector<QV_Camera*>{world}));

  world->GetGameObject()->SetActive(false);
  EXPECT_EQ(QV_Camera::Main(), nullptr);
  loop.Scene().DestroyImmediate(ui->GetGameObject());
  EXPECT_TRUE(QV_Camera::AllCameras().empty());
}

TEST(Layers, NamesMasksAndClones) {
  EXPECT_EQ(QV_Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(QV_Layers::NameToLayer("TransparentFX"), 1);
  EXPECT_EQ(QV_Layers::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(QV_Layers::NameToLayer("Water"), 4);
  EXPECT_EQ(QV_Layers::NameToLayer("UI"), 5);
  EXPECT_EQ(QV_Layers::NameToLayer("Nothing"), -1);
  EXPECT_EQ(QV_Layers::NameToLayer(""), -1);
  EXPECT_EQ(QV_Layers::LayerToName(3), "");
  EXPECT_EQ(QV_Layers::LayerToName(32), "");

  ASSERT_TRUE(QV_Layers::SetLayerName(31, "Enemy"));
  EXPECT_FALSE(QV_Layers::SetLayerName(32, "Out"));
  EXPECT_EQ(QV_Layers::NameToLayer("Enemy"), 31);
  EXPECT_EQ(QV_Layers::GetMask({"UI", "Enemy", "Nothing"}), (1 << 5) | static_cast<int>(1u << 31));
  EXPECT_TRUE(QV_Layers::InMask(31, QV_Layers::GetMask({"Enemy"})));
  EXPECT_FALSE(QV_Layers::InMask(40, QV_Physics::AllLayers));
  QV_Layers::SetLayerName(31, "");
  EXPECT_EQ(QV_Layers::NameToLayer("Enemy"), -1);

  QV_MainLoop loop;
  QV_GameObject* o = loop.Scene().CreateObject("o");
  o->layer = 5;
  QV_GameObject* child = loop.Scene().CreateObject("c", o);
  child->layer = 4;
  QV_GameObject* copy = loop.Scene().Instantiate(o);
  EXPECT_EQ(copy->layer, 5);
  EXPECT_EQ(copy->GetTransform()->GetChild(0)->GetGameObject()->layer, 4);
}

TEST_F(Space, RaysHitEachColliderKind) {
  // Rays along +z from z = -20 at (x, y).
  auto* plain = MakeCollider<QV_Collider>("plain", {0, 0, 0});
  plain->size = {2, 2, 2};
  auto* box = MakeCollider<QV_BoxCollider>("box", {10, 0, 0});
  box->center = {0, 0, 1};
  box->size = {2, 2, 2};
  box->GetTransform()->SetLocalScale({1, 1, 2});  // centre at z 2, spanning z 0..4
  auto* turned = MakeCollider<QV_BoxCollider>("turned", {20, 0, 0});
  turned->GetTransform()->SetEulerAngles({0, 45, 0});  // a diamond seen from above
  turned->size = {2, 2, 2};
  auto* sphere = MakeCollider<QV_SphereCollider>("sphere", {30, 0, 0});
  sphere->radius = 1;
  sphere->GetTransform()->SetLocalScale({1, 3, 1});  // the largest axis scales the radius

  struct Case {
    const char* what;
    QV_Collider* coll;
    float x, y;
    bool hit;
    float distance;
    QV_Vec3 normal;
  };
  const float s2 = std::sqrt(2.0f);
  const Case cases[] = {
      {"plain box", plain, 0.5f, -0.5f, true, 19, {0, 0, -1}},
      {"plain box edge", plain, 1, 1, true, 19, {0, 0, -1}},
      {"plain box miss", plain, 1.1f, 0, false, 0, {}},
      {"box with centre and scale", box, 10, 0, true, 20, {0, 0, -1}},
      {"turned box face", turned, 20.5f, 0, true, 20.5f - s2, {1 / s2, 0, -1 / s2}},
      {"turned box miss", turned, 21.5f, 0, false, 0, {}},
      {"sphere", sphere, 30, 0, true, 17, {0, 0, -1}},
      {"sphere off centre", sphere, 32.5f, 0, true, 20 - std::sqrt(9 - 6.25f), {2.5f / 3, 0, -std::sqrt(9 - 6.25f) / 3}},
      {"sphere miss", sphere, 33.1f, 0, false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QV_RaycastHit hit;
    const QV_Ray ray({c.x, c.y, -20}, {0, 0, 5});
    ASSERT_EQ(c.coll->Raycast(ray, hit, 1000), c.hit);
    if (!c.hit) continue;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    ExpectNear(hit.normal, c.normal);
    ExpectNear(hit.point, ray.GetPoint(c.distance));
    EXPECT_EQ(hit.collider, c.coll);
    // Too short a ray, or one that starts inside, does not hit.
    EXPECT_FALSE(c.coll->Raycast(ray, hit, c.distance - 0.01f));
    EXPECT_FALSE(c.coll->Raycast(QV_Ray(ray.GetPoint(c.distance + 0.05f), {0, 0, 1}), hit, 1000));
  }
  // Backwards and zero directions miss.
  QV_RaycastHit hit;
  EXPECT_FALSE(plain->Raycast(QV_Ray({0, 0, -20}, {0, 0, -1}), hit, 1000));
  EXPECT_FALSE(plain->Raycast(QV_Ray({0, 0, -20}, {0, 0, 0}), hit, 1000));
  // A 2D collider is not in the 3D world.
  auto* flat = MakeCollider<QV_BoxCollider2D>("flat", {40, 0, 0});
  EXPECT_FALSE(flat->Raycast(QV_Ray({40, 0, -20}, {0, 0, 1}), hit, 1000));
}

TEST_F(Space, WorldRaysSortByDistanceAndFollowLayerMasks) {
  auto* near_box = MakeCollider<QV_BoxCollider>("near", {0, 0, 0});
  auto* far_sphere = MakeCollider<QV_SphereCollider>("far", {0, 0, 10});
  auto* water = MakeCollider<QV_BoxCollider>("water", {0, 0, 5});
  water->GetGameObject()->layer = QV_Layers::NameToLayer("Water");
  auto* ignored = MakeCollider<QV_BoxCollider>("ignored", {0, 0, 3});
  ignored->GetGameObject()->layer = QV_Layers::NameToLayer("Ignore Raycast");
  auto* trigger = MakeCollider<QV_BoxCollider>("trigger", {0, 0, 7});
  trigger->isTrigger = true;
  auto* off = MakeCollider<QV_BoxCollider>("off", {0, 0, 1.5f});
  off->SetEnabled(false);
  auto* hidden = MakeCollider<QV_BoxCollider>("hidden", {0, 0, 2});
  hidden->GetGameObject()->SetActive(false);
  MakeCollider<QV_CircleCollider2D>("flat", {0, 0, 4});

  auto names = [](const std::vector<QV_RaycastHit>& hits) {
    std::string s;
    for (const auto& h : hits) s += h.collider->GetGameObject()->name + " ";
    return s;
  };
  const QV_Ray ray({0, 0, -10}, {0, 0, 1});
  // Default layers: everything but "Ignore Raycast"; triggers are hit; disabled, inactive and 2D not.
  EXPECT_EQ(names(QV_Physics::RaycastAll(ray)), "near water trigger far ");
  EXPECT_EQ(names(QV_Physics::RaycastAll(ray, 1000, QV_Physics::AllLayers)), "near ignored water trigger far ");
  EXPECT_EQ(names(QV_Physics::RaycastAll(ray, 1000, QV_Layers::GetMask({"Water"}))), "water ");
  EXPECT_EQ(names(QV_Physics::RaycastAll(ray, 15.5f)), "near water ");

  QV_RaycastHit hit;
  ASSERT_TRUE(QV_Physics::Raycast(ray, hit, 1000, QV_Physics::DefaultRaycastLayers & ~QV_Layers::Mask(0)));
  EXPECT_EQ(hit.collider, water);
  EXPECT_NEAR(hit.distance, 14.5f, 1e-4f);
  EXPECT_FALSE(QV_Physics::Raycast(ray, hit, 1000, 0));
  (void)near_box;
  (void)far_sphere;

  // Overlap of a sphere: 3D shapes that touch it, in hierarchy order.
  std::vector<QV_Collider*> touched = QV_Physics::OverlapSphere({0, 0.9f, 4}, 1.05f);
  ASSERT_EQ(touched.size(), 2u);
  EXPECT_EQ(touched[0], water);
  EXPECT_EQ(touched[1], ignored);  // OverlapSphere takes every layer by default
}

TEST_F(Space, TwoDimensionalCastsAndPoints) {
  auto* box = MakeCollider<QV_BoxCollider2D>("box", {0, 0, 5});
  box->size = {4, 2, 0};
  box->GetTransform()->SetEulerAngles({0, 0, 90});  // now 2 wide, 4 high
  auto* circle = MakeCollider<QV_CircleCollider2D>("circle", {10, 0, -3});
  circle->offset = {0, 1};
  circle->radius = 1;
  circle->GetTransform()->SetLocalScale({2, 1, 1});  // radius 2, centre (10, 1)
  MakeCollider<QV_BoxCollider>("solid", {0, 0, 0});   // 3D: never in 2D queries

  // A zero direction: what contains the point, whatever its z.
  EXPECT_EQ(QV_Physics2D::Raycast({0.9f, 1.9f}, {0, 0}).collider, box);
  EXPECT_FALSE(QV_Physics2D::Raycast({1.1f, 0}, {0, 0}));
  EXPECT_EQ(QV_Physics2D::Raycast({10, 2.9f}, {0, 0}).collider, circle);
  EXPECT_EQ(QV_Physics2D::OverlapPoint({11.9f, 1}), circle);
  EXPECT_EQ(QV_Physics2D::OverlapPoint({5, 0}), nullptr);
  EXPECT_EQ(QV_Physics2D::OverlapPoint({0, 0}, QV_Layers::GetMask({"UI"})), nullptr);

  // Along +x from the left: the box first, then the circle.
  std::vector<QV_RaycastHit2D> hits = QV_Physics2D::RaycastAll({-5, 1}, {3, 0});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider, box);
  EXPECT_NEAR(hits[0].distance, 4, 1e-4f);
  EXPECT_NEAR(hits[0].normal.x, -1, 1e-4f);
  EXPECT_EQ(hits[1].collider, circle);
  EXPECT_NEAR(hits[1].distance, 13, 1e-4f);
  EXPECT_NEAR(hits[1].point.x, 8, 1e-4f);
  EXPECT_EQ(QV_Physics2D::RaycastAll({-5, 1}, {1, 0}, 10).size(), 1u);
  // A 2D ray that starts inside hits at 0.
  QV_RaycastHit2D in = QV_Physics2D::Raycast({0, 0}, {0, 1});
  EXPECT_EQ(in.collider, box);
  EXPECT_EQ(in.distance, 0);
}

TEST_F(Space, OverlapOfTurnedBoxesUsesTheirTrueShape) {
  // Two boxes of size 2, one turned 45 degrees about z: their bounding boxes overlap at both
  // places, the shapes only at the nearer one.
  struct Case {
    QV_Vec3 at;
    bool touching;
  };
  for (const Case& c : {Case{{2.3f, 2.3f, 0}, false}, Case{{1.6f, 1.6f, 0}, true}}) {
    QV_MainLoop l;
    QV_GameObject* a = l.Scene().CreateObject("a");
    a->AddComponent<QV_BoxCollider>()->size = {2, 2, 2};
    QV_GameObject* b = l.Scene().CreateObject("b");
    b->GetTransform()->SetPosition(c.at);
    b->GetTransform()->SetEulerAngles({0, 0, 45});
    b->AddComponent<QV_BoxCollider>()->size = {2, 2, 2};
    std::vector<QV_Collider*> near_b = QV_Physics::OverlapSphere(c.at, 0.01f);
    EXPECT_EQ(near_b.size(), 1u);
    // The trigger pass sees the same.
    std::vector<std::string> log;
    b->GetComponent<QV_BoxCollider>()->isTrigger = true;
    a->AddComponent<ContactLog>()->log = &log;
    l.Step(0.02);
    EXPECT_EQ(log.size(), c.touching ? 1u : 0u) << c.at.x;
  }
}

// Two boxes overlap exactly when a corner of one lies in the other or an edge of one passes
// through the other: an answer found without separating axes.
bool BoxesMeetByCornersAndEdges(const QV_Collider* a, const QV_Collider* b) {
  auto corners = [](const QV_Collider* c) {
    const QV_ColliderShape s = c->WorldShape();
    std::vector<QV_Vec3> v;
    for (int i = 0; i < 8; ++i)
      v.push_back(s.center + s.axis[0] * (i & 1 ? s.half.x : -s.half.x) + s.axis[1] * (i & 2 ? s.half.y : -s.half.y) +
                  s.axis[2] * (i & 4 ? s.half.z : -s.half.z));
    return v;
  };
  auto meets = [&](const QV_Collider* x, const QV_Collider* y) {
    const std::vector<QV_Vec3> v = corners(x);
    for (const QV_Vec3& p : v)
      if (y->OverlapPoint(p)) return true;
    for (int i = 0; i < 8; ++i)
      for (int k = 0; k < 3; ++k) {
        if (i & (1 << k)) continue;
        const QV_Vec3 from = v[i], to = v[i | (1 << k)];
        QV_RaycastHit hit;
        if (y->Raycast(QV_Ray(from, to - from), hit, QV_Vec3::Distance(from, to))) return true;
      }
    return false;
  };
  return meets(a, b) || meets(b, a);
}

TEST_F(Space, TriggerPassAgreesWithCornersAndEdgesForTurnedBoxes) {
  std::vector<std::string> log;
  auto* a = MakeCollider<QV_BoxCollider>("a", {});
  a->isTrigger = true;
  a->GetGameObject()->AddComponent<ContactLog>()->log = &log;
  auto* b = MakeCollider<QV_BoxCollider>("b", {});
  std::mt19937 rng(12345);
  std::uniform_real_distribution<float> pos(-1.6f, 1.6f), size(0.3f, 2.0f), ang(0, 360);
  bool touching = false;
  int seen_touching = 0;
  for (int n = 0; n < 400; ++n) {
    for (QV_BoxCollider* c : {a, b}) {
      c->GetTransform()->SetPosition({pos(rng), pos(rng), pos(rng)});
      c->GetTransform()->SetEulerAngles({ang(rng), ang(rng), ang(rng)});
      c->size = {size(rng), size(rng), size(rng)};
    }
    log.clear();
    loop.Step(0.02);
    if (!log.empty()) touching = log.back() == "a enter b";
    ASSERT_EQ(touching, BoxesMeetByCornersAndEdges(a, b)) << "case " << n;
    seen_touching += touching;
  }
  // Both answers occur often enough to mean something.
  EXPECT_GT(seen_touching, 80);
  EXPECT_LT(seen_touching, 320);
}

TEST_F(Space, TriggerContactsEnterAndExitOnceEach) {
  std::vector<std::string> log;
  auto* zone = MakeCollider<QV_SphereCollider>("zone", {0, 0, 0});
  zone->radius = 1;
  zone->isTrigger = true;
  zone->GetGameObject()->AddComponent<ContactLog>()->log = &log;
  auto* mover = MakeCollider<QV_BoxCollider>("mover", {5, 0, 0});
  auto* mover_log = mover->GetGameObject()->AddComponent<ContactLog>();
  mover_log->log = &log;
  mover_log->SetEnabled(false);  // disabled components are told too
  auto* solid = MakeCollider<QV_BoxCollider>("solid", {0, 0, 0});  // two non-triggers: no contact
  solid->GetGameObject()->AddComponent<ContactLog>()->log = &log;
  solid->GetGameObject()->tag = "x";
  solid->GetTransform()->SetPosition({0, 30, 0});
  auto* far_solid = MakeCollider<QV_BoxCollider>("far", {0, 30.5f, 0});
  (void)far_solid;

  loop.Step(0.02);
  EXPECT_TRUE(log.empty());
  mover->GetTransform()->SetPosition({1.2f, 0, 0});  // the box reaches to x 0.7
  loop.StepFrames(3, 0.02);
  EXPECT_EQ(log, (std::vector<std::string>{"zone enter mover", "mover enter zone"}));
  log.clear();
  mover->GetTransform()->SetPosition({5, 0, 0});
  loop.StepFrames(3, 0.02);
  EXPECT_EQ(log, (std::vector<std::string>{"zone exit mover", "mover exit zone"}));
  log.clear();

  // A collider that is switched off is forgotten without an exit, and enters again when back.
  mover->GetTransform()->SetPosition({0, 0, 0});
  loop.Step(0.02);
  ASSERT_EQ(log.size(), 2u);
  log.clear();
  mover->SetEnabled(false);
  loop.Step(0.02);
  EXPECT_TRUE(log.empty());
  mover->SetEnabled(true);
  loop.Step(0.02);
  EXPECT_EQ(log, (std::vector<std::string>{"zone enter mover", "mover enter zone"}));
  log.clear();

  // No contact pass in a frame without a fixed step.
  mover->GetTransform()->SetPosition({5, 0, 0});
  loop.Step(0.001);
  EXPECT_TRUE(log.empty());
  loop.Step(0.04);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(Space, TriggerContacts2DAndHooksThatDestroyOrDeactivate) {
  std::vector<std::string> log;
  auto* pad = MakeCollider<QV_BoxCollider2D>("pad", {0, 0, 0});
  pad->isTrigger = true;
  pad->GetGameObject()->AddComponent<ContactLog>()->log = &log;
  auto* coin = MakeCollider<QV_CircleCollider2D>("coin", {0.9f, 0, 50});  // z is not looked at
  coin->GetGameObject()->AddComponent<ContactLog>()->log = &log;
  auto* ball = MakeCollider<QV_SphereCollider>("ball", {0, 0, 0});  // 3D never meets 2D
  ball->GetGameObject()->AddComponent<ContactLog>()->log = &log;
  loop.Step(0.02);
  EXPECT_EQ(log, (std::vector<std::string>{"pad enter2D coin", "coin enter2D pad"}));
  log.clear();
  coin->GetTransform()->SetPosition({2, 0, 0});
  loop.Step(0.02);
  EXPECT_EQ(log, (std::vector<std::string>{"pad exit2D coin", "coin exit2D pad"}));
  log.clear();

  // The first hook destroys the other object: the other side is not told, and nothing breaks.
  auto* trap = MakeCollider<QV_SphereCollider>("trap", {20, 0, 0});
  trap->isTrigger = true;
  auto* trap_log = trap->GetGameObject()->AddComponent<ContactLog>();
  trap_log->log = &log;
  trap_log->destroy_on_enter = "victim";
  auto* victim = MakeCollider<QV_SphereCollider>("victim", {20.5f, 0, 0});
  victim->GetGameObject()->AddComponent<ContactLog>()->log = &log;
  auto* second = MakeCollider<QV_SphereCollider>("second", {19.5f, 0, 0});
  auto* second_log = second->GetGameObject()->AddComponent<ContactLog>();
  second_log->log = &log;
  second_log->deactivate_self = true;
  loop.Step(0.02);
  // In hierarchy order: trap-victim (victim destroyed), trap-second (second deactivates itself
  // after its own hook), then victim-second no longer exists.
  EXPECT_EQ(log, (std::vector<std::string>{"trap enter victim", "trap enter second", "second enter trap"}));
  EXPECT_FALSE(second->GetGameObject()->IsActiveSelf());
  log.clear();
  loop.StepFrames(2, 0.02);
  EXPECT_TRUE(log.empty());
}
