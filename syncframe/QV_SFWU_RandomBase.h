#pragma once
// The seeded random source of one game instance. Every participant seeds it alike and fills the
// same table once; draws walk the table cyclically, so only the position needs rolling back.
#include <cstdint>
#include <memory>
#include <vector>

#include "syncframe/QV_SC_BaseObj.h"
#include "syncframe/QV_SFWU_FloatBase.h"

// Knuth's subtractive generator (the 55-entry lagged form); reproduced bit for bit.
class QV_SFWU_RandomGen {
 public:
  static constexpr int32_t M = 2147483647;

  int32_t entry[56] = {};  // entries 1..55 take part
  int32_t p = 0;
  int32_t q = 21;

  void Seed(int32_t seed);
  // 0 <= value <= M - 1.
  int32_t NextValue();
};

// The table of count values a generator gives from one state, kept as that state and a cursor
// instead of as the values: draws in order cost one step each, and only a draw behind the
// cursor (after a rollback or a wrap) replays from the start.
class QV_SFWU_RandomTable {
 public:
  void Fill(const QV_SFWU_RandomGen& from, int32_t count);
  void clear() { size_ = 0; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Value i, i < size(); reads without moving the cursor.
  int32_t operator[](size_t i) const;
  // Value i, i < size(), moving the cursor past it.
  int32_t Draw(size_t i);
  operator std::vector<int32_t>() const;
  bool operator==(const QV_SFWU_RandomTable& o) const {
    return static_cast<std::vector<int32_t>>(*this) == static_cast<std::vector<int32_t>>(o);
  }
  bool operator==(const std::vector<int32_t>& v) const { return static_cast<std::vector<int32_t>>(*this) == v; }

 private:
  QV_SFWU_RandomGen start_;
  QV_SFWU_RandomGen cur_;  // has given the values before pos_
  size_t pos_ = 0;
  size_t size_ = 0;
};

class QV_SFWU_RandomBase : public QV_SC_BaseObj {
 public:
  QV_SFWU_RandomTable lt_val;
  QV_SFWU_RandomGen random;
  int32_t count_random = 2000;
  int32_t cur_idx = 0;

  // Active from creation, seeded from the clock, with an empty table until Generate.
  QV_SFWU_RandomBase();

  QV_SNAP_CLASS(QV_SFWU_RandomBase)
  // Only the position is copied: the table never changes after Generate.
  void Copy_Snap(QV_SC_BaseObj* t) override;

  // Seeds the generator and rewinds; the table is not refilled.
  virtual void SetSeed(int32_t seed);
  // Refills the table with count_random generator values.
  virtual void Generate();
  // The next table value, wrapping after count_random draws; 0 (and an error log) without a table.
  virtual int32_t Next();
  // min + draw rem (max - min) in wrapping 32-bit arithmetic: [min, max) for max > min. Always
  // consumes one draw; an empty range gives min.
  virtual int32_t Range(int32_t min, int32_t max);
  // 0.000 .. 0.999 in steps of 0.001.
  virtual QV_SFWU_Float_ByInt Range_Percent();
};
