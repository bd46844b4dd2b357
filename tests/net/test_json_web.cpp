// The JSON web clients, the form post sender and the match requesters against the local
// backend's JSON endpoint, with throwaway keys made by the openssl command: every outcome
// releases the lock, the token lives 39 s and not 40, a late reply is dropped, and the queue
// sends one request at a time and goes on after a bad reply.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/QV_Clock.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "local_backend.h"
#include "net/MarbixSF_Account.h"
#include "net/QV_HTTP_Json.h"
#include "net/QV_HTTP_Simple.h"
#include "net/QV_JWT.h"
#include "net/QV_WWWForm.h"
#include "net/RequestMatch_SF.h"
#include "openssl_tool.h"
#include "web_test_support.h"

namespace {

namespace ot = openssl_tool;
using json = nlohmann::json;
using A = MarbixSF_Account;

constexpr const char* kAesKey = "test-key-0123456789";  // longer than 16: both sides cut it
// One password serves both key files, so in the refused-token cases the key pair is the only thing
// that differs.
constexpr const char* kKeyPassword = "throwaway-pw";

// Records every call by name it gets: the method and its argument as text (a JSON node as its
// JSON, a request as its error text).
class Recorder : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(Recorder)
  std::vector<std::pair<std::string, std::string>> calls;
  // Counts by name over all recorded calls, whatever their argument. Tests that need the order or
  // the argument read calls directly.
  size_t Count(const std::string& name) const {
    size_t n = 0;
    for (const auto& c : calls) n += c.first == name;
    return n;
  }
};

// Builds the table once, on first use, on top of the base component's table. Each name gets the
// same handler, which tries the argument as a JSON node, then as a request, and falls back to
// plain text. A state passed as 2 is therefore recorded as "2", and a call with an empty text as
// "".
const QV_CallTable& Recorder::CallTable() {
  static const QV_CallTable t = [] {
    QV_CallTable tb(&QV_Component::CallTable());
    for (const char* name : {"OnRecv", "Wait", "Ok", "Error", "Recv", "RecvError"}) {
      tb.Add(name, [name](QV_Callable& o, const QV_CallArgs& a) {
        std::string arg;
        if (auto* n = QV_ArgObj<QV_JsonNode>(a, 0)) arg = n->node.dump();
        else if (auto* r = QV_ArgObj<QV_HttpRequest>(a, 0)) arg = r->ErrorText();
        else arg = QV_ArgStr(a, 0);
        static_cast<Recorder&>(o).calls.emplace_back(name, arg);
      });
    }
    return tb;
  }();
  return t;
}

// The JSON client with its hooks counted.
class CountingJson : public QV_HTTP_Json {
 public:
  QV_CLONE(CountingJson)
  int lock = 0, unlock = 0, no_reach = 0, null_www = 0, time_out = 0, cert = 0;
  std::vector<std::string> errors;
  std::vector<nlohmann::json> replies;
  // These overrides do not call the base hooks, so a test sees only the counts. A correct send
  // leaves lock and unlock equal.
  void On_LockAction() override { ++lock; }
  void On_UnlockAction() override { ++unlock; }
  void OnRecv_WWW(const nlohmann::json& j) override { replies.push_back(j); }
  void OnErrorMsg(const std::string& e, QV_GameObject*, const std::string&) override { errors.push_back(e); }
  void OnError_NoReachable(QV_GameObject*, const std::string&) override { ++no_reach; }
  void OnError_NULL_WWW(QV_GameObject*, const std::string&) override { ++null_www; }
  void OnError_RecvTimeOut(QV_GameObject*, const std::string&) override { ++time_out; }
  void OnError_CertError(QV_GameObject*, const std::string&) override { ++cert; }
};

