// The config popup and the lobby's popups built in one call: the music and effect switches move
// the sound facade and the account's stored switches together, the language list, logout against
// the local backend (signed out there, the login forgotten here, the title scene loaded) and a
// refused logout, and the profile view reading the account's user.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/QV_Localization.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Resources.h"
#include "engine/QV_WidgetLists.h"
#include "local_backend.h"
#include "net/MarbixSF_Account.h"
#include "net/PanelPopup_Config.h"
#include "net/QV_Http.h"
#include "toolkit/QVSound.h"
#include "ui/PanelPopup_Lobby.h"
#include "ui/QV_UI_Dress.h"
#include "view/QVGoPoolName.h"
#include "view/QVPool.h"
#include "web_test_support.h"

namespace {

namespace fs = std::filesystem;
using A = MarbixSF_Account;

// Fixture for popup tests without a server. SetUp builds a scene with the pool, the sound manager,
// the popup system and the lobby popups. The account switches, link hooks and language source are
// static and outlive the fixture, so TearDown must reset what SetUp or a test changes.
class ConfigPopup : public ::testing::Test {
 protected:
  void SetUp() override {
    QV_Scene& scene = loop_.Scene();
    scene.CreateObject("_QVPoolGlobal")->AddComponent<QVGoPoolName>();
    mng_ = scene.CreateObject("_QVSoundMng")->AddComponent<QVSoundMng>();
    QVPool::InitMng();
    QVSound::Init();
    // The source translates one term only, Off in Korean. Other lookups return nullopt and the
    // label shows the term itself, so On reads "On" in either language and Off reads "OFF-ko" in
    // Korean.
    QV_Localization::SetSource({"English", "Korean"}, [](std::string_view term, std::string_view language)
                                                          -> std::optional<std::string> {
      if (term == "Off" && language == "Korean") return std::string("OFF-ko");
      return std::nullopt;
    });
    QV_Localization::SetCurrentLanguage("English");
    sys_ = Dress_PopupSys(scene);
    Dress_LobbyPopups(sys_);
    // The hook captures this fixture, so TearDown has to clear it before the fixture is destroyed.
    // The count tells whether a click started the lobby music.
    PanelPopup_Config_Link::playBgm_LobbyMain = [this] { ++lobby_music_; };
    loop_.Step(0.02);
  }
  void TearDown() override {
    // Requests still out are aborted and polled first, so a callback run here still finds the
    // hooks and the scene in place.
    QV_HttpRequest::AbortAll();
    QV_HttpRequest::Poll();
    PanelPopup_Config_Link::playBgm_LobbyMain = nullptr;
    PanelPopup_Config_Link::markLoggedOut = nullptr;
    QV_PopupClose_Link::closeMatchSocket = nullptr;
    UIUserProfile_Link::user = nullptr;
    QV_Localization::ClearSource();
    // Back to on for the next test: SwitchesMoveTheSoundAndTheAccountTogether ends with effects
    // off, while WithoutSoundManagerNothingChanges expects both on without setting them.
    A::config_snd_bgm_toggle = A::config_snd_eff_toggle = true;
    A::Clear_Login();
  }

  // A missing popup, or one of another type, comes back as null and is recorded as a failure. The
  // step gives the popup a frame before a test reads its labels.
  PanelPopup_Config* OpenConfig() {
    auto* p = dynamic_cast<PanelPopup_Config*>(QV_PopupSys::OpenPopup("PanelPopup_Config"));
    EXPECT_NE(p, nullptr);
    loop_.Step(0.02);
    return p;
  }
  // The path is relative to root. ASSERT macros can't be used in a function that returns a value,
  // so a failed find is recorded and null is returned.
  QV_GameObject* At(QV_Component* root, const std::string& path) {
    QV_Transform* t = root->GetTransform()->Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? t->GetGameObject() : nullptr;
  }
  void Click(QV_Component* root, const std::string& path) {
    EXPECT_TRUE(At(root, path)->GetComponent<QV_Widget_Button>()->Click()) << path;
  }
  // The term behind a label, not its text: a label showing OFF-ko has the term Off.
  static std::string Term(const QV_Handle<QV_Widget_Label>& lb) { return lb->GetComponent<QV_Widget_Localize>()->key; }

