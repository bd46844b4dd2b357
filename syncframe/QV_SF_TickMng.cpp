/*
 * Carries inputs from the local player to the tick that plays them. On the host Send_InputData and
 * Add_UserIOBaseData fill a queue per host number, and AuthTickData takes the oldest input of each
 * queue into one record. QV_SF_TickRecvMng owns the stored records, and QV_SF_TickBuffering reads
 * the snapshot records there to decide whether and how fast a client plays on. Store and queues
 * have a mutex each, but the find methods return raw pointers that outlive the lock and end with
 * the record, so Forget_TickData has to come before the store drops it.
 */
#include "syncframe/QV_SF_TickMng.h"

#include <algorithm>
#include <limits>

#include "engine/QV_Clock.h"
#include "syncframe/QV_SFW_Global.h"
#include "syncframe/QV_SFW_Inst.h"
#include "syncframe/QV_SFWU_FloatBase.h"
#include "syncframe/QV_SN_Connect.h"

// --- input sender ---

void QV_SF_UserIO::Send_InputData(std::unique_ptr<QV_SF_UserIOBaseData> input, bool test_other_player) {
  if (!input || !par_inst || !par_inst->qv_SN_HostPlayerMng) return;
  QV_SN_HostPlayerMng& mng = *par_inst->qv_SN_HostPlayerMng;
  input->host_num_sender = mng.HostNum_Self();
  // A client sends the input and lets it go on return; without a connection it is dropped
  // silently. With test_other_player the input is queued under the other host number while
  // host_num_sender stays the own one.
  if (!QV_SFW_Global::MAIN_HOST && !QV_SFW_Global::LOCAL_TEST) {
    QV_SN_HostPlayer* own = par_inst->qv_SN_HostPlayer;
    if (own && own->connect) own->connect->Send_Data(*input);
    return;
  }
  par_inst->qv_SF_TickSyncMng->Add_UserIOBaseData(test_other_player ? mng.HostNum_Other() : mng.HostNum_Self(),
                                                  std::move(input));
}

// --- tick store ---

void QV_SF_TickRecvMng::Clear() {
  std::lock_guard<std::mutex> lock(mtx_);
  recv_curLastTick = -1;
  recv_SnapTick = -1;
  dic_TickData.clear();
}

void QV_SF_TickRecvMng::Start_LogicFrame() {
  {
    std::lock_guard<std::mutex> lock(mtx_);
    recv_curLastTick = -1;
    dic_TickData.clear();
  }
  // Runs after the block above has released mtx_: OnReadText and Recv_TickData lock it themselves,
  // and std::mutex is not recursive.
  if (QV_SFW_Global::PLAY_RECORD_MODE == 2) {
    if (QV_TextReader* r = QV_SFW_Global::OnRecordMode_LoadFileName()) OnReadText(*r);
  }
}

void QV_SF_TickRecvMng::OnEnd() {
  std::lock_guard<std::mutex> lock(mtx_);
  dic_TickData.clear();
}

bool QV_SF_TickRecvMng::Recv_TickData(std::unique_ptr<QV_SF_TickData> td) {
  if (!td) return false;
  // The text is written before the record moves into the store. Placeholders from
  // Recv_TickData_Local_Snap pass here too, so they are recorded as well.
  if (QV_SFW_Global::PLAY_RECORD_MODE == 1 && !QV_SFW_Global::MAIN_HOST) {
    if (QV_TextWriter* w = QV_SFW_Global::OnRecordMode_GetWriter()) td->OnWriteText(*w);
  }
  std::lock_guard<std::mutex> lock(mtx_);
  const int32_t tick = td->Tick;
  auto& slot = dic_TickData[tick];
  const bool fresh = !slot;
  // Replacing a record destroys the old one, and pointers that Find_TickData gave out for it end
  // here.
  slot = std::move(td);
  if (tick > recv_curLastTick) recv_curLastTick = tick;
  return fresh;
}

bool QV_SF_TickRecvMng::Set_SnapTick(int32_t tick) {
  const int32_t n = QV_SFW_Global::SAVE_SNAP_COUNT;
  if (n <= 0) return false;
  // Integer division rounds down to the snapshot tick: with n = 5, tick 7 sets recv_SnapTick to 5
  // and returns false, tick 10 sets 10 and returns true.
  recv_SnapTick = tick / n * n;
  return tick % n == 0;
}

