/*
 * Plays the actions of one trigger script in list order. Start_Action resets the state through
 * StartPass; Next_Action then takes the action at idx_cur_action and runs it at once when
 * execDirect is set, otherwise queues it for Update. An action reports its end by calling back
 * into Next_Action, so a step can nest inside an action's own call, and advance_serial_ lets the
 * outer caller notice that. End_AllAction closes a run, while a looping list goes back through
 * StartPass. Running players sit in dic_actPlayer, through which OnEventRecv_All spreads events.
 */
#include "script/QVTrgActionPlayer_Mono.h"

#include <algorithm>

#include "engine/QV_Log.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Transform.h"
#include "script/QVTrgAction_Mono.h"
#include "script/QVTrgPlayer_Mono.h"

namespace {
// The counter is raised before the comparison, so 100 advance steps pass and the 101st trips the
// guard. The same number bounds the rounds inside one step.
constexpr int kLoopGuard = 101;

// A snapshot of a list of actions, walked while the actions may change the list.
std::vector<QVTrgAction_Mono*> Alive(const std::vector<QV_Handle<QVTrgAction_Mono>>& list) {
  std::vector<QVTrgAction_Mono*> out;
  out.reserve(list.size());
  for (const auto& h : list)
    if (QVTrgAction_Mono* a = h.Get()) out.push_back(a);
  return out;
}
}  // namespace

std::map<QV_ObjectId, QV_Handle<QVTrgActionPlayer_Mono>> QVTrgActionPlayer_Mono::dic_actPlayer;

const QV_CallTable& QVTrgActionPlayer_Mono::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("Start_Action", &QVTrgActionPlayer_Mono::Start_Action)
                                    .Add("End_AllAction", [](QV_Callable& o, const QV_CallArgs& a) {
                                      static_cast<QVTrgActionPlayer_Mono&>(o).End_AllAction(QV_ArgInt(a, 0) != 0);
                                    });
  return t;
}

void QVTrgActionPlayer_Mono::Start() {
  if (play_StartFunc) Start_Action();
}

void QVTrgActionPlayer_Mono::OnDestroy() {
  // The map is keyed by scene object, so another player on the same object may have taken the
  // entry; only one that still points here is removed.
  auto it = dic_actPlayer.find(GetGameObject()->Id());
  if (it != dic_actPlayer.end() && it->second.Get() == this) dic_actPlayer.erase(it);
}

void QVTrgActionPlayer_Mono::Align_ChildAction() {
  QV_Log::Info("Align_ChildAction : " + GetGameObject()->name);
  if (noAutoChildActFind) {
    for (QVTrgAction_Mono* a : Alive(lt_action)) {
      a->par_actPlayer = this;
      a->GetGameObject()->SetActive(false);
    }
  } else {
    // Collected from scratch, so a repeated call leaves no duplicates. Only direct children count;
    // each action's Init_Editer gathers its own children into child_action.
    lt_action.clear();
    QVTrgPlayer_Mono* player = nullptr;
    if (QVTrgMode_Mono* m = par_mode.Get())
      if (QVTrgLayer_Mono* l = m->par_layer.Get()) player = l->par_player.Get();
    QV_Transform* tr = GetTransform();
    for (size_t i = 0; i < tr->ChildCount(); ++i) {
      QV_GameObject* child = tr->GetChild(i)->GetGameObject();
      auto* a = child->GetComponent<QVTrgAction_Mono>();
      if (!a) continue;
      // Set before Init_Editer so that the OnInit_Editer hook already sees the player. Without
      // par_mode the action keeps the self_Player it had.
      if (par_mode) a->self_Player = player;
      a->Init_Editer();
      a->par_actPlayer = this;
      lt_action.emplace_back(a);
      child->SetActive(false);
    }
  }
  GetGameObject()->SetActive(false);
}

void QVTrgActionPlayer_Mono::Start_Action() { StartPass(false); }

void QVTrgActionPlayer_Mono::StartPass(bool restart) {
  if (play) return;
  if (debug_actionExec) QV_Log::Info("Start_Action : " + GetGameObject()->name);
  lt_noHideAct.clear();
  GetGameObject()->SetActive(true);
  SetEnabled(true);
  Reg_ActPlayer(this);
  // A restart keeps the guard's count: a looping list that never waits would otherwise restart
  // itself without end inside one call.
  if (!restart) error_Loop_Prevention = 0;
  loop_Stop = false;
  idx_cur_action = 0;
  action_cur = nullptr;
  action_UpdateExec = nullptr;
  action_UpdateExec_Next = nullptr;
  if (!restart) loop_count_remain = loop_count;
  for (QVTrgAction_Mono* a : Alive(lt_action)) {
    a->played_end = false;
    a->GetGameObject()->SetActive(false);
  }
  // Must be set before the first step: an execDirect action may end the player inside Next_Action,
  // and End_AllAction does nothing while play is false.
  play = true;
  Next_Action(nullptr);
}

