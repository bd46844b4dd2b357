/*
 * Blends four channels from keys and writes the results to target transforms. Enter_Key hands a
 * key to the system, which passes it to the layer of each channel the key uses; there it takes
 * charge if no key is set, or else waits in the queue. Update_Key advances the layers, whose keys
 * write blended values into the system's *_cur fields, and Update_TransObj then copies those to
 * the transforms. Awake has to run first, since a layer without its system drops new keys.
 */
#include "toolkit/QV_LerpKey.h"

#include <algorithm>

#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Transform.h"

QV_Handle<QV_LerpKeySys> QV_LerpKeySys::g_default;

// ---- _QV_LERP_KEY

void _QV_LERP_KEY::Set(QV_LerpKeyObj* k, float blend) {
  keyobj = k;
  time_Play = blend;
  time_Play_cur = 0;
}

bool _QV_LERP_KEY::Update(float& r) {
  time_Play_cur += static_cast<float>(QV_Time::DeltaTime());
  // A blend time of 0 or less counts as complete and never reaches the division. Otherwise a 0.5 s
  // blend with 0.2 s elapsed gives r = 0.4.
  if (time_Play_cur >= time_Play || time_Play <= 0) {
    r = 1;
    return true;
  }
  r = std::min(1.0f, time_Play_cur / time_Play);
  return false;
}

void _QV_LERP_KEY::End() {
  if (QV_LerpKeyObj* k = keyobj.Get()) {
    k->Func_End();
    k->OnEndLerp();
  }
}

void _QV_LERP_KEY::Start_RecvFunc() {
  _QV_GO_FUNC f = recvFunc;
  recvFunc.Init();
  f.Func();
}

// ---- _QV_LERP_KEY_LAYER

void _QV_LERP_KEY_LAYER::Init(QV_LerpKeySys* s, QV_LERP_KEY_ACTION t) {
  sys = s;
  type = t;
  Priority_cur = 0;
}

void _QV_LERP_KEY_LAYER::AddKey(QV_LerpKeyObj* key, float blend, bool resume, QV_Component* mono,
                                const std::string& func) {
  QV_LerpKeySys* s = sys.Get();
  if (!key || !s || Lock_Add) return;
  // An equal priority passes: with the floor at 5, a key of 5 enters and one of 4 is logged and
  // dropped. The floor follows the last accepted key and stays when that key leaves, until
  // InitPriority puts it back to 0.
  if (key->Priority < Priority_cur) {
    QV_Log::Error("Error! : QV_LerpKeySys : AddKey : priority too low : " + key->GetGameObject()->name + " : " +
                  std::to_string(key->Priority) + " < " + std::to_string(Priority_cur));
    return;
  }
  if (!resume) key->StartKeyTime = static_cast<float>(QV_Time::Time());
  // The hook takes blend by reference, so an override can change the time before nk stores it. It
  // also runs for a key that the duplicate checks below turn away.
  s->OnAdd_PreKey(key, blend, type);
  _QV_LERP_KEY nk;
  nk.Set(key, blend);
  if (mono && !func.empty()) nk.recvFunc.SetMono(mono, func);
  if (default_Key.IsSet()) {
    if (default_Key.keyobj.Get() == key) return;
    for (const _QV_LERP_KEY& q : lt_Q_key)
      if (q.keyobj.Get() == key) return;
    lt_Q_key.push_back(nk);
    // The key that nk will follow: the one in charge if the queue was empty, else the one queued
    // just before it.
    const _QV_LERP_KEY before = lt_Q_key.size() == 1 ? default_Key : lt_Q_key[lt_Q_key.size() - 2];
    recent_default_key = default_Key;
    s->OnAddKey(type, before, nk);
  } else {
    default_Key = nk;
  }
  key->plaing = true;
  key->SetEnabled(true);
  Priority_cur = key->Priority;
  if (s->deubg) debug_lt_objkey.emplace_back(key);
}

void _QV_LERP_KEY_LAYER::PreUpdate() {
  if (QV_LerpKeyObj* k = default_Key.keyobj.Get()) k->update_Framed = false;
  for (const _QV_LERP_KEY& q : lt_Q_key)
    if (QV_LerpKeyObj* k = q.keyobj.Get()) k->update_Framed = false;
}

namespace {
// A key may sit in several layers, so the mark on the key object keeps Update_CurFrame to one call
// a frame, however many layers use it.
void FrameOnce(QV_LerpKeyObj* k) {
  if (k->update_Framed) return;
  k->update_Framed = true;
  k->Update_CurFrame();
}
}  // namespace

