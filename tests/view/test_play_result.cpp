// The battle scene's result panel and field map as the scene builder makes them: the marks and
// labels a tick-end record gives, the map number guard, and the check button that goes back to the
// lobby only after the user record came back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/SF_AutoPlayer.h"
#include "battle/SF_MarbixLogicFrame.h"
#include "battle/SF_Marbix_RelayClient.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_ScaledClock.h"
#include "engine/QV_Scene.h"
#include "engine/QV_Transform.h"
#include "engine/QV_Widgets.h"
#include "local_backend.h"
#include "net/MarbixSF_Account.h"
#include "net/QV_Http.h"
#include "proc.h"
#include "syncframe/QV_SF_TickMng.h"
#include "view/SF_EngineLogic.h"
#include "view/Marbix_Link_SFObj_Mono.h"
#include "view/Panel_PlayResult_SF.h"
#include "view/SF_BattleScene.h"
#include "web_test_support.h"

namespace {

namespace fs = std::filesystem;
using A = MarbixSF_Account;
using json = nlohmann::json;

// The battle scene built, its bridge kept from starting a battle.
class PlayResult : public ::testing::Test {
 protected:
  // Building and disabling happen before any frame runs, so the tests drive the panel by hand. A
  // failed ASSERT here also keeps the test body from running, so the bodies can use panel_ without
  // a null check.
  void SetUp() override {
    bridge_ = Build_BattleScene(loop_.Scene());
    bridge_->SetEnabled(false);
    QV_GameObject* o = bridge_->view_MD_InGameStage->panel_PlayResult_SF.Get();
    ASSERT_NE(o, nullptr);
    panel_ = o->GetComponent<Panel_PlayResult_SF>();
    ASSERT_NE(panel_, nullptr);
    EXPECT_FALSE(o->IsActiveSelf()) << "hidden during the battle";
  }
  // A label that was never wired yields a marker text, so a comparison fails with a readable
  // message instead of following a null handle.
  static std::string Text(const QV_Handle<QV_Widget_Label>& h) { return h ? h->text : "<no label>"; }
  // A null handle counts as hidden: a missing object fails an expectation of true, but passes one
  // of false.
  static bool Shown(const QV_Handle<QV_GameObject>& h) { return h && h->IsActiveSelf(); }
  // The order is wave, cost, damage, kills, summons, and the expected lists in the tests follow
  // it.
  std::vector<std::string> Counts() const {
    const UserResultView& v = panel_->resultView;
    return {Text(v.lb_waveCount), Text(v.lb_totalCost), Text(v.lb_totalDamage), Text(v.lb_killCount),
            Text(v.lb_summonCount)};
  }

