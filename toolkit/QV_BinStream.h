#pragma once
// Little-endian bytes for the toolkit's records: a growing writer and a bounded reader. Reading
// past the end gives zeros and marks the reader failed, so a short record never reads outside
// its bytes and its owner can refuse it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

class QV_BinWriter {
 public:
  void WriteInt32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }
  void WriteSingle(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    WriteU32(u);
  }
  void WriteBytes(const uint8_t* p, size_t n) { bytes_.insert(bytes_.end(), p, p + n); }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  void WriteU32(uint32_t u) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(u >> (8 * i)));
  }
  std::vector<uint8_t> bytes_;
};

class QV_BinReader {
 public:
  QV_BinReader() = default;
  explicit QV_BinReader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  int32_t ReadInt32() { return static_cast<int32_t>(ReadU32()); }
  float ReadSingle() {
    const uint32_t u = ReadU32();
    float v;
    std::memcpy(&v, &u, 4);
    return v;
  }
  size_t Remaining() const { return bytes_.size() - pos_; }
  size_t Position() const { return pos_; }
  bool Failed() const { return failed_; }
  void Fail() { failed_ = true; }

 private:
  uint32_t ReadU32() {
    if (failed_ || Remaining() < 4) {
      failed_ = true;
      return 0;
    }
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(bytes_[pos_ + static_cast<size_t>(i)]) << (8 * i);
    pos_ += 4;
    return u;
  }
  std::vector<uint8_t> bytes_;
  size_t pos_ = 0;
  bool failed_ = false;
};
