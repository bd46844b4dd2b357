/*
 * Turns added or removed experience into gauge movement for orbs and dragons. In both, a level
 * calculator takes the amount and hands back queued animation entries, asking a static function
 * for the experience each level needs. The orb view plays the entries through three repeating
 * steps: fetch an entry, fill the bar over time, refresh the level label. The dragon popup takes
 * at most one entry a frame and also moves its preview row on at a level change. The orb steps
 * must be registered, and the dragon record set, before experience is added.
 */
#include "ui/UIUpgradeGauge.h"

#include <algorithm>
#include <string>

#include "data/MD_CSV.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"

namespace {

// any_cast matches the exact type, so a const and a non-const pointer have to be tried separately.
// Another type gives nullptr, the same result as a stored null pointer.
template <class T>
const T* ArgRecord(const std::any& args) {
  if (const auto* p = std::any_cast<const T*>(&args)) return *p;
  if (const auto* p = std::any_cast<T*>(&args)) return *p;
  return nullptr;
}

void SetText(QV_Widget_Label* lb, const std::string& s) {
  if (lb) lb->text = s;
}

void SetGauge(QV_Widget_Slider* bar, float v) {
  if (bar) bar->SetValue(v);
}

}  // namespace

// ---- UIOrbUpgradeLevel

QV_Handle<UIOrbUpgradeLevel> UIOrbUpgradeLevel::g;

// Starts from a copy of the base table so inherited names stay callable. The table is built once,
// on the first call, and a method missing here cannot be reached by name through it.
const QV_CallTable& UIOrbUpgradeLevel::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("OnClick_RESET", &UIOrbUpgradeLevel::OnClick_RESET)
                                    .Method("OnClick_CANCEL", &UIOrbUpgradeLevel::OnClick_CANCEL)
                                    .Method("OnClick_ENHANCE", &UIOrbUpgradeLevel::OnClick_ENHANCE)
                                    .Method("OnClick_InfDetail", &UIOrbUpgradeLevel::OnClick_InfDetail)
                                    .Method("Select_SelfLevel_Beads", &UIOrbUpgradeLevel::Select_SelfLevel_Beads)
                                    .Method("Complete_Upgrade", &UIOrbUpgradeLevel::Complete_Upgrade);
  return t;
}

// stepMode is left out on purpose: its callbacks capture the original's this, so a copied one
// would drive the wrong view. The copy starts with no steps and registers its own in Start.
UIOrbUpgradeLevel::UIOrbUpgradeLevel(const UIOrbUpgradeLevel& o)
    : QV_Component(o),
      gageCalc(o.gageCalc),
      time_oneGageUp(o.time_oneGageUp),
      have_inf_self(o.have_inf_self),
      qv_gage_ani(o.qv_gage_ani),
      uiOrbInf(o.uiOrbInf),
      gage_exp(o.gage_exp),
      lb_gage_exp(o.lb_gage_exp),
      lb_add_level(o.lb_add_level),
      cur_max_level_exp(o.cur_max_level_exp),
      have_inf_selected_inst(o.have_inf_selected_inst),
      already_max_level(o.already_max_level) {}

void UIOrbUpgradeLevel::Awake() { g = this; }

void UIOrbUpgradeLevel::Start() {
  const char* missing[] = {!gage_exp ? "gage_exp" : nullptr, !lb_gage_exp ? "lb_gage_exp" : nullptr,
                           !lb_add_level ? "lb_add_level" : nullptr};
  // A missing part is only reported; SetText and SetGauge skip null widgets, so the view runs on
  // with the parts it has.
  for (const char* m : missing)
    if (m) QV_Log::Error(std::string("UIOrbUpgradeLevel : no ") + m);
  if (stepMode.CountRegStep() == 0) Set_stepMode_gageCalc();
}

void UIOrbUpgradeLevel::Update() { stepMode.Update(); }

// Registers the steps once; a second call would append them again, hence the check. Steps "1" and
// "3" do their work on entry and move on themselves, while "2" updates for time_oneGageUp.
void UIOrbUpgradeLevel::Set_stepMode_gageCalc() {
  if (stepMode.CountRegStep() > 0) return;
  stepMode.go_self = GetGameObject();
  stepMode.AddFunc({}, -1, "1", {}, [this] { STEP_ENTER_StartAni(); });
  stepMode.AddFunc([this] { STEP_UPDATE_GageUp_Ani(); }, time_oneGageUp, "2");
  stepMode.AddFunc({}, -1, "3", {}, [this] { STEP_ENTER_EndAni(); });
  stepMode.func_all_end = [this] { STEP_ALL_END(); };
  gageCalc.func_MaxExp_CurLevel = &UIOrbUpgradeLevel::Func_NextLevel;
}

