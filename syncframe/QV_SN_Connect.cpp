/*
 * Carries records between a connection and the game instance bound to it, and keeps the table of
 * participants. Incoming bytes go from Recv_Bytes through Recv_Chunk into the chunk receiver; a
 * rebuilt record goes to Recv_Packet, which branches to the host or the client rules by MAIN_HOST.
 * Outgoing records go through Send_Data, which cuts them and passes the chunks to OnSend one after
 * another. A participant and its connection point at each other, and the connection and its
 * dispatcher both hold the instance, so binding and unbinding must change both ends. Participants
 * come from the pool and go back to it, so those links are cut before EndReturn.
 */
#include "syncframe/QV_SN_Connect.h"

#include <string>

#include "engine/QV_Clock.h"
#include "syncframe/QV_SC_Ids.h"
#include "syncframe/QV_SC_Pool.h"
#include "syncframe/QV_SFW_Global.h"
#include "syncframe/QV_SFW_Inst.h"

using PID = QV_SC_PROTOCOL_ID;

// The code is a plain byte, so it may hold a value outside the enum; such a value leaves the
// switch and gives "unknown", the same as None.
const char* QV_SN_CloseReason_Name(uint8_t code) {
  switch (static_cast<QV_SN_CLOSE_REASON>(code)) {
    case QV_SN_CLOSE_REASON::UnknownGame: return "unknown game";
    case QV_SN_CLOSE_REASON::NotParticipant: return "not a participant";
    case QV_SN_CLOSE_REASON::BadTicket: return "ticket does not match";
    case QV_SN_CLOSE_REASON::GameEnded: return "game ended";
    case QV_SN_CLOSE_REASON::GameFull: return "game full";
    case QV_SN_CLOSE_REASON::GameAbandoned: return "game abandoned";
    case QV_SN_CLOSE_REASON::HostStopping: return "host stopping";
    case QV_SN_CLOSE_REASON::Flooding: return "too much data sent";
    case QV_SN_CLOSE_REASON::LoginTimeout: return "no login in time";
    case QV_SN_CLOSE_REASON::None: break;
  }
  return "unknown";
}

// --- dispatch ---

void QV_SN_DataRecvMng::Drop(const QV_SN_BaseData& data, const char* why) {
  QV_SFW_Global::LogMsg(true, std::string("Recv_Packet : dropped (") + why + ") : " + data.Str_Inf());
}

// The result does not tell success from failure. True means that a login or instance record was
// passed on; pings, inputs and ticks give false even when they were handled.
bool QV_SN_DataRecvMng::Recv_Packet(QV_SN_ConnectBase* conn, std::unique_ptr<QV_SN_BaseData> data) {
  if (!data) return false;
  const int32_t main = data->recv_header_main;
  const int32_t sub = data->recv_header_sub;
  if (QV_SFW_Global::MAIN_HOST && main != PID::QV_SN_Data_Misc) {
    QV_SFW_Global::LogMsg(false, "Recv_Packet : " + std::to_string(data->host_num_sender) + " :" +
                                     std::to_string(main) + " : " + std::to_string(sub));
  }
  if (main == PID::QV_SN_Data_Misc) {
    if (sub != PID::QV_SN_Data_Misc_Ping_Test) return false;
    if (QV_SFW_Global::MAIN_HOST) {
      // The answer carries the same two ids as the request. This overload sends nothing while the
      // connection has no participant, so a ping before login stays unanswered.
      if (conn) conn->Send_Data(PID::QV_SN_Data_Misc, PID::QV_SN_Data_Misc_Ping_Test);
    } else if (par_inst && par_inst->qv_SFWU_PingCheck_Client) {
      par_inst->qv_SFWU_PingCheck_Client->OnRecv();
    }
    return false;
  }
  return QV_SFW_Global::MAIN_HOST ? Recv_Host(conn, std::move(data)) : Recv_Client(conn, std::move(data));
}