// One backend and one set of keys serve the whole suite, while the loop, its scene and the
// recorder are new for each test. The backend is given only the public key of "client", so a token
// signed with "other" is refused.
class JsonWeb : public ::testing::Test {
 protected:
  // An early return leaves backend_ null, which SetUp turns into a skip. The teardown copes with
  // that too, since deleting a null pointer does nothing.
  static void SetUpTestSuite() {
    if (!LocalBackend::NodeFound() || !ot::Found()) return;
    dir_ = new ot::TempDir();
    if (!ot::MakeClientKey(*dir_, "client", kKeyPassword) || !ot::MakeClientKey(*dir_, "other", kKeyPassword)) return;
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete before the backend is started with it.
    std::ofstream(dir_->File("json_api.json"))
        << json{{"aes_key", kAesKey}, {"jwt_public_key", "client_pub.pem"}, {"form_field", "data"}}.dump();
    backend_ = new LocalBackend(dir_->Path() / "backend", {"--json-api", dir_->File("json_api.json")});
  }
  static void TearDownTestSuite() {
    // The backend goes first because its working directory and its configuration file lie inside
    // the temporary directory.
    delete backend_;
    delete dir_;
    backend_ = nullptr;
    dir_ = nullptr;
  }
  void SetUp() override {
    // A skip leaves SetUp here with rec_ still null. TearDown runs even so, and may therefore use
    // nothing that the lines below set up.
    if (!backend_ || !backend_->Started()) GTEST_SKIP() << "needs node and openssl (scripts/setup)";
    Use_Key("client");
    QV_HTTP_Json::error_Critical = false;
    rec_ = loop_.Scene().CreateObject("recv")->AddComponent<Recorder>();
  }
  void TearDown() override {
    // Requests are counted for the whole process, not per loop. One left running would show up in
    // the next test's Pending() and upset its waits.
    QV_HttpRequest::AbortAll();
    QV_HttpRequest::Poll();
    QV_JWT::Set_KeyData({}, "");
  }

  static void Use_Key(const std::string& stem) {
    QV_JWT::Set_KeyData(ot::ReadBytes(dir_->File(stem + ".p12")), kKeyPassword);
    QV_JWT::Certificate();  // the certificate path presents the last one read
  }
  // Adds a fresh client on its own object at each call, so its counters start at zero. The
  // defaults, encryption and token both on, match what the backend is configured for.
  CountingJson* Client(bool encrypt = true, bool jwt = true) {
    auto* c = loop_.Scene().CreateObject("json")->AddComponent<CountingJson>();
    c->url = backend_->Base() + "json";
    c->encryptData = encrypt;
    c->encryptData_Key = kAesKey;
    c->use_JWT = jwt;
    return c;
  }
  // Needs both conditions: after a time-out bSended is already false while the request itself is
  // still pending.
  bool Settle(CountingJson* c) {
    return StepUntil(loop_, [c] { return !c->bSended && QV_HttpRequest::Pending() == 0; });
  }

  static inline ot::TempDir* dir_ = nullptr;
  static inline LocalBackend* backend_ = nullptr;
  QV_MainLoop loop_;
  Recorder* rec_ = nullptr;
};

