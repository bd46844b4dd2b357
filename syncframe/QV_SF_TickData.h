#pragma once
// The user input record base and the authoritative tick record: the inputs of one tick,
// grouped by host number in ascending order.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "syncframe/QV_SN_BaseData.h"

// Base of every input record (main 20, sub above 10).
class QV_SF_UserIOBaseData : public QV_SN_BaseData {
 public:
  QV_SF_UserIOBaseData() = default;
  QV_SF_UserIOBaseData(int32_t main, int32_t sub) : QV_SN_BaseData(main, sub) {}
  virtual void OnPreAction() {}
};

// 20/1, host to client.
class QV_SF_TickData : public QV_SN_BaseData {
 public:
  using InputList = std::vector<std::unique_ptr<QV_SF_UserIOBaseData>>;

  int32_t Tick = -1;
  char16_t state = 0;
  std::map<int32_t, InputList> dic_UserIOBaseData;  // host number -> inputs in arrival order
  int64_t recv_time_Client = 0;                     // clock ticks when a client stored it; not serialised

  QV_SF_TickData();
  explicit QV_SF_TickData(int32_t tick) : QV_SF_TickData() { Tick = tick; }
  int32_t OnClassID() override;

  void AddData(int32_t host_num, std::unique_ptr<QV_SF_UserIOBaseData> input);
  bool Check_UserInput() const { return !dic_UserIOBaseData.empty(); }
  size_t InputCount() const;
  void OnStart() override { dic_UserIOBaseData.clear(); }

  void OnSerialize(QV_SDF_BinaryWriter& bw) override;
  // Every input must be of a class the network factory knows: payloads carry no length, so an
  // unknown one fails the whole record.
  void OnDeserialize(QV_SDF_BinaryReader& br) override;
  void OnWriteText(QV_TextWriter& tw) override;
  using QV_SN_BaseData::OnReadText;
  int32_t OnReadText(QV_TextReader& tr) override;

  // The input record class for a header, from the base pool's factory; nullptr when unknown.
  static std::unique_ptr<QV_SF_UserIOBaseData> NewInput(int32_t main, int32_t sub);
};
