// A busy versus tick with skills active (with the state digest the runner takes of it): two full
// boards of orbs carrying the sample orb skills, dragons with their skills, a crowded field and
// running waves; against the same battle without skills.
#include <benchmark/benchmark.h>

#include "battle/battle.h"
#include "skills/skills.h"

namespace {

void Fill(SF_LocalTestBattle& b, bool skills) {
  SF_LocalTestBattle::Options o;
  o.seed = 9;
  o.mode = _SF_GAME_MODE::VS;
  o.max_ticks = 1 << 30;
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
}

void BM_BusyVersusTick(benchmark::State& state) {
  const bool skills = state.range(0) != 0;
  SF_LocalTestBattle b;
  Fill(b, skills);
  for (auto _ : state) {
    if (!b.Step()) {
      state.PauseTiming();
      b.End();
      Fill(b, skills);
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BusyVersusTick)->ArgName("skills")->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv) {
  Marbix_Setup::LocalTest();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
