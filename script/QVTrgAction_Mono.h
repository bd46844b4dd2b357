#pragma once
// The base of every trigger action: a component on a direct child object of an action player
// (QVTrgActionPlayer_Mono), hidden until it runs.
//
// Writing an action: derive from QVTrgAction_Default_Mono (or QVTrgAction_Base_Mono), override
// OnAction for the work and end it with EndAction(false) when done (at once inside OnAction, later
// from OnUpdate / OnFixUpdate, or after a time with EndAction_Wait). The player calls the hooks:
//   OnChange_Name, OnInit_Editer   set-up of the scene (Init_Editer): a non-empty name renames
//                                  the action's object (name + subObjName)
//   OnPreInit, OnInit              run-time set-up (Init_Inst), before the first play
//   OnGetPlayAction                the action that becomes the player's current one (itself)
//   OnSetTagRecvEvent, OnAction    when it runs (Action); the object is active by then
//   OnUpdate, OnFixUpdate          each frame / fixed step while current and not ended, and
//                                  after its end while it stays visible (noEnd_Hide_GameObj)
//   OnEnd                          when it ends; OnEndFinal when its player ends
//   OnAdd, OnRemove, OnRemove_After  joining and leaving a tag registry, self actions of a
//                                  player, attached action players and units of a mode
//   SetValue                       argument values pushed by the player (_QVArgVal)
//   OnArgStep                      the player's Action_OnArgStep
//   OnEventRecv, FixValue, QueryOne  tag-addressed calls (QVTagSys_Mono): events, value
//                                  corrections and queries, by text or int tag
// The overloads of SetValue, OnEventRecv, FixValue and QueryOne share names: a class that
// overrides some of them adds `using QVTrgAction_Mono::<name>;` to keep the others callable.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Routine.h"

class QVTagObj_Mono;
class QVTrgAction;
class QVTrgActionPlayer_Mono;
class QVTrgPlayer_Mono;
class _QVTRG_PLAYER_ID_Mono;
struct QV_AnimationClip;

// An object picked directly or by a name registered for selection.
struct _QV_SelObjName {
  std::string Name;
  QV_Handle<QV_GameObject> go_Sel;  // wins over Name

  // go_Sel when set, else the object registered under Name (none while no finder is installed).
  QV_GameObject* Get() const;
  // The name lookup; the selection registry installs it.
  static std::function<QV_GameObject*(const std::string&)> FindObj;
};

class QVTrgAction_Mono : public QV_Component {
 public:
  std::string Desc;
  std::string subObjName;           // appended to a name from OnChange_Name
  bool noSync = false;              // the player does not wait for it, even in sync mode
  bool endAction_ActPlayerBreak = false;  // its end deactivates the player's object
  std::shared_ptr<_QVTRG_PLAYER_ID_Mono> playerTag;  // another trigger player, or none
  QV_Handle<QVTrgActionPlayer_Mono> par_actPlayer;
  _QV_SelObjName executeObj_Name;
  QV_Handle<QVTrgPlayer_Mono> self_Player;
  bool noEnd_Hide_GameObj = false;  // stays active (and updated) after its end
  std::vector<QV_Handle<QVTrgAction_Mono>> child_action;
  bool noPlay = false;              // skipped; cleared by Init_Inst
  bool noPlay_User = false;         // skipped; the author's switch
  bool stop_User = false;           // neither runs nor lets the player advance
  bool execDirect = false;          // runs inside the advance step instead of on the next frame
  bool noNextAction = false;        // its end does not advance the player
  bool saveGlobal_CurAct = false;
  static QV_Handle<QVTrgAction_Mono> g_saveGlobal_CurAct;
  QV_Handle<QVTagObj_Mono> qvtagobj_mono;
  bool played_end = false;          // ended in the current pass
  float wait_endAction = 0;         // seconds the end-wait routine waits

  QV_CLONE(QVTrgAction_Mono)
  QV_CALL_TABLE()

