#pragma once
// Bytes of the older TCP client: a writer over a fixed buffer and a reader over a packet body
// (little-endian, as the server's stream writer and reader are), the order of the packet size
// field, and the receive path's reassembly of the byte stream into packets. Standard library
// only, so the fuzz target links it alone.
//
// Packet frame: high id (1 byte), low id (1 byte), total size with the header (4 bytes, in the
// configured order), body. A size below the header or above kMaxPacket cannot be framed: the
// stream is broken and the connection must close.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The byte order of the packet size field: one setting for the receive path and both send paths.
enum class QV_NetSizeOrder { Little, Big };

struct QVNetFrame {
  static constexpr uint32_t kHeadSize = 6;
  static constexpr uint32_t kMaxPacket = 10240;

  static uint32_t ReadSize(const uint8_t* p, QV_NetSizeOrder order);
  static void WriteSize(uint8_t* p, uint32_t size, QV_NetSizeOrder order);
};

// Writes into a buffer of fixed size from a position. A write that does not fit writes nothing
// and marks the writer failed; a failed writer's bytes must not be sent.
class QVBinaryWriter {
 public:
  QVBinaryWriter() = default;
  explicit QVBinaryWriter(std::vector<uint8_t>* buff, size_t pos = 0) : buff_(buff), pos_(pos) {}

  void WriteByte(uint8_t v) { WriteBytes(&v, 1); }
  void WriteInt16(int16_t v) { WriteLE(static_cast<uint16_t>(v), 2); }
  void WriteUInt16(uint16_t v) { WriteLE(v, 2); }
  void WriteInt32(int32_t v) { WriteLE(static_cast<uint32_t>(v), 4); }
  void WriteUInt32(uint32_t v) { WriteLE(v, 4); }
  void WriteInt64(int64_t v) { WriteLE(static_cast<uint64_t>(v), 8); }
  void WriteSingle(float v);
  // Big-endian (network order) integers.
  void WriteBE(uint64_t v, int bytes);
  void WriteBytes(const uint8_t* p, size_t n);

  size_t Position() const { return pos_; }
  void Seek(size_t pos);
  bool Failed() const { return failed_; }
  void Fail() { failed_ = true; }
  bool IsOpen() const { return buff_ != nullptr; }
  void Close() { buff_ = nullptr; }
  std::vector<uint8_t>* Buffer() const { return buff_; }

 private:
  void WriteLE(uint64_t v, int bytes);
  std::vector<uint8_t>* buff_ = nullptr;
  size_t pos_ = 0;
  bool failed_ = false;
};

// Reads a body it holds. Reading past the end (or after Close) gives zeros and marks the reader
// failed, so a short or hostile body never reads outside its bytes.
class QVBinaryReader {
 public:
  QVBinaryReader() = default;
  explicit QVBinaryReader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  uint8_t ReadByte() { return static_cast<uint8_t>(ReadLE(1)); }
  int16_t ReadInt16() { return static_cast<int16_t>(ReadLE(2)); }
  uint16_t ReadUInt16() { return static_cast<uint16_t>(ReadLE(2)); }
  int32_t ReadInt32() { return static_cast<int32_t>(ReadLE(4)); }
  uint32_t ReadUInt32() { return static_cast<uint32_t>(ReadLE(4)); }
  int64_t ReadInt64() { return static_cast<int64_t>(ReadLE(8)); }
  float ReadSingle();
  uint64_t ReadBE(int bytes);
  // n bytes, or none (failed) when fewer are left.
  std::vector<uint8_t> ReadBytes(size_t n);

  size_t Position() const { return pos_; }
  size_t Remaining() const { return closed_ ? 0 : bytes_.size() - pos_; }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  bool Failed() const { return failed_; }
  void Fail() { failed_ = true; }
  void Close() { closed_ = true; }
  bool IsClosed() const { return closed_; }

 private:
  uint64_t ReadLE(int bytes);
  bool Take(size_t n);
  std::vector<uint8_t> bytes_;
  size_t pos_ = 0;
  bool failed_ = false;
  bool closed_ = false;
};

// Cuts a byte stream into packets. The bytes of each read are appended behind what is left of
// earlier reads; Drain hands every complete packet, header included, to `take`, oldest first.
// `take` answers false when it has nowhere to put the packet (a full pool): the packet and all
// after it stay, whole, and Drain reports Paused, so the owner stops reading until there is
// room and then drains again. Nothing is ever dropped from the middle of the stream.
class QVNetPacketAssembler {
 public:
  enum class Result { Ok, Paused, BadSize };
  using TakeFn = std::function<bool(const uint8_t* packet, uint32_t size)>;

  explicit QVNetPacketAssembler(QV_NetSizeOrder order = QV_NetSizeOrder::Little) : order_(order) {}

  void Append(const uint8_t* data, size_t n);
  // BadSize once a header gives a size that cannot be framed; it stays so until Reset.
  Result Drain(const TakeFn& take);
  void Reset(QV_NetSizeOrder order);

  size_t Buffered() const { return buff_.size() - start_; }
  // Size of the packet waiting for more bytes (0 while none has its header yet).
  uint32_t m_nCurPacketSize = 0;
  // A packet is being reassembled across reads.
  bool m_bRecvNextBuff = false;
  // The bad size seen, for the log line.
  uint32_t BadSizeSeen() const { return bad_size_; }

 private:
  QV_NetSizeOrder order_;
  std::vector<uint8_t> buff_;
  size_t start_ = 0;
  bool broken_ = false;
  uint32_t bad_size_ = 0;
};
