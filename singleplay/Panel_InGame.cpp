/*
 * Drives three battle panels whose buttons, timers and tween callbacks reach their methods by name
 * through the call tables. The lobby confirmation sets the time scale to 0, and either answer sets
 * it back to 1. The banner redraws its dots on a repeating invoke. The result panel runs from Open
 * through OnClick_Check to Open_Page_2, which starts the StartAniNum timer; each tick hands one
 * entry of lt_NUM_ANI_INF to the shared tween, which reports running values to the method named in
 * that entry. cur_ani_idx carries the progress between ticks and is reset by Open, so Open has to
 * come before page 2.
 */
#include "singleplay/Panel_InGame.h"

#include <algorithm>
#include <string>

#include "data/client/Account_MD.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Localization.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Scene.h"
#include "singleplay/MD_InGameStage.h"
#include "singleplay/PlayerStage.h"
#include "singleplay/WaveInfo.h"
#include "toolkit/QVSound.h"
#include "ui/QV_BattleWidgets.h"

namespace {

void SetTimeScale(double s) {
  if (QV_MainLoop* loop = QV_MainLoop::Current()) loop->SetTimeScale(s);
}

void LoadLobby(const QV_Component& c) {
  if (QV_Scene* s = c.GetScene()) s->LoadScene(LOBBY_SCENE);
}

void Show(const QV_Handle<QV_GameObject>& h, bool b) {
  if (QV_GameObject* o = h.Get()) o->SetActive(b);
}

// Asks for the state in the hierarchy, so a page whose own flag is on still counts as hidden while
// a parent is off.
bool Showing(const QV_Handle<QV_GameObject>& h) {
  const QV_GameObject* o = h.Get();
  return o && o->IsActiveInHierarchy();
}

void SetText(const QV_Handle<QV_Widget_Label>& h, std::string text) {
  if (QV_Widget_Label* lb = h.Get()) lb->text = std::move(text);
}

// Without account data the mode counts as Single, so Open then shows the single page.
_GAME_MODE AccountMode() { return Account_MD::g ? Account_MD::g->sel_game_mode : _GAME_MODE::Single; }

// Below this the count-up would repeat without end within one frame; numbers land at once.
constexpr double MIN_ANI_PERIOD = 0.01;

}  // namespace

// ---- back-to-lobby confirmation

const QV_CallTable& Panel_Ingame::CallTable() {
  // Built once, on the first call, on top of the base component's table. The strings are what
  // callers use to find the methods, so renaming a method means keeping or changing its string on
  // both sides.
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("OnClick_Lobby", &Panel_Ingame::OnClick_Lobby)
                                    .Method("OnClick_Lobby_OK", &Panel_Ingame::OnClick_Lobby_OK)
                                    .Method("OnClick_Lobby_Cancel", &Panel_Ingame::OnClick_Lobby_Cancel);
  return t;
}

void Panel_Ingame::OnClick_Lobby() {
  SetTimeScale(0);
  Show(go_panel_BackLobby, true);
}

void Panel_Ingame::OnClick_Lobby_OK() {
  // The time scale lives on the main loop, not on this panel, and LoadLobby does not touch it, so
  // it is restored before leaving.
  SetTimeScale(1);
  LoadLobby(*this);
}

void Panel_Ingame::OnClick_Lobby_Cancel() {
  SetTimeScale(1);
  Show(go_panel_BackLobby, false);
}

// ---- single-mode banner

const QV_CallTable& Panel_InGameSinglePlay::CallTable() {
  static const QV_CallTable t =
      QV_CallTable(&QV_Component::CallTable()).Method("Repeat", &Panel_InGameSinglePlay::Repeat);
  return t;
}

void Panel_InGameSinglePlay::Start_Play() {
  GetGameObject()->SetActive(true);
  // Drops the timer of an earlier start; with two timers running the dots would advance twice per
  // period.
  CancelInvoke();
  // The repeating invoke first fires after `timer` seconds, so this call fills the label at once.
  Repeat();
  if (timer > 0) InvokeRepeating("Repeat", timer, timer);
  else QV_Log::Error("Panel_InGameSinglePlay : Start_Play : the dot timer is not above 0");
}

// Draws the current count, then advances it. With max_comma 3 the label shows 0, 1, 2 and 3 dots
// and then 0 again, a cycle of four steps; with 0 it shows no dots.
void Panel_InGameSinglePlay::Repeat() {
  if (QV_Widget_Label* lb = lb_msg.Get()) {
    // A negative count would turn into a huge size in the cast, so it is raised to 0 first.
    lb->text = "SinglePlay" + std::string(static_cast<size_t>(std::max(0, cur_comma)), '.');
    if (auto* loc = lb->GetGameObject()->GetComponent<QV_Widget_Localize>()) loc->SetKey("SinglePlay...");
  }
  ++cur_comma;
  if (cur_comma > max_comma) cur_comma = 0;
}

