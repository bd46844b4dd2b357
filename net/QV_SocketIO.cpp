/*
 * Keeps one Socket.IO connection over a WebSocket, with the network on its own thread and the
 * callbacks on the thread that calls Poll. Connect checks the options, builds a Session and starts
 * a thread that runs its io_context. Emit and Close reach the session only by posting to that
 * context; the session answers only by pushing items into the inbox, which is guarded by a mutex.
 * Poll takes the items out and Dispatch updates the status and runs the callbacks. Close must join
 * the thread before the session is freed, because the session's handlers hold bare pointers to it.
 */
#include "net/QV_SocketIO.h"

#include <openssl/ssl.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <deque>
#include <optional>
#include <type_traits>

#include "engine/QV_Log.h"
#include "net/QV_SocketIO_Packet.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using json = nlohmann::json;
using error_code = boost::system::error_code;

// Where the URL points.
struct QV_SocketIO::Endpoint {
  // host goes to the resolver and the certificate check, host_header to the WebSocket handshake.
  // With a bracketed host and a port, the first loses brackets and port while the second keeps
  // both.
  bool tls = false;
  std::string host;         // without brackets
  std::string port;
  std::string host_header;  // as written in the URL
};

namespace {

constexpr int64_t CLOSE_WAIT_MS = 1000;  // a polite close gets this long before the socket is cut

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return s;
}

// Socket.IO keeps these names for its own life-cycle events; Emit refuses them.
bool IsReservedEvent(const std::string& e) {
  for (const char* r : {"connect", "connect_error", "disconnect", "disconnecting", "newListener", "removeListener"})
    if (e == r) return true;
  return false;
}

}  // namespace

// The texts are those the JavaScript Socket.IO client gives as disconnect reasons.
const char* QV_SocketIO::ReasonName(Reason r) {
  switch (r) {
    case Reason::ClientClose: return "io client disconnect";
    case Reason::ServerDisconnect: return "io server disconnect";
    case Reason::PingTimeout: return "ping timeout";
    case Reason::TransportClose: return "transport close";
    case Reason::TransportError: return "transport error";
    case Reason::ParseError: return "parse error";
  }
  return "?";
}

// Called from the network thread by the session and from the main thread by Close, hence the lock.
void QV_SocketIO::Inbox::Push(Item it) {
  std::lock_guard<std::mutex> lock(mtx);
  items.push_back(std::move(it));
}

// ---------------------------------------------------------------------------------------------
// The network thread's side: one connection, all of it on the io_context's one thread.

class QV_SocketIO::SessionBase {
 public:
  virtual ~SessionBase() = default;
  // Start, Send and Shutdown run on the io_context's thread, so the session's own state needs no
  // lock.
  virtual void Start() = 0;
  virtual void Send(std::string frame) = 0;
  virtual void Shutdown() = 0;
  std::string init_error;  // set when the session cannot start (a bad CA file)
};

template <bool TLS>
class QV_SocketIO::Session : public QV_SocketIO::SessionBase {
  using Next = std::conditional_t<TLS, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;
  // The order counts: the connect timer takes every stage below Connected as "not yet up". Opening
  // lasts through the WebSocket handshake, WaitOpen until the Engine.IO open frame, WaitConnect
  // until the server's connect reply.
  enum class Stage { Opening, WaitOpen, WaitConnect, Connected, Closing, Done };

 public:
  Session(asio::io_context& ioc, const Options& opts, Endpoint ep, Inbox& inbox)
      : opts_(opts), ep_(std::move(ep)), inbox_(inbox), resolver_(ioc), connect_timer_(ioc), ping_timer_(ioc),
        close_timer_(ioc) {
    if constexpr (TLS) {
      ssl_.emplace(asio::ssl::context::tls_client);
      error_code ec;
      // The context is set up before the stream is made from it, since a new TLS stream takes its
      // verify mode from the context at that moment.
      ssl_->set_verify_mode(asio::ssl::verify_peer);
      if (opts_.ca_file.empty()) ssl_->set_default_verify_paths(ec);
      else ssl_->load_verify_file(opts_.ca_file, ec);
      if (ec) init_error = "cannot load the certificate store: " + ec.message();
      ws_.emplace(ioc, *ssl_);
      // A valid chain shows only that a known authority signed the certificate; this check ties it
      // to the host asked for.
      ws_->next_layer().set_verify_callback(asio::ssl::host_name_verification(ep_.host));
      // Names the host in the TLS hello, so a server with several names can choose the right
      // certificate. It has to be set before the handshake.
      SSL_set_tlsext_host_name(ws_->next_layer().native_handle(), ep_.host.c_str());
    } else {
      ws_.emplace(ioc);
    }
  }

