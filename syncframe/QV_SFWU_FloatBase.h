#pragma once
// Fixed-point numbers of the tick world: a signed integer source over a constant scale, so that
// every participant computes bit-identical results. The base writes the arithmetic in terms of
// the scale operations each form overrides, for code that holds a number of unknown form; the
// default form writes the same arithmetic out inline on its source. Products and sums wrap and divisions
// truncate toward zero; the wrapping is done in unsigned arithmetic (see QV_SFWU_IntOps).
#include <cstdint>
#include <string>
#include <string_view>

// Wrapping two's-complement arithmetic without signed overflow, and divisions that never trap.
struct QV_SFWU_IntOps {
  static int64_t Add64(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
  }
  static int64_t Sub64(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
  }
  static int64_t Mul64(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
  }
  static int64_t Neg64(int64_t a) { return static_cast<int64_t>(0 - static_cast<uint64_t>(a)); }
  // Truncating quotient; b == -1 wraps (MIN / -1 == MIN); b == 0 gives 0 (callers check first).
  static int64_t Div64(int64_t a, int64_t b) {
    if (b == 0) return 0;
    if (b == -1) return Neg64(a);
    return a / b;
  }
  static int32_t Add32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
  }
  static int32_t Sub32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
  }
  static int32_t Mul32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
  }
  static int32_t Div32(int32_t a, int32_t b) {
    if (b == 0) return 0;
    if (b == -1) return static_cast<int32_t>(0 - static_cast<uint32_t>(a));
    return a / b;
  }
  // Low 32 bits, signed (modular since C++20).
  static int32_t Low32(int64_t v) { return static_cast<int32_t>(v); }
  // Float to integer, truncated toward zero. NaN gives 0; values beyond the int32 range clamp to
  // its ends, so a wild drawing value cannot produce an undefined conversion.
  static int32_t FloatToInt32(float f);
};

class QV_SFWU_Float_ByInt;

class QV_SFWU_FloatBase {
 public:
  virtual ~QV_SFWU_FloatBase() = default;

  // The shared constant 1 (a default-form number), made on first use.
  static const QV_SFWU_Float_ByInt& One();

  virtual std::string ToString() const;
  virtual int32_t DivBase() const { return 1; }
  virtual int32_t DivBase_ZeroCount() const { return 1; }
  virtual int64_t GetSrcVal() const { return 0; }
  virtual void SetSrcVal(int64_t v) { (void)v; }
  virtual void AddSrcVal(int64_t v) { (void)v; }
  virtual int64_t GetVal() const;
  virtual void SetVal(int64_t n) { (void)n; }
  virtual void SetVal_ByFloat(float f);
  virtual float GetVal_ByFloat() const;
  virtual void CalcDiv(int32_t v, int32_t d);
  virtual void CalcDiv_Add(int32_t v, int32_t d);
  virtual bool IsZero() const;
  virtual int64_t Convert(int32_t other_div, int64_t v) const;
  virtual int64_t GetSrcVal_OtherDiv(int32_t div) const;
  virtual int64_t GetOtherSrcVal_SelfDiv(const QV_SFWU_FloatBase* o) const;
  virtual void SetVal_ByOther(const QV_SFWU_FloatBase& o);
  virtual void Add(const QV_SFWU_FloatBase& o);
  virtual void Sub(const QV_SFWU_FloatBase& o);
  virtual void Multi(const QV_SFWU_FloatBase& o);
  virtual void Multi(int64_t n);
  virtual void Div(const QV_SFWU_FloatBase& o);
  virtual void Div(int32_t n);
  virtual int32_t GetVal_Int() const;
  virtual int32_t GetVal_Decimal() const { return 0; }
  virtual void SetVal_Int(int32_t n) { (void)n; }
  virtual void SetVal_Decimal(int32_t n) { (void)n; }
  virtual bool SetVal_Int_Decimal(std::string_view whole, std::string_view fraction);
  virtual bool Parse(std::string_view text);
  virtual void SetVal_DivVal(int64_t src, int64_t div);
  virtual QV_SFWU_Float_ByInt Lerp(const QV_SFWU_FloatBase& other, const QV_SFWU_FloatBase& per) const;
  virtual void Lerp(const QV_SFWU_FloatBase& a, const QV_SFWU_FloatBase& b, const QV_SFWU_FloatBase& per);
  virtual void Set_Milliseconds(int32_t ms);
  virtual void Add_Milliseconds(int32_t ms);
  virtual int32_t Get_Milliseconds() const;
  virtual void Pow(int32_t n);
  virtual void Sqrt();
  virtual void Abs() {}

