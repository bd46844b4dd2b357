#pragma once
// One battle: the deterministic world of one game, stepped in ticks of ONE_TICK_MS. On the host
// it is the authority that turns queued inputs into tick records; on a client it plays the
// records it receives, runs ahead on empty ticks, saves a snapshot every SAVE_SNAP_COUNT ticks
// and rolls back and replays when a record arrives for a tick already played.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "syncframe/QV_Digest.h"
#include "syncframe/QV_SC_BaseObj.h"
#include "syncframe/QV_SC_Pool_Inst.h"
#include "syncframe/QV_SDF_Time.h"
#include "syncframe/QV_SF_TickMng.h"
#include "syncframe/QV_SFWU_RandomBase.h"
#include "syncframe/QV_SN_Connect.h"
#include "syncframe/QV_SN_Data.h"
#include "syncframe/QV_SN_Ping.h"

class QV_SFWU_QueueFunc;

enum class QV_SFW_INST_STATE : int32_t {
  None = 0,
  Start = 1,
  Wait_User = 2,
  Init_Start = 3,
  Tick_Start = 4,
  Tick_End = 5,
  End = 6,
};

class QV_SFW_Inst : public QV_SC_BaseObj {
 public:
  QV_SFW_INST_STATE state = QV_SFW_INST_STATE::None;
  std::unique_ptr<QV_SDF_Time> qv_SDF_Time;
  std::unique_ptr<QV_SFWU_RandomBase> qv_SFWU_RandomBase;
  std::unique_ptr<QV_SF_TickSyncMng> qv_SF_TickSyncMng;
  std::unique_ptr<QV_SF_TickRecvMng> qv_SF_TickRecvMng;
  std::unique_ptr<QV_SN_CheckPing> qv_SN_CheckPing;
  std::unique_ptr<QV_SF_UserIO> qv_SF_UserIO;
  std::unique_ptr<QV_SN_HostPlayerMng> qv_SN_HostPlayerMng;
  std::unique_ptr<QV_SFWU_PingCheck_Client> qv_SFWU_PingCheck_Client;
  std::unique_ptr<QV_SF_LogicBase> qv_SF_LogicBase;  // may be empty: the game supplies it
  std::unique_ptr<QV_SC_Pool_Inst> qV_SC_Pool_Inst;
  std::unique_ptr<QV_SF_TickBuffering> qv_SF_TickBuffering;
  QV_SN_DataRecvMng* qv_SN_DataRecvMng = nullptr;  // not used: each connection routes its own records
  QV_SN_HostPlayer* qv_SN_HostPlayer = nullptr;    // client: the own host player
  std::unique_ptr<QV_SN_Data_InstInit> qv_SN_Data_InstInit;
  std::unique_ptr<QV_SN_Data_InstResult> qv_SN_Data_InstResult;
  std::unique_ptr<QV_SN_Data_Inst_Tick_End> qv_SN_Data_Inst_Tick_End;
  std::unique_ptr<QV_SFWU_QueueFunc> qv_SFWU_QueueFunc;
  int32_t loadCompleteUser_Count = 0;
  int32_t elapseTimeMS_total = 0;
  int32_t elapseTimeMS_cur = 0;
  int32_t Tick = 0;
  bool IsTickPrc_able = false;
  bool tickPlay = false;
  bool tickPlay_Server = false;
  std::atomic<bool> endInstReturn{false};
  // Guards the instance against records that arrive on network threads while a worker ticks it.
  std::recursive_mutex obj_lock;
  int32_t TICK_SAVE_SNAP = -1;
  int32_t Tick_Server_CheckElapse = -1;
  // Host workers holding the instance, and whether one of them cleared it (the instance manager
  // joins the removals of its two holders through these).
  std::atomic<int32_t> mng_holders{0};
  std::atomic<bool> mng_cleared{false};

  QV_SFW_Inst();
  ~QV_SFW_Inst() override;
  int32_t OnClassID() override;
  void OnAlloc() override;
  void OnStart() override;
  bool Save_Snap() override;
  bool RollBack_Snap() override;