  void Start() override {
    // One timer spans the whole way up, from the name lookup to the server's connect reply, and is
    // cancelled only there or when the session ends.
    connect_timer_.expires_after(std::chrono::milliseconds(opts_.connect_timeout_ms));
    connect_timer_.async_wait([this](error_code ec) {
      // Cancelling does not call back a handler already queued with success, so the stage is
      // tested as well as the error.
      if (!ec && stage_ < Stage::Connected)
        Fail(Reason::TransportError, "no connection within " + std::to_string(opts_.connect_timeout_ms) + " ms");
    });
    resolver_.async_resolve(ep_.host, ep_.port, [this](error_code ec, tcp::resolver::results_type found) {
      // Cut may have run while this was pending, and a handler can still arrive afterwards. The
      // handlers below start with the same test, so a finished session is not carried on.
      if (stage_ == Stage::Done) return;
      if (ec) return Fail(Reason::TransportError, "cannot resolve the host: " + ec.message());
      // Tries the resolved endpoints in turn until one accepts.
      beast::get_lowest_layer(*ws_).async_connect(found, [this](error_code ec, const tcp::endpoint&) {
        if (stage_ == Stage::Done) return;
        if (ec) return Fail(Reason::TransportError, ec.message());
        // Small frames go out without waiting to be joined with later ones. A failure here does
        // not stop the connection, so ec is not looked at.
        beast::get_lowest_layer(*ws_).socket().set_option(tcp::no_delay(true), ec);
        if constexpr (TLS) {
          ws_->next_layer().async_handshake(asio::ssl::stream_base::client, [this](error_code ec) {
            if (stage_ == Stage::Done) return;
            if (ec) return Fail(Reason::TransportError, "TLS: " + ec.message());
            Upgrade();
          });
        } else {
          Upgrade();
        }
      });
    });
  }

  void Send(std::string frame) override {
    if (stage_ == Stage::Done || stage_ == Stage::Closing) return;
    // Before the connect reply, frames wait in pending_; OnPacket passes them through here again,
    // so they meet the size check below too.
    if (stage_ != Stage::Connected) {
      pending_.push_back(std::move(frame));
      return;
    }
    // The limit comes from the server's open frame; 0 means none was given. Only the one frame is
    // dropped, and the connection goes on.
    if (max_payload_ > 0 && frame.size() > static_cast<size_t>(max_payload_)) {
      QV_Log::Error("SocketIO: an event of " + std::to_string(frame.size()) + " bytes is over the server's limit of " +
                    std::to_string(max_payload_) + "; not sent");
      return;
    }
    Write(std::move(frame));
  }

  void Shutdown() override {
    if (stage_ == Stage::Done || stage_ == Stage::Closing) return;
    // Without a Socket.IO session there is nothing to take leave of, so the socket is cut at once.
    if (stage_ != Stage::Connected) return Cut();
    // From here on Send drops new frames and Fail reports nothing.
    stage_ = Stage::Closing;
    connect_timer_.cancel();
    ping_timer_.cancel();
    close_timer_.expires_after(std::chrono::milliseconds(CLOSE_WAIT_MS));
    close_timer_.async_wait([this](error_code ec) {
      if (!ec) Cut();
    });
    // The goodbye joins the end of the queue, so events emitted earlier are written first. DoWrite
    // starts the WebSocket close once the queue is empty.
    QV_SocketIO_Packet bye;
    bye.type = QV_SocketIO_Type::Disconnect;
    out_.push_back(QV_EngineIO_Frame::EncodeMessage(bye));
    if (!writing_) DoWrite();
  }

