#include "net/QV_Http.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <sstream>

#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_Resources.h"
#include "engine/QV_Scene.h"

const char* QV_HttpStateName(QV_HttpState s) {
  switch (s) {
    case QV_HttpState::Initial: return "Initial";
    case QV_HttpState::Processing: return "Processing";
    case QV_HttpState::Finished: return "Finished";
    case QV_HttpState::Error: return "Error";
    case QV_HttpState::Aborted: return "Aborted";
    case QV_HttpState::ConnectionTimedOut: return "ConnectionTimedOut";
    case QV_HttpState::TimedOut: return "TimedOut";
  }
  return "?";
}

// The libcurl side of one request in flight.
struct QV_HttpRequest::Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body_out;
  std::string status_line;
  std::string body_in;
  bool too_big = false;
  bool connected = false;  // a connection was made or reused
  char err[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }
};

// The one multi handle, the cookie share and the requests in flight. Never destroyed, so a
// request held in a static outlives no part of it.
struct QV_HttpMulti {
  CURLM* multi = nullptr;
  CURLSH* share = nullptr;
  CURL* control = nullptr;  // a handle on the share, for reading and writing the cookie store
  std::vector<std::shared_ptr<QV_HttpRequest>> active;
  std::vector<std::shared_ptr<QV_HttpRequest>> ended;  // ended outside a transfer: callbacks due on the next poll
  bool polling = false;
  bool cookies_loaded = false;
  std::string cookie_file;
  std::string cookies_saved;

  static QV_HttpMulti& Get() {
    static QV_HttpMulti* m = [] {
      curl_global_init(CURL_GLOBAL_DEFAULT);
      auto* n = new QV_HttpMulti;
      n->multi = curl_multi_init();
      n->share = curl_share_init();
      curl_share_setopt(n->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
      n->control = curl_easy_init();
      curl_easy_setopt(n->control, CURLOPT_SHARE, n->share);
      curl_easy_setopt(n->control, CURLOPT_COOKIEFILE, "");
      return n;
    }();
    return *m;
  }

  void EnsureCookies() {
    if (!cookies_loaded) LoadCookies();
  }
  void LoadCookies();
  void SaveCookies();
  std::string DumpCookies() const;

  void Detach(QV_HttpRequest& r) {
    if (r.transfer_ && r.transfer_->easy) curl_multi_remove_handle(multi, r.transfer_->easy);
    r.transfer_.reset();
  }
  std::shared_ptr<QV_HttpRequest> TakeActive(const QV_HttpRequest* r) {
    auto it = std::find_if(active.begin(), active.end(), [&](const auto& p) { return p.get() == r; });
    if (it == active.end()) return nullptr;
    auto p = std::move(*it);
    active.erase(it);
    return p;
  }
  void Complete(QV_HttpRequest& r, CURLcode rc);

  static size_t WriteBody(char* ptr, size_t size, size_t nmemb, void* user) {
    auto* t = static_cast<QV_HttpRequest::Transfer*>(user);
    const size_t n = size * nmemb;
    if (n > QV_HttpRequest::MAX_BODY_BYTES - t->body_in.size()) {
      t->too_big = true;
      return 0;  // ends the transfer
    }
    try {
      t->body_in.append(ptr, n);
    } catch (...) {
      return 0;  // nothing may cross back into libcurl
    }
    return n;
  }

  static size_t WriteHeader(char* ptr, size_t size, size_t nmemb, void* user) {
    auto* t = static_cast<QV_HttpRequest::Transfer*>(user);
    const size_t n = size * nmemb;
    // The last status line counts (an interim "100 Continue" comes before the real one).
    if (n >= 5 && std::memcmp(ptr, "HTTP/", 5) == 0) {
      try {
        t->status_line.assign(ptr, std::min<size_t>(n, 512));
      } catch (...) {
        return 0;
      }
    }
    return n;
  }

  static int OnConnected(void* user, char*, char*, int, int) {
    static_cast<QV_HttpRequest::Transfer*>(user)->connected = true;
    return CURL_PREREQFUNC_OK;
  }
};

namespace {

// "HTTP/1.1 404 Not Found\r\n" -> "Not Found".
std::string ReasonPhrase(const std::string& line) {
  size_t p = line.find(' ');
  if (p == std::string::npos) return {};
  p = line.find(' ', p + 1);
  if (p == std::string::npos) return {};
  std::string r = line.substr(p + 1);
  while (!r.empty() && (r.back() == '\r' || r.back() == '\n' || r.back() == ' ')) r.pop_back();
  return r;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// Lines of the store: domain, subdomains, path, secure, expiry, name, value.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> f;
  std::stringstream in(line);
  for (std::string s; std::getline(in, s, '\t');) f.push_back(s);
  return f;
}

}  // namespace

void QV_HttpMulti::LoadCookies() {
  cookies_loaded = true;
  cookie_file = QV_HttpRequest::CookieFile();
  curl_easy_setopt(control, CURLOPT_COOKIELIST, "ALL");
  std::ifstream in(cookie_file);
  if (in) {
    // A file left readable by others from an earlier run is closed to them now.
    ::chmod(cookie_file.c_str(), S_IRUSR | S_IWUSR);
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || (line[0] == '#' && line.rfind("#HttpOnly_", 0) != 0)) continue;
      curl_easy_setopt(control, CURLOPT_COOKIELIST, line.c_str());
    }
  }
  cookies_saved = DumpCookies();
}

