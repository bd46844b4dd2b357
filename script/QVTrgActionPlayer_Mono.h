#pragma once
// The run loop of a trigger script: an action player plays the actions on its direct child
// objects one after the other. In sync mode (syncAction) it waits for each action to end itself;
// otherwise, or for a noSync action, it ends the action at once and moves on. An action runs on
// the frame after the advance step that took it, or inside that step with execDirect. A looping
// player plays its list loop_count times (-1: until ended), telling recv_end "OnEnd_ActionPlayer"
// after every pass that starts again, and ends after the last pass.
//
// Runaway advancing is bounded: 101 advance steps without a frame that executed nothing trip the
// loop guard (an error line, loop_Stop, the usual end); one advance step runs at most 101
// actions. Everything runs on the main thread inside engine callbacks.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"

class QV_Collider;
class QVTrgAction_Mono;
class QVTrgMode_Mono;

class QVTrgActionPlayer_Mono : public QV_Component {
 public:
  std::string Desc;
  std::vector<QV_Handle<QVTrgAction_Mono>> lt_action;  // play order
  bool loop = false;
  int32_t loop_count = 0;          // passes of a looping player; -1 endless
  bool syncAction = true;          // wait for each action's end
  int32_t loop_count_remain = 0;
  int32_t idx_cur_action = -1;     // the next action to take
  QV_Handle<QVTrgMode_Mono> par_mode;
  QV_Handle<QVTrgAction_Mono> action_cur;
  QV_Handle<QVTrgAction_Mono> action_UpdateExec;       // executed by the next frame
  QV_Handle<QVTrgAction_Mono> action_UpdateExec_Next;  // queued for a later frame
  bool play_StartFunc = false;     // start when the component first runs
  QV_Handle<QV_GameObject> go_curSelect;
  QV_Handle<QV_GameObject> recv_end;  // hears "OnEnd_ActionPlayer" by name
  bool noAutoChildActFind = false;  // keep lt_action as set instead of collecting children
  std::string coll_StartAction;     // the object whose contact starts it; empty: any
  bool noColl_Start = false;
  bool debug_actionExec = false;
  bool play = false;
  int32_t error_Loop_Prevention = 0;
  std::vector<QV_Handle<QVTrgAction_Mono>> lt_noHideAct;
  bool loop_Stop = false;           // the loop guard tripped; actions refuse to run
  // Running players by the id of their scene object.
  static std::map<QV_ObjectId, QV_Handle<QVTrgActionPlayer_Mono>> dic_actPlayer;

  QV_CLONE(QVTrgActionPlayer_Mono)
  QV_CALL_TABLE()

  virtual void OnInit() {}
  // Called in this order when the player ends.
  virtual void OnEnd_AllAction_1(QVTrgActionPlayer_Mono* act_player) { (void)act_player; }
  virtual void OnEnd_AllAction(QVTrgActionPlayer_Mono* act_player) { (void)act_player; }

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  void OnTriggerEnter(QV_Collider* other) override;
  void OnTriggerEnter2D(QV_Collider* other) override;

  void Init() { Align_ChildAction(); }
  // The actions of the direct children (or the set list with noAutoChildActFind) learn this
  // player and hide; so does the player's own object.
  void Align_ChildAction();
  // A pass from the first action; ignored while playing.
  void Start_Action();
  // The advance step after `end_act` ended (or none): true when it stopped to wait for an action.
  bool Next_Action(QVTrgAction_Mono* end_act);
  // Ends every action (routines stopped, OnEndFinal, hidden), unregisters, stops playing; unless
  // noSendEnd, "OnEnd_ActionPlayer" to recv_end; hides the object; then the end hooks
  // (OnEnd_AllAction_1, OnEnd_AllAction), which may start it again. Nothing while not playing.
  void End_AllAction(bool noSendEnd = false);
  // Goes on from `action` (a member of lt_action); nothing for another one.
  void Action_Obj(QVTrgAction_Mono* action);
  void Add_ActionObj(QVTrgAction_Mono* act);
  QVTrgAction_Mono* GetCurAction() const { return action_cur.Get(); }
  QVTrgAction_Mono* GetNextAction() const;
  void Add_NoHideAct(QVTrgAction_Mono* act);
  void Remove_NoHideAct(QVTrgAction_Mono* act);
  // The event to every action on this object and its descendants that is active in the scene.
  bool OnEventRecv(const std::string& tag, int32_t arg_i, const std::string& arg_s, QV_Object* obj);

  static void Reg_ActPlayer(QVTrgActionPlayer_Mono* s);
  static void UnReg_ActPlayer(QVTrgActionPlayer_Mono* s);
  // OnEventRecv of every running player; the players running when it begins hear it, so
  // receivers may start and end players meanwhile.
  static void OnEventRecv_All(const std::string& tag, int32_t arg_i, const std::string& arg_s, QV_Object* obj);

 private:
  void ContactStart(QV_Collider* other);
  void StartPass(bool restart);
  void SendEnd();
  uint64_t advance_serial_ = 0;  // advance steps taken, to tell whether an action moved the player
};