bool QV_SN_DataRecvMng::Recv_Host(QV_SN_ConnectBase* conn, std::unique_ptr<QV_SN_BaseData> data) {
  // Records arrive on the network thread while a worker may end and unbind the game.
  std::unique_lock<std::recursive_mutex> bound;
  // Hides the member of the same name: on the host the instance is the one bound to the
  // connection. The lock handed over in bound is held until the function returns or the login
  // branch releases it.
  QV_SFW_Inst* par_inst = conn ? conn->Lock_Inst(bound) : nullptr;
  const int32_t main = data->recv_header_main;
  const int32_t sub = data->recv_header_sub;
  if (main == PID::QV_SN_Data_Tick) {
    // Input records have sub ids above QV_SN_Data_Tick_CS_UserInput, not that id itself;
    // Recv_Client tests the same border from the other side.
    if (sub <= PID::QV_SN_Data_Tick_CS_UserInput) {
      if (sub == PID::QV_SN_Data_Tick_SC_TickData) Drop(*data, "only the host sends tick records");
      return false;
    }
    // The class was chosen from ids that came over the wire, so the type is checked before use.
    // data stays the owner until the checks have passed, because Drop still reads it.
    auto* in = dynamic_cast<QV_SF_UserIOBaseData*>(data.get());
    if (!in) {
      Drop(*data, "not an input record");
      return false;
    }
    // The queue is the one of the connection's own participant, whatever the header claims.
    if (!par_inst || !conn || !conn->par_host_player || !par_inst->qv_SF_TickSyncMng) {
      Drop(*data, "input before login");
      return false;
    }
    // Ownership moves from data to the new unique_ptr around the same object; without the release
    // it would be deleted twice.
    data.release();
    par_inst->qv_SF_TickSyncMng->Add_UserIOBaseData(conn->par_host_player->host_num,
                                                    std::unique_ptr<QV_SF_UserIOBaseData>(in));
    return false;
  }
  if (main != PID::QV_SN_Data_Inst) return false;
  switch (sub) {
    case PID::QV_SN_Data_CS_LoginUser: {
      auto* login = dynamic_cast<QV_SN_Data_LoginBase*>(data.get());
      if (!login || !conn) {
        Drop(*data, "not a login record");
        return false;
      }
      // Refuses a repeat both while the first login is still pending and after it has bound a
      // participant.
      if (conn->login_pending || conn->par_host_player) {
        Drop(*data, "second login on one connection");
        return false;
      }
      data.release();
      if (bound.owns_lock()) bound.unlock();  // the login takes its own locks, the game's last
      // LoginUser is given only the connection, so the login record must be attached to it first.
      conn->Set_LoginBase(std::unique_ptr<QV_SN_Data_LoginBase>(login));
      if (QV_SFW_Global::g) QV_SFW_Global::g->LoginUser(conn);
      // Set here only when the login finished within the call; with a pending login the flag is
      // left as it is.
      if (!conn->login_pending && conn->par_host_player) conn->logged_in = true;
      return true;
    }
    case PID::QV_SN_Data_CS_Inst_Load_End:
      if (!par_inst || !conn || !conn->par_host_player) {
        Drop(*data, "load complete before login");
        return false;
      }
      // A repeat stops here, so one participant cannot report its loading to the instance twice.
      if (conn->par_host_player->load_complete) {
        Drop(*data, "second load complete");
        return false;
      }
      // The flag is set before the call, so during it the participant already counts as loaded.
      conn->par_host_player->load_complete = true;
      par_inst->OnRecv_ClientLoadComplete();
      return true;
    case PID::QV_SN_Data_SC_Inst_Start:
    case PID::QV_SN_Data_SC_Inst_Tick_Start:
    case PID::QV_SN_Data_SC_Inst_Tick_LastFrame:
    case PID::QV_SN_Data_SC_Inst_Tick_End:
      Drop(*data, "only the host sends it");
      return false;
    default:
      return false;
  }
}

