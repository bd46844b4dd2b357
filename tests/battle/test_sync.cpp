// Determinism, proven by digest: the same seed and inputs give the same per-tick digest sequence
// and result straight, with a forced rollback every 20 ticks, with a rollback to the snapshot
// after every tick, and through recording and replaying a play-record file.
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "battle/SF_AutoPlayer.h"
#include "battle_test_support.h"
#include "data/CSV_Kestrow.h"
#include "engine/QV_Resources.h"

#include <unistd.h>

namespace {

using Battle = SF_LocalTestBattle;
using Mode = Battle::ROLLBACK_MODE;

// What the script did on its first play, to know the expected result.
struct ScriptLog {
  int32_t merges = 0;
};

// Summons and upgrades on a schedule, and a merge of two equal orbs whenever the board holds a
// pair; in VS the other participant summons too. Inputs depend only on the state at first play.
Battle::Options Scripted(int32_t seed, _SF_GAME_MODE mode, int32_t max_ticks, int32_t give_up_at,
                         std::shared_ptr<ScriptLog> log = nullptr) {
  Battle::Options o;
  o.seed = seed;
  o.mode = mode;
  o.max_ticks = max_ticks;
  const bool two = mode != _SF_GAME_MODE::Single;
  for (int32_t t : {0, 1, 2, 3, 40, 90, 140, 200, 260, 330}) {
    o.inputs.push_back({t, 0, [] { return std::make_unique<SF_UserInput_SummonOrb>(); }});
    if (two) o.inputs.push_back({t + 1, 1, [] { return std::make_unique<SF_UserInput_SummonOrb>(); }});
  }
  for (int32_t t : {60, 160, 280})
    o.inputs.push_back({t, 0, [t] { return std::make_unique<SF_UserInput_EqSlotUpgrade>(t % 5); }});
  o.inputs.push_back({120, 0, [] { return std::make_unique<SF_UserInput_OrbDragEnd>(9999, -1); }});
  if (give_up_at >= 0) o.inputs.push_back({give_up_at, 0, [] { return std::make_unique<SF_UserInput_GiveUp>(); }});
  o.on_tick = [log](Battle& b, int32_t tick) {
    if (tick < 50 || tick % 25 != 0) return;
    SF_PlayerStage* p = b.logic()->playerStage_1.get();
    if (const auto [from, to] = SF_AutoPlayer::Find_MergePair(*p); from) {
      // Start and drop in one tick record: the drop is applied in the next tick.
      b.Send(std::make_unique<SF_UserInput_OrbDragStart>(from->localID));
      b.Send(std::make_unique<SF_UserInput_OrbDragEnd>(from->localID, to->localID));
      if (log) ++log->merges;
      return;
    }
    // Otherwise a drop on an unequal orb, which rolls back.
    const std::vector<SF_Unit_Guard*> orbs = p->Get_Unit_Orbs();
    if (orbs.size() >= 2) {
      b.Send(std::make_unique<SF_UserInput_OrbDragStart>(orbs[0]->localID));
      b.Send(std::make_unique<SF_UserInput_OrbDragEnd>(orbs[0]->localID, orbs[1]->localID));
    }
  };
  return o;
}

Battle::Result PlayWith(Battle::Options o, Mode m) {
  Marbix_Setup::LocalTest();
  o.rollback = m;
  return Battle::Play(o);
}

TEST(Sync, WithoutInputAFixedSeedEndsInAKOAtTheSameTickEveryRun) {
  Marbix_Setup::LocalTest();
  Battle::Options o;
  o.seed = 3;
  const Battle::Result a = Battle::Play(o);
  const Battle::Result b = Battle::Play(o);
  ASSERT_GT(a.end_tick, 0);
  EXPECT_EQ(a.end_tick + 1, static_cast<int32_t>(a.digests.size()));
  bt::ExpectSameRun(a, b, "second run");
  const nlohmann::json j = nlohmann::json::parse(a.result_json);
  EXPECT_EQ(j["GAME"]["PLAY_TIME"], a.end_tick * 100);
  EXPECT_EQ(j["user_players"][0]["SUMMON_ORB"], 0);
}

TEST(Sync, AScriptedStreamEndsWithTheExpectedResult) {
  Marbix_Setup::LocalTest();
  auto log = std::make_shared<ScriptLog>();
  Battle b;
  b.Begin(Scripted(4, _SF_GAME_MODE::Single, 2000, 450, log));
  const Battle::Result r = b.Run();
  ASSERT_EQ(r.end_tick, 450);
  SF_PlayerStage* p = b.logic()->playerStage_1.get();
  const int32_t n = p->cur_sommon_beads_count;
  int32_t upgrades = 0;
  for (Item_have_orb_tbl* rec : p->marbix_User_Game_Inf->inst_eq_have_orb) {
    for (int32_t level = 2; level <= rec->game_upgrade; ++level) upgrades += CSV_Kestrow::Find_CSV_orb_upgrade(level)->cost;
  }
  b.End();

  const nlohmann::json j = nlohmann::json::parse(r.result_json);
  const nlohmann::json& game = j["GAME"];
  EXPECT_EQ(game["PLAY_TIME"], 45000);
  EXPECT_EQ(game["WAVE_COUNT"], 0);
  EXPECT_EQ(game["GAME_MODE"], 0);
  EXPECT_EQ(game["win_user_id"], "test_user_1");
  ASSERT_EQ(j["user_players"].size(), 1u);
  const nlohmann::json& me = j["user_players"][0];
  EXPECT_EQ(me["user_id"], "test_user_1");
  EXPECT_GE(n, 4);
  EXPECT_EQ(me["SUMMON_ORB"], n);
  EXPECT_EQ(me["USE_COST"], 10 * n * (n + 1) / 2 + upgrades);
  EXPECT_GT(upgrades, 0);
  EXPECT_GT(log->merges, 0);
  EXPECT_EQ(me["FusionOrb_Other"], log->merges);
  EXPECT_GE(me["FusionOrb_MAX_LEVEL"].get<int32_t>(), 1);
  EXPECT_EQ(me["FusionOrb_Normal"], 0);
  EXPECT_GT(me["KILL_ENEMY_COUNT"].get<int32_t>(), 0);
  EXPECT_GT(me["DAMAGE"].get<int32_t>(), 0);

  bt::ExpectSameRun(r, PlayWith(Scripted(4, _SF_GAME_MODE::Single, 2000, 450), Mode::EveryTick), "rollback after every tick");
}

// Waves of 20 s: 280 ticks hold a wave's spawns, kills, merges and upgrades, the end of its timed
// part, both boss intros and the released boss walking.
constexpr int32_t kShortWave = 20;
constexpr int32_t kSyncTicks = 280;

TEST(Sync, RollbacksEveryTwentyTicksAndAfterEveryTickMatchTheStraightRunOverTwentySeeds) {
  bt::ConfigScope cfg;
  cfg.cfg().BossEnterTime = QV_SFWU_Float_ByInt(kShortWave);
  int32_t rollbacks = 0;
  for (int32_t seed = 1; seed <= 20; ++seed) {
    const Battle::Options o = Scripted(seed, _SF_GAME_MODE::Single, kSyncTicks, -1);
    const Battle::Result straight = PlayWith(o, Mode::None);
    ASSERT_EQ(static_cast<int32_t>(straight.digests.size()), kSyncTicks) << seed;
    for (Mode m : {Mode::Every20, Mode::EveryTick}) {
      const Battle::Result r = PlayWith(o, m);
      bt::ExpectSameRun(straight, r, "seed " + std::to_string(seed) + (m == Mode::Every20 ? " every 20" : " every tick"));
      EXPECT_EQ(r.replay_mismatch_tick, -1) << seed;
      rollbacks += r.rollbacks;
    }
  }
  EXPECT_GT(rollbacks, 20 * kSyncTicks);
}

TEST(Sync, TwoPlayerBattlesStayInStepThroughRollbacks) {
  bt::ConfigScope cfg;
  cfg.cfg().BossEnterTime = QV_SFWU_Float_ByInt(kShortWave);
  for (int32_t seed = 31; seed <= 33; ++seed) {
    for (_SF_GAME_MODE mode : {_SF_GAME_MODE::VS, _SF_GAME_MODE::Coper}) {
      const Battle::Options o = Scripted(seed, mode, kSyncTicks, -1);
      const Battle::Result straight = PlayWith(o, Mode::None);
      for (Mode m : {Mode::Every20, Mode::EveryTick})
        bt::ExpectSameRun(straight, PlayWith(o, m), "seed " + std::to_string(seed) + " mode " + std::to_string(static_cast<int>(mode)));
    }
  }
}

// The host and each client see one state from different own stages: the digest they compare
// leaves out which stage is this participant's own, and nothing else (the result counts stay in).
TEST(Sync, TheSharedDigestLeavesOutOnlyWhichStageIsOwn) {
  using Scope = QV_Digest::Scope;
  bt::World w(5, _SF_GAME_MODE::VS, true);
  w.Tick(20);
  const uint64_t full = w.inst->Digest(Scope::Full), shared = w.inst->Digest(Scope::Shared);
  std::swap(w.logic->playerStage_self, w.logic->playerStage_other);
  EXPECT_NE(w.inst->Digest(Scope::Full), full);
  EXPECT_EQ(w.inst->Digest(Scope::Shared), shared);
  std::swap(w.logic->playerStage_self, w.logic->playerStage_other);
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"game result", [&] { w.inst->RecordLog_Set("GAME", "WAVE_COUNT", 99); }},
      {"first player's counts", [&] { w.inst->RecordLog_Add(0, "DAMAGE", 1); }},
      {"second player's counts", [&] { w.inst->RecordLog_Add(1, "DAMAGE", 1); }},
  };
  for (const auto& [what, change] : changes) {
    const uint64_t before = w.inst->Digest(Scope::Shared);
    change();
    EXPECT_NE(w.inst->Digest(Scope::Shared), before) << what;
  }
}

