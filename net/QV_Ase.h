#pragma once
// Text encryption as the web service expects it. Both schemes are weak and kept only because
// the service fixes them: the 128-bit one reuses its key as the IV (so equal texts encrypt
// alike), and the 256-bit one derives key and IV from the password alone, with a salt made
// from the password's length. Keys always come from the caller's settings.
//
//   128-bit ("WithJava"): key = UTF-8 of the key text in 16 bytes (cut or filled with zeros),
//     IV = the same 16 bytes, AES-128-CBC with PKCS#7 padding, UTF-8 text, Base64 ciphertext.
//   256-bit: PasswordDeriveBytes (PBKDF1 over SHA-1, 100 rounds, salt = ASCII of the password's
//     character count) gives 32 key bytes and then 16 IV bytes, AES-256-CBC with PKCS#7
//     padding, UTF-16LE text, Base64 ciphertext.
//
// A decryption that fails (malformed Base64, wrong key, bad padding) gives nothing, logged.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QV_Ase {
 public:
  // The cipher set-up of the 128-bit scheme.
  struct Cipher {
    std::vector<uint8_t> key;
    std::vector<uint8_t> iv;
  };

  static std::string Encrypt_128_WithJava(std::string_view textToEncrypt, std::string_view key);
  static std::optional<std::string> Decrypt_128_WithJava(std::string_view textToDecrypt, std::string_view key);
  static Cipher GetRijndaelManaged(std::string_view secretKey);
  // One whole-message transform with the cipher (its key length picks AES-128 or AES-256).
  static std::vector<uint8_t> Encrypt(const std::vector<uint8_t>& plainBytes, const Cipher& cipher);
  static std::optional<std::vector<uint8_t>> Decrypt(const std::vector<uint8_t>& encryptedData, const Cipher& cipher);
  static std::string Encrypt(std::string_view plainText, std::string_view key);
  static std::optional<std::string> Decrypt(std::string_view encryptedText, std::string_view key);

  static std::string AESEncrypt256(std::string_view text, std::string_view Password);
  static std::optional<std::string> AESDecrypte256(std::string_view text, std::string_view Password);
  // The 256-bit scheme's key (32 bytes) and IV (16 bytes) for a password.
  static Cipher Derive256(std::string_view Password);

  // Standard Base64 with "=" padding; decoding refuses anything else (nothing).
  static std::string Base64Encode(const std::vector<uint8_t>& bytes);
  static std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);
  // UTF-8 and UTF-16LE; malformed input becomes U+FFFD.
  static std::vector<uint8_t> Utf8ToUtf16LE(std::string_view text);
  static std::string Utf16LEToUtf8(const std::vector<uint8_t>& bytes);
};
