// The request object the frame loop polls: how each way a request can end is told apart, that
// callbacks run on the main thread inside a frame, bounded bodies, percent-encoding, the cookie
// store and its file against the local backend; and the downloads that answer a receiver by name.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Resources.h"
#include "local_backend.h"
#include "local_http_server.h"
#include "net/QV_Http.h"
#include "net/QV_WWW.h"
#include "web_test_support.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

TEST(HttpEscape, OnlyUnreservedBytesStay) {
  // Escaping works on bytes, not characters, with upper-case hex digits: the two UTF-8 bytes of
  // one accented letter become %C3%A9. A percent sign is escaped as well, so text that is already
  // escaped would be escaped twice.
  const std::pair<std::string, std::string> cases[] = {
      {"deck-01", "deck-01"},
      {"A-z_0.9~", "A-z_0.9~"},
      {"", ""},
      {"a b/c?d&e=f#g", "a%20b%2Fc%3Fd%26e%3Df%23g"},
      {"100%+", "100%25%2B"},
      {"..", ".."},
      {"\xC3\xA9\r\n", "%C3%A9%0D%0A"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(QV_HttpRequest::Escape(in), out) << in;
}

class Http : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> n{0};
    // The process id keeps test programs running at the same time apart, and the counter does the
    // same for tests within one process.
    dir_ = fs::temp_directory_path() / ("qv_http_" + std::to_string(getpid()) + "_" + std::to_string(n++));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
    // The data folder has to be set before the cookies are reloaded, because the cookie file is
    // looked up in it. In the other order a test would start with the cookies of the previous
    // folder.
    QV_DataFolder::SetPath((dir_ / "data").string());
    QV_HttpRequest::ReloadCookies();
  }
  void TearDown() override {
    // Aborting only changes a request's state; its callback waits for the next poll. Both calls
    // are needed to leave nothing pending for the next test.
    QV_HttpRequest::AbortAll();
    QV_HttpRequest::Poll();
    QV_DataFolder::SetPath("");
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // What a callback saw.
  struct Seen {
    // A count rather than a flag, so that a callback that runs twice is noticed. A frame of -1
    // means that none has run.
    int calls = 0;
    QV_HttpState state = QV_HttpState::Initial;
    bool response = false;
    bool main_thread = false;
    int64_t frame = -1;
  };
  // The callback keeps a reference to seen, so seen must live until the request has ended. The
  // thread that calls this is taken as the main one, so it must also be the one that steps the
  // loop.
  std::shared_ptr<QV_HttpRequest> Request(QV_HttpMethod m, const std::string& url, Seen& seen) {
    const auto main = std::this_thread::get_id();
    return QV_HttpRequest::Make(m, url, [&seen, main](QV_HttpRequest* r, QV_HttpResponse* resp) {
      ++seen.calls;
      seen.state = r->State();
      seen.response = resp != nullptr;
      seen.main_thread = std::this_thread::get_id() == main;
      seen.frame = QV_Time::FrameCount();
    });
  }
  // A request can be done before its callback has run, so being done is not enough; waiting for
  // Pending to reach zero covers the callback too. Pending counts other requests as well, so one
  // left open would use up max_frames and make this return false.
  bool Finish(const std::shared_ptr<QV_HttpRequest>& r, int max_frames = 2500) {
    return StepUntil(loop_, [&] { return r->IsDone() && QV_HttpRequest::Pending() == 0; }, max_frames);
  }

  QV_MainLoop loop_;
  fs::path dir_;
};

TEST_F(Http, EachWayARequestEndsIsToldApart) {
  LocalHttpServer server;
  server.Set("/ok", "fine");
  server.Set("/gone", R"({"message":"no such thing"})", 404);
  server.Set("/same", "", 304);
  // One byte over the limit, the smallest body that must be refused.
  server.Set("/big", std::string(QV_HttpRequest::MAX_BODY_BYTES + 1, 'x'));
  SilentListener silent;
  SilentListener blocked(true);
  const std::string refused = RefusingBase();

  struct Case {
    const char* what;
    std::string url;
    QV_HttpState state;
    int status;          // of a finished request
    bool success;
    // An empty string is found in any text, so for the successes the search proves nothing; the
    // check that ErrorText is empty does. "onnect" leaves out its first letter to match either
    // case.
    const char* error;   // a part of ErrorText()
  } cases[] = {
      {"success", server.Base() + "ok", QV_HttpState::Finished, 200, true, ""},
      {"error response", server.Base() + "gone", QV_HttpState::Finished, 404, false, "HTTP 404 Not Found"},
      {"not modified", server.Base() + "same", QV_HttpState::Finished, 304, true, ""},
      {"body too large", server.Base() + "big", QV_HttpState::Error, 0, false, "larger than"},
      {"refused", refused, QV_HttpState::Error, 0, false, "onnect"},
      {"never answered", silent.Base(), QV_HttpState::TimedOut, 0, false, "Timed Out"},
      {"never connected", blocked.Base(), QV_HttpState::ConnectionTimedOut, 0, false, "Connection Timed Out"},
  };
  for (const auto& c : cases) {
    Seen seen;
    auto r = Request(QV_HttpMethod::GET, c.url, seen);
    r->SetConnectTimeout(300);
    // The two limits are kept far apart where the connection itself must time out: 300 runs out
    // long before 2000. The silent server does accept the connection, so there the overall limit
    // of 600 ends the request.
    r->SetTimeout(c.state == QV_HttpState::ConnectionTimedOut ? 2000 : 600);
    const int64_t sent_at = QV_Time::FrameCount();
    ASSERT_TRUE(r->Send()) << c.what;
    EXPECT_EQ(r->State(), QV_HttpState::Processing) << c.what;
    // This has to be an assertion that stops the test: seen belongs to this pass of the loop, and
    // going on with an open request would leave its callback a dead reference.
    ASSERT_TRUE(Finish(r)) << c.what;
    EXPECT_EQ(seen.calls, 1) << c.what;
    EXPECT_EQ(seen.state, c.state) << c.what << ": " << QV_HttpStateName(seen.state) << " " << r->Exception();
    EXPECT_TRUE(seen.main_thread) << c.what;
    EXPECT_GT(seen.frame, sent_at) << c.what;  // in a later frame, never inside Send
    // A 404 counts as Finished and has a response, while transport failures and timeouts hand the
    // callback a null one. That is why the loop skips the response checks for them.
    EXPECT_EQ(seen.response, c.state == QV_HttpState::Finished) << c.what;
    EXPECT_NE(r->ErrorText().find(c.error), std::string::npos) << c.what << ": " << r->ErrorText();
    EXPECT_EQ(r->ErrorText().empty(), c.success) << c.what;
    if (c.state != QV_HttpState::Finished) continue;
    EXPECT_EQ(r->Response()->StatusCode, c.status) << c.what;
    EXPECT_EQ(r->Response()->IsSuccess(), c.success) << c.what;
  }
  // The error response keeps its status message and body.
  Seen seen;
  auto r = Request(QV_HttpMethod::GET, server.Base() + "gone", seen);
  r->Send();
  ASSERT_TRUE(Finish(r));
  EXPECT_EQ(r->Response()->Message, "Not Found");
  EXPECT_EQ(r->Response()->DataAsText, R"({"message":"no such thing"})");
  // Exception stays empty because the server did answer; a bad status shows in ErrorText instead.
  EXPECT_EQ(r->Exception(), "");
}

TEST_F(Http, AbortEndsTheRequestAndItsCallbackRunsOnTheNextPoll) {
  SilentListener silent;
  Seen seen;
  auto r = Request(QV_HttpMethod::GET, silent.Base(), seen);
  ASSERT_TRUE(r->Send());
  loop_.StepFrames(3, 0.02);
  r->Abort();
  EXPECT_EQ(r->State(), QV_HttpState::Aborted);
  // The state changes at once but the callback has not run, so code that calls Abort is never
  // re-entered by its own callback.
  EXPECT_EQ(seen.calls, 0);
  loop_.Step(0.02);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.state, QV_HttpState::Aborted);
  EXPECT_FALSE(seen.response);
  EXPECT_EQ(QV_HttpRequest::Pending(), 0u);
  // Done requests are past aborting and sending.
  r->Abort();
  QV_LogCapture log;
  EXPECT_FALSE(r->Send());
  // The extra frame would deliver a second callback if the late Abort or the refused Send had
  // queued one.
  loop_.Step(0.02);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "sent before"));
}

