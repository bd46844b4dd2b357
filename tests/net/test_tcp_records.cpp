// Byte images of the older TCP client's codecs and records: header writers, strings, amounts,
// vectors and the records the client sends (the user record's 86 bytes), read back; values that
// cannot be written fail the writer instead of breaking the stream; hostile counts and short
// bodies fail the reader without reading past the body.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/QV_Log.h"
#include "net/QVNetPrc.h"
#include "net/QVNetRecord.h"
#include "net/QVStreamBuffer.h"

namespace {

using Bytes = std::vector<uint8_t>;
using SB = QVStreamBuffer;

// Gives two lowercase digits per byte with no separators, so the expected strings in the tables
// must be lowercase and unspaced. The third char of buf holds the NUL that snprintf appends.
std::string Hex(const Bytes& b) {
  std::string s;
  char buf[3];
  for (uint8_t v : b) {
    std::snprintf(buf, sizeof buf, "%02x", v);
    s += buf;
  }
  return s;
}

// Spaces are dropped before the digits are paired, so test data can be grouped by field. A lone
// digit at the end is ignored: "123" gives the single byte 0x12.
Bytes FromHex(std::string_view h) {
  Bytes b;
  std::string digits;
  for (char c : h)
    if (c != ' ') digits.push_back(c);
  for (size_t i = 0; i + 1 < digits.size(); i += 2) b.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return b;
}

// What `write` puts into a fresh writer; "failed" when the writer failed.
std::string Written(const std::function<void(QVBinaryWriter&)>& write, size_t room = 1024) {
  // The buffer's size is the writer's limit. With the default room, seeking to 1020 and writing 8
  // bytes would end at 1028, past 1024, and the result is "failed".
  Bytes buff(room);
  QVBinaryWriter bw(&buff);
  write(bw);
  if (bw.Failed()) return "failed";
  // Cuts off the unused room, so the comparison covers the exact length as well as the bytes.
  buff.resize(bw.Position());
  return Hex(buff);
}

// Forty digits are 20 zero bytes: the fill after a 4-character amount such as "1000" in its
// 24-byte field.
const std::string kZeros20 = std::string(40, '0');

// The user of the record image: a 6-character id, no game id, two parts and one item.
RQNetUser SampleUser() {
  RQNetUser u;
  u.nMainServerNum = 1;
  u.nUserNum = 0x01020304;
  u.strUserID = "user01";
  u.strGameID = "";
  u.nGrade = 5;
  u.nExp = 1000;
  u.nTeam = 2;
  u.strGold = "1000";
  // The part codes 101 and 102 differ from the item code 201 below, which lets a later test show
  // that a part lookup does not find items.
  u.sPartList = {RQUserParts{1, 101, 1}, RQUserParts{2, 102, 0}};
  RQUserItem it;
  it.nIdx = 3;
  it.nCode = 201;
  it.nState = 1;
  u.sItemList = {it};
  return u;
}

// Integers are big-endian here, while the string counts and UTF-16 units are little-endian. The
// "00" after the id's digits is the high byte of its last character, not a field. Sizes:
// 1+4+(2+12)+2+1+4+1 = 29 less the 2 already in the empty game id's count gives 27, then 24 for
// gold, 4+2*9 for the parts and 4+9 for the item, 86 in all.
const std::string kUserHex =
    "01" "01020304" "0600" "7500730065007200300031" "00" "0000" "05" "000003e8" "02"
    "31303030" + kZeros20 + "00000002" "00000001" "00000065" "01" "00000002" "00000066" "00"
    "00000001" "00000003" "000000c9" "01";

TEST(TcpCodecs, WritersGiveTheseBytes) {
  // The UTF-16 count is in 16-bit units, not characters: the emoji is one character but is written
  // as a surrogate pair with count 2. In the head structure two fill bytes follow the first two,
  // which puts the next int at offset 4.
  struct Case {
    const char* name;
    std::function<void(QVBinaryWriter&)> write;
    std::string hex;
  } cases[] = {
      {"head, little", [](auto& bw) { SB::WriteHeadRQ(bw, 1, 2, 27); }, "01021b000000"},
      {"head, big", [](auto& bw) { SB::WriteHeadRQ(bw, 1, 2, 27, QV_NetSizeOrder::Big); }, "01020000001b"},
      {"head with r and uid", [](auto& bw) { SB::WirteHead(bw, 1, 2, -1, 0x0A0B0C0D); }, "0102ffffffff0d0c0b0a"},
      {"head, network order, 64-bit uid", [](auto& bw) { SB::WirteHead_ST_2(bw, 1, 2, 0x01020304, 7); },
       "0102010203040000000000000007"},
      {"head structure with its fill", [](auto& bw) { SB::WirteHead_ST(bw, 1, 2, 3, 4); }, "0102000003000000" "04000000"},
      {"UTF-16 string", [](auto& bw) { SB::WriteString_uni(bw, "ab"); }, "020061006200"},
      {"UTF-16 empty", [](auto& bw) { SB::WriteString_uni(bw, ""); }, "0000"},
      {"UTF-16 Hangul", [](auto& bw) { SB::WriteString_uni(bw, "가"); }, "010000ac"},
      {"UTF-16 beyond the basic plane", [](auto& bw) { SB::WriteString_uni(bw, "\xF0\x9F\x98\x80"); }, "02003dd800de"},
      {"byte string", [](auto& bw) { SB::WriteString(bw, "ok"); }, "02006f6b"},
      {"byte string, not ASCII", [](auto& bw) { SB::WriteString(bw, "é"); }, "failed"},
      {"UTF-16 string over 32767 characters", [](auto& bw) { SB::WriteString_uni(bw, std::string(40000, 'a')); }, "failed"},
      {"network int and short", [](auto& bw) { SB::Write_HostToNet_int(bw, 0x01020304); SB::Write_HostToNet_short(bw, -2); },
       "01020304fffe"},
      {"amount", [](auto& bw) { SB::WriteRQLONGLONG(bw, "1000"); }, "31303030" + kZeros20},
      {"amount cut at 24 bytes", [](auto& bw) { SB::WriteRQLONGLONG(bw, "1234567890123456789012345"); },
       Hex(Bytes{'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '1', '2', '3', '4'})},
      {"vector", [](auto& bw) { QVNetPrc::Write_Vector3_Serialize(bw, QV_Vec3(1, 0, -2)); }, "0000803f00000000000000c0"},
      {"part", [](auto& bw) { RQUserParts{1, 2, 3}.WriteData(bw); }, "000000010000000203"},
      {"connect record", [](auto& bw) { RQConnect{1, 2, 0, "a", "b", ""}.WriteData(bw); }, "010200" "01006100" "01006200" "0000"},
      {"user record", [](auto& bw) { SampleUser().WriteData(bw); }, kUserHex},
      {"past the end of the buffer", [](auto& bw) { bw.Seek(1020); bw.WriteInt64(1); }, "failed"},
  };
  // A new writer and buffer are made for each case, so the seek or failure of one cannot affect
  // another.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Written(c.write), c.hex);
  }
}

TEST(TcpRecords, SizesMatchWhatIsWritten) {
  const RQNetUser u = SampleUser();
  EXPECT_EQ(u.GetWriteSize(), 86);
  EXPECT_EQ(FromHex(kUserHex).size(), 86u);
  RQConnect c{1, 2, 0, "id", "pw", "가나"};
  // Nine fixed bytes are three one-byte fields and three 2-byte string counts. The strings have
  // two characters each, Hangul included, at two bytes a character: 9 + 12 = 21.
  EXPECT_EQ(c.GetWriteSize(), 9 + 2 * 6);
  RQMine m;
  m.sUser = u;
  EXPECT_EQ(m.GetWriteSize(), 86 + 44);
  for (int size : {c.GetWriteSize(), m.GetWriteSize()}) {
    SCOPED_TRACE(size);
    // The size picks the record, which works only while the two sizes differ (21 and 130).
    const std::string hex = size == c.GetWriteSize() ? Written([&](auto& bw) { c.WriteData(bw); })
                                                     : Written([&](auto& bw) { m.WriteData(bw); });
    // Two hex digits stand for one byte. A failed writer gives the 6-character "failed", which
    // matches neither size.
    EXPECT_EQ(hex.size(), static_cast<size_t>(2 * size));
  }
  // Five characters at two bytes each plus the 2-byte count.
  EXPECT_EQ(SB::GetHeaderSizeUniString("abcde"), 12);
  EXPECT_EQ(SB::GetHeaderSizeString("다 같이"), 4);
}

TEST(TcpRecords, UserAndOwnRecordReadBackWhatWasWritten) {
  // Must exist before the read, because the log line checked at the end is written during
  // ReadData.
  QV_LogCapture log;
  RQMine m;
  m.sUser = SampleUser();
  m.nMoveNum = -7;
  m.strCash = "99+1";  // '+' has its own UTF-7 form
  m.ConfirmNum1 = 0xFFFFFFFF;
  m.ConfirmNum4 = 12;
  Bytes buff(512);
  QVBinaryWriter bw(&buff);
  m.WriteData(bw);
  // Without this cut the unused part of the 512 bytes would stay readable, and the check that
  // nothing remains after the read would fail.
  buff.resize(bw.Position());
  QVBinaryReader br(buff);
  RQMine back;
  back.sUser.sPartList.resize(5);  // reading starts the lists anew
  back.ReadData(br);
  EXPECT_FALSE(br.Failed());
  EXPECT_EQ(br.Remaining(), 0u);
  const RQNetUser& u = back.sUser;
  EXPECT_EQ(u.nUserNum, 0x01020304);
  EXPECT_EQ(u.strUserID, "user01");
  EXPECT_EQ(u.strGameID, "");
  EXPECT_EQ(u.nExp, 1000);
  EXPECT_EQ(u.strGold, "1000");
  ASSERT_EQ(u.sPartList.size(), 2u);
  EXPECT_EQ(u.sPartList[1].nCode, 102);
  ASSERT_EQ(u.sItemList.size(), 1u);
  EXPECT_EQ(u.sItemList[0].nCode, 201);
  EXPECT_TRUE(u.FindPartHave(101));
  // 201 is the code of the user's item, and items do not count as parts.
  EXPECT_FALSE(u.FindPartHave(201));
  EXPECT_EQ(back.nMoveNum, -7);
  EXPECT_EQ(back.strCash, "99+1");
  EXPECT_EQ(back.ConfirmNum1, 0xFFFFFFFFu);
  EXPECT_EQ(back.ConfirmNum4, 12);
  EXPECT_TRUE(log.Contains("parts 2 items 1"));
}

// In the table, "cut at the NUL" has a count of 5 but keeps only the two characters before the
// zero unit. "Count past the body" asks for 3 units, 6 bytes, where 2 bytes are left.
TEST(TcpCodecs, ReadersTrimAndRefuseWhatTheBodyCannotHold) {
  struct Case {
    const char* name;
    const char* hex;
    std::string text;
    bool failed;
  } cases[] = {
      {"empty", "0000", "", false},
      {"cut at the NUL", "0500 6100 6200 0000 6300 6400", "ab", false},
      {"white space trimmed", "0400 2000 7800 2000 0000", "x", false},
      {"negative count", "ffff 6100", "", true},
      {"count past the body", "0300 6100", "", true},
      {"no count at all", "01", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QVBinaryReader br(FromHex(c.hex));
    // A non-empty start value shows that ReadString_uni clears the string on an empty or failed
    // read instead of leaving the old text.
    std::string s = "before";
    SB::ReadString_uni(br, s);
    EXPECT_EQ(s, c.text);
    EXPECT_EQ(br.Failed(), c.failed);
  }

  // Unlike ReadString_uni above, ReadString leaves its target unchanged when the count is zero, so
  // a caller that reuses a string keeps the earlier value.
  QVBinaryReader empty(FromHex("0000"));
  std::string keep = "kept";
  SB::ReadString(empty, keep);
  EXPECT_EQ(keep, "kept");
  QVBinaryReader hi(FromHex("0200 6869"));
  SB::ReadString(hi, keep);
  EXPECT_EQ(keep, "hi");

  // Amounts with characters outside UTF-7's direct set come back whole.
  for (const char* amount : {"1,000", "1000원", "a+b"}) {
    SCOPED_TRACE(amount);
    // An amount fills exactly 24 bytes whatever its text, so the reader must drop the zero fill to
    // give back the same string.
    Bytes buff(24);
    QVBinaryWriter bw(&buff);
    SB::WriteRQLONGLONG(bw, amount);
    QVBinaryReader br(buff);
    EXPECT_EQ(SB::ReadRQLONGLONG(br), amount);
  }
  EXPECT_EQ(SB::ExtendedTrim("  ab \0 cd"), "ab");
  // The explicit length keeps both NULs in the argument; a bare literal would end at the first
  // one.
  EXPECT_EQ(SB::ExtendedTrim(std::string("ab\0\0", 4)), "ab");

  // A closed reader reads nothing.
  QVBinaryReader closed(FromHex("01020304"));
  closed.Close();
  EXPECT_EQ(closed.ReadInt32(), 0);
  EXPECT_TRUE(closed.Failed());
}

TEST(TcpRecords, HostileCountsFailTheReadWithoutFillingLists) {
  QV_LogCapture log;
  // A user whose part count claims far more than the body holds.
  Bytes u = FromHex(kUserHex);
  // After the 4-byte count only 31 bytes remain, room for three 9-byte parts.
  u[51] = 0x7f;  // the part count's first byte (after 51 bytes of fields): 0x7f000002
  QVBinaryReader br(u);
  RQNetUser user;
  user.ReadData(br);
  EXPECT_TRUE(br.Failed());
  // The first two parts are still intact in the body, so an empty list shows that nothing read
  // under a bad count is kept.
  EXPECT_TRUE(user.sPartList.empty());
  EXPECT_TRUE(user.sItemList.empty());

  RQRoom room;
  // The 64 zero digits are the 32 bytes of the room's places. The user count follows them and is
  // -1 here.
  QVBinaryReader negative(FromHex("00000001 0000 0000 00000000 00 00 00 0000 00 00 00" + std::string(64, '0') + "ffffffff"));
  room.ReadData(negative);
  EXPECT_TRUE(negative.Failed());
  EXPECT_TRUE(room.sUserDataList.empty());
}

TEST(TcpRecords, RoomReadsItsPlacesLittleEndianAndItsUsers) {
  QV_LogCapture log;
  // The two places given, 01000000 and ffffffff, read as 1 and -1, and 24 zero bytes fill the rest
  // of the 32. The fields around them are big-endian, so 0000002a is 42.
  const std::string hex = "00000102" "0200" "61006200" "0000" "0000002a" "01" "02" "03" "0004" "05" "06" "07"
                          "01000000" "ffffffff" + std::string(48, '0') + "00000001" + kUserHex;
  RQRoom room;
  room.AddUser(RQNetUser());  // cleared before reading
  QVBinaryReader br(FromHex(hex));
  room.ReadData(br);
  EXPECT_FALSE(br.Failed());
  EXPECT_EQ(room.nNum, 0x102);
  EXPECT_EQ(room.strName, "ab");
  EXPECT_EQ(room.nRoomMasterNum, 42);
  EXPECT_EQ(room.nStageNum, 4);
  EXPECT_EQ(room.nItemMode, 7);
  EXPECT_EQ(room.nUserPlaceAr[0], 1);
  EXPECT_EQ(room.nUserPlaceAr[1], -1);
  ASSERT_EQ(room.sUserDataList.size(), 1u);
  EXPECT_EQ(room.sUserDataList[0].strUserID, "user01");

  RQNetUser other;
  other.nUserNum = 99;
  room.DelUser(other);  // not in the room: nothing changes
  EXPECT_EQ(room.sUserDataList.size(), 1u);
  room.AddUser(other);
  EXPECT_EQ(room.GetUser(99)->nUserNum, 99);
  EXPECT_EQ(room.GetUser(5), nullptr);
  // The argument is a fresh object, so the stored user is found by its contents and not by its
  // address.
  room.DelUser(SampleUser());
  ASSERT_EQ(room.sUserDataList.size(), 1u);
  EXPECT_EQ(room.sUserDataList[0].nUserNum, 99);

  QVNetPrc::Settings s;
  QVNetPrc net(s);
  net.m_sRqCurRoom = room;
  // Only the current room's copy gets 99 as master; the separate room variable, which goes into
  // the room list below, keeps 42.
  net.m_sRqCurRoom.nRoomMasterNum = 99;
  net.m_sRqMine.sUser.nUserNum = 99;
  net.m_sRqRoomList = {room};
  EXPECT_TRUE(net.IsRoomMaster());
  EXPECT_TRUE(net.IsRoomMaster(other));
  EXPECT_TRUE(net.IsSelf(other));
  EXPECT_FALSE(net.IsSelf(SampleUser()));
  EXPECT_EQ(net.GetRqRoom(0x102)->strName, "ab");
  EXPECT_EQ(net.GetRqRoom(1), nullptr);
}

TEST(TcpRecords, TablesServersAndResultsRead) {
  Bytes item;
  // Thirteen big-endian ints numbered 1 to 13, so a value read back tells its position: the sell
  // price is the third, and the last stat the thirteenth.
  for (int i = 0; i < 13; ++i) item.insert(item.end(), {0, 0, 0, static_cast<uint8_t>(i + 1)});
  ASSERT_EQ(item.size(), static_cast<size_t>(RQItemDB::kSize));
  QVBinaryReader ib(item);
  RQItemDB idb;
  idb.ReadData(ib);
  EXPECT_EQ(idb.nCode, 1);
  EXPECT_EQ(idb.nPriceSell, 3);
  EXPECT_EQ(idb.nStatAr[9], 13);
  EXPECT_EQ(ib.Remaining(), 0u);

  Bytes part = FromHex("00000007 03 00000008 00000009");
  // Each stat is 0x100 + i. With two nonzero bytes in most of them, a wrong byte order would show,
  // and the last one reads 0x107.
  for (int i = 0; i < 8; ++i) part.insert(part.end(), {0, 0, 1, static_cast<uint8_t>(i)});
  ASSERT_EQ(part.size(), static_cast<size_t>(RQPartDB::kSize));
  QVBinaryReader pb(part);
  RQPartDB pdb;
  pdb.ReadData(pb);
  EXPECT_EQ(pdb.nPos, 3);
  EXPECT_EQ(pdb.nPriceSell, 9);
  EXPECT_EQ(pdb.nStatAr[7], 0x107);
  EXPECT_EQ(pb.Remaining(), 0u);

  // The shorts are big-endian (1f90 is 8080), but the string counts are little-endian, so 0300
  // means three characters.
  QVBinaryReader sb(FromHex("02 0001 1f90 0064 0005 0300 310030003100 0100 4100"));
  RQServer srv;
  srv.ReadData(sb);
  EXPECT_EQ(srv.nPort, 8080);
  EXPECT_EQ(srv.nMaxConnectUser, 100);
  EXPECT_EQ(srv.strIP, "101");
  EXPECT_EQ(srv.strName, "A");
  EXPECT_FALSE(sb.Failed());

  // fffffff6 is -10 in two's complement: the points taken are signed and can be a loss.
  QVBinaryReader rb(FromHex("01 0100 3700 02 03 fffffff6 00000010 00000020"));
  RQGameResult res;
  res.ReadData(rb);
  EXPECT_EQ(res.strServerNum, "7");
  EXPECT_EQ(res.nGoalRanking, 3);
  EXPECT_EQ(res.nTakePoint, -10);
  EXPECT_EQ(res.nTakeGold, 32);
  EXPECT_FALSE(rb.Failed());
}

}  // namespace
