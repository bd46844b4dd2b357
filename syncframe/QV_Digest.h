#pragma once
// A fixed 64-bit hash (FNV-1a over little-endian bytes) for state digests: two runs or two
// participants agree on a tick exactly when their digests of it are equal. The digest also tells
// the walk what it covers: every field, or only what all participants of one game share.
#include <cstddef>
#include <cstdint>
#include <string_view>

class QV_Digest {
 public:
  static constexpr uint64_t OFFSET = 14695981039346656037ull;
  static constexpr uint64_t PRIME = 1099511628211ull;

  // Full: two runs of one participant (rollback against straight play, replay against record).
  // Shared: the host against its clients; leaves out the fields that differ between the
  // participants of one game by design, as which stage is this participant's own.
  enum class Scope { Full, Shared };

  explicit QV_Digest(Scope scope = Scope::Full) : scope_(scope) {}
  bool Shared() const { return scope_ == Scope::Shared; }

  void Bytes(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      h_ ^= p[i];
      h_ *= PRIME;
    }
  }
  void U64(uint64_t v) {
    uint8_t b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
    Bytes(b, 8);
  }
  void I32(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                    static_cast<uint8_t>(u >> 24)};
    Bytes(b, 4);
  }
  void I64(int64_t v) { U64(static_cast<uint64_t>(v)); }
  void Bool(bool v) {
    const uint8_t b = v ? 1 : 0;
    Bytes(&b, 1);
  }
  // Length first, so that ("ab","c") and ("a","bc") differ.
  void Str(std::string_view s) {
    U64(s.size());
    Bytes(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  }

  uint64_t Value() const { return h_; }

 private:
  uint64_t h_ = OFFSET;
  Scope scope_;
};
