/*
 * Cuts outgoing records into numbered chunks and rebuilds records from the chunks that come in. On
 * the way out, DataToChunk serialises a record, MakeAdd_Chunk queues its pieces under one
 * data_count, and PopChunk hands them out in order. On the way in, Read_Chunk checks the wire
 * bytes, Add_Chunk files the chunk under its data_count, and a complete set goes to
 * MakeChunkToData, which lets the pool's class factory pick the record class. Each receiver counts
 * its buffered bytes under its own mutex and also adds them to one process-wide counter, so
 * wherever bytes are dropped both counts must go down together.
 */
#include "syncframe/QV_SN_Chunk.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "syncframe/QV_SC_Pool.h"
#include "syncframe/QV_SFW_Global.h"
#include "syncframe/QV_SN_BaseData.h"

namespace {

// Builds the value from little-endian bytes whatever the byte order of the machine: 98 3A 00 00
// gives 0x3A98 = 15000. The widening to uint32_t comes before the shift, because a byte of 0x80 or
// more shifted by 24 would not fit a signed int.
int32_t GetInt32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

std::string ChunkInf(const QV_SN_NetChunkHeader& c) {
  return "data_count : " + std::to_string(c.data_count) + "  state : " + std::to_string(c.stream_state) +
         "  chunk_number : " + std::to_string(c.chunk_number) + "  size : " + std::to_string(c.size_bytes);
}

// Sum of pending_bytes_ over the receivers of the process. It is atomic because each receiver's
// mtx_ guards only that receiver's own count.
std::atomic<size_t> g_host_pending_bytes{0};

}  // namespace

// --- chunk ---

void QV_SN_NetChunkHeader::Writer_Chunk(int32_t count, uint8_t state, int32_t number, const uint8_t* bytes,
                                        size_t n) {
  data_count = count;
  stream_state = state;
  chunk_number = number;
  size_bytes = static_cast<int32_t>(n);
  // Closing first discards what an earlier use of this chunk left, so the wire form starts at
  // position 0.
  buffer.CloseBuffer();
  buffer.AllocBuffer();
  QV_SDF_BinaryWriter* bw = buffer.Start_Writer();
  // These four fields take 4 + 1 + 4 + 4 = 13 bytes, which is WIRE_HEADER_SIZE. Read_Chunk picks
  // them up at offsets 0, 4, 5 and 9, so order and widths must change in both places.
  bw->Write(data_count);
  bw->Write(stream_state);
  bw->Write(chunk_number);
  bw->Write(size_bytes);
  bw->WriteBytes(bytes, n);
  buffer.CloseReaderWriter();
  valid_ = true;
}

bool QV_SN_NetChunkHeader::Read_Chunk(const uint8_t* bytes, size_t n) {
  // Cleared before any check, so a chunk that fails to parse stays invalid and Add_Chunk refuses
  // it, even if the object held a good chunk before.
  valid_ = false;
  buffer.CloseBuffer();
  if (!bytes || n < WIRE_HEADER_SIZE) {
    QV_SFW_Global::LogMsg(true, "QV_SN_NetChunkHeader : Read_Chunk : short chunk : " + std::to_string(n));
    return false;
  }
  data_count = GetInt32(bytes);
  stream_state = bytes[4];
  chunk_number = GetInt32(bytes + 5);
  size_bytes = GetInt32(bytes + 9);
  const size_t payload = n - WIRE_HEADER_SIZE;
  const bool state_ok = stream_state == QV_SN_ChunkSender::STREAM_HEADER_DATA_CONTINUE ||
                        stream_state == QV_SN_ChunkSender::STREAM_HEADER_DATA_COMPLETE;
  // The sign of size_bytes is tested before the cast to size_t, where a negative size would turn
  // into a huge one. The upper limit is this side's stream_packet_size, so a peer that cuts larger
  // chunks than that is refused. A size of 0 with no payload passes.
  if (!state_ok || data_count < 0 || chunk_number < 0 || size_bytes < 0 ||
      size_bytes > QV_SN_ChunkSender::stream_packet_size || static_cast<size_t>(size_bytes) != payload) {
    QV_SFW_Global::LogMsg(true, "QV_SN_NetChunkHeader : Read_Chunk : bad chunk : " + ChunkInf(*this) +
                                    "  bytes : " + std::to_string(payload));
    return false;
  }
  buffer.Load_Bytes(bytes + WIRE_HEADER_SIZE, payload);
  valid_ = true;
  return true;
}

