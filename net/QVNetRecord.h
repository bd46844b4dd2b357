#pragma once
// Records of the older TCP server: users with their parts and items, the own record, servers,
// rooms, game results and the item and part tables. Each reads itself from a packet body; the
// ones the client sends also write themselves and report their written size. Integers are
// big-endian unless noted; texts are UTF-16 strings and amounts 24-byte texts (QVStreamBuffer).
// A count read from the wire that its bytes cannot hold fails the reader and reads no further.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "net/QVNetStream.h"

class RQConnect {
 public:
  uint8_t nConnectType = 0;
  uint8_t nServerVersion = 0;
  uint8_t nConnectResult = 0;
  std::string strUserID;
  std::string strPW;  // never logged
  std::string strFindID;

  void ReadData(QVBinaryReader& br);
  void WriteData(QVBinaryWriter& bw) const;
  int GetWriteSize() const;
};

// A part or an item of a user (same layout).
class RQUserParts {
 public:
  int32_t nIdx = 0;
  int32_t nCode = 0;
  uint8_t nState = 0;

  static constexpr int kSize = 9;
  void ReadData(QVBinaryReader& br);
  void WriteData(QVBinaryWriter& bw) const;
  int GetWriteSize() const { return kSize; }
};

class RQUserItem : public RQUserParts {};

class RQNetUser {
 public:
  uint8_t nMainServerNum = 0;
  int32_t nUserNum = 0;
  std::string strUserID = "testID";
  std::string strGameID;
  uint8_t nGrade = 0;
  int32_t nExp = 0;
  uint8_t nTeam = 0;
  std::string strGold;
  // Not on the wire.
  int64_t nGold = 0;
  std::vector<RQUserParts> sPartList;
  std::vector<RQUserItem> sItemList;
  uint8_t nUserState = 0;
  QV_Handle<QV_GameObject> game_obj;
  int32_t nRank = 0;
  uint8_t nRankType = 0;
  int32_t m_nSelectchrModel = 0;
  std::string strUserNick;

  static constexpr int kFixedSize = 47;
  // Clears both lists, then fills them.
  void ReadData(QVBinaryReader& br);
  void WriteData(QVBinaryWriter& bw) const;
  int GetWriteSize() const;
  bool FindPartHave(int32_t nNetPartCode) const;
};

class RQMine {
 public:
  RQNetUser sUser;
  int32_t nMoveNum = 0;
  std::string strCash;
  uint32_t ConfirmNum1 = 0;
  uint32_t ConfirmNum2 = 0;
  int32_t ConfirmNum3 = 0;
  int32_t ConfirmNum4 = 0;
  int64_t nCash = 0;  // not on the wire

  void ReadData(QVBinaryReader& br);
  void WriteData(QVBinaryWriter& bw) const;
  int GetWriteSize() const { return sUser.GetWriteSize() + 44; }
};

class RQServer {
 public:
  uint8_t nType = 0;
  uint16_t nNum = 0;
  uint16_t nPort = 0;
  uint16_t nMaxConnectUser = 0;
  uint16_t nCurConnectUser = 0;
  std::string strIP;
  std::string strName;

  void ReadData(QVBinaryReader& br);
};

class RQRoom {
 public:
  int32_t nNum = 0;
  std::string strName;
  std::string strPW;
  int32_t nRoomMasterNum = 0;
  uint8_t nRoomState = 0;
  uint8_t nGameMode = 0;
  uint8_t nTeamGameMode = 0;
  uint16_t nStageNum = 0;
  uint8_t nEnterLimitLevel = 0;
  uint8_t nPlayTime = 0;
  uint8_t nItemMode = 0;
  std::array<int32_t, 8> nUserPlaceAr{};  // little-endian on the wire, the one such field
  std::vector<RQNetUser> sUserDataList;

  // Clears the users before reading them.
  void ReadData(QVBinaryReader& br);
  void AddUser(const RQNetUser& sUser) { sUserDataList.push_back(sUser); }
  // Removes the first user with the same number; nothing when there is none.
  void DelUser(const RQNetUser& sUser);
  // The first user with that number, or nullptr (valid until the list changes).
  RQNetUser* GetUser(int32_t nUserNum);
};

class RQGameResult {
 public:
  uint8_t nMainNum = 0;
  std::string strServerNum;
  uint8_t nRanking = 0;
  uint8_t nGoalRanking = 0;
  int32_t nTakePoint = 0;
  int32_t nTakeExp = 0;
  int32_t nTakeGold = 0;

  void ReadData(QVBinaryReader& br);
};

class RQItemDB {
 public:
  int32_t nCode = 0;
  int32_t nPriceBuy = 0;
  int32_t nPriceSell = 0;
  std::array<int32_t, 10> nStatAr{};

  static constexpr int kSize = 52;
  void ReadData(QVBinaryReader& br);
};

class RQPartDB {
 public:
  int32_t nCode = 0;
  uint8_t nPos = 0;
  int32_t nPriceBuy = 0;
  int32_t nPriceSell = 0;
  std::array<int32_t, 8> nStatAr{};

  static constexpr int kSize = 45;
  void ReadData(QVBinaryReader& br);
};
