/*
 * Moves scores through linked stages while keeping the arithmetic inside int. Add_Score feeds
 * stage 0, Update shifts scores onward as each stage's timer runs out, and Calc_All reads the
 * total without changing anything. The links are raw pointers into the stage vector, so Ready must
 * run after the last Add_AverageScore: growing the vector can move the stages.
 */
#include "toolkit/QV_AverageScore.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"

int QV_AverageScore::_AverageScore::Average() const {
  if (Influence < 0) return 0;
  // Truncated toward zero, and kept inside int: a huge score times a weight must not be UB.
  const double v = std::trunc(static_cast<double>(Influence) * score);
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

void QV_AverageScore::_AverageScore::Calc() {
  // Stage 0 has no predecessor, so it keeps its score until stage 1 takes it. With score 10 and a
  // predecessor at 30, this stage becomes 20 and the predecessor 0.
  if (!before) return;
  // The sum in 64 bits: two large scores must not overflow before the halving.
  score = static_cast<int>((static_cast<int64_t>(score) + before->score) / 2);
  before->score = 0;
}

void QV_AverageScore::_AverageScore::Update(float dt) {
  if (Influence < 0) return;
  time_cur += dt;
  if (time_cur < time_Rating) return;
  Calc();
  // Time beyond the interval is dropped, and one call averages at most once: steps of 0.4 against
  // an interval of 1 fire on the third.
  time_cur = 0;
}

QV_AverageScore::QV_AverageScore(const QV_AverageScore& o) : list_AverageScore(o.list_AverageScore) {
  // Stage 1 is the first that can have a link, so it shows whether the source was Ready. The
  // copied pointers still aim at the source's stages and must be rebuilt or cleared.
  const bool linked = list_AverageScore.size() > 1 && o.list_AverageScore[1].before;
  if (linked) Ready();
  else
    for (auto& s : list_AverageScore) s.before = nullptr;
}

QV_AverageScore& QV_AverageScore::operator=(const QV_AverageScore& o) {
  if (this != &o) {
    QV_AverageScore copy(o);
    list_AverageScore = std::move(copy.list_AverageScore);  // a moved vector keeps its elements' places
  }
  return *this;
}

void QV_AverageScore::Add_AverageScore(float Influence, float time_Rating) {
  _AverageScore s;
  s.Influence = Influence;
  s.time_Rating = time_Rating;
  list_AverageScore.push_back(s);
}

void QV_AverageScore::Ready() {
  for (size_t i = 0; i < list_AverageScore.size(); ++i)
    list_AverageScore[i].before = i == 0 ? nullptr : &list_AverageScore[i - 1];
}

void QV_AverageScore::Add_Score(int score) {
  if (list_AverageScore.empty()) {
    QV_Log::Error("QV_AverageScore.Add_Score : no stage");
    return;
  }
  int64_t v = static_cast<int64_t>(list_AverageScore[0].score) + score;
  if (v > std::numeric_limits<int>::max()) v = std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) v = std::numeric_limits<int>::min();
  list_AverageScore[0].score = static_cast<int>(v);
}

void QV_AverageScore::Update() { Update(static_cast<float>(QV_Time::DeltaTime())); }

void QV_AverageScore::Update(float dt) {
  // Front to back matters when timers coincide: scores 8, 0, 0 with all stages due become 0, 0, 2
  // in one call.
  for (auto& s : list_AverageScore) s.Update(dt);
}

int QV_AverageScore::Calc_All() const {
  int64_t sum = 0;
  // Each stage is truncated before summing, so two stages of 1.5 add up to 2, not 3.
  for (const auto& s : list_AverageScore) sum += s.Average();
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}
