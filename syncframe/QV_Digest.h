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

  // The running value stays in a register through each call: written back once, at its end (a
  // byte pointer may alias it, which would otherwise force a store and a load per byte).
  void Bytes(const uint8_t* p, size_t n) {
    uint64_t h = h_;
    for (size_t i = 0; i < n; ++i) {
      h ^= p[i];
      h *= PRIME;
    }
    h_ = h;
  }
  void U64(uint64_t v) { h_ = Mix<8>(h_, v); }
  void I32(int32_t v) { h_ = Mix<4>(h_, static_cast<uint32_t>(v)); }
  void I64(int64_t v) { U64(static_cast<uint64_t>(v)); }
  void Bool(bool v) { h_ = Mix<1>(h_, v ? 1u : 0u); }
  // Length first, so that ("ab","c") and ("a","bc") differ.
  void Str(std::string_view s) {
    U64(s.size());
    Bytes(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  }

  uint64_t Value() const { return h_; }

 private:
  // The N low bytes of v, least significant first.
  template <int N>
  static uint64_t Mix(uint64_t h, uint64_t v) {
    for (int i = 0; i < N; ++i) {
      h ^= (v >> (8 * i)) & 0xFFu;
      h *= PRIME;
    }
    return h;
  }

  uint64_t h_ = OFFSET;
  Scope scope_;
};
