// The player data records of the battle: owned orbs from JSON and from table rows, owned emblems
// and their binary form, decks, inventories with seeded random picks, the account master's
// links, and the older inventory's copy of a battle orb.
#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include <nlohmann/json.hpp>

#include "battle_test_support.h"
#include "data/Local_Inventory_Items.h"
#include "engine/QV_Log.h"
#include "syncframe/QV_SDF_Stream.h"

namespace {

using ORB = _SF_ORB_PROP_TYPE;

// The orb page rows of the shipped tables that the tests rely on.
constexpr int32_t kFireRow = 101;   // Fire, ATK 20
constexpr int32_t kWaterRow = 102;  // Water

_SF_BEADS_HAVE_INF Owned(_SF_PLAYER_INF& inv, int32_t inst_id, int32_t csv_id) {
  return *inv.Add_BEADS_HAVE_INF(SF_Account_MD::MakeTemp_HaveBeads(inst_id, csv_id));
}

TEST(PlayerData, TheMasterIsLinkedAtLoadAndEachStageFindsItsInventory) {
  bt::World w(3);
  SF_Account_MD& md = *w.logic->account_MD;
  EXPECT_EQ(md.GetPlayer(true), &md.Player_inf);
  EXPECT_EQ(md.GetPlayer(false), &md.Player_inf_other);
  for (_SF_PLAYER_INF* inv : {&md.Player_inf, &md.Player_inf_other}) {
    EXPECT_EQ(inv->inst, w.inst);
    EXPECT_EQ(inv->logic, w.logic);
    for (const _SF_PLAYER_BEADS_DECK& d : inv->decks) EXPECT_EQ(d.inst, w.inst);
    EXPECT_TRUE(inv->dic_have_beads.Empty());  // the battle fills nothing
  }
  EXPECT_EQ(w.p1->Get_PLAYER_INF(), &md.Player_inf);
  EXPECT_EQ(w.p2->Get_PLAYER_INF(), &md.Player_inf_other);
  SF_PlayerStage loose;
  EXPECT_EQ(loose.Get_PLAYER_INF(), nullptr);
}

TEST(PlayerData, AnOrbReadFromJsonBuildsItsRowFromTheDefinition) {
  Marbix_Setup::LocalTest();  // the battle log's sink
  const auto node = nlohmann::json::parse(R"({"id": 7, "orb_id": 3, "individual_value": 80, "orb_skill_id": 9,
      "grade": 2, "level": 4, "atk": 25, "atk_speed": 2, "critical_per": "0.25", "critical_damage": "1.5",
      "marbix_type": 2, "splash_attack": 1, "add_mana_gain": "0.1"})");
  _SF_BEADS_HAVE_INF orb;
  orb.CSV_BEAD_ID = 55;
  orb.ItemType = 3;
  ASSERT_TRUE(orb.Parse_Json(node));
  EXPECT_EQ(orb.InstID, 7);
  EXPECT_EQ(orb.CSV_BEAD_ID, 55);  // not read from JSON
  EXPECT_EQ(orb.ItemType, 0);
  EXPECT_EQ(orb.Upgrade_level, 4);
  EXPECT_EQ(orb.obj_random_val, 80);
  EXPECT_EQ(orb.orb_inst.orb_id, 3);
  EXPECT_EQ(orb.orb_inst.orb_skill_id, 9);
  EXPECT_EQ(orb.orb_inst.grade, 2);
  EXPECT_EQ(orb.orb_define.Critical_Damage.GetSrcVal(), 1500);
  EXPECT_EQ(orb.orb_define.Splash_Attack, 1);
  EXPECT_EQ(orb.orb_define.Add_Mana_Gain.GetSrcVal(), 100);
  EXPECT_EQ(orb.orb_define.MultiFire, 1);
  ASSERT_TRUE(orb.csv_inst);
  EXPECT_EQ(orb.csv_inst->ATK, 25);
  EXPECT_EQ(orb.csv_inst->ATK_Speed.GetSrcVal(), 2000);
  EXPECT_EQ(orb.csv_inst->Critical_Per.GetSrcVal(), 250);
  EXPECT_TRUE(orb.csv_inst->Critical_Damage.IsZero());  // the definition's value is not used
  EXPECT_EQ(orb.csv_inst->MultiFire, 1);
  EXPECT_EQ(orb.csv_inst->orb_prop_type, ORB::Water);

