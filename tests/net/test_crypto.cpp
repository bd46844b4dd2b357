// The text encryption and the client token against reference bytes of the `openssl` command,
// with throwaway keys made in a temp folder.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/QV_Clock.h"
#include "engine/QV_MainLoop.h"
#include "net/QV_Ase.h"
#include "net/QV_JWT.h"
#include "openssl_tool.h"

namespace ot = openssl_tool;

namespace {

// The copy goes by the string's length, so zero bytes inside it survive, which the UTF-16
// comparison below depends on.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The 16 key bytes the 128-bit scheme uses for a key text, written out as the fixture.
std::string KeyHex(const std::string& key) {
  // Starting from sixteen zeros pads a short key and the loop bound cuts a long one: "abc" becomes
  // 616263 followed by 26 zero digits, and an empty key becomes 32 zero digits.
  std::vector<uint8_t> k(16, 0);
  for (size_t i = 0; i < key.size() && i < 16; ++i) k[i] = static_cast<uint8_t>(key[i]);
  return ot::Hex(k);
}

class CryptoTest : public ::testing::Test {
 protected:
  // A skip in SetUp keeps the test body from running. Tests that don't need the command, such as
  // ClientToken, use plain TEST and run without it.
  void SetUp() override {
    if (!ot::Found()) GTEST_SKIP() << "no openssl command";
  }
  ot::TempDir dir_;
};

}  // namespace

