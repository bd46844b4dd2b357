/*
 * Computes on integer sources. An operation has its operand re-express itself at the receiver's
 * scale, works on the two integers, then stores through SetSrcVal or AddSrcVal, which a form
 * overrides to hold a value. The number-with-number operators build a fresh default-form result
 * and leave their operands alone, while those taking an integer return plain integers. Text passes
 * from Parse through SetVal_Int_Decimal to ParseInt64.
 */
#include "syncframe/QV_SFWU_FloatBase.h"

#include <cmath>

using Ops = QV_SFWU_IntOps;

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Optional sign and decimal digits, nothing else; false on overflow of int64.
bool ParseInt64(std::string_view s, int64_t& out) {
  bool neg = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    neg = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  // Accumulate the magnitude in unsigned so that INT64_MIN itself is representable.
  const uint64_t limit = neg ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  uint64_t mag = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    const auto d = static_cast<uint64_t>(c - '0');
    // Tests mag * 10 + d against limit without forming the product, which could wrap. For a
    // positive number, mag 922337203685477580 accepts a 7 and refuses an 8.
    if (mag > (limit - d) / 10) return false;
    mag = mag * 10 + d;
  }
  // Negating in unsigned turns a magnitude of 2^63 into INT64_MIN without signed overflow.
  out = static_cast<int64_t>(neg ? 0 - mag : mag);
  return true;
}

// Pow and Sqrt for the base and for the default form: one algorithm, and on the default form
// every step resolves to the inline operations.
template <class Num>
void PowOn(Num& self, int32_t n) {
  if (n == 0) {
    self.SetVal(1);
    return;
  }
  if (n < 2) return;
  QV_SFWU_Float_ByInt t;
  t.SetVal_ByOther(self);
  // self stays the unchanged factor while t collects the product, truncated at each step: 1.5 to
  // the third runs 1500, 2250, 3375.
  for (int32_t i = 1; i < n; ++i) t.Multi(self);
  self.SetVal_ByOther(t);
}

// Always ten steps from 1: large inputs are not converged, and results must match that.
template <class Num>
void SqrtOn(Num& self) {
  QV_SFWU_Float_ByInt x(1);
  QV_SFWU_Float_ByInt y;
  // Newton's step, x = (self / x + x) / 2. For 4 the sources run 2500, 2050, 2000 and stay there;
  // for 0, x is halved from 1000 and reaches 0 on the tenth step.
  for (int i = 0; i < 10; ++i) {
    y.SetVal_ByOther(self);
    y.Div(x);
    y.Add(x);
    y.Div(2);
    x = y;
  }
  self.SetVal_ByOther(x);
}

}  // namespace

