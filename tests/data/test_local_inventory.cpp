// The older local inventory: owned orbs with their row copies and level-ups, decks and their
// random picks, emblems, tickets on a fake clock, the test deck, and the error log file.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "data/MD_CSV.h"
#include "data/client/Account_MD.h"
#include "data/client/Local_Inventory.h"
#include "data_test_support.h"
#include "engine/QV_Clock.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Random.h"
#include "engine/QV_Resources.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Scene.h"
#include "toolkit/QV_ResPoolSys.h"

namespace fs = std::filesystem;

namespace {

using qv_data_test::SampleGameTables;

// Builds an owned orb with a fixed roll, so the tests can work out its values beforehand. The
// tables must be loaded first, and the result of the row copy is not checked here: a csv_id
// without a row gives an orb whose csv_inst is empty.
_BEADS_HAVE_INF OwnedOrb(int inst_id, int csv_id, int roll) {
  _BEADS_HAVE_INF inf = Account_MD::MakeTemp_HaveBeads(inst_id, csv_id);
  inf.Inst_CSV_BEADS_OBJ(nullptr, roll);
  return inf;
}

// Each level is paid out of the experience and the rest stays on the orb. With 300, 100 is taken
// for level 2 and 200 for level 3, leaving 0. With 299 the 199 left after the first level does not
// cover 200. With 100000 all four levels cost 1000 together, so 99000 remains at level 5.
TEST(OwnedOrb, LevelUpTakesWhatTheExperienceCovers) {
  SampleGameTables tables;  // grade 1 needs 100, 200, 300, 400, then 0 (no further level)
  struct Case {
    int grade, add, rises, level, exp;
  } cases[] = {
      {1, 300, 2, 3, 0},        // exactly two levels
      {1, 299, 1, 2, 199},
      {1, 100000, 4, 5, 99000}, // stops where the table gives 0
      {1, -50, 0, 1, -50},
      {0, 500, 0, 1, 500},      // grade 0: the table gives 0, no level ever
  };
  for (const auto& c : cases) {
    _BEADS_HAVE_INF orb = OwnedOrb(1, 10, 40);
    // The grade is changed on the orb's own row copy, so the table row stays as loaded for the
    // next case.
    orb.csv_inst->grade = c.grade;
    EXPECT_EQ(orb.Add_LevelExp(c.add), c.rises) << c.grade << " " << c.add;
    EXPECT_EQ(orb.Upgrade_level, c.level);
    EXPECT_EQ(orb.exp, c.exp);
    EXPECT_EQ(orb.csv_inst->cur_obj_val, 40 + c.level);  // the individual value is re-applied
  }

  // A table of many cheap levels: one call takes at most 101.
  std::string rows;
  // Every level costs 1 for each of the five grades, and 200 rows are far more than one call can
  // use, so the limit per call stops the climb and not the end of the table.
  for (int lv = 1; lv <= 200; ++lv) rows += std::to_string(lv) + ",1,1,1,1,1\n";
  // Loading a page adds to the rows it already holds, so the sample rows are cleared first.
  MD_CSV::CSV_BEADS_REQ_EXP_PAGE.Clear();
  MD_CSV::Load_Text_Page(MD_CSV::CSV_BEADS_REQ_EXP_PAGE, rows);
  _BEADS_HAVE_INF orb = OwnedOrb(1, 10, 40);
  // From level 1, 101 steps at 1 each end at level 102 and leave 1000 - 101 = 899, although the
  // next level could still be paid.
  EXPECT_EQ(orb.Add_LevelExp(1000), 101);
  EXPECT_EQ(orb.Upgrade_level, 102);
  EXPECT_EQ(orb.exp, 899);
}

TEST(OwnedOrb, RowCopyRollAndElement) {
  SampleGameTables tables;
  // A fixed seed makes the draws repeat from run to run. With 300 draws over twelve elements, the
  // check below for seeing all of them does not depend on luck.
  QV_Random::InitState(11);
  std::set<_ORB_PROP_TYPE> seen;
  for (int i = 0; i < 300; ++i) {
    _BEADS_HAVE_INF orb = Account_MD::MakeTemp_HaveBeads(1, 13);  // row 13 has element RANDOM
    // A roll of -1 asks for a random one from 0 to 100, both ends included. A roll of 0 or more,
    // as in OwnedOrb, is taken as given.
    ASSERT_TRUE(orb.Inst_CSV_BEADS_OBJ(nullptr, -1));
    EXPECT_GE(orb.obj_random_val, 0);
    EXPECT_LE(orb.obj_random_val, 100);
    EXPECT_GE(orb.random_orb_prop_type, _ORB_PROP_TYPE::WIND);
    EXPECT_LE(orb.random_orb_prop_type, _ORB_PROP_TYPE::FIRE);
    EXPECT_EQ(orb.csv_inst->orb_prop_type, orb.random_orb_prop_type);
    seen.insert(orb.random_orb_prop_type);
  }
  EXPECT_EQ(seen.size(), 12u);  // WIND to FIRE, both ends included

  _BEADS_HAVE_INF fire = OwnedOrb(1, 10, 40);
  EXPECT_EQ(fire.obj_random_val, 40);
  EXPECT_EQ(fire.random_orb_prop_type, _ORB_PROP_TYPE::RANDOM);  // the row has its own element
  EXPECT_EQ(fire.csv_inst->ID_int, 10);
  // The level and roll are applied to the orb's copy alone. Writing them into the shared table row
  // would change the values of every orb made from it.
  EXPECT_EQ(MD_CSV::CSV_BEADS_OBJ_PAGE.Find_Int_As<CSV_BEADS_OBJ>(10)->cur_obj_val, 0);  // the table row is untouched

  QV_LogCapture log;
  _BEADS_HAVE_INF lost = Account_MD::MakeTemp_HaveBeads(2, 77);
  // A missing row is reported by the return value and the log, and csv_inst stays empty, so
  // callers must test it before use.
  EXPECT_FALSE(lost.Inst_CSV_BEADS_OBJ(nullptr, 5));
  EXPECT_FALSE(lost.csv_inst.has_value());
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "no orb row : 77"));

  // Copy takes the six values and rebuilds the row copy from the source's, with a fresh roll.
  _BEADS_HAVE_INF src = OwnedOrb(5, 13, 60);
  src.Upgrade_level = 3;
  src.exp = 17;
  _BEADS_HAVE_INF dst = Account_MD::MakeTemp_HaveBeads(9, 0);
  dst.Copy(src);
  // The instance id is the identity of the target and is not among the copied values.
  EXPECT_EQ(dst.InstID, 9);
  EXPECT_EQ(dst.CSV_BEAD_ID, 13);
  EXPECT_EQ(dst.exp, 17);
  // The element was random for row 13, so it is carried over. Drawing it again could turn the copy
  // into an orb of another element.
  EXPECT_EQ(dst.random_orb_prop_type, src.random_orb_prop_type);
  EXPECT_EQ(dst.csv_inst->orb_prop_type, src.csv_inst->orb_prop_type);
  // The value follows the target's new roll plus the copied level 3, not the 60 rolled for the
  // source.
  EXPECT_EQ(dst.csv_inst->cur_obj_val, dst.obj_random_val + 3);
  // Copying an orb onto itself must not drop the row copy before it has been read.
  src.Copy(src);  // from itself
  EXPECT_EQ(src.csv_inst->ID_int, 13);
}

