/*
 * Runs one step of a trigger script and hands control back to its player. Action checks the stop
 * and skip flags, shows the object and calls OnAction; EndAction marks the step ended, runs OnEnd,
 * hides the object or leaves it visible, and asks the player for the next step. EndAction_Wait
 * reaches EndAction after a delay through a routine. Other methods prepare actions before play or
 * reach objects, tags and animations, mostly through self_Player.
 */
#include "script/QVTrgAction_Mono.h"

#include <algorithm>
#include <cmath>

#include "engine/QV_Log.h"
#include "engine/QV_Media.h"
#include "engine/QV_Transform.h"
#include "script/QVTagSys.h"
#include "script/QVTrgActionPlayer_Mono.h"
#include "script/QVTrgPlayer_Mono.h"
#include "script/QVTrgValue.h"
#include "toolkit/QV_Engine.h"

// ---- _QV_SelObjName

std::function<QV_GameObject*(const std::string&)> _QV_SelObjName::FindObj;

// The direct reference wins; the name is looked up only when that is unset or gone, and without
// FindObj the result is null.
QV_GameObject* _QV_SelObjName::Get() const {
  if (QV_GameObject* go = go_Sel.Get()) return go;
  return FindObj ? FindObj(Name) : nullptr;
}

// ---- QVTrgAction_Mono

QV_Handle<QVTrgAction_Mono> QVTrgAction_Mono::g_saveGlobal_CurAct;

const QV_CallTable& QVTrgAction_Mono::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("Action", &QVTrgAction_Mono::Action)
                                    .Add("EndAction", [](QV_Callable& o, const QV_CallArgs& a) {
                                      static_cast<QVTrgAction_Mono&>(o).EndAction(QV_ArgInt(a, 0) != 0);
                                    });
  return t;
}

void QVTrgAction_Mono::Action() {
  QVTrgActionPlayer_Mono* player = par_actPlayer.Get();
  // Checked before the skip flags, because a skipped action still advances the player and would
  // keep a tripped loop going.
  if ((player && player->loop_Stop) || stop_User) return;
  if (noPlay || noPlay_User) {
    endAction_Next();
    return;
  }
  if (saveGlobal_CurAct) g_saveGlobal_CurAct = this;
  GetGameObject()->SetActive(true);
  OnSetTagRecvEvent();
  OnAction();
}

void QVTrgAction_Mono::EndAction(bool noNextAct) {
  played_end = true;
  OnEnd();
  deAction_Object();
  if (noEnd_Hide_GameObj)
    if (QVTrgActionPlayer_Mono* player = par_actPlayer.Get()) player->Add_NoHideAct(this);
  // Comes last because the next step may restart the list, which resets played_end and hides this
  // object; anything done afterwards would touch the new run.
  if (!noNextAct) endAction_Next();
}

void QVTrgAction_Mono::EndAction_Wait(float wait) {
  // A negative wait starts nothing, which fits the -1 that PlayAni returns when it has nothing to
  // play; the action then needs another end. Zero still goes through the routine.
  if (wait < 0) return;
  wait_endAction = wait;
  StartRoutine(CO_EndAction(), "CO_EndAction");
}

void QVTrgAction_Mono::Stop_EndAction_Wait() { StopRoutine("CO_EndAction"); }

QV_Routine QVTrgAction_Mono::CO_EndAction() {
  co_await QV_Wait::Seconds(wait_endAction);
  EndAction(false);
}

void QVTrgAction_Mono::endAction_Next() {
  if (noNextAction) return;
  // The search starts at this object and climbs to the nearest player without using par_actPlayer,
  // so the object's place in the scene decides which player advances.
  for (QV_Transform* t = GetTransform(); t; t = t->Parent())
    if (auto* p = t->GetGameObject()->GetComponent<QVTrgActionPlayer_Mono>()) {
      p->Next_Action(this);
      return;
    }
}

void QVTrgAction_Mono::deAction_Object() {
  if (!noEnd_Hide_GameObj) GetGameObject()->SetActive(false);
}

void QVTrgAction_Mono::Remove_noHideAct() {
  if (QVTrgActionPlayer_Mono* player = par_actPlayer.Get()) player->Remove_NoHideAct(this);
}

