#pragma once
// Music and sound effects: the static facade QVSound forwards to the one QVSoundMng of the
// scene (on the object "_QVSoundMng"), which plays every clip on a pooled player (QVSoundObj).
// Effects play once and give their player back when done; music loops under a name, so another
// music of that name replaces it and the same music again changes nothing. Two switches, music
// and effects, follow the player's settings.
#include <map>
#include <string>
#include <string_view>

#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Media.h"
#include "toolkit/QVGoPoolObj.h"

class QVSoundMng;

// A pooled sound player.
class QVSoundObj : public QVGoPoolObj {
 public:
  QV_Handle<QV_AudioSource> audio_src;
  QV_Handle<QVSoundMng> sndMng;  // the manager that played it
  bool bOrder = false;           // the caller's order flag, stored only
  bool bStartFrame = false;      // from hand-out until its source is first seen silent
  QV_AudioClip clip_next;        // started when this one ends
  std::string bgmName_next;
  bool bBGM = false;
  QV_CLONE(QVSoundObj)

  void AllocInstQV(QV_GameObject* tmpl) override;
  void StartInstQV() override;
  // Stops the source.
  void EndInstQV() override;
  // An effect player ends on the second frame on which its source is found silent.
  void Update() override;
};

class QVSoundMng : public QV_Component {
 public:
  static QV_Handle<QVSoundMng> g;  // the manager that built its pool last
  QV_Handle<QV_GameObject> prf_snd_obj;
  std::map<std::string, QV_Handle<QVSoundObj>, std::less<>> dic_PlayBGM;
  float BGM_volume = 0.45f;
  bool playBGM = true;
  bool playEff = true;
  bool init = false;
  QV_CLONE(QVSoundMng)

  // Once per manager: builds the players' template (inactive scene object "QVSoundObj" with an
  // audio source, a QVSoundObj and a volume tween) and registers it as a pool template.
  void InitSoundPool();
  // The player now playing `clip`, or nullptr: none for no clip, for an effect while effects are
  // off, and for the music already playing that clip under `bgmName`.
  QVSoundObj* PlaySound(const QV_AudioClip& clip, std::string_view bgmName, bool bOrder, float vol);
  void StopBGM(std::string_view bgmName);
  void ToggleSoundEff(bool auto_toggle, bool user_toggle);
  // Acts only when `auto_toggle` is set or `user_toggle` differs from the switch; the music
  // registered then starts again from its beginning (on) or stops (off).
  void ToggleBGM(bool auto_toggle, bool user_toggle);
  // Plays its follow-up clip when it has one, then gives the player back to its pool.
  void OnEnd_SoundObj(QVSoundObj* qv_snd_obj);
  static void OnEnd_SoundObj_S(QVSoundObj* qv_snd_obj);
};

class QVSound {
 public:
  static QV_Handle<QVSoundMng> g_Mng;

  // Binds the manager of the scene object "_QVSoundMng" and fills its pool of players.
  static void Init();
  // The switch becomes `user_toggle`, or is inverted with `auto_toggle`.
  static void ToggleBGM(bool auto_toggle, bool user_toggle);
  static void ToggleSoundEff(bool auto_toggle, bool user_toggle);
  static QVSoundObj* PlaySound(const QV_AudioClip& clip, std::string_view bgmName = {}, bool bOrder = false,
                               float vol = 1);
};
