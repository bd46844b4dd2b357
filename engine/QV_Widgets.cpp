#include "engine/QV_Widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/QV_GameObject.h"

float QV_Widget_Slider::Value() const {
  if (numberOfSteps > 1) {
    float n = static_cast<float>(numberOfSteps - 1);
    return std::round(value_ * n) / n;
  }
  return value_;
}

void QV_Widget_Slider::SetValue(float v) { value_ = std::clamp(v, 0.0f, 1.0f); }

bool QV_Widget_CanTouch(const QV_Component& widget) {
  if (!widget.IsActiveAndEnabled()) return false;
  const QV_Collider* coll = widget.GetComponent<QV_Collider>();
  return !coll || coll->IsEnabled();
}

const QV_CallTable& QV_Widget_Button::CallTable() {
  static const QV_CallTable t =
      QV_CallTable(&QV_Component::CallTable()).Method("OnClick", &QV_Widget_Button::OnClick);
  return t;
}

bool QV_Widget_Button::Click() {
  if (!QV_Widget_CanTouch(*this)) return false;
  GetGameObject()->SendMessage("OnClick");
  return true;
}

void QV_Widget_Button::OnClick() {
  ++clicks_;
  // A copy: a callback may change the list.
  std::vector<QV_CallTarget> targets = onClick;
  for (const QV_CallTarget& t : targets) t.Call();
}

bool QV_Widget_DragDropItem::DragStart() {
  if (dragging_ || !QV_Widget_CanTouch(*this)) return false;
  dragging_ = true;
  OnDragDropStart();
  return true;
}

bool QV_Widget_DragDropItem::DragMove(QV_Vec2 delta) {
  if (!dragging_) return false;
  OnDragDropMove(delta);
  return true;
}

bool QV_Widget_DragDropItem::Drop(QV_GameObject* surface) {
  if (!dragging_) return false;
  dragging_ = false;
  OnDragDropRelease(surface);
  return true;
}

void QV_Widget_DragDropItem::OnDragDropMove(QV_Vec2 delta) {
  QV_Transform* t = GetTransform();
  t->SetLocalPosition(t->LocalPosition() + QV_Vec3(delta));
}

void QV_Widget_DragDropItem::OnDragDropRelease(QV_GameObject*) { OnDragDropEnd(); }
