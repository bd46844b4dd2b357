// The game's records: the instance-start record on the wire and in play-record text (any content
// reads back as written), binding participants to player stages, the result log and the path file.
#include <gtest/gtest.h>

#include "battle_test_support.h"
#include "data/QV_CSV_Read.h"
#include "engine/QV_Resources.h"
#include "syncframe/QV_SDF_Stream.h"

namespace {

// A deck as the web service writes it, pretty-printed: it runs over several lines.
const char* kDeck = R"({
  "id": "deck-9",
  "dragon": {"id": "dragon-9", "element": "WATER", "rarity": 2, "level": 3},
  "orbSlot1": {"id": "orb-a", "grade": 0, "potential": 50, "level": 0, "skill": 0, "damage": 20, "element": "FIRE"},
  "orbSlot2": {"id": "orb-b", "grade": 0, "potential": 50, "level": 0, "skill": 0, "damage": 20, "element": "ICE"}
})";

std::shared_ptr<_SF_Marbix_User_Game_Inf> Participant(int32_t host, const std::string& id, const std::string& mail) {
  auto inf = std::make_shared<_SF_Marbix_User_Game_Inf>();
  inf->host_num = host;
  inf->user_id = id;
  inf->user_email = mail;
  inf->mmr = 1000 + host;
  inf->json_text = kDeck;
  return inf;
}

void TwoPlayers(QV_SN_Data_InstInit_Marbix& init) {
  init.GamePlayGUID = "g-1";
  init.RandomSeed = 99;
  init.mapID = 4;
  init.game_MODE = _SF_GAME_MODE::VS;
  init.lt_host_num = {0, 1};
  init.lt_SF_User_Game_Inf = {Participant(0, "line\nbreak", "a@b.c"), Participant(1, "back\\slash\\n", "x\r\ny@z")};
}

void ExpectSameParticipants(const QV_SN_Data_InstInit_Marbix& a, const QV_SN_Data_InstInit_Marbix& b) {
  ASSERT_EQ(a.lt_SF_User_Game_Inf.size(), b.lt_SF_User_Game_Inf.size());
  for (size_t i = 0; i < a.lt_SF_User_Game_Inf.size(); ++i) {
    const auto& x = *a.lt_SF_User_Game_Inf[i];
    const auto& y = *b.lt_SF_User_Game_Inf[i];
    EXPECT_EQ(x.host_num, y.host_num);
    EXPECT_EQ(x.user_id, y.user_id);
    EXPECT_EQ(x.json_text, y.json_text);
    EXPECT_EQ(x.mmr, y.mmr);
    EXPECT_EQ(x.user_email, y.user_email);
    ASSERT_EQ(y.have_orb.size(), 2u);
    EXPECT_EQ(y.have_orb[1]->id, "orb-b");
    ASSERT_NE(y.Item_have_dragon_tbl, nullptr);
    EXPECT_EQ(y.Item_have_dragon_tbl->id, "dragon-9");
  }
}

TEST(GameRecords, TheStartRecordCrossesTheWire) {
  Marbix_Setup::LocalTest();
  QV_SN_Data_InstInit_Marbix init;
  TwoPlayers(init);
  const std::vector<uint8_t> bytes = init.ToBytes();
  QV_SN_BaseData rec;
  rec.AllocRecvBuffer();
  rec.recv_qv_Buffer.Load_Bytes(bytes.data(), bytes.size());
  rec.Recv_ReadProtocolHeader();
  QV_SN_Data_InstInit_Marbix back;
  ASSERT_TRUE(back.Read_SNData(rec));
  EXPECT_EQ(back.RandomSeed, 99);
  EXPECT_EQ(back.mapID, 4);
  EXPECT_EQ(back.game_MODE, _SF_GAME_MODE::VS);
  ExpectSameParticipants(init, back);
}

