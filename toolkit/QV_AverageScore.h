#pragma once
// A chain of decaying score stages that turns bursts of counts into a smoothed rate. Counts go
// into the first stage; every `time_Rating` seconds a stage takes the mean of itself and the
// stage before it, which is emptied, so a count walks down the chain and fades. The figure is
// the stages' scores weighted by their `Influence`. Not locked: an owner fed from another
// thread guards every call with its own lock.
#include <vector>

class QV_AverageScore {
 public:
  struct _AverageScore {
    float Influence = 0;    // weight in the total; negative: the stage neither ages nor counts
    float time_Rating = 0;  // seconds between averaging steps
    int score = 0;
    _AverageScore* before = nullptr;  // the previous stage (Ready)
    float time_cur = 0;

    // Influence x score, truncated; 0 for a negative Influence.
    int Average() const;
    // The averaging step with the stage before (none: nothing).
    void Calc();
    // Ages the stage by dt and averages when its time has come.
    void Update(float dt);
  };

  std::vector<_AverageScore> list_AverageScore;

  QV_AverageScore() = default;
  // A copy links its own stages, never the source's.
  QV_AverageScore(const QV_AverageScore& o);
  QV_AverageScore& operator=(const QV_AverageScore& o);

  void Clear() { list_AverageScore.clear(); }
  // Appends a stage; Ready must follow before scores are counted.
  void Add_AverageScore(float Influence, float time_Rating);
  // Links each stage to the one before it.
  void Ready();
  // Into the first stage; nothing (with an error line) while there is none.
  void Add_Score(int score);
  // Once a frame: every stage ages by the frame's time step.
  void Update();
  void Update(float dt);
  int Calc_All() const;
};
