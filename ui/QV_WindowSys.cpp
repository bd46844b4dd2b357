/*
 * Runs windows through a queue of orders, one at a time. OpenPopup and ClosePopup add orders;
 * UpdateFrame takes one when popup_cur_plaing is empty, marks the window there and carries the
 * order out. A window with tweens keeps the mark while they run, and the queue stands still until
 * CurStateEnd clears it. list_Popup holds the open windows from bottom to top, and its size places
 * the next one. Control passes back and forth: the system calls Open and Close_Start on the
 * window, which reports back through Open_End and ClosePopup_AniEnd.
 */
#include "ui/QV_WindowSys.h"

#include <algorithm>

#include "engine/QV_Camera.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_Scene.h"
#include "engine/QV_Transform.h"
#include "toolkit/QV_Engine.h"
#include "toolkit/QV_Widget.h"

QV_Handle<QV_WindowSys> QV_WindowSys::g;

// ---- QV_WindowObj

const QV_CallTable& QV_WindowObj::CallTable() {
  // The lambda drops the bool that Close returns.
  static const QV_CallTable t =
      QV_CallTable(&QV_Component::CallTable())
          .Method("Close_Self", &QV_WindowObj::Close_Self)
          .Add("Close", [](QV_Callable& o, const QV_CallArgs&) { static_cast<QV_WindowObj&>(o).Close(); });
  return t;
}

// Numbers the panels found upward from rq + 1 and returns the last number used: rq 3000 with three
// panels found gives 3003. A window that finds renderQ_depth_step panels or more reaches the
// numbers of the window above it.
int QV_WindowObj::OnSet_RenderQ(int rq) {
  QV_Widget::Panel_SetRenderQ_Depth(GetComponent<QV_Widget_Panel>(), rq, rq);
  for (QV_Widget_Panel* p : GetGameObject()->GetComponentsInChildren<QV_Widget_Panel>(true)) {
    ++rq;
    QV_Widget::Panel_SetRenderQ_Depth(p, rq, rq);
  }
  return rq;
}

QV_WindowObj* QV_WindowObj::GetOpenAbleInst() {
  if (!newInstAble) return this;
  if (QV_WindowObj* cached = QV_WindowSys::Get_NewInst_Cache(this)) return cached;
  QV_GameObject* o = GetScene()->Instantiate(GetGameObject());
  // The clone cache and Get_Opened both look windows up by object name, so a clone must carry the
  // name of its template.
  o->name = GetGameObject()->name;
  QV_WindowObj* w = o->GetComponent<QV_WindowObj>();
  w->test_StartOpen = false;  // a clone opening itself would clone again
  QV_WindowSys::Add_NewInst(w);
  QV_UIRoot* root = QV_Widget::uiRoot.Get();
  QV_Engine::SetEqTrans(o->GetTransform(), GetTransform(), root ? root->GetTransform() : GetTransform()->Parent());
  return w;
}

void QV_WindowObj::Load(const QV_CallArg& arg) { OnLoad(arg); }

std::vector<QV_Tween*> QV_WindowObj::Tweens() const {
  std::vector<QV_Tween*> out;
  for (const auto& h : uTweener)
    if (QV_Tween* t = h.Get()) out.push_back(t);
  return out;
}

// Open, Close_Start and OpenPopup_Prc all ask this to decide who ends the order, the window's
// routine or the code that runs straight on, so their answers must agree.
bool QV_WindowObj::WaitsForTweens() const { return !noAnimation && !Tweens().empty(); }

float QV_WindowObj::TweenTime() const {
  const QV_Tween* last = QV_Widget::GetLastEnd_Tween(Tweens());
  // The tween that ends last decides, with 0.1 s added: a delay of 0.2 and a duration of 0.3 wait
  // 0.6 s.
  return (last ? last->delay + last->duration : 0) + 0.1f;
}

void QV_WindowObj::Open(const QV_CallArg& arg) {
  GetGameObject()->SetActive(true);
  OnOpen_Start(arg);
  if (!WaitsForTweens()) return;  // the system ends the open at once
  QV_Widget::Play_Tween(Tweens(), true, true);
  if (!StartRoutine(CO_OpenEnd(TweenTime()), "CO_OpenEnd")) OpenEnd();
}

QV_Routine QV_WindowObj::CO_OpenEnd(float t) {
  co_await QV_Wait::Seconds(t);
  OpenEnd();
}