TEST(GameRecords, AParticipantWithEmptyTextsCrossesTheWire) {
  Marbix_Setup::LocalTest();
  QV_SN_Data_InstInit_Marbix init;
  auto inf = std::make_shared<_SF_Marbix_User_Game_Inf>();
  inf->host_num = 0;
  inf->user_id = "";
  inf->mmr = 7;
  init.lt_SF_User_Game_Inf.push_back(inf);
  const std::vector<uint8_t> bytes = init.ToBytes();
  QV_SN_BaseData rec;
  rec.AllocRecvBuffer();
  rec.recv_qv_Buffer.Load_Bytes(bytes.data(), bytes.size());
  rec.Recv_ReadProtocolHeader();
  QV_SN_Data_InstInit_Marbix back;
  ASSERT_TRUE(back.Read_SNData(rec));
  ASSERT_EQ(back.lt_SF_User_Game_Inf.size(), 1u);  // eleven bytes: the smallest participant
  EXPECT_EQ(back.lt_SF_User_Game_Inf[0]->mmr, 7);
}

TEST(GameRecords, TextFormsKeepLineBreaksAndReadBackWhatWasWritten) {
  Marbix_Setup::LocalTest();
  QV_SN_Data_InstInit_Marbix init;
  TwoPlayers(init);
  QV_StringTextWriter tw;
  init.OnWriteText(tw);
  // One line per field: the participants' five lines cannot spill over.
  const std::string& text = tw.Text();
  const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  EXPECT_EQ(lines, 1u + 5u + 2u + 2u + 2u * 5u + 1u);
  // A tick record written after it is still found where it belongs.
  QV_StringTextReader tr(text + "TICK_host_count:7:0\n");
  QV_SN_Data_InstInit_Marbix back;
  ASSERT_EQ(back.OnReadText(tr), 1);
  EXPECT_EQ(back.game_MODE, _SF_GAME_MODE::VS);
  EXPECT_EQ(back.lt_host_num, (std::vector<int32_t>{0, 1}));
  ExpectSameParticipants(init, back);
  QV_SF_TickData td;
  ASSERT_EQ(td.OnReadText(tr), 1);
  EXPECT_EQ(td.Tick, 7);
  // Lines without a backslash or a line break are written as they are.
  EXPECT_EQ(QV_SN_Data_InstInit_Marbix::Escape_Line("plain text"), "plain text");
  EXPECT_EQ(QV_SN_Data_InstInit_Marbix::Unescape_Line("\\u00e9"), "\\u00e9");
}

TEST(GameRecords, ParticipantsBindToStagesInHostOrderAndTheOwnOneIsSelf) {
  Marbix_Setup::LocalTest();
  std::unique_ptr<QV_SC_BaseObj> obj = QV_SFW_Global::GetPool_Base()->classFactory()->OnNewInst(0);
  std::unique_ptr<QV_SFW_Inst_Marbix> inst(static_cast<QV_SFW_Inst_Marbix*>(obj.release()));
  inst->OnAlloc();
  inst->OnStart();
  inst->qv_SN_HostPlayerMng->Add_Player(0);
  inst->qv_SN_HostPlayerMng->Add_Player(1);
  inst->qv_SN_HostPlayerMng->Set_SelfPlayer(1);
  auto* init = static_cast<QV_SN_Data_InstInit_Marbix*>(inst->qv_SN_Data_InstInit.get());
  TwoPlayers(*init);
  init->par_inst = inst.get();
  init->OnRecv_QV_SN_Data_InstInit_HostPlayer_Init();
  SF_MarbixLogicFrame* logic = inst->logic;
  EXPECT_EQ(logic->playerStage_1->GetHostNum(), 0);
  EXPECT_EQ(logic->playerStage_2->GetHostNum(), 1);
  EXPECT_EQ(logic->playerStage_self, logic->playerStage_2.get());
  EXPECT_EQ(logic->playerStage_other, logic->playerStage_1.get());
  EXPECT_EQ(logic->playerStage_2->GetUserID(), "back\\slash\\n");
  EXPECT_FALSE(logic->area_StageGround_2->test_noPlay);
  EXPECT_EQ(logic->md_InGameStage->game_mode, _SF_GAME_MODE::VS);
  EXPECT_EQ(init->Get_SF_Marbix_User_Game_Inf_SELF()->host_num, 1);
  EXPECT_EQ(inst->instResult_Marbix->j_player_2["USE_COST"], 0);
  inst->Clear_All();
}