// ---- result panel

void Panel_PlayResult::_PLAYER_INF_PART::SetUser(PlayerStage* player) {
  // With no stage the result is 0, which neither side's test accepts, so the part shows a loss. A
  // null player ends the same way.
  const int r = MD_InGameStage::g ? MD_InGameStage::g->PlayResult_Self_Win() : 0;
  const bool local = player && player->local_Self;
  const bool win = player && ((local && r == 1) || (!local && r == -1));
  if (QV_Widget_Sprite* bg = spr_bg.Get()) bg->spriteName = win ? "result_popup_01_win" : "result_popup_01_lose";
  Show(obj_win, win);
  Show(obj_lose, !win);
  // A player stage has no data of its own here: the local part shows the signed-in user.
  if (UIUserProfileInf* prof = uIUserProfileInf.Get(); prof && local && UIUserProfile_Link::user)
    prof->Update_UserProfile();
}

// Reads the mark's own flag rather than its state in the hierarchy, so the answer still holds
// after Open_Page_2 has hidden the page around it.
bool Panel_PlayResult::_PLAYER_INF_PART::ShowsWin() const {
  const QV_GameObject* w = obj_win.Get();
  return w && w->IsActiveSelf();
}

const QV_CallTable& Panel_PlayResult::CallTable() {
  using P = Panel_PlayResult;
  // Wraps a method taking an int so that it can be called by name: argument 0 is read as an
  // integer and passed on. The cast to P holds because the table belongs to this class.
  auto num = [](void (P::*m)(int)) {
    return [m](QV_Callable& o, const QV_CallArgs& a) { (static_cast<P&>(o).*m)(static_cast<int>(QV_ArgInt(a, 0))); };
  };
  static const QV_CallTable t =
      QV_CallTable(&QV_Component::CallTable())
          .Method("Open", &P::Open)
          .Method("OnClick_Check", &P::OnClick_Check)
          .Method("Open_Page_2", &P::Open_Page_2)
          .Method("StartAniNum", &P::StartAniNum)
          .Add("UpdateNum_Label_level_add_point", num(&P::UpdateNum_Label_level_add_point))
          .Add("UpdateNum_Label_orb_point", num(&P::UpdateNum_Label_orb_point))
          .Add("UpdateNum_Label_orb_add_point", num(&P::UpdateNum_Label_orb_add_point))
          .Add("UpdateNum_Label_get_weight_value", num(&P::UpdateNum_Label_get_weight_value))
          .Add("UpdateNum_Label_total_weight_value", num(&P::UpdateNum_Label_total_weight_value))
          .Add("UpdateNum_Label_my_weighted_ratio", num(&P::UpdateNum_Label_my_weighted_ratio))
          .Add("UpdateNum_Label_expectedTqp", num(&P::UpdateNum_Label_expectedTqp));
  return t;
}

void Panel_PlayResult::Open() {
  // Lets the count-up begin with the first entry again when the panel is reopened.
  cur_ani_idx = 0;
  GetGameObject()->SetActive(true);
  const _GAME_MODE mode = AccountMode();
  MD_InGameStage* stage = MD_InGameStage::g;
  // Player 0 fills the first part in both modes; player 1 is asked for only in a versus mode.
  PlayerStage* self = stage ? stage->GetPlayer_ByIdx(0) : nullptr;
  const bool versus = mode != _GAME_MODE::Single;
  if (versus) {
    player_part_1_page_1.SetUser(self);
    player_part_2_page_1.SetUser(stage ? stage->GetPlayer_ByIdx(1) : nullptr);
  } else {
    player_part_1_page_1_Single.SetUser(self);
  }
  // Only the page of this mode: a panel opened again in another mode shows one page 1.
  Show(go_Page_1, versus);
  Show(go_Page_1_Single, !versus);
  // Filled here while page 2 is still hidden, since Open_Page_2 only switches pages and starts the
  // numbers.
  player_part_1_page_2.SetUser(self);
  Show(go_Page_2, false);
  // The wave number counts from 0, so a value of 4 reads "Stage 5".
  stage_wave_text_ = versus ? "VS Mode" : "Stage " + std::to_string(WaveInfo::GetCurWaveNum() + 1);
  for (const auto& h : lt_lb_StageWaveNum) SetText(h, stage_wave_text_);
  QVSound::PlaySound(snd_Result, {}, false, 1);
}