TEST(Sync, ARecordedBattleReplaysToTheSameDigestsAndResult) {
  Marbix_Setup::LocalTest();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("marbix_battle_replay_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  QV_DataFolder::SetPath(dir.string());
  for (_SF_GAME_MODE mode : {_SF_GAME_MODE::Single, _SF_GAME_MODE::VS}) {
    Battle::Options o = Scripted(6, mode, 2000, 380);
    o.record_mode = 1;
    const Battle::Result recorded = Battle::Play(o);
    ASSERT_FALSE(recorded.record_file.empty());
    ASSERT_EQ(recorded.end_tick, 380);

    Battle::Options r;
    r.record_mode = 2;
    r.replay_file = recorded.record_file;
    r.max_ticks = 2000;
    r.seed = 12345;  // the file's seed is used
    const Battle::Result replayed = Battle::Play(r);
    bt::ExpectSameRun(recorded, replayed, "replay");
    // And a replay with rollbacks.
    r.rollback = Mode::Every20;
    bt::ExpectSameRun(recorded, Battle::Play(r), "replay with rollbacks");
  }
  std::filesystem::remove_all(dir);
}


// Skill acts and effect objects of the game act's class, standing in for the skill library.
class SyncOrbAct : public QV_TagTrigger_Act_Marbix {
 public:
  int32_t OnClassID() override { return QV_SC_CLASSID_Marbix::QV_TagTrigger_Act_Marbix_Orb; }
  QV_SNAP_CLASS(SyncOrbAct)
};
class SyncStateObj : public QV_TagTrigger_Act_Marbix {
 public:
  int32_t OnClassID() override { return QV_SC_CLASSID_Marbix::eff_obj_state; }
  QV_SNAP_CLASS(SyncStateObj)
};

// Every local-test orb (skill id 0) carries four acts: a hold placed on each enemy it hits (taken
// back 2 s after the last hit, or when the enemy leaves play), a critical share, a timed
// attack-speed share and effect objects per hit. The orb act and the state object are the
// test's own; every other skill class is the library's.
struct SkillsActive {
  decltype(QV_SC_ClassFactory_Marbix::dlg_NewInst_Skill) library;
  SkillsActive() {
    Marbix_Setup::LocalTest();
    library = QV_SC_ClassFactory_Marbix::dlg_NewInst_Skill;
    QV_SC_ClassFactory_Marbix::dlg_NewInst_Skill = [this](int32_t id) -> std::unique_ptr<QV_SC_BaseObj> {
      if (id == QV_SC_CLASSID_Marbix::QV_TagTrigger_Act_Marbix_Orb) return std::make_unique<SyncOrbAct>();
      if (id == QV_SC_CLASSID_Marbix::eff_obj_state) return std::make_unique<SyncStateObj>();
      return library(id);
    };
    nlohmann::json rows = nlohmann::json::array();
    auto row = [&](const char* name, const char* arg_name, std::vector<std::string> args) {
      nlohmann::json r = {{"part", "Orb"}, {"name", name}, {"arg_name", arg_name}, {"game_mode", "0"}};
      for (size_t i = 0; i < args.size(); ++i) r["arg_" + std::to_string(i + 1)] = args[i];
      rows.push_back(r);
    };
    for (auto [n, a, v] : std::vector<std::tuple<const char*, const char*, std::vector<std::string>>>{
             {"Mix", "trigger", {"hit_enemy"}}, {"Mix", "func", {"state_other_value"}},
             {"Mix", "arg_target", {"hit_enemy"}}, {"Mix", "arg_state", {"state_move_stop"}},
             {"Mix", "arg_num", {"1"}}, {"Mix", "arg_duration_state_timer", {"2"}},
             {"Mix_atk", "trigger", {"init"}}, {"Mix_atk", "func", {"state_value"}},
             {"Mix_atk", "arg_state", {"state_cri_per"}}, {"Mix_atk", "arg_per", {"5"}},
             {"Mix_spd", "trigger", {"timer", "3"}}, {"Mix_spd", "func", {"state_timer"}},
             {"Mix_spd", "arg_state", {"state_atk_speed"}}, {"Mix_spd", "arg_per", {"30"}},
             {"Mix_spd", "arg_duration_state_timer", {"1"}},
             {"Mix_eff", "trigger", {"hit_enemy"}}, {"Mix_eff", "func", {"add_eff_obj"}},
             {"Mix_eff", "arg_eff_obj", {"eff_obj_state"}}, {"Mix_eff", "arg_num_dupl", {"2"}}})
      row(n, a, v);
    Marbix_SkillData::Load({{"csv_skill_define", {{{"id", 0}, {"part", "Orb"}, {"name", "Mix"}}}}, {"csv_skill_arg", rows}});
  }
  ~SkillsActive() {
    // Id 0 goes back to a skill without acts.
    Marbix_SkillData::Load({{"csv_skill_define", {{{"id", 0}, {"part", "Orb"}, {"name", "None0"}}}}, {"csv_skill_arg", nlohmann::json::array()}});
    QV_SC_ClassFactory_Marbix::dlg_NewInst_Skill = library;
  }
};

TEST(Sync, WithSkillsActiveRollbacksMatchTheStraightRun) {
  SkillsActive skills;
  bt::ConfigScope cfg;
  cfg.cfg().BossEnterTime = QV_SFWU_Float_ByInt(kShortWave);
  for (int32_t seed = 1; seed <= 4; ++seed) {
    const Battle::Options o = Scripted(seed, _SF_GAME_MODE::Single, kSyncTicks, -1);
    Battle::Options watched = o;
    int32_t held = 0;
    watched.on_tick = [&held, inner = o.on_tick](Battle& b, int32_t tick) {
      inner(b, tick);
      for (SF_Unit_Enemy* e : b.logic()->area_StageGround_1->GetEnemyLiveAll())
        if (e->trigger_owner_enemy->buff_value->Get_State_Value_Int(MARBIX_TRIGGER_REG::state_move_stop) > 0) ++held;
    };
    Battle b;
    b.Begin(watched);
    const Battle::Result straight = b.Run();
    int32_t acts = 0;
    for (SF_Unit_Guard* g : b.logic()->playerStage_1->Get_Unit_Orbs())
      acts += g->trigger_owner_orb->Count_Act_Type("Orb_Mix_0") + g->trigger_owner_orb->Count_Act_Type("Orb_Mix_spd_0");
    EXPECT_GT(acts, 0) << seed;
    EXPECT_GT(held, 0) << seed;
    b.End();
    // Notices go to the presentation only: a client with the hook installed plays the same.
    int32_t notices = 0;
    Marbix_TriggerMng::dlg_Notice_Trigger_Normal = [&notices](_MARBIX_TRIGGER_NOTICE&) { ++notices; };
    bt::ExpectSameRun(straight, PlayWith(o, Mode::None), "again, with the notice hook");
    Marbix_TriggerMng::dlg_Notice_Trigger_Normal = nullptr;
    EXPECT_GT(notices, 0) << seed;
    for (Mode m : {Mode::Every20, Mode::EveryTick}) {
      const Battle::Result r = PlayWith(o, m);
      bt::ExpectSameRun(straight, r, "seed " + std::to_string(seed) + (m == Mode::Every20 ? " every 20" : " every tick"));
      EXPECT_EQ(r.replay_mismatch_tick, -1) << seed;
    }
  }
}

}  // namespace