TEST_F(Http, AHeaderWithALineBreakIsRefusedWithoutItsValue) {
  LocalHttpServer server;
  QV_LogCapture log;
  Seen seen;
  auto r = Request(QV_HttpMethod::GET, server.Base() + "ok", seen);
  // Unrefused, the part after the line break would go out as a header of its own. The second call
  // has its break in the name instead, and each call logs one error, without the value.
  r->AddHeader("Authorization", "Bearer secret\r\nX-Injected: 1");
  r->AddHeader("X-A\nB", "v");
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 2u);
  EXPECT_FALSE(log.Contains("secret"));
}

class HttpBackend : public Http {
 protected:
  void SetUp() override {
    if (!LocalBackend::NodeFound()) GTEST_SKIP() << "node is not installed: the local backend needs Node.js (scripts/setup)";
    // The base fixture goes first because the backend keeps its data inside dir_, which is only
    // set there.
    Http::SetUp();
    backend_ = std::make_unique<LocalBackend>(dir_ / "backend");
    ASSERT_TRUE(backend_->Started()) << backend_->Log();
  }
  void TearDown() override {
    // The backend goes before the folder it writes to is removed. This also runs after a skipped
    // SetUp, when backend_ is still null and dir_ empty.
    backend_.reset();
    Http::TearDown();
  }
  // Sends and steps until done; the finished request.
  std::shared_ptr<QV_HttpRequest> Call(QV_HttpMethod m, const std::string& path,
                                       const std::vector<std::pair<std::string, std::string>>& fields = {},
                                       const std::string& token = "") {
    // A local is enough here, since Finish returns once the callback has run.
    Seen seen;
    auto r = Request(m, backend_->Base() + path, seen);
    for (const auto& [k, v] : fields) r->AddField(k, v);
    if (!token.empty()) r->AddHeader("Authorization", "Bearer " + token);
    r->Send();
    EXPECT_TRUE(Finish(r)) << path;
    EXPECT_EQ(seen.calls, 1) << path;
    return r;
  }
  // -1 stands for a request that ended without a response, so a comparison with a status fails
  // cleanly instead of following a null pointer.
  static int Status(const std::shared_ptr<QV_HttpRequest>& r) { return r->Response() ? r->Response()->StatusCode : -1; }
  static json Body(const std::shared_ptr<QV_HttpRequest>& r) {
    // With exceptions turned off, a body that is not JSON gives a discarded value instead of
    // throwing out of the helper.
    return r->Response() ? json::parse(r->Response()->DataAsText, nullptr, false) : json();
  }
  std::string SignIn(QV_HttpMethod m = QV_HttpMethod::POST) {
    auto r = Call(m, "auth/signin", {{"email", "tester@example.com"}, {"password", LocalBackend::SamplePassword("tester@example.com")}});
    EXPECT_EQ(Status(r), 200) << (r->Response() ? r->Response()->DataAsText : r->ErrorText());
    return Body(r).value("accessToken", "");
  }

