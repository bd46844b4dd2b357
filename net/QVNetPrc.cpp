/*
 * Keeps one TCP connection to a server and passes framed packets between it and the main loop. One
 * network thread runs the io_context and alone touches the socket and the assembler; the main
 * thread reaches them through RunOnIo, which waits, or through a posted handler. Received bytes
 * pass through the assembler into pooled packets and a queue under m_SyncPacket; QVNetRecv_Base
 * hands them out each frame by their two head bytes and returns them. A full pool stops reading
 * until a packet comes back. A generation number tells late handlers that their connection is
 * gone.
 */
#include "net/QVNetPrc.h"

#include <cstdlib>
#include <cstring>
#include <future>
#include <optional>
#include <thread>

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Transform.h"

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;

namespace {

// Holds only the instance that Instance() made. One constructed elsewhere registers itself in the
// constructor and stays its creator's to free.
std::unique_ptr<QVNetPrc>& Owned() {
  static std::unique_ptr<QVNetPrc> p;
  return p;
}

// IPv4 only, as the server speaks; a name is looked up.
std::optional<tcp::endpoint> ResolveV4(asio::io_context& ioc, const std::string& ip, int32_t port) {
  // The range is checked before the port is narrowed to 16 bits, where 70000 would turn into 4464.
  if (ip.empty() || port <= 0 || port > 65535) return std::nullopt;
  error_code ec;
  const asio::ip::address_v4 a = asio::ip::make_address_v4(ip, ec);
  if (!ec) return tcp::endpoint(a, static_cast<unsigned short>(port));
  // Reached only when the text is no IPv4 literal. The lookup blocks its thread, and the first
  // address found is taken.
  tcp::resolver r(ioc);
  auto results = r.resolve(tcp::v4(), ip, std::to_string(port), ec);
  if (ec || results.empty()) return std::nullopt;
  return results.begin()->endpoint();
}

}  // namespace

// The network thread and what only it touches.
struct QVNetPrc::Io {
  asio::io_context ioc{1};
  // Keeps run() from returning while no read or connect is pending; without it the network thread
  // would end at once.
  asio::executor_work_guard<asio::io_context::executor_type> work{ioc.get_executor()};
  std::unique_ptr<tcp::socket> sock;
  uint64_t gen = 0;  // bumped whenever the socket is replaced or closed; stale handlers see it
  QVNetPacketAssembler assembler;
  QV_NetSizeOrder order = QV_NetSizeOrder::Little;  // of the current connection
  // Under m_SyncPacket: reading stopped for a full pool, and on which connection.
  bool paused = false;
  uint64_t paused_gen = 0;
  std::thread thread;
};

// ---- Packet writer and received packet

void QVSerialBuffer::Create(int nSize) {
  m_buff.assign(nSize > 0 ? static_cast<size_t>(nSize) : 0, 0);
  m_totalSize = 0;
  m_bw = QVBinaryWriter(&m_buff, 0);
}

// Writing starts behind the head, whose bytes BuffPacket_End fills in once the length is known.
// Call it before each packet, or the writer goes on from where the last one ended.
QVBinaryWriter& QVSerialBuffer::GetBW_Begin() {
  m_bw = QVBinaryWriter(&m_buff, QVNetFrame::kHeadSize);
  return m_bw;
}

void QVSerialBuffer::BuffPacket_End(uint8_t h, uint8_t l) {
  // The size counts the head too: a 4-byte body behind the 6-byte head leaves the writer at 10,
  // and 10 goes into the size field.
  m_totalSize = static_cast<uint32_t>(m_bw.Position());
  if (m_buff.size() < QVNetFrame::kHeadSize) return;
  m_buff[0] = h;
  m_buff[1] = l;
  QVNetFrame::WriteSize(m_buff.data() + 2, m_totalSize, m_sizeOrder);
}

void QVSerialBuffer::Destroy() {
  m_buff.clear();
  m_buff.shrink_to_fit();
  m_bw = QVBinaryWriter();
  m_totalSize = 0;
}

