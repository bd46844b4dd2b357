// The instance-start record the host sends: every game made on the host has its own random seed,
// taken from the real clock also under a scaled process clock, and the versions; both
// participants of a game get the same seed, and the host's own instance draws from it too. The
// record is read from the bytes each participant was sent, not from the host's objects.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/SF_Marbix_HostLogin.h"
#include "battle/SF_Marbix_Records.h"
#include "engine/QV_ScaledClock.h"
#include "in_process_host.h"
#include "sample_versus_roster.h"
#include "skills/Marbix_Setup.h"
#include "syncframe/QV_SFWU_RandomBase.h"
#include "syncframe/QV_SFW_Inst.h"
#include "syncframe/QV_SFW_InstMng.h"
#include "syncframe/QV_SN_Chunk.h"

namespace {

using G = QV_SFW_Global;

// A connection that keeps the bytes of every record it is sent, rebuilt from its chunks.
class ByteConn : public QV_SN_ConnectBase {
 public:
  std::vector<std::vector<uint8_t>> records;
  void OnSend(QV_SN_NetChunkHeader& chunk) override {
    QV_SN_NetChunkHeader c;
    ASSERT_TRUE(c.Read_Chunk(chunk.Bytes()));
    QV_SDF_Buffer& buf = pending_[c.data_count];
    if (!buf.ms) buf.AllocBuffer();
    c.RecvData_ToBuffer(buf);
    if (c.stream_state != QV_SN_ChunkSender::STREAM_HEADER_DATA_COMPLETE) return;
    records.push_back(buf.ms->data);
    pending_.erase(c.data_count);
  }
  void TryDisconnect() override { disconnected = true; }
  bool disconnected = false;

 private:
  std::map<int32_t, QV_SDF_Buffer> pending_;
};

// The leading fields of a 10/2 record, read byte by byte: after the 10-byte header (sender and
// receiver host numbers, main and sub id) the game id, the seed (32-bit little-endian) and the
// two version strings, each string with its 7-bit length prefix.
struct InstStart {
  std::string game_id, major, minor;
  int32_t seed = 0;
};

bool ReadInstStart(const std::vector<uint8_t>& b, InstStart& out) {
  if (b.size() < 10 || b[8] != 10 || b[9] != 2) return false;
  size_t at = 10;
  auto str = [&](std::string& s) {
    uint32_t len = 0;
    for (int shift = 0; at < b.size(); shift += 7) {
      const uint8_t x = b[at++];
      len |= static_cast<uint32_t>(x & 0x7F) << shift;
      if (!(x & 0x80)) break;
    }
    if (at + len > b.size()) return false;
    s.assign(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + len));
    at += len;
    return true;
  };
  if (!str(out.game_id) || at + 4 > b.size()) return false;
  out.seed = static_cast<int32_t>(static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
                                  static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
  at += 4;
  return str(out.major) && str(out.minor);
}

class InstSeed : public nt::InProcessHost<ByteConn> {
 protected:
  void SetUp() override { StartHost(nt::SampleVersusRoster(std::vector<std::string>{"seed-1", "seed-2"})); }
  ByteConn& Login(const std::string& game, const std::string& user) {
    return nt::InProcessHost<ByteConn>::Login(game, user, "ticket-" + user + "-secret");
  }
  static InstStart StartOf(const ByteConn& c) {
    InstStart s;
    size_t n = 0;
    for (const auto& r : c.records)
      if (ReadInstStart(r, s)) ++n;
    EXPECT_EQ(n, 1u) << "one instance-start record per participant";
    return s;
  }
};

TEST_F(InstSeed, TwoGamesMadeOneAfterTheOtherHaveTheirOwnSeedUnderAScaledClock) {
  // As the host runs: a scaled clock installed as the process clock, here one that stands still.
  QV_FakeClock base;
  QV_ScaledClock scaled(10'000, base);
  QV_ScopedClock scoped(scaled);
  ASSERT_EQ(&QV_Clock::Get().Real(), &base);

  std::vector<InstStart> starts;
  for (const char* game : {"seed-1", "seed-2"}) {
    SCOPED_TRACE(game);
    ByteConn& a = Login(game, "p1");
    ByteConn& b = Login(game, "p2");
    ASSERT_FALSE(a.disconnected);
    ASSERT_FALSE(b.disconnected);
    const InstStart sa = StartOf(a), sb = StartOf(b);
    EXPECT_EQ(sa.game_id, game);
    EXPECT_EQ(sb.game_id, game);
    EXPECT_EQ(sa.seed, sb.seed);
    EXPECT_NE(sa.seed, 0);
    EXPECT_EQ(sa.major, "1");
    EXPECT_EQ(sa.minor, "1");
    EXPECT_EQ(sb.major, "1");
    EXPECT_EQ(sb.minor, "1");

    // The host's instance plays the same random table as a participant seeded from the record.
    QV_SFW_Inst* inst = a.par_inst;
    ASSERT_NE(inst, nullptr);
    EXPECT_EQ(inst->qv_SN_Data_InstInit->RandomSeed, sa.seed);
    QV_SFWU_RandomBase same;
    same.SetSeed(sa.seed);
    same.Generate();
    EXPECT_EQ(inst->qv_SFWU_RandomBase->lt_val, same.lt_val);
    starts.push_back(sa);
  }
  // The clock stood still between the two, yet each game got its own seed.
  EXPECT_NE(starts[0].seed, starts[1].seed);
}

// The seed is the local time of the real clock under the scaled one, to 100 ns (its low 32 bits);
// a second seed made at the same time is one step later.
TEST(InstSeedClock, TheSeedIsTheRealClocksTimeUnderAScaledOne) {
  // Far ahead of any seed made earlier in this process, so the guard does not move this one.
  QV_DateTime when;
  when.Year = 9000;
  when.Month = 5;
  when.Day = 6;
  const int64_t t = when.ToTicks() + 1234567;  // not on a whole millisecond
  QV_FakeClock wall(t);
  QV_ScaledClock paced(10'000, wall);
  QV_ScopedClock scoped(paced);
  QV_SN_Data_InstInit a, b;
  a.OnMake();
  b.OnMake();
  EXPECT_EQ(a.RandomSeed, static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(t))));
  EXPECT_EQ(b.RandomSeed, static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(t + 1))));
  EXPECT_EQ(a.Version_Major, "1");
  EXPECT_EQ(a.Version_Minor, "1");
}

}  // namespace