  // Forms for an argument that may be missing: nothing happens when o is null.
  int64_t GetOtherSrcVal_SelfDiv(const QV_SFWU_FloatBase& o) const { return GetOtherSrcVal_SelfDiv(&o); }
  void SetVal_ByOther(const QV_SFWU_FloatBase* o) {
    if (o) SetVal_ByOther(*o);
  }
  void Add(const QV_SFWU_FloatBase* o) {
    if (o) Add(*o);
  }
  void Sub(const QV_SFWU_FloatBase* o) {
    if (o) Sub(*o);
  }
  // A literal 0 would otherwise silently pick the pointer forms above.
  void SetVal_ByOther(int) = delete;
  void Add(int) = delete;
  void Sub(int) = delete;
  // Missing text is rejected like empty text.
  bool Parse(const char* text) { return text != nullptr && Parse(std::string_view(text)); }

 protected:
  // The base has no value of its own; only the forms are made, and they copy by value.
  QV_SFWU_FloatBase() = default;
  QV_SFWU_FloatBase(const QV_SFWU_FloatBase&) = default;
  QV_SFWU_FloatBase& operator=(const QV_SFWU_FloatBase&) = default;
};

// The default form: three decimals. val is 64-bit only so that sums can run past the 32-bit
// store; every set keeps the low 32 bits. Final, with its operations written out inline on val:
// where the type is known (every tick-world number) nothing is dispatched. An operand of this
// form is read directly; any other operand is read through its own scale.
class QV_SFWU_Float_ByInt final : public QV_SFWU_FloatBase {
  using Ops = QV_SFWU_IntOps;

 public:
  static constexpr int32_t DIV = 1000;

  int64_t val = 0;

  QV_SFWU_Float_ByInt() = default;
  // The whole number n (source 1000 * n, 32-bit product).
  explicit QV_SFWU_Float_ByInt(int32_t n) { SetVal(n); }
  QV_SFWU_Float_ByInt(const QV_SFWU_Float_ByInt&) = default;
  QV_SFWU_Float_ByInt& operator=(const QV_SFWU_Float_ByInt&) = default;

  int32_t DivBase() const override { return DIV; }
  int32_t DivBase_ZeroCount() const override { return 3; }
  int64_t GetSrcVal() const override { return val; }
  void SetSrcVal(int64_t v) override { val = Ops::Low32(v); }
  void AddSrcVal(int64_t v) override { val = Ops::Add64(val, Ops::Low32(v)); }
  void SetVal(int64_t n) override { val = Ops::Mul32(DIV, Ops::Low32(n)); }
  void Abs() override {
    if (val < 0) val = Ops::Neg64(val);
  }

  int64_t GetVal() const override { return val / DIV; }
  int32_t GetVal_Int() const override { return Ops::Low32(val / DIV); }
  bool IsZero() const override { return val == 0; }
  void SetVal_ByFloat(float f) override { val = Ops::Low32(Ops::FloatToInt32(static_cast<float>(DIV) * f)); }
  float GetVal_ByFloat() const override { return static_cast<float>(val) / static_cast<float>(DIV); }
  void CalcDiv(int32_t v, int32_t d) override { val = d == 0 ? 0 : Ops::Low32(Ops::Div64(Ops::Mul32(v, DIV), d)); }
  void CalcDiv_Add(int32_t v, int32_t d) override {
    if (d != 0) val = Ops::Add64(val, Ops::Low32(Ops::Div64(Ops::Mul32(v, DIV), d)));
  }
  void SetVal_DivVal(int64_t src, int64_t div) override {
    val = div == 0 ? 0 : Ops::Low32(Ops::Div64(Ops::Mul64(DIV, src), div));
  }
  void Set_Milliseconds(int32_t ms) override { val = ms; }
  void Add_Milliseconds(int32_t ms) override { val = Ops::Add64(val, ms); }
  int32_t Get_Milliseconds() const override { return Ops::Low32(val); }

