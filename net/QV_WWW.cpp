/*
 * Fetches web content in two ways. HttpGet blocks on libcurl, collects the body through WriteBody
 * and returns it decoded by DecodeText. OpenUrl and WebDown instead start a routine that looks at
 * a QV_HttpRequest once a frame and then calls the receiver by name. The receiver is held as a
 * handle during the wait, and the request is also put in the static www of its class, where a
 * later download replaces it.
 */
#include "net/QV_WWW.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "data/MD_CSV.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_Scene.h"
#include "net/QV_Utf.h"

namespace {

using QV_Utf::AppendUtf8;
using QV_Utf::REPLACEMENT;

uint8_t Byte(std::string_view s, size_t i) { return static_cast<uint8_t>(s[i]); }

// Well-formed sequences are copied as they are; each byte that starts no well-formed sequence
// becomes U+FFFD.
std::string FromUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const uint8_t b = Byte(s, i);
    // Stays 0 for a byte that cannot lead a sequence: 80 to BF are continuation bytes, C0 and C1
    // could start only overlong forms, and F5 upward would pass U+10FFFF.
    size_t len = 0;
    char32_t min = 0;
    char32_t c = 0;
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      len = 2, min = 0x80, c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3, min = 0x800, c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4, min = 0x10000, c = b & 0x07;
    }
    bool ok = len != 0 && i + len <= s.size();
    for (size_t k = 1; ok && k < len; ++k) {
      const uint8_t cb = Byte(s, i + k);
      if ((cb & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (cb & 0x3F);
    }
    // Catches what the lead byte alone does not show: E0 80 80 decodes to 0, below min; ED A0 80
    // gives the surrogate 0xD800; F4 90 80 80 gives 0x110000.
    if (ok && (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
    if (!ok) {
      AppendUtf8(out, REPLACEMENT);
      ++i;
      continue;
    }
    out.append(s.substr(i, len));
    i += len;
  }
  return out;
}

std::string FromUtf16(std::string_view s, bool big_endian) {
  std::string out;
  auto unit = [&](size_t i) -> char32_t {
    return big_endian ? (Byte(s, i) << 8 | Byte(s, i + 1)) : (Byte(s, i + 1) << 8 | Byte(s, i));
  };
  size_t i = 0;
  while (i + 1 < s.size()) {
    const char32_t u = unit(i);
    i += 2;
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size()) {
      const char32_t lo = unit(i);
      // When the next unit is no low surrogate, i stays on it, so it is read again as a character
      // of its own.
      if (lo >= 0xDC00 && lo <= 0xDFFF) {
        i += 2;
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
        continue;
      }
    }
    AppendUtf8(out, u);  // a lone surrogate becomes U+FFFD there
  }
  // An odd byte at the end is half a unit and becomes one U+FFFD.
  if (i < s.size()) AppendUtf8(out, REPLACEMENT);
  return out;
}

std::string FromUtf32(std::string_view s, bool big_endian) {
  std::string out;
  size_t i = 0;
  for (; i + 3 < s.size(); i += 4) {
    char32_t c = 0;
    // Byte k lands at bit 8 * k in little-endian text and at 24 - 8 * k in big-endian text.
    for (size_t k = 0; k < 4; ++k) c |= static_cast<char32_t>(Byte(s, i + k)) << (8 * (big_endian ? 3 - k : k));
    AppendUtf8(out, c);
  }
  // One to three bytes left over give a single U+FFFD together.
  if (i < s.size()) AppendUtf8(out, REPLACEMENT);
  return out;
}

// substr clamps the length, so a text shorter than p compares unequal instead of being read past
// its end.
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Filled by WriteBody during the transfer. too_big lets HttpGet tell its own size limit from other
// write errors, which reach it as the same libcurl code.
struct Body {
  std::string data;
  bool too_big = false;
};

size_t WriteBody(char* ptr, size_t size, size_t nmemb, void* user) {
  auto* body = static_cast<Body*>(user);
  const size_t n = size * nmemb;
  // Compares with the room left instead of adding, so nothing can overflow. The subtraction cannot
  // wrap, since data grows only by amounts that passed this test.
  if (n > QV_WWW::MAX_BODY_BYTES - body->data.size()) {
    body->too_big = true;
    return 0;  // stops the transfer
  }
  // No exception may cross back into libcurl.
  try {
    body->data.append(ptr, n);
  } catch (...) {
    return 0;
  }
  return n;
}

struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

}  // namespace

std::string QV_WWW::DecodeText(std::string_view bytes) {
  using namespace std::string_view_literals;
  if (StartsWith(bytes, "\xEF\xBB\xBF"sv)) return FromUtf8(bytes.substr(3));
  // Must come before the UTF-16 test: this mark also begins with FF FE, and the text would be read
  // as UTF-16 with a NUL after each ordinary character. The sv suffix keeps the NUL bytes in the
  // literal's length.
  if (StartsWith(bytes, "\xFF\xFE\x00\x00"sv)) return FromUtf32(bytes.substr(4), false);
  if (StartsWith(bytes, "\x00\x00\xFE\xFF"sv)) return FromUtf32(bytes.substr(4), true);
  if (StartsWith(bytes, "\xFF\xFE"sv)) return FromUtf16(bytes.substr(2), false);
  if (StartsWith(bytes, "\xFE\xFF"sv)) return FromUtf16(bytes.substr(2), true);
  return FromUtf8(bytes);
}