// Splits one whole packet into two id bytes, a 4-byte size and the body, so a size of 10 gives a
// 4-byte body. A size below the head's own length would wrap in the subtraction; it yields an
// empty body and a reader already marked as failed.
uint32_t QVNetBuffPrc::CopyRecvBuffRQ(QVBinaryReader& br, QV_NetSizeOrder order) {
  m_high = br.ReadByte();
  m_low = br.ReadByte();
  const std::vector<uint8_t> sz = br.ReadBytes(4);
  const uint32_t size = sz.size() == 4 ? QVNetFrame::ReadSize(sz.data(), order) : 0;
  m_PacketSize = size;
  if (size < QVNetFrame::kHeadSize) {
    recvBuffer.clear();
    m_br = QVBinaryReader();
    m_br.Fail();
    return size;
  }
  recvBuffer = br.ReadBytes(size - QVNetFrame::kHeadSize);
  m_br = QVBinaryReader(recvBuffer);
  // A packet shorter than its size field says must not look complete to the handlers, so the
  // failure is passed on to the body's reader.
  if (br.Failed()) m_br.Fail();
  return size;
}

// ---- Instance

QVNetPrc::Settings QVNetPrc::Settings::FromEnvironment() {
  Settings s;
  if (const char* v = std::getenv("QV_TCP_SIZE_ORDER"); v && std::strcmp(v, "big") == 0) s.sizeOrder = QV_NetSizeOrder::Big;
  if (const char* v = std::getenv("QV_TCP_ALLOW_PLAIN_PASSWORD"); v && std::strcmp(v, "1") == 0) s.allowPlainPassword = true;
  return s;
}

QVNetPrc::QVNetPrc() : QVNetPrc(Settings::FromEnvironment()) {}

// A second instance logs an error and leaves the registered one in place. The thread starts last,
// when the pool and the buffers it will use are ready.
QVNetPrc::QVNetPrc(Settings settings) : m_Settings(settings), io_(std::make_unique<Io>()) {
  if (instance) QV_Log::Error("Cannot have two instances of singleton. Self destruction in 3...");
  else instance = this;
  m_RecvPacketMng.AllocObj(QVNetBuffPrc(), kPoolSize);
  m_qvSerialBuff.Create(kBuffSize);
  m_qvSerialBuff.m_sizeOrder = m_Settings.sizeOrder;
  QV_AverageScore.Add_AverageScore(-1, 0);
  QV_AverageScore.Add_AverageScore(0.5f, 1);
  QV_AverageScore.Add_AverageScore(0.3f, 10);
  QV_AverageScore.Add_AverageScore(0.2f, 100);
  QV_AverageScore.Ready();
  io_->thread = std::thread([this] { io_->ioc.run(); });
}

QVNetPrc::~QVNetPrc() {
  // Disconnect has to come before stop(), because RunOnIo waits for a loop that still runs. The
  // join then makes sure no handler uses this object while its members are freed.
  Disconnect();
  io_->work.reset();
  io_->ioc.stop();
  if (io_->thread.joinable()) io_->thread.join();
  if (instance == this) instance = nullptr;
}

QVNetPrc* QVNetPrc::Instance() {
  if (!instance) Owned() = std::make_unique<QVNetPrc>();
  return instance;
}

void QVNetPrc::DestroyInstance() { Owned().reset(); }

// Packets sent from now on use the new size order, while an open connection goes on reading in the
// order it was opened with. Change it before connecting.
void QVNetPrc::SetSettings(const Settings& s) {
  m_Settings = s;
  m_qvSerialBuff.m_sizeOrder = s.sizeOrder;
}

// Runs fn on the network thread and returns when it is done, so fn may capture the caller's locals
// by reference. Never call it holding m_SyncPacket: CloseSocket takes that lock on the other
// thread, and both would wait forever.
void QVNetPrc::RunOnIo(const std::function<void()>& fn) {
  // Already on the network thread, posting and waiting would block the very thread that has to run
  // fn.
  if (std::this_thread::get_id() == io_->thread.get_id()) {
    fn();
    return;
  }
  std::promise<void> done;
  std::future<void> f = done.get_future();
  asio::post(io_->ioc, [&] {
    fn();
    done.set_value();
  });
  f.wait();
}

// ---- Connection (network thread unless said)

void QVNetPrc::QueueEvent(_QV_NET_EVENT e) {
  std::lock_guard<std::mutex> lock(m_SyncPacket);
  m_QVNetEvent.push_back(e);
}