  // v at scale other_div re-expressed at this scale.
  int64_t Convert(int32_t other_div, int64_t v) const override {
    if (DIV > other_div) return Ops::Div64(v, Ops::Div32(DIV, other_div));
    if (DIV == other_div) return v;
    return Ops::Mul64(v, Ops::Div32(other_div, DIV));
  }
  int64_t GetSrcVal_OtherDiv(int32_t div) const override { return Convert(div, val); }

  // Any operand: one read through its scale.
  void SetVal_ByOther(const QV_SFWU_FloatBase& o) override { val = Ops::Low32(o.GetSrcVal_OtherDiv(DIV)); }
  void Add(const QV_SFWU_FloatBase& o) override { AddSrcVal(o.GetSrcVal_OtherDiv(DIV)); }
  void Sub(const QV_SFWU_FloatBase& o) override { AddSrcVal(Ops::Neg64(o.GetSrcVal_OtherDiv(DIV))); }
  void Multi(const QV_SFWU_FloatBase& o) override { MultiSrc(o.GetSrcVal_OtherDiv(DIV)); }
  void Div(const QV_SFWU_FloatBase& o) override { DivSrc(o.GetSrcVal_OtherDiv(DIV)); }

  // An operand of this form: read directly.
  void SetVal_ByOther(const QV_SFWU_Float_ByInt& o) { val = Ops::Low32(o.val); }
  void Add(const QV_SFWU_Float_ByInt& o) { AddSrcVal(o.val); }
  void Sub(const QV_SFWU_Float_ByInt& o) { AddSrcVal(Ops::Neg64(o.val)); }
  void Multi(const QV_SFWU_Float_ByInt& o) { MultiSrc(o.val); }
  void Div(const QV_SFWU_Float_ByInt& o) { DivSrc(o.val); }

  void Multi(int64_t n) override { val = Ops::Low32(Ops::Mul64(val, n)); }
  void Div(int32_t n) override { DivSrc(Ops::Mul32(DIV, n)); }
  void Pow(int32_t n) override;
  void Sqrt() override;

  // The base's forms for a missing argument and its deleted literal forms stay visible.
  using QV_SFWU_FloatBase::Add;
  using QV_SFWU_FloatBase::Div;
  using QV_SFWU_FloatBase::Multi;
  using QV_SFWU_FloatBase::SetVal_ByOther;
  using QV_SFWU_FloatBase::Sub;

 private:
  // The product and quotient with a source q at this scale: 64-bit products, truncating
  // divisions, the low 32 bits kept; a zero divisor leaves the value as it is.
  void MultiSrc(int64_t q) { val = Ops::Low32(Ops::Mul64(val, q) / DIV); }
  void DivSrc(int64_t q) {
    if (q != 0) val = Ops::Low32(Ops::Div64(Ops::Mul64(Ops::Mul64(val, DIV), DIV), q) / DIV);
  }
};

// Two decimals, but it keeps the base's setters: it always holds 0 and serves as the zero handed
// out for a missing number argument.
class QV_SFWU_Float_ByShort final : public QV_SFWU_FloatBase {
 public:
  int16_t val = 0;

  QV_SFWU_Float_ByShort() = default;
  QV_SFWU_Float_ByShort(const QV_SFWU_Float_ByShort&) = default;
  QV_SFWU_Float_ByShort& operator=(const QV_SFWU_Float_ByShort&) = default;

  int32_t DivBase() const override { return 100; }
  int64_t GetSrcVal() const override { return val; }
  int64_t GetVal() const override { return val / 100; }
};

// Number with number: a new default-form number (copy of the left, then the operation).
QV_SFWU_Float_ByInt operator+(const QV_SFWU_FloatBase& a, const QV_SFWU_FloatBase& b);
QV_SFWU_Float_ByInt operator-(const QV_SFWU_FloatBase& a, const QV_SFWU_FloatBase& b);
QV_SFWU_Float_ByInt operator*(const QV_SFWU_FloatBase& a, const QV_SFWU_FloatBase& b);
QV_SFWU_Float_ByInt operator/(const QV_SFWU_FloatBase& a, const QV_SFWU_FloatBase& b);

