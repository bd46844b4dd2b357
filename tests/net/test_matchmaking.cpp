// The matchmaking socket against the local backend's matchmaker, driven by a headless main loop:
// single play and versus into the battle scene, cancel, a rebuild that closes what it replaces,
// a restarted backend (the request goes out again, or ends in the error popup when no connection
// comes back), a second sign-in of the account, and the match replies read into the account
// state with the map kept to the known maps.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/SF_Marbix_Roster.h"
#include "engine/QV_Application.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "local_backend.h"
#include "net/MarbixSF_Account.h"
#include "net/PanelPopup_Login_SF_SockIO.h"
#include "net/PanelPopup_Match.h"
#include "ui/QV_UI_Dress.h"
#include "view/Marbix_Link_SFObj_Mono.h"
#include "web_test_support.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using A = MarbixSF_Account;
using S = PanelPopup_Login_SF_SockIO;

constexpr char kTester[] = "tester@example.com";
constexpr char kRival[] = "rival@example.com";
constexpr char kRelay[] = "127.0.0.1:47001";

// The second player: a bare socket that signs in and keeps the match replies it hears.
struct Rival {
  QV_SocketIO sock;
  std::vector<json> replies;
  bool up = false;
  Rival() {
    sock.OnConnect([this](const std::string&) { up = true; });
    sock.On("match", [this](const json& a) { replies.push_back(a.empty() ? json() : a[0]); });
  }
};

// A receiver of the socket's callbacks that records them.
class Recv : public QV_Component {
 public:
  QV_CALL_TABLE()
  std::vector<std::string> calls;
  std::vector<int64_t> states;
  QV_CLONE(Recv)
  void Wait(const QV_CallArgs& a) { calls.push_back("wait"), states.push_back(QV_ArgInt(a, 0, -1)); }
  void Ok(const QV_CallArgs& a) { calls.push_back("ok"), states.push_back(QV_ArgInt(a, 0, -1)); }
  void Error() { calls.push_back("error"); }
};

const QV_CallTable& Recv::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("Wait", &Recv::Wait)
                                    .Method("Ok", &Recv::Ok)
                                    .Method("Error", &Recv::Error);
  return t;
}

void ResetSocket() {
  S* s = S::Instance();
  s->CloseSocket();
  s->state = 0;
  s->jClass = json();
  s->funcWait.Init();
  s->funcOk.Init();
  s->funcError.Init();
  s->authArgs = json::object();
  A::accessToken.clear();
  A::GamePlayGUID.clear();
  A::relay_server_addr.clear();
  A::mapNum = 0;
  A::isDuplicated = false;
  A::game_mode = _SF_GAME_MODE::Single;
  A::user_inf_login = A::User_inf_login();
  Marbix_Link_SFObj_Mono::gameRoom_email_self.clear();
  Marbix_Link_SFObj_Mono::gameRoom_email_other.clear();
  QV_PopupClose_Link::isDuplicated = nullptr;
  QV_Application::ClearRecord();
}