// Works on the dispatcher's own par_inst, which SetInst and OnAlloc copy from the connection, and
// takes no instance lock here.
bool QV_SN_DataRecvMng::Recv_Client(QV_SN_ConnectBase* conn, std::unique_ptr<QV_SN_BaseData> data) {
  (void)conn;
  const int32_t main = data->recv_header_main;
  const int32_t sub = data->recv_header_sub;
  if (main == PID::QV_SN_Data_Tick) {
    if (sub > PID::QV_SN_Data_Tick_CS_UserInput) {
      Drop(*data, "only clients send inputs");
      return false;
    }
    if (sub != PID::QV_SN_Data_Tick_SC_TickData) return false;
    auto* td = dynamic_cast<QV_SF_TickData*>(data.get());
    if (!td || !par_inst) {
      // A record of the right type gets this far only when the instance is missing, so td alone
      // decides which reason is logged.
      Drop(*data, td ? "no instance" : "not a tick record");
      return false;
    }
    // Tested while data still owns the record, since Drop needs it for the log line.
    if (td->Tick < 0) {
      Drop(*data, "negative tick");
      return false;
    }
    data.release();
    par_inst->Recv_TickData_Client(std::unique_ptr<QV_SF_TickData>(td));
    return false;
  }
  if (main != PID::QV_SN_Data_Inst) return false;
  switch (sub) {
    case PID::QV_SN_Data_CS_LoginUser:
    case PID::QV_SN_Data_CS_Inst_Load_End:
      Drop(*data, "only clients send it");
      return false;
    case PID::QV_SN_Data_SC_Inst_Start: {
      auto* init = dynamic_cast<QV_SN_Data_InstInit*>(data.get());
      if (!init || !par_inst) {
        Drop(*data, init ? "no instance" : "not an instance init record");
        return false;
      }
      data.release();
      // The record gets its instance before the instance takes it over; the reset also deletes the
      // init record of an earlier start.
      init->par_inst = par_inst;
      par_inst->qv_SN_Data_InstInit.reset(init);
      par_inst->OnRecv_QV_SN_Data_InstInit();
      return true;
    }
    case PID::QV_SN_Data_SC_Inst_Tick_Start:
      // The ids are the whole message; nothing in the record's payload is used.
      if (!par_inst) {
        Drop(*data, "no instance");
        return false;
      }
      par_inst->Start_LogicFrame();
      return true;
    case PID::QV_SN_Data_SC_Inst_Tick_LastFrame:
      if (!par_inst) {
        Drop(*data, "no instance");
        return false;
      }
      // The record is only lent: data still owns it and destroys it on return, so the instance
      // must not keep the reference.
      par_inst->OnLastFrame_Recv(*data);
      return true;
    case PID::QV_SN_Data_SC_Inst_Tick_End: {
      auto* end = dynamic_cast<QV_SN_Data_Inst_Tick_End*>(data.get());
      if (!end || !par_inst) {
        Drop(*data, end ? "no instance" : "not a tick end record");
        return false;
      }
      data.release();
      // Stored before the call, which gets no argument and so has to find the result in the
      // instance.
      par_inst->qv_SN_Data_Inst_Tick_End.reset(end);
      par_inst->OnEndTickPlay_RecvResult();
      return true;
    }
    default:
      return false;
  }
}

// --- connection ---

int32_t QV_SN_ConnectBase::OnClassID() { return QV_SC_CLASSID::QV_SN_ConnectBase; }

// Replaces the parts with new ones: the sender counts records from 0 again, and the receiver holds
// no partial record.
void QV_SN_ConnectBase::OnAlloc() {
  qv_SN_ChunkSender = std::make_unique<QV_SN_ChunkSender>();
  qv_SN_ChunkReceiver = std::make_unique<QV_SN_ChunkReceiver>();
  qv_SN_DataRecvMng = std::make_unique<QV_SN_DataRecvMng>();
  qv_SN_DataRecvMng->par_inst = par_inst;
}

// One missing part is enough to rebuild the three of them, so the parts should be set up together
// and not singly.
void QV_SN_ConnectBase::EnsureParts() {
  if (!qv_SN_ChunkSender || !qv_SN_ChunkReceiver || !qv_SN_DataRecvMng) OnAlloc();
}

void QV_SN_ConnectBase::Send_CheckPing(QV_SN_CheckPing* ping) {
  qv_SN_CheckPing = ping;
  OnSend_CheckPing();
}

// Takes ownership and destroys the object. The nullptr makes Recv_Chunk return at once, so with
// this implementation Recv_Data delivers nothing and data has to come through Recv_Bytes or
// Recv_Chunk.
std::unique_ptr<QV_SN_NetChunkHeader> QV_SN_ConnectBase::OnRecv(std::unique_ptr<QV_Object> received) {
  (void)received;
  return nullptr;
}

std::unique_ptr<QV_SN_Data_LoginBase> QV_SN_ConnectBase::OnAlloc_QV_SN_Data_LoginBase() {
  return std::make_unique<QV_SN_Data_LoginBase>();
}

