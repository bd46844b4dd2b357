#pragma once
// Actions on the named values of a trigger player (see QVTrgValue.h): one operation, applied
// forward or as its inverse (QVTrgAction_JValue), and a list of changes made when the action
// runs or joins its player and undone when it leaves (QVTrgAction_PlayerValue).
//
// A division by zero, forward or as the inverse of a multiplication, changes nothing and logs an
// error line: an undo cannot bring back a value multiplied by 0, and a float store would keep an
// infinity or not-a-number.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "script/QVTrgAction_Mono.h"
#include "script/QVTrgPlayer_Mono.h"  // completes the base's inline player accessors


enum class _VALUE_TYPE { INT = 0, FLOAT = 1, STRING = 2 };
enum class _QV_JVal_Operator { None = 0, Set = 1, Add = 2, Sub = 3, Mul = 4, Div = 5, User = 6 };

// An operand handed to Operating by other components: read as the value type asks.
using QV_JValArg = std::variant<int32_t, float, std::string>;

class QVTrgAction_JValue : public QVTrgAction_Default_Mono {
 public:
  std::string str_JValName;
  int32_t int_JValName = 0;  // change kind passed to the player's change hook
  _VALUE_TYPE value_type = _VALUE_TYPE::INT;
  _QV_JVal_Operator eOperator = _QV_JVal_Operator::None;
  bool fwd = true;  // clear: the operator's inverse
  int32_t val_int = 0;
  float val_float = 0;
  std::string val_str;

  QV_CLONE(QVTrgAction_JValue)

  void OnAction() override;

  // The operation on `_player`, or on self_Player when none is given.
  void Operating(QVTrgPlayer_Mono* _player = nullptr);
  // Writes the settings from the arguments (the operand converted to the value type), then
  // Operating(_player).
  void Operating(QVTrgPlayer_Mono* _player, const std::string& _str_valName, int32_t _int_valName,
                 _VALUE_TYPE _value_type, _QV_JVal_Operator _eop, bool _fwd, const QV_JValArg& val);
  virtual void OnSet_JValName() {}
};

enum class QV_VALUE_ACT_TYPE { None = 0, Set = 1, Add = 2, Sub = 3, Mul = 4, Div = 5 };
enum class QV_VALUE_TYPE { INT = 0, FLOAT = 10, STRING = 20 };

struct _VALUE_ACT {
  QV_VALUE_ACT_TYPE actType = QV_VALUE_ACT_TYPE::None;
  QV_VALUE_TYPE valType = QV_VALUE_TYPE::INT;
  std::string name_val;
  int32_t val_int = 0;
  float val_float = 0;
  std::string val_str;
};

class QVTrgAction_PlayerValue : public QVTrgAction_Mono {
 public:
  bool addEvent = false;     // apply on joining instead of on running
  bool removeEvent = false;  // undo on leaving
  std::vector<_VALUE_ACT> list_valAct;

  QV_CLONE(QVTrgAction_PlayerValue)

  void OnAction() override;
  void OnAdd() override;
  void OnRemove() override;

  // Every entry in order on self_Player, forward (in_play) or undoing; change kind -1. The list
  // is walked as it was when the call began, whatever the change hooks do to it.
  void ValueAction(bool in_play);
};
