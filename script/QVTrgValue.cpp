/*
 * Works on named values in a JSON object, finds the player a reference points at and hands
 * argument lists to actions. A numeric Apply reads the current number through the getter of its
 * own type, computes, and writes the result back, so the entry takes on that type. The reference
 * readers ask the virtual OnGetPlayer first and give 0 when it finds no one.
 */
#include "script/QVTrgValue.h"

#include <cmath>
#include <limits>

#include "engine/QV_Log.h"
#include "script/QVTrg.h"
#include "script/QVTrgAction_Mono.h"
#include "script/QVTrgPlayer_Mono.h"

// ---- QVTrgJVal

namespace {
// Null stands for both a store that is not an object and an absent name. The pointer leads into
// the store itself, so it must not be kept past a change.
const nlohmann::json* Entry(const nlohmann::json& json, const std::string& name) {
  if (!json.is_object()) return nullptr;
  auto it = json.find(name);
  return it == json.end() ? nullptr : &*it;
}
}  // namespace

int32_t QVTrgJVal::ToInt(double v) {
  // The range of int32 as doubles: both ends are exact.
  constexpr double lo = static_cast<double>(std::numeric_limits<int32_t>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<int32_t>::max());
  // The finite test is needed because < and > are false for a not-a-number. Truncating before
  // comparing lets 2147483647.9 fit as 2147483647, while 2147483648.0 is refused.
  if (!std::isfinite(v) || std::trunc(v) < lo || std::trunc(v) > hi) {
    QV_Log::Error("QVTrgJVal : number out of the integer range, read as 0");
    return 0;
  }
  return static_cast<int32_t>(std::trunc(v));
}

int32_t QVTrgJVal::GetInt(const nlohmann::json& json, const std::string& name) {
  const nlohmann::json* e = Entry(json, name);
  if (!e) return 0;
  // Unsigned values are capped at INT64_MAX before the signed cast; otherwise 18446744073709551615
  // would become -1 and pass the range test.
  if (e->is_number_integer()) {
    // Stored by this code only as int32, but a store filled from elsewhere may hold more.
    const int64_t v = e->is_number_unsigned() ? static_cast<int64_t>(std::min<uint64_t>(e->get<uint64_t>(), INT64_MAX))
                                              : e->get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
      QV_Log::Error("QVTrgJVal : number out of the integer range, read as 0 : " + name);
      return 0;
    }
    return static_cast<int32_t>(v);
  }
  if (e->is_number_float()) return ToInt(e->get<double>());
  return 0;
}

float QVTrgJVal::GetFloat(const nlohmann::json& json, const std::string& name) {
  const nlohmann::json* e = Entry(json, name);
  if (!e || !e->is_number()) return 0;
  return static_cast<float>(e->get<double>());
}

std::optional<std::string> QVTrgJVal::GetStr(const nlohmann::json& json, const std::string& name) {
  const nlohmann::json* e = Entry(json, name);
  if (!e || !e->is_string()) return std::nullopt;
  return e->get<std::string>();
}

int32_t QVTrgJVal::Calc(Op op, int32_t a, int32_t b) {
  // Wrapping arithmetic through unsigned, as the integers of the scripts always did.
  const uint32_t ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
  switch (op) {
    case Op::Set: return b;
    case Op::Add: return static_cast<int32_t>(ua + ub);
    case Op::Sub: return static_cast<int32_t>(ua - ub);
    case Op::Mul: return static_cast<int32_t>(ua * ub);
    case Op::Div:
      if (b == 0) {
        QV_Log::Error("QVTrgJVal : integer division by 0, stores 0");
        return 0;
      }
      // The quotient 2147483648 has no int32 form, so the plain division would be undefined
      // behaviour.
      if (a == std::numeric_limits<int32_t>::min() && b == -1) {
        QV_Log::Error("QVTrgJVal : smallest integer divided by -1, stores the smallest integer");
        return a;
      }
      return a / b;
  }
  return a;
}

// The object test guards the write: operator[] with a name would turn a null into an object and
// throw on an array. A stored float is truncated first, so 2.9 plus 1 stores the integer 3.
bool QVTrgJVal::Apply(nlohmann::json& json, Op op, const std::string& name, int32_t val) {
  if (!json.is_object()) return false;
  json[name] = Calc(op, GetInt(json, name), val);
  return true;
}

bool QVTrgJVal::Apply(nlohmann::json& json, Op op, const std::string& name, float val) {
  if (!json.is_object()) return false;
  const float cur = GetFloat(json, name);
  float r = val;
  switch (op) {
    case Op::Set: r = val; break;
    case Op::Add: r = cur + val; break;
    case Op::Sub: r = cur - val; break;
    case Op::Mul: r = cur * val; break;
    case Op::Div: r = cur / val; break;
  }
  // An infinity or not-a-number stays in the store as it is (written out it would become null).
  json[name] = static_cast<double>(r);
  return true;
}

bool QVTrgJVal::Apply(nlohmann::json& json, Op op, const std::string& name, const std::string& val) {
  if (!json.is_object()) return false;
  if (op == Op::Set) {
    json[name] = val;
    return true;
  }
  if (op != Op::Add) return false;
  json[name] = GetStr(json, name).value_or("") + val;
  return true;
}

// ---- references

int32_t _QVTRG_PLAYER_ID_Mono::GetValue_Int(::QVTrgAction_Mono* action) {
  QVTrgPlayer_Mono* p = OnGetPlayer(action);
  return p ? p->GetJVal_INT(value_Name_Get) : 0;
}

// Inside this class the method name hides the class of the same name, hence the leading :: on the
// parameter type.
float _QVTRG_PLAYER_ID_Mono::QVTrgAction_Mono(::QVTrgAction_Mono* action) {
  QVTrgPlayer_Mono* p = OnGetPlayer(action);
  return p ? p->GetJVal_FLOAT(value_Name_Get) : 0;
}

QVTrgPlayer* _QVTRG_PLAYER_ID::OnGetPlayer(QVTrgAction* action) {
  // The order matters: a positive tag_int wins over a text, and a text wins over the default 0. A
  // negative tag_int without a text finds no one.
  if (tag_int > 0) return QVTrg::GetPlayer(tag_int);
  if (!tag_str.empty()) return QVTrg::GetPlayer(tag_str);
  if (tag_int == 0) return action ? action->GetPlayerSelf() : nullptr;
  return nullptr;
}

int32_t _QVTRG_PLAYER_ID::GetValue_Int(QVTrgAction* action) {
  QVTrgPlayer* p = OnGetPlayer(action);
  return p ? p->GetVal_INT(value_Name_Get) : 0;
}

float _QVTRG_PLAYER_ID::GetValue_Float(QVTrgAction* action) {
  QVTrgPlayer* p = OnGetPlayer(action);
  return p ? p->GetVal_FLOAT(value_Name_Get) : 0;
}

// ---- _QVArgVal

void _QVArgVal::SetValue() {
  // An entry whose action is gone is skipped. The lists are walked in place, so a SetValue call
  // must not add or remove entries here.
  for (const auto& e : int_list)
    if (::QVTrgAction_Mono* a = e.act.Get()) a->SetValue(e.arg_name, e.val);
  for (const auto& e : float_list)
    if (::QVTrgAction_Mono* a = e.act.Get()) a->SetValue(e.arg_name, e.val);
  for (const auto& e : str_list)
    if (::QVTrgAction_Mono* a = e.act.Get()) a->SetValue(e.arg_name, e.val);
  for (const auto& e : obj_list)
    if (::QVTrgAction_Mono* a = e.act.Get()) a->SetValue(e.arg_name, e.val);
}
