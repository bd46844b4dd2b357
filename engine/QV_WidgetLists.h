#pragma once
// UI widgets that hold lists: scroll views (content behind a panel's clip region), the drag
// relay that lets any touchable object scroll a view, grids that sort and place their children,
// and drop-down lists. Tests inject the gestures: QV_Widget_ScrollView::Drag / Scroll,
// QV_Widget_DragScrollView::Drag, QV_Widget_PopupList::Open / Select.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/QV_Widgets.h"

// The widgets under `content` (it included, active ones only) as one rectangle in the local
// space of `relative_to`; an empty rectangle at (0, 0) when there are none.
QV_Rect QV_Widget_RelativeBounds(const QV_Transform* relative_to, const QV_Transform* content);

// Sits on an object with a clipping panel; the widgets under the object are its content.
// Scrolling moves the object by some amount and the panel's clip offset back by the same, so the
// content moves while the clip region stays in place. With `restrictWithinPanel` every move is
// followed by a restriction: content larger than the view always covers it, content that fits
// rests at its start (top for vertical movement, left for horizontal). Only the axes of
// `movement` move. Without a clipping panel nothing scrolls.
class QV_Widget_ScrollView : public QV_Component {
 public:
  enum class Movement { Horizontal, Vertical, Unrestricted };
  Movement movement = Movement::Horizontal;
  bool restrictWithinPanel = true;
  QV_CLONE(QV_Widget_ScrollView)

  // The content's rectangle in the view's local space.
  QV_Rect Bounds() const;
  // The panel's clip region (local space), or an empty rectangle without a clipping panel.
  QV_Rect ViewRect() const;

  // Moves the content by `relative` (the object's parent space); no restriction.
  void MoveRelative(QV_Vec3 relative);
  // Moves the content the least that satisfies the rule above; true when it moved.
  bool RestrictWithinBounds();
  // Places the content by amounts 0..1 along each axis where it is larger than the view:
  // x 0 shows its left end and 1 its right end, y 0 its top and 1 its bottom.
  void SetDragAmount(float x, float y);
  // The content's start in view: SetDragAmount(0, 0).
  void ResetPosition();
  // An injected drag of the content by `delta` (parent space), limited to the movement's axes.
  // False when the view is not active and enabled.
  bool Drag(QV_Vec2 delta);
  // Scrolls by `amount` units towards the content's end (up for vertical, left for horizontal).
  bool Scroll(float amount);

 private:
  QV_Widget_Panel* ClipPanel() const;
  // Moves the content by `d` (after the axis filter), then restricts.
  bool MoveBy(QV_Vec2 d);
};

// Dragging its object scrolls `scrollView`. The object must be touchable (QV_Widget_CanTouch).
class QV_Widget_DragScrollView : public QV_Component {
 public:
  QV_Handle<QV_Widget_ScrollView> scrollView;
  QV_CLONE(QV_Widget_DragScrollView)

  // Injected gestures on the object; false when it cannot be touched or has no view.
  bool Drag(QV_Vec2 delta);
  bool Scroll(float amount);
};

// Places its direct children in cells of `cellWidth` x `cellHeight` from its origin: with the
// horizontal arrangement left to right, `maxPerLine` to a row (0: one row), rows going down; with
// the vertical arrangement top to bottom, `maxPerLine` to a column, columns going right. Each
// child keeps its z. The order is the children's order, or sorted: by name (alphabetic), by local
// x (horizontal), by local y from the top (vertical) or by `onCustomSort` (custom; negative puts
// the first first). Sorting keeps the order of equal children. With `hideInactive` inactive
// children take no cell. Reposition runs at Start, on request, and in the frame after
// `repositionNow` is set; then the `onReposition` targets run.
class QV_Widget_Grid : public QV_Component {
 public:
  enum class Arrangement { Horizontal, Vertical };
  enum class Sorting { None, Alphabetic, Horizontal, Vertical, Custom };
  using Comparison = std::function<int(QV_Transform*, QV_Transform*)>;

  Arrangement arrangement = Arrangement::Horizontal;
  Sorting sorting = Sorting::None;
  float cellWidth = 200, cellHeight = 200;
  int maxPerLine = 0;
  bool hideInactive = true;
  bool repositionNow = false;
  Comparison onCustomSort;
  std::vector<QV_CallTarget> onReposition;
  QV_CLONE(QV_Widget_Grid)

  // The children that take cells, in the order they are placed (sorted).
  std::vector<QV_Transform*> GetChildList() const;
  void Reposition();

  void Start() override;
  void Update() override;
};

// A drop-down list of texts. Open needs a list that can be touched; Select picks an item of the
// open list and closes it. A change of `Value()` runs the `onChange` targets with the object of
// `textLabel` (when set, else the list's own object) as argument, and `textLabel` shows the
// value; `current` is the list reporting. An empty value takes the first item at Start, without
// notice.
class QV_Widget_PopupList : public QV_Component {
 public:
  std::vector<std::string> items;
  QV_Handle<QV_Widget_Label> textLabel;
  std::vector<QV_CallTarget> onChange;
  QV_CLONE(QV_Widget_PopupList)

  static inline QV_Widget_PopupList* current = nullptr;

  const std::string& Value() const { return value_; }
  // Any text, an item or not.
  void Set(std::string v, bool notify = true);
  bool IsOpen() const { return open_; }
  // Injected gestures: false when ignored (not touchable, not open, no such item).
  bool Open();
  bool Select(std::string_view item);
  void Close() { open_ = false; }

  void Start() override;
  void OnDisable() override { open_ = false; }

 private:
  std::string value_;
  bool open_ = false;
};
