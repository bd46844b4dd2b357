#pragma once
// The UI widgets as components with their properties: drawn widgets (label, sprite, picture) with
// their size, pivot and anchors, panels, sliders, buttons, toggles, text inputs, sprite
// animations, drag-and-drop items and the touch areas (colliders) that decide whether a widget
// can be touched. Lists (scroll views, grids, drop-downs) are in QV_WidgetLists.h. Nothing is
// drawn; tests read the properties and inject the gestures: QV_Widget_Button::Click,
// QV_Widget_Toggle::Click, QV_Widget_Input::Type / Submit, QV_Widget_DragDropItem::DragStart /
// DragMove / Drop.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_Math.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Transform.h"

// One side of a widget tied to a target: the side sits at `relative` across the target's extent
// (0 its left or bottom side, 1 its right or top side) plus `absolute` units, in the widget's
// parent space. A target with a drawn widget spans that widget's rectangle; any other target is
// a point at its position.
struct QV_WidgetAnchor {
  QV_Handle<QV_Transform> target;
  float relative = 0;
  int absolute = 0;
};

// A drawn widget with colour (alpha in the colour), drawing depth and a rectangle of `width` x
// `height` placed on its object's position by its pivot. `padding` is the part of the rectangle
// left undrawn (a trimmed sprite's empty border) on each side: left, bottom, right, top. On its
// own, a picture.
class QV_Widget_Base : public QV_Component {
 public:
  enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
  enum class AnchorUpdate { OnEnable, OnUpdate };

  QV_Color color;
  int depth = 0;
  int width = 100, height = 100;
  Pivot pivot = Pivot::Center;
  QV_Vec4 padding;
  // Unset anchors (no target) leave their side where it is.
  QV_WidgetAnchor leftAnchor, rightAnchor, bottomAnchor, topAnchor;
  AnchorUpdate updateAnchors = AnchorUpdate::OnUpdate;
  QV_CLONE(QV_Widget_Base)

  float Alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }

  // Where the pivot lies in the rectangle: (0, 0) bottom left to (1, 1) top right.
  QV_Vec2 PivotOffset() const;
  // The rectangle's corners in local space: bottom left, top left, top right, bottom right.
  std::array<QV_Vec3, 4> localCorners() const;
  std::array<QV_Vec3, 4> worldCorners() const;
  // The drawn part in local space as (left, bottom, right, top): the rectangle less its padding.
  QV_Vec4 drawingDimensions() const;

  bool IsAnchored() const;
  // Moves each anchored side to its target while the unanchored ones stay, so the size follows;
  // the position keeps the pivot's place on the new rectangle. Sizes round to whole units, never
  // below 0. A target that is gone, this object or one of its children is ignored.
  void UpdateAnchors();

  void OnEnable() override;
  void Update() override;
};

class QV_Widget_Label : public QV_Widget_Base {
 public:
  std::string text;
  QV_CLONE(QV_Widget_Label)
};

// `atlasSprites` names the sprites of the atlas it draws from (sprite animations pick their
// frames there).
class QV_Widget_Sprite : public QV_Widget_Base {
 public:
  std::string spriteName;
  float fillAmount = 1;  // 0..1 of the sprite drawn
  std::vector<std::string> atlasSprites;
  QV_CLONE(QV_Widget_Sprite)
};

// A group of widgets drawn together: depth among panels, alpha, and its render queue. A clip
// region of a non-zero size (centre x, centre y, width, height, in local space, moved by
// `clipOffset`) is the window its widgets are seen through; scroll views scroll behind it.
class QV_Widget_Panel : public QV_Component {
 public:
  enum class RenderQueue { Automatic, StartAt, Explicit };
  int depth = 0;
  float alpha = 1;
  RenderQueue renderQueue = RenderQueue::Automatic;
  int startingRenderQueue = 3000;
  QV_Vec4 baseClipRegion;
  QV_Vec2 clipOffset;
  QV_CLONE(QV_Widget_Panel)

