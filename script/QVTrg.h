#pragma once
// The plain form of the trigger model: ordinary objects driven by their owner's calls instead of
// engine callbacks (a library for scripts built in code). A global host finds players by tag;
// players have named layers, layers named modes; a mode is the tag registry of its units; action
// players run a list of plain actions synchronously; units play under condition trees; a value
// action sets, adds or subtracts a player value.
//
// Differences from the component form: actions run inside the advance call (no frame queue, no
// end call by name), a non-waited action gets no OnEnd of its own (only the last one at the end
// of the list), switching modes touches no scene objects, and ending a mode runs its end_Action.
// The owner builds the objects, keeps them alive (the lists hold plain pointers) and calls
// Update and FixUpdate of the running action players.
#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "script/QVTagSys.h"
#include "script/QVTrgValue.h"

class QVTrgAction;
class QVTrgActionPlayer_Mono;
class QVTrgCondition;
class QVTrgLayer;
class QVTrgMode;
class QVTrgPlayer;
class QVTrgUnit;

// The global host; none is installed by default.
class QVTrg : public QV_Object {
 public:
  static QVTrg* g;

  virtual QVTrgPlayer* OnGetPlayer(int32_t tag) {
    (void)tag;
    return nullptr;
  }
  virtual QVTrgPlayer* OnGetPlayer(const std::string& tag) {
    (void)tag;
    return nullptr;
  }

  // Through the installed host; none without one.
  static QVTrgPlayer* GetPlayer(int32_t tag);
  static QVTrgPlayer* GetPlayer(const std::string& tag);
};

class QVTrgPlayer : public QV_Object {
 public:
  std::vector<QVTrgLayer*> lt_QVTrgLayer;
  // The named values; a bare node holds none until the owner stores a JSON object here.
  nlohmann::json json;

  virtual void OnEventPlayEnd_INT(QVTrgMode* mode, const std::vector<int32_t>& event_tag) { (void)mode, (void)event_tag; }
  virtual void OnEventPlayEnd_STR(QVTrgMode* mode, const std::vector<std::string>& event_tag) {
    (void)mode, (void)event_tag;
  }
  virtual void OnEndActionPlayer(QVTrgLayer* layer, QVTrgMode* mode, QVTrgActionPlayer_Mono* act_player) {
    (void)layer, (void)mode, (void)act_player;
  }
  virtual void OnAddTrgUnit(QVTrgUnit* unit) { (void)unit; }
  virtual void OnRemoveTrgUnit(QVTrgUnit* unit) { (void)unit; }
  // After each change by a value action.
  virtual void OnValueChaged(const std::string& value_name) { (void)value_name; }

  // Nothing when a layer of its name is found (an empty name always finds one).
  void AddLayer(QVTrgLayer* layer);
  // An empty name: the first layer, made when there is none. Else the layer of exactly that
  // name, or none. Made layers belong to the player.
  QVTrgLayer* Find_TrgLayer(const std::string& name);
  int32_t GetVal_INT(const std::string& valueName) const { return QVTrgJVal::GetInt(json, valueName); }
  float GetVal_FLOAT(const std::string& valueName) const { return QVTrgJVal::GetFloat(json, valueName); }
  std::optional<std::string> GetVal_STR(const std::string& valueName) const { return QVTrgJVal::GetStr(json, valueName); }

  // Kept for the model's shape; they do nothing.
  void AddTrgUnit(QVTrgUnit* unit, const std::string& layer_name, const std::string& mode_name) {
    (void)unit, (void)layer_name, (void)mode_name;
  }
  void RemoveTrgUnit(QVTrgUnit* unit, const std::string& layer_name, const std::string& mode_name) {
    (void)unit, (void)layer_name, (void)mode_name;
  }
  void EventPlay(const std::string& layer_name, const std::string& mode_name, const std::vector<int32_t>& event_tag) {
    (void)layer_name, (void)mode_name, (void)event_tag;
  }
  void EventPlay(const std::string& layer_name, const std::string& mode_name, const std::vector<std::string>& event_tag) {
    (void)layer_name, (void)mode_name, (void)event_tag;
  }

 private:
  std::vector<std::unique_ptr<QVTrgLayer>> made_;
};

class QVTrgLayer : public QV_Object {
 public:
  std::string Name;
  QVTrgMode* mode_cur = nullptr;
  std::vector<QVTrgMode*> lt_QVTrgMode;
  QVTrgPlayer* par_player = nullptr;
  bool endAction_ModeSelect = false;
  bool noSel_BeforeMode = false;

  // The player hears of it; with endAction_ModeSelect the weighted hand-over (the owner calls
  // this when a unit ends).
  virtual void OnEndActionPlayer(QVTrgMode* mode, QVTrgActionPlayer_Mono* act_player);

  // The same rule as QVTrgPlayer::Find_TrgLayer over the modes.
  QVTrgMode* Find_TrgMode(const std::string& name);
  // The current mode's EndAction, then mode's StartAction; mode becomes current.
  void Start_Mode(QVTrgMode* mode);

 private:
  std::vector<std::unique_ptr<QVTrgMode>> made_;
};

class QVTrgActionPlayer : public QVTagObj {
 public:
  std::vector<QVTrgAction*> lt_action;
  bool loop = false;
  int32_t loop_count = 0;  // -1 endless
  bool syncAction = true;
  int32_t loop_count_remain = 0;
  int32_t idx_cur_action = -1;
  QVTrgAction* action_cur = nullptr;