std::optional<std::string> QV_WWW::HttpGet(const std::string& url) {
  static std::once_flag init;
  // Global set-up must run once, before the first handle is made; call_once makes other threads
  // wait until it is finished.
  std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) {
    QV_Log::Error("QV_WWW.HttpGet : no request could be made : " + url);
    return std::nullopt;
  }
  Body body;
  // libcurl writes its detailed message here. It starts empty, so an empty text after a failure
  // means there is no detail and curl_easy_strerror is used.
  char err[CURL_ERROR_SIZE] = {};
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  // Keeps libcurl from using signals for its time-outs, which would disturb a program with several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(TIMEOUT_MS));
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects have their own list of schemes, so a reply cannot lead the request to something
  // other than http or https.
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  // Ends a transfer early when the server announces too long a body; WriteBody catches the ones
  // that announce no length.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MAX_BODY_BYTES));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, err);

  const CURLcode rc = curl_easy_perform(c);
  if (rc != CURLE_OK) {
    std::string why = body.too_big || rc == CURLE_FILESIZE_EXCEEDED
                          ? "the reply is larger than " + std::to_string(MAX_BODY_BYTES) + " bytes"
                          : (err[0] ? std::string(err) : std::string(curl_easy_strerror(rc)));
    QV_Log::Error("QV_WWW.HttpGet : " + url + " : " + why);
    return std::nullopt;
  }
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  // libcurl counts an error page as a successful transfer unless told otherwise, so the status
  // needs its own check.
  if (status >= 400) {
    QV_Log::Error("QV_WWW.HttpGet : " + url + " : HTTP status " + std::to_string(status));
    return std::nullopt;
  }
  return DecodeText(body.data);
}

void QV_WWW::Install_HttpGet() { MD_CSV::HttpGet = &QV_WWW::HttpGet; }

// --- downloads for receivers ---

QV_Handle<QV_WWW> QV_WWW::g;
QV_Handle<QV_StaticCoroutine> QV_StaticCoroutine::mInstance;

void QV_WWW::OpenUrl(std::string url, QV_GameObject* recv_go, std::string recv_func) {
  QV_WWW* w = g.Get();
  if (!w) {
    QV_Log::Error("QV_WWW.OpenUrl : no QV_WWW : " + url);
    return;
  }
  w->StartRoutine(CO_OpenUrl(std::move(url), recv_go, std::move(recv_func)), "CO_OpenUrl");
}

// Takes its arguments by value because the routine outlives the call that made it. The receiver is
// called after a failure too and can tell by passing www to CheckError.
QV_Routine QV_WWW::CO_OpenUrl(std::string url, QV_Handle<QV_GameObject> recv_go, std::string recv_func) {
  auto req = QV_HttpRequest::Make(QV_HttpMethod::GET, std::move(url));
  www = req;
  req->Send();  // a request that cannot start is done at once
  while (req->State() == QV_HttpState::Processing) co_await QV_Wait::NextFrame();
  if (QV_GameObject* o = recv_go.Get()) o->SendMessage(recv_func);
}

QV_StaticCoroutine* QV_StaticCoroutine::instance() {
  // The handle gives null once the runner is destroyed, and the search then starts again in the
  // current scene.
  if (QV_StaticCoroutine* r = mInstance.Get()) return r;
  QV_Scene* s = QV_Scene::Current();
  if (!s) return nullptr;
  if (QV_StaticCoroutine* r = s->FindObjectOfType<QV_StaticCoroutine>()) {
    mInstance = r;
    return r;
  }
  QV_GameObject* o = s->CreateObject("StaticCoroutine");
  auto* r = o->AddComponent<QV_StaticCoroutine>();
  mInstance = r;
  return r;
}

void QV_StaticCoroutine::Awake() {
  // Leaves a living runner in place, so a second one does not take over.
  if (!mInstance) mInstance = this;
}

QV_RoutineId QV_StaticCoroutine::DoCoroutine(QV_Routine routine) {
  QV_StaticCoroutine* r = instance();
  if (!r) {
    QV_Log::Error("QV_StaticCoroutine.DoCoroutine : no scene");
    return 0;
  }
  return r->StartRoutine(std::move(routine), "DoCoroutine");
}

void QV_StaticCoroutine::WebDown(std::string url, QV_GameObject* recv, std::string func) {
  QV_Log::Info("WebDown : " + url);
  auto req = QV_HttpRequest::Make(QV_HttpMethod::GET, std::move(url));
  // Without a scene DoCoroutine logs and drops the routine: the request is not sent, and neither
  // func nor "OnError_Web" is called.
  DoCoroutine(CO_WebDown(std::move(req), recv, std::move(func)));
}

QV_Routine QV_StaticCoroutine::CO_WebDown(std::shared_ptr<QV_HttpRequest> req, QV_Handle<QV_GameObject> recv,
                                          std::string func) {
  www = req;
  req->Send();  // a request that cannot start is done at once
  while (req->State() == QV_HttpState::Processing) co_await QV_Wait::NextFrame();
  const std::string error = req->ErrorText();
  if (!error.empty()) {
    QV_Log::Error("WebDown : " + req->Url() + " : " + error);
    if (QV_GameObject* o = recv.Get()) o->SendMessage("OnError_Web", QV_CallArg(error));
  }
  // Looks the receiver up again, since "OnError_Web" may have destroyed it. The receiver gets a
  // plain pointer; req keeps the request alive during the call.
  if (QV_GameObject* o = recv.Get()) o->SendMessage(func, QV_CallArg(static_cast<QV_Object*>(req.get())));
}
