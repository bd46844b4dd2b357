/*
 * Turns values into packet bytes and back through QVBinaryWriter and QVBinaryReader, with no state
 * of its own. Text passes through UTF-16 wherever the wire or a count works in units, and the
 * UTF-7 form does so both ways. Errors stay in the writer's or reader's failed flag instead of
 * being returned, so callers check Failed after a message. The header writers differ in field
 * widths, byte order and fill, and cannot stand in for one another.
 */
#include "net/QVStreamBuffer.h"

#include <cstddef>
#include <limits>

#include "net/QV_Utf.h"

namespace {

constexpr char16_t kBad = 0xFFFD;

// The characters ToUtf7 writes as themselves. '+' is left out because it opens a base64 run, and
// ToUtf7 gives it its own escape.
bool Direct7(char16_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return c == '\'' || c == '(' || c == ')' || c == ',' || c == '-' || c == '.' || c == '/' || c == ':' ||
         c == '?' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int B64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Compares with ASCII values only, so the bytes of a multi-byte UTF-8 character never count as
// space.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::u16string QVStreamBuffer::ToUtf16(std::string_view s) { return QV_Utf::Utf8To16(s); }

std::string QVStreamBuffer::FromUtf16(std::u16string_view s) { return QV_Utf::Utf16To8(s); }

std::string QVStreamBuffer::ToUtf7(std::u16string_view s) {
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    const char16_t c = s[i];
    if (Direct7(c)) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    if (c == '+') {
      out += "+-";
      ++i;
      continue;
    }
    // A run of characters that are not direct, as modified base64 of their UTF-16BE units.
    out.push_back('+');
    // U+00E9 alone becomes "+AOk-": its 16 bits give the sextets 0 and 14, and the 4 bits left are
    // shifted up by 2 to give 36, the letter k.
    uint32_t bits = 0;
    int nbits = 0;
    while (i < s.size() && !Direct7(s[i]) && s[i] != '+') {
      bits = (bits << 16) | s[i];
      nbits += 16;
      while (nbits >= 6) {
        nbits -= 6;
        out.push_back(kB64[(bits >> nbits) & 0x3F]);
      }
      bits &= (1u << nbits) - 1;
      ++i;
    }
    if (nbits > 0) out.push_back(kB64[(bits << (6 - nbits)) & 0x3F]);
    out.push_back('-');
  }
  return out;
}

std::u16string QVStreamBuffer::FromUtf7(std::string_view s) {
  std::u16string out;
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c != '+') {
      out.push_back(static_cast<uint8_t>(c) < 0x80 ? static_cast<char16_t>(c) : kBad);
      ++i;
      continue;
    }
    ++i;
    if (i < s.size() && s[i] == '-') {
      out.push_back('+');
      ++i;
      continue;
    }
    uint32_t bits = 0;
    int nbits = 0;
    while (i < s.size() && B64Value(s[i]) >= 0) {
      bits = (bits << 6) | static_cast<uint32_t>(B64Value(s[i]));
      nbits += 6;
      if (nbits >= 16) {
        nbits -= 16;
        out.push_back(static_cast<char16_t>((bits >> nbits) & 0xFFFF));
      }
      // Bits short of a full unit wait for the next character, and those left when the run ends
      // are dropped: "+AOk-" carries 18 bits, one unit and 2 bits of fill.
      bits &= (1u << nbits) - 1;
      ++i;
    }
    // The closing '-' belongs to the run; any other character ends it too and is read as text by
    // the outer loop.
    if (i < s.size() && s[i] == '-') ++i;
  }
  return out;
}

// ---- Strings

void QVStreamBuffer::WriteString_uni(QVBinaryWriter& bw, std::string_view str) {
  const std::u16string u = ToUtf16(str);
  // The count is in UTF-16 units, so the limit is 32767 units, not bytes of str.
  if (u.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max())) {
    bw.Fail();
    return;
  }
  bw.WriteInt16(static_cast<int16_t>(u.size()));
  for (char16_t c : u) bw.WriteUInt16(c);
}

std::string QVStreamBuffer::ReadString_uni(QVBinaryReader& br) {
  const int16_t n = br.ReadInt16();
  if (n < 0) {
    br.Fail();
    return {};
  }
  if (n == 0) return {};
  std::u16string u;
  u.reserve(static_cast<size_t>(n));
  // Stops at the first failed read, so a large count over a short body does not fill u with zeros.
  for (int k = 0; k < n && !br.Failed(); ++k) u.push_back(br.ReadUInt16());
  if (br.Failed()) return {};
  return ExtendedTrim(FromUtf16(u));
}

void QVStreamBuffer::ReadString_uni(QVBinaryReader& br, std::string& str) { str = ReadString_uni(br); }

