#pragma once
// The game's trigger act (class 200): one skill behaviour of an orb, a dragon or an enemy, with
// its own state shares, scratch values and timers.
//
// Built from script rows (template acts of the skill tables), copied into pooled acts. The five
// table functions (state_value, state_timer, state_other_value, add_eff_obj, create_enemy_obj)
// and the timer callbacks are reached by name through the act's call table only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/Marbix_GameBuffValue.h"
#include "battle/QV_TagTrigger_ActBase.h"
#include "battle/SF_Ref.h"
#include "syncframe/QV_SFWU_TimerFunc.h"

class SF_MarbixLogicFrame;
class QV_TagTrigger_Owner_Marbix;
class csv_skill_define;

// A part of an act that many acts never use, made on first use. Made after its act saved a
// snapshot, it saves its own empty state at once, so that a rollback empties it as it would
// the part made with the act. get() never makes it; -> does.
template <class T>
class SF_ActPart {
 public:
  explicit SF_ActPart(const QV_SC_BaseObj* act) : act_(act) {}
  SF_ActPart(const SF_ActPart&) = delete;
  SF_ActPart& operator=(const SF_ActPart&) = delete;
  T* get() const { return p_.get(); }
  T* operator->() { return Make(); }
  T& operator*() { return *Make(); }
  T* Make() {
    if (!p_) {
      p_ = std::make_unique<T>();
      if (act_->snap) p_->Save_Snap();
    }
    return p_.get();
  }

 private:
  const QV_SC_BaseObj* act_;
  std::unique_ptr<T> p_;
};

class QV_TagTrigger_Act_Marbix : public QV_TagTrigger_ActBase {
 public:
  using Row = QV_TagTrigger_Util_ScriptRow_Marbix;

  SF_MarbixLogicFrame* logic = nullptr;
  const Row* row_trigger = nullptr;
  const Row* row_target = nullptr;
  const Row* row_func = nullptr;
  // Shared with the template act; none until a row is filed.
  std::shared_ptr<std::map<std::string, const Row*>> dic_arg_row;
  bool active_state = false;
  SF_ActPart<Marbix_GameBuffValue> marbix_GameBuffValue{this};
  std::map<std::string, Marbix_ArgVal> dic_self_temp_arg;
  SF_ActPart<QV_SFWU_TimerFunc> timer_active{this};
  SF_ActPart<QV_SFWU_TimerFunc> timer_duration{this};
  QV_TagTrigger_Owner_Marbix* owner_Marbix = nullptr;
  // Checked: an effect object can outlive the act it was made from, and once that act's pooled
  // object is handed out again, what it holds differs between participants that rolled back.
  SF_Ref<QV_TagTrigger_Act_Marbix> ref_act;
  SF_Ref<QV_TagTrigger_Act_Marbix> ref_act_src;

  QV_CALL_TABLE()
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
  void OnTrigger(int32_t trigger, Marbix_DicArg* dic_arg) override;

  virtual void Init();
  virtual void OnInit_Set_RefAct();
  // act supplies the duration, this act everything else.
  virtual void OnReg_Default(QV_TagTrigger_Act_Marbix* act);
  virtual bool Get_Arg_State_Value_Int(MARBIX_TRIGGER_REG trg_find, int32_t& val);
  virtual bool Get_Arg_State_Value_Float(MARBIX_TRIGGER_REG trg_find, QV_SFWU_Float_ByInt& fb);

  // Building from the tables: files a converted row as trigger, target, function or argument.
  void Add_ScriptRow(Row* scr);
  // The trigger row's point and a point named by "arg_state_name_trg" join the act's points.
  void Align_Act();

