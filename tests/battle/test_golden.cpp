// Golden digests: battles whose every tick's shared digest was written down once, so that work
// meant to change nothing in the battle (speed work above all) is proven to change nothing. Twenty
// versus and two co-op battles with the sample skills on every deck record, and one play-record
// file replayed. Each battle's file in golden/ holds "tick digest" lines; the first tick that
// differs is named.
//
// When a change alters the battle on purpose, record them again and commit the new files:
//   QV_GOLDEN_RECORD=1 ./test_battle --gtest_filter='Golden.*'
// The play-record file (golden/replay.play) is kept as it is; it is written again only when it
// is missing.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "battle_test_support.h"
#include "engine/QV_Log.h"
#include "engine/QV_Resources.h"

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Battle = SF_LocalTestBattle;

constexpr int32_t kTicks = 600;      // per battle: a minute of play, bosses entering from 20 s
constexpr int32_t kOrbSkills = 12;   // the sample orb skills have ids 1-12
const char* const kPlayFile = "replay.play";

fs::path GoldenDir() { return fs::path(__FILE__).parent_path() / "golden"; }
bool Recording() {
  const char* v = std::getenv("QV_GOLDEN_RECORD");
  return v && *v && std::string(v) != "0";
}

// Summons for both participants, upgrades, and a drop every 25 ticks: on an equal orb when there
// is a pair, else on another orb (refused, rolled back); inputs depend only on the state.
Battle::Options Script(int32_t seed, _SF_GAME_MODE mode) {
  Battle::Options o;
  o.seed = seed;
  o.mode = mode;
  o.max_ticks = kTicks;
  for (int32_t t : {0, 1, 2, 3, 30, 60, 90, 140, 200, 250}) {
    o.inputs.push_back({t, 0, [] { return std::make_unique<SF_UserInput_SummonOrb>(); }});
    o.inputs.push_back({t + 1, 1, [] { return std::make_unique<SF_UserInput_SummonOrb>(); }});
  }
  for (int32_t t = 300; t < kTicks; t += 40) {
    o.inputs.push_back({t, 0, [] { return std::make_unique<SF_UserInput_SummonOrb>(); }});
    o.inputs.push_back({t + 1, 1, [] { return std::make_unique<SF_UserInput_SummonOrb>(); }});
  }
  for (int32_t t : {70, 170, 290, 410, 530})
    o.inputs.push_back({t, 0, [t] { return std::make_unique<SF_UserInput_EqSlotUpgrade>(t % 5); }});
  o.on_tick = [](Battle& b, int32_t tick) {
    if (tick < 40 || tick % 25 != 0) return;
    const std::vector<SF_Unit_Guard*> orbs = b.logic()->playerStage_1->Get_Unit_Orbs();
    if (orbs.size() < 2) return;
    SF_Unit_Guard* from = orbs[0];
    SF_Unit_Guard* to = orbs[1];
    for (size_t i = 0; i < orbs.size(); ++i)
      for (size_t j = i + 1; j < orbs.size(); ++j)
        if (orbs[i]->InGameFusionLevel == orbs[j]->InGameFusionLevel) from = orbs[j], to = orbs[i];
    b.Send(std::make_unique<SF_UserInput_OrbDragStart>(from->localID));
    b.Send(std::make_unique<SF_UserInput_OrbDragEnd>(from->localID, to->localID));
  };
  return o;
}

// Deck record i of participant h carries sample orb skill (seed + i + 5 h) mod 12 + 1.
void GiveSampleSkills(Battle& b, int32_t seed) {
  int32_t h = 0;
  for (SF_PlayerStage* p : {b.logic()->playerStage_1.get(), b.logic()->playerStage_2.get()}) {
    if (!p || !p->marbix_User_Game_Inf) continue;
    int32_t i = 0;
    for (Item_have_orb_tbl* rec : p->marbix_User_Game_Inf->inst_eq_have_orb)
      rec->skill_define = Marbix_SkillData::Find_Skill_Define((seed + i++ + 5 * h) % kOrbSkills + 1);
    ++h;
  }
}