// Sends three packets one after another, each settled before the next, and compares the three ways
// a reply is delivered: the virtual hook, the dlgFunc_recvSelf callback and the named call on
// another object.
TEST_F(JsonWeb, EncryptedPostsWithATokenReachEveryReceiverInPacketOrder) {
  CountingJson* c = Client();
  c->Set_Recv_Func(rec_->GetGameObject(), "OnRecv");
  std::vector<json> own;
  c->dlgFunc_recvSelf = [&own](const json& j) { own.push_back(j); };
  c->debug_log = true;
  QV_LogCapture log;
  for (int i = 1; i <= 3; ++i) {
    c->Start_Packet("echo", "login");
    // The echo sends this value back, so the log check at the end covers the reply as well as the
    // request.
    c->Set_KeyValue("password", "do-not-log-me");
    ASSERT_TRUE(c->Send());
    ASSERT_TRUE(c->bSended);
    ASSERT_TRUE(Settle(c)) << backend_->Log();
  }
  ASSERT_EQ(c->replies.size(), 3u) << (c->errors.empty() ? "" : c->errors[0]);
  for (int i = 0; i < 3; ++i) {
    const json& r = c->replies[static_cast<size_t>(i)];
    EXPECT_EQ(r["packet"], "echo");
    EXPECT_EQ(r["recv"]["packet"], "login");
    // The counter is 1 for the first packet and rises by one per send, so the replies carry 1, 2
    // and 3.
    EXPECT_EQ(r["recv"]["packetCount"], i + 1);
    EXPECT_EQ(r["recv"]["password"], "do-not-log-me");
  }
  EXPECT_EQ(own, c->replies);
  ASSERT_EQ(rec_->Count("OnRecv"), 3u);
  EXPECT_EQ(json::parse(rec_->calls[2].second), c->replies[2]);
  EXPECT_EQ(c->lock, 3);
  EXPECT_EQ(c->unlock, 3);
  // The debug lines show the request, never its credentials, the token or the key.
  EXPECT_TRUE(log.Contains("POST " + c->url + "/echo"));
  for (const std::string& secret : {std::string("do-not-log-me"), c->jwt_str, std::string(kAesKey)})
    EXPECT_FALSE(log.Contains(secret)) << secret;
}

TEST_F(JsonWeb, TheTokenIsKeptFor39SecondsAndMadeAnewAt40) {
  // The fake clock starts at the real time, so the backend takes the tokens as live.
  QV_FakeClock clock(QV_SystemClock::Instance().Ticks());
  QV_ScopedClock scoped(clock);
  CountingJson* c = Client();
  std::vector<std::string> tokens;
  // The steps add up: the sends happen at 0 s, 39 s and 40 s after the first token. The second
  // reuses that token and the third gets a new one.
  for (const int64_t advance : {0, 39, 1}) {
    clock.Advance_MS(advance * 1000);
    c->Start_Packet("echo", "t");
    ASSERT_TRUE(c->Send());
    ASSERT_TRUE(Settle(c));
    tokens.push_back(c->jwt_str);
  }
  ASSERT_EQ(c->replies.size(), 3u) << "each token was accepted";
  EXPECT_FALSE(tokens[0].empty());
  EXPECT_EQ(tokens[1], tokens[0]);
  EXPECT_NE(tokens[2], tokens[0]);
  // The clock has not been advanced since the third send, so the time kept with the token must
  // equal the present time exactly.
  EXPECT_EQ(c->time_last_JWT.ToTicks(), QV_Clock::Get().LocalNow().ToTicks());
}

