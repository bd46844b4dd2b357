#pragma once
// Music and sound effects: the static facade QVSound forwards to the one QVSoundMng of the
// scene (on the object "_QVSoundMng"), which plays every clip on a pooled player (QVSoundObj).
// Effects play once and give their player back when done; music loops under a name, so another
// music of that name replaces it and the same music again changes nothing. Two switches, music
// and effects, follow the player's settings. Before Init (no manager) every call does nothing
// and gives none.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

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
  float play_vol = 1;  // the volume it was asked to play at; music gets it back when switched on
  QV_CLONE(QVSoundObj)

  void AllocInstQV(QV_GameObject* tmpl) override;
  void StartInstQV() override;
  // Stops the source; music leaves its manager's registry, however it came back to the pool.
  void EndInstQV() override;
  // The clip (and music name, "" for an effect) to start when this one ends.
  void NextInput_Sound(const QV_AudioClip& clip, std::string_view bgmName);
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
  std::set<std::string, std::less<>> usedSoundFile;  // stays empty
  bool init = false;
  QV_CLONE(QVSoundMng)

  // Once per manager: builds the players' template (inactive scene object "QVSoundObj" with an
  // audio source, a QVSoundObj and a volume tween) and registers it as a pool template.
  void InitSoundPool();
  // The player now playing `clip`, or nullptr: none for no clip, for an effect while effects are
  // off, and for the music already playing that clip under `bgmName`.
  QVSoundObj* PlaySound(const QV_AudioClip& clip, std::string_view bgmName, bool bOrder, float vol);
  void StopBGM(std::string_view bgmName);
  // True when music is registered under that name.
  bool Check_BGM(std::string_view bgmName) const;
  void ToggleSoundEff(bool auto_toggle, bool user_toggle);
  // Acts only when `auto_toggle` is set or `user_toggle` differs from the switch; the music
  // registered then starts again from its beginning at its own volume (on) or stops (off).
  // While a Wait_ToggleBGM is pending, the value asked for is also what the wait restores.
  void ToggleBGM(bool auto_toggle, bool user_toggle);
  // Inverts the music switch for `fWait` seconds of unscaled time (the clock sound plays on).
  // The first of overlapping waits inverts it and remembers the switch it found; later ones
  // only extend the wait. When the last pending wait ends (or is cut short with the manager),
  // the switch returns to the remembered value, or to the last one a caller gave ToggleBGM
  // meanwhile.
  void Wait_ToggleBGM(float fWait);
  // For the clip's length plus one second: silences (or starts) the music around a jingle.
  void Wait_ToggleBGM(const QV_AudioClip& snd_time);
  // Plays its follow-up clip when it has one, then gives the player back to its pool.
  void OnEnd_SoundObj(QVSoundObj* qv_snd_obj);
  static void OnEnd_SoundObj_S(QVSoundObj* qv_snd_obj);
  // Forgets every music and gives every player of the template back.
  void StopAll_Init();
  void SoundPool_All_Volume(float vol);

 private:
  friend class QVSoundObj;
  struct WaitToggleEnd;
  QV_Routine CO_Wait_ToggleBGM(float fWait);
  // Sets the switch and starts or stops the registered music accordingly.
  void ApplyBGM(bool on);
  void Unregister(const QVSoundObj* s);

  int waitToggle_count_ = 0;     // pending Wait_ToggleBGM
  bool waitToggle_restore_ = false;
};

class QVSound {
 public:
  static QV_Handle<QVSoundMng> g_Mng;

  // Binds the manager of the scene object "_QVSoundMng" and fills its pool of players.
  static void Init();
  static QVSoundObj* PlaySound(const QV_AudioClip& clip, std::string_view bgmName = {}, bool bOrder = false,
                               float vol = 1);
  // One clip of the list, chosen uniformly; none for an empty list.
  static QVSoundObj* PlaySound(const std::vector<QV_AudioClip>& snd_list, std::string_view bgmName = {},
                               bool bOrder = false, float vol = 1);
  // One clip of the list as an effect at volume 1.
  static QVSoundObj* PlaySound_OneShot_Random(const std::vector<QV_AudioClip>& snd_list);
  // Sounds by file name are not played: these give none.
  static QVSoundObj* PlaySound(std::string_view snd_file, std::string_view res_path, std::string_view bgmName = {},
                               bool bOrder = false, float vol = 1);
  static QVSoundObj* PlaySound(const std::vector<std::string>& snd_file_list, std::string_view res_path,
                               std::string_view bgmName = {}, bool bOrder = false);
  static QVSoundObj* PlaySound_OneShot_Random(const std::vector<std::string>& snd_file_list,
                                              std::string_view res_path);
  static bool Check_BGM(std::string_view bgmName);
  static void StopBGM(std::string_view bgmName);
  static void StopAll_Init();
  static void ToggleSoundEff(bool auto_toggle, bool user_toggle);
  // The switch becomes `user_toggle`, or is inverted with `auto_toggle`.
  static void ToggleBGM(bool auto_toggle, bool user_toggle);
  static void Wait_ToggleBGM(const QV_AudioClip& snd_time);
  static bool Get_ToggleBGM();
  static bool Get_ToggleBGMSndEff();
};

// A list of clips played as one random effect.
struct _QVSound_Play {
  std::vector<QV_AudioClip> clips;
  float volume = 1;
  QVSoundObj* Play() const;
};

// A clip with its music name; kept for data, nothing plays it.
struct _QVSound_SyncOrder {
  QV_AudioClip clip;
  std::string bgmName;
};
