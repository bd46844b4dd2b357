/*
 * Plays clips on pooled players: the static calls forward to the bound manager, which takes a copy
 * of its template from the pool, sets up its audio source and starts it. An effect watches its own
 * source in Update and goes back through the manager, while music stays in a map by name until it
 * is stopped or replaced. A player taken back by the pool also leaves that map through its
 * EndInstQV hook. Init has to come first, since it binds the manager and has it build the
 * template.
 */
#include "toolkit/QVSound.h"

#include <utility>

#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_Random.h"
#include "engine/QV_Scene.h"
#include "engine/QV_Tween.h"

namespace {

QV_PoolLink* Pools() {
  QV_PoolLink* link = QV_PoolLink::Get();
  if (!link) QV_Log::Error("QVPool Not Find QVPoolGlobal obj");
  return link;
}

// The result points into the caller's list, so it holds only while that list is left unchanged.
const QV_AudioClip* PickOne(const std::vector<QV_AudioClip>& list) {
  if (list.empty()) return nullptr;
  return &list[static_cast<size_t>(QV_Random::Range(0, static_cast<int32_t>(list.size())))];
}

}  // namespace

QV_Handle<QVSoundMng> QVSoundMng::g;
QV_Handle<QVSoundMng> QVSound::g_Mng;

// ---- QVSoundObj

void QVSoundObj::AllocInstQV(QV_GameObject*) { audio_src = GetComponent<QV_AudioSource>(); }

// Copies are reused, so a follow-up left from the previous use is cleared here, or it would start
// when the new sound ends.
void QVSoundObj::StartInstQV() {
  bStartFrame = true;
  clip_next = {};
  bgmName_next.clear();
}

void QVSoundObj::EndInstQV() {
  if (QV_AudioSource* s = audio_src.Get()) s->Stop();
  // A player handed back by anyone must not stay registered as music: the pool would hand it
  // out again as something else while the switch still starts and stops it.
  if (QVSoundMng* m = sndMng.Get()) m->Unregister(this);
}

void QVSoundObj::NextInput_Sound(const QV_AudioClip& clip, std::string_view bgmName) {
  clip_next = clip;
  bgmName_next = bgmName;
}

void QVSoundObj::Update() {
  // Music ends only through its manager; a source silenced by the music switch must not send its
  // player back to the pool.
  if (bBGM) return;
  QV_AudioSource* s = audio_src.Get();
  if (!s || s->IsPlaying()) return;
  if (bStartFrame) {
    bStartFrame = false;
    return;
  }
  QVSoundMng::OnEnd_SoundObj_S(this);
}

// ---- QVSoundMng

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
  // An empty name marks an effect, so the effects switch never blocks music.
  if (!clip.IsSet() || (bgmName.empty() && !playEff) || !prf_snd_obj) return nullptr;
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
  // Set before the player can be registered, because EndInstQV reaches the map through this
  // handle.
  snd->sndMng = this;
  snd->bOrder = bOrder;
  snd->play_vol = vol;
  if (bgmName.empty()) {
    snd->bBGM = false;
    src->loop = false;
    src->volume = vol;
    src->Play();
    return snd;
  }
  snd->bBGM = true;
  src->loop = true;
  // With the switch off, music still starts and is registered, only at volume 0; ApplyBGM later
  // restores play_vol.
  src->volume = playBGM ? vol : 0;
  // The same clip under the same name goes on undisturbed: the fresh copy is returned and the
  // caller gets nullptr, although that music is still registered. An entry whose player is gone
  // does not count as the same music.
  auto it = dic_PlayBGM.find(bgmName);
  if (it != dic_PlayBGM.end())
    if (QVSoundObj* cur = it->second.Get(); cur && cur->audio_src && cur->audio_src->clip == clip) {
      link->ReturnInst(o);
      return nullptr;
    }
  src->Play();
  // The ended music's follow-up may take the same name; the new music replaces that one too,
  // or it would loop on unregistered where nothing can stop it.
  while (dic_PlayBGM.contains(bgmName)) StopBGM(bgmName);
  dic_PlayBGM[std::string(bgmName)] = snd;
  return snd;
}

