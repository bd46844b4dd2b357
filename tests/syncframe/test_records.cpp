// Records: the 10-byte header, each engine record's bytes and text form, bounded reads.
#include <gtest/gtest.h>

#include "engine/QV_Log.h"
#include "syncframe/QV_SF_TickData.h"
#include "syncframe/QV_SN_Data.h"
#include "test_support.h"

using namespace qv_test;
using Bytes_t = std::vector<uint8_t>;

namespace {

// Reading a tick record builds its inputs through the global's class factory, so the global has to
// exist before a test body runs.
class RecordTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureGlobal(); }
};

Bytes_t Cat(std::initializer_list<Bytes_t> parts) {
  Bytes_t out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A raw record holding `bytes`, as the chunk receiver rebuilds one.
std::unique_ptr<QV_SN_BaseData> Raw(const Bytes_t& bytes) {
  auto raw = std::make_unique<QV_SN_BaseData>();
  raw->AllocRecvBuffer();
  raw->recv_qv_Buffer.ms->Write(bytes.data(), bytes.size());
  // The ids and sender are parsed here, ahead of Read_SNData, which is then handed this raw record
  // for the payload.
  raw->Recv_ReadProtocolHeader();
  return raw;
}

// Hands the record back even when the read fails, so a test can look at what a failed read left in
// it; ok is optional.
template <class T>
std::unique_ptr<T> ReadBack(const Bytes_t& bytes, bool* ok = nullptr) {
  auto raw = Raw(bytes);
  auto rec = std::make_unique<T>();
  bool r = rec->Read_SNData(*raw);
  if (ok) *ok = r;
  return rec;
}

// The sender number leads the header, low byte first, and the last two bytes are the main and sub
// ids, here 10 and 2.
const Bytes_t kHeaderInstInit = {0, 0, 0, 0, 0, 0, 0, 0, 0x0A, 0x02};

}  // namespace