  QV_LogCapture cap;
  const _SF_BEADS_HAVE_INF before = orb;
  EXPECT_FALSE(orb.Parse_Json(nlohmann::json::array({1, 2})));
  EXPECT_TRUE(cap.Contains("not an object"));
  EXPECT_EQ(orb.InstID, before.InstID);
  EXPECT_EQ(orb.csv_inst->ATK, 25);
}

TEST(PlayerData, WindIsGivenOnlyWhenTheRowComesFromATableRow) {
  bt::World w(4);
  _SF_BEADS_HAVE_INF orb;
  ASSERT_TRUE(orb.Parse_Json(nlohmann::json::parse(R"({"id": 1, "atk": 10, "marbix_type": 0})")));
  EXPECT_EQ(orb.csv_inst->orb_prop_type, ORB::None);  // the JSON path keeps 0
  EXPECT_EQ(orb.random_orb_prop_type, ORB::None);
  const SF_CSV_BEADS_OBJ row = *orb.csv_inst;
  ASSERT_TRUE(orb.Inst_CSV_BEADS_OBJ(w.inst, &row, 30));
  EXPECT_EQ(orb.csv_inst->orb_prop_type, ORB::Wind);
  EXPECT_EQ(orb.random_orb_prop_type, ORB::Wind);
  EXPECT_EQ(orb.csv_inst->cur_obj_val, 30 + orb.Upgrade_level);
  // Rebuilding from its own row copy is safe.
  ASSERT_TRUE(orb.Inst_CSV_BEADS_OBJ(w.inst, &*orb.csv_inst, -1));
  EXPECT_EQ(orb.csv_inst->ATK, 10);
}

TEST(PlayerData, AnOrbFromTheOrbPageTakesItsIndividualValue) {
  bt::World w(5);
  const auto* table = QV_SFW_Global_Marbix::md_CSV_SFBase->SF_CSV_BEADS_OBJ_PAGE.Find_Int_As<SF_CSV_BEADS_OBJ>(kFireRow);
  ASSERT_NE(table, nullptr);
  const int32_t table_val = table->cur_obj_val;
  struct Case {
    int32_t obj_val, level, want_val;
  };
  for (const Case c : {Case{-1, 1, 100}, Case{-7, 3, 100}, Case{0, 1, 0}, Case{40, 2, 40}}) {
    _SF_BEADS_HAVE_INF orb = SF_Account_MD::MakeTemp_HaveBeads(1, kFireRow);
    orb.Upgrade_level = c.level;
    ASSERT_TRUE(orb.Inst_CSV_BEADS_OBJ(w.inst, nullptr, c.obj_val)) << c.obj_val;
    EXPECT_EQ(orb.obj_random_val, c.want_val) << c.obj_val;
    EXPECT_EQ(orb.csv_inst->cur_obj_val, c.want_val + c.level) << c.obj_val;
    EXPECT_EQ(orb.csv_inst->ID_int, kFireRow);
    EXPECT_EQ(orb.csv_inst->orb_prop_type, ORB::Fire);
    EXPECT_EQ(orb.random_orb_prop_type, ORB::None);  // the row has an element
    EXPECT_EQ(orb.csv_inst->cur_ATK, 20);
  }
  EXPECT_EQ(table->cur_obj_val, table_val);  // the table row stays as loaded

  QV_LogCapture cap;
  _SF_BEADS_HAVE_INF lost = SF_Account_MD::MakeTemp_HaveBeads(2, 999);
  EXPECT_FALSE(lost.Inst_CSV_BEADS_OBJ(w.inst, nullptr, -1));
  EXPECT_FALSE(lost.csv_inst);
  EXPECT_TRUE(cap.Contains("no orb row : 999"));
}