  bool HasClipping() const { return baseClipRegion.z > 0 && baseClipRegion.w > 0; }
  // The clip region moved by the offset, as a rectangle in local space.
  QV_Rect FinalClipRegion() const;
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

// An on/off switch. Toggles of the same non-zero `group` in the scene are exclusive: switching
// one on switches the others off, and one that is on is not switched off by a click or by
// Set(false) unless `optionCanBeNone`. The value at Start is `startsActive` (a Set before Start
// replaces it). A click is the message "OnClick" to the object, as with buttons. Each change
// runs the `onChange` targets in order with the toggle's object as argument; `current` is the
// toggle whose change is being reported.
class QV_Widget_Toggle : public QV_Component {
 public:
  QV_CALL_TABLE()
  int group = 0;
  bool startsActive = false;
  bool optionCanBeNone = false;
  QV_Handle<QV_Widget_Base> activeSprite;  // alpha 1 while on, 0 while off
  std::vector<QV_CallTarget> onChange;

  QV_Widget_Toggle() = default;
  // A copy starts anew: its Start applies startsActive again.
  QV_Widget_Toggle(const QV_Widget_Toggle& o);
  QV_CLONE(QV_Widget_Toggle)

  static inline QV_Widget_Toggle* current = nullptr;

  bool Value() const { return value_; }
  // False when refused (switching off a grouped toggle that may not be none); with `notify`
  // false no callbacks run, for this toggle or the ones of its group it switches off.
  bool Set(bool v, bool notify = true);
  // An injected click; false when the toggle cannot be touched.
  bool Click();

  void Start() override;

 private:
  void OnClick();
  void Apply(bool v, bool notify);
  bool value_ = false;
  bool started_ = false;
};

// A one-line text field. Typing needs a field that can be touched: each character is added while
// the value is shorter than `characterLimit` characters (0: no limit; characters, not bytes), a
// line break submits, invalid UTF-8 and other control characters are dropped. Set cuts to the
// limit as well. `label`, when set, shows the value, or `defaultText` while the value is empty.
// onChange runs after each change and onSubmit on a submit, with the input's object as argument;
// `current` is the input reporting.
class QV_Widget_Input : public QV_Component {
 public:
  std::string defaultText;
  int characterLimit = 0;
  QV_Handle<QV_Widget_Label> label;
  std::vector<QV_CallTarget> onSubmit;
  std::vector<QV_CallTarget> onChange;
  QV_CLONE(QV_Widget_Input)

  static inline QV_Widget_Input* current = nullptr;

  const std::string& Value() const { return value_; }
  void Set(std::string v, bool notify = true);
  // Injected typing and submit; false when the field cannot be touched.
  bool Type(std::string_view text);
  bool Submit();

  void OnEnable() override;

 private:
  void Changed(bool notify);
  void Notify(const std::vector<QV_CallTarget>& targets);
  std::string value_;
};

// Plays frames on the sprite of its object: the atlas sprites whose names start with
// `namePrefix`, in name order, `framesPerSecond` a second (in unscaled time with
// `ignoreTimeScale`). A looping animation starts over after its last frame; one that does not
// loop stops on its last frame when that frame's time is over and calls `onFinished` once. A
// frame rate of 0 or less shows the first frame and does not advance.
class QV_Widget_SpriteAnimation : public QV_Component {
 public:
  std::string namePrefix;
  int framesPerSecond = 30;
  bool loop = true;
  bool ignoreTimeScale = true;
  QV_CallTarget onFinished;
  QV_CLONE(QV_Widget_SpriteAnimation)

  bool IsPlaying() const { return playing_; }
  int FrameIndex() const { return index_; }
  int FrameCount() const { return static_cast<int>(frames_.size()); }
  void Play() { playing_ = true; }
  void Pause() { playing_ = false; }
  // Back to the first frame (shown at once) and playing.
  void ResetToBeginning();
  // Reads the frame names from the sprite's atlas again (done when enabled).
  void RebuildSpriteList();

  void OnEnable() override;
  void Update() override;

 private:
  void Show();
  std::vector<std::string> frames_;
  int index_ = 0;
  double delta_ = 0;
  bool playing_ = true;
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
