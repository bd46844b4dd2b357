/*
 * Turns a PKCS#12 private key into RS256-signed tokens, along two separate routes that share the
 * signing code. QV_JWT keeps the raw key data and parses it again for each token; QV_JWT_Mono
 * reads its key file once in a routine and signs with the certificate kept from that. Both end in
 * Build_Token, which signs through QV_Certificate. Key data must be in place before a token is
 * asked for, as a null certificate gives an empty token.
 */
#include "net/QV_JWT.h"

#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/QV_Clock.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_Resources.h"
#include "engine/QV_Scene.h"
#include "net/QV_Ase.h"

namespace {

std::optional<std::vector<uint8_t>> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::shared_ptr<QV_Certificate> QV_Certificate::FromPkcs12(const std::vector<uint8_t>& data,
                                                           const std::string& password) {
  if (data.empty()) {
    QV_Log::Error("QV_Certificate : no key data");
    return nullptr;
  }
  // d2i_PKCS12 moves the pointer it is given past what it read, so it gets a copy and not the
  // vector's own.
  const unsigned char* p = data.data();
  PKCS12* p12 = d2i_PKCS12(nullptr, &p, static_cast<long>(data.size()));
  if (!p12) {
    QV_Log::Error("QV_Certificate : the key data is not PKCS#12");
    return nullptr;
  }
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  const int ok = PKCS12_parse(p12, password.c_str(), &key, &cert, nullptr);
  PKCS12_free(p12);
  // Only the key is used here, so the parsed certificate is freed at once; X509_free accepts null.
  X509_free(cert);
  // PKCS12_parse can succeed on a store that holds certificates alone, hence the separate test of
  // the key.
  if (ok != 1 || !key) {
    EVP_PKEY_free(key);
    QV_Log::Error("QV_Certificate : the key data does not open with its password or holds no private key");
    return nullptr;
  }
  std::shared_ptr<QV_Certificate> c(new QV_Certificate);
  // The object now owns the key, and its destructor frees it.
  c->key_ = key;
  c->p12_ = data;
  c->password_ = password;
  return c;
}

QV_Certificate::~QV_Certificate() { EVP_PKEY_free(static_cast<EVP_PKEY*>(key_)); }

std::vector<uint8_t> QV_Certificate::SignRS256(const std::string& bytes) const {
  auto* key = static_cast<EVP_PKEY*>(key_);
  if (!key || EVP_PKEY_base_id(key) != EVP_PKEY_RSA) return {};
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  std::vector<uint8_t> sig;
  size_t n = 0;
  // EVP_DigestSign runs twice: with a null buffer it gives the largest signature size, then it
  // signs and sets n to the real length. A 2048-bit key gives 256 bytes. Any failure leaves the
  // result empty, which Build_Token takes as "cannot sign".
  if (ctx && EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, key) == 1 &&
      EVP_DigestSign(ctx, nullptr, &n, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == 1) {
    sig.resize(n);
    if (EVP_DigestSign(ctx, sig.data(), &n, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == 1)
      sig.resize(n);
    else
      sig.clear();
  }
  EVP_MD_CTX_free(ctx);
  return sig;
}

void QV_JWT::Set_KeyData(std::vector<uint8_t> data, std::string password) {
  rawData = std::move(data);
  password_ = std::move(password);
  // Drops the certificate of the former key data, so it cannot be taken for the new one's.
  certificate.reset();
}

bool QV_JWT::Load_Settings() {
  const char* file = std::getenv("QV_JWT_KEY_FILE");
  const char* pass = std::getenv("QV_JWT_KEY_PASSWORD");
  // A variable set to "" counts as unset. On either failure the key data held before stays as it
  // was.
  if (!file || !*file) {
    QV_Log::Error("QV_JWT : QV_JWT_KEY_FILE is not set");
    return false;
  }
  auto data = ReadFile(file);
  if (!data || data->empty()) {
    QV_Log::Error(std::string("QV_JWT : the key file cannot be read : ") + file);
    return false;
  }
  Set_KeyData(std::move(*data), pass ? pass : "");
  return true;
}

std::shared_ptr<QV_Certificate> QV_JWT::Certificate() {
  certificate = QV_Certificate::FromPkcs12(rawData, password_);
  return certificate;
}

int64_t QV_JWT::Now_UnixSeconds() {
  return (QV_Clock::Get().Ticks() - QV_Clock::UNIX_EPOCH_TICKS) / QV_Clock::TICKS_PER_SEC;
}

std::pair<int32_t, int32_t> QV_JWT::GetExpiryAndIssueDate() {
  const auto now = static_cast<int32_t>(Now_UnixSeconds());
  // Issue time first, expiry second, so the token makers take .second.
  return {now, now + LIFE_SECONDS};
}

std::string QV_JWT::Base64UrlEncode(const std::vector<uint8_t>& bytes) {
  std::string s = QV_Ase::Base64Encode(bytes);
  // Padding stands only at the end, so cutting at the first "=" removes all of it. The bytes FB FF
  // are "+/8=" in Base64 and come out as "-_8".
  if (const size_t eq = s.find('='); eq != std::string::npos) s.resize(eq);
  for (char& c : s) c = c == '+' ? '-' : c == '/' ? '_' : c;
  return s;
}

std::string QV_JWT::Base64UrlEncode(const std::string& bytes) {
  return Base64UrlEncode(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

std::string QV_JWT::Build_Token(const QV_Certificate* cert, int64_t expiry) {
  if (!cert) {
    QV_Log::Error("QV_JWT : no certificate to sign the token with");
    return {};
  }
  // Member order is part of the token: the claims are "iss" then "exp".
  nlohmann::ordered_json header, claims;
  header["alg"] = "RS256";
  claims["iss"] = "client";
  claims["exp"] = expiry;
  // The signature covers this exact text, dot included, so the same string must be both signed and
  // sent. The header part is "eyJhbGciOiJSUzI1NiJ9".
  const std::string input = Base64UrlEncode(header.dump()) + "." + Base64UrlEncode(claims.dump());
  const std::vector<uint8_t> sig = cert->SignRS256(input);
  if (sig.empty()) {
    QV_Log::Error("QV_JWT : the certificate's key cannot sign RS256");
    return {};
  }
  return input + "." + Base64UrlEncode(sig);
}

std::string QV_JWT::GetAccessToken(const std::string&, const std::string&, const std::string&) {
  // The local pointer keeps the certificate alive while Build_Token uses the bare one.
  const std::shared_ptr<QV_Certificate> cert = Certificate();
  return Build_Token(cert.get(), GetExpiryAndIssueDate().second);
}

// --- the component that loads its key file ---

QV_Handle<QV_JWT_Mono> QV_JWT_Mono::g;

const QV_CallTable& QV_JWT_Mono::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable());
  return t;
}

void QV_JWT_Mono::Awake() {
  g = this;
  if (QV_Scene* s = GetScene()) s->DontDestroyOnLoad(GetGameObject());
}

void QV_JWT_Mono::Init_Load_KeyFile(QV_GameObject* go, const std::string& str) {
  if (loaded_KeyFile) return;
  QV_JWT_Mono* self = g.Get();
  if (!self) {
    QV_Log::Error("QV_JWT_Mono.Init_Load_KeyFile : no instance");
    return;
  }
  recv_LoadKeyFileComplete_obj = go;
  recv_LoadKeyFileComplete_func = str;
  // Marks the load as started, not as successful: a failed read leaves it set, and later calls
  // return early.
  loaded_KeyFile = true;
  self->StartRoutine(self->Load_KeyFile_Prc(), "Load_KeyFile_Prc");
}

QV_Routine QV_JWT_Mono::Load_KeyFile_Prc() {
  // The path is settled before the wait, the password only after it.
  const std::string path = keyFile_Path.empty() ? QV_DataFolder::Path() + "/key.pfx" : keyFile_Path;
  co_await QV_Wait::NextFrame();
  auto data = ReadFile(path);
  if (!data || data->empty()) {
    QV_Log::Error("QV_JWT_Mono : the key file cannot be read : " + path);
    co_return;
  }
  bt_KeyFile = std::move(*data);
  std::string pass = keyFile_Password;
  if (pass.empty())
    if (const char* env = std::getenv("QV_JWT_MONO_KEY_PASSWORD")) pass = env;
  certificate = QV_Certificate::FromPkcs12(bt_KeyFile, pass);
}

std::pair<int32_t, int32_t> QV_JWT_Mono::GetExpiryAndIssueDate() {
  const auto now = static_cast<int32_t>(QV_JWT::Now_UnixSeconds());
  return {now, now + LIFE_SECONDS};
}

std::string QV_JWT_Mono::GetAccessToken() {
  // While no certificate has been loaded, this stores and returns "".
  make_jwt = QV_JWT::Build_Token(certificate.get(), GetExpiryAndIssueDate().second);
  return make_jwt;
}