void QV_WindowObj::OpenEnd() {
  // Clearing the mark first lets the check in Open_End_Prc pass. The system's hook then runs
  // before the window's own.
  QV_WindowSys::CurStateEnd();
  QV_WindowSys::Open_End(this);
  OnOpen_End();
}

bool QV_WindowObj::Close() {
  // Only queues the close; the window stays open until the order has its turn.
  QV_WindowSys::ClosePopup(this);
  return false;
}

void QV_WindowObj::Close_Start() {
  bool wait = WaitsForTweens();
  if (wait) {
    QV_Widget::Play_Tween(Tweens(), false, true);
    if (!StartRoutine(CO_CloseEnd(TweenTime()), "CO_CloseEnd")) wait = false;
  }
  OnClose_Start();
  // No routine will end this close, so it ends here, after OnClose_Start and with the same two
  // calls as in CO_CloseEnd.
  if (!wait) {
    QV_WindowSys::CurStateEnd();
    QV_WindowSys::ClosePopup_AniEnd(this);
  }
}

QV_Routine QV_WindowObj::CO_CloseEnd(float t) {
  co_await QV_Wait::Seconds(t);
  QV_WindowSys::CurStateEnd();
  QV_WindowSys::ClosePopup_AniEnd(this);
}

void QV_WindowObj::Close_End_After() {
  // The hook runs while the object is still active. Releasing the queue comes last, so no other
  // order starts before the window is hidden.
  OnClose_End_After();
  GetGameObject()->SetActive(false);
  QV_WindowSys::CurStateEnd();
}

void QV_WindowObj::Close_Self() { QV_WindowSys::ClosePopup(this); }

void QV_WindowObj::Start() {
  // Opened by the system, it already is open: only a window shown by the scene opens itself.
  if (!test_StartOpen) return;
  QV_WindowSys* s = QV_WindowSys::g.Get();
  // Playing covers a window that OpenPopup_Prc has activated but not yet put in list_Popup.
  if (s && (s->IsOpen(this) || s->Playing() == this)) return;
  QV_WindowSys::OpenPopup(GetGameObject()->name, true);
}

void QV_WindowObj::Update() { OnUpdate_WinObj(); }

// ---- QV_WindowSys

void QV_WindowSys::Awake() {
  // Until this has run the static calls find no instance, and OpenPopup logs an error.
  g = this;
  On_Awake();
}

void QV_WindowSys::Update() { UpdateFrame(); }

QV_WindowObj* QV_WindowSys::OpenPopup(std::string_view win_name, bool open_start, const QV_CallArg& arg) {
  QV_WindowSys* s = g.Get();
  QV_Transform* t = s && !win_name.empty() ? s->GetTransform()->Find(win_name) : nullptr;
  if (!t) {
    QV_Log::Error("window open Error!!! :" + std::string(win_name));
    return nullptr;
  }
  QV_WindowObj* w = t->GetGameObject()->GetComponent<QV_WindowObj>();
  if (!w) {
    QV_Log::Error("window open Error!!! :QV_WindowObj = null : " + std::string(win_name));
    return nullptr;
  }
  return OpenPopup(w, open_start, arg);
}

QV_WindowObj* QV_WindowSys::OpenPopup(QV_WindowObj* win, bool open_start, const QV_CallArg& arg) {
  QV_WindowSys* s = g.Get();
  if (!s || !win) {
    QV_Log::Error(!s ? "window open Error!!! : no QV_WindowSys" : "window open Error!!! : QV_WindowObj = null");
    return nullptr;
  }
  // May be a clone rather than win, so callers should keep the returned pointer. The window is not
  // open yet when it is returned.
  QV_WindowObj* w = win->GetOpenAbleInst();
  s->OnOpenPopup(w, open_start, arg);
  // Two orders, and UpdateFrame takes one per call, so the window is loaded in one frame and
  // opened in a later one.
  s->Add_Order(QV_WindowSys_FuncQ::Load, w, arg);
  s->Add_Order(QV_WindowSys_FuncQ::Open_Order, w, arg);
  return w;
}

bool QV_WindowSys::ClosePopup(QV_WindowObj* w) {
  QV_WindowSys* s = g.Get();
  if (!s) return false;
  // Pruned first, so that back() below is a window that still exists.
  s->PruneList();
  if (s->list_Popup.empty()) return false;
  // The top window is picked now, not when the order runs: two such calls before the first close
  // is carried out name the same window.
  if (!w) w = s->list_Popup.back().Get();
  s->Add_Order(QV_WindowSys_FuncQ::Close_Order, w);
  return false;
}

