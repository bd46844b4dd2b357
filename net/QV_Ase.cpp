/*
 * Encrypts and decrypts text with AES-CBC through OpenSSL's EVP calls. On the way out, text
 * becomes bytes, a Cipher is built from the key text or password, Transform runs the whole
 * message, and Base64 makes it text again; the way in reverses that chain. The key length alone
 * selects the variant, so GetRijndaelManaged leads to AES-128 and Derive256 to AES-256. No Cipher
 * is kept between calls, so the text functions build theirs each time.
 */
#include "net/QV_Ase.h"

#include <openssl/evp.h>

#include <memory>

#include "engine/QV_Log.h"
#include "net/QV_Utf.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes BytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }
std::string TextOf(const Bytes& b) { return std::string(b.begin(), b.end()); }

// No other length has a cipher here; the null makes Transform refuse the set-up.
const EVP_CIPHER* CipherFor(size_t key_len) {
  if (key_len == 16) return EVP_aes_128_cbc();
  if (key_len == 32) return EVP_aes_256_cbc();
  return nullptr;
}

// One whole message through AES-CBC with PKCS#7 padding; nothing when the cipher refuses it.
std::optional<Bytes> Transform(const Bytes& in, const QV_Ase::Cipher& c, bool encrypt) {
  const EVP_CIPHER* kind = CipherFor(c.key.size());
  if (!kind || c.iv.size() != 16) return std::nullopt;
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx || EVP_CipherInit_ex(ctx.get(), kind, nullptr, c.key.data(), c.iv.data(), encrypt ? 1 : 0) != 1)
    return std::nullopt;
  // PKCS#7 adds 1 to 16 bytes, so the output never exceeds the input by more than one block: 16
  // bytes in give 32 out.
  Bytes out(in.size() + 32);
  int n = 0, tail = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &n, in.data(), static_cast<int>(in.size())) != 1) return std::nullopt;
  // When decrypting, this is where a bad length or bad padding shows, so the output of the update
  // step must not be used before it succeeds.
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail) != 1) return std::nullopt;
  out.resize(static_cast<size_t>(n + tail));
  return out;
}

Bytes Sha1(const Bytes& a, const Bytes& b = {}) {
  Bytes out(20);
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  unsigned int n = 0;
  EVP_DigestInit_ex(ctx.get(), EVP_sha1(), nullptr);
  EVP_DigestUpdate(ctx.get(), a.data(), a.size());
  EVP_DigestUpdate(ctx.get(), b.data(), b.size());
  EVP_DigestFinal_ex(ctx.get(), out.data(), &n);
  return out;
}

// The scheme's key generator: output block 0 is SHA-1 of the base value, block n (n >= 1) SHA-1
// of the decimal text of n followed by the base value; the output is those blocks in order.
Bytes PasswordDeriveBytes(const Bytes& password, const Bytes& salt, int iterations, size_t count) {
  Bytes base = Sha1(password, salt);
  // For 100 iterations: one hash above, 98 here, and the 100th in the block step below.
  for (int i = 1; i < iterations - 1; ++i) base = Sha1(base);
  Bytes out;
  for (int n = 0; out.size() < count; ++n) {
    const Bytes block = n == 0 ? Sha1(base) : Sha1(BytesOf(std::to_string(n)), base);
    out.insert(out.end(), block.begin(), block.end());
  }
  // 48 bytes need three 20-byte blocks; the last 12 of those 60 bytes are cut.
  out.resize(count);
  return out;
}

}  // namespace

std::string QV_Ase::Base64Encode(const Bytes& bytes) {
  static const char* const abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Missing bytes count as zero and their characters become "=": the single byte 0x4D gives
    // "TQ==".
    const uint32_t v = (uint32_t(bytes[i]) << 16) | (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0) |
                       (i + 2 < bytes.size() ? uint32_t(bytes[i + 2]) : 0);
    out.push_back(abc[(v >> 18) & 63]);
    out.push_back(abc[(v >> 12) & 63]);
    out.push_back(i + 1 < bytes.size() ? abc[(v >> 6) & 63] : '=');
    out.push_back(i + 2 < bytes.size() ? abc[v & 63] : '=');
  }
  return out;
}

std::optional<Bytes> QV_Ase::Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  auto val = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  Bytes out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // Padding counts only in the last group; elsewhere val refuses "=".
    const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
    // Refuses a "=" that another character follows, as in "TQ=A".
    if (pad == 1 && text[i + 2] == '=') return std::nullopt;
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
      const int d = k >= 4 - pad ? 0 : val(text[i + static_cast<size_t>(k)]);
      if (d < 0) return std::nullopt;
      v = (v << 6) | static_cast<uint32_t>(d);
    }
    // Four characters give 24 bits and each "=" takes one byte off, so "TQ==" yields only 0x4D.
    out.push_back(static_cast<uint8_t>(v >> 16));
    if (pad < 2) out.push_back(static_cast<uint8_t>(v >> 8));
    if (pad < 1) out.push_back(static_cast<uint8_t>(v));
  }
  return out;
}

