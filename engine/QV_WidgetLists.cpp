/*
 * Scrolls clipped content, lays out grid children and runs drop-down lists. Scroll gestures,
 * direct or relayed, end in MoveBy, which filters the axes, shifts the object against its panel's
 * clip offset and then restricts the result. The grid gathers and sorts its children before
 * placing them, and the drop-down list passes each selection through Set. Callback lists of the
 * grid and the drop-down list run through CallAll, on a copy.
 */
#include "engine/QV_WidgetLists.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/QV_GameObject.h"

namespace {

// The bounds of the widgets under `content` in the space of `relative_to`; false when none.
bool RelativeBounds(const QV_Transform* relative_to, const QV_Transform* content, QV_Rect& out) {
  if (!content) return false;
  // The limits start inside out, so the first corner replaces all four.
  float x0 = std::numeric_limits<float>::max(), y0 = x0;
  float x1 = std::numeric_limits<float>::lowest(), y1 = x1;
  bool any = false;
  for (QV_Widget_Base* w : content->GetGameObject()->GetComponentsInChildren<QV_Widget_Base>()) {
    for (QV_Vec3 c : w->worldCorners()) {
      // Corners are converted one by one, so a rotated widget is covered by the upright rectangle
      // around it. Without relative_to the result is in world space.
      QV_Vec3 p = relative_to ? relative_to->InverseTransformPoint(c) : c;
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
    any = true;
  }
  // Left unwritten when there are no widgets; the return value tells that case from real bounds of
  // zero size.
  if (any) out = {x0, y0, x1 - x0, y1 - y0};
  return any;
}

// NaN would pass through std::clamp unchanged, so it becomes 0, and so does infinity.
float Amount(float a) { return std::isfinite(a) ? std::clamp(a, 0.0f, 1.0f) : 0.0f; }

void CallAll(const std::vector<QV_CallTarget>& targets, QV_GameObject* arg) {
  std::vector<QV_CallTarget> copy = targets;  // a callback may change the list
  QV_CallArgs args;
  if (arg) args.emplace_back(static_cast<QV_Object*>(arg));
  for (const QV_CallTarget& t : copy) t.Call(args);
}

}  // namespace

QV_Rect QV_Widget_RelativeBounds(const QV_Transform* relative_to, const QV_Transform* content) {
  QV_Rect r;
  return RelativeBounds(relative_to, content, r) ? r : QV_Rect{};
}

// ---- Scroll view

QV_Widget_Panel* QV_Widget_ScrollView::ClipPanel() const {
  // A panel that does not clip is treated like no panel; the moving methods stop on the null.
  QV_Widget_Panel* p = GetComponent<QV_Widget_Panel>();
  return p && p->HasClipping() ? p : nullptr;
}

QV_Rect QV_Widget_ScrollView::Bounds() const { return QV_Widget_RelativeBounds(GetTransform(), GetTransform()); }

QV_Rect QV_Widget_ScrollView::ViewRect() const {
  QV_Widget_Panel* p = ClipPanel();
  return p ? p->FinalClipRegion() : QV_Rect{};
}

void QV_Widget_ScrollView::MoveRelative(QV_Vec3 relative) {
  QV_Widget_Panel* p = ClipPanel();
  if (!p) return;
  QV_Transform* t = GetTransform();
  t->SetLocalPosition(t->LocalPosition() + relative);
  p->clipOffset -= relative.XY();
}

// Both rectangles are in the object's own space, where the content stays put and a move by s
// shifts the view by -s. With content x 0..300 and view -20..80 there is a gap of 20 at the left,
// so s.x is -20 and the view becomes 0..100.
bool QV_Widget_ScrollView::RestrictWithinBounds() {
  QV_Rect c;
  if (!ClipPanel() || !RelativeBounds(GetTransform(), GetTransform(), c)) return false;
  const QV_Rect v = ViewRect();
  QV_Vec2 s;
  if (movement != Movement::Vertical) {
    // Content that fits takes this branch wherever it lies, which pins it to the left edge; only
    // larger content can reach the right-edge test.
    if (c.width <= v.width || c.xMin() > v.xMin())
      s.x = v.xMin() - c.xMin();
    else if (c.xMax() < v.xMax())
      s.x = v.xMax() - c.xMax();
  }
  if (movement != Movement::Horizontal) {
    // Mirrors the horizontal case with the top as the start, because y grows upwards.
    if (c.height <= v.height || c.yMax() < v.yMax())
      s.y = v.yMax() - c.yMax();
    else if (c.yMin() > v.yMin())
      s.y = v.yMin() - c.yMin();
  }
  if (s == QV_Vec2{}) return false;
  MoveRelative(QV_Vec3(s));
  return true;
}

void QV_Widget_ScrollView::SetDragAmount(float x, float y) {
  QV_Rect c;
  if (!ClipPanel() || !RelativeBounds(GetTransform(), GetTransform(), c)) return;
  const QV_Rect v = ViewRect();
  QV_Vec2 s;
  // The shift is measured from the current view, so repeating a call moves nothing more. With
  // content 0..300, view 0..100 and x 0.5, s.x is -100 and the view ends at 100..200, the middle.
  if (movement != Movement::Vertical)
    s.x = v.xMin() - c.xMin() - (c.width > v.width ? Amount(x) * (c.width - v.width) : 0);
  if (movement != Movement::Horizontal)
    s.y = v.yMax() - c.yMax() + (c.height > v.height ? Amount(y) * (c.height - v.height) : 0);
  MoveRelative(QV_Vec3(s));
}

void QV_Widget_ScrollView::ResetPosition() { SetDragAmount(0, 0); }

bool QV_Widget_ScrollView::MoveBy(QV_Vec2 d) {
  if (!IsActiveAndEnabled() || !ClipPanel()) return false;
  // MoveRelative adds to the stored position, so a single NaN would stay in it through later
  // moves.
  if (!std::isfinite(d.x) || !std::isfinite(d.y)) return false;
  if (movement == Movement::Horizontal) d.y = 0;
  if (movement == Movement::Vertical) d.x = 0;
  MoveRelative(QV_Vec3(d));
  if (restrictWithinPanel) RestrictWithinBounds();
  // True means the gesture was accepted; the restriction may have taken the whole move back.
  return true;
}

bool QV_Widget_ScrollView::Drag(QV_Vec2 delta) { return MoveBy(delta); }

bool QV_Widget_ScrollView::Scroll(float amount) {
  // An unrestricted view scrolls vertically, like a vertical one.
  return MoveBy(movement == Movement::Horizontal ? QV_Vec2{-amount, 0} : QV_Vec2{0, amount});
}

bool QV_Widget_DragScrollView::Drag(QV_Vec2 delta) {
  QV_Widget_ScrollView* v = scrollView.Get();
  // The touch test is on this object, while the view's own Drag checks that the view is active and
  // enabled.
  return v && QV_Widget_CanTouch(*this) && v->Drag(delta);
}

bool QV_Widget_DragScrollView::Scroll(float amount) {
  QV_Widget_ScrollView* v = scrollView.Get();
  return v && QV_Widget_CanTouch(*this) && v->Scroll(amount);
}

// ---- Grid

std::vector<QV_Transform*> QV_Widget_Grid::GetChildList() const {
  std::vector<QV_Transform*> list;
  QV_Transform* t = GetTransform();
  if (!t) return list;
  for (size_t i = 0; i < t->ChildCount(); ++i) {
    QV_Transform* c = t->GetChild(i);
    if (!hideInactive || c->GetGameObject()->IsActiveSelf()) list.push_back(c);
  }
  // Stays empty for no sorting, or for custom sorting without a comparison, and the children's own
  // order is then kept.
  std::function<bool(QV_Transform*, QV_Transform*)> before;
  switch (sorting) {
    case Sorting::None: break;
    case Sorting::Alphabetic:
      before = [](QV_Transform* a, QV_Transform* b) { return a->GetGameObject()->name < b->GetGameObject()->name; };
      break;
    case Sorting::Horizontal:
      before = [](QV_Transform* a, QV_Transform* b) { return a->LocalPosition().x < b->LocalPosition().x; };
      break;
    case Sorting::Vertical:
      before = [](QV_Transform* a, QV_Transform* b) { return a->LocalPosition().y > b->LocalPosition().y; };
      break;
    case Sorting::Custom:
      if (onCustomSort) {
        Comparison cmp = onCustomSort;  // the comparison may touch the grid
        before = [cmp](QV_Transform* a, QV_Transform* b) { return cmp(a, b) < 0; };
      }
      break;
  }
  if (before) {
    // Insertion sort: stable, and safe with a comparison that is not a strict order (a custom one
    // may show or hide the children it compares).
    for (size_t i = 1; i < list.size(); ++i) {
      QV_Transform* x = list[i];
      size_t j = i;
      // An item passes just those it must come before, so equal ones keep their order. The test on
      // j also stops an inconsistent comparison from running off the front.
      for (; j > 0 && before(x, list[j - 1]); --j) list[j] = list[j - 1];
      list[j] = x;
    }
  }
  // Children the comparison hid take no cell either.
  if (hideInactive)
    std::erase_if(list, [](QV_Transform* c) { return !c->IsAlive() || !c->GetGameObject()->IsActiveSelf(); });
  return list;
}

void QV_Widget_Grid::Reposition() {
  // Cleared before the callbacks, so a target that sets it again gets another pass at a later
  // Update.
  repositionNow = false;
  std::vector<QV_Transform*> list = GetChildList();
  // A negative limit counts as 0, a single line, which also keeps the divisions below from
  // dividing by zero.
  const size_t per = maxPerLine > 0 ? static_cast<size_t>(maxPerLine) : 0;
  for (size_t i = 0; i < list.size(); ++i) {
    // With 3 per line and cells of 200, child 5 has along 2 and across 1: at (400, -200) in the
    // horizontal arrangement, at (200, -400) in the vertical one.
    size_t along = per ? i % per : i, across = per ? i / per : 0;
    size_t col = arrangement == Arrangement::Horizontal ? along : across;
    size_t row = arrangement == Arrangement::Horizontal ? across : along;
    QV_Vec3 p = list[i]->LocalPosition();
    list[i]->SetLocalPosition({cellWidth * static_cast<float>(col), -cellHeight * static_cast<float>(row), p.z});
  }
  CallAll(onReposition, nullptr);
}

void QV_Widget_Grid::Start() { Reposition(); }

void QV_Widget_Grid::Update() {
  if (repositionNow) Reposition();
}

// ---- Drop-down list

void QV_Widget_PopupList::Set(std::string v, bool notify) {
  // Setting the present value again does nothing, so a callback that sets the same text does not
  // start an endless round of notices.
  if (v == value_) return;
  value_ = std::move(v);
  QV_Widget_Label* lb = textLabel.Get();
  if (lb) lb->text = value_;
  if (!notify || !GetGameObject()) return;
  // Saved and put back because a callback may set another list; the remaining callbacks of this
  // one then still see the right `current`.
  QV_Widget_PopupList* before = current;
  current = this;
  CallAll(onChange, lb ? lb->GetGameObject() : GetGameObject());
  current = before;
}

bool QV_Widget_PopupList::Open() {
  if (!QV_Widget_CanTouch(*this)) return false;
  open_ = true;
  return true;
}

bool QV_Widget_PopupList::Select(std::string_view item) {
  if (!open_ || !IsActiveAndEnabled()) return false;
  if (std::find(items.begin(), items.end(), item) == items.end()) return false;
  // Closed before Set, so the callbacks find the list closed and one that opens it again is not
  // undone. Picking the present value closes the list without a notice.
  open_ = false;
  Set(std::string(item));
  return true;
}

void QV_Widget_PopupList::Start() {
  // A value set before Start is kept. The label is still updated here, as Set writes it before
  // looking at notify.
  if (value_.empty() && !items.empty()) Set(items.front(), false);
}
