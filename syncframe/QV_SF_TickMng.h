#pragma once
// The tick exchange: the logic frame base, the sender of the local player's inputs, the host's
// input queue that becomes the authoritative tick records, the store of tick records by tick,
// and the client's tick buffer that decides when and how fast the next tick is played.
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "syncframe/QV_SC_BaseObj.h"
#include "syncframe/QV_SF_TickData.h"

class QV_SFW_Inst;
class QV_TextReader;

// The game's logic frame: the object through which the instance hands each tick's inputs to the game.
class QV_SF_LogicBase : public QV_SC_BaseObj {
 public:
  QV_SFW_Inst* par_inst = nullptr;
  virtual void Load_LogicFrame() {}
  virtual void Start_LogicFrame() {}
  virtual void OnUpdateInputUser(int32_t tick, int32_t ms) { (void)tick; (void)ms; }
};

class QV_SF_GameObjBase : public QV_SC_BaseObj {};
class QV_SF_SyncMetaData {};
class QV_SF_InstLogFile : public QV_SN_BaseData {
 public:
  std::string InstID;
  nlohmann::json json = nlohmann::json::object();
};

// Sends the local player's inputs: to the host, or straight into the own input queue on the host
// and in local test.
class QV_SF_UserIO {
 public:
  QV_SFW_Inst* par_inst = nullptr;
  void Send_InputData(std::unique_ptr<QV_SF_UserIOBaseData> input, bool test_other_player = false);
};

// Tick records by tick: on a client those received, its own tick 0 and the empty placeholders of
// the ticks the host does not send; in replay those read from the record file.
class QV_SF_TickRecvMng : public QV_SC_BaseObj {
 public:
  QV_SFW_Inst* par_inst = nullptr;
  int32_t Buffer_Tick = 0;
  int32_t recv_curLastTick = -1;
  int32_t recv_SnapTick = -1;

  void Clear();
  void Start_LogicFrame();
  void OnEnd() override;
  // Stores the record under its tick, replacing any stored one; true when none was stored.
  bool Recv_TickData(std::unique_ptr<QV_SF_TickData> td);
  bool Set_SnapTick(int32_t tick);
  // An empty record of the tick, unless one is stored already: a placeholder never replaces a
  // record. With noCheck_Virtual_Tick the record is stamped with the current time (and a stored
  // one is stamped in place); without it snapshot ticks are left to the host.
  void Recv_TickData_Local_Snap(int32_t tick, bool noCheck_Virtual_Tick);
  void Recv_TickData_Local_Snap_List(int32_t tick_snap);
  QV_SF_TickData* Find_TickData(int32_t tick) const;
  // Host: the record of a tick played and sent; nothing reads it again.
  void Remove_TickData(int32_t tick);
  bool Check_Tick(int32_t tick) const { return Find_TickData(tick) != nullptr; }
  QV_SF_TickData* Find_TickData_Snap(int32_t tick) const;
  QV_SF_TickData* Find_TickData_Snap_Last() const { return Find_TickData(recv_SnapTick); }
  int32_t GetCurLastTick() const { return recv_curLastTick; }
  size_t Count() const;
  using QV_SC_BaseObj::OnReadText;
  // Every tick record of the reader until one reads nothing.
  int32_t OnReadText(QV_TextReader& tr) override;

 private:
  mutable std::mutex mtx_;
  std::map<int32_t, std::unique_ptr<QV_SF_TickData>> dic_TickData;
};

// Host: the inputs received since the last tick, per host number, merged into tick records.
// A participant's queue is bounded: inputs beyond MAX_QUEUED_INPUT_COUNT are dropped and counted
// in one log line a second; one that has more than FLOOD_DROP_LIMIT inputs dropped within
// FLOOD_WINDOW (real time) keeps flooding and is closed.
class QV_SF_TickSyncMng : public QV_SC_BaseObj {
 public:
  using RealClock = std::chrono::steady_clock;
  // One input is applied per participant per tick: 64 is over six seconds of backlog.
  static inline int32_t MAX_QUEUED_INPUT_COUNT = 64;
  static inline int32_t FLOOD_DROP_LIMIT = 256;
  static inline std::chrono::milliseconds FLOOD_WINDOW{5000};

