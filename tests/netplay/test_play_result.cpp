// The result screen's reading of the tick-end JSON: win, draw or loss in versus only, the own
// counts from the own entry, and nothing read from a text that is not JSON.
#include <gtest/gtest.h>

#include "battle/SF_Marbix_PlayResult.h"

using R = SF_Marbix_PlayResult;

TEST(PlayResult, WinDrawLossAndCounts) {
  const std::string players =
      R"("user_players":[{"user_id":"me","USE_COST":10,"DAMAGE":5,"KILL_ENEMY_COUNT":2,"SUMMON_ORB":1},
                        {"user_id":"you","USE_COST":7},{"user_id":"me","USE_COST":30,"DAMAGE":6,"KILL_ENEMY_COUNT":3,"SUMMON_ORB":4}])";
  struct Case { std::string game; _SF_GAME_MODE mode; R::WIN_LOSE want; };
  const Case cases[] = {
      {R"({"WAVE_COUNT":4,"win_user_id":"me"})", _SF_GAME_MODE::VS, R::WIN_LOSE::Win},
      {R"({"WAVE_COUNT":4,"win_user_id":"you"})", _SF_GAME_MODE::VS, R::WIN_LOSE::Lose},
      {R"({"WAVE_COUNT":4,"win_user_id":""})", _SF_GAME_MODE::VS, R::WIN_LOSE::Draw},
      {R"({"WAVE_COUNT":4,"win_user_id":"no_win_user_id"})", _SF_GAME_MODE::VS, R::WIN_LOSE::Draw},
      {R"({"WAVE_COUNT":4})", _SF_GAME_MODE::VS, R::WIN_LOSE::Draw},
      {R"({"WAVE_COUNT":4,"win_user_id":"me"})", _SF_GAME_MODE::Coper, R::WIN_LOSE::Hidden},
      {R"({"WAVE_COUNT":4,"win_user_id":"me"})", _SF_GAME_MODE::Single, R::WIN_LOSE::Hidden},
  };
  for (const Case& c : cases) {
    R r = R::Read("{\"GAME\":" + c.game + "," + players + "}", "me", c.mode);
    EXPECT_TRUE(r.read_ok);
    EXPECT_EQ(r.win_lose, c.want) << c.game;
    // The later entry of the own user id wins; the other player's entry is not read.
    EXPECT_EQ(r.counts, (std::map<std::string, int32_t>{
                            {"WAVE_COUNT", 4}, {"USE_COST", 30}, {"DAMAGE", 6}, {"KILL_ENEMY_COUNT", 3}, {"SUMMON_ORB", 4}}));
  }
  R none = R::Read(R"({"GAME":{"WAVE_COUNT":0,"win_user_id":"x"},"user_players":[]})", "me", _SF_GAME_MODE::VS);
  EXPECT_EQ(none.counts.at("USE_COST"), 0);
  EXPECT_EQ(none.counts.at("SUMMON_ORB"), 0);

  R bad = R::Read("not json", "me", _SF_GAME_MODE::VS);
  EXPECT_FALSE(bad.read_ok);
  EXPECT_EQ(bad.win_lose, R::WIN_LOSE::Unchanged);
  EXPECT_TRUE(bad.counts.empty());
}
