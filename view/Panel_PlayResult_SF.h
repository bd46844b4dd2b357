#pragma once
// The battle scene's result panel and its field map. The panel stays hidden during the battle;
// once the battle has played its last tick the stage master's view hands it the end: it shows the
// own deck, the profile, the win/lose/draw mark (versus only), the five counts and the reward
// labels read from the tick-end record, then clears the battle and closes the relay connection.
// Its check button reloads the user record and goes back to the lobby. The field map shows the
// map of the match's map number.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/SF_Marbix_Ids.h"
#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Widgets.h"

class QV_HttpRequest;
struct QV_HttpResponse;
class UIUserProfileInf;

// The five count labels.
class UserResultView {
 public:
  QV_Handle<QV_Widget_Label> lb_waveCount, lb_killCount, lb_totalDamage, lb_totalCost, lb_summonCount;

  // From "WAVE_COUNT" (shown one higher: the wave reached, from 1), "KILL_ENEMY_COUNT", "DAMAGE",
  // "USE_COST" and "SUMMON_ORB". Without counts (nothing could be read) each label shows "-".
  void Set(const std::map<std::string, int32_t>& counts);
};

// One player's rating and rewards.
class _USER_RESULT {
 public:
  std::string user_id;
  int32_t mmr = 0, DAMAGE = 0, KILL_ENEMY_COUNT = 0;
  int32_t new_mmr = -1;  // -1: no new rating
  int32_t reward_tqp_DAMAGE = 0, reward_tqp_KILL_ENEMY_COUNT = 0, reward_tqp_WAVE_COUNT = 0;
  int32_t reward_qelt_DAMAGE = 0, reward_qelt_KILL_ENEMY_COUNT = 0, reward_qelt_WAVE_COUNT = 0;
  int32_t total_tqp = 0, total_qelt = 0;

  // "user_id", "new_mmr" (-1 when absent) and the eight reward values; a missing or non-integer
  // value reads as 0. mmr, DAMAGE and KILL_ENEMY_COUNT are not read.
  void ReadJson(const nlohmann::json& node);
};

class _USER_RESULT_VIEW {
 public:
  QV_Handle<QV_Widget_Label> lb_reward_tqp_DAMAGE, lb_reward_tqp_KILL_ENEMY_COUNT, lb_reward_tqp_WAVE_COUNT;
  QV_Handle<QV_Widget_Label> lb_reward_qelt_DAMAGE, lb_reward_qelt_KILL_ENEMY_COUNT, lb_reward_qelt_WAVE_COUNT;
  QV_Handle<QV_Widget_Label> lb_total_tqp, lb_total_qelt, lb_mmr;
  QV_Handle<QV_GameObject> go_mmr;

  // Each reward label its value; the rating line only for a new rating (0 or more).
  void Set(const _USER_RESULT& r);
};

class Panel_PlayResult_SF : public QV_Component {
 public:
  QV_CALL_TABLE()
  static QV_Handle<Panel_PlayResult_SF> g;

  _USER_RESULT _USER_RESULT_self, _USER_RESULT_other;
  _USER_RESULT_VIEW _user_result_view;
  QV_Handle<QV_GameObject> go_slot_orbs;
  QV_Handle<UIUserProfileInf> uiUserProfileInf;
  UserResultView resultView;
  QV_Handle<QV_Widget_Button> bt_check;
  QV_Handle<QV_GameObject> go_Group_WinLose;
  QV_Handle<QV_GameObject> go_Win, go_Lose, go_Draw;
  // What the last end record said: the winner's id ("" or "no_win_user_id" for none), the own
  // user id it was read for, and the counts shown.
  std::string winner, self_user_id;
  std::map<std::string, int32_t> counts;
  QV_CLONE(Panel_PlayResult_SF)

  void Awake() override { g = this; }

  // The last-frame record arrived: nothing to do yet.
  void PreOpen() {}
  void OnEndTickPlay_RecvResult();
  // The end record text shown: the marks, the counts and the own reward record with their
  // labels (no battle needed). `mode` is the battle's game mode; `self_id` the own id of the start
  // record (the mark compares the winner with it), `account_id` the signed-in user's (whose entry
  // gives the counts and rewards: none gives zeros, logged). The counts stay empty for a text that
  // cannot be read.
  void Show_Result(const std::string& json_text, _SF_GAME_MODE mode, const std::string& self_id,
                   const std::string& account_id);
  void OnClick_Check();
  void OnUpdateUserInfo(QV_HttpRequest* request, QV_HttpResponse* response);

  // "win", "draw" or "lose" for the own player by the last end record: no winner is a draw.
  std::string Outcome() const;

 private:
  void Read_Result(const std::string& json_text, _SF_GAME_MODE mode, const std::string& account_id);
};

// The battle field: the map of the account's match map number, the others hidden.
class Panel_Field_SF : public QV_Component {
 public:
  QV_Handle<QV_GameObject> greenMap, fireMap, iceMap, desertMap;
  QV_CLONE(Panel_Field_SF)

  void Start() override;
  // Shows map `num` (0 green, 1 fire, 2 ice, 3 desert) and hides the others; a number outside
  // the list hides all four and logs an error.
  void Show_Map(int32_t num);

 private:
  std::vector<QV_Handle<QV_GameObject>> mapList;
};
