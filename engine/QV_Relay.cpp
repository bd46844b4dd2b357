/*
 * Carries length-prefixed binary frames over TCP between a polled client peer and a host server. A
 * frame is a little-endian u32 body length, then a kind byte and that kind's fields, so encoding
 * and decoding must change together. On the client an io thread fills an inbox, and Service hands
 * due entries to the listener on the caller's thread and releases due outgoing frames. On the host
 * the handler is called on the io thread, and sends are posted there. A connection opens with
 * Hello; then operations go up, and responses, events and at most one close frame come down.
 */
#include "engine/QV_Relay.h"

#include <utility>  // before asio: its awaitable header needs std::exchange
#include <boost/asio.hpp>
#include <cstring>
#include <random>

#include "engine/QV_Log.h"

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using SteadyClock = std::chrono::steady_clock;

const char* QV_RelayStatus::Name(int32_t status) {
  switch (status) {
    case ExceptionOnConnect: return "ExceptionOnConnect";
    case Connect: return "Connect";
    case Disconnect: return "Disconnect";
    case Exception: return "Exception";
    case ProtocolError: return "ProtocolError";
  }
  return "Unknown";
}

// ---- frames ---------------------------------------------------------------------------------

namespace {

// Lowest byte first whatever the machine's byte order: 0x01020304 goes out as 04 03 02 01, and
// GetU32 puts it back together.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
uint32_t GetU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Fills in the four zero bytes that the encoders reserve at the front. The length doesn't count
// itself: a 17 byte frame gets 13. Call it last, once the body is complete.
void WithLength(std::vector<uint8_t>& frame) {
  uint32_t n = static_cast<uint32_t>(frame.size() - 4);
  for (int i = 0; i < 4; ++i) frame[i] = static_cast<uint8_t>(n >> (8 * i));
}

// Bounds-checked reader over a frame body. `at` never passes n, and a Take that fails moves
// nothing.
struct Cursor {
  const uint8_t* p;
  size_t n;
  size_t at = 0;
  bool Take(size_t k, const uint8_t*& out) {
    // Subtracts rather than testing at + k > n, which could wrap for a huge k.
    if (n - at < k) return false;
    out = p + at;
    at += k;
    return true;
  }
};

}  // namespace

std::vector<uint8_t> QV_RelayFrame::Encode_Hello(const std::string& app) {
  std::vector<uint8_t> f(4, 0);
  f.push_back(Hello);
  // The cut keeps the size well within the u16 length that follows.
  std::string name = app.substr(0, 1024);
  PutU16(f, static_cast<uint16_t>(name.size()));
  f.insert(f.end(), name.begin(), name.end());
  WithLength(f);
  return f;
}

std::vector<uint8_t> QV_RelayFrame::Encode_Close(uint8_t reason, const std::string& text) {
  std::vector<uint8_t> f(4, 0);
  f.push_back(Close);
  f.push_back(reason);
  // Cut to the limit that Decode enforces; a longer text would make the receiver refuse the whole
  // frame.
  const std::string t = text.substr(0, kMaxCloseText);
  f.push_back(static_cast<uint8_t>(t.size()));
  f.insert(f.end(), t.begin(), t.end());
  WithLength(f);
  return f;
}

// Body order: kind, code, then the reliable flag (operations) or return code (responses), the
// parameter count, and for each parameter key, type, u32 length and bytes. An operation with one 3
// byte parameter has a body of 4 + 6 + 3 = 13 bytes.
std::vector<uint8_t> QV_RelayFrame::Encode(Kind kind, const QV_RelayMessage& m, bool reliable) {
  std::vector<uint8_t> f(4, 0);
  f.push_back(kind);
  f.push_back(m.code);
  if (kind == Operation) f.push_back(reliable ? 1 : 0);
  if (kind == Response) PutU16(f, static_cast<uint16_t>(m.return_code));
  // The count is capped just as the loop below is, so the two agree; parameters past kMaxParams in
  // map order are left out.
  f.push_back(static_cast<uint8_t>(std::min<size_t>(m.params.size(), kMaxParams)));
  size_t written = 0;
  for (const auto& [key, p] : m.params) {
    if (written++ == kMaxParams) break;
    f.push_back(key);
    f.push_back(p.type);
    PutU32(f, static_cast<uint32_t>(p.bytes.size()));
    f.insert(f.end(), p.bytes.begin(), p.bytes.end());
  }
  WithLength(f);
  return f;
}

