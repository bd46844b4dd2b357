#pragma once
// Experience added to (or removed from) a levelled item turned into the new level and
// experience, and into the gauge animation steps a view plays level by level: one fill per level
// crossed, with a mark step at each level change. The experience that fills a level comes from
// the owner's callback; 0 or less means the level cannot be filled (its last level, or none).
#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

class _QV_GageLevelCalc_ANI_STACK {
 public:
  bool updated_level = false;  // marks a level change
  int32_t start_Exp = 0;       // gauge from
  int32_t end_Exp = 0;         // gauge to
  int32_t max_cur_level_exp = 0;  // the gauge's full value
  int32_t add_level = 0;          // levels gained since Init at this step
  int32_t level = 0;

  _QV_GageLevelCalc_ANI_STACK() = default;
  _QV_GageLevelCalc_ANI_STACK(int32_t start_Exp, int32_t end_Exp, int32_t max_cur_level_exp, int32_t add_level,
                              int32_t level, bool updated_level)
      : updated_level(updated_level),
        start_Exp(start_Exp),
        end_Exp(end_Exp),
        max_cur_level_exp(max_cur_level_exp),
        add_level(add_level),
        level(level) {}
};

// The experience that fills `level`; args are the owner's, passed through unchanged.
using DlgFunc_MaxExp_CurLevel = std::function<int32_t(int32_t level, const std::any& args)>;

class QV_GageLevelCalc {
 public:
  // Past this many levels gained (or lost) since Init one call stops calculating.
  static constexpr int32_t LEVEL_GUARD = 100;

  int32_t cur_exp = 0;
  int32_t cur_level = 0;
  int32_t total_add_exp = 0;
  int32_t total_add_level = 0;
  int32_t recent_cur_level_max_exp = 0;
  std::deque<_QV_GageLevelCalc_ANI_STACK> lt_QV_GageLevelCalc_ANI_STACK;  // oldest first
  DlgFunc_MaxExp_CurLevel func_MaxExp_CurLevel;

  void Init(int32_t exp, int32_t level, const std::any& args);
  // Applies the change and appends its steps; the experience actually added (negative when
  // removed). 0 at once for no change or no requirement callback.
  int32_t AddExp(int32_t add, const std::any& args);
  // The oldest step, removed; none when there is none.
  std::optional<_QV_GageLevelCalc_ANI_STACK> Pop_Ani();
  // cur_exp of the level's requirement; 0 when that requirement is 0 or less.
  float CurGageBar_Per() const;

 private:
  int32_t MaxExp(int32_t level, const std::any& args) const;
};