void QVTrgActionPlayer_Mono::SendEnd() {
  if (QV_GameObject* r = recv_end.Get()) r->SendMessage("OnEnd_ActionPlayer");
}

bool QVTrgActionPlayer_Mono::Next_Action(QVTrgAction_Mono* end_act) {
  // The player moves past a noSync action by itself, so that action's end must not advance the
  // list a second time. Returning before the serial changes also tells the callers that no step
  // was taken.
  if (end_act && end_act->noSync) return false;
  ++advance_serial_;
  if (++error_Loop_Prevention >= kLoopGuard) {
    QV_Log::Error("ERROR!!!!!!! trigger infinity loop error!!!!!!");
    loop_Stop = true;
    End_AllAction(false);
    return false;
  }
  if (end_act && end_act->endAction_ActPlayerBreak) {
    GetGameObject()->SetActive(false);
    return false;
  }
  for (int round = 0; round < kLoopGuard; ++round) {
    if (idx_cur_action < 0) idx_cur_action = 0;
    if (static_cast<size_t>(idx_cur_action) >= lt_action.size()) {
      if (!loop) {
        End_AllAction(false);
        return false;
      }
      // With loop_count 3, loop_count_remain is 3, 2 and 1 during the passes and reaches 0 after
      // the third, which ends the player. A loop_count of 0 gives -1 after the first pass and ends
      // there.
      if (loop_count != -1) {
        --loop_count_remain;
        // The last pass ends the player, so whoever waits for its end hears it.
        if (loop_count_remain < 1) {
          End_AllAction(false);
          return false;
        }
      }
      // StartPass returns at once while play is set, so it is cleared first. The restart takes
      // another advance step inside this one.
      play = false;
      SendEnd();
      StartPass(true);
      return false;
    }
    QVTrgAction_Mono* act = lt_action[static_cast<size_t>(idx_cur_action++)].Get();
    if (!act) continue;  // gone from the scene
    // action_cur holds what OnGetPlayAction returns, which need not be act: act is executed, while
    // action_cur decides whether the player waits.
    action_cur = act->OnGetPlayAction();
    if (!act->execDirect) {
      action_UpdateExec_Next = act;
      return true;
    }
    if (debug_actionExec)
      QV_Log::Info("Next_Action : " + GetGameObject()->name + " : " + (action_cur ? action_cur->GetGameObject()->name : ""));
    QV_Handle<QVTrgAction_Mono> keep = act;
    const uint64_t serial = advance_serial_;
    act->Action();
    // The action ended itself and the player went on inside it: that step did the rest.
    if (advance_serial_ != serial) return play;
    QVTrgAction_Mono* cur = action_cur.Get();
    if (syncAction && cur && !cur->noSync) return true;
    if (QVTrgAction_Mono* a = keep.Get()) {
      a->OnEnd();
      a->deAction_Object();
    }
    if (!play) return false;  // the action ended the player
  }
  QV_Log::Error("액션 너무 많이 루프 돌았당~");
  return true;
}

void QVTrgActionPlayer_Mono::Update() {
  if (action_UpdateExec_Next && !action_UpdateExec) {
    action_UpdateExec = action_UpdateExec_Next;
    action_UpdateExec_Next = nullptr;
  }
  QVTrgAction_Mono* exec = action_UpdateExec.Get();
  if (exec && action_cur) {
    if (debug_actionExec) QV_Log::Info("Update Action : " + GetGameObject()->name + " : " + exec->GetGameObject()->name);
    QV_Handle<QVTrgAction_Mono> keep = exec;
    const uint64_t serial = advance_serial_;
    exec->Action();
    QVTrgAction_Mono* cur = action_cur.Get();
    // An action that ended itself has moved the player on already; ending it again would skip
    // the action that step took.
    if (advance_serial_ != serial) {
      action_UpdateExec = nullptr;
    } else if (syncAction && cur && !cur->noSync) {
      action_UpdateExec = nullptr;
    } else {
      action_UpdateExec = nullptr;
      // Ended without advancing, because Next_Action would ignore a noSync action passed as
      // end_act; the player then takes the step itself with nullptr.
      if (QVTrgAction_Mono* a = keep.Get()) a->EndAction(true);
      Next_Action(nullptr);
    }
    return;
  }
  // Reached only on frames that executed nothing, so a pause in the list clears the count. If
  // every frame executes one queued action and takes one step, the start is step 1 and the
  // hundredth such frame makes step 101, which trips the guard.
  error_Loop_Prevention = 0;
  if (QVTrgAction_Mono* cur = action_cur.Get(); cur && !cur->played_end) cur->OnUpdate();
  for (QVTrgAction_Mono* a : Alive(lt_noHideAct)) a->OnUpdate();
}

