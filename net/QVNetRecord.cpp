/*
 * Turns packet bodies into records and records back into bytes, field after field in a fixed order
 * with no tags, so a reader and its matching writer must keep the same order and widths. Nested
 * records share one reader or writer, each starting where the previous one stopped. List lengths
 * pass through ReadCount before any element is read. ReadData returns nothing: a caller learns of
 * a bad body from br.Failed().
 */
#include "net/QVNetRecord.h"

#include <algorithm>

#include "engine/QV_Log.h"
#include "net/QVStreamBuffer.h"

namespace {

using SB = QVStreamBuffer;

int32_t ReadInt(QVBinaryReader& br) { return SB::Read_NetToHost_int(br); }
// The cast brings the 16 bits into 0 to 65535: bytes 9C 40 give 40000, not a negative number.
uint16_t ReadUShort(QVBinaryReader& br) { return static_cast<uint16_t>(SB::Read_NetToHost_short(br)); }
void WriteInt(QVBinaryWriter& bw, int32_t v) { SB::Write_HostToNet_int(bw, v); }

// A count from the wire, checked against the bytes left (each element at least `min_size`).
int32_t ReadCount(QVBinaryReader& br, size_t min_size) {
  const int32_t n = ReadInt(br);
  // Zero stands for both an empty list and a failure; only br.Failed() tells them apart.
  if (br.Failed()) return 0;
  // Dividing the bytes left, rather than multiplying the count, cannot overflow. With 20 bytes
  // left and 9-byte elements, 20 / 9 = 2, so a count of 3 fails before the loop starts.
  if (n < 0 || static_cast<size_t>(n) > br.Remaining() / min_size) {
    br.Fail();
    return 0;
  }
  return n;
}

}  // namespace

// ---- RQConnect

void RQConnect::ReadData(QVBinaryReader& br) {
  nConnectType = br.ReadByte();
  nServerVersion = br.ReadByte();
  nConnectResult = br.ReadByte();
  SB::ReadString_uni(br, strUserID);
  SB::ReadString_uni(br, strPW);
  SB::ReadString_uni(br, strFindID);
}

void RQConnect::WriteData(QVBinaryWriter& bw) const {
  bw.WriteByte(nConnectType);
  bw.WriteByte(nServerVersion);
  bw.WriteByte(nConnectResult);
  SB::WriteString_uni(bw, strUserID);
  SB::WriteString_uni(bw, strPW);
  SB::WriteString_uni(bw, strFindID);
}

int RQConnect::GetWriteSize() const {
  // Must agree with WriteData: the three leading bytes are part of the 9, and the texts count two
  // bytes per unit.
  return 9 + 2 * (SB::GetHeaderSizeString(strUserID) + SB::GetHeaderSizeString(strPW) +
                  SB::GetHeaderSizeString(strFindID));
}

// ---- Parts and items

void RQUserParts::ReadData(QVBinaryReader& br) {
  nIdx = ReadInt(br);
  nCode = ReadInt(br);
  nState = br.ReadByte();
}

void RQUserParts::WriteData(QVBinaryWriter& bw) const {
  WriteInt(bw, nIdx);
  WriteInt(bw, nCode);
  bw.WriteByte(nState);
}

// ---- RQNetUser

void RQNetUser::ReadData(QVBinaryReader& br) {
  // Reading into a used record would otherwise append to its old lists. Fields that are not on the
  // wire, such as nGold and nUserState, keep their earlier values.
  sPartList.clear();
  sItemList.clear();
  nMainServerNum = br.ReadByte();
  nUserNum = ReadInt(br);
  SB::ReadString_uni(br, strUserID);
  SB::ReadString_uni(br, strGameID);
  nGrade = br.ReadByte();
  nExp = ReadInt(br);
  nTeam = br.ReadByte();
  strGold = SB::ReadRQLONGLONG(br);
  // A part takes exactly 9 bytes, so an accepted count guarantees that the loop has enough data.
  const int32_t parts = ReadCount(br, RQUserParts::kSize);
  for (int32_t i = 0; i < parts && !br.Failed(); ++i) {
    RQUserParts p;
    p.ReadData(br);
    sPartList.push_back(p);
  }
  const int32_t items = ReadCount(br, RQUserParts::kSize);
  for (int32_t i = 0; i < items && !br.Failed(); ++i) {
    RQUserItem it;
    it.ReadData(br);
    sItemList.push_back(it);
  }
  QV_Log::Info("RQNetUser.ReadData : " + strGameID + " parts " + std::to_string(sPartList.size()) + " items " +
               std::to_string(sItemList.size()));
}

void RQNetUser::WriteData(QVBinaryWriter& bw) const {
  bw.WriteByte(nMainServerNum);
  WriteInt(bw, nUserNum);
  SB::WriteString_uni(bw, strUserID);
  SB::WriteString_uni(bw, strGameID);
  bw.WriteByte(nGrade);
  WriteInt(bw, nExp);
  bw.WriteByte(nTeam);
  SB::WriteRQLONGLONG(bw, strGold);
  WriteInt(bw, static_cast<int32_t>(sPartList.size()));
  for (const auto& p : sPartList) p.WriteData(bw);
  WriteInt(bw, static_cast<int32_t>(sItemList.size()));
  for (const auto& it : sItemList) it.WriteData(bw);
}

