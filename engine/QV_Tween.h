#pragma once
// Tweens: components that move a value from `from` to `to` over `duration` seconds (after
// `delay`), forward or backward, while they are enabled. The factor runs 0..1; when it reaches
// the end the tween disables itself and calls its onFinished targets, once per play.
// Each tween records what it was asked (Asked(): "PlayForward", "PlayReverse",
// "ResetToBeginning", "SetFactor").
#include <string>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_Math.h"

class QV_Tween : public QV_Component {
 public:
  float duration = 1;
  float delay = 0;
  bool ignoreTimeScale = true;  // runs on unscaled time
  std::vector<QV_CallTarget> onFinished;

  float Factor() const { return factor_; }
  // Moves to `f` (clamped to 0..1) and applies the value there.
  void SetFactor(float f);
  // +1 forward, -1 backward.
  int Direction() const { return dir_; }
  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  // Enables the tween and runs it towards 1 (forward) or 0; the delay counts again when it was
  // not running.
  void Play(bool forward);
  // Back to the beginning of the current direction (factor 0 forward, 1 backward), applied.
  void ResetToBeginning();
  // Replaces the finish callbacks by one.
  void SetOnFinished(QV_CallTarget t) { onFinished.assign(1, std::move(t)); }
  bool IsPlaying() const { return IsActiveAndEnabled(); }

  const std::vector<std::string>& Asked() const { return asked_; }
  void ClearAsked() { asked_.clear(); }

  void OnEnable() override;
  void Update() override;

 protected:
  // Applies the value at factor `f` (0: from, 1: to).
  virtual void OnApply(float f) = 0;

 private:
  double Now() const;
  float factor_ = 0;
  int dir_ = 1;
  double last_ = 0;  // time up to which the factor has run
  std::vector<std::string> asked_;
};

// Local scale of its object.
class QV_TweenScale : public QV_Tween {
 public:
  QV_Vec3 from = QV_Vec3::One(), to = QV_Vec3::One();
  QV_CLONE(QV_TweenScale)

 protected:
  void OnApply(float f) override;
};

// Local position of its object.
class QV_TweenPosition : public QV_Tween {
 public:
  QV_Vec3 from, to;
  QV_CLONE(QV_TweenPosition)

 protected:
  void OnApply(float f) override;
};

// Alpha of the drawn widget or, failing that, of the panel on its object.
class QV_TweenAlpha : public QV_Tween {
 public:
  float from = 1, to = 1;
  QV_CLONE(QV_TweenAlpha)

 protected:
  void OnApply(float f) override;
};

// Colour of the drawn widget on its object or, when there is none, the "_Color" of its
// renderer's own material (the renderer gets its copy at the first apply).
class QV_TweenColor : public QV_Tween {
 public:
  QV_Color from = QV_Color::White(), to = QV_Color::White();
  QV_CLONE(QV_TweenColor)

  // The colour at the factor last applied.
  QV_Color Value() const { return value_; }

 protected:
  void OnApply(float f) override;

 private:
  QV_Color value_;
};

// Volume of the audio source on its object.
class QV_TweenVolume : public QV_Tween {
 public:
  float from = 1, to = 1;
  QV_CLONE(QV_TweenVolume)

 protected:
  void OnApply(float f) override;
};

// A number counted from `from` to `to`: each applied value is sent to its object as the message
// `onUpdate` with the value as a whole number (truncated toward zero).
class QV_TweenValue : public QV_Tween {
 public:
  float from = 0, to = 0;
  std::string onUpdate;
  QV_CLONE(QV_TweenValue)

  float Value() const { return value_; }

 protected:
  void OnApply(float f) override;

 private:
  float value_ = 0;
};
