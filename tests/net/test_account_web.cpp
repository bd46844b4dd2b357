// The account state's web requests, driven by a headless main loop: the one reply check and the
// error popup it opens, the owned-item loads with the waiting overlay, the empty-deck filling,
// and that nothing but a reply that passed the check changes local account data, and no secret
// reaches the log.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Resources.h"
#include "engine/QV_Widgets.h"
#include "local_backend.h"
#include "local_http_server.h"
#include "net/MarbixSF_Account.h"
#include "ui/QV_PopupSys.h"
#include "view/Marbix_Link_SFObj_Mono.h"
#include "web_test_support.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using A = MarbixSF_Account;

void ResetAccount() {
  A::user_inf_login = A::User_inf_login();
  A::accessToken.clear();
  A::http_addr_front.clear();
  A::check_empty_deck = 0;
  A::dlg_OnLoad_All_UserItem = nullptr;
  A::dlg_OnRecv_OnClick_BeadItem = nullptr;
  A::go_Panel_Waiting = nullptr;
}

class AccountWeb : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> n{0};
    dir_ = fs::temp_directory_path() / ("qv_account_web_" + std::to_string(getpid()) + "_" + std::to_string(n++));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
    QV_DataFolder::SetPath((dir_ / "data").string());
    QV_HttpRequest::ReloadCookies();
    ResetAccount();

    // The scene parts the account state reaches: the error popup with its label deeper down,
    // and the waiting overlay.
    QV_Scene& s = loop_.Scene();
    QV_GameObject* root = s.CreateObject("PopupSys");
    root->AddComponent<QV_PopupSys>();
    popup_ = s.CreateObject("PanelPopup_Error", root);
    popup_->AddComponent<QV_PopupObj>();
    label_ = s.CreateObject("Label", s.CreateObject("Frame", popup_))->AddComponent<QV_Widget_Label>();
    popup_->SetActive(false);
    waiting_ = s.CreateObject("Panel_Waiting");
    waiting_->SetActive(false);
    A::go_Panel_Waiting = waiting_;
    A::dlg_OnRecv_OnClick_BeadItem = [this] { ++bead_item_; };
    A::dlg_OnLoad_All_UserItem = [this](int32_t state) { filled_.push_back(state); };
  }
  void TearDown() override {
    QV_HttpRequest::AbortAll();
    QV_HttpRequest::Poll();
    ResetAccount();
    QV_DataFolder::SetPath("");
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  bool Idle() {
    return StepUntil(loop_, [] { return QV_HttpRequest::Pending() == 0; });
  }
  // The reply check's result for a GET of url, with short time-outs.
  int32_t Check(const std::string& url) {
    int32_t result = -1;
    auto req = QV_HttpRequest::Make(QV_HttpMethod::GET, url, [&](QV_HttpRequest* r, QV_HttpResponse* resp) {
      result = A::Default_Error_HTTP(r, resp);
    });
    req->SetConnectTimeout(300);
    req->SetTimeout(600);
    req->Send();
    EXPECT_TRUE(Idle());
    return result;
  }

  QV_MainLoop loop_;
  fs::path dir_;
  QV_GameObject* popup_ = nullptr;
  QV_Widget_Label* label_ = nullptr;
  QV_GameObject* waiting_ = nullptr;
  int bead_item_ = 0;
  std::vector<int32_t> filled_;
};