// Works without a socket as well, and queues no event, so a wanted close stays silent;
// LoseConnection adds the event. Packets already queued remain for the main thread.
void QVNetPrc::CloseSocket() {
  if (io_->sock) {
    error_code ec;
    io_->sock->shutdown(tcp::socket::shutdown_both, ec);
    io_->sock->close(ec);
    io_->sock.reset();
  }
  has_socket_ = false;
  m_bConnectNet = false;
  m_bOnline = false;
  // Handlers of the old socket may still be waiting in the loop; each compares the number it
  // captured with this one and drops out.
  ++io_->gen;
  io_->assembler.Reset(io_->order);
  std::lock_guard<std::mutex> lock(m_SyncPacket);
  io_->paused = false;
}

void QVNetPrc::OnConnected(uint64_t gen) {
  // Queued before the first read starts, so the success event is in place before any packet of
  // this connection.
  QueueEvent(_QV_NET_EVENT::SUCC);
  m_bConnectNet = true;
  m_bOnline = true;
  BeginRead(gen);
  isWait = false;
}

void QVNetPrc::LoseConnection(const std::string& why) {
  if (!why.empty()) QV_Log::Error("QVNetPrc : " + why);
  // Closed first, so that HasSocket() is already false when the main thread sees the event.
  CloseSocket();
  QueueEvent(_QV_NET_EVENT::CLOSE);
}

// At most one read runs per connection, as all reads share recvBuffer. The next starts only after
// the bytes of the last were appended and drained.
void QVNetPrc::BeginRead(uint64_t gen) {
  if (!io_->sock || gen != io_->gen) return;
  io_->sock->async_read_some(asio::buffer(recvBuffer), [this, gen](const error_code& ec, size_t n) {
    if (gen != io_->gen || !io_->sock) return;  // a socket closed or replaced since
    if (ec == asio::error::operation_aborted) return;
    // An orderly end by the server counts as a lost connection but is logged as information, not
    // as an error.
    if (ec == asio::error::eof || (!ec && n == 0)) {
      QV_Log::Info("QVNetPrc : the server closed the connection");
      LoseConnection("");
      return;
    }
    if (ec) {
      LoseConnection("receive failed : " + ec.message());
      return;
    }
    io_->assembler.Append(recvBuffer.data(), n);
    DrainAndRead(gen);
  });
}

void QVNetPrc::DrainAndRead(uint64_t gen) {
  const auto r = io_->assembler.Drain([this](const uint8_t* p, uint32_t size) { return QueuePacket(p, size); });
  // After a bad size the start of the next packet can't be found in the stream, so the connection
  // is given up.
  if (r == QVNetPacketAssembler::Result::BadSize) {
    LoseConnection("packet size " + std::to_string(io_->assembler.BadSizeSeen()) + " outside " +
                   std::to_string(QVNetFrame::kHeadSize) + ".." + std::to_string(QVNetFrame::kMaxPacket) +
                   " : closing the connection");
    return;
  }
  // With no read pending, unread bytes pile up in the system's buffers and TCP slows the server
  // down.
  if (r == QVNetPacketAssembler::Result::Paused) return;  // ReturnRecvPacket goes on
  BeginRead(gen);
}

bool QVNetPrc::QueuePacket(const uint8_t* p, uint32_t size) {
  QVNetBuffPrc* pkt = nullptr;
  bool first_pause = false;
  {
    std::lock_guard<std::mutex> lock(m_SyncPacket);
    // Asking the pool and setting paused happen under one lock. Otherwise a packet returned
    // between the two would find paused still false, and nobody would resume the reading.
    pkt = m_RecvPacketMng.GetNewObj();
    if (!pkt) {
      first_pause = !io_->paused;
      io_->paused = true;
      io_->paused_gen = io_->gen;
    }
  }
  if (!pkt) {
    if (first_pause) QV_Log::Error("QVNetPrc : the packet pool is full : reading paused");
    return false;
  }
  // Filled without the lock: at this moment the packet is in neither the pool nor the queue, so no
  // other thread can reach it.
  QVBinaryReader br(std::vector<uint8_t>(p, p + size));
  pkt->CopyRecvBuffRQ(br, io_->order);
  std::lock_guard<std::mutex> lock(m_SyncPacket);
  pkt->p_recv_debug = &recvBuffer;
  m_RecvPacket.push_back(pkt);
  QV_AverageScore.Add_Score(static_cast<int>(size));
  return true;
}

void QVNetPrc::SetTCP_Port_RecvObj(const std::string& ip, int32_t port, QV_GameObject* recv_obj_main,
                                   QV_GameObject* recv_obj_sub) {
  (void)recv_obj_sub;  // connect events go to the object given to ConnectServer_Async
  server_tcp_ip = ip;
  server_tcp_port = port;
  go_Recv_obj_main = recv_obj_main;
  qvRecv_obj_main = recv_obj_main ? recv_obj_main->GetComponent<QVNetRecv_Base>() : nullptr;
}