void QV_SF_TickRecvMng::Recv_TickData_Local_Snap(int32_t tick, bool noCheck_Virtual_Tick) {
  const int32_t n = QV_SFW_Global::SAVE_SNAP_COUNT;
  if (!noCheck_Virtual_Tick && n > 0 && tick % n == 0) return;
  if (QV_SF_TickData* stored = Find_TickData(tick)) {
    if (noCheck_Virtual_Tick) stored->recv_time_Client = QV_Clock::Get().Ticks();
    return;
  }
  auto td = std::make_unique<QV_SF_TickData>(tick);
  if (noCheck_Virtual_Tick) td->recv_time_Client = QV_Clock::Get().Ticks();
  Recv_TickData(std::move(td));
}

void QV_SF_TickRecvMng::Recv_TickData_Local_Snap_List(int32_t tick_snap) {
  // Fills the gap up to the next snapshot: with SAVE_SNAP_COUNT 5 and tick_snap 10 the ticks are
  // 11 to 14. Sum and counter are 64-bit so that a tick near the int32 maximum ends the loop
  // instead of overflowing.
  const int64_t last = static_cast<int64_t>(tick_snap) + QV_SFW_Global::SAVE_SNAP_COUNT - 1;
  for (int64_t t = static_cast<int64_t>(tick_snap) + 1; t <= last && t <= std::numeric_limits<int32_t>::max(); ++t)
    Recv_TickData_Local_Snap(static_cast<int32_t>(t), false);
}

QV_SF_TickData* QV_SF_TickRecvMng::Find_TickData(int32_t tick) const {
  std::lock_guard<std::mutex> lock(mtx_);
  auto it = dic_TickData.find(tick);
  return it == dic_TickData.end() ? nullptr : it->second.get();
}

void QV_SF_TickRecvMng::Remove_TickData(int32_t tick) {
  std::lock_guard<std::mutex> lock(mtx_);
  dic_TickData.erase(tick);
}

QV_SF_TickData* QV_SF_TickRecvMng::Find_TickData_Snap(int32_t tick) const {
  const int32_t n = QV_SFW_Global::SAVE_SNAP_COUNT;
  return n > 0 ? Find_TickData(tick / n * n) : nullptr;
}

size_t QV_SF_TickRecvMng::Count() const {
  std::lock_guard<std::mutex> lock(mtx_);
  return dic_TickData.size();
}

int32_t QV_SF_TickRecvMng::OnReadText(QV_TextReader& tr) {
  {
    std::lock_guard<std::mutex> lock(mtx_);
    dic_TickData.clear();
  }
  while (true) {
    auto td = std::make_unique<QV_SF_TickData>();
    if (td->OnReadText(tr) == 0) break;
    Recv_TickData(std::move(td));
  }
  return 1;
}

// --- input sync (host) ---

void QV_SF_TickSyncMng::Clear() {
  std::lock_guard<std::mutex> lock(mtx_);
  dic_UserIOBaseDat.clear();
  dic_TickData.clear();
  dic_Drops.clear();
}

void QV_SF_TickSyncMng::Log_Drops_Locked(int32_t host_num, Drops& d, RealClock::time_point now) {
  // When nothing is logged, unlogged keeps its count, and a later drop or AuthTickData reports it.
  if (d.unlogged == 0 || now - d.last_log < std::chrono::seconds(1)) return;
  QV_SFW_Global::LogMsg(true, "Add_UserIOBaseData : host " + std::to_string(host_num) + " : " +
                                  std::to_string(d.unlogged) + " inputs dropped, queue full (" +
                                  std::to_string(d.total) + " in all)");
  d.unlogged = 0;
  d.last_log = now;
}

bool QV_SF_TickSyncMng::Count_Drop_Locked(int32_t host_num, RealClock::time_point now) {
  Drops& d = dic_Drops[host_num];
  ++d.total;
  ++d.unlogged;
  // The window opens with a drop and is replaced by the first drop after FLOOD_WINDOW has passed;
  // it does not slide.
  if (d.in_window == 0 || now - d.window_start >= FLOOD_WINDOW) {
    d.window_start = now;
    d.in_window = 0;
  }
  ++d.in_window;
  Log_Drops_Locked(host_num, d, now);
  // With a limit of 256 the 257th drop in one window returns true. closed then stays set until
  // Clear, so the close is requested once.
  if (d.closed || d.in_window <= FLOOD_DROP_LIMIT) return false;
  d.closed = true;
  return true;
}

