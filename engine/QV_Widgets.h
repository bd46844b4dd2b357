#pragma once
// The UI widgets as components with their properties: drawn widgets (label, sprite, picture),
// panels, sliders, buttons, drag-and-drop items and the touch areas (colliders) that decide
// whether a widget can be touched. Nothing is drawn; tests read the properties and inject the
// gestures: QV_Widget_Button::Click, QV_Widget_DragDropItem::DragStart / DragMove / Drop.
#include <string>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_Math.h"
#include "engine/QV_Physics.h"

// A drawn widget with colour (alpha in the colour) and drawing depth; on its own, a picture.
class QV_Widget_Base : public QV_Component {
 public:
  QV_Color color;
  int depth = 0;
  QV_CLONE(QV_Widget_Base)

  float Alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
};

class QV_Widget_Label : public QV_Widget_Base {
 public:
  std::string text;
  QV_CLONE(QV_Widget_Label)
};

class QV_Widget_Sprite : public QV_Widget_Base {
 public:
  std::string spriteName;
  float fillAmount = 1;  // 0..1 of the sprite drawn
  QV_CLONE(QV_Widget_Sprite)
};

// A group of widgets drawn together: depth among panels, alpha, and its render queue.
class QV_Widget_Panel : public QV_Component {
 public:
  enum class RenderQueue { Automatic, StartAt, Explicit };
  int depth = 0;
  float alpha = 1;
  RenderQueue renderQueue = RenderQueue::Automatic;
  int startingRenderQueue = 3000;
  QV_CLONE(QV_Widget_Panel)
};

// Value 0..1; with two or more steps the value read is the nearest step.
class QV_Widget_Slider : public QV_Component {
 public:
  int numberOfSteps = 0;
  QV_CLONE(QV_Widget_Slider)

  float Value() const;
  // Clamped to 0..1.
  void SetValue(float v);

 private:
  float value_ = 1;
};

// Whether a widget component can be touched now: enabled, active, and its collider (if any) on.
bool QV_Widget_CanTouch(const QV_Component& widget);

// Clicking runs the button's callbacks in order. A click is a message "OnClick" to the object,
// so other components of the object that register OnClick receive it too.
class QV_Widget_Button : public QV_Component {
 public:
  QV_CALL_TABLE()
  std::vector<QV_CallTarget> onClick;
  QV_CLONE(QV_Widget_Button)

  // An injected click; false (nothing happens) when the button cannot be touched.
  bool Click();
  int ClickCount() const { return clicks_; }

 private:
  void OnClick();
  int clicks_ = 0;
};

// An item that can be dragged and dropped on a surface object. Subclasses extend the hooks and
// call the base's.
class QV_Widget_DragDropItem : public QV_Component {
 public:
  QV_CLONE(QV_Widget_DragDropItem)

  // Injected gestures. DragStart needs an item that can be touched; DragMove and Drop need a drag
  // in progress. False when ignored.
  bool DragStart();
  bool DragMove(QV_Vec2 delta);
  // Drops on `surface` (nullptr: on nothing).
  bool Drop(QV_GameObject* surface);
  bool IsDragging() const { return dragging_; }

 protected:
  virtual void OnDragDropStart() {}
  // Moves the item by `delta` in its parent's space.
  virtual void OnDragDropMove(QV_Vec2 delta);
  // Ends the drag (OnDragDropEnd).
  virtual void OnDragDropRelease(QV_GameObject* surface);
  virtual void OnDragDropEnd() {}

 private:
  bool dragging_ = false;
};