// Blocks the caller until the attempt is over. An empty ip or a port of 0 or less keeps the
// address set earlier. Success also queues an event through OnConnected, and a socket error queues
// FAILE.
bool QVNetPrc::ConnectServer(const std::string& ip, int32_t port) {
  if (port > 0 && !ip.empty()) {
    server_tcp_ip = ip;
    server_tcp_port = port;
  }
  QV_Log::Info("QVNetPrc.ConnectServer : " + server_tcp_ip + ":" + std::to_string(server_tcp_port));
  const QV_NetSizeOrder order = m_Settings.sizeOrder;
  int outcome = 0;  // 1 connected, 0 no connection, -1 socket error
  std::string error;
  RunOnIo([&] {
    CloseSocket();
    io_->order = order;
    io_->assembler.Reset(order);
    const auto ep = ResolveV4(io_->ioc, server_tcp_ip, server_tcp_port);
    if (!ep) return;
    io_->sock = std::make_unique<tcp::socket>(io_->ioc);
    has_socket_ = true;
    error_code ec;
    io_->sock->connect(*ep, ec);
    if (ec) {
      error = ec.message();
      outcome = -1;
      CloseSocket();
      return;
    }
    outcome = 1;
    OnConnected(io_->gen);
  });
  if (outcome == 0) {
    QV_Log::Error("Fail to connect");
    return false;
  }
  if (outcome < 0) {
    QV_Log::Error("QVNetPrc.ConnectServer : " + error);
    QueueEvent(_QV_NET_EVENT::FAILE);
    return false;
  }
  return true;
}

void QVNetPrc::ConnectServer_Async(QV_GameObject* go_recv) {
  QV_Log::Info("QVNetPrc.ConnectServer_Async : " + server_tcp_ip + ":" + std::to_string(server_tcp_port));
  // Null keeps the earlier receiver of connection events.
  if (go_recv) go_Recv_obj_sub = go_recv;
  const QV_NetSizeOrder order = m_Settings.sizeOrder;
  // Copied, because the main thread may set another address before the posted handler runs.
  const std::string ip = server_tcp_ip;
  const int32_t port = server_tcp_port;
  asio::post(io_->ioc, [this, order, ip, port] {
    CloseSocket();
    io_->order = order;
    io_->assembler.Reset(order);
    const auto ep = ResolveV4(io_->ioc, ip, port);
    if (!ep) {
      QV_Log::Error("QVNetPrc.ConnectServer_Async : no address : " + ip);
      QueueEvent(_QV_NET_EVENT::FAILE);
      return;
    }
    io_->sock = std::make_unique<tcp::socket>(io_->ioc);
    has_socket_ = true;
    const uint64_t gen = io_->gen;
    io_->sock->async_connect(*ep, [this, gen](const error_code& ec) {
      // Closed or replaced while connecting: this attempt ends without an event.
      if (gen != io_->gen) return;
      if (ec) {
        QV_Log::Error("QVNetPrc.ConnectServer_Async : " + ec.message());
        CloseSocket();
        QueueEvent(_QV_NET_EVENT::FAILE);
        return;
      }
      OnConnected(gen);
    });
  });
}

void QVNetPrc::Disconnect() {
  RunOnIo([this] { CloseSocket(); });
}

// ---- Sending (main thread)

bool QVNetPrc::SendBytes(const uint8_t* p, size_t n, std::string& error) {
  bool ok = false;
  // The write runs on the network thread, which keeps the socket to one thread. The caller waits
  // until every byte is handed over or an error comes.
  RunOnIo([&] {
    if (!io_->sock) {
      error = "no socket";
      return;
    }
    error_code ec;
    asio::write(*io_->sock, asio::buffer(p, n), ec);
    if (ec) {
      error = ec.message() + " (" + std::to_string(ec.value()) + ")";
      return;
    }
    ok = true;
  });
  return ok;
}

QVBinaryWriter& QVNetPrc::GetQVBuff_BW() { return m_qvSerialBuff.GetBW_Begin(); }