class Matching : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!LocalBackend::NodeFound()) GTEST_SKIP() << "node is not installed: the local backend needs Node.js (scripts/setup)";
    static std::atomic<int> n{0};
    dir_ = fs::temp_directory_path() / ("qv_match_" + std::to_string(getpid()) + "_" + std::to_string(n++));
    fs::remove_all(dir_);
    Start_Backend("0");
    ASSERT_TRUE(backend_->Started()) << backend_->Log();
    ResetSocket();

    // The configuration loader sets the socket's address and links the room e-mails; the test's
    // configuration names the backend.
    _Config_Json_File::loaded = false;
    {
      QV_LogCapture quiet;  // the configuration's text and its effects, missing here
      Marbix_Link_SFObj_Mono::Load_Config_Json();
    }
    ASSERT_EQ(S::socket_addr, _Config_Json_File::socket_addr);
    ASSERT_TRUE(S::func_Set_EmailByGameRoom);
    S::socket_addr = backend_->Base();

    QV_Scene& s = loop_.Scene();
    s.RegisterScene(MATCH_BATTLE_SCENE_NAME, [this](QV_Scene& sc) {
      sc.CreateObject("Battle");
      battle_ = true;
    });
    sys_ = Dress_PopupSys(s);
    Dress_MatchPopups(sys_);
    A::user_inf_login.email = kTester;
    A::accessToken = backend_->SignIn(kTester);
    ASSERT_FALSE(A::accessToken.empty());
  }
  void TearDown() override {
    ResetSocket();
    backend_.reset();
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  void Start_Backend(const std::string& port) {
    backend_.reset();
    backend_ = std::make_unique<LocalBackend>(dir_, std::vector<std::string>{"--relay", kRelay, "--port", port});
  }
  std::string Port() const {
    const std::string& b = backend_->Base();
    const size_t colon = b.rfind(':');
    return b.substr(colon + 1, b.size() - colon - 2);
  }

  // Frames (the rival polled too) until done() holds.
  bool Until(const std::function<bool()>& done, int max_frames = 2500) {
    return StepUntil(loop_, [&] {
      if (rival_) rival_->sock.Poll();
      return done();
    }, max_frames);
  }
  bool Connected() {
    QV_SocketIO* m = S::Instance()->SocketManager();
    return m && m->GetStatus() == QV_SocketIO::Status::Connected;
  }
  // The lobby's connection, up.
  void Connect() {
    S::Instance()->RequestWebSocket();
    ASSERT_TRUE(Until([&] { return Connected(); })) << backend_->Log();
  }
  // The wait popup opened in a mode: the request goes out as it opens.
  void Open_Wait(_SF_GAME_MODE mode) {
    A::game_mode = mode;
    ASSERT_NE(QV_PopupSys::OpenPopup("PanelPopup_Match_Wait_SF"), nullptr);
  }
  // The rival signs in and asks for a match in that mode.
  void Rival_Match(_SF_GAME_MODE mode) {
    rival_ = std::make_unique<Rival>();
    QV_SocketIO::Options o;
    o.url = backend_->Base();
    o.auth = {{"jwt", backend_->SignIn(kRival)}};
    ASSERT_TRUE(rival_->sock.Connect(o));
    ASSERT_TRUE(Until([&] { return rival_->up; }));
    ASSERT_TRUE(rival_->sock.Emit("match", json{{"gameMode", static_cast<int>(mode)}}));
  }
  QV_GameObject* Popup(const char* name) { return QV_PopupSys::Get_Find(name); }
  std::string Error_Text() {
    QV_Transform* t = Popup("PanelPopup_Error")->GetTransform()->Find("Label");
    return t ? t->GetGameObject()->GetComponent<QV_Widget_Label>()->text : "";
  }
  // The versus request waits in its room with our player alone.
  void Wait_Alone() {
    Open_Wait(_SF_GAME_MODE::VS);
    ASSERT_TRUE(Until([&] { return S::Instance()->jClass.contains("enter_user_email_list"); })) << backend_->Log();
    EXPECT_EQ(S::Instance()->jClass["enter_user_email_list"], json::array({kTester}));
    EXPECT_TRUE(S::Instance()->Req_Matching);
    EXPECT_FALSE(battle_);
  }

  fs::path dir_;
  std::unique_ptr<LocalBackend> backend_;
  QV_MainLoop loop_;
  QV_PopupSys* sys_ = nullptr;
  std::unique_ptr<Rival> rival_;
  bool battle_ = false;
};

