/*
 * Moves bytes in and out of fixed-size buffers and cuts a byte stream into packets. Writer and
 * reader pass every access through one bounds check (WriteBytes and Take) whose first failure
 * sticks, so a caller can make a series of calls and test Failed once at the end. The assembler
 * works in turns: Append adds the bytes of a read, Drain hands out whole packets from the front
 * and keeps the rest, and Reset starts a new stream.
 */
#include "net/QVNetStream.h"

#include <cstring>

uint32_t QVNetFrame::ReadSize(const uint8_t* p, QV_NetSizeOrder order) {
  if (order == QV_NetSizeOrder::Big)
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

void QVNetFrame::WriteSize(uint8_t* p, uint32_t size, QV_NetSizeOrder order) {
  for (int i = 0; i < 4; ++i) {
    const int shift = order == QV_NetSizeOrder::Big ? 24 - 8 * i : 8 * i;
    p[i] = static_cast<uint8_t>(size >> shift);
  }
}

// ---- Writer

void QVBinaryWriter::WriteBytes(const uint8_t* p, size_t n) {
  // The test n > size comes first so that size - n cannot wrap. With a 10-byte buffer at position
  // 8, n = 2 fits (8 > 8 is false) and n = 3 fails (8 > 7).
  if (!buff_ || failed_ || n > buff_->size() || pos_ > buff_->size() - n) {
    failed_ = true;
    return;
  }
  if (n) std::memcpy(buff_->data() + pos_, p, n);
  pos_ += n;
}

void QVBinaryWriter::WriteLE(uint64_t v, int bytes) {
  // bytes may be at most 8, the size of b.
  uint8_t b[8];
  for (int i = 0; i < bytes; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
  WriteBytes(b, static_cast<size_t>(bytes));
}

void QVBinaryWriter::WriteBE(uint64_t v, int bytes) {
  uint8_t b[8];
  for (int i = 0; i < bytes; ++i) b[i] = static_cast<uint8_t>(v >> (8 * (bytes - 1 - i)));
  WriteBytes(b, static_cast<size_t>(bytes));
}

void QVBinaryWriter::WriteSingle(float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  WriteLE(u, 4);
}

void QVBinaryWriter::Seek(size_t pos) {
  if (!buff_ || pos > buff_->size()) {
    failed_ = true;
    return;
  }
  pos_ = pos;
}

// ---- Reader

bool QVBinaryReader::Take(size_t n) {
  // pos_ moves only after a successful Take, so it never passes the end and the subtraction cannot
  // wrap.
  if (closed_ || failed_ || n > bytes_.size() - pos_) {
    failed_ = true;
    return false;
  }
  return true;
}

uint64_t QVBinaryReader::ReadLE(int bytes) {
  if (!Take(static_cast<size_t>(bytes))) return 0;
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= uint64_t{bytes_[pos_ + static_cast<size_t>(i)]} << (8 * i);
  pos_ += static_cast<size_t>(bytes);
  return v;
}

uint64_t QVBinaryReader::ReadBE(int bytes) {
  if (!Take(static_cast<size_t>(bytes))) return 0;
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | bytes_[pos_ + static_cast<size_t>(i)];
  pos_ += static_cast<size_t>(bytes);
  return v;
}

float QVBinaryReader::ReadSingle() {
  const uint32_t u = static_cast<uint32_t>(ReadLE(4));
  float v;
  std::memcpy(&v, &u, 4);
  return v;
}

std::vector<uint8_t> QVBinaryReader::ReadBytes(size_t n) {
  if (!Take(n)) return {};
  std::vector<uint8_t> out(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
                           bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
  pos_ += n;
  return out;
}

// ---- Reassembly

void QVNetPacketAssembler::Append(const uint8_t* data, size_t n) {
  if (broken_ || n == 0) return;
  buff_.insert(buff_.end(), data, data + n);
}

QVNetPacketAssembler::Result QVNetPacketAssembler::Drain(const TakeFn& take) {
  if (broken_) return Result::BadSize;
  Result r = Result::Ok;
  while (Buffered() >= QVNetFrame::kHeadSize) {
    const uint8_t* p = buff_.data() + start_;
    const uint32_t size = QVNetFrame::ReadSize(p + 2, order_);
    // Checked before waiting for the body: a size of 0 would never move start_ on, and an
    // oversized one would keep the buffer growing.
    if (size < QVNetFrame::kHeadSize || size > QVNetFrame::kMaxPacket) {
      // A size that cannot be framed leaves no way to find the next packet.
      broken_ = true;
      bad_size_ = size;
      buff_.clear();
      start_ = 0;
      m_nCurPacketSize = 0;
      m_bRecvNextBuff = false;
      return Result::BadSize;
    }
    if (size > Buffered()) break;
    // p points into buff_, so take must copy what it keeps and must not call Append or Reset.
    if (!take(p, size)) {
      r = Result::Paused;
      break;
    }
    start_ += size;
  }
  // Keep only what is left; it is never more than two reads' worth.
  if (start_ > 0) {
    // With 20 bytes buffered and sizes 8 and 16, the first packet goes out, start_ becomes 8, and
    // the 12 bytes left move to the front in a single erase.
    buff_.erase(buff_.begin(), buff_.begin() + static_cast<std::ptrdiff_t>(start_));
    start_ = 0;
  }
  m_nCurPacketSize = Buffered() >= QVNetFrame::kHeadSize ? QVNetFrame::ReadSize(buff_.data() + 2, order_) : 0;
  m_bRecvNextBuff = Buffered() > 0;
  return r;
}

void QVNetPacketAssembler::Reset(QV_NetSizeOrder order) {
  order_ = order;
  buff_.clear();
  start_ = 0;
  broken_ = false;
  bad_size_ = 0;
  m_nCurPacketSize = 0;
  m_bRecvNextBuff = false;
}
