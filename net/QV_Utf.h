#pragma once
// Unicode text conversions shared by the web, encryption and older TCP codecs. Standard library
// only (the fuzz targets link it alone). Whatever cannot be represented becomes U+FFFD: a
// malformed UTF-8 sequence one per byte it starts at, a lone surrogate, a value past U+10FFFF.
#include <string>
#include <string_view>

namespace QV_Utf {

inline constexpr char32_t REPLACEMENT = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c);
std::u16string Utf8To16(std::string_view s);
std::string Utf16To8(std::u16string_view s);

}  // namespace QV_Utf
