#pragma once
// The window system: a second stack of windows beside the popup system, for windows that may be
// cloned per opening and that take a load step with an argument before they open. Opening and
// closing run as queued orders, one at a time: an order makes the system busy until its end
// (a load at once; an open or close when the window's tweens have had their time). Windows lie
// as named children of the scene's one QV_WindowSys; clones go under the UI root.
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/QV_CallByName.h"
#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Math.h"
#include "engine/QV_Routine.h"
#include "engine/QV_Tween.h"
#include "engine/QV_Widgets.h"
#include "toolkit/QV_GO_FUNC.h"

class QV_WindowObj : public QV_Component {
 public:
  QV_CALL_TABLE()
  bool newInstAble = false;                   // each opening uses a clone
  bool noAnimation = false;                   // open and close end at once
  std::vector<QV_Handle<QV_Tween>> uTweener;  // forward to open, reversed to close
  int renderQ = 0;                            // given at the last open
  bool test_StartOpen = false;                // opens itself by its name when it first runs
  QV_CLONE(QV_WindowObj)

  virtual void OnLoad(const QV_CallArg& arg) { (void)arg; }
  virtual void OnOpen_Start(const QV_CallArg& arg) { (void)arg; }
  virtual void OnOpen_End() {}
  virtual void OnClose_Start() {}
  virtual void OnClose_End_After() {}
  virtual void OnUpdate_WinObj() {}
  // The own panel at rq, then every panel of the window (inactive ones too, its own first) at
  // rq + 1, rq + 2, ...; the last value given.
  virtual int OnSet_RenderQ(int rq);

  // The window an opening uses: this one, or with newInstAble an idle clone of the same name
  // (made and registered when there is none).
  QV_WindowObj* GetOpenAbleInst();
  void Load(const QV_CallArg& arg);
  // Shows the window and plays its tweens from the start; their time ends the open.
  void Open(const QV_CallArg& arg);
  void OpenEnd();
  // Queues its closing; false.
  bool Close();
  // Plays the tweens in reverse; their time ends the close (at once without tweens).
  void Close_Start();
  // OnClose_End_After, then hidden, and the system idle.
  void Close_End_After();
  void Close_Self();  // buttons
  // Whether the open and close wait for tweens: some tween and not noAnimation.
  bool WaitsForTweens() const;

  void Start() override;
  void Update() override;

 private:
  std::vector<QV_Tween*> Tweens() const;
  // The longest delay + duration of the tweens, plus a margin of 0.1 s.
  float TweenTime() const;
  QV_Routine CO_OpenEnd(float t);
  QV_Routine CO_CloseEnd(float t);
};

enum class QV_WindowSys_FuncQ { Load = 0, Open_Order = 1, Close_Order = 2, Close_AfterAction = 3 };

struct QV_WindowSys_Order {
  QV_WindowSys_FuncQ func = QV_WindowSys_FuncQ::Load;
  QV_Handle<QV_WindowObj> qv_w;
  QV_KeptArg arg;
};

class QV_WindowSys : public QV_Component {
 public:
  static QV_Handle<QV_WindowSys> g;
  int renderQ_depth = 3500;
  int renderQ_depth_step = 100;                 // per open window
  QV_Handle<QV_Widget_Panel> back_plane;        // dark plane under the top window; optional
  QV_Handle<QV_Widget_Base> back_plane_widget;  // its coloured widget
  QV_Color back_plane_color_default, back_plane_color_sec;
  QV_CLONE(QV_WindowSys)

  virtual void On_Awake() {}
  virtual void OnOpen_Start(QV_WindowObj* w) { (void)w; }
  virtual void OnOpen_End(QV_WindowObj* w) { (void)w; }
  virtual void OnClose_Start(QV_WindowObj* w) { (void)w; }
  virtual void OnClose_End(QV_WindowObj* w) { (void)w; }
  virtual void OnOpenPopup(QV_WindowObj* w, bool open_start, const QV_CallArg& arg) {
    (void)w, (void)open_start, (void)arg;
  }

  // Queues loading and opening the window child of that name; the window used (a clone for
  // newInstAble ones), before it opens. nullptr (logged) for no such child, or no window.
  static QV_WindowObj* OpenPopup(std::string_view win_name, bool open_start, const QV_CallArg& arg = {});
  static QV_WindowObj* OpenPopup(QV_WindowObj* win, bool open_start, const QV_CallArg& arg = {});
  // Queues closing w (nullptr: the top window); nothing while no window is open. False.
  static bool ClosePopup(QV_WindowObj* w = nullptr);
  static void ClosePopup_All();
  static QV_WindowObj* Get_Opened(std::string_view name);
  static int GetOpendCount();
  // The back plane's second colour (true) or its default.
  static void SetColor_Back_Plane(bool sec);
  static void Active_BackPlane(bool b);
  static void CurStateEnd();
  static void Open_End(QV_WindowObj* w);
  static void ClosePopup_AniEnd(QV_WindowObj* w);
  // A registered clone of w's name that is free: hidden, not open, named by no pending order.
  static QV_WindowObj* Get_NewInst_Cache(QV_WindowObj* w);
  static void Add_NewInst(QV_WindowObj* w);

  void Init() {}
  // One order a frame while idle.
  void UpdateFrame();
  void OpenPopup_Prc(QV_WindowObj* w, bool open_start, const QV_CallArg& arg);
  // The plane 5 render-queue units under w's own panel and 5 behind it, shown.
  void BackPlane(QV_WindowObj* w);
  void Open_End_Prc(QV_WindowObj* w);
  void ClosePopup_AniStart(QV_WindowObj* w);
  void ClosePopup_AniEnd_Prc(QV_WindowObj* w);

  // The window whose order runs, or nullptr when idle.
  QV_WindowObj* Playing() const { return popup_cur_plaing.Get(); }
  size_t PendingOrders() const { return list_FuncQ.size(); }
  bool IsOpen(const QV_WindowObj* w) const;

  void Awake() override;
  void Update() override;

 private:
  void Add_Order(QV_WindowSys_FuncQ f, QV_WindowObj* w, const QV_CallArg& arg = {});
  // Windows destroyed while open leave the stack.
  void PruneList();
  // Named by a pending order.
  bool IsPending(const QV_WindowObj* w) const;

  std::deque<QV_WindowSys_Order> list_FuncQ;        // oldest first
  std::vector<QV_Handle<QV_WindowObj>> list_Popup;  // open, bottom first
  QV_Handle<QV_WindowObj> popup_cur_Loading;        // not used
  QV_Handle<QV_WindowObj> popup_cur_plaing;
  std::map<std::string, std::vector<QV_Handle<QV_WindowObj>>> dic_InstAble_Inst;
};
