/*
 * Keeps a curve's keys sorted by time, through the sorting constructor and AddKey's ordered
 * insert, so that Evaluate can find the two keys around a time by binary search. The named
 * builders only choose keys and tangents.
 */
#include "engine/QV_Curve.h"

#include <algorithm>
#include <cmath>

QV_AnimationCurve::QV_AnimationCurve(std::initializer_list<QV_Keyframe> keys)
    : QV_AnimationCurve(std::vector<QV_Keyframe>(keys)) {}

QV_AnimationCurve::QV_AnimationCurve(std::vector<QV_Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const QV_Keyframe& a, const QV_Keyframe& b) { return a.time < b.time; });
}

QV_AnimationCurve QV_AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  const float dt = t1 - t0;
  // Equal times give slope 0 instead of a division by zero.
  const float slope = dt != 0 ? (v1 - v0) / dt : 0.0f;
  return QV_AnimationCurve({QV_Keyframe(t0, v0, 0, slope), QV_Keyframe(t1, v1, slope, 0)});
}

QV_AnimationCurve QV_AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  // The tangents default to 0, which gives the flat ends: from (0, 0) to (1, 1), time 0.25
  // evaluates to 0.15625.
  return QV_AnimationCurve({QV_Keyframe(t0, v0), QV_Keyframe(t1, v1)});
}

QV_AnimationCurve QV_AnimationCurve::Constant(float t0, float t1, float v) {
  return QV_AnimationCurve({QV_Keyframe(t0, v), QV_Keyframe(t1, v)});
}

size_t QV_AnimationCurve::AddKey(const QV_Keyframe& key) {
  // Searching past equal times puts the new key after them, the same order the stable sort keeps.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float t, const QV_Keyframe& k) { return t < k.time; });
  const auto at = keys_.insert(it, key);
  return static_cast<size_t>(at - keys_.begin());
}

float QV_AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0;
  // NaN fails both range checks below, and the search would then return the end, which must not be
  // read.
  if (std::isnan(t)) return keys_.front().value;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // The first key after t; keys of equal time fall on either side, never between.
  auto hi = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const QV_Keyframe& k) { return x < k.time; });
  const QV_Keyframe& k0 = *(hi - 1);
  const QV_Keyframe& k1 = *hi;
  const float dt = k1.time - k0.time;  // above 0: k0.time <= t < k1.time
  // An infinite tangent times a zero weight would give NaN.
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
  const float s = (t - k0.time) / dt;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Tangents are slopes per unit of time, so dt scales them to the 0..1 span of s.
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}
