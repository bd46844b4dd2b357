/*
 * Cuts a byte stream into pseudo-random reads, feeds them to the packet assembler and checks every
 * packet it hands out against the stream. Two counters carry the proof: fed is what went in,
 * consumed is what came out as packets, and the difference must still be buffered. Each accepted
 * body then goes through the record readers and the string codecs, where a failed check aborts.
 */
#include "fuzz_tcp.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/QV_Log.h"
#include "net/QVNetRecord.h"
#include "net/QVNetStream.h"
#include "net/QVStreamBuffer.h"

namespace qv_fuzz {
namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "tcp fuzz: %s\n", what);
  std::abort();
}

template <class R>
void ReadAs(const std::vector<uint8_t>& body) {
  QVBinaryReader br(body);
  R r;
  r.ReadData(br);
  // Short or garbage bodies are expected; the reader may stop early but must not move beyond the
  // end.
  Check(br.Position() <= body.size(), "a record read past its body");
}

// Every kind of record over the body; the body as UTF-16 units through the UTF-7 amount codec.
void ReadBody(const std::vector<uint8_t>& body) {
  ReadAs<RQConnect>(body);
  ReadAs<RQUserParts>(body);
  ReadAs<RQNetUser>(body);
  ReadAs<RQMine>(body);
  ReadAs<RQServer>(body);
  ReadAs<RQRoom>(body);
  ReadAs<RQGameResult>(body);
  ReadAs<RQItemDB>(body);
  ReadAs<RQPartDB>(body);

  QVBinaryReader br(body);
  const std::string s = QVStreamBuffer::ReadString_uni(br);
  // Trimming a string that was already trimmed on reading must change nothing.
  Check(QVStreamBuffer::ExtendedTrim(s) == s, "a read string is not trimmed");

  std::u16string units;
  // Pairs are low byte first, so 41 00 becomes U+0041; an odd last byte is dropped.
  for (size_t i = 0; i + 1 < body.size(); i += 2) units.push_back(static_cast<char16_t>(body[i] | (body[i + 1] << 8)));
  Check(QVStreamBuffer::FromUtf7(QVStreamBuffer::ToUtf7(units)) == units, "UTF-7 does not round-trip");
}

}  // namespace

void RunTcp(const uint8_t* data, size_t size) {
  if (size < 2) return;
  const QV_NetSizeOrder order = (data[0] & 1) ? QV_NetSizeOrder::Big : QV_NetSizeOrder::Little;
  // Byte 0 = 5 gives big-endian and (5 >> 1) & 7 = 2, so every third offer is refused. The divisor
  // is at least 2, so no two offers in a row are refused and draining moves on.
  const unsigned full_every = (data[0] >> 1) & 7;
  uint32_t seed = data[1] * 2654435761u + 1;
  const uint8_t* stream = data + 2;
  const size_t n = size - 2;

  QV_Log::Sink quiet = QV_Log::SetSink([](QV_LogLevel, const std::string&) {});
  QVNetPacketAssembler as(order);
  size_t fed = 0, consumed = 0;
  unsigned takes = 0;
  bool broken = false;
  auto take = [&](const uint8_t* p, uint32_t sz) {
    // Refusing comes before consumed changes, so the same packet is expected at the next offer.
    if (full_every && ++takes % (full_every + 1) == 0) return false;  // no room this time, room the next
    Check(sz >= QVNetFrame::kHeadSize && sz <= QVNetFrame::kMaxPacket, "a packet size outside the frame's bounds");
    Check(consumed + sz <= fed, "a packet longer than what was read");
    // The size field starts two bytes in and counts the head as well as the body.
    Check(QVNetFrame::ReadSize(p + 2, order) == sz, "a packet whose size field is not its size");
    for (uint32_t i = 0; i < sz; ++i) Check(p[i] == stream[consumed + i], "a packet that is not the stream's next bytes");
    consumed += sz;
    ReadBody(std::vector<uint8_t>(p + QVNetFrame::kHeadSize, p + sz));
    return true;
  };
  while (fed < n && !broken) {
    // Reads are 1 to 4096 bytes long, repeatable from the seed: byte 1 = 0 starts at 1, and the
    // first length is 455.
    seed = seed * 1103515245u + 12345u;
    size_t len = 1 + (seed >> 16) % 4096;
    if (len > n - fed) len = n - fed;
    as.Append(stream + fed, len);
    fed += len;
    // Drain as the network thread does, the main thread freeing room whenever it pauses.
    for (;;) {
      const auto r = as.Drain(take);
      // After a bad size the stream cannot be followed, so feeding stops and the balance checks
      // are skipped.
      if (r == QVNetPacketAssembler::Result::BadSize) broken = true;
      if (r != QVNetPacketAssembler::Result::Paused) break;
    }
    if (!broken) Check(consumed + as.Buffered() == fed, "bytes lost or made up between reads");
  }
  if (!broken) Check(as.Buffered() < QVNetFrame::kHeadSize || as.m_nCurPacketSize > as.Buffered(),
                     "a whole packet left behind");
  QV_Log::SetSink(std::move(quiet));
}

}  // namespace qv_fuzz