 private:
  void Upgrade() {
    // Only the handshake has a time limit in Beast. Idle limit and keep-alive pings are off
    // because ArmPingTimer watches the Engine.IO heartbeat instead.
    ws_->set_option(websocket::stream_base::timeout{std::chrono::milliseconds(opts_.connect_timeout_ms),
                                                    websocket::stream_base::none(), false});
    // The decorator works on the upgrade request, so it must be set before async_handshake.
    ws_->set_option(websocket::stream_base::decorator(
        [](websocket::request_type& req) { req.set(beast::http::field::user_agent, "marbix-socketio"); }));
    ws_->read_message_max(opts_.max_message_bytes);
    // EIO=4 asks for revision 4 of the Engine.IO protocol; transport=websocket skips the usual
    // start with HTTP polling.
    ws_->async_handshake(ep_.host_header, opts_.path + "?EIO=4&transport=websocket", [this](error_code ec) {
      if (stage_ == Stage::Done) return;
      if (ec) return Fail(Reason::TransportError, "WebSocket handshake: " + ec.message());
      ws_->text(true);
      stage_ = Stage::WaitOpen;
      Read();
    });
  }

  void Read() {
    ws_->async_read(buf_, [this](error_code ec, size_t) {
      if (stage_ == Stage::Done) return;
      if (stage_ == Stage::Closing) return;  // our own close is under way; it ends the socket
      if (ec == websocket::error::message_too_big)
        return Fail(Reason::ParseError, "a message over " + std::to_string(opts_.max_message_bytes) + " bytes");
      // These errors mean the other side went away, so they are told apart from other faults of
      // the transport.
      if (ec == websocket::error::closed || ec == asio::error::eof || ec == asio::error::connection_reset ||
          ec == asio::error::broken_pipe)
        return Fail(Reason::TransportClose, "the server closed the connection");
      if (ec) return Fail(Reason::TransportError, ec.message());
      if (!ws_->got_text()) return Fail(Reason::ParseError, "binary frames are not supported");
      // The message is copied out and the buffer emptied before the next read, which would
      // otherwise append to the old bytes.
      const std::string text = beast::buffers_to_string(buf_.data());
      buf_.consume(buf_.size());
      OnFrame(text);
      // OnFrame may have ended the session. The next read starts only after this frame is dealt
      // with, so one read at most is pending.
      if (stage_ != Stage::Done && stage_ != Stage::Closing) Read();
    });
  }

  void OnFrame(const std::string& text) {
    QV_EngineIO_Frame f;
    std::string error;
    if (!QV_EngineIO_Frame::Decode(text, opts_.max_message_bytes, f, error)) return Fail(Reason::ParseError, error);
    // The first frame must be the Engine.IO open; it brings the heartbeat times and size limit
    // used from then on.
    if (stage_ == Stage::WaitOpen) {
      if (f.type != QV_EngineIO_Type::Open) return Fail(Reason::ParseError, "the server did not open with a handshake");
      ping_interval_ = f.open.pingInterval;
      ping_timeout_ = f.open.pingTimeout;
      max_payload_ = f.open.maxPayload;
      stage_ = Stage::WaitConnect;
      ArmPingTimer();
      QV_SocketIO_Packet hello;
      hello.type = QV_SocketIO_Type::Connect;
      hello.has_data = true;
      hello.data = opts_.auth;
      // Write, not Send: the stage is still WaitConnect, and Send would park this frame in
      // pending_ to wait for a reply it has to bring about itself.
      return Write(QV_EngineIO_Frame::EncodeMessage(hello));
    }
    ArmPingTimer();  // anything heard proves the server alive
    switch (f.type) {
      case QV_EngineIO_Type::Open: return Fail(Reason::ParseError, "a second handshake");
      case QV_EngineIO_Type::Close: return Fail(Reason::TransportClose, "the server closed the session");
      // The server pings and the client answers with the same text. Write is used because a ping
      // may come before the connect reply.
      case QV_EngineIO_Type::Ping: return Write(QV_EngineIO_Frame::Encode(QV_EngineIO_Type::Pong, f.text));
      case QV_EngineIO_Type::Message: return OnPacket(f.packet);
      default: return;  // pong, upgrade, noop: nothing to do
    }
  }

