#pragma once
// The main loop: owns the scene and the injected input, and runs rendered frames on a clock the
// caller controls. Each Step(seconds) is one frame:
//   1. the clocks advance (scaled time by seconds x time scale, unscaled and frame count too);
//      injected input is applied;
//   2. Start for components that are enabled but not started;
//   3. as many fixed steps as the scaled time allows (fixed delta 0.02 s unless set), each
//      running Start for newcomers, then FixedUpdate, then the trigger contacts (QV_Physics);
//      inside a step DeltaTime() is the fixed delta and Time() the fixed time;
//   4. Start for newcomers, then Update of every enabled, started component in hierarchy order;
//   5. timed routines and invokes that are due;
//   6. the end of the frame: due destroys, a requested scene load, freeing.
// The most recently made loop is the current one (QV_MainLoop::Current, QV_Time) until destroyed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/QV_Input.h"
#include "engine/QV_Routine.h"
#include "engine/QV_Scene.h"

class QV_MainLoop {
 public:
  QV_MainLoop();
  ~QV_MainLoop();
  QV_MainLoop(const QV_MainLoop&) = delete;
  QV_MainLoop& operator=(const QV_MainLoop&) = delete;

  static QV_MainLoop* Current();

  QV_Scene& Scene() { return scene_; }
  QV_Input& Input() { return input_; }

  // One rendered frame of `seconds` of unscaled time. Nothing once the loop has quit.
  void Step(double seconds);
  void StepFrames(int frames, double seconds_each) {
    for (int i = 0; i < frames; ++i) Step(seconds_each);
  }
  // OnApplicationQuit to every awake component of an active object, once; later steps do nothing.
  void Quit();
  bool IsQuitting() const { return quitting_; }

  double FixedDeltaTime() const { return fixed_delta_; }
  // Ignored unless above zero.
  void SetFixedDeltaTime(double s);
  double TimeScale() const { return time_scale_; }
  // Negative values count as 0.
  void SetTimeScale(double s) { time_scale_ = s < 0 ? 0 : s; }
  // The scaled time of this frame, or the fixed delta inside a fixed step.
  double DeltaTime() const { return in_fixed_ ? fixed_delta_ : delta_; }
  double UnscaledDeltaTime() const { return unscaled_delta_; }
  // Scaled seconds since the loop began, or the fixed time inside a fixed step.
  double Time() const { return in_fixed_ ? fixed_time_ : time_; }
  double FixedTime() const { return fixed_time_; }
  double UnscaledTime() const { return unscaled_time_; }
  // Wall-clock seconds since the loop was made (QV_Clock, which tests may replace).
  double RealTime() const;
  int64_t FrameCount() const { return frame_; }
  bool InFixedStep() const { return in_fixed_; }

  // Routines and invokes of components (QV_Component forwards here).
  QV_RoutineId StartRoutine(QV_Component* owner, QV_Routine routine, std::string name);
  void StopRoutine(QV_RoutineId id);
  void StopRoutines(const QV_Component* owner, std::string_view name);
  void StopAllRoutines(const QV_Component* owner);
  size_t RoutineCount() const;
  void Invoke(QV_Component* owner, std::string method, double delay, double period);
  void CancelInvoke(const QV_Component* owner, std::string_view method);
  bool IsInvoking(const QV_Component* owner, std::string_view method) const;

 private:
  friend class QV_Scene;
  struct RoutineSlot {
    QV_RoutineId id;
    QV_Routine::Handle h;
    QV_Handle<QV_Component> owner;
    std::string name;
    bool stopped;
    int64_t set_frame;  // when its current wait began
    double set_time;
    double set_unscaled;
  };
  struct InvokeSlot {
    QV_Handle<QV_Component> owner;
    std::string method;
    double due;
    double period;  // < 0: once
    bool cancelled;
  };

  // Resumes one routine; false when it finished. A failure inside it is rethrown.
  bool Resume(size_t index);
  bool Due(const RoutineSlot& s) const;
  void RunRoutines();
  void RunInvokes();
  // Destroys the frames of ended routines; the scene calls it before it frees objects.
  void SweepRoutines();
  void StopRoutinesOf(const QV_Component* owner);

  QV_Scene scene_;
  QV_Input input_;
  QV_MainLoop* previous_;
  std::vector<RoutineSlot> routines_;
  std::vector<InvokeSlot> invokes_;
  std::vector<QV_Component*> scratch_;
  QV_RoutineId next_routine_ = 1;
  int64_t start_ticks_;
  int64_t frame_ = 0;
  double fixed_delta_ = 0.02;
  double time_scale_ = 1;
  double delta_ = 0, unscaled_delta_ = 0;
  double time_ = 0, fixed_time_ = 0, unscaled_time_ = 0;
  bool in_fixed_ = false;
  bool quitting_ = false;
};

// The clock of the current main loop; zeros when there is none.
class QV_Time {
 public:
  static double DeltaTime();
  static double UnscaledDeltaTime();
  static double FixedDeltaTime();
  static double Time();
  static double UnscaledTime();
  static double RealTime();
  static double TimeScale();
  static int64_t FrameCount();
};