TEST_F(RecordTest, BareHeaderRecordIsExactlyTenBytes) {
  QV_SN_BaseData rec(10, 3);
  rec.host_num_sender = 1;
  EXPECT_EQ(Bytes(rec), (Bytes_t{0x01, 0, 0, 0, 0, 0, 0, 0, 0x0A, 0x03}));
  bool ok = false;
  auto back = ReadBack<QV_SN_BaseData>(Bytes(rec), &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(back->host_num_sender, 1);
  EXPECT_EQ(back->recv_header_main, 10);
  EXPECT_EQ(back->recv_header_sub, 3);
}

TEST_F(RecordTest, InstanceInitGoldenBytesAndRoundTrip) {
  QV_SN_Data_InstInit init;
  init.GamePlayGUID = "g";
  init.RandomSeed = 5;
  init.Version_Major = "1";
  init.Version_Minor = "1";
  init.host_self_num = 0;
  init.lt_host_num = {0, 1};
  // After the header come the length-prefixed GUID (1, 'g'), the seed as four bytes, both version
  // strings, host_self_num, the host count 2 and the hosts 0 and 1 as four bytes each: 10 + 26 =
  // 36 bytes.
  const Bytes_t expect = Cat({kHeaderInstInit,
                              {0x01, 0x67, 5, 0, 0, 0, 0x01, 0x31, 0x01, 0x31, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0,
                               0, 0}});
  EXPECT_EQ(Bytes(init), expect);
  bool ok = false;
  auto back = ReadBack<QV_SN_Data_InstInit>(expect, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(back->GamePlayGUID, "g");
  EXPECT_EQ(back->RandomSeed, 5);
  EXPECT_EQ(back->lt_host_num, (std::vector<int32_t>{0, 1}));
}

TEST_F(RecordTest, EachRecordsPayloadBytes) {
  QV_SN_Data_LoginBase login;
  login.user_id = "u";
  login.token = "t";
  login.GamePlayGUID = "g";
  login.user_email = "";
  QV_SN_Data_Inst_Tick_LastFrame last;
  last.lastFrame = 300;
  QV_SN_Data_Inst_Tick_End end;
  end.json_text = "{}";
  QV_SN_Data_HostPlayers hosts;
  hosts.host_num_self = 1;
  hosts.lt_host_num = {0, 1};
  struct Case {
    const char* name;
    QV_SN_BaseData* rec;
    Bytes_t bytes;
  };
  // Numbers are low byte first: 300 = 0x012C becomes 2C 01 00 00. The host list's header carries 0
  // and 0 as its ids.
  const Case cases[] = {
      {"login 10/1", &login, {0, 0, 0, 0, 0, 0, 0, 0, 10, 1, 1, 'u', 1, 't', 1, 'g', 0}},
      {"last frame 10/7", &last, {0, 0, 0, 0, 0, 0, 0, 0, 10, 7, 0x2C, 0x01, 0, 0}},
      {"tick end 10/8", &end, {0, 0, 0, 0, 0, 0, 0, 0, 10, 8, 2, '{', '}'}},
      {"host list", &hosts, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(Bytes(*c.rec), c.bytes) << c.name;

  auto l = ReadBack<QV_SN_Data_LoginBase>(cases[0].bytes);
  EXPECT_EQ(l->user_id, "u");
  EXPECT_EQ(l->token, "t");
  EXPECT_EQ(ReadBack<QV_SN_Data_Inst_Tick_LastFrame>(cases[1].bytes)->lastFrame, 300);
  EXPECT_EQ(ReadBack<QV_SN_Data_Inst_Tick_End>(cases[2].bytes)->json_text, "{}");
  EXPECT_EQ(ReadBack<QV_SN_Data_HostPlayers>(cases[3].bytes)->lt_host_num, (std::vector<int32_t>{0, 1}));
}

TEST_F(RecordTest, TickRecordBytesGroupsInAscendingHostOrder) {
  QV_SF_TickData empty(25);
  // With no inputs the record is still 18 bytes: the 10-byte header, the tick and a group count of
  // 0.
  EXPECT_EQ(Bytes(empty), (Bytes_t{0, 0, 0, 0, 0, 0, 0, 0, 20, 1, 25, 0, 0, 0, 0, 0, 0, 0}));

  QV_SF_TickData td(7);
  // Host 2 goes in before host 0, so the expected bytes show that groups are sorted by host and
  // not kept in insertion order.
  td.AddData(2, std::make_unique<TestInput>(9));
  auto in0 = std::make_unique<TestInput>(-1);
  in0->host_num_sender = 3;  // the group, not the header, names the participant
  td.AddData(0, std::move(in0));
  const Bytes_t expect = {0, 0, 0, 0, 0, 0, 0, 0, 20, 1,     // header
                          7, 0, 0, 0, 2, 0, 0, 0,             // tick 7, two groups
                          0, 0, 0, 0, 1, 0, 0, 0,             // host 0, one input
                          3, 0, 0, 0, 0, 0, 0, 0, 20, 11,     // its header
                          0xFF, 0xFF, 0xFF, 0xFF,             // its value
                          2, 0, 0, 0, 1, 0, 0, 0,             // host 2, one input
                          0, 0, 0, 0, 0, 0, 0, 0, 20, 11, 9, 0, 0, 0};
  EXPECT_EQ(Bytes(td), expect);

  bool ok = false;
  auto back = ReadBack<QV_SF_TickData>(expect, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(back->Tick, 7);
  ASSERT_EQ(back->dic_UserIOBaseData.size(), 2u);
  // The cast succeeds only if the factory turned the ids 20 and 11 back into a TestInput.
  auto* a = dynamic_cast<TestInput*>(back->dic_UserIOBaseData.at(0).at(0).get());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->value, -1);
  EXPECT_EQ(static_cast<TestInput&>(*back->dic_UserIOBaseData.at(2).at(0)).value, 9);
}

TEST_F(RecordTest, TextFormsRoundTrip) {
  // Header lines: a field that does not parse gives 0.
  QV_SN_BaseData h;
  h.OnReadText(std::string("1:0:20:11"));
  EXPECT_EQ(h.host_num_sender, 1);
  EXPECT_EQ(h.recv_header_main, 20);
  EXPECT_EQ(h.recv_header_sub, 11);
  h.OnReadText(std::string("x:0:20:11"));
  EXPECT_EQ(h.host_num_sender, 0);
  QV_StringTextReader empty_line("\n");
  EXPECT_EQ(h.OnReadText(static_cast<QV_TextReader&>(empty_line)), 0);

  QV_SN_Data_InstInit init;
  init.GamePlayGUID = "game-1";
  init.RandomSeed = -7;
  init.Version_Major = "1";
  init.Version_Minor = "2";
  // Has no line in the text below, so it is set but not compared after reading back.
  init.host_self_num = 1;
  init.lt_host_num = {0, 1};
  QV_StringTextWriter tw;
  init.OnWriteText(tw);
  EXPECT_EQ(tw.Text(),
            "QV_SN_Data_InstInit------>>>>>\nGamePlayGUID:game-1\nRandomSeed:-7\nVersion_Major:1\n"
            "Version_Minor:2\nlt_host_num_count:2\n0\n1\n");
  QV_SN_Data_InstInit back;
  QV_StringTextReader tr(tw.Text());
  EXPECT_EQ(back.OnReadText(static_cast<QV_TextReader&>(tr)), 1);
  EXPECT_EQ(back.GamePlayGUID, "game-1");
  EXPECT_EQ(back.RandomSeed, -7);
  EXPECT_EQ(back.Version_Minor, "2");
  EXPECT_EQ(back.lt_host_num, (std::vector<int32_t>{0, 1}));

  QV_SF_TickData td(25);
  td.AddData(2, std::make_unique<TestInput>(4));
  QV_SF_TickData none(26);
  QV_StringTextWriter tw2;
  td.OnWriteText(tw2);
  none.OnWriteText(tw2);
  // Per tick: the tick and its group count, then host:input count, then the input's header fields
  // with the value last. Host 2 with one input of 4 gives 2:1 and 0:0:20:11:4.
  EXPECT_EQ(tw2.Text(), "TICK_host_count:25:1\n2:1\n0:0:20:11:4\nTICK_host_count:26:0\n");
  QV_StringTextReader tr2(tw2.Text());
  // Three reads from one reader show where each record stops: a takes three lines, b one, and c
  // finds the end and returns 0.
  QV_SF_TickData a, b, c;
  EXPECT_EQ(a.OnReadText(static_cast<QV_TextReader&>(tr2)), 1);
  EXPECT_EQ(b.OnReadText(static_cast<QV_TextReader&>(tr2)), 1);
  EXPECT_EQ(c.OnReadText(static_cast<QV_TextReader&>(tr2)), 0);
  EXPECT_EQ(a.Tick, 25);
  ASSERT_EQ(a.InputCount(), 1u);
  EXPECT_EQ(static_cast<TestInput&>(*a.dic_UserIOBaseData.at(2).at(0)).value, 4);
  EXPECT_EQ(b.Tick, 26);
  EXPECT_FALSE(b.Check_UserInput());
}

TEST_F(RecordTest, ShortOrOverLongPayloadIsRejected) {
  QV_SN_Data_InstInit init;
  init.GamePlayGUID = "g";
  init.lt_host_num = {0, 1};
  Bytes_t good = Bytes(init);
  Bytes_t huge_count = good;
  // The last 12 bytes are the count and two hosts, so these two writes turn 2 into 0x7F0000FF. A
  // loop on that count would run past the data.
  huge_count[good.size() - 12] = 0xFF;  // the host count: far more than the bytes left
  huge_count[good.size() - 9] = 0x7F;

  QV_SF_TickData td(3);
  td.AddData(0, std::make_unique<TestInput>(1));
  Bytes_t tick = Bytes(td);
  Bytes_t unknown_input = tick;
  // Byte 35 is the last of the input's header: 10 header, 8 tick and group count, 8 host and input
  // count, then 10 more. The factory answers 20/16 with a bare QV_SN_BaseData, which is no input.
  unknown_input[35] = 16;  // an input sub id no class is registered for
  Bytes_t huge_groups = {0, 0, 0, 0, 0, 0, 0, 0, 20, 1, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};

  struct Case {
    const char* name;
    Bytes_t bytes;
    std::unique_ptr<QV_SN_BaseData> rec;
  };
  // Case holds a unique_ptr and so can't be copied out of an initializer list; the cases are
  // pushed one by one.
  std::vector<Case> cases;
  cases.push_back({"inst init cut short", Bytes_t(good.begin(), good.end() - 3), std::make_unique<QV_SN_Data_InstInit>()});
  cases.push_back({"inst init host count", huge_count, std::make_unique<QV_SN_Data_InstInit>()});
  Bytes_t longer = good;
  // The fields all parse here; the read fails for the byte left over, so a payload must be used up
  // exactly.
  longer.push_back(0);
  cases.push_back({"inst init one byte too many", longer, std::make_unique<QV_SN_Data_InstInit>()});
  cases.push_back({"tick record cut short", Bytes_t(tick.begin(), tick.end() - 1), std::make_unique<QV_SF_TickData>()});
  cases.push_back({"tick record unknown input", unknown_input, std::make_unique<QV_SF_TickData>()});
  cases.push_back({"tick record group count", huge_groups, std::make_unique<QV_SF_TickData>()});
  cases.push_back({"bare record with payload", {0, 0, 0, 0, 0, 0, 0, 0, 10, 3, 1}, std::make_unique<QV_SN_BaseData>()});
  cases.push_back({"login cut short", {0, 0, 0, 0, 0, 0, 0, 0, 10, 1, 5, 'a'}, std::make_unique<QV_SN_Data_LoginBase>()});

  for (auto& c : cases) {
    // A new capture per case keeps an error logged by one from satisfying the check of the next.
    QV_LogCapture log;
    auto raw = Raw(c.bytes);
    EXPECT_FALSE(c.rec->Read_SNData(*raw)) << c.name;
    EXPECT_GE(log.Count(QV_LogLevel::Error), 1u) << c.name;
  }
  // Nothing half-read is kept from a failed tick record.
  auto td2 = ReadBack<QV_SF_TickData>(unknown_input);
  EXPECT_FALSE(td2->Check_UserInput());
}

TEST_F(RecordTest, LoginLogNeverCarriesTheToken) {
  QV_SN_Data_LoginBase login;
  login.token = "s3cr3t-token";
  const std::string inf = login.Str_Inf();
  EXPECT_EQ(inf.find("s3cr3t"), std::string::npos);
  // The GUID was not set above, so this text comes from the record itself; finding it shows that
  // Str_Inf is not simply empty.
  EXPECT_NE(inf.find("test_GamePlayGUID"), std::string::npos);
}

TEST_F(RecordTest, InstanceResultKeepsInitAndJson) {
  QV_SN_Data_InstInit init;
  init.GamePlayGUID = "g";
  init.lt_host_num = {0};
  QV_SN_Data_InstResult res;
  res.instInit = &init;
  res.json["GAME"]["WAVE_COUNT"] = 4;
  const Bytes_t bytes = Bytes(res);
  QV_SN_Data_InstInit init2;
  auto raw = Raw(bytes);
  QV_SN_Data_InstResult back;
  // instInit points at a record the caller owns and must be set before reading, as the read fills
  // init2 in place.
  back.instInit = &init2;
  ASSERT_TRUE(back.Read_SNData(*raw));
  EXPECT_EQ(init2.GamePlayGUID, "g");
  EXPECT_EQ(back.json["GAME"]["WAVE_COUNT"], 4);
}