int32_t QV_SFWU_IntOps::FloatToInt32(float f) {
  if (std::isnan(f)) return 0;
  // INT32_MAX has no exact float, so the bound is 2^31; casting from there upward would be
  // undefined.
  if (f >= 2147483648.0f) return INT32_MAX;
  if (f <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(f);
}

const QV_SFWU_Float_ByInt& QV_SFWU_FloatBase::One() {
  static const QV_SFWU_Float_ByInt one(1);
  return one;
}

std::string QV_SFWU_FloatBase::ToString() const {
  return "[" + std::to_string(GetSrcVal()) + " / " + std::to_string(DivBase()) + "]";
}

int64_t QV_SFWU_FloatBase::GetVal() const { return Ops::Div64(GetSrcVal(), DivBase()); }

void QV_SFWU_FloatBase::SetVal_ByFloat(float f) {
  SetSrcVal(Ops::FloatToInt32(static_cast<float>(DivBase()) * f));
}

float QV_SFWU_FloatBase::GetVal_ByFloat() const {
  return static_cast<float>(GetSrcVal()) / static_cast<float>(DivBase());
}

// Scales v up before dividing so the fraction survives: 1 by 3 at scale 1000 is 1000 / 3 = 333.
// The product is 32-bit and wraps once v passes 2147483 at that scale. A zero d stores 0 here,
// whereas CalcDiv_Add leaves the number alone.
void QV_SFWU_FloatBase::CalcDiv(int32_t v, int32_t d) {
  if (d == 0) {
    SetSrcVal(0);
    return;
  }
  SetSrcVal(Ops::Div64(Ops::Mul32(v, DivBase()), d));
}

void QV_SFWU_FloatBase::CalcDiv_Add(int32_t v, int32_t d) {
  if (d == 0) return;
  AddSrcVal(Ops::Div64(Ops::Mul32(v, DivBase()), d));
}

bool QV_SFWU_FloatBase::IsZero() const { return GetSrcVal() == 0; }

// Takes v from this number's scale to other_div: 1234 at scale 1000 becomes 123 at 100, and 123 at
// 100 becomes 1230 at 1000. The ratio is a whole-number division, so one scale has to be a
// multiple of the other.
int64_t QV_SFWU_FloatBase::Convert(int32_t other_div, int64_t v) const {
  const int32_t d = DivBase();
  if (d > other_div) return Ops::Div64(v, Ops::Div32(d, other_div));
  if (d == other_div) return v;
  return Ops::Mul64(v, Ops::Div32(other_div, d));
}

int64_t QV_SFWU_FloatBase::GetSrcVal_OtherDiv(int32_t div) const { return Convert(div, GetSrcVal()); }

// The operand does the conversion, because Convert starts from the scale of the object it is
// called on. Null counts as zero.
int64_t QV_SFWU_FloatBase::GetOtherSrcVal_SelfDiv(const QV_SFWU_FloatBase* o) const {
  return o ? o->GetSrcVal_OtherDiv(DivBase()) : 0;
}

void QV_SFWU_FloatBase::SetVal_ByOther(const QV_SFWU_FloatBase& o) { SetSrcVal(GetOtherSrcVal_SelfDiv(&o)); }

void QV_SFWU_FloatBase::Add(const QV_SFWU_FloatBase& o) { AddSrcVal(GetOtherSrcVal_SelfDiv(&o)); }

void QV_SFWU_FloatBase::Sub(const QV_SFWU_FloatBase& o) { AddSrcVal(Ops::Neg64(GetOtherSrcVal_SelfDiv(&o))); }

// Both sources carry the scale, so one division takes the surplus out: 1500 * 2500 / 1000 = 3750.
void QV_SFWU_FloatBase::Multi(const QV_SFWU_FloatBase& o) {
  const int64_t p = Ops::Mul64(GetSrcVal(), GetOtherSrcVal_SelfDiv(&o));
  SetSrcVal(Ops::Div64(p, DivBase()));
}

void QV_SFWU_FloatBase::Multi(int64_t n) { SetSrcVal(Ops::Mul64(GetSrcVal(), n)); }

// 3 by 2 at scale 1000 is 3000 * 1000 * 1000 / 2000 / 1000 = 1500. A divisor that truncates to 0
// at this scale leaves the number unchanged.
void QV_SFWU_FloatBase::Div(const QV_SFWU_FloatBase& o) {
  const int64_t q = GetOtherSrcVal_SelfDiv(&o);
  if (q == 0) return;
  const int64_t d = DivBase();
  SetSrcVal(Ops::Div64(Ops::Div64(Ops::Mul64(Ops::Mul64(GetSrcVal(), d), d), q), d));
}

void QV_SFWU_FloatBase::Div(int32_t n) {
  const int64_t m = Ops::Mul32(DivBase(), n);
  if (m == 0) return;
  const int64_t d = DivBase();
  SetSrcVal(Ops::Div64(Ops::Div64(Ops::Mul64(Ops::Mul64(GetSrcVal(), d), d), m), d));
}

int32_t QV_SFWU_FloatBase::GetVal_Int() const { return Ops::Low32(GetVal()); }

// Both texts are checked before anything is stored, so false leaves the number untouched. At three
// decimals "-5" with "25" gives -5000 - 250 = -5250, and digits past the third are dropped.
bool QV_SFWU_FloatBase::SetVal_Int_Decimal(std::string_view whole, std::string_view fraction) {
  whole = Trim(whole);
  fraction = Trim(fraction);
  int64_t w = 0;
  if (whole.empty() || !ParseInt64(whole, w)) return false;
  const int64_t base = Ops::Mul64(w, DivBase());
  if (fraction.empty()) {
    SetSrcVal(base);
    return true;
  }
  // A malformed table cell is refused rather than half-read.
  for (char c : fraction) {
    if (c < '0' || c > '9') return false;
  }
  // The first DivBase_ZeroCount digits, padded with zeros: "5" is 500 at three decimals.
  int64_t frac = 0;
  const int32_t digits = DivBase_ZeroCount();
  for (int32_t i = 0; i < digits; ++i) {
    const int64_t digit = static_cast<size_t>(i) < fraction.size() ? fraction[static_cast<size_t>(i)] - '0' : 0;
    frac = Ops::Add64(Ops::Mul64(frac, 10), digit);
  }
  // The sign belongs to the text, so "-0.5" is negative although its whole part is 0.
  SetSrcVal(whole.front() == '-' ? Ops::Sub64(base, frac) : Ops::Add64(base, frac));
  return true;
}

// "5." reads as 5 and "1.2.3" as 1.2, while ".5" is refused because its whole part is empty.
bool QV_SFWU_FloatBase::Parse(std::string_view text) {
  if (text.empty()) return false;
  const size_t dot = text.find('.');
  if (dot == std::string_view::npos) return SetVal_Int_Decimal(text, {});
  std::string_view fraction = text.substr(dot + 1);
  fraction = fraction.substr(0, fraction.find('.'));  // later pieces are ignored
  return SetVal_Int_Decimal(text.substr(0, dot), fraction);
}

// Same quotient as CalcDiv, but with a 64-bit product.
void QV_SFWU_FloatBase::SetVal_DivVal(int64_t src, int64_t div) {
  if (div == 0) {
    SetSrcVal(0);
    return;
  }
  SetSrcVal(Ops::Div64(Ops::Mul64(DivBase(), src), div));
}

// per is not clamped: from 10 to 20, 0.25 gives 12.5 and 1.5 gives 25.
QV_SFWU_Float_ByInt QV_SFWU_FloatBase::Lerp(const QV_SFWU_FloatBase& other, const QV_SFWU_FloatBase& per) const {
  return *this + (other - *this) * per;
}

// The result is complete before it is stored, so this number may itself be a, b or per.
void QV_SFWU_FloatBase::Lerp(const QV_SFWU_FloatBase& a, const QV_SFWU_FloatBase& b, const QV_SFWU_FloatBase& per) {
  SetVal_ByOther(a + (b - a) * per);
}

void QV_SFWU_FloatBase::Set_Milliseconds(int32_t ms) { SetSrcVal(Ops::Low32(Convert(1000, ms))); }

void QV_SFWU_FloatBase::Add_Milliseconds(int32_t ms) { AddSrcVal(Ops::Low32(Convert(1000, ms))); }

int32_t QV_SFWU_FloatBase::Get_Milliseconds() const { return Ops::Low32(Convert(1000, GetSrcVal())); }

void QV_SFWU_FloatBase::Pow(int32_t n) { PowOn(*this, n); }

void QV_SFWU_FloatBase::Sqrt() { SqrtOn(*this); }

void QV_SFWU_Float_ByInt::Pow(int32_t n) { PowOn(*this, n); }

void QV_SFWU_Float_ByInt::Sqrt() { SqrtOn(*this); }

// Copying a first brings it to the default scale, so the result has three decimals whatever forms
// a and b have.
QV_SFWU_Float_ByInt operator+(const QV_SFWU_FloatBase& a, const QV_SFWU_FloatBase& b) {
  QV_SFWU_Float_ByInt r;
  r.SetVal_ByOther(a);
  r.Add(b);
  return r;
}

QV_SFWU_Float_ByInt operator-(const QV_SFWU_FloatBase& a, const QV_SFWU_FloatBase& b) {
  QV_SFWU_Float_ByInt r;
  r.SetVal_ByOther(a);
  r.Sub(b);
  return r;
}

QV_SFWU_Float_ByInt operator*(const QV_SFWU_FloatBase& a, const QV_SFWU_FloatBase& b) {
  QV_SFWU_Float_ByInt r;
  r.SetVal_ByOther(a);
  r.Multi(b);
  return r;
}

QV_SFWU_Float_ByInt operator/(const QV_SFWU_FloatBase& a, const QV_SFWU_FloatBase& b) {
  QV_SFWU_Float_ByInt r;
  r.SetVal_ByOther(a);
  r.Div(b);
  return r;
}

// The fraction is cut before adding: 1.9 + 2 is 3.
int32_t operator+(const QV_SFWU_FloatBase& a, int32_t n) { return Ops::Add32(a.GetVal_Int(), n); }

int32_t operator-(const QV_SFWU_FloatBase& a, int32_t n) { return Ops::Sub32(a.GetVal_Int(), n); }

// Multiplies before truncating, so the fraction counts: 3 * 1.5 is 4500 / 1000 = 4.
int64_t operator*(int64_t n, const QV_SFWU_FloatBase& a) { return Ops::Div64(Ops::Mul64(a.GetSrcVal(), n), a.DivBase()); }

int64_t operator*(const QV_SFWU_FloatBase& a, int64_t n) { return n * a; }

// The cast selects the 64-bit overload; without it this operator would call itself.
int32_t operator*(int32_t n, const QV_SFWU_FloatBase& a) { return Ops::Low32(static_cast<int64_t>(n) * a); }

int32_t operator*(const QV_SFWU_FloatBase& a, int32_t n) { return n * a; }

// n is scaled up first: 10 / 2.5 is 10000 / 2500 = 4.
int32_t operator/(int32_t n, const QV_SFWU_FloatBase& a) {
  const int64_t r = a.GetSrcVal();
  if (r == 0) return 0;
  return Ops::Low32(Ops::Div64(Ops::Mul32(n, a.DivBase()), r));
}

// Conversion to the left's scale can drop digits, so swapping sides may change the answer: 1.23 at
// scale 100 is not below 1.239 at scale 1000 (123 against 123), yet 1.239 > 1.23 holds (1239
// against 1230).
bool operator<(const QV_SFWU_FloatBase& a, const QV_SFWU_FloatBase& b) {
  return a.GetSrcVal() < a.GetOtherSrcVal_SelfDiv(&b);
}

bool operator<=(const QV_SFWU_FloatBase& a, const QV_SFWU_FloatBase& b) {
  return a.GetSrcVal() <= a.GetOtherSrcVal_SelfDiv(&b);
}

bool operator>(const QV_SFWU_FloatBase& a, const QV_SFWU_FloatBase& b) {
  return a.GetSrcVal() > a.GetOtherSrcVal_SelfDiv(&b);
}

bool operator>=(const QV_SFWU_FloatBase& a, const QV_SFWU_FloatBase& b) {
  return a.GetSrcVal() >= a.GetOtherSrcVal_SelfDiv(&b);
}