bool QVTrgAction_Mono::IsSyncMode() const {
  QVTrgActionPlayer_Mono* player = par_actPlayer.Get();
  return player && player->syncAction && !noSync;
}

void QVTrgAction_Mono::Init_Editer() {
  child_action.clear();
  QV_Transform* tr = GetTransform();
  for (size_t i = 0; i < tr->ChildCount(); ++i) {
    QV_GameObject* child = tr->GetChild(i)->GetGameObject();
    if (auto* a = child->GetComponent<QVTrgAction_Mono>()) {
      child_action.emplace_back(a);
      child->SetActive(false);
    }
  }
  const std::string name = OnChange_Name();
  // The name is rebuilt, not extended, so running this again does not lengthen it: AniClip_State
  // with a subObjName of _2 gives AniClip_State_2.
  if (!name.empty()) GetGameObject()->name = name + subObjName;
  qvtagobj_mono = GetComponent<QVTagObj_Mono>();
  if (QVTagObj_Mono* t = qvtagobj_mono.Get()) t->Init_Editer();
  OnInit_Editer();
}

void QVTrgAction_Mono::Init_Inst() {
  // noPlay_User is left alone, so an action skipped by that flag stays skipped after this.
  noPlay = false;
  played_end = false;
  OnPreInit();
  OnInit();
  GetGameObject()->SetActive(false);
}

void QVTrgAction_Mono::AddTagComp() { qvtagobj_mono = GetGameObject()->AddComponent<QVTagObj_Mono>(); }

QVTrgPlayer_Mono* QVTrgAction_Mono::GetPlayer() { return playerTag ? playerTag->OnGetPlayer(this) : nullptr; }

QV_GameObject* QVTrgAction_Mono::GetExecuteObj() const {
  if (QV_GameObject* go = executeObj_Name.Get()) return go;
  QVTrgPlayer_Mono* p = self_Player.Get();
  return p ? p->GetGameObject() : nullptr;
}

void QVTrgAction_Mono::AddEventRecv(bool link_parent) {
  QVTagObj_Mono* t = qvtagobj_mono.Get();
  QVTrgPlayer_Mono* p = self_Player.Get();
  if (!t || !p || t->qVTagSys_Mono_Inserted) return;
  p->Insert_TagObj(t, -1, "", link_parent);
}

void QVTrgAction_Mono::RemoveEventRecv() {
  QVTagObj_Mono* t = qvtagobj_mono.Get();
  if (!t) return;
  // Goes through the system that holds the tag object rather than self_Player, so removal works
  // even without a player.
  if (QVTagSys_Mono* sys = t->qVTagSys_Mono_Inserted.Get()) sys->Remove_TagObj(t);
}

void QVTrgAction_Mono::SetTempObjID(QV_GameObject* go, const std::string& tag_name) {
  if (QVTrgPlayer_Mono* p = self_Player.Get()) p->qvDicStr_RegObj.Add(tag_name, go);
}

QV_GameObject* QVTrgAction_Mono::GetTempObjID(const std::string& tag_name) const {
  const auto* list = GetTempObjIDs(tag_name);
  // Only the first entry is tried: the result is null if that object is gone, even when later ones
  // remain.
  return list && !list->empty() ? list->front().Get() : nullptr;
}

const std::vector<QV_Handle<QV_GameObject>>* QVTrgAction_Mono::GetTempObjIDs(const std::string& tag_name) const {
  QVTrgPlayer_Mono* p = self_Player.Get();
  return p ? p->qvDicStr_RegObj.Find_List(tag_name) : nullptr;
}

float QVTrgAction_Mono::PlayAni(const QV_AnimationClip& clip) {
  QVTrgPlayer_Mono* p = self_Player.Get();
  QV_Animation* ani = p ? p->GetAni() : nullptr;
  if (!ani || !clip.IsSet()) return -1;
  return QV_Engine::AnimationClip_CrossPlay(ani, clip, -1, 1, false, true, false);
}

void QVTrgAction_Mono::StopAni(const QV_AnimationClip& clip) {
  QVTrgPlayer_Mono* p = self_Player.Get();
  QV_Animation* ani = p ? p->GetAni() : nullptr;
  if (!ani) return;
  // The engine's animation stops as a whole; a named clip stops only while it is the one playing.
  if (!clip.IsSet() || ani->IsPlaying(clip.name)) ani->Stop();
}