// With no orb the result still holds a typed null pointer rather than an empty any. Otherwise it
// points into have_inf_self, so it is good only while that value stays in place.
std::any UIOrbUpgradeLevel::SelfArgs() const {
  return std::any(have_inf_self ? &*have_inf_self : static_cast<const _BEADS_HAVE_INF*>(nullptr));
}

void UIOrbUpgradeLevel::Select_MaterialBeads(const _BEADS_HAVE_INF& material, bool add) {
  QV_Log::Info("Select_MaterialBeads : " + std::to_string(material.InstID) + " : " + (add ? "True" : "False"));
  if (already_max_level) return;
  const int32_t e = MD_CSV::Find_MatOrb_Exp(&material);
  // Removing a material adds its negative: one worth 30 gives +30 when selected and -30 when taken
  // back.
  gageCalc.AddExp(add ? e : -e, SelfArgs());
  // While the steps are playing, the new entries just wait in the queue and are fetched on a later
  // round; only an idle machine needs starting.
  if (!stepMode.Check_Play()) stepMode.Start_Step();
}

void UIOrbUpgradeLevel::Update_Gage(int32_t exp) {
  // No next-level requirement means the top level, shown as a full bar; the test also keeps the
  // division below from a zero divisor.
  if (cur_max_level_exp <= 0) {
    SetGauge(gage_exp.Get(), 1);
    SetText(lb_gage_exp.Get(), "Max");
    return;
  }
  SetGauge(gage_exp.Get(), static_cast<float>(exp) / static_cast<float>(cur_max_level_exp));
  SetText(lb_gage_exp.Get(), std::to_string(exp) + "/" + std::to_string(cur_max_level_exp));
}

void UIOrbUpgradeLevel::UpdateLabel_AddLevel() { SetText(lb_add_level.Get(), "+" + std::to_string(qv_gage_ani.add_level)); }

// Level entries only change the label and are used up at once, so the loop goes on to the first
// experience entry, whose fill step "2" then plays. An empty queue stops the machine until the
// next material is selected.
void UIOrbUpgradeLevel::STEP_ENTER_StartAni() {
  for (;;) {
    std::optional<_QV_GageLevelCalc_ANI_STACK> s = gageCalc.Pop_Ani();
    if (!s) {
      stepMode.Stop();
      return;
    }
    qv_gage_ani = *s;
    if (s->updated_level) {
      UpdateLabel_AddLevel();
      continue;
    }
    cur_max_level_exp = s->max_cur_level_exp;
    stepMode.Next_Step();
    return;
  }
}

void UIOrbUpgradeLevel::STEP_UPDATE_GageUp_Ani() {
  const QV_StepMode::_STEP_FUNC* step = stepMode.GetCurStep();
  const float len = step ? step->wait_time : 0;
  const int32_t from = qv_gage_ani.start_Exp, to = qv_gage_ani.end_Exp;
  if (len <= 0) {
    // A fill of no length would never end by time: it shows its end and moves on.
    Update_Gage(to);
    stepMode.Next_Step();
    return;
  }
  const float t = std::clamp(step->wait_time_cur / len, 0.0f, 1.0f);
  // Interpolates in double so that to - from cannot overflow int32 and large values keep their
  // precision. From 20 to 80 at half time x is 50, which with a maximum of 100 shows a half bar
  // and "50/100".
  const double x = static_cast<double>(from) + static_cast<double>(t) * (static_cast<double>(to) - from);
  Update_Gage(static_cast<int32_t>(x));
}

void UIOrbUpgradeLevel::STEP_ENTER_EndAni() {
  UpdateLabel_AddLevel();
  stepMode.Next_Step();
}

// Starts again at step "1", so queued entries play one after another until STEP_ENTER_StartAni
// finds none.
void UIOrbUpgradeLevel::STEP_ALL_END() { stepMode.Start_Step(); }

int32_t UIOrbUpgradeLevel::Func_NextLevel(int32_t level, const std::any& args) {
  return MD_CSV::Find_CurOrb_NextLevelExp(level, ArgRecord<_BEADS_HAVE_INF>(args));
}

void UIOrbUpgradeLevel::OnClick_RESET() {
  const Page_Link& p = panel_Page_Bead;
  if (!p.Check_PlayAni_slotTop || !p.HideBeadsLargePlane) {
    QV_Log::Error("UIOrbUpgradeLevel.OnClick_RESET : no orb page");
    return;
  }
  // A click during the slot animation is dropped, not remembered. OnClick_CANCEL follows the same
  // rule.
  if (!p.Check_PlayAni_slotTop()) p.HideBeadsLargePlane(true);
}