  virtual void OnEnd_AllAction_1(QVTrgActionPlayer* act_player) { (void)act_player; }
  virtual void OnEnd_AllAction(QVTrgActionPlayer* act_player) { (void)act_player; }

  void Start_Action();
  // Runs actions until one is waited for (true) or the list is done (false). A looping list
  // that never waits stops after kMaxPasses passes inside one call, with an error line.
  bool Next_Action();
  void End_AllAction();
  QVTrgAction* GetCurAction() const { return action_cur; }
  void Update();
  void FixUpdate();

  static constexpr int kMaxPasses = 101;

 private:
  int passes_in_call_ = 0;
};

class QVTrgUnit : public QVTrgActionPlayer {
 public:
  std::vector<int32_t> lt_EventInt;
  std::vector<std::string> lt_EventStr;
  std::vector<QVTrgCondition*> lt_condition;
  QVTrgMode* par_trgMode = nullptr;

  void OnEnd_AllAction_1(QVTrgActionPlayer* act_player) override { (void)act_player; }

  // The event lists into the unit's own tags; before the unit joins a mode.
  void InitEventTag();
  // OnAdd / OnRemove of each action in list order.
  void OnAdd();
  void OnRemove();
  // False at the first condition that does not hold; else starts and answers true.
  bool Play();
};

// The mode is the tag registry of its units.
class QVTrgMode : public QVTagSys {
 public:
  std::string Name;
  std::vector<QVTrgUnit*> lt_Unit;
  QVTrgActionPlayer* start_Action = nullptr;  // run when the mode starts
  QVTrgActionPlayer* end_Action = nullptr;    // run when it ends
  int32_t AI_Select_Per = 10;
  QVTrgLayer* par_layer = nullptr;

  virtual void OnEndActionPlayer(QVTrgActionPlayer_Mono* act_player) { (void)act_player; }

  void StartAction();
  void EndAction();
  // The maps emptied and every unit of lt_Unit added in order.
  void ArrangeUnit();
  void AddUnit(QVTrgUnit* unit);
  void RemoveUnit(QVTrgUnit* unit);
  bool EventPlay(const std::vector<int32_t>& tags);
  bool EventPlay(const std::vector<std::string>& tags);
  bool GetUnit(std::vector<QVTrgUnit*>& list, const std::vector<int32_t>& tags);
  bool GetUnit(std::vector<QVTrgUnit*>& list, const std::vector<std::string>& tags);

 private:
  static std::vector<QVTrgUnit*> Units(const std::vector<QVTagObj*>& found);
};

class QVTrgAction : public QV_Object {
 public:
  bool noSync = false;
  _QVTRG_PLAYER_ID playerTag;
  QVTrgUnit* par_trgUnit = nullptr;

  virtual void OnAdd() {}
  virtual void OnRemove() {}
  virtual void OnAction() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnFixUpdate() {}
  virtual void OnEnd() {}

  void Action() { OnAction(); }
  // OnEnd, then the unit goes on.
  void EndAction();
  bool IsSyncMode() const;
  // The player above the unit, its mode and layer; none where a link is missing.
  QVTrgPlayer* GetPlayerSelf() const;
};

enum class QV_TRG_Action_Base : int32_t {
  None = 0,
  TrgMode_Change = 1,
  PropValue_Set = 2,
  PropValue_Add = 3,
  PropValue_Sub = 4,
};

// A value change on a player: set when it runs, or added while its unit is in a mode.
class QVTrgAction_Base : public QVTrgAction {
 public:
  QV_TRG_Action_Base func = QV_TRG_Action_Base::None;
  std::string trgLayerName;
  std::string Change_trgModeName;
  int32_t value_Type = 0;  // 4 int, 7 float, 9 text
  std::string value_Name;
  int32_t value_Int = 0;
  float value_Float = 0;
  std::string value_String;
  QV_Object* value_obj = nullptr;

  static constexpr int32_t kTypeInt = 4, kTypeFloat = 7, kTypeString = 9;

  void OnAdd() override;
  void OnRemove() override;
  void OnAction() override;

 private:
  // Adds (sign 1) or subtracts (sign -1) the int or float operand.
  void Shift(QVTrgPlayer* p, int sign);
};

// A node of a condition tree.
class QVTrgCondition : public QV_Object {
 public:
  std::vector<QVTrgCondition*> lt_condition;
  bool Child_OR_True = false;

  virtual bool OnCheck() { return false; }
  // No children: its own OnCheck. With children: some child's OnCheck (Child_OR_True) or every
  // child's; the children's own children are not asked.
  bool Check();
};

class QVTrgEvent : public QV_Object {
 public:
  virtual int32_t OnInt() { return -1; }
  virtual std::string OnStr() { return {}; }
};

class QVProp : public QV_Object {};
class QVVar : public QV_Object {};

// Object ids: kept in the shape scripts expect; registering and removing tags does nothing yet,
// and the id system holds its maps without operations.
class QVObjID : public QV_Object {
 public:
  std::set<int32_t> lt_tagInt;
  std::set<std::string> lt_tagStr;

  void Reg(int32_t) {}
  void Reg(const std::string&) {}
  void Remove(int32_t) {}
  void Remove(const std::string&) {}
};

class QVObjIDSys : public QV_Object {
 public:
  std::map<int32_t, std::set<QVObjID*>> dic_IntUnit;
  std::map<std::string, std::set<QVObjID*>> dic_StrUnit;
};
