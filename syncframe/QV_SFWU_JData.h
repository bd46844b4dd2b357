#pragma once
// Named values of a simulation object: each name holds one whole number and one fixed-point
// number, made on first use so that an unknown name reads as zero. Also two small time helpers.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "syncframe/QV_SFWU_FloatBase.h"

class QV_SFWU_JDataObj {
 public:
  int32_t AsInt = 0;
  std::unique_ptr<QV_SFWU_FloatBase> AsFloat_SF = std::make_unique<QV_SFWU_Float_ByInt>();
};

class QV_SFWU_JData {
 public:
  // Looked up by name only; the order is never walked by the simulation.
  std::map<std::string, std::unique_ptr<QV_SFWU_JDataObj>> dic_data;

  // The entry of name, made empty when missing.
  QV_SFWU_JDataObj& GetData(const std::string& name);

  void ValueInt_Set(const std::string& name, int32_t val);
  int32_t ValueInt_Get(const std::string& name);
  void ValueInt_Add(const std::string& name, int32_t val);  // wraps at 32 bits

  // Copies the value into the stored number; a missing val changes nothing.
  void ValueFloat_Set(const std::string& name, const QV_SFWU_FloatBase& val);
  void ValueFloat_Set(const std::string& name, const QV_SFWU_FloatBase* val);
  // The stored number itself. It stays valid until the next ValueFloat_Add of that name or
  // Clear; keep a copy to hold a value across those.
  QV_SFWU_FloatBase& ValueFloat_Get(const std::string& name);
  // Replaces the stored number by a new one holding the sum; a missing val counts as zero.
  void ValueFloat_Add(const std::string& name, const QV_SFWU_FloatBase& val);
  void ValueFloat_Add(const std::string& name, const QV_SFWU_FloatBase* val);

  void Clear() { dic_data.clear(); }
};

// Seconds as single precision to and from whole milliseconds, for code outside the simulation.
class QV_SFWU_Misc {
 public:
  // time_f * 1000 in single precision, truncated toward zero (NaN 0, clamped to the int32 range).
  static int32_t TimeFloat_ToMS(float time_f);
  static float TimeMS_ToFloat(int32_t time_ms);
};