// Parses one body, without its length prefix. Gives nullopt for an unknown kind, a field that runs
// past the end, or bytes left over, so a frame is taken whole or not at all.
std::optional<QV_RelayFrame::Decoded> QV_RelayFrame::Decode(const uint8_t* body, size_t n) {
  Cursor c{body, n};
  const uint8_t* b;
  if (!c.Take(1, b)) return std::nullopt;
  Decoded d;
  d.kind = static_cast<Kind>(b[0]);
  if (d.kind == Hello) {
    if (!c.Take(2, b)) return std::nullopt;
    size_t len = static_cast<size_t>(b[0] | b[1] << 8);
    if (!c.Take(len, b)) return std::nullopt;
    d.app.assign(reinterpret_cast<const char*>(b), len);
    return c.at == n ? std::optional<Decoded>(std::move(d)) : std::nullopt;
  }
  if (d.kind == Close) {
    if (!c.Take(2, b)) return std::nullopt;
    d.close_reason = b[0];
    const size_t len = b[1];
    if (len > kMaxCloseText || !c.Take(len, b)) return std::nullopt;
    d.close_text.assign(reinterpret_cast<const char*>(b), len);
    return c.at == n ? std::optional<Decoded>(std::move(d)) : std::nullopt;
  }
  if (d.kind != Operation && d.kind != Response && d.kind != Event) return std::nullopt;
  if (!c.Take(1, b)) return std::nullopt;
  d.msg.code = b[0];
  if (d.kind == Operation) {
    if (!c.Take(1, b)) return std::nullopt;
    d.reliable = b[0] != 0;
  }
  if (d.kind == Response) {
    if (!c.Take(2, b)) return std::nullopt;
    // Goes through uint16_t to bring back the sign: FF FF is 65535, then -1.
    d.msg.return_code = static_cast<int16_t>(static_cast<uint16_t>(b[0] | b[1] << 8));
  }
  if (!c.Take(1, b)) return std::nullopt;
  uint8_t count = b[0];
  if (count > kMaxParams) return std::nullopt;
  for (uint8_t i = 0; i < count; ++i) {
    // The fixed part of a parameter: key (1), type (1) and length (4).
    if (!c.Take(6, b)) return std::nullopt;
    uint8_t key = b[0];
    QV_RelayParam param;
    param.type = b[1];
    uint32_t len = GetU32(b + 2);
    // Checked against the bytes really present before assign, so an overstated length can't cause
    // a large allocation.
    if (!c.Take(len, b)) return std::nullopt;
    param.bytes.assign(b, b + len);
    if (d.msg.params.count(key)) return std::nullopt;  // a key twice is not a message we sent
    d.msg.params.emplace(key, std::move(param));
  }
  if (c.at != n) return std::nullopt;
  return d;
}

// ---- reading frames off a socket --------------------------------------------------------------