// Meant for chunks filled by Read_Chunk, whose buffer holds the payload alone; after Writer_Chunk
// the buffer starts with the 13 header bytes. The copy takes the smaller of the declared and the
// stored size, so it never reads past the stored bytes.
void QV_SN_NetChunkHeader::RecvData_ToBuffer(QV_SDF_Buffer& out) {
  if (!buffer.ms || !out.ms) return;
  const size_t n = std::min(PayloadSize(), buffer.ms->Length());
  out.ms->Write(buffer.ms->data.data(), n);
}

// --- sender ---

void QV_SN_ChunkSender::DataToChunk(QV_SN_BaseData& record) {
  QV_SDF_Buffer buf;
  buf.AllocBuffer();
  QV_SDF_BinaryWriter* bw = buf.Start_Writer();
  // The record header goes in front of the payload because MakeChunkToData reads it first to find
  // the record class.
  record.Write_DataHeader(*bw);
  record.OnSerialize(*bw);
  MakeAdd_Chunk(buf.ms->data);
}

void QV_SN_ChunkSender::MakeAdd_Chunk(QV_SDF_Buffer& buffer) {
  if (!buffer.ms) return;
  MakeAdd_Chunk(buffer.ms->data);
}

void QV_SN_ChunkSender::MakeAdd_Chunk(const std::vector<uint8_t>& bytes) {
  const size_t P = static_cast<size_t>(std::max<int32_t>(1, stream_packet_size));
  // Held for the whole record, so chunks of two records do not mix in the queue and no two records
  // share a data_count.
  std::lock_guard<std::mutex> lock(mtx_);
  size_t L = bytes.size();
  size_t off = 0;
  int32_t n = 0;
  // L is what remains, including the current chunk. With P = 15000, 32000 bytes give chunks 0 and
  // 1 of 15000 in state CONTINUE and chunk 2 of 2000 in state COMPLETE. 30000 bytes give just two
  // chunks, the second one COMPLETE, with no empty chunk after it. An empty input still gives one
  // COMPLETE chunk of size 0.
  while (true) {
    const size_t take = std::min(P, L);
    std::unique_ptr<QV_SN_NetChunkHeader> c = OnInst_Chunk();
    c->Writer_Chunk(data_count, P < L ? STREAM_HEADER_DATA_CONTINUE : STREAM_HEADER_DATA_COMPLETE, n,
                    bytes.data() + off, take);
    lt_QV_SN_NetChunkHeader.push_back(std::move(c));
    off += take;
    if (L == P) break;
    ++n;
    if (P >= L) break;
    L -= P;
  }
  ++data_count;
}

// An empty queue gives nullptr, which ends the send loop of the connection.
std::unique_ptr<QV_SN_NetChunkHeader> QV_SN_ChunkSender::PopChunk() {
  std::lock_guard<std::mutex> lock(mtx_);
  if (lt_QV_SN_NetChunkHeader.empty()) return nullptr;
  std::unique_ptr<QV_SN_NetChunkHeader> c = std::move(lt_QV_SN_NetChunkHeader.front());
  lt_QV_SN_NetChunkHeader.pop_front();
  return c;
}

// data_count keeps running, so the next record does not reuse the number of a dropped one.
void QV_SN_ChunkSender::Clear() {
  std::lock_guard<std::mutex> lock(mtx_);
  lt_QV_SN_NetChunkHeader.clear();
}

size_t QV_SN_ChunkSender::QueuedCount() const {
  std::lock_guard<std::mutex> lock(mtx_);
  return lt_QV_SN_NetChunkHeader.size();
}

// --- receiver ---

std::unique_ptr<QV_SN_BaseData> QV_SN_ChunkReceiver::OnInst_Recv_QV_SN_BaseData() {
  return std::make_unique<QV_SN_BaseData>();
}

// Gives back what this receiver still holds; otherwise the process-wide count would stay too high
// for the receivers that remain.
QV_SN_ChunkReceiver::~QV_SN_ChunkReceiver() { g_host_pending_bytes -= pending_bytes_; }

