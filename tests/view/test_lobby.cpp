// The lobby scene headless, driven by clicks, against the local backend: the deck checks before a
// match, page switching, and single-play and versus match requests that end in the battle scene.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/QV_Application.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Transform.h"
#include "engine/QV_Widgets.h"
#include "local_backend.h"
#include "net/MarbixSF_Account.h"
#include "net/QV_SocketIO.h"
#include "net/PanelPopup_Login_SF_SockIO.h"
#include "net/PanelPopup_Match.h"
#include "toolkit/QVSound.h"
#include "toolkit/QV_Engine.h"
#include "ui/QV_PopupSys.h"
#include "view/Marbix_Link_SFObj_Mono.h"
#include "view/Panel_Lobby.h"
#include "web_test_support.h"

namespace {

namespace fs = std::filesystem;
using A = MarbixSF_Account;
using S = PanelPopup_Login_SF_SockIO;

// The account, the matchmaker socket and the popup link are process-wide statics, so whatever one
// test leaves in them would reach the next. SetUp and TearDown both call this.
void ResetState() {
  S::Instance()->CloseSocket();
  A::accessToken.clear();
  A::http_addr_front.clear();
  A::game_mode = _SF_GAME_MODE::Single;
  A::user_inf_login = A::User_inf_login();
  A::go_Panel_Waiting = nullptr;
  A::dlg_OnRecv_OnClick_BeadItem = nullptr;
  QV_PopupClose_Link::isDuplicated = nullptr;
  QV_Application::ClearRecord();
}

// One backend serves the whole suite, so a deck selected on the service in one test stays selected
// there for the next; the account in memory is loaded again for each test. The loop is made by
// Open and not by SetUp, which lets a test change the account before the lobby first reads it.
class Lobby : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Leaving backend_ null here is what makes SetUp skip each test.
    if (!LocalBackend::NodeFound()) return;
    static std::atomic<int> n{0};
    // The process id keeps parallel test processes apart, and the counter keeps apart directories
    // made within one process.
    dir_ = fs::temp_directory_path() / ("qv_lobby_" + std::to_string(getpid()) + "_" + std::to_string(n++));
    fs::remove_all(dir_);
    backend_ = new LocalBackend(dir_);
  }
  static void TearDownTestSuite() {
    // The backend goes before the directory it works in. Without Node.js the pointer is null and
    // the delete does nothing.
    delete backend_;
    backend_ = nullptr;
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, so clean-up can't end the
    // run.
    fs::remove_all(dir_, ec);
  }
  void SetUp() override {
    if (!backend_) GTEST_SKIP() << "node is not installed: the local backend needs Node.js (scripts/setup)";
    ASSERT_TRUE(backend_->Started()) << backend_->Log();
    // Must come before the address and token are set below, since it clears both.
    ResetState();
    saved_addr_ = S::socket_addr;
    saved_loaded_ = _Config_Json_File::loaded;
    A::http_addr_front = backend_->Base();
    A::accessToken = backend_->SignIn("tester@example.com");
    ASSERT_FALSE(A::accessToken.empty());
    // The sample tester's record: five decks, the current one full.
    ASSERT_TRUE(A::user_inf_login.TEST_login_result());
  }
  void TearDown() override {
    // Requests are ended while the loop still holds the scene that started them; the loop itself
    // is destroyed only after the statics are cleared.
    QV_HttpRequest::AbortAll();
    QV_HttpRequest::Poll();
    ResetState();
    loop_.reset();
    S::socket_addr = saved_addr_;
    _Config_Json_File::loaded = saved_loaded_;
  }

  // A new main loop in the lobby, its start-up run and the connection to the matchmaker up.
  void Open() {
    loop_ = std::make_unique<QV_MainLoop>();
    QV_Scene& s = loop_->Scene();
    s.RegisterScene("Lobby", [this](QV_Scene& sc) { lobby_ = Build_LobbyScene(sc); });
    // A one-object scene under the battle's name: loading it sets battle_, the flag the match
    // tests wait on.
    s.RegisterScene(MATCH_BATTLE_SCENE_NAME, [this](QV_Scene& sc) {
      sc.CreateObject("Battle");
      battle_ = true;
    });
    // The configuration counts as loaded, so the lobby keeps the backend's addresses.
    _Config_Json_File::loaded = true;
    // Set before LoadScene, because the lobby's start-up makes the connection awaited below.
    S::socket_addr = backend_->Base();
    s.LoadScene("Lobby");
    ASSERT_TRUE(StepUntil(*loop_, [] {
      // The manager can still be null in the first frames, so it is tested before its status is
      // read.
      QV_SocketIO* m = S::Instance()->SocketManager();
      return m && m->GetStatus() == QV_SocketIO::Status::Connected;
    })) << backend_->Log();
    loop_->StepFrames(6, 0.02);
  }
  QV_GameObject* Obj(const std::string& path) {
    QV_GameObject* root = loop_->Scene().Find("UI Root");
    QV_Transform* tr = root ? QV_Engine::FindChild_All(root->GetTransform(), path) : nullptr;
    return tr ? tr->GetGameObject() : nullptr;
  }
  // False for a path that finds nothing as well as for a hidden object, so only a true result
  // proves that the path exists.
  bool Shown(const std::string& path) {
    QV_GameObject* o = Obj(path);
    return o && o->IsActiveInHierarchy();
  }
  // A failed ASSERT here leaves only this helper: the failure is recorded, but the calling test
  // runs on.
  void Click(const std::string& path) {
    QV_GameObject* o = Obj(path);
    auto* b = o ? o->GetComponent<QV_Widget_Button>() : nullptr;
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->Click()) << path;
    loop_->StepFrames(6, 0.02);
  }
  // An empty string means that the popup is hidden, which lets tests compare against "" for no
  // error.
  std::string ErrorText() {
    if (!Shown("PanelPopup_Error")) return "";
    return Obj("PanelPopup_Error/Label")->GetComponent<QV_Widget_Label>()->text;
  }
  void CloseError() {
    Click("PanelPopup_Error/closeBT");
    ASSERT_FALSE(Shown("PanelPopup_Error"));
  }

  static inline LocalBackend* backend_ = nullptr;
  static inline fs::path dir_;
  std::string saved_addr_;
  bool saved_loaded_ = false;
  std::unique_ptr<QV_MainLoop> loop_;
  Panel_Lobby* lobby_ = nullptr;
  // Never set back to false; each test starts with its own fixture object and so with false.
  bool battle_ = false;
};