void QVTrgActionPlayer_Mono::FixedUpdate() {
  if (QVTrgAction_Mono* cur = action_cur.Get(); cur && !cur->played_end) cur->OnFixUpdate();
  for (QVTrgAction_Mono* a : Alive(lt_noHideAct)) a->OnFixUpdate();
}

void QVTrgActionPlayer_Mono::End_AllAction(bool noSendEnd) {
  if (!play) return;
  for (QVTrgAction_Mono* a : Alive(lt_action)) {
    // A pending CO_EndAction would otherwise call EndAction later and advance a player that has
    // ended.
    a->StopAllRoutines();
    a->OnEndFinal();
    a->GetGameObject()->SetActive(false);
  }
  // Update executes a queued action only while action_cur is set, so clearing it also holds back
  // one that was still waiting to run.
  action_cur = nullptr;
  UnReg_ActPlayer(this);
  play = false;
  if (!noSendEnd) SendEnd();
  GetGameObject()->SetActive(false);
  // The end hooks come last: a unit's hook may hand its layer over to a mode that starts this
  // very player again, which must not be undone by the rest of this end.
  OnEnd_AllAction_1(this);
  OnEnd_AllAction(this);
}

void QVTrgActionPlayer_Mono::Action_Obj(QVTrgAction_Mono* action) {
  for (size_t i = 0; i < lt_action.size(); ++i)
    if (action && lt_action[i].Get() == action) {
      // Next_Action takes this entry and moves the index past it: for the third action i is 2, and
      // idx_cur_action becomes 3 as it is taken. The action current until now is not ended here.
      idx_cur_action = static_cast<int32_t>(i);
      Next_Action(nullptr);
      return;
    }
}

void QVTrgActionPlayer_Mono::Add_ActionObj(QVTrgAction_Mono* act) {
  if (!act) return;
  lt_action.emplace_back(act);
  act->par_actPlayer = this;
  act->GetGameObject()->SetActive(false);
}

// Null before the first start (index -1), after the last entry was taken, even in a looping list,
// and when the action at that position is gone.
QVTrgAction_Mono* QVTrgActionPlayer_Mono::GetNextAction() const {
  if (idx_cur_action < 0 || static_cast<size_t>(idx_cur_action) >= lt_action.size()) return nullptr;
  return lt_action[static_cast<size_t>(idx_cur_action)].Get();
}

void QVTrgActionPlayer_Mono::Add_NoHideAct(QVTrgAction_Mono* act) {
  if (!act) return;
  for (const auto& h : lt_noHideAct)
    if (h.Get() == act) return;
  lt_noHideAct.emplace_back(act);
}

void QVTrgActionPlayer_Mono::Remove_NoHideAct(QVTrgAction_Mono* act) {
  std::erase_if(lt_noHideAct, [act](const QV_Handle<QVTrgAction_Mono>& h) { return h.Get() == act; });
}

bool QVTrgActionPlayer_Mono::OnEventRecv(const std::string& tag, int32_t arg_i, const std::string& arg_s,
                                         QV_Object* obj) {
  std::vector<QV_Handle<QVTrgAction_Mono>> acts;
  for (QVTrgAction_Mono* a : GetGameObject()->GetComponentsInChildren<QVTrgAction_Mono>(false)) acts.emplace_back(a);
  // Activity is checked just before each call, so an action hidden by an earlier receiver no
  // longer gets the event.
  for (QVTrgAction_Mono* a : Alive(acts))
    if (a->GetGameObject()->IsActiveInHierarchy()) a->OnEventRecv(tag, arg_i, arg_s, obj);
  return true;
}

void QVTrgActionPlayer_Mono::Reg_ActPlayer(QVTrgActionPlayer_Mono* s) {
  if (s) dic_actPlayer[s->GetGameObject()->Id()] = s;
}

void QVTrgActionPlayer_Mono::UnReg_ActPlayer(QVTrgActionPlayer_Mono* s) {
  if (s) dic_actPlayer.erase(s->GetGameObject()->Id());
}

void QVTrgActionPlayer_Mono::OnEventRecv_All(const std::string& tag, int32_t arg_i, const std::string& arg_s,
                                             QV_Object* obj) {
  std::vector<QV_Handle<QVTrgActionPlayer_Mono>> players;
  for (const auto& [id, h] : dic_actPlayer) players.push_back(h);
  for (const auto& h : players)
    if (QVTrgActionPlayer_Mono* p = h.Get()) p->OnEventRecv(tag, arg_i, arg_s, obj);
}

void QVTrgActionPlayer_Mono::ContactStart(QV_Collider* other) {
  if (noColl_Start || play) return;
  if (!coll_StartAction.empty() && (!other || coll_StartAction != other->GetGameObject()->name)) return;
  Start_Action();
}

void QVTrgActionPlayer_Mono::OnTriggerEnter(QV_Collider* other) { ContactStart(other); }
void QVTrgActionPlayer_Mono::OnTriggerEnter2D(QV_Collider* other) { ContactStart(other); }