void Panel_PlayResult::OnClick_Check() {
  // Page 1 is hidden once page 2 opens, so the next press falls through to the lobby branch. With
  // no page showing, a press does nothing.
  if (Showing(go_Page_1) || Showing(go_Page_1_Single)) Open_Page_2();
  else if (Showing(go_Page_2)) LoadLobby(*this);
}

void Panel_PlayResult::Open_Page_2() {
  // Stays off until StartAniNum runs past the last entry, so a press cannot leave for the lobby in
  // the middle of the count.
  if (QV_Collider* c = coll_bt.Get()) c->SetEnabled(false);
  // A second timer would step cur_ani_idx twice per period and cut each count short.
  CancelInvoke();
  Show(go_Page_1, false);
  Show(go_Page_1_Single, false);
  Show(go_Page_2, true);
  double period = time_ani_num_add;
  // Written as a negated comparison so that a NaN period is caught as well as one that is too
  // small.
  if (!(period >= MIN_ANI_PERIOD)) {
    QV_Log::Error("Panel_PlayResult : Open_Page_2 : the count-up time is below " + std::to_string(MIN_ANI_PERIOD));
    period = MIN_ANI_PERIOD;
  }
  // With the default 1 and 0.5 seconds and three entries, counts start at 1, 1.5 and 2 seconds,
  // and the tick at 2.5 finds no entry and turns the button on.
  InvokeRepeating("StartAniNum", wait_page_2, period);
}

// One timer tick. It either starts the count of the entry at cur_ani_idx or, past the end of the
// list, stops the timer and gives the button back; an empty list ends on the first tick.
void Panel_PlayResult::StartAniNum() {
  if (cur_ani_idx < 0 || cur_ani_idx >= static_cast<int>(lt_NUM_ANI_INF.size())) {
    CancelInvoke();
    if (QV_Collider* c = coll_bt.Get()) c->SetEnabled(true);
    return;
  }
  _NUM_ANI_INF& item = lt_NUM_ANI_INF[static_cast<size_t>(cur_ani_idx)];
  if (Account_MD::g) {
    // These two entries take their end value from the account when their turn comes; the others
    // keep the end_num set in the list. The item is a reference, so the value stays in the list.
    if (item.Name == "class_point") item.end_num = Account_MD::g->ingame_result_class_point;
    if (item.Name == "gold_point") item.end_num = Account_MD::g->ingame_result_gold_point;
  }
  // An unknown method name is only logged: the tween still runs and the entry still takes its
  // turn.
  if (!HasMethod(item.func_update)) QV_Log::Error("Panel_PlayResult : StartAniNum : no method " + item.func_update);
  if (QV_TweenValue* tw = tw_num.Get()) {
    // The number before lands on its end value rather than stopping short where it stood.
    if (tw->IsPlaying()) tw->SetFactor(1);
    // Range and callback change only after the previous count has been finished above, so its last
    // value goes to its own label and not to the next one.
    tw->from = static_cast<float>(item.start_num);
    tw->to = static_cast<float>(item.end_num);
    // The same setting gives the timer its period, so a count ends about when the next one begins.
    tw->duration = std::max(0.0f, time_ani_num_add);
    tw->onUpdate = item.func_update;
    tw->ResetToBeginning();
    tw->PlayForward();
  } else {
    QV_Log::Error("Panel_PlayResult : StartAniNum : no number tween");
  }
  // Advances even without a tween, so the list still reaches its end and the button comes back.
  ++cur_ani_idx;
  QVSound::PlaySound(snd_Result, {}, false, 1);
}

void Panel_PlayResult::UpdateNum_Label_level_add_point(int v) { SetText(Label_level_add_point, "-" + std::to_string(v)); }
void Panel_PlayResult::UpdateNum_Label_orb_point(int v) { SetText(Label_orb_point, std::to_string(v) + "orb"); }
void Panel_PlayResult::UpdateNum_Label_orb_add_point(int v) { SetText(Label_orb_add_point, "+" + std::to_string(v)); }
void Panel_PlayResult::UpdateNum_Label_get_weight_value(int v) {
  SetText(Label_get_weight_value, "+" + std::to_string(v));
}
void Panel_PlayResult::UpdateNum_Label_total_weight_value(int v) {
  SetText(Label_total_weight_value, "+" + std::to_string(v));
}
// The value is appended as digits, not scaled: 37 reads "0.000000037%".
void Panel_PlayResult::UpdateNum_Label_my_weighted_ratio(int v) {
  SetText(Label_my_weighted_ratio, "0.0000000" + std::to_string(v) + "%");
}
// Appended as digits behind five zeros: 12 reads "0.0000012%".
void Panel_PlayResult::UpdateNum_Label_expectedTqp(int v) {
  SetText(Label_expectedTqp, "0.00000" + std::to_string(v) + "%");
}