bool QVNetPrc::SendQVBuff(uint8_t high, uint8_t low, QV_GameObject* recv_obj, const std::string& recv_func,
                          bool recv_other, uint8_t recv_high, uint8_t recv_low) {
  if (!HasSocket()) return false;
  if (m_qvSerialBuff.GetBW().Failed()) {
    QV_Log::Error("QVNetPrc.SendQVBuff : the packet did not fit its buffer : " + std::to_string(high) + "," +
                  std::to_string(low));
    return false;
  }
  m_qvSerialBuff.BuffPacket_End(high, low);
  std::string error;
  if (!SendBytes(m_qvSerialBuff.GetBuff().data(), m_qvSerialBuff.GetPacket_End(), error))
    QV_Log::Error("QVNetPrc.SendQVBuff : " + error);
  if (recv_obj) {
    // The answer is awaited under the request's own head or another one: after sending 2,2 it is
    // 2,2, or 2,3 when recv_other is set with 2 and 3. The entry stays after an answer, and a
    // later one for the same head replaces it.
    const _QVNetHead head = recv_other ? _QVNetHead{recv_high, recv_low} : _QVNetHead{high, low};
    m_dOnRecvObj[head] = _QVRecvObjFunc{recv_obj, recv_func};
  }
  return true;
}

// Unlike GetQVBuff_BW this starts at byte 0, so the caller writes the head itself.
QVBinaryWriter& QVNetPrc::GetTCP_Buff() {
  bw_tcp_send = QVBinaryWriter(&sendBuffer, 0);
  return bw_tcp_send;
}

bool QVNetPrc::SendTCPServer_Buff(int nSize) {
  if (!HasSocket()) {
    QV_Log::Error("QVNetPrc.SendTCPServer_Buff : no socket");
    return false;
  }
  // Read before Close, so that it tells how the writing went.
  const bool failed = bw_tcp_send.Failed();
  bw_tcp_send.Close();
  if (failed || nSize < 0 || static_cast<size_t>(nSize) > sendBuffer.size()) {
    QV_Log::Error("QVNetPrc.SendTCPServer_Buff : the packet did not fit its buffer");
    return false;
  }
  std::string error;
  if (!SendBytes(sendBuffer.data(), static_cast<size_t>(nSize), error)) {
    QV_Log::Error("QVNetPrc.SendTCPServer_Buff : " + error);
    return false;
  }
  return true;
}

// ---- Received packets (main thread)

QVNetBuffPrc* QVNetPrc::GetPop_RecvPacket() {
  std::lock_guard<std::mutex> lock(m_SyncPacket);
  if (m_RecvPacket.empty()) return nullptr;
  QVNetBuffPrc* p = m_RecvPacket.front();
  m_RecvPacket.pop_front();
  return p;
}

void QVNetPrc::ReturnRecvPacket(QVNetBuffPrc* pkt) {
  if (!pkt) return;
  pkt->CloseStream();
  bool resume = false;
  uint64_t gen = 0;
  {
    std::lock_guard<std::mutex> lock(m_SyncPacket);
    m_RecvPacketMng.ReturnObj(pkt);
    // The flag is cleared under the lock, so of several returns in a row only the first posts a
    // resume. That one drain goes on for as long as the pool has packets.
    if (io_->paused) {
      io_->paused = false;
      resume = true;
      gen = io_->paused_gen;
    }
  }
  // Only the paused connection goes on: one replaced since has its own read running.
  if (resume)
    asio::post(io_->ioc, [this, gen] {
      if (gen == io_->gen && io_->sock) DrainAndRead(gen);
    });
}

_QV_NET_EVENT QVNetPrc::GetPop_NetEvent() {
  std::lock_guard<std::mutex> lock(m_SyncPacket);
  if (m_QVNetEvent.empty()) return _QV_NET_EVENT::NONE;
  const _QV_NET_EVENT e = m_QVNetEvent.front();
  m_QVNetEvent.pop_front();
  return e;
}

size_t QVNetPrc::RecvPacketCount() {
  std::lock_guard<std::mutex> lock(m_SyncPacket);
  return m_RecvPacket.size();
}

void QVNetPrc::Update_AverageScore(float dt) {
  // QueuePacket adds to the score on the network thread under this same lock.
  std::lock_guard<std::mutex> lock(m_SyncPacket);
  QV_AverageScore.Update(dt);
}

int QVNetPrc::Calc_AverageScore() {
  std::lock_guard<std::mutex> lock(m_SyncPacket);
  return QV_AverageScore.Calc_All();
}

// ---- Messages

