/*
 * Answers spatial questions for the toolkit: what lies under the mouse pointer, whether a world
 * point is on screen, and how a planned move ends relative to its target. The mouse queries turn
 * the pointer into a ray or world point through a camera, then ask one collider or the physics
 * scene. A missing camera or collider gives the same empty result as a miss, so callers can't tell
 * the two apart.
 */
#include "engine/QV_Camera.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Input.h"
#include "engine/QV_Physics.h"
#include "toolkit/QV_Engine.h"

namespace {

constexpr float kMouseRayLen = 100000;
constexpr float kPickRayLen = 10000;

QV_Vec3 Pointer() { return QV_Vec3(QV_Input::Get().MousePosition(), 0); }

}  // namespace

// Nothing changes when the name resolves to a negative layer. With child set, direct children get
// the layer too, while deeper descendants keep theirs.
void QV_Engine::SetLayer_Obj(QV_GameObject* go, std::string_view layer_name, bool child) {
  const int layer = QV_Layers::NameToLayer(layer_name);
  if (!go || layer < 0) return;
  go->layer = layer;
  if (!child) return;
  QV_Transform* tr = go->GetTransform();
  for (size_t i = 0; i < tr->ChildCount(); ++i) tr->GetChild(i)->GetGameObject()->layer = layer;
}

bool QV_Engine::Collider_RayCheck_ByWorld(QV_Vec3 pos_world, QV_Collider* coll) {
  if (!coll) return false;
  QV_RaycastHit hit;
  return coll->Raycast(QV_Ray({pos_world.x, pos_world.y, -2000}, QV_Vec3::Forward()), hit, kMouseRayLen);
}

bool QV_Engine::Collider_RayCheck_ByMouse(QV_Collider* coll, QV_Camera* _cam) {
  return Point_RayCheck_ByMouse(coll, _cam).has_value();
}

std::optional<QV_Vec3> QV_Engine::Point_RayCheck_ByMouse(QV_Collider* coll, QV_Camera* _cam) {
  QV_Camera* cam = _cam ? _cam : QV_Camera::Main();
  if (!coll || !cam) return std::nullopt;
  QV_RaycastHit hit;
  if (!coll->Raycast(cam->ScreenPointToRay(Pointer()), hit, kMouseRayLen)) return std::nullopt;
  return hit.point;
}

QV_Collider* QV_Engine::PickMouse_RayCast(int layer_mask) {
  QV_Camera* cam = QV_Camera::Main();
  QV_RaycastHit hit;
  if (!cam || !QV_Physics::Raycast(cam->ScreenPointToRay(Pointer()), hit, kPickRayLen, layer_mask)) return nullptr;
  return hit.collider;
}

std::vector<QV_RaycastHit> QV_Engine::PickMouse_RayCastAll(int layer_mask) {
  QV_Camera* cam = QV_Camera::Main();
  if (!cam) return {};
  return QV_Physics::RaycastAll(cam->ScreenPointToRay(Pointer()), kPickRayLen, layer_mask);
}

QV_Collider* QV_Engine::PickMouse_RayCast2D(int layer_mask) {
  QV_Camera* cam = QV_Camera::Main();
  if (!cam) return nullptr;
  const QV_Vec3 w = cam->ScreenToWorldPoint(Pointer());
  return QV_Physics2D::Raycast(w.XY(), {0, 0}, kPickRayLen, layer_mask).collider;
}

std::vector<QV_RaycastHit2D> QV_Engine::PickMouse_RayCast2DAll(int layer_mask) {
  QV_Camera* cam = QV_Camera::Main();
  if (!cam) return {};
  const QV_Vec3 w = cam->ScreenToWorldPoint(Pointer());
  return QV_Physics2D::RaycastAll(w.XY(), {0, 0}, kPickRayLen, layer_mask);
}

bool QV_Engine::Check_InCamera(QV_Vec3 pos, QV_Camera* _cam, float offset) {
  // The fallback here is Current(), whereas the mouse checks fall back to Main().
  QV_Camera* cam = _cam ? _cam : QV_Camera::Current();
  if (!cam) return false;
  const QV_Vec3 v = cam->WorldToViewportPoint(pos);
  // A point behind the camera could still project into the 0 to 1 range, so depth is tested first;
  // the negated form also rejects NaN.
  if (!(v.z > 0)) return false;
  return v.x >= offset && v.x <= 1 - offset && v.y >= offset && v.y <= 1 - offset;
}

// Returns the signed distance left after the move, and the unit direction in s_to_t_nor. From x =
// 0 to x = 10, moveLen 4 gives 6, and moveLen 12 gives -2 because the target was passed.
float QV_Engine::CheckPlane_MoveLen(QV_Vec3 tar, QV_Vec3 start, float moveLen, QV_Vec3& s_to_t_nor) {
  s_to_t_nor = (tar - start).Normalized();
  const QV_Vec3 normal = (start - tar).Normalized();
  const QV_Vec3 moved = start + s_to_t_nor * moveLen;
  return QV_Vec3::Dot(normal, moved - tar);
}
