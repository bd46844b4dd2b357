#pragma once
// Connections and host players. A connection turns records into chunks and back and routes the
// records it rebuilds; connecting and moving chunks belong to a transport subclass. A host player
// is one participant of a battle: its host number, its connection and the inputs of the tick
// being played.
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "syncframe/QV_SC_BaseObj.h"
#include "syncframe/QV_SN_Chunk.h"
#include "syncframe/QV_SN_Data.h"
#include "syncframe/QV_SN_LogText.h"

class QV_SFW_Inst;
class QV_SF_TickData;

// Why the host closes a connection, as the close carries it. Refusals of a login first, then the
// closes of a game or of the host. A code from the wire is read through Name only.
enum class QV_SN_CLOSE_REASON : uint8_t {
  None = 0,
  UnknownGame = 1,
  NotParticipant = 2,
  BadTicket = 3,
  GameEnded = 4,
  GameFull = 5,
  GameAbandoned = 6,
  HostStopping = 7,
  // What a hostile or broken peer causes: too many inputs or unfinished records, no login in time.
  Flooding = 8,
  LoginTimeout = 9,
};
// The fixed text of a code: "unknown game", ...; "unknown" for a code not listed.
const char* QV_SN_CloseReason_Name(uint8_t code);
class QV_SF_UserIOBaseData;
class QV_SN_CheckPing;
class QV_SN_HostPlayer;

// Routes rebuilt records to the instance. A host takes only what clients send (login, load
// complete, inputs, ping) and a client only what the host sends (instance init, tick start,
// tick records, last frame, tick end, ping echo); anything else is logged and dropped.
class QV_SN_DataRecvMng {
 public:
  QV_SFW_Inst* par_inst = nullptr;

  virtual ~QV_SN_DataRecvMng() = default;
  // True for a record of the instance set-up family (main 10) that was acted on.
  virtual bool Recv_Packet(QV_SN_ConnectBase* conn, std::unique_ptr<QV_SN_BaseData> data);

 protected:
  bool Recv_Host(QV_SN_ConnectBase* conn, std::unique_ptr<QV_SN_BaseData> data);
  bool Recv_Client(QV_SN_ConnectBase* conn, std::unique_ptr<QV_SN_BaseData> data);
  void Drop(const QV_SN_BaseData& data, const char* why);
};

class QV_SN_ConnectBase : public QV_SC_BaseObj {
 public:
  // The game the connection is bound to. On the host a worker unbinds it (under the game's lock)
  // while the network thread may be reading it: use Lock_Inst there.
  std::atomic<QV_SFW_Inst*> par_inst{nullptr};
  QV_SN_HostPlayer* par_host_player = nullptr;
  std::unique_ptr<QV_SN_ChunkSender> qv_SN_ChunkSender;
  std::unique_ptr<QV_SN_ChunkReceiver> qv_SN_ChunkReceiver;
  std::unique_ptr<QV_SN_DataRecvMng> qv_SN_DataRecvMng;
  std::unique_ptr<QV_SN_Data_LoginBase> loginData;
  QV_SN_CheckPing* qv_SN_CheckPing = nullptr;
  // Set once a login was accepted on it; a connection without one is closed after a time-out.
  std::atomic<bool> logged_in{false};
  // A login being checked off the network thread: until it is done its player is not read here
  // and a second login is dropped.
  std::atomic<bool> login_pending{false};
  // The transport closed it (Closed_Connect ran).
  std::atomic<bool> connect_closed{false};
  // Bounds the error lines that this connection's received data causes.
  QV_SN_LogLimit log_limit;

  int32_t OnClassID() override;
  void OnAlloc() override;

  virtual void Send_CheckPing(QV_SN_CheckPing* ping);
  virtual void OnSend_CheckPing() {}
  // Hands one chunk to the transport.
  virtual void OnSend(QV_SN_NetChunkHeader& chunk) { (void)chunk; }
  // Turns what the transport received into a chunk; none in the base.
  virtual std::unique_ptr<QV_SN_NetChunkHeader> OnRecv(std::unique_ptr<QV_Object> received);
  virtual void TryConnect(const std::string& ip, int32_t port) { (void)ip; (void)port; }
  virtual void TryConnect(const std::string& ip_port) { (void)ip_port; }
  virtual void TryDisconnect() {}
  // Disconnects telling the peer why, where the transport can; a plain TryDisconnect otherwise.
  virtual void TryClose(QV_SN_CLOSE_REASON why) {
    (void)why;
    TryDisconnect();
  }
  // The bound game with its lock held in lk, while the connection is still bound to it; nullptr
  // (lk empty) when it is bound to none. A game is unbound only under its lock, so what the
  // caller does under lk reaches the game the connection belongs to, never a game that a pooled
  // instance holds by now.
  QV_SFW_Inst* Lock_Inst(std::unique_lock<std::recursive_mutex>& lk);
  virtual std::unique_ptr<QV_SN_Data_LoginBase> OnAlloc_QV_SN_Data_LoginBase();

