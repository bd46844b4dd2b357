/*
 * Runs the popup stack through a queue of named calls. The static functions add requests, and
 * Update starts the next one when no popup is animating. Opening places the popup above the stack
 * and plays its tween; the tween's end, or its absence, leads to End_OpenAni or End_CloseAni,
 * which clears cur_play_obj and so lets the queue go on. The back plane is moved under the top
 * popup as the stack changes.
 */
#include "ui/QV_PopupSys.h"

#include "engine/QV_Application.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "toolkit/QV_Widget.h"

// Set in Awake; until then the static functions find no system and do nothing or return empty
// results.
QV_Handle<QV_PopupSys> QV_PopupSys::g;

// The tween ends are bound by these names in OpenStart and CloseStart, so the strings must match.
const QV_CallTable& QV_PopupObj::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("OnEnd_Tween_Open", &QV_PopupObj::OnEnd_Tween_Open)
                                    .Method("OnEnd_Tween_Close", &QV_PopupObj::OnEnd_Tween_Close)
                                    .Method("Close_Self", &QV_PopupObj::Close_Self);
  return t;
}

// With rq 3500, an own panel and one child panel, the own panel gets 3500, then 3505 as the first
// one found, and the child gets 3510, which is returned. At the default step of 100, up to 19
// panels stay below the next popup's base.
int QV_PopupObj::OnSet_RenderQ(int rq) {
  QV_Widget::Panel_SetRenderQ_Depth(GetComponent<QV_Widget_Panel>(), rq, rq);
  for (QV_Widget_Panel* p : GetGameObject()->GetComponentsInChildren<QV_Widget_Panel>(true)) {
    rq += 5;
    QV_Widget::Panel_SetRenderQ_Depth(p, rq, rq);
  }
  return rq;
}

bool QV_PopupObj::OpenStart() {
  GetGameObject()->SetActive(true);
  OnOpen_Start();
  QV_Tween* tw = tweener.Get();
  if (!tw) return false;
  // Opening and closing share one tween, so its finish target is set anew before each play.
  tw->SetOnFinished(QV_CallTarget::Of(this, "OnEnd_Tween_Open"));
  QV_Widget::Play_Tween(tw, true, true);
  return true;
}

bool QV_PopupObj::CloseStart() {
  QV_Tween* tw = tweener.Get();
  if (!tw) return false;
  tw->SetOnFinished(QV_CallTarget::Of(this, "OnEnd_Tween_Close"));
  QV_Widget::Play_Tween(tw, false, true);
  return true;
}

void QV_PopupObj::OnEnd_Tween_Open() { QV_PopupSys::OnEnd_OpenAni(this); }

void QV_PopupObj::OnEnd_Tween_Close() { QV_PopupSys::OnEnd_CloseAni(this); }

void QV_PopupObj::OnClose_End_Sys() {
  // The hook runs while the popup is still active.
  OnClose_End();
  if (QV_GameObject* o = GetGameObject()) o->SetActive(false);
}

// A duplicated login is tested first and wins over an outdated version. The normal close takes
// whichever popup is on top when the queue runs it, not necessarily this one.
void QV_PopupObj::Close_Self() {
  using L = QV_PopupClose_Link;
  if (L::isDuplicated && L::isDuplicated()) {
    if (L::closeMatchSocket) L::closeMatchSocket();
    QV_Application::Quit();
  } else if (L::isDifferentVersion && L::isDifferentVersion()) {
    if (L::web_site_addr.empty())
      QV_Log::Error("Close_Self : no web site address for the download guide");
    else
      QV_Application::OpenURL(L::web_site_addr + "auth/register/download_guide_step");
    QV_PopupSys::ClosePopup_All();
    QV_Application::Quit();
  } else {
    QV_PopupSys::ClosePopup();
  }
}

const QV_CallTable& QV_PopupSys::CallTable() {
  static const QV_CallTable t =
      QV_CallTable(&QV_Component::CallTable())
          .Add("Q_OpenPopup",
               [](QV_Callable& o, const QV_CallArgs& a) {
                 static_cast<QV_PopupSys&>(o).Q_OpenPopup(QV_ArgObj<QV_PopupObj>(a, 0));
               })
          .Method("Q_ClosePopup", &QV_PopupSys::Q_ClosePopup)
          .Method("Q_ClosePopup_All", &QV_PopupSys::Q_ClosePopup_All);
  return t;
}

void QV_PopupSys::Awake() { g = this; }

void QV_PopupSys::Update() {
  // A popup without a tween clears cur_play_obj within its own call, so the next request can run
  // on the next frame.
  if (!cur_play_obj) queueFunc.Call_Next();
}

QV_PopupObj* QV_PopupSys::OpenPopup(std::string_view name) {
  QV_PopupSys* s = g.Get();
  if (!s) {
    QV_Log::Error("QV_PopupSys Not Find : " + std::string(name));
    return nullptr;
  }
  // Runs before the lookup, so the hook fires even when the name is not found.
  if (s->func_popupOpen) s->func_popupOpen();
  QV_GameObject* o = Get_Find(name);
  if (!o) {
    QV_Log::Error("window open error!!! :" + std::string(name));
    return nullptr;
  }
  QV_PopupObj* p = o->GetComponent<QV_PopupObj>();
  if (!p) {
    QV_Log::Error("window open error!!! :QV_PopupObj = null : " + std::string(name));
    return nullptr;
  }
  // The opening waits for Update, so the caller can still fill the returned popup before it is
  // shown.
  s->queueFunc.AddCall(s, "Q_OpenPopup", static_cast<QV_Object*>(p));
  return p;
}

