#pragma once
// Chunked transport: a record's bytes are cut into chunks of at most 15000 bytes, each handed to
// the transport on its own; the receiving side collects the chunks of each record and rebuilds it
// when the last one is present. Everything read from the wire is checked and bounded.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/QV_CallByName.h"
#include "syncframe/QV_SDF_Stream.h"

class QV_SN_BaseData;

// One chunk. Wire form: data_count (int32), stream_state (byte), chunk_number (int32),
// size_bytes (int32), then size_bytes record bytes.
class QV_SN_NetChunkHeader : public QV_Object {
 public:
  static constexpr size_t WIRE_HEADER_SIZE = 13;

  int32_t send_to_host_num = 0;  // not serialised
  int32_t data_count = 0;
  uint8_t stream_state = 0;
  int32_t chunk_number = 0;
  int32_t size_bytes = 0;
  // Sending side: the whole chunk in wire form. Receiving side: the payload bytes only.
  QV_SDF_Buffer buffer;

  void Writer_Chunk(int32_t data_count, uint8_t stream_state, int32_t chunk_number, const uint8_t* bytes,
                    size_t n);
  // Parses the wire form. False (and an error log) for a short or over-long chunk, an unknown
  // state, a negative count or number, or a size that does not match the bytes.
  bool Read_Chunk(const uint8_t* bytes, size_t n);
  bool Read_Chunk(const std::vector<uint8_t>& bytes) { return Read_Chunk(bytes.data(), bytes.size()); }
  bool Valid() const { return valid_; }
  // Appends the payload to the buffer.
  void RecvData_ToBuffer(QV_SDF_Buffer& out);
  // The wire form (sending side).
  std::vector<uint8_t> Bytes() { return buffer.Read_AllBytes(); }
  size_t PayloadSize() const { return size_bytes > 0 ? static_cast<size_t>(size_bytes) : 0; }

 private:
  bool valid_ = false;
};

class QV_SN_ChunkSender {
 public:
  static inline int32_t stream_packet_size = 15000;
  static constexpr uint8_t STREAM_HEADER_DATA_CONTINUE = 1;
  static constexpr uint8_t STREAM_HEADER_DATA_COMPLETE = 2;

  int32_t data_count = 0;

  virtual ~QV_SN_ChunkSender() = default;
  virtual std::unique_ptr<QV_SN_NetChunkHeader> OnInst_Chunk() { return std::make_unique<QV_SN_NetChunkHeader>(); }

  void DataToChunk(QV_SN_BaseData& record);
  void MakeAdd_Chunk(QV_SDF_Buffer& buffer);
  void MakeAdd_Chunk(const std::vector<uint8_t>& bytes);
  std::unique_ptr<QV_SN_NetChunkHeader> PopChunk();
  void Clear();
  size_t QueuedCount() const;

 private:
  mutable std::mutex mtx_;
  std::deque<std::unique_ptr<QV_SN_NetChunkHeader>> lt_QV_SN_NetChunkHeader;
};

class QV_SN_ChunkReceiver {
 public:
  // Bounds of reassembly: chunks per record, partly received records and buffered bytes per
  // connection, and buffered bytes of every receiver of the process together. A record of 256
  // chunks is 3.84 MB, far above anything the game sends; records come whole and in order, so
  // a well-behaved peer has one partly received record at a time.
  static constexpr int32_t MAX_CHUNKS_PER_RECORD = 256;
  static constexpr size_t MAX_PENDING_RECORDS = 8;
  static constexpr size_t MAX_PENDING_BYTES = 4u << 20;
  static inline size_t MAX_HOST_PENDING_BYTES = 64u << 20;

  using Chunks = std::vector<std::unique_ptr<QV_SN_NetChunkHeader>>;

  virtual ~QV_SN_ChunkReceiver();
  virtual std::unique_ptr<QV_SN_BaseData> OnInst_Recv_QV_SN_BaseData();

  // Files the chunk; the rebuilt record when it completed one, else nullptr. A chunk that does
  // not fit its record (duplicate number, beyond the last chunk, a second last chunk, over the
  // bounds) is rejected with an error log; an inconsistent record is dropped whole. When a
  // record completes, every partly received record with a lower count is dropped.
  std::unique_ptr<QV_SN_BaseData> Add_Chunk(std::unique_ptr<QV_SN_NetChunkHeader> chunk);
  static bool Check_Complete(const Chunks& chunks);
  // The record object for the rebuilt bytes, or nullptr (short header, unknown ids, a payload
  // that does not match its class).
  std::unique_ptr<QV_SN_BaseData> MakeChunkToData(Chunks& chunks);
  void Clear_Chunk();

  size_t PendingRecords() const;
  size_t PendingBytes() const;
  // Buffered bytes of all receivers.
  static size_t HostPendingBytes();
  // Set when a chunk was refused for one of the memory bounds: the peer is to be closed.
  bool Over_Bound() const { return over_bound_; }

 private:
  struct Pending {
    Chunks chunks;
    size_t bytes = 0;
    int32_t last_number = -1;  // number of the state-2 chunk once it came
    int32_t max_number = -1;
  };
  void Drop_Locked(std::map<int32_t, Pending>::iterator it);

  mutable std::mutex mtx_;
  std::map<int32_t, Pending> dic_QV_SN_NetChunkHeader;
  size_t pending_bytes_ = 0;
  bool over_bound_ = false;
};
