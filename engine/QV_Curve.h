#pragma once
// Keyframed curves: a value over time through keys with in and out tangents, evaluated by cubic
// Hermite interpolation between neighbouring keys and held at the first and last key's value
// outside them. Timers, gauges and movers read a curve at their normalised time.
#include <cstddef>
#include <initializer_list>
#include <vector>

struct QV_Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving the key

  constexpr QV_Keyframe() = default;
  constexpr QV_Keyframe(float t, float v, float in = 0, float out = 0)
      : time(t), value(v), inTangent(in), outTangent(out) {}
  constexpr bool operator==(const QV_Keyframe&) const = default;
};

class QV_AnimationCurve {
 public:
  QV_AnimationCurve() = default;
  // The keys in time order (keys of equal time keep their given order).
  QV_AnimationCurve(std::initializer_list<QV_Keyframe> keys);
  explicit QV_AnimationCurve(std::vector<QV_Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static QV_AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // From (t0, v0) to (t1, v1), flat at both ends.
  static QV_AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // The value v from t0 to t1.
  static QV_AnimationCurve Constant(float t0, float t1, float v);

  // The value at time t: 0 without keys; the first key's value up to its time, the last key's
  // from its time on. A tangent that is not finite holds the earlier key's value up to the next
  // key (a step).
  float Evaluate(float t) const;

  // Inserts a key in time order; its index.
  size_t AddKey(const QV_Keyframe& key);
  size_t AddKey(float time, float value) { return AddKey(QV_Keyframe(time, value)); }
  const std::vector<QV_Keyframe>& Keys() const { return keys_; }
  size_t KeyCount() const { return keys_.size(); }
  // The time of the last key (0 without keys).
  float Length() const { return keys_.empty() ? 0 : keys_.back().time; }

 private:
  std::vector<QV_Keyframe> keys_;
};
