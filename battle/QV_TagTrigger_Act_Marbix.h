#pragma once
// The game's trigger act (class 200): one skill behaviour of an orb, a dragon or an enemy, with
// its own state shares, scratch values and timers.
//
// Only what the battle rules and the owners need is here yet: the fields, copying from a
// template act, the state shares, the game-mode filter, the timers and the snapshots. The act's
// argument reading, its registration defaults and its skill functions come with the skill acts.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/Marbix_GameBuffValue.h"
#include "battle/QV_TagTrigger_ActBase.h"
#include "syncframe/QV_SFWU_TimerFunc.h"

class SF_MarbixLogicFrame;
class QV_TagTrigger_Owner_Marbix;
class csv_skill_define;

class QV_TagTrigger_Act_Marbix : public QV_TagTrigger_ActBase {
 public:
  using Row = QV_TagTrigger_Util_ScriptRow_Marbix;

  SF_MarbixLogicFrame* logic = nullptr;
  const Row* row_trigger = nullptr;
  const Row* row_target = nullptr;
  const Row* row_func = nullptr;
  std::shared_ptr<std::map<std::string, const Row*>> dic_arg_row = std::make_shared<std::map<std::string, const Row*>>();
  bool active_state = false;
  std::unique_ptr<Marbix_GameBuffValue> marbix_GameBuffValue = std::make_unique<Marbix_GameBuffValue>();
  std::map<std::string, Marbix_ArgVal> dic_self_temp_arg;
  std::unique_ptr<QV_SFWU_TimerFunc> timer_active = std::make_unique<QV_SFWU_TimerFunc>();
  std::unique_ptr<QV_SFWU_TimerFunc> timer_duration = std::make_unique<QV_SFWU_TimerFunc>();
  QV_TagTrigger_Owner_Marbix* owner_Marbix = nullptr;
  QV_TagTrigger_Act_Marbix* ref_act = nullptr;
  QV_TagTrigger_Act_Marbix* ref_act_src = nullptr;

  int32_t OnClassID() override { return 200; }
  void OnStart() override;
  QV_SNAP_CLASS(QV_TagTrigger_Act_Marbix)
  bool Save_Snap() override;
  bool RollBack_Snap() override;
  void Copy_Snap(QV_SC_BaseObj* t) override;
  void OnDigest(QV_Digest& d) override;
  void OnReg(QV_TagTrigger_Owner* _owner, bool other) override;
  void OnRemove(QV_TagTrigger_Owner* _owner) override;
  void OnRemove_ActBase() override;

  virtual void Init();

  // Trigger points, registration name, rows, argument dictionary and owner of the template.
  void Copy(const QV_TagTrigger_Act_Marbix& src);
  void Set_RegName(const std::string& str) { reg_name = str; }
  // Whether the trigger row's game mode is the decimal text of mode; false without one.
  bool Check_GameMode(int32_t mode) const;

  void Set_State_Value_Int(MARBIX_TRIGGER_REG trg_find, int32_t val);
  void Add_State_Value_Int(MARBIX_TRIGGER_REG trg_find, int32_t val);
  void Set_State_Value_Float(MARBIX_TRIGGER_REG trg_find, const QV_SFWU_FloatBase& val);
  void Add_State_Value_Float(MARBIX_TRIGGER_REG trg_find, const QV_SFWU_FloatBase& val);
  int32_t Get_State_Value_Int(MARBIX_TRIGGER_REG trg_find) const;
  QV_SFWU_Float_ByInt Get_State_Value_Float(MARBIX_TRIGGER_REG trg_find) const;
  // Whether a key's value is a fixed-point number (else an integer).
  static bool Check_float(MARBIX_TRIGGER_REG trg_state);

  // Advances the active, then the duration timer.
  void Update(int32_t ms);
  // Runs the operation of that name on this act; a missing one is logged.
  void ExecFunc_Self(const std::string& func, const QV_CallArgs& params_arg, MARBIX_TRIGGER_REG trg);
};

// The template acts of a skill definition, in the definition's order; installed with the skill
// tables. Without it a unit registers no skill acts.
struct Marbix_SkillDefine_Link {
  static inline std::function<std::vector<const QV_TagTrigger_Act_Marbix*>(const csv_skill_define*)> Get_Unit_Acts;
};
