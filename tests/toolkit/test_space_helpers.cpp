// Space helpers of the toolkit: layers, ray tests from the pointer, camera checks, the UI root and
// UI camera with their coordinate conversions, collider-based points, and the 2D design space.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/QV_Camera.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Physics.h"
#include "toolkit/QV_2DRoot.h"
#include "toolkit/QV_Cood.h"
#include "toolkit/QV_Engine.h"
#include "toolkit/QV_Widget.h"

namespace {

// Compares each axis on its own, so eps bounds one component and not the distance, and a failure
// names the axis.
void ExpectNear(QV_Vec3 a, QV_Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

bool Finite(QV_Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The aspect of the 1280 x 720 screen set in SetUp, about 1.7778. Expected x values are built from
// it, so the two must change together.
constexpr float kAspect = 1280.0f / 720.0f;

// The screen size, the current camera and the fields of QV_Widget are static and outlive a test.
// They are put back after each one, so that no test depends on which ran before it.
class SpaceHelpers : public ::testing::Test {
 protected:
  void SetUp() override { QV_Screen::SetResolution(1280, 720); }
  // Runs while loop and its scene still exist, so the static camera and root references are
  // cleared before their objects go.
  void TearDown() override {
    QV_Screen::SetResolution(1280, 720);
    QV_Camera::SetCurrent(nullptr);
    QV_Widget::uiRoot = nullptr;
    QV_Widget::uiCamera = nullptr;
    QV_Widget::camMain = nullptr;
    QV_Widget::isInput = true;
    QV_Widget::UIRoot_qv_width = 1280;
    QV_Widget::UIRoot_qv_height = 720;
  }

  QV_Scene& Scene() { return loop.Scene(); }

  // The position is set in world space even under a parent. The main flag does no more than tag
  // the object, which is how a call without a camera finds it later.
  QV_Camera* MakeCamera(const char* name, QV_Vec3 pos, bool ortho, bool main, QV_GameObject* parent = nullptr) {
    QV_GameObject* o = Scene().CreateObject(name, parent);
    o->GetTransform()->SetPosition(pos);
    if (main) o->tag = "MainCamera";
    auto* c = o->AddComponent<QV_Camera>();
    c->orthographic = ortho;
    return c;
  }

  template <class T>
  T* MakeCollider(const char* name, QV_Vec3 pos, QV_GameObject* parent = nullptr) {
    QV_GameObject* o = Scene().CreateObject(name, parent);
    o->GetTransform()->SetPosition(pos);
    return o->AddComponent<T>();
  }

  // The pointer at a screen position from the next frame on.
  void PointAt(QV_Vec2 screen) {
    // The press and the release each get a frame of their own. The pointer then stays at that
    // place with no touch held, which the queries after this call rely on.
    loop.Input().TouchBegin(0, screen);
    loop.Step(0.02);
    loop.Input().TouchEnd(0, screen);
    loop.Step(0.02);
  }

  // The world x of viewport x for an orthographic camera of size 5 at x 0.
  static float OrthoX(float vx) { return (vx - 0.5f) * 2 * 5 * kAspect; }

  QV_MainLoop loop;
};

}  // namespace

TEST_F(SpaceHelpers, CheckInCameraKeepsTheOffsetOffEverySide) {
  EXPECT_FALSE(QV_Engine::Check_InCamera({0, 0, 0}, nullptr, 0));  // no camera at all
  QV_Camera* cam = MakeCamera("main", {0, 0, -10}, true, true);
  struct Case {
    float vx, vy;
    bool in;
  };
  // With an offset of 0.1 the accepted range is 0.1 to 0.9 on both axes. The first four cases each
  // leave it on one side only, so a missing test of any side shows.
  const Case cases[] = {{0.05f, 0.5f, false}, {0.95f, 0.5f, false}, {0.5f, 0.05f, false}, {0.5f, 0.95f, false},
                        {0.12f, 0.5f, true},  {0.88f, 0.88f, true}, {0.5f, 0.5f, true}};
  for (const Case& c : cases) {
    // The view is 10 units high at size 5: viewport y 0.05 becomes -4.5 and 0.95 becomes 4.5.
    const QV_Vec3 p = {OrthoX(c.vx), (c.vy - 0.5f) * 10, 0};
    EXPECT_EQ(QV_Engine::Check_InCamera(p, cam, 0.1f), c.in) << c.vx << " " << c.vy;
    EXPECT_EQ(QV_Engine::Check_InCamera(p, nullptr, 0.1f), c.in);  // the camera rendering now
  }
  // Behind the camera or in its plane: never.
  EXPECT_FALSE(QV_Engine::Check_InCamera({0, 0, -20}, cam, 0));
  // The depth is exactly 0 here. The point is in the middle of the view and the offset is 0, so
  // depth alone can reject it.
  EXPECT_FALSE(QV_Engine::Check_InCamera({0, 0, -10}, cam, 0));
  // The camera rendering now is the one set, while it is enabled.
  QV_Camera* side = MakeCamera("side", {100, 0, -10}, true, false);
  // The main camera sees x from -8.9 to 8.9 and this one from 91.1 to 108.9, so the points at 0
  // and 100 tell which camera answered.
  QV_Camera::SetCurrent(side);
  EXPECT_FALSE(QV_Engine::Check_InCamera({0, 0, 0}, nullptr, 0.1f));
  EXPECT_TRUE(QV_Engine::Check_InCamera({100, 0, 0}, nullptr, 0.1f));
  // The disabled camera is still the one set, but it is passed over and the main camera answers
  // again.
  side->SetEnabled(false);
  EXPECT_TRUE(QV_Engine::Check_InCamera({0, 0, 0}, nullptr, 0.1f));
}

TEST(CheckPlane_MoveLen, PositiveShortOfTheTargetNegativePastIt) {
  struct Case {
    QV_Vec3 tar, start;
    float len;
    float expect;
    QV_Vec3 dir;
  };
  // The result is the distance from start to target minus the length moved: (0, 3, 4) is 5 away,
  // so a move of 1 leaves 4 and a move of 7 gives -2. The direction is the unit vector towards the
  // target.
  const Case cases[] = {
      {{10, 0, 0}, {0, 0, 0}, 4, 6, {1, 0, 0}},
      {{10, 0, 0}, {0, 0, 0}, 10, 0, {1, 0, 0}},
      {{10, 0, 0}, {0, 0, 0}, 12, -2, {1, 0, 0}},
      {{0, 3, 4}, {0, 0, 0}, 1, 4, {0, 0.6f, 0.8f}},
      {{0, 3, 4}, {0, 0, 0}, 7, -2, {0, 0.6f, 0.8f}},
      {{1, 1, 1}, {1, 1, 1.000001f}, 5, 0, {0, 0, 0}},  // too close: no direction, no plane
  };
  for (const Case& c : cases) {
    // Filled with a value no case expects, so the zero direction of the last case must have been
    // written by the call.
    QV_Vec3 dir = {9, 9, 9};
    EXPECT_NEAR(QV_Engine::CheckPlane_MoveLen(c.tar, c.start, c.len, dir), c.expect, 1e-4f);
    ExpectNear(dir, c.dir, 1e-5f);
  }
}

TEST_F(SpaceHelpers, SetLayerObjNamesOneLevelOfChildren) {
  QV_GameObject* go = Scene().CreateObject("go");
  QV_GameObject* child = Scene().CreateObject("child", go);
  QV_GameObject* grandchild = Scene().CreateObject("grandchild", child);
  QV_Engine::SetLayer_Obj(go, "Water", true);
  EXPECT_EQ(go->layer, 4);
  EXPECT_EQ(child->layer, 4);
  EXPECT_EQ(grandchild->layer, 0);
  // Without the children flag only the object itself changes, so the child keeps layer 4 from the
  // call before.
  QV_Engine::SetLayer_Obj(go, "UI", false);
  EXPECT_EQ(go->layer, 5);
  EXPECT_EQ(child->layer, 4);
  QV_Engine::SetLayer_Obj(go, "No Such Layer", true);  // an unknown name changes nothing
  EXPECT_EQ(go->layer, 5);
  // Nothing is checked afterwards: the call only has to return when given a null object.
  QV_Engine::SetLayer_Obj(nullptr, "UI", true);
}

TEST_F(SpaceHelpers, RayChecksFromTheWorldAndFromThePointer) {
  auto* box = MakeCollider<QV_BoxCollider>("box", {0, 0, 0});
  box->size = {2, 2, 2};
  EXPECT_TRUE(QV_Engine::Collider_RayCheck_ByWorld({0.5f, 0.5f, 999}, box));  // z is not used
  // The size is the full edge length, so the box ends at x 1 and 1.5 misses it.
  EXPECT_FALSE(QV_Engine::Collider_RayCheck_ByWorld({1.5f, 0, 0}, box));
  EXPECT_FALSE(QV_Engine::Collider_RayCheck_ByWorld({0, 0, 0}, nullptr));

  // No main camera yet: nothing is hit.
  PointAt({640, 360});
  EXPECT_FALSE(QV_Engine::Collider_RayCheck_ByMouse(box));
  EXPECT_EQ(QV_Engine::PickMouse_RayCast(QV_Physics::AllLayers), nullptr);
  EXPECT_TRUE(QV_Engine::PickMouse_RayCastAll(QV_Physics::AllLayers).empty());
  EXPECT_EQ(QV_Engine::PickMouse_RayCast2D(QV_Physics::AllLayers), nullptr);

  // The pointer is still at the middle of the screen, so the ray runs straight along z from -10
  // and meets the near face of the box at z -1.
  MakeCamera("main", {0, 0, -10}, false, true);
  EXPECT_TRUE(QV_Engine::Collider_RayCheck_ByMouse(box));
  std::optional<QV_Vec3> p = QV_Engine::Point_RayCheck_ByMouse(box);
  ASSERT_TRUE(p.has_value());
  ExpectNear(*p, {0, 0, -1});
  // Another camera passed in looks elsewhere.
  QV_Camera* side = MakeCamera("side", {100, 0, -10}, false, false);
  EXPECT_FALSE(QV_Engine::Collider_RayCheck_ByMouse(box, side));
  EXPECT_FALSE(QV_Engine::Point_RayCheck_ByMouse(box, side).has_value());

  // Picking through the world, by layer.
  box->GetGameObject()->layer = QV_Layers::NameToLayer("Water");
  // Stays on the default layer, on the same ray as the box but farther away. The masks below can
  // therefore reach it only by skipping the box, and the full list has to put the box first.
  auto* behind = MakeCollider<QV_SphereCollider>("behind", {0, 0, 5});
  EXPECT_EQ(QV_Engine::PickMouse_RayCast(QV_Layers::GetMask({"Water"})), box);
  EXPECT_EQ(QV_Engine::PickMouse_RayCast(QV_Layers::GetMask({"Default"})), behind);
  EXPECT_EQ(QV_Engine::PickMouse_RayCast(QV_Layers::GetMask({"UI"})), nullptr);
  std::vector<QV_RaycastHit> all = QV_Engine::PickMouse_RayCastAll(QV_Physics::AllLayers);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider, box);
  EXPECT_EQ(all[1].collider, behind);
  // The pick ray is 10000 long.
  behind->GetTransform()->SetPosition({0, 0, 20000});
  // The sphere is now 20010 away from the camera, beyond the end of the ray, and only the box is
  // left.
  EXPECT_EQ(QV_Engine::PickMouse_RayCastAll(QV_Physics::AllLayers).size(), 1u);

  PointAt({0, 0});
  EXPECT_FALSE(QV_Engine::Collider_RayCheck_ByMouse(box));
}

TEST_F(SpaceHelpers, PickMouse2DFindsWhatContainsThePointer) {
  MakeCamera("main", {0, 0, -10}, true, true);  // orthographic, size 5
  // Pixel (960, 540) is viewport (0.75, 0.75), which is world (4.444, 2.5): the coin's centre.
  auto* coin = MakeCollider<QV_CircleCollider2D>("coin", {OrthoX(0.75f), 2.5f, 0});
  // Its centre is 0.4 to the side and at z 3, yet it still contains the pointer. The list
  // therefore has two entries, and the single pick has to choose the coin at z 0.
  auto* card = MakeCollider<QV_BoxCollider2D>("card", {OrthoX(0.75f) + 0.4f, 2.5f, 3});
  auto* far = MakeCollider<QV_BoxCollider2D>("far", {-3, -3, 0});
  far->GetGameObject()->layer = 5;
  PointAt({960, 540});
  EXPECT_EQ(QV_Engine::PickMouse_RayCast2D(QV_Physics::AllLayers), coin);
  EXPECT_EQ(QV_Engine::PickMouse_RayCast2DAll(QV_Physics::AllLayers).size(), 2u);
  // The only collider on this layer is the one at (-3, -3), which is not under the pointer.
  EXPECT_EQ(QV_Engine::PickMouse_RayCast2D(QV_Layers::GetMask({"UI"})), nullptr);
  (void)card;
}

TEST_F(SpaceHelpers, WidgetInitFindsTheUIRootAndItsCamera) {
  QV_Widget::Init();
  EXPECT_EQ(QV_Widget::GetUIRoot(), nullptr);  // no "UI Root" in the scene
  EXPECT_EQ(QV_Widget::uiCamera.Get(), nullptr);

  QV_GameObject* root = Scene().CreateObject("UI Root");
  auto* ui_root = root->AddComponent<QV_UIRoot>();
  ui_root->manualWidth = 1136;
  ui_root->manualHeight = 640;
  // Placed under the root, where Init finds it when no camera is passed.
  QV_Camera* cam = MakeCamera("Camera", {}, true, false, root);
  auto* events = cam->GetGameObject()->AddComponent<QV_UICamera>();
  QV_Widget::Init();
  EXPECT_EQ(QV_Widget::GetUIRoot(), ui_root);
  EXPECT_EQ(QV_Widget::uiCamera.Get(), cam);
  EXPECT_EQ(QV_Widget::UIRoot_qv_width, 1136);
  EXPECT_EQ(QV_Widget::UIRoot_qv_height, 640);
  QV_Camera* other = MakeCamera("other", {}, true, false);
  // A camera that is passed in replaces the one found, even though it is not under the root.
  QV_Widget::Init(other);
  EXPECT_EQ(QV_Widget::uiCamera.Get(), other);

  // Found by its own component, so it is still the one under the root after uiCamera has moved to
  // another camera.
  EXPECT_EQ(QV_UICamera::MainUICamera(), events);
  EXPECT_TRUE(QV_Widget::IsInputAble());
  QV_Widget::Cam_EventSrc(false);
  EXPECT_FALSE(QV_Widget::IsInputAble());
  // Joined by "or", so a single source left on fails the test; the check after switching back on
  // uses "and", so that a single one left off fails.
  EXPECT_FALSE(events->useMouse || events->useTouch || events->useKeyboard || events->useController);
  QV_Widget::Cam_EventSrc(true);
  EXPECT_TRUE(events->useMouse && events->useTouch && events->useKeyboard && events->useController);
}

// A UI as the widget toolkit sets one up: the root scaled so that one unit is one design pixel
// (2 / design height under an orthographic UI camera of size 1), the camera at the root.
class UISpace : public SpaceHelpers {
 protected:
  void SetUp() override {
    SpaceHelpers::SetUp();
    root = Scene().CreateObject("UI Root");
    // Kept away from the origin, so that a conversion which leaves out the root's position is
    // wrong by 50.
    root->GetTransform()->SetPosition({50, 0, 0});
    root->GetTransform()->SetLocalScale(QV_Vec3::One() * (2.0f / 640));
    ui_root = root->AddComponent<QV_UIRoot>();
    ui_root->manualHeight = 640;
    ui_cam = MakeCamera("Camera", {50, 0, 0}, true, false, root);
    // The view is 2 units high, from -1 to 1, and 2 / (2 / 640) makes that 640 design pixels.
    ui_cam->orthographicSize = 1;
    // The widgets lie at z 0, in the camera's own plane. A negative near plane brings that plane
    // inside the clip range.
    ui_cam->nearClipPlane = -10;
    ui_cam->GetGameObject()->AddComponent<QV_UICamera>();
    // Has to follow the creation of the root and its camera, since it looks them up in the scene.
    QV_Widget::Init();
    world = MakeCamera("world", {0, 5, -20}, false, true);
    // Turned on two axes, so that screen axes and world axes do not line up and a mix-up between
    // them shows.
    world->GetTransform()->SetEulerAngles({15, 10, 0});
  }

