// The whole client, headless, on the engine's main loop: it starts in the title scene, which
// checks the version, and (with --auto) signs in with the configured account as a player would:
// it clicks the start button, types the e-mail and the password into the login popup and clicks
// its login button. In the lobby it picks the configured game mode and presses start, which checks
// the deck and asks the matchmaker for a match. The match reply loads the battle scene, whose
// bridge logs in to the battle host at the reply's relay address with the user id, the access
// token and the game id; with --auto the automatic player plays the own side. When the result
// screen shows, it prints "result: <win|lose|draw> waves W cost C damage D kills K summons S" as
// the screen shows them (W the wave reached, counted from 1; outside versus, where the screen shows
// no mark, the outcome by the end record's winner), clicks the check button (which reloads the user record) and, back in the
// lobby, prints "back in the lobby" and exits 0. It prints one line per scene it enters ("scene
// NAME") and per popup it shows ("popup NAME", with the message of a message box or the error
// popup).
//
// With --single-play the lobby's single-mode popup starts the older battle "InGame" instead of a
// match: with --auto the automatic player plays its own ground (it summons while fewer than
// --auto-max-orbs orbs stand on the board and merges twins), and the program prints "wave N" and
// "lives N" as they change and "result: <win|lose>, <the result panel's stage text>" when the
// result panel opens, clicks through the panel's two pages back to the lobby, prints "back in the
// lobby" and exits 0.
//
//   marbix_game [--auto] [--single-play] [--auto-max-orbs N] [--settings FILE] [--time-scale X]
//               [--digest-file FILE] [--max-seconds S] [--verbose]
//
// Game time, battle ticks included, runs --time-scale times faster than real time: the battle host
// must run at the same scale. --auto-max-orbs N: the automatic player keeps at most N orbs on its
// board. --digest-file writes the battle's per-tick state digests when the program ends,
// in the battle host's format (apps/QV_DigestFile.h). An error popup, a quit of the app or the
// time limit ends the program with "failed: ..." and exit code 1; bad arguments or settings with
// exit code 2.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "apps/QV_AppOptions.h"
#include "apps/QV_DigestFile.h"
#include "battle/QV_SFW_Inst_Marbix.h"
#include "battle/SF_AutoPlayer.h"
#include "battle/SF_MarbixLogicFrame.h"
#include "data/QV_Language.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Resources.h"
#include "engine/QV_ScaledClock.h"
#include "engine/QV_Scene.h"
#include "engine/QV_Transform.h"
#include "engine/QV_Widgets.h"
#include "net/MarbixSF_Account.h"
#include "net/PanelPopup_Login_SF_SockIO.h"
#include "net/PanelPopup_Match.h"
#include "net/QV_Http.h"
#include "data/client/Account_MD.h"
#include "singleplay/InGame_AutoPlay.h"
#include "singleplay/InGame_Dress.h"
#include "singleplay/Relay_Client.h"
#include "syncframe/QV_SF_TickMng.h"
#include "toolkit/QV_Engine.h"
#include "ui/QVDefaultMsgBox.h"
#include "ui/QV_PopupSys.h"
#include "view/Marbix_Link_SFObj_Mono.h"
#include "view/Panel_Lobby.h"
#include "view/Panel_PlayResult_SF.h"
#include "view/Panel_Title.h"
#include "view/Panel_Title_Scene.h"
#include "view/SF_BattleScene.h"