// Returns the bound instance with its obj_lock held in lk, or nullptr with lk untouched. The
// instance can be unbound between reading the pointer and getting the lock, so the pointer is read
// again under the lock. If a worker sets it to null in between, the lock is released, the second
// pass reads null and the loop ends.
QV_SFW_Inst* QV_SN_ConnectBase::Lock_Inst(std::unique_lock<std::recursive_mutex>& lk) {
  for (;;) {
    QV_SFW_Inst* inst = par_inst.load();
    if (!inst) return nullptr;
    // Pooled instances live for the whole run, so locking one that was unbound meanwhile is safe.
    std::unique_lock<std::recursive_mutex> l(inst->obj_lock);
    if (par_inst.load() == inst) {
      lk = std::move(l);
      return inst;
    }
  }
}

// The instance is held in two places, here and in the dispatcher. EnsureParts comes first because
// the dispatcher may not exist yet.
void QV_SN_ConnectBase::SetInst(QV_SFW_Inst* inst) {
  EnsureParts();
  par_inst = inst;
  qv_SN_DataRecvMng->par_inst = inst;
}

// The connection owns the login record, and the record points back at the connection. A null
// argument removes the current login.
void QV_SN_ConnectBase::Set_LoginBase(std::unique_ptr<QV_SN_Data_LoginBase> data) {
  loginData = std::move(data);
  if (loginData) loginData->par_connect = this;
}

void QV_SN_ConnectBase::Send_Data(QV_SN_BaseData& record) {
  EnsureParts();
  // Held from cutting to the last chunk sent. Otherwise two threads could pop in turns, the later
  // record could complete first at the peer, and the peer's receiver would then drop the earlier
  // one as incomplete.
  std::lock_guard<std::recursive_mutex> lock(send_mtx_);
  qv_SN_ChunkSender->DataToChunk(record);
  while (std::unique_ptr<QV_SN_NetChunkHeader> c = qv_SN_ChunkSender->PopChunk()) OnSend(*c);
}

// Sends a message that consists of its ids, with the participant's number as sender. False means
// there is no participant yet and nothing was sent; true says nothing about delivery.
bool QV_SN_ConnectBase::Send_Data(int32_t main, int32_t sub) {
  if (!par_host_player) return false;
  QV_SN_BaseData bare(main, sub);
  bare.host_num_sender = par_host_player->host_num;
  Send_Data(bare);
  return true;
}

void QV_SN_ConnectBase::Recv_Data(std::unique_ptr<QV_Object> received) {
  QV_SN_LogLimit::Scope limited(&log_limit);
  Recv_Chunk(OnRecv(std::move(received)));
}

void QV_SN_ConnectBase::Recv_Chunk(std::unique_ptr<QV_SN_NetChunkHeader> chunk) {
  if (!chunk) return;
  QV_SN_LogLimit::Scope limited(&log_limit);
  EnsureParts();
  std::unique_ptr<QV_SN_BaseData> rec = qv_SN_ChunkReceiver->Add_Chunk(std::move(chunk));
  if (rec) qv_SN_DataRecvMng->Recv_Packet(this, std::move(rec));
  // Over_Bound stays true once set, even after Clear_Chunk, so the exchange is what makes the
  // close run a single time however many chunks still arrive.
  if (qv_SN_ChunkReceiver->Over_Bound() && !closed_over_bound_.exchange(true)) {
    // Its partly received records go at once; the transport's close follows.
    qv_SN_ChunkReceiver->Clear_Chunk();
    QV_SFW_Global::LogMsg(true, "Recv_Chunk : unfinished records over their bound, connection closed");
    TryClose(QV_SN_CLOSE_REASON::Flooding);
  }
}

void QV_SN_ConnectBase::Recv_Bytes(const uint8_t* bytes, size_t n) {
  QV_SN_LogLimit::Scope limited(&log_limit);
  std::unique_ptr<QV_SN_NetChunkHeader> c = QV_SFW_Global::OnDefault_QV_SN_NetChunkHeader();
  // A malformed chunk is dropped, with the log line written by Read_Chunk; it does not close the
  // connection.
  if (!c || !c->Read_Chunk(bytes, n)) return;
  Recv_Chunk(std::move(c));
}