// Number with integer: integers.
int32_t operator+(const QV_SFWU_FloatBase& a, int32_t n);  // low 32 bits of GetVal() + n
int32_t operator-(const QV_SFWU_FloatBase& a, int32_t n);
int32_t operator*(int32_t n, const QV_SFWU_FloatBase& a);  // low 32 bits of (r * n) / D
int32_t operator*(const QV_SFWU_FloatBase& a, int32_t n);
int64_t operator*(int64_t n, const QV_SFWU_FloatBase& a);  // (r * n) / D
int64_t operator*(const QV_SFWU_FloatBase& a, int64_t n);
int32_t operator/(int32_t n, const QV_SFWU_FloatBase& a);  // (n * D) / r; 0 when r is 0

// The right operand is re-expressed at the left's scale. There is deliberately no ==: the
// numbers are compared through their source values.
bool operator<(const QV_SFWU_FloatBase& a, const QV_SFWU_FloatBase& b);
bool operator<=(const QV_SFWU_FloatBase& a, const QV_SFWU_FloatBase& b);
bool operator>(const QV_SFWU_FloatBase& a, const QV_SFWU_FloatBase& b);
bool operator>=(const QV_SFWU_FloatBase& a, const QV_SFWU_FloatBase& b);

// Both of the default form: inline, nothing dispatched.
inline QV_SFWU_Float_ByInt operator+(const QV_SFWU_Float_ByInt& a, const QV_SFWU_Float_ByInt& b) {
  QV_SFWU_Float_ByInt r;
  r.SetVal_ByOther(a);
  r.Add(b);
  return r;
}
inline QV_SFWU_Float_ByInt operator-(const QV_SFWU_Float_ByInt& a, const QV_SFWU_Float_ByInt& b) {
  QV_SFWU_Float_ByInt r;
  r.SetVal_ByOther(a);
  r.Sub(b);
  return r;
}
inline QV_SFWU_Float_ByInt operator*(const QV_SFWU_Float_ByInt& a, const QV_SFWU_Float_ByInt& b) {
  QV_SFWU_Float_ByInt r;
  r.SetVal_ByOther(a);
  r.Multi(b);
  return r;
}
inline QV_SFWU_Float_ByInt operator/(const QV_SFWU_Float_ByInt& a, const QV_SFWU_Float_ByInt& b) {
  QV_SFWU_Float_ByInt r;
  r.SetVal_ByOther(a);
  r.Div(b);
  return r;
}
inline int32_t operator+(const QV_SFWU_Float_ByInt& a, int32_t n) { return QV_SFWU_IntOps::Add32(a.GetVal_Int(), n); }
inline int32_t operator-(const QV_SFWU_Float_ByInt& a, int32_t n) { return QV_SFWU_IntOps::Sub32(a.GetVal_Int(), n); }
inline int64_t operator*(int64_t n, const QV_SFWU_Float_ByInt& a) {
  return QV_SFWU_IntOps::Mul64(a.val, n) / QV_SFWU_Float_ByInt::DIV;
}
inline int64_t operator*(const QV_SFWU_Float_ByInt& a, int64_t n) { return n * a; }
inline int32_t operator*(int32_t n, const QV_SFWU_Float_ByInt& a) { return QV_SFWU_IntOps::Low32(static_cast<int64_t>(n) * a); }
inline int32_t operator*(const QV_SFWU_Float_ByInt& a, int32_t n) { return n * a; }
inline int32_t operator/(int32_t n, const QV_SFWU_Float_ByInt& a) {
  if (a.val == 0) return 0;
  return QV_SFWU_IntOps::Low32(QV_SFWU_IntOps::Div64(QV_SFWU_IntOps::Mul32(n, QV_SFWU_Float_ByInt::DIV), a.val));
}
inline bool operator<(const QV_SFWU_Float_ByInt& a, const QV_SFWU_Float_ByInt& b) { return a.val < b.val; }
inline bool operator<=(const QV_SFWU_Float_ByInt& a, const QV_SFWU_Float_ByInt& b) { return a.val <= b.val; }
inline bool operator>(const QV_SFWU_Float_ByInt& a, const QV_SFWU_Float_ByInt& b) { return a.val > b.val; }
inline bool operator>=(const QV_SFWU_Float_ByInt& a, const QV_SFWU_Float_ByInt& b) { return a.val >= b.val; }
