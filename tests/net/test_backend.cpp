// The local backend as the client meets it: sign-in, the bearer check, the refresh cookie, the
// sample records as the readers take them, the error bodies the reply check reads, deck changes
// that outlive a restart, and input it refuses without falling over.
#include <arpa/inet.h>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/QV_Resources.h"
#include "local_backend.h"
#include "net/MarbixSF_Account.h"
#include "net/QV_WWW.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The account the backend is seeded with. Its password isn't written here; SignIn asks
// LocalBackend for it.
constexpr char kEmail[] = "tester@example.com";

// The file's bytes unchanged, as the comparisons with what the backend serves need them. A file
// that can't be opened gives an empty string, on which json::parse then throws.
std::string Asset(const std::string& name) {
  std::ifstream in(fs::path(QV_Resources::Root()) / name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The status stays 0 when no complete reply came, so it can't be mistaken for an HTTP answer.
// Json() does not throw on a body that isn't JSON: it gives a discarded value, for which
// contains() is false.
struct Reply {
  long status = 0;
  std::string body;
  std::string headers;
  json Json() const { return json::parse(body, nullptr, false); }
};

// A libcurl client that keeps its cookies between requests, as the client's request object will.
class Client {
 public:
  // A fresh handle per request on one shared cookie store: libcurl loses (and leaks) the
  // cookie-engine setting of a handle that is reset.
  Client() : sh_(curl_share_init()) {
    // The share must be told to hold cookies before the first handle joins it.
    curl_share_setopt(sh_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    c_ = NewHandle();
  }
  ~Client() {
    // The handle goes first, since libcurl refuses to free a share that a handle still uses.
    curl_easy_cleanup(c_);
    curl_share_cleanup(sh_);
  }

  // Sends one request and waits for its reply. The form goes with every method but GET; an empty
  // token sends no Authorization header, and an empty cookie leaves just those in the store.
  Reply Call(const std::string& method, const std::string& url, const std::string& form = "",
             const std::string& token = "", const std::string& cookie = "") {
    // The old handle is replaced at the start and not freed at the end, so Cookie() can still ask
    // it for the store after the call. It must not be performed again by then: it keeps pointers
    // to this call's form, headers and reply.
    curl_easy_cleanup(c_);
    c_ = NewHandle();
    curl_easy_setopt(c_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c_, CURLOPT_TIMEOUT_MS, 10000L);
    // Without this libcurl would resolve "/../" itself, and the path that leads out of the table
    // folder would never reach the backend as written.
    curl_easy_setopt(c_, CURLOPT_PATH_AS_IS, 1L);
    // This changes only the method's name in the request line; the body comes from the post fields
    // below, which is how PATCH carries a form.
    curl_easy_setopt(c_, CURLOPT_CUSTOMREQUEST, method.c_str());
    if (method != "GET") {
      curl_easy_setopt(c_, CURLOPT_POSTFIELDS, form.data());
      // With the size given, libcurl doesn't look for a terminating zero, and an empty form is
      // sent as a body of no bytes. The data isn't copied, so the form has to live until the
      // transfer is over.
      curl_easy_setopt(c_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(form.size()));
    }
    curl_slist* headers = nullptr;
    const std::string auth = "Authorization: Bearer " + token;
    if (!token.empty()) headers = curl_slist_append(headers, auth.c_str());
    // A name with nothing after the colon removes a header libcurl would add. For a large body it
    // may send "Expect: 100-continue" and wait for an answer before the body, which would slow the
    // case of over 1 MiB.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(c_, CURLOPT_HTTPHEADER, headers);
    // This cookie is sent besides those of the store and isn't kept in it, so a client with an
    // empty store can present a cookie that was given to another.
    if (!cookie.empty()) curl_easy_setopt(c_, CURLOPT_COOKIE, cookie.c_str());
    Reply r;
    curl_easy_setopt(c_, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(c_, CURLOPT_WRITEDATA, &r.body);
    curl_easy_setopt(c_, CURLOPT_HEADERFUNCTION, &Append);
    curl_easy_setopt(c_, CURLOPT_HEADERDATA, &r.headers);
    // A transfer that fails or times out leaves the status at 0, even if part of the body has
    // already been collected.
    if (curl_easy_perform(c_) == CURLE_OK) curl_easy_getinfo(c_, CURLINFO_RESPONSE_CODE, &r.status);
    // libcurl uses the list without copying it, so it can only be freed after the transfer.
    curl_slist_free_all(headers);
    return r;
  }

  // The value of the cookie named name in the store, and whether it is marked HttpOnly.
  std::string Cookie(const std::string& name, bool* http_only = nullptr) {
    curl_slist* list = nullptr;
    // The handle reads the shared store, so cookies from earlier requests are listed too, not only
    // those of the last reply.
    curl_easy_getinfo(c_, CURLINFO_COOKIELIST, &list);
    std::string value;
    for (curl_slist* l = list; l; l = l->next) {
      std::vector<std::string> f;
      std::stringstream line(l->data);
      for (std::string s; std::getline(line, s, '\t');) f.push_back(s);
      // Each cookie is a line of seven fields parted by tabs, the name sixth and the value last. A
      // cookie with an empty value splits into six and is passed over, which gives the same empty
      // result as no cookie.
      if (f.size() == 7 && f[5] == name) {
        value = f[6];
        // libcurl marks such a cookie by a prefix on the first field, the domain. Without a match
        // the flag isn't written, so the caller has to set it beforehand.
        if (http_only) *http_only = f[0].rfind("#HttpOnly_", 0) == 0;
      }
    }
    curl_slist_free_all(list);
    return value;
  }

 private:
  // Every handle joins the same share; that is what carries the sign-in's cookie into the next
  // request although the handle is a new one.
  CURL* NewHandle() const {
    CURL* c = curl_easy_init();
    curl_easy_setopt(c, CURLOPT_SHARE, sh_);
    curl_easy_setopt(c, CURLOPT_COOKIEFILE, "");  // the cookie engine, on the shared store
    return c;
  }
  // libcurl may hand over a reply in several pieces, so this appends. It must return the full byte
  // count, as any other number makes libcurl abort the transfer. It serves the body and the
  // headers alike, each with its own string.
  static size_t Append(char* p, size_t size, size_t n, void* out) {
    static_cast<std::string*>(out)->append(p, size * n);
    return size * n;
  }
  CURLSH* sh_;
  CURL* c_ = nullptr;
};

// One form field with its value percent-encoded: the "@" of the sample address goes out as "%40".
// The name is sent as it is, so it must need no encoding. The pointer's deleter is curl_free
// because libcurl allocated the text.
std::string Field(const std::string& name, const std::string& value) {
  std::unique_ptr<char, void (*)(void*)> v(curl_easy_escape(nullptr, value.c_str(), static_cast<int>(value.size())),
                                          curl_free);
  return name + "=" + v.get();
}

// The orbs {"orb-01", ""} with "dragon-01" give "orbSlot1Id=orb-01&orbSlot2Id=&dragon=dragon-01".
// An empty id is still sent as a field, which empties the slot; a field left out altogether is
// refused with 400.
std::string DeckForm(const std::vector<std::string>& orbs, const std::string& dragon) {
  std::string f;
  for (size_t i = 0; i < orbs.size(); ++i) f += Field("orbSlot" + std::to_string(i + 1) + "Id", orbs[i]) + "&";
  return f + Field("dragon", dragon);
}

// Gives each test a backend of its own on a new folder, so changes made by one test can't be seen
// by another.
class Backend : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!LocalBackend::NodeFound()) GTEST_SKIP() << "node is not installed: the local backend needs Node.js (scripts/setup)";
    static std::atomic<int> n{0};
    // The process id keeps test runs side by side apart and the counter the tests within one; a
    // folder left by an earlier process with the same id is removed first.
    dir_ = fs::temp_directory_path() / ("qv_backend_" + std::to_string(getpid()) + "_" + std::to_string(n++));
    fs::remove_all(dir_);
    Start();
  }
  void TearDown() override {
    // The backend ends before its folder is deleted, so it can't write there afterwards.
    backend_.reset();
    std::error_code ec;
    // TearDown also runs after a skipped SetUp, when no folder has been chosen and the path is
    // still empty.
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  // Starting again on the same folder takes up what the last backend stored there. Stop that one
  // first: the new object is built before the assignment drops the old one, and both would work on
  // one folder.
  void Start() {
    backend_ = std::make_unique<LocalBackend>(dir_);
    ASSERT_TRUE(backend_->Started()) << backend_->Log();
  }
  std::string Url(const std::string& path) const { return backend_->Base() + path; }
  // Signs in with the sample account on client; its access token.
  std::string SignIn(Client& client) {
    // The checks in here don't end the function, since gtest's fatal ones can't be used where a
    // value is returned. A reply object without a token gives an empty string.
    const std::string password = LocalBackend::SamplePassword(kEmail);
    EXPECT_FALSE(password.empty());
    const Reply r = client.Call("POST", Url("auth/signin"), Field("email", kEmail) + "&" + Field("password", password));
    EXPECT_EQ(r.status, 200) << r.body;
    return r.Json().value("accessToken", "");
  }

  fs::path dir_;
  std::unique_ptr<LocalBackend> backend_;
};

TEST_F(Backend, SignInServesTheSampleRecordsAsTheReadersTakeThem) {
  Client client;
  const std::string token = SignIn(client);
  EXPECT_GE(token.size(), 32u);
  bool http_only = false;
  EXPECT_FALSE(client.Cookie("Refresh", &http_only).empty());
  EXPECT_TRUE(http_only);

  // The seeded account answers the sample records as they are.
  const Reply me = client.Call("GET", Url("user/me"), "", token);
  ASSERT_EQ(me.status, 200) << me.body;
  // Compared as parsed JSON, so spacing and the order of members don't matter, but every value
  // does.
  EXPECT_EQ(me.Json(), json::parse(Asset("-SyncFrameFile/test_login_result.json")));
  EXPECT_EQ(client.Call("GET", Url("nft/orb?take=0"), "", token).Json(), json::parse(Asset("-SyncFrameFile/test_nft_orb.json")));
  EXPECT_EQ(client.Call("GET", Url("nft/dragon?take=0"), "", token).Json(),
            json::parse(Asset("-SyncFrameFile/test_nft_dragon.json")));
  // With take=0 there is no limit and all twelve orbs come; 2 cuts the list to two.
  EXPECT_EQ(client.Call("GET", Url("nft/orb?take=2"), "", token).Json()["list"].size(), 2u);

  MarbixSF_Account::User_inf_login user;
  // The same body goes through the client's own reader, which shows that it understands what the
  // backend really sends.
  ASSERT_TRUE(user.ReadJson(me.body));
  EXPECT_EQ(user.dic_user_deck_tbl.Count(), 5u);
  ASSERT_NE(user.Find_Deck_Cur(), nullptr);
  EXPECT_EQ(user.Find_Deck_Cur()->id, "deck-02");
  EXPECT_EQ(user.AddAll_Orb(client.Call("GET", Url("nft/orb?take=0"), "", token).body), 1);
  EXPECT_EQ(user.dic_Item_have_orb_tbl.Count(), 12u);

  // What the client fetches with no token: the balance document, the version text, the tables.
  EXPECT_EQ(QV_WWW::HttpGet(Url("csv")), Asset("-SyncFrameFile/test_csv_inf.json"));
  const auto version = QV_WWW::HttpGet(Url("version.txt"));
  ASSERT_TRUE(version.has_value());
  EXPECT_FALSE(version->empty());
  EXPECT_EQ(version->find('\n'), std::string::npos);  // compared exactly with the shown version
  // Walks the folder instead of naming the tables, so a table added later is checked too. The file
  // is decoded before the comparison because HttpGet is expected to give decoded text.
  for (const auto& f : fs::directory_iterator(fs::path(QV_Resources::Root()) / "GameTables")) {
    const std::string name = f.path().filename().string();
    EXPECT_EQ(QV_WWW::HttpGet(Url("GameTables/" + name)), QV_WWW::DecodeText(Asset("GameTables/" + name))) << name;
  }
}

TEST_F(Backend, ErrorBodiesAsTheReplyCheckReadsThem) {
  Client client;
  const std::string token = SignIn(client);
  // A form with nothing wrong in it, so the 404 of the cases that use it can only come from the
  // deck id.
  const std::string ok_deck = DeckForm({"orb-01", "", "", "", ""}, "dragon-01");
  // The two flags say which text the body must carry, not what it says. A refused sign-in has
  // both, a deck change that breaks a rule has just errorMsg, and a request with missing or
  // malformed fields just message.
  struct Case {
    const char* what;
    std::string method, path, form, token;
    long status;
    bool errorMsg, message;
  } cases[] = {
      {"wrong password", "POST", "auth/signin", Field("email", kEmail) + "&password=wrong", "", 401, true, true},
      {"unknown account", "POST", "auth/signin", "email=nobody%40example.com&password=x", "", 401, true, true},
      {"no password field", "POST", "auth/signin", Field("email", kEmail), "", 400, false, true},
      {"a token nobody issued", "GET", "user/me", "", "not-a-token", 401, false, true},
      {"orb not owned", "PATCH", "deck/deck-01", DeckForm({"orb-99", "", "", "", ""}, ""), token, 400, true, false},
      {"orb twice in a deck", "PATCH", "deck/deck-01", DeckForm({"orb-01", "orb-01", "", "", ""}, ""), token, 400, true,
       false},
      {"dragon not owned", "PATCH", "deck/deck-01", DeckForm({"", "", "", "", ""}, "dragon-99"), token, 400, true, false},
      {"unknown deck", "PATCH", "deck/deck-77", ok_deck, token, 404, true, false},
      {"empty deck id", "PATCH", "deck/", ok_deck, token, 404, true, false},
      {"select unknown deck", "POST", "deck/select/deck-77", "", token, 404, true, false},
      {"missing deck fields", "PATCH", "deck/deck-01", "orbSlot1Id=orb-01", token, 400, false, true},
      {"take not a number", "GET", "nft/orb?take=-1", "", token, 400, false, true},
      {"unknown path", "GET", "user/you", "", token, 404, false, false},
      {"wrong method", "DELETE", "user/me", "", token, 405, false, false},
  };
  for (const auto& c : cases) {
    const Reply r = client.Call(c.method, Url(c.path), c.form, c.token);
    // A body that isn't JSON counts as having neither text, so the cases with both flags false
    // accept one.
    const json body = r.Json();
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body;
    EXPECT_EQ(body.contains("errorMsg"), c.errorMsg) << c.what << ": " << r.body;
    EXPECT_EQ(body.contains("message"), c.message) << c.what << ": " << r.body;
  }
  // Every request that needs the bearer token is refused without one.
  const std::vector<std::pair<std::string, std::string>> guarded = {
      {"GET", "user/me"},         {"GET", "nft/orb?take=0"},  {"GET", "nft/dragon?take=0"},
      {"PATCH", "deck/deck-01"},  {"POST", "deck/select/deck-01"}, {"GET", "auth/logout"}};
  // The client still holds its refresh cookie here, so this also shows that the cookie alone opens
  // none of these paths. PATCH gets a good form, which leaves the missing token as the one reason
  // to refuse.
  for (const auto& [method, path] : guarded) {
    const Reply r = client.Call(method, Url(path), method == "PATCH" ? ok_deck : "");
    EXPECT_EQ(r.status, 401) << method << " " << path;
    EXPECT_EQ(r.Json(), json({{"statusCode", 401}, {"message", "Unauthorized"}})) << method << " " << path;
  }
  // The refused changes left the deck as it was.
  EXPECT_EQ(client.Call("GET", Url("user/me"), "", token).Json()["deckList"][0],
            json::parse(Asset("-SyncFrameFile/test_login_result.json"))["deckList"][0]);
}

TEST_F(Backend, TheRefreshCookieGivesANewTokenOnceAndLogoutEndsBoth) {
  Client client;
  const std::string first = SignIn(client);
  const std::string cookie = client.Cookie("Refresh");
  ASSERT_FALSE(cookie.empty());

  // No token is passed: the refresh cookie from the client's store is all that identifies the
  // login.
  const Reply refreshed = client.Call("POST", Url("auth/refresh"));
  ASSERT_EQ(refreshed.status, 200) << refreshed.body;
  const std::string second = refreshed.Json().value("accessToken", "");
  EXPECT_FALSE(second.empty());
  EXPECT_NE(second, first);
  EXPECT_NE(client.Cookie("Refresh"), cookie);  // the cookie is replaced
  EXPECT_EQ(client.Call("GET", Url("user/me"), "", second).status, 200);

  // A second client has a store of its own, so it sends no cookie but the one it is given by hand.
  // The old value fails because the refresh above has used it up.
  Client other;
  EXPECT_EQ(other.Call("POST", Url("auth/refresh")).status, 401);                         // no cookie
  EXPECT_EQ(other.Call("POST", Url("auth/refresh"), "", "", "Refresh=" + cookie).status, 401);  // used up

  // Read before the logout, while the store still has it, so that it can be tried afterwards from
  // the other client.
  const std::string last_cookie = client.Cookie("Refresh");
  EXPECT_EQ(client.Call("GET", Url("auth/logout"), "", second).status, 200);
  EXPECT_EQ(client.Call("GET", Url("user/me"), "", second).status, 401);
  EXPECT_EQ(other.Call("POST", Url("auth/refresh"), "", "", "Refresh=" + last_cookie).status, 401);

  // Neither a token nor a cookie reaches the backend's log.
  const std::string log = backend_->Log();
  // Finding a line that must be there comes first; on an empty log the search for secrets below
  // would pass without showing anything.
  EXPECT_NE(log.find("POST /auth/refresh 200"), std::string::npos) << log;
  for (const auto& secret : {first, second, cookie, last_cookie}) EXPECT_EQ(log.find(secret), std::string::npos);
}

TEST_F(Backend, DeckChangesOutliveARestart) {
  {
    // The block ends this client before the restart, so no token or cookie of the first run is
    // carried into the second.
    Client client;
    const std::string token = SignIn(client);
    EXPECT_EQ(client.Call("POST", Url("deck/select/deck-03"), "", token).Json(), json({{"selectedDeckId", "deck-03"}}));
    // The deck id arrives percent-encoded and is decoded. The change comes last, so nothing
    // written after it could keep it for it.
    const Reply r = client.Call("PATCH", Url("deck/deck%2D03"), DeckForm({"orb-12", "", "orb-03", "orb-04", "orb-05"}, "dragon-02"), token);
    ASSERT_EQ(r.status, 200) << r.body;
    // The answer holds the whole orb record for an id that was sent, and null for the slot sent
    // empty.
    EXPECT_EQ(r.Json()["orbSlot1"]["id"], "orb-12");
    EXPECT_TRUE(r.Json()["orbSlot2"].is_null());
  }
  ASSERT_EQ(backend_->Stop(), 0) << backend_->Log();  // SIGTERM ends it cleanly
  Start();

  Client client;
  MarbixSF_Account::User_inf_login user;
  // Signs in anew and reads the decks through the client's reader, so what is checked below can
  // only come from the stored data.
  ASSERT_TRUE(user.ReadJson(client.Call("GET", Url("user/me"), "", SignIn(client)).body));
  const user_deck_tbl* deck = user.Find_Deck_Cur();
  ASSERT_NE(deck, nullptr);
  EXPECT_EQ(deck->id, "deck-03");
  // Decks are numbered by position from 0, so "deck-03" is 2.
  EXPECT_EQ(deck->deck_no, 2);
  std::vector<std::string> orbs;
  // The slot that was emptied reads back as a null entry and is written as "" to compare it with
  // the ids sent.
  for (const auto& o : deck->beadsHaveID_arr) orbs.push_back(o ? o->id : "");
  EXPECT_EQ(orbs, (std::vector<std::string>{"orb-12", "", "orb-03", "orb-04", "orb-05"}));
  ASSERT_NE(deck->Get_Dragon(), nullptr);
  EXPECT_EQ(deck->Get_Dragon()->id, "dragon-02");
}

// Raw bytes on a fresh connection; the start of the reply.
std::string RawExchange(const std::string& base, const std::string& bytes) {
  const int port = std::stoi(base.substr(base.rfind(':') + 1));
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string reply;
  // A plain socket is used because libcurl can only send well-formed requests. One read of up to
  // 256 bytes is enough for the status line; if connecting, writing or reading fails the reply
  // stays empty, which the caller's check doesn't accept.
  if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && write(s, bytes.data(), bytes.size()) >= 0) {
    char buf[256];
    const ssize_t n = read(s, buf, sizeof buf);
    if (n > 0) reply.assign(buf, static_cast<size_t>(n));
  }
  close(s);
  return reply;
}

TEST_F(Backend, RefusesMalformedInputAndKeepsServing) {
  Client client;
  const std::string token = SignIn(client);
  // The first body is 1048577 bytes, one over the limit. "%zz" has no hex digits and "%E0%A4%A"
  // ends in half an escape, while "%FF%FE" decodes well but to bytes that aren't UTF-8. The table
  // paths try to leave the folder, plainly and encoded, or name a file it doesn't serve.
  struct Case {
    const char* what;
    std::string method, path, form;
    long status;
  } cases[] = {
      {"a body over 1 MiB", "PATCH", "deck/deck-01", std::string((1u << 20) + 1, 'a'), 413},
      {"a broken escape in the form", "PATCH", "deck/deck-01", "orbSlot1Id=%zz", 400},
      {"no UTF-8 in the form", "POST", "auth/signin", "email=%FF%FE&password=x", 400},
      {"a broken escape in the path", "POST", "deck/select/%E0%A4%A", "", 400},
      {"out of the table folder", "GET", "GameTables/../-SyncFrameFile/client_config.json", "", 404},
      {"an encoded way out", "GET", "GameTables/..%2F-SyncFrameFile%2Fclient_config.json", "", 404},
      {"a hidden name", "GET", "GameTables/.CSV_CONFIG_PAGE.csv", "", 404},
      {"no such table", "GET", "GameTables/CSV_NONE.csv", "", 404},
  };
  // Each request carries a valid token, so a refusal comes from the input and not from the bearer
  // check.
  for (const auto& c : cases) EXPECT_EQ(client.Call(c.method, Url(c.path), c.form, token).status, c.status) << c.what;
  // Finding the text at position 0 means that the reply starts with it; an empty reply fails.
  EXPECT_EQ(RawExchange(backend_->Base(), "NOT HTTP AT ALL\r\n\r\n").rfind("HTTP/1.1 400", 0), 0u);
  // The same token still works after all this, so the backend neither ended nor lost the login,
  // and the deck named in the refused changes is as it was seeded.
  EXPECT_EQ(client.Call("GET", Url("user/me"), "", token).status, 200);
  EXPECT_EQ(client.Call("GET", Url("user/me"), "", token).Json()["deckList"][0],
            json::parse(Asset("-SyncFrameFile/test_login_result.json"))["deckList"][0]);
}

}  // namespace
