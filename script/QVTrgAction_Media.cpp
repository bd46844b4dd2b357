/*
 * Starts media and camera effects when a player runs an action, and arranges how that action ends.
 * Clips, shakes and fades schedule an end-wait, but only under IsSyncMode; the object mover and
 * the timed material call back by a registered name; a timeline is polled in OnUpdate until it no
 * longer plays. Changing camera flags, switching UI camera input and playing a sound start no end
 * of their own.
 */
#include "script/QVTrgAction_Media.h"

#include <cmath>

#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_Tween.h"
#include "toolkit/QVSound.h"
#include "toolkit/QV_Engine.h"
#include "toolkit/QV_Path.h"
#include "toolkit/QV_Shake.h"
#include "toolkit/QV_TimeMaterial.h"
#include "toolkit/QV_Widget.h"

namespace {

// Whether an end call-back by name may end the action: only while it runs.
bool Running(const QVTrgAction_Mono& a) { return !a.IsPlayed_end() && a.GetGameObject()->IsActiveSelf(); }

}  // namespace

// ---- QVTrgAction_Ani_Mono

void QVTrgAction_Ani_Mono::OnAction() {
  if (use_clipTime_EndTime && ani_clip.IsSet()) anit_ani_endTime = ani_clip.length;
  QV_GameObject* go = GetExecuteObj();
  if (!go) QV_Log::Error("QVTrgAction_Ani_Mono : no execute object : " + GetGameObject()->name);
  float t = anit_ani_endTime;
  if (anit_name.empty()) {
    QV_Animation* ani = go ? go->GetComponent<QV_Animation>() : nullptr;
    // A play time of 2 is passed on and also waited for. With 0.01 or less the clip is
    // cross-played and the returned time becomes the wait; a negative return starts no wait.
    if (t > 0.01f)
      QV_Engine::AnimationClip_Play_Time_Ratio(ani, ani_clip, t, 1, false);
    else
      t = QV_Engine::AnimationClip_CrossPlay(ani, ani_clip, -1, 1, false, true, false);
  } else {
    QV_Log::Info("Ani_Mono : anit_name : " + anit_name);
    if (QV_Animator* anit = go ? go->GetComponent<QV_Animator>() : nullptr) {
      if (anit_name_Value.empty())
        anit->Play(anit_name);
      else
        QV_Engine::AnimatorPlay_TotalTimeSpeed(anit, ani_clip, anit_name, anit_name_Value, anit_PlayTime);
    }
    // The animator call gets anit_PlayTime but the wait follows anit_ani_endTime, so 3 in the
    // latter holds a waiting player for 3 seconds whatever the state takes. Below 0.01 no end is
    // scheduled here.
    if (t < 0.01f) return;
  }
  if (IsSyncMode()) EndAction_Wait(t);
}

// ---- QVTrgAction_AniMove_MultyObj

const QV_CallTable& QVTrgAction_AniMove_MultyObj::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QVTrgAction_Default_Mono::CallTable())
                                    .Method("OnEnd_QV", &QVTrgAction_AniMove_MultyObj::OnEnd_QV);
  return t;
}

void QVTrgAction_AniMove_MultyObj::OnAction() {
  QV_AniMove_MultyObj* m = qv_amm.Get();
  if (!m) {
    QV_Log::Error("QVTrgAction_AniMove_MultyObj : no mover : " + GetGameObject()->name);
    return;
  }
  m->endFunc.Set(GetGameObject(), "OnEnd_QV");
}

void QVTrgAction_AniMove_MultyObj::OnEnd_QV() {
  // Both tests in Running matter: End_AllAction hides an action without setting played_end, and an
  // action with noEnd_Hide_GameObj stays active after its end. Without them a late call-back would
  // advance the player again.
  if (Running(*this)) EndAction(false);
}

// ---- QVTrgAction_CamProp

void QVTrgAction_CamProp::OnAction() {
  if (QV_Camera* c = cam.Get())
    c->clearFlags = cameraClearFlags;
  else
    QV_Log::Error("QVTrgAction_CamProp : no camera : " + GetGameObject()->name);
}

// ---- QVTrgAction_CamShake

