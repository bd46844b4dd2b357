// The default form's inline operations against the base's general ones: a reference form of the
// same scale that keeps only the base arithmetic gives the same source value for every operation
// on every operand, the awkward ones included (past the 32-bit store, negative, divisors 0 and -1,
// a wide source left by sums).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "syncframe/QV_SFWU_FloatBase.h"

namespace {

using Num = QV_SFWU_Float_ByInt;

// Scale 1000, the default form's store, and nothing else of its own.
class Ref : public QV_SFWU_FloatBase {
 public:
  int64_t val = 0;
  int32_t DivBase() const override { return 1000; }
  int32_t DivBase_ZeroCount() const override { return 3; }
  int64_t GetSrcVal() const override { return val; }
  void SetSrcVal(int64_t v) override { val = QV_SFWU_IntOps::Low32(v); }
  void AddSrcVal(int64_t v) override { val = QV_SFWU_IntOps::Add64(val, QV_SFWU_IntOps::Low32(v)); }
  void SetVal(int64_t n) override { val = QV_SFWU_IntOps::Mul32(1000, QV_SFWU_IntOps::Low32(n)); }
};

// Raw sources; 4000000000 is only reachable through sums, so it is set on val directly.
const std::vector<int64_t> kSrc = {0,     1,       -1,        999,         -999,        1000,       -1000,
                                   1500,  -2500,   123456,    -7654321,    2147483647,  -2147483648LL,
                                   -1001, 3000000, 4000000000LL, -4000000000LL};

Num N(int64_t v) {
  Num n;
  n.val = v;
  return n;
}
Ref R(int64_t v) {
  Ref r;
  r.val = v;
  return r;
}

struct Binary {
  const char* what;
  std::function<int64_t(Num, const Num&)> inline_form;
  std::function<int64_t(Ref, const Ref&)> base_form;
};

TEST(FixedPointForms, EveryOperationMatchesTheBaseArithmetic) {
  const std::vector<Binary> ops = {
      {"SetVal_ByOther", [](Num a, const Num& b) { a.SetVal_ByOther(b); return a.val; },
       [](Ref a, const Ref& b) { a.SetVal_ByOther(b); return a.val; }},
      {"Add", [](Num a, const Num& b) { a.Add(b); return a.val; }, [](Ref a, const Ref& b) { a.Add(b); return a.val; }},
      {"Sub", [](Num a, const Num& b) { a.Sub(b); return a.val; }, [](Ref a, const Ref& b) { a.Sub(b); return a.val; }},
      {"Multi", [](Num a, const Num& b) { a.Multi(b); return a.val; },
       [](Ref a, const Ref& b) { a.Multi(b); return a.val; }},
      {"Div", [](Num a, const Num& b) { a.Div(b); return a.val; }, [](Ref a, const Ref& b) { a.Div(b); return a.val; }},
      // The same through a base reference to the operand.
      {"Add(base)", [](Num a, const Num& b) { a.Add(static_cast<const QV_SFWU_FloatBase&>(b)); return a.val; },
       [](Ref a, const Ref& b) { a.Add(b); return a.val; }},
      {"Multi(base)", [](Num a, const Num& b) { a.Multi(static_cast<const QV_SFWU_FloatBase&>(b)); return a.val; },
       [](Ref a, const Ref& b) { a.Multi(b); return a.val; }},
      {"Div(base)", [](Num a, const Num& b) { a.Div(static_cast<const QV_SFWU_FloatBase&>(b)); return a.val; },
       [](Ref a, const Ref& b) { a.Div(b); return a.val; }},
      {"a+b", [](Num a, const Num& b) { return (a + b).val; }, [](Ref a, const Ref& b) { return (a + b).val; }},
      {"a-b", [](Num a, const Num& b) { return (a - b).val; }, [](Ref a, const Ref& b) { return (a - b).val; }},
      {"a*b", [](Num a, const Num& b) { return (a * b).val; }, [](Ref a, const Ref& b) { return (a * b).val; }},
      {"a/b", [](Num a, const Num& b) { return (a / b).val; }, [](Ref a, const Ref& b) { return (a / b).val; }},
      {"a<b", [](Num a, const Num& b) { return int64_t{a < b}; }, [](Ref a, const Ref& b) { return int64_t{a < b}; }},
      {"a<=b", [](Num a, const Num& b) { return int64_t{a <= b}; }, [](Ref a, const Ref& b) { return int64_t{a <= b}; }},
      {"a>b", [](Num a, const Num& b) { return int64_t{a > b}; }, [](Ref a, const Ref& b) { return int64_t{a > b}; }},
      {"a>=b", [](Num a, const Num& b) { return int64_t{a >= b}; }, [](Ref a, const Ref& b) { return int64_t{a >= b}; }},
      // b's source as an integer operand.
      {"Multi(n)", [](Num a, const Num& b) { a.Multi(b.val); return a.val; },
       [](Ref a, const Ref& b) { a.Multi(b.val); return a.val; }},
      {"Div(n)", [](Num a, const Num& b) { a.Div(QV_SFWU_IntOps::Low32(b.val)); return a.val; },
       [](Ref a, const Ref& b) { a.Div(QV_SFWU_IntOps::Low32(b.val)); return a.val; }},
      {"a+n", [](Num a, const Num& b) { return int64_t{a + QV_SFWU_IntOps::Low32(b.val)}; },
       [](Ref a, const Ref& b) { return int64_t{a + QV_SFWU_IntOps::Low32(b.val)}; }},
      {"a-n", [](Num a, const Num& b) { return int64_t{a - QV_SFWU_IntOps::Low32(b.val)}; },
       [](Ref a, const Ref& b) { return int64_t{a - QV_SFWU_IntOps::Low32(b.val)}; }},
      {"a*n32", [](Num a, const Num& b) { return int64_t{a * QV_SFWU_IntOps::Low32(b.val)}; },
       [](Ref a, const Ref& b) { return int64_t{a * QV_SFWU_IntOps::Low32(b.val)}; }},
      {"a*n64", [](Num a, const Num& b) { return a * b.val; }, [](Ref a, const Ref& b) { return a * b.val; }},
      {"n/a", [](Num a, const Num& b) { return int64_t{QV_SFWU_IntOps::Low32(b.val) / a}; },
       [](Ref a, const Ref& b) { return int64_t{QV_SFWU_IntOps::Low32(b.val) / a}; }},
      {"CalcDiv", [](Num a, const Num& b) { a.CalcDiv(QV_SFWU_IntOps::Low32(a.val), QV_SFWU_IntOps::Low32(b.val)); return a.val; },
       [](Ref a, const Ref& b) { a.CalcDiv(QV_SFWU_IntOps::Low32(a.val), QV_SFWU_IntOps::Low32(b.val)); return a.val; }},
      {"CalcDiv_Add",
       [](Num a, const Num& b) { a.CalcDiv_Add(QV_SFWU_IntOps::Low32(b.val), QV_SFWU_IntOps::Low32(a.val)); return a.val; },
       [](Ref a, const Ref& b) { a.CalcDiv_Add(QV_SFWU_IntOps::Low32(b.val), QV_SFWU_IntOps::Low32(a.val)); return a.val; }},
      {"SetVal_DivVal", [](Num a, const Num& b) { a.SetVal_DivVal(a.val, b.val); return a.val; },
       [](Ref a, const Ref& b) { a.SetVal_DivVal(a.val, b.val); return a.val; }},
  };
  for (const Binary& op : ops)
    for (int64_t a : kSrc)
      for (int64_t b : kSrc)
        ASSERT_EQ(op.inline_form(N(a), N(b)), op.base_form(R(a), R(b))) << op.what << " a " << a << " b " << b;
}

TEST(FixedPointForms, UnaryOperationsAndConversionsMatchTheBaseArithmetic) {
  const std::vector<std::pair<const char*, std::function<int64_t(QV_SFWU_FloatBase&)>>> ops = {
      {"GetVal", [](QV_SFWU_FloatBase& x) { return x.GetVal(); }},
      {"GetVal_Int", [](QV_SFWU_FloatBase& x) { return int64_t{x.GetVal_Int()}; }},
      {"IsZero", [](QV_SFWU_FloatBase& x) { return int64_t{x.IsZero()}; }},
      {"Get_Milliseconds", [](QV_SFWU_FloatBase& x) { return int64_t{x.Get_Milliseconds()}; }},
      {"Set_Milliseconds", [](QV_SFWU_FloatBase& x) { x.Set_Milliseconds(QV_SFWU_IntOps::Low32(x.GetSrcVal())); return x.GetSrcVal(); }},
      {"Add_Milliseconds", [](QV_SFWU_FloatBase& x) { x.Add_Milliseconds(-2147483647); return x.GetSrcVal(); }},
      {"GetVal_ByFloat bits", [](QV_SFWU_FloatBase& x) { return int64_t{QV_SFWU_IntOps::FloatToInt32(x.GetVal_ByFloat() * 1000.0f)}; }},
      {"SetVal_ByFloat", [](QV_SFWU_FloatBase& x) { x.SetVal_ByFloat(static_cast<float>(x.GetSrcVal()) / 7.0f); return x.GetSrcVal(); }},
      {"Convert to 100", [](QV_SFWU_FloatBase& x) { return x.GetSrcVal_OtherDiv(100); }},
      {"Convert to 10000", [](QV_SFWU_FloatBase& x) { return x.GetSrcVal_OtherDiv(10000); }},
      {"Convert to 0", [](QV_SFWU_FloatBase& x) { return x.GetSrcVal_OtherDiv(0); }},
      {"Pow 0", [](QV_SFWU_FloatBase& x) { x.Pow(0); return x.GetSrcVal(); }},
      {"Pow 1", [](QV_SFWU_FloatBase& x) { x.Pow(1); return x.GetSrcVal(); }},
      {"Pow 2", [](QV_SFWU_FloatBase& x) { x.Pow(2); return x.GetSrcVal(); }},
      {"Pow 3", [](QV_SFWU_FloatBase& x) { x.Pow(3); return x.GetSrcVal(); }},
      {"Sqrt", [](QV_SFWU_FloatBase& x) { x.Sqrt(); return x.GetSrcVal(); }},
  };
  for (const auto& [what, op] : ops)
    for (int64_t a : kSrc) {
      Num n = N(a);
      Ref r = R(a);
      const int64_t got = op(n), want = op(r);
      ASSERT_EQ(got, want) << what << " a " << a;
    }
}

}  // namespace