void QVNetPrc::SetLoginIDPW(const std::string& strUserID, const std::string& strUserPW) {
  m_strLogin_UserID = strUserID;
  m_strLogin_UserPW = strUserPW;
}

bool QVNetPrc::PasswordMayGo(const std::string& pw, const char* what) const {
  // An empty password passes whatever the setting.
  if (pw.empty() || m_Settings.allowPlainPassword) return true;
  QV_Log::Error(std::string(what) +
                " : refused : the password would travel over plain TCP (QV_TCP_ALLOW_PLAIN_PASSWORD allows it)");
  return false;
}

// The size goes into the head before the body is written, so each caller works it out beforehand,
// head included. A message without a body has size 6.
bool QVNetPrc::SendDirect(const char* name, uint8_t h, uint8_t l, uint32_t size,
                          const std::function<void(QVBinaryWriter&)>& body) {
  isWait = true;
  QV_Log::Info(std::string(name) + " : send");
  QVBinaryWriter& bw = GetTCP_Buff();
  QVStreamBuffer::WriteHeadRQ(bw, h, l, size, m_Settings.sizeOrder);
  if (body) body(bw);
  bool ok = true;
  // The size rule and what was written must agree, or the server loses the stream.
  if (bw.Failed() || bw.Position() != size) {
    QV_Log::Error(std::string(name) + " : the message does not fit its size " + std::to_string(size));
    bw.Close();
    ok = false;
  } else {
    ok = SendTCPServer_Buff(static_cast<int>(size));
  }
  QV_Log::Info(std::string(name) + " : sent " + (ok ? "" : "nothing"));
  return ok;
}

// Both login paths share this body. Id and password each carry a closing zero character, which
// SendLogin's size has to count.
void QVNetPrc::WriteLoginBody(QVBinaryWriter& bw) const {
  bw.WriteByte(1);
  bw.WriteByte(2);
  bw.WriteByte(0);
  QVStreamBuffer::WriteString_uni(bw, m_strLogin_UserID + std::string(1, '\0'));
  QVStreamBuffer::WriteString_uni(bw, m_strLogin_UserPW + std::string(1, '\0'));
  QVStreamBuffer::WriteString_uni(bw, "");
}

bool QVNetPrc::SendLogin() {
  if (!PasswordMayGo(m_strLogin_UserPW, "SendLogin")) return false;
  // 15 is the 6-byte head, three single bytes and a 2-byte length for each of three strings. A
  // 3-letter id and a 2-letter password give 15 + 2 * (3 + 1 + 2 + 1) = 29.
  const uint32_t size = static_cast<uint32_t>(
      15 + 2 * (QVStreamBuffer::GetHeaderSizeString(m_strLogin_UserID) + 1 + QVStreamBuffer::GetHeaderSizeString(m_strLogin_UserPW) + 1));
  return SendDirect("SendLogin", 2, 2, size, [this](QVBinaryWriter& bw) { WriteLoginBody(bw); });
}

bool QVNetPrc::SendLogin_QVBuff() {
  if (!PasswordMayGo(m_strLogin_UserPW, "SendLogin_QVBuff")) return false;
  // No size is worked out on this path; BuffPacket_End takes it from the writer's position.
  WriteLoginBody(GetQVBuff_BW());
  return SendQVBuff(2, 2, nullptr, "", false, 0, 0);
}

bool QVNetPrc::SendLoginGame() {
  if (!PasswordMayGo(m_sRqConnectInf.strPW, "SendLoginGame")) return false;
  // Each GetWriteSize must agree with what its WriteData writes; 6 is the head.
  const uint32_t size = static_cast<uint32_t>(m_sRqConnectInf.GetWriteSize() + m_sRqMine.GetWriteSize() + 6);
  return SendDirect("SendLoginGame", 3, 1, size, [this](QVBinaryWriter& bw) {
    m_sRqConnectInf.WriteData(bw);
    m_sRqMine.WriteData(bw);
  });
}

// The closing zero is part of the name, so the size rule in SendMakeRoom adds nothing for it.
const std::string& QVNetPrc::MakeRoomName() {
  static const std::string name = std::string("다 같이 쇼핑 한번^^!!! ") + std::string(1, '\0');
  return name;
}

