/*
 * Moves bytes and text lines in and out of memory and files. QV_SDF_Buffer owns one stream and
 * lends it to a reader and a writer, which share its single position; each start call rewinds it
 * to 0, so a write is finished before reading begins. Integers are built byte by byte, lowest
 * first, which makes the format independent of the machine's byte order. The text readers strip
 * the line end, including a carriage return before it, and return nullopt once no line is left.
 */
#include "syncframe/QV_SDF_Stream.h"

#include <algorithm>
#include <cstring>

#include "syncframe/QV_SFW_Global.h"

void QV_MemStream::Write(const uint8_t* p, size_t n) {
  // The stream grows only when the write ends past its length: 3 bytes written at position 2 of a
  // 4-byte stream make it 5 long, while a shorter write keeps the tail.
  if (pos + n > data.size()) data.resize(pos + n);
  if (n) std::memcpy(data.data() + pos, p, n);
  pos += n;
}

size_t QV_MemStream::Read(uint8_t* out, size_t n) {
  size_t k = std::min(n, Remaining());
  if (k) std::memcpy(out, data.data() + pos, k);
  pos += k;
  return k;
}

bool QV_SDF_BinaryReader::Take(uint8_t* out, size_t n) {
  if (!br || br->Remaining() < n) {
    // A short read consumes everything left, so later reads of a byte or more fail too instead of
    // resuming out of step. The output is zeroed because the integer readers assemble their result
    // without checking the return value.
    failed_ = true;
    if (br) br->pos = br->Length();
    std::memset(out, 0, n);
    return false;
  }
  br->Read(out, n);
  return true;
}

int32_t QV_SDF_BinaryReader::ReadInt32() {
  uint8_t b[4];
  Take(b, 4);
  return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                              static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
}

int16_t QV_SDF_BinaryReader::ReadInt16() {
  uint8_t b[2];
  Take(b, 2);
  return static_cast<int16_t>(static_cast<uint16_t>(b[0] | b[1] << 8));
}

int64_t QV_SDF_BinaryReader::ReadInt64() {
  uint8_t b[8];
  Take(b, 8);
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | b[i];
  return static_cast<int64_t>(v);
}

uint8_t QV_SDF_BinaryReader::ReadByte() {
  uint8_t b = 0;
  Take(&b, 1);
  return b;
}

bool QV_SDF_BinaryReader::ReadBoolean() { return ReadByte() != 0; }

std::string QV_SDF_BinaryReader::ReadString() {
  uint32_t len = 0;
  for (int shift = 0;; shift += 7) {
    // Shifts 0, 7, 14, 21 and 28 are the five allowed groups; a sixth would shift by 35, beyond
    // the width of len.
    if (shift > 28) {  // more than five groups: not a 32-bit length
      failed_ = true;
      return {};
    }
    uint8_t b = 0;
    if (!Take(&b, 1)) return {};
    // The low seven bits carry the value and the top bit says another group follows: 0xAC 0x02
    // gives 44 + (2 << 7) = 300.
    len |= static_cast<uint32_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) break;
  }
  // Checked before the string is allocated, so a corrupt length cannot request more memory than
  // the stream has bytes left.
  if (len > 0x7FFFFFFFu || len > Remaining()) {
    failed_ = true;
    if (br) br->pos = br->Length();
    return {};
  }
  std::string s(len, '\0');
  if (len) br->Read(reinterpret_cast<uint8_t*>(s.data()), len);
  return s;
}

std::vector<uint8_t> QV_SDF_BinaryReader::ReadBytes(size_t n) {
  // Unlike Take, a short read here hands out the bytes that are left and then marks the failure.
  size_t k = std::min(n, Remaining());
  std::vector<uint8_t> out(k);
  if (k) br->Read(out.data(), k);
  if (k < n) failed_ = true;
  return out;
}

int32_t QV_SDF_BinaryReader::Read() {
  if (!br || br->Remaining() == 0) return -1;
  uint8_t b0 = 0;
  br->Read(&b0, 1);
  // The lead byte's high bits give the number of continuation bytes: 0xxxxxxx none, 110xxxxx one,
  // 1110xxxx two, 11110xxx three. Then 0xC3 0xA9 decodes as (3 << 6) | 0x29 = 233.
  int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || br->Remaining() < static_cast<size_t>(extra)) return -1;
  int32_t cp = extra == 0 ? b0 : extra == 1 ? (b0 & 0x1F) : extra == 2 ? (b0 & 0x0F) : (b0 & 0x07);
  for (int i = 0; i < extra; ++i) {
    uint8_t b = 0;
    br->Read(&b, 1);
    if ((b & 0xC0) != 0x80) return -1;
    cp = cp << 6 | (b & 0x3F);
  }
  return cp;
}

void QV_SDF_BinaryWriter::Write(int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                  static_cast<uint8_t>(u >> 24)};
  WriteBytes(b, 4);
}