void QVStreamBuffer::WriteString(QVBinaryWriter& bw, std::string_view str) {
  for (char c : str)
    if (static_cast<uint8_t>(c) >= 0x80) {
      bw.Fail();  // one byte per character: only ASCII fits
      return;
    }
  if (str.size() > std::numeric_limits<uint16_t>::max()) {
    bw.Fail();
    return;
  }
  bw.WriteUInt16(static_cast<uint16_t>(str.size()));
  bw.WriteBytes(reinterpret_cast<const uint8_t*>(str.data()), str.size());
}

void QVStreamBuffer::ReadString(QVBinaryReader& br, std::string& str) {
  const uint16_t n = br.ReadUInt16();
  // str also keeps its old value when the body is too short.
  if (n == 0 || br.Failed()) return;
  const std::vector<uint8_t> b = br.ReadBytes(n);
  if (br.Failed()) return;
  str.assign(b.begin(), b.end());
}

void QVStreamBuffer::WriteRQLONGLONG(QVBinaryWriter& bw, std::string_view str) {
  std::string b = ToUtf7(ToUtf16(str));
  // resize both cuts and fills: "12345" becomes 5 characters and 19 NULs.
  b.resize(static_cast<size_t>(GetSizeRQLONGLONG()), '\0');
  bw.WriteBytes(reinterpret_cast<const uint8_t*>(b.data()), b.size());
}

std::string QVStreamBuffer::ReadRQLONGLONG(QVBinaryReader& br) {
  const std::vector<uint8_t> b = br.ReadBytes(static_cast<size_t>(GetSizeRQLONGLONG()));
  if (br.Failed()) return {};
  // FromUtf7 passes the padding through as U+0000 characters, which are then removed from the end
  // only.
  std::string text = FromUtf16(FromUtf7(std::string_view(reinterpret_cast<const char*>(b.data()), b.size())));
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

// ---- Headers

void QVStreamBuffer::WriteHeadRQ(QVBinaryWriter& bw, uint8_t h, uint8_t l, uint32_t nSize, QV_NetSizeOrder order) {
  uint8_t b[QVNetFrame::kHeadSize] = {h, l};
  QVNetFrame::WriteSize(b + 2, nSize, order);
  bw.WriteBytes(b, sizeof b);
}

void QVStreamBuffer::WirteHead(QVBinaryWriter& bw, uint8_t h, uint8_t l, int32_t r, uint32_t uid) {
  bw.WriteByte(h);
  bw.WriteByte(l);
  bw.WriteInt32(r);
  bw.WriteUInt32(uid);
}

void QVStreamBuffer::WirteHead_ST_2(QVBinaryWriter& bw, uint8_t h, uint8_t l, int32_t r, uint32_t uid) {
  bw.WriteByte(h);
  bw.WriteByte(l);
  bw.WriteBE(static_cast<uint32_t>(r), 4);
  // uid is unsigned and gains four leading zero bytes: 1 goes out as seven zero bytes and then 1.
  bw.WriteBE(uint64_t{uid}, 8);
}

void QVStreamBuffer::WirteHead_ST(QVBinaryWriter& bw, uint8_t h, uint8_t l, int32_t r, uint32_t uid) {
  static_assert(sizeof(_QVS_PT_HEAD) == 12, "the header structure is 12 bytes with its fill");
  _QVS_PT_HEAD head;
  head.h = h;
  head.l = l;
  head.r = r;
  head.uid = uid;
  // Field by field into the structure's places, little-endian: its fill bytes go out as zeros,
  // never as whatever the stack held.
  uint8_t b[sizeof(_QVS_PT_HEAD)] = {};
  b[offsetof(_QVS_PT_HEAD, h)] = head.h;
  b[offsetof(_QVS_PT_HEAD, l)] = head.l;
  // r lands at offsets 4 to 7 and uid at 8 to 11; bytes 2 and 3 stay zero.
  for (int i = 0; i < 4; ++i) {
    b[offsetof(_QVS_PT_HEAD, r) + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(head.r) >> (8 * i));
    b[offsetof(_QVS_PT_HEAD, uid) + static_cast<size_t>(i)] = static_cast<uint8_t>(head.uid >> (8 * i));
  }
  bw.WriteBytes(b, sizeof b);
}

// ---- Text helpers

std::string QVStreamBuffer::ExtendedTrim(std::string_view source) {
  std::string_view s = source;
  // Text after the first NUL goes before any trimming: " ab ", a NUL and "cd" give "ab".
  const size_t nul = s.find('\0');
  if (nul != std::string_view::npos) s = s.substr(0, nul);
  while (!s.empty() && s.back() == '\0') s.remove_suffix(1);
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return std::string(s);
}

// A character outside the basic plane is a surrogate pair and counts as 2.
int QVStreamBuffer::GetHeaderSizeString(std::string_view str) { return static_cast<int>(ToUtf16(str).size()); }

// Equals the bytes WriteString_uni writes, its count included: "abc" gives 8.
int QVStreamBuffer::GetHeaderSizeUniString(std::string_view str) { return 2 * GetHeaderSizeString(str) + 2; }