namespace {

// Reads frames one after another; calls on_frame for each body, on_end once when reading stops.
template <class OnFrame, class OnEnd>
void ReadFrames(tcp::socket& sock, std::vector<uint8_t>& buf, OnFrame on_frame, OnEnd on_end) {
  // `sock` and `buf` are held by reference across the asynchronous reads, so the owner must keep
  // both alive until on_end has run. on_end's second argument is true when the data broke the
  // protocol and false when the socket failed or closed.
  buf.resize(4);
  asio::async_read(sock, asio::buffer(buf.data(), 4), [&sock, &buf, on_frame, on_end](boost::system::error_code ec, size_t) {
    if (ec) return on_end(ec, false);
    uint32_t len = GetU32(buf.data());
    // Tested before the resize, so the peer can't choose a buffer above kMaxFrame. A body needs at
    // least its kind byte, hence no zero length.
    if (len == 0 || len > QV_RelayFrame::kMaxFrame) return on_end(ec, true);
    buf.resize(len);
    asio::async_read(sock, asio::buffer(buf.data(), len), [&sock, &buf, on_frame, on_end](boost::system::error_code ec2, size_t) {
      if (ec2) return on_end(ec2, false);
      if (!on_frame(buf)) return on_end(ec2, true);
      // Not deep recursion: the call only starts the next read and returns. It reuses buf, so
      // on_frame must not keep a reference to the body.
      ReadFrames(sock, buf, on_frame, on_end);
    });
  });
}

// Splits at the last colon: "host:5055" gives "host" and "5055". An empty host, an empty port or a
// port that isn't all digits is refused.
bool SplitAddress(const std::string& address, std::string& host, std::string& port) {
  size_t colon = address.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= address.size()) return false;
  host = address.substr(0, colon);
  port = address.substr(colon + 1);
  for (char ch : port)
    if (ch < '0' || ch > '9') return false;
  return port.size() <= 5;
}

}  // namespace

// ---- client peer -------------------------------------------------------------------------------

namespace {
struct TypeEntry {
  QV_RelayPeer::Serialize ser;
  QV_RelayPeer::Deserialize de;
};
std::mutex g_types_mtx;
// Use only under g_types_mtx. Being built on first use, the map is ready even for a RegisterType
// made from another file's static initialiser.
std::map<uint8_t, TypeEntry>& Types() {
  static std::map<uint8_t, TypeEntry> t;
  return t;
}
std::mutex g_delay_mtx;
QV_RelayDelay g_delay;
// Shares g_delay_mtx with g_delay, since a draw changes its state. Starts from seed 1 until
// SetDelay gives another.
std::mt19937& DelayRng() {
  static std::mt19937 rng(1);
  return rng;
}
// The artificial latency of one message, drawn anew for each. No delay while max_ms is 0 or less.
SteadyClock::duration NextDelay() {
  std::lock_guard<std::mutex> lock(g_delay_mtx);
  if (g_delay.max_ms <= 0) return SteadyClock::duration::zero();
  // The max keeps the range valid when the limits are reversed: min 50 and max 20 give 50.
  std::uniform_int_distribution<int32_t> d(g_delay.min_ms, std::max(g_delay.min_ms, g_delay.max_ms));
  return std::chrono::milliseconds(d(DelayRng()));
}
}  // namespace

namespace qv_relay_detail {

// One inbox entry, either a status change or a frame. Service delivers it once `due` has passed.
struct Inbound {
  SteadyClock::time_point due;
  int32_t status = 0;  // non-zero: a status change
  QV_RelayFrame::Decoded frame;
};

// The state of one connection attempt, replaced as a whole by the next Connect. The socket,
// resolver, read_buf and `writing` belong to the io thread once work is posted; the queues and
// flags under mtx are shared with the caller's thread.
struct ClientImpl {
  asio::io_context io;
  // Keeps io.run() from returning while nothing is pending, as between construction and the first
  // post.
  asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
  std::thread thread;
  tcp::socket sock{io};
  tcp::resolver resolver{io};
  std::vector<uint8_t> read_buf;
  std::deque<std::vector<uint8_t>> writing;  // io thread only

  std::mutex mtx;
  std::deque<Inbound> inbox;
  std::deque<std::pair<SteadyClock::time_point, std::vector<uint8_t>>> outbox;
  // The latest due time given out in each direction. New entries are never due earlier, so random
  // delays can't reorder messages and both queues stay sorted by time.
  SteadyClock::time_point last_in_due{}, last_out_due{};
  bool connected = false;  // guarded by mtx
  bool ended = false;      // a final status was queued for this attempt
  bool got_close = false;  // io thread only

  ClientImpl() {
    // Started in the constructor body, when all members that handlers use already exist.
    thread = std::thread([this] { io.run(); });
  }
  ~ClientImpl() {
    work.reset();
    asio::post(io, [this] {
      boost::system::error_code ec;
      sock.close(ec);
      resolver.cancel();
    });
    io.stop();
    // The join must come before the members are destroyed, because a running handler still uses
    // them. It also means that replacing an impl waits for its thread.
    if (thread.joinable()) thread.join();
  }

