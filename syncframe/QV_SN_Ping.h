#pragma once
// Ping between a client and the host: the client check in use (one outstanding bare 30/1 record,
// its echo time) and the statistics object that averages 20 samples after dropping the two least
// consistent ones.
#include <cstdint>
#include <map>
#include <vector>

#include "syncframe/QV_SC_BaseObj.h"

class QV_SFW_Inst;
class QV_SN_ConnectBase;

class QV_SFWU_PingCheck_Client : public QV_SC_BaseObj {
 public:
  int64_t time_send = 0;  // clock ticks of the outstanding ping
  bool sended = false;
  int32_t cur_ping = 0;   // ms

  void OnStart() override {
    sended = false;
    cur_ping = 0;
  }
  void Send_Ping(QV_SN_ConnectBase* conn);
  void OnRecv();
};

struct _QV_SN_CHECKPING_DATA {
  int64_t ping = 0;
  int64_t other_ping_compare_total = 0;
};

class QV_SN_CheckPing : public QV_SC_BaseObj {
 public:
  static inline int32_t PING_CHECK_NUM = 20;
  static inline int32_t PING_DATA_OTHER_EXC_NUM = 2;

  QV_SFW_Inst* par_inst = nullptr;
  int64_t time_start = 0;
  int64_t time_send_cur = 0;
  int64_t result_ping = 0;

  virtual void Start_Ping();
  virtual void Send_Ping();
  virtual void OnRecv_Ping();
  virtual void End_Ping();

  size_t SampleCount() const { return lt_ping.size(); }

 private:
  int64_t Now();

  std::vector<_QV_SN_CHECKPING_DATA> lt_ping;
  std::map<int64_t, _QV_SN_CHECKPING_DATA> slt_ping;
};