TEST_F(AccountWeb, TheReplyCheckAndWhatThePopupSays) {
  LocalHttpServer server;
  const std::string long_text(1000, 'e');
  struct Case {
    const char* what;
    int status;
    std::string body;
    int32_t result;
    std::string popup;
  } cases[] = {
      {"errorMsg only", 400, R"({"statusCode":400,"errorMsg":"Orb not owned: orb-99"})", 0, "Orb not owned: orb-99"},
      {"message only", 401, R"({"statusCode":401,"message":"Unauthorized"})", 0, "Unauthorized"},
      {"both", 401, R"({"errorMsg":"Login failed","message":"Wrong e-mail or password"})", 0,
       "Login failed/Wrong e-mail or password"},
      {"neither", 404, R"({"statusCode":404})", 0, ""},
      {"empty body", 500, "", 0, ""},
      {"no JSON", 502, "<html>Bad Gateway</html>", 0, ""},
      {"a long text is cut", 400, json{{"errorMsg", long_text}}.dump(), 0, std::string(200, 'e') + "..."},
      {"success", 200, "{}", 1, ""},
      {"not modified", 304, "", 1, ""},
  };
  int i = 0;
  for (const auto& c : cases) {
    const std::string path = "/r" + std::to_string(i++);
    server.Set(path, c.body, c.status);
    label_->text.clear();
    QV_LogCapture log;
    EXPECT_EQ(Check(server.Base() + path.substr(1)), c.result) << c.what;
    EXPECT_EQ(label_->text, c.popup) << c.what;
    if (c.result == 0) {
      EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Status Code: " + std::to_string(c.status))) << c.what;
    }
  }
  // The popup opened by name (one request per frame).
  loop_.StepFrames(8, 0.02);
  EXPECT_TRUE(popup_->IsActiveSelf());

  // Below HTTP the player gets the short line; libcurl's text goes to the log only.
  SilentListener silent;
  SilentListener blocked(true);
  struct Failure {
    const char* what;
    std::string url;
    std::string popup;
  } failures[] = {
      {"refused", RefusingBase(), "Request Finished with Error!"},
      {"no answer in time", silent.Base(), "Processing the request Timed Out!"},
      {"no connection in time", blocked.Base(), "Connection Timed Out!"},
  };
  for (const auto& f : failures) {
    label_->text.clear();
    QV_LogCapture log;
    EXPECT_EQ(Check(f.url), 0) << f.what;
    EXPECT_EQ(label_->text, f.popup) << f.what;
    EXPECT_TRUE(log.Contains(QV_LogLevel::Error, f.popup)) << f.what;
  }
  {
    QV_LogCapture log;
    Check(RefusingBase());
    EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Request Finished with Error! Failed to connect"));
  }
  // Aborted; not done; none.
  label_->text.clear();
  int32_t aborted = -1;
  auto req = QV_HttpRequest::Make(QV_HttpMethod::GET, silent.Base(),
                                  [&](QV_HttpRequest* r, QV_HttpResponse* resp) { aborted = A::Default_Error_HTTP(r, resp); });
  req->Send();
  req->Abort();
  ASSERT_TRUE(Idle());
  EXPECT_EQ(aborted, 0);
  EXPECT_EQ(label_->text, "Request Aborted!");
  label_->text.clear();
  auto unsent = QV_HttpRequest::Make(QV_HttpMethod::GET, server.Base() + "r0");
  EXPECT_EQ(A::Default_Error_HTTP(unsent.get(), nullptr), 0);
  EXPECT_EQ(A::Default_Error_HTTP(nullptr, nullptr), 0);
  EXPECT_EQ(label_->text, "");

  // The account's own loads report the same way and restore the screen.
  A::http_addr_front = RefusingBase();
  A::LoadAllOrbs();
  EXPECT_TRUE(waiting_->IsActiveSelf());
  ASSERT_TRUE(Idle());
  EXPECT_EQ(label_->text, "Request Finished with Error!");
  EXPECT_FALSE(waiting_->IsActiveSelf());
  EXPECT_EQ(bead_item_, 0);
}

TEST(AccountAddress, TheBaseAddressIsTheClientConfigurations) {
  QV_LogCapture log;
  _Config_Json_File::loaded = false;
  Marbix_Link_SFObj_Mono::Load_Config_Json();
  EXPECT_EQ(A::http_addr_front, "http://127.0.0.1:8080/");
  EXPECT_EQ(A::Url("user/me"), "http://127.0.0.1:8080/user/me");
  A::http_addr_front.clear();
}

json Orb(const std::string& id, int level) {
  return {{"id", id}, {"tokenId", 1}, {"grade", 1}, {"potential", 10}, {"level", level},
          {"skill", 2}, {"damage", 10}, {"element", "FIRE"}};
}

