#pragma once
// The in-house blocking text GET over libcurl, which the game table pages use at start-up.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QV_WWW {
 public:
  static constexpr int32_t TIMEOUT_MS = 30000;
  // A reply body above this is refused rather than held: the tables are far smaller.
  static constexpr size_t MAX_BODY_BYTES = 16u << 20;

  // GET url (http or https only, redirects followed), waiting at most TIMEOUT_MS. The body as
  // UTF-8 text; nothing, with an error line, on a connection failure, a time-out, an HTTP error
  // status or a body over MAX_BODY_BYTES. Blocks the calling thread.
  static std::optional<std::string> HttpGet(const std::string& url);

  // Bytes as UTF-8 text: a byte-order mark selects UTF-8, UTF-16 or UTF-32 (and is dropped);
  // without one the bytes are UTF-8. Malformed sequences become U+FFFD.
  static std::string DecodeText(std::string_view bytes);

  // Makes HttpGet the fetch of the game table pages (MD_CSV::HttpGet), which sit in a lower
  // folder. The title scene calls it before loading the tables.
  static void Install_HttpGet();
};