  // ---- Hooks (see the top of this file)
  virtual std::string OnChange_Name() { return {}; }
  virtual void OnInit_Editer() {}
  virtual void OnPreInit() {}
  virtual void OnInit() {}
  // The plain action that stands for this one; none by default.
  virtual QVTrgAction* GetAction() { return nullptr; }
  virtual QVTrgAction_Mono* OnGetPlayAction() { return this; }
  virtual void OnSetTagRecvEvent() {}
  virtual bool OnCheck_OnStartInst() { return false; }
  virtual void OnStartInst() {}
  virtual void OnAdd() {}
  virtual void OnRemove() {}
  virtual void OnRemove_After() {}
  virtual void OnAction() {}
  virtual void OnStart() {}
  virtual void OnFixUpdate() {}
  virtual void OnUpdate() {}
  virtual void OnEnd() {}
  virtual void OnEndFinal() {}
  virtual void SetValue(const std::string& arg_name, int32_t val) { (void)arg_name, (void)val; }
  virtual void SetValue(const std::string& arg_name, float val) { (void)arg_name, (void)val; }
  virtual void SetValue(const std::string& arg_name, const std::string& val) { (void)arg_name, (void)val; }
  virtual void SetValue(const std::string& arg_name, QV_Object* val) { (void)arg_name, (void)val; }
  virtual void OnArgStep(int32_t idx) { (void)idx; }
  virtual bool OnEventRecv(const std::string& tag, int32_t arg_i, const std::string& arg_s, QV_Object* obj) {
    (void)tag, (void)arg_i, (void)arg_s, (void)obj;
    return false;
  }
  virtual int32_t FixValue(const std::string& tag, const std::string& arg_name, int32_t val) {
    (void)tag, (void)arg_name;
    return val;
  }
  virtual float FixValue(const std::string& tag, const std::string& arg_name, float val) {
    (void)tag, (void)arg_name;
    return val;
  }
  virtual bool QueryOne(const std::string& tag, const std::string& arg_name, bool& ref_val) {
    (void)tag, (void)arg_name, (void)ref_val;
    return false;
  }
  virtual bool OnEventRecv(int32_t tag, int32_t arg_i, const std::string& arg_s, QV_Object* obj) {
    (void)tag, (void)arg_i, (void)arg_s, (void)obj;
    return false;
  }
  virtual int32_t FixValue(int32_t tag, const std::string& arg_name, int32_t val) {
    (void)tag, (void)arg_name;
    return val;
  }
  virtual float FixValue(int32_t tag, const std::string& arg_name, float val) {
    (void)tag, (void)arg_name;
    return val;
  }
  virtual bool QueryOne(int32_t tag, const std::string& arg_name, bool& ref_val) {
    (void)tag, (void)arg_name, (void)ref_val;
    return false;
  }

  // ---- Running and ending (called by the players and by concrete actions)
  // Nothing while the player's loop guard tripped or stop_User is set; a skipped action
  // (noPlay, noPlay_User) only advances the player; otherwise the object shows and OnAction runs.
  void Action();
  // played_end, OnEnd, hidden (or kept on the player's no-hide list); unless noNextAct, the
  // player advances.
  void EndAction(bool noNextAct = false);
  // EndAction(false) after `wait` seconds of game time (routine "CO_EndAction", which stops when
  // the object is hidden); a negative wait does nothing.
  void EndAction_Wait(float wait);
  void Stop_EndAction_Wait();
  // Unless noNextAction: Next_Action(this) of the nearest action player on this object or above.
  void endAction_Next();
  // Hides the object unless noEnd_Hide_GameObj.
  void deAction_Object();
  void Remove_noHideAct();
  bool IsSyncMode() const;
  bool IsPlayed_end() const { return played_end; }

  // ---- Set-up
  // child_action from the direct children (hidden), the rename, the tag object of this object.
  void Init_Editer();
  // noPlay and played_end cleared, OnPreInit, OnInit, hidden.
  void Init_Inst();
  // Adds a tag component to this object and keeps it in qvtagobj_mono.
  void AddTagComp();

  // ---- Services for concrete actions
  QVTrgPlayer_Mono* GetPlayerSelf() const { return self_Player.Get(); }
  // The player named by playerTag; none without one.
  QVTrgPlayer_Mono* GetPlayer();
  // executeObj_Name's object, else the object of self_Player.
  QV_GameObject* GetExecuteObj() const;
  // Files the tag object in self_Player's registry (no refusal tags) when it is in none.
  void AddEventRecv(bool link_parent);
  void RemoveEventRecv();
  void SetTagRecvEvent(const std::string& tag) { (void)tag; }
  void RemoveTagRecvEvent() {}
  // Named object lists of self_Player.
  void SetTempObjID(QV_GameObject* go, const std::string& tag_name);
  QV_GameObject* GetTempObjID(const std::string& tag_name) const;
  const std::vector<QV_Handle<QV_GameObject>>* GetTempObjIDs(const std::string& tag_name) const;
  // Cross-fades the clip on self_Player's legacy animation at the clip's current speed; the play
  // time, or -1 without an animation or clip.
  float PlayAni(const QV_AnimationClip& clip);
  // Stops that clip, or every clip for an unset one.
  void StopAni(const QV_AnimationClip& clip);

 private:
  QV_Routine CO_EndAction();
};

// The base of most concrete actions.
class QVTrgAction_Default_Mono : public QVTrgAction_Mono {
 public:
  QV_CLONE(QVTrgAction_Default_Mono)
};

// The base of the action catalogue (flow, branching, waiting, object, value and media actions):
// everything it offers is QVTrgAction_Mono's, described at the top of this file. A catalogue
// action overrides OnAction (and the frame hooks it needs), reads its target through
// GetExecuteObj or its own selector, the player values through GetPlayerSelf / GetPlayer, and
// ends exactly once through EndAction or EndAction_Wait.
class QVTrgAction_Base_Mono : public QVTrgAction_Mono {
 public:
  QV_CLONE(QVTrgAction_Base_Mono)
};