// Runs the same failures with and without use_HTTPS_Class, as they are reported differently. A
// refused connection reaches OnErrorMsg on the plain path but OnError_NoReachable on the
// certificate path, and only the certificate path sets error_Critical, for a refused token or
// connection but not for a reply that does not decrypt.
TEST_F(JsonWeb, EveryFailureReleasesTheLockAndReachesItsHook) {
  const struct {
    const char* name;
    bool https, refused;
    const char* key;
    const char* reply;
    int cert, no_reach, errors, replies;
    bool critical;
  } cases[] = {
      {"refused token", false, false, "other", "", 1, 0, 0, 0, false},
      {"reply that does not decrypt", false, false, "client", "garbage", 0, 0, 1, 0, false},
      {"no connection", false, true, "client", "", 0, 0, 1, 0, false},
      {"certificate path: refused token", true, false, "other", "", 1, 0, 0, 0, true},
      {"certificate path: reply that does not decrypt", true, false, "client", "garbage", 0, 0, 1, 0, false},
      {"certificate path: no connection", true, true, "client", "", 0, 1, 0, 0, true},
      {"certificate path: accepted", true, false, "client", "", 0, 0, 0, 1, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // The flag is static and stays set once raised: the fourth case leaves it true, and the fifth
    // expects false.
    QV_HTTP_Json::error_Critical = false;
    Use_Key(k.key);
    CountingJson* c = Client();
    c->use_HTTPS_Class = k.https;
    if (k.refused) c->url = RefusingBase() + "json";
    c->Start_Packet("echo", "p");
    // The "reply" member makes the backend answer with that text in place of an encrypted echo. An
    // empty entry in the table leaves the member out.
    if (*k.reply) c->Set_KeyValue("reply", k.reply);
    QV_LogCapture quiet;
    ASSERT_TRUE(c->Send());
    ASSERT_TRUE(Settle(c));
    EXPECT_EQ(c->cert, k.cert);
    EXPECT_EQ(c->no_reach, k.no_reach);
    EXPECT_EQ(c->errors.size(), static_cast<size_t>(k.errors));
    EXPECT_EQ(c->replies.size(), static_cast<size_t>(k.replies));
    EXPECT_EQ(c->lock, 1);
    EXPECT_EQ(c->unlock, 1);
    EXPECT_EQ(c->time_out, 0);
    EXPECT_EQ(QV_HTTP_Json::error_Critical, k.critical);
  }
}

TEST_F(JsonWeb, GetPutsTheMembersInTheQueryInOrder) {
  CountingJson* c = Client(false, false);
  c->post_send = false;
  // With the automatic counter off, the query holds just the members set below, so the whole
  // address can be compared.
  c->autoPacketCount = false;
  c->Start_Packet("echo", "");
  c->Set_KeyInt("a", 1);
  c->Set_KeyValue("b", "x");
  ASSERT_TRUE(c->Send());
  EXPECT_EQ(c->recent_send_q.send_url, backend_->Base() + "json/echo?a=1&b=x");
  ASSERT_TRUE(Settle(c));
  ASSERT_EQ(c->replies.size(), 1u);
  // A query carries text only, so the integer 1 comes back as "1".
  EXPECT_EQ(c->replies[0]["query"], (json{{"a", "1"}, {"b", "x"}}));

  // Starting a packet drops the members of the one before. With none set, the address still ends
  // in a bare question mark.
  c->Start_Packet("echo", "");
  ASSERT_TRUE(c->Send());
  EXPECT_EQ(c->recent_send_q.send_url, backend_->Base() + "json/echo?");
  ASSERT_TRUE(Settle(c));
  ASSERT_EQ(c->replies.size(), 2u);
  EXPECT_EQ(c->replies[1]["query"], json::object());
}

TEST_F(JsonWeb, AReplyAfterTheTimeOutIsDropped) {
  CountingJson* c = Client();
  // The client gives up after 0.3 s while the backend answers after 1.5 s, which leaves a wide gap
  // in which the request is still pending but no longer awaited.
  c->recv_Wait_Time = 0.3f;
  c->Set_Recv_Func(rec_->GetGameObject(), "OnRecv");
  c->Start_Packet("echo", "slow");
  c->Set_KeyInt("delay_ms", 1500);
  ASSERT_TRUE(c->Send());
  ASSERT_TRUE(StepUntil(loop_, [c] { return c->time_out == 1; }));
  EXPECT_FALSE(c->bSended);
  EXPECT_EQ(c->unlock, 1);
  // The reply arrives; nothing of it is processed.
  ASSERT_TRUE(StepUntil(loop_, [] { return QV_HttpRequest::Pending() == 0; }));
  // A few more frames give a wrongly kept callback the chance to run before the counts are
  // checked.
  loop_.StepFrames(5, 0.02);
  EXPECT_TRUE(c->replies.empty());
  EXPECT_EQ(rec_->Count("OnRecv"), 0u);
  EXPECT_EQ(c->unlock, 1);
  EXPECT_EQ(c->time_out, 1);
}

TEST_F(JsonWeb, OfflineAndUnreachableSendNothing) {
  CountingJson* c = Client();
  c->offlineMode = true;
  int offline = 0;
  // Offline, Send still reports success and hands out one reply, a null JSON value with no request
  // attached, without touching the network.
  QV_HTTP_Json::dlg_Offline_Json = [&offline](const json& j, const _QV_SEND_DATA_Q& q) {
    ++offline;
    EXPECT_TRUE(j.is_null());
    EXPECT_FALSE(q.www);
  };
  c->Start_Packet("echo", "p");
  EXPECT_TRUE(c->Send());
  EXPECT_EQ(offline, 1);
  EXPECT_EQ(c->replies.size(), 1u);
  EXPECT_EQ(QV_HttpRequest::Pending(), 0u);
  // The hook is static and captures a local counter by reference, so it must be cleared before
  // this test returns.
  QV_HTTP_Json::dlg_Offline_Json = nullptr;

  c->offlineMode = false;
  QV_HTTP_Json::Is_Reachable = [] { return false; };
  // The reachability check comes before the lock is taken, so a refused send has nothing to
  // release. The zero lock count below covers the offline send too.
  EXPECT_FALSE(c->Send());
  QV_HTTP_Json::Is_Reachable = nullptr;
  EXPECT_EQ(c->no_reach, 1);
  EXPECT_EQ(c->lock, 0);
  EXPECT_EQ(QV_HttpRequest::Pending(), 0u);
}

TEST_F(JsonWeb, TheQueueSendsOneAtATimeAndGoesOnAfterABadReply) {
  auto* q = loop_.Scene().CreateObject("simple")->AddComponent<QV_HTTP_Simple>();
  q->url_Base = backend_->Base() + "form/";
  q->field_Main = "data";
  q->asc_Password = kAesKey;
  std::vector<json> got;
  // The middle request gets a reply that does not decrypt. It must produce no callback and must
  // not hold up the third.
  for (const char* reply : {"", "garbage", ""}) {
    q->Begin_Data();
    // The delay keeps each request open long enough for an overlapping one to show in the
    // backend's in_flight count.
    q->Set_KeyInt("delay_ms", 200);
    if (*reply) q->Set_KeyValue("reply", reply);
    q->Send("echo", [&got](const json& j) { got.push_back(j); });
  }
  EXPECT_EQ(QV_HttpRequest::Pending(), 0u) << "nothing leaves before the next frame";
  QV_LogCapture quiet;
  ASSERT_TRUE(StepUntil(loop_, [q] { return q->list_SendQ.empty() && !q->send_q_cur; }));
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0]["recv"]["packet_Count"], 0);
  // Packets are numbered from 0 as they are queued. The failed one used up number 1, so the second
  // callback carries 2, and the unencrypted send further down carries 3.
  EXPECT_EQ(got[1]["recv"]["packet_Count"], 2);
  for (const json& j : got) EXPECT_EQ(j["in_flight"], 1) << "one request at a time";
  EXPECT_TRUE(quiet.Contains(QV_LogLevel::Error, "does not decrypt"));

  // Unencrypted, the field holds the JSON text and the plain reply is read as it is.
  q->use_asc = false;
  q->Begin_Data();
  q->Send("echo", [&got](const json& j) { got.push_back(j); });
  ASSERT_TRUE(StepUntil(loop_, [&got] { return got.size() == 3; }));
  EXPECT_EQ(got[2]["recv"]["packet_Count"], 3);
}