  std::unique_ptr<LocalBackend> backend_;
};

TEST_F(HttpBackend, MethodsFieldsAndHeadersReachTheService) {
  QV_LogCapture log;
  const std::string token = SignIn();
  ASSERT_FALSE(token.empty());
  EXPECT_EQ(Status(Call(QV_HttpMethod::GET, "user/me")), 401);
  EXPECT_EQ(Body(Call(QV_HttpMethod::GET, "user/me", {}, token))["id"], "user-0001");
  // A GET with fields sends them as its body; the query still counts.
  EXPECT_EQ(Body(Call(QV_HttpMethod::GET, "nft/orb?take=2", {{"take", "9999"}}, token))["list"].size(), 2u);
  // PATCH with an escaped id and fields whose values need escaping.
  auto patch = Call(QV_HttpMethod::PATCH, "deck/" + QV_HttpRequest::Escape("deck-05"),
                    {{"orbSlot1Id", "orb-01"}, {"orbSlot2Id", ""}, {"orbSlot3Id", ""}, {"orbSlot4Id", ""},
                     {"orbSlot5Id", ""}, {"dragon", "dragon-02"}},
                    token);
  ASSERT_EQ(Status(patch), 200) << patch->Response()->DataAsText;
  EXPECT_EQ(Body(patch)["orbSlot1"]["id"], "orb-01");
  auto refused = Call(QV_HttpMethod::PATCH, "deck/deck-05",
                      {{"orbSlot1Id", "orb-01&orbSlot2Id=orb-01"}, {"orbSlot2Id", ""}, {"orbSlot3Id", ""},
                       {"orbSlot4Id", ""}, {"orbSlot5Id", ""}, {"dragon", ""}},
                      token);
  // Sent unescaped, the "&" would split the value into two fields and fill slot 2. The message
  // quotes the whole text, which shows that it arrived as a single id.
  EXPECT_EQ(Body(refused)["errorMsg"], "Orb not owned: orb-01&orbSlot2Id=orb-01");
  EXPECT_FALSE(log.Contains(token));
}