  // Declared before the loop, so it is constructed first and destroyed last, and stays alive while
  // the scene is built and torn down.
  QV_LogCapture log_;
  QV_MainLoop loop_;
  // Both pointers are borrowed from the scene in loop_; the fixture never deletes them.
  Marbix_Link_SFObj_Mono* bridge_ = nullptr;
  Panel_PlayResult_SF* panel_ = nullptr;
};

// Builds one entry of the record's user_players list with the four counts the panel shows. Rating
// and reward keys are absent unless a test merges them in.
json Player(const std::string& id, int cost, int damage, int kills, int summons) {
  return {{"user_id", id}, {"USE_COST", cost}, {"DAMAGE", damage}, {"KILL_ENEMY_COUNT", kills}, {"SUMMON_ORB", summons}};
}

// Each case goes through the same panel, so a mark left on by the case before would fail the next
// one. The outcome text is checked in every mode, while the win, lose and draw marks belong to
// versus play only.
TEST_F(PlayResult, TheMarkFollowsTheWinnerInVersusOnlyAndNoWinnerIsADraw) {
  struct Case {
    const char* name;
    _SF_GAME_MODE mode;
    json game;  // the "GAME" section
    bool group, win, lose, draw;
    const char* outcome;
  } cases[] = {
      {"own win", _SF_GAME_MODE::VS, {{"win_user_id", "me"}}, true, true, false, false, "win"},
      {"other wins", _SF_GAME_MODE::VS, {{"win_user_id", "them"}}, true, false, true, false, "lose"},
      {"empty winner", _SF_GAME_MODE::VS, {{"win_user_id", ""}}, true, false, false, true, "draw"},
      {"tie mark", _SF_GAME_MODE::VS, {{"win_user_id", "no_win_user_id"}}, true, false, false, true, "draw"},
      {"no winner key", _SF_GAME_MODE::VS, json::object(), true, false, false, true, "draw"},
      {"single", _SF_GAME_MODE::Single, {{"win_user_id", "me"}}, false, false, false, false, "win"},
      {"co-op", _SF_GAME_MODE::Coper, {{"win_user_id", "them"}}, false, false, false, false, "lose"},
  };
  for (const Case& c : cases) {
    // The case is const, so the wave count goes into a copy.
    json game = c.game;
    game["WAVE_COUNT"] = 3;
    const json rec = {{"GAME", game}, {"user_players", {Player("me", 1, 2, 3, 4), Player("them", 5, 6, 7, 8)}}};
    panel_->Show_Result(rec.dump(), c.mode, "me", "me");
    EXPECT_EQ(Shown(panel_->go_Group_WinLose), c.group) << c.name;
    // With the group hidden the marks inside it cannot be seen, so their own state is left
    // unchecked.
    if (c.group) {
      EXPECT_EQ(Shown(panel_->go_Win), c.win) << c.name;
      EXPECT_EQ(Shown(panel_->go_Lose), c.lose) << c.name;
      EXPECT_EQ(Shown(panel_->go_Draw), c.draw) << c.name;
    }
    EXPECT_EQ(panel_->Outcome(), c.outcome) << c.name;
    // WAVE_COUNT 3 must read "4", because the label shows the count plus one. The other four come
    // from the entry of "me"; a 5, 6, 7 or 8 would mean the wrong player's entry was read.
    EXPECT_EQ(Counts(), (std::vector<std::string>{"4", "1", "2", "3", "4"})) << c.name << ": the own entry's counts";
  }
}

TEST_F(PlayResult, CountsAndRewardsComeFromTheOwnEntryAndAMissingOneShowsZerosWithAnError) {
  // The numbers all differ, so two swapped reward labels cannot go unnoticed.
  const json rewards = {{"new_mmr", 1020},         {"reward_tqp_DAMAGE", 11},  {"reward_tqp_KILL_ENEMY_COUNT", 12},
                        {"reward_tqp_WAVE_COUNT", 13}, {"reward_qelt_DAMAGE", 21}, {"reward_qelt_KILL_ENEMY_COUNT", 22},
                        {"reward_qelt_WAVE_COUNT", 23}, {"total_tqp", 36},        {"total_qelt", 66}};
  json own = Player("me", 120, 3456, 42, 17);
  own.update(rewards);
  json other = Player("them", 90, 1000, 30, 12);
  other.update(rewards);
  // Both entries carry the same rewards, so the new rating, 980 against 1020, is what tells whose
  // result was read.
  other["new_mmr"] = 980;
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> counts;  // wave, cost, damage, kills, summons
    // True only when the own entry has new_mmr. In the second case just the other player has one,
    // and the rating must stay hidden.
    bool mmr_shown;
    const char* error;  // a logged line that must appear, or nullptr for none
  } cases[] = {
      {"own entry with rewards",
       json{{"GAME", {{"WAVE_COUNT", 4}, {"win_user_id", "me"}}}, {"user_players", {other, own}}}.dump(),
       {"5", "120", "3456", "42", "17"},
       true,
       nullptr},
      {"own entry without a new rating, wave 0",
       json{{"GAME", {{"WAVE_COUNT", 0}}}, {"user_players", {Player("me", 7, 8, 9, 10), other}}}.dump(),
       {"1", "7", "8", "9", "10"},
       false,
       nullptr},
      {"no own entry",
       json{{"GAME", {{"WAVE_COUNT", 2}}}, {"user_players", {other}}}.dump(),
       {"3", "0", "0", "0", "0"},
       false,
       "no entry for the own player me"},
      {"not JSON", "{\"GAME\": ", {"-", "-", "-", "-", "-"}, false, "the end record cannot be read"},
  };
  for (const Case& c : cases) {
    log_.Clear();
    panel_->_USER_RESULT_self = _USER_RESULT();  // no rewards left from the case before
    panel_->Show_Result(c.text, _SF_GAME_MODE::VS, "me", "me");
    // The case order matters for the last one: the labels read 3, 0, 0, 0, 0 before it, so the
    // dashes must be written by the call on unreadable text and cannot be left over from building
    // the panel.
    EXPECT_EQ(Counts(), c.counts) << c.name;
    EXPECT_EQ(Shown(panel_->_user_result_view.go_mmr), c.mmr_shown) << c.name;
    // A null error means that no error line at all may be logged, which is why the log is cleared
    // before each case.
    if (c.error) EXPECT_TRUE(log_.Contains(QV_LogLevel::Error, c.error)) << c.name;
    else EXPECT_FALSE((log_.Count(QV_LogLevel::Error) > 0)) << c.name;
  }