  void SetInst(QV_SFW_Inst* inst);
  void Set_LoginBase(std::unique_ptr<QV_SN_Data_LoginBase> data);

  // Cuts the record and hands every chunk to OnSend before returning. One record's chunks are
  // never interleaved with another's, whichever threads send.
  void Send_Data(QV_SN_BaseData& record);
  // A bare record from the owning host player; false without one.
  bool Send_Data(int32_t main, int32_t sub);
  void Recv_Data(std::unique_ptr<QV_Object> received);
  // Files one chunk and dispatches the record it completes.
  void Recv_Chunk(std::unique_ptr<QV_SN_NetChunkHeader> chunk);
  // A chunk in wire form, as a transport hands it over.
  void Recv_Bytes(const uint8_t* bytes, size_t n);
  // The transport closed: partly received records are dropped.
  void Closed_Connect();

  void Send_EnterLogin();
  void Send_InstInit(int32_t host_self_num, const std::vector<int32_t>& lt_host_num, QV_SN_Data_InstInit& instInit);
  void Send_LoadComplete();
  void Send_Inst_Tick_Start();
  void Send_TickData(QV_SF_TickData& td);

 private:
  void EnsureParts();
  std::atomic<bool> closed_over_bound_{false};
  std::recursive_mutex send_mtx_;  // recursive: a transport may answer from inside OnSend
};

class QV_SN_HostPlayer : public QV_SC_BaseObj {
 public:
  int32_t host_num = 0;
  bool self = false;
  bool load_complete = false;  // its load-complete record came: a second one is not counted
  QV_SN_ConnectBase* connect = nullptr;
  std::deque<QV_SF_UserIOBaseData*> lt_QV_SN_BaseData;  // this tick's inputs; owned by the tick record

  int32_t OnClassID() override;
  void OnStart() override;

  virtual void TryDisconnect();
  virtual std::unique_ptr<QV_SN_ConnectBase> OnAlloc_QV_SN_ConnectBase();

  void Clear() { lt_QV_SN_BaseData.clear(); }
  void Push(QV_SF_UserIOBaseData* input) { lt_QV_SN_BaseData.push_back(input); }
  QV_SF_UserIOBaseData* Pop();

  void Send_EnterLogin();
  void Send_InstInit(const std::vector<int32_t>& lt_host_num, QV_SN_Data_InstInit& instInit);
  void Send_LoadComplete();
  void Send_Inst_Tick_Start();
  void Send_TickData(QV_SF_TickData& td);
};

class QV_SN_HostPlayerMng {
 public:
  QV_SFW_Inst* par_inst = nullptr;
  QV_SN_HostPlayer* player_self = nullptr;

  // Ends every player, unbinds its connection and empties the table.
  void Clear();
  bool Add_Player(int32_t host_num);
  // The new player takes the smallest host number not in use. False (nothing added) when no
  // player could be made.
  bool Add_Player(QV_SN_ConnectBase* conn, bool self);
  void Set_SelfPlayer(int32_t host_num);

  int32_t UserCount() const;
  std::vector<int32_t> ListHostNum() const;
  std::vector<QV_SN_HostPlayer*> ListHostPlayer() const;
  // The same into a caller's list (cleared first), so that a pass can reuse its storage.
  void ListHostPlayer(std::vector<QV_SN_HostPlayer*>& out) const;
  std::map<int32_t, QV_SN_HostPlayer*> AllPlayer() const;
  QV_SN_HostPlayer* FindPlayer(int32_t host_num) const;
  int32_t HostNum_Self() const;
  int32_t HostNum_Other() const;

  void TickData_ToHostPlayer(QV_SF_TickData& td);
  // Empties every player's input queue (the tick record that owns the inputs may go).
  void ClearInputs();
  // Takes the connection's player out (the others keep their host numbers), unbinds the
  // connection and returns the player to its pool. False when the connection has none here.
  bool TryRemove(QV_SN_ConnectBase* conn);
  void DisConnect_AllUser();

 private:
  mutable std::mutex mtx_;
  std::map<int32_t, QV_SN_HostPlayer*> dic_HostPlayer;  // ascending host number
};
