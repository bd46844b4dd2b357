// A client's rollback: twenty ticks of a busy versus battle that end in a rollback to the
// snapshot and a replay of the twenty ticks, against the same twenty ticks played once.
#include <benchmark/benchmark.h>

#include "battle/battle.h"
#include "skills/Marbix_Setup.h"

namespace {

void Fill(SF_LocalTestBattle& b, SF_LocalTestBattle::ROLLBACK_MODE mode) {
  Marbix_Setup::LocalTest();
  SF_LocalTestBattle::Options o;
  o.seed = 9;
  o.mode = _SF_GAME_MODE::VS;
  o.max_ticks = 1 << 30;
  o.rollback = mode;
  b.Begin(o);
  SF_MarbixLogicFrame* logic = b.logic();
  for (SF_PlayerStage* p : {logic->playerStage_1.get(), logic->playerStage_2.get()}) {
    p->life_cur = 1 << 30;
    for (int32_t s = 0; s < 16; ++s) {
      Item_have_orb_tbl* have = p->marbix_User_Game_Inf->GetOrb_ByIndex(s % 5);
      SF_Unit_Guard* g = p->slotSet->Add_Guard(p->stageGround, s, nullptr, p, *have, -1);
      g->have_Orb.multi_shot = 2;
    }
  }
  // Past the start, so that waves run and the field is crowded.
  for (int i = 0; i < 200; ++i) b.Step();
}

void Run20(benchmark::State& state, SF_LocalTestBattle::ROLLBACK_MODE mode) {
  SF_LocalTestBattle b;
  Fill(b, mode);
  for (auto _ : state) {
    for (int i = 0; i < 20; ++i) {
      if (!b.Step()) {
        state.PauseTiming();
        Fill(b, mode);
        state.ResumeTiming();
      }
    }
  }
  state.counters["rollbacks"] = static_cast<double>(b.result().rollbacks);
}

void BM_Plain20Ticks(benchmark::State& state) { Run20(state, SF_LocalTestBattle::ROLLBACK_MODE::None); }
void BM_20TicksRollbackReplay(benchmark::State& state) { Run20(state, SF_LocalTestBattle::ROLLBACK_MODE::Every20); }
BENCHMARK(BM_Plain20Ticks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_20TicksRollbackReplay)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