TEST_F(AccountWeb, OnlyAReplyThatPassedChangesTheAccount) {
  LocalHttpServer server;
  A::http_addr_front = server.Base();
  A::User_inf_login& u = A::user_inf_login;
  QV_LogCapture log;

  // No decks: the filling ends at once.
  A::Check_Empty_Deck();
  EXPECT_EQ(filled_, (std::vector<int32_t>{1}));

  // Two incomplete decks, one with an id that must be escaped; nothing owned yet: the filling
  // ends without a request and hides the overlay.
  json d0 = {{"id", "k0"}, {"orbSlot1", Orb("o1", 0)}};
  json d1 = {{"id", "k 1/\xC3\xA9"}};
  ASSERT_TRUE(u.ReadJson(json{{"id", "u1"}, {"deckList", {d0, d1}}}.dump()));
  filled_.clear();
  waiting_->SetActive(true);
  A::Check_Empty_Deck();
  EXPECT_EQ(filled_, (std::vector<int32_t>{1}));
  EXPECT_EQ(A::check_empty_deck, 5);
  EXPECT_FALSE(waiting_->IsActiveSelf());
  EXPECT_TRUE(server.Requests().empty());

  // A failed orb load changes nothing.
  ASSERT_EQ(u.AddAll_Orb(json{{"list", {Orb("o1", 1), Orb("o2", 1), Orb("o3", 1)}}}.dump()), 1);
  ASSERT_EQ(u.AddAll_Dragon(R"({"list":[{"id":"g1","element":"ICE"}]})"), 1);
  server.Set("/nft/orb", R"({"list":[]})", 500);
  A::LoadAllOrbs();
  ASSERT_TRUE(Idle());
  EXPECT_EQ(u.dic_Item_have_orb_tbl.Keys(), (std::vector<std::string>{"o1", "o2", "o3"}));
  EXPECT_EQ(bead_item_, 0);
  EXPECT_FALSE(waiting_->IsActiveSelf());

  // Every deck patch fails: the cursor still moves on, missing positions go as empty ids, and
  // the filling ends at index 5 with the local decks as they were.
  server.Set("/deck/k0", R"({"errorMsg":"Orb not owned: o1"})", 400);
  server.Set("/deck/k%201%2F%C3%A9", "{}", 500);
  server.Set("/deck/", R"({"statusCode":404,"errorMsg":"No such deck: "})", 404);
  filled_.clear();
  A::check_empty_deck = 0;
  A::Check_Empty_Deck();
  ASSERT_TRUE(Idle());
  EXPECT_EQ(filled_, (std::vector<int32_t>{1}));
  EXPECT_EQ(A::check_empty_deck, 5);
  EXPECT_EQ(server.Requests(), (std::vector<std::string>{"/nft/orb", "/deck/k0", "/deck/k%201%2F%C3%A9", "/deck/",
                                                         "/deck/", "/deck/"}));
  EXPECT_EQ(label_->text, "No such deck: ");
  ASSERT_EQ(u.dic_user_deck_tbl.Count(), 2u);
  EXPECT_EQ(u.Find_Deck(0)->orb_slot2->id, "");
  EXPECT_EQ(u.Find_Deck(0)->beadsHaveID_arr[1]->id, "");
  EXPECT_EQ(u.Find_Deck(1)->dragon_slot->id, "");
  EXPECT_TRUE(u.Find_Deck(0)->Check_Empty());

  // A passing reply replaces the orbs; a repeated id keeps its first place with the later values.
  server.Set("/nft/orb", json{{"list", {Orb("o7", 1), Orb("o8", 1), Orb("o7", 4)}}}.dump());
  A::check_empty_deck = 3;
  A::LoadAllOrbs();
  ASSERT_TRUE(Idle());
  EXPECT_EQ(u.dic_Item_have_orb_tbl.Keys(), (std::vector<std::string>{"o7", "o8"}));
  EXPECT_EQ(u.Find_Orb("o7")->level, 4);
  EXPECT_EQ(bead_item_, 1);
  EXPECT_EQ(A::check_empty_deck, 0);
}

