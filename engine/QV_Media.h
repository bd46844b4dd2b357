#pragma once
// Recording stand-ins for sound, particles, animation and timelines. Nothing is heard or drawn:
// each component keeps its state and the list of what it was asked (Asked()), and every request
// also goes to the process-wide QV_MediaLog so tests can see what pooled players were asked.
// Play times follow the main loop's clock: sound in unscaled time, animation in scaled time.
#include <string>
#include <string_view>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_Math.h"

struct QV_MediaEvent {
  std::string object;  // name of the component's object
  std::string kind;    // "sound", "particles", "animation", "animator", "timeline"
  std::string action;  // "Play", "Stop", "CrossFade", ...
  std::string name;    // clip or state name, when there is one
};

class QV_MediaLog {
 public:
  static void Record(const QV_Component& c, std::string kind, std::string action, std::string name = {});
  static const std::vector<QV_MediaEvent>& Events();
  // Events of that kind and action (and name, unless empty).
  static size_t Count(std::string_view kind, std::string_view action, std::string_view name = {});
  static void Clear();
};

// Base of the stand-ins: the list of requests, as "Action" or "Action name".
class QV_MediaComponent : public QV_Component {
 public:
  const std::vector<std::string>& Asked() const { return asked_; }
  void ClearAsked() { asked_.clear(); }

 protected:
  void Note(const char* kind, std::string action, std::string name = {});

 private:
  std::vector<std::string> asked_;
};

struct QV_AudioClip {
  std::string name;  // empty: no clip
  float length = 0;  // seconds
  bool IsSet() const { return !name.empty(); }
  bool operator==(const QV_AudioClip&) const = default;
};

class QV_AudioSource : public QV_MediaComponent {
 public:
  QV_AudioClip clip;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = true;
  QV_CLONE(QV_AudioSource)

  // Starts the clip from its beginning (nothing without a clip).
  void Play();
  void Stop();
  // Playing until Stop, or until the clip's length has passed when not looping.
  bool IsPlaying() const;
  int PlayCount() const { return play_count_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool playing_ = false;
  double started_ = 0;
  int play_count_ = 0;
};

class QV_ParticleSystem : public QV_MediaComponent {
 public:
  bool playOnAwake = true;
  // The start rotation of new particles in radians, when it is a constant.
  bool startRotationIsConstant = true;
  float startRotation = 0;
  QV_CLONE(QV_ParticleSystem)

  void Play();
  void Stop();
  bool IsPlaying() const { return playing_; }

  void OnEnable() override;
  void OnDisable() override { playing_ = false; }

 private:
  bool playing_ = false;
};

// How a clip goes on at its end: Default and Once stop, Loop and PingPong repeat, ClampForever
// holds its last pose; only the first two end a play by themselves.
enum class QV_WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct QV_AnimationClip {
  std::string name;  // empty: no clip
  float length = 0;  // seconds at speed 1
  QV_WrapMode wrapMode = QV_WrapMode::Default;
  bool IsSet() const { return !name.empty(); }
  bool operator==(const QV_AnimationClip&) const = default;
};

// A clip on an animation under a state name, with the state's own speed and layer.
struct QV_AnimState {
  std::string name;
  QV_AnimationClip clip;
  float speed = 1;
  int layer = 0;

  QV_AnimState() = default;
  // A state of a clip of that name and length.
  QV_AnimState(std::string state_name, float clip_length, float state_speed = 1)
      : name(state_name), clip{std::move(state_name), clip_length}, speed(state_speed) {}
  // A state named after its clip.
  explicit QV_AnimState(QV_AnimationClip c, float state_speed = 1) : name(c.name), clip(std::move(c)), speed(state_speed) {}

  // Seconds at speed 1: the clip's length.
  float length() const { return clip.length; }
};

// Clips played by name; a queued play starts when the current clip ends (a clip that repeats or
// holds never ends by itself).
class QV_Animation : public QV_MediaComponent {
 public:
  std::vector<QV_AnimState> states;
  bool playAutomatically = true;  // plays the first state when enabled
  QV_CLONE(QV_Animation)

  QV_AnimState* FindState(std::string_view name);
  // False when there is no state of that name.
  bool Play(std::string_view name);
  bool CrossFade(std::string_view name);
  bool PlayQueued(std::string_view name);
  bool CrossFadeQueued(std::string_view name);
  void Stop();
  bool IsPlaying() const;
  bool IsPlaying(std::string_view name) const;
  // The state playing now ("" when none).
  std::string Current() const;

  void OnEnable() override;

 private:
  bool StartState(std::string_view name, const char* action);
  bool Queue(std::string_view name, const char* action);
  // Moves through ended clips into the queued ones.
  void Advance() const;

  mutable std::string current_;
  mutable double started_ = 0;
  mutable std::vector<std::string> queue_;
};

// A state machine driven by parameters; records states played and parameters set.
class QV_Animator : public QV_MediaComponent {
 public:
  std::vector<std::string> layers;  // layer names, index = layer
  QV_CLONE(QV_Animator)

  void Play(std::string_view state, int layer = 0);
  const std::string& CurrentState(int layer = 0) const;
  void SetFloat(std::string_view param, float v);
  float GetFloat(std::string_view param) const;
  // The index of a layer, or -1.
  int GetLayerIndex(std::string_view name) const;
  void SetLayerWeight(int layer, float w);
  float GetLayerWeight(int layer) const;
  // The head look of the inverse-kinematics pass: its weight (0 none, 1 full) and world point.
  void SetLookAtWeight(float w) { lookAtWeight_ = w; }
  void SetLookAtPosition(QV_Vec3 p) { lookAtPosition_ = p; }
  float LookAtWeight() const { return lookAtWeight_; }
  QV_Vec3 LookAtPosition() const { return lookAtPosition_; }

 private:
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::string> current_;
  std::vector<float> weights_;
  float lookAtWeight_ = 0;
  QV_Vec3 lookAtPosition_;
};

// A timeline played as a whole.
class QV_Timeline : public QV_MediaComponent {
 public:
  float duration = 0;
  bool playOnAwake = false;
  QV_CLONE(QV_Timeline)

  // From its beginning.
  void Play();
  void Stop();
  // Playing until Stop or the end of its duration (scaled time).
  bool IsPlaying() const;
  // Seconds since Play (0 when stopped).
  double PlayedTime() const;

  void OnEnable() override;

 private:
  bool playing_ = false;
  double started_ = 0;
};