TEST_F(HttpBackend, CookiesLiveInAFileOnlyTheUserReads) {
  QV_LogCapture log;
  EXPECT_FALSE(QV_HttpRequest::HasCookie("Refresh"));
  const std::string token = SignIn();
  EXPECT_TRUE(QV_HttpRequest::HasCookie("Refresh"));
  const std::string file = QV_HttpRequest::CookieFile();
  ASSERT_TRUE(fs::exists(file));
  // The mask drops any special bits, so exactly read and write for the owner, 0600, is expected.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  std::ifstream in(file);
  std::string cookie;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> f;
    std::stringstream s(line);
    for (std::string p; std::getline(s, p, '\t');) f.push_back(p);
    // Lines of the cookie file have seven fields separated by tabs, with the name sixth and the
    // value last. Comment lines and a cookie with an empty value don't give seven parts and are
    // passed over.
    if (f.size() == 7 && f[5] == "Refresh") cookie = f[6];
  }
  ASSERT_FALSE(cookie.empty());

  // A later run reads the file back (a copy others could read is closed to them on reading);
  // the refresh then goes by the cookie alone and replaces it.
  fs::permissions(file, fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
  QV_HttpRequest::ReloadCookies();
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(QV_HttpRequest::HasCookie("Refresh"));
  // No access token is passed, so a 200 can only come from the cookie that was read back from the
  // file.
  auto refreshed = Call(QV_HttpMethod::POST, "auth/refresh");
  ASSERT_EQ(Status(refreshed), 200);
  const std::string second = Body(refreshed).value("accessToken", "");
  EXPECT_FALSE(second.empty());
  // Storing the replaced cookie must not loosen the permissions again.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  // A new data folder starts without cookies.
  QV_DataFolder::SetPath((dir_ / "other").string());
  QV_HttpRequest::ReloadCookies();
  EXPECT_FALSE(QV_HttpRequest::HasCookie("Refresh"));
  EXPECT_EQ(Status(Call(QV_HttpMethod::POST, "auth/refresh")), 401);

  // The capture has been open since before the sign-in, so this covers the log of the whole
  // exchange for both access tokens and the cookie value.
  for (const std::string& secret : {token, second, cookie}) EXPECT_FALSE(log.Contains(secret));
}

// Records the calls a download makes on it by name.
class Receiver : public QV_Component {
 public:
  // Declares the CallTable that is defined below the class, where the method names are bound.
  QV_CALL_TABLE()
  QV_CLONE(Receiver)
  std::vector<std::string> calls;

  void OnError_Web(const QV_CallArgs& a) { calls.push_back("OnError_Web " + QV_ArgStr(a, 0)); }
  void OnDown(const QV_CallArgs& a) {
    auto* r = QV_ArgObj<QV_HttpRequest>(a, 0);
    // "-" marks a call whose request is missing or has no response, so it can't be mistaken for an
    // empty body.
    calls.push_back("OnDown " + (r && r->Response() ? r->Response()->DataAsText : std::string("-")));
  }
  void OnOpen() { calls.push_back("OnOpen " + (QV_WWW::www && QV_WWW::www->Response() ? QV_WWW::www->Response()->DataAsText : "-")); }
};

const QV_CallTable& Receiver::CallTable() {
  // Starting from the base class's table keeps the names QV_Component answers to. The table is
  // static, so it is built once and shared by all receivers.
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("OnError_Web", &Receiver::OnError_Web)
                                    .Method("OnDown", &Receiver::OnDown)
                                    .Method("OnOpen", &Receiver::OnOpen);
  return t;
}