TEST_F(Lobby, WithoutADeckTheErrorShowsOnEntryAndOnStart) {
  A::user_inf_login.dic_user_deck_tbl.Clear();
  Open();
  EXPECT_EQ(ErrorText(), "There is no deck. Set up your Deck.");
  // Closing the first popup makes the same text after the start button proof of a second error.
  CloseError();
  Click("Panel_Lobby/BT_GameStart");
  EXPECT_EQ(ErrorText(), "There is no deck. Set up your Deck.");
  EXPECT_FALSE(Shown("PanelPopup_Match_Wait_SF"));
}

// An incomplete current deck, and a selected deck the user record does not hold.
TEST_F(Lobby, AnEmptyOrMissingCurrentDeckRequestsNoMatch) {
  for (const char* deck : {"deck-05", "deck-none"}) {
    SCOPED_TRACE(deck);
    A::user_inf_login.selectedDeckId = deck;
    Open();
    // Entry is content with having some deck; the selected one is checked only when the game is
    // started.
    EXPECT_EQ(ErrorText(), "");
    Click("Panel_Lobby/BT_GameStart");
    EXPECT_EQ(ErrorText(), "Please set your deck first!");
    EXPECT_FALSE(Shown("PanelPopup_Match_Wait_SF"));
    // Without this the next pass could find the old connection still up and end its wait in Open
    // too early.
    S::Instance()->CloseSocket();
    loop_.reset();
  }
}