// The shared digest after every played tick, by tick.
std::vector<uint64_t> PlayShared(Battle& b) {
  std::vector<uint64_t> out;
  for (;;) {
    const int32_t t = b.inst()->Tick;
    const bool more = b.Step();
    if (b.inst()->Tick != t) {
      if (static_cast<size_t>(t) >= out.size()) out.resize(static_cast<size_t>(t) + 1);
      out[static_cast<size_t>(t)] = b.inst()->Digest(QV_Digest::Scope::Shared);
    }
    if (!more) break;
  }
  return out;
}

std::vector<uint64_t> ReadGolden(const fs::path& file) {
  std::vector<uint64_t> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    int32_t tick = -1;
    uint64_t d = 0;
    if (std::sscanf(line.c_str(), "%" SCNd32 " %" SCNx64, &tick, &d) != 2 || tick != static_cast<int32_t>(out.size()))
      return {};  // a malformed file compares as empty
    out.push_back(d);
  }
  return out;
}

void WriteGolden(const fs::path& file, const std::vector<uint64_t>& digests) {
  std::ofstream out(file, std::ios::trunc);
  char line[48];
  for (size_t t = 0; t < digests.size(); ++t) {
    std::snprintf(line, sizeof line, "%zu %016" PRIx64 "\n", t, digests[t]);
    out << line;
  }
}

// Records the file's digests, or compares with them and names the first tick that differs.
void CheckOrRecord(const std::string& name, const std::vector<uint64_t>& got) {
  const fs::path file = GoldenDir() / (name + ".txt");
  if (Recording()) {
    WriteGolden(file, got);
    return;
  }
  const std::vector<uint64_t> want = ReadGolden(file);
  ASSERT_FALSE(want.empty()) << name << ": no golden digests in " << file;
  const size_t n = std::min(want.size(), got.size());
  for (size_t t = 0; t < n; ++t)
    if (want[t] != got[t]) {
      ADD_FAILURE() << name << ": first differing tick " << t;
      return;
    }
  EXPECT_EQ(got.size(), want.size()) << name << ": ticks played";
}

struct Golden : ::testing::Test {
  void SetUp() override { Marbix_Setup::LocalTest(); }
};

TEST_F(Golden, BattlesWithEverySampleSkillKeepTheirDigestsTickByTick) {
  bt::ConfigScope cfg;
  cfg.cfg().BossEnterTime = QV_SFWU_Float_ByInt(20);
  std::vector<std::pair<int32_t, _SF_GAME_MODE>> runs;
  for (int32_t seed = 1; seed <= 20; ++seed) runs.push_back({seed, _SF_GAME_MODE::VS});
  runs.push_back({21, _SF_GAME_MODE::Coper});
  runs.push_back({22, _SF_GAME_MODE::Coper});
  QV_LogCapture cap;
  for (auto [seed, mode] : runs) {
    Battle b;
    b.Begin(Script(seed, mode));
    GiveSampleSkills(b, seed);
    const std::vector<uint64_t> got = PlayShared(b);
    b.End();
    CheckOrRecord((mode == _SF_GAME_MODE::VS ? "vs_" : "coop_") + std::to_string(seed), got);
  }
  EXPECT_FALSE(cap.Contains("error--->>>"));
}

TEST_F(Golden, ARecordedPlayFileReplaysToItsDigests) {
  const fs::path data = fs::temp_directory_path() / ("marbix_golden_" + std::to_string(::getpid()));
  fs::create_directories(data);
  QV_DataFolder::SetPath(data.string());
  const fs::path kept = GoldenDir() / kPlayFile;
  if (!fs::exists(kept)) {
    ASSERT_TRUE(Recording()) << "missing " << kept << "; QV_GOLDEN_RECORD=1 writes it";
    Battle::Options o = Script(31, _SF_GAME_MODE::VS);
    o.record_mode = 1;
    const Battle::Result r = Battle::Play(o);
    ASSERT_FALSE(r.record_file.empty());
    fs::copy_file(data / r.record_file, kept);
  }
  fs::copy_file(kept, data / kPlayFile, fs::copy_options::overwrite_existing);
  Battle::Options o;
  o.record_mode = 2;
  o.replay_file = kPlayFile;
  o.max_ticks = kTicks;
  Battle b;
  b.Begin(o);
  const std::vector<uint64_t> got = PlayShared(b);
  b.End();
  fs::remove_all(data);
  CheckOrRecord("replay", got);
}

}  // namespace
