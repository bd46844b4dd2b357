#pragma once
// The services that skill acts and the battle rules share: reading and writing the event-argument
// dictionary, the radius of a skill as a fraction of the map width, and the notices that tell the
// presentation what a skill did (never built on the host side).
//
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/MARBIX_Trigger_Enums.h"
#include "syncframe/QV_SFWU_FloatBase.h"

class SF_MarbixLogicFrame;
class SF_PlayerStage;
class QV_SFWU_Coord2D;
class QV_TagTrigger_Act_Marbix;
class QV_TagTrigger_Owner;
class QV_TagTrigger_Util_ScriptRow_Marbix;

class _MARBIX_TRIGGER_NOTICE_Inst {
 public:
  QV_TagTrigger_Owner* owner = nullptr;
  MARBIX_TRIGGER_REG trg = MARBIX_TRIGGER_REG::None;
  int32_t val_i = 0;
  std::optional<QV_SFWU_Float_ByInt> val_fb;
};

class _MARBIX_TRIGGER_NOTICE {
 public:
  int32_t state = 1;
  QV_TagTrigger_Act_Marbix* act = nullptr;
  std::unique_ptr<std::vector<_MARBIX_TRIGGER_NOTICE_Inst>> lt_MARBIX_TRIGGER_NOTICE_Inst;
  std::map<std::string, Marbix_ArgVal> dic;
  std::string str_msg;

  void Add_Inst(QV_TagTrigger_Owner* owner, MARBIX_TRIGGER_REG trg, int32_t val_i,
                std::optional<QV_SFWU_Float_ByInt> val_fb);
};

class Marbix_TriggerMng {
 public:
  using Dlg_Notice_Trigger_Normal = std::function<void(_MARBIX_TRIGGER_NOTICE& notice)>;
  using Dlg_Notice_Trigger =
      std::function<void(int32_t state, QV_TagTrigger_Act_Marbix* act, const std::string& str_func,
                         const std::vector<QV_TagTrigger_Owner*>& lt_other, const std::map<std::string, Marbix_ArgVal>& dic)>;

  SF_MarbixLogicFrame* logic = nullptr;
  // The older notice form; nothing in the battle installs or calls it.
  static inline Dlg_Notice_Trigger dlg_Notice_Trigger;
  static inline Dlg_Notice_Trigger_Normal dlg_Notice_Trigger_Normal;

  static Marbix_DicArg& Exec_Arg_SetObj(MARBIX_EVENT_ARG evt, QV_Object* obj, Marbix_DicArg& dic);
  static QV_Object* Exec_Arg_GetObj(MARBIX_EVENT_ARG evt, const Marbix_DicArg* dic);
  static int32_t Exec_Arg_GetObj_Int(MARBIX_EVENT_ARG evt, const Marbix_DicArg* dic);
  static QV_SFWU_Float_ByInt Exec_Arg_GetObj_Float(MARBIX_EVENT_ARG evt, const Marbix_DicArg* dic);
  static void Exec_Arg_SetInt(MARBIX_EVENT_ARG evt, int32_t val, Marbix_DicArg& dic);
  static void Exec_Arg_AddInt(MARBIX_EVENT_ARG evt, int32_t val, Marbix_DicArg& dic);
  static void Exec_Arg_SetFloat(MARBIX_EVENT_ARG evt, const QV_SFWU_FloatBase& val, Marbix_DicArg& dic);
  static void Exec_Arg_AddFloat(MARBIX_EVENT_ARG evt, const QV_SFWU_FloatBase& val, Marbix_DicArg& dic);

  // (width_Map x f_per)^2 in 32-bit arithmetic.
  static int32_t Get_RadiusSq(const QV_SFWU_FloatBase& f_per);

  // Trigger owners of the player's live enemies (class 102) or board orbs (class 101) within the
  // squared radius, in the ground's or the board's order; none for another class.
  static std::vector<QV_TagTrigger_Owner*> Get_Target_ByRadius(SF_PlayerStage* player, const QV_SFWU_Coord2D& coord_base,
                                                               int32_t radius_sq, int32_t class_id);
  // The owners a target row (kind, what, count) names for an act.
  static std::vector<QV_TagTrigger_Owner*> Get_Targets(QV_TagTrigger_Act_Marbix* act,
                                                       const QV_TagTrigger_Util_ScriptRow_Marbix* sr,
                                                       const Marbix_DicArg* dic_arg);

  // A pooled plain act (empty name) or effect object by name, with this manager's logic; none
  // (logged) for an unknown name.
  QV_TagTrigger_Act_Marbix* inst_eff_obj(const std::string& str);

  static void Call_Notice_Normal(_MARBIX_TRIGGER_NOTICE* notice);
  // Client only (nothing is built on the host side): {state 1, act}.
  static void Call_Notice_Normal_Simple(QV_TagTrigger_Act_Marbix* act);
  // Client only: {state 1, act} with the named values.
  static void Call_Notice_Normal_Simple(QV_TagTrigger_Act_Marbix* act, const std::map<std::string, Marbix_ArgVal>& dic_arg);
  // Client only: {state 1, act} with one entry.
  static void Call_Notice_Normal_Simple(QV_TagTrigger_Act_Marbix* act, QV_TagTrigger_Owner* owner,
                                        MARBIX_TRIGGER_REG trg, int32_t val_i,
                                        std::optional<QV_SFWU_Float_ByInt> val_fb);
};