std::string QV_HttpMulti::DumpCookies() const {
  curl_slist* list = nullptr;
  curl_easy_getinfo(control, CURLINFO_COOKIELIST, &list);
  std::string out;
  for (curl_slist* l = list; l; l = l->next) out += std::string(l->data) + "\n";
  curl_slist_free_all(list);
  return out;
}

void QV_HttpMulti::SaveCookies() {
  std::string now = DumpCookies();
  if (now == cookies_saved) return;
  // Written beside the file and renamed over it, so a failed write leaves the old file whole.
  const std::string tmp = cookie_file + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    QV_Log::Error("QV_HttpRequest : the cookie file cannot be written : " + cookie_file + " : " + std::strerror(errno));
    return;
  }
  ::fchmod(fd, S_IRUSR | S_IWUSR);
  const std::string text = "# Netscape HTTP Cookie File\n" + now;
  bool ok = true;
  for (size_t off = 0; ok && off < text.size();) {
    const ssize_t n = ::write(fd, text.data() + off, text.size() - off);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) off += static_cast<size_t>(n);
  }
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(tmp.c_str(), cookie_file.c_str()) != 0) {
    QV_Log::Error("QV_HttpRequest : the cookie file cannot be written : " + cookie_file);
    ::unlink(tmp.c_str());
    return;
  }
  cookies_saved = std::move(now);
}

void QV_HttpMulti::Complete(QV_HttpRequest& r, CURLcode rc) {
  QV_HttpRequest::Transfer& t = *r.transfer_;
  if (rc == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.response_.StatusCode = static_cast<int32_t>(status);
    r.response_.Message = ReasonPhrase(t.status_line);
    r.response_.DataAsText = std::move(t.body_in);
    r.state_ = QV_HttpState::Finished;
    return;
  }
  if (t.too_big || rc == CURLE_FILESIZE_EXCEEDED) {
    r.exception_ = "the reply is larger than " + std::to_string(QV_HttpRequest::MAX_BODY_BYTES) + " bytes";
    r.state_ = QV_HttpState::Error;
    return;
  }
  r.exception_ = t.err[0] ? std::string(t.err) : std::string(curl_easy_strerror(rc));
  if (rc == CURLE_OPERATION_TIMEDOUT)
    r.state_ = t.connected ? QV_HttpState::TimedOut : QV_HttpState::ConnectionTimedOut;
  else
    r.state_ = QV_HttpState::Error;
}

std::shared_ptr<QV_HttpRequest> QV_HttpRequest::Make(QV_HttpMethod method, std::string url, Callback on_done) {
  return std::shared_ptr<QV_HttpRequest>(new QV_HttpRequest(method, std::move(url), std::move(on_done)));
}

QV_HttpRequest::QV_HttpRequest(QV_HttpMethod method, std::string url, Callback on_done)
    : method_(method), url_(std::move(url)), on_done_(std::move(on_done)) {}

QV_HttpRequest::~QV_HttpRequest() {
  // The pump holds every request in flight, so this is only a request never sent or done.
  if (transfer_) QV_HttpMulti::Get().Detach(*this);
}

