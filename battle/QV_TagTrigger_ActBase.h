#pragma once
// A trigger act: the runtime object of one skill behaviour, with the trigger points it reacts to
// and the targets handed to it when a point is raised; and the script rows a behaviour is written
// in, with the game's conversion of their arguments by row name.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/MARBIX_Trigger_Enums.h"
#include "syncframe/QV_OrderedMap.h"
#include "syncframe/QV_SC_BaseObj.h"
#include "syncframe/QV_SFWU_FloatBase.h"

class QV_TagTrigger_Owner;
class QV_TagTrigger_Act_Marbix;
class csv_skill_arg;

class QV_TagTrigger_ActBase : public QV_SC_BaseObj {
 public:
  QV_TagTrigger_Owner* owner = nullptr;
  std::string reg_name;
  int32_t other_trigger = 0;
  // Target name -> owners handed in by Call_Trigger; looked up by name only.
  std::map<std::string, std::vector<QV_TagTrigger_Owner*>> dic_target_cur;
  QV_OrderedSet<int32_t> hs_Trigger;

  virtual void OnReg(QV_TagTrigger_Owner* _owner, bool other) { (void)_owner, (void)other; }
  virtual void OnRemove(QV_TagTrigger_Owner* _owner) { (void)_owner; }
  virtual void OnTrigger(int32_t trigger, Marbix_DicArg* dic_arg) { (void)trigger, (void)dic_arg; }
  virtual void OnRemove_ActBase() {}

  // A new life from the pool starts empty.
  void OnStart() override;
  QV_SNAP_CLASS(QV_TagTrigger_ActBase)
  void Copy_Snap(QV_SC_BaseObj* t) override;
  void OnDigest(QV_Digest& d) override;

  void Add_Trigger(int32_t trg) { hs_Trigger.Add(trg); }
  bool Find_Trigger(int32_t trg) const { return hs_Trigger.Contains(trg); }
  void Remove_Trigger(int32_t trg) { hs_Trigger.Remove(trg); }
  void Clear_Trigger() { hs_Trigger.Clear(); }
  bool Get_Trigger_One(int32_t& trg) const;
  void Add_Target(const std::string& str, QV_TagTrigger_Owner* _owner) { dic_target_cur[str].push_back(_owner); }
  const std::vector<QV_TagTrigger_Owner*>* Find_Target(const std::string& str) const;
  void Clear_Target() { dic_target_cur.clear(); }
};

class QV_TagTrigger_Util_ScriptRow {
 public:
  std::string func_str;
  std::vector<std::string> lt_arg;

  virtual ~QV_TagTrigger_Util_ScriptRow() = default;
  std::string Get_Arg(int32_t idx) const;
};

// Rows are made when the skill tables load and only read afterwards; acts share them.
class QV_TagTrigger_Util_ScriptRow_Marbix : public QV_TagTrigger_Util_ScriptRow {
 public:
  std::unique_ptr<std::vector<int32_t>> lt_arg_int;
  std::unique_ptr<std::vector<QV_SFWU_Float_ByInt>> lt_arg_float;
  MARBIX_TRIGGER_REG event_trigger = MARBIX_TRIGGER_REG::None;
  std::string target;
  std::string func_name;
  const csv_skill_arg* csv_Skill_Arg = nullptr;

  // Takes the record's arguments and converts them by the row's name.
  void Align_Arg();
  // Converts lt_arg by the row's name (integers, milliseconds or fractions).
  void Convert_Arg();
  bool IsTrigger();
  bool IsTarget();
  bool IsFunc();
  std::string Arg_Name() const;
  void Set_csv_skill_arg(const csv_skill_arg* csv) { csv_Skill_Arg = csv; }
  // Value idx of the converted list; 0 and a warning when there is none.
  int32_t Get_ArgInt(int32_t idx) const;
  QV_SFWU_Float_ByInt Get_ArgFloat(int32_t idx) const;
  // The owners the act holds under this row's target name; without such a list, the trigger
  // manager's resolution of the row.
  std::vector<QV_TagTrigger_Owner*> Get_Targets(QV_TagTrigger_Act_Marbix* act) const;
  std::vector<QV_TagTrigger_Owner*> Get_Targets_Arg(QV_TagTrigger_Act_Marbix* act) const;

  // A 32-bit decimal integer with optional sign and surrounding blanks.
  static bool TryParseInt32(const std::string& s, int32_t& out);
};