void QV_WindowSys::ClosePopup_All() {
  QV_WindowSys* s = g.Get();
  if (!s) return;
  s->PruneList();
  // ClosePopup prunes list_Popup itself, so the loop walks a copy, from the top window down.
  const std::vector<QV_Handle<QV_WindowObj>> open = s->list_Popup;
  for (auto it = open.rbegin(); it != open.rend(); ++it) ClosePopup(it->Get());
}

QV_WindowObj* QV_WindowSys::Get_Opened(std::string_view name) {
  QV_WindowSys* s = g.Get();
  if (!s) return nullptr;
  // Searches from the bottom up: of several open clones with one name, the lowest is returned.
  for (const auto& h : s->list_Popup)
    if (QV_WindowObj* w = h.Get(); w && w->GetGameObject()->name == name) return w;
  return nullptr;
}

int QV_WindowSys::GetOpendCount() {
  QV_WindowSys* s = g.Get();
  if (!s) return 0;
  s->PruneList();
  return static_cast<int>(s->list_Popup.size());
}

void QV_WindowSys::SetColor_Back_Plane(bool sec) {
  QV_WindowSys* s = g.Get();
  if (!s) return;
  if (QV_Widget_Base* w = s->back_plane_widget.Get())
    w->color = sec ? s->back_plane_color_sec : s->back_plane_color_default;
}

void QV_WindowSys::Active_BackPlane(bool b) {
  QV_WindowSys* s = g.Get();
  if (!s) return;
  if (QV_Widget_Panel* p = s->back_plane.Get()) p->GetGameObject()->SetActive(b);
}

void QV_WindowSys::CurStateEnd() {
  if (QV_WindowSys* s = g.Get()) s->popup_cur_plaing = nullptr;
}

void QV_WindowSys::Open_End(QV_WindowObj* w) {
  if (QV_WindowSys* s = g.Get()) s->Open_End_Prc(w);
}

void QV_WindowSys::ClosePopup_AniEnd(QV_WindowObj* w) {
  if (QV_WindowSys* s = g.Get()) s->ClosePopup_AniEnd_Prc(w);
}

QV_WindowObj* QV_WindowSys::Get_NewInst_Cache(QV_WindowObj* w) {
  QV_WindowSys* s = g.Get();
  if (!s || !w) return nullptr;
  auto it = s->dic_InstAble_Inst.find(w->GetGameObject()->name);
  if (it == s->dic_InstAble_Inst.end()) return nullptr;
  // With the empty handles gone, the loop below can use each window without a null check.
  std::erase_if(it->second, [](const QV_Handle<QV_WindowObj>& h) { return !h; });
  for (const auto& h : it->second) {
    QV_WindowObj* c = h.Get();
    // The test for pending orders matters for a clone handed out a moment ago: it is still
    // inactive and not in the list, and a second open before its orders run would get it again.
    if (!c->GetGameObject()->IsActiveSelf() && !s->IsOpen(c) && !s->IsPending(c)) return c;
  }
  return nullptr;
}

void QV_WindowSys::Add_NewInst(QV_WindowObj* w) {
  QV_WindowSys* s = g.Get();
  if (s && w) s->dic_InstAble_Inst[w->GetGameObject()->name].emplace_back(w);
}

void QV_WindowSys::Add_Order(QV_WindowSys_FuncQ f, QV_WindowObj* w, const QV_CallArg& arg) {
  // The order runs in a later UpdateFrame, after the caller has returned, so it holds the argument
  // in a QV_KeptArg.
  list_FuncQ.push_back({f, w, QV_KeptArg(arg)});
}

void QV_WindowSys::PruneList() {
  std::erase_if(list_Popup, [](const QV_Handle<QV_WindowObj>& h) { return !h; });
}

bool QV_WindowSys::IsOpen(const QV_WindowObj* w) const {
  // The handle of a destroyed window gives null too, so without the test on w a null argument
  // would match it.
  return std::any_of(list_Popup.begin(), list_Popup.end(),
                     [w](const QV_Handle<QV_WindowObj>& h) { return w && h.Get() == w; });
}

bool QV_WindowSys::IsPending(const QV_WindowObj* w) const {
  return std::any_of(list_FuncQ.begin(), list_FuncQ.end(),
                     [w](const QV_WindowSys_Order& o) { return o.qv_w.Get() == w; });
}