  // Queues a status without added delay, though not ahead of frames already waiting. The first
  // status other than Connect is final and later ones are dropped, so the listener hears of one
  // ending per attempt.
  void PushStatus(int32_t status) {
    std::lock_guard<std::mutex> lock(mtx);
    if (ended) return;
    if (status != QV_RelayStatus::Connect) ended = true;
    connected = status == QV_RelayStatus::Connect;
    Inbound in;
    in.due = std::max(SteadyClock::now(), last_in_due);
    last_in_due = in.due;
    in.status = status;
    inbox.push_back(std::move(in));
  }

  // Runs on the io thread. mtx is taken before g_delay_mtx here and in OpCustom; keep that order
  // to avoid a deadlock.
  void PushFrame(QV_RelayFrame::Decoded&& f) {
    std::lock_guard<std::mutex> lock(mtx);
    Inbound in;
    // With the last entry due at 1080 ms, a frame arriving at 1000 with a 30 ms delay is due at
    // 1080, not 1030, and stays behind it.
    in.due = std::max(SteadyClock::now() + NextDelay(), last_in_due);
    last_in_due = in.due;
    in.frame = std::move(f);
    inbox.push_back(std::move(in));
  }

  void Write(std::vector<uint8_t> frame) {  // io thread
    writing.push_back(std::move(frame));
    // Size 1 means that no write was in progress. Otherwise the running chain picks the frame up,
    // as two overlapping async_write calls could mix their bytes on the stream.
    if (writing.size() == 1) WriteNext();
  }
  void WriteNext() {
    // The buffer points into the front element, which must stay until the write completes. Adding
    // to the back of a deque doesn't move it.
    asio::async_write(sock, asio::buffer(writing.front()), [this](boost::system::error_code ec, size_t) {
      if (ec) {
        writing.clear();
        return;
      }
      writing.pop_front();
      if (!writing.empty()) WriteNext();
    });
  }

  // Decodes each body on the io thread and queues it for Service. Hello and Operation only travel
  // towards the host, so either one arriving here ends the connection as a protocol error.
  void StartRead() {
    ReadFrames(
        sock, read_buf,
        [this](std::vector<uint8_t>& body) {
          auto d = QV_RelayFrame::Decode(body.data(), body.size());
          // Nothing may follow the host's close frame.
          if (!d || got_close ||
              (d->kind != QV_RelayFrame::Response && d->kind != QV_RelayFrame::Event && d->kind != QV_RelayFrame::Close))
            return false;
          got_close = d->kind == QV_RelayFrame::Close;
          PushFrame(std::move(*d));
          return true;
        },
        [this](boost::system::error_code, bool protocol) {
          if (protocol) QV_Log::Error("QV_RelayPeer : malformed frame from the host; connection closed");
          boost::system::error_code ec;
          sock.close(ec);
          PushStatus(protocol ? QV_RelayStatus::ProtocolError : QV_RelayStatus::Disconnect);
        });
  }
};

}  // namespace qv_relay_detail

QV_RelayPeer::QV_RelayPeer(QV_RelayListener* listener) : listener_(listener) {}
QV_RelayPeer::~QV_RelayPeer() = default;

// Replaces an earlier entry for the same type. Both functions are later called with g_types_mtx
// held, so they must not call RegisterType themselves.
void QV_RelayPeer::RegisterType(uint8_t type, Serialize ser, Deserialize de) {
  std::lock_guard<std::mutex> lock(g_types_mtx);
  Types()[type] = TypeEntry{std::move(ser), std::move(de)};
}

// Applies to all peers in the process. Entries already queued keep their due time; re-seeding
// makes the sequence of delays repeatable.
void QV_RelayPeer::SetDelay(QV_RelayDelay delay) {
  std::lock_guard<std::mutex> lock(g_delay_mtx);
  g_delay = delay;
  DelayRng().seed(delay.seed);
}

