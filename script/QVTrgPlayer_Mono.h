#pragma once
// The root of a trigger script and its layers, modes and units. A player's descendants carry
// layers; the direct children of a layer carry modes; below a mode sit action players and units
// (action players played by event tags under conditions). A layer runs one mode at a time: a
// mode starts its start action player when it becomes current, and when a unit of the current
// mode ends the layer may hand over to another mode picked at random by weight.
//
// Set-up: Init_Editor once the hierarchy is built (collects layers, modes, action players and
// actions), then QV_Init before the first layer starts. Entry points for scene bindings (by name):
// "QV_Init", "Play_DefaultLayer", "Play_Layer" (text), "Stop_AllLayer".
//
// A switch or stop of a layer ends the old mode's action players; the hand-over that their ends
// would run is held back meanwhile, so no mode is left running beside the layer's current one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/QV_Component.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Media.h"
#include "engine/QV_Routine.h"
#include "script/QVTrgActionPlayer_Mono.h"
#include "script/QVTrgValue.h"
#include "syncframe/QV_OrderedMap.h"
#include "toolkit/QV_Containers.h"

class QVTagObj_Mono;
class QVTagSys_Mono;
class QVTrgAction_Mono;
class QVTrgCondition;
class QVTrgLayer_Mono;
class QVTrgMode_Mono;
class QVTrgUnit_Mono;

struct _QV_ANI_SETTING {
  QV_AnimationClip clip;
  int32_t layer = 0;
  float speed = 1;
};

struct QV_ANICLIP_NAME {
  QV_AnimationClip ani_clip;
  std::string ani_name;
  bool IsAble() const { return ani_clip.IsSet() || !ani_name.empty(); }
};

class QVTrgPlayer_Mono : public QV_Component {
 public:
  std::string Desc;
  std::vector<_QV_ANI_SETTING> list_QV_ANI_SETTING;
  QV_Handle<QVTrgLayer_Mono> default_layerMono;
  QV_Handle<QVTrgLayer_Mono> layerMono_cur;
  std::vector<QV_Handle<QVTrgLayer_Mono>> lt_QVTrgLayer;
  std::vector<QV_Handle<QVTrgActionPlayer_Mono>> lt_childActPlayer;
  _QVArgVal argVal;
  QV_Handle<QV_Animation> ani;
  QV_Handle<QV_Animator> anit;
  nlohmann::json json = nlohmann::json::object();
  std::vector<QV_Handle<QVTrgAction_Mono>> list_all_action;
  QV_DicStr_ListObj<QV_Handle<QV_GameObject>> qvDicStr_RegObj;
  std::vector<QV_Handle<QVTrgAction_Mono>> list_act_Self;
  std::vector<QV_Handle<QV_GameObject>> list_ReturnObj;
  QV_Handle<QVTagSys_Mono> qvtagsys_mono;

  QV_CLONE(QVTrgPlayer_Mono)
  QV_CALL_TABLE()

  // ---- Hooks
  virtual void OnPreInit_Editor() {}
  virtual void OnInit_Editor() {}
  virtual void OnEventPlayEnd_INT(QVTrgMode_Mono* mode, const std::vector<int32_t>& event_tag) { (void)mode, (void)event_tag; }
  virtual void OnEventPlayEnd_STR(QVTrgMode_Mono* mode, const std::vector<std::string>& event_tag) {
    (void)mode, (void)event_tag;
  }
  virtual void OnValueChaged(const std::string& value_name) { (void)value_name; }
  // A unit of one of the layer's modes ended.
  virtual void OnEndActionPlayer(QVTrgLayer_Mono* layer, QVTrgMode_Mono* mode, QVTrgActionPlayer_Mono* act_player) {
    (void)layer, (void)mode, (void)act_player;
  }
  virtual void OnAddTrgUnit(QVTrgUnit_Mono* unit) { (void)unit; }
  virtual void OnRemoveTrgUnit(QVTrgUnit_Mono* unit) { (void)unit; }
  // After every value operation that changed something; `type` is the caller's id of the value.
  virtual void OnValueChanged(const std::string& valueName, int32_t type) { (void)valueName, (void)type; }
  // Tag-addressed calls through the registry (see QVTagSys_Mono); false, the unchanged value or
  // none without a registry.
  virtual bool OnEventRecv(int32_t tag, int32_t arg_i, const std::string& arg_s, QV_Object* obj);
  virtual int32_t FixValue(int32_t tag, const std::string& arg_name, int32_t val);
  virtual float FixValue(int32_t tag, const std::string& arg_name, float val);
  virtual bool QueryOne(int32_t tag, const std::string& arg_name, bool& ref_val);
  // The flag as the receivers left it (starting false), not whether one answered.
  virtual bool QueryOne_RefReturn(int32_t tag, const std::string& arg_name);

  // ---- Set-up
  void Init_Editor();
  void Child_Init_Editor();
  void QV_Init();

