// The partner balance tables: the document load, the value readers, element advantage, dragon
// bonus, merge damage and the upgrade rows.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "data/CSV_Kestrow.h"
#include "data/Orb_ElementAdvantage.h"
#include "data_test_support.h"
#include "engine/QV_Log.h"

namespace {

using json = nlohmann::json;
using E = _SF_ORB_PROP_TYPE;

// The tables are static: the fixture empties the ones these tests read, so a test sees only its
// own loads whether it runs alone or after the others, and gives every test an upgrade file and
// the file loader.
class Balance : public ::testing::Test {
 protected:
  void SetUp() override {
    CSV_Kestrow::CSV_orb_merge_level.Clear();
    CSV_Kestrow::dic_CSV_orb_upgrade.Clear();
    qv_data_test::InstallSyncFrameFiles();
    // Each LoadText also reads this file, and without it logs an error, which would spoil the
    // tests that expect none. Level 2 gives its numbers as text on purpose.
    assets_.Write("-SyncFrameFile/csv_orb_upgrade.json",
                  R"({"csv_orb_upgrade":[{"level":1,"attack_damage":100,"increment_percent":0,"cost":10},
                                          {"level":2,"attack_damage":125,"increment_percent":"25.5","cost":"20"}]})");
  }
  // A member, so the folder is already the resource root when SetUp writes into it.
  qv_data_test::ScratchAssets assets_;
};

// The base document of most tests here. It mixes the case of one element name, leaves out elements
// and the version key, and carries the merge percentages 150 and 200 that the expected damages are
// worked from.
const char* kDoc = R"({
  "csv_config_inf_ALIGN": {"http_addr_match_room": "http://match", "orb_Element_Advantage_Cell_add": 50,
    "orb_Element_Advantage_Cell_reduce": 50, "orb_Element_Advantage_dragon_same_add": 5,
    "orb_Element_Advantage_dragon_other_reduce": 5},
  "csv_element_advantage_table": [
    {"base_prop": "Fire", "water": 1, "tree": -1, "ethereal": -1},
    {"base_prop": "wAtEr", "fire": -1, "tree": 1}
  ],
  "csv_orb_merge_level": [{"level": 1, "attack_damage": 150, "increment_percent": 0},
                          {"level": 2, "attack_damage": 200, "increment_percent": 33.3}],
  "csv_skill_define": [], "csv_skill_arg": []
})";

TEST_F(Balance, ElementAdvantageFromTheDocument) {
  QV_LogCapture log;
  ASSERT_TRUE(CSV_Kestrow::LoadText(kDoc));
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 0u);
  EXPECT_EQ(CSV_Kestrow::CSV_Kestrow_Config.http_addr_match_room, "http://match");
  // The document names no version, so this value does not come from it.
  EXPECT_EQ(CSV_Kestrow::CSV_Kestrow_Config.version, "2020_0622_001");
  EXPECT_EQ(CSV_Kestrow::Get_ElementAdvantage_Cell(E::Fire, E::Water), 1);
  EXPECT_EQ(CSV_Kestrow::Get_ElementAdvantage_Cell(E::Water, E::Fire), -1);  // the name's case is ignored
  // The cell's sign chooses the config value: 1 takes the add of 50 percent as +500 thousandths,
  // -1 the reduce of 50 as -500, and a cell not given in the row counts as 0.
  EXPECT_EQ(CSV_Kestrow::Get_ElementAdvantage_Orb_Enemy_Calc(E::Fire, E::Water).GetSrcVal(), 500);
  EXPECT_EQ(CSV_Kestrow::Get_ElementAdvantage_Orb_Enemy_Calc(E::Fire, E::Tree).GetSrcVal(), -500);
  EXPECT_EQ(CSV_Kestrow::Get_ElementAdvantage_Orb_Enemy_Calc(E::Fire, E::Ice).GetSrcVal(), 0);
  // An attacker with no row is neutral against everything, and so is an element off the grid.
  for (int t = 0; t <= 13; ++t)
    EXPECT_EQ(CSV_Kestrow::Get_ElementAdvantage_Orb_Enemy_Calc(E::Ice, static_cast<E>(t)).GetSrcVal(), 0);
  // An element number beyond the grid reads as neutral instead of indexing past its end.
  EXPECT_EQ(CSV_Kestrow::Get_ElementAdvantage_Cell(E::Fire, static_cast<E>(40)), 0);
}