TEST_F(Http, DownloadsAnswerTheReceiverByName) {
  LocalHttpServer server;
  server.Set("/page", "the page");
  server.Set("/missing", "nope", 404);
  auto* recv = loop_.Scene().CreateObject("recv")->AddComponent<Receiver>();
  // Waits for at least n calls; the exact comparisons that follow catch a surplus one.
  auto done = [&](size_t n) { return StepUntil(loop_, [&] { return recv->calls.size() >= n; }); };

  // The runner is made once, on first use.
  QV_StaticCoroutine* runner = QV_StaticCoroutine::instance();
  ASSERT_NE(runner, nullptr);
  EXPECT_EQ(QV_StaticCoroutine::instance(), runner);
  size_t runners = 0;
  for (QV_GameObject* o : loop_.Scene().Roots()) runners += o->name == "StaticCoroutine";
  EXPECT_EQ(runners, 1u);

  QV_LogCapture log;
  QV_StaticCoroutine::WebDown(server.Base() + "missing", recv->GetGameObject(), "OnDown");
  ASSERT_TRUE(done(2));
  // A failed download makes two calls in a fixed order: the error first, then the named method,
  // which still gets the request and the body of the 404.
  EXPECT_EQ(recv->calls, (std::vector<std::string>{"OnError_Web HTTP 404 Not Found", "OnDown nope"}));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Info, "WebDown : " + server.Base() + "missing"));
  EXPECT_TRUE(QV_WWW::CheckError(QV_StaticCoroutine::www.get()));

  recv->calls.clear();
  QV_StaticCoroutine::WebDown(server.Base() + "page", recv->GetGameObject(), "OnDown");
  ASSERT_TRUE(done(1));
  // Two more frames give a wrongly sent OnError_Web the chance to arrive before the calls are
  // compared.
  loop_.StepFrames(2, 0.02);
  EXPECT_EQ(recv->calls, (std::vector<std::string>{"OnDown the page"}));
  EXPECT_FALSE(QV_WWW::CheckError(QV_StaticCoroutine::www.get()));

  // A refused connection is an error too.
  recv->calls.clear();
  QV_StaticCoroutine::WebDown(RefusingBase(), recv->GetGameObject(), "OnDown");
  ASSERT_TRUE(done(2));
  // rfind at position 0 is a test for a prefix; the rest of the text is left open because the
  // wording of a refused connection can vary.
  EXPECT_EQ(recv->calls[0].rfind("OnError_Web ", 0), 0u);
  EXPECT_EQ(recv->calls[1], "OnDown -");

  // OpenUrl runs on the app-wide instance and calls the receiver without an argument.
  recv->calls.clear();
  QV_WWW::OpenUrl(server.Base() + "page", recv->GetGameObject(), "OnOpen");
  // With no instance in the scene the call only logs an error. The single OnOpen expected further
  // down shows that this first attempt never reached the receiver.
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "no QV_WWW"));
  QV_GameObject* w = loop_.Scene().CreateObject("QV_WWW");
  w->AddComponent<QV_WWW>();
  ASSERT_NE(QV_WWW::g.Get(), nullptr);
  loop_.Scene().CreateObject("QV_WWW")->AddComponent<QV_WWW>();  // a second copy removes itself
  QV_WWW::OpenUrl(server.Base() + "page", recv->GetGameObject(), "OnOpen");
  ASSERT_TRUE(done(1));
  EXPECT_EQ(recv->calls, (std::vector<std::string>{"OnOpen the page"}));
  EXPECT_FALSE(QV_WWW::CheckError(QV_WWW::www.get()));
  // A missing request counts as an error, so callers can pass a pointer that may be null.
  EXPECT_TRUE(QV_WWW::CheckError(nullptr));
  EXPECT_FALSE(QV_WWW::CheckError());
  size_t wwws = 0;
  // A destroyed object may still be listed among the roots, so it is left out of the count.
  for (QV_GameObject* o : loop_.Scene().Roots()) wwws += o->name == "QV_WWW" && !o->IsDestroyed();
  EXPECT_EQ(wwws, 1u);
}

}  // namespace
