/*
 * Turns configured operations on a player's named values into JVal_ calls. Both action classes
 * reduce their own operator enum to one Op, picking the opposite when they run backward, then
 * choose the operand by value type and hand it to the shared Apply. Apply is the single place that
 * refuses a zero divisor. Without a player nothing changes and a line is logged. The long
 * Operating overload overwrites the component's own settings, so a later OnAction runs with
 * whatever was handed in last unless the fields are set again.
 */
#include "script/QVTrgAction_Value.h"

#include <charconv>
#include <system_error>

#include "engine/QV_Log.h"
#include "script/QVTrgPlayer_Mono.h"
#include "script/QVTrgValue.h"

namespace {

using Op = QVTrgJVal::Op;

bool IsZero(int32_t v) { return v == 0; }
bool IsZero(float v) { return v == 0.0f; }
// Lets the Apply template compile for text operands; both callers here drop a text Div before it
// gets that far.
bool IsZero(const std::string&) { return false; }

// One player operation; a division by zero is refused (see the header).
template <class T>
void Apply(QVTrgPlayer_Mono* p, Op op, const std::string& name, const T& val, int32_t type, const char* who) {
  switch (op) {
    case Op::Set: p->JVal_Set(name, val, type); break;
    case Op::Add: p->JVal_Add(name, val, type); break;
    case Op::Sub: p->JVal_Sub(name, val, type); break;
    case Op::Mul: p->JVal_Mul(name, val, type); break;
    case Op::Div:
      // Tested in the operand's own type: a float 0.5 passes, while -0.0f compares equal to 0.0f
      // and is refused.
      if (IsZero(val)) {
        QV_Log::Error(std::string(who) + " : division by 0 skipped : " + name);
        return;
      }
      p->JVal_Div(name, val, type);
      break;
  }
}

int32_t ReadInt(const QV_JValArg& v) {
  if (const auto* i = std::get_if<int32_t>(&v)) return *i;
  if (const auto* f = std::get_if<float>(&v)) return QVTrgJVal::ToInt(*f);
  const std::string& s = std::get<std::string>(v);
  int32_t r = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), r);
  // The whole text must be one integer. from_chars stops at the first character it cannot use, so
  // "12a" leaves end short of the last character and reads as 0, not 12. Empty text, a leading
  // space or plus sign, "1.5" and the out-of-range "3000000000" read as 0 too.
  if (ec != std::errc() || end != s.data() + s.size()) {
    QV_Log::Error("QVTrgAction_JValue : Operating : not an integer, read as 0 : " + s);
    return 0;
  }
  return r;
}

float ReadFloat(const QV_JValArg& v) {
  if (const auto* i = std::get_if<int32_t>(&v)) return static_cast<float>(*i);
  if (const auto* f = std::get_if<float>(&v)) return *f;
  const std::string& s = std::get<std::string>(v);
  float r = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), r);
  // Same whole-text rule as ReadInt, but fractions and exponents count: "1.5" and "1e3" are read,
  // "1.5f" is not.
  if (ec != std::errc() || end != s.data() + s.size()) {
    QV_Log::Error("QVTrgAction_JValue : Operating : not a number, read as 0 : " + s);
    return 0;
  }
  return r;
}

std::string ReadStr(const QV_JValArg& v) {
  if (const auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
  if (const auto* f = std::get_if<float>(&v)) {
    char buf[32];
    // Writes the shortest text that reads back as the same float, so 0.1f becomes "0.1". No
    // terminating null is written, hence the string is built from the range up to end.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *f);
    return ec == std::errc() ? std::string(buf, end) : std::string();
  }
  return std::get<std::string>(v);
}

}  // namespace

// ---- QVTrgAction_JValue

void QVTrgAction_JValue::OnAction() { Operating(nullptr); }

void QVTrgAction_JValue::Operating(QVTrgPlayer_Mono* _player) {
  QVTrgPlayer_Mono* p = _player ? _player : self_Player.Get();
  if (!p) {
    QV_Log::Info("!!! Operating return : player == null ");
    return;
  }
  Op op = Op::Set;
  // With fwd clear each arithmetic operator becomes its opposite: Mul by 4 runs as Div by 4. Set
  // has no opposite and is applied whichever way fwd stands; None and User leave without touching
  // the player.
  switch (eOperator) {
    case _QV_JVal_Operator::None:
    case _QV_JVal_Operator::User: return;
    case _QV_JVal_Operator::Set: op = Op::Set; break;
    case _QV_JVal_Operator::Add: op = fwd ? Op::Add : Op::Sub; break;
    case _QV_JVal_Operator::Sub: op = fwd ? Op::Sub : Op::Add; break;
    case _QV_JVal_Operator::Mul: op = fwd ? Op::Mul : Op::Div; break;
    case _QV_JVal_Operator::Div: op = fwd ? Op::Div : Op::Mul; break;
  }
  constexpr const char* who = "QVTrgAction_JValue";
  // The text case looks at the op after inversion: a Sub with fwd clear has become Add and
  // appends, while an Add with fwd clear has become Sub and does nothing.
  switch (value_type) {
    case _VALUE_TYPE::INT: Apply(p, op, str_JValName, val_int, int_JValName, who); break;
    case _VALUE_TYPE::FLOAT: Apply(p, op, str_JValName, val_float, int_JValName, who); break;
    case _VALUE_TYPE::STRING:
      // A text is only set or appended to.
      if (op == Op::Set || op == Op::Add) Apply(p, op, str_JValName, val_str, int_JValName, who);
      break;
  }
}