// A deck has five slots holding instance ids, and 0 marks an empty slot. An orb may sit in one
// slot at a time, and a refused call leaves the slots as they were.
TEST(Deck, EquipAndRandomPicks) {
  _PLAYER_BEADS_DECK deck;
  QV_LogCapture log;
  EXPECT_TRUE(deck.Eq_Beads(3, 0));
  EXPECT_TRUE(deck.Eq_Beads(5, 2));
  // Slot 1 is free; the refusal comes from orb 3 already sitting in slot 0.
  EXPECT_FALSE(deck.Eq_Beads(3, 1));  // already in the deck
  EXPECT_TRUE(log.Contains("Fail to equip"));
  EXPECT_FALSE(deck.Eq_Beads(7, 5));
  EXPECT_FALSE(deck.Eq_Beads(7, -1));
  EXPECT_EQ(deck.beadsHaveID_arr, (std::array<int32_t, 5>{3, 0, 5, 0, 0}));

  QV_Random::InitState(3);
  std::set<int32_t> any, beads;
  for (int i = 0; i < 200; ++i) {
    any.insert(deck.GetSlot_Random());
    // The argument is the instance id to leave out. With 0 no orb is left out, so both 3 and 5 can
    // come up; with 3 the only choice left is 5.
    beads.insert(deck.GetSlot_Random_OnlyBeads(0));
    EXPECT_EQ(deck.GetSlot_Random_OnlyBeads(3), 5);
  }
  EXPECT_EQ(any, (std::set<int32_t>{0, 3, 5}));  // an empty slot can come up
  EXPECT_EQ(beads, (std::set<int32_t>{3, 5}));   // never an empty one

  _PLAYER_BEADS_DECK one;
  one.Eq_Beads(3, 4);
  log.Clear();
  // The single orb is the one left out, so there is no candidate. The result is 0, the same value
  // as an empty slot, together with an error line.
  EXPECT_EQ(one.GetSlot_Random_OnlyBeads(3), 0);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Error!!!: GetSlot_Random_OnlyBeads : lt.Count < 1"));
}

