#pragma once
// The game's instance-start, result and login records: the map, the game mode and, per
// participant, the user's id, rating, e-mail and deck. When the start record has arrived the
// participants are bound to the two player stages.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/SF_Marbix_Ids.h"
#include "data/Web_Inventory.h"
#include "syncframe/QV_SN_Data.h"

class QV_SFW_Inst_Marbix;
class SF_MarbixLogicFrame;
class SF_Unit_Guard;

class _SF_Marbix_User_Game_Inf {
 public:
  QV_SFW_Inst_Marbix* inst_Marbix = nullptr;
  SF_MarbixLogicFrame* logicFrame = nullptr;
  std::string json_text;
  int32_t host_num = 0;
  std::string user_id = "test_id";
  std::array<int32_t, 5> deck_slot{};
  int32_t mmr = 0;
  std::string user_email;
  std::vector<std::shared_ptr<Item_have_orb_tbl>> have_orb;
  std::shared_ptr<::Item_have_dragon_tbl> Item_have_dragon_tbl = std::make_shared<::Item_have_dragon_tbl>();
  user_deck_tbl deck;
  // The records of the orbs placed in this battle (the template guards' own records).
  std::vector<Item_have_orb_tbl*> inst_eq_have_orb;

  // The deck from json_text; a text that is not JSON is logged and leaves no orbs.
  void Parse_Json();
  // Test contents from the instance's seeded random: five orbs and a dragon.
  void ClientTest_Init(int32_t host_num);
  SF_Unit_Guard* Inst_BeadsCurDeck(int32_t idx);
  Item_have_orb_tbl* GetOrb_ByIndex(int32_t idx) const;
  Item_have_orb_tbl* GetCSVBeadsRandom(const std::string& inst_id);

  void OnSerialize(QV_SDF_BinaryWriter& bw) const;
  void OnDeserialize(QV_SDF_BinaryReader& br);
};

class QV_SN_Data_InstInit_Marbix : public QV_SN_Data_InstInit {
 public:
  int32_t mapID = 0;
  _SF_GAME_MODE game_MODE = _SF_GAME_MODE::Single;
  std::vector<std::shared_ptr<_SF_Marbix_User_Game_Inf>> lt_SF_User_Game_Inf;
  // Local test only: the mode of the test match (single play, or two test participants).
  _SF_GAME_MODE local_test_mode = _SF_GAME_MODE::Single;

  void OnSerialize(QV_SDF_BinaryWriter& bw) override;
  void OnDeserialize(QV_SDF_BinaryReader& br) override;
  void OnNewInstCopy(QV_SN_Data_InstInit* copy) override;
  void OnLocalTest_Init() override;
  void OnRecv_QV_SN_Data_InstInit_HostPlayer_Init() override;
  void OnWriteText(QV_TextWriter& tw) override;
  using QV_SN_Data_InstInit::OnReadText;
  int32_t OnReadText(QV_TextReader& tr) override;

  std::shared_ptr<_SF_Marbix_User_Game_Inf> Get_Game_Inf(int32_t host_num) const;
  std::shared_ptr<_SF_Marbix_User_Game_Inf> Get_SF_Marbix_User_Game_Inf_SELF() const;
  void OnRecordMode_SetFileName_CurGame();

  // A text line for a record file: any content, line breaks included, reads back as written.
  static std::string Escape_Line(const std::string& s);
  static std::string Unescape_Line(const std::string& s);
};

class QV_SN_Data_InstResult_Marbix : public QV_SN_Data_InstResult {
 public:
  nlohmann::json j_player_1 = nlohmann::json::object();
  nlohmann::json j_player_2 = nlohmann::json::object();

  void OnStart() override;
  nlohmann::json& Get_PlayerJson(int32_t host_num, const std::string& name);
  void Result_Align(QV_SFW_Inst_Marbix* inst);
};

class QV_SN_Data_Login_Marbix : public QV_SN_Data_LoginBase {};
