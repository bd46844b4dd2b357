/*
 * Sets up the timed-effect orb skills in two stages and registers them by name. Construction adds
 * an event tag and, through SetTimerInf, the settings that are the same for every row; OnCSV_Load
 * later overwrites only the amounts and times the row supplies, and leaves everything as it was
 * when csv is null. Applying the effect is left to SkillBeads_TimerBase, which works from the inf,
 * target and time_repeat filled in here. One class also answers the hit event itself.
 */
#include "singleplay/SkillBeads_Timer.h"

#include "singleplay/SkillEvents.h"

namespace {

// The settings every timer skill fixes when it is made; the template and the row give the rest.
void SetTimerInf(SkillBeads_TimerBase& s, const char* dupl_tag_Name, const char* value_name, int target) {
  // The effect name differs per class, so two skills changing the same value are still filed and
  // counted apart.
  s.inf.dupl_tag_Name = dupl_tag_Name;
  // One name serves both as the mark's image and as the value changed, so renaming a property also
  // changes which image is asked for.
  s.inf.mark_view_Img = value_name;
  s.inf.prop_value_name = value_name;
  s.inf.prop_value_type = false;
  s.target = target;
}

// 0 time_repeat s; 1 dupl_count; 2 remove_Time s; 3 value %.
void Load_4SideTimer(SkillBeads_TimerBase& s) {
  // Dereferenced unchecked: callers test csv first.
  const CSV_BEADS_SKILL& c = *s.csv;
  s.time_repeat = c.GetSkillArgFloat(0);
  s.inf.dupl_count = c.GetSkillArgInt(1);
  s.inf.remove_Time = c.GetSkillArgFloat(2);
  // The row holds a percent and the effect a fraction: 30 becomes 0.3.
  s.inf.prop_value = c.GetSkillArgFloat(3) * 0.01f;
}

// 0 time_repeat s; 1 remove_Time s; 2 value (times `scale`).
void Load_TimerSelf(SkillBeads_TimerBase& s, float scale) {
  const CSV_BEADS_SKILL& c = *s.csv;
  s.time_repeat = c.GetSkillArgFloat(0);
  s.inf.remove_Time = c.GetSkillArgFloat(1);
  // The caller picks the unit: with 0.01 a row value of 20 becomes 0.2, with 1 it stays 20.
  s.inf.prop_value = c.GetSkillArgFloat(2) * scale;
}

}  // namespace

// ---- the four neighbours, repeating

SkillBeads_4SideTimer_ATK::SkillBeads_4SideTimer_ATK() {
  AddTag(0);
  SetTimerInf(*this, "EFF_SkillBeads_4SideTimer_ATK", _GUARD_PROP_NAME::ATK_FIX, 1);
}
void SkillBeads_4SideTimer_ATK::OnCSV_Load() {
  if (csv) Load_4SideTimer(*this);
}

SkillBeads_4SideTimer_ATKSpeed::SkillBeads_4SideTimer_ATKSpeed() {
  AddTag(0);
  SetTimerInf(*this, "EFF_SkillBeads_4SideTimer_ATKSpeed", _GUARD_PROP_NAME::ATK_SPEED_FIX, 1);
}
void SkillBeads_4SideTimer_ATKSpeed::OnCSV_Load() {
  if (csv) Load_4SideTimer(*this);
}

SkillBeads_4SideTimer_CriticalPer::SkillBeads_4SideTimer_CriticalPer() {
  AddTag(0);
  SetTimerInf(*this, "EFF_SkillBeads_4SideTimer_CriticalPer", _GUARD_PROP_NAME::ATK_CRITICAL_DAMAGE_ADD, 1);
}
void SkillBeads_4SideTimer_CriticalPer::OnCSV_Load() {
  if (csv) Load_4SideTimer(*this);
}

// ---- the four neighbours, on summon