void QVSoundMng::StopBGM(std::string_view bgmName) {
  auto it = dic_PlayBGM.find(bgmName);
  if (it == dic_PlayBGM.end()) return;
  QV_Handle<QVSoundObj> h = it->second;
  // Erased even when the handle no longer leads to a player; otherwise the loop in PlaySound that
  // waits for the name to become free would never end.
  dic_PlayBGM.erase(it);
  if (QVSoundObj* s = h.Get()) OnEnd_SoundObj(s);
}

bool QVSoundMng::Check_BGM(std::string_view bgmName) const {
  auto it = dic_PlayBGM.find(bgmName);
  return it != dic_PlayBGM.end() && it->second.Get();
}

void QVSoundMng::ToggleSoundEff(bool auto_toggle, bool user_toggle) { playEff = auto_toggle ? !playEff : user_toggle; }

void QVSoundMng::ToggleBGM(bool auto_toggle, bool user_toggle) {
  bool want = auto_toggle ? !playBGM : user_toggle;
  // Recorded before the early return, so that asking for the value already in effect still counts.
  // If a wait has turned music off and the caller asks for off, nothing changes now, but the wait
  // then leaves it off.
  if (waitToggle_count_ > 0) waitToggle_restore_ = want;  // the caller's choice outlasts the wait
  if (!auto_toggle && user_toggle == playBGM) return;
  ApplyBGM(want);
}

void QVSoundMng::ApplyBGM(bool on) {
  playBGM = on;
  for (const auto& [name, h] : dic_PlayBGM) {
    QVSoundObj* s = h.Get();
    QV_AudioSource* src = s ? s->audio_src.Get() : nullptr;
    if (!src) continue;
    if (on) {
      // Music started while the switch was off began at volume 0.
      src->volume = s->play_vol;
      src->Play();
    } else {
      src->Stop();
    }
  }
}

// Ends one pending wait, also when its routine is cut short; the last one restores the switch.
struct QVSoundMng::WaitToggleEnd {
  QV_Handle<QVSoundMng> mng;
  ~WaitToggleEnd() {
    QVSoundMng* m = mng.Get();
    // The handle covers a manager that is gone before its routine. With waits of 2 and 5 seconds
    // started together, the first to end lowers the count from 2 to 1 and stops here; the second
    // reaches 0 and goes on to restore.
    if (!m || m->waitToggle_count_ <= 0 || --m->waitToggle_count_ > 0) return;
    // Applied only on a difference, since ApplyBGM(true) would start music that is already playing
    // again.
    if (m->playBGM != m->waitToggle_restore_) m->ApplyBGM(m->waitToggle_restore_);
  }
};

QV_Routine QVSoundMng::CO_Wait_ToggleBGM(float fWait) {
  if (waitToggle_count_++ == 0) {
    waitToggle_restore_ = playBGM;
    ApplyBGM(!playBGM);
  }
  // Lives in the routine's own frame, so its destructor runs both after the wait and when the
  // suspended routine is destroyed. It is created after the count is raised, so each raise is
  // matched by one lowering.
  WaitToggleEnd end{this};
  co_await QV_Wait::RealSeconds(fWait);
}

void QVSoundMng::Wait_ToggleBGM(float fWait) { StartRoutine(CO_Wait_ToggleBGM(fWait), "CO_Wait_ToggleBGM"); }

void QVSoundMng::Wait_ToggleBGM(const QV_AudioClip& snd_time) { Wait_ToggleBGM(snd_time.length + 1); }

void QVSoundMng::Unregister(const QVSoundObj* s) {
  // Matches by player and not by name, because a player does not store the name it is registered
  // under.
  std::erase_if(dic_PlayBGM, [s](const auto& kv) { return kv.second.Get() == s; });
}

void QVSoundMng::OnEnd_SoundObj(QVSoundObj* qv_snd_obj) {
  if (!qv_snd_obj) return;
  QV_Handle<QVSoundObj> keep = qv_snd_obj;
  // Taken off first: the follow-up's PlaySound may replace music of this player's name, which
  // would end this player a second time and play the follow-up twice.
  QV_AudioClip next = std::exchange(qv_snd_obj->clip_next, {});
  std::string next_name = std::exchange(qv_snd_obj->bgmName_next, {});
  // Must come before the follow-up starts: one with the same clip and name would otherwise be
  // taken for the music already playing and be dropped.
  Unregister(qv_snd_obj);
  if (next.IsSet()) PlaySound(next, next_name, false, 1);
  QVSoundObj* s = keep.Get();
  if (!s) return;
  // Returned last, so the follow-up has already been given a copy of its own.
  if (QV_PoolLink* link = Pools()) link->ReturnInst(s->GetGameObject());
}