  // The reward labels of the first case, read from the own entry only.
  panel_->Show_Result(cases[0].text, _SF_GAME_MODE::VS, "me", "me");
  // The loop ended on the unreadable text, so the first record is shown again before its reward
  // labels are read.
  const _USER_RESULT_VIEW& v = panel_->_user_result_view;
  EXPECT_EQ((std::vector<std::string>{Text(v.lb_reward_tqp_DAMAGE), Text(v.lb_reward_tqp_KILL_ENEMY_COUNT),
                                      Text(v.lb_reward_tqp_WAVE_COUNT), Text(v.lb_reward_qelt_DAMAGE),
                                      Text(v.lb_reward_qelt_KILL_ENEMY_COUNT), Text(v.lb_reward_qelt_WAVE_COUNT),
                                      Text(v.lb_total_tqp), Text(v.lb_total_qelt), Text(v.lb_mmr)}),
            (std::vector<std::string>{"11", "12", "13", "21", "22", "23", "36", "66", "1020"}));
  // The other player's entry is parsed too, into a result of its own, and does not leak into the
  // labels above.
  EXPECT_EQ(panel_->_USER_RESULT_other.new_mmr, 980);

  // An unreadable record leaves the marks as they were.
  EXPECT_TRUE(Shown(panel_->go_Group_WinLose));
  EXPECT_TRUE(Shown(panel_->go_Win));
  // This text is valid JSON but an array instead of an object, so it reaches the panel by another
  // way than the cut-off text in the table. The win mark from the record before must survive it.
  panel_->Show_Result("[]", _SF_GAME_MODE::VS, "me", "me");
  EXPECT_TRUE(Shown(panel_->go_Win));
}

TEST_F(PlayResult, TheFieldShowsTheMatchMapAndNoMapForANumberOutsideTheList) {
  QV_GameObject* o = loop_.Scene().Find("Marbix_Link_SFObj_Mono/Panel_Field_SF");
  ASSERT_NE(o, nullptr);
  auto* field = o->GetComponent<Panel_Field_SF>();
  ASSERT_NE(field, nullptr);
  // The position in this list is the map number: 0 green, 1 fire, 2 ice, 3 desert.
  const std::vector<QV_Handle<QV_GameObject>> maps = {field->greenMap, field->fireMap, field->iceMap, field->desertMap};
  const int saved = A::mapNum;
  // The numbers run on one field object, so going from 3 to 4 also proves that the desert map is
  // switched off again. The extremes check both ends of the guard.
  for (int num : {0, 1, 2, 3, 4, -1, 1000, INT32_MIN}) {
    log_.Clear();
    A::mapNum = num;
    // Called directly, so the map choice is made anew for each number without rebuilding the
    // scene.
    field->Start();
    // For a number outside 0 to 3 no entry equals it, so all four maps must be hidden.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown(maps[static_cast<size_t>(i)]), i == num) << "map " << num << ", entry " << i;
    EXPECT_EQ((log_.Count(QV_LogLevel::Error) > 0), num < 0 || num > 3) << num;
  }
  // The map number is static and outlives the fixture, so later tests get the old value back.
  A::mapNum = saved;
}