void QV_SDF_BinaryWriter::Write(int16_t v) {
  uint16_t u = static_cast<uint16_t>(v);
  uint8_t b[2] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8)};
  WriteBytes(b, 2);
}

void QV_SDF_BinaryWriter::Write(int64_t v) {
  uint64_t u = static_cast<uint64_t>(v);
  uint8_t b[8];
  for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(u >> (8 * i));
  WriteBytes(b, 8);
}

void QV_SDF_BinaryWriter::Write(uint8_t v) { WriteBytes(&v, 1); }

void QV_SDF_BinaryWriter::Write(bool v) {
  uint8_t b = v ? 1 : 0;
  WriteBytes(&b, 1);
}

void QV_SDF_BinaryWriter::Write(const std::string& s) {
  uint32_t len = static_cast<uint32_t>(s.size());
  uint8_t pre[5];
  size_t n = 0;
  // The body runs at least once, so an empty string still writes one zero length byte. A length of
  // 300 becomes 0xAC 0x02, the form ReadString expects.
  do {
    uint8_t b = len & 0x7F;
    len >>= 7;
    if (len) b |= 0x80;
    pre[n++] = b;
  } while (len);
  WriteBytes(pre, n);
  WriteBytes(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

void QV_SDF_BinaryWriter::WriteBytes(const uint8_t* p, size_t n) {
  if (bw) bw->Write(p, n);
}

void QV_SDF_Buffer::AllocBuffer() { ms = std::make_unique<QV_MemStream>(); }

QV_SDF_BinaryWriter* QV_SDF_Buffer::Start_Writer() {
  if (!ms) AllocBuffer();
  ms->pos = 0;
  if (!qv_bw) {
    qv_bw = std::make_unique<QV_SDF_BinaryWriter>();
    qv_bw->Alloc(ms.get());
  }
  return qv_bw.get();
}

QV_SDF_BinaryReader* QV_SDF_Buffer::Start_Reader() {
  if (!ms) {
    QV_SFW_Global::LogMsg(false, "error : no buffer");
    return nullptr;
  }
  ms->pos = 0;
  if (!qv_br) qv_br = std::make_unique<QV_SDF_BinaryReader>();
  // Bound on every start, not just the first, because Alloc also clears the failed mark of the
  // previous reading.
  qv_br->Alloc(ms.get());
  return qv_br.get();
}

std::vector<uint8_t> QV_SDF_Buffer::Read_AllBytes() {
  if (!ms) return {};
  ms->pos = 0;
  std::vector<uint8_t> out = ms->data;
  ms->pos = 0;
  return out;
}

void QV_SDF_Buffer::CloseReaderWriter() {
  if (ms) ms->pos = 0;
}

void QV_SDF_Buffer::CloseBuffer() {
  if (ms) ms->pos = 0;
  // Reader and writer point into ms, so they go with it. A writer left behind would make the next
  // Start_Writer skip its Alloc and write to the freed stream.
  qv_br.reset();
  qv_bw.reset();
  ms.reset();
}

void QV_SDF_Buffer::Load_Bytes(const uint8_t* p, size_t n) {
  if (!ms) AllocBuffer();
  ms->data.assign(p, p + n);
  ms->pos = 0;
}

std::optional<std::string> QV_StringTextReader::ReadLine() {
  if (pos_ >= text_.size()) return std::nullopt;
  size_t nl = text_.find('\n', pos_);
  size_t end = nl == std::string::npos ? text_.size() : nl;
  std::string line = text_.substr(pos_, end - pos_);
  // Stepping past the newline means a final one adds no empty line: "a\n" yields just "a".
  pos_ = nl == std::string::npos ? text_.size() : nl + 1;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

QV_FileTextWriter::QV_FileTextWriter(const std::string& path, bool append)
    : out_(path, append ? std::ios::app : std::ios::trunc) {}

void QV_FileTextWriter::WriteLine(std::string_view line) {
  out_ << line << '\n';
  out_.flush();
}

QV_FileTextReader::QV_FileTextReader(const std::string& path) : in_(path, std::ios::binary) {}

std::optional<std::string> QV_FileTextReader::ReadLine() {
  if (done_ || !in_.is_open()) return std::nullopt;
  std::string line;
  int c;
  // Tells an empty line, where a newline was read, from the end of the file, where nothing was.
  bool any = false;
  while ((c = in_.get()) != EOF) {
    any = true;
    if (c == '\n') break;
    // A line of exactly kMaxLine bytes still passes; one more byte ends the reading for good
    // through done_.
    if (line.size() >= kMaxLine) {
      QV_SFW_Global::LogMsg(true, "QV_FileTextReader : line too long");
      done_ = true;
      return std::nullopt;
    }
    line.push_back(static_cast<char>(c));
  }
  if (!any) {
    done_ = true;
    return std::nullopt;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}
