#include "ui/QV_GageLevelCalc.h"

#include <algorithm>
#include <limits>

namespace {

// Sums run in 64 bits; what is stored is brought back into the int range.
int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t QV_GageLevelCalc::MaxExp(int32_t level, const std::any& args) const {
  return func_MaxExp_CurLevel ? func_MaxExp_CurLevel(level, args) : 0;
}

void QV_GageLevelCalc::Init(int32_t exp, int32_t level, const std::any& args) {
  cur_exp = exp;
  cur_level = level;
  lt_QV_GageLevelCalc_ANI_STACK.clear();
  total_add_exp = 0;
  total_add_level = 0;
  recent_cur_level_max_exp = MaxExp(level, args);
}

int32_t QV_GageLevelCalc::AddExp(int32_t add, const std::any& args) {
  if (add == 0 || !func_MaxExp_CurLevel) return 0;
  auto& steps = lt_QV_GageLevelCalc_ANI_STACK;
  int64_t sum = 0;
  int64_t a = static_cast<int64_t>(cur_exp) + add;
  if (add > 0) {
    for (;;) {
      const int32_t m = MaxExp(cur_level, args);
      recent_cur_level_max_exp = m;
      if (m <= 0 || a < m) {
        steps.emplace_back(cur_exp, Clamp32(a), m, total_add_level, cur_level, false);
        // At a level that cannot be filled nothing is added.
        if (m > 0) {
          sum += a - cur_exp;
          cur_exp = Clamp32(a);
        }
        break;
      }
      steps.emplace_back(cur_exp, m, m, total_add_level, cur_level, false);
      sum += static_cast<int64_t>(m) - cur_exp;
      ++total_add_level;
      ++cur_level;
      cur_exp = 0;
      steps.emplace_back(0, m, m, total_add_level, cur_level, true);
      if (total_add_level > LEVEL_GUARD) break;
      a -= m;
    }
  } else {
    for (;;) {
      const int32_t p = MaxExp(cur_level - 1, args);
      const int32_t c = MaxExp(cur_level, args);
      recent_cur_level_max_exp = c;
      if (a < 0 && p > 0) {
        // The gauge empties and falls, full, into the level below.
        if (cur_exp != 0) steps.emplace_back(cur_exp, 0, c, total_add_level, cur_level, false);
        sum -= cur_exp;
        --total_add_level;
        --cur_level;
        cur_exp = p;
        steps.emplace_back(p, p, c, total_add_level, cur_level, true);
        if (total_add_level < -LEVEL_GUARD) break;
        a += p;
        continue;
      }
      // Stays in this level: the gauge and the value end at the same place, never below 0
      // (the lowest level has nothing to fall into).
      const int32_t target = Clamp32(std::max<int64_t>(a, 0));
      steps.emplace_back(cur_exp, target, c, total_add_level, cur_level, false);
      sum += static_cast<int64_t>(target) - cur_exp;
      cur_exp = target;
      break;
    }
  }
  const int32_t added = Clamp32(sum);
  total_add_exp = Clamp32(static_cast<int64_t>(total_add_exp) + added);
  return added;
}

std::optional<_QV_GageLevelCalc_ANI_STACK> QV_GageLevelCalc::Pop_Ani() {
  if (lt_QV_GageLevelCalc_ANI_STACK.empty()) return std::nullopt;
  _QV_GageLevelCalc_ANI_STACK s = lt_QV_GageLevelCalc_ANI_STACK.front();
  lt_QV_GageLevelCalc_ANI_STACK.pop_front();
  return s;
}

float QV_GageLevelCalc::CurGageBar_Per() const {
  if (recent_cur_level_max_exp <= 0) return 0;
  return static_cast<float>(cur_exp) / static_cast<float>(recent_cur_level_max_exp);
}