void QV_WindowSys::UpdateFrame() {
  if (popup_cur_plaing || list_FuncQ.empty()) return;
  // Copied and popped before it runs, since carrying it out can add orders to this same queue.
  const QV_WindowSys_Order o = list_FuncQ.front();
  list_FuncQ.pop_front();
  QV_WindowObj* w = o.qv_w.Get();
  if (!w) return;  // destroyed while its order waited
  // Marked before the window's code runs, which may ask for Playing or end the state itself.
  popup_cur_plaing = w;
  switch (o.func) {
    case QV_WindowSys_FuncQ::Load:
      w->Load(o.arg.Get());
      CurStateEnd();
      break;
    case QV_WindowSys_FuncQ::Open_Order:
      OpenPopup_Prc(w, true, o.arg.Get());
      break;
    case QV_WindowSys_FuncQ::Close_Order:
      // Closed already by an earlier order (a close and a close-all, say): nothing to close.
      if (IsOpen(w))
        ClosePopup_AniStart(w);
      else
        CurStateEnd();
      break;
    case QV_WindowSys_FuncQ::Close_AfterAction:
      w->Close_End_After();
      break;
  }
}

void QV_WindowSys::OpenPopup_Prc(QV_WindowObj* w, bool open_start, const QV_CallArg& arg) {
  PruneList();
  const int n = static_cast<int>(list_Popup.size());
  // With a renderQ_depth of 3000 and a step of 20, the third window (n = 2) gets 3040 and lies at
  // z -20.
  const int rq = renderQ_depth + n * renderQ_depth_step;
  w->renderQ = rq;
  w->OnSet_RenderQ(rq);
  w->GetTransform()->SetLocalPosition({0, 0, -10.0f * static_cast<float>(n)});
  w->GetGameObject()->SetActive(true);
  BackPlane(w);
  if (open_start) w->Open(arg);
  list_Popup.emplace_back(w);
  popup_cur_plaing = w;
  OnOpen_Start(w);
  // Nothing to wait for: a window without tweens would otherwise hold the queue for good.
  if (!w->WaitsForTweens()) {
    // Open returned early for such a window, so the steps of OpenEnd are done here in the same
    // order.
    CurStateEnd();
    Open_End(w);
    w->OnOpen_End();
  }
}

void QV_WindowSys::BackPlane(QV_WindowObj* w) {
  QV_Widget_Panel* plane = back_plane.Get();
  if (!plane || !w) return;
  if (const QV_Widget_Panel* own = w->GetComponent<QV_Widget_Panel>()) {
    // The plane goes 5 below the window's own panel in the queue and, further down, 5 units behind
    // it. Windows lie 10 units apart, so that is halfway to the one underneath.
    const int rq = own->startingRenderQueue - 5;
    QV_Widget::Panel_SetRenderQ_Depth(plane, rq, rq);
  }
  plane->GetTransform()->SetLocalPosition(w->GetTransform()->LocalPosition() + QV_Vec3{0, 0, 5});
  plane->GetGameObject()->SetActive(true);
}

void QV_WindowSys::Open_End_Prc(QV_WindowObj* w) {
  // An empty mark is accepted, since OpenEnd clears it before it calls; only the mark of another
  // window is an error.
  if (popup_cur_plaing && popup_cur_plaing.Get() != w) {
    QV_Log::Error("Error !!! : Open_End : if( popup_cur_plaing != qv_w )");
    return;
  }
  CurStateEnd();
  OnOpen_End(w);
}

void QV_WindowSys::ClosePopup_AniStart(QV_WindowObj* w) {
  popup_cur_plaing = w;
  OnClose_Start(w);
  w->Close_Start();
}

void QV_WindowSys::ClosePopup_AniEnd_Prc(QV_WindowObj* w) {
  // Deactivating the window is left to an order of its own, so it stays active until UpdateFrame
  // reaches that order.
  Add_Order(QV_WindowSys_FuncQ::Close_AfterAction, w);
  OnClose_End(w);
  CurStateEnd();
  // The last entry of w: the top one when it was opened more than once.
  for (auto it = list_Popup.rbegin(); it != list_Popup.rend(); ++it)
    if (it->Get() == w) {
      // base() points one past the element of a reverse iterator, hence the step before it. The
      // erase invalidates the iterator, so the loop must stop here.
      list_Popup.erase(std::next(it).base());
      break;
    }
  PruneList();
  // The plane drops behind the window that is now on top, or hides once none is open.
  if (!list_Popup.empty())
    BackPlane(list_Popup.back().Get());
  else
    Active_BackPlane(false);
}
