#pragma once
// The panels of the older battle scene: the back-to-lobby confirmation that freezes the game
// while it asks, the single-mode banner with its running dots, and the two-page result panel
// (win or lose for one or both players, then the reward numbers counted up one after another,
// and a button back to the lobby).
#include <string>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Media.h"
#include "engine/QV_Tween.h"
#include "engine/QV_Widgets.h"

class PlayerStage;
class QV_Collider;
class UIUserProfileInf;

inline constexpr const char* LOBBY_SCENE = "Lobby";

class Panel_Ingame : public QV_Component {
 public:
  QV_Handle<PlayerStage> player;
  QV_Handle<QV_GameObject> go_panel_BackLobby;  // the confirmation
  QV_CALL_TABLE()
  QV_CLONE(Panel_Ingame)

  // Time stands still while the confirmation asks.
  void OnClick_Lobby();
  void OnClick_Lobby_OK();
  void OnClick_Lobby_Cancel();
};

class Panel_InGameSinglePlay : public QV_Component {
 public:
  float timer = 0.3f;  // seconds between dot steps
  int max_comma = 0;
  QV_Handle<QV_Widget_Label> lb_msg;
  int cur_comma = 0;  // dots shown next
  QV_CALL_TABLE()
  QV_CLONE(Panel_InGameSinglePlay)

  // Shows the banner and runs Repeat now and every `timer` seconds; with no positive timer the
  // dots are shown once and do not run.
  void Start_Play();
  void Repeat();
};

class Panel_PlayResult : public QV_Component {
 public:
  struct _PLAYER_INF_PART {
    QV_Handle<QV_Widget_Sprite> spr_bg;  // may be absent
    QV_Handle<QV_GameObject> obj_win, obj_lose;
    QV_Handle<UIUserProfileInf> uIUserProfileInf;

    // A win when the stage is the local one and the battle's sign is 1, or the other one and the
    // sign is -1; a draw shows a loss on both parts. The local part's profile shows the
    // signed-in user, the other's (the older record) nothing.
    void SetUser(PlayerStage* player);
    // Whether the part shows a win now.
    bool ShowsWin() const;
  };
  struct _NUM_ANI_INF {
    std::string Name;
    int start_num = 0;
    int end_num = 0;
    std::string func_update;  // the panel's method that shows a value
    float time = 0;
  };

  _PLAYER_INF_PART player_part_1_page_1, player_part_2_page_1;
  _PLAYER_INF_PART player_part_1_page_1_Single;
  _PLAYER_INF_PART player_part_1_page_2;
  QV_Handle<QV_GameObject> go_Page_1, go_Page_1_Single, go_Page_2;
  QV_Handle<QV_Collider> coll_bt;  // the check button's touch area; off while numbers count
  QV_Handle<QV_Widget_Label> Label_level_add_point, Label_orb_point, Label_orb_add_point, Label_get_weight_value,
      Label_total_weight_value, Label_my_weighted_ratio, Label_expectedTqp;
  std::vector<QV_Handle<QV_Widget_Label>> lt_lb_StageWaveNum;
  std::vector<_NUM_ANI_INF> lt_NUM_ANI_INF;
  int cur_ani_idx = 0;
  float wait_page_2 = 1;
  float time_ani_num_add = 0.5f;
  QV_AudioClip snd_Result;
  QV_Handle<QV_TweenValue> tw_num;  // the number tween on the panel's object
  QV_CALL_TABLE()
  QV_CLONE(Panel_PlayResult)

  void Open();
  // Page 1 leads to page 2, page 2 to the lobby.
  void OnClick_Check();
  void Open_Page_2();
  void StartAniNum();

  void UpdateNum_Label_level_add_point(int v);
  void UpdateNum_Label_orb_point(int v);
  void UpdateNum_Label_orb_add_point(int v);
  void UpdateNum_Label_get_weight_value(int v);
  void UpdateNum_Label_total_weight_value(int v);
  void UpdateNum_Label_my_weighted_ratio(int v);
  void UpdateNum_Label_expectedTqp(int v);

  // The mode or stage text of the last opening.
  const std::string& StageWaveText() const { return stage_wave_text_; }

 private:
  std::string stage_wave_text_;
};