void QV_SN_ConnectBase::Closed_Connect() {
  connect_closed = true;
  // Returns this connection's share of the process-wide reassembly memory now, not only when the
  // connection object is destroyed.
  if (qv_SN_ChunkReceiver) qv_SN_ChunkReceiver->Clear_Chunk();
  // Writes out what the log limiter still holds for this connection, as no later message may come
  // to do it.
  const std::string held = log_limit.Flush();
  if (!held.empty()) QV_SFW_Global::LogMsg(true, held);
}

void QV_SN_ConnectBase::Send_EnterLogin() {
  std::unique_ptr<QV_SN_Data_LoginBase> login = OnAlloc_QV_SN_Data_LoginBase();
  if (login) Send_Data(*login);
}

void QV_SN_ConnectBase::Send_InstInit(int32_t host_self_num, const std::vector<int32_t>& lt_host_num,
                                      QV_SN_Data_InstInit& instInit) {
  // The copy is needed because host_self_num differs per receiver while instInit is shared. With
  // participants 0 and 1, the copy sent to participant 1 carries host_self_num 1 and the list 0,
  // 1.
  std::unique_ptr<QV_SN_Data_InstInit> copy = instInit.NewInstCopy(par_inst);
  copy->host_self_num = host_self_num;
  copy->SetHostNumList(lt_host_num);
  Send_Data(*copy);
}

// Needs a bound participant; without one the call sends nothing and the false result is not passed
// on.
void QV_SN_ConnectBase::Send_LoadComplete() { Send_Data(PID::QV_SN_Data_Inst, PID::QV_SN_Data_CS_Inst_Load_End); }

void QV_SN_ConnectBase::Send_Inst_Tick_Start() {
  Send_Data(PID::QV_SN_Data_Inst, PID::QV_SN_Data_SC_Inst_Tick_Start);
}

void QV_SN_ConnectBase::Send_TickData(QV_SF_TickData& td) { Send_Data(td); }

// --- host player ---

int32_t QV_SN_HostPlayer::OnClassID() { return QV_SC_CLASSID::QV_SN_HostPlayer; }

// Clears what an earlier use of the pooled object left behind. host_num is not reset, so both
// Add_Player overloads set it after taking the player.
void QV_SN_HostPlayer::OnStart() {
  self = false;
  load_complete = false;
  connect = nullptr;
  lt_QV_SN_BaseData.clear();
}

void QV_SN_HostPlayer::TryDisconnect() {
  if (connect) connect->TryDisconnect();
}

std::unique_ptr<QV_SN_ConnectBase> QV_SN_HostPlayer::OnAlloc_QV_SN_ConnectBase() {
  return std::make_unique<QV_SN_ConnectBase>();
}

// Gives the oldest input, or nullptr when none is left. The pointer is borrowed:
// TickData_ToHostPlayer queues inputs that the tick record still owns.
QV_SF_UserIOBaseData* QV_SN_HostPlayer::Pop() {
  if (lt_QV_SN_BaseData.empty()) return nullptr;
  QV_SF_UserIOBaseData* in = lt_QV_SN_BaseData.front();
  lt_QV_SN_BaseData.pop_front();
  return in;
}

void QV_SN_HostPlayer::Send_EnterLogin() {
  if (connect) connect->Send_EnterLogin();
}
// Passes on the player's own number, which becomes host_self_num in the receiver's copy.
void QV_SN_HostPlayer::Send_InstInit(const std::vector<int32_t>& lt_host_num, QV_SN_Data_InstInit& instInit) {
  if (connect) connect->Send_InstInit(host_num, lt_host_num, instInit);
}
void QV_SN_HostPlayer::Send_LoadComplete() {
  if (connect) connect->Send_LoadComplete();
}
void QV_SN_HostPlayer::Send_Inst_Tick_Start() {
  if (connect) connect->Send_Inst_Tick_Start();
}
void QV_SN_HostPlayer::Send_TickData(QV_SF_TickData& td) {
  if (connect) connect->Send_TickData(td);
}

// --- host player table ---

void QV_SN_HostPlayerMng::Clear() {
  std::map<int32_t, QV_SN_HostPlayer*> all;
  {
    // The table is emptied under the lock and the players are handled after it, so other threads
    // no longer find a player that is about to go back, and the calls below run without mtx_.
    std::lock_guard<std::mutex> lock(mtx_);
    all.swap(dic_HostPlayer);
    player_self = nullptr;
  }
  for (auto& [n, p] : all) {
    // The connection must not point at a player (or instance) that goes back to its pool.
    // The player keeps its connection, so that a late TryDisconnect still reaches it.
    if (p->connect && p->connect->par_host_player == p) {
      p->connect->par_host_player = nullptr;
      p->connect->SetInst(nullptr);
    }
    p->lt_QV_SN_BaseData.clear();
    p->EndReturn();
  }
}

