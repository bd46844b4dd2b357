#pragma once
// The client's web requests: one request object over libcurl's multi interface, driven by the
// frame loop. Nothing runs on another thread: each frame the pump (QV_HttpPump, made on the first
// Send and kept across scene loads) moves every transfer on without blocking, and the completion
// callbacks run right there, on the main thread, inside that frame's updates.
//
//   auto req = QV_HttpRequest::Make(QV_HttpMethod::PATCH, base + "deck/" + QV_HttpRequest::Escape(id),
//                                   [](QV_HttpRequest* r, QV_HttpResponse* resp) { ... });
//   req->AddHeader("Authorization", "Bearer " + token);
//   req->AddField("dragon", dragon_id);
//   req->Send();
//
// Cookies are shared by every request and kept in the file "cookies.txt" of the data folder,
// readable by the user only. Header values, form fields and cookie values are never logged.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/QV_CallByName.h"
#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"

enum class QV_HttpMethod { GET, POST, PATCH };

// Where a request stands. A finished request has a response, success or not; the states after
// it have none.
enum class QV_HttpState {
  Initial,             // made, not sent
  Processing,          // sent, not done
  Finished,            // a response arrived (see QV_HttpResponse::IsSuccess)
  Error,               // the transfer failed (QV_HttpRequest::Exception says why)
  Aborted,             // Abort() was called
  ConnectionTimedOut,  // no connection within the connect time-out
  TimedOut,            // connected, but the whole exchange took longer than the time-out
};

const char* QV_HttpStateName(QV_HttpState s);

struct QV_HttpResponse {
  int32_t StatusCode = 0;
  std::string Message;     // the status line's reason phrase ("" over HTTP/2)
  std::string DataAsText;  // the body as it came
  // 200 to 299, or 304 (the cached copy is still good).
  bool IsSuccess() const { return (StatusCode >= 200 && StatusCode <= 299) || StatusCode == 304; }
};

class QV_HttpRequest : public QV_Object, public std::enable_shared_from_this<QV_HttpRequest> {
 public:
  // The response is null unless the request finished.
  using Callback = std::function<void(QV_HttpRequest* req, QV_HttpResponse* resp)>;

  static constexpr int32_t DEFAULT_CONNECT_TIMEOUT_MS = 20000;
  static constexpr int32_t DEFAULT_TIMEOUT_MS = 60000;
  // A larger reply ends the transfer with an error rather than being held.
  static constexpr size_t MAX_BODY_BYTES = 16u << 20;

  static std::shared_ptr<QV_HttpRequest> Make(QV_HttpMethod method, std::string url, Callback on_done = {});
  ~QV_HttpRequest() override;
  QV_HttpRequest(const QV_HttpRequest&) = delete;
  QV_HttpRequest& operator=(const QV_HttpRequest&) = delete;

  // The text with every byte but letters, digits and "-._~" written as %XX: for values placed in
  // an address (ids in paths, query values).
  static std::string Escape(std::string_view text);

  // A form field of the URL-encoded body, in call order. A request with fields sends the body
  // whatever its method.
  void AddField(std::string name, std::string value);
  // A raw body with its content type, sent in place of form fields whatever the method.
  void SetBody(std::string body, std::string content_type);
  // A TLS client certificate with its private key (PKCS#12 data and its password).
  void SetClientCert(std::vector<uint8_t> pkcs12, std::string password);
  // A request header; a name or value holding a line break is refused (logged, never the value).
  void AddHeader(std::string name, std::string value);
  // Time-outs in milliseconds; values of 0 or less keep the defaults.
  void SetConnectTimeout(int32_t ms);
  void SetTimeout(int32_t ms);

  // Hands the request to the pump, which holds it until its callback has run. False when it was
  // sent before (logged, nothing else happens) or cannot start (its callback then runs on the
  // next poll with the state Error).
  bool Send();
  // Ends a request in flight; its callback runs on the next poll with the state Aborted and no
  // response. Nothing for a request that is not in flight.
  void Abort();

  QV_HttpMethod Method() const { return method_; }
  const std::string& Url() const { return url_; }
  QV_HttpState State() const { return state_; }
  // Sent and no longer in flight.
  bool IsDone() const { return state_ != QV_HttpState::Initial && state_ != QV_HttpState::Processing; }
  // The response of a finished request, else null.
  QV_HttpResponse* Response() { return state_ == QV_HttpState::Finished ? &response_ : nullptr; }
  // Why the transfer failed (libcurl's message), for the states Error and the time-outs; "" else.
  const std::string& Exception() const { return exception_; }
  // "" when the request finished with a success response; otherwise a short text of what went
  // wrong: the status, or the transfer's failure, or that it is not done.
  std::string ErrorText() const;

  // One turn of the pump: moves every transfer on and runs the callbacks of those that ended.
  // QV_HttpPump calls it each frame; code without a frame loop may call it itself.
  static void Poll();
  // Requests sent and whose callback has not run yet.
  static size_t Pending();
  // Aborts every request in flight (their callbacks run on the next poll).
  static void AbortAll();

  // The shared cookie store.
  static bool HasCookie(std::string_view name);
  // The cookie file: "cookies.txt" in the data folder.
  static std::string CookieFile();
  // Forgets the cookies held and reads the cookie file of the current data folder again.
  static void ReloadCookies();
  // Forgets every cookie held and deletes the cookie file, so no later run finds them either.
  // False (logged) when the file is there and cannot be deleted.
  static bool ClearCookies();

 private:
  struct Transfer;
  friend struct QV_HttpMulti;
  QV_HttpRequest(QV_HttpMethod method, std::string url, Callback on_done);

  QV_HttpMethod method_;
  std::string url_;
  Callback on_done_;
  std::vector<std::pair<std::string, std::string>> fields_;
  std::vector<std::pair<std::string, std::string>> headers_;
  bool raw_body_ = false;
  std::string body_, body_type_;
  std::vector<uint8_t> client_p12_;
  std::string client_p12_password_;
  int32_t connect_timeout_ms_ = DEFAULT_CONNECT_TIMEOUT_MS;
  int32_t timeout_ms_ = DEFAULT_TIMEOUT_MS;
  QV_HttpState state_ = QV_HttpState::Initial;
  QV_HttpResponse response_;
  std::string exception_;
  std::unique_ptr<Transfer> transfer_;
};

// The component that polls the requests once a frame. Send() makes one (on an object
// "QV_HttpPump" kept across scene loads) when the current scene has none.
class QV_HttpPump : public QV_Component {
 public:
  static QV_Handle<QV_HttpPump> g;
  QV_CLONE(QV_HttpPump)

  // The live pump of the current scene, made when there is none; nullptr without a scene.
  static QV_HttpPump* Ensure();

  void Awake() override;
  void Update() override { QV_HttpRequest::Poll(); }
};