  virtual std::unique_ptr<QV_SC_Pool_Inst> OnAlloc_QV_SC_Pool_Inst();
  virtual std::unique_ptr<QV_SF_LogicBase> OnAlloc_QV_SF_LogicBase() { return nullptr; }
  virtual std::unique_ptr<QV_SN_Data_InstInit> OnAlloc_QV_SN_Data_InstInit();
  virtual std::unique_ptr<QV_SN_Data_InstResult> OnAlloc_QV_SN_Data_InstResult();
  virtual std::unique_ptr<QV_SF_TickBuffering> OnAlloc_QV_SF_TickBuffering();
  virtual std::unique_ptr<QV_SN_Data_Inst_Tick_End> OnAlloc_QV_SN_Data_Inst_Tick_End();
  virtual void OnRecv_QV_SN_Data_InstInit();
  virtual bool OnRecv_ClientLoadComplete();
  virtual void OnEndTickPlay();
  virtual void OnLastFrame_Recv(QV_SN_BaseData& data);
  virtual void OnEndTickPlay_RecvResult();
  virtual void OnClient_Start_LocalTest();
  virtual void OnServer_OnDisConnect(QV_SN_ConnectBase* connectBase);
  // Host: the game is stuck (see STALL_END_SECONDS); ends its play with a result.
  virtual void OnStalled();
  virtual void Clear_All();

  // Set-up and game flow.
  void Set_Client_ConnectBase(QV_SN_ConnectBase* connectBase);
  void Start_Inst() { state = QV_SFW_INST_STATE::Wait_User; }
  void Send_Login();
  // Host: binds the connection and adds its player. False (the login is refused) when no host
  // player could be made for it.
  bool Recv_EnterUser(QV_SN_ConnectBase* connectBase);
  // Host: sends the instance init to every player and applies it; once per game.
  void State_Server_Init_Start();
  void Start_LogicFrame();
  bool Check_AllTickPlayEnd() const { return Tick > 0 && !tickPlay; }
  void Set_EndInstReturn(bool b) { endInstReturn = b; }
  bool Get_EndInstReturn() const { return endInstReturn; }

  // Host ticking.
  void CheckElapse_OnFrameMove_Server();
  void OnFrameMove_Server();
  void PreQueueWork_Server();
  QV_SF_TickData* MakeAuth_TickData(int32_t tick);
  // Host, after the tick in which the game ended its play: the last-frame record (the tick just
  // played) and the tick-end record (the result JSON) to every player, then the end as received.
  void Send_EndTickPlay();
  void Send_TickData(QV_SF_TickData& td);

  // Client ticking.
  void UpdateFrameTime(int32_t elapse_ms);
  void UpdateFrameTime_Render(int32_t elapse_ms);
  bool CheckTickData(int32_t& elapse_ms);

  // Client: a tick record from the host. Stored, its window's placeholders made, and a rollback
  // when the tick was already reached.
  void Recv_TickData_Client(std::unique_ptr<QV_SF_TickData> td);

  // Hash of the simulation state: tick, random position, the live set and every object in
  // live-set order, then the logic frame. Participants of one game compare the Shared scope.
  uint64_t Digest(QV_Digest::Scope scope = QV_Digest::Scope::Full);
  int32_t RollBackCount() const { return rollback_count_; }

 private:
  // Host, after a tick: true once nothing was made and no input came for STALL_END_SECONDS.
  bool Check_Stalled(const QV_SF_TickData* td);
  // One tick of the world with the record's inputs.
  void Step_World(QV_SF_TickData* td);
  void CheckEndOfPlay();

  int32_t rollback_count_ = 0;
  bool had_game_ = false;        // an earlier game ran on this (pooled) instance
  int32_t stall_inc_id_ = -1;    // the live set's next local id when it last changed
  int32_t stall_from_tick_ = 0;  // the tick from which nothing changed
};
