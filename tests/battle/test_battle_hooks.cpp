// A battle whose role's set-up left a hook out refuses to start with one error line that names
// what is missing, instead of playing another game; with every hook in place it plays.
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "battle_test_support.h"
#include "engine/QV_Log.h"

namespace {

std::vector<std::string> Errors(const QV_LogCapture& log) {
  std::vector<std::string> out;
  for (const QV_LogLine& l : log.Lines())
    if (l.level == QV_LogLevel::Error) out.push_back(l.text);
  return out;
}

TEST(BattleHooks, ALocalBattleWithAHookMissingRefusesToStartWithOneErrorLine) {
  Marbix_Setup::LocalTest();
  auto& factory = QV_SC_ClassFactory_Marbix::dlg_NewInst_Skill;
  auto& acts = Marbix_SkillDefine_Link::Get_Unit_Acts;
  const auto library_factory = factory;
  const auto library_acts = acts;
  struct Case {
    const char* missing;
    std::function<void()> remove, restore;
  };
  const Case cases[] = {
      {"the skill library's class factory", [&] { factory = nullptr; }, [&] { factory = library_factory; }},
      {"the skill-table links", [&] { acts = nullptr; }, [&] { acts = library_acts; }},
      // The balance document loaded before the skill library was installed.
      {"skill tables loaded with the skill library",
       [&] {
         factory = nullptr;
         Marbix_SkillData::Load(nlohmann::json::object());
         factory = library_factory;
       },
       [&] { Marbix_SkillData::Load(nlohmann::json::object()); }},
  };
  SF_LocalTestBattle::Options o;
  o.mode = _SF_GAME_MODE::VS;
  for (const Case& c : cases) {
    c.remove();
    {
      QV_LogCapture log;
      SF_LocalTestBattle b;
      b.Begin(o);
      EXPECT_FALSE(b.Step()) << c.missing;
      EXPECT_TRUE(b.result().digests.empty()) << c.missing;
      EXPECT_FALSE(b.inst()->tickPlay) << c.missing;
      EXPECT_TRUE(b.logic()->Refused()) << c.missing;
      b.End();
      const std::vector<std::string> errors = Errors(log);
      ASSERT_EQ(errors.size(), 1u) << c.missing;
      EXPECT_NE(errors[0].find("refused to start, missing " + std::string(c.missing) + " ("), std::string::npos)
          << errors[0];
    }
    c.restore();
  }

  QV_LogCapture log;
  SF_LocalTestBattle b;
  b.Begin(o);
  EXPECT_TRUE(b.Step());
  EXPECT_FALSE(b.logic()->Refused());
  b.End();
  EXPECT_FALSE(log.Contains(QV_LogLevel::Error, "refused to start"));
}

}  // namespace
