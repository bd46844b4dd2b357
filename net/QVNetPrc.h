#pragma once
// The older TCP game server's client: one connection object (QVNetPrc) that connects, receives
// on its network thread, cuts the stream into packets into a locked queue and sends packets built
// in a send buffer (direct path) or through the packet writer QVSerialBuffer (buffered path); and
// the scene component QVNetRecv_Base that drains the queue each frame on the main thread, answers
// the server's ping and hands each packet to the receiver registered for its id.
//
// Everything socket-side runs on the connection's own thread (Boost.Asio): reads, the
// asynchronous connect, and the sends, which the main thread hands over and waits for. The one
// lock m_SyncPacket guards the packet queue, the packet pool, the event queue and the averages.
//
// Faults closed here: a size field below the header or above 10240 bytes closes the connection
// (the stream cannot be framed past it); a full packet pool pauses reading until the main thread
// returns a packet, so bytes are never dropped mid-stream; the peer closing or a failed receive
// clears the online flags and queues the CLOSE event ("OnDisconnectServer" to the connect-event
// receiver); the size field's byte order is one setting for receiving and both send paths; the
// login password goes over this plain TCP only when the setting allows it.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/QV_CallByName.h"
#include "engine/QV_Component.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Math.h"
#include "net/QVNetRecord.h"
#include "net/QVNetStream.h"
#include "net/QVStreamBuffer.h"
#include "toolkit/QV_AverageScore.h"
#include "toolkit/QV_Containers.h"

class QV_Transform;
class QVNetRecv_Base;

// Connect results and connection ends, queued for the frames. CLOSE: the peer closed the
// connection, a receive failed, or a packet could not be framed.
enum class _QV_NET_EVENT : int32_t { NONE = 0, SUCC = 1, FAILE = 2, CLOSE = 3 };

struct _QVNetHead {
  int32_t high = 0;
  int32_t low = 0;
};

// Equality and hash of message ids for the dispatch map.
struct _QVNetHead_Equal {
  bool operator()(const _QVNetHead& a, const _QVNetHead& b) const { return a.high == b.high && a.low == b.low; }
  size_t operator()(const _QVNetHead& h) const { return std::hash<int32_t>{}(h.high ^ h.low); }
};

struct _QVRecvObjFunc {
  QV_Handle<QV_GameObject> recv_obj;
  std::string func;
};

// What a registered receiver gets: the id and the body reader (good during the call only).
class _QVRecv_Ref : public QV_Object {
 public:
  _QVNetHead head;
  QVBinaryReader* br = nullptr;
};

// The buffered path's packet writer: the body is written after a 6-byte gap that
// BuffPacket_End fills with the header.
class QVSerialBuffer {
 public:
  std::vector<uint8_t> m_buff;
  uint32_t m_totalSize = 0;
  QVBinaryWriter m_bw;  // holds its own position over m_buff
  QV_NetSizeOrder m_sizeOrder = QV_NetSizeOrder::Little;

  void Create(int nSize);
  void Start() { m_bw = QVBinaryWriter(&m_buff, 0); }
  uint32_t GetTotalWriteSize() const { return static_cast<uint32_t>(m_bw.Position()); }
  // A fresh writer at position 6.
  QVBinaryWriter& GetBW_Begin();
  // m_totalSize = the position; h, l and the size at offset 0.
  void BuffPacket_End(uint8_t h, uint8_t l);
  uint32_t GetPacket_End() const { return m_totalSize; }
  QVBinaryWriter& GetBW() { return m_bw; }
  std::vector<uint8_t>& GetBuff() { return m_buff; }
  void Destroy();
};

// One received packet, pooled.
class QVNetBuffPrc : public IQVAllocObj {
 public:
  std::vector<uint8_t> recvBuffer = std::vector<uint8_t>(2048);
  QVBinaryReader m_br;  // over the body
  uint8_t m_tcp_udp = 0;
  uint8_t m_high = 0;
  uint8_t m_low = 0;
  int32_t m_result = 0;
  uint32_t m_UID = 0;
  uint32_t m_PacketSize = 0;
  const std::vector<uint8_t>* p_recv_debug = nullptr;

  std::unique_ptr<IQVAllocObj> NewObj() const override { return std::make_unique<QVNetBuffPrc>(); }
  // high, low, size, then size - 6 body bytes; returns the size. A size below the header gives
  // an empty, failed body.
  uint32_t CopyRecvBuffRQ(QVBinaryReader& br, QV_NetSizeOrder order = QV_NetSizeOrder::Little);
  void CloseStream() { m_br.Close(); }
};

class QVNetPrc {
 public:
  struct USER_ROOM_STATE {
    static constexpr uint8_t LOAD_START = 2, LOAD_END = 3, GAME_START = 4, GAME_END = 5;
  };

