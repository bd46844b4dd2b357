// Skill rows that fail inside the ticks: each failure is an error line of the engine log, the
// function does nothing further and the battle goes on; the pools' hand-out failures reach the
// log through the receiver the set-up installs.
#include "skill_test_support.h"

namespace {
using namespace st;

struct SkillFailures : SkillWorld {
  static size_t Lines(const QV_LogCapture& cap, std::string_view part) {
    size_t n = 0;
    for (const QV_LogLine& l : cap.Lines())
      if (l.level == QV_LogLevel::Error && l.text.find(part) != std::string::npos) ++n;
    return n;
  }
};

TEST_F(SkillFailures, ARowThatFailsOnEveryTimerIsLoggedEachTimeAndTheBattleGoesOn) {
  struct Case {
    const char* func;
    const char* line;
  };
  // Functions that read the event arguments a timer does not give.
  for (const Case& c : {Case{"func_axe", "error--->>> func_axe : no event arguments"},
                        Case{"func_hammer", "error--->>> func_hammer : qv_skills"},
                        Case{"func_merge_eq_level_orb", "error--->>> func_merge_eq_level_orb : qv_skills"},
                        Case{"func_add_damage_by_mana", "error--->>> func_add_damage_by_mana : qv_skills"}}) {
    Start(_SF_GAME_MODE::Single);
    SF_Unit_Guard* bad = Orb(Define("Orb", {{"trigger", {"timer", "1"}}, {"func", {c.func}}, {"arg_per", {"10"}}}), 0);
    Orb(Define("Orb", {{"trigger", {"timer", "1"}}, {"func", {"func_mining"}}, {"arg_num_mana", {"5"}}}), 1);
    const int32_t cost = w->p1->cost_cur;
    QV_LogCapture cap;
    w->Tick(30);  // three one-second timers
    EXPECT_EQ(Lines(cap, c.line), 3u) << c.func;
    EXPECT_EQ(Lines(cap, "error--->>>"), 3u) << c.func;  // nothing else failed
    EXPECT_EQ(w->p1->cost_cur - cost, 15) << c.func;  // the other orb's timer kept paying
    EXPECT_TRUE(bad->activeInst) << c.func;
    EXPECT_NE(Act(bad), nullptr) << c.func;
    EXPECT_EQ(notices(), 3u) << c.func;  // the other orb's mana notices only
  }
}

TEST_F(SkillFailures, APoolHandOutFailureReachesTheEngineLog) {
  constexpr int32_t kNoSuchClass = 987654;
  QV_LogCapture cap;
  EXPECT_EQ(w->inst->qV_SC_Pool_Inst->GetInst(kNoSuchClass), nullptr);
  EXPECT_TRUE(cap.Contains(QV_LogLevel::Error, "QV_SC_PoolMng : GetInst() : q_obj.Count < 1 "));
  w->Tick(10);  // the battle goes on
}

}  // namespace