Bytes QV_Ase::Utf8ToUtf16LE(std::string_view text) {
  Bytes out;
  for (const char16_t u : QV_Utf::Utf8To16(text)) {
    out.push_back(static_cast<uint8_t>(u & 0xFF));
    out.push_back(static_cast<uint8_t>(u >> 8));
  }
  return out;
}

std::string QV_Ase::Utf16LEToUtf8(const Bytes& bytes) {
  std::u16string units;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) units.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
  std::string out = QV_Utf::Utf16To8(units);
  // A last byte without its partner cannot form a unit and shows as one U+FFFD.
  if (bytes.size() % 2) QV_Utf::AppendUtf8(out, QV_Utf::REPLACEMENT);
  return out;
}

QV_Ase::Cipher QV_Ase::GetRijndaelManaged(std::string_view secretKey) {
  // The buffer starts as zeros, so "abc" gives 61 62 63 (hex) and 13 zero bytes. The result always
  // has 16 bytes and therefore always selects AES-128.
  Bytes key(16, 0);
  for (size_t i = 0; i < secretKey.size() && i < key.size(); ++i) key[i] = static_cast<uint8_t>(secretKey[i]);
  return Cipher{key, key};
}

Bytes QV_Ase::Encrypt(const Bytes& plainBytes, const Cipher& cipher) {
  auto out = Transform(plainBytes, cipher, true);
  if (!out) QV_Log::Error("QV_Ase.Encrypt : the cipher refused its set-up");
  // Padding makes every real ciphertext at least 16 bytes long, so an empty result can only mean a
  // refusal.
  return out ? *out : Bytes{};
}

std::optional<Bytes> QV_Ase::Decrypt(const Bytes& encryptedData, const Cipher& cipher) {
  auto out = Transform(encryptedData, cipher, false);
  if (!out) QV_Log::Error("QV_Ase.Decrypt : the data does not decrypt with this key");
  return out;
}

std::string QV_Ase::Encrypt(std::string_view plainText, std::string_view key) {
  return Base64Encode(Encrypt(BytesOf(plainText), GetRijndaelManaged(key)));
}

std::optional<std::string> QV_Ase::Decrypt(std::string_view encryptedText, std::string_view key) {
  const auto data = Base64Decode(encryptedText);
  if (!data) {
    QV_Log::Error("QV_Ase.Decrypt : the text is not Base64");
    return std::nullopt;
  }
  const auto plain = Decrypt(*data, GetRijndaelManaged(key));
  if (!plain) return std::nullopt;
  return TextOf(*plain);
}

std::string QV_Ase::Encrypt_128_WithJava(std::string_view textToEncrypt, std::string_view key) {
  return Encrypt(textToEncrypt, key);
}

std::optional<std::string> QV_Ase::Decrypt_128_WithJava(std::string_view textToDecrypt, std::string_view key) {
  return Decrypt(textToDecrypt, key);
}

QV_Ase::Cipher QV_Ase::Derive256(std::string_view Password) {
  // The salt counts the password's characters as the service's platform does: UTF-16 units.
  const std::string salt = std::to_string(Utf8ToUtf16LE(Password).size() / 2);
  // Key first, then IV, from one stream: the key is block 0 and 12 bytes of block 1, the IV the 8
  // bytes left of block 1 and the first 8 of block 2.
  const Bytes stream = PasswordDeriveBytes(BytesOf(Password), BytesOf(salt), 100, 48);
  return Cipher{Bytes(stream.begin(), stream.begin() + 32), Bytes(stream.begin() + 32, stream.end())};
}

std::string QV_Ase::AESEncrypt256(std::string_view text, std::string_view Password) {
  // UTF-16LE doubles ASCII text before padding: 3 letters are 6 bytes, then one 16-byte block,
  // then 24 Base64 characters.
  return Base64Encode(Encrypt(Utf8ToUtf16LE(text), Derive256(Password)));
}

std::optional<std::string> QV_Ase::AESDecrypte256(std::string_view text, std::string_view Password) {
  const auto data = Base64Decode(text);
  if (!data) {
    QV_Log::Error("QV_Ase.AESDecrypte256 : the text is not Base64");
    return std::nullopt;
  }
  const auto plain = Decrypt(*data, Derive256(Password));
  if (!plain) return std::nullopt;
  return Utf16LEToUtf8(*plain);
}