void QVNetPrc::WriteMakeRoomBody(QVBinaryWriter& bw) const {
  QVStreamBuffer::WriteString_uni(bw, MakeRoomName());
  QVStreamBuffer::WriteString_uni(bw, "");
  bw.WriteByte(0);
  bw.WriteByte(0);
  bw.WriteUInt16(0);
  for (uint8_t b : {uint8_t{0}, uint8_t{1}, uint8_t{0}, uint8_t{8}}) bw.WriteByte(b);
}

bool QVNetPrc::SendMakeRoom() {
  // 18 is the head's 6, two string lengths of 2 each, and the 8 fixed bytes at the end of the
  // body.
  const uint32_t size = static_cast<uint32_t>(18 + 2 * QVStreamBuffer::GetHeaderSizeString(MakeRoomName()));
  return SendDirect("SendMakeRoom", 4, 1, size, [this](QVBinaryWriter& bw) { WriteMakeRoomBody(bw); });
}

bool QVNetPrc::SendMakeRoom_QVBuff() {
  WriteMakeRoomBody(GetQVBuff_BW());
  return SendQVBuff(4, 1, nullptr, "", false, 0, 0);
}

bool QVNetPrc::SendEnterRoom(const RQRoom& sRoom, const std::string& strPW) {
  // 12 is the head's 6, 4 for the room number and 2 for the string length; a 4-letter password
  // makes 20.
  const uint32_t size = static_cast<uint32_t>(12 + 2 * QVStreamBuffer::GetHeaderSizeString(strPW));
  return SendDirect("SendEnterRoom", 4, 5, size, [&](QVBinaryWriter& bw) {
    QVStreamBuffer::Write_HostToNet_int(bw, sRoom.nNum);
    QVStreamBuffer::WriteString_uni(bw, strPW);
  });
}

bool QVNetPrc::SendLeaveRoom() { return SendDirect("SendLeaveRoom", 4, 7, 6, nullptr); }
bool QVNetPrc::SendGameRoomUserReadyState() { return SendDirect("SendGameRoomUserReadyState", 4, 11, 6, nullptr); }
bool QVNetPrc::SendReqGameStart() { return SendDirect("SendReqGameStart", 4, 15, 6, nullptr); }
bool QVNetPrc::SendGameLoadComplete() { return SendDirect("SendGameLoadComplete", 4, 101, 6, nullptr); }
bool QVNetPrc::SendUserGameEnd() { return SendDirect("SendUserGameEnd", 4, 104, 6, nullptr); }

bool QVNetPrc::SendCreateNickName(const std::string& strNick) {
  const uint32_t size = static_cast<uint32_t>(8 + 2 * QVStreamBuffer::GetHeaderSizeString(strNick));
  return SendDirect("SendCreateNickName", 2, 41, size,
                    [&](QVBinaryWriter& bw) { QVStreamBuffer::WriteString_uni(bw, strNick); });
}

// ---- Lookups

RQRoom* QVNetPrc::GetRqRoom(int32_t nNum) {
  // The result points into the list itself, so changes reach the stored room, and it must not be
  // kept across changes to the list.
  for (auto& r : m_sRqRoomList)
    if (r.nNum == nNum) return &r;
  return nullptr;
}

bool QVNetPrc::IsRoomMaster() const { return m_sRqCurRoom.nRoomMasterNum == m_sRqMine.sUser.nUserNum; }
bool QVNetPrc::IsRoomMaster(const RQNetUser& s_user) const { return m_sRqCurRoom.nRoomMasterNum == s_user.nUserNum; }
bool QVNetPrc::IsSelf(const RQNetUser& s_user) const { return m_sRqMine.sUser.nUserNum == s_user.nUserNum; }

void QVNetPrc::Write_Vector3_Serialize(QVBinaryWriter& bw, QV_Vec3 v) {
  bw.WriteSingle(v.x);
  bw.WriteSingle(v.y);
  bw.WriteSingle(v.z);
}

QV_Vec3 QVNetPrc::Read_Vector3_Serialize(QVBinaryReader& br) {
  QV_Vec3 v;
  v.x = br.ReadSingle();
  v.y = br.ReadSingle();
  v.z = br.ReadSingle();
  return v;
}

void QVNetPrc::Read_Vector3_Serialize_Position(QVBinaryReader& br, QV_Transform* tr) {
  // Read even without a transform, so that the reader stands at the next field either way.
  const QV_Vec3 v = Read_Vector3_Serialize(br);
  if (tr) tr->SetPosition(v);
}

// ---- Receiver component