TEST_F(Balance, DragonBonusByRarity) {
  // Expected bonuses in thousandths. The same element gives 5 percent x (rarity + 1), so rarity 2
  // gives 150. Another element gives 5 percent x (rarity - 5): a loss of 250 at rarity 0, nothing
  // at 5 and a gain at 6.
  struct Case {
    int32_t rarity;
    int64_t same, other;
  } cases[] = {{0, 50, -250}, {1, 100, -200}, {2, 150, -150}, {3, 200, -100},
               {4, 250, -50},  {5, 300, 0},    {6, 350, 50}};
  for (const auto& c : cases) {
    EXPECT_EQ(CSV_Kestrow::Get_ElementAdvantage_Orb_Dragon_Calc(E::Fire, E::Fire, c.rarity).GetSrcVal(), c.same)
        << c.rarity;
    EXPECT_EQ(CSV_Kestrow::Get_ElementAdvantage_Orb_Dragon_Calc(E::Fire, E::Ice, c.rarity).GetSrcVal(), c.other)
        << c.rarity;
  }
}

TEST_F(Balance, MergeDamageAndRowReplacement) {
  EXPECT_EQ(CSV_Kestrow::Calc_Merge_Orb_Damage(250, 0), -1);  // no rows yet
  ASSERT_TRUE(CSV_Kestrow::LoadText(R"({"csv_orb_merge_level":[{"level":1,"attack_damage":100}]})"));
  // The second argument counts merges from 0 while rows count levels from 1, so 0 finds the row of
  // level 1: 250 x 100 percent.
  EXPECT_EQ(CSV_Kestrow::Calc_Merge_Orb_Damage(250, 0), 250);
  ASSERT_TRUE(CSV_Kestrow::LoadText(kDoc));  // the same level again: the later row holds
  EXPECT_EQ(CSV_Kestrow::Calc_Merge_Orb_Damage(250, 0), 375);
  // 7 x 1.5 = 10.5, cut to 10. One merge uses the 200 percent row and gives 14; two merges would
  // need a level 3 row, and a missing row gives -1.
  EXPECT_EQ(CSV_Kestrow::Calc_Merge_Orb_Damage(7, 0), 10);
  EXPECT_EQ(CSV_Kestrow::Calc_Merge_Orb_Damage(7, 1), 14);
  EXPECT_EQ(CSV_Kestrow::Calc_Merge_Orb_Damage(7, 2), -1);
  // Level 1 was loaded twice and is held once, so rows are replaced by level and not appended.
  EXPECT_EQ(CSV_Kestrow::CSV_orb_merge_level.Count(), 2u);

  // A document without merge rows keeps them; its element rows still load.
  ASSERT_TRUE(CSV_Kestrow::LoadText(R"({"csv_element_advantage_table":[{"base_prop":"Ice","fire":1}]})"));
  EXPECT_EQ(CSV_Kestrow::Calc_Merge_Orb_Damage(7, 0), 10);
  EXPECT_EQ(CSV_Kestrow::Get_ElementAdvantage_Cell(E::Ice, E::Fire), 1);
}

TEST_F(Balance, UpgradeRows) {
  ASSERT_TRUE(CSV_Kestrow::LoadText(kDoc));
  // This row comes from the upgrade file written in SetUp; kDoc itself has no upgrade rows.
  const CSV_orb_upgrade* up = CSV_Kestrow::Find_CSV_orb_upgrade(2);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->cost, 20);  // a number written as text is accepted
  // The percentage is kept as a percentage: 25.5 becomes 25500 thousandths, not 255. A caller that
  // wants a share still has to divide by 100.
  EXPECT_EQ(up->fb_increment_percent.GetSrcVal(), 25500);
  EXPECT_DOUBLE_EQ(up->increment_percent, 25.5);
  EXPECT_EQ(CSV_Kestrow::Find_CSV_orb_upgrade(3), nullptr);
  // Nothing here loads individual values, and a lookup without a row gives null.
  EXPECT_EQ(CSV_Kestrow::Find_CSV_orb_grade_level_individual_value("A", 1), nullptr);
}

