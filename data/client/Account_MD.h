#pragma once
// The app-wide holder of the older local inventory: the local and the other player's
// inventories, the chosen game mode, the lobby flag, the last battle result, and the error log
// file "orb_error_log.txt" in the data folder that every engine error line is copied to.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "data/client/Local_Inventory.h"
#include "engine/QV_Component.h"
#include "engine/QV_Log.h"

class QV_GameObject;

enum class _GAME_MODE : int32_t { Single = 0, VS = 1, Coper = 2 };

class Account_MD : public QV_Component {
 public:
  QV_CLONE(Account_MD)

  static constexpr const char* ERROR_LOG_FILE = "orb_error_log.txt";

  static inline Account_MD* g = nullptr;
  static inline _PLAYER_INF Player_inf;
  static inline _PLAYER_INF Player_inf_other;
  static inline bool load_player = false;

  bool use_TEST_deck = false;
  std::vector<int32_t> TEST_deck_user_CSV_ORB_ID;
  _GAME_MODE sel_game_mode = _GAME_MODE::Single;
  bool enteredLobby = false;
  int32_t ingame_result = 0;
  int32_t ingame_result_class_point = 0;
  int32_t ingame_result_gold_point = 0;

  Account_MD() = default;
  // A copy takes the fields set on the scene object; it holds no place and copies no log.
  Account_MD(const Account_MD& o);
  // Stops copying the log and gives up the singleton place.
  ~Account_MD() override;

  void Awake() override { OnCreate(); }
  void OnDestroy() override { Release(); }

  // When its object is made: takes the singleton place (a second holder is refused with an
  // error line), starts copying error lines into the error log and writes "Game start : " and
  // the local date and time there.
  void OnCreate();

  // Appends msg as a line to the error log file.
  static bool LogFile(const std::string& msg);
  // With a holder whose use_TEST_deck is set: the owned orb of each listed table id into slot i
  // of deck 0 of the local inventory (an id that no owned orb has is skipped with an error line).
  static void TEST_User_Deck();

  // A new copy of the orb's animation, the resource "beads_ani/" + id; nullptr when the
  // package has no such object (logged).
  QV_GameObject* LoadInst_BeadsAni(int32_t beads_ID);

  static _BEADS_HAVE_INF MakeTemp_HaveBeads(int32_t instID, int32_t csv_id);
  static _EMBLEM_HAVE_INF MakeTemp_HaveEmblem(int32_t instID, int32_t csv_id);
  static _BEADS_HAVE_INF* Find_HaveBeads(int32_t instID) { return Player_inf.Get_BEADS_HAVE_INF(instID); }

 private:
  void OnLogLine(QV_LogLevel level, const std::string& text);
  void Release();

  bool log_attached_ = false;
  QV_Log::Sink previous_sink_;
  std::mutex file_mtx_;
};