namespace {

using namespace std::chrono_literals;

QV_AppOptions Options() {
  return QV_AppOptions("marbix_game", "[--auto] [options]",
                       {{"--auto", "", "off", "sign in, play a battle with the automatic player and go back to the lobby"},
                        {"--single-play", "", "off",
                         "the lobby's single-mode popup starts the older battle, played on this machine"},
                        {"--auto-max-orbs", "N", "16",
                         "the automatic player summons while fewer orbs stand on its board (1-16)"},
                        {"--settings", "FILE", "none", "a JSON settings file (keys below)"},
                        {"--time-scale", "X", "1", "game time per real time, above 0, at most 1000 (the battle host's)"},
                        {"--digest-file", "FILE", "none", "write the battle's per-tick state digests to FILE at the end"},
                        {"--max-seconds", "S", "1800 with --auto, else none",
                         "real seconds to be back in the lobby after a battle, then it fails; 0 never"},
                        {"--verbose", "", "off", "log the engine's info lines too"}});
}

// A setting: its key in the settings file and its environment variable, which wins.
struct Setting {
  const char* key;
  const char* env;
  const char* help;
};

const Setting kSettings[] = {
    {"http_addr_front", "MARBIX_FRONT", "the web service's base address, ending with \"/\""},
    {"http_addr_version", "MARBIX_VERSION_URL", "the version file's address"},
    {"http_addr_web", "MARBIX_WEB_URL", "the game's web site, ending with \"/\""},
    {"http_addr_csv", "MARBIX_TABLES_URL", "the base address of the game table files"},
    {"socket_addr", "MARBIX_SOCKET", "the matchmaker's address (default: the front address when that is set)"},
    {"game_mode", "MARBIX_GAME_MODE", "the mode --auto asks a match for: single (default), versus or coop"},
    {"email", "MARBIX_EMAIL", "the account --auto signs in with"},
    {"password", "MARBIX_PASSWORD", "its password (never printed)"},
    {"data_dir", "QV_DATA_DIR", "the data folder (cookies, stored settings)"},
};

void PrintSettings(std::FILE* to) {
  std::fprintf(to,
               "settings (the settings file's key / the environment variable, which wins; the addresses\n"
               "default to the app package's client configuration, and one without \"://\" is relative\n"
               "to the front address):\n");
  for (const Setting& s : kSettings) std::fprintf(to, "  %-18s %-19s %s\n", s.key, s.env, s.help);
  std::fprintf(to, "  %-18s %-19s %s\n", "", "QV_ASSETS_DIR", "the app package (default: the source tree's assets/)");
}

// The settings file's values, then the environment's over them.
bool ReadSettings(const std::string& file, std::map<std::string, std::string>& out, std::string& error) {
  if (!file.empty()) {
    std::ifstream in(file);
    if (!in) {
      error = "--settings " + file + ": cannot be read";
      return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (!j.is_object()) {
      error = "--settings " + file + ": not a JSON object";
      return false;
    }
    for (const Setting& s : kSettings) {
      auto it = j.find(s.key);
      if (it == j.end()) continue;
      if (!it->is_string()) {
        error = "--settings " + file + ": \"" + s.key + "\" is not a text";
        return false;
      }
      out[s.key] = it->get<std::string>();
    }
  }
  for (const Setting& s : kSettings)
    if (const char* v = std::getenv(s.env)) out[s.key] = v;
  return true;
}

// The message a popup shows, where it has one.
std::string PopupText(QV_PopupObj* p) {
  if (auto* box = dynamic_cast<QVDefaultMsgBox*>(p)) return box->lb_Msg ? box->lb_Msg->text : std::string();
  if (p->GetGameObject()->name != "PanelPopup_Error") return {};
  QV_Transform* tr = QV_Engine::FindChild_All(p->GetTransform(), "Label");
  QV_Widget_Label* lb = tr ? tr->GetGameObject()->GetComponent<QV_Widget_Label>() : nullptr;
  return lb ? lb->text : std::string();
}

// Signs in through the title as a player would, one gesture when the screen is ready for it.
class AutoPlayer {
 public:
  AutoPlayer(std::string email, std::string password, std::string mode_button, std::string start_button)
      : email_(std::move(email)),
        password_(std::move(password)),
        mode_button_(std::move(mode_button)),
        start_button_(std::move(start_button)) {}

  // Whether it gave up, with the reason.
  bool Frame(QV_Scene& scene, std::string& failure) {
    if (scene.ActiveSceneName() == LOBBY_SCENE_NAME) return Lobby(scene, failure);
    if (scene.ActiveSceneName() != TITLE_SCENE_NAME) return false;
    ++frames_;
    switch (step_) {
      case Step::Start: {
        // The start-up is done: the version check answered and nothing else is out.
        QV_GameObject* waiting = MarbixSF_Account::go_Panel_Waiting.Get();
        if (frames_ < 3 || QV_HttpRequest::Pending() != 0 || (waiting && waiting->IsActiveInHierarchy())) return false;
        QV_GameObject* start = scene.Find("Panel_Title/BT_Start");
        auto* bt = start ? start->GetComponent<QV_Widget_Button>() : nullptr;
        if (bt && bt->Click()) step_ = Step::Login;
        return false;
      }
      case Step::Login: {
        QV_GameObject* popup = scene.Find("PanelPopup_Login");
        if (!popup) return false;
        auto* id = Find<QV_Widget_Input>(scene, "PanelPopup_Login/Input_UserID");
        auto* pass = Find<QV_Widget_Input>(scene, "PanelPopup_Login/Input_Pass");
        auto* bt = Find<QV_Widget_Button>(scene, "PanelPopup_Login/BT_Login");
        if (!id || !pass || !bt) {
          failure = "the login popup lacks its inputs or its button";
          return true;
        }
        id->Set("");
        pass->Set("");
        id->Type(email_);
        pass->Type(password_);
        bt->Click();
        step_ = Step::Sent;
        return false;
      }
      case Step::Sent: {
        // The popup's own checks send nothing and say why in its label.
        auto* err = Find<QV_Widget_Label>(scene, "PanelPopup_Login/Label_Error");
        if (err && !err->text.empty() && QV_HttpRequest::Pending() == 0) {
          failure = "the login popup says: " + err->text;
          return true;
        }
        return false;
      }
    }
    return false;
  }

 private:
  // In the lobby: the mode button once the start-up is done and the matchmaker is connected, then
  // the mode popup's start button (a match, or the older battle).
  bool Lobby(QV_Scene& scene, std::string& failure) {
    ++lobby_frames_;
    switch (lobby_step_) {
      case 0: {
        QV_SocketIO* sock = PanelPopup_Login_SF_SockIO::Instance()->SocketManager();
        QV_GameObject* waiting = MarbixSF_Account::go_Panel_Waiting.Get();
        if (lobby_frames_ < 3 || QV_HttpRequest::Pending() != 0 || (waiting && waiting->IsActiveInHierarchy()) ||
            !sock || sock->GetStatus() != QV_SocketIO::Status::Connected)
          return false;
        auto* bt = Find<QV_Widget_Button>(scene, ("Panel_Lobby/" + mode_button_).c_str());
        if (!bt) {
          failure = "the lobby has no button " + mode_button_;
          return true;
        }
        if (bt->Click()) lobby_step_ = 1;
        return false;
      }
      case 1: {
        QV_PopupSys* sys = QV_PopupSys::g.Get();
        QV_PopupObj* top = sys && !sys->lt_QV_PopupObj.empty() ? sys->lt_QV_PopupObj.back().Get() : nullptr;
        if (!top || !top->GetGameObject()->name.starts_with("Panel_PopupMatch")) return false;
        QV_Transform* tr = QV_Engine::FindChild_All(top->GetTransform(), start_button_);
        auto* bt = tr ? tr->GetGameObject()->GetComponent<QV_Widget_Button>() : nullptr;
        if (bt && bt->Click()) lobby_step_ = 2;
        return false;
      }
    }
    return false;
  }

  enum class Step { Start, Login, Sent };
  template <class T>
  static T* Find(QV_Scene& scene, const char* path) {
    QV_GameObject* o = scene.Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  std::string email_, password_, mode_button_, start_button_;
  Step step_ = Step::Start;
  int frames_ = 0;
  int lobby_step_ = 0;
  int lobby_frames_ = 0;
};

// In the battle scene: plays the own side with the automatic player, one look per new tick, and
// once the result screen shows prints its line and clicks its check button.
class BattleAuto {
 public:
  explicit BattleAuto(int32_t max_orbs) : player_(max_orbs) {}

  // True once the result screen was reported and its check button clicked.
  bool Done() const { return done_; }

  void Frame(bool automatic) {
    Marbix_Link_SFObj_Mono* bridge = Marbix_Link_SFObj_Mono::g.Get();
    SF_MD_InGameStage_EngineView* stage = bridge ? bridge->view_MD_InGameStage.Get() : nullptr;
    QV_GameObject* panel_go = stage ? stage->panel_PlayResult_SF.Get() : nullptr;
    Panel_PlayResult_SF* panel = panel_go ? panel_go->GetComponent<Panel_PlayResult_SF>() : nullptr;
    if (!done_ && panel && panel_go->IsActiveInHierarchy()) {
      Report(*panel);
      done_ = true;
      QV_Widget_Button* bt = panel->bt_check.Get();
      if (automatic && bt) bt->Click();
      return;
    }
    QV_SFW_Inst_Marbix* inst = bridge ? bridge->Inst_Marbix() : nullptr;
    if (!automatic || !inst || !inst->tickPlay || !inst->logic || inst->Tick == last_tick_) return;
    last_tick_ = inst->Tick;
    player_.Play(inst->logic->Find_Player_Self(true), inst->Tick,
                 [inst](std::unique_ptr<QV_SF_UserIOBaseData> in) { inst->qv_SF_UserIO->Send_InputData(std::move(in)); });
  }

 private:
  static void Report(const Panel_PlayResult_SF& p) {
    auto text = [](const QV_Handle<QV_Widget_Label>& h) { return h ? h->text : std::string("-"); };
    auto shown = [](const QV_Handle<QV_GameObject>& h) { return h && h->IsActiveInHierarchy(); };
    // The mark shown in versus; in the other modes the end record's winner.
    std::string outcome = p.Outcome();
    if (shown(p.go_Group_WinLose)) outcome = shown(p.go_Win) ? "win" : shown(p.go_Lose) ? "lose" : "draw";
    const UserResultView& v = p.resultView;
    std::printf("result: %s waves %s cost %s damage %s kills %s summons %s\n", outcome.c_str(),
                text(v.lb_waveCount).c_str(), text(v.lb_totalCost).c_str(), text(v.lb_totalDamage).c_str(),
                text(v.lb_killCount).c_str(), text(v.lb_summonCount).c_str());
    std::fflush(stdout);
  }

  SF_AutoPlayer player_;
  int32_t last_tick_ = -1;
  bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QV_AppOptions opts = Options();
  if (!opts.Parse(argc, argv)) return opts.Refuse();
  if (opts.Has("--help")) {
    opts.PrintUsage(stdout);
    PrintSettings(stdout);
    return 0;
  }
  const bool automatic = opts.Has("--auto");
  const bool single_play = opts.Has("--single-play");
  long max_seconds = automatic ? 1800 : 0;
  double time_scale = 1.0;
  long max_orbs = SF_AutoPlayer::SEAT_COUNT;
  if (!opts.Integer("--max-seconds", 0, 86400, "not whole seconds", max_seconds) ||
      !opts.Integer("--auto-max-orbs", 1, SF_AutoPlayer::SEAT_COUNT, "not a number of orbs", max_orbs) ||
      !opts.Scale("--time-scale", 1000, time_scale))
    return opts.Refuse();
  std::map<std::string, std::string> settings;
  std::string error;
  if (!ReadSettings(opts.Get("--settings"), settings, error)) {
    opts.Fail(error);
    return opts.Refuse();
  }
  const std::map<std::string, std::string> mode_buttons = {
      {"single", "BT_Single_Mode"}, {"versus", "BT_VS_Mode"}, {"coop", "BT_Coper_Mode"}};
  // The older battle is started from the single-mode popup.
  const std::string mode = single_play ? "single" : settings.count("game_mode") ? settings["game_mode"] : "single";
  if (!mode_buttons.count(mode)) {
    opts.Fail("game_mode \"" + mode + "\": single, versus or coop");
    return opts.Refuse();
  }
  if (automatic && (settings["email"].empty() || settings["password"].empty())) {
    opts.Fail("--auto: the settings email and password (MARBIX_EMAIL, MARBIX_PASSWORD) are required");
    return opts.Refuse();
  }

  const bool verbose = opts.Has("--verbose");
  QV_Log::SetSink([verbose](QV_LogLevel level, const std::string& text) {
    if (level == QV_LogLevel::Error) std::cerr << "[error] " << text << "\n";
    else if (verbose) std::cerr << "[" << QV_LogLevelName(level) << "] " << text << "\n";
  });
  if (!settings["data_dir"].empty()) QV_DataFolder::SetPath(settings["data_dir"]);

  // The package's configuration, then the settings over it.
  Marbix_Link_SFObj_Mono::Load_Config_Json();
  auto over = [&](const char* key, std::string& field) {
    if (settings.count(key)) field = settings[key];
  };
  over("http_addr_front", _Config_Json_File::http_addr_front);
  over("http_addr_version", _Config_Json_File::http_addr_version);
  over("http_addr_web", _Config_Json_File::http_addr_web);
  over("http_addr_csv", _Config_Json_File::http_addr_csv);
  MarbixSF_Account::http_addr_front = _Config_Json_File::http_addr_front;
  // The backend serves the matchmaker on its front address.
  if (settings.count("http_addr_front")) PanelPopup_Login_SF_SockIO::socket_addr = settings["http_addr_front"];
  if (settings.count("socket_addr")) PanelPopup_Login_SF_SockIO::socket_addr = settings["socket_addr"];
  if (std::optional<std::string> lang = QV_Resources::LoadText("Language/QV_Language")) {
    QV_Language::Load_StringData_Text(*lang);
    QV_Language::Install_Localization({"English", "Korean"});
  }
  Panel_Title::func_Check_NetMode = &Relay_Client::Check_NetMode;

  // Game time, battle ticks included, runs on the scaled clock.
  QV_ScaledClock clock(static_cast<int64_t>(time_scale * 1000.0 + 0.5));
  QV_ScopedClock scoped(clock);
  QV_MainLoop loop;
  QV_Scene& scene = loop.Scene();
  std::unique_ptr<BattleAuto> battle;
  scene.RegisterScene(TITLE_SCENE_NAME, [](QV_Scene& s) { Build_TitleScene(s); });
  scene.RegisterScene(LOBBY_SCENE_NAME, [](QV_Scene& s) { Build_LobbyScene(s); });
  scene.RegisterScene(MATCH_BATTLE_SCENE_NAME, [&battle, max_orbs](QV_Scene& s) {
    SF_BattleScene_Options opt;
    opt.server_connect = true;
    Build_BattleScene(s, opt);
    battle = std::make_unique<BattleAuto>(static_cast<int32_t>(max_orbs));
  });
  // The older battle: with --auto the automatic player plays the own ground (at most
  // --auto-max-orbs orbs on its board) on the orbs of the older inventory, which the sample rows
  // fill when it holds none.
  std::unique_ptr<InGame_AutoPlay> older;
  scene.RegisterScene(INGAME_SCENE_NAME, [&older, max_orbs](QV_Scene& s) {
    Build_InGameScene(s);
    InGame_AutoPlay::Give_Deck(Account_MD::Player_inf, {15, 16, 17, 18, 19});
    InGame_AutoPlay::Settings play;
    play.max_orbs = static_cast<int>(max_orbs);
    older = std::make_unique<InGame_AutoPlay>(play);
    older->on_line = [](const std::string& line) {
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
    };
  });
  // The battle's ticks as the scene's networked logic frame steps them.
  const std::string digest_file = opts.Get("--digest-file");
  std::optional<QV_DigestRecorder> digests;
  if (!digest_file.empty()) digests.emplace();
  scene.LoadScene(TITLE_SCENE_NAME);

  AutoPlayer player(settings["email"], settings["password"], mode_buttons.at(mode),
                    single_play ? "BT_LoadScene_Game" : "BT_GameStart");
  std::string shown_scene;
  std::set<const QV_PopupObj*> shown_popups;
  // Every end after the start: the digest file first, a failure to write it fails the program.
  auto finish = [&](int code) {
    if (digests && !digests->Write(digest_file)) {
      std::printf("failed: --digest-file %s cannot be written\n", digest_file.c_str());
      code = 1;
    }
    std::fflush(stdout);
    return code;
  };
  auto fail = [&finish](const std::string& why) {
    std::printf("failed: %s\n", why.c_str());
    return finish(1);
  };
  const auto start = std::chrono::steady_clock::now();
  constexpr int64_t kFrameTicks = QV_Clock::TICKS_PER_SEC / 60;
  int64_t last_frame = clock.Ticks();
  for (;;) {
    if (scene.ActiveSceneName() != shown_scene) {
      shown_scene = scene.ActiveSceneName();
      shown_popups.clear();
      std::printf("scene %s\n", shown_scene.c_str());
      std::fflush(stdout);
      if (((battle && battle->Done()) || (older && older->Done())) && shown_scene == LOBBY_SCENE_NAME) {
        std::printf("back in the lobby\n");
        std::fflush(stdout);
        PanelPopup_Login_SF_SockIO::Instance()->CloseSocket();
        return finish(0);
      }
    }
    // Each popup once per opening: those that left the open stack may be shown again.
    std::set<const QV_PopupObj*> open;
    if (QV_PopupSys* sys = QV_PopupSys::g.Get()) {
      for (const auto& h : sys->lt_QV_PopupObj) {
        QV_PopupObj* p = h.Get();
        if (!p) continue;
        open.insert(p);
        if (shown_popups.count(p)) continue;
        const std::string text = PopupText(p);
        std::printf("popup %s%s\n", p->GetGameObject()->name.c_str(), text.empty() ? "" : (": " + text).c_str());
        std::fflush(stdout);
        if (p->GetGameObject()->name == "PanelPopup_Error") return fail("the error popup is shown: " + text);
      }
    }
    shown_popups = std::move(open);
    if (automatic) {
      std::string why;
      if (player.Frame(scene, why)) return fail(why);
    }
    if (battle && shown_scene == MATCH_BATTLE_SCENE_NAME) battle->Frame(automatic);
    if (older && shown_scene == INGAME_SCENE_NAME && automatic) older->Frame();
    if (loop.IsQuitting()) return fail("the app quit in scene " + shown_scene);
    if (max_seconds > 0 && std::chrono::steady_clock::now() - start > std::chrono::seconds(max_seconds))
      return fail("not back in the lobby after a battle within " + std::to_string(max_seconds) + " s (scene " +
                  shown_scene + ")");
    // A frame per 1/60 s of the clock at most; a long pause is made up in frames of 0.1 s, one
    // longer than a second is dropped.
    for (;;) {
      const int64_t now = clock.Ticks();
      if (now - last_frame > QV_Clock::TICKS_PER_SEC) last_frame = now - QV_Clock::TICKS_PER_SEC / 10;
      if (now - last_frame >= kFrameTicks) break;
      std::this_thread::sleep_for(1ms);
    }
    const int64_t step = std::min<int64_t>(clock.Ticks() - last_frame, QV_Clock::TICKS_PER_SEC / 10);
    last_frame += step;
    loop.Step(static_cast<double>(step) / QV_Clock::TICKS_PER_SEC);
  }
}