// Only starts the attempt: true means it is under way, and the result reaches the listener through
// Service. A bad address returns false and also queues ExceptionOnConnect.
bool QV_RelayPeer::Connect(const std::string& address, const std::string& app_name) {
  // Destroys the former attempt with its undelivered messages and unsent operations.
  impl_ = std::make_unique<qv_relay_detail::ClientImpl>();  // every attempt starts afresh
  std::string host, port;
  if (!SplitAddress(address, host, port)) {
    QV_Log::Error("QV_RelayPeer : bad address : " + address);
    impl_->PushStatus(QV_RelayStatus::ExceptionOnConnect);
    return false;
  }
  auto* im = impl_.get();
  asio::post(im->io, [im, host, port, app_name] {
    im->resolver.async_resolve(host, port, [im, app_name](boost::system::error_code ec, tcp::resolver::results_type res) {
      if (ec) return im->PushStatus(QV_RelayStatus::ExceptionOnConnect);
      asio::async_connect(im->sock, res, [im, app_name](boost::system::error_code ec2, const tcp::endpoint&) {
        if (ec2) return im->PushStatus(QV_RelayStatus::ExceptionOnConnect);
        boost::system::error_code ignored;
        im->sock.set_option(tcp::no_delay(true), ignored);
        // Hello must be queued before the Connect status, which sets `connected` and lets Service
        // release operations. The host refuses a connection whose first frame is anything else.
        im->Write(QV_RelayFrame::Encode_Hello(app_name));
        im->PushStatus(QV_RelayStatus::Connect);
        im->StartRead();
      });
    });
  });
  return true;
}

void QV_RelayPeer::Disconnect() {
  if (!impl_) return;
  auto* im = impl_.get();
  asio::post(im->io, [im] {
    boost::system::error_code ec;
    im->sock.shutdown(tcp::socket::shutdown_both, ec);
    im->sock.close(ec);
  });
  // Queued at once from the calling thread. The closed socket also ends the read loop, whose own
  // status is then dropped because `ended` is set.
  im->PushStatus(QV_RelayStatus::Disconnect);
}

// Follows the io thread, so it can turn true before Service has told the listener of Connect.
bool QV_RelayPeer::IsConnected() const {
  if (!impl_) return false;
  std::lock_guard<std::mutex> lock(impl_->mtx);
  return impl_->connected;
}

// Turns typed objects into bytes and queues the operation. True means queued, not sent: the frame
// waits for its due time, a connection and a call to Service. An unregistered type or an oversized
// frame gives false and queues nothing.
bool QV_RelayPeer::OpCustom(uint8_t code, const QV_RelayParams& params, bool reliable) {
  if (!impl_) return false;
  QV_RelayMessage m;
  m.code = code;
  for (const auto& [key, p] : params) {
    QV_RelayParam out;
    out.type = p.type;
    if (p.obj) {
      std::lock_guard<std::mutex> lock(g_types_mtx);
      auto it = Types().find(p.type);
      if (it == Types().end()) {
        QV_Log::Error("QV_RelayPeer : no custom type " + std::to_string(p.type));
        return false;
      }
      out.bytes = it->second.ser(*p.obj);
    } else {
      out.bytes = p.bytes;
    }
    m.params.emplace(key, std::move(out));
  }
  std::vector<uint8_t> frame = QV_RelayFrame::Encode(QV_RelayFrame::Operation, m, reliable);
  // kMaxFrame limits the body, so the 4 byte prefix is taken off first.
  if (frame.size() - 4 > QV_RelayFrame::kMaxFrame) {
    QV_Log::Error("QV_RelayPeer : operation too large");
    return false;
  }
  std::lock_guard<std::mutex> lock(impl_->mtx);
  auto due = std::max(SteadyClock::now() + NextDelay(), impl_->last_out_due);
  impl_->last_out_due = due;
  impl_->outbox.emplace_back(due, std::move(frame));
  return true;
}