// The check button against the local backend: a good token reads the user record and loads the
// lobby; a refused one keeps the result screen with the error popup and the overlay hidden.
TEST_F(PlayResult, TheCheckButtonGoesBackToTheLobbyOnlyAfterTheUserRecordCameBack) {
  if (!LocalBackend::NodeFound()) GTEST_SKIP() << "node is not installed: the local backend needs Node.js (scripts/setup)";
  // The process id keeps test processes that run side by side out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("qv_play_result_" + std::to_string(getpid()));
  fs::remove_all(dir);
  LocalBackend backend(dir);
  ASSERT_TRUE(backend.Started()) << backend.Log();
  const std::string saved_front = A::http_addr_front;
  A::http_addr_front = backend.Base();
  bool lobby = false;
  loop_.Scene().RegisterScene("Lobby", [&lobby](QV_Scene& s) {
    s.CreateObject("Lobby");
    lobby = true;
  });
  QV_GameObject* waiting = loop_.Scene().CreateObject("Panel_Waiting");
  waiting->SetActive(false);
  // This static handle refers to an object in this test's scene, so it is cleared at the end,
  // before the loop goes away.
  A::go_Panel_Waiting = waiting;
  // The popup is taken by position, and the name check below stops the test if the order of the
  // children changes.
  QV_GameObject* err = loop_.Scene().Find("_QV_PopupSys")->GetTransform()->GetChild(0)->GetGameObject();
  ASSERT_EQ(err->name, "PanelPopup_Error");
  ASSERT_FALSE(err->IsActiveSelf());

  // No battle has ended here, so the panel is switched on by hand before its button is used.
  panel_->GetGameObject()->SetActive(true);
  loop_.Step(0.02);
  // Refused first: the player stays on the result screen.
  A::accessToken = "not-a-token";
  // Emptied first, so that an id found later can only come from a reply.
  A::user_inf_login = A::User_inf_login();
  ASSERT_TRUE(panel_->bt_check->Click());
  EXPECT_TRUE(waiting->IsActiveSelf()) << "the overlay shows while the request is out";
  ASSERT_TRUE(StepUntil(loop_, [&] { return QV_HttpRequest::Pending() == 0; }));
  // The extra frames give a wrongly requested scene change time to happen; without them the lobby
  // check could pass merely by being early.
  loop_.StepFrames(3, 0.02);
  EXPECT_FALSE(lobby);
  EXPECT_EQ(loop_.Scene().ActiveSceneName(), "");
  EXPECT_TRUE(err->IsActiveSelf()) << "the error popup tells the player";
  EXPECT_EQ(err->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<QV_Widget_Label>()->text, "Unauthorized");
  EXPECT_FALSE(waiting->IsActiveSelf());
  EXPECT_TRUE(A::user_inf_login.id.empty());

  A::accessToken = backend.SignIn("tester@example.com");
  ASSERT_FALSE(A::accessToken.empty());
  ASSERT_TRUE(panel_->bt_check->Click());
  // No frame has run since the click, so this shows that the click alone does not load the lobby.
  EXPECT_FALSE(lobby) << "not before the reply";
  ASSERT_TRUE(StepUntil(loop_, [&] { return lobby; })) << backend.Log();
  EXPECT_EQ(loop_.Scene().ActiveSceneName(), "Lobby");
  EXPECT_FALSE(A::user_inf_login.id.empty()) << "the user record was read before the lobby";
  EXPECT_EQ(A::user_inf_login.email, "tester@example.com");

  // The account fields are static, so the token, record, overlay and address are put back for the
  // tests that follow.
  A::accessToken.clear();
  A::user_inf_login = A::User_inf_login();
  A::go_Panel_Waiting = nullptr;
  A::http_addr_front = saved_front;
  fs::remove_all(dir);
}

