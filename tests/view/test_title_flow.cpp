// The title scene end to end against the local backend, headless: start-up, the version check,
// sign-in through the login popup with its input checks, refresh from the stored cookie, the user
// record and the tables, and the move to the lobby through the loading panel; the older title
// panel and login popup; and the headless client program signing in by itself.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "data/CSV_Kestrow.h"
#include "data/MD_CSV.h"
#include "data/client/Account_MD.h"
#include "data/client/MD_TemplateInit.h"
#include "engine/QV_Application.h"
#include "engine/QV_Localization.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Resources.h"
#include "engine/QV_Settings.h"
#include "engine/QV_Widgets.h"
#include "local_backend.h"
#include "local_http_server.h"
#include "net/MarbixSF_Account.h"
#include "net/QV_Http.h"
#include "proc.h"
#include "toolkit/QV_Engine.h"
#include "toolkit/QV_Widget.h"
#include "ui/QV_PopupSys.h"
#include "view/Marbix_Link_SFObj_Mono.h"
#include "view/PanelPopup_Login_SF.h"
#include "view/Panel_Title.h"
#include "view/Panel_Title_Scene.h"
#include "web_test_support.h"

namespace {

namespace fs = std::filesystem;
using A = MarbixSF_Account;
using namespace std::chrono_literals;

const char* const kEmail = "tester@example.com";
const char* const kStates[] = {"Login...", "Loading User Info...", "Loading GameData...", "Setting User Info..."};

fs::path TempDir(const char* what) {
  static std::atomic<int> n{0};
  fs::path d = fs::temp_directory_path() / (std::string(what) + "_" + std::to_string(getpid()) + "_" + std::to_string(n++));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class TitleFlow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!LocalBackend::NodeFound()) return;
    backend_dir_ = TempDir("qv_title_backend");
    backend_ = new LocalBackend(backend_dir_);
  }
  static void TearDownTestSuite() {
    delete backend_;
    backend_ = nullptr;
    std::error_code ec;
    fs::remove_all(backend_dir_, ec);
  }

  void SetUp() override {
    if (!backend_) GTEST_SKIP() << "node is not installed: the local backend needs Node.js (scripts/setup)";
    ASSERT_TRUE(backend_->Started()) << backend_->Log();
    dir_ = TempDir("qv_title");
    QV_DataFolder::SetPath(dir_.string());
    QV_HttpRequest::ReloadCookies();
    QV_Settings::Reload();
    QV_Application::ClearRecord();
    saved_ = {_Config_Json_File::loaded, _Config_Json_File::http_addr_front, _Config_Json_File::http_addr_version,
              _Config_Json_File::http_addr_web, _Config_Json_File::http_addr_csv};
    // The local backend serves every address of the title on one; the others are relative.
    _Config_Json_File::loaded = true;
    _Config_Json_File::http_addr_front = backend_->Base();
    _Config_Json_File::http_addr_version = "version.txt";
    _Config_Json_File::http_addr_web = "";
    _Config_Json_File::http_addr_csv = "GameTables/";
    ResetAccount();
    MD_CSV::Clear();
    // Every term a label is asked to show, in order; "Login..." has a translation.
    QV_Localization::SetSource({"English"}, [this](std::string_view term, std::string_view) -> std::optional<std::string> {
      if (!term.empty()) terms_.emplace_back(term);
      if (term == "Login...") return std::string("Signing in...");
      return std::nullopt;
    });
  }
  void TearDown() override {
    QV_HttpRequest::AbortAll();
    QV_HttpRequest::Poll();
    loop_.reset();
    QV_Localization::ClearSource();
    if (dir_.empty()) return;
    std::tie(_Config_Json_File::loaded, _Config_Json_File::http_addr_front, _Config_Json_File::http_addr_version,
             _Config_Json_File::http_addr_web, _Config_Json_File::http_addr_csv) = saved_;
    ResetAccount();
    MD_CSV::Clear();
    QV_PopupClose_Link::isDuplicated = nullptr;
    QV_PopupClose_Link::isDifferentVersion = nullptr;
    QV_PopupClose_Link::web_site_addr.clear();
    QV_Application::ClearRecord();
    QV_DataFolder::SetPath("");
    QV_Settings::Reload();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  static void ResetAccount() {
    A::user_inf_login = A::User_inf_login();
    A::accessToken.clear();
    A::http_addr_front.clear();
    A::isDifferentVersion = false;
    A::go_Panel_Waiting = nullptr;
  }

  // A new main loop in the title scene, its start-up run and its requests answered.
  void Open() {
    loop_.reset();
    loop_ = std::make_unique<QV_MainLoop>();
    lobby_ = false;
    QV_Scene& s = loop_->Scene();
    s.RegisterScene(TITLE_SCENE_NAME, [this](QV_Scene& sc) { title_ = Build_TitleScene(sc); });
    s.RegisterScene(LOBBY_SCENE_NAME, [this](QV_Scene& sc) {
      sc.CreateObject("Lobby");
      lobby_ = true;
    });
    s.LoadScene(TITLE_SCENE_NAME);
    ASSERT_TRUE(Settle());
  }
  // Frames until no request is out and the popup system has run its queue.
  bool Settle() {
    loop_->Step(0.02);
    bool ok = StepUntil(*loop_, [] { return QV_HttpRequest::Pending() == 0; });
    loop_->StepFrames(6, 0.02);
    return ok && QV_HttpRequest::Pending() == 0;
  }

  QV_GameObject* Obj(const std::string& name) {
    QV_GameObject* root = loop_->Scene().Find("UI Root");
    QV_Transform* tr = root ? QV_Engine::FindChild_All(root->GetTransform(), name) : nullptr;
    return tr ? tr->GetGameObject() : nullptr;
  }
  template <class T>
  T* Get(const std::string& name) {
    QV_GameObject* o = Obj(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  bool Touchable(const std::string& button) {
    auto* b = Get<QV_Widget_Button>(button);
    return b && QV_Widget_CanTouch(*b);
  }
  bool Shown(const std::string& name) {
    QV_GameObject* o = Obj(name);
    return o && o->IsActiveInHierarchy();
  }
  std::string ErrorPopupText() { return Shown("PanelPopup_Error") ? Get<QV_Widget_Label>("PanelPopup_Error/Label")->text : ""; }

  // Opens the login popup with the start button and types the account in; the login button is
  // left to the caller.
  void TypeLogin(const std::string& email, const std::string& password) {
    ASSERT_TRUE(Get<QV_Widget_Button>("BT_Start")->Click());
    ASSERT_TRUE(StepUntil(*loop_, [&] { return Shown("PanelPopup_Login"); }, 20));
    ASSERT_TRUE(Get<QV_Widget_Input>("Input_UserID")->Type(email));
    ASSERT_TRUE(Get<QV_Widget_Input>("Input_Pass")->Type(password));
  }
  // Frames until the lobby is entered, noting what the title showed on the way.
  bool UntilLobby() {
    return StepUntil(*loop_, [&] {
      if (lobby_) return true;
      if (Shown("PanelPopup_Login")) login_shown_ = true;
      if (auto* st = Get<QV_Widget_Label>("Label_State"); st && (labels_.empty() || labels_.back() != st->text))
        labels_.push_back(st->text);
      if (Shown("Panel_LoadScene")) {
        load_panel_frames_ += 1;
        popups_open_last_ = QV_PopupSys::GetOpenedCount();
      }
      return false;
    });
  }
  std::vector<std::string> StateTerms() const {
    std::vector<std::string> out;
    for (const auto& t : terms_)
      for (const char* s : kStates)
        if (t == s) out.push_back(t);
    return out;
  }

  static inline LocalBackend* backend_ = nullptr;
  static inline fs::path backend_dir_;
  fs::path dir_;
  std::tuple<bool, std::string, std::string, std::string, std::string> saved_;
  std::unique_ptr<QV_MainLoop> loop_;
  Panel_Title_Scene* title_ = nullptr;
  bool lobby_ = false;
  bool login_shown_ = false;
  int load_panel_frames_ = 0;
  int popups_open_last_ = -1;  // on the loading panel's last frame
  std::vector<std::string> labels_;
  std::vector<std::string> terms_;
};

TEST_F(TitleFlow, SignInReachesTheLobbyWithTheUserAndTheTables) {
  Open();
  EXPECT_TRUE(MD_CSV::loaded);
  EXPECT_GT(MD_CSV::CSV_BEADS_OBJ_PAGE.GetReadObj_Count(), 0);
  EXPECT_EQ(Get<QV_Widget_Label>("Label_Version")->text, TITLE_APP_VERSION);
  EXPECT_FALSE(A::isDifferentVersion);
  EXPECT_EQ(ErrorPopupText(), "");
  EXPECT_FALSE(Shown("Panel_Waiting"));
  EXPECT_EQ(A::Url("user/me"), backend_->Base() + "user/me");
  // The balance document comes from the csv reply, not from what the start-up may have left.
  CSV_Kestrow::CSV_orb_merge_level.Clear();

  TypeLogin(kEmail, LocalBackend::SamplePassword(kEmail));
  ASSERT_TRUE(Get<QV_Widget_Button>("BT_Login")->Click());
  // Sent: the overlay is up, the button off, the state label shows the term's translation.
  EXPECT_TRUE(Shown("Panel_Waiting"));
  EXPECT_FALSE(Touchable("BT_Login"));
  EXPECT_EQ(Get<QV_Widget_Label>("Label_State")->text, "Signing in...");
  ASSERT_TRUE(UntilLobby()) << ErrorPopupText();

  EXPECT_EQ(loop_->Scene().ActiveSceneName(), LOBBY_SCENE_NAME);
  EXPECT_EQ(StateTerms(), std::vector<std::string>(std::begin(kStates), std::end(kStates)));
  EXPECT_EQ(labels_.back(), "");  // cleared once the lobby load began
  // Through the loading panel, every popup closed before the switch.
  EXPECT_GT(load_panel_frames_, 3);
  EXPECT_EQ(popups_open_last_, 0);
  EXPECT_FALSE(A::accessToken.empty());
  EXPECT_EQ(A::user_inf_login.email, kEmail);
  EXPECT_EQ(A::user_inf_login.id, "user-0001");
  EXPECT_FALSE(A::user_inf_login.Check_NullDeck());
  EXPECT_NE(A::user_inf_login.Find_Deck_Cur(), nullptr);
  EXPECT_FALSE(CSV_Kestrow::CSV_orb_merge_level.Empty());
  EXPECT_TRUE(MD_CSV::loaded);
  // What the popup close rule reads was installed from the account state and the configuration.
  ASSERT_TRUE(QV_PopupClose_Link::isDifferentVersion);
  EXPECT_FALSE(QV_PopupClose_Link::isDifferentVersion());
  EXPECT_EQ(QV_PopupClose_Link::web_site_addr, backend_->Base());
}

TEST_F(TitleFlow, EmailChecksThatFailSendNothing) {
  Open();
  struct Case {
    const char* email;
    const char* password;
    const char* message;
  } cases[] = {
      {"name", "secret", "Input valid format of email"},
      {"", "", "Input UserID Field"},
      {"", "secret", "Input UserID Field"},
  };
  const size_t signins = Count(backend_->Log(), "/auth/signin");
  bool first = true;
  for (const auto& c : cases) {
    if (first) TypeLogin(c.email, c.password);
    first = false;
    Get<QV_Widget_Input>("Input_UserID")->Set(c.email);
    Get<QV_Widget_Input>("Input_Pass")->Set(c.password);
    ASSERT_TRUE(Get<QV_Widget_Button>("BT_Login")->Click());
    EXPECT_EQ(QV_HttpRequest::Pending(), 0u) << c.email;
    EXPECT_EQ(Get<QV_Widget_Label>("Label_Error")->text, c.message) << c.email;
    EXPECT_TRUE(Touchable("BT_Login")) << c.email;
    EXPECT_FALSE(Shown("Panel_Waiting")) << c.email;
    EXPECT_EQ(A::user_inf_login.email, "") << c.email;
    loop_->StepFrames(3, 0.02);
  }
  EXPECT_EQ(Count(backend_->Log(), "/auth/signin"), signins);
  EXPECT_EQ(StateTerms(), std::vector<std::string>{});
  EXPECT_EQ(std::count(terms_.begin(), terms_.end(), "Input UserID Field"), 2);
}

TEST_F(TitleFlow, AWrongPasswordShowsTheBackendsMessage) {
  Open();
  TypeLogin(kEmail, "not-the-password");
  ASSERT_TRUE(Get<QV_Widget_Button>("BT_Login")->Click());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(ErrorPopupText(), "Login failed/Wrong e-mail or password");
  EXPECT_TRUE(Touchable("BT_Login"));
  EXPECT_FALSE(Shown("Panel_Waiting"));
  EXPECT_EQ(A::accessToken, "");
  EXPECT_EQ(loop_->Scene().ActiveSceneName(), TITLE_SCENE_NAME);
}

TEST_F(TitleFlow, AUserRecordFailureEnablesBothButtons) {
  Open();
  TypeLogin(kEmail, "");
  // Both buttons off as during a login, and a token the service does not know.
  QV_Widget::Button_Enable(Obj("BT_Start"), false, false, true);
  QV_Widget::Button_Enable(Obj("BT_Login"), false, false, true);
  A::accessToken = "not-a-token";
  Get<PanelPopup_Login_SF>("PanelPopup_Login")->OnStartLogin();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(Touchable("BT_Start"));
  EXPECT_TRUE(Touchable("BT_Login"));
  EXPECT_FALSE(Shown("Panel_Waiting"));
  EXPECT_EQ(ErrorPopupText(), "Unauthorized");
  EXPECT_EQ(A::user_inf_login.id, "");
  EXPECT_EQ(StateTerms(), std::vector<std::string>{"Loading User Info..."});
}

TEST_F(TitleFlow, RefreshWithTheStoredCookieSkipsTheSignIn) {
  // Without a cookie nothing is sent and the start button is usable again at once.
  Open();
  const size_t refreshes = Count(backend_->Log(), "/auth/refresh");
  ASSERT_TRUE(Get<QV_Widget_Button>("BT_Touch")->Click());
  EXPECT_EQ(QV_HttpRequest::Pending(), 0u);
  EXPECT_TRUE(Touchable("BT_Start"));

  // An earlier run signed in and left its cookie in the data folder.
  auto signin = QV_HttpRequest::Make(QV_HttpMethod::POST, backend_->Base() + "auth/signin");
  signin->AddField("email", kEmail);
  signin->AddField("password", LocalBackend::SamplePassword(kEmail));
  signin->Send();
  ASSERT_TRUE(Settle());
  ASSERT_EQ(signin->Response() ? signin->Response()->StatusCode : 0, 200);
  const size_t signins = Count(backend_->Log(), "/auth/signin");
  QV_HttpRequest::ReloadCookies();

  Open();
  ASSERT_TRUE(Get<QV_Widget_Button>("BT_Touch")->Click());
  EXPECT_FALSE(Touchable("BT_Start"));
  ASSERT_TRUE(UntilLobby()) << ErrorPopupText();
  EXPECT_FALSE(login_shown_);
  EXPECT_EQ(Count(backend_->Log(), "/auth/refresh"), refreshes + 1);
  EXPECT_EQ(Count(backend_->Log(), "/auth/signin"), signins);
  EXPECT_FALSE(A::accessToken.empty());
  EXPECT_EQ(A::user_inf_login.id, "user-0001");
  EXPECT_EQ(StateTerms(), (std::vector<std::string>{"Loading User Info...", "Loading GameData...", "Setting User Info..."}));
}

TEST_F(TitleFlow, TheVersionFileDecidesWhetherTheClientMustUpdate) {
  LocalHttpServer files;
  _Config_Json_File::http_addr_version = files.Base() + "version.txt";
  struct Case {
    const char* file;
    bool outdated;
  } cases[] = {
      {"1.0.0", false},
      {"1.0.0\n", false},  // saved with a line break at its end
      {" 1.0.0\r\n", false},
      {"1.0.1", true},
      {"1.0.0.1\n", true},
      {"", true},
  };
  const std::string guide = backend_->Base() + "auth/register/download_guide_step";
  for (const auto& c : cases) {
    files.Set("/version.txt", c.file);
    A::isDifferentVersion = false;
    QV_Application::ClearRecord();
    Open();
    EXPECT_EQ(A::isDifferentVersion, c.outdated) << c.file;
    if (!c.outdated) {
      EXPECT_EQ(ErrorPopupText(), "") << c.file;
      continue;
    }
    EXPECT_EQ(ErrorPopupText(), "Latest version updated. You have to download new version.") << c.file;
    // Closing it takes the player to the download guide and ends the app.
    ASSERT_TRUE(Get<QV_Widget_Button>("PanelPopup_Error/closeBT")->Click());
    EXPECT_EQ(QV_Application::OpenedURLs(), std::vector<std::string>{guide}) << c.file;
    EXPECT_EQ(QV_Application::QuitCount(), 1) << c.file;
    EXPECT_TRUE(loop_->IsQuitting()) << c.file;
  }
}

TEST_F(TitleFlow, AFailedTableDownloadIsShownAndShutsTheWayIn) {
  _Config_Json_File::http_addr_csv = "no-such-folder/";
  QV_LogCapture log(true);
  Open();
  EXPECT_FALSE(MD_CSV::loaded);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "the game tables could not be downloaded"));
  EXPECT_EQ(ErrorPopupText(), "Loading GameData failed. Check the connection and start the game again.");
  EXPECT_FALSE(Touchable("BT_Start"));
  EXPECT_FALSE(Touchable("BT_Touch"));
  // No version check behind the popup.
  EXPECT_FALSE(A::isDifferentVersion);
  EXPECT_FALSE(log.Contains("CheckVersion"));
}

