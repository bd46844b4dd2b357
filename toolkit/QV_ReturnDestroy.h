#pragma once
// Hands a scene object back to the scene-object pool, or destroys it when it is not pooled,
// after a time (QV_ReturnDestroy) or on a trigger contact (QV_ReturnDestroy_Coll).
#include "engine/QV_Component.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Routine.h"

class QV_ReturnDestroy : public QV_Component {
 public:
  float timer = 1;           // seconds (scaled time) until the return
  bool start_Enable = true;  // start the timer whenever the component is enabled
  QV_Handle<QV_GameObject> go_return;  // the object returned; its own object when none
  int debug_state = 0;       // 1 enabled, 2 waiting, 4 returning, 3 done
  QV_CLONE(QV_ReturnDestroy)

  // With start_Enable: debug_state 1 and the timer starts.
  void OnEnable() override;

  // A `_timer` above 0 replaces `timer`. Enables the component, then starts the timer when
  // `timer` is above 0, else returns the object at once. Only one timer runs: the one started
  // last.
  void Return_Start(float _timer);
  // Waits `timer` seconds, then returns the object.
  QV_Routine CO_End();
  // Back to its pool, or destroyed (at the end of the frame) when it belongs to none.
  void Return_Obj();

 private:
  void StartTimer();
};

// Returns its own object to its pool on a trigger contact, 3D or 2D. An object of no pool stays.
class QV_ReturnDestroy_Coll : public QV_Component {
 public:
  QV_CLONE(QV_ReturnDestroy_Coll)

  void OnTriggerEnter(QV_Collider* other) override;
  void OnTriggerEnter2D(QV_Collider* other) override;
};