TEST(Inventory, OwnedOrbsAndDecks) {
  SampleGameTables tables;
  _PLAYER_INF inv;
  QV_LogCapture log;
  _BEADS_HAVE_INF* a = inv.Add_BEADS_HAVE_INF(Account_MD::MakeTemp_HaveBeads(1, 10));
  ASSERT_TRUE(a->csv_inst.has_value());  // the row copy is built on adding
  // The inventory hands out pointers to its own records, not copies, so changes made through them
  // are seen by later lookups.
  EXPECT_EQ(inv.Get_BEADS_HAVE_INF(1), a);
  EXPECT_EQ(inv.Get_BEADS_HAVE_INF(9), nullptr);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Info, "Can't find!!! : Get_BEADS_HAVE_INF : 9"));
  EXPECT_EQ(inv.Get_BEADS_HAVE_INF_ByCSV_ID(10), a);
  EXPECT_EQ(inv.Get_BEADS_HAVE_INF_ByCSV_ID(11), nullptr);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Can't find !!! Get_BEADS_HAVE_INF_ByCSV_ID : 11"));

  // A deck of one orb, asked to leave out that orb's table row, has nothing to pick.
  EXPECT_TRUE(inv.Eq_BeadsDeck(0, 1, 0, true));
  log.Clear();
  // Here the argument is a table row id, while the deck holds instance ids. Row 10 leaves out
  // instance 1, the only orb in the deck.
  EXPECT_EQ(inv.GetCSVBeadsRandom(10), nullptr);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Error!!! GetCSVBeadsRandom"));
  _BEADS_HAVE_INF* b = inv.Add_BEADS_HAVE_INF(Account_MD::MakeTemp_HaveBeads(2, 11));
  EXPECT_TRUE(inv.Eq_BeadsDeck(0, 2, 3, false));
  for (int i = 0; i < 20; ++i) EXPECT_EQ(inv.GetCSVBeadsRandom(10), b);
  // No orb has row -1, so nothing is left out and either orb may be returned.
  EXPECT_NE(inv.GetCSVBeadsRandom(-1), nullptr);

  EXPECT_FALSE(inv.Eq_BeadsDeck(7, 2, 0, false));
  // A deck number out of range leaves no deck selected. The calls that work on the selected deck
  // then give null or an empty list.
  inv.SetDeckNum(9);
  EXPECT_EQ(inv.Get_PLAYER_BEADS_DECK_Select(), nullptr);
  EXPECT_TRUE(inv.GetCurDeck_HaveInf().empty());
  EXPECT_EQ(inv.GetCSVBeadsRandom(10), nullptr);
  inv.SetDeckNum(0);

  inv.Get_PLAYER_BEADS_DECK(0)->Eq_Beads(99, 1);  // a slot whose orb is not owned
  // The list has one entry per slot, so an index in it is also the slot number. An empty slot, or
  // one whose orb is not owned, gives a blank record with instance id 0 and no row copy.
  const std::vector<_BEADS_HAVE_INF> cur = inv.GetCurDeck_HaveInf();
  ASSERT_EQ(cur.size(), 5u);
  EXPECT_EQ(cur[0].InstID, 1);
  EXPECT_EQ(cur[1].InstID, 0);
  EXPECT_FALSE(cur[1].csv_inst.has_value());
  EXPECT_EQ(cur[3].CSV_BEAD_ID, 11);

  // The guard maker belongs to the single-play battle; without it there is no guard.
  log.Clear();
  EXPECT_EQ(inv.Inst_BeadsCurDeck(0), nullptr);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "no guard maker"));
  std::vector<int32_t> made;
  // The maker is a static hook and this one writes to a local vector, so it has to be taken out
  // again before the test ends.
  _PLAYER_INF::Inst_Unit_Guard = [&](_BEADS_HAVE_INF& have) -> Unit_Guard* {
    made.push_back(have.InstID);
    return nullptr;
  };
  // The argument is a slot number. Slot 3 holds orb 2, slot 1 holds the unowned 99 and slot 5 does
  // not exist, so the maker is called once, for orb 2.
  inv.Inst_BeadsCurDeck(3);
  inv.Inst_BeadsCurDeck(1);  // not owned: no guard is made
  inv.Inst_BeadsCurDeck(5);
  _PLAYER_INF::Inst_Unit_Guard = nullptr;
  EXPECT_EQ(made, (std::vector<int32_t>{2}));

  EXPECT_TRUE(inv.Remove_BEADS_HAVE_INF(1));
  EXPECT_EQ(inv.Get_List_BEADS_HAVE_INF(), (std::vector<_BEADS_HAVE_INF*>{b}));
  inv.Clear();
  EXPECT_TRUE(inv.Get_List_BEADS_HAVE_INF().empty());
  // After Clear a slot can still name an orb that is no longer owned, so code reading a deck must
  // cope with a failed lookup.
  EXPECT_EQ(inv.Get_PLAYER_BEADS_DECK(0)->beadsHaveID_arr[3], 2);  // decks stay
}