void QV_SF_TickSyncMng::Add_UserIOBaseData(int32_t host_num, std::unique_ptr<QV_SF_UserIOBaseData> input) {
  if (!input) return;
  size_t queued;
  bool close = false;
  {
    std::lock_guard<std::mutex> lock(mtx_);
    auto& q = dic_UserIOBaseDat[host_num];
    // Checked before the push: with a limit of 64 the 65th input is dropped. The limit counts as
    // at least 1, so a setting of 0 still lets one input through.
    if (q.size() >= static_cast<size_t>(std::max(1, MAX_QUEUED_INPUT_COUNT))) {
      close = Count_Drop_Locked(host_num, RealClock::now());
      // A zero keeps a dropped input from raising the notice below, unless
      // MAX_INPUT_COUNT_PER_TICK is 0 or less.
      queued = 0;
    } else {
      q.push_back(std::move(input));
      queued = q.size();
    }
  }
  // Closing and notifying happen after mtx_ is released, so a callback that queues or clears
  // inputs does not deadlock.
  if (close) {
    QV_SFW_Global::LogMsg(true, "Add_UserIOBaseData : host " + std::to_string(host_num) + " : keeps flooding, over " +
                                    std::to_string(FLOOD_DROP_LIMIT) + " drops within " +
                                    std::to_string(FLOOD_WINDOW.count()) + " ms, disconnected");
    QV_SN_HostPlayer* p = par_inst && par_inst->qv_SN_HostPlayerMng ? par_inst->qv_SN_HostPlayerMng->FindPlayer(host_num)
                                                                    : nullptr;
    if (p && p->connect) p->connect->TryClose(QV_SN_CLOSE_REASON::Flooding);
    return;
  }
  if (queued >= static_cast<size_t>(std::max(0, QV_SFW_Global::MAX_INPUT_COUNT_PER_TICK)) &&
      QV_SFW_Global::qv_SFMC_SysNotice)
    QV_SFW_Global::qv_SFMC_SysNotice->OnOver_UserTickInputCount(par_inst, host_num);
}

std::unique_ptr<QV_SF_TickData> QV_SF_TickSyncMng::AuthTickData(int32_t tick) {
  auto td = std::make_unique<QV_SF_TickData>(tick);
  std::lock_guard<std::mutex> lock(mtx_);
  for (auto& [host, q] : dic_UserIOBaseDat) {
    // A drained queue stays in the map; skipping it keeps empty groups out of the record. With
    // queues 1: a, b and 2: c, one tick gets a and c, the next only b.
    if (q.empty()) continue;
    td->AddData(host, std::move(q.front()));
    q.pop_front();
  }
  // Only a raw pointer is noted, so the caller has to keep the record alive until Forget_TickData
  // or Clear.
  dic_TickData[tick] = td.get();
  // The drops of a burst that ended are logged here, at most a second after the last line.
  if (!dic_Drops.empty()) {
    const RealClock::time_point now = RealClock::now();
    for (auto& [host, d] : dic_Drops) Log_Drops_Locked(host, d, now);
  }
  return td;
}

QV_SF_TickData* QV_SF_TickSyncMng::Find_TickData(int32_t tick) const {
  std::lock_guard<std::mutex> lock(mtx_);
  auto it = dic_TickData.find(tick);
  return it == dic_TickData.end() ? nullptr : it->second;
}

void QV_SF_TickSyncMng::Forget_TickData(int32_t tick) {
  std::lock_guard<std::mutex> lock(mtx_);
  dic_TickData.erase(tick);
}

int64_t QV_SF_TickSyncMng::DroppedCount(int32_t host_num) const {
  std::lock_guard<std::mutex> lock(mtx_);
  auto it = dic_Drops.find(host_num);
  return it == dic_Drops.end() ? 0 : it->second.total;
}

size_t QV_SF_TickSyncMng::QueuedCount(int32_t host_num) const {
  std::lock_guard<std::mutex> lock(mtx_);
  auto it = dic_UserIOBaseDat.find(host_num);
  return it == dic_UserIOBaseDat.end() ? 0 : it->second.size();
}

// --- tick buffer (client) ---

void QV_SF_TickBuffering::OnStart() {
  // BUFFERED_TICK is not reset here, so changes made by Add_BUFFERED_TICK carry over into the next
  // start.
  tick_data_Snap = nullptr;
  state = FIRST_BUFFER;
  recv_endTick = false;
  delay_ms = 0;
  lastFrameTick = -1;
  FIX_TICK_SPEED_COUNT_cur = 0;
  fix_speed = 1;
  cur_virtual_snap_tick = -1;
  lt_lerp_FixSpeed.clear();
}