void UIOrbUpgradeLevel::OnClick_CANCEL() {
  const Page_Link& p = panel_Page_Bead;
  if (!p.Check_PlayAni_slotTop || !p.Ani_SlotTop_TO_NORMAL) {
    QV_Log::Error("UIOrbUpgradeLevel.OnClick_CANCEL : no orb page");
    return;
  }
  if (!p.Check_PlayAni_slotTop()) p.Ani_SlotTop_TO_NORMAL();
}

// ---- PanelPopup_Upgrade_Emblem

const QV_CallTable& PanelPopup_Upgrade_Emblem::CallTable() {
  using P = PanelPopup_Upgrade_Emblem;
  static const QV_CallTable t = QV_CallTable(&QV_PopupObj::CallTable())
                                    .Method("OnClick_InitExp", &P::OnClick_InitExp)
                                    .Method("OnPress_ExpUP_One", &P::OnPress_ExpUP_One)
                                    .Method("OnRelease_ExpUP_One", &P::OnRelease_ExpUP_One)
                                    .Method("OnPress_ExpDown_One", &P::OnPress_ExpDown_One)
                                    .Method("OnRelease_ExpDown_One", &P::OnRelease_ExpDown_One)
                                    .Method("OnClick_Complete", &P::OnClick_Complete)
                                    .Method("OnClick_PreView_1", &P::OnClick_PreView_1)
                                    .Method("OnClick_PreView_2", &P::OnClick_PreView_2);
  return t;
}

// A null d keeps the current record and starts again from it, which is how OnClick_InitExp
// discards added experience. The pressed flags are cleared first, so they are reset even when
// there is no row.
void PanelPopup_Upgrade_Emblem::SetInf(const _EMBLEM_HAVE_INF* d) {
  if (d) have_inf = *d;
  pushed_ExpUp_One = false;
  pushed_ExpDown_One = false;
  if (!have_inf || !have_inf->csv_inst) {
    QV_Log::Error("PanelPopup_Upgrade_Emblem.SetInf : no dragon row");
    return;
  }
  inf_start = *have_inf->csv_inst;
  // Both begin as the same row; inf_start stays as the base for lookups while inf_complete follows
  // the level reached.
  inf_complete = inf_start;
  gageCalc.func_MaxExp_CurLevel = &PanelPopup_Upgrade_Emblem::Func_NextLevel;
  // The pointer goes to this popup's own copy, not to d, so it does not depend on the caller's
  // record staying alive.
  gageCalc.Init(have_inf->exp, inf_start->Grow_Level, std::any(static_cast<const _EMBLEM_HAVE_INF*>(&*have_inf)));
  Update_GageBar();
}

void PanelPopup_Upgrade_Emblem::Update_GageBar() {
  SetGauge(uiGageBar.Get(), gageCalc.CurGageBar_Per());
  SetText(lb_uiGageBar.Get(),
          std::to_string(gageCalc.cur_exp) + "/" + std::to_string(gageCalc.recent_cur_level_max_exp));
}

void PanelPopup_Upgrade_Emblem::Update() {
  std::optional<_QV_GageLevelCalc_ANI_STACK> s = gageCalc.Pop_Ani();
  if (!s) return;
  // The row is looked up by the starting row's group and the entry's level; when none exists, the
  // preview keeps its last row.
  if (s->updated_level && inf_start && inf_complete) {
    if (const CSV_EMBLEM_OBJ* row = MD_CSV::Find_Emblem_GroupID_GrowLevel(inf_start->Group_ID, s->level))
      row->Copy(*inf_complete);
  }
  Update_GageBar();
}

int32_t PanelPopup_Upgrade_Emblem::Func_NextLevel(int32_t level, const std::any& args) {
  return MD_CSV::Find_CurEmblem_NextLevelExp(level, ArgRecord<_EMBLEM_HAVE_INF>(args));
}

// Only hands the amount to the calculator, negative to take away; the bar follows in Update as the
// entries are popped.
bool PanelPopup_Upgrade_Emblem::TryExpAdd(int32_t n) {
  const _EMBLEM_HAVE_INF* d = have_inf ? &*have_inf : nullptr;
  gageCalc.AddExp(n, std::any(d));
  return true;
}

void PanelPopup_Upgrade_Emblem::OnClick_InitExp() { SetInf(nullptr); }
