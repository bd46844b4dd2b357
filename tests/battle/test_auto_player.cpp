// The automatic player: which records it answers for a board, tick after tick, and that its
// records play a battle while watching it changes nothing in the battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/SF_AutoPlayer.h"
#include "battle_test_support.h"

namespace {

// The seat of the own orb with that local id, -1 when none.
int32_t SeatOf(const SF_PlayerStage& p, int32_t local_id) {
  for (size_t i = 0; i < p.slotSet->lt_SLOT.size(); ++i)
    if (const SF_Unit_Guard* g = p.slotSet->lt_SLOT[i].guard_cur; g && g->localID == local_id)
      return static_cast<int32_t>(i);
  return -1;
}

// "summon", "upgrade N", "start S", "drop S>T" (seats), joined by ", ".
std::string Describe(const SF_PlayerStage& p, const SF_AutoPlayer::Inputs& in) {
  std::string out;
  for (const auto& rec : in) {
    if (!out.empty()) out += ", ";
    if (dynamic_cast<const SF_UserInput_SummonOrb*>(rec.get())) out += "summon";
    else if (auto* u = dynamic_cast<const SF_UserInput_EqSlotUpgrade*>(rec.get()))
      out += "upgrade " + std::to_string(u->clickSlot_Index);
    else if (auto* s = dynamic_cast<const SF_UserInput_OrbDragStart*>(rec.get()))
      out += "start " + std::to_string(SeatOf(p, s->instID_orb));
    else if (auto* e = dynamic_cast<const SF_UserInput_OrbDragEnd*>(rec.get()))
      out += "drop " + std::to_string(SeatOf(p, e->instID_orb)) + ">" + std::to_string(SeatOf(p, e->instID_orb_slot));
    else out += "?";
  }
  return out;
}

struct Orb {
  int32_t seat, deck, level;
};
struct Step {
  int32_t tick;
  const char* answer;
};
struct Case {
  const char* what;
  std::vector<Orb> board;
  int32_t cost;  // in hand; a summon costs 10
  int32_t max_orbs;
  std::vector<Step> steps;  // the board stays as it is between the steps
  int32_t slot0_upgrade = -1;  // the upgrade level of deck slot 0, when given
};

// Orbs on the first n seats, no two of one fusion level.
std::vector<Orb> Board(int32_t n = 16) {
  std::vector<Orb> b;
  for (int32_t s = 0; s < n; ++s) b.push_back({s, s % 5, s});
  return b;
}

const std::vector<Case> kCases = {
    {"an equal pair: the later seat's orb is dragged onto the earlier one",
     {{3, 0, 0}, {5, 1, 0}, {7, 0, 0}}, 0, 16, {{10, "start 7, drop 7>3"}}},
    {"one element at two levels is no pair", {{3, 0, 0}, {7, 0, 1}}, 0, 16, {{10, ""}, {50, ""}}},
    {"a dropped pair that stays (a skill refused it) waits 10 s; another pair goes first; 5 ticks between moves",
     {{0, 0, 0}, {1, 0, 0}, {4, 1, 0}, {5, 1, 0}},
     0,
     16,
     {{10, "start 1, drop 1>0"},
      {14, ""},
      {15, "start 5, drop 5>4"},
      {20, ""},
      {109, ""},
      {110, "start 1, drop 1>0"},
      {115, "start 5, drop 5>4"}}},
    {"no merge twice in a row while a summon is possible",
     {{0, 0, 0}, {1, 0, 0}, {4, 1, 0}, {5, 1, 0}},
     100,
     16,
     {{10, "start 1, drop 1>0"}, {15, "summon"}, {20, "start 5, drop 5>4"}, {25, "summon"}, {30, "summon"}}},
    {"a summon the cost does not pay is not made", {{0, 0, 0}}, 9, 16, {{10, ""}}},
    {"a full board: no summon", Board(), 10, 16, {{10, ""}, {15, ""}}},
    {"fifteen orbs: a summon", Board(15), 10, 16, {{10, "summon"}}},
    {"max orbs reached: no summon", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, 10, 4, {{10, ""}}},
    {"below max orbs: a summon", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, 10, 4, {{10, "summon"}}},
    {"nothing else to do: an upgrade every 50 ticks, the slots in turn",
     Board(),
     100,
     16,
     {{10, ""}, {50, "upgrade 0"}, {55, ""}, {100, "upgrade 1"}, {150, "upgrade 2"}}},
    {"a slot whose next upgrade the cost does not pay is passed over", Board(), 12, 16, {{50, "upgrade 1"}}, 5},
    {"no upgrade the cost pays", Board(), 9, 16, {{50, ""}}},
};

TEST(AutoPlayer, AnswersEachBoardTickAfterTick) {
  bt::ConfigScope cfg;
  cfg.cfg().BeadsAdd_Cost = 10;
  for (const Case& c : kCases) {
    bt::World w(41);
    for (const Orb& o : c.board) ASSERT_NE(w.Place(w.p1, o.deck, o.seat, o.level), nullptr) << c.what;
    w.p1->cost_cur = c.cost;
    if (c.slot0_upgrade >= 0) w.p1->marbix_User_Game_Inf->inst_eq_have_orb[0]->game_upgrade = c.slot0_upgrade;
    SF_AutoPlayer player(c.max_orbs);
    for (const Step& s : c.steps)
      EXPECT_EQ(Describe(*w.p1, player.Answer(w.p1, s.tick)), s.answer) << c.what << ", tick " << s.tick;
  }
}

TEST(AutoPlayer, WithoutAStageItAnswersNothing) {
  SF_AutoPlayer player;
  EXPECT_TRUE(player.Answer(nullptr, 10).empty());
  EXPECT_FALSE(player.Play(nullptr, 10, [](std::unique_ptr<QV_SF_UserIOBaseData>) { ADD_FAILURE(); }));
}

// Played through the sink, its records summon, merge and upgrade in a real battle; answering
// leaves the battle's digest, random index included, as it was.
TEST(AutoPlayer, ItsRecordsPlayABattleAndWatchingChangesNothing) {
  bt::World w(42);
  std::vector<int32_t> levels;
  for (const Item_have_orb_tbl* rec : w.p1->marbix_User_Game_Inf->inst_eq_have_orb) levels.push_back(rec->game_upgrade);
  SF_AutoPlayer player(6);
  int32_t moves = 0;
  for (int32_t t = 0; t < 600; ++t) {
    // The waves are stopped, so the cost has no income of its own: every summon is paid here.
    w.p1->cost_cur = std::max(w.p1->cost_cur, w.p1->Cur_NeedCost());
    const uint64_t before = w.inst->Digest(QV_Digest::Scope::Shared);
    const int32_t random_idx = w.inst->qv_SFWU_RandomBase->cur_idx;
    moves += player.Play(w.p1, w.inst->Tick, [&](std::unique_ptr<QV_SF_UserIOBaseData> in) { w.battle.Send(std::move(in)); });
    ASSERT_EQ(w.inst->qv_SFWU_RandomBase->cur_idx, random_idx) << "tick " << t;
    ASSERT_EQ(w.inst->Digest(QV_Digest::Scope::Shared), before) << "tick " << t;
    w.Tick();
  }
  const nlohmann::json& log = w.inst->instResult_Marbix->j_player_1;
  const int32_t summons = log.value("SUMMON_ORB", 0);
  const int32_t merges = log.value("FusionOrb_Normal", 0) + log.value("FusionOrb_Other", 0);
  int32_t upgrades = 0;
  for (size_t i = 0; i < levels.size(); ++i)
    upgrades += w.p1->marbix_User_Game_Inf->inst_eq_have_orb[i]->game_upgrade - levels[i];
  EXPECT_GE(summons, 10) << log.dump();
  EXPECT_GT(merges, 0) << log.dump();
  EXPECT_GT(upgrades, 0);
  EXPECT_GE(moves, summons + merges + upgrades) << "each one a move that Play reported";
}

}  // namespace
