/*
 * Plays the battle by clicking the scene's own buttons and logs what changes in it. Frame is the
 * step to call once per frame: it lets Play act for player 0, then compares wave, lives and result
 * panel with the values it logged last, so a line is added just on a change. Play and Frame share
 * last_time_, which Frame resets while the battle stands still. Give_Deck works apart from this
 * and has to run before orbs are summoned.
 */
#include "singleplay/InGame_AutoPlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/QV_GameObject.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Transform.h"
#include "engine/QV_Widgets.h"
#include "singleplay/Area_SlotSet.h"
#include "singleplay/Area_StageGround.h"
#include "singleplay/MD_InGameStage.h"
#include "singleplay/Panel_InGame.h"
#include "singleplay/WaveInfo.h"
#include "toolkit/QV_Engine.h"

void InGame_AutoPlay::Give_Deck(_PLAYER_INF& inf, const std::vector<int32_t>& rows) {
  _PLAYER_BEADS_DECK* deck = inf.Get_PLAYER_BEADS_DECK_Select();
  if (!deck) return;
  // One owned orb in the deck is enough to leave the whole deck alone.
  for (int32_t id : deck->beadsHaveID_arr)
    if (id > 0 && inf.dic_have_beads.Find(id)) return;
  int32_t inst = 1;
  // Stops at the shorter of the two lists. Instance ids take the lowest free numbers: with 1 and 2
  // owned, the new orbs get 3, 4 and so on.
  for (size_t i = 0; i < rows.size() && i < deck->beadsHaveID_arr.size(); ++i) {
    while (inf.dic_have_beads.Find(inst)) ++inst;
    _BEADS_HAVE_INF h;
    h.InstID = inst;
    h.CSV_BEAD_ID = rows[i];
    inf.Add_BEADS_HAVE_INF(h);
    inf.Eq_BeadsDeck(inf.select_Deck, inst, static_cast<int32_t>(i), false);
  }
}

void InGame_AutoPlay::Line(std::string s) {
  lines_.push_back(s);
  frames_.push_back(frame_);
  if (on_line) on_line(lines_.back());
}

void InGame_AutoPlay::Play(PlayerStage& p) {
  const double now = QV_Time::Time();
  // The first frame after a start or a stop has no earlier time to measure from and counts as 0
  // seconds.
  const double dt = last_time_ < 0 ? 0 : std::max(0.0, now - last_time_);
  last_time_ = now;
  summon_t_ += dt;
  merge_t_ += dt;
  // One action of each kind per frame at most, so a long frame does not summon in a burst.
  if (summon_t_ >= settings_.summon_every) {
    // Keeps the remainder, so the rhythm does not drift: at 3.4 seconds with a period of 1 there
    // is one click and 0.4 carries over. A period of 0 acts each frame, and the test also keeps
    // fmod from dividing by 0.
    summon_t_ = settings_.summon_every > 0 ? std::fmod(summon_t_, settings_.summon_every) : 0;
    const Area_SlotSet* board = p.slotSet.Get();
    QV_Transform* tr = QV_Engine::FindChild_All(p.GetTransform(), "BT_Summon");
    QV_Widget_Button* bt = tr ? tr->GetGameObject()->GetComponent<QV_Widget_Button>() : nullptr;
    if (board && bt && static_cast<int>(board->GuardAll().size()) < settings_.max_orbs) bt->Click();
  }
  if (merge_t_ >= settings_.merge_every) {
    merge_t_ = settings_.merge_every > 0 ? std::fmod(merge_t_, settings_.merge_every) : 0;
    p.Repeat_LevelFusion();
  }
}

void InGame_AutoPlay::Frame(bool play) {
  ++frame_;
  MD_InGameStage* stage = MD_InGameStage::g;
  if (!stage || done_) return;
  if (!stage->play) last_time_ = -1;  // stopped time does not count towards the next action
  if (stage->play) {
    if (PlayerStage* p = stage->GetPlayer_ByIdx(0); p && play) Play(*p);
    if (const int w = WaveInfo::GetCurWaveNum() + 1; w != wave_) {
      wave_ = w;
      Line("wave " + std::to_string(w));
    }
  }
  // Lives are logged once a wave has been, so the log opens with the wave line.
  if (const PlayerStage* p = stage->GetPlayer_ByIdx(0); p && wave_ > 0 && p->life_cur != lives_) {
    lives_ = p->life_cur;
    Line("lives " + std::to_string(lives_));
  }

  Panel_PlayResult* panel = stage->panel_PlayResult.Get();
  if (!panel || !panel->GetGameObject()->IsActiveInHierarchy()) return;
  if (!result_shown_) {
    result_shown_ = true;
    const bool versus = panel->go_Page_1 && panel->go_Page_1->IsActiveSelf();
    const auto& part = versus ? panel->player_part_1_page_1 : panel->player_part_1_page_1_Single;
    Line(std::string("result: ") + (part.ShowsWin() ? "win" : "lose") + ", " + panel->StageWaveText());
  }
  // The button answers once its touch area is on again: page 1, then after the count-up.
  const QV_Collider* coll = panel->coll_bt.Get();
  QV_Widget_Button* bt = coll ? coll->GetGameObject()->GetComponent<QV_Widget_Button>() : nullptr;
  if (!bt) return;
  // Read before the click, since the click itself may turn the page; only an accepted click made
  // on page 2 ends the run.
  const bool last = panel->go_Page_2 && panel->go_Page_2->IsActiveSelf();
  if (bt->Click() && last) done_ = true;
}