void QVSoundMng::OnEnd_SoundObj_S(QVSoundObj* qv_snd_obj) {
  // Without the manager the player still goes back, so it is not held for good.
  if (QVSoundMng* m = g.Get())
    m->OnEnd_SoundObj(qv_snd_obj);
  else if (QV_PoolLink* link = Pools(); link && qv_snd_obj)
    link->ReturnInst(qv_snd_obj->GetGameObject());
}

void QVSoundMng::StopAll_Init() {
  // The players go straight back to the pool without passing through OnEnd_SoundObj, so follow-ups
  // still waiting do not start.
  dic_PlayBGM.clear();
  if (QV_GameObject* t = prf_snd_obj.Get())
    if (QV_PoolLink* link = Pools()) link->ReturnInst_All(t);
}

void QVSoundMng::SoundPool_All_Volume(float) {}

// ---- QVSound

void QVSound::Init() {
  QV_Scene* scene = QV_Scene::Current();
  QV_GameObject* o = scene ? scene->Find("_QVSoundMng") : nullptr;
  QVSoundMng* m = o ? o->GetComponent<QVSoundMng>() : nullptr;
  if (!m) {
    QV_Log::Error("QVSound Not Find _QVSoundMng obj");
    // Drops an earlier binding, so that later calls do nothing instead of reaching a manager found
    // by a previous Init.
    g_Mng = nullptr;
    return;
  }
  g_Mng = m;
  m->InitSoundPool();
}

QVSoundObj* QVSound::PlaySound(const QV_AudioClip& clip, std::string_view bgmName, bool bOrder, float vol) {
  QVSoundMng* m = g_Mng.Get();
  return m ? m->PlaySound(clip, bgmName, bOrder, vol) : nullptr;
}

QVSoundObj* QVSound::PlaySound(const std::vector<QV_AudioClip>& snd_list, std::string_view bgmName, bool bOrder,
                               float vol) {
  const QV_AudioClip* c = PickOne(snd_list);
  return c ? PlaySound(*c, bgmName, bOrder, vol) : nullptr;
}

QVSoundObj* QVSound::PlaySound_OneShot_Random(const std::vector<QV_AudioClip>& snd_list) {
  return PlaySound(snd_list, "", false, 1);
}

QVSoundObj* QVSound::PlaySound(std::string_view, std::string_view, std::string_view, bool, float) { return nullptr; }

QVSoundObj* QVSound::PlaySound(const std::vector<std::string>&, std::string_view, std::string_view, bool) {
  return nullptr;
}

QVSoundObj* QVSound::PlaySound_OneShot_Random(const std::vector<std::string>&, std::string_view) { return nullptr; }

bool QVSound::Check_BGM(std::string_view bgmName) {
  QVSoundMng* m = g_Mng.Get();
  return m && m->Check_BGM(bgmName);
}

void QVSound::StopBGM(std::string_view bgmName) {
  if (QVSoundMng* m = g_Mng.Get()) m->StopBGM(bgmName);
}

void QVSound::StopAll_Init() {
  if (QVSoundMng* m = g_Mng.Get()) m->StopAll_Init();
}

void QVSound::ToggleSoundEff(bool auto_toggle, bool user_toggle) {
  if (QVSoundMng* m = g_Mng.Get()) m->ToggleSoundEff(auto_toggle, user_toggle);
}

void QVSound::ToggleBGM(bool auto_toggle, bool user_toggle) {
  if (QVSoundMng* m = g_Mng.Get()) m->ToggleBGM(auto_toggle, user_toggle);
}

void QVSound::Wait_ToggleBGM(const QV_AudioClip& snd_time) {
  if (QVSoundMng* m = g_Mng.Get()) m->Wait_ToggleBGM(snd_time);
}

bool QVSound::Get_ToggleBGM() {
  QVSoundMng* m = g_Mng.Get();
  // False means either that the switch is off or that no manager is bound.
  return m && m->playBGM;
}

bool QVSound::Get_ToggleBGMSndEff() {
  QVSoundMng* m = g_Mng.Get();
  return m && m->playEff;
}

// The empty name makes it an effect, so it plays once and obeys the effects switch.
QVSoundObj* _QVSound_Play::Play() const { return QVSound::PlaySound(clips, "", false, volume); }