TEST_F(Matching, SinglePlayEntersTheBattleAtOnce) {
  QV_LogCapture log;
  ASSERT_NO_FATAL_FAILURE(Connect());
  // The backend takes the token only from the handshake's auth object; the log never has it.
  EXPECT_EQ(S::Instance()->authArgs, json({{"jwt", A::accessToken}}));
  Open_Wait(_SF_GAME_MODE::Single);
  ASSERT_TRUE(Until([&] { return battle_; })) << backend_->Log();
  EXPECT_EQ(loop_.Scene().ActiveSceneName(), MATCH_BATTLE_SCENE_NAME);
  EXPECT_FALSE(A::GamePlayGUID.empty());
  EXPECT_EQ(A::relay_server_addr, kRelay);
  EXPECT_EQ(A::game_mode, _SF_GAME_MODE::Single);
  const std::vector<int32_t> maps = SF_Marbix_Roster::MapIDs();
  EXPECT_NE(std::find(maps.begin(), maps.end(), A::mapNum), maps.end()) << A::mapNum;
  EXPECT_EQ(Marbix_Link_SFObj_Mono::gameRoom_email_self, kTester);
  EXPECT_EQ(S::Instance()->state, 2);
  EXPECT_FALSE(S::Instance()->Req_Matching);
  EXPECT_EQ(S::Instance()->jClass["GamePlayGuid"], A::GamePlayGUID);
  for (const QV_LogLine& l : log.Lines()) EXPECT_EQ(l.text.find(A::accessToken), std::string::npos) << l.text;
  // The socket lives on in the battle scene.
  EXPECT_TRUE(Connected());
  EXPECT_NE(SockIO_ReTryConnect::g.Get(), nullptr);
}

TEST_F(Matching, VersusWaitsForTheSecondPlayerThenBothGetTheSameGame) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_NO_FATAL_FAILURE(Wait_Alone());
  const json wait = S::Instance()->jClass;
  ASSERT_NO_FATAL_FAILURE(Rival_Match(_SF_GAME_MODE::VS));
  ASSERT_TRUE(Until([&] { return battle_ && !rival_->replies.empty(); })) << backend_->Log();
  const json& r = rival_->replies.back();
  EXPECT_EQ(r["GamePlayGuid"], A::GamePlayGUID);
  EXPECT_EQ(A::GamePlayGUID, wait["GamePlayGuid"]);
  EXPECT_EQ(r["relayServerAddr"], A::relay_server_addr);
  EXPECT_EQ(A::game_mode, _SF_GAME_MODE::VS);
  EXPECT_EQ(Marbix_Link_SFObj_Mono::gameRoom_email_self, kTester);
  EXPECT_EQ(Marbix_Link_SFObj_Mono::gameRoom_email_other, kRival);
  EXPECT_EQ(S::Instance()->state, 2);
  EXPECT_FALSE(S::Instance()->Req_Matching);
}

TEST_F(Matching, CancelWithdrawsTheRequest) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_NO_FATAL_FAILURE(Wait_Alone());
  QV_LogCapture log;
  QV_GameObject* wait = Popup("PanelPopup_Match_Wait_SF");
  ASSERT_TRUE(wait->GetTransform()->Find("cancelBT")->GetGameObject()->GetComponent<QV_Widget_Button>()->Click());
  EXPECT_FALSE(S::Instance()->Req_Matching);
  ASSERT_TRUE(Until([&] { return log.Contains("the match was cancelled") && !wait->IsActiveSelf(); }));
  // The rival finds no one waiting.
  ASSERT_NO_FATAL_FAILURE(Rival_Match(_SF_GAME_MODE::VS));
  ASSERT_TRUE(Until([&] { return !rival_->replies.empty(); }));
  EXPECT_EQ(rival_->replies[0]["enter_user_id_list"].size(), 1u);
  EXPECT_FALSE(battle_);
}

TEST_F(Matching, ARebuildClosesTheConnectionItReplaces) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  S::Instance()->RequestWebSocket();
  ASSERT_TRUE(Until([&] { return Connected(); }));
  ASSERT_TRUE(Until([&] {
    return backend_->Log().find("disconnected (client namespace disconnect)") != std::string::npos;
  })) << backend_->Log();
}