  QV_SFW_Inst* par_inst = nullptr;
  int32_t Tick = -1;

  void Clear();
  void Start_LogicFrame() { Clear(); }
  void OnEnd() override { Clear(); }
  // Queues the input under the host number of the connection it came on (or the own number).
  void Add_UserIOBaseData(int32_t host_num, std::unique_ptr<QV_SF_UserIOBaseData> input);
  // The record of the tick: at most one input per host number, the oldest of each queue; the
  // rest stay queued, in order, for the following ticks (the logic frame applies one input per
  // participant per tick). The record is noted under its tick; the caller owns it.
  std::unique_ptr<QV_SF_TickData> AuthTickData(int32_t tick);
  QV_SF_TickData* Find_TickData(int32_t tick) const;
  // Forgets the record of the tick (before its store lets it go).
  void Forget_TickData(int32_t tick);
  size_t QueuedCount(int32_t host_num) const;
  // Inputs of the host number dropped since the game's start.
  int64_t DroppedCount(int32_t host_num) const;

 private:
  struct Drops {
    int64_t total = 0;
    int64_t unlogged = 0;
    RealClock::time_point last_log{};
    RealClock::time_point window_start{};
    int64_t in_window = 0;
    bool closed = false;
  };
  // Under mtx_: counts one drop; true when the participant is to be closed now.
  bool Count_Drop_Locked(int32_t host_num, RealClock::time_point now);
  void Log_Drops_Locked(int32_t host_num, Drops& d, RealClock::time_point now);

  mutable std::mutex mtx_;
  std::map<int32_t, Drops> dic_Drops;
  std::map<int32_t, std::deque<std::unique_ptr<QV_SF_UserIOBaseData>>> dic_UserIOBaseDat;
  std::map<int32_t, QV_SF_TickData*> dic_TickData;  // owned by the instance's tick store
};

// Client: plays the next tick only while the record of its window is held, at speed 0, 1 or 2
// depending on how far behind the estimated host tick it is.
class QV_SF_TickBuffering : public QV_SC_BaseObj {
 public:
  enum STATE_TICK_BUFFER : int32_t { FIRST_BUFFER = 0, PLAY_TICK = 1, RE_BUFFER = 2 };

  QV_SFW_Inst* par_inst = nullptr;
  STATE_TICK_BUFFER state = FIRST_BUFFER;
  bool recv_endTick = false;
  int32_t delay_ms = 0;
  int32_t lastFrameTick = -1;
  int32_t FIX_TICK_SPEED_COUNT = 5;
  int32_t FIX_TICK_SPEED_COUNT_cur = 0;
  float fix_speed = 1;
  int32_t BUFFERED_TICK = 2;
  QV_SF_TickData* tick_data_Snap = nullptr;  // owned by the tick store
  int32_t cur_virtual_snap_tick = -1;
  int32_t LERP_FIX_SPEED_COUNT = 10;
  std::deque<float> lt_lerp_FixSpeed;

  virtual void OnPlayMode_Start() {}
  virtual void OnDelayTime_Add() {}
  virtual void OnReBufferState_Start() {}

  void OnStart() override;
  bool Check_PlayAbleTick(int32_t cur_tick, int32_t recv_tick, int32_t& elapse_ms);
  void Add_BUFFERED_TICK(int32_t v) { BUFFERED_TICK += v; }
  void FixFrameMove_Time(int32_t& elapse_ms) const;
  void RecvComplete_EndTick() { recv_endTick = true; }
  void RecvLastFrameTick(int32_t tick) { lastFrameTick = tick; }
  void Add_Fix_Speed(float f);
  float Lerp_FixSpeed() const;

  // elapse_ms scaled by a play speed, in single precision and truncated.
  static int32_t ScaleMS(float speed, int32_t elapse_ms);
};