  // The client's settings: QV_TCP_SIZE_ORDER ("big" or "little", default little) and
  // QV_TCP_ALLOW_PLAIN_PASSWORD ("1" lets the login password go over this plain TCP).
  struct Settings {
    QV_NetSizeOrder sizeOrder = QV_NetSizeOrder::Little;
    bool allowPlainPassword = false;
    static Settings FromEnvironment();
  };

  static constexpr int kBuffSize = 10240;
  static constexpr int kPoolSize = 50;

  // The first object made is the instance; another logs an error and leaves it in place.
  QVNetPrc();
  explicit QVNetPrc(Settings settings);
  ~QVNetPrc();
  QVNetPrc(const QVNetPrc&) = delete;
  QVNetPrc& operator=(const QVNetPrc&) = delete;

  static inline QVNetPrc* instance = nullptr;
  // The instance, made on first use.
  static QVNetPrc* Instance();
  // Ends the instance that Instance() made (not one its owner made).
  static void DestroyInstance();
  static bool Is_Online() { return instance && instance->m_bOnline.load(); }
  static bool Is_OffLine() { return !Is_Online(); }

  // ---- Fields
  std::atomic<bool> m_bConnectNet{false};
  std::atomic<bool> m_bOnline{false};
  std::vector<uint8_t> recvBuffer = std::vector<uint8_t>(kBuffSize);  // the network thread's
  std::vector<uint8_t> sendBuffer = std::vector<uint8_t>(kBuffSize);
  std::atomic<bool> isWait{false};
  int32_t LowEvent = -1;
  std::deque<QVNetBuffPrc*> m_RecvPacket;        // under m_SyncPacket
  QVAllocObjMng<QVNetBuffPrc> m_RecvPacketMng;   // under m_SyncPacket
  std::mutex m_SyncPacket;
  std::deque<_QV_NET_EVENT> m_QVNetEvent;        // under m_SyncPacket
  std::string server_tcp_ip;
  int32_t server_tcp_port = 0;
  QVBinaryWriter bw_tcp_send;  // the direct path's writer over sendBuffer
  QVBinaryWriter bw_udp_send;  // the datagram writer's slot; no datagrams are sent
  QVSerialBuffer m_qvSerialBuff;
  int32_t m_ConnectedAfter_Type = 0;
  RQConnect m_sRqConnectInf;
  RQMine m_sRqMine;
  std::vector<RQServer> m_sRqServerList;
  std::vector<RQNetUser> m_sRqLobbyWaitUserList;
  std::vector<RQRoom> m_sRqRoomList;
  RQRoom m_sRqCurRoom;
  std::vector<RQGameResult> m_sRqResultList;
  std::vector<RQItemDB> m_sRqItemDBList;
  std::vector<RQPartDB> m_sRqPartDBList;
  RQNetUser* m_psRqUser_Self = nullptr;
  std::string m_strLogin_UserID;
  std::string m_strLogin_UserPW;  // never logged
  uint8_t m_nEnterRoomResult = 0;
  uint8_t m_nOnRecv_OtherLeaveRoom_isLobbyEnter = 0;
  int32_t m_nOnRecv_GamePlayTime_Time = 0;
  uint8_t m_nOnRecv_GameStart = 0;
  RQNetUser* m_psUser_CurEvent = nullptr;
  uint8_t m_nResult_CurEvent = 0;
  QV_Handle<QV_GameObject> go_Recv_obj_main;
  QV_Handle<QVNetRecv_Base> qvRecv_obj_main;
  QV_Handle<QV_GameObject> go_Recv_obj_sub;
  _QVNetHead_Equal m_eqQVNetHead;
  std::unordered_map<_QVNetHead, _QVRecvObjFunc, _QVNetHead_Equal, _QVNetHead_Equal> m_dOnRecvObj;
  ::QV_AverageScore QV_AverageScore;  // under m_SyncPacket
  float time_LastRecv = 0;

  const Settings& GetSettings() const { return m_Settings; }
  // The send paths take it at once, the receive path at the next connection.
  void SetSettings(const Settings& s);

  // ---- Connection
  void SetTCP_Port_RecvObj(const std::string& ip, int32_t port, QV_GameObject* recv_obj_main, QV_GameObject* recv_obj_sub);
  bool ConnectServer(const std::string& ip, int32_t port);
  void ConnectServer_Async(QV_GameObject* go_recv);
  void Disconnect();
  bool HasSocket() const { return has_socket_.load(); }

  // ---- Sending
  QVBinaryWriter& GetQVBuff_BW();
  bool SendQVBuff(uint8_t high, uint8_t low, QV_GameObject* recv_obj, const std::string& recv_func, bool recv_other,
                  uint8_t recv_high, uint8_t recv_low);
  QVBinaryWriter& GetTCP_Buff();
  // False (logged) with no socket, a failed writer or a failed send.
  bool SendTCPServer_Buff(int nSize);