  // ---- Layers
  // Pushes the argument values, then starts the default layer.
  void Play_DefaultLayer();
  // Stops every layer, then starts the first whose object name contains layerName.
  void Play_Layer(const std::string& layerName);
  void Stop_AllLayer();
  // For each tag in order, OnEventRecv(tag, 0, "", obj).
  void EventPlay(QV_Object* obj, const std::vector<int32_t>& event_tag);
  void EventPlay(QV_Object* obj, const std::vector<std::string>& event_tag);

  // ---- Actions attached to the player and from elsewhere
  // The action moves under the player's object (listed unless noAdd); with author tags it joins
  // the player's registry. It hears OnAdd once either way.
  void AddAction_Self(QVTrgAction_Mono* act, bool noAdd);
  // Off the list and out of the registry it joined, OnRemove; with return_inst its object goes
  // back to its pool.
  void RemoveAction_Self(QVTrgAction_Mono* act, bool return_inst);
  void Add_ChildActionPlayer(QVTrgActionPlayer_Mono* actPlayer);
  void Remove_ChildActionPlayer(QVTrgActionPlayer_Mono* actPlayer);
  void Action_OnArgStep(int32_t idx);

  // ---- Pooled objects to give back
  void Add_ReturnObj(QV_GameObject* go);
  void Clear_ReturnObj() { list_ReturnObj.clear(); }
  void ReturnAll_ReturnObj();
  // The player's own object back to its pool (or destroyed) after `wait` seconds of game time.
  void Wait_ReturnInst(float wait);

  // ---- Animation
  QV_Animation* GetAni() const { return ani.Get(); }
  bool Play_Ani(const QV_ANICLIP_NAME& a);
  void Play_Ani(const std::string& anit_name);
  void Stop_Ani();

  // Kept for the plain model's shape; they do nothing.
  void AddLayer(QVTrgLayer_Mono* layer) { (void)layer; }
  void AddTrgUnit(QVTrgUnit_Mono* unit, const std::string& layer_name, const std::string& mode_name) {
    (void)unit, (void)layer_name, (void)mode_name;
  }
  void RemoveTrgUnit(QVTrgUnit_Mono* unit, const std::string& layer_name, const std::string& mode_name) {
    (void)unit, (void)layer_name, (void)mode_name;
  }

  // ---- Tag registry (forwarded to qvtagsys_mono)
  bool Insert_TagObj(QVTagObj_Mono* tag_obj, int32_t noTagInt, const std::string& noTagStr, bool link_parent);
  void Remove_TagObj(QVTagObj_Mono* tag_obj);
  void Remove_TagObj_After(QVTagObj_Mono* tag_obj);
  std::vector<QVTagObj_Mono*> Remove_TagObjInt(int32_t tag);
  QV_OrderedSet<QVTagObj_Mono*>* Find_TagInt(const std::vector<int32_t>& tags);
  QV_OrderedSet<QVTagObj_Mono*>* Find_TagStr(const std::vector<std::string>& tags);
  bool IsTagObj(int32_t noTagInt, const std::string& noTagStr);
  bool OnEventRecv(const std::string& tag, int32_t arg_i, const std::string& arg_s, QV_Object* obj);
  int32_t FixValue(const std::string& tag, const std::string& arg_name, int32_t val);
  float FixValue(const std::string& tag, const std::string& arg_name, float val);
  bool QueryOne(const std::string& tag, const std::string& arg_name, bool& ref_val);
  void Tag_SendMsg(int32_t tag, const std::string& func, QV_Object* arg);

  // ---- Named values (see QVTrgValue.h); each ends with OnValueChanged unless nothing changed
  void JVal_Set(const std::string& valueName, int32_t val, int32_t type);
  void JVal_Set(const std::string& valueName, float val, int32_t type);
  void JVal_Set(const std::string& valueName, const std::string& val, int32_t type);
  void JVal_Add(const std::string& valueName, int32_t val, int32_t type);
  void JVal_Add(const std::string& valueName, float val, int32_t type);
  void JVal_Add(const std::string& valueName, const std::string& val, int32_t type);
  void JVal_Sub(const std::string& valueName, int32_t val, int32_t type);
  void JVal_Sub(const std::string& valueName, float val, int32_t type);
  void JVal_Sub(const std::string& valueName, const std::string& val, int32_t type);
  void JVal_Mul(const std::string& valueName, int32_t val, int32_t type);
  void JVal_Mul(const std::string& valueName, float val, int32_t type);
  void JVal_Mul(const std::string& valueName, const std::string& val, int32_t type);
  void JVal_Div(const std::string& valueName, int32_t val, int32_t type);
  void JVal_Div(const std::string& valueName, float val, int32_t type);
  void JVal_Div(const std::string& valueName, const std::string& val, int32_t type);
  int32_t GetJVal_INT(const std::string& valueName) const;
  float GetJVal_FLOAT(const std::string& valueName) const;
  std::optional<std::string> GetJVal_STR(const std::string& valueName) const;

