/*
 * Reaches every named value through GetData, so reading or setting a name also creates its entry.
 * Setting a number writes into the stored object, while adding to it swaps in a new object.
 */
#include "syncframe/QV_SFWU_JData.h"

// Entries are held by pointer, so the returned reference survives later insertions.
QV_SFWU_JDataObj& QV_SFWU_JData::GetData(const std::string& name) {
  auto it = dic_data.find(name);
  if (it == dic_data.end()) it = dic_data.emplace(name, std::make_unique<QV_SFWU_JDataObj>()).first;
  return *it->second;
}

void QV_SFWU_JData::ValueInt_Set(const std::string& name, int32_t val) { GetData(name).AsInt = val; }

int32_t QV_SFWU_JData::ValueInt_Get(const std::string& name) { return GetData(name).AsInt; }

void QV_SFWU_JData::ValueInt_Add(const std::string& name, int32_t val) {
  QV_SFWU_JDataObj& d = GetData(name);
  d.AsInt = QV_SFWU_IntOps::Add32(d.AsInt, val);
}

void QV_SFWU_JData::ValueFloat_Set(const std::string& name, const QV_SFWU_FloatBase& val) {
  GetData(name).AsFloat_SF->SetVal_ByOther(val);
}

// With a null val the entry is still created and its number keeps its value.
void QV_SFWU_JData::ValueFloat_Set(const std::string& name, const QV_SFWU_FloatBase* val) {
  GetData(name).AsFloat_SF->SetVal_ByOther(val);
}

QV_SFWU_FloatBase& QV_SFWU_JData::ValueFloat_Get(const std::string& name) { return *GetData(name).AsFloat_SF; }

void QV_SFWU_JData::ValueFloat_Add(const std::string& name, const QV_SFWU_FloatBase& val) {
  QV_SFWU_JDataObj& d = GetData(name);
  // The new number exists before the old one goes, so the stored object really changes.
  auto sum = std::make_unique<QV_SFWU_Float_ByInt>(*d.AsFloat_SF + val);
  // Frees the old number, so val may be that very object only because the sum is already finished.
  d.AsFloat_SF = std::move(sum);
}

void QV_SFWU_JData::ValueFloat_Add(const std::string& name, const QV_SFWU_FloatBase* val) {
  if (val) {
    ValueFloat_Add(name, *val);
    return;
  }
  // The number is replaced by an equal copy here too, so references from ValueFloat_Get go stale
  // just as after a real addition.
  QV_SFWU_JDataObj& d = GetData(name);
  auto copy = std::make_unique<QV_SFWU_Float_ByInt>();
  copy->SetVal_ByOther(*d.AsFloat_SF);
  d.AsFloat_SF = std::move(copy);
}

int32_t QV_SFWU_Misc::TimeFloat_ToMS(float time_f) { return QV_SFWU_IntOps::FloatToInt32(time_f * 1000.0f); }

// Above 16777216 ms a float can no longer hold each whole millisecond, so the result is rounded.
float QV_SFWU_Misc::TimeMS_ToFloat(int32_t time_ms) { return static_cast<float>(time_ms) / 1000.0f; }
