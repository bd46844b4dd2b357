/*
 * Passes scene-wide requests on to the main loop, the current scene, a call by name or a receiving
 * object, checking for a missing loop, scene or receiver first; none of these actions ends itself.
 */
#include "script/QVTrgAction_Scene.h"

#include <cmath>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Scene.h"
#include "toolkit/QV_Engine.h"
#include "toolkit/QV_GlobalCall.h"

// ---- QVTrgAction_EngineTime

void QVTrgAction_EngineTime::OnAction() {
  QV_MainLoop* loop = QV_MainLoop::Current();
  if (!loop) {
    QV_Log::Error("QVTrgAction_EngineTime : no main loop");
    return;
  }
  // Tested before the limit, since NaN > 100 is false and the value would pass on to the loop.
  if (std::isnan(time_Scale)) {
    QV_Log::Error("QVTrgAction_EngineTime : time scale is not a number, left as it is");
    return;
  }
  float s = time_Scale;
  if (s > kMaxTimeScale) {
    QV_Log::Error("QVTrgAction_EngineTime : time scale above 100, held to 100");
    s = kMaxTimeScale;
  }
  loop->SetTimeScale(s);  // negative counts as 0
}

// ---- QVTrgAction_LoadScene

void QVTrgAction_LoadScene::OnAction() {
  if (delay > 0)
    StartRoutine(CO_Load(delay), "CO_Load");
  else if (QV_Scene* s = QV_Scene::Current())
    s->LoadScene(sceneName);
}

QV_Routine QVTrgAction_LoadScene::CO_Load(float wait) {
  co_await QV_Wait::Seconds(wait);
  // The scene is looked up after the wait, so the load goes to whichever is current by then.
  if (QV_Scene* s = QV_Scene::Current()) s->LoadScene(sceneName);
}

// ---- QVTrgAction_GlobalCall

void QVTrgAction_GlobalCall::OnAction() { QV_GlobalCall::Call_Func(name_Class, name_Func, args); }

// ---- QVTrgAction_UIBase_MsgBox

void QVTrgAction_UIBase_MsgBox::OnAction() {
  QV_GameObject* r = recv.Get();
  if (!r || func.empty()) return;
  // The receiver gets the address of the action's own record, so changes made through it remain
  // for the next run.
  QV_Engine::SendMsg(r, func, static_cast<QV_Object*>(&_msgbox_inf));
}