int RQNetUser::GetWriteSize() const {
  // Three parts and one item add 9 * 4 = 36 bytes to the fixed size and the texts. A field added
  // to WriteData must be counted here or in kFixedSize.
  return kFixedSize + 2 * (SB::GetHeaderSizeString(strUserID) + SB::GetHeaderSizeString(strGameID)) +
         RQUserParts::kSize * static_cast<int>(sPartList.size() + sItemList.size());
}

bool RQNetUser::FindPartHave(int32_t nNetPartCode) const {
  // Compares nCode, not nIdx, and looks at parts only, so an item with the same code does not
  // count. An empty list gives false.
  return std::any_of(sPartList.begin(), sPartList.end(), [&](const RQUserParts& p) { return p.nCode == nNetPartCode; });
}

// ---- RQMine

void RQMine::ReadData(QVBinaryReader& br) {
  sUser.ReadData(br);
  nMoveNum = ReadInt(br);
  strCash = SB::ReadRQLONGLONG(br);
  // The cast keeps all 32 bits, so FF FF FF FF becomes 4294967295, and WriteData casts it back to
  // the same bytes.
  ConfirmNum1 = static_cast<uint32_t>(ReadInt(br));
  ConfirmNum2 = static_cast<uint32_t>(ReadInt(br));
  ConfirmNum3 = ReadInt(br);
  ConfirmNum4 = ReadInt(br);
}

void RQMine::WriteData(QVBinaryWriter& bw) const {
  sUser.WriteData(bw);
  WriteInt(bw, nMoveNum);
  SB::WriteRQLONGLONG(bw, strCash);
  WriteInt(bw, static_cast<int32_t>(ConfirmNum1));
  WriteInt(bw, static_cast<int32_t>(ConfirmNum2));
  WriteInt(bw, ConfirmNum3);
  WriteInt(bw, ConfirmNum4);
}

// ---- Read-only records

void RQServer::ReadData(QVBinaryReader& br) {
  nType = br.ReadByte();
  nNum = ReadUShort(br);
  nPort = ReadUShort(br);
  nMaxConnectUser = ReadUShort(br);
  nCurConnectUser = ReadUShort(br);
  SB::ReadString_uni(br, strIP);
  SB::ReadString_uni(br, strName);
}

void RQRoom::ReadData(QVBinaryReader& br) {
  sUserDataList.clear();
  nNum = ReadInt(br);
  SB::ReadString_uni(br, strName);
  SB::ReadString_uni(br, strPW);
  nRoomMasterNum = ReadInt(br);
  nRoomState = br.ReadByte();
  nGameMode = br.ReadByte();
  nTeamGameMode = br.ReadByte();
  nStageNum = ReadUShort(br);
  nEnterLimitLevel = br.ReadByte();
  nPlayTime = br.ReadByte();
  nItemMode = br.ReadByte();
  // ReadInt32 instead of ReadInt because of the byte order: 01 00 00 00 is 1 here, while ReadInt
  // would give 16777216.
  for (auto& v : nUserPlaceAr) v = br.ReadInt32();
  // kFixedSize is the size of a user with empty texts and lists, the smallest possible. With 100
  // bytes left, at most 100 / 47 = 2 users are accepted.
  const int32_t users = ReadCount(br, RQNetUser::kFixedSize);
  // Users vary in length, so one can still run out of data after the count has passed. That user
  // is appended partly filled and the loop then stops.
  for (int32_t i = 0; i < users && !br.Failed(); ++i) {
    RQNetUser u;
    u.ReadData(br);
    sUserDataList.push_back(std::move(u));
  }
}

void RQRoom::DelUser(const RQNetUser& sUser) {
  auto it = std::find_if(sUserDataList.begin(), sUserDataList.end(),
                         [&](const RQNetUser& u) { return u.nUserNum == sUser.nUserNum; });
  // Erasing moves later users down, so pointers from GetUser to the removed user or those after it
  // are no longer valid.
  if (it != sUserDataList.end()) sUserDataList.erase(it);
}

RQNetUser* RQRoom::GetUser(int32_t nUserNum) {
  for (auto& u : sUserDataList)
    if (u.nUserNum == nUserNum) return &u;
  return nullptr;
}

void RQGameResult::ReadData(QVBinaryReader& br) {
  nMainNum = br.ReadByte();
  SB::ReadString_uni(br, strServerNum);
  nRanking = br.ReadByte();
  nGoalRanking = br.ReadByte();
  nTakePoint = ReadInt(br);
  nTakeExp = ReadInt(br);
  nTakeGold = ReadInt(br);
}

void RQItemDB::ReadData(QVBinaryReader& br) {
  nCode = ReadInt(br);
  nPriceBuy = ReadInt(br);
  nPriceSell = ReadInt(br);
  // Ten values after three integers make the 52 bytes of kSize.
  for (auto& v : nStatAr) v = ReadInt(br);
}

void RQPartDB::ReadData(QVBinaryReader& br) {
  nCode = ReadInt(br);
  // One byte between the integers, which is why kSize is 45: 4 + 1 + 4 + 4 + 8 * 4.
  nPos = br.ReadByte();
  nPriceBuy = ReadInt(br);
  nPriceSell = ReadInt(br);
  for (auto& v : nStatAr) v = ReadInt(br);
}