  void OnPacket(const QV_SocketIO_Packet& p) {
    if (p.nsp != "/") return;  // only the main namespace is ours
    switch (p.type) {
      case QV_SocketIO_Type::Connect: {
        if (stage_ != Stage::WaitConnect) return;
        // contains() is false for anything but an object, so a reply of another shape ends in the
        // empty sid refused below.
        const std::string sid = p.has_data && p.data.contains("sid") && p.data["sid"].is_string()
                                    ? p.data["sid"].get<std::string>() : "";
        if (sid.empty()) return Fail(Reason::ParseError, "a connect reply without a sid");
        // The stage must change before the waiting frames are sent, or Send would put them back
        // into pending_.
        stage_ = Stage::Connected;
        connect_timer_.cancel();
        inbox_.Push({Item::Connected, sid, {}, Reason::TransportClose, false, {}});
        std::vector<std::string> waiting;
        waiting.swap(pending_);
        for (auto& frame : waiting) Send(std::move(frame));
        return;
      }
      case QV_SocketIO_Type::ConnectError: {
        // The refusal may be a bare string or an object with "message" and "data"; both shapes are
        // read, and missing parts stay empty.
        std::string message = p.data.is_string() ? p.data.get<std::string>() : "";
        json data;
        if (p.data.is_object()) {
          if (p.data.contains("message") && p.data["message"].is_string()) message = p.data["message"].get<std::string>();
          if (p.data.contains("data")) data = p.data["data"];
        }
        if (stage_ != Stage::WaitConnect) return Fail(Reason::ServerDisconnect, message);
        // Pushed directly, since Fail carries neither the server's data nor the refused flag. Cut
        // then ends the session without a second report.
        inbox_.Push({Item::Failed, {}, std::move(data), Reason::TransportClose, true, message});
        return Cut();
      }
      case QV_SocketIO_Type::Disconnect: return Fail(Reason::ServerDisconnect, "the server disconnected");
      case QV_SocketIO_Type::Event:
        if (stage_ == Stage::Connected) inbox_.Push({Item::Event, p.EventName(), p.EventArgs(), Reason::TransportClose, false, {}});
        return;
      default: return;  // acknowledgements: none asked for
    }
  }

  void ArmPingTimer() {
    // The server may stay silent for one interval plus its time-out: 25000 and 20000 make 45000
    // ms. Setting a new expiry cancels the earlier wait, whose handler then gets an error and does
    // nothing.
    const int64_t ms = ping_interval_ + ping_timeout_;
    ping_timer_.expires_after(std::chrono::milliseconds(ms));
    ping_timer_.async_wait([this, ms](error_code ec) {
      if (!ec && stage_ != Stage::Done && stage_ != Stage::Closing)
        Fail(Reason::PingTimeout, "nothing from the server for " + std::to_string(ms) + " ms");
    });
  }

  void Write(std::string frame) {
    // Beast allows one write at a time on a stream, so frames queue here and writing_ tells
    // whether a chain of writes is already running.
    out_.push_back(std::move(frame));
    if (!writing_) DoWrite();
  }

  void DoWrite() {
    writing_ = true;
    // The buffer only points into the front string, which therefore stays in the queue until the
    // write is done.
    ws_->async_write(asio::buffer(out_.front()), [this](error_code ec, size_t) {
      writing_ = false;
      if (stage_ == Stage::Done) return;
      if (ec) {
        // The user has already asked for the end, so a failed write while closing cuts the socket
        // without a report.
        if (stage_ == Stage::Closing) return Cut();
        return Fail(Reason::TransportError, ec.message());
      }
      out_.pop_front();
      if (!out_.empty()) return DoWrite();
      // Reached only with an empty queue, so the disconnect packet has gone out before the close
      // frame.
      if (stage_ == Stage::Closing) {
        ws_->async_close(websocket::close_code::normal, [this](error_code) { Cut(); });
      }
    });
  }