// The backend goes away while the versus request waits in its room: the socket retries every
// 3 s of the loop's clock. When the backend is back (and the player signed in again, for it
// forgot every token) the request goes out again and the game is made; when it stays away the
// request ends in the error popup rather than leaving the wait popup up.
TEST_F(Matching, ALostRequestGoesOutAgainAfterTheBackendRestarts) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_NO_FATAL_FAILURE(Wait_Alone());
  const std::string first_game = S::Instance()->jClass["GamePlayGuid"];
  const std::string port = Port();
  backend_->Stop();
  ASSERT_TRUE(Until([&] { return S::Instance()->Try_ReConnect && SockIO_ReTryConnect::Is_TryReConnect(); }));
  const double lost_at = loop_.Time();

  Start_Backend(port);
  ASSERT_TRUE(backend_->Started()) << backend_->Log();
  A::accessToken = backend_->SignIn(kTester);
  S::Instance()->jClass = json();
  ASSERT_TRUE(Until([&] { return S::Instance()->jClass.contains("enter_user_email_list"); })) << backend_->Log();
  EXPECT_GE(loop_.Time() - lost_at, S::ReTry_Seconds - 0.05);
  EXPECT_NE(S::Instance()->jClass["GamePlayGuid"], first_game);  // a new room: the request was sent again
  EXPECT_FALSE(SockIO_ReTryConnect::Is_TryReConnect());
  EXPECT_TRUE(Popup("PanelPopup_Match_Wait_SF")->IsActiveSelf());

  ASSERT_NO_FATAL_FAILURE(Rival_Match(_SF_GAME_MODE::VS));
  ASSERT_TRUE(Until([&] { return battle_ && !rival_->replies.empty(); })) << backend_->Log();
  EXPECT_EQ(rival_->replies.back()["GamePlayGuid"], A::GamePlayGUID);
}

TEST_F(Matching, ALostRequestEndsInTheErrorPopupWhenNoConnectionComesBack) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_NO_FATAL_FAILURE(Wait_Alone());
  backend_->Stop();
  QV_GameObject* wait = Popup("PanelPopup_Match_Wait_SF");
  QV_GameObject* error = Popup("PanelPopup_Error");
  const int frames = static_cast<int>((S::ReMatch_TryMax + 2) * S::ReTry_Seconds / 0.02);
  ASSERT_TRUE(Until([&] { return !wait->IsActiveSelf() && error->IsActiveSelf(); }, frames));
  EXPECT_FALSE(S::Instance()->Req_Matching);
  EXPECT_FALSE(battle_);
  // The retrying itself goes on.
  EXPECT_TRUE(SockIO_ReTryConnect::Is_TryReConnect());
}

TEST_F(Matching, ASecondSignInClosesTheSocketAndEndsTheGame) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  QV_PopupClose_Link::isDuplicated = [] { return A::isDuplicated; };  // as the title links it
  ASSERT_FALSE(backend_->SignIn(kTester).empty());
  ASSERT_TRUE(Until([&] { return A::isDuplicated; })) << backend_->Log();
  EXPECT_EQ(S::Instance()->SocketManager(), nullptr);
  EXPECT_FALSE(S::Instance()->Req_Matching);
  EXPECT_FALSE(SockIO_ReTryConnect::Is_TryReConnect());
  QV_GameObject* error = Popup("PanelPopup_Error");
  ASSERT_TRUE(Until([&] { return error->IsActiveSelf(); }));
  EXPECT_EQ(Error_Text(), "Login Duplicated! The game will end.");
  // Its close button ends the app.
  ASSERT_TRUE(error->GetTransform()->Find("closeBT")->GetGameObject()->GetComponent<QV_Widget_Button>()->Click());
  EXPECT_EQ(QV_Application::QuitCount(), 1);
  EXPECT_TRUE(loop_.IsQuitting());
}

