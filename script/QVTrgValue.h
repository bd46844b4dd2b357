#pragma once
// Named values of trigger players, references to a player and one of its values, and the
// argument lists a player pushes into its actions.
//
// The value store is a JSON object (name -> value); a name without value reads as 0, 0 or no
// text. Integer arithmetic wraps; a division by zero stores 0 and the smallest integer divided
// by -1 stores the smallest integer, both with an error line. A stored float read as an integer
// is truncated toward zero when it fits, else read as 0 with an error line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/QV_CallByName.h"
#include "engine/QV_Handle.h"

class QVTrgAction;
class QVTrgAction_Mono;
class QVTrgPlayer;
class QVTrgPlayer_Mono;

// The arithmetic on a JSON store, shared by both player forms. Each operation returns whether
// it changed the store (the text forms of Sub, Mul and Div do nothing).
struct QVTrgJVal {
  enum class Op { Set, Add, Sub, Mul, Div };

  static int32_t GetInt(const nlohmann::json& json, const std::string& name);
  static float GetFloat(const nlohmann::json& json, const std::string& name);
  // None for a name without a text value.
  static std::optional<std::string> GetStr(const nlohmann::json& json, const std::string& name);

  static bool Apply(nlohmann::json& json, Op op, const std::string& name, int32_t val);
  static bool Apply(nlohmann::json& json, Op op, const std::string& name, float val);
  static bool Apply(nlohmann::json& json, Op op, const std::string& name, const std::string& val);

  // Wrapping integer arithmetic with the defined division results above.
  static int32_t Calc(Op op, int32_t a, int32_t b);
  // A float as an integer, truncated toward zero; 0 with an error line when it does not fit.
  static int32_t ToInt(double v);
};

// A reference to a trigger player and one of its values (component form).
class _QVTRG_PLAYER_ID_Mono : public QV_Object {
 public:
  int32_t tag_int = 0;
  std::string tag_str;
  nlohmann::json::value_t value_Type_Get = nlohmann::json::value_t::null;
  std::string value_Name_Get;

  // None here: a subclass supplies the lookup.
  virtual QVTrgPlayer_Mono* OnGetPlayer(::QVTrgAction_Mono* action) {
    (void)action;
    return nullptr;
  }
  int32_t GetValue_Int(::QVTrgAction_Mono* action);
  // The value as a float (the reader bears this name); 0 without a player.
  float QVTrgAction_Mono(::QVTrgAction_Mono* action);
};

// A reference to a plain trigger player: tag_int above 0 or a non-empty tag_str through QVTrg,
// tag_int 0 the action's own player, else none.
class _QVTRG_PLAYER_ID : public QV_Object {
 public:
  int32_t tag_int = 0;
  std::string tag_str;
  nlohmann::json::value_t value_Type_Get = nlohmann::json::value_t::null;
  std::string value_Name_Get;

  virtual QVTrgPlayer* OnGetPlayer(QVTrgAction* action);
  int32_t GetValue_Int(QVTrgAction* action);
  float GetValue_Float(QVTrgAction* action);
};

struct _QVArgValue_INT {
  QV_Handle<QVTrgAction_Mono> act;
  std::string arg_name;
  int32_t val = 0;
};
struct _QVArgValue_FLOAT {
  QV_Handle<QVTrgAction_Mono> act;
  std::string arg_name;
  float val = 0;
};
struct _QVArgValue_STRING {
  QV_Handle<QVTrgAction_Mono> act;
  std::string arg_name;
  std::string val;
};
struct _QVArgValue_OBJ {
  QV_Handle<QVTrgAction_Mono> act;
  std::string arg_name;
  QV_Object* val = nullptr;
};

// Author-set arguments: every int, then float, then text, then object entry into its action.
class _QVArgVal {
 public:
  std::vector<_QVArgValue_INT> int_list;
  std::vector<_QVArgValue_FLOAT> float_list;
  std::vector<_QVArgValue_STRING> str_list;
  std::vector<_QVArgValue_OBJ> obj_list;

  void SetValue();
};
