#pragma once
// The orb skills that hand out timed property effects (SkillBeads_TimerBase): to the four
// neighbours of their orb or to their orb alone, either every time_repeat seconds or once when
// the orb is summoned. Each names the value its effect changes and the name the effect is filed
// and counted under when it is created; the table row gives the amounts and times.
#include <cstdint>
#include <string>

#include "singleplay/SkillBase.h"

// Neighbours, every time_repeat: 0 time_repeat s; 1 dupl_count; 2 remove_Time s; 3 value %.
class SkillBeads_4SideTimer_ATK : public SkillBeads_TimerBase {
 public:
  SkillBeads_4SideTimer_ATK();
  QV_CLONE(SkillBeads_4SideTimer_ATK)
  void OnCSV_Load() override;
};

class SkillBeads_4SideTimer_ATKSpeed : public SkillBeads_TimerBase {
 public:
  SkillBeads_4SideTimer_ATKSpeed();
  QV_CLONE(SkillBeads_4SideTimer_ATKSpeed)
  void OnCSV_Load() override;
};

class SkillBeads_4SideTimer_CriticalPer : public SkillBeads_TimerBase {
 public:
  SkillBeads_4SideTimer_CriticalPer();
  QV_CLONE(SkillBeads_4SideTimer_CriticalPer)
  void OnCSV_Load() override;
};

// Neighbours, on summon (or repeating by the template's time_repeat): 0 the value.
class SkillBeads_4Side_ATKPowerPer : public SkillBeads_TimerBase {
 public:
  SkillBeads_4Side_ATKPowerPer();
  QV_CLONE(SkillBeads_4Side_ATKPowerPer)
  void OnCSV_Load() override;  // percent
};

class SkillBeads_4Side_ATKSpeedPer : public SkillBeads_TimerBase {
 public:
  SkillBeads_4Side_ATKSpeedPer();
  QV_CLONE(SkillBeads_4Side_ATKSpeedPer)
  void OnCSV_Load() override;  // percent
};

class SkillBeads_4Side_CriticalPer : public SkillBeads_TimerBase {
 public:
  SkillBeads_4Side_CriticalPer();
  QV_CLONE(SkillBeads_4Side_CriticalPer)
  void OnCSV_Load() override;  // percent points, as is
};

class SkillBeads_4Side_Multishot : public SkillBeads_TimerBase {
 public:
  SkillBeads_4Side_Multishot();
  QV_CLONE(SkillBeads_4Side_Multishot)
  void OnCSV_Load() override;  // extra targets, a whole number
};

// Its own orb, every time_repeat: 0 time_repeat s; 1 remove_Time s; 2 value %.
class SkillBeads_TimerSelf_ATKSpeed : public SkillBeads_TimerBase {
 public:
  SkillBeads_TimerSelf_ATKSpeed();
  QV_CLONE(SkillBeads_TimerSelf_ATKSpeed)
  void OnCSV_Load() override;
};

// As its base, plus the one-kill roll with 3 per_oneKill (percent) on every hit.
class SkillBeads_TimerSelf_ATKSpeed_OneKill : public SkillBeads_TimerSelf_ATKSpeed {
 public:
  float per_oneKill = 0;
  SkillBeads_TimerSelf_ATKSpeed_OneKill();
  QV_CLONE(SkillBeads_TimerSelf_ATKSpeed_OneKill)
  void OnCSV_Load() override;
  QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) override;
};

// Its own orb, every time_repeat: 0 time_repeat s; 1 remove_Time s; 2 value, as is.
class SkillBeads_TimerSelf_CriDmg : public SkillBeads_TimerBase {
 public:
  SkillBeads_TimerSelf_CriDmg();
  QV_CLONE(SkillBeads_TimerSelf_CriDmg)
  void OnCSV_Load() override;
};

class SkillBeads_TimerSelf_CriPer : public SkillBeads_TimerBase {
 public:
  SkillBeads_TimerSelf_CriPer();
  QV_CLONE(SkillBeads_TimerSelf_CriPer)
  void OnCSV_Load() override;
};

// The timer skill classes by name.
void Reg_SkillBeads_Timer();