  QV_MainLoop loop_;
  // These two point at components living in the scene of loop_; the fixture doesn't own them.
  QVSoundMng* mng_ = nullptr;
  QV_PopupSys* sys_ = nullptr;
  int lobby_music_ = 0;
};

TEST_F(ConfigPopup, SwitchesMoveTheSoundAndTheAccountTogether) {
  const QV_Color white(1, 1, 1, 1), grey(0.5f, 0.5f, 0.5f, 1);
  // The labels show the account's stored switches, whatever the manager holds.
  A::config_snd_bgm_toggle = true;
  A::config_snd_eff_toggle = false;
  mng_->playEff = false;
  PanelPopup_Config* p = OpenConfig();
  EXPECT_EQ(p->lb_bgm->text, "On");
  EXPECT_EQ(p->lb_bgm->color, white);
  EXPECT_EQ(p->lb_sndEff->text, "Off");
  EXPECT_EQ(p->lb_sndEff->color, grey);
  EXPECT_EQ(Term(p->lb_sndEff), "Off");

  // The rows build on each other: each is the state after one more click, starting from music on
  // and effects off. lobby_music is a running total, so it stays 0 when music goes off, becomes 1
  // when it comes back, and effect clicks leave it at 1.
  struct Step {
    const char* button;
    bool bgm, eff;
    int lobby_music;
  } steps[] = {
      {"BT_BGM", false, false, 0},
      {"BT_BGM", true, false, 1},  // music back on starts the lobby's
      {"BT_SndEff", true, true, 1},
      {"BT_SndEff", true, false, 1},
  };
  for (const Step& s : steps) {
    Click(p, s.button);
    // One switch is read from the manager, the facade and the account, so any of them lagging
    // behind the click fails its own check.
    EXPECT_EQ(mng_->playBGM, s.bgm) << s.button;
    EXPECT_EQ(QVSound::Get_ToggleBGM(), s.bgm) << s.button;
    EXPECT_EQ(A::config_snd_bgm_toggle, s.bgm) << s.button;
    EXPECT_EQ(mng_->playEff, s.eff) << s.button;
    EXPECT_EQ(A::config_snd_eff_toggle, s.eff) << s.button;
    EXPECT_EQ(p->lb_bgm->text, s.bgm ? "On" : "Off") << s.button;
    EXPECT_EQ(p->lb_bgm->color, s.bgm ? white : grey) << s.button;
    EXPECT_EQ(Term(p->lb_bgm), s.bgm ? "On" : "Off") << s.button;
    EXPECT_EQ(p->lb_sndEff->text, s.eff ? "On" : "Off") << s.button;
    EXPECT_EQ(lobby_music_, s.lobby_music) << s.button;
  }
}

TEST_F(ConfigPopup, WithoutSoundManagerNothingChanges) {
  PanelPopup_Config* p = OpenConfig();
  // Only the facade's handle is cut, after the popup has opened normally; the manager itself stays
  // in the scene. The handle is static, so it is kept here and put back after the clicks.
  QV_Handle<QVSoundMng> saved = QVSound::g_Mng;
  QVSound::g_Mng = nullptr;
  QV_LogCapture log;
  Click(p, "BT_BGM");
  Click(p, "BT_SndEff");
  QVSound::g_Mng = saved;
  EXPECT_TRUE(log.Contains("no sound manager"));
  EXPECT_TRUE(A::config_snd_bgm_toggle);
  EXPECT_TRUE(A::config_snd_eff_toggle);
  EXPECT_EQ(p->lb_bgm->text, "On");
  EXPECT_EQ(lobby_music_, 0);
}

TEST_F(ConfigPopup, LanguageListSetsAKnownLanguage) {
  PanelPopup_Config* p = OpenConfig();
  auto* list = At(p, "PopupList_Language")->GetComponent<QV_Widget_PopupList>();
  EXPECT_EQ(list->items, (std::vector<std::string>{"English", "Korean"}));
  ASSERT_TRUE(list->Open());
  ASSERT_TRUE(list->Select("Korean"));
  EXPECT_EQ(QV_Localization::CurrentLanguage(), "Korean");
  EXPECT_EQ(list->textLabel->GetComponent<QV_Widget_Localize>()->key, "Korean");
  // The switch labels follow the language.
  Click(p, "BT_BGM");
  EXPECT_EQ(p->lb_bgm->text, "OFF-ko");
  // A text that names no language keeps the current one but becomes the label's term.
  list->Set("Klingon");
  EXPECT_EQ(QV_Localization::CurrentLanguage(), "Korean");
  EXPECT_EQ(list->textLabel->GetComponent<QV_Widget_Localize>()->key, "Klingon");
}

TEST_F(ConfigPopup, ProfileReadsTheAccountUser) {
  ASSERT_TRUE(A::user_inf_login.TEST_login_result());
  auto* p = dynamic_cast<PanelPopup_UserProfileInf*>(QV_PopupSys::OpenPopup("PanelPopup_UserProfileInf"));
  ASSERT_NE(p, nullptr);
  loop_.Step(0.02);
  UIUserProfileInf* v = p->uIUserProfileInf.Get();
  // Expected texts are made from the account's fields with the view's own formatters, so this
  // checks which fields the view reads, not how they are formatted.
  const A::User_inf_login& u = A::user_inf_login;
  EXPECT_EQ(v->lb_userID->text, u.email);
  EXPECT_EQ(v->lb_userWinNum->text, std::to_string(u.win));
  EXPECT_EQ(v->lb_userWinRate->text, UIUserProfileInf::WinRate_Text(u.win, u.lose));
  EXPECT_EQ(v->lb_userTqp->text, UIUserProfileInf::Currency_Text(u.tqp));
  ASSERT_NE(u.GetDeck_Dragon(), nullptr);
  EXPECT_EQ(At(v, "UIEmblemInf/lb_nft_id")->GetComponent<QV_Widget_Label>()->text, "NFTID:" + u.GetDeck_Dragon()->id);
}

// Against the local backend: a signed-in account logs out there and here.
class ConfigLogout : public ConfigPopup {
 protected:
  static void SetUpTestSuite() {
    if (!LocalBackend::NodeFound()) return;
    static std::atomic<int> n{0};
    dir_ = fs::temp_directory_path() / ("qv_config_" + std::to_string(getpid()) + "_" + std::to_string(n++));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
    backend_ = new LocalBackend(dir_ / "backend");
  }
  static void TearDownTestSuite() {
    // The backend goes before the folder it was given. Deleting null is harmless when Node was not
    // found, and the error code keeps a failed removal from throwing.
    delete backend_;
    backend_ = nullptr;
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void SetUp() override {
    if (!backend_) GTEST_SKIP() << "node is not installed: the local backend needs Node.js (scripts/setup)";
    ASSERT_TRUE(backend_->Started()) << backend_->Log();
    // The path is set before the cookies are reloaded, so that the reload looks in the test's own
    // folder.
    QV_DataFolder::SetPath((dir_ / "data").string());
    QV_HttpRequest::ReloadCookies();
    ConfigPopup::SetUp();
    A::http_addr_front = backend_->Base();
    loop_.Scene().RegisterScene("Title", [](QV_Scene& s) { s.CreateObject("TitleMarker"); });
    PanelPopup_Config_Link::markLoggedOut = [this] { ++marked_; };
    QV_PopupClose_Link::closeMatchSocket = [this] { ++socket_closed_; };
  }
  void TearDown() override {
    // TearDown also runs after a skipped SetUp; then the base SetUp never ran and there is nothing
    // to undo.
    if (!backend_) return;
    ConfigPopup::TearDown();
    A::http_addr_front.clear();
    QV_DataFolder::SetPath("");
  }

  void SignIn() {
    auto req = QV_HttpRequest::Make(QV_HttpMethod::POST, A::Url("auth/signin"), [](QV_HttpRequest* r, QV_HttpResponse* resp) {
      if (A::Default_Error_HTTP(r, resp) == 1) A::Take_AccessToken(resp->DataAsText);
    });
    req->AddField("email", "tester@example.com");
    req->AddField("password", LocalBackend::SamplePassword("tester@example.com"));
    req->Send();
    ASSERT_TRUE(StepUntil(loop_, [] { return QV_HttpRequest::Pending() == 0; }));
    ASSERT_FALSE(A::accessToken.empty());
    ASSERT_TRUE(QV_HttpRequest::HasCookie("Refresh"));
    // A user record is put in place too, so the tests can see it emptied by a logout or kept after
    // a refusal.
    ASSERT_TRUE(A::user_inf_login.TEST_login_result());
  }
  // A request of the bearer's own that the backend answers only while the token is live.
  int UserMeStatus(const std::string& token) {
    // -1 means not answered yet and ends the wait once it changes; 0 means the request finished
    // without a response.
    int status = -1;
    auto req = QV_HttpRequest::Make(QV_HttpMethod::GET, A::Url("user/me"), [&status](QV_HttpRequest*, QV_HttpResponse* resp) {
      status = resp ? resp->StatusCode : 0;
    });
    req->AddHeader("Authorization", "Bearer " + token);
    req->Send();
    EXPECT_TRUE(StepUntil(loop_, [&status] { return status != -1; }));
    return status;
  }

  static inline LocalBackend* backend_ = nullptr;
  static inline fs::path dir_;
  int marked_ = 0;
  int socket_closed_ = 0;
};

TEST_F(ConfigLogout, LogoutSignsOutForgetsTheLoginAndLoadsTitle) {
  SignIn();
  // Kept because logout empties A::accessToken, and the last check needs the old token.
  const std::string token = A::accessToken;
  PanelPopup_Config* p = OpenConfig();
  // The profile popup is open as well while the logout empties the user it reads.
  QV_PopupSys::OpenPopup("PanelPopup_UserProfileInf");
  loop_.Step(0.02);
  QV_LogCapture log;
  Click(p, "BT_Logout");
  Click(p, "BT_Logout");  // a second click while the first is out sends nothing
  // No frame is stepped between the clicks, so the first request is still out and the count would
  // be 2 if the second had sent one.
  EXPECT_EQ(QV_HttpRequest::Pending(), 1u);
  ASSERT_TRUE(StepUntil(loop_, [this] { return loop_.Scene().ActiveSceneName() == "Title"; }));
  EXPECT_TRUE(log.Contains("OnLogoutComplete : "));
  EXPECT_NE(loop_.Scene().Find("TitleMarker"), nullptr);
  EXPECT_EQ(marked_, 1);
  EXPECT_EQ(socket_closed_, 1);
  EXPECT_EQ(A::accessToken, "");
  EXPECT_EQ(A::user_inf_login.email, "");
  EXPECT_TRUE(A::user_inf_login.Check_NullDeck());
  EXPECT_FALSE(QV_HttpRequest::HasCookie("Refresh"));
  // The backend dropped the token: it was sent as the bearer.
  EXPECT_EQ(UserMeStatus(token), 401);
}

TEST_F(ConfigLogout, RefusedLogoutShowsTheErrorAndStays) {
  SignIn();
  const std::string token = A::accessToken;
  // Only the client's copy is spoiled. The backend refuses this bearer while the real session
  // stays live, which the 200 for the kept token confirms below.
  A::accessToken = "not-a-token";
  PanelPopup_Config* p = OpenConfig();
  Click(p, "BT_Logout");
  ASSERT_TRUE(StepUntil(loop_, [] { return QV_HttpRequest::Pending() == 0; }));
  // A few more frames, so that a title load wrongly asked for by the refusal would have time to
  // show.
  loop_.StepFrames(3, 0.02);
  EXPECT_EQ(loop_.Scene().Find("TitleMarker"), nullptr);
  EXPECT_TRUE(At(sys_, "PanelPopup_Error")->IsActiveSelf());
  EXPECT_TRUE(p->GetGameObject()->IsActiveSelf());
  EXPECT_EQ(marked_, 0);
  EXPECT_EQ(socket_closed_, 0);
  EXPECT_EQ(A::user_inf_login.email, "tester@example.com");
  EXPECT_TRUE(QV_HttpRequest::HasCookie("Refresh"));
  EXPECT_EQ(UserMeStatus(token), 200);
  // The popup can try again.
  A::accessToken = token;
  // Unlike the second click in the test above, this one must send: the finished refusal has to
  // leave the button usable.
  Click(p, "BT_Logout");
  ASSERT_TRUE(StepUntil(loop_, [this] { return loop_.Scene().Find("TitleMarker") != nullptr; }));
}

}  // namespace