std::string QV_HttpRequest::Escape(std::string_view text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

void QV_HttpRequest::AddField(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }

void QV_HttpRequest::SetBody(std::string body, std::string content_type) {
  raw_body_ = true;
  body_ = std::move(body);
  body_type_ = std::move(content_type);
}

void QV_HttpRequest::SetClientCert(std::vector<uint8_t> pkcs12, std::string password) {
  client_p12_ = std::move(pkcs12);
  client_p12_password_ = std::move(password);
}

void QV_HttpRequest::AddHeader(std::string name, std::string value) {
  if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos) {
    QV_Log::Error("QV_HttpRequest : header refused : " + (HasLineBreak(name) ? std::string("?") : name));
    return;
  }
  headers_.emplace_back(std::move(name), std::move(value));
}

void QV_HttpRequest::SetConnectTimeout(int32_t ms) { connect_timeout_ms_ = ms > 0 ? ms : DEFAULT_CONNECT_TIMEOUT_MS; }

void QV_HttpRequest::SetTimeout(int32_t ms) { timeout_ms_ = ms > 0 ? ms : DEFAULT_TIMEOUT_MS; }

bool QV_HttpRequest::Send() {
  if (state_ != QV_HttpState::Initial) {
    QV_Log::Error("QV_HttpRequest.Send : sent before : " + url_);
    return false;
  }
  std::shared_ptr<QV_HttpRequest> self = weak_from_this().lock();
  QV_HttpMulti& m = QV_HttpMulti::Get();
  m.EnsureCookies();
  if (!self) {
    QV_Log::Error("QV_HttpRequest.Send : not made by Make : " + url_);
    return false;
  }
  // A request that cannot start ends as a failed transfer, so its callback still runs.
  auto fail = [&](const char* why) {
    state_ = QV_HttpState::Error;
    exception_ = why;
    m.ended.push_back(std::move(self));
    QV_HttpPump::Ensure();
    return false;
  };
  auto t = std::make_unique<Transfer>();
  t->easy = curl_easy_init();
  if (!t->easy) return fail("no request could be made");
  CURL* c = t->easy;
  curl_easy_setopt(c, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect_timeout_ms_));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_ms_));
  curl_easy_setopt(c, CURLOPT_SHARE, m.share);
  curl_easy_setopt(c, CURLOPT_COOKIEFILE, "");  // the cookie engine, on the shared store
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MAX_BODY_BYTES));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &QV_HttpMulti::WriteBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &QV_HttpMulti::WriteHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, t.get());
  curl_easy_setopt(c, CURLOPT_PREREQFUNCTION, &QV_HttpMulti::OnConnected);
  curl_easy_setopt(c, CURLOPT_PREREQDATA, t.get());
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, t->err);
  curl_easy_setopt(c, CURLOPT_PRIVATE, this);

  for (const auto& [name, value] : fields_) {
    if (!t->body_out.empty()) t->body_out.push_back('&');
    t->body_out += Escape(name) + "=" + Escape(value);
  }
  if (raw_body_) t->body_out = body_;
  const bool body = method_ != QV_HttpMethod::GET || !fields_.empty() || raw_body_;
  if (method_ == QV_HttpMethod::POST) curl_easy_setopt(c, CURLOPT_POST, 1L);
  if (method_ == QV_HttpMethod::PATCH) curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "PATCH");
  if (method_ == QV_HttpMethod::GET && body) curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "GET");
  if (body) {
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, t->body_out.c_str());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body_out.size()));
    t->headers = curl_slist_append(
        t->headers, ("Content-Type: " + (raw_body_ ? body_type_ : "application/x-www-form-urlencoded")).c_str());
  }
  if (!client_p12_.empty()) {
    curl_blob blob{client_p12_.data(), client_p12_.size(), CURL_BLOB_COPY};
    curl_easy_setopt(c, CURLOPT_SSLCERT_BLOB, &blob);
    curl_easy_setopt(c, CURLOPT_SSLCERTTYPE, "P12");
    curl_easy_setopt(c, CURLOPT_KEYPASSWD, client_p12_password_.c_str());
  }
  t->headers = curl_slist_append(t->headers, "Expect:");
  for (const auto& [name, value] : headers_)
    t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, t->headers);

  if (curl_multi_add_handle(m.multi, c) != CURLM_OK) return fail("the request cannot start");
  transfer_ = std::move(t);
  state_ = QV_HttpState::Processing;
  m.active.push_back(std::move(self));
  QV_HttpPump::Ensure();
  return true;
}

void QV_HttpRequest::Abort() {
  if (state_ != QV_HttpState::Processing) return;
  QV_HttpMulti& m = QV_HttpMulti::Get();
  std::shared_ptr<QV_HttpRequest> self = m.TakeActive(this);
  m.Detach(*this);
  state_ = QV_HttpState::Aborted;
  if (self) m.ended.push_back(std::move(self));
}

