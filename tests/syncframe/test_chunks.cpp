// Chunked transport: cutting, the chunk header, reassembly in any order, and the bounds on what
// the receiver accepts from the wire.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/QV_Log.h"
#include "syncframe/QV_SN_Chunk.h"
#include "syncframe/QV_SN_Data.h"
#include "test_support.h"

using namespace qv_test;
using Bytes_t = std::vector<uint8_t>;

namespace {

class ChunkTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureGlobal(); }

  // A record of exactly n bytes: a tick-end record whose text fills the rest.
  static std::unique_ptr<QV_SN_Data_Inst_Tick_End> RecordOfSize(size_t n) {
    auto r = std::make_unique<QV_SN_Data_Inst_Tick_End>();
    // 10 header bytes and a 2- or 3-byte length prefix.
    size_t text = n - 10 - 2;
    if (text >= (1u << 14)) text = n - 10 - 3;
    r->json_text.assign(text, 'x');
    EXPECT_EQ(Bytes(*r).size(), n);
    return r;
  }

  QV_SN_ChunkReceiver recv;

  std::unique_ptr<QV_SN_BaseData> Feed(const Bytes_t& wire) {
    auto c = std::make_unique<QV_SN_NetChunkHeader>();
    c->Read_Chunk(wire);
    return recv.Add_Chunk(std::move(c));
  }
};

struct Hdr {
  int32_t count;
  uint8_t state;
  int32_t number;
  int32_t size;
};

Hdr HeaderOf(const Bytes_t& w) {
  auto i32 = [&](size_t o) {
    return static_cast<int32_t>(w[o] | w[o + 1] << 8 | w[o + 2] << 16 | static_cast<uint32_t>(w[o + 3]) << 24);
  };
  return {i32(0), w[4], i32(5), i32(9)};
}

Bytes_t Wire(int32_t count, uint8_t state, int32_t number, const Bytes_t& payload,
             std::optional<int32_t> size = std::nullopt) {
  QV_SN_NetChunkHeader c;
  c.Writer_Chunk(count, state, number, payload.data(), payload.size());
  Bytes_t w = c.Bytes();
  if (size) {
    for (int i = 0; i < 4; ++i) w[9 + i] = static_cast<uint8_t>(static_cast<uint32_t>(*size) >> (8 * i));
  }
  return w;
}

}  // namespace

TEST_F(ChunkTest, BareRecordTravelsAsOneChunkOf23Bytes) {
  QV_SN_BaseData rec(10, 3);
  rec.host_num_sender = 1;
  auto chunks = Chunks(rec, 4);
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_EQ(chunks[0], (Bytes_t{4, 0, 0, 0, 2, 0, 0, 0, 0, 10, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 10, 3}));
  auto back = Feed(chunks[0]);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->recv_header_sub, 3);
  EXPECT_EQ(back->host_num_sender, 1);
}

TEST_F(ChunkTest, CuttingAtTheChunkSize) {
  struct Case {
    size_t len;
    std::vector<Hdr> expect;
  };
  const Case cases[] = {
      {15000, {{0, 2, 0, 15000}}},
      {15001, {{0, 1, 0, 15000}, {0, 2, 1, 1}}},
      {30000, {{0, 1, 0, 15000}, {0, 2, 1, 15000}}},
  };
  for (const auto& c : cases) {
    auto rec = RecordOfSize(c.len);
    auto chunks = Chunks(*rec);
    ASSERT_EQ(chunks.size(), c.expect.size()) << c.len;
    for (size_t i = 0; i < chunks.size(); ++i) {
      Hdr h = HeaderOf(chunks[i]);
      EXPECT_EQ(h.state, c.expect[i].state) << c.len << " chunk " << i;
      EXPECT_EQ(h.number, c.expect[i].number) << c.len << " chunk " << i;
      EXPECT_EQ(h.size, c.expect[i].size) << c.len << " chunk " << i;
      EXPECT_EQ(chunks[i].size(), 13u + static_cast<size_t>(h.size));
    }
  }
  // The cut bytes are the record's bytes in order.
  auto rec = RecordOfSize(15001);
  auto chunks = Chunks(*rec);
  Bytes_t joined(chunks[0].begin() + 13, chunks[0].end());
  joined.insert(joined.end(), chunks[1].begin() + 13, chunks[1].end());
  EXPECT_EQ(joined, Bytes(*rec));
}

