#include "toolkit/QVSound.h"

#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_Scene.h"
#include "engine/QV_Tween.h"

namespace {

QV_PoolLink* Pools() {
  QV_PoolLink* link = QV_PoolLink::Get();
  if (!link) QV_Log::Error("QVPool Not Find QVPoolGlobal obj");
  return link;
}

}  // namespace

QV_Handle<QVSoundMng> QVSoundMng::g;
QV_Handle<QVSoundMng> QVSound::g_Mng;

void QVSoundObj::AllocInstQV(QV_GameObject*) { audio_src = GetComponent<QV_AudioSource>(); }

void QVSoundObj::StartInstQV() {
  bStartFrame = true;
  clip_next = {};
  bgmName_next.clear();
}

void QVSoundObj::EndInstQV() {
  if (QV_AudioSource* s = audio_src.Get()) s->Stop();
}

void QVSoundObj::Update() {
  if (bBGM) return;
  QV_AudioSource* s = audio_src.Get();
  if (!s || s->IsPlaying()) return;
  if (bStartFrame) {
    bStartFrame = false;
    return;
  }
  QVSoundMng::OnEnd_SoundObj_S(this);
}

void QVSoundMng::InitSoundPool() {
  if (init) return;
  init = true;
  g = this;
  QV_Scene* scene = GetScene();
  if (!scene) return;
  QV_GameObject* t = scene->CreateObject("QVSoundObj");
  t->SetActive(false);  // a template: its parts never wake
  auto* src = t->AddComponent<QV_AudioSource>();
  src->playOnAwake = false;
  t->AddComponent<QVSoundObj>();
  auto* tw = t->AddComponent<QV_TweenVolume>();
  tw->from = 0.01f;
  tw->to = BGM_volume;
  tw->duration = 0.2f;
  tw->SetEnabled(false);
  prf_snd_obj = t;
  if (QV_PoolLink* link = Pools()) link->Init_PoolObj(t);
}

QVSoundObj* QVSoundMng::PlaySound(const QV_AudioClip& clip, std::string_view bgmName, bool bOrder, float vol) {
  if (!clip.IsSet() || (bgmName.empty() && !playEff)) return nullptr;
  QV_PoolLink* link = Pools();
  QV_GameObject* o = link ? link->GetNewInst(prf_snd_obj.Get()) : nullptr;
  if (!o) return nullptr;
  QVSoundObj* snd = o->GetComponent<QVSoundObj>();
  QV_AudioSource* src = snd ? snd->audio_src.Get() : nullptr;
  if (!src) {
    link->ReturnInst(o);
    return nullptr;
  }
  src->clip = clip;
  snd->sndMng = this;
  snd->bOrder = bOrder;
  if (bgmName.empty()) {
    snd->bBGM = false;
    src->loop = false;
    src->volume = vol;
    src->Play();
    return snd;
  }
  snd->bBGM = true;
  src->loop = true;
  src->volume = playBGM ? vol : 0;
  auto it = dic_PlayBGM.find(bgmName);
  if (it != dic_PlayBGM.end())
    if (QVSoundObj* cur = it->second.Get(); cur && cur->audio_src && cur->audio_src->clip == clip) {
      link->ReturnInst(o);
      return nullptr;
    }
  src->Play();
  StopBGM(bgmName);
  dic_PlayBGM[std::string(bgmName)] = snd;
  return snd;
}

void QVSoundMng::StopBGM(std::string_view bgmName) {
  auto it = dic_PlayBGM.find(bgmName);
  if (it == dic_PlayBGM.end()) return;
  QV_Handle<QVSoundObj> h = it->second;
  dic_PlayBGM.erase(it);
  if (QVSoundObj* s = h.Get()) OnEnd_SoundObj(s);
}

void QVSoundMng::ToggleSoundEff(bool auto_toggle, bool user_toggle) { playEff = auto_toggle ? !playEff : user_toggle; }

void QVSoundMng::ToggleBGM(bool auto_toggle, bool user_toggle) {
  if (!auto_toggle && user_toggle == playBGM) return;
  playBGM = auto_toggle ? !playBGM : user_toggle;
  for (const auto& [name, h] : dic_PlayBGM) {
    QVSoundObj* s = h.Get();
    QV_AudioSource* src = s ? s->audio_src.Get() : nullptr;
    if (!src) continue;
    if (playBGM)
      src->Play();
    else
      src->Stop();
  }
}

void QVSoundMng::OnEnd_SoundObj(QVSoundObj* qv_snd_obj) {
  if (!qv_snd_obj) return;
  QV_Handle<QVSoundObj> keep = qv_snd_obj;
  if (qv_snd_obj->clip_next.IsSet()) PlaySound(qv_snd_obj->clip_next, qv_snd_obj->bgmName_next, false, 1);
  QVSoundObj* s = keep.Get();
  if (!s) return;
  if (QV_PoolLink* link = Pools()) link->ReturnInst(s->GetGameObject());
}

void QVSoundMng::OnEnd_SoundObj_S(QVSoundObj* qv_snd_obj) {
  // Without the manager the player still goes back, so it is not held for good.
  if (QVSoundMng* m = g.Get())
    m->OnEnd_SoundObj(qv_snd_obj);
  else if (QV_PoolLink* link = Pools(); link && qv_snd_obj)
    link->ReturnInst(qv_snd_obj->GetGameObject());
}

void QVSound::Init() {
  QV_Scene* scene = QV_Scene::Current();
  QV_GameObject* o = scene ? scene->Find("_QVSoundMng") : nullptr;
  QVSoundMng* m = o ? o->GetComponent<QVSoundMng>() : nullptr;
  if (!m) {
    QV_Log::Error("QVSound Not Find _QVSoundMng obj");
    g_Mng = nullptr;
    return;
  }
  g_Mng = m;
  m->InitSoundPool();
}

void QVSound::ToggleBGM(bool auto_toggle, bool user_toggle) {
  if (QVSoundMng* m = g_Mng.Get()) m->ToggleBGM(auto_toggle, user_toggle);
}

void QVSound::ToggleSoundEff(bool auto_toggle, bool user_toggle) {
  if (QVSoundMng* m = g_Mng.Get()) m->ToggleSoundEff(auto_toggle, user_toggle);
}

QVSoundObj* QVSound::PlaySound(const QV_AudioClip& clip, std::string_view bgmName, bool bOrder, float vol) {
  QVSoundMng* m = g_Mng.Get();
  return m ? m->PlaySound(clip, bgmName, bOrder, vol) : nullptr;
}
