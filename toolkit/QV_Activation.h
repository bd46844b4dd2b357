#pragma once
// Small components that switch things on and off over time and run named callbacks at the
// right moment: hide after a delay, re-parent after a delay, blink, count down, act on the first
// GUI pass, show for a few frames, run queued calls one per frame, switch groups of objects,
// start particles and set up legacy animation states.
#include <string>
#include <vector>

#include "engine/QV_CallByName.h"
#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Media.h"
#include "engine/QV_Render.h"
#include "engine/QV_Routine.h"
#include "toolkit/QV_GO_FUNC.h"

// A float handed to a method called by name (the call's argument list carries no floats); it
// lives for the duration of the call.
class QV_ArgFloat : public QV_Object {
 public:
  explicit QV_ArgFloat(float v) : value(v) {}
  float value;
  // The float at position i of an argument list, or `fallback`.
  static float Of(const QV_CallArgs& args, size_t i, float fallback = 0);
};

class QV_WaitActive : public QV_Component {
 public:
  float wait_time = 1;
  _QV_GO_FUNC end_func;  // called with the own object once it is hidden
  QV_CLONE(QV_WaitActive)
  void OnEnable() override;

 private:
  QV_Routine CO_Wait();
};

class QV_WaitSetParent : public QV_Component {
 public:
  QV_Handle<QV_Transform> par;  // the parent before detaching
  std::vector<QV_Handle<QV_ParticleSystem>> particle_systems;
  float wiat_time = 2;
  QV_CLONE(QV_WaitSetParent)

  // A negative wait means wiat_time.
  void SetWaitParent(float wait);
  void Start_Particle();

 private:
  QV_Routine CO_Back(float wait);
};

class QV_RepeatActive : public QV_Component {
 public:
  int repeatCount = 10;
  int repeat_cur = 0;
  float timeTerm = 0.3f;
  float timeTerm_cur = 0;
  std::vector<QV_Handle<QV_GameObject>> go_list;
  std::vector<QV_Handle<QV_Renderer>> renderers;
  QV_CLONE(QV_RepeatActive)

  void Start_Repeat();
  void Active(bool b);
  void Update() override;
};

class QV_TimerFunc : public QV_Component {
 public:
  _QV_GO_FUNC sfunc;  // its scene object gets the method with the time left (QV_ArgFloat)
  float start_time = 0;
  float time_cur = 0;
  QV_CLONE(QV_TimerFunc)

  void Awake() override;
  void Time_Start(float _start_time);
  void Update() override;

 private:
  void Call(float v) const;
};

class QV_FirstUpdate : public QV_Component {
 public:
  _QV_GO_FUNC go_func;
  bool updated = false;
  QV_CLONE(QV_FirstUpdate)

  // The GUI pass.
  void OnGUI() { Prced(); }
  void Prced();
  void OnDisable() override { updated = false; }
  bool Get_Updated() const { return updated; }
};

class QV_FrameActive : public QV_Component {
 public:
  int viewFrame = 2;
  int viewFrame_cur = 0;
  QV_CLONE(QV_FrameActive)
  void OnEnable() override { viewFrame_cur = viewFrame; }
  void Update() override;
};

class QV_UpdateQueueAct_Mono : public QV_Component {
 public:
  struct UPDATE_Q_ACT {
    std::string func;
    QV_Handle<QV_GameObject> go;  // none: this component's object
  };
  std::vector<UPDATE_Q_ACT> list_q;
  bool play_Q = false;
  QV_CALL_TABLE()
  QV_CLONE(QV_UpdateQueueAct_Mono)

  void AddQueue(std::string func, QV_GameObject* go);
  void PlayQ() { play_Q = true; }
  void PrcPlayQ();
  void Update() override;
};

class QV_ObjActive : public QV_Component {
 public:
  struct _OBJ_PART {
    std::string Name;
    std::vector<QV_Handle<QV_GameObject>> list_obj;
    std::vector<QV_Handle<QV_Component>> list_mono;
  };
  std::vector<_OBJ_PART> list_OBJ_PART;
  QV_CALL_TABLE()
  QV_CLONE(QV_ObjActive)

  // An empty Name switches every part, else the first part of that name.
  void SetActive_Part(bool b, const std::string& Name = {});
  void SetActive_Part_On() { SetActive_Part(true); }
  void SetActive_Part_Off() { SetActive_Part(false); }

 private:
  static void Switch(const _OBJ_PART& p, bool b);
};

class QV_ParticleActive : public QV_Component {
 public:
  QV_CLONE(QV_ParticleActive)
  void OnEnable() override;
};

class QV_AniState : public QV_Component {
 public:
  struct _QV_ANI_SETTING {
    QV_AnimationClip clip;
    int layer = 0;
    float speed = 1;
  };
  std::vector<_QV_ANI_SETTING> list_QV_ANI_SETTING;
  QV_Handle<QV_Animation> ani;
  bool use_Awake = false;
  bool use_Enable = false;
  QV_CLONE(QV_AniState)

  void Awake() override;
  void OnEnable() override;
  void AniState();
};