void QVTrgAction_JValue::Operating(QVTrgPlayer_Mono* _player, const std::string& _str_valName, int32_t _int_valName,
                                   _VALUE_TYPE _value_type, _QV_JVal_Operator _eop, bool _fwd, const QV_JValArg& val) {
  str_JValName = _str_valName;
  int_JValName = _int_valName;
  value_type = _value_type;
  eOperator = _eop;
  fwd = _fwd;
  // Reads value_type as just assigned and writes the operand field of that type alone; the other
  // two keep what they held. The text "7" with INT ends up as val_int 7.
  switch (value_type) {
    case _VALUE_TYPE::INT: val_int = ReadInt(val); break;
    case _VALUE_TYPE::FLOAT: val_float = ReadFloat(val); break;
    case _VALUE_TYPE::STRING: val_str = ReadStr(val); break;
  }
  Operating(_player);
}

// ---- QVTrgAction_PlayerValue

void QVTrgAction_PlayerValue::OnAction() {
  // addEvent moves the forward pass from here to OnAdd, so joining and then running does not apply
  // the list twice.
  if (!addEvent) ValueAction(true);
}

void QVTrgAction_PlayerValue::OnAdd() {
  if (addEvent) ValueAction(true);
}

void QVTrgAction_PlayerValue::OnRemove() {
  // Independent of addEvent: the undo serves a forward pass made by OnAdd as well as one made by
  // OnAction.
  if (removeEvent) ValueAction(false);
}

void QVTrgAction_PlayerValue::ValueAction(bool in_play) {
  QVTrgPlayer_Mono* p = self_Player.Get();
  if (!p) {
    QV_Log::Error("QVTrgAction_PlayerValue : ValueAction : no trigger player : " + GetGameObject()->name);
    return;
  }
  constexpr const char* who = "QVTrgAction_PlayerValue";
  constexpr int32_t kind = -1;
  // A change hook may edit the list; the walk keeps to the entries it started with.
  const std::vector<_VALUE_ACT> acts = list_valAct;
  for (const _VALUE_ACT& a : acts) {
    Op op = Op::Set;
    bool text = false;  // the text operand takes part
    if (in_play) {
      // Sub, Mul and Div leave text false, so a STRING entry with one of them is skipped in the
      // last switch, while INT and FLOAT entries go ahead.
      switch (a.actType) {
        case QV_VALUE_ACT_TYPE::None: continue;
        case QV_VALUE_ACT_TYPE::Set: op = Op::Set, text = true; break;
        case QV_VALUE_ACT_TYPE::Add: op = Op::Add, text = true; break;
        case QV_VALUE_ACT_TYPE::Sub: op = Op::Sub; break;
        case QV_VALUE_ACT_TYPE::Mul: op = Op::Mul; break;
        case QV_VALUE_ACT_TYPE::Div: op = Op::Div; break;
      }
    } else {
      // Set is skipped because the value it replaced is not kept. The others take their opposite:
      // an Add of 5 is undone by a Sub of 5.
      switch (a.actType) {
        case QV_VALUE_ACT_TYPE::None:
        case QV_VALUE_ACT_TYPE::Set: continue;
        // text stays false, so a STRING entry keeps what was appended.
        case QV_VALUE_ACT_TYPE::Add: op = Op::Sub; break;
        // Undoing a text subtraction appends the text.
        case QV_VALUE_ACT_TYPE::Sub: op = Op::Add, text = true; break;
        case QV_VALUE_ACT_TYPE::Mul: op = Op::Div; break;
        case QV_VALUE_ACT_TYPE::Div: op = Op::Mul; break;
      }
    }
    switch (a.valType) {
      case QV_VALUE_TYPE::INT: Apply(p, op, a.name_val, a.val_int, kind, who); break;
      case QV_VALUE_TYPE::FLOAT: Apply(p, op, a.name_val, a.val_float, kind, who); break;
      case QV_VALUE_TYPE::STRING:
        if (text) Apply(p, op, a.name_val, a.val_str, kind, who);
        break;
    }
  }
}
