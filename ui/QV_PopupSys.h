#pragma once
// The popup system: every screen page and popup is a QV_PopupObj lying, inactive, as a named
// child of the scene's one QV_PopupSys. Opening and closing by name are queued and run one per
// frame, only while no popup is animating, so requests from one frame never overlap a tween.
// Each opened popup draws above the one below it, with the dark back plane under the top one.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Tween.h"
#include "engine/QV_Widgets.h"
#include "ui/QV_QueueFunc.h"

// What Close_Self needs from the layers above this folder (the account state's two flags, the
// matchmaking socket) and the game's web site address, a client setting ending with its
// separator. The layer that owns each installs it; an unset flag reads false.
struct QV_PopupClose_Link {
  static inline std::function<bool()> isDuplicated;
  static inline std::function<bool()> isDifferentVersion;
  static inline std::function<void()> closeMatchSocket;
  static inline std::string web_site_addr;
};

class QV_PopupObj : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_Handle<QV_Tween> tweener;  // played forward to open and in reverse to close; optional
  QV_CLONE(QV_PopupObj)

  virtual void OnOpen_Start() {}
  virtual void OnClose_End() {}
  // The own panel at `rq`, then every panel of the popup (inactive ones too, the own panel
  // first) at rq + 5, rq + 10, ...; returns the last value given.
  virtual int OnSet_RenderQ(int rq);
  virtual void OnEnd_Tween_Open_User() {}
  virtual void OnEnd_Tween_Close_User() {}

  // Shows the popup and plays its tween from the start; false when it has none.
  bool OpenStart();
  // Plays its tween in reverse from the end; false when it has none.
  bool CloseStart();
  void OnEnd_Tween_Open();
  void OnEnd_Tween_Close();
  // OnClose_End, then the popup is hidden.
  void OnClose_End_Sys();
  // Bound to close buttons. A duplicated login closes the matchmaking socket and quits; an
  // outdated client opens the download guide, closes every popup and quits; otherwise the top
  // popup is closed (queued).
  void Close_Self();
};

using DlgFunc_PopupSys = std::function<void()>;

class QV_PopupSys : public QV_Component {
 public:
  QV_CALL_TABLE()
  static QV_Handle<QV_PopupSys> g;  // the scene's instance
  QV_Handle<QV_Widget_Panel> panel_Black;  // the dark back plane; optional
  int renderQ_depth = 3500;
  int renderQ_depth_step = 100;
  std::vector<QV_Handle<QV_PopupObj>> lt_QV_PopupObj;  // the open stack, bottom first
  QV_QueueFunc queueFunc;
  DlgFunc_PopupSys func_popupOpen;  // run at the start of every open request
  QV_CLONE(QV_PopupSys)

  // Runs the open hook, finds the popup of that name among the system's children and queues
  // its opening; returns it at once, before it opens. nullptr (logged, nothing queued) for a
  // name that is no child, or a child that is no popup.
  static QV_PopupObj* OpenPopup(std::string_view name);
  // Queues closing the top popup.
  static void ClosePopup();
  // Queues closing every open popup at once, without tweens.
  static void ClosePopup_All();
  static QV_GameObject* Get_Find(std::string_view name);
  static int GetOpenedCount();
  static void OnEnd_OpenAni(QV_PopupObj* obj);
  static void OnEnd_CloseAni(QV_PopupObj* obj);

  void PlayingObj(QV_PopupObj* obj) { cur_play_obj = obj; }
  // The popup whose open or close animation runs, or nullptr when idle.
  QV_PopupObj* Playing() const { return cur_play_obj.Get(); }
  // The back plane goes 5 render-queue units under `win`'s own panel and 5 behind it, shown.
  void BackPlane(QV_PopupObj* win);
  void Q_OpenPopup(QV_PopupObj* obj);
  void Q_ClosePopup();
  void Q_ClosePopup_All();

  void Awake() override;
  void Update() override;

 private:
  void End_OpenAni(QV_PopupObj* obj);
  void End_CloseAni(QV_PopupObj* obj, bool user_hook);
  // Popups destroyed while open leave the stack.
  void PruneStack();

  QV_Handle<QV_PopupObj> cur_play_obj;
};
