// A client's rollback: twenty ticks of a busy versus battle that end in a rollback to the
// snapshot and a replay of the twenty ticks, against the same twenty ticks played once; and the
// rollback with its twenty-tick replay alone, as a client does it (no digests), without skills and
// with the sample skills on every deck orb.
#include <benchmark/benchmark.h>

#include "battle/battle.h"
#include "skills/skills.h"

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

void FillSkills(SF_LocalTestBattle& b, bool skills) {
  Marbix_Setup::LocalTest();
  SF_LocalTestBattle::Options o;
  o.seed = 9;
  o.mode = _SF_GAME_MODE::VS;
  o.max_ticks = 1 << 30;
  o.digest = false;
  b.Begin(o);
  SF_MarbixLogicFrame* logic = b.logic();
  int32_t next_skill = 0;
  for (SF_PlayerStage* p : {logic->playerStage_1.get(), logic->playerStage_2.get()}) {
    p->life_cur = 1 << 30;
    if (!skills) p->trigger_owner->Remove_All();
    for (Item_have_orb_tbl* rec : p->marbix_User_Game_Inf->inst_eq_have_orb)
      rec->skill_define = skills ? Marbix_SkillData::Find_Skill_Define(next_skill++ % 12 + 1) : nullptr;
    for (int32_t s = 0; s < 16; ++s) {
      Item_have_orb_tbl* have = p->marbix_User_Game_Inf->GetOrb_ByIndex(s % 5);
      SF_Unit_Guard* g = p->slotSet->Add_Guard(p->stageGround, s, nullptr, p, *have, -1);
      g->have_Orb.multi_shot = 2;
    }
  }
  for (int i = 0; i < 200; ++i) b.Step();
}

// Untimed: twenty ticks from a snapshot (one is saved every twenty ticks). Timed: the rollback to
// it and the replay of the twenty ticks.
void BM_RollBackReplay20(benchmark::State& state) {
  const bool skills = state.range(0) != 0;
  SF_LocalTestBattle b;
  FillSkills(b, skills);
  for (auto _ : state) {
    state.PauseTiming();
    bool ok = true;
    for (int i = 0; i < 20 && ok; ++i) ok = b.Step();
    if (!ok) {
      FillSkills(b, skills);
      for (int i = 0; i < 20; ++i) b.Step();
    }
    state.ResumeTiming();
    b.inst()->RollBack_Snap();
    for (int i = 0; i < 20; ++i) b.Step();
  }
}
BENCHMARK(BM_RollBackReplay20)->ArgName("skills")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
