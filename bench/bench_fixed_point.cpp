// Costs of the fixed-point operations that the tick runs most: the number operators return by
// value, so these measure the arithmetic and any dispatch, not allocation. Each multiply and
// divide is measured three ways side by side: on the default form, through base references (as
// code holding a number of unknown form calls it), and written out on raw 64-bit integers, the
// floor any form can reach; the raw results are checked equal to the numbers' on every operand.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "syncframe/QV_SFWU_FloatBase.h"

namespace {

// Varied operands so that no branch or quotient is constant across iterations.
std::vector<QV_SFWU_Float_ByInt> Operands(size_t count, int64_t lo, int64_t step) {
  std::vector<QV_SFWU_Float_ByInt> v(count);
  for (size_t i = 0; i < count; ++i) v[i].SetSrcVal(lo + static_cast<int64_t>(i) * step);
  return v;
}

constexpr size_t kCount = 1024;

// The same operations on raw sources at scale 1000: 64-bit product, truncating division, the
// low 32 bits stored.
int64_t RawMultiply(int64_t a, int64_t b) { return static_cast<int32_t>(a * b / 1000); }
int64_t RawDivide(int64_t a, int64_t b) { return static_cast<int32_t>(a * 1000 * 1000 / b / 1000); }

// False (and the benchmark skipped with an error) when a raw result differs from the number's.
bool RawMatches(benchmark::State& state, const std::vector<QV_SFWU_Float_ByInt>& a,
                const std::vector<QV_SFWU_Float_ByInt>& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    if (RawMultiply(a[i].val, b[i].val) != (a[i] * b[i]).val || RawDivide(a[i].val, b[i].val) != (a[i] / b[i]).val) {
      state.SkipWithError("raw result differs from the fixed-point one");
      return false;
    }
  }
  return true;
}

std::vector<int64_t> Raw(const std::vector<QV_SFWU_Float_ByInt>& v) {
  std::vector<int64_t> out;
  for (const auto& f : v) out.push_back(f.val);
  return out;
}

void BM_FixedPoint_Multiply(benchmark::State& state) {
  const auto a = Operands(kCount, -500000, 977);
  const auto b = Operands(kCount, 1, 13);
  size_t i = 0;
  for (auto _ : state) {
    QV_SFWU_Float_ByInt r = a[i] * b[i];
    benchmark::DoNotOptimize(r.val);
    i = (i + 1) % kCount;
  }
}
BENCHMARK(BM_FixedPoint_Multiply);

void BM_FixedPoint_Multiply_ByBase(benchmark::State& state) {
  const auto a = Operands(kCount, -500000, 977);
  const auto b = Operands(kCount, 1, 13);
  std::vector<const QV_SFWU_FloatBase*> pa, pb;
  for (size_t i = 0; i < kCount; ++i) pa.push_back(&a[i]), pb.push_back(&b[i]);
  size_t i = 0;
  for (auto _ : state) {
    QV_SFWU_Float_ByInt r = *pa[i] * *pb[i];
    benchmark::DoNotOptimize(r.val);
    i = (i + 1) % kCount;
  }
}
BENCHMARK(BM_FixedPoint_Multiply_ByBase);

void BM_FixedPoint_Multiply_Raw(benchmark::State& state) {
  const auto fa = Operands(kCount, -500000, 977);
  const auto fb = Operands(kCount, 1, 13);
  if (!RawMatches(state, fa, fb)) return;
  const std::vector<int64_t> a = Raw(fa), b = Raw(fb);
  size_t i = 0;
  for (auto _ : state) {
    int64_t r = RawMultiply(a[i], b[i]);
    benchmark::DoNotOptimize(r);
    i = (i + 1) % kCount;
  }
}
BENCHMARK(BM_FixedPoint_Multiply_Raw);

void BM_FixedPoint_MultiplyInPlace(benchmark::State& state) {
  const auto b = Operands(kCount, 999, 1);
  QV_SFWU_Float_ByInt acc(1);
  size_t i = 0;
  for (auto _ : state) {
    acc.Multi(b[i]);
    if (acc.IsZero()) acc.SetVal(1);
    benchmark::DoNotOptimize(acc.val);
    i = (i + 1) % kCount;
  }
}
BENCHMARK(BM_FixedPoint_MultiplyInPlace);

void BM_FixedPoint_Divide(benchmark::State& state) {
  const auto a = Operands(kCount, -500000, 977);
  const auto b = Operands(kCount, 1, 13);
  size_t i = 0;
  for (auto _ : state) {
    QV_SFWU_Float_ByInt r = a[i] / b[i];
    benchmark::DoNotOptimize(r.val);
    i = (i + 1) % kCount;
  }
}
BENCHMARK(BM_FixedPoint_Divide);

void BM_FixedPoint_Divide_ByBase(benchmark::State& state) {
  const auto a = Operands(kCount, -500000, 977);
  const auto b = Operands(kCount, 1, 13);
  std::vector<const QV_SFWU_FloatBase*> pa, pb;
  for (size_t i = 0; i < kCount; ++i) pa.push_back(&a[i]), pb.push_back(&b[i]);
  size_t i = 0;
  for (auto _ : state) {
    QV_SFWU_Float_ByInt r = *pa[i] / *pb[i];
    benchmark::DoNotOptimize(r.val);
    i = (i + 1) % kCount;
  }
}
BENCHMARK(BM_FixedPoint_Divide_ByBase);

void BM_FixedPoint_Divide_Raw(benchmark::State& state) {
  const auto fa = Operands(kCount, -500000, 977);
  const auto fb = Operands(kCount, 1, 13);
  if (!RawMatches(state, fa, fb)) return;
  const std::vector<int64_t> a = Raw(fa), b = Raw(fb);
  size_t i = 0;
  for (auto _ : state) {
    int64_t r = RawDivide(a[i], b[i]);
    benchmark::DoNotOptimize(r);
    i = (i + 1) % kCount;
  }
}
BENCHMARK(BM_FixedPoint_Divide_Raw);

void BM_FixedPoint_DivideByInt(benchmark::State& state) {
  const auto a = Operands(kCount, -500000, 977);
  size_t i = 0;
  for (auto _ : state) {
    QV_SFWU_Float_ByInt r(a[i]);
    r.Div(static_cast<int32_t>(i % 97) + 1);
    benchmark::DoNotOptimize(r.val);
    i = (i + 1) % kCount;
  }
}
BENCHMARK(BM_FixedPoint_DivideByInt);

void BM_FixedPoint_Sqrt(benchmark::State& state) {
  const auto a = Operands(kCount, 0, 977);
  size_t i = 0;
  for (auto _ : state) {
    QV_SFWU_Float_ByInt r(a[i]);
    r.Sqrt();
    benchmark::DoNotOptimize(r.val);
    i = (i + 1) % kCount;
  }
}
BENCHMARK(BM_FixedPoint_Sqrt);

}  // namespace