 private:
  template <class T>
  void JVal(QVTrgJVal::Op op, const std::string& valueName, const T& val, int32_t type);
  void Play_Layer_Call(const QV_CallArgs& args);
  QV_Routine CO_ReturnInst(float wait);
};

class QVTrgPlayer_Default_Mono : public QVTrgPlayer_Mono {
 public:
  QV_CLONE(QVTrgPlayer_Default_Mono)
};

// Scene markers whose first-run and frame callbacks do nothing.
class QVTrgPlayer_Mng_Mono : public QV_Component {
 public:
  QV_CLONE(QVTrgPlayer_Mng_Mono)
};

class QVObjID_Mono : public QV_Component {
 public:
  QV_CLONE(QVObjID_Mono)
};

class QVTrgLayer_Mono : public QV_Component {
 public:
  std::string Desc_Mono;
  QV_Handle<QVTrgMode_Mono> startMode;
  bool endAction_ModeSelect = false;  // a unit's end picks the next mode by weight
  bool noSel_BeforeMode = false;      // the mode whose unit ended is no candidate
  QV_Handle<QVTrgMode_Mono> mode_cur;
  std::vector<QV_Handle<QVTrgMode_Mono>> lt_QVTrgMode;
  QV_Handle<QVTrgPlayer_Mono> par_player;

  QV_CLONE(QVTrgLayer_Mono)

  // The player hears of the end; then, with endAction_ModeSelect and unless the layer is
  // switching or stopping, the weighted hand-over.
  virtual void OnEndActionPlayer(QVTrgMode_Mono* mode, QVTrgActionPlayer_Mono* act_player);

  void Init() { Child_Init(); }
  // The modes of the direct children.
  void Child_Init();
  // Nothing when the layer's object is not itself active; else every mode hidden and startMode
  // started.
  void Start_Layer();
  // The current mode ended and hidden, `mode` shown, made current and started.
  void Start_Mode(QVTrgMode_Mono* mode);
  // The current mode ended; no mode is current after.
  void Stop_AllMode();

 private:
  // Modes whose units end as they start would hand over inside each other without end.
  static constexpr int kHandOverDepth = 101;
  int switching_ = 0;       // inside Start_Mode's or Stop_AllMode's end of the old mode
  int handover_depth_ = 0;  // hand-overs running inside each other
};

class QVTrgMode_Mono : public QV_Component {
 public:
  std::string Desc_Mono;
  QV_Handle<QVTrgActionPlayer_Mono> start_Action;
  std::vector<QV_Handle<QVTrgActionPlayer_Mono>> lt_Action;
  int32_t AI_Select_Per = 10;  // weight in the hand-over; 0 or less: never picked
  QV_Handle<QVTrgLayer_Mono> par_layer;
  QV_Handle<QVTagSys_Mono> tagSys;  // the units, on the mode's own object

  QV_CLONE(QVTrgMode_Mono)

  void Awake() override;
  virtual void OnEndActionPlayer(QVTrgActionPlayer_Mono* act_player);

  void Init() { SetChild_StartAction(); }
  // Every action player below the mode learns it (units their mode too) and sets up its list.
  void SetChild_StartAction();
  void StartAction();
  // End_AllAction of every action player of the mode.
  void EndAction();
  void LayerPlay_TrgMode();
  // Files the unit's tag object in tagSys (with parent linking), then OnAdd of its actions.
  void AddUnit(QVTrgUnit_Mono* unit);
  void RemoveUnit(QVTrgUnit_Mono* unit);
  // Play of every unit under the first tag, highest Priority first; true when one started.
  bool EventPlay(const std::vector<int32_t>& tags);
  bool EventPlay(const std::vector<std::string>& tags);
  // The units under the first tag, highest Priority first, appended; false when none.
  bool GetUnit(std::vector<QVTrgUnit_Mono*>& list, const std::vector<int32_t>& tags);
  bool GetUnit(std::vector<QVTrgUnit_Mono*>& list, const std::vector<std::string>& tags);

 private:
  QVTagSys_Mono* TagSys();
  bool PlayUnits(const std::vector<QVTagObj_Mono*>& found);
  static bool AppendUnits(std::vector<QVTrgUnit_Mono*>& list, const std::vector<QVTagObj_Mono*>& found);
};

// An action player started by event tags (the tags of the QVTagObj_Mono on its object) when all
// its conditions hold; its end tells its mode.
class QVTrgUnit_Mono : public QVTrgActionPlayer_Mono {
 public:
  std::vector<QVTrgCondition*> lt_condition;  // not owned
  QV_Handle<QVTrgMode_Mono> par_trgMode;

  QV_CLONE(QVTrgUnit_Mono)

  void OnEnd_AllAction_1(QVTrgActionPlayer_Mono* act_player) override;
  // False at the first condition that does not hold; else starts (a running unit stays as it
  // is) and answers true.
  bool Play();
  void Ini_Unit() {}
};