// Call it regularly: nothing is sent or delivered otherwise. Due entries are moved out under the
// lock and handled after it is released, so listener callbacks may call OpCustom or Disconnect,
// which take the same mutex.
void QV_RelayPeer::Service() {
  if (!impl_) return;
  auto* im = impl_.get();
  auto now = SteadyClock::now();
  std::vector<std::vector<uint8_t>> to_send;
  std::vector<qv_relay_detail::Inbound> to_deliver;
  {
    std::lock_guard<std::mutex> lock(im->mtx);
    // Stopping at the first entry not yet due is enough, since due times don't decrease. While
    // unconnected, operations stay queued.
    while (!im->outbox.empty() && im->outbox.front().first <= now && im->connected) {
      to_send.push_back(std::move(im->outbox.front().second));
      im->outbox.pop_front();
    }
    while (!im->inbox.empty() && im->inbox.front().due <= now) {
      to_deliver.push_back(std::move(im->inbox.front()));
      im->inbox.pop_front();
    }
  }
  if (!to_send.empty()) {
    // `writing` and the socket belong to the io thread, so the frames are handed over in one post,
    // which keeps their order.
    asio::post(im->io, [im, frames = std::move(to_send)]() mutable {
      for (auto& f : frames) im->Write(std::move(f));
    });
  }
  for (auto& in : to_deliver) {
    if (!listener_) continue;
    if (in.status) {
      listener_->OnStatusChanged(in.status);
      // `im` is destroyed by then, so only its address is compared. The rest of to_deliver belongs
      // to the old attempt and is dropped.
      if (impl_.get() != im) return;  // the listener started a new attempt
      continue;
    }
    for (auto& [key, p] : in.frame.msg.params) {
      std::lock_guard<std::mutex> lock(g_types_mtx);
      auto it = Types().find(p.type);
      // Type 0 and unregistered types keep only their raw bytes.
      if (it != Types().end() && p.type != 0) p.obj = it->second.de(p.bytes);
    }
    if (in.frame.kind == QV_RelayFrame::Close) listener_->OnClose(in.frame.close_reason, in.frame.close_text);
    else if (in.frame.kind == QV_RelayFrame::Response) listener_->OnOperationResponse(in.frame.msg);
    else listener_->OnEvent(in.frame.msg);
    if (impl_.get() != im) return;  // the listener started a new attempt
  }
}

// ---- host side ---------------------------------------------------------------------------------

namespace qv_relay_detail {

// One accepted connection, used on the io thread. Pending handlers hold a shared_ptr to it, so it
// outlives its removal from the map until the last of them has run.
struct Session : std::enable_shared_from_this<Session> {
  uint64_t id;
  tcp::socket sock;
  std::vector<uint8_t> read_buf;
  std::deque<std::vector<uint8_t>> writing;
  // Set by the first valid Hello. It also decides whether the handler is told of the disconnect.
  bool hello = false;
  bool closed = false;
  // A close frame is queued: it is the last frame. Once it is out the sending side shuts and what
  // the peer still sends is read and dropped until it closes (or kCloseLinger), so that a reset
  // never overtakes the close frame.
  bool closing = false;
  std::unique_ptr<asio::steady_timer> linger;
  Session(uint64_t i, tcp::socket s) : id(i), sock(std::move(s)) {}
};

constexpr auto kCloseLinger = std::chrono::seconds(2);

// The host's state. The handler is called on the io thread without mtx held, so it may call
// PeerCount or send from within a callback.
struct ServerImpl {
  QV_RelayServer::Handler* handler;
  asio::io_context io;
  asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
  tcp::acceptor acceptor{io};
  std::thread thread;
  mutable std::mutex mtx;
  std::map<uint64_t, std::shared_ptr<Session>> sessions;  // io thread writes; count read anywhere
  uint64_t next_id = 1;
  std::atomic<uint16_t> port{0};

  explicit ServerImpl(QV_RelayServer::Handler* h) : handler(h) {}

  void Accept() {
    acceptor.async_accept([this](boost::system::error_code ec, tcp::socket s) {
      if (ec) return;  // closed
      boost::system::error_code ignored;
      s.set_option(tcp::no_delay(true), ignored);
      auto sess = std::make_shared<Session>(next_id++, std::move(s));
      {
        // Registered before reading starts, so that a reply sent from OnPeerConnect finds the
        // session by its id.
        std::lock_guard<std::mutex> lock(mtx);
        sessions[sess->id] = sess;
      }
      Read(sess);
      // One accept is pending at a time; each success starts the next, and an error ends the
      // chain.
      Accept();
    });
  }