TEST(PlayerData, ExperienceNeverChangesTheLevelAndCopiesResetTheIndividualValue) {
  bt::World w(6);
  _SF_BEADS_HAVE_INF src = SF_Account_MD::MakeTemp_HaveBeads(5, kWaterRow);
  src.Upgrade_level = 3;
  src.ItemType = 2;
  ASSERT_TRUE(src.Inst_CSV_BEADS_OBJ(w.inst, nullptr, 60));
  EXPECT_EQ(src.Add_LevelExp(1000000), 0);
  EXPECT_EQ(src.exp, 1000000);
  EXPECT_EQ(src.Upgrade_level, 3);
  EXPECT_EQ(src.csv_inst->cur_obj_val, 63);

  _SF_BEADS_HAVE_INF dst = SF_Account_MD::MakeTemp_HaveBeads(9, 0);
  dst.Copy(w.inst, src);
  EXPECT_EQ(dst.InstID, 9);
  EXPECT_EQ(dst.CSV_BEAD_ID, kWaterRow);
  EXPECT_EQ(dst.ItemType, 2);
  EXPECT_EQ(dst.Upgrade_level, 3);
  EXPECT_EQ(dst.exp, 1000000);
  EXPECT_EQ(dst.obj_random_val, 100);
  ASSERT_TRUE(dst.csv_inst);
  EXPECT_EQ(dst.csv_inst->ID_int, kWaterRow);
  EXPECT_EQ(dst.csv_inst->cur_obj_val, 103);

  _SF_BEADS_HAVE_INF js;
  ASSERT_TRUE(js.Parse_Json(nlohmann::json::parse(R"({"id": 4, "atk": 33, "marbix_type": 1, "individual_value": 7})")));
  _SF_BEADS_HAVE_INF plain;
  plain.Copy(js);
  EXPECT_EQ(plain.orb_define.ATK, 33);
  EXPECT_EQ(plain.obj_random_val, 7);
  EXPECT_EQ(plain.csv_inst->ATK, 33);
  EXPECT_EQ(plain.csv_inst->orb_prop_type, ORB::Fire);
}

