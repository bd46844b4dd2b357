// Costs of the fixed-point operations that the tick runs most: the number operators return by
// value, so these measure the arithmetic and virtual dispatch, not allocation.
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