TEST_F(JsonWeb, TheFormSenderPostsOneAtATime) {
  auto* f = loop_.Scene().CreateObject("form")->AddComponent<QV_WWWForm>();
  ASSERT_EQ(QV_WWWForm::g.Get(), f);
  f->url_main = backend_->Base() + "form/";
  f->SetErrorFunc(rec_->GetGameObject(), "RecvError");
  // The delay keeps this post running while the second SendHttp and the offline call are tried.
  f->AddField("data", std::string("{\"delay_ms\":300}"));
  f->AddField("n", 7);
  QV_LogCapture log;
  // A floating-point value is logged as an error and not added; the fields set before it stay and
  // are sent.
  f->AddField("f", 1.5);
  QV_GameObject* r = rec_->GetGameObject();
  ASSERT_TRUE(f->SendHttp("echo", r, "Recv"));
  EXPECT_FALSE(f->SendHttp("echo", r, "Recv")) << "a second post waits for the first";
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "type of field f is not supported"));
  // Offline answers at once, also while a post runs.
  f->offline_mode = true;
  EXPECT_TRUE(f->SendHttp("echo", r, "Recv"));
  f->offline_mode = false;
  ASSERT_EQ(rec_->calls.size(), 1u);
  EXPECT_EQ(rec_->calls[0].second, "");

  ASSERT_TRUE(StepUntil(loop_, [f] { return !f->cur_sending; }));
  // One call came from the offline answer and one from the real post; the refused second post made
  // none.
  ASSERT_EQ(rec_->Count("Recv"), 2u);
  const json reply = json::parse(rec_->calls[1].second);
  EXPECT_EQ(reply["fields"], (json{{"n", "7"}})) << "the float field is left out";

  // A stopped post calls nobody; the next one leaves at once.
  ASSERT_TRUE(f->SendHttp("echo", r, "Recv"));
  f->Stop_Cancel();
  EXPECT_FALSE(f->cur_sending);
  // Fields outlive a send or a stop. Without this the next post would still carry "n" and the old
  // "data", and the echoed object would not be empty.
  f->Clear_Arg();
  f->AddField("data", std::string("{}"));
  ASSERT_TRUE(f->SendHttp("echo", r, "Recv"));
  ASSERT_TRUE(StepUntil(loop_, [f] { return !f->cur_sending && QV_HttpRequest::Pending() == 0; }));
  // These 0.4 s exceed the stopped post's delay of 300 ms, so a late call from it would be counted
  // here. The three calls are the offline answer, the first post and this last one.
  loop_.StepFrames(20, 0.02);
  ASSERT_EQ(rec_->Count("Recv"), 3u);
  EXPECT_EQ(json::parse(rec_->calls[2].second)["recv"], json::object());

  // A failure goes to the error receiver with the request.
  f->url_main = RefusingBase();
  ASSERT_TRUE(f->SendHttp("", r, "Recv"));
  ASSERT_TRUE(StepUntil(loop_, [f] { return !f->cur_sending; }));
  EXPECT_EQ(rec_->Count("RecvError"), 1u);
  EXPECT_EQ(rec_->Count("Recv"), 3u);
}