TEST(PlayerData, AnEmblemCopiesItsRowAndTravelsAsFourIntegers) {
  bt::World w(7);
  _SF_EMBLEM_HAVE_INF e = SF_Account_MD::MakeTemp_HaveEmblem(3, 202);
  EXPECT_EQ(e.level, 1);
  ASSERT_TRUE(e.Inst_Emblem(w.inst));
  EXPECT_EQ(e.csv_inst->prf_Name, "Dragon_Water");
  EXPECT_EQ(e.Get_ORBPROPVal(), 0);
  e.Group_ID = -2;
  e.level = 6;
  e.exp = 44;

  QV_MemStream ms;
  QV_SDF_BinaryWriter bw;
  bw.Alloc(&ms);
  e.OnSerialize(bw);
  EXPECT_EQ(ms.data, (std::vector<uint8_t>{3, 0, 0, 0, 202, 0, 0, 0, 6, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
  ms.pos = 0;
  QV_SDF_BinaryReader br;
  br.Alloc(&ms);
  _SF_EMBLEM_HAVE_INF back;
  ASSERT_TRUE(back.OnDeserialize(br));
  EXPECT_EQ(back.InstID, 3);
  EXPECT_EQ(back.CSV_EMBLEM_ID, 202);
  EXPECT_EQ(back.level, 6);
  EXPECT_EQ(back.Group_ID, -2);
  EXPECT_EQ(back.exp, 0);  // not part of the form

  QV_LogCapture cap;
  ms.SetLength(12);
  ms.pos = 0;
  br.Alloc(&ms);
  _SF_EMBLEM_HAVE_INF shortread = SF_Account_MD::MakeTemp_HaveEmblem(8, 9);
  EXPECT_FALSE(shortread.OnDeserialize(br));
  EXPECT_EQ(shortread.InstID, 8);
  EXPECT_EQ(shortread.CSV_EMBLEM_ID, 9);

  _SF_EMBLEM_HAVE_INF lost = SF_Account_MD::MakeTemp_HaveEmblem(1, 777);
  EXPECT_FALSE(lost.Inst_Emblem(w.inst));
  EXPECT_FALSE(lost.csv_inst);
  EXPECT_TRUE(cap.Contains("no emblem row : 777"));
}

TEST(PlayerData, ADeckRefusesAnOrbTwiceAndSlotsOutsideIt) {
  _SF_PLAYER_BEADS_DECK d;
  ASSERT_TRUE(d.Eq_Beads(5, 0));
  const auto before = d.beadsHaveID_arr;
  struct Case {
    int32_t inst_id, slot;
  };
  for (const Case c : {Case{5, 1}, Case{5, 0}, Case{0, 2}, Case{6, 5}, Case{6, -1}}) {
    EXPECT_FALSE(d.Eq_Beads(c.inst_id, c.slot)) << c.inst_id << " " << c.slot;
    EXPECT_EQ(d.beadsHaveID_arr, before);
  }
  EXPECT_TRUE(d.Eq_Beads(6, 4));
  EXPECT_EQ(d.beadsHaveID_arr, (std::array<int32_t, 5>{5, 0, 0, 0, 6}));
  d.Eq_Emblem(12);
  EXPECT_EQ(d.emblemHaveID, 12);
}

TEST(PlayerData, RandomPicksUseTheBattlesSeededSourceAndSkipEmptySlots) {
  bt::World w(8);
  QV_SFWU_RandomBase& r = *w.inst->qv_SFWU_RandomBase;
  _SF_PLAYER_BEADS_DECK& d = w.logic->account_MD->Player_inf.decks[0];
  d.beadsHaveID_arr = {0, 11, 0, 12, 13};
  for (int32_t except : {0, 12, 99}) {
    std::vector<int32_t> lt;
    for (int32_t id : d.beadsHaveID_arr)
      if (id > 0 && id != except) lt.push_back(id);
    for (int i = 0; i < 20; ++i) {
      const int32_t idx = r.cur_idx;
      const int32_t want = lt[static_cast<size_t>(r.Range(0, static_cast<int32_t>(lt.size())))];
      r.cur_idx = idx;
      EXPECT_EQ(d.GetSlot_Random_OnlyBeads(except), want);
      EXPECT_EQ(r.cur_idx, idx + 1);
    }
  }
  QV_LogCapture cap;
  d.beadsHaveID_arr = {0, 0, 7, 0, 0};
  const int32_t idx = r.cur_idx;
  EXPECT_EQ(d.GetSlot_Random_OnlyBeads(7), 0);
  EXPECT_EQ(r.cur_idx, idx);  // nothing to pick: no draw
  EXPECT_TRUE(cap.Contains("GetSlot_Random_OnlyBeads : lt.Count < 1"));
  _SF_PLAYER_BEADS_DECK loose;
  loose.beadsHaveID_arr = {1, 2, 0, 0, 0};
  EXPECT_EQ(loose.GetSlot_Random_OnlyBeads(0), 0);
}

TEST(PlayerData, TheInventoryStoresLooksUpAndListsInMapOrder) {
  bt::World w(9);
  _SF_PLAYER_INF& inv = w.logic->account_MD->Player_inf;
  _SF_BEADS_HAVE_INF* a = inv.Add_BEADS_HAVE_INF(SF_Account_MD::MakeTemp_HaveBeads(1, kFireRow));
  _SF_BEADS_HAVE_INF* b = inv.Add_BEADS_HAVE_INF(SF_Account_MD::MakeTemp_HaveBeads(2, kWaterRow));
  _SF_BEADS_HAVE_INF* c = inv.Add_BEADS_HAVE_INF(SF_Account_MD::MakeTemp_HaveBeads(3, kFireRow));
  EXPECT_EQ(a->obj_random_val, 100);
  EXPECT_EQ(a->csv_inst->cur_obj_val, 101);
  EXPECT_EQ(inv.Get_BEADS_HAVE_INF(2), b);
  EXPECT_EQ(inv.Get_BEADS_HAVE_INF(4), nullptr);
  EXPECT_EQ(inv.Get_BEADS_HAVE_INF_ByCSV_ID(kFireRow), a);
  EXPECT_EQ(inv.Get_BEADS_HAVE_INF_ByCSV_ID(103), nullptr);
  EXPECT_EQ(inv.Get_List_BEADS_HAVE_INF(), (std::vector<_SF_BEADS_HAVE_INF*>{a, b, c}));
  EXPECT_EQ(w.logic->account_MD->Find_HaveBeads(3), c);
  EXPECT_EQ(w.logic->account_MD->Player_inf_other.Get_BEADS_HAVE_INF(3), nullptr);

  // Replacing keeps the place.
  _SF_BEADS_HAVE_INF* b2 = inv.Add_BEADS_HAVE_INF(SF_Account_MD::MakeTemp_HaveBeads(2, 103));
  EXPECT_EQ(inv.Get_List_BEADS_HAVE_INF(), (std::vector<_SF_BEADS_HAVE_INF*>{a, b2, c}));
  EXPECT_TRUE(inv.Remove_BEADS_HAVE_INF(1));
  EXPECT_FALSE(inv.Remove_BEADS_HAVE_INF(1));
  EXPECT_EQ(inv.Get_BEADS_HAVE_INF_ByCSV_ID(kFireRow), c);

  inv.SetDeckNum(2);
  ASSERT_EQ(inv.Get_PLAYER_BEADS_DECK_Select(), &inv.decks[2]);
  EXPECT_TRUE(inv.Eq_BeadsDeck(2, 3, 0, true));
  EXPECT_TRUE(inv.Eq_BeadsDeck(2, 42, 1, false));  // not owned
  EXPECT_FALSE(inv.Eq_BeadsDeck(2, 3, 4, false));
  EXPECT_FALSE(inv.Eq_BeadsDeck(5, 3, 0, false));
  const std::vector<_SF_BEADS_HAVE_INF> cur = inv.GetCurDeck_HaveInf();
  ASSERT_EQ(cur.size(), 5u);
  EXPECT_EQ(cur[0].InstID, 3);
  EXPECT_EQ(cur[0].csv_inst->ID_int, kFireRow);
  for (size_t i = 1; i < 5; ++i) {
    EXPECT_EQ(cur[i].InstID, 0) << i;
    EXPECT_FALSE(cur[i].csv_inst) << i;
  }
  EXPECT_TRUE(inv.Eq_Emblem(1, true));

  inv.Clear();
  EXPECT_TRUE(inv.Get_List_BEADS_HAVE_INF().empty());
  EXPECT_EQ(inv.decks[2].beadsHaveID_arr[0], 3);  // the decks stay
  inv.SetDeckNum(-1);
  EXPECT_TRUE(inv.GetCurDeck_HaveInf().empty());
  EXPECT_EQ(inv.GetCSVBeadsRandom(-1), nullptr);
}

TEST(PlayerData, ARandomDeckOrbLeavesOutTheAskedTableRow) {
  bt::World w(10);
  QV_SFWU_RandomBase& r = *w.inst->qv_SFWU_RandomBase;
  _SF_PLAYER_INF& inv = w.logic->account_MD->Player_inf;
  Owned(inv, 1, kFireRow);
  Owned(inv, 2, kWaterRow);
  inv.Eq_BeadsDeck(0, 1, 0, false);
  inv.Eq_BeadsDeck(0, 2, 3, false);
  for (int i = 0; i < 10; ++i) {
    ASSERT_NE(inv.GetCSVBeadsRandom(kFireRow), nullptr);
    EXPECT_EQ(inv.GetCSVBeadsRandom(kFireRow)->InstID, 2);
    EXPECT_EQ(inv.GetCSVBeadsRandom(kWaterRow)->InstID, 1);
  }
  std::set<int32_t> seen;
  for (int i = 0; i < 40; ++i) seen.insert(inv.GetCSVBeadsRandom(-1)->InstID);
  EXPECT_EQ(seen, (std::set<int32_t>{1, 2}));
  seen.clear();
  for (int i = 0; i < 40; ++i) seen.insert(inv.GetCSVBeadsRandom(103)->InstID);  // not in the deck
  EXPECT_EQ(seen, (std::set<int32_t>{1, 2}));

  // A deck of one orb whose row is asked for: nothing is left, nothing is drawn.
  inv.decks[0].beadsHaveID_arr = {0, 0, 1, 0, 0};
  const int32_t idx = r.cur_idx;
  EXPECT_EQ(inv.GetCSVBeadsRandom(kFireRow), nullptr);
  EXPECT_EQ(r.cur_idx, idx);
  EXPECT_EQ(inv.GetCSVBeadsRandom(kWaterRow)->InstID, 1);
}

TEST(PlayerData, EmblemIndexWrapsAtBothEnds) {
  bt::World w(11);
  _SF_PLAYER_INF& inv = w.logic->account_MD->Player_inf;
  int32_t idx = -1;
  EXPECT_EQ(inv.Get_EMBLEM_HAVE_INF_Index(idx), nullptr);
  std::vector<_SF_EMBLEM_HAVE_INF*> e;
  for (int32_t i = 0; i < 3; ++i) {
    _SF_EMBLEM_HAVE_INF inf = SF_Account_MD::MakeTemp_HaveEmblem(10 + i, 201 + i);
    inf.Inst_Emblem(w.inst);
    e.push_back(inv.Add_EMBLEM_HAVE_INF(inf));
  }
  struct Case {
    int32_t in, out;
    size_t which;
  };
  for (const Case c : {Case{-1, 2, 2}, Case{-5, 2, 2}, Case{3, 0, 0}, Case{9, 0, 0}, Case{1, 1, 1}}) {
    idx = c.in;
    EXPECT_EQ(inv.Get_EMBLEM_HAVE_INF_Index(idx), e[c.which]) << c.in;
    EXPECT_EQ(idx, c.out) << c.in;
  }
  EXPECT_EQ(inv.Get_List_EMBLEM_HAVE_INF(), e);
  EXPECT_EQ(inv.Get_EMBLEM_HAVE_INF(11), e[1]);
  EXPECT_EQ(inv.Get_EMBLEM_HAVE_INF(99), nullptr);
  EXPECT_EQ(inv.Get_EMBLEM_HAVE_INF_Eq(), nullptr);
  EXPECT_EQ(inv.Find_EMBLEM_HAVE_INF_ByPrfName("Dragon_Tree"), e[2]);
  EXPECT_EQ(inv.Find_EMBLEM_HAVE_INF_ByPrfName("Dragon_None"), nullptr);
  inv.UpdateLevel_EMBLEM_HAVE_INF(11, 9, 70);
  EXPECT_EQ(e[1]->exp, 70);
  EXPECT_EQ(e[1]->level, 1);
  inv.Clear();
}

TEST(PlayerData, TheOlderOrbTakesTheSixValuesAndTheSameElement) {
  _SF_BEADS_HAVE_INF s = SF_Account_MD::MakeTemp_HaveBeads(4, 12);
  s.ItemType = 1;
  s.Upgrade_level = 3;
  s.exp = 50;
  s.obj_random_val = 77;
  s.random_orb_prop_type = ORB::Wind;
  _BEADS_HAVE_INF d;
  d.InstID = 9;
  d.csv_inst.emplace();
  d.csv_inst->ID_int = 5;
  Copy_BEADS_HAVE_INF(d, s);
  EXPECT_EQ(d.InstID, 9);
  EXPECT_EQ(d.CSV_BEAD_ID, 12);
  EXPECT_EQ(d.ItemType, 1);
  EXPECT_EQ(d.Upgrade_level, 3);
  EXPECT_EQ(d.exp, 50);
  EXPECT_EQ(d.obj_random_val, 77);
  EXPECT_EQ(d.random_orb_prop_type, _ORB_PROP_TYPE::WIND);
  ASSERT_TRUE(d.csv_inst);
  EXPECT_EQ(d.csv_inst->ID_int, 5);  // the row copy stays

  // Every element keeps its name across the two orders.
  for (int32_t v = 1; v < static_cast<int32_t>(ORB::MAX); ++v) {
    const auto t = static_cast<ORB>(v);
    std::string name(SF_EnumName(t));
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (t == ORB::Metal) name = "IRON";
    EXPECT_EQ(SF_EnumName(To_ORB_PROP_TYPE(t)), name) << v;
  }
  EXPECT_EQ(To_ORB_PROP_TYPE(ORB::None), _ORB_PROP_TYPE::RANDOM);
  EXPECT_EQ(To_ORB_PROP_TYPE(static_cast<ORB>(40)), _ORB_PROP_TYPE::RANDOM);
}

}  // namespace