SkillBeads_4Side_ATKPowerPer::SkillBeads_4Side_ATKPowerPer() {
  // Tagged with the summon event instead of 0, so the effect is handed out when the orb is
  // created.
  AddTag(QV_EvtNum(_BEADS_EVENT::BEADS_CREATE));
  SetTimerInf(*this, "EFF_SkillBeads_4Side_ATKPowerPer", _GUARD_PROP_NAME::ATK_FIX, 1);
}
void SkillBeads_4Side_ATKPowerPer::OnCSV_Load() {
  // Only the amount comes from the row; time_repeat, dupl_count and remove_Time keep what they
  // already hold.
  if (csv) inf.prop_value = csv->GetSkillArgFloat(0) * 0.01f;
}

SkillBeads_4Side_ATKSpeedPer::SkillBeads_4Side_ATKSpeedPer() {
  AddTag(QV_EvtNum(_BEADS_EVENT::BEADS_CREATE));
  SetTimerInf(*this, "EFF_SkillBeads_4Side_ATKSpeedPer", _GUARD_PROP_NAME::ATK_SPEED_FIX, 1);
}
void SkillBeads_4Side_ATKSpeedPer::OnCSV_Load() {
  if (csv) inf.prop_value = csv->GetSkillArgFloat(0) * 0.01f;
}

SkillBeads_4Side_CriticalPer::SkillBeads_4Side_CriticalPer() {
  AddTag(QV_EvtNum(_BEADS_EVENT::BEADS_CREATE));
  SetTimerInf(*this, "EFF_SkillBeads_4Side_CriticalPer", _GUARD_PROP_NAME::ATK_CRITICAL_PER_ADD, 1);
}
void SkillBeads_4Side_CriticalPer::OnCSV_Load() {
  // Not scaled, unlike the two loaders above: a row value of 15 is added as 15 points.
  if (csv) inf.prop_value = csv->GetSkillArgFloat(0);
}

SkillBeads_4Side_Multishot::SkillBeads_4Side_Multishot() {
  AddTag(QV_EvtNum(_BEADS_EVENT::BEADS_CREATE));
  SetTimerInf(*this, "EFF_SkillBeads_4Side_Multishot", _GUARD_PROP_NAME::TARGET_COUNT_ADD, 1);
  // Has to come after SetTimerInf, which resets this flag to false.
  inf.prop_value_type = true;
  // One extra target, kept when no row is loaded.
  inf.prop_value = 1;
}
void SkillBeads_4Side_Multishot::OnCSV_Load() {
  // Read as an integer, then stored in the float field all effects share, so the amount stays
  // whole.
  if (csv) inf.prop_value = static_cast<float>(csv->GetSkillArgInt(0));
}

// ---- its own orb, repeating

SkillBeads_TimerSelf_ATKSpeed::SkillBeads_TimerSelf_ATKSpeed() {
  AddTag(0);
  SetTimerInf(*this, "EFF_SkillBeads_TimerSelf_ATKSpeed", _GUARD_PROP_NAME::ATK_SPEED_FIX, 0);
}
void SkillBeads_TimerSelf_ATKSpeed::OnCSV_Load() {
  if (csv) Load_TimerSelf(*this, 0.01f);
}

