/*
 * Measures round trips in two independent ways. The client check allows one outstanding ping: a
 * successful send stamps the clock and blocks further sends until OnRecv turns the elapsed ticks
 * into milliseconds. The statistics object takes samples in a chain, each receipt starting the
 * next until enough are held, then averages those that agree best with the rest.
 */
#include "syncframe/QV_SN_Ping.h"

#include <limits>

#include "engine/QV_Clock.h"
#include "syncframe/QV_SC_Ids.h"
#include "syncframe/QV_SFW_Inst.h"
#include "syncframe/QV_SN_Connect.h"

void QV_SFWU_PingCheck_Client::Send_Ping(QV_SN_ConnectBase* conn) {
  if (!conn || sended) return;
  if (conn->Send_Data(QV_SC_PROTOCOL_ID::QV_SN_Data_Misc, QV_SC_PROTOCOL_ID::QV_SN_Data_Misc_Ping_Test)) {
    sended = true;
    time_send = QV_Clock::Get().Ticks();
  }
}

void QV_SFWU_PingCheck_Client::OnRecv() {
  sended = false;
  int64_t ms = (QV_Clock::Get().Ticks() - time_send) / QV_Clock::TICKS_PER_MS;
  // Clamped while still 64 bits wide, because the cast below could not keep a larger value.
  if (ms > std::numeric_limits<int32_t>::max()) ms = std::numeric_limits<int32_t>::max();
  if (ms < std::numeric_limits<int32_t>::min()) ms = std::numeric_limits<int32_t>::min();
  cur_ping = static_cast<int32_t>(ms);
}

int64_t QV_SN_CheckPing::Now() { return par_inst && par_inst->qv_SDF_Time ? par_inst->qv_SDF_Time->ElapseMS() : 0; }

void QV_SN_CheckPing::Start_Ping() {
  result_ping = 0;
  lt_ping.clear();
  slt_ping.clear();
  time_start = Now();
}

void QV_SN_CheckPing::Send_Ping() { time_send_cur = Now(); }

void QV_SN_CheckPing::OnRecv_Ping() {
  lt_ping.push_back({Now() - time_send_cur, 0});
  if (static_cast<int32_t>(lt_ping.size()) < PING_CHECK_NUM) Send_Ping();
  else End_Ping();
}

void QV_SN_CheckPing::End_Ping() {
  for (auto& a : lt_ping) {
    a.other_ping_compare_total = 0;
    for (const auto& b : lt_ping) {
      if (&a == &b) continue;
      a.other_ping_compare_total += a.ping > b.ping ? a.ping - b.ping : b.ping - a.ping;
    }
  }
  slt_ping.clear();
  for (const auto& a : lt_ping) slt_ping[a.other_ping_compare_total] = a;
  // The map ascends by total distance to the other samples, so the outliers sit at its end. Pings
  // 10, 12 and 50 total 42, 40 and 78; dropping two leaves 12.
  for (int32_t i = 0; i < PING_DATA_OTHER_EXC_NUM && !slt_ping.empty(); ++i) slt_ping.erase(std::prev(slt_ping.end()));
  int64_t sum = 0;
  for (const auto& [k, d] : slt_ping) sum += d.ping;
  result_ping = slt_ping.empty() ? 0 : sum / static_cast<int64_t>(slt_ping.size());
}