  // Hello must come first and once, and only operations may follow. Anything else returns false,
  // which is logged and closes the session.
  void Read(const std::shared_ptr<Session>& sess) {
    ReadFrames(
        sess->sock, sess->read_buf,
        [this, sess](std::vector<uint8_t>& body) {
          // Keeps the read loop going but drops the body.
          if (sess->closing) return true;
          auto d = QV_RelayFrame::Decode(body.data(), body.size());
          if (!d) return false;
          if (!sess->hello) {
            if (d->kind != QV_RelayFrame::Hello) return false;
            sess->hello = true;
            handler->OnPeerConnect(sess->id, d->app);
            return true;
          }
          if (d->kind != QV_RelayFrame::Operation) return false;
          handler->OnPeerOperation(sess->id, d->msg);
          return true;
        },
        [this, sess](boost::system::error_code, bool protocol) {
          if (protocol) QV_Log::Error("QV_RelayServer : malformed frame from peer " + std::to_string(sess->id));
          Close(sess);
        });
  }

  // Reached from a read end, a write error, the linger timer, DisconnectPeer and Stop. `closed` is
  // set first because closing the socket makes pending operations fail, and their handlers call
  // Close again.
  void Close(const std::shared_ptr<Session>& sess) {
    if (sess->closed) return;
    sess->closed = true;
    if (sess->linger) sess->linger->cancel();
    boost::system::error_code ec;
    sess->sock.shutdown(tcp::socket::shutdown_both, ec);
    sess->sock.close(ec);
    {
      std::lock_guard<std::mutex> lock(mtx);
      sessions.erase(sess->id);
    }
    // Pairs with OnPeerConnect: a peer that never sent a valid Hello is not reported.
    if (sess->hello) handler->OnPeerDisconnect(sess->id);
  }

  void Write(const std::shared_ptr<Session>& sess, std::vector<uint8_t> frame) {
    if (sess->closed || sess->closing) return;
    sess->writing.push_back(std::move(frame));
    if (sess->writing.size() == 1) WriteNext(sess);
  }
  // Like Write, but closes the queue behind this frame. Frames queued earlier still go out first.
  void WriteLast(const std::shared_ptr<Session>& sess, std::vector<uint8_t> frame) {
    if (sess->closed || sess->closing) return;
    sess->writing.push_back(std::move(frame));
    sess->closing = true;
    if (sess->writing.size() == 1) WriteNext(sess);
  }
  void WriteNext(const std::shared_ptr<Session>& sess) {
    asio::async_write(sess->sock, asio::buffer(sess->writing.front()), [this, sess](boost::system::error_code ec, size_t) {
      if (ec) {
        sess->writing.clear();
        return Close(sess);
      }
      sess->writing.pop_front();
      if (!sess->writing.empty()) WriteNext(sess);
      else if (sess->closing) Linger(sess);
    });
  }
  void Linger(const std::shared_ptr<Session>& sess) {
    boost::system::error_code ec;
    sess->sock.shutdown(tcp::socket::shutdown_send, ec);
    sess->linger = std::make_unique<asio::steady_timer>(io, kCloseLinger);
    // The error is ignored: a cancelled timer means that Close has already run, and a second call
    // does nothing.
    sess->linger->async_wait([this, sess](boost::system::error_code) { Close(sess); });
  }

  // Returns a shared_ptr, so the session stays valid after the lock is gone; null once the peer
  // has been closed.
  std::shared_ptr<Session> Find(uint64_t id) {
    std::lock_guard<std::mutex> lock(mtx);
    auto it = sessions.find(id);
    return it == sessions.end() ? nullptr : it->second;
  }
};

}  // namespace qv_relay_detail

QV_RelayServer::QV_RelayServer(Handler* handler) : impl_(std::make_unique<qv_relay_detail::ServerImpl>(handler)) {}