  QV_GameObject* root = nullptr;
  QV_UIRoot* ui_root = nullptr;
  QV_Camera* ui_cam = nullptr;
  QV_Camera* world = nullptr;
};

TEST_F(UISpace, PointerAndScreenAgreeInUICoordinates) {
  const float m = 640.0f / 720;
  // Offsets from the middle of the screen are scaled by 0.8889 design pixels per screen pixel: 640
  // becomes 568.9 and -360 becomes -320. The z of 7 is dropped.
  ExpectNear(QV_Widget::ScreenToUICood({1280, 0, 7}), {640 * m, -360 * m, 0});
  PointAt({960, 540});
  const QV_Vec3 w = QV_Widget::GetMousePosWorld();
  EXPECT_EQ(w.z, 0);
  ExpectNear(w, {50 + 0.5f * kAspect, 0.5f, 0});
  // Both are about (284.44, 160). Floats near 50 are some 4e-6 apart, and dividing by the root's
  // scale multiplies that by 320, to more than the default tolerance of 1e-3.
  ExpectNear(QV_Widget::GetMousePosCood(), QV_Widget::ScreenToUICood({960, 540, 0}), 1e-2f);
  // One unit above the root is 1 / 0.003125 = 320 design pixels.
  ExpectNear(QV_Widget::GetCood_ByRoot({50, 1, 0}), {0, 320, 0}, 1e-2f);

  // The pointer's ray from the UI camera against a widget's touch area.
  QV_GameObject* button = Scene().CreateObject("button", root);
  // The place of pixel (960, 540) in design pixels: 320 * 0.8889 and 180 * 0.8889.
  button->GetTransform()->SetLocalPosition({284.44f, 160, 0});
  auto* coll = button->AddComponent<QV_Collider>();
  coll->size = {100, 40, 1};
  QV_RaycastHit hit;
  ASSERT_TRUE(QV_Widget::IsColl_MousePos(coll, hit));
  EXPECT_EQ(hit.collider, coll);
  PointAt({900, 540});  // 60 pixels left: beyond the half width of 50 design pixels
  // The 60 screen pixels are 53.3 design pixels, just past the edge at 50. A collider sized in
  // screen pixels would be missed as well, but by more.
  EXPECT_FALSE(QV_Widget::IsColl_MousePos(coll));
  EXPECT_FALSE(QV_Widget::IsColl_MousePos(nullptr));
}

TEST_F(UISpace, WorldToUIAndBackToTheWorld) {
  const float m = 640.0f / 720;
  const QV_Vec3 points[] = {{0, 0, 0}, {3, -2, 10}, {-7, 4, 40}};
  for (QV_Vec3 p : points) {
    // The UI position, turned back into a screen point and seen again by the world camera.
    const QV_Vec3 u = QV_Widget::WorldToUICood(p, world);
    EXPECT_EQ(u.z, 0);
    // The UI position has z 0, so the depth is lost in the conversion and has to come from the
    // world camera before the way back can be checked.
    const float depth = world->WorldToViewportPoint(p).z;
    // Undoes ScreenToUICood: divide by the scale, then add half of the screen.
    const QV_Vec3 screen = {u.x / m + 640, u.y / m + 360, depth};
    // The tolerance is wider because a small screen error grows with depth, and the last point is
    // more than 50 units away.
    ExpectNear(world->ScreenToWorldPoint(screen), p, 2e-2f);
    // In the root's space the same point is where the UI camera shows that screen point.
    ExpectNear(root->GetTransform()->TransformPoint(u), ui_cam->ScreenToWorldPoint({screen.x, screen.y, 0}), 1e-3f);

    // The viewport form: a world point of the UI camera at the same viewport place.
    const QV_Vec3 wu = QV_Widget::WorldToUICood_ViewPort(p, world);
    const QV_Vec3 v = ui_cam->WorldToViewportPoint(wu);
    // Both cameras cover the whole screen, so an equal viewport place is an equal screen place.
    // Only x and y come from the UI camera.
    ExpectNear(world->ViewportToWorldPoint({v.x, v.y, depth}), p, 2e-2f);
  }
  // No camera passed: camMain, else the main camera.
  const QV_Vec3 p = {3, -2, 10};
  ExpectNear(QV_Widget::WorldToUICood(p), QV_Widget::WorldToUICood(p, world));
  QV_Camera* other = MakeCamera("other", {10, 0, -20}, false, false);
  // Takes precedence over the camera tagged as main, which is still active here.
  QV_Widget::camMain = other;
  ExpectNear(QV_Widget::WorldToUICood(p), QV_Widget::WorldToUICood(p, other));
  ExpectNear(QV_Widget::WorldToUICood_ViewPort(p), QV_Widget::WorldToUICood_ViewPort(p, other));
  QV_Widget::camMain = nullptr;
  // With camMain cleared and the tagged camera inactive there is none to use. The other camera is
  // active but has no tag, so it is not picked and the result is zero.
  world->GetGameObject()->SetActive(false);
  EXPECT_EQ(QV_Widget::WorldToUICood(p), QV_Vec3::Zero());
  EXPECT_EQ(QV_Widget::WorldToUICood_ViewPort(p), QV_Vec3::Zero());
}

TEST_F(UISpace, AScreenWithoutHeightGivesZeroNotInfinity) {
  // The scale from screen to design pixels divides by this height.
  QV_Screen::SetResolution(1280, 0);
  ExpectNear(QV_Widget::ScreenToUICood({100, 100, 0}), {0, 0, 0});
  EXPECT_TRUE(Finite(QV_Widget::WorldToUICood({3, -2, 10})));
  EXPECT_TRUE(Finite(QV_Widget::WorldToUICood_ViewPort({3, -2, 10})));
  PointAt({10, 10});
  EXPECT_TRUE(Finite(QV_Widget::GetMousePosWorld()));
  EXPECT_TRUE(Finite(QV_Widget::GetMousePosCood()));
}

TEST_F(SpaceHelpers, FitInBoxBoundClampsToTheFullSize) {
  auto* box = MakeCollider<QV_BoxCollider>("box", {10, 0, 0});
  // The clamp allows -2 to 2 on each local axis, twice as far out as the faces of the collider at
  // -1 and 1.
  box->size = {2, 2, 2};
  ExpectNear(QV_Cood::FitIn_BoxBound(box, {13, 0, 0}, false), {12, 0, 0});  // local x 3 -> 2
  // With true the point is both given and returned in the collider's own space: 3 becomes 2 and -5
  // becomes -2. Read as a world point, x 3 would be local -7 and end at -2.
  ExpectNear(QV_Cood::FitIn_BoxBound(box, {3, -5, 1}, true), {2, -2, 1});
  ExpectNear(QV_Cood::FitIn_BoxBound(box, {11, 0.5f, -1.5f}, false), {11, 0.5f, -1.5f});  // inside
  // Scaled and turned: the clamp is in the collider's own space.
  box->GetTransform()->SetLocalScale({2, 2, 2});
  box->GetTransform()->SetEulerAngles({0, 0, 90});
  // The world offset of 6 along y is turned back to local x and halved by the scale, giving 3.
  // Clamped to 2 it returns as 4 along y.
  ExpectNear(QV_Cood::FitIn_BoxBound(box, {10, 6, 0}, false), {10, 4, 0});  // local x 3 -> 2
  ExpectNear(QV_Cood::FitIn_BoxBound(nullptr, {1, 2, 3}, false), {1, 2, 3});
  // A flat transform maps back without NaN.
  box->GetTransform()->SetLocalScale({0, 1, 1});
  EXPECT_TRUE(Finite(QV_Cood::FitIn_BoxBound(box, {13, 1, 0}, false)));
}

TEST_F(SpaceHelpers, RandomPointsInCollidersAndSphereRadii) {
  QV_GameObject* parent = Scene().CreateObject("parent");
  parent->GetTransform()->SetPosition({5, 0, 0});
  // Scaled so that the checks below can tell whether the parent's scale enters a result.
  parent->GetTransform()->SetLocalScale({2, 2, 2});
  auto* box = MakeCollider<QV_BoxCollider>("box", {}, parent);
  box->size = {2, 4, 6};
  box->center = {100, 100, 100};  // not used
  QV_Transform* tr = box->GetTransform();
  tr->SetLocalPosition({1, 2, 3});
  tr->SetLocalEulerAngles({0, 90, 0});

  std::set<float> xs;
  for (int i = 0; i < 200; ++i) {
    // With the last flag set the result is the bare offset, within half the size on each axis: 1,
    // 2 and 3.
    const QV_Vec3 off = QV_Cood::Random_BoxBound(box, false, true);
    EXPECT_TRUE(std::fabs(off.x) <= 1 && std::fabs(off.y) <= 2 && std::fabs(off.z) <= 3);
    xs.insert(off.x);
    const QV_Vec3 local = QV_Cood::Random_BoxBound(box, true, false);
    // Removes the position first and the rotation second, the reverse of how the point was placed.
    // The small slack in the limits is for rounding in the rotation.
    const QV_Vec3 lo = tr->LocalRotation().Inverse() * (local - tr->LocalPosition());
    EXPECT_TRUE(std::fabs(lo.x) <= 1.0001f && std::fabs(lo.y) <= 2.0001f && std::fabs(lo.z) <= 3.0001f);
    const QV_Vec3 world = QV_Cood::Random_BoxBound(box, false, false);
    const QV_Vec3 wo = tr->Rotation().Inverse() * (world - tr->Position());
    // The limits are the same as for the local form: the parent's rotation and position enter the
    // world point, but its scale of 2 does not.
    EXPECT_TRUE(std::fabs(wo.x) <= 1.0001f && std::fabs(wo.y) <= 2.0001f && std::fabs(wo.z) <= 3.0001f);
  }
  // Shows that the points vary; a constant offset would pass all the range checks above.
  EXPECT_GT(xs.size(), 100u);
  EXPECT_EQ(QV_Cood::Random_BoxBound(nullptr, false, false), QV_Vec3::Zero());

  auto* sp = MakeCollider<QV_SphereCollider>("sphere", {}, parent);
  sp->radius = 2;
  // The axes differ so that the radii below show that only x is used: 2 * 1.5 = 3 with the local
  // scale, and 2 * 1.5 * 2 = 6 with the parent's as well.
  sp->GetTransform()->SetLocalScale({1.5f, 9, 9});
  EXPECT_FLOAT_EQ(QV_Cood::SphereColl_Radius(sp), 6);   // world scale x 3
  EXPECT_FLOAT_EQ(QV_Cood::SphereBound_Radius(sp), 3);  // local scale x 1.5
  for (int i = 0; i < 200; ++i) {
    const float d = QV_Vec3::Distance(QV_Cood::Random_SphereBound(sp, 1), sp->GetTransform()->Position());
    // The distance runs from the inner radius passed in, 1, to the local-scale radius of 3 and not
    // to the world one of 6.
    EXPECT_TRUE(d >= 1 - 1e-4f && d <= 3 + 1e-4f) << d;
  }
  EXPECT_EQ(QV_Cood::SphereColl_Radius(nullptr), 0);
  EXPECT_EQ(QV_Cood::SphereBound_Radius(nullptr), 0);
  EXPECT_EQ(QV_Cood::Random_SphereBound(nullptr, 1), QV_Vec3::Zero());
}

TEST_F(SpaceHelpers, TwoDimensionalRootRoundTripsAndAppliesCoordinates) {
  EXPECT_EQ(QV_2DRoot::CoodToTrans(1, 1), QV_Vec3::Zero());  // no root
  QV_Camera* cam = MakeCamera("cam2d", {}, true, false);
  cam->orthographicSize = 5;
  auto* root = cam->GetGameObject()->AddComponent<QV_2DRoot>();
  EXPECT_EQ(QV_2DRoot::g.Get(), root);
  EXPECT_EQ(root->cam.Get(), cam);
  root->Half_CoodY = 360;
  // Has to be called again after each change of Half_CoodY, as the half width is derived from it:
  // 360 * 1.7778 = 640.
  root->Calc_Screen();
  EXPECT_FLOAT_EQ(root->Half_CoodX_Calc, 640);

  QV_GameObject* o = Scene().CreateObject("obj");
  // Both axes are divided by the orthographic size: 2.5 / 5 * 640 = 320 and -1.25 / 5 * 360 = -90.
  o->GetTransform()->SetLocalPosition({2.5f, -1.25f, 7});
  auto* obj = o->AddComponent<QV_2DCoodObj>();
  loop.Step(0.02);  // first run reads its transform
  EXPECT_NEAR(obj->Cood2D.x, 320, 1e-3f);
  EXPECT_NEAR(obj->Cood2D.y, -90, 1e-3f);

  for (QV_Vec3 p : {QV_Vec3{2.5f, -1.25f, 0}, QV_Vec3{-7, 3.3f, 0}, QV_Vec3{0, 0, 0}}) {
    o->GetTransform()->SetLocalPosition(p);
    const QV_Vec2 c = QV_2DRoot::TransToCood(o->GetTransform());
    ExpectNear(QV_2DRoot::CoodToTrans(c.x, c.y), {p.x, p.y, 0});
  }

  obj->SetCood2D(640, 360);
  // Leaves (576, 324), which is 576 / 640 * 5 = 4.5 and 324 / 360 * 5 = 4.5. The setters only mark
  // the change; the transform follows in the next frame, which also clears the mark.
  obj->AddCood2D(-64, -36);
  EXPECT_TRUE(obj->setcood);
  loop.Step(0.02);
  EXPECT_FALSE(obj->setcood);
  ExpectNear(o->GetTransform()->LocalPosition(), {4.5f, 4.5f, 0});

  // Zero sizes give 0 on that axis, never NaN or infinity in the transform.
  cam->orthographicSize = 0;
  obj->UpdateFromTrans();
  EXPECT_EQ(obj->Cood2D.x, 0);
  EXPECT_EQ(obj->Cood2D.y, 0);
  cam->orthographicSize = 5;
  // Makes the derived half width 0 as well, so writing the transform meets a zero divisor on both
  // axes.
  root->Half_CoodY = 0;
  root->Calc_Screen();
  obj->SetCood2D(10, 10);
  loop.Step(0.02);
  EXPECT_EQ(o->GetTransform()->LocalPosition(), QV_Vec3::Zero());
}
