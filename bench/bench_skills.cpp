// A busy versus tick with skills active: two full boards of orbs carrying the sample orb skills,
// dragons with their skills, a crowded field and running waves; against the same battle without
// skills. Each is measured with the state digest the runner takes of every tick, without it, and
// the digest alone; heap allocations are counted per tick and per digest after a warm-up.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#include "battle/battle.h"
#include "skills/skills.h"

namespace {
// Every heap allocation of the program; the benchmarks are single-threaded.
uint64_t g_allocs = 0;
}  // namespace

// The replacements below pair malloc with free themselves; the compiler's check of new against
// free does not see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  ++g_allocs;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  ++g_allocs;
  const std::size_t al = static_cast<std::size_t>(a);
  if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

constexpr int kWarmUpTicks = 300;

void Fill(SF_LocalTestBattle& b, bool skills, bool digest) {
  SF_LocalTestBattle::Options o;
  o.seed = 9;
  o.mode = _SF_GAME_MODE::VS;
  o.max_ticks = 1 << 30;
  o.digest = digest;
  b.Begin(o);
  SF_MarbixLogicFrame* logic = b.logic();
  int32_t next_skill = 0;
  for (SF_PlayerStage* p : {logic->playerStage_1.get(), logic->playerStage_2.get()}) {
    p->life_cur = 1 << 30;
    if (!skills) p->trigger_owner->Remove_All();  // the dragon's skill too
    for (Item_have_orb_tbl* rec : p->marbix_User_Game_Inf->inst_eq_have_orb)
      rec->skill_define = skills ? Marbix_SkillData::Find_Skill_Define(next_skill++ % 12 + 1) : nullptr;
    for (int32_t s = 0; s < 16; ++s) {
      Item_have_orb_tbl* have = p->marbix_User_Game_Inf->GetOrb_ByIndex(s % 5);
      SF_Unit_Guard* g = p->slotSet->Add_Guard(p->stageGround, s, nullptr, p, *have, -1);
      g->have_Orb.multi_shot = 2;
    }
  }
  for (int i = 0; i < kWarmUpTicks && b.Step(); ++i) {
  }
}

// Ticks in a loop, filling a new battle (untimed, uncounted) when one ends.
void Ticks(benchmark::State& state, bool digest) {
  const bool skills = state.range(0) != 0;
  SF_LocalTestBattle b;
  Fill(b, skills, digest);
  uint64_t counted = 0;
  for (auto _ : state) {
    const uint64_t before = g_allocs;
    const bool more = b.Step();
    counted += g_allocs - before;
    if (!more) {
      state.PauseTiming();
      b.End();
      Fill(b, skills, digest);
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["allocs_per_tick"] =
      benchmark::Counter(static_cast<double>(counted), benchmark::Counter::kAvgIterations);
}

// The tick with the digest the runner takes of it.
void BM_BusyVersusTick(benchmark::State& state) { Ticks(state, true); }
BENCHMARK(BM_BusyVersusTick)->ArgName("skills")->Arg(0)->Arg(1);

void BM_BusyVersusTick_NoDigest(benchmark::State& state) { Ticks(state, false); }
BENCHMARK(BM_BusyVersusTick_NoDigest)->ArgName("skills")->Arg(0)->Arg(1);

// The digest alone, of the busy state after the warm-up.
void BM_BusyVersusDigest(benchmark::State& state) {
  const bool skills = state.range(0) != 0;
  SF_LocalTestBattle b;
  Fill(b, skills, false);
  const uint64_t before = g_allocs;
  for (auto _ : state) benchmark::DoNotOptimize(b.inst()->Digest());
  state.counters["allocs_per_digest"] =
      benchmark::Counter(static_cast<double>(g_allocs - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BusyVersusDigest)->ArgName("skills")->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv) {
  Marbix_Setup::LocalTest();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
