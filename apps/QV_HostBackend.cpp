/*
 * Speaks to the backend over HTTP with libcurl, on two paths of control that share Post. A login
 * is a blocking call on the caller's thread, and its reply becomes a Verdict. Ended games instead
 * pass through a queue guarded by mtx_: OnGameEnd adds to it, and the thread begun by Start drains
 * it in Run, which also sends the periodic host report. Stop sets a flag and joins, so results
 * queued before it are still attempted before the thread ends.
 */
#include "apps/QV_HostBackend.h"

#include <curl/curl.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <mutex>

#include "syncframe/QV_SFW_Global.h"
#include "syncframe/QV_SN_Connect.h"
#include "syncframe/QV_SN_LogText.h"

using json = nlohmann::json;
using G = QV_SFW_Global;

namespace {

// 1 MiB, 1048576 bytes; a body of exactly that size still passes.
constexpr size_t MAX_BODY_BYTES = 1 << 20;

// libcurl takes a return value other than size * n as a write error and aborts the transfer. Post
// then leaves status at 0, so an oversized reply counts as no answer at all.
size_t WriteBody(char* data, size_t size, size_t n, void* user) {
  auto* body = static_cast<std::string*>(user);
  if (body->size() + size * n > MAX_BODY_BYTES) return 0;  // too big: the transfer fails
  body->append(data, size * n);
  return size * n;
}

// The backend's reason in an error reply, else its status.
std::string MessageOf(const QV_HostBackend::Reply& r) {
  try {
    const json j = json::parse(r.body);
    // contains() has to come before j["message"]: on a const json object, operator[] with an
    // absent key is undefined behaviour rather than an exception.
    if (j.is_object() && j.contains("message") && j["message"].is_string()) return j["message"].get<std::string>();
  } catch (const json::exception&) {
  }
  return "status " + std::to_string(r.status);
}

// Matches the backend's wording exactly, so a reworded message there falls through to UnknownGame.
QV_SN_CLOSE_REASON CloseReasonOf(const std::string& message) {
  using R = QV_SN_CLOSE_REASON;
  if (message == "game ended") return R::GameEnded;
  if (message == "not a participant") return R::NotParticipant;
  if (message == "token does not match") return R::BadTicket;
  return R::UnknownGame;  // "unknown game", "not this host", and whatever else refuses
}

}  // namespace

QV_HostBackend::QV_HostBackend(std::string base_url, std::string host_key)
    : base_(std::move(base_url)), key_(std::move(host_key)) {
  if (base_.empty() || base_.back() != '/') base_ += '/';
  // libcurl's global setup is per process, so instances share this one flag.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The thread uses this object's members and must be joined before they go; destroying a joinable
// std::thread would also terminate the program.
QV_HostBackend::~QV_HostBackend() { Stop(); }

std::string QV_HostBackend::PathSegment(const std::string& s) {
  std::string out;
  // Unsigned, because a negative char would be widened by %02X to eight digits. "a/b" becomes
  // "a%2Fb", so an id cannot add a path segment of its own.
  for (unsigned char c : s) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
      out += static_cast<char>(c);
    } else {
      // '%', two hex digits and the terminating NUL.
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

// A status other than 0 means an HTTP answer came, 4xx and 5xx included; on a failed transfer
// status stays 0 and error holds the reason. Each call has its own handle, so logins and the
// reporting thread can post at the same time.
QV_HostBackend::Reply QV_HostBackend::Post(const std::string& path, const std::string& json_body) const {
  Reply r;
  CURL* c = curl_easy_init();
  if (!c) {
    r.error = "no HTTP handle";
    return r;
  }
  char err[CURL_ERROR_SIZE] = {};
  const std::string url = base_ + path;
  const std::string auth = "Authorization: Bearer " + key_;
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  headers = curl_slist_append(headers, auth.c_str());
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps libcurl from using signals for its timeouts, which is unsuitable in a program with
  // several threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, connect_timeout_ms);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, total_timeout_ms);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
  // libcurl keeps the pointer and does not copy the body, so json_body must live until the
  // transfer is over.
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, json_body.c_str());
  curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(json_body.size()));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &r.body);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, err);
  const CURLcode rc = curl_easy_perform(c);
  if (rc == CURLE_OK) {
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
  } else {
    r.error = err[0] ? err : curl_easy_strerror(rc);
    // Drops whatever part of the body came before the failure.
    r.body.clear();
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(c);
  return r;
}

// Blocks its caller for up to total_timeout_ms. Only status 200 with a body that GameFromText
// accepts gives ok; the other outcomes are refusals with a reason.
SF_Marbix_GameSource::Verdict QV_HostBackend::Check_Login(const std::string& game_id, const std::string& user_id,
                                                          const std::string& token) {
  using R = QV_SN_CLOSE_REASON;
  if (game_id.empty()) return Refused("backend: no game id", R::UnknownGame);
  // With the replace handler, invalid UTF-8 in the user id or token becomes a replacement
  // character; the default handler would throw from dump().
  const Reply r = Post("host/games/" + PathSegment(game_id) + "/login",
                       json{{"user_id", user_id}, {"token", token}}.dump(-1, ' ', false, json::error_handler_t::replace));
  if (r.status == 0) return Refused("backend unreachable: " + QV_SN_EscapeText(r.error), R::UnknownGame);
  if (r.status != 200) {
    const std::string message = MessageOf(r);
    return Refused("backend: " + QV_SN_EscapeText(message), CloseReasonOf(message));
  }
  Verdict v;
  std::string err;
  if (!SF_Marbix_Roster::GameFromText(r.body, v.game, &err, "backend"))
    return Refused(QV_SN_EscapeText(err), R::UnknownGame);
  v.ok = true;
  return v;
}