QV_RelayServer::~QV_RelayServer() { Stop(); }

// Opens, configures and binds on the calling thread, before the io thread exists, so the acceptor
// needs no lock. Each step runs only if the one before succeeded, and the first error is logged.
bool QV_RelayServer::Start(const std::string& host, uint16_t port) {
  auto* im = impl_.get();
  boost::system::error_code ec;
  auto addr = asio::ip::make_address(host, ec);
  if (ec) {
    QV_Log::Error("QV_RelayServer : bad listen address : " + host);
    return false;
  }
  tcp::endpoint ep(addr, port);
  im->acceptor.open(ep.protocol(), ec);
  if (!ec) im->acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
  if (!ec) im->acceptor.bind(ep, ec);
  if (!ec) im->acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    QV_Log::Error("QV_RelayServer : cannot listen on " + host + ":" + std::to_string(port) + " : " + ec.message());
    return false;
  }
  // Read back from the socket because port 0 lets the system choose one.
  im->port = im->acceptor.local_endpoint().port();
  im->Accept();
  im->thread = std::thread([im] { im->io.run(); });
  return true;
}

uint16_t QV_RelayServer::Port() const { return impl_->port; }

// Closes the sessions and waits for the io thread, so the handler must still be alive and gets its
// last OnPeerDisconnect calls before this returns. Don't call it from a handler callback: join
// would wait for its own thread.
void QV_RelayServer::Stop() {
  auto* im = impl_.get();
  // Not started, or already stopped; the destructor calls Stop again after an explicit one.
  if (!im->thread.joinable()) return;
  asio::post(im->io, [im] {
    boost::system::error_code ec;
    im->acceptor.close(ec);
    std::vector<std::shared_ptr<qv_relay_detail::Session>> all;
    {
      std::lock_guard<std::mutex> lock(im->mtx);
      // Copied because Close erases from `sessions` and locks mtx itself; calling it inside this
      // loop would break the iteration and deadlock.
      for (auto& [id, s] : im->sessions) all.push_back(s);
    }
    for (auto& s : all) im->Close(s);
  });
  // Without the guard run() returns once the cancelled handlers have finished, which lets the join
  // end.
  im->work.reset();
  im->thread.join();
}

// Encodes on the calling thread, so `m` needn't outlive the call. The session is looked up on the
// io thread, and the frame is dropped if the peer has gone.
void QV_RelayServer::SendResponse(uint64_t peer, const QV_RelayMessage& m) {
  auto* im = impl_.get();
  auto frame = QV_RelayFrame::Encode(QV_RelayFrame::Response, m);
  asio::post(im->io, [im, peer, f = std::move(frame)]() mutable {
    if (auto s = im->Find(peer)) im->Write(s, std::move(f));
  });
}

void QV_RelayServer::SendEvent(uint64_t peer, const QV_RelayMessage& m) {
  auto* im = impl_.get();
  auto frame = QV_RelayFrame::Encode(QV_RelayFrame::Event, m);
  asio::post(im->io, [im, peer, f = std::move(frame)]() mutable {
    if (auto s = im->Find(peer)) im->Write(s, std::move(f));
  });
}

// Closes at once: frames still queued are lost. ClosePeer sends them first, followed by a reason.
void QV_RelayServer::DisconnectPeer(uint64_t peer) {
  auto* im = impl_.get();
  asio::post(im->io, [im, peer] {
    if (auto s = im->Find(peer)) im->Close(s);
  });
}

void QV_RelayServer::ClosePeer(uint64_t peer, uint8_t reason, const std::string& text) {
  auto* im = impl_.get();
  auto frame = QV_RelayFrame::Encode_Close(reason, text);
  asio::post(im->io, [im, peer, f = std::move(frame)]() mutable {
    if (auto s = im->Find(peer)) im->WriteLast(s, std::move(f));
  });
}

// Counts accepted connections, including those that haven't sent Hello and those still lingering
// after a close frame.
size_t QV_RelayServer::PeerCount() const {
  std::lock_guard<std::mutex> lock(impl_->mtx);
  return impl_->sessions.size();
}