TEST_F(Lobby, APageSwitchClosesEveryPopupAndShowsOnlyThatPage) {
  Open();
  EXPECT_TRUE(QVSound::Check_BGM("MAIN"));
  EXPECT_TRUE(Shown("Panel_Page_Battle"));
  EXPECT_TRUE(Shown("Panel_Lobby/Mark_2"));
  Click("Panel_Lobby/BT_UserProfile");
  Click("Panel_Lobby/BT_Ticket");
  // Two popups must really be open here, or the count of 0 after the page switch would prove
  // nothing.
  ASSERT_EQ(QV_PopupSys::GetOpenedCount(), 2);
  // The orb list comes from the backend; its arrival shows the orb page.
  Click("Panel_Lobby/BT_BeadItem");
  ASSERT_TRUE(StepUntil(*loop_, [&] { return Shown("Panel_Page_Bead"); }));
  // The orb page selects its strip's deck on the service; the overlay goes with the reply.
  ASSERT_TRUE(StepUntil(*loop_, [&] { return !Shown("Panel_Waiting"); }));
  loop_->StepFrames(6, 0.02);
  EXPECT_EQ(QV_PopupSys::GetOpenedCount(), 0);
  EXPECT_FALSE(Shown("PanelPopup_UserProfileInf"));
  EXPECT_FALSE(Shown("PanelPopup_UserTicketInf"));
  EXPECT_FALSE(Shown("Panel_Waiting"));
  EXPECT_FALSE(A::user_inf_login.dic_Item_have_orb_tbl.Empty());
  // Mark 0 goes with the orb page and mark 2 with the battle page, so after the switch only index
  // 0 may be lit.
  for (int i = 0; i < Panel_Lobby::PAGE_COUNT; ++i) EXPECT_EQ(Shown("Panel_Lobby/Mark_" + std::to_string(i)), i == 0) << i;
  EXPECT_FALSE(Shown("Panel_Page_Battle"));

  Click("Panel_Lobby/BT_UserProfile");
  Click("Panel_Lobby/BT_Page_Battle");
  EXPECT_EQ(QV_PopupSys::GetOpenedCount(), 0);
  EXPECT_TRUE(Shown("Panel_Page_Battle"));
  EXPECT_FALSE(Shown("Panel_Page_Bead"));
}

TEST_F(Lobby, ASingleModeRequestReachesTheMatchmakerAndLoadsTheBattle) {
  Open();
  // ResetState leaves the mode at Single, so it is set to VS first; Single afterwards can only
  // come from the click.
  A::game_mode = _SF_GAME_MODE::VS;
  Click("Panel_Lobby/BT_Single_Mode");
  EXPECT_EQ(A::game_mode, _SF_GAME_MODE::Single);
  ASSERT_TRUE(Shown("Panel_PopupMatch_SingleMode"));
  Click("Panel_PopupMatch_SingleMode/BT_GameStart");
  ASSERT_TRUE(StepUntil(*loop_, [&] { return battle_; })) << backend_->Log();
  EXPECT_EQ(loop_->Scene().ActiveSceneName(), MATCH_BATTLE_SCENE_NAME);
  EXPECT_FALSE(A::GamePlayGUID.empty());
}

