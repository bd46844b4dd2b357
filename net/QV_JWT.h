#pragma once
// The client's signed token: a JSON Web Token signed RS256 by the private key of a client
// certificate. QV_JWT signs with PKCS#12 data held in memory (also the client certificate of
// the JSON web client's certificate path); QV_JWT_Mono loads its own from the file "key.pfx"
// and makes shorter-lived tokens.
//
// No key, certificate or password lives in the code: QV_JWT takes them from Set_KeyData or
// from the environment (QV_JWT_KEY_FILE names the PKCS#12 file, QV_JWT_KEY_PASSWORD its
// password); QV_JWT_Mono from its two settings below, its password falling back to
// QV_JWT_MONO_KEY_PASSWORD. Without a usable key a token is "" (logged). Tokens and key
// material are never logged.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/QV_CallByName.h"
#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Routine.h"

class QV_GameObject;

// A certificate with its private key, read from PKCS#12 data.
class QV_Certificate {
 public:
  // Nothing (logged) when the data does not open with the password or holds no private key.
  static std::shared_ptr<QV_Certificate> FromPkcs12(const std::vector<uint8_t>& data, const std::string& password);
  ~QV_Certificate();
  QV_Certificate(const QV_Certificate&) = delete;
  QV_Certificate& operator=(const QV_Certificate&) = delete;

  // RSASSA-PKCS1-v1_5 with SHA-256 over the bytes; empty when the key cannot sign.
  std::vector<uint8_t> SignRS256(const std::string& bytes) const;

  // The data and password it was read from, for presenting it as a TLS client certificate.
  const std::vector<uint8_t>& Pkcs12() const { return p12_; }
  const std::string& Password() const { return password_; }

 private:
  QV_Certificate() = default;
  void* key_ = nullptr;  // EVP_PKEY
  std::vector<uint8_t> p12_;
  std::string password_;
};

class QV_JWT {
 public:
  static constexpr int32_t LIFE_SECONDS = 3600;

  // The PKCS#12 data and its password.
  static inline std::vector<uint8_t> rawData;
  static inline std::shared_ptr<QV_Certificate> certificate;

  // rawData and its password.
  static void Set_KeyData(std::vector<uint8_t> data, std::string password);
  // Reads QV_JWT_KEY_FILE and QV_JWT_KEY_PASSWORD; false (logged) when unset or unreadable.
  static bool Load_Settings();
  // Whether rawData is set.
  static bool HasKeyData() { return !rawData.empty(); }
  // The certificate of rawData, read anew; nothing (logged) without usable data.
  static std::shared_ptr<QV_Certificate> Certificate();

  // The three arguments are not used.
  static std::string GetAccessToken(const std::string& clientIdEMail = {}, const std::string& keyFilePath = {},
                                    const std::string& szScope = {});
  // The current UTC time and that time plus LIFE_SECONDS, in whole seconds since 1970.
  static std::pair<int32_t, int32_t> GetExpiryAndIssueDate();
  // Base64 without its "=" padding, "+" as "-" and "/" as "_".
  static std::string Base64UrlEncode(const std::vector<uint8_t>& bytes);
  static std::string Base64UrlEncode(const std::string& bytes);

  // The token of a certificate and an expiry: header {"alg":"RS256"}, claims {"iss":"client",
  // "exp":expiry}, each compact JSON in Base64url, and the signature of both. "" without a key.
  static std::string Build_Token(const QV_Certificate* cert, int64_t expiry);
  // Seconds since 1970 by the current clock.
  static int64_t Now_UnixSeconds();

 private:
  static inline std::string password_;
};

class QV_JWT_Mono : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(QV_JWT_Mono)
  static constexpr int32_t LIFE_SECONDS = 55 * 60;

  static QV_Handle<QV_JWT_Mono> g;
  static inline std::string make_jwt;
  static inline QV_Handle<QV_GameObject> recv_LoadKeyFileComplete_obj;
  static inline std::string recv_LoadKeyFileComplete_func;
  static inline bool loaded_KeyFile = false;
  static inline std::vector<uint8_t> bt_KeyFile;
  static inline std::shared_ptr<QV_Certificate> certificate;
  // Settings: the key file ("" is "key.pfx" in the data folder) and its password.
  static inline std::string keyFile_Path;
  static inline std::string keyFile_Password;

  // Becomes g and stays across scene loads.
  void Awake() override;

  // Nothing once a load started; else keeps the receiver and starts the load on g (logged
  // when there is no instance).
  static void Init_Load_KeyFile(QV_GameObject* go, const std::string& str);
  static std::string GetAccessToken();
  static std::pair<int32_t, int32_t> GetExpiryAndIssueDate();
  static std::string Base64UrlEncode(const std::vector<uint8_t>& bytes) { return QV_JWT::Base64UrlEncode(bytes); }

 private:
  QV_Routine Load_KeyFile_Prc();
};