void QVTrgAction_CamShake::OnAction() {
  if (QV_Camera* c = cam.Get()) {
    QV_GameObject* go = c->GetGameObject();
    QVShakeLocalTrans* s = go->GetComponent<QVShakeLocalTrans>();
    if (!s) s = go->AddComponent<QVShakeLocalTrans>();
    s->SetFirstTrans();
    s->Shaking_Start(time, kTerm, QV_Vec3(noise, noise, noise), true, QVSHAKING_TYPE::RANDOM_BALANCE, false,
                     TRANS_TYPE::POS);
  } else {
    QV_Log::Error("QVTrgAction_CamShake : no camera : " + GetGameObject()->name);
  }
  // Outside the camera check, so a missing camera still lets a waiting player go on after the set
  // time.
  if (IsSyncMode()) EndAction_Wait(time);
}

// ---- QVTrgAction_Widget_Cam

void QVTrgAction_Widget_Cam::OnAction() { QV_Widget::Cam_EventSrc(cam_Input_Enable); }

// ---- QVTrgAction_Widget_FadeInOut

void QVTrgAction_Widget_FadeInOut::OnAction() {
  // Stays -1 when neither fade is set, and EndAction_Wait starts nothing for a negative value.
  // When both are set the reverse block runs last, so 0.5 in and 2 out gives a wait of 2.
  float wait = -1;
  QV_Tween* tw = QV_Widget::tw_FadeIn.Get();
  if (!tw && (simple_In > 0.01f || simple_Out > 0.01f))
    QV_Log::Error("QVTrgAction_Widget_FadeInOut : no fade tween");
  if (simple_In > 0.01f) {
    if (tw) {
      tw->duration = simple_In;
      tw->SetFactor(0);
      tw->PlayForward();
    }
    wait = simple_In;
  }
  if (simple_Out > 0.01f) {
    if (tw) {
      tw->duration = simple_Out;
      tw->SetFactor(1);
      tw->PlayReverse();
    }
    wait = simple_Out;
  }
  if (IsSyncMode()) EndAction_Wait(wait);
}

// ---- QVTrgAction_PlayableDirector

void QVTrgAction_PlayableDirector::OnAction() {
  QV_Timeline* tl = playableDirector.Get();
  if (!tl) {
    QV_Log::Error("QVTrgAction_PlayableDirector : no timeline : " + GetGameObject()->name);
  } else if (stop) {
    tl->Stop();
    tl->GetGameObject()->SetActive(false);
  } else {
    tl->GetGameObject()->SetActive(true);
    tl->Play();
  }
  if (timer_end > 0.001f) StartRoutine(CO_StopTimer(timer_end), "CO_StopTimer");
}

QV_Routine QVTrgAction_PlayableDirector::CO_StopTimer(float wait) {
  co_await QV_Wait::Seconds(wait);
  // Only the timeline is stopped; OnUpdate then finds it not playing and ends the action. The
  // handle is looked up again because the timeline may have gone during the wait.
  if (QV_Timeline* tl = playableDirector.Get()) tl->Stop();
}

void QVTrgAction_PlayableDirector::OnUpdate() {
  QV_Timeline* tl = playableDirector.Get();
  // A stopped or missing timeline falls through as well, so in a waiting player the action ends on
  // its first update.
  if (tl && tl->IsPlaying()) return;
  if (End_Hide_playableDirector) {
    QV_Log::Info("PlayableDirector : End_Hide_playableDirector");
    if (tl) tl->GetGameObject()->SetActive(false);
  }
  // Kept visible after its end it is updated again: it ends once.
  if (!played_end && IsSyncMode()) EndAction(false);
}

// ---- QVTrgAction_SoundPlay

void QVTrgAction_SoundPlay::OnAction() { QVSound::PlaySound(clip, bgm ? "MAIN_BGM" : "", false, vol); }

// ---- QVTrgAction_TimeMaterial

const QV_CallTable& QVTrgAction_TimeMaterial::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QVTrgAction_Default_Mono::CallTable())
                                    .Method("OnEnd_TimeMat", &QVTrgAction_TimeMaterial::OnEnd_TimeMat);
  return t;
}

void QVTrgAction_TimeMaterial::OnAction() {
  QV_TimeMaterial* tm = qv_tm.Get();
  if (!tm) {
    QV_Log::Error("QVTrgAction_TimeMaterial : no timed material : " + GetGameObject()->name);
    return;
  }
  // Registered before Start_Mat so that a material finishing at once already has its call-back.
  tm->endFunc.Set(GetGameObject(), "OnEnd_TimeMat");
  tm->Start_Mat();
}

void QVTrgAction_TimeMaterial::OnEnd_TimeMat() {
  if (Running(*this)) EndAction(false);
}