void QVNetRecv_Base::Update() {
  Update_NetRecv_Base();
  if (QVNetPrc* net = QVNetPrc::Instance()) net->Update_AverageScore(static_cast<float>(QV_Time::DeltaTime()));
}

void QVNetRecv_Base::OnRecv_Ping_Rq() {
  QVNetPrc* net = QVNetPrc::Instance();
  // Rewinds the shared buffer; without it the empty reply would go out with the length of the
  // packet before it.
  net->GetQVBuff_BW();
  net->SendQVBuff(255, 253, nullptr, "", false, 0, 0);
}

void QVNetRecv_Base::Update_NetRecv_Base() {
  QVNetPrc* net = QVNetPrc::Instance();
  // 1. One event a frame.
  const _QV_NET_EVENT e = net->GetPop_NetEvent();
  // The event has already left the queue, so without a live receiver it is dropped.
  if (QV_GameObject* sub = net->go_Recv_obj_sub.Get()) {
    if (e == _QV_NET_EVENT::SUCC) sub->SendMessage("OnConnectServer", QV_CallArg{int32_t{0}});
    else if (e == _QV_NET_EVENT::FAILE) sub->SendMessage("OnConnectServer_Error");
    else if (e == _QV_NET_EVENT::CLOSE) sub->SendMessage("OnDisconnectServer");
  }
  // 2. Every packet queued.
  while (QVNetBuffPrc* pkt = net->GetPop_RecvPacket()) {
    // A ping is answered here and then still goes the way of every other packet.
    if (pkt->m_high == 255 && pkt->m_low == 254) OnRecv_Ping_Rq();
    auto it = net->m_dOnRecvObj.find(_QVNetHead{pkt->m_high, pkt->m_low});
    if (it != net->m_dOnRecvObj.end()) {
      if (QV_GameObject* obj = it->second.recv_obj.Get()) {
        qv_net_head = _QVNetHead{pkt->m_high, pkt->m_low};
        qv_recv_ref.head = qv_net_head;
        qv_recv_ref.br = &pkt->m_br;
        obj->SendMessage(it->second.func, QV_CallArg{static_cast<QV_Object*>(&qv_recv_ref)});
        // The reference is shared by all packets and points into a pooled one, so a receiver must
        // finish reading within its call.
        qv_recv_ref.br = nullptr;
        fNowConnectTime = 0;
      }
    }
    // Called for each packet, also after a registered object took it; the reader then stands where
    // that object stopped.
    OnPrcNetRecvPacket(pkt->m_br, pkt->m_tcp_udp, pkt->m_high, pkt->m_low, pkt->m_result);
    net->ReturnRecvPacket(pkt);
  }
  // 3. Wait mode.
  if (!bWaitMode) return;
  const float dt = static_cast<float>(QV_Time::DeltaTime());
  fWaitTime -= dt;
  if (fWaitTime < 0) {
    // Cleared before the message goes out, so that the called method can start a new wait.
    bWaitMode = false;
    if (QV_GameObject* go = go_eventWait.Get(); go && !str_eventFuncWait.empty())
      go->SendMessage(str_eventFuncWait, QV_CallArg{str_eventFuncWait_Arg});
  }
  // The notice has its own, usually shorter, delay. With a wait of 5 s, a delay of 1 s and frames
  // of 0.5 s it shows in the second frame, and the wait runs out in the eleventh, the first to go
  // below zero.
  if (!bShowEvent) {
    fShowDelayTime -= dt;
    if (fShowDelayTime <= 0) {
      bShowEvent = true;
      OnWaitRecv_ShowEvent(str_eventMsg);
    }
  }
}

// Replaces a wait that is still running, along with its receiver and times. Packets do not end the
// wait here; it runs until its time is up or bWaitMode is cleared.
void QVNetRecv_Base::WaitRecv_Start(const std::string& msg, QV_GameObject* go_obj, const std::string& eventFuncWait,
                                    const std::string& eventFuncWait_Arg, float waitTime, float showDelayTime) {
  bShowEvent = false;
  bWaitMode = true;
  str_eventMsg = msg;
  go_eventWait = go_obj;
  str_eventFuncWait = eventFuncWait;
  str_eventFuncWait_Arg = eventFuncWait_Arg;
  fWaitTime = waitTime;
  fShowDelayTime = showDelayTime;
  OnWaitRecv_Start(msg, go_obj, eventFuncWait, eventFuncWait_Arg, waitTime, showDelayTime);
}