TEST_F(ChunkTest, ReversedAndInterleavedChunksRebuildTheRecords) {
  auto a = RecordOfSize(40000);
  auto b = RecordOfSize(15001);
  QV_SN_ChunkSender sender;
  sender.data_count = 7;
  sender.DataToChunk(*a);
  sender.DataToChunk(*b);
  std::vector<Bytes_t> ca, cb;
  while (auto c = sender.PopChunk()) (c->data_count == 7 ? ca : cb).push_back(c->Bytes());
  ASSERT_EQ(ca.size(), 3u);
  ASSERT_EQ(cb.size(), 2u);
  EXPECT_EQ(HeaderOf(cb[0]).count, 8);
  EXPECT_EQ(sender.data_count, 9);

  // a reversed, interleaved with b; a completes first.
  std::vector<std::unique_ptr<QV_SN_BaseData>> got;
  for (const Bytes_t* w : {&ca[2], &cb[1], &ca[1], &ca[0], &cb[0]})
    if (auto r = Feed(*w)) got.push_back(std::move(r));
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(static_cast<QV_SN_Data_Inst_Tick_End&>(*got[0]).json_text, a->json_text);
  EXPECT_EQ(static_cast<QV_SN_Data_Inst_Tick_End&>(*got[1]).json_text, b->json_text);
  EXPECT_EQ(recv.PendingRecords(), 0u);
  EXPECT_EQ(recv.PendingBytes(), 0u);
}

TEST_F(ChunkTest, MalformedChunksAreRejected) {
  const Bytes_t p = {0, 0, 0, 0, 0, 0, 0, 0, 10, 3};
  Bytes_t negative_count = Wire(0, 2, 0, p);
  negative_count[3] = 0x80;
  Bytes_t negative_number = Wire(0, 2, 0, p);
  negative_number[8] = 0xFF;
  struct Case {
    const char* name;
    Bytes_t wire;
  };
  const Case cases[] = {
      {"shorter than the chunk header", {2, 0, 0, 0, 2, 0, 0}},
      {"unknown state", Wire(0, 3, 0, p)},
      {"negative data count", negative_count},
      {"negative chunk number", negative_number},
      {"size beyond the bytes", Wire(0, 2, 0, p, 11)},
      {"size short of the bytes", Wire(0, 2, 0, p, 9)},
      {"negative size", Wire(0, 2, 0, p, -1)},
      {"size above a chunk", Wire(0, 2, 0, Bytes_t(15001, 0))},
  };
  for (const auto& c : cases) {
    QV_LogCapture log;
    QV_SN_NetChunkHeader h;
    EXPECT_FALSE(h.Read_Chunk(c.wire)) << c.name;
    EXPECT_EQ(Feed(c.wire), nullptr) << c.name;
    EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Read_Chunk")) << c.name;
  }
  EXPECT_EQ(recv.PendingRecords(), 0u);
}

TEST_F(ChunkTest, ChunksThatDoNotFitTheirRecord) {
  auto rec = RecordOfSize(40000);
  auto c = Chunks(*rec);  // three chunks: numbers 0, 1, 2 (last)
  {
    // A duplicate is rejected; the record still completes from the first copies.
    QV_LogCapture log;
    EXPECT_EQ(Feed(c[0]), nullptr);
    EXPECT_EQ(Feed(c[0]), nullptr);
    EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "duplicate chunk"));
    EXPECT_EQ(Feed(c[1]), nullptr);
    EXPECT_NE(Feed(c[2]), nullptr);
  }
  {
    // A chunk numbered past the last one drops the record.
    QV_LogCapture log;
    const Bytes_t payload(100, 1);
    EXPECT_EQ(Feed(Wire(1, 2, 1, payload)), nullptr);
    EXPECT_EQ(Feed(Wire(1, 1, 3, payload)), nullptr);
    EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "beyond the end"));
    EXPECT_EQ(recv.PendingRecords(), 0u);
    // So does a second last chunk.
    EXPECT_EQ(Feed(Wire(2, 1, 3, payload)), nullptr);
    EXPECT_EQ(Feed(Wire(2, 2, 1, payload)), nullptr);
    EXPECT_EQ(recv.PendingRecords(), 0u);
  }
  {
    QV_LogCapture log;
    EXPECT_EQ(Feed(Wire(3, 1, QV_SN_ChunkReceiver::MAX_CHUNKS_PER_RECORD, {1})), nullptr);
    EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "too many chunks"));
    EXPECT_EQ(recv.PendingRecords(), 0u);
  }
}