  // Reports the end once (a failed connect or a lost connection), then cuts the socket.
  void Fail(Reason reason, const std::string& detail) {
    // While closing, the report is left to QV_SocketIO::Close, which adds its own ClientClose
    // item.
    if (stage_ == Stage::Done || stage_ == Stage::Closing) return;
    // A connection that was up is reported as lost, one that never got there as a failed connect.
    if (stage_ == Stage::Connected) inbox_.Push({Item::Disconnected, {}, {}, reason, false, detail});
    else inbox_.Push({Item::Failed, {}, {}, reason, false, detail});
    Cut();
  }

  // Ends everything at once: pending operations finish aborted and the io_context runs dry.
  void Cut() {
    // Set first, so the handlers of the operations aborted below find Done and return.
    stage_ = Stage::Done;
    connect_timer_.cancel();
    ping_timer_.cancel();
    close_timer_.cancel();
    resolver_.cancel();
    beast::get_lowest_layer(*ws_).close();
  }

  Options opts_;
  Endpoint ep_;
  // Belongs to the QV_SocketIO, whose destructor joins the thread before this goes away.
  Inbox& inbox_;
  std::optional<asio::ssl::context> ssl_;  // TLS only; outlives the stream
  tcp::resolver resolver_;
  std::optional<websocket::stream<Next>> ws_;
  asio::steady_timer connect_timer_, ping_timer_, close_timer_;
  beast::flat_buffer buf_;
  std::deque<std::string> out_;  // a deque keeps the front in place while more is queued
  bool writing_ = false;
  Stage stage_ = Stage::Opening;
  // Times in milliseconds, the limit in bytes, all from the open frame.
  int64_t ping_interval_ = 0, ping_timeout_ = 0, max_payload_ = 0;
  std::vector<std::string> pending_;  // emits made before the server's connect reply
};

// ---------------------------------------------------------------------------------------------
// The main thread's side.

struct QV_SocketIO::Net {
  // The hint of 1 says that a single thread runs this context.
  asio::io_context ioc{1};
  std::unique_ptr<SessionBase> session;  // destroyed before the io_context
  std::thread thread;
};

namespace {

// "scheme://host[:port][/]": the scheme picks TLS; a path, query or user part is refused.
bool ParseUrl(const std::string& url, bool& tls, std::string& host, std::string& port, std::string& host_header,
              std::string& error) {
  const size_t sep = url.find("://");
  if (sep == std::string::npos) {
    error = "the socket address has no scheme";
    return false;
  }
  const std::string scheme = Lower(url.substr(0, sep));
  if (scheme == "http" || scheme == "ws") tls = false;
  else if (scheme == "https" || scheme == "wss") tls = true;
  else {
    error = "the socket address's scheme is not http, https, ws or wss";
    return false;
  }
  const size_t start = sep + 3;
  const size_t end = url.find_first_of("/?#", start);
  host_header = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  const std::string rest = end == std::string::npos ? "" : url.substr(end);
  if (!rest.empty() && rest != "/") {
    // A path would name a namespace; a query would put values in the address.
    error = "the socket address must end at the host and port";
    return false;
  }
  if (host_header.find('@') != std::string::npos) {
    error = "the socket address must not hold a user part";
    return false;
  }
  std::string port_text;
  if (!host_header.empty() && host_header[0] == '[') {
    const size_t close = host_header.find(']');
    if (close == std::string::npos) {
      error = "the socket address has an unclosed [";
      return false;
    }
    host = host_header.substr(1, close - 1);
    const std::string after = host_header.substr(close + 1);
    if (!after.empty() && after[0] != ':') {
      error = "the socket address has text after ]";
      return false;
    }
    port_text = after.empty() ? "" : after.substr(1);
    // A colon with no number after it is an error, not a request for the default port. The "-" is
    // no digit, so the check below refuses it.
    if (after == ":") port_text = "-";
  } else {
    // A second colon outside brackets stays in the port text and fails the digit check.
    const size_t colon = host_header.find(':');
    host = host_header.substr(0, colon);
    if (colon != std::string::npos) port_text = host_header.substr(colon + 1);
    if (colon != std::string::npos && port_text.empty()) port_text = "-";
  }
  if (host.empty()) {
    error = "the socket address has no host";
    return false;
  }
  if (port_text.empty()) {
    port = tls ? "443" : "80";
  } else {
    long n = 0;
    for (char c : port_text) {
      // The bound is tested before each further digit, so n cannot overflow however long the text:
      // "655360" stops at its sixth digit, with n at 65536.
      if (c < '0' || c > '9' || n > 65535) {
        n = -1;
        break;
      }
      n = n * 10 + (c - '0');
    }
    // Port 0 is refused too. Leading zeros pass and are dropped by to_string: "080" becomes "80".
    if (n <= 0 || n > 65535) {
      error = "the socket address has a bad port";
      return false;
    }
    port = std::to_string(n);
  }
  return true;
}

}  // namespace