TEST(GameRecords, TheResultLogByParticipantAndSection) {
  bt::World w(81);
  QV_SFW_Inst_Marbix* inst = w.inst;
  const nlohmann::json& p1 = inst->instResult_Marbix->j_player_1;
  const nlohmann::json& p2 = inst->instResult_Marbix->j_player_2;
  inst->RecordLog_Add(0, "T_ADD", 10);
  inst->RecordLog_Add(0, "T_ADD", 10);
  inst->RecordLog_Add(1, "T_ADD", 7);
  inst->RecordLog_Add(2, "T_ADD", 1);  // a third host number writes player 1's object
  EXPECT_EQ(p1["T_ADD"], 21);
  EXPECT_EQ(p2["T_ADD"], 7);
  inst->RecordLog_Set_Max(0, "T_MAX", 3);
  inst->RecordLog_Set_Max(0, "T_MAX", 2);
  inst->RecordLog_Set_Max(0, "T_NEW", -1);
  EXPECT_EQ(p1["T_MAX"], 3);
  EXPECT_EQ(p1["T_NEW"], -1);
  inst->RecordLog_Set("SECTION", "GAME_MODE", 1);
  EXPECT_EQ(inst->instResult_Marbix->json["SECTION"], (nlohmann::json{{"GAME_MODE", 1}}));
  // Player 2's object joins the result only when it holds something.
  auto* res = inst->instResult_Marbix;
  res->j_player_2 = nlohmann::json::object();
  res->Result_Align(inst);
  EXPECT_EQ(res->json["user_players"].size(), 1u);
  EXPECT_EQ(res->json["user_players"][0]["user_id"], "test_user_1");
  EXPECT_EQ(&res->Get_PlayerJson(5, ""), &res->j_player_1);
}

TEST(GameRecords, DeckDrawsOfOtherKinds) {
  bt::World w(82);
  _SF_Marbix_User_Game_Inf& inf = *w.p1->marbix_User_Game_Inf;
  QV_SFWU_RandomBase& r = *w.inst->qv_SFWU_RandomBase;
  std::vector<Item_have_orb_tbl*> keep = inf.inst_eq_have_orb;
  inf.inst_eq_have_orb.resize(1);
  int32_t idx = r.cur_idx;
  EXPECT_EQ(inf.GetCSVBeadsRandom(inf.inst_eq_have_orb[0]->id), nullptr);
  EXPECT_EQ(r.cur_idx, idx);
  inf.inst_eq_have_orb = {keep[0], keep[1], keep[2]};
  EXPECT_NE(inf.GetCSVBeadsRandom(keep[0]->id), keep[0]);
  EXPECT_EQ(r.cur_idx, idx + 1);
  inf.inst_eq_have_orb = keep;
  EXPECT_EQ(inf.GetOrb_ByIndex(9), nullptr);
}

TEST(GameGlobal, SeatEntriesOfThePathFile) {
  Marbix_Setup::LocalTest();
  const std::string original = QV_CSV_Read::OpenCSV_ReadText("-SyncFrameFile/path_enemy");
  ASSERT_FALSE(original.empty());
  ASSERT_TRUE(QV_SFW_Global_Marbix::Load_PathEnemy(
      R"({"path_enemy_1":["0,0","10,0"],"path_enemy_2":["0,0"],"width_Map":500,"pos_orb_slot":["120,-45","120,x","7"]})"));
  const auto& seats = QV_SFW_Global_Marbix::lt_coord_slot_orb;
  ASSERT_EQ(seats.size(), 3u);
  EXPECT_EQ(seats[0].x.GetVal_Int(), 120);
  EXPECT_EQ(seats[0].y.GetVal_Int(), -45);
  EXPECT_EQ(seats[1].y.GetVal_Int(), 0);
  EXPECT_EQ(seats[2].x.GetVal_Int(), 7);
  EXPECT_EQ(QV_SFW_Global_Marbix::width_Map, 500);
  QV_SFWU_Float_ByInt fifth;
  fifth.SetVal_DivVal(2, 10);
  EXPECT_EQ(Marbix_TriggerMng::Get_RadiusSq(fifth), 10000);
  EXPECT_FALSE(QV_SFW_Global_Marbix::Load_PathEnemy("not json"));
  ASSERT_TRUE(QV_SFW_Global_Marbix::Load_PathEnemy(original));
  EXPECT_EQ(QV_SFW_Global_Marbix::lt_coord_slot_orb.size(), 16u);
}

}  // namespace
