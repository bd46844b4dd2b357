// The sample data set of the app package loads without a single error line, and holds the
// balance it is meant to: beatable early waves and a boss that asks for merges and upgrades.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "data/data.h"
#include "engine/QV_Log.h"
#include "net/MarbixSF_Account.h"
#include "syncframe/QV_SDF_Stream.h"
#include "syncframe/QV_SFW_Global.h"

namespace {

using json = nlohmann::json;

class SyncFrameFiles : public QV_SDF_File {
 public:
  std::string LoadTextFile(const std::string& path, QV_Object*) override {
    return QV_CSV_Read::OpenCSV_ReadText("-SyncFrameFile/" + path);
  }
};

json ParseResource(const std::string& name) {
  return json::parse(QV_CSV_Read::OpenCSV_ReadText(name));
}

class SampleData : public ::testing::Test {
 protected:
  void SetUp() override {
    QV_SFW_Global::qv_SDF_File = std::make_unique<SyncFrameFiles>();
    log_ = std::make_unique<QV_LogCapture>();
    md_.OnLoad();
    ASSERT_TRUE(CSV_Kestrow::LoadText(QV_CSV_Read::OpenCSV_ReadText("-SyncFrameFile/test_csv_inf")));
    ASSERT_TRUE(user_.TEST_login_result());
    ASSERT_EQ(user_.AddAll_Orb(QV_CSV_Read::OpenCSV_ReadText("-SyncFrameFile/test_nft_orb")), 1);
    ASSERT_EQ(user_.AddAll_Dragon(QV_CSV_Read::OpenCSV_ReadText("-SyncFrameFile/test_nft_dragon")), 1);
    path_ = ParseResource("-SyncFrameFile/path_enemy");
    config_ = ParseResource("-SyncFrameFile/client_config");
  }

  std::string Errors() const {
    std::string all;
    for (const auto& l : log_->Lines())
      if (l.level == QV_LogLevel::Error) all += l.text + "\n";
    return all;
  }