TEST_F(CryptoTest, Aes128MatchesOpensslForEveryKeyLength) {
  // Empty key: all zeros; 3 characters: 13 zero bytes after; 20: only the first 16 count.
  const struct {
    // The texts vary in length as well as the keys: 13 bytes of multi-byte UTF-8, an empty text,
    // which still encrypts to one full block of padding, and 45 bytes, which fill three blocks
    // once padded.
    std::string key, text;
  } cases[] = {
      {"", "{\"a\":1}"},
      {"abc", "h\xc3\xa9llo w\xc3\xb6rld"},
      {"0123456789abcdef", ""},
      {"0123456789abcdefWXYZ", "a text longer than one block of sixteen bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("key " + c.key);
    ot::WriteBytes(dir_.File("plain"), c.text);
    const std::string hex = KeyHex(c.key);
    // The same hex goes in as key and as IV, because the scheme uses the key bytes for both. With
    // no random part the output is repeatable and can be compared as text; -A keeps the Base64 on
    // one line.
    const auto want = ot::Run("openssl enc -aes-128-cbc -K " + hex + " -iv " + hex + " -base64 -A -in '" +
                              dir_.File("plain") + "'");
    ASSERT_TRUE(want.ok);
    EXPECT_EQ(QV_Ase::Encrypt_128_WithJava(c.text, c.key), want.out);
    // Decrypting the command's output rather than our own means a mistake mirrored in both
    // directions can't cancel itself out.
    EXPECT_EQ(QV_Ase::Decrypt_128_WithJava(want.out, c.key), c.text);
  }
  // The 20-character key encrypts as its first 16 characters do.
  EXPECT_EQ(QV_Ase::Encrypt("x", "0123456789abcdefWXYZ"), QV_Ase::Encrypt("x", "0123456789abcdef"));
}

TEST_F(CryptoTest, Aes128RefusesWhatDoesNotDecrypt) {
  const std::string sealed = QV_Ase::Encrypt_128_WithJava("{\"a\":1}", "right key");
  // Each input breaks a different rule: characters outside the Base64 alphabet; "QUJD", which
  // decodes to three bytes and so is no whole block; and a sealed text cut from 24 characters to
  // 23.
  for (const std::string& bad : {std::string("not base64!"), std::string("QUJD"), sealed.substr(1)})
    EXPECT_FALSE(QV_Ase::Decrypt_128_WithJava(bad, "right key")) << bad;
  // A wrong key usually shows as bad padding, but garbage can end in bytes that look like valid
  // padding. Either no result or a different text is therefore accepted.
  const auto wrong = QV_Ase::Decrypt_128_WithJava(sealed, "wrong key");
  EXPECT_TRUE(!wrong || *wrong != "{\"a\":1}");
}

TEST_F(CryptoTest, Aes256KeyAndIvComeFromThePasswordAsOpensslDerivesThem) {
  // The derivation done by hand with openssl's SHA-1: the base value is 99 hashes of password
  // and salt, block 0 its hash, block n the hash of "n" and the base value.
  const std::string password = "pass phrase 9";
  // The salt is the password's length in decimal. This password has 13 characters, so the seed
  // file holds "pass phrase 913".
  const std::string salt = std::to_string(password.size());
  ot::WriteBytes(dir_.File("seed"), password + salt);
  const std::string d = "'" + dir_.Path().string() + "'";
  // One hash before the loop and 98 inside it make the 99. The loop writes to h2 and then renames
  // it, since redirecting straight to h would empty the file before it is read. The block numbers
  // are hashed as the characters 1 and 2, not as byte values.
  const auto blocks = ot::Run(
      "cd " + d + " && openssl dgst -sha1 -binary seed > h && for i in $(seq 98); do "
      "openssl dgst -sha1 -binary h > h2 && mv h2 h; done && openssl dgst -sha1 -binary h > b0 && "
      "(printf 1; cat h) | openssl dgst -sha1 -binary > b1 && (printf 2; cat h) | openssl dgst -sha1 -binary > b2 && "
      "cat b0 b1 b2 | od -An -tx1 | tr -d ' \\n'");
  ASSERT_TRUE(blocks.ok);
  // Three SHA-1 blocks of 20 bytes give 120 hex digits. The key takes the first 64, which is block
  // 0 and 12 bytes of block 1; the IV takes the next 32, running from block 1 into block 2. The
  // last 24 digits go unused.
  ASSERT_EQ(blocks.out.size(), 120u);
  const QV_Ase::Cipher c = QV_Ase::Derive256(password);
  EXPECT_EQ(ot::Hex(c.key), blocks.out.substr(0, 64));
  EXPECT_EQ(ot::Hex(c.iv), blocks.out.substr(64, 32));

  // UTF-16LE of "Hé€😀" in, Base64 out, as openssl encrypts those bytes.
  const std::string text = "H\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80";
  // The explicit length is needed because the literal contains zero bytes; without it the string
  // would end after "H". The emoji lies above U+FFFF, so it becomes the surrogate pair D83D DE00,
  // each half low byte first.
  const std::string utf16 = std::string("H\0\xe9\0\xac\x20\x3d\xd8\x00\xde", 10);
  EXPECT_EQ(QV_Ase::Utf8ToUtf16LE(text), Bytes(utf16));
  ot::WriteBytes(dir_.File("utf16"), utf16);
  const auto want = ot::Run("openssl enc -aes-256-cbc -K " + blocks.out.substr(0, 64) + " -iv " +
                            blocks.out.substr(64, 32) + " -base64 -A -in '" + dir_.File("utf16") + "'");
  ASSERT_TRUE(want.ok);
  EXPECT_EQ(QV_Ase::AESEncrypt256(text, password), want.out);
  EXPECT_EQ(QV_Ase::AESDecrypte256(want.out, password), text);
  // An empty text must come back as a present but empty result, distinct from the missing result
  // that bad Base64 gives on the next line.
  EXPECT_EQ(QV_Ase::AESDecrypte256(QV_Ase::AESEncrypt256("", password), password), "");
  EXPECT_FALSE(QV_Ase::AESDecrypte256("%%%", password));
}

TEST(ClientToken, Base64UrlCutsPaddingAndSwapsTheTwoSymbols) {
  const struct {
    // Traced for fb ff: the bits split into 111110, 111111 and 1111 padded with 00, which are 62,
    // 63 and 60, hence "-", "_" and "8".
    std::vector<uint8_t> in;
    std::string out;
  } cases[] = {
      {{0xfb, 0xff}, "-_8"},          // "+/8="
      {{0xff}, "_w"},                 // "/w=="
      {{0xfb, 0xef, 0xbe}, "----"},   // "++++"
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(QV_JWT::Base64UrlEncode(c.in), c.out);
}

TEST_F(CryptoTest, TokenVerifiesWithThePublicKeyAndCarriesItsClaims) {
  ASSERT_TRUE(ot::MakeClientKey(dir_, "client", "pw-throwaway"));
  QV_JWT::Set_KeyData(ot::ReadBytes(dir_.File("client.p12")), "pw-throwaway");
  QV_FakeClock clock;
  // The replaced clock has to be in place before the time is read, because the expiry and the
  // repeated token are compared exactly below.
  QV_ScopedClock scoped(clock);
  const int64_t now = QV_JWT::Now_UnixSeconds();

  const std::string token = QV_JWT::GetAccessToken();
  EXPECT_EQ(QV_JWT::GetAccessToken(), token);  // RS256 signs deterministically
  // If there is no dot at all, a is npos and a + 1 wraps to 0, so the second search fails too.
  // Checking b alone therefore covers both dots.
  const size_t a = token.find('.'), b = token.find('.', a + 1);
  ASSERT_NE(b, std::string::npos);
  EXPECT_EQ(token.substr(0, a), QV_JWT::Base64UrlEncode(std::string("{\"alg\":\"RS256\"}")));
  // The claims are compared as encoded text, so the order of iss and exp and the absence of spaces
  // matter too.
  EXPECT_EQ(token.substr(a + 1, b - a - 1),
            QV_JWT::Base64UrlEncode("{\"iss\":\"client\",\"exp\":" + std::to_string(now + 3600) + "}"));

  // The signature, back from Base64url, verifies over the first two segments.
  std::string sig64 = token.substr(b + 1);
  // This undoes both changes of Base64url, since Base64Decode is given the standard form: the two
  // symbols are swapped back, then "=" is added up to a multiple of four, so 342 characters would
  // get two.
  for (char& ch : sig64) ch = ch == '-' ? '+' : ch == '_' ? '/' : ch;
  while (sig64.size() % 4) sig64 += '=';
  const auto sig = QV_Ase::Base64Decode(sig64);
  ASSERT_TRUE(sig);
  ot::WriteBytes(dir_.File("sig"), std::string(sig->begin(), sig->end()));
  ot::WriteBytes(dir_.File("input"), token.substr(0, b));
  const std::string verify = "openssl dgst -sha256 -verify '" + dir_.File("client_pub.pem") + "' -signature '" +
                             dir_.File("sig") + "' '" + dir_.File("input") + "'";
  EXPECT_EQ(ot::Run(verify).out, "Verified OK");
  // One added byte must make the same signature fail, which shows that the check above really
  // depends on the signed text.
  ot::WriteBytes(dir_.File("input"), token.substr(0, b) + "x");
  EXPECT_FALSE(ot::Run(verify + " 2>/dev/null").ok);

  // Without key data, or with the wrong password, there is no token.
  QV_JWT::Set_KeyData(ot::ReadBytes(dir_.File("client.p12")), "wrong");
  // A good key was set before this, so the empty result also shows that neither the earlier key
  // nor its token is reused.
  EXPECT_EQ(QV_JWT::GetAccessToken(), "");
  QV_JWT::Set_KeyData({}, "");
  EXPECT_EQ(QV_JWT::GetAccessToken(), "");
}

TEST_F(CryptoTest, TheComponentLoadsItsKeyFileOnceAndMakesShorterTokens) {
  ASSERT_TRUE(ot::MakeClientKey(dir_, "mono", "pw-mono"));
  QV_MainLoop loop;
  QV_JWT_Mono::keyFile_Path = dir_.File("mono.p12");
  QV_JWT_Mono::keyFile_Password = "pw-mono";
  // These fields are static and outlive a test, so the load state is reset here, and the path,
  // password and certificate are cleared again at the end.
  QV_JWT_Mono::loaded_KeyFile = false;
  QV_JWT_Mono::certificate.reset();
  loop.Scene().CreateObject("jwt")->AddComponent<QV_JWT_Mono>();
  QV_JWT_Mono::Init_Load_KeyFile(nullptr, "");
  // A second start during the load changes nothing.
  QV_JWT_Mono::keyFile_Path = dir_.File("missing.p12");
  // The path now names a missing file, so a load that started over or read the path late could not
  // yield the bytes of mono.p12 expected below.
  QV_JWT_Mono::Init_Load_KeyFile(nullptr, "");
  loop.StepFrames(2, 0.02);
  ASSERT_TRUE(QV_JWT_Mono::certificate);
  EXPECT_EQ(QV_JWT_Mono::bt_KeyFile, ot::ReadBytes(dir_.File("mono.p12")));

  QV_FakeClock clock;
  QV_ScopedClock scoped(clock);
  const std::string token = QV_JWT_Mono::GetAccessToken();
  EXPECT_EQ(QV_JWT_Mono::make_jwt, token);
  const size_t a = token.find('.'), b = token.find('.', a + 1);
  // This token expires after 55 minutes, 3300 seconds, where QV_JWT's own lasts 3600.
  EXPECT_EQ(token.substr(a + 1, b - a - 1),
            QV_JWT::Base64UrlEncode("{\"iss\":\"client\",\"exp\":" +
                                    std::to_string(QV_JWT::Now_UnixSeconds() + 55 * 60) + "}"));
  QV_JWT_Mono::keyFile_Path.clear();
  QV_JWT_Mono::keyFile_Password.clear();
  QV_JWT_Mono::certificate.reset();
}