TEST_F(ChunkTest, ReassemblyMemoryIsCapped) {
  const Bytes_t full(15000, 7);
  QV_LogCapture log;
  // Partial records up to the count bound; one more is refused.
  for (size_t i = 0; i < QV_SN_ChunkReceiver::MAX_PENDING_RECORDS; ++i)
    EXPECT_EQ(Feed(Wire(static_cast<int32_t>(100 + i), 1, 0, full)), nullptr);
  EXPECT_EQ(recv.PendingRecords(), QV_SN_ChunkReceiver::MAX_PENDING_RECORDS);
  EXPECT_EQ(Feed(Wire(1000, 1, 0, {1})), nullptr);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "too many partial records"));
  EXPECT_TRUE(recv.Over_Bound());  // the connection closes a peer that passed a bound
  recv.Clear_Chunk();

  // The record whose chunk would pass the byte bound is dropped whole.
  int32_t n = 0;
  while (recv.PendingBytes() + 15013 <= QV_SN_ChunkReceiver::MAX_PENDING_BYTES) {
    Feed(Wire(5 + n / 200, 1, n % 200, full));
    ++n;
  }
  ASSERT_EQ(recv.PendingRecords(), 2u);
  const size_t before = recv.PendingBytes();
  EXPECT_EQ(Feed(Wire(5 + n / 200, 1, n % 200, full)), nullptr);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "reassembly memory full"));
  EXPECT_EQ(recv.PendingRecords(), 1u);
  EXPECT_LT(recv.PendingBytes(), before);
}

TEST_F(ChunkTest, IncompleteRecordsAreDroppedByANewerOneOrOnClose) {
  auto big = RecordOfSize(20000);
  auto older = Chunks(*big, 3);
  QV_SN_BaseData bare(30, 1);
  auto newer = Chunks(bare, 4);
  auto newest_part = Chunks(*big, 9);

  QV_LogCapture log;
  EXPECT_EQ(Feed(older[0]), nullptr);       // record 3 never finishes
  EXPECT_EQ(Feed(newest_part[0]), nullptr);  // record 9 is still open
  EXPECT_NE(Feed(newer[0]), nullptr);        // record 4 completes
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "incomplete record dropped : data_count : 3"));
  EXPECT_EQ(recv.PendingRecords(), 1u);  // the newer partial record stays
  EXPECT_NE(Feed(newest_part[1]), nullptr);

  // A connection that closes forgets what it was rebuilding.
  TestConnection conn;
  conn.Recv_Bytes(older[0].data(), older[0].size());
  EXPECT_EQ(conn.qv_SN_ChunkReceiver->PendingRecords(), 1u);
  conn.Closed_Connect();
  EXPECT_EQ(conn.qv_SN_ChunkReceiver->PendingRecords(), 0u);
}

TEST_F(ChunkTest, RecordThatFailsToRebuildIsDropped) {
  QV_LogCapture log;
  // Shorter than a record header.
  EXPECT_EQ(Feed(Wire(0, 2, 0, {1, 2, 3})), nullptr);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "shorter than its header"));
  // A login whose strings run past the end.
  EXPECT_EQ(Feed(Wire(1, 2, 0, {0, 0, 0, 0, 0, 0, 0, 0, 10, 1, 9, 'a'})), nullptr);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "short payload"));
  EXPECT_EQ(recv.PendingRecords(), 0u);
}

TEST_F(ChunkTest, UnfinishedRecordsOfAllConnectionsAreCappedTogether) {
  // Room for five unfinished chunks in the whole process; each connection holds fewer than its own
  // bound. The connection whose chunk passes the host's bound is closed, the others keep theirs.
  const Bytes_t full(15000, 7);
  const size_t saved = QV_SN_ChunkReceiver::MAX_HOST_PENDING_BYTES;
  const size_t base = QV_SN_ChunkReceiver::HostPendingBytes();
  QV_SN_ChunkReceiver::MAX_HOST_PENDING_BYTES = base + 5 * 15013;
  QV_LogCapture log;
  {
    TestConnection conns[3];
    for (int32_t i = 0; i < 2; ++i)
      for (TestConnection& c : conns) {
        const Bytes_t w = Wire(i, 1, 0, full);
        c.Recv_Bytes(w.data(), w.size());
      }
    // Its own first chunk went with it.
    EXPECT_EQ(QV_SN_ChunkReceiver::HostPendingBytes(), base + 4 * 15013u);
    EXPECT_EQ(conns[0].disconnects + conns[1].disconnects, 0);
    EXPECT_EQ(conns[2].disconnects, 1);  // its second chunk was the sixth
    EXPECT_EQ(conns[2].qv_SN_ChunkReceiver->PendingBytes(), 0u);
    EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "the host's reassembly memory is full"));
    EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "connection closed"));
    // A closed connection's room is room again.
    conns[0].Closed_Connect();
    EXPECT_EQ(QV_SN_ChunkReceiver::HostPendingBytes(), base + 2 * 15013u);
  }
  // Connections that go give their bytes back.
  EXPECT_EQ(QV_SN_ChunkReceiver::HostPendingBytes(), base);
  QV_SN_ChunkReceiver::MAX_HOST_PENDING_BYTES = saved;
}
