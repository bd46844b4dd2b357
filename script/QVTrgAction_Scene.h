#pragma once
// Actions on the scene as a whole: the global time scale, loading a scene by name, a static
// method called by class and method name, and a message box asked of a scene object.
#include <string>
#include <vector>

#include "engine/QV_CallByName.h"
#include "engine/QV_Handle.h"
#include "script/QVTrgAction_Mono.h"
#include "script/QVTrgPlayer_Mono.h"  // completes the base's inline player accessors

// The time scale is held to 0..kMaxTimeScale: a scale beyond it would make one frame run a
// near-endless number of fixed steps; a value that is not a number changes nothing.
class QVTrgAction_EngineTime : public QVTrgAction_Mono {
 public:
  static constexpr float kMaxTimeScale = 100;
  float time_Scale = 1;
  QV_CLONE(QVTrgAction_EngineTime)

  void OnAction() override;
};

// Loads the scene `sceneName` after `delay` seconds of game time (0 or less: at once). The wait
// runs on the action's object and stops when that object is hidden.
class QVTrgAction_LoadScene : public QVTrgAction_Default_Mono {
 public:
  std::string sceneName;
  float delay = 0.2f;
  QV_CLONE(QVTrgAction_LoadScene)

  void OnAction() override;

 private:
  QV_Routine CO_Load(float wait);
};

class QVTrgAction_GlobalCall : public QVTrgAction_Default_Mono {
 public:
  std::string name_Class;
  std::string name_Func;
  std::vector<std::string> args;
  QV_CLONE(QVTrgAction_GlobalCall)

  void OnAction() override;
};

enum class _MSG_BOX_BT_TYPE { None = 0, OK = 1, OK_CANCEL = 2, YES_NO = 3, CUSTOM = 4 };

struct _BT_Inf {
  std::string Name;
  QV_Handle<QV_GameObject> recv;
  std::string func;
};

// What the receiving scene object shows; it travels as the call's argument.
class _MsgBox_Inf : public QV_Object {
 public:
  bool show = false;
  std::string Title;
  std::string Msg;
  _MSG_BOX_BT_TYPE type = _MSG_BOX_BT_TYPE::OK;
  std::vector<_BT_Inf> _bt_infs;
};

// Calls `func` on `recv` with the message box record (no receiver required).
class QVTrgAction_UIBase_MsgBox : public QVTrgAction_Mono {
 public:
  _MsgBox_Inf _msgbox_inf;
  QV_Handle<QV_GameObject> recv;
  std::string func;
  QV_CLONE(QVTrgAction_UIBase_MsgBox)

  void OnAction() override;
};
