#pragma once
// Throwaway keys and reference bytes from the `openssl` command, for the crypto tests: a shell
// command's output, a fresh temp folder, and a client certificate with its PKCS#12 file and
// public key made there.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace openssl_tool {

// The command's standard output, trailing line breaks cut; ok is false when it failed.
struct Result {
  bool ok = false;
  std::string out;
};
inline Result Run(const std::string& cmd) {
  Result r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  for (size_t n; (n = std::fread(buf.data(), 1, buf.size(), p)) > 0;) r.out.append(buf.data(), n);
  r.ok = ::pclose(p) == 0;
  while (!r.out.empty() && (r.out.back() == '\n' || r.out.back() == '\r')) r.out.pop_back();
  return r;
}

inline bool Found() { return Run("openssl version >/dev/null 2>&1").ok; }

// A new empty folder below the system's temp folder, removed with the object.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("qv_crypto_" + std::to_string(::getpid()) + "_" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline std::vector<uint8_t> ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline void WriteBytes(const std::string& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}
inline std::string Hex(const std::vector<uint8_t>& b) {
  static const char* d = "0123456789abcdef";
  std::string s;
  for (uint8_t c : b) s += {d[c >> 4], d[c & 15]};
  return s;
}

// An RSA key with a self-signed certificate: <stem>.p12 (with the password) and <stem>_pub.pem.
// False when openssl failed.
inline bool MakeClientKey(const TempDir& dir, const std::string& stem, const std::string& password) {
  const std::string key = dir.File(stem + "_key.pem"), cert = dir.File(stem + "_cert.pem");
  return Run("openssl req -x509 -newkey rsa:2048 -nodes -keyout '" + key + "' -out '" + cert +
             "' -days 1 -subj /CN=client 2>/dev/null")
             .ok &&
         Run("openssl pkcs12 -export -inkey '" + key + "' -in '" + cert + "' -out '" + dir.File(stem + ".p12") +
             "' -passout pass:" + password + " 2>/dev/null")
             .ok &&
         Run("openssl pkey -in '" + key + "' -pubout -out '" + dir.File(stem + "_pub.pem") + "' 2>/dev/null").ok;
}

}  // namespace openssl_tool