// Replies as the handler reads them, on a connection that never comes up (a refused port):
// the callbacks called, the account state, and the map kept to the known maps.
TEST_F(Matching, RepliesFillTheAccountStateWithTheMapKeptToTheKnownMaps) {
  const std::vector<int32_t> maps = SF_Marbix_Roster::MapIDs();
  ASSERT_FALSE(maps.empty());
  const int32_t lo = maps.front(), hi = maps.back();
  struct Case {
    json map;
    int32_t want;
  } cases[] = {{1, 1}, {hi, hi}, {hi + 5, hi}, {0, lo}, {-3, lo}, {int64_t{1} << 40, hi}, {"2", lo}, {2.5, lo}, {json(), lo}};
  for (const Case& c : cases) EXPECT_EQ(S::Clamp_MapNum(c.map), c.want) << c.map;

  S::socket_addr = "http://127.0.0.1:1/";
  S* s = S::Instance();
  s->RequestWebSocket();
  auto* recv = loop_.Scene().CreateObject("Recv")->AddComponent<Recv>();
  s->StartMatchRequest(recv->GetGameObject(), "Wait", "Ok", "Error");
  auto reply = [](int code, int mode, json map, std::vector<std::string> emails) {
    json ids = json::array();
    for (size_t i = 0; i < emails.size(); ++i) ids.push_back("u" + std::to_string(i));
    return json::array({{{"code", code}, {"GamePlayGuid", "g-" + std::to_string(mode)}, {"relayServerAddr", "r:1"},
                         {"map", map}, {"gameMode", mode}, {"roomState", 7}, {"enter_user_id_list", ids},
                         {"enter_user_email_list", emails}}});
  };
  A::user_inf_login.email = "me@x";

  // Code 0: nothing but the request.
  s->OnMatch(reply(0, 1, 1, {"me@x", "you@x"}));
  EXPECT_TRUE(recv->calls.empty());
  EXPECT_FALSE(s->Req_Matching);
  EXPECT_EQ(A::GamePlayGUID, "");
  EXPECT_EQ(s->jClass, json::object());

  // Versus: one id waits (the request stays), two ids complete.
  s->Req_Matching = true;
  s->OnMatch(reply(1, 1, hi + 4, {"me@x"}));
  EXPECT_EQ(recv->calls, std::vector<std::string>{"wait"});
  EXPECT_TRUE(s->Req_Matching);
  EXPECT_EQ(A::mapNum, hi);
  s->OnMatch(reply(1, 1, -1, {"you@x", "me@x", "third@x"}));
  EXPECT_EQ(recv->calls, (std::vector<std::string>{"wait", "wait"}));  // three ids are no room of two
  s->OnMatch(reply(1, 1, -1, {"you@x", "me@x"}));
  EXPECT_EQ(recv->calls, (std::vector<std::string>{"wait", "wait", "ok"}));
  EXPECT_EQ(recv->states.back(), 7);
  EXPECT_EQ(A::mapNum, lo);
  EXPECT_EQ(A::GamePlayGUID, "g-1");
  EXPECT_EQ(A::relay_server_addr, "r:1");
  EXPECT_EQ(s->jClass["enter_user_email_list"], json::array({"you@x", "me@x"}));
  EXPECT_EQ(Marbix_Link_SFObj_Mono::gameRoom_email_self, "me@x");
  EXPECT_EQ(Marbix_Link_SFObj_Mono::gameRoom_email_other, "you@x");
  EXPECT_EQ(s->state, 2);

  // Single: complete at once whatever the lists hold.
  s->OnMatch(reply(1, 0, 7, {}));
  EXPECT_EQ(recv->calls.back(), "ok");
  EXPECT_EQ(A::game_mode, _SF_GAME_MODE::Single);
  EXPECT_EQ(A::mapNum, hi);
  EXPECT_EQ(A::GamePlayGUID, "g-0");
  EXPECT_FALSE(s->jClass.contains("enter_user_email_list"));
}

}  // namespace