void QV_PopupSys::ClosePopup() {
  if (QV_PopupSys* s = g.Get()) s->queueFunc.AddCall(s, "Q_ClosePopup");
}

void QV_PopupSys::ClosePopup_All() {
  if (QV_PopupSys* s = g.Get()) s->queueFunc.AddCall(s, "Q_ClosePopup_All");
}

QV_GameObject* QV_PopupSys::Get_Find(std::string_view name) {
  QV_PopupSys* s = g.Get();
  QV_Transform* t = s && !name.empty() ? s->GetTransform()->Find(name) : nullptr;
  return t ? t->GetGameObject() : nullptr;
}

// A popup still playing its close tween is counted, as it leaves the stack in End_CloseAni; a
// queued opening is not.
int QV_PopupSys::GetOpenedCount() {
  QV_PopupSys* s = g.Get();
  if (!s) return 0;
  s->PruneStack();
  return static_cast<int>(s->lt_QV_PopupObj.size());
}

void QV_PopupSys::OnEnd_OpenAni(QV_PopupObj* obj) {
  if (QV_PopupSys* s = g.Get()) s->End_OpenAni(obj);
}

void QV_PopupSys::OnEnd_CloseAni(QV_PopupObj* obj) {
  if (QV_PopupSys* s = g.Get()) s->End_CloseAni(obj, true);
}

void QV_PopupSys::PruneStack() {
  std::erase_if(lt_QV_PopupObj, [](const QV_Handle<QV_PopupObj>& h) { return !h; });
}

void QV_PopupSys::BackPlane(QV_PopupObj* win) {
  QV_Widget_Panel* black = panel_Black.Get();
  if (!black || !win) return;
  if (const QV_Widget_Panel* own = win->GetComponent<QV_Widget_Panel>()) {
    // Reads the queue value given by OnSet_RenderQ, which therefore has to run before this. A
    // popup without an own panel leaves the plane's queue unchanged.
    const int rq = own->startingRenderQueue - 5;
    QV_Widget::Panel_SetRenderQ_Depth(black, rq, rq);
  }
  black->GetTransform()->SetLocalPosition(win->GetTransform()->LocalPosition() + QV_Vec3{0, 0, 5});
  black->GetGameObject()->SetActive(true);
}

void QV_PopupSys::Q_OpenPopup(QV_PopupObj* obj) {
  // A popup destroyed while its request waited is not opened.
  if (!obj) return;
  PruneStack();
  // Taken before the popup is added: by default the first opens at queue 3500 and z 0, the second
  // at 3600 and z -10. The plane, 5 behind the second, then lies at z -5, between the two.
  const int n = static_cast<int>(lt_QV_PopupObj.size());
  obj->OnSet_RenderQ(renderQ_depth + renderQ_depth_step * n);
  obj->GetTransform()->SetLocalPosition({0, 0, -10.0f * static_cast<float>(n)});
  // Must be set before OpenStart: without a tween End_OpenAni clears it at once, and setting it
  // later would block the queue.
  cur_play_obj = obj;
  BackPlane(obj);
  lt_QV_PopupObj.emplace_back(obj);
  if (!obj->OpenStart()) End_OpenAni(obj);
}

void QV_PopupSys::End_OpenAni(QV_PopupObj* obj) {
  if (obj) obj->OnEnd_Tween_Open_User();
  cur_play_obj = nullptr;
}

void QV_PopupSys::Q_ClosePopup() {
  PruneStack();
  QV_PopupObj* top = lt_QV_PopupObj.empty() ? nullptr : lt_QV_PopupObj.back().Get();
  if (top) BackPlane(top);
  // With an empty stack this stays null, so the queue is not held up.
  cur_play_obj = top;
  // Without a tween the close ends here and OnEnd_Tween_Close_User is skipped, whereas opening
  // without a tween still runs its user hook.
  if (top && !top->CloseStart()) End_CloseAni(top, false);
}

void QV_PopupSys::End_CloseAni(QV_PopupObj* obj, bool user_hook) {
  if (obj && user_hook) obj->OnEnd_Tween_Close_User();
  cur_play_obj = nullptr;
  if (obj) obj->OnClose_End_Sys();
  PruneStack();
  // Removes the top without comparing it to obj. This relies on closing having started with the
  // top popup and on the queue opening nothing during the tween.
  if (!lt_QV_PopupObj.empty()) lt_QV_PopupObj.pop_back();
  if (!lt_QV_PopupObj.empty())
    BackPlane(lt_QV_PopupObj.back().Get());
  else if (QV_Widget_Panel* black = panel_Black.Get())
    black->GetGameObject()->SetActive(false);
}

void QV_PopupSys::Q_ClosePopup_All() {
  PruneStack();
  std::vector<QV_Handle<QV_PopupObj>> open;
  // The stack is emptied before the hooks run, so an OnClose_End that asks for the opened count
  // gets 0. Popups are hidden from the bottom up.
  open.swap(lt_QV_PopupObj);
  for (const auto& h : open)
    if (QV_PopupObj* p = h.Get()) p->OnClose_End_Sys();
  if (QV_Widget_Panel* black = panel_Black.Get()) black->GetGameObject()->SetActive(false);
}