// Adds a participant without a connection. False when the number is taken or the pool gives no
// player.
bool QV_SN_HostPlayerMng::Add_Player(int32_t host_num) {
  {
    std::lock_guard<std::mutex> lock(mtx_);
    if (dic_HostPlayer.count(host_num)) return false;
  }
  QV_SC_Pool* pool = QV_SFW_Global::GetPool_Base();
  auto* p = pool ? pool->GetInst_As<QV_SN_HostPlayer>(QV_SC_CLASSID::QV_SN_HostPlayer) : nullptr;
  if (!p) {
    QV_SFW_Global::LogMsg(true, "Add_Player : no host player : " + std::to_string(host_num));
    return false;
  }
  p->host_num = host_num;
  std::lock_guard<std::mutex> lock(mtx_);
  // The lock was released while the pool was asked, so another thread may have added the same
  // number since the first check. The emplace decides, and the player that lost goes back to the
  // pool.
  if (!dic_HostPlayer.emplace(host_num, p).second) {
    p->EndReturn();
    return false;
  }
  return true;
}

bool QV_SN_HostPlayerMng::Add_Player(QV_SN_ConnectBase* conn, bool self) {
  std::unique_lock<std::recursive_mutex> inst_lock;
  // Taken before mtx_ and held to the end, so the player and its connection are linked while the
  // game is locked. Code that needs both locks should keep this order.
  if (par_inst) inst_lock = std::unique_lock<std::recursive_mutex>(par_inst->obj_lock);
  QV_SFW_Global::LogMsg(false, "Add_Player ---->>>>");
  QV_SC_Pool* pool = QV_SFW_Global::GetPool_Base();
  auto* p = pool ? pool->GetInst_As<QV_SN_HostPlayer>(QV_SC_CLASSID::QV_SN_HostPlayer) : nullptr;
  if (!p) {
    QV_SFW_Global::LogMsg(true, "Error ! Add_Player : no host player ---->>>>");
    return false;
  }
  int32_t host_num = 0;
  {
    std::lock_guard<std::mutex> lock(mtx_);
    // The smallest free number: after a player left, the count would repeat a number in use.
    while (dic_HostPlayer.count(host_num)) ++host_num;
    dic_HostPlayer.emplace(host_num, p);
    p->host_num = host_num;
    p->connect = conn;
    if (self) {
      player_self = p;
      p->self = true;
    }
  }
  QV_SFW_Global::LogMsg(false, "Add_Player : host_num : " + std::to_string(host_num));
  // The other half of the link. TryRemove finds the player through p->connect and then clears this
  // pointer.
  if (conn) conn->par_host_player = p;
  return true;
}

// An unknown number changes nothing: the previous self player keeps its role.
void QV_SN_HostPlayerMng::Set_SelfPlayer(int32_t host_num) {
  std::lock_guard<std::mutex> lock(mtx_);
  auto it = dic_HostPlayer.find(host_num);
  if (it == dic_HostPlayer.end()) return;
  // One participant is this machine's: the previous one loses the flag.
  if (player_self && player_self != it->second) player_self->self = false;
  player_self = it->second;
  it->second->self = true;
}

int32_t QV_SN_HostPlayerMng::UserCount() const {
  std::lock_guard<std::mutex> lock(mtx_);
  return static_cast<int32_t>(dic_HostPlayer.size());
}

// The numbers come in ascending order, since the map is sorted by them.
std::vector<int32_t> QV_SN_HostPlayerMng::ListHostNum() const {
  std::lock_guard<std::mutex> lock(mtx_);
  std::vector<int32_t> out;
  for (const auto& [n, p] : dic_HostPlayer) out.push_back(n);
  return out;
}

// A copy that can be walked without the lock. It does not keep the players in the table, so one of
// them may go back to the pool while the caller still holds its pointer.
std::vector<QV_SN_HostPlayer*> QV_SN_HostPlayerMng::ListHostPlayer() const {
  std::lock_guard<std::mutex> lock(mtx_);
  std::vector<QV_SN_HostPlayer*> out;
  for (const auto& [n, p] : dic_HostPlayer) out.push_back(p);
  return out;
}

