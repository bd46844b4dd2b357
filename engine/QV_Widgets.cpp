/*
 * Computes widget rectangles and turns injected gestures into state changes and callbacks. Clicks,
 * typing, submits and drag starts first pass QV_Widget_CanTouch; a click on a button or toggle
 * then travels as an "OnClick" message that returns through the call table to the private OnClick.
 * Other objects are held by handle and looked up at each use, so an absent one is skipped.
 * Callback lists run from a copy, and toggles and inputs put themselves into a static `current`
 * while reporting and restore the earlier one afterwards, so reports may nest.
 */
#include "engine/QV_Widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/QV_GameObject.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Scene.h"

namespace {

// The target's extent in the space of `space` (nullptr: world) as (left, bottom, right, top).
QV_Vec4 TargetSides(QV_Transform* target, const QV_Transform* space) {
  auto to_space = [&](QV_Vec3 w) { return space ? space->InverseTransformPoint(w) : w; };
  if (auto* w = target->GetComponent<QV_Widget_Base>()) {
    // Starts inside out so that the first corner replaces all four sides. Taking the extremes of
    // the four corners yields the enclosing upright box when the target is rotated against
    // `space`.
    QV_Vec4 r{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
              std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (QV_Vec3 c : w->worldCorners()) {
      QV_Vec3 p = to_space(c);
      r = {std::min(r.x, p.x), std::min(r.y, p.y), std::max(r.z, p.x), std::max(r.w, p.y)};
    }
    return r;
  }
  // A point has equal sides, so an anchor's `relative` has no effect here and only `absolute`
  // shifts the side.
  QV_Vec3 p = to_space(target->Position());
  return {p.x, p.y, p.x, p.y};
}

// The anchor's target when it can be used by `self`.
QV_Transform* UsableTarget(const QV_WidgetAnchor& a, const QV_Transform* self) {
  QV_Transform* t = a.target.Get();
  // Following itself or a child would feed the widget's own move back into its target, and the
  // place could shift again at each update.
  if (!t || t == self || t->IsChildOf(self)) return nullptr;
  return t;
}

// Not limited to 0..1: a `relative` of 1.5 across the sides 10 and 30 gives 40, beyond the target.
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

void CallAll(const std::vector<QV_CallTarget>& targets, QV_GameObject* arg) {
  // A copy: a callback may change the list.
  std::vector<QV_CallTarget> copy = targets;
  QV_CallArgs args{static_cast<QV_Object*>(arg)};
  for (const QV_CallTarget& t : copy) t.Call(args);
}

}  // namespace

QV_Vec2 QV_Widget_Base::PivotOffset() const {
  switch (pivot) {
    case Pivot::TopLeft: return {0, 1};
    case Pivot::Top: return {0.5f, 1};
    case Pivot::TopRight: return {1, 1};
    case Pivot::Left: return {0, 0.5f};
    case Pivot::Center: return {0.5f, 0.5f};
    case Pivot::Right: return {1, 0.5f};
    case Pivot::BottomLeft: return {0, 0};
    case Pivot::Bottom: return {0.5f, 0};
    case Pivot::BottomRight: return {1, 0};
  }
  return {0.5f, 0.5f};
}

// The pivot is the origin, and y grows upwards. A 100 x 40 widget with pivot TopLeft, offset (0,
// 1), spans x 0..100 and y -40..0.
std::array<QV_Vec3, 4> QV_Widget_Base::localCorners() const {
  QV_Vec2 pv = PivotOffset();
  float x0 = -pv.x * static_cast<float>(width), y0 = -pv.y * static_cast<float>(height);
  float x1 = x0 + static_cast<float>(width), y1 = y0 + static_cast<float>(height);
  return {QV_Vec3{x0, y0, 0}, QV_Vec3{x0, y1, 0}, QV_Vec3{x1, y1, 0}, QV_Vec3{x1, y0, 0}};
}

std::array<QV_Vec3, 4> QV_Widget_Base::worldCorners() const {
  std::array<QV_Vec3, 4> c = localCorners();
  if (QV_Transform* t = GetTransform())
    for (QV_Vec3& p : c) p = t->TransformPoint(p);
  return c;
}

QV_Vec4 QV_Widget_Base::drawingDimensions() const {
  std::array<QV_Vec3, 4> c = localCorners();
  return {c[0].x + padding.x, c[0].y + padding.y, c[2].x - padding.z, c[2].y - padding.w};
}

// Looks at the stored ids only; whether a target can be used now is settled for each side by
// UsableTarget.
bool QV_Widget_Base::IsAnchored() const {
  return leftAnchor.target.Id().gen != 0 || rightAnchor.target.Id().gen != 0 ||
         bottomAnchor.target.Id().gen != 0 || topAnchor.target.Id().gen != 0;
}

// Example with pivot Center, scale 1, x 0 and width 100: the sides are -50 and 50. A right anchor
// on a point at 80 with `absolute` -10 moves the right side to 70, so the width becomes 120 and x
// becomes -50 + 0.5 * 120 = 10.
void QV_Widget_Base::UpdateAnchors() {
  QV_Transform* self = GetTransform();
  if (!self || !IsAnchored()) return;
  const QV_Transform* space = self->Parent();
  QV_Vec3 pos = self->LocalPosition();
  QV_Vec3 scl = self->LocalScale();
  QV_Vec2 pv = PivotOffset();
  // One axis: the two sides in the parent space, moved where anchored, then size and position.
  auto axis = [&](const QV_WidgetAnchor& lo_a, const QV_WidgetAnchor& hi_a, bool horizontal, int& size, float& p) {
    QV_Transform* lo_t = UsableTarget(lo_a, self);
    QV_Transform* hi_t = UsableTarget(hi_a, self);
    float s = horizontal ? scl.x : scl.y;
    // The length is divided by the scale below, so a scale of 0 has to leave here. An axis without
    // a usable target keeps its size and position untouched.
    if ((!lo_t && !hi_t) || s == 0) return;
    float k = horizontal ? pv.x : pv.y;
    float lo = p - k * static_cast<float>(size) * s;
    float hi = lo + static_cast<float>(size) * s;
    auto side = [&](QV_Transform* t, const QV_WidgetAnchor& a) {
      QV_Vec4 r = TargetSides(t, space);
      return horizontal ? Lerp(r.x, r.z, a.relative) : Lerp(r.y, r.w, a.relative);
    };
    if (lo_t) lo = side(lo_t, lo_a) + static_cast<float>(lo_a.absolute);
    if (hi_t) hi = side(hi_t, hi_a) + static_cast<float>(hi_a.absolute);
    // Dividing by the scale turns parent units back into the widget's own. Sides that have crossed
    // give a negative length and end at 0. The work is in double because float cannot hold the
    // largest int exactly.
    double len = std::clamp(static_cast<double>(hi - lo) / s, 0.0, static_cast<double>(std::numeric_limits<int>::max()));
    if (!std::isfinite(len)) len = 0;  // NaN passes the clamp
    size = static_cast<int>(std::lround(len));
    // Uses the rounded size, so the side `lo` stays in place and the rounding shows at the other
    // side.
    p = lo + k * static_cast<float>(size) * s;
  };
  axis(leftAnchor, rightAnchor, true, width, pos.x);
  axis(bottomAnchor, topAnchor, false, height, pos.y);
  self->SetLocalPosition(pos);
}

void QV_Widget_Base::OnEnable() { UpdateAnchors(); }

void QV_Widget_Base::Update() {
  if (updateAnchors == AnchorUpdate::OnUpdate) UpdateAnchors();
}

// The region is stored by its centre and returned by its corner: centre x 0, offset 10 and width
// 200 give x = -90.
QV_Rect QV_Widget_Panel::FinalClipRegion() const {
  const float w = baseClipRegion.z, h = baseClipRegion.w;
  return {baseClipRegion.x + clipOffset.x - w / 2, baseClipRegion.y + clipOffset.y - h / 2, w, h};
}

// With 5 steps n is 4, so a stored 0.6 becomes round(2.4) / 4 = 0.5. The stored value stays
// unrounded, so a later change of numberOfSteps snaps from the original. Below two steps n would
// be 0 or less, hence the test.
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

// Built on the first call and chained to the base's table. Registering OnClick here is what lets
// the message reach a private method.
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
  // Counted before the callbacks run, so a callback that reads ClickCount sees this click
  // included.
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

// Neither a move nor a drop asks QV_Widget_CanTouch again, so a drag can still be ended after the
// item was disabled. The flag falls before the hook runs: IsDragging is false inside it, and the
// hook may start a new drag.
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

// ---- Toggle

QV_Widget_Toggle::QV_Widget_Toggle(const QV_Widget_Toggle& o)
    : QV_Component(o),
      group(o.group),
      startsActive(o.startsActive),
      optionCanBeNone(o.optionCanBeNone),
      activeSprite(o.activeSprite),
      onChange(o.onChange),
      value_(o.value_) {}

const QV_CallTable& QV_Widget_Toggle::CallTable() {
  static const QV_CallTable t =
      QV_CallTable(&QV_Component::CallTable()).Method("OnClick", &QV_Widget_Toggle::OnClick);
  return t;
}

// The refusal sits here and not in Apply, because switching on another toggle of the group must be
// able to switch this one off.
bool QV_Widget_Toggle::Set(bool v, bool notify) {
  if (!v && value_ && group != 0 && !optionCanBeNone) return false;
  Apply(v, notify);
  return true;
}

void QV_Widget_Toggle::Apply(bool v, bool notify) {
  // Comes before the test for an unchanged value: Set(false) on a toggle that is still off must
  // also clear startsActive, or Start would switch it on.
  if (!started_) startsActive = v;
  if (v == value_) return;
  QV_GameObject* own = GetGameObject();
  if (v && group != 0 && own && !own->IsTemplate()) {
    // Handles are gathered first because the callbacks in Apply may destroy toggles or change the
    // tree being walked. Toggles that have not started but would start active are included; Apply
    // clears their startsActive.
    std::vector<QV_Handle<QV_Widget_Toggle>> others;
    for (QV_GameObject* r : own->GetScene()->Roots())
      for (QV_Widget_Toggle* t : r->GetComponentsInChildren<QV_Widget_Toggle>(true))
        if (t != this && t->group == group && (t->value_ || (!t->started_ && t->startsActive))) others.emplace_back(t);
    for (const auto& h : others)
      if (QV_Widget_Toggle* t = h.Get()) t->Apply(false, notify);
  }
  // The others are already off here, and their callbacks still saw this toggle with its old value;
  // its own callbacks see the new one.
  value_ = v;
  if (QV_Widget_Base* mark = activeSprite.Get()) mark->SetAlpha(v ? 1.0f : 0.0f);
  if (!notify || !own) return;
  QV_Widget_Toggle* before = current;
  current = this;
  CallAll(onChange, own);
  current = before;
}

bool QV_Widget_Toggle::Click() {
  if (!QV_Widget_CanTouch(*this)) return false;
  GetGameObject()->SendMessage("OnClick");
  return true;
}

void QV_Widget_Toggle::OnClick() { Set(!value_); }

void QV_Widget_Toggle::Start() {
  // Set before Apply, so a callback that calls Set during the start no longer rewrites
  // startsActive.
  started_ = true;
  if (value_ != startsActive) Apply(startsActive, true);
}

// ---- Text input

namespace {

// Appends the characters of `in` that a one-line field takes to `out`, at most `room` of them
// (negative: no limit). With `line_break` a line break ends the reading and is reported there;
// without, line breaks are dropped like the other control characters. True when some were added.
bool AppendChars(std::string& out, std::string_view in, long room, bool* line_break) {
  size_t i = 0;
  bool added = false;
  while (i < in.size()) {
    const auto b = static_cast<unsigned char>(in[i]);
    // The leading bits give the length: 0xC3 >> 5 is 6, so two bytes. A continuation byte in first
    // place gives 0 and is dropped as stray.
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    bool ok = n != 0 && i + n <= in.size();
    uint32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; ok && k < n; ++k) {
      const auto c = static_cast<unsigned char>(in[i + k]);
      ok = (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are not characters.
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // 0xC0 0xAF decodes to 0x2F, below the two-byte minimum 0x80, and is refused.
    if (ok && (cp < kMin[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)) ok = false;
    if (!ok) {
      // Skips one byte only, so in 0xC3 'A' the letter behind the broken start is still read.
      ++i;  // a stray byte
      continue;
    }
    if (line_break && (cp == '\n' || cp == '\r')) {
      *line_break = true;
      break;
    }
    // With no room left the reading goes on, so a line break behind the surplus characters is
    // still found.
    if (cp >= 0x20 && cp != 0x7F && room != 0) {
      out.append(in.substr(i, n));
      added = true;
      if (room > 0) --room;
    }
    i += n;
  }
  return added;
}

long CharCount(std::string_view s) {
  long n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

void QV_Widget_Input::Set(std::string v, bool notify) {
  std::string clean;
  AppendChars(clean, v, characterLimit > 0 ? characterLimit : -1, nullptr);
  if (clean == value_) return;
  value_ = std::move(clean);
  Changed(notify);
}

bool QV_Widget_Input::Type(std::string_view text) {
  if (!QV_Widget_CanTouch(*this)) return false;
  // The limit may have been lowered below the present length, hence the floor at 0; a negative
  // room would mean no limit.
  long room = characterLimit > 0 ? std::max(0L, characterLimit - CharCount(value_)) : -1;
  bool line_break = false;
  if (AppendChars(value_, text, room, &line_break)) Changed(true);
  // Runs after onChange, so submit callbacks get the new value. Submit checks again whether the
  // field can be touched, as a change callback may have disabled it.
  if (line_break) Submit();
  return true;
}

bool QV_Widget_Input::Submit() {
  if (!QV_Widget_CanTouch(*this)) return false;
  Notify(onSubmit);
  return true;
}

void QV_Widget_Input::OnEnable() { Changed(false); }

void QV_Widget_Input::Changed(bool notify) {
  if (QV_Widget_Label* lb = label.Get()) lb->text = value_.empty() ? defaultText : value_;
  if (notify) Notify(onChange);
}

void QV_Widget_Input::Notify(const std::vector<QV_CallTarget>& targets) {
  QV_GameObject* own = GetGameObject();
  if (!own) return;
  QV_Widget_Input* before = current;
  current = this;
  CallAll(targets, own);
  current = before;
}

// ---- Sprite animation

void QV_Widget_SpriteAnimation::RebuildSpriteList() {
  frames_.clear();
  if (auto* spr = GetComponent<QV_Widget_Sprite>())
    for (const std::string& n : spr->atlasSprites)
      if (n.starts_with(namePrefix)) frames_.push_back(n);
  // Compares as text, so "run10" comes before "run2"; frame numbers need equal widths to play in
  // order.
  std::sort(frames_.begin(), frames_.end());
  // Show reads frames_[index_] unchecked, so a shorter list must not leave the index outside.
  if (index_ >= FrameCount()) index_ = 0;
}

void QV_Widget_SpriteAnimation::ResetToBeginning() {
  playing_ = true;
  index_ = 0;
  delta_ = 0;
  Show();
}

void QV_Widget_SpriteAnimation::OnEnable() {
  RebuildSpriteList();
  Show();
}

void QV_Widget_SpriteAnimation::Show() {
  if (frames_.empty()) return;
  if (auto* spr = GetComponent<QV_Widget_Sprite>()) spr->spriteName = frames_[static_cast<size_t>(index_)];
}

void QV_Widget_SpriteAnimation::Update() {
  if (!playing_ || frames_.empty()) return;
  if (framesPerSecond <= 0) {
    // No rate to divide by: the first frame stays.
    index_ = 0;
    delta_ = 0;
    Show();
    return;
  }
  delta_ += ignoreTimeScale ? QV_Time::UnscaledDeltaTime() : QV_Time::DeltaTime();
  const double fps = framesPerSecond;
  // Within a hair of a whole frame counts as one: sums of frame times are not exact.
  const double whole = std::floor(std::min(delta_ * fps + 1e-6, 1e12));
  if (whole < 1) return;
  // The part of a frame left over carries into the next update: 0.25 s at 10 a second advances 2
  // frames and keeps 0.05 s. The floor at 0 covers the small allowance added above.
  delta_ = std::max(0.0, delta_ - whole / fps);
  const auto steps = static_cast<int64_t>(whole);
  const int64_t n = FrameCount();
  if (loop) {
    // The remainder covers several rounds at once: index 3 of 4 frames plus 6 steps gives 9 % 4 =
    // 1.
    index_ = static_cast<int>((index_ + steps) % n);
    Show();
    return;
  }
  if (index_ + steps < n) {
    index_ = static_cast<int>(index_ + steps);
    Show();
    return;
  }
  index_ = static_cast<int>(n - 1);
  playing_ = false;
  Show();
  // Comes last, when the state is settled, so a callback may call ResetToBeginning without its
  // result being overwritten.
  onFinished.Call();
}