TEST(Inventory, Emblems) {
  SampleGameTables tables;
  _PLAYER_INF inv;
  int32_t idx = -1;
  // An empty list has no valid index, so the result is null whatever comes in.
  EXPECT_EQ(inv.Get_EMBLEM_HAVE_INF_Index(idx), nullptr);

  // The id 201 does not decide the row here. Once a group is set, group 1 and level 2 pick it,
  // which gives Dragon_Fire_2.
  _EMBLEM_HAVE_INF e = Account_MD::MakeTemp_HaveEmblem(1, 201);
  e.Group_ID = 1;
  e.level = 2;
  _EMBLEM_HAVE_INF* fire = inv.Add_EMBLEM_HAVE_INF(e);
  ASSERT_TRUE(fire->csv_inst.has_value());
  EXPECT_EQ(fire->csv_inst->prf_Name, "Dragon_Fire_2");  // by group and own level
  // The arguments are instance id, new level and new experience. The row copy is chosen again for
  // the new level, so the name goes back to Dragon_Fire_1.
  inv.UpdateLevel_EMBLEM_HAVE_INF(1, 1, 30);
  EXPECT_EQ(fire->level, 1);
  EXPECT_EQ(fire->exp, 30);
  EXPECT_EQ(fire->csv_inst->prf_Name, "Dragon_Fire_1");
  QV_LogCapture log;
  // When no row fits the new level the old row copy is dropped, so the emblem never shows data of
  // a level it has left.
  inv.UpdateLevel_EMBLEM_HAVE_INF(1, 5, 0);  // the group has no level 5
  EXPECT_FALSE(fire->csv_inst.has_value());
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "no emblem : 1 : 5"));
  inv.UpdateLevel_EMBLEM_HAVE_INF(42, 1, 0);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "no emblem 42"));

  _EMBLEM_HAVE_INF w = Account_MD::MakeTemp_HaveEmblem(2, 203);
  w.Group_ID = 2;
  inv.Add_EMBLEM_HAVE_INF(w);
  _EMBLEM_HAVE_INF p = Account_MD::MakeTemp_HaveEmblem(3, 204);
  p.Group_ID = 3;
  inv.Add_EMBLEM_HAVE_INF(p);
  // The index is passed by reference and corrected in place, so a caller can step past either end.
  // With three emblems, -1 becomes 2, the last one, and 3 becomes 0, the first.
  struct Case {
    int in, out, inst;
  } cases[] = {{-1, 2, 3}, {3, 0, 1}, {1, 1, 2}, {-7, 2, 3}, {99, 0, 1}};
  for (const auto& c : cases) {
    idx = c.in;
    _EMBLEM_HAVE_INF* got = inv.Get_EMBLEM_HAVE_INF_Index(idx);
    ASSERT_NE(got, nullptr) << c.in;
    EXPECT_EQ(idx, c.out);
    EXPECT_EQ(got->InstID, c.inst);
  }
  EXPECT_EQ(inv.Find_EMBLEM_HAVE_INF_ByPrfName("Dragon_Water_1")->InstID, 2);
  // The search by name reads the row copies. Emblem 1 lost its copy above, so it is not found, yet
  // it still counts in the list below.
  EXPECT_EQ(inv.Find_EMBLEM_HAVE_INF_ByPrfName("Dragon_Fire_1"), nullptr);  // its row copy is gone
  EXPECT_EQ(inv.Get_EMBLEM_HAVE_INF(7), nullptr);
  EXPECT_EQ(inv.Get_List_EMBLEM_HAVE_INF().size(), 3u);

  // No group is set on this one, so the row is found by the emblem id.
  _EMBLEM_HAVE_INF byId = Account_MD::MakeTemp_HaveEmblem(4, 203);
  EXPECT_TRUE(byId.Inst_Emblem());
  EXPECT_EQ(byId.csv_inst->Name_en, "Water Dragon");
  byId.CSV_EMBLEM_ID = 999;
  EXPECT_FALSE(byId.Inst_Emblem());
  EXPECT_FALSE(byId.csv_inst.has_value());
}