// Same content as the other overload, but the caller's vector is reused, which can save an
// allocation on repeated calls.
void QV_SN_HostPlayerMng::ListHostPlayer(std::vector<QV_SN_HostPlayer*>& out) const {
  std::lock_guard<std::mutex> lock(mtx_);
  out.clear();
  for (const auto& [n, p] : dic_HostPlayer) out.push_back(p);
}

std::map<int32_t, QV_SN_HostPlayer*> QV_SN_HostPlayerMng::AllPlayer() const {
  std::lock_guard<std::mutex> lock(mtx_);
  return dic_HostPlayer;
}

QV_SN_HostPlayer* QV_SN_HostPlayerMng::FindPlayer(int32_t host_num) const {
  std::lock_guard<std::mutex> lock(mtx_);
  auto it = dic_HostPlayer.find(host_num);
  return it == dic_HostPlayer.end() ? nullptr : it->second;
}

// 0 is also the first number handed out, so the result alone does not tell whether a self player
// is set.
int32_t QV_SN_HostPlayerMng::HostNum_Self() const {
  std::lock_guard<std::mutex> lock(mtx_);
  return player_self ? player_self->host_num : 0;
}

// Gives the lowest number that is not the self player's: with self 0 and others 1 and 2 it is 1.
// Without a self player it is the lowest number in the table, and 0 when there is no other
// participant.
int32_t QV_SN_HostPlayerMng::HostNum_Other() const {
  std::lock_guard<std::mutex> lock(mtx_);
  for (const auto& [n, p] : dic_HostPlayer)
    if (p != player_self) return n;
  return 0;
}

void QV_SN_HostPlayerMng::TickData_ToHostPlayer(QV_SF_TickData& td) {
  std::lock_guard<std::mutex> lock(mtx_);
  // Every queue is emptied first, so a participant without input in this tick does not replay the
  // one before.
  for (auto& [n, p] : dic_HostPlayer) p->Clear();
  for (auto& [host, list] : td.dic_UserIOBaseData) {
    auto it = dic_HostPlayer.find(host);
    // Inputs of a number not in the table, such as a participant who has left, are skipped.
    if (it == dic_HostPlayer.end()) continue;
    // Only the raw pointer is queued; td keeps the ownership. td must therefore live until the
    // queues are read or cleared.
    for (auto& in : list) it->second->Push(in.get());
  }
}

// To be called before the tick record behind the queued pointers is destroyed, unless the queues
// are refilled or already empty by then.
void QV_SN_HostPlayerMng::ClearInputs() {
  std::lock_guard<std::mutex> lock(mtx_);
  for (auto& [n, p] : dic_HostPlayer) p->Clear();
}

// False for a null connection or one without a player in the table, so a second call for the same
// connection does no harm. The entry is erased under the lock; the links are cut after it.
bool QV_SN_HostPlayerMng::TryRemove(QV_SN_ConnectBase* conn) {
  if (!conn) return false;
  QV_SN_HostPlayer* p = nullptr;
  {
    std::lock_guard<std::mutex> lock(mtx_);
    for (auto it = dic_HostPlayer.begin(); it != dic_HostPlayer.end(); ++it) {
      if (it->second->connect == conn) {
        p = it->second;
        // Otherwise HostNum_Self would go on reading a player that is back in the pool.
        if (player_self == p) player_self = nullptr;
        dic_HostPlayer.erase(it);
        break;
      }
    }
  }
  if (!p) return false;
  // Nothing may point at the player once it is back in the pool, where another game takes it.
  if (conn->par_host_player == p) {
    conn->par_host_player = nullptr;
    conn->SetInst(nullptr);
  }
  p->connect = nullptr;
  p->lt_QV_SN_BaseData.clear();
  p->EndReturn();
  return true;
}

void QV_SN_HostPlayerMng::DisConnect_AllUser() {
  // Walks a copy, because a disconnect may lead back to TryRemove or Clear; these take mtx_, which
  // one thread cannot lock twice, and they change the map.
  for (QV_SN_HostPlayer* p : ListHostPlayer()) p->TryDisconnect();
}