QV_SocketIO::QV_SocketIO() = default;

// Waits for the network thread to end. The ClientClose item Close may leave behind goes with the
// inbox, so no callback runs from here.
QV_SocketIO::~QV_SocketIO() { Close(); }

// One handler per event: a later call replaces the earlier one, and an empty function silences the
// event.
void QV_SocketIO::On(const std::string& event, EventFn fn) { handlers_[event] = std::move(fn); }

// True means only that the attempt has begun; its outcome comes through Poll. The old connection
// is closed first, even when the new options are then refused.
bool QV_SocketIO::Connect(const Options& opts) {
  Close();
  Endpoint ep;
  std::string error;
  if (!ParseUrl(opts.url, ep.tls, ep.host, ep.port, ep.host_header, error)) {
    QV_Log::Error("SocketIO: " + error);
    return false;
  }
  if (!opts.auth.is_object()) {
    QV_Log::Error("SocketIO: the auth payload must be a JSON object");
    return false;
  }
  // The query is appended to this path in the handshake, so it must not bring a query, fragment or
  // space of its own.
  if (opts.path.empty() || opts.path[0] != '/' || opts.path.find_first_of("?# ") != std::string::npos) {
    QV_Log::Error("SocketIO: the socket path must start with / and hold no query");
    return false;
  }
  // Beast reads a message limit of 0 as no limit, so 0 must not get through.
  if (opts.max_message_bytes == 0 || opts.connect_timeout_ms <= 0) {
    QV_Log::Error("SocketIO: the message bound and the connect time-out must be positive");
    return false;
  }
  auto net = std::make_unique<Net>();
  if (ep.tls) net->session = std::make_unique<Session<true>>(net->ioc, opts, ep, inbox_);
  else net->session = std::make_unique<Session<false>>(net->ioc, opts, ep, inbox_);
  // Read before the thread exists, so no lock is needed.
  if (!net->session->init_error.empty()) {
    QV_Log::Error("SocketIO: " + net->session->init_error);
    return false;
  }
  net_ = std::move(net);
  max_message_bytes_ = opts.max_message_bytes;
  status_ = Status::Connecting;
  SessionBase* s = net_->session.get();
  // Posted before the thread starts: run() returns at once when it finds no work.
  asio::post(net_->ioc, [s] { s->Start(); });
  net_->thread = std::thread([this, net = net_.get()] {
    // An exception leaving a thread function would end the program, so it is turned into a
    // Disconnected item.
    try {
      net->ioc.run();
    } catch (const std::exception& e) {
      inbox_.Push({Item::Disconnected, {}, {}, Reason::TransportError, false, std::string("network thread: ") + e.what()});
    }
  });
  return true;
}