// Here the state is 1 while a match is requested and 2 once it is made, and the Ok callback
// receives that 2. On a match the component drops its own socket, so Manager() is null afterwards.
TEST_F(JsonWeb, ThePerRequestSocketSignsInByItsAuthAndClosesOnAMatch) {
  A::accessToken = backend_->SignIn("tester@example.com");
  ASSERT_FALSE(A::accessToken.empty());
  A::user_inf_login.id = "user-0001";
  A::game_mode = _SF_GAME_MODE::Single;
  RequestMatch_SF_SockIO::http_addr_match = backend_->Base();
  auto* m = loop_.Scene().CreateObject("match")->AddComponent<RequestMatch_SF_SockIO>();
  QV_GameObject* r = rec_->GetGameObject();
  m->Start_Req_Match(r, "Wait", "Ok", "Error");
  EXPECT_EQ(m->state, 1);
  ASSERT_TRUE(StepUntil(loop_, [this] { return !rec_->calls.empty(); })) << backend_->Log();
  ASSERT_EQ(rec_->Count("Ok"), 1u);
  EXPECT_EQ(rec_->calls[0].second, "2");
  EXPECT_EQ(m->state, 2);
  EXPECT_EQ(m->Manager(), nullptr);
  EXPECT_FALSE(A::GamePlayGUID.empty());
  // A disconnect after the match is no error.
  m->OnDisconnected();
  loop_.StepFrames(5, 0.02);
  EXPECT_EQ(rec_->Count("Error"), 0u);

  // A refused sign-in is an error while requesting: a bad token, or a user id that is not the
  // token's user (the token itself in its place).
  const std::string token = A::accessToken;
  const std::pair<std::string, std::string> refused[] = {{"not-a-token", "user-0001"}, {token, token}};
  QV_LogCapture quiet;
  for (const auto& [tok, id] : refused) {
    rec_->calls.clear();
    A::accessToken = tok;
    A::user_inf_login.id = id;
    m->Start_Req_Match(r, "Wait", "Ok", "Error");
    ASSERT_TRUE(StepUntil(loop_, [this] { return !rec_->calls.empty(); }));
    EXPECT_EQ(rec_->Count("Error"), 1u) << id;
    EXPECT_EQ(rec_->Count("Ok"), 0u) << id;
    // Each refused attempt is closed by hand, so the next one starts with no socket left from it.
    m->Close_Socket();
  }
  // The account is static state shared by the tests of this program, so the sign-in must not
  // outlast this one.
  A::accessToken.clear();
  A::user_inf_login.id.clear();
}

