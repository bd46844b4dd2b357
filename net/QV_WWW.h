#pragma once
// Web content for code that has no request handling of its own: the blocking text GET that the
// game table pages use at start-up, a download that tells a receiver by name when it is done
// (QV_WWW::OpenUrl), and the runner of timed routines for code without a component, which also
// downloads for a receiver (QV_StaticCoroutine).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/QV_Handle.h"
#include "engine/QV_Routine.h"
#include "net/QV_Http.h"
#include "toolkit/QV_Singleton_Mono.h"

class QV_GameObject;

// The app-wide instance lives on a scene object kept across scene loads.
class QV_WWW : public QV_Singleton_Mono {
 public:
  QV_CLONE(QV_WWW)
  static QV_Handle<QV_WWW> g;
  // The request of the last OpenUrl; the receiver reads its result here.
  static inline std::shared_ptr<QV_HttpRequest> www;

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

  // Starts, on g, a GET of url that calls recv_func by name on recv_go (no argument) once done.
  // Nothing (logged) without an instance.
  static void OpenUrl(std::string url, QV_GameObject* recv_go, std::string recv_func);
  static bool CheckError() { return false; }
  // True when the request is missing or did not finish with a success response.
  static bool CheckError(const QV_HttpRequest* req) { return !req || !req->ErrorText().empty(); }

 protected:
  QV_Singleton_Mono* OnGetStatic() override { return g.Get(); }
  void OnSetStatic(QV_Singleton_Mono* inst) override { g = dynamic_cast<QV_WWW*>(inst); }

 private:
  static QV_Routine CO_OpenUrl(std::string url, QV_Handle<QV_GameObject> recv_go, std::string recv_func);
};

// Runs timed routines for code that has no component of its own.
class QV_StaticCoroutine : public QV_Component {
 public:
  QV_CLONE(QV_StaticCoroutine)
  static QV_Handle<QV_StaticCoroutine> mInstance;
  // The request of the last download.
  static inline std::shared_ptr<QV_HttpRequest> www;

  // The runner: the one known, else one found in the scene, else a new object "StaticCoroutine"
  // with a runner on it. nullptr without a scene.
  static QV_StaticCoroutine* instance();
  // Runs the routine on the runner; 0 when there is none.
  static QV_RoutineId DoCoroutine(QV_Routine routine);
  // Logs the address and downloads it: on a failure "OnError_Web" is called by name on recv with
  // the error text, and in every case then func with the request.
  static void WebDown(std::string url, QV_GameObject* recv, std::string func);

  // The first runner made becomes the runner.
  void Awake() override;

 private:
  static QV_Routine CO_WebDown(std::shared_ptr<QV_HttpRequest> req, QV_Handle<QV_GameObject> recv, std::string func);
};
