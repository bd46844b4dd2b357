#pragma once
// A scene component that plays a list of modes set up on its object, one after another and
// optionally in a loop. A mode has a name, start/update/end event lists, an object to switch on,
// an optional step object (a QV_StepMode_Obj doing the mode's work, which ends its mode by asking
// for the next one) and an optional end time in seconds of game time after which the list moves
// on by itself.
#include <deque>
#include <string>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Routine.h"

class QV_StepMode_Mono;
class QV_StepMode_Obj;

// The three event lists of a mode.
struct _ENGINE_EVENT {
  std::vector<QV_CallTarget> evt_start;
  std::vector<QV_CallTarget> evt_update;
  std::vector<QV_CallTarget> evt_end;
};

struct _MODE {
  std::string Name;
  _ENGINE_EVENT _engine_event;
  QV_Handle<QV_GameObject> go_active;        // switched on when the mode starts, never off
  QV_Handle<QV_StepMode_Obj> stepMode_Obj;
  float endTime = -1;  // seconds; above 0 the list moves on that long after the mode started

  void Play();
  void Update();
  void End();
};

class QV_StepMode_Mono : public QV_Component {
 public:
  // Modes keep their places while the list grows, so the current one stays named.
  std::deque<_MODE> lt_MODE;
  _MODE* mode_cur = nullptr;
  bool list_mode = false;
  bool LoopPlay = false;
  int list_mode_idx = 0;
  bool play = false;
  bool noUpdate_prc = true;  // the owner drives the modes through Update_Func
  std::vector<QV_CallTarget> evt_End_ListMode;

  QV_StepMode_Mono() = default;
  // A copy has the same modes and plays none.
  QV_StepMode_Mono(const QV_StepMode_Mono& o);
  QV_CLONE(QV_StepMode_Mono)

  virtual void OnStartPlay() {}
  virtual void OnStop() {}
  virtual void Update_Func();

  void Update() override;

  void Start_ListMode();
  void StopPlay();
  // Ends the current mode and plays the next. Modes that end again at once while starting are
  // followed through; a looping list all of whose modes do so stops with an error line.
  void Next_ListModePlay();

 private:
  QV_Routine CO_EndTime(_MODE* mode, float endTime);
  int starting_ = 0;  // modes started within the outermost Next_ListModePlay now running
  int depth_ = 0;
};

// Base of the components that do a mode's work.
class QV_StepMode_Obj : public QV_Component {
 public:
  QV_Handle<QV_StepMode_Mono> par_mng;
  _MODE* step_mode = nullptr;  // the mode of par_mng it belongs to; set by Start_ListMode

  QV_StepMode_Obj() = default;
  QV_StepMode_Obj(const QV_StepMode_Obj& o) : QV_Component(o), par_mng(o.par_mng) {}
  QV_CLONE(QV_StepMode_Obj)

  // Finds the player on this object or its parents; the scene builder runs it.
  virtual void OnEditor_Init();
  virtual void OnStart_Mode() {}
  virtual void OnUpdate_Mode() {}
  // Cancels this component's calls by name and stops its routines.
  virtual void OnEnd_Mode();
  virtual void OnCancel_Mode() { OnEnd_Mode(); }

  void NextStep();
};