  // Arguments. Without use_idx, a row of several values is read at the owner's level index
  // when that lies within the list.
  const Row* Find_Arg(const std::string& str) const;
  std::string Get_Arg(const std::string& str, int32_t idx) const;
  int32_t Get_ArgInt(const std::string& str, int32_t idx, bool use_idx) const;
  QV_SFWU_Float_ByInt Get_ArgFloat(const std::string& str, int32_t idx, bool use_idx) const;
  std::string Get_Arg_eff_obj() const { return Get_Arg("arg_eff_obj", 0); }
  int32_t Get_Arg_eff_obj_dupl() const { return Get_ArgInt("arg_num_dupl", 0, false); }
  int32_t Get_Arg_duration(const std::string& str) const { return Get_ArgInt(str, 0, false); }
  // The member named (or numbered) by str; None for anything else.
  static MARBIX_TRIGGER_REG Parse_MARBIX_TRIGGER_REG(const std::string& str);
  MARBIX_TRIGGER_REG Get_Arg_Trg_arg_state() const;
  std::vector<MARBIX_TRIGGER_REG> Get_Arg_Trg_arg_state_List() const;
  // False for an empty "arg_state"; a text naming no member is logged and also false.
  bool Get_Arg_TRIGGER_REG(MARBIX_TRIGGER_REG& reg) const;
  std::vector<QV_TagTrigger_Owner*> Get_Targets(const Marbix_DicArg* dic_arg, const std::string& row_arg_name);
  static Marbix_DicArg* Get_dic_arg_By_args(const QV_CallArgs& params_arg);
  // Draws one seeded percentage on every call.
  bool Percent_Succ_Arg(const std::string& str);
  void Set_Self_Temp_Arg(const std::string& str, Marbix_ArgVal obj) { dic_self_temp_arg[str] = obj; }
  const Marbix_ArgVal* Get_Self_Temp_Arg(const std::string& str) const;
  int32_t Get_Self_Temp_ArgInt(const std::string& str) const;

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
  // The act's share for a key from "arg_per" (fixed-point keys, returned) or "arg_num" (val_i).
  std::optional<QV_SFWU_Float_ByInt> Set_State_Value_ByTrigger(MARBIX_TRIGGER_REG trg_state, int32_t& val_i);

  // Timers; each replaces what its list held. A length of 0 or less sets nothing.
  void SetTimer(int32_t ms, const std::string& func, bool repeat);
  void SetTimer(int32_t ms, bool repeat) { SetTimer(ms, "ExecRepeat", repeat); }
  void SetTimer_Remove(int32_t ms, const std::string& func);
  void SetTimer_Remove(int32_t ms) { SetTimer_Remove(ms, "Wait_Remove"); }
  void SetTimer_Remove_Other(int32_t ms) { SetTimer_Remove(ms, "Wait_Remove_Other"); }
  void SetTimer_Remove_Arg_State_Trg(int32_t ms) { SetTimer_Remove(ms, "Wait_Remove_Arg_State_Trg"); }

  // Advances the active, then the duration timer.
  void Update(int32_t ms);
  // Runs the operation of that name on this act; a missing one is logged.
  void ExecFunc_Self(const std::string& func, const QV_CallArgs& params_arg, MARBIX_TRIGGER_REG trg);
  // Asks the owner to run the function row at trg on every act of that point.
  void ExecFunc(MARBIX_TRIGGER_REG trg, Marbix_DicArg* dic_arg);

  // Names for notices and logs.
  std::string GetRegName() const;
  std::string GetFuncName() const;
  std::string Get_RegName_eff_obj() const;
  void Set_RefAct(QV_TagTrigger_Act_Marbix* act);

  // Table functions and timer callbacks (reached by name).
  void ExecRepeat(const QV_CallArgs& args);
  void state_value(const QV_CallArgs& args) { Add_Trigger_ArgState(args); }
  void state_timer(const QV_CallArgs& args);
  void state_other_value(const QV_CallArgs& args) { Reg_Act_Other_All_Target(this, args); }
  void add_eff_obj(const QV_CallArgs& args);
  void create_enemy_obj(const QV_CallArgs& args);
  void Wait_Remove(const QV_CallArgs& args);
  void Wait_Remove_Other(const QV_CallArgs& args);
  void Wait_Remove_Arg_State_Trg(const QV_CallArgs& args);

  MARBIX_TRIGGER_REG Add_Trigger_ArgState(const QV_CallArgs& args);
  void Reg_Act_Other_All_Target(QV_TagTrigger_Act_Marbix* act, const QV_CallArgs& args);
  void Remove_Arg_State_Trg();
};

// The template acts of a skill definition, in the definition's order; installed with the skill
// tables. Without it a unit registers no skill acts.
struct Marbix_SkillDefine_Link {
  static inline std::function<std::vector<const QV_TagTrigger_Act_Marbix*>(const csv_skill_define*)> Get_Unit_Acts;
};
