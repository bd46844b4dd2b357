#pragma once
// A camera-rig style blender: a system drives up to four target transforms (position, rotation,
// look-at point, roll) from keys. Each channel is a layer with the key in charge, a queue of
// waiting keys and a priority floor; entering a key blends from the key in charge to it over its
// blend time, shaped by its curve. The owner calls Update_Key, then Update_TransObj, each frame.
#include <string>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_Curve.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Math.h"
#include "toolkit/QV_GO_FUNC.h"

enum class QV_LERP_KEY_ACTION { Pos = 0, Rot = 1, LookAt = 2, RollAngle = 3 };

class QV_LerpKeySys;
class QV_LerpKeyObj;

struct _QV_LERP_KEY {
  float time_Play = 0;      // blend time, seconds
  float time_Play_cur = 0;  // elapsed
  QV_Handle<QV_LerpKeyObj> keyobj;
  _QV_GO_FUNC recvFunc;     // run once when the key takes charge

  void Set(QV_LerpKeyObj* k, float blend);
  // Advances by the frame step; `r` = min(1, elapsed / blend). True when the blend is complete.
  bool Update(float& r);
  // The key leaves charge.
  void End();
  void Start_RecvFunc();
  bool IsSet() const { return keyobj.Get() != nullptr; }
};

struct _QV_LERP_KEY_LAYER {
  bool Lock_Add = false;  // refuse new keys
  QV_Handle<QV_LerpKeySys> sys;
  QV_LERP_KEY_ACTION type = QV_LERP_KEY_ACTION::Pos;
  _QV_LERP_KEY default_Key;              // in charge (unset: none)
  std::vector<_QV_LERP_KEY> lt_Q_key;    // waiting, oldest first
  int Priority_cur = 0;
  std::vector<QV_Handle<QV_LerpKeyObj>> debug_lt_objkey;
  _QV_LERP_KEY recent_default_key;       // in charge when the last key was queued

  void Init(QV_LerpKeySys* s, QV_LERP_KEY_ACTION t);
  void InitPriority() { Priority_cur = 0; }
  bool AddKey_Recent() { return false; }
  void AddKey(QV_LerpKeyObj* key, float blend, bool resume, QV_Component* mono, const std::string& func);
  // Clears the frame marks of the key in charge and the waiting keys.
  void PreUpdate();
  void Update();
};

struct _QV_LERP_KEY_LAYER_LOCK_ADD_ORDER {
  QV_LERP_KEY_ACTION type = QV_LERP_KEY_ACTION::Pos;
  void Start_Locking() const;
  void End_Locking() const;
};

class QV_LerpKeySys : public QV_Component {
 public:
  static QV_Handle<QV_LerpKeySys> g_default;
  float blend_default = 0.5f;
  _QV_LERP_KEY_LAYER layer_Pos, layer_Rot, layer_LockAt, layer_RollAngle;
  QV_Handle<QV_Transform> tr_Pos, tr_Rot, tr_LookAt, tr_RollAngle;
  QV_Vec3 pos_cur;
  QV_Quat rot_cur;
  QV_Vec3 lookAt_cur;
  float rollAnlge_cur = 0;
  QV_Vec3 pos_first;
  QV_Quat rot_first;
  QV_Vec3 lookAt_first;
  float rollAnlge_first = 0;
  bool deubg = false;
  QV_CLONE(QV_LerpKeySys)

  void Awake() override;

  virtual void OnAddKey(QV_LERP_KEY_ACTION t, const _QV_LERP_KEY& k1, const _QV_LERP_KEY& k2) {
    (void)t, (void)k1, (void)k2;
  }
  virtual void OnAwake() {}
  virtual void OnAdd_PreKey(QV_LerpKeyObj* key, float& blend_time, QV_LERP_KEY_ACTION t) {
    (void)key, (void)blend_time, (void)t;
  }

  void Set_ThisDefault() { g_default = this; }
  void AddKey(QV_LerpKeyObj* key, float _blend_time, bool resume, QV_Component* mono, const std::string& func);
  void Set_CurTransValue(QV_Vec3 p, QV_Quat r, QV_Vec3 lk, float roll);
  void Update_Key();
  void Update_TransObj();
  _QV_LERP_KEY_LAYER& Layer(QV_LERP_KEY_ACTION t);

  static void LockAddKey(QV_LERP_KEY_ACTION type, bool b);
  static void InitPriority();
  static QV_Transform* Trans_Pos();
  static QV_Transform* Trans_Rot();
  static QV_Transform* Trans_LookAt();
  static QV_Transform* Trans_RollAngle();
  static QV_Vec3 CurPos();
  static QV_Vec3 Pos_Cur();
  static QV_Quat Rot_Cur();
  static QV_Vec3 LookAt_Cur();
  static float RollAnlge_Cur();

 private:
  void BindLayers();
};

class QV_LerpKeyObj : public QV_Component {
 public:
  bool use_Pos = true, use_Rot = false, use_LookAt = false, use_RollAngle = false;
  float blend_Time = -1;
  int Priority = 0;
  QV_AnimationCurve curve = QV_AnimationCurve::Linear(0, 0, 1, 1);
  _QV_GO_FUNC endFunc;
  bool use_sample_Pos = false;
  QV_Vec3 sample_Pos;
  bool use_sample_Rot = false;
  QV_Quat sample_Rot;
  bool use_sample_LookAt = false;
  QV_Vec3 sample_LookAt;
  bool use_sample_RollAngle = false;
  float sample_RollAngle = 0;
  QV_Handle<QV_LerpKeySys> par_sys;
  float StartKeyTime = 0;
  bool update_Framed = false;
  bool plaing = false;
  QV_CLONE(QV_LerpKeyObj)

  virtual void OnStartLerp() {}
  virtual void OnEndLerp() {}
  virtual void Update_CurFrame() {}
  virtual QV_Vec3 Update_Pos();
  virtual QV_Quat Update_Rot();
  virtual QV_Vec3 Update_LookAt();
  virtual float Update_RollAngle();

  // False when neither `tar_sys` nor the default system exists.
  bool Enter_Key(QV_LerpKeySys* tar_sys = nullptr, bool resume = false, QV_Component* mono = nullptr,
                 const std::string& func = {});
  void Func_End();
  float ElapseTime() const;
  static QV_Quat LookAtRot(QV_Vec3 self, QV_Vec3 tar, bool roll_zero);
  // Blends from the key in charge of `layer` to this key.
  void Blend(_QV_LERP_KEY_LAYER& layer, float ratio, QV_LERP_KEY_ACTION t);
  // Blends from the system's first values to this key.
  void Blend_Value(_QV_LERP_KEY_LAYER& layer, float ratio, QV_LERP_KEY_ACTION t);

 private:
  void Apply(QV_LerpKeySys* s, float ratio, QV_LERP_KEY_ACTION t, QV_LerpKeyObj* from);
};
