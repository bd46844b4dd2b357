/*
 * Converts between world, screen and UI coordinates and tests the pointer against colliders, on
 * static state shared by the whole UI. Init stores the root, its design size and the UI camera;
 * before that the size is 1280 by 720. The event camera serves the pointer and the UI side of a
 * conversion, and a separately chosen world camera projects the scene points.
 */
#include "engine/QV_Camera.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Input.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Scene.h"
#include "engine/QV_Tween.h"
#include "toolkit/QV_Widget.h"

QV_Handle<QV_UIRoot> QV_Widget::uiRoot;
QV_Handle<QV_Camera> QV_Widget::uiCamera;
QV_Handle<QV_Camera> QV_Widget::camMain;
bool QV_Widget::isInput = true;
QV_Handle<QV_Tween> QV_Widget::tw_FadeIn;
float QV_Widget::UIRoot_qv_width = 1280;
float QV_Widget::UIRoot_qv_height = 720;

namespace {

constexpr float kMouseRayLen = 100000;

QV_Vec3 Pointer() { return QV_Vec3(QV_Input::Get().MousePosition(), 0); }

// The event system's own camera wins over the one Init stored. The result can be null, so callers
// test it.
QV_Camera* EventCamera() {
  if (QV_Camera* c = QV_UICamera::MainCamera()) return c;
  return QV_Widget::uiCamera.Get();
}

// The camera the world-to-UI conversions look through.
QV_Camera* WorldCamera(QV_Camera* cam) {
  if (cam) return cam;
  if (QV_Camera* c = QV_Widget::camMain.Get()) return c;
  return QV_Camera::Main();
}

// UI units per screen pixel: the design height over the screen height (0 for no height).
float UnitsPerPixel(float design_height) {
  const int h = QV_Screen::height();
  return h > 0 ? design_height / static_cast<float>(h) : 0;
}

}  // namespace

void QV_Widget::Init(QV_Camera* _uiCamera) {
  QV_Scene* scene = QV_Scene::Current();
  QV_GameObject* root = scene ? scene->Find("UI Root") : nullptr;
  QV_UIRoot* ui = root ? root->GetComponent<QV_UIRoot>() : nullptr;
  // Assigned even when null, so a scene without a root drops the earlier one, while the design
  // size keeps its last values.
  uiRoot = ui;
  if (ui) {
    UIRoot_qv_width = static_cast<float>(ui->manualWidth);
    UIRoot_qv_height = static_cast<float>(ui->manualHeight);
  }
  uiCamera = _uiCamera ? _uiCamera : root ? root->GetComponentInChildren<QV_Camera>() : nullptr;
}

QV_UIRoot* QV_Widget::GetUIRoot() { return uiRoot.Get(); }

bool QV_Widget::IsInputAble() { return isInput; }

void QV_Widget::Cam_EventSrc(bool b) {
  isInput = b;
  if (QV_UICamera* u = QV_UICamera::MainUICamera()) {
    u->useMouse = b;
    u->useTouch = b;
    u->useKeyboard = b;
    u->useController = b;
  }
}

QV_Vec3 QV_Widget::ScreenToUICood(QV_Vec3 pos_scr) {
  // The height sets the scale for both axes, and the screen centre becomes the origin. With a
  // design height of 720 on a 1920 by 1080 screen the scale is 2/3, so pixel (1920, 1080) becomes
  // (640, 360).
  const float s = UnitsPerPixel(UIRoot_qv_height);
  return {(pos_scr.x - static_cast<float>(QV_Screen::width()) / 2) * s,
          (pos_scr.y - static_cast<float>(QV_Screen::height()) / 2) * s, 0};
}

QV_Vec3 QV_Widget::GetCood_ByRoot(QV_Vec3 worldPos) {
  QV_UIRoot* root = uiRoot.Get();
  return root ? root->GetTransform()->InverseTransformPoint(worldPos) : worldPos;
}

QV_Vec3 QV_Widget::GetMousePosWorld() {
  QV_Camera* cam = EventCamera();
  if (!cam) return {};
  QV_Vec3 w = cam->ScreenToWorldPoint(Pointer());
  w.z = 0;
  return w;
}

QV_Vec3 QV_Widget::GetMousePosCood() { return GetCood_ByRoot(GetMousePosWorld()); }

bool QV_Widget::IsColl_MousePos(QV_Collider* coll, QV_RaycastHit& ray_hit) {
  QV_Camera* cam = EventCamera();
  // ray_hit is not written on this path, so it may be read only after a true result.
  if (!coll || !cam) return false;
  return coll->Raycast(cam->ScreenPointToRay(Pointer()), ray_hit, kMouseRayLen);
}

bool QV_Widget::IsColl_MousePos(QV_Collider* coll) {
  QV_RaycastHit hit;
  return IsColl_MousePos(coll, hit);
}

QV_Vec3 QV_Widget::WorldToUICood(QV_Vec3 worldPos, QV_Camera* cam) {
  QV_Camera* world = WorldCamera(cam);
  if (!world) return {};
  const QV_Vec3 v = world->WorldToViewportPoint(worldPos);
  // Centring before scaling puts the middle of the view at (0, 0). With no UI camera, a 1280 by
  // 720 screen and a design height of 720, viewport (0.75, 0.5) becomes (0.25, 0) and then (320,
  // 0).
  const QV_Vec3 centred = {v.x - 0.5f, v.y - 0.5f, v.z};
  // Without a UI camera the UI covers the whole screen.
  QV_Camera* ui = EventCamera();
  const QV_Vec3 p = ui ? ui->ViewportToScreenPoint(centred)
                       : QV_Vec3{centred.x * static_cast<float>(QV_Screen::width()),
                                 centred.y * static_cast<float>(QV_Screen::height()), centred.z};
  const QV_UIRoot* root = uiRoot.Get();
  const float m = UnitsPerPixel(root ? static_cast<float>(root->manualHeight) : UIRoot_qv_height);
  return {p.x * m, p.y * m, 0};
}

QV_Vec3 QV_Widget::WorldToUICood_ViewPort(QV_Vec3 worldPos, QV_Camera* cam) {
  QV_Camera* world = WorldCamera(cam);
  QV_Camera* ui = EventCamera();
  if (!world || !ui) return {};
  const QV_Vec3 v = world->WorldToViewportPoint(worldPos);
  // The depth is dropped, so points at different distances behind one pixel land on the same UI
  // position.
  return ui->ViewportToWorldPoint({v.x, v.y, 0});
}
