#pragma once
// A fixed sequence of named steps run inside the tick simulation. Each step has enter, update and
// exit calls by name and an optional wait in milliseconds after which the mode moves on by itself.
// Time advances only by the milliseconds the tick hands in, so every participant steps alike.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "syncframe/QV_Digest.h"
#include "syncframe/QV_SDF_CallFuncStr.h"

class SF_QV_StepMode {
 public:
  class _SF_STEP_FUNC {
   public:
    std::unique_ptr<QV_SDF_CallFuncStr> func_update;
    std::string Name;
    std::unique_ptr<QV_SDF_CallFuncStr> func_event_recv;
    std::unique_ptr<QV_SDF_CallFuncStr> func_enter;
    std::unique_ptr<QV_SDF_CallFuncStr> func_exit;
    std::unique_ptr<QV_SDF_CallFuncStr> func_fixedupdate;
    SF_QV_StepMode* stepMode = nullptr;
    int32_t wait_time = -1;     // 0 or below: never ends by itself
    int32_t wait_time_cur = 0;  // elapsed in the step

    void Enter();
    void Exit();
    void Update(int32_t ms);
    void Save_Snap();
    void RollBack_Snap();
    // The timing and the owner; the calls are fixed once the step is registered.
    void Copy_Snap(const _SF_STEP_FUNC& s);

   private:
    struct Snap {
      SF_QV_StepMode* stepMode = nullptr;
      int32_t wait_time = -1;
      int32_t wait_time_cur = 0;
    };
    std::unique_ptr<Snap> snap;
  };
  using StepPtr = std::shared_ptr<_SF_STEP_FUNC>;

  std::vector<StepPtr> lt_STEP_FUNC;
  bool loop = false;
  int32_t cur_step_idx = 0;
  _SF_STEP_FUNC* cur_step = nullptr;
  bool play = false;
  QV_SDF_CallFuncStr func_all_end;  // no target: reaching the end only logs the failed call

  SF_QV_StepMode() = default;
  SF_QV_StepMode(const SF_QV_StepMode&) = delete;
  SF_QV_StepMode& operator=(const SF_QV_StepMode&) = delete;

  void AddFunc(QV_Callable* _obj, const std::string& _func_update_str, int32_t _wait_time, const std::string& _Name,
               const std::string& _func_event_recv_str = {}, const std::string& _func_enter_str = {},
               const std::string& _func_exit_str = {}, const std::string& _func_fixedupdate_str = {});
  void AddFunc(std::unique_ptr<QV_SDF_CallFuncStr> _func_update, int32_t _wait_time, const std::string& _Name,
               std::unique_ptr<QV_SDF_CallFuncStr> _func_event_recv, std::unique_ptr<QV_SDF_CallFuncStr> _func_enter,
               std::unique_ptr<QV_SDF_CallFuncStr> _func_exit, std::unique_ptr<QV_SDF_CallFuncStr> _func_fixedupdate);
  // Removes all steps; the current step stays current (and alive) until the mode moves on.
  void Clear();
  int32_t CountRegStep() const { return static_cast<int32_t>(lt_STEP_FUNC.size()); }

  void Start_Step();
  // True only when a non-looping mode has just run out of steps.
  bool Next_Step();
  _SF_STEP_FUNC* GetCurStep() const { return cur_step; }
  // Compares with the step the next advance will enter.
  bool Check_CurMode(const std::string& _name) const;
  bool Next_Step_CheckName(const std::string& _name);
  void All_End();
  void Stop() { play = false; }
  void Resume() { play = true; }
  bool Check_Play() const { return play; }
  void Update(int32_t ms);

  void Save_Snap();
  // Nothing before the first Save_Snap.
  void RollBack_Snap();
  void Copy_Snap(const SF_QV_StepMode& s);

  void OnDigest(QV_Digest& d) const;

 private:
  std::unique_ptr<SF_QV_StepMode> snap;
  std::vector<StepPtr> retired_;  // cleared steps that cur_step may still name
};