TEST_F(Lobby, AVersusRequestWaitsForTheSecondPlayerThenBothGetOneGame) {
  Open();
  Click("Panel_Lobby/BT_VS_Mode");
  EXPECT_EQ(A::game_mode, _SF_GAME_MODE::VS);
  ASSERT_TRUE(Shown("Panel_PopupMatch"));
  Click("Panel_PopupMatch/BT_GameStart");
  // Twenty frames give an early answer a chance to arrive before the check that no battle has
  // started.
  loop_->StepFrames(20, 0.02);
  EXPECT_FALSE(battle_);  // alone in the room

  // The second player: a bare socket of the other sample account asking for a versus match.
  QV_SocketIO rival;
  std::vector<nlohmann::json> replies;
  bool up = false;
  rival.OnConnect([&](const std::string&) { up = true; });
  // A reply without arguments is stored as null: it still ends the wait below, then fails the
  // is_object check instead of being indexed.
  rival.On("match", [&](const nlohmann::json& a) { replies.push_back(a.empty() ? nlohmann::json() : a[0]); });
  QV_SocketIO::Options o;
  o.url = backend_->Base();
  o.auth = {{"jwt", backend_->SignIn("rival@example.com")}};
  ASSERT_TRUE(rival.Connect(o));
  ASSERT_TRUE(StepUntil(*loop_, [&] {
    // The main loop doesn't drive this second socket, so each wait has to poll it by hand.
    rival.Poll();
    return up;
  }));
  ASSERT_TRUE(rival.Emit("match", nlohmann::json{{"gameMode", 1}}));
  ASSERT_TRUE(StepUntil(*loop_, [&] {
    rival.Poll();
    // The two replies come over separate sockets in either order, so the wait needs both.
    return battle_ && !replies.empty();
  })) << backend_->Log();
  EXPECT_EQ(loop_->Scene().ActiveSceneName(), MATCH_BATTLE_SCENE_NAME);
  ASSERT_TRUE(replies.back().is_object());
  // A missing key reads as "", and two empty ids would match, hence the separate check below that
  // the id isn't empty.
  EXPECT_EQ(replies.back().value("GamePlayGuid", ""), A::GamePlayGUID);
  EXPECT_EQ(replies.back().value("relayServerAddr", ""), A::relay_server_addr);
  EXPECT_FALSE(A::GamePlayGUID.empty());
  rival.Close();
}

TEST(LobbyLights, ALightLandsOnItsDestinationThenGoesBackToItsStart) {
  QV_MainLoop loop;
  QV_GameObject* o = loop.Scene().CreateObject("L");
  o->SetActive(false);
  auto* l = o->AddComponent<Panel_Lobby>();
  l->light2D = loop.Scene().CreateObject("a", o);
  l->light2D2 = loop.Scene().CreateObject("b", o);
  l->light2D3 = loop.Scene().CreateObject("c", o);
  l->AddLights();
  l->SetLightPosition();
  // Light 2 runs 1700 units: 37 steps of 45 and one of 35 that lands on (0, 1200).
  QV_Transform* tr = l->light2D3->GetTransform();
  for (int i = 0; i < 37; ++i) ASSERT_FALSE(l->Step_Light(2)) << i;
  // -500 + 1665 = 1165, which leaves 35 to go, less than a full step.
  EXPECT_NEAR(tr->LocalPosition().y, -500 + 37 * 45, 1e-3);
  // True marks the landing step, and the same call already puts the light back at its start, so a
  // caller never sees it resting at 1200.
  EXPECT_TRUE(l->Step_Light(2));
  EXPECT_EQ(tr->LocalPosition(), (QV_Vec3{0, -500, 0}));
}

TEST(LobbyStars, TheRowShowsAtMostFiveStars) {
  QV_MainLoop loop;
  std::vector<QV_GameObject*> stars;
  for (int i = 0; i < 6; ++i) stars.push_back(loop.Scene().CreateObject("s" + std::to_string(i)));
  // The row is reused from grade to grade: 0 turns all five off, 3 must turn the first three on
  // again, and 7 is capped at five.
  for (int grade : {0, 3, 7}) {
    Panel_Lobby::GradeStarView(stars, grade);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(stars[i]->IsActiveSelf(), i < grade) << grade << " " << i;
    // The sixth star is outside the row, so it keeps the active state it was created with.
    EXPECT_TRUE(stars[5]->IsActiveSelf());
  }
}

}  // namespace