TEST_F(Balance, MissingOrBadUpgradeFileDoesNotStopTheLoad) {
  // In order: no file, an empty one, broken JSON, a table that is not an array, and a good row
  // followed by one whose level is an object.
  const char* bad_files[] = {nullptr, "", "{not json", R"({"csv_orb_upgrade": 3})",
                             R"({"csv_orb_upgrade":[{"level":1,"cost":5},{"level":{},"cost":9}]})"};
  for (const char* file : bad_files) {
    // The fixture's own folder holds a good upgrade file that would otherwise be found. At the end
    // of each round the root goes back to that folder.
    qv_data_test::ScratchAssets assets;  // a fresh package holding only this upgrade file
    if (file) assets.Write("-SyncFrameFile/csv_orb_upgrade.json", file);
    QV_LogCapture log;
    // The document's success does not depend on the upgrade file: the failure is logged, and the
    // merge rows are still usable below.
    EXPECT_TRUE(CSV_Kestrow::LoadText(kDoc)) << (file ? file : "missing");
    EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "no upgrade rows were loaded")) << (file ? file : "missing");
    EXPECT_EQ(CSV_Kestrow::Calc_Merge_Orb_Damage(250, 0), 375);
    // Nothing of a bad file is kept, not even its good first row.
    EXPECT_EQ(CSV_Kestrow::Find_CSV_orb_upgrade(1), nullptr);
  }
}

TEST_F(Balance, MalformedDocumentChangesNothing) {
  // Loads known values first, so the checks after each bad document have something to compare
  // with.
  ASSERT_TRUE(CSV_Kestrow::LoadText(kDoc));
  // Three of these put good data ahead of or beside the bad part. Had a row with 999 been stored,
  // the merge damage would read 2497 instead of 375; had the Fire row been stored, the Water cell
  // would read -1.
  const char* docs[] = {
      "", "[1,2]", "{\"csv_orb_merge_level\": 5",
      R"({"csv_orb_merge_level":[{"level":1,"attack_damage":999},{"level":"x","attack_damage":1}]})",
      R"({"csv_config_inf_ALIGN":{"orb_Element_Advantage_Cell_add":{}}, "csv_orb_merge_level":[{"level":1,"attack_damage":999}]})",
      R"({"csv_element_advantage_table":[{"base_prop":"Fire","water":-1}, 7]})",
  };
  for (const char* d : docs) {
    QV_LogCapture log;
    // A single unreadable value rejects the document as a whole, including sections that are valid
    // on their own.
    EXPECT_FALSE(CSV_Kestrow::LoadText(d)) << d;
    EXPECT_GT(log.Count(QV_LogLevel::Error), 0u) << d;
    EXPECT_EQ(CSV_Kestrow::Calc_Merge_Orb_Damage(250, 0), 375) << d;
    EXPECT_EQ(CSV_Kestrow::Get_ElementAdvantage_Cell(E::Fire, E::Water), 1) << d;
    EXPECT_EQ(CSV_Kestrow::CSV_Kestrow_Config.orb_Element_Advantage_Cell_add, 50) << d;
  }
}

TEST_F(Balance, ConfigKeysAbsentReadAsZero) {
  ASSERT_TRUE(CSV_Kestrow::LoadText(R"({"csv_config_inf_ALIGN":{"orb_Element_Advantage_Cell_add":"70"}})"));
  EXPECT_EQ(CSV_Kestrow::CSV_Kestrow_Config.orb_Element_Advantage_Cell_add, 70);
  // A key left out of the config section reads as 0 or empty text, unlike a merge table left out
  // of the document, which keeps its earlier rows.
  EXPECT_EQ(CSV_Kestrow::CSV_Kestrow_Config.orb_Element_Advantage_Cell_reduce, 0);
  EXPECT_EQ(CSV_Kestrow::CSV_Kestrow_Config.http_addr_match_room, "");
}