TEST(Inventory, TicketsOnTheDeviceClock) {
  SampleGameTables tables;  // 100 s a ticket; maxima 5, 3, 4
  _PLAYER_INF inv;
  EXPECT_EQ(inv.GetTicket_Max(0), 5);
  EXPECT_EQ(inv.GetTicket_Max(1), 3);
  EXPECT_EQ(inv.GetTicket_Max(2), 4);
  EXPECT_EQ(inv.GetTicket_Max(3), 0);
  EXPECT_EQ(inv.GetTicket_Max(-1), 0);

  QV_FakeClock clock;
  QV_ScopedClock use(clock);
  // At 100 s a ticket, 250 s give 2 tickets and leave 50 s to the next. The return value is the
  // number charged before the cap: from 4 tickets it is still 2, while the count stops at 5. An
  // exact multiple such as 200 s starts a full wait of 100 s. The last case would be 3,000,000,000
  // tickets, so the charged number is held at INT_MAX.
  struct Case {
    int64_t elapsed_ms;
    int cur, max, charged;
    int64_t remain;
    int cur_after;
    bool error;
  } cases[] = {
      {250'000, 1, 5, 2, 50, 3, false},
      {250'900, 1, 5, 2, 50, 3, false},  // whole seconds
      {250'000, 4, 5, 2, 50, 5, false},  // capped at the maximum
      {200'000, 0, 5, 2, 100, 2, false},
      {99'000, 0, 5, 0, 1, 0, false},
      {0, 0, 5, 0, 100, 0, false},
      {-50'000, 2, 5, 0, 100, 2, true},  // the clock was set back
      {300'000'000'000'000LL, 0, 5, INT_MAX, 100, 5, false},  // far more tickets than an int holds
  };
  for (const auto& c : cases) {
    const int64_t start = clock.Ticks() - c.elapsed_ms * QV_Clock::TICKS_PER_MS;
    int64_t remain = -1;
    int32_t cur = c.cur;
    QV_LogCapture log;
    // The second argument, 7, has no effect on the wait: the results follow the 100 s of the
    // ticket table.
    EXPECT_EQ(inv.Calc_TicketTime(start, 7, remain, cur, c.max), c.charged) << c.elapsed_ms;
    EXPECT_EQ(remain, c.remain) << c.elapsed_ms;
    EXPECT_EQ(cur, c.cur_after) << c.elapsed_ms;
    EXPECT_EQ(log.Count(QV_LogLevel::Error) > 0, c.error) << c.elapsed_ms;
    EXPECT_TRUE(log.Contains(QV_LogLevel::Info, "Calc_TicketTime : remain_sec : " + std::to_string(c.remain)));
  }

  // Without a charge time nothing is charged.
  for (int charge : {0, -100}) {
    // The charge time comes from a table and may be anything. Zero cannot be divided by and a
    // negative time has no meaning, so both end early with a wait of 0 and the ticket count
    // unchanged.
    MD_CSV::CSV_TICKET_CONFIG_PAGE.ChargeTime_Single = charge;
    int64_t remain = -1;
    int32_t cur = 2;
    QV_LogCapture log;
    EXPECT_EQ(inv.Calc_TicketTime(clock.Ticks() - 500 * QV_Clock::TICKS_PER_SEC, 100, remain, cur, 5), 0);
    EXPECT_EQ(remain, 0);
    EXPECT_EQ(cur, 2);
    EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Calc_TicketTime : no charge time"));
  }
}

TEST(Inventory, TestDeckFromTheOrbIdSpan) {
  SampleGameTables tables;  // orb ids 10 to 29
  _PLAYER_INF inv;
  QV_Random::InitState(5);
  // Picks different ids between the lowest and the highest orb id, and gives the orbs instance ids
  // 1 to 5 for slots 0 to 4.
  inv.TEST_DeckMake();
  std::set<int32_t> ids;
  for (int i = 0; i < 5; ++i) {
    const _BEADS_HAVE_INF* orb = inv.Get_BEADS_HAVE_INF(i + 1);
    ASSERT_NE(orb, nullptr);
    EXPECT_EQ(orb->ItemType, 1);
    EXPECT_EQ(inv.Get_PLAYER_BEADS_DECK(0)->beadsHaveID_arr[static_cast<size_t>(i)], i + 1);
    ids.insert(orb->CSV_BEAD_ID);
  }
  EXPECT_EQ(ids.size(), 5u);  // five different orbs of the span
  EXPECT_GE(*ids.begin(), 10);
  EXPECT_LE(*ids.rbegin(), 29);

  // Fewer ids in the span than slots: as many orbs as ids. A span too wide to list: none.
  QV_LogCapture log;
  MD_CSV::CSV_BEADS_OBJ_PAGE.Clear();
  // The span runs from 1 to 3 and is not limited to ids that have rows, so id 2 is picked as well.
  MD_CSV::Load_Text_Page(MD_CSV::CSV_BEADS_OBJ_PAGE, "1,a,b,FIRE\n3,c,d,WATER\n");
  _PLAYER_INF few;
  few.TEST_DeckMake();
  EXPECT_EQ(few.dic_have_beads.Count(), 3u);  // id 2 has no row: an orb without a row copy
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "no orb row : 2"));
  // The page is not cleared here, so the ids now run from 1 to 2000000000. Listing such a span
  // would take gigabytes, so it is refused before any orb is made.
  MD_CSV::Load_Text_Page(MD_CSV::CSV_BEADS_OBJ_PAGE, "2000000000,e,f,FIRE\n");
  _PLAYER_INF wide;
  wide.TEST_DeckMake();
  EXPECT_EQ(wide.dic_have_beads.Count(), 0u);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "TEST_DeckMake : orb ids span too far"));
}

// Points the data folder at a directory of this process, so that test processes running side by
// side do not share a log file. The path is global and is set back to empty afterwards.
class ErrorLogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qv_orb_log_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    QV_DataFolder::SetPath(dir_.string());
  }
  void TearDown() override {
    QV_DataFolder::SetPath("");
    fs::remove_all(dir_);
  }
  std::string Read() const {
    // Binary mode keeps the line ends as written, since the test compares the whole text. A file
    // that was never made reads as an empty string.
    std::ifstream in(dir_ / Account_MD::ERROR_LOG_FILE, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
};

TEST_F(ErrorLogFile, ErrorLinesAreCopiedWhileTheHolderLives) {
  // The fake clock fixes the time in the file's first line, which the comparison below needs.
  QV_FakeClock clock;  // 2026-01-01 00:00:00
  QV_ScopedClock use(clock);
  QV_LogCapture seen;
  QV_Scene scene;
  QV_GameObject* holder = scene.CreateObject("Account_MD");
  auto* account = holder->AddComponent<Account_MD>();  // wakes on an active object
  EXPECT_EQ(Account_MD::g, account);
  QV_Log::Error("boom");
  QV_Log::Warning("only a warning");
  QV_Log::Info("only information");
  {
    // The second holder must not take over g. Its refusal is itself logged as an error, which is
    // why that line also shows up in the file.
    Account_MD second;
    second.OnCreate();
    EXPECT_EQ(Account_MD::g, account);
  }
  // Destroyed at once and not at the end of a frame, so the next error already finds no holder and
  // is not copied.
  scene.DestroyImmediate(holder);
  EXPECT_EQ(Account_MD::g, nullptr);
  QV_Log::Error("after the holder");
  EXPECT_EQ(Read(), "Game start : 2026-01-01 00:00:00\nboom\n\nAccount_MD : a second holder is refused\n\n");
  EXPECT_TRUE(seen.Contains(QV_LogLevel::Error, "boom"));  // the lines still reach the log
  EXPECT_TRUE(seen.Contains(QV_LogLevel::Error, "after the holder"));
}

TEST_F(ErrorLogFile, AnUnwritableFolderDoesNotLoop) {
  std::ofstream(dir_.string() + ".file") << "x";
  // A failed write is logged as an error, and errors are what the holder writes to the file.
  // Without a stop the failure would report itself over and over.
  QV_DataFolder::SetPath(dir_.string() + ".file/sub");  // below a plain file: cannot be made
  QV_LogCapture seen;
  {
    Account_MD account;
    account.OnCreate();
    QV_Log::Error("boom");
  }
  EXPECT_TRUE(seen.Contains(QV_LogLevel::Error, "Error!!!!!!! FileCreate_WriteList"));
  // The plain file lies beside dir_ and not inside it, so TearDown would leave it behind.
  fs::remove(dir_.string() + ".file");
}

TEST(AccountHolder, TestDeckFromTheListedRows) {
  SampleGameTables tables;
  Account_MD::TEST_User_Deck();  // no holder: nothing
  Account_MD account;
  // g is set by hand, without OnCreate, so this test starts no error log.
  Account_MD::g = &account;
  account.use_TEST_deck = true;
  account.TEST_deck_user_CSV_ORB_ID = {12, 10, 99};
  Account_MD::Player_inf.Add_BEADS_HAVE_INF(Account_MD::MakeTemp_HaveBeads(1, 10));
  Account_MD::Player_inf.Add_BEADS_HAVE_INF(Account_MD::MakeTemp_HaveBeads(2, 12));
  QV_LogCapture log;
  Account_MD::TEST_User_Deck();
  // The list names table rows, while the deck stores instance ids: row 12 is instance 2 and row 10
  // is instance 1, in the order of the list. Row 99 is not owned and its slot stays 0.
  EXPECT_EQ(Account_MD::Player_inf.decks[0].beadsHaveID_arr, (std::array<int32_t, 5>{2, 1, 0, 0, 0}));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "TEST_User_Deck : no owned orb of row 99"));
  EXPECT_EQ(Account_MD::Find_HaveBeads(2)->CSV_BEAD_ID, 12);
  // The holder lives on the stack, so g must be cleared before it goes out of scope.
  Account_MD::g = nullptr;
}

TEST(AccountHolder, OrbAnimationIsACopyOfTheResourceNamedByTheOrbId) {
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  // Orb animations are loaded through the pool component, so the scene needs one before the call.
  scene.CreateObject("_QV_ResPoolSys")->AddComponent<QV_ResPoolSys>();
  QV_GameObject* tmpl = scene.CreateTemplate("beads_ani/12");
  Account_MD account;
  QV_GameObject* copy = account.LoadInst_BeadsAni(12);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, tmpl);
  // The copy is named by the id alone, without the folder of the resource.
  EXPECT_EQ(copy->name, "12");
  QV_LogCapture log;
  EXPECT_EQ(account.LoadInst_BeadsAni(13), nullptr);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "beads_ani/13"));
}

}  // namespace
