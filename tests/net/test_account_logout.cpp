// The account state's token from a sign-in or refresh reply, and logout: after it nothing of the
// login is left to sign the next run in, neither in memory nor in the data folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Resources.h"
#include "local_backend.h"
#include "net/MarbixSF_Account.h"
#include "web_test_support.h"

namespace {

namespace fs = std::filesystem;
using A = MarbixSF_Account;

TEST(AccountToken, OnlyAReplyWithATokenChangesIt) {
  struct Case {
    const char* reply;
    bool taken;
  } cases[] = {
      {R"({"accessToken":"tok-1","refreshToken":"r"})", true},
      {R"({"refreshToken":"r"})", false},
      {R"({"accessToken":""})", false},
      {R"({"accessToken":7})", false},
      {R"(["accessToken"])", false},
      {"accessToken=tok-2", false},
  };
  for (const auto& c : cases) {
    A::accessToken = "before";
    QV_LogCapture log;
    EXPECT_EQ(A::Take_AccessToken(c.reply), c.taken) << c.reply;
    EXPECT_EQ(A::accessToken, c.taken ? "tok-1" : "before") << c.reply;
    // The reply is a secret: a refused one is not written out.
    EXPECT_FALSE(log.Contains("accessToken")) << c.reply;
  }
  A::accessToken.clear();
}

TEST(AccountLogout, ClearsTheTokensTheCookieFileAndTheUser) {
  if (!LocalBackend::NodeFound()) GTEST_SKIP() << "node is not installed: the local backend needs Node.js (scripts/setup)";
  static std::atomic<int> n{0};
  const fs::path dir = fs::temp_directory_path() / ("qv_logout_" + std::to_string(getpid()) + "_" + std::to_string(n++));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  QV_DataFolder::SetPath((dir / "data").string());
  QV_HttpRequest::ReloadCookies();
  LocalBackend backend(dir / "backend");
  ASSERT_TRUE(backend.Started()) << backend.Log();

  // A sign-in leaves the token, the refresh cookie (in the file too) and, with user/me, the user.
  QV_MainLoop loop;
  A::http_addr_front = backend.Base();
  auto signin = QV_HttpRequest::Make(QV_HttpMethod::POST, A::Url("auth/signin"), [](QV_HttpRequest* r, QV_HttpResponse* resp) {
    if (A::Default_Error_HTTP(r, resp) == 1) A::Take_AccessToken(resp->DataAsText);
  });
  signin->AddField("email", "tester@example.com");
  signin->AddField("password", LocalBackend::SamplePassword("tester@example.com"));
  signin->Send();
  ASSERT_TRUE(StepUntil(loop, [] { return QV_HttpRequest::Pending() == 0; }));
  ASSERT_FALSE(A::accessToken.empty());
  ASSERT_TRUE(A::user_inf_login.TEST_login_result());
  A::user_inf_login.AddAll_Orb(QV_Resources::LoadText("-SyncFrameFile/test_nft_orb").value_or(""));
  ASSERT_FALSE(A::user_inf_login.GetOrb_List(-1).empty());
  A::refreshToken = "slot";
  ASSERT_TRUE(QV_HttpRequest::HasCookie("Refresh"));
  ASSERT_TRUE(fs::exists(QV_HttpRequest::CookieFile()));

  EXPECT_TRUE(A::Clear_Login());
  EXPECT_EQ(A::accessToken, "");
  EXPECT_EQ(A::refreshToken, "");
  EXPECT_EQ(A::user_inf_login.id, "");
  EXPECT_EQ(A::user_inf_login.email, "");
  EXPECT_TRUE(A::user_inf_login.Check_NullDeck());
  EXPECT_TRUE(A::user_inf_login.GetOrb_List(-1).empty());
  EXPECT_FALSE(QV_HttpRequest::HasCookie("Refresh"));
  EXPECT_FALSE(fs::exists(QV_HttpRequest::CookieFile()));
  // The next run reads the data folder again and finds nothing either.
  QV_HttpRequest::ReloadCookies();
  EXPECT_FALSE(QV_HttpRequest::HasCookie("Refresh"));
  // A second logout has nothing left to clear.
  EXPECT_TRUE(A::Clear_Login());

  A::http_addr_front.clear();
  QV_DataFolder::SetPath("");
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