void QV_HostBackend::OnGameEnd(const std::string& game_id, const std::string& result_json) {
  {
    std::lock_guard<std::mutex> lock(mtx_);
    results_.push_back({game_id, result_json});
  }
  cv_.notify_all();
}

// A call while the thread is still joinable changes nothing, its arguments included. relay_addr_
// and games_ are set before the thread exists, which is why Run and Report read them without the
// lock.
void QV_HostBackend::Start(const std::string& relay_addr, std::function<size_t()> games) {
  std::lock_guard<std::mutex> lock(mtx_);
  if (thread_.joinable()) return;
  relay_addr_ = relay_addr;
  games_ = std::move(games);
  // Allows a new start after Stop, which leaves the flag set.
  stop_ = false;
  thread_ = std::thread([this] { Run(); });
}

void QV_HostBackend::Stop() {
  {
    std::lock_guard<std::mutex> lock(mtx_);
    stop_ = true;
  }
  cv_.notify_all();
  // Joined with mtx_ released, since Run needs it to see the flag. The wait can be long: with the
  // default settings, one result that keeps timing out takes up to 4 x 4 s plus 3 x 0.5 s, 17.5 s.
  if (thread_.joinable()) thread_.join();
}

size_t QV_HostBackend::Results_Posted() const {
  std::lock_guard<std::mutex> lock(mtx_);
  return posted_;
}

bool QV_HostBackend::Report(size_t games, bool log_failure) {
  const Reply r = Post("host/report", json{{"relay_addr", relay_addr_}, {"games", games}}.dump());
  if (r.status == 200) return true;
  if (log_failure)
    G::LogMsg(true, "backend: report failed: " +
                      (r.status == 0 ? QV_SN_EscapeText(r.error) : QV_SN_EscapeText(MessageOf(r))));
  return false;
}

// Tries until a 200, a 4xx or the last attempt; no answer, a 5xx or another status leads to a new
// try. Runs without mtx_ held, so OnGameEnd can go on queueing meanwhile.
void QV_HostBackend::Post_Result(const Result& res) {
  json record;
  try {
    // Parsed so that the record is nested as JSON under "result" instead of being sent as a quoted
    // string.
    record = json::parse(res.json);
  } catch (const json::exception&) {
    G::LogMsg(true, "game " + QV_SN_EscapeText(res.game_id) + " : its tick-end record is not JSON; posted empty");
    record = json::object();
  }
  const std::string body = json{{"result", record}}.dump(-1, ' ', false, json::error_handler_t::replace);
  const std::string path = "host/games/" + PathSegment(res.game_id) + "/result";
  const std::string who = "game " + QV_SN_EscapeText(res.game_id);
  for (int attempt = 1; attempt <= RESULT_ATTEMPTS; ++attempt) {
    const Reply r = Post(path, body);
    if (r.status == 200) {
      {
        std::lock_guard<std::mutex> lock(mtx_);
        ++posted_;
      }
      if (dlg_Print) dlg_Print(who + " result posted");
      return;
    }
    // The backend answered that it will not take it: asking again changes nothing.
    if (r.status >= 400 && r.status < 500) {
      G::LogMsg(true, who + " : result refused by the backend: " + QV_SN_EscapeText(MessageOf(r)));
      return;
    }
    G::LogMsg(true, who + " : result post " + std::to_string(attempt) + " of " + std::to_string(RESULT_ATTEMPTS) +
                        " failed: " + (r.status == 0 ? QV_SN_EscapeText(r.error) : "status " + std::to_string(r.status)));
    if (attempt < RESULT_ATTEMPTS) std::this_thread::sleep_for(retry_delay);
  }
  G::LogMsg(true, who + " : result not posted");
}

void QV_HostBackend::Run() {
  using Clock = std::chrono::steady_clock;
  bool reported = false, failing = false;
  size_t last = 0;
  Clock::time_point next_report{}, retry_at{};
  for (bool first = true;; first = false) {
    std::deque<Result> todo;
    bool stop = false;
    {
      // The first report goes out at once.
      std::unique_lock<std::mutex> lock(mtx_);
      // Wakes early for a result or a stop; otherwise the timeout sets the pace at which the game
      // count is looked at.
      cv_.wait_for(lock, std::chrono::milliseconds(first ? 0 : 100), [this] { return stop_ || !results_.empty(); });
      // Takes the whole queue at once, in order, so the slow posts below run outside the lock.
      todo.swap(results_);
      stop = stop_;
    }
    for (const Result& r : todo) Post_Result(r);
    if (stop) {
      // Results that came while posting the last ones are posted too.
      std::lock_guard<std::mutex> lock(mtx_);
      if (results_.empty()) return;
      // stop_ is still set, so the next wait returns at once and the loop repeats until the queue
      // is empty.
      continue;
    }
    const size_t n = games_ ? games_() : 0;
    const Clock::time_point now = Clock::now();
    // last and next_report move only on success, so a failed report stays due. If the count goes
    // from 2 to 3, the next pass reports it without waiting for report_every.
    const bool want = !reported || n != last || now >= next_report;
    // A backend that is down is asked again every second, and its failure logged once.
    if (!want || (failing && now < retry_at)) continue;
    // Only the first failure in a row is logged; a success clears failing, so a later outage is
    // logged again.
    if (Report(n, !failing)) {
      reported = true;
      failing = false;
      last = n;
      next_report = now + report_every;
    } else {
      failing = true;
      retry_at = now + std::chrono::seconds(1);
    }
  }
}