size_t QV_SN_ChunkReceiver::HostPendingBytes() { return g_host_pending_bytes.load(); }

// The caller holds mtx_. Both counts are lowered before the erase, which destroys the entry and
// makes the iterator invalid.
void QV_SN_ChunkReceiver::Drop_Locked(std::map<int32_t, Pending>::iterator it) {
  pending_bytes_ -= it->second.bytes;
  g_host_pending_bytes -= it->second.bytes;
  dic_QV_SN_NetChunkHeader.erase(it);
}

std::unique_ptr<QV_SN_BaseData> QV_SN_ChunkReceiver::Add_Chunk(std::unique_ptr<QV_SN_NetChunkHeader> chunk) {
  if (!chunk || !chunk->Valid()) {
    QV_SFW_Global::LogMsg(true, "QV_SN_ChunkReceiver : Add_Chunk : unreadable chunk");
    return nullptr;
  }
  const bool last = chunk->stream_state == QV_SN_ChunkSender::STREAM_HEADER_DATA_COMPLETE;
  const int32_t count = chunk->data_count;
  const int32_t number = chunk->chunk_number;
  // The header size is part of the cost, so chunks with an empty payload also use up the bound. A
  // full record of 256 chunks costs 256 * 15013 = 3843328, which still fits MAX_PENDING_BYTES of
  // 4194304.
  const size_t cost = chunk->PayloadSize() + QV_SN_NetChunkHeader::WIRE_HEADER_SIZE;
  Chunks complete;
  {
    std::lock_guard<std::mutex> lock(mtx_);
    auto it = dic_QV_SN_NetChunkHeader.find(count);
    // Numbers start at 0, so 255 is the highest one accepted. What was already collected of the
    // record goes too, since it could not be completed.
    if (number >= MAX_CHUNKS_PER_RECORD) {
      QV_SFW_Global::LogMsg(true, "QV_SN_ChunkReceiver : record of too many chunks, dropped : " + ChunkInf(*chunk));
      if (it != dic_QV_SN_NetChunkHeader.end()) Drop_Locked(it);
      return nullptr;
    }
    if (it == dic_QV_SN_NetChunkHeader.end()) {
      // Only a chunk that would open a new record is refused here; chunks of the records already
      // open are still taken.
      if (dic_QV_SN_NetChunkHeader.size() >= MAX_PENDING_RECORDS) {
        QV_SFW_Global::LogMsg(true, "QV_SN_ChunkReceiver : too many partial records, chunk rejected : " +
                                        ChunkInf(*chunk));
        over_bound_ = true;
        return nullptr;
      }
      it = dic_QV_SN_NetChunkHeader.emplace(count, Pending{}).first;
    }
    Pending& p = it->second;
    for (const auto& c : p.chunks) {
      if (c->chunk_number == number) {
        QV_SFW_Global::LogMsg(true, "QV_SN_ChunkReceiver : duplicate chunk rejected : " + ChunkInf(*chunk));
        return nullptr;
      }
    }
    // A last chunk must be the first of its kind and not lie below a number already seen; any
    // other chunk must lie below the last one. After last chunk 3, a chunk 5 drops the record, and
    // so does a last chunk 2 after chunk 4.
    const bool inconsistent = last ? (p.last_number >= 0 || p.max_number > number)
                                   : (p.last_number >= 0 && number >= p.last_number);
    if (inconsistent) {
      QV_SFW_Global::LogMsg(true, "QV_SN_ChunkReceiver : chunk beyond the end of its record, record dropped : " +
                                      ChunkInf(*chunk));
      Drop_Locked(it);
      return nullptr;
    }
    if (pending_bytes_ + cost > MAX_PENDING_BYTES) {
      QV_SFW_Global::LogMsg(true, "QV_SN_ChunkReceiver : reassembly memory full, record dropped : " +
                                      ChunkInf(*chunk));
      Drop_Locked(it);
      over_bound_ = true;
      return nullptr;
    }
    // Counted first and taken back when over, so that receivers on several threads never pass
    // the bound together.
    if (g_host_pending_bytes.fetch_add(cost) + cost > MAX_HOST_PENDING_BYTES) {
      g_host_pending_bytes -= cost;
      QV_SFW_Global::LogMsg(true, "QV_SN_ChunkReceiver : the host's reassembly memory is full (" +
                                      std::to_string(MAX_HOST_PENDING_BYTES) + " bytes), record dropped : " +
                                      ChunkInf(*chunk));
      Drop_Locked(it);
      over_bound_ = true;
      return nullptr;
    }
    p.bytes += cost;
    pending_bytes_ += cost;
    p.max_number = std::max(p.max_number, number);
    if (last) p.last_number = number;
    p.chunks.push_back(std::move(chunk));
    if (!Check_Complete(p.chunks)) return nullptr;

    // Only the chunk list moves out. The entry keeps its byte count, so Drop_Locked still
    // subtracts the right amount, and the rebuild runs after the lock is released.
    complete = std::move(p.chunks);
    Drop_Locked(it);
    // Records are sent whole and in order, so an older record still open never completes.
    while (!dic_QV_SN_NetChunkHeader.empty() && dic_QV_SN_NetChunkHeader.begin()->first < count) {
      QV_SFW_Global::LogMsg(true, "QV_SN_ChunkReceiver : incomplete record dropped : data_count : " +
                                      std::to_string(dic_QV_SN_NetChunkHeader.begin()->first));
      Drop_Locked(dic_QV_SN_NetChunkHeader.begin());
    }
  }
  return MakeChunkToData(complete);
}