TEST_F(Balance, UnknownBaseElementIsStoredUnderNone) {
  QV_LogCapture log;
  // A wrong element name is logged but does not fail the load, unlike a value of the wrong type.
  ASSERT_TRUE(CSV_Kestrow::LoadText(R"({"csv_element_advantage_table":[{"base_prop":"Lava","fire":1}]})"));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "'Lava' is not an element"));
  EXPECT_EQ(CSV_Kestrow::Get_ElementAdvantage_Cell(E::None, E::Fire), 1);
}

TEST_F(Balance, SkillTablesHookSeesTheDocument) {
  int calls = 0;
  // The hook captures the local counter by reference, so it must be replaced before this test
  // returns.
  Marbix_SkillData_Link::Load = [&](const json& root) {
    ++calls;
    EXPECT_TRUE(root.contains("csv_skill_define"));
  };
  ASSERT_TRUE(CSV_Kestrow::LoadText(kDoc));
  EXPECT_EQ(calls, 1);
  // LoadText catches what the hook throws, returns false and logs the exception's text, so callers
  // see a bad skill row as an ordinary failed load.
  Marbix_SkillData_Link::Load = [](const json&) { throw std::runtime_error("bad skill row"); };
  QV_LogCapture log;
  EXPECT_FALSE(CSV_Kestrow::LoadText(kDoc));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "bad skill row"));
  // The hook is static: left in place, it would make the later loads of other tests fail.
  Marbix_SkillData_Link::Load = nullptr;
}

TEST(JsonValues, NumbersAndTextsBothRead) {
  const json j = json::parse(R"({"i":12,"is":"-4","f":1.25,"fs":"0.15","big":3000000000,"obj":{},
    "neg":-0.5,"tiny":1e-7,"huge":5e6,"t":"x","n":null,"b":true,"el":"FIRE","el2":"Fire","fl":7.9})");
  // Absent and null keys read as 0 and leave ok true. A value that is present but unreadable also
  // gives 0 but clears ok, so ok alone tells the two apart. 7.9 is cut to 7, 3000000000 does not
  // fit in 32 bits, and a boolean is not taken as a number.
  struct IntCase {
    const char* key;
    int32_t value;
    bool ok;
  } ints[] = {{"i", 12, true}, {"is", -4, true}, {"fl", 7, true}, {"missing", 0, true}, {"n", 0, true},
              {"t", 0, false}, {"big", 0, false}, {"obj", 0, false}, {"b", 0, false}};
  for (const auto& c : ints) {
    // Set again for each key, so a failure on one cannot show up in the next.
    bool ok = true;
    EXPECT_EQ(CSV_Kestrow::GetJson_Int(j, c.key, &ok), c.value) << c.key;
    EXPECT_EQ(ok, c.ok) << c.key;
  }
  // Sources are thousandths: 0.15 written as text gives 150. 1e-7 is below one thousandth and
  // reads as a valid 0, while 5e6, which would be 5000000000 thousandths, is refused.
  struct FloatCase {
    const char* key;
    int64_t src;
    bool ok;
  } floats[] = {{"f", 1250, true}, {"fs", 150, true}, {"i", 12000, true}, {"neg", -500, true}, {"tiny", 0, true},
                {"missing", 0, true}, {"t", 0, false}, {"huge", 0, false}, {"obj", 0, false}};
  for (const auto& c : floats) {
    bool ok = true;
    EXPECT_EQ(CSV_Kestrow::GetJson_Float(j, c.key, &ok).GetSrcVal(), c.src) << c.key;
    EXPECT_EQ(ok, c.ok) << c.key;
  }
  bool ok = true;
  EXPECT_EQ(CSV_Kestrow::GetJson(j, "t", &ok), "x");
  // A number is turned into its text, while an object is refused with empty text and ok cleared.
  EXPECT_EQ(CSV_Kestrow::GetJson(j, "i", &ok), "12");
  EXPECT_EQ(CSV_Kestrow::GetJson(j, "missing", &ok), "");
  EXPECT_TRUE(ok);
  EXPECT_EQ(CSV_Kestrow::GetJson(j, "obj", &ok), "");
  EXPECT_FALSE(ok);
  EXPECT_EQ(CSV_Kestrow::GetJson_ElementType(j, "el"), E::Fire);
  EXPECT_EQ(CSV_Kestrow::GetJson_ElementType(j, "el2"), E::None);  // upper case only
  EXPECT_EQ(CSV_Kestrow::GetJson_ElementType(json::parse(R"({"e":"NORMAL"})"), "e"), E::Normal);
  EXPECT_EQ(CSV_Kestrow::GetJson_ElementType(json::parse(R"({"e":"MAX"})"), "e"), E::None);
  // Asking for a key of something that is not an object gives empty text instead of an exception.
  EXPECT_EQ(CSV_Kestrow::GetJson(json::array(), "t"), "");
}