// May be called while still connecting; the session then holds the frame. True means handed to the
// network thread, not delivered.
bool QV_SocketIO::Emit(const std::string& event, const json& args) {
  if (status_ == Status::Closed || !net_) {
    QV_Log::Error("SocketIO: \"" + event + "\" not sent: the socket is closed");
    return false;
  }
  if (IsReservedEvent(event)) {
    QV_Log::Error("SocketIO: \"" + event + "\" is a reserved event name");
    return false;
  }
  // The frame is built on the calling thread, so the session never touches args.
  std::string frame = QV_EngineIO_Frame::EncodeMessage(QV_SocketIO_Packet::Event(event, args));
  if (frame.size() > max_message_bytes_) {
    QV_Log::Error("SocketIO: \"" + event + "\" not sent: " + std::to_string(frame.size()) + " bytes is over the bound of " +
                  std::to_string(max_message_bytes_));
    return false;
  }
  SessionBase* s = net_->session.get();
  asio::post(net_->ioc, [s, f = std::move(frame)]() mutable { s->Send(std::move(f)); });
  return true;
}

void QV_SocketIO::Close() {
  // Tells a Poll that is running further up the stack to drop the rest of its batch.
  ++generation_;
  // Taken before the status is reset. Closing an attempt that Poll never reported as connected
  // gives no disconnect callback.
  const bool was_up = status_ == Status::Connected;
  if (net_) {
    SessionBase* s = net_->session.get();
    asio::post(net_->ioc, [s] { s->Shutdown(); });
    // Blocks the caller while the polite close runs, which CLOSE_WAIT_MS bounds. If run() has
    // already returned, the posted Shutdown does not run and the join is immediate.
    if (net_->thread.joinable()) net_->thread.join();
    net_->session.reset();
    net_.reset();
  }
  {
    // Cleared after the join, when the old session can push nothing more.
    std::lock_guard<std::mutex> lock(inbox_.mtx);
    inbox_.items.clear();
  }
  status_ = Status::Closed;
  sid_.clear();
  // Added after the clearing, so it survives and is delivered by the next Poll.
  if (was_up) inbox_.Push({Item::Disconnected, {}, {}, Reason::ClientClose, false, {}});
}

void QV_SocketIO::Poll() {
  std::vector<Item> items;
  {
    // The items are swapped out so that the lock is free while callbacks run: a callback may call
    // Close, which takes the same mutex.
    std::lock_guard<std::mutex> lock(inbox_.mtx);
    items.swap(inbox_.items);
  }
  const uint64_t generation = generation_;
  for (Item& it : items) {
    if (generation_ != generation) break;  // a callback closed or reconnected: the rest was the old connection's
    Dispatch(it);
  }
}

void QV_SocketIO::Dispatch(Item& it) {
  switch (it.kind) {
    case Item::Connected: {
      // Status and sid change before the callback, so it already sees the new state; the other
      // endings below do the same.
      status_ = Status::Connected;
      sid_ = it.name;
      // The callback is copied before the call, so it may replace itself while it runs.
      if (auto fn = on_connect_) fn(sid_);
      return;
    }
    case Item::Failed: {
      status_ = Status::Closed;
      sid_.clear();
      ConnectError e{it.refused, it.text, std::move(it.args)};
      if (e.refused) QV_Log::Error("SocketIO: connect refused: " + e.message);
      else QV_Log::Warning("SocketIO: cannot connect: " + e.message);
      if (auto fn = on_connect_error_) fn(e);
      return;
    }
    case Item::Disconnected: {
      status_ = Status::Closed;
      sid_.clear();
      // Gives, for example, "SocketIO: disconnected (ping timeout): nothing from the server for
      // 45000 ms".
      const std::string line = std::string("SocketIO: disconnected (") + ReasonName(it.reason) + ")" +
                               (it.text.empty() ? "" : ": " + it.text);
      if (it.reason == Reason::ParseError) QV_Log::Error(line);
      else if (it.reason == Reason::ClientClose || it.reason == Reason::ServerDisconnect) QV_Log::Info(line);
      else QV_Log::Warning(line);
      if (auto fn = on_disconnect_) fn(it.reason, it.text);
      return;
    }
    case Item::Event: {
      const auto h = handlers_.find(it.name);
      // An event nobody listens to is dropped without a log line.
      if (h == handlers_.end()) return;
      EventFn fn = h->second;  // the handler may replace itself
      if (fn) fn(it.args);
      return;
    }
  }
}