void _QV_LERP_KEY_LAYER::Update() {
  QV_LerpKeyObj* cur = default_Key.keyobj.Get();
  if (!cur) return;
  FrameOnce(cur);
  float r = 0;
  if (lt_Q_key.empty()) {
    // With nothing waiting, the key blends from the system's first values. A key promoted from the
    // queue brings its full elapsed time along, so r stays 1 here and it holds its own value
    // rather than blending in again.
    default_Key.Update(r);
    cur->Blend_Value(*this, r, type);
    return;
  }
  _QV_LERP_KEY& next = lt_Q_key.front();
  QV_LerpKeyObj* nk = next.keyobj.Get();
  if (!nk) {  // a waiting key object that is gone leaves the queue
    lt_Q_key.erase(lt_Q_key.begin());
    return;
  }
  FrameOnce(nk);
  // Only the front of the queue advances; the keys behind it keep their elapsed time at 0 until
  // they get there.
  const bool done = next.Update(r);
  nk->Blend(*this, r, type);
  if (done) {
    default_Key.End();
    default_Key = next;
    lt_Q_key.erase(lt_Q_key.begin());
    // Runs last, so the callback finds the new key in charge and already off the queue.
    default_Key.Start_RecvFunc();
  }
}

void _QV_LERP_KEY_LAYER_LOCK_ADD_ORDER::Start_Locking() const { QV_LerpKeySys::LockAddKey(type, true); }
void _QV_LERP_KEY_LAYER_LOCK_ADD_ORDER::End_Locking() const { QV_LerpKeySys::LockAddKey(type, false); }

// ---- QV_LerpKeySys

void QV_LerpKeySys::BindLayers() {
  layer_Pos.Init(this, QV_LERP_KEY_ACTION::Pos);
  layer_Rot.Init(this, QV_LERP_KEY_ACTION::Rot);
  layer_LockAt.Init(this, QV_LERP_KEY_ACTION::LookAt);
  layer_RollAngle.Init(this, QV_LERP_KEY_ACTION::RollAngle);
}

void QV_LerpKeySys::Awake() {
  QV_Log::Info("QV_LerpKeySys : Awake : " + GetGameObject()->name);
  BindLayers();
  OnAwake();
}

_QV_LERP_KEY_LAYER& QV_LerpKeySys::Layer(QV_LERP_KEY_ACTION t) {
  switch (t) {
    case QV_LERP_KEY_ACTION::Rot: return layer_Rot;
    case QV_LERP_KEY_ACTION::LookAt: return layer_LockAt;
    case QV_LERP_KEY_ACTION::RollAngle: return layer_RollAngle;
    default: return layer_Pos;
  }
}

void QV_LerpKeySys::AddKey(QV_LerpKeyObj* key, float _blend_time, bool resume, QV_Component* mono,
                           const std::string& func) {
  if (!key) return;
  key->par_sys = this;
  // Anything below 0.01 s takes the system's default, including the -1 that a key's blend_Time
  // starts with.
  if (_blend_time < 0.01f) _blend_time = blend_default;
  if (key->use_Pos) layer_Pos.AddKey(key, _blend_time, resume, mono, func);
  if (key->use_Rot) layer_Rot.AddKey(key, _blend_time, resume, mono, func);
  if (key->use_LookAt) layer_LockAt.AddKey(key, _blend_time, resume, mono, func);
  if (key->use_RollAngle) layer_RollAngle.AddKey(key, _blend_time, resume, mono, func);
}

void QV_LerpKeySys::Set_CurTransValue(QV_Vec3 p, QV_Quat r, QV_Vec3 lk, float roll) {
  pos_cur = pos_first = p;
  rot_cur = rot_first = r;
  lookAt_cur = lookAt_first = lk;
  rollAnlge_cur = rollAnlge_first = roll;
}

void QV_LerpKeySys::Update_Key() {
  // All marks are cleared before any layer updates; clearing them layer by layer would let a key
  // shared by two layers run Update_CurFrame twice in a frame.
  layer_Pos.PreUpdate();
  layer_Rot.PreUpdate();
  layer_LockAt.PreUpdate();
  layer_RollAngle.PreUpdate();
  layer_Pos.Update();
  layer_Rot.Update();
  layer_LockAt.Update();
  layer_RollAngle.Update();
}

void QV_LerpKeySys::Update_TransObj() {
  // Position goes first so that LookAt aims from the new place. The roll replaces a whole local
  // rotation, so on the same transform as tr_Rot it would overwrite the rotation just set.
  if (QV_Transform* t = tr_Pos.Get()) t->SetPosition(pos_cur);
  if (QV_Transform* t = tr_Rot.Get()) t->SetRotation(rot_cur);
  if (QV_Transform* t = tr_LookAt.Get()) t->LookAt(lookAt_cur);
  if (QV_Transform* t = tr_RollAngle.Get()) t->SetLocalRotation(QV_Quat::Euler(0, 0, rollAnlge_cur));
}

void QV_LerpKeySys::LockAddKey(QV_LERP_KEY_ACTION type, bool b) {
  if (QV_LerpKeySys* s = g_default.Get()) s->Layer(type).Lock_Add = b;
}

void QV_LerpKeySys::InitPriority() {
  if (QV_LerpKeySys* s = g_default.Get()) {
    s->layer_Pos.InitPriority();
    s->layer_Rot.InitPriority();
    s->layer_LockAt.InitPriority();
    s->layer_RollAngle.InitPriority();
  }
}