TEST(BuiltInGrid, MatchesTheAdvantageTable) {
  // The grid is static, so this check holds only while nothing earlier in the process has called
  // Load.
  EXPECT_EQ(Orb_ElementAdvantage::FindAdv(E::Fire, E::Water), 0);  // nothing before Load
  Orb_ElementAdvantage::Load();
  EXPECT_EQ(Orb_ElementAdvantage::FindAdv(E::Fire, E::Water), 1);
  EXPECT_EQ(Orb_ElementAdvantage::FindAdv(E::Fire, E::Metal), -1);
  EXPECT_EQ(Orb_ElementAdvantage::FindAdv(E::Ethereal, E::Normal), -1);
  EXPECT_EQ(Orb_ElementAdvantage::FindAdv(E::Normal, E::Ethereal), 1);
  EXPECT_EQ(Orb_ElementAdvantage::FindAdv(E::Electric, E::Fire), 0);
  EXPECT_EQ(Orb_ElementAdvantage::FindAdv(E::None, E::Fire), 0);
  // A negative element number is neutral too, so both ends of the range are guarded.
  EXPECT_EQ(Orb_ElementAdvantage::FindAdv(static_cast<E>(-1), E::Fire), 0);
  // 0.05, that is 5 percent.
  EXPECT_EQ(Orb_ElementAdvantage::val_same_element_orb.GetSrcVal(), 50);
  int plus = 0, minus = 0;
  // Counts over the 14 x 14 = 196 cells catch a changed cell that the single checks above miss.
  // The totals differ, so the grid is not a pure mirror in which each 1 has a -1 opposite.
  for (int s = 0; s < 14; ++s)
    for (int t = 0; t < 14; ++t) {
      const int v = Orb_ElementAdvantage::FindAdv(static_cast<E>(s), static_cast<E>(t));
      plus += v == 1;
      minus += v == -1;
    }
  EXPECT_EQ(plus, 30);
  EXPECT_EQ(minus, 32);
}

TEST(PathCoords, PointTexts) {
  PathInfCoord p;
  QV_LogCapture log;
  EXPECT_TRUE(p.Read(json::parse(R"(["120,-45","0,0"])")));
  ASSERT_EQ(p.lt_coord2d.size(), 2u);
  EXPECT_EQ(p.lt_coord2d[0].x.GetVal(), 120);
  EXPECT_EQ(p.lt_coord2d[0].y.GetVal(), -45);
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 0u);
  // The new list replaces the old one. Bad entries keep their place, so later points keep their
  // index: "120,x" becomes (120, 0), and three entries give three points even though Read returns
  // false.
  EXPECT_FALSE(p.Read(json::parse(R"(["120,x","77",5])")));
  ASSERT_EQ(p.lt_coord2d.size(), 3u);
  EXPECT_EQ(p.lt_coord2d[0].y.GetVal(), 0);
  EXPECT_EQ(p.lt_coord2d[1].x.GetVal(), 77);  // the missing half reads as 0
  EXPECT_EQ(p.lt_coord2d[1].y.GetVal(), 0);
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 2u);
  // Input that is not an array fails and also empties the list, so no points from the previous
  // read remain.
  EXPECT_FALSE(p.Read(json::object()));
  EXPECT_TRUE(p.lt_coord2d.empty());
}

}  // namespace