std::string QV_HttpRequest::ErrorText() const {
  switch (state_) {
    case QV_HttpState::Initial:
    case QV_HttpState::Processing: return "not done";
    case QV_HttpState::Finished:
      if (response_.IsSuccess()) return {};
      return "HTTP " + std::to_string(response_.StatusCode) + (response_.Message.empty() ? "" : " " + response_.Message);
    case QV_HttpState::Error: return exception_.empty() ? "Error" : exception_;
    case QV_HttpState::Aborted: return "Aborted";
    case QV_HttpState::ConnectionTimedOut: return "Connection Timed Out";
    case QV_HttpState::TimedOut: return "Timed Out";
  }
  return "?";
}

void QV_HttpRequest::Poll() {
  QV_HttpMulti& m = QV_HttpMulti::Get();
  if (m.polling) return;
  m.polling = true;
  std::vector<std::shared_ptr<QV_HttpRequest>> done;
  if (!m.active.empty()) {
    int running = 0;
    curl_multi_perform(m.multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m.multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      QV_HttpRequest* r = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &r);
      const CURLcode rc = msg->data.result;
      std::shared_ptr<QV_HttpRequest> p = r ? m.TakeActive(r) : nullptr;
      if (!p) {
        curl_multi_remove_handle(m.multi, msg->easy_handle);
        continue;
      }
      m.Complete(*p, rc);
      m.Detach(*p);
      done.push_back(std::move(p));
    }
    if (!done.empty()) m.SaveCookies();
  }
  for (auto& p : m.ended) done.push_back(std::move(p));
  m.ended.clear();
  m.polling = false;
  // Callbacks run last: they may send new requests or abort others.
  for (auto& p : done) {
    Callback cb = std::move(p->on_done_);
    if (!cb) continue;
    try {
      cb(p.get(), p->Response());
    } catch (const std::exception& e) {
      QV_Log::Error("QV_HttpRequest : the callback of " + p->url_ + " failed : " + e.what());
    }
  }
}

size_t QV_HttpRequest::Pending() {
  const QV_HttpMulti& m = QV_HttpMulti::Get();
  return m.active.size() + m.ended.size();
}

void QV_HttpRequest::AbortAll() {
  auto active = QV_HttpMulti::Get().active;  // Abort changes the list
  for (auto& p : active) p->Abort();
}

bool QV_HttpRequest::HasCookie(std::string_view name) {
  QV_HttpMulti& m = QV_HttpMulti::Get();
  m.EnsureCookies();
  curl_slist* list = nullptr;
  curl_easy_getinfo(m.control, CURLINFO_COOKIELIST, &list);
  bool found = false;
  const long long now = static_cast<long long>(std::time(nullptr));
  for (curl_slist* l = list; l && !found; l = l->next) {
    const std::vector<std::string> f = Fields(l->data);
    if (f.size() < 7 || f[5] != name) continue;
    const long long expires = std::atoll(f[4].c_str());
    found = expires == 0 || expires > now;
  }
  curl_slist_free_all(list);
  return found;
}

std::string QV_HttpRequest::CookieFile() { return QV_DataFolder::Path() + "/cookies.txt"; }

void QV_HttpRequest::ReloadCookies() { QV_HttpMulti::Get().LoadCookies(); }

bool QV_HttpRequest::ClearCookies() {
  QV_HttpMulti& m = QV_HttpMulti::Get();
  m.cookies_loaded = true;
  m.cookie_file = CookieFile();
  curl_easy_setopt(m.control, CURLOPT_COOKIELIST, "ALL");
  m.cookies_saved.clear();
  if (::unlink(m.cookie_file.c_str()) != 0 && errno != ENOENT) {
    QV_Log::Error("QV_HttpRequest : the cookie file cannot be deleted : " + m.cookie_file + " : " + std::strerror(errno));
    return false;
  }
  return true;
}

QV_Handle<QV_HttpPump> QV_HttpPump::g;

QV_HttpPump* QV_HttpPump::Ensure() {
  QV_Scene* s = QV_Scene::Current();
  if (!s) return nullptr;
  if (QV_HttpPump* p = g.Get(); p && p->GetScene() == s) return p;
  QV_GameObject* o = s->CreateObject("QV_HttpPump");
  s->DontDestroyOnLoad(o);
  return o->AddComponent<QV_HttpPump>();
}

void QV_HttpPump::Awake() { g = this; }