QV_Transform* QV_LerpKeySys::Trans_Pos() { return g_default ? g_default->tr_Pos.Get() : nullptr; }
QV_Transform* QV_LerpKeySys::Trans_Rot() { return g_default ? g_default->tr_Rot.Get() : nullptr; }
QV_Transform* QV_LerpKeySys::Trans_LookAt() { return g_default ? g_default->tr_LookAt.Get() : nullptr; }
QV_Transform* QV_LerpKeySys::Trans_RollAngle() { return g_default ? g_default->tr_RollAngle.Get() : nullptr; }
QV_Vec3 QV_LerpKeySys::CurPos() {
  QV_Transform* t = Trans_Pos();
  return t ? t->Position() : QV_Vec3::Zero();
}
QV_Vec3 QV_LerpKeySys::Pos_Cur() { return g_default ? g_default->pos_cur : QV_Vec3::Zero(); }
QV_Quat QV_LerpKeySys::Rot_Cur() { return g_default ? g_default->rot_cur : QV_Quat::Identity(); }
QV_Vec3 QV_LerpKeySys::LookAt_Cur() { return g_default ? g_default->lookAt_cur : QV_Vec3::Zero(); }
float QV_LerpKeySys::RollAnlge_Cur() { return g_default ? g_default->rollAnlge_cur : 0.0f; }

// ---- QV_LerpKeyObj

QV_Vec3 QV_LerpKeyObj::Update_Pos() { return use_sample_Pos ? sample_Pos : GetTransform()->Position(); }
QV_Quat QV_LerpKeyObj::Update_Rot() { return use_sample_Rot ? sample_Rot : GetTransform()->Rotation(); }
QV_Vec3 QV_LerpKeyObj::Update_LookAt() { return use_sample_LookAt ? sample_LookAt : GetTransform()->Position(); }
float QV_LerpKeyObj::Update_RollAngle() { return use_sample_RollAngle ? sample_RollAngle : 0.0f; }

bool QV_LerpKeyObj::Enter_Key(QV_LerpKeySys* tar_sys, bool resume, QV_Component* mono, const std::string& func) {
  QV_Log::Info("QV_LerpKeyObj : Enter_Key : " + GetGameObject()->name);
  if (!tar_sys) tar_sys = QV_LerpKeySys::g_default.Get();
  if (!tar_sys) return false;
  // The true returned below means that a system was found, not that a layer accepted the key; a
  // locked layer or a higher priority floor still refuses it.
  tar_sys->AddKey(this, blend_Time, resume, mono, func);
  par_sys = tar_sys;
  if (!resume) OnStartLerp();
  return true;
}

void QV_LerpKeyObj::Func_End() {
  // Reached once for each layer the key leaves, so a key that was in charge of two channels comes
  // here twice.
  plaing = false;
  endFunc.Func(static_cast<QV_Object*>(this));
}

float QV_LerpKeyObj::ElapseTime() const { return static_cast<float>(QV_Time::Time()) - StartKeyTime; }

QV_Quat QV_LerpKeyObj::LookAtRot(QV_Vec3 self, QV_Vec3 tar, bool roll_zero) {
  (void)roll_zero;
  return QV_Quat::LookRotation(tar - self, QV_Vec3::Up());
}

void QV_LerpKeyObj::Blend(_QV_LERP_KEY_LAYER& layer, float ratio, QV_LERP_KEY_ACTION t) {
  Apply(layer.sys.Get(), ratio, t, layer.default_Key.keyobj.Get());
}

void QV_LerpKeyObj::Blend_Value(_QV_LERP_KEY_LAYER& layer, float ratio, QV_LERP_KEY_ACTION t) {
  Apply(layer.sys.Get(), ratio, t, nullptr);
}

void QV_LerpKeyObj::Apply(QV_LerpKeySys* s, float ratio, QV_LERP_KEY_ACTION t, QV_LerpKeyObj* from) {
  if (!s) return;
  // The curve may leave 0..1: the other channels use the clamped c, while the rotation passes the
  // raw e to Slerp. Moving from 0 to 10, e = 0.25 gives 2.5 and e = 1.2 stops at 10.
  const float e = curve.Evaluate(ratio);
  const float c = std::clamp(e, 0.0f, 1.0f);
  switch (t) {
    case QV_LERP_KEY_ACTION::Pos: {
      const QV_Vec3 a = from ? from->Update_Pos() : s->pos_first;
      s->pos_cur = a + (Update_Pos() - a) * c;
      break;
    }
    case QV_LERP_KEY_ACTION::Rot: {
      const QV_Quat a = from ? from->Update_Rot() : s->rot_first;
      s->rot_cur = QV_Quat::Slerp(a, Update_Rot(), e);
      break;
    }
    case QV_LERP_KEY_ACTION::LookAt: {
      const QV_Vec3 a = from ? from->Update_LookAt() : s->lookAt_first;
      s->lookAt_cur = a + (Update_LookAt() - a) * c;
      break;
    }
    case QV_LERP_KEY_ACTION::RollAngle: {
      // Plain numbers with no wrap at 360: going from 350 to 10, c = 0.5 gives 180.
      const float a = from ? from->Update_RollAngle() : s->rollAnlge_first;
      s->rollAnlge_cur = a + (Update_RollAngle() - a) * c;
      break;
    }
  }
}