  std::unique_ptr<QV_LogCapture> log_;
  MD_CSV_SFBase md_;
  MarbixSF_Account::User_inf_login user_;
  json path_, config_;
};

TEST_F(SampleData, LoadsWithoutErrors) {
  EXPECT_EQ(Errors(), "");
  EXPECT_EQ(md_.SF_CSV_BEADS_OBJ_PAGE.GetReadObj_Count(), 12);
  EXPECT_EQ(md_.SF_CSV_EMBLEM_PAGE.GetReadObj_Count(), 12);
  EXPECT_EQ(md_.SF_CSV_OBJ_RANDOM_VALUE_PAGE.GetReadObj_Count(), 5);
  EXPECT_EQ(md_.SF_CSV_RES_PROPTYPE_PAGE.GetReadObj_Count(), 13);
  EXPECT_EQ(CSV_Kestrow::dic_CSV_element_advantage_table.Count(), 13u);
  EXPECT_EQ(CSV_Kestrow::CSV_orb_merge_level.Count(), 7u);
  EXPECT_EQ(CSV_Kestrow::dic_CSV_orb_upgrade.Count(), 13u);
  EXPECT_EQ(user_.dic_user_deck_tbl.Count(), 5u);
  EXPECT_EQ(user_.dic_Item_have_orb_tbl.Count(), 12u);
  EXPECT_EQ(user_.dic_Item_have_dragon_tbl.Count(), 4u);

  // Every orb kind names its element, and the element rows agree with the built-in grid.
  for (const auto& row : md_.SF_CSV_BEADS_OBJ_PAGE.GetReadObjList())
    EXPECT_NE(static_cast<SF_CSV_BEADS_OBJ*>(row.get())->orb_prop_type, _SF_ORB_PROP_TYPE::None) << row->ID_int;
  Orb_ElementAdvantage::Load();
  for (int s = 1; s <= 13; ++s)
    for (int t = 0; t <= 13; ++t)
      EXPECT_EQ(CSV_Kestrow::Get_ElementAdvantage_Cell(static_cast<_SF_ORB_PROP_TYPE>(s), static_cast<_SF_ORB_PROP_TYPE>(t)),
                Orb_ElementAdvantage::FindAdv(static_cast<_SF_ORB_PROP_TYPE>(s), static_cast<_SF_ORB_PROP_TYPE>(t)))
          << s << "," << t;
}

TEST_F(SampleData, BoardPathsAndClientConfig) {
  PathInfCoord p1, p2, seats;
  EXPECT_TRUE(p1.Read(path_.at("path_enemy_1")));
  EXPECT_TRUE(p2.Read(path_.at("path_enemy_2")));
  EXPECT_TRUE(seats.Read(path_.at("pos_orb_slot")));
  EXPECT_GE(p1.lt_coord2d.size(), 2u);
  EXPECT_GE(p2.lt_coord2d.size(), 2u);
  ASSERT_EQ(seats.lt_coord2d.size(), 16u);
  const int32_t width = path_.at("width_Map").get<int32_t>();
  EXPECT_GT(width, 0);
  // Seat index = column + row x 4: columns grow along x, rows along y.
  EXPECT_LT(seats.lt_coord2d[0].x.GetVal(), seats.lt_coord2d[1].x.GetVal());
  EXPECT_LT(seats.lt_coord2d[0].y.GetVal(), seats.lt_coord2d[4].y.GetVal());
  // Path segments stay short enough for the tick world's ten-step root and 32-bit squares.
  for (const PathInfCoord* p : {&p1, &p2})
    for (size_t i = 0; i + 1 < p->lt_coord2d.size(); ++i)
      EXPECT_LE(p->lt_coord2d[i].LengthSQ(p->lt_coord2d[i + 1]), 400 * 400);
  EXPECT_EQ(Errors(), "");

  for (const char* key : {"http_addr_front", "http_addr_match", "socket_addr"})
    EXPECT_TRUE(config_.at(key).is_string()) << key;
  EXPECT_EQ(config_.at("http_addr_front").get<std::string>().back(), '/');
  const json& hit = config_.at("orb_hit_eff_prefab");
  for (auto it = hit.begin(); it != hit.end(); ++it) {
    _SF_ORB_PROP_TYPE e;
    EXPECT_TRUE(SF_TryParseEnum(it.key(), e, true)) << it.key();
  }
  for (const char* key : {"dragon_res_img_default", "dragon_res_img", "dragon_res_spine_default", "dragon_res_spine"})
    EXPECT_TRUE(config_.contains(key)) << key;
}

TEST_F(SampleData, DecksAndOwnedItemsAgree) {
  user_deck_tbl* cur = user_.Find_Deck_Cur();
  ASSERT_NE(cur, nullptr);
  EXPECT_FALSE(cur->Check_Empty());
  EXPECT_EQ(cur->Get_ListOrb().size(), 5u);
  ASSERT_NE(cur->Get_Dragon(), nullptr);
  int incomplete = 0;
  for (const auto& [no, deck] : user_.dic_user_deck_tbl) {
    incomplete += deck->Check_Empty();
    // Every deck orb is an owned orb with the same derived values.
    for (const auto& orb : deck->Get_ListOrb()) {
      const auto* owned = user_.dic_Item_have_orb_tbl.Find(orb->id);
      ASSERT_NE(owned, nullptr) << orb->id;
      EXPECT_EQ((*owned)->damage, orb->damage) << orb->id;
    }
    ASSERT_NE(deck->Get_Dragon(), nullptr);
    EXPECT_NE(user_.dic_Item_have_dragon_tbl.Find(deck->Get_Dragon()->id), nullptr);
  }
  EXPECT_EQ(incomplete, 1);  // one deck still has empty slots
}

TEST_F(SampleData, BalanceOfTheFirstWave) {
  const SF_CSV_CONFIG_PAGE& cfg = md_.SF_CSV_CONFIG_PAGE;
  ASSERT_NE(md_.csv_Boss_unit, nullptr);
  const SF_CSV_ENEMY_OBJ& boss = *md_.csv_Boss_unit;
  // The boss comes from the boss intro only.
  EXPECT_TRUE(boss.REGEN_TIME.IsZero());
  EXPECT_EQ(boss.REGEN_SPC_COUNT, 0);

  // Spawns of a wave: one every REGEN_TIME while more than 10 s of spawning are left, up to the
  // count; HP and reward summed for the first wave (level 0 keeps the row's HP).
  const int32_t limit = cfg.BossEnterTime.Get_Milliseconds();
  int32_t spawned_hp = 0, reward = 0, spawns = 0;
  for (const auto& row : md_.SF_CSV_ENEMY_OBJ_PAGE.GetReadObjList()) {
    const auto* e = static_cast<const SF_CSV_ENEMY_OBJ*>(row.get());
    const int32_t period = e->REGEN_TIME.Get_Milliseconds();
    if (period <= 0) continue;
    int32_t n = 0;
    for (int32_t left = limit - (period - 100); left > 10000; left -= period) {
      if (e->REGEN_SPC_COUNT != 0 && n >= e->REGEN_SPC_COUNT) break;
      ++n;
    }
    spawns += n;
    spawned_hp += n * e->HP;
    reward += n * e->Reward_Cost;
  }
  EXPECT_EQ(spawns, 21);

  // The selected deck's orbs, one shot a second each; the dragon's bonus or reduction applied.
  const user_deck_tbl* deck = user_.Find_Deck_Cur();
  const auto dragon = deck->Get_Dragon();
  int32_t deck_dps = 0;
  for (const auto& orb : deck->Get_ListOrb()) {
    const QV_SFWU_Float_ByInt bonus =
        CSV_Kestrow::Get_ElementAdvantage_Orb_Dragon_Calc(orb->element, dragon->element, dragon->rarity);
    deck_dps += orb->game_atk + orb->game_atk * bonus;
  }
  const int32_t orb_dps = deck_dps / 5;

  // Four summons are affordable at the start; with them the wave's enemies fall well within
  // the seconds of spawning plus one walk.
  int32_t cost = cfg.Start_Have_Cost, summons = 0;
  while (cost >= cfg.BeadsAdd_Cost * (summons + 1)) cost -= cfg.BeadsAdd_Cost * ++summons;
  EXPECT_EQ(summons, 4);
  const int32_t walk_s = md_.SF_CSV_ENEMY_OBJ_PAGE.Find_Int_As<SF_CSV_ENEMY_OBJ>(1)->MOVE_SPEED.GetVal_Int();
  EXPECT_GT(summons * orb_dps * (limit / 1000 - 10 + walk_s), 2 * spawned_hp);

  // The boss walks its path in MOVE_SPEED seconds. The starting board cannot kill it, nor can
  // every summon that the wave's rewards pay for; an upgrade or merges are needed.
  const int32_t boss_s = boss.MOVE_SPEED.GetVal_Int();
  EXPECT_LT(summons * orb_dps * boss_s, boss.HP);
  int32_t more = summons;
  cost += reward;
  while (cost >= cfg.BeadsAdd_Cost * (more + 1)) cost -= cfg.BeadsAdd_Cost * ++more;
  EXPECT_LT(more * orb_dps * boss_s, boss.HP);
  // Doubling the attack of two of the orbs (a slot upgrade to level 5, or two merges) is enough.
  EXPECT_GT((more + 2) * orb_dps * boss_s, boss.HP);

  // Upgrades: level 1 exists (the stage's first row) and the levels run without gaps.
  for (int32_t lv = 1; lv <= static_cast<int32_t>(CSV_Kestrow::dic_CSV_orb_upgrade.Count()); ++lv)
    ASSERT_NE(CSV_Kestrow::Find_CSV_orb_upgrade(lv), nullptr) << lv;
}

}  // namespace