// Feeds reply texts straight to the handler, so it needs neither the backend nor the fixture. The
// post to a refusing address exists only to be stopped when the match request starts.
TEST(RequestMatchText, TheRoomStatePicksTheCallback) {
  QV_MainLoop loop;
  auto* rec = loop.Scene().CreateObject("recv")->AddComponent<Recorder>();
  auto* form = loop.Scene().CreateObject("form")->AddComponent<QV_WWWForm>();
  form->url_main = RefusingBase();
  ASSERT_TRUE(form->SendHttp("", nullptr, ""));
  auto* m = loop.Scene().CreateObject("req")->AddComponent<RequestMatch_SF>();
  m->Start_Req_Match(rec->GetGameObject(), "Wait", "Ok");
  EXPECT_FALSE(form->cur_sending) << "the form's post is stopped";
  EXPECT_TRUE(m->IsInvoking("Repeat_Send"));

  // With code 1, room state "0" means wait, "1" and "2" both mean ok, and "3" calls nobody. The
  // code may be a number or text, as the third row shows. A code of 0 or text that is not JSON is
  // ignored without a call.
  const struct {
    const char* reply;
    const char* call;  // "" for none
  } cases[] = {
      {R"({"code":1,"room_state":"0"})", "Wait"},
      {R"({"code":1,"room_state":"1"})", "Ok"},
      {R"({"code":"1","room_state":"2","GamePlayGUID":"g-1","relay_server_addr":"h:1"})", "Ok"},
      {R"({"code":1,"room_state":"3"})", ""},
      {R"({"code":0,"room_state":"2"})", ""},
      {"not json", ""},
  };
  for (const auto& c : cases) {
    rec->calls.clear();
    m->OnRecv_Match(c.reply);
    if (!*c.call) {
      EXPECT_TRUE(rec->calls.empty()) << c.reply;
      continue;
    }
    ASSERT_EQ(rec->calls.size(), 1u) << c.reply;
    EXPECT_EQ(rec->calls[0].first, c.call);
    EXPECT_EQ(rec->calls[0].second, json::parse(c.reply)["room_state"]);
  }
  // Only the third reply carries these two values; the replies after it leave them as they are.
  EXPECT_EQ(A::GamePlayGUID, "g-1");
  EXPECT_EQ(A::relay_server_addr, "h:1");
  // No fixture cleans up here, so the test ends any request still running before its loop goes
  // away.
  QV_HttpRequest::AbortAll();
  QV_HttpRequest::Poll();
}

}  // namespace