class AccountBackend : public AccountWeb {
 protected:
  void SetUp() override {
    if (!LocalBackend::NodeFound()) GTEST_SKIP() << "node is not installed: the local backend needs Node.js (scripts/setup)";
    AccountWeb::SetUp();
    backend_ = std::make_unique<LocalBackend>(dir_ / "backend");
    ASSERT_TRUE(backend_->Started()) << backend_->Log();
    A::http_addr_front = backend_->Base();
  }
  void TearDown() override {
    backend_.reset();
    AccountWeb::TearDown();
  }
  // Sends and steps until done; the reply body ("" unless it passed the check).
  std::string Call(QV_HttpMethod m, const std::string& path, bool bearer,
                   const std::vector<std::pair<std::string, std::string>>& fields = {}) {
    std::string body;
    auto req = QV_HttpRequest::Make(m, A::Url(path), [&](QV_HttpRequest* r, QV_HttpResponse* resp) {
      if (A::Default_Error_HTTP(r, resp) == 1) body = resp->DataAsText;
    });
    if (bearer) A::HttpHeader_Authorization(*req);
    for (const auto& [k, v] : fields) req->AddField(k, v);
    req->Send();
    EXPECT_TRUE(Idle()) << path;
    return body;
  }
  std::string Cookie() const {
    std::ifstream in(QV_HttpRequest::CookieFile());
    std::string value;
    for (std::string line; std::getline(in, line);) {
      const size_t tab = line.rfind('\t');
      if (tab != std::string::npos && line.find("\tRefresh\t") != std::string::npos) value = line.substr(tab + 1);
    }
    return value;
  }

  std::unique_ptr<LocalBackend> backend_;
};

TEST_F(AccountBackend, LoadsAndTheDeckFillingAgainstTheService) {
  QV_LogCapture log;
  const std::string password = LocalBackend::SamplePassword("tester@example.com");
  const std::string signin = Call(QV_HttpMethod::POST, "auth/signin", false, {{"email", "tester@example.com"}, {"password", password}});
  A::accessToken = json::parse(signin, nullptr, false).value("accessToken", "");
  ASSERT_FALSE(A::accessToken.empty());
  A::User_inf_login& u = A::user_inf_login;
  ASSERT_TRUE(u.ReadJson(Call(QV_HttpMethod::GET, "user/me", true)));
  ASSERT_EQ(u.dic_user_deck_tbl.Count(), 5u);
  ASSERT_TRUE(u.Find_Deck(4)->Check_Empty());

  // The orb loads show the overlay once sent; the dragon load leaves it alone.
  A::LoadAllOrbs();
  EXPECT_TRUE(waiting_->IsActiveSelf());
  ASSERT_TRUE(Idle());
  EXPECT_EQ(u.dic_Item_have_orb_tbl.Count(), 12u);
  EXPECT_EQ(bead_item_, 1);
  waiting_->SetActive(false);
  A::LoadAllMarbixs();
  EXPECT_FALSE(waiting_->IsActiveSelf());
  ASSERT_TRUE(Idle());
  EXPECT_EQ(u.GetDragon_List(-1).size(), 4u);
  A::Load_All_UserItem();
  EXPECT_TRUE(waiting_->IsActiveSelf());
  ASSERT_TRUE(Idle());
  EXPECT_EQ(u.dic_Item_have_orb_tbl.Count(), 12u);
  EXPECT_EQ(bead_item_, 3);

  // Only deck-05 lacks orbs: it takes the first five owned orbs and the first dragon, sent as
  // the deck's fields, and the local deck follows the service's answer.
  A::Check_Empty_Deck();
  ASSERT_TRUE(Idle());
  EXPECT_EQ(filled_, (std::vector<int32_t>{1}));
  EXPECT_EQ(label_->text, "");
  const std::vector<std::string> want = {"orb-01", "orb-02", "orb-03", "orb-04", "orb-05"};
  auto ids = [](const user_deck_tbl* d) {
    std::vector<std::string> v;
    for (const auto& o : d->beadsHaveID_arr) v.push_back(o ? o->id : "");
    return v;
  };
  EXPECT_EQ(ids(u.Find_Deck(4)), want);
  EXPECT_FALSE(u.Find_Deck(4)->Check_Empty());
  A::User_inf_login again;
  ASSERT_TRUE(again.ReadJson(Call(QV_HttpMethod::GET, "user/me", true)));
  EXPECT_EQ(ids(again.Find_Deck(4)), want);
  EXPECT_EQ(again.Find_Deck(4)->dragon_slot->id, "dragon-01");
  EXPECT_EQ(ids(again.Find_Deck(0)), ids(u.Find_Deck(0)));

  // Neither the token, the refresh cookie nor the password reached the log.
  const std::string cookie = Cookie();
  ASSERT_FALSE(cookie.empty());
  EXPECT_TRUE(QV_HttpRequest::HasCookie("Refresh"));
  for (const std::string& secret : {A::accessToken, cookie, password}) EXPECT_FALSE(log.Contains(secret));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Info, "SetHttpArg_Deck : deck-05 : 4 : orb-01"));
}

}  // namespace
