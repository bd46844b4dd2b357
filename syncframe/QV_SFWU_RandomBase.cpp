/*
 * Supplies repeatable random numbers from a seeded subtractive generator. SetSeed starts the
 * stream, Generate fixes a table of count_random values from it, and Next walks that table by
 * cur_idx, which Range and Range_Percent build on. The table stores generator states and
 * recomputes values on demand, so a position in the sequence is just an index, and that index is
 * what a snapshot copies here.
 */
#include "syncframe/QV_SFWU_RandomBase.h"

#include <chrono>
#include <string>

#include "syncframe/QV_SFW_Global.h"

using Ops = QV_SFWU_IntOps;

void QV_SFWU_RandomGen::Seed(int32_t seed) {
  // INT32_MIN has no positive counterpart, so M stands in. Seeds 5 and -5 give the same stream.
  const int32_t t = seed == INT32_MIN ? M : (seed < 0 ? -seed : seed);
  int32_t mj = Ops::Sub32(161803398, t);
  entry[55] = mj;
  int32_t mk = 1;
  for (int32_t i = 1; i < 55; ++i) {
    // Steps of 21 modulo 55 visit slots 1 to 54 once each: 21, 42, 8 and so on.
    const int32_t ii = (21 * i) % 55;
    entry[ii] = mk;
    mk = Ops::Sub32(mj, mk);
    if (mk < 0) mk = Ops::Add32(mk, M);
    mj = entry[ii];
  }
  for (int32_t k = 0; k < 4; ++k) {
    for (int32_t i = 1; i < 56; ++i) {
      // Works in place, so the order counts: from i = 25 on, the slot read (entry[1] first) was
      // already changed in this pass.
      entry[i] = Ops::Sub32(entry[i], entry[1 + (i + 30) % 55]);
      if (entry[i] < 0) entry[i] = Ops::Add32(entry[i], M);
    }
  }
  p = 0;
  q = 21;
}

int32_t QV_SFWU_RandomGen::NextValue() {
  if (++p >= 56) p = 1;
  if (++q >= 56) q = 1;
  int32_t r = Ops::Sub32(entry[p], entry[q]);
  if (r == M) r = M - 1;
  if (r < 0) r = Ops::Add32(r, M);
  // Storing the result back is what advances the stream; copying the generator therefore copies
  // its position.
  entry[p] = r;
  return r;
}

QV_SFWU_RandomBase::QV_SFWU_RandomBase() {
  activeInst = true;
  // Never drawn from before the instance seeds it; the clock only mirrors an unseeded source.
  random.Seed(static_cast<int32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

// t must be a QV_SFWU_RandomBase, as the cast is unchecked. The table is not copied here, so the
// index means the same draw only if both sides were seeded and generated alike.
void QV_SFWU_RandomBase::Copy_Snap(QV_SC_BaseObj* t) {
  QV_SC_BaseObj::Copy_Snap(t);
  const int32_t before = cur_idx;
  cur_idx = static_cast<QV_SFWU_RandomBase*>(t)->cur_idx;
  if (QV_SFW_Global::DEBUG_LOG) {
    QV_SFW_Global::LogMsg(false, "랜덤 스냅샷 a : " + std::to_string(before));
    QV_SFW_Global::LogMsg(false, "랜덤 스냅샷 b : " + std::to_string(cur_idx));
  }
}

// The table keeps its old values until Generate is called.
void QV_SFWU_RandomBase::SetSeed(int32_t seed) {
  if (QV_SFW_Global::DEBUG_LOG) QV_SFW_Global::LogMsg(false, "랜덤 시드!!!---->>>> " + std::to_string(seed));
  random.Seed(seed);
  cur_idx = 0;
}

void QV_SFWU_RandomTable::Fill(const QV_SFWU_RandomGen& from, int32_t count) {
  // cur_ is the state whose next value has index pos_, and start_ the state for index 0.
  start_ = cur_ = from;
  pos_ = 0;
  size_ = count > 0 ? static_cast<size_t>(count) : 0;
}

int32_t QV_SFWU_RandomTable::operator[](size_t i) const {
  // Works on a copy, so peeking leaves the drawing position alone.
  QV_SFWU_RandomGen g = i >= pos_ ? cur_ : start_;
  for (size_t k = i >= pos_ ? pos_ : 0; k < i; ++k) g.NextValue();
  return g.NextValue();
}

int32_t QV_SFWU_RandomTable::Draw(size_t i) {
  // Going back replays from the start: at pos_ 5, Draw(2) resets, skips two values and leaves pos_
  // at 3. Ascending draws cost one step each.
  if (i < pos_) {
    cur_ = start_;
    pos_ = 0;
  }
  for (; pos_ < i; ++pos_) cur_.NextValue();
  ++pos_;
  return cur_.NextValue();
}

QV_SFWU_RandomTable::operator std::vector<int32_t>() const {
  std::vector<int32_t> v;
  v.reserve(size_);
  QV_SFWU_RandomGen g = start_;
  for (size_t i = 0; i < size_; ++i) v.push_back(g.NextValue());
  return v;
}

void QV_SFWU_RandomBase::Generate() {
  lt_val.Fill(random, count_random);
  // The generator moves on past the table, as drawing it out would have.
  for (int32_t i = 0; i < count_random; ++i) random.NextValue();
}

int32_t QV_SFWU_RandomBase::Next() {
  // After the last value the same table repeats from the beginning.
  if (cur_idx >= count_random) cur_idx = 0;
  if (cur_idx < 0 || static_cast<size_t>(cur_idx) >= lt_val.size()) {
    QV_SFW_Global::LogMsg(true, "QV_SFWU_RandomBase.Next : no generated value at " + std::to_string(cur_idx));
    return 0;
  }
  return lt_val.Draw(static_cast<size_t>(cur_idx++));
}

int32_t QV_SFWU_RandomBase::Range(int32_t min, int32_t max) {
  // Drawn before the range is looked at, so an empty range uses up a value too. max is excluded: 5
  // to 8 with v = 10 gives 5 + 10 % 3 = 6.
  const int32_t v = Next();
  const int32_t span = Ops::Sub32(max, min);
  // v is never negative, so neither is the remainder. An empty range gives min (no division).
  const int32_t rem = (span == 0 || span == -1) ? 0 : v % span;
  const int32_t result = Ops::Add32(min, rem);
  if (QV_SFW_Global::DEBUG_LOG) {
    QV_SFW_Global::LogMsg(false, "랜덤 발생 Next-------->>>> " + std::to_string(v));
    QV_SFW_Global::LogMsg(false, "랜덤 발생 최종-------->>>> " + std::to_string(result) + " : " + std::to_string(min) +
                                     " : " + std::to_string(max));
  }
  return result;
}

QV_SFWU_Float_ByInt QV_SFWU_RandomBase::Range_Percent() {
  QV_SFWU_Float_ByInt n;
  // A draw of 1234 becomes 1234 * 1000 / 10000 = 123, or 0.123; the largest, 9999, gives 0.999, so
  // 1 is not reached.
  n.CalcDiv(Range(0, 10000), 10000);
  return n;
}
