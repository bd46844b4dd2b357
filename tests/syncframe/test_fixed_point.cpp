#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "syncframe/QV_SFWU_FloatBase.h"

namespace {

using Num = QV_SFWU_Float_ByInt;

Num Src(int64_t v) {
  Num n;
  n.SetSrcVal(v);
  return n;
}

// A scale-100 number with a chosen source value (the form's own setters ignore every value).
QV_SFWU_Float_ByShort Short(int16_t v) {
  QV_SFWU_Float_ByShort s;
  s.val = v;
  return s;
}

TEST(FixedPointStore, SetKeepsLow32BitsWhileSumsRunWide) {
  Num a;
  a.SetSrcVal(3000000500LL);
  EXPECT_EQ(a.GetSrcVal(), -1294966796);

  Num b;
  b.AddSrcVal(2000000000);
  b.AddSrcVal(2000000000);
  EXPECT_EQ(b.GetSrcVal(), 4000000000LL);
  Num c;
  c.SetVal_ByOther(b);
  EXPECT_EQ(c.GetSrcVal(), -294967296);
  // Operators copy their left operand in the same way.
  EXPECT_EQ((b + Num()).GetSrcVal(), -294967296);

  // AddSrcVal takes only the low 32 bits of its argument.
  Num d;
  d.AddSrcVal((int64_t{1} << 32) + 7);
  EXPECT_EQ(d.GetSrcVal(), 7);
}

TEST(FixedPointStore, WholeNumbersUseA32BitProduct) {
  EXPECT_EQ(Num(3).GetSrcVal(), 3000);
  EXPECT_EQ(Num(-2).GetSrcVal(), -2000);
  EXPECT_EQ(Num(3000000).GetSrcVal(), -1294967296);  // 3e9 wrapped
  Num n;
  n.SetVal((int64_t{1} << 32) + 5);  // only the low 32 bits of n count
  EXPECT_EQ(n.GetSrcVal(), 5000);
  EXPECT_EQ(QV_SFWU_FloatBase::One().GetSrcVal(), 1000);
  EXPECT_EQ(&QV_SFWU_FloatBase::One(), &QV_SFWU_FloatBase::One());
}

TEST(FixedPointStore, WholePartTruncatesTowardZero) {
  struct Case {
    int64_t src;
    int64_t whole;
  } cases[] = {{-999, 0}, {-1500, -1}, {-2000, -2}, {1999, 1}, {999, 0}, {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(Src(c.src).GetVal(), c.whole) << c.src;

  Num wide;  // 5e12 source: whole part 5e9, whose low 32 bits are 705032704
  for (int i = 0; i < 2500; ++i) wide.AddSrcVal(2000000000);
  EXPECT_EQ(wide.GetVal(), 5000000000LL);
  EXPECT_EQ(wide.GetVal_Int(), 705032704);
}

TEST(FixedPointArithmetic, MultiplyTruncatesAndWraps) {
  struct Case {
    int64_t a, b, product;
  } cases[] = {
      {1500, 1500, 2250}, {1, 500, 0}, {-1, 500, 0}, {-1500, 2000, -3000}, {1100, 1100, 1210},
      {2000000000, 2000000000, -1827012608},  // 4e15 kept to 32 bits
  };
  for (const Case& c : cases) {
    const Num a = Src(c.a), b = Src(c.b);
    EXPECT_EQ((a * b).GetSrcVal(), c.product) << c.a << " * " << c.b;
    EXPECT_EQ(a.GetSrcVal(), c.a);  // operands untouched
  }

  // A 64-bit product past the int64 range wraps instead of trapping.
  Num big;
  big.AddSrcVal(2000000000);
  big.AddSrcVal(2000000000);
  Num other(big);
  big.Multi(other);
  EXPECT_EQ(big.GetSrcVal(), 10573841);

  Num n = Src(1500);
  n.Multi(int64_t{3});
  EXPECT_EQ(n.GetSrcVal(), 4500);
}

TEST(FixedPointArithmetic, DivideTruncatesAndIgnoresZeroDivisors) {
  struct Case {
    int64_t a, b, quotient;
  } cases[] = {
      {1000, 3000, 333}, {-1000, 3000, -333}, {1000, -3000, -333}, {7000, 2000, 3500}, {1000, 1, 1000000},
      {5000, 0, 5000},  // a zero divisor leaves the dividend
  };
  for (const Case& c : cases) EXPECT_EQ((Src(c.a) / Src(c.b)).GetSrcVal(), c.quotient) << c.a << " / " << c.b;

  Num n = Src(1000);
  n.Div(3);
  EXPECT_EQ(n.GetSrcVal(), 333);
  n.Div(0);
  EXPECT_EQ(n.GetSrcVal(), 333);
  // 1000 * 2^29 is a multiple of 2^32: the 32-bit divisor is 0, so nothing changes.
  n.Div(536870912);
  EXPECT_EQ(n.GetSrcVal(), 333);

  // A divisor at another scale that still holds 0 leaves the dividend too.
  Num m = Src(4200);
  m.Div(QV_SFWU_Float_ByShort());
  EXPECT_EQ(m.GetSrcVal(), 4200);
}

TEST(FixedPointArithmetic, AddSubtractAcrossScales) {
  EXPECT_EQ((Num(1) - Src(2500)).GetSrcVal(), -1500);
  // The right operand is re-expressed at the left's scale: 0.25 at scale 100 is 250.
  EXPECT_EQ((Num(1) + Short(25)).GetSrcVal(), 1250);
  EXPECT_EQ((Short(25) + Num(1)).GetSrcVal(), 1250);
  EXPECT_EQ(Src(159).GetSrcVal_OtherDiv(100), 15);
  EXPECT_EQ(Src(-159).GetSrcVal_OtherDiv(100), -15);
  EXPECT_EQ(Src(5).GetSrcVal_OtherDiv(10000), 50);

  Num n = Src(700);
  n.Add(Src(300));
  n.Sub(Src(2000));
  EXPECT_EQ(n.GetSrcVal(), -1000);
  n.Add(nullptr);
  n.Sub(nullptr);
  n.SetVal_ByOther(nullptr);
  EXPECT_EQ(n.GetSrcVal(), -1000);
  EXPECT_EQ(n.GetOtherSrcVal_SelfDiv(nullptr), 0);
}

TEST(FixedPointArithmetic, IntegerForms) {
  EXPECT_EQ(Src(2700) + 3, 5);  // whole part first
  EXPECT_EQ(Src(-2700) + 0, -2);
  EXPECT_EQ(Src(2700) - 5, -3);
  EXPECT_EQ(Src(1500) * 3, 4);
  EXPECT_EQ(3 * Src(-1500), -4);
  EXPECT_EQ(int64_t{3000000000} * Src(1500), 4500000000LL);
  // 2e6 * 2000 = 4e9: the 64-bit form keeps it, the 32-bit form keeps the low bits.
  EXPECT_EQ(Src(2000000000) * int64_t{2000}, 4000000000LL);
  EXPECT_EQ(Src(2000000000) * 2000, -294967296);

  EXPECT_EQ(10 / Src(2500), 4);
  EXPECT_EQ(7 / Src(-2000), -3);
  EXPECT_EQ(10 / Num(), 0);
  EXPECT_EQ(3000000 / Num(1), -1294967);  // n * 1000 wraps at 32 bits first
}

TEST(FixedPointArithmetic, ComparisonsUseTheLeftScale) {
  const auto s = Short(15);  // 0.15
  EXPECT_FALSE(s < Src(159));  // 0.159 -> 15 at scale 100
  EXPECT_TRUE(s <= Src(159));
  EXPECT_TRUE(s < Src(160));
  EXPECT_TRUE(s > Src(149));
  EXPECT_TRUE(Src(150) >= s);  // 0.15 -> 150 at scale 1000
  EXPECT_TRUE(Src(150) <= s);
  EXPECT_TRUE(Src(151) > s);
  EXPECT_TRUE(Src(-1) < Num());
  EXPECT_FALSE(Num() < Num());
  EXPECT_TRUE(Num() >= Num());
}

TEST(FixedPointArithmetic, ScaleHundredFormAlwaysHoldsZero) {
  QV_SFWU_Float_ByShort s;
  s.SetSrcVal(5);
  s.SetVal(3);
  s.AddSrcVal(7);
  s.Add(Num(2));
  EXPECT_EQ(s.GetSrcVal(), 0);
  EXPECT_EQ(s.DivBase(), 100);
  EXPECT_EQ(Short(-150).GetVal(), -1);
  EXPECT_EQ(s.ToString(), "[0 / 100]");
}

TEST(FixedPointArithmetic, DivisionsThatWouldTrapWrapInstead) {
  // 1000 * 2^60 wraps to INT64_MIN; dividing that by -1 must wrap, not trap.
  Num n = Src(77);
  n.SetVal_DivVal(int64_t{1} << 60, -1);
  EXPECT_EQ(n.GetSrcVal(), 0);
  EXPECT_EQ(QV_SFWU_IntOps::Div64(std::numeric_limits<int64_t>::min(), -1), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(QV_SFWU_IntOps::Div32(std::numeric_limits<int32_t>::min(), -1), std::numeric_limits<int32_t>::min());
}

TEST(FixedPointFractions, CalcDivAndDivVal) {
  Num n = Src(9999);
  n.CalcDiv(250, 1000);
  EXPECT_EQ(n.GetSrcVal(), 250);
  n.CalcDiv_Add(250, 1000);
  n.CalcDiv_Add(1, 3);
  EXPECT_EQ(n.GetSrcVal(), 833);
  n.CalcDiv_Add(5, 0);
  EXPECT_EQ(n.GetSrcVal(), 833);
  n.CalcDiv(5, 0);
  EXPECT_EQ(n.GetSrcVal(), 0);
  n.CalcDiv(3000000, 1);  // v * 1000 in 32 bits
  EXPECT_EQ(n.GetSrcVal(), -1294967296);

  n.SetVal_DivVal(5, 100);
  EXPECT_EQ(n.GetSrcVal(), 50);
  n.SetVal_DivVal(-7, 2);
  EXPECT_EQ(n.GetSrcVal(), -3500);
  n.SetVal_DivVal(7, 0);
  EXPECT_EQ(n.GetSrcVal(), 0);
}

TEST(FixedPointFractions, Milliseconds) {
  Num t;
  t.Set_Milliseconds(1500);
  EXPECT_EQ(t.GetSrcVal(), 1500);
  t.Add_Milliseconds(250);
  EXPECT_EQ(t.Get_Milliseconds(), 1750);
  EXPECT_EQ(t.GetVal(), 1);
}

TEST(FixedPointFunctions, PowTruncatesEachProduct) {
  struct Case {
    int64_t base;
    int32_t n;
    int64_t result;
  } cases[] = {
      {1500, 2, 2250}, {1500, 3, 3375}, {1100, 3, 1331}, {500, 4, 62}, {500, 10, 0}, {-2000, 3, -8000},
      {1500, 0, 1000}, {0, 0, 1000}, {-7, 0, 1000},  // any number to the 0th is 1
      {1500, 1, 1500}, {1500, -2, 1500},             // 1 and negative powers change nothing
  };
  for (const Case& c : cases) {
    Num v = Src(c.base);
    v.Pow(c.n);
    EXPECT_EQ(v.GetSrcVal(), c.result) << c.base << " ^ " << c.n;
  }
}

TEST(FixedPointFunctions, SqrtRunsExactlyTenStepsFromOne) {
  struct Case {
    int64_t in, out;
  } cases[] = {
      {2000, 1414}, {500, 707}, {0, 0}, {1000, 1000}, {25000, 5000}, {144000, 12000}, {250, 500},
      {1000000000, 1296191},  // sqrt(1,000,000) has not converged after ten steps
  };
  for (const Case& c : cases) {
    Num v = Src(c.in);
    v.Sqrt();
    EXPECT_EQ(v.GetSrcVal(), c.out) << c.in;
  }
}

TEST(FixedPointFunctions, LerpAndAbs) {
  Num n;
  n.Lerp(Num(1), Num(3), Src(500));
  EXPECT_EQ(n.GetSrcVal(), 2000);
  n.Lerp(Num(3), Num(1), Src(250));
  EXPECT_EQ(n.GetSrcVal(), 2500);
  n.Lerp(Num(0), Num(1), Src(333));
  EXPECT_EQ(n.GetSrcVal(), 333);

  const Num a(1);
  const Num r = a.Lerp(Num(3), Src(250));
  EXPECT_EQ(r.GetSrcVal(), 1500);
  EXPECT_EQ(a.GetSrcVal(), 1000);
  EXPECT_EQ(Src(100).Lerp(Src(101), Src(500)).GetSrcVal(), 100);  // the product truncates

  Num m = Src(-1500);
  m.Abs();
  EXPECT_EQ(m.GetSrcVal(), 1500);
  m.Abs();
  EXPECT_EQ(m.GetSrcVal(), 1500);
}

TEST(FixedPointText, ParseAcceptedForms) {
  struct Case {
    const char* text;
    int64_t src;
  } cases[] = {
      {"12", 12000},     {"0.25", 250},    {"-2.5", -2500},  {"5.", 5000},
      {"-0.5", -500},    {"0.05", 50},     {"1.25", 1250},   {"1.2345", 1234},  // cut after three digits
      {"+4.5", 4500},    {" 7 ", 7000},    {"3.5\r", 3500},  {"1.2.3", 1200},   // later pieces ignored
      {"-0", 0},         {"3000000", -1294967296},                                // through the 32-bit store
  };
  for (const Case& c : cases) {
    Num n = Src(42);
    EXPECT_TRUE(n.Parse(c.text)) << c.text;
    EXPECT_EQ(n.GetSrcVal(), c.src) << c.text;
  }
}

TEST(FixedPointText, ParseRejectionsLeaveTheValue) {
  const char* rejected[] = {"", " ", ".5", "-", "abc", "12a", "1 2", "1.x5", "1.-5", "1.+5", "1.5 5",
                            "99999999999999999999", "9223372036854775808"};
  for (const char* text : rejected) {
    Num n = Src(7777);
    EXPECT_FALSE(n.Parse(text)) << '"' << text << '"';
    EXPECT_EQ(n.GetSrcVal(), 7777) << '"' << text << '"';
  }
  Num n = Src(7777);
  EXPECT_FALSE(n.Parse(static_cast<const char*>(nullptr)));
  EXPECT_EQ(n.GetSrcVal(), 7777);
  EXPECT_TRUE(n.Parse(std::string("-9223372036854775808")));  // int64 min itself is a whole part
}

TEST(FixedPointText, ToStringShowsSourceAndScale) {
  EXPECT_EQ(Src(1500).ToString(), "[1500 / 1000]");
  EXPECT_EQ(Src(-250).ToString(), "[-250 / 1000]");
}

TEST(FixedPointText, FloatConversionsForDrawing) {
  EXPECT_FLOAT_EQ(Src(1500).GetVal_ByFloat(), 1.5f);
  EXPECT_FLOAT_EQ(Short(-25).GetVal_ByFloat(), -0.25f);

  struct Case {
    float f;
    int64_t src;
  } cases[] = {
      {1.5f, 1500}, {-1.2345f, -1234}, {std::nanf(""), 0}, {1e10f, 2147483647}, {-1e10f, -2147483648LL},
      {std::numeric_limits<float>::infinity(), 2147483647},
  };
  for (const Case& c : cases) {
    Num n = Src(9);
    n.SetVal_ByFloat(c.f);
    EXPECT_EQ(n.GetSrcVal(), c.src) << c.f;
  }
}

}  // namespace
