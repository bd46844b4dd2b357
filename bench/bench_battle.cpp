// A busy battle tick (with the state digest the runner takes of it): two full boards of orbs
// firing at a crowded field, waves running.
#include <benchmark/benchmark.h>

#include "battle/battle.h"
#include "skills/Marbix_Setup.h"

namespace {

void Fill(SF_LocalTestBattle& b) {
  Marbix_Setup::LocalTest();
  SF_LocalTestBattle::Options o;
  o.seed = 9;
  o.mode = _SF_GAME_MODE::VS;
  o.max_ticks = 1 << 30;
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
}

void BM_BusyBattleTick(benchmark::State& state) {
  SF_LocalTestBattle b;
  Fill(b);
  for (auto _ : state) {
    if (!b.Step()) {
      state.PauseTiming();
      Fill(b);
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BusyBattleTick);

}  // namespace

BENCHMARK_MAIN();
