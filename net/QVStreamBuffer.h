#pragma once
// Value codecs of the older TCP client's packet bodies: UTF-16 strings with a 16-bit count, byte
// strings, 24-byte amounts as UTF-7 text, big-endian integers, the header writers and the text
// helpers. Texts are UTF-8 in memory; a "character" is one UTF-16 unit, as on the wire. A value
// that cannot be written (too long, not ASCII where bytes are one per character) writes nothing
// and fails the writer, so a broken message is never sent. Standard library only.
#include <cstdint>
#include <string>
#include <string_view>

#include "net/QVNetStream.h"

class QVStreamBuffer {
 public:
  // The header structure in its native layout: h, l, two fill bytes, r, uid (12 bytes).
  struct _QVS_PT_HEAD {
    uint8_t h = 0;
    uint8_t l = 0;
    int32_t r = 0;
    uint32_t uid = 0;
  };

  static constexpr int GetSizeRQLONGLONG() { return 24; }

  // UTF-16 string: int16 little-endian count n, then 2n bytes UTF-16LE.
  static void WriteString_uni(QVBinaryWriter& bw, std::string_view str);
  // The text cut as ExtendedTrim cuts it; "" for a count of 0 (or a negative count, which fails
  // the reader).
  static void ReadString_uni(QVBinaryReader& br, std::string& str);
  static std::string ReadString_uni(QVBinaryReader& br);

  // Byte string: uint16 little-endian count n, then n bytes (ASCII only).
  static void WriteString(QVBinaryWriter& bw, std::string_view str);
  // Leaves str as it was for a count of 0.
  static void ReadString(QVBinaryReader& br, std::string& str);

  // Exactly 24 bytes: the first 24 of the text's UTF-7 form, NUL-padded when it is shorter;
  // reading drops that padding.
  static void WriteRQLONGLONG(QVBinaryWriter& bw, std::string_view str);
  static std::string ReadRQLONGLONG(QVBinaryReader& br);

  static void Write_HostToNet_int(QVBinaryWriter& bw, int32_t v) { bw.WriteBE(static_cast<uint32_t>(v), 4); }
  static int32_t Read_NetToHost_int(QVBinaryReader& br) { return static_cast<int32_t>(br.ReadBE(4)); }
  static void Write_HostToNet_short(QVBinaryWriter& bw, int16_t v) { bw.WriteBE(static_cast<uint16_t>(v), 2); }
  static int16_t Read_NetToHost_short(QVBinaryReader& br) { return static_cast<int16_t>(br.ReadBE(2)); }

  // h, l, nSize in the given order (6 bytes).
  static void WriteHeadRQ(QVBinaryWriter& bw, uint8_t h, uint8_t l, uint32_t nSize,
                          QV_NetSizeOrder order = QV_NetSizeOrder::Little);
  // h, l, r and uid little-endian (10 bytes).
  static void WirteHead(QVBinaryWriter& bw, uint8_t h, uint8_t l, int32_t r, uint32_t uid);
  // h, l, r big-endian, uid widened to 64 bits big-endian (14 bytes).
  static void WirteHead_ST_2(QVBinaryWriter& bw, uint8_t h, uint8_t l, int32_t r, uint32_t uid);
  // _QVS_PT_HEAD as laid out in memory (12 bytes).
  static void WirteHead_ST(QVBinaryWriter& bw, uint8_t h, uint8_t l, int32_t r, uint32_t uid);

  // Cut at the first NUL, drop NULs at the end, trim white space at both ends.
  static std::string ExtendedTrim(std::string_view source);
  // The character count (UTF-16 units).
  static int GetHeaderSizeString(std::string_view str);
  // 2 x characters + 2.
  static int GetHeaderSizeUniString(std::string_view str);

  // UTF-8 <-> UTF-16 units; malformed input becomes U+FFFD.
  static std::u16string ToUtf16(std::string_view s);
  static std::string FromUtf16(std::u16string_view s);
  static std::string ToUtf7(std::u16string_view s);
  static std::u16string FromUtf7(std::string_view s);
};