SkillBeads_TimerSelf_ATKSpeed_OneKill::SkillBeads_TimerSelf_ATKSpeed_OneKill() {
  // The base constructor has already run, so this tag joins its tag 0 and the skill keeps
  // repeating as well as hearing hits.
  AddTag(QV_EvtNum(_ENEMY_EVENT::ENEMY_DAMAGE));
  // Replaces just the name set by the base, so this skill's effects are counted separately from
  // the plain attack-speed skill's; the value and target stay inherited.
  inf.dupl_tag_Name = "EFF_SkillBeads_TimerSelf_ATKSpeed_OneKill";
}
void SkillBeads_TimerSelf_ATKSpeed_OneKill::OnCSV_Load() {
  // The base reads arguments 0 to 2, which leaves 3 for the kill chance, kept in percent.
  SkillBeads_TimerSelf_ATKSpeed::OnCSV_Load();
  if (csv) per_oneKill = csv->GetSkillArgFloat(3);
}
QV_TagArgVal SkillBeads_TimerSelf_ATKSpeed_OneKill::OnFunc(int32_t evt_int, const std::string& evt_str,
                                                           QV_TagArgs* args) {
  // Hits end here and are not passed to the base; every other event must reach it, or the
  // repeating effect would lose its handling.
  if (evt_int == QV_EvtNum(_ENEMY_EVENT::ENEMY_DAMAGE)) {
    Check_OneKill(args, per_oneKill);
    return {};
  }
  return SkillBeads_TimerSelf_ATKSpeed::OnFunc(evt_int, evt_str, args);
}

SkillBeads_TimerSelf_CriDmg::SkillBeads_TimerSelf_CriDmg() {
  AddTag(0);
  SetTimerInf(*this, "EFF_SkillBeads_TimerSelf_CriDmg", _GUARD_PROP_NAME::ATK_CRITICAL_DAMAGE_ADD, 0);
}
void SkillBeads_TimerSelf_CriDmg::OnCSV_Load() {
  if (csv) Load_TimerSelf(*this, 1.f);
}

SkillBeads_TimerSelf_CriPer::SkillBeads_TimerSelf_CriPer() {
  AddTag(0);
  SetTimerInf(*this, "EFF_SkillBeads_TimerSelf_CriPer", _GUARD_PROP_NAME::ATK_CRITICAL_PER_ADD, 0);
}
void SkillBeads_TimerSelf_CriPer::OnCSV_Load() {
  if (csv) Load_TimerSelf(*this, 1.f);
}

void Reg_SkillBeads_Timer() {
  // Nothing ties the string to the class at compile time, so a renamed or new skill needs its
  // entry here changed by hand.
  SkillBase::Reg_SkillClass("SkillBeads_4SideTimer_ATK", &SkillBase::Make<SkillBeads_4SideTimer_ATK>);
  SkillBase::Reg_SkillClass("SkillBeads_4SideTimer_ATKSpeed", &SkillBase::Make<SkillBeads_4SideTimer_ATKSpeed>);
  SkillBase::Reg_SkillClass("SkillBeads_4SideTimer_CriticalPer", &SkillBase::Make<SkillBeads_4SideTimer_CriticalPer>);
  SkillBase::Reg_SkillClass("SkillBeads_4Side_ATKPowerPer", &SkillBase::Make<SkillBeads_4Side_ATKPowerPer>);
  SkillBase::Reg_SkillClass("SkillBeads_4Side_ATKSpeedPer", &SkillBase::Make<SkillBeads_4Side_ATKSpeedPer>);
  SkillBase::Reg_SkillClass("SkillBeads_4Side_CriticalPer", &SkillBase::Make<SkillBeads_4Side_CriticalPer>);
  SkillBase::Reg_SkillClass("SkillBeads_4Side_Multishot", &SkillBase::Make<SkillBeads_4Side_Multishot>);
  SkillBase::Reg_SkillClass("SkillBeads_TimerSelf_ATKSpeed", &SkillBase::Make<SkillBeads_TimerSelf_ATKSpeed>);
  SkillBase::Reg_SkillClass("SkillBeads_TimerSelf_ATKSpeed_OneKill",
                            &SkillBase::Make<SkillBeads_TimerSelf_ATKSpeed_OneKill>);
  SkillBase::Reg_SkillClass("SkillBeads_TimerSelf_CriDmg", &SkillBase::Make<SkillBeads_TimerSelf_CriDmg>);
  SkillBase::Reg_SkillClass("SkillBeads_TimerSelf_CriPer", &SkillBase::Make<SkillBeads_TimerSelf_CriPer>);
}