// Comparing the count is enough because Add_Chunk lets in neither duplicates nor numbers past the
// last one: with last number 2, three chunks can only be 0, 1 and 2, in whatever order they came.
bool QV_SN_ChunkReceiver::Check_Complete(const Chunks& chunks) {
  for (const auto& c : chunks) {
    if (c->stream_state == QV_SN_ChunkSender::STREAM_HEADER_DATA_COMPLETE)
      return chunks.size() == static_cast<size_t>(c->chunk_number) + 1;
  }
  return false;
}

std::unique_ptr<QV_SN_BaseData> QV_SN_ChunkReceiver::MakeChunkToData(Chunks& chunks) {
  // Chunks are stored in order of arrival, while the bytes must be joined by number.
  std::stable_sort(chunks.begin(), chunks.end(),
                   [](const auto& a, const auto& b) { return a->chunk_number < b->chunk_number; });
  std::unique_ptr<QV_SN_BaseData> raw = OnInst_Recv_QV_SN_BaseData();
  if (!raw) return nullptr;
  raw->AllocRecvBuffer();
  for (auto& c : chunks) c->RecvData_ToBuffer(raw->recv_qv_Buffer);
  const size_t len = raw->recv_qv_Buffer.ms->Length();
  if (len < QV_SN_BaseData::HEADER_SIZE) {
    QV_SFW_Global::LogMsg(true, "QV_SN_ChunkReceiver : record shorter than its header : " + std::to_string(len));
    return nullptr;
  }
  raw->Recv_ReadProtocolHeader();
  QV_SC_Pool* pool = QV_SFW_Global::GetPool_Base();
  std::unique_ptr<QV_SN_BaseData> rec =
      pool && pool->classFactory() ? pool->classFactory()->OnNewInst_Net(raw->recv_header_main, raw->recv_header_sub)
                                   : nullptr;
  if (!rec) {
    QV_SFW_Global::LogMsg(true, "QV_SN_ChunkReceiver : no record class : " + raw->Str_Inf());
    return nullptr;
  }
  // The new record reads its payload out of raw's buffer, so that buffer is closed only
  // afterwards.
  if (!rec->Read_SNData(*raw)) return nullptr;
  raw->CloseRecvBuffer();
  return rec;
}

// over_bound_ stays set, so a receiver that once passed a bound keeps reporting it.
void QV_SN_ChunkReceiver::Clear_Chunk() {
  std::lock_guard<std::mutex> lock(mtx_);
  dic_QV_SN_NetChunkHeader.clear();
  g_host_pending_bytes -= pending_bytes_;
  pending_bytes_ = 0;
}

size_t QV_SN_ChunkReceiver::PendingRecords() const {
  std::lock_guard<std::mutex> lock(mtx_);
  return dic_QV_SN_NetChunkHeader.size();
}

size_t QV_SN_ChunkReceiver::PendingBytes() const {
  std::lock_guard<std::mutex> lock(mtx_);
  return pending_bytes_;
}