  // ---- Received packets (main thread)
  QVNetBuffPrc* GetPop_RecvPacket();
  // Closes its stream and returns it to the pool; a paused receive goes on.
  void ReturnRecvPacket(QVNetBuffPrc* pkt);
  // The oldest event, NONE when there is none.
  _QV_NET_EVENT GetPop_NetEvent();
  size_t RecvPacketCount();
  void Update_AverageScore(float dt);
  int Calc_AverageScore();

  // ---- Messages (direct path unless named _QVBuff); false when not sent
  void SetLoginIDPW(const std::string& strUserID, const std::string& strUserPW);
  bool SendLogin();
  bool SendLogin_QVBuff();
  bool SendLoginGame();
  bool SendMakeRoom();
  bool SendMakeRoom_QVBuff();
  bool SendEnterRoom(const RQRoom& sRoom, const std::string& strPW);
  bool SendLeaveRoom();
  bool SendGameRoomUserReadyState();
  bool SendReqGameStart();
  bool SendGameLoadComplete();
  bool SendUserGameEnd();
  bool SendCreateNickName(const std::string& strNick);

  // The room name SendMakeRoom sends, NUL included.
  static const std::string& MakeRoomName();

  // ---- Lookups
  RQRoom* GetRqRoom(int32_t nNum);
  bool IsRoomMaster() const;
  bool IsRoomMaster(const RQNetUser& s_user) const;
  bool IsSelf(const RQNetUser& s_user) const;

  static void Write_Vector3_Serialize(QVBinaryWriter& bw, QV_Vec3 v);
  static QV_Vec3 Read_Vector3_Serialize(QVBinaryReader& br);
  static void Read_Vector3_Serialize_Position(QVBinaryReader& br, QV_Transform* tr);

 private:
  struct Io;
  void RunOnIo(const std::function<void()>& fn);
  void CloseSocket();                   // network thread
  void OnConnected(uint64_t gen);       // network thread
  void BeginRead(uint64_t gen);         // network thread
  void DrainAndRead(uint64_t gen);      // network thread
  bool QueuePacket(const uint8_t* p, uint32_t size);
  void LoseConnection(const std::string& why);  // network thread
  void QueueEvent(_QV_NET_EVENT e);
  bool SendBytes(const uint8_t* p, size_t n, std::string& error);
  bool SendDirect(const char* name, uint8_t h, uint8_t l, uint32_t size, const std::function<void(QVBinaryWriter&)>& body);
  void WriteLoginBody(QVBinaryWriter& bw) const;
  void WriteMakeRoomBody(QVBinaryWriter& bw) const;
  bool PasswordMayGo(const std::string& pw, const char* what) const;

  Settings m_Settings;
  std::atomic<bool> has_socket_{false};
  std::unique_ptr<Io> io_;
};

// The scene component that talks to the server; derive one per scene.
class QVNetRecv_Base : public QV_Component {
 public:
  _QVRecv_Ref qv_recv_ref;
  _QVNetHead qv_net_head;
  QV_Handle<QV_GameObject> go_eventWait;
  std::string str_eventMsg;
  std::string str_eventFuncWait;
  std::string str_eventFuncWait_Arg;
  bool bWaitMode = false;
  float fWaitTime = 0;
  float fShowDelayTime = 0;
  bool bShowEvent = false;
  float fMaxConnectTime = 10;
  float fNowConnectTime = 0;
  QV_CLONE(QVNetRecv_Base)

  virtual void OnPrcNetRecvPacket(QVBinaryReader& br, uint8_t tcp_udp, uint8_t high, uint8_t low, int32_t result) {
    (void)br, (void)tcp_udp, (void)high, (void)low, (void)result;
  }
  virtual void OnWaitRecv_Start(const std::string& msg, QV_GameObject* go_obj, const std::string& eventFuncWait,
                                const std::string& eventFuncWait_Arg, float waitTime, float showDelayTime) {
    (void)msg, (void)go_obj, (void)eventFuncWait, (void)eventFuncWait_Arg, (void)waitTime, (void)showDelayTime;
  }
  virtual void OnWaitRecv_End() {}
  virtual void OnWaitRecv_ShowEvent(const std::string& msg) { (void)msg; }

  // Events, packets and wait mode, then the averages.
  void Update() override;
  void Update_NetRecv_Base();
  void WaitRecv_Start(const std::string& msg, QV_GameObject* go_obj, const std::string& eventFuncWait,
                      const std::string& eventFuncWait_Arg, float waitTime, float showDelayTime);
  void WaitRecv_End() { OnWaitRecv_End(); }
  void StopWaitMode() { bWaitMode = false; }
  void OnRecv_Ping_Rq();
};