TEST_F(TitleFlow, TheSignUpButtonOpensTheWebSite) {
  _Config_Json_File::http_addr_web = "http://site.example/";
  Open();
  TypeLogin("", "");
  ASSERT_TRUE(Get<QV_Widget_Button>("BT_Signup")->Click());
  EXPECT_EQ(QV_Application::OpenedURLs(), std::vector<std::string>{"http://site.example/"});
}

// The older panels, without the backend.
class OlderTitle : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = TempDir("qv_title_old");
    QV_DataFolder::SetPath(dir_.string());
    QV_Settings::Reload();
  }
  void TearDown() override {
    Panel_Title::func_Check_NetMode = nullptr;
    MD_CSV::loaded = false;
    QV_Settings::Reload();
    QV_DataFolder::SetPath("");
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(OlderTitle, TheTestLoginComesFromSettings) {
  struct Case {
    bool test_login;
    const char* id_setting;  // nullptr: not stored
    std::string id, pass;
  } cases[] = {
      {false, nullptr, "", ""},
      {true, nullptr, PanelPopup_Login::TEST_LOGIN_ID_DEFAULT, PanelPopup_Login::TEST_LOGIN_PASS_DEFAULT},
      {true, "pilot@example.com", "pilot@example.com", PanelPopup_Login::TEST_LOGIN_PASS_DEFAULT},
  };
  EXPECT_EQ(std::string(PanelPopup_Login::TEST_LOGIN_ID_DEFAULT), "lone kite");
  EXPECT_EQ(std::string(PanelPopup_Login::TEST_LOGIN_PASS_DEFAULT), "9372");
  for (const auto& c : cases) {
    if (c.id_setting) QV_Settings::SetString(PanelPopup_Login::TEST_LOGIN_ID_KEY, c.id_setting);
    QV_MainLoop loop;
    QV_Scene& s = loop.Scene();
    QV_GameObject* o = s.CreateObject("PanelPopup_Login");
    o->SetActive(false);
    auto* p = o->AddComponent<PanelPopup_Login>();
    p->TEST_login = c.test_login;
    p->lb_userID = s.CreateObject("ID", o)->AddComponent<QV_Widget_Input>();
    p->lb_pass = s.CreateObject("Pass", o)->AddComponent<QV_Widget_Input>();
    p->lb_error_msg = s.CreateObject("Error", o)->AddComponent<QV_Widget_Label>();
    p->lb_error_msg->text = "old";
    o->SetActive(true);
    EXPECT_EQ(p->lb_userID->Value(), c.id);
    EXPECT_EQ(p->lb_pass->Value(), c.pass);
    EXPECT_EQ(p->lb_error_msg->text, "");
  }
}

TEST_F(OlderTitle, ThePanelGoesToTheLobbyOrShowsTheTestLoginInNetworkMode) {
  MD_CSV::loaded = true;  // the tables are in
  struct Case {
    bool net_mode;
    bool entered_lobby;
    bool test_login, title, lobby;
  } cases[] = {
      {false, false, false, true, false},
      {true, false, true, true, false},
      {true, true, false, false, true},
  };
  for (const auto& c : cases) {
    QV_MainLoop loop;
    QV_Scene& s = loop.Scene();
    s.CreateObject("Account_MD")->AddComponent<Account_MD>()->enteredLobby = c.entered_lobby;
    Panel_Title::func_Check_NetMode = [&c] { return c.net_mode; };
    QV_GameObject* lobby = s.CreateObject("Panel_Lobby");
    lobby->SetActive(false);
    QV_GameObject* test_login = s.CreateObject("TEST_Panel_Login");
    auto* t = s.CreateObject("Panel_Title")->AddComponent<Panel_Title>();
    t->go_Panel_Lobby = lobby;
    t->prf_csv = s.CreateObject("MD_TemplateInit")->AddComponent<MD_TemplateInit>();
    t->TEST_Panel_Login = test_login;
    loop.Step(0.02);
    EXPECT_EQ(test_login->IsActiveSelf(), c.test_login) << c.net_mode << c.entered_lobby;
    EXPECT_EQ(t->GetGameObject()->IsActiveSelf(), c.title) << c.net_mode << c.entered_lobby;
    EXPECT_EQ(lobby->IsActiveSelf(), c.lobby) << c.net_mode << c.entered_lobby;
  }
}

// The headless client program, signing in by itself against the backend.
// Signed in, the program asks for a single-play match from the lobby and enters the battle scene,
// whose bridge logs in to the battle host the match reply names. No host listens there (the local
// matchmaker names its default relay address), so the relay login gives up in the error popup.
TEST_F(TitleFlow, TheGameProgramSignsInAndGoesFromTheLobbyToTheBattle) {
  struct Case {
    const char* password;  // nullptr: the sample account's
    int code;
    std::vector<std::string> lines;
  } cases[] = {
      {nullptr,
       1,
       {"scene Title", "popup PanelPopup_Login", "scene Lobby", "popup Panel_PopupMatch_SingleMode",
        "scene InGame_SF", "popup PanelPopup_Error", "failed: the error popup is shown: "}},
      {"not-the-password",
       1,
       {"scene Title", "popup PanelPopup_Login", "popup PanelPopup_Error: Login failed/Wrong e-mail or password",
        "failed: the error popup is shown: Login failed/Wrong e-mail or password"}},
  };
  int i = 0;
  for (const auto& c : cases) {
    const std::string password = c.password ? c.password : LocalBackend::SamplePassword(kEmail);
    const fs::path data = dir_ / ("game_" + std::to_string(i++));
    fs::create_directories(data);
    nt::Proc game({MARBIX_GAME, "--auto", "--max-seconds", "30"}, data / "out.txt",
                  {"MARBIX_FRONT=" + backend_->Base(), "MARBIX_EMAIL=" + std::string(kEmail), "MARBIX_PASSWORD=" + password,
                   "QV_DATA_DIR=" + data.string(), "QV_ASSETS_DIR=" + QV_Resources::Root()});
    EXPECT_EQ(game.Wait(40s), c.code) << game.Out() << game.Err();
    std::vector<std::string> lines;
    std::stringstream out(game.Out());
    // The wait popup may be gone before a frame shows it: the local matchmaker answers at once.
    for (std::string l; std::getline(out, l);)
      if (l != "popup PanelPopup_Match_Wait_SF") lines.push_back(l);
    EXPECT_EQ(lines, c.lines) << game.Err();
    EXPECT_EQ(Count(game.Out() + game.Err(), password), 0u);
  }
}

}  // namespace