// The battle part of the client as the headless app plays it: signed in to the local backend,
// the battle scene logs in to a roster host whose ticket is that access token, the automatic player
// plays until the give-up button ends the single-play game, the result screen shows the host's end
// record, and its check button reloads the user record and goes back to the lobby.
TEST(PlayResultRoad, ASinglePlayBattleOnAHostEndsOnTheResultScreenAndItsCheckButtonGoesBackToTheLobby) {
  if (!LocalBackend::NodeFound()) GTEST_SKIP() << "node is not installed: the local backend needs Node.js (scripts/setup)";
  using namespace std::chrono_literals;
  QV_LogCapture log;
  const fs::path dir = fs::temp_directory_path() / ("qv_play_road_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The backend gets a subfolder because the roster and the host's output are written beside it.
  LocalBackend backend(dir / "backend");
  ASSERT_TRUE(backend.Started()) << backend.Log();
  // The client configuration first, as the app reads it, then the backend's address over it.
  Marbix_Link_SFObj_Mono::Load_Config_Json();
  // Saved after the configuration was loaded, so the end of the test restores the configured
  // address, not the one from before the load.
  const std::string saved_front = A::http_addr_front;
  A::http_addr_front = backend.Base();
  A::accessToken = backend.SignIn("tester@example.com");
  ASSERT_FALSE(A::accessToken.empty());

  // The signed-in user's id, as the title's user/me leaves it.
  QV_MainLoop loop;
  {
    auto req = QV_HttpRequest::Make(QV_HttpMethod::GET, A::Url("user/me"), [](QV_HttpRequest* r, QV_HttpResponse* resp) {
      // A failed ASSERT inside the lambda leaves only the lambda, not the test; the check for a
      // non-empty id further down is what stops the test.
      ASSERT_EQ(A::Default_Error_HTTP(r, resp), 1);
      A::user_inf_login.ReadJson(resp->DataAsText);
    });
    // The token must be on the request before it is sent.
    A::HttpHeader_Authorization(*req);
    req->Send();
    ASSERT_TRUE(StepUntil(loop, [] { return QV_HttpRequest::Pending() == 0; }));
  }
  const std::string user_id = A::user_inf_login.id;
  ASSERT_FALSE(user_id.empty());

  {
    std::ifstream in(fs::path(QV_TEST_ASSETS_DIR) / "netplay" / "sample_roster.json");
    const json sample = json::parse(in);
    // The deck is borrowed from the sample roster, and the ticket is the access token the client
    // will log in with.
    const json player = {{"user_id", user_id},
                         {"user_email", "tester@example.com"},
                         {"rating", 1000},
                         {"deck", sample["games"][0]["players"][0]["deck"]},
                         {"ticket", A::accessToken}};
    // The game_id here must equal the GamePlayGUID set below, since that is how client and host
    // name the same game.
    const json roster = {
        {"games", {{{"game_id", "solo-road"}, {"game_mode", "Single"}, {"map_id", 1}, {"players", {player}}}}}};
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the host process starts and reads it.
    std::ofstream(dir / "roster.json") << roster.dump();
  }
  nt::Proc host({MARBIX_HOST, "--roster", (dir / "roster.json").string(), "--time-scale", "5"}, dir / "host.out");
  // The port comes from the host's own output and is used below for the relay address; an empty
  // text means the line did not come in time.
  const std::string port = host.WaitFor("listening 127.0.0.1:", 10s);
  ASSERT_FALSE(port.empty()) << host.Err();

  // What the lobby leaves behind for the battle scene; a local test run before in this process
  // leaves its switch on.
  QV_SFW_Global_Marbix_Engine::Init_SF_Relay();
  // The destructor restores the switch even when an ASSERT leaves the test early.
  struct LocalTestSwitch {
    bool saved = QV_SFW_Global::LOCAL_TEST;
    ~LocalTestSwitch() { QV_SFW_Global::LOCAL_TEST = saved; }  // later tests find it as it was
  } local_test_switch;
  QV_SFW_Global::LOCAL_TEST = false;
  A::GamePlayGUID = "solo-road";
  A::relay_server_addr = "127.0.0.1:" + port;
  A::game_mode = _SF_GAME_MODE::Single;
  Marbix_Link_SFObj_Mono* bridge = nullptr;
  bool lobby = false;
  QV_Scene& scene = loop.Scene();
  // The loader writes to the local pointer, so bridge stays null until the scene has been built;
  // the loop checks it after its first step.
  scene.RegisterScene("InGame_SF", [&bridge](QV_Scene& s) {
    SF_BattleScene_Options opt;
    opt.server_connect = true;
    bridge = Build_BattleScene(s, opt);
  });
  scene.RegisterScene("Lobby", [&lobby](QV_Scene& s) {
    s.CreateObject("Lobby");
    lobby = true;
  });
  scene.LoadScene("InGame_SF");
  loop.SetFixedDeltaTime(0.1);

  QV_ScaledClock clock(5000);
  QV_ScopedClock scoped(clock);
  SF_AutoPlayer player;
  Panel_PlayResult_SF* panel = nullptr;
  // Starts below any real tick, so tick 0 is played as well.
  int32_t last_tick = -1;
  bool gave_up = false;
  int64_t last = clock.Ticks();
  // The deadline uses the real steady clock, not the scaled one, so a battle that hangs still ends
  // after 90 seconds.
  const auto deadline = std::chrono::steady_clock::now() + 90s;
  while (!panel && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(2ms);
    const int64_t now = clock.Ticks();
    double s = static_cast<double>(now - last) / QV_Clock::TICKS_PER_SEC;
    // Too little time has passed for a frame; last is left alone, so the time adds up until it
    // reaches 0.02.
    if (s < 0.02) continue;
    if (s > 0.1) s = 0.1;
    // Advances by the time actually played, not to now, so a long pause is caught up in pieces:
    // after 0.35 seconds the frame gets 0.1, and 0.25 is left for the next passes.
    last += static_cast<int64_t>(s * QV_Clock::TICKS_PER_SEC);
    loop.Step(s);
    ASSERT_NE(bridge, nullptr);
    QV_GameObject* panel_go = bridge->view_MD_InGameStage->panel_PlayResult_SF.Get();
    if (panel_go->IsActiveSelf()) panel = panel_go->GetComponent<Panel_PlayResult_SF>();
    QV_SFW_Inst_Marbix* inst = bridge->Inst_Marbix();
    // The instance, its logic and the running ticks appear only as the login proceeds. Comparing
    // with last_tick lets the automatic player act at most once per tick, even when several frames
    // fall into one.
    if (panel || !inst || !inst->tickPlay || !inst->logic || inst->Tick == last_tick) continue;
    last_tick = inst->Tick;
    player.Play(inst->logic->Find_Player_Self(true), inst->Tick,
                [inst](std::unique_ptr<QV_SF_UserIOBaseData> in) { inst->qv_SF_UserIO->Send_InputData(std::move(in)); });
    // Waiting until tick 100 gives the automatic player time to summon, which the check on
    // SUMMON_ORB below relies on. The flag is set before the clicks so they happen once.
    if (inst->Tick >= 100 && !gave_up) {
      // The give-up button and its popup's OK, as a player ends the game.
      gave_up = true;
      ASSERT_TRUE(scene.Find("MD_InGameStage/Btn_GiveUp")->GetComponent<QV_Widget_Button>()->Click());
      // One frame passes between the two clicks, so the popup can open before its OK button is
      // pressed.
      loop.Step(0.02);
      ASSERT_TRUE(scene.Find("Popup_GiveUp/Btn_OK")->GetComponent<QV_Widget_Button>()->Click());
    }
  }
  ASSERT_NE(panel, nullptr) << "the result screen shows" << host.Err();
  EXPECT_TRUE(gave_up);
  QV_SFW_Inst_Marbix* inst = bridge->Inst_Marbix();
  ASSERT_NE(inst, nullptr);
  EXPECT_FALSE(inst->tickPlay) << "every received tick was played first";
  // How the game went is not fixed, so the expected label texts are worked out from the host's
  // record itself.
  const std::string result = inst->qv_SN_Data_Inst_Tick_End->json_text;
  const json doc = json::parse(result);
  // Stays null if no entry has the user's id, and the is_object check then stops the test with the
  // whole record printed.
  json own;
  for (const json& p : doc["user_players"])
    if (p["user_id"] == user_id) own = p;
  ASSERT_TRUE(own.is_object()) << result;
  EXPECT_FALSE(panel->go_Group_WinLose->IsActiveSelf()) << "no mark in single play";
  const UserResultView& v = panel->resultView;
  EXPECT_EQ(v.lb_waveCount->text, std::to_string(doc["GAME"]["WAVE_COUNT"].get<int>() + 1));
  EXPECT_EQ(v.lb_totalCost->text, std::to_string(own.value("USE_COST", 0)));
  EXPECT_EQ(v.lb_totalDamage->text, std::to_string(own.value("DAMAGE", 0)));
  EXPECT_EQ(v.lb_killCount->text, std::to_string(own.value("KILL_ENEMY_COUNT", 0)));
  EXPECT_EQ(v.lb_summonCount->text, std::to_string(own.value("SUMMON_ORB", 0)));
  EXPECT_GT(own.value("SUMMON_ORB", 0), 0) << "the automatic player played";
  EXPECT_EQ(host.Wait(20s), 0) << "the host ends once its one game is over and its player left" << host.Err();

  ASSERT_TRUE(panel->bt_check->Click());
  // Cleared after the click but before the next frame, so the id compared below must come from the
  // request the button sent.
  A::user_inf_login = A::User_inf_login();
  ASSERT_TRUE(StepUntil(loop, [&] { return lobby; })) << backend.Log();
  EXPECT_EQ(A::user_inf_login.id, user_id);

  A::accessToken.clear();
  A::user_inf_login = A::User_inf_login();
  A::GamePlayGUID.clear();
  A::relay_server_addr.clear();
  A::http_addr_front = saved_front;
  // After a failure the folder stays, with the roster and the host's output in it for inspection.
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