int32_t QV_SF_TickBuffering::ScaleMS(float speed, int32_t elapse_ms) {
  const float f = speed * (static_cast<float>(elapse_ms) * 1000.0f) / 1000.0f;
  return QV_SFWU_IntOps::FloatToInt32(f);
}

bool QV_SF_TickBuffering::Check_PlayAbleTick(int32_t cur_tick, int32_t recv_tick, int32_t& elapse_ms) {
  (void)recv_tick;
  // Once the end tick has arrived there is nothing to wait for: elapse_ms passes unscaled and
  // fix_speed keeps its last value.
  if (recv_endTick) return true;
  if (!par_inst || !par_inst->qv_SF_TickRecvMng) return false;
  // Looks up the window of the next tick, not the current one: with SAVE_SNAP_COUNT 5, tick 9 can
  // only be left once record 10 is held.
  QV_SF_TickData* snap = par_inst->qv_SF_TickRecvMng->Find_TickData_Snap(cur_tick + 1);
  if (!snap) return false;
  tick_data_Snap = snap;
  // Estimates the host's tick from the age of the snapshot, so recv_time_Client must have been
  // stamped; Recv_TickData itself does not do it. With 100 ms ticks, a snapshot of tick 10 stored
  // 250 ms ago gives e = 12.
  const int64_t m = (QV_Clock::Get().Ticks() - snap->recv_time_Client) / QV_Clock::TICKS_PER_MS;
  const int64_t ahead = QV_SFW_Global::ONE_TICK_MS > 0 ? m / QV_SFW_Global::ONE_TICK_MS : 0;
  int64_t e = snap->Tick + ahead;
  if (e > std::numeric_limits<int32_t>::max()) e = std::numeric_limits<int32_t>::max();
  if (e < std::numeric_limits<int32_t>::min()) e = std::numeric_limits<int32_t>::min();
  cur_virtual_snap_tick = static_cast<int32_t>(e);
  if (static_cast<int64_t>(cur_tick) >= static_cast<int64_t>(snap->Tick) + QV_SFW_Global::SAVE_SNAP_COUNT - 1)
    return false;
  switch (state) {
    case PLAY_TICK: {
      const int64_t lag = e - cur_tick;
      // With e = 12 and BUFFERED_TICK 2, tick 9 lags by 3 and plays at double speed, ticks 10 to
      // 12 play at normal speed, and tick 13 is ahead and gets speed 0. The call still returns
      // true then, with elapse_ms 0.
      fix_speed = lag > BUFFERED_TICK ? 2.0f : lag < 0 ? 0.0f : 1.0f;
      elapse_ms = ScaleMS(fix_speed, elapse_ms);
      return true;
    }
    case FIRST_BUFFER:
      // The first buffering compares the estimate itself, counted from tick 0; RE_BUFFER below
      // compares the lead over the tick being played.
      if (e < BUFFERED_TICK) return false;
      break;
    case RE_BUFFER:
      if (e - cur_tick < BUFFERED_TICK) return false;
      break;
  }
  // The call that ends buffering returns true with elapse_ms unscaled; speed control starts with
  // the next call.
  state = PLAY_TICK;
  OnPlayMode_Start();
  return true;
}

// Applies the speed last set by Check_PlayAbleTick. A time which that call has already scaled must
// not be passed in: 33 ms at speed 2 is 66 there and would become 132 here.
void QV_SF_TickBuffering::FixFrameMove_Time(int32_t& elapse_ms) const {
  elapse_ms = QV_SFWU_IntOps::FloatToInt32(static_cast<float>(elapse_ms) * fix_speed);
}

void QV_SF_TickBuffering::Add_Fix_Speed(float f) {
  lt_lerp_FixSpeed.push_back(f);
  while (static_cast<int32_t>(lt_lerp_FixSpeed.size()) > LERP_FIX_SPEED_COUNT) lt_lerp_FixSpeed.pop_front();
}

float QV_SF_TickBuffering::Lerp_FixSpeed() const {
  // Without samples the normal speed 1 is returned, which also avoids a division by zero.
  if (lt_lerp_FixSpeed.empty()) return 1;
  float sum = 0;
  for (float f : lt_lerp_FixSpeed) sum += f;
  return sum / static_cast<float>(lt_lerp_FixSpeed.size());
}
