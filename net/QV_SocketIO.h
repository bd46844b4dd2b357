#pragma once
// Our Socket.IO client (protocol 5 over Engine.IO 4), WebSocket transport only: ws, or wss
// through OpenSSL. It connects straight to "<path>?EIO=4&transport=websocket", sends its auth
// object in the CONNECT packet (never in the address), answers the server's pings and counts a
// server silent for pingInterval + pingTimeout as a lost connection. Namespace "/" only; no
// acknowledgements; binary attachments are refused.
//
// The socket runs on a network thread of its own. Everything it hears waits in a locked queue
// until the main thread calls Poll() (each frame); every callback runs there, inside Poll. Close()
// ends the connection and joins the thread; nothing of a closed connection is delivered after it.
//
//   QV_SocketIO sock;
//   sock.On("match", [](const nlohmann::json& args) { ... });
//   sock.OnConnect([](const std::string& sid) { ... });
//   sock.Connect({.url = socket_addr, .auth = {{"jwt", token}}});
//   sock.Emit("match", nlohmann::json{{"gameMode", 1}});   // one argument, an object
//   ... each frame: sock.Poll();
//
// A failed or lost connection is not retried here: whoever owns the socket decides (Connect again).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

class QV_SocketIO {
 public:
  enum class Status { Closed, Connecting, Connected };

  // Why a connection that was up ended; named as Socket.IO clients name them.
  enum class Reason {
    ClientClose,       // "io client disconnect": Close() was called
    ServerDisconnect,  // "io server disconnect": the server sent a disconnect
    PingTimeout,       // "ping timeout": the server was silent past pingInterval + pingTimeout
    TransportClose,    // "transport close": the other side closed the connection
    TransportError,    // "transport error": reading or writing failed
    ParseError,        // "parse error": a malformed or oversized packet, or a binary frame
  };
  static const char* ReasonName(Reason r);

  struct Options {
    // "http://host:port/" as the client settings hold it; ws, https and wss are taken too. A
    // path other than "/" would name a namespace, which this client does not speak.
    std::string url;
    // The CONNECT packet's auth object: where the access token travels. Never logged.
    nlohmann::json auth = nlohmann::json::object();
    std::string path = "/socket.io/";
    // Larger frames, in and out, end the connection (in) or are refused (out).
    size_t max_message_bytes = 1u << 20;
    // From the start until the server's CONNECT reply.
    int32_t connect_timeout_ms = 10000;
    // wss: certificates are checked against the system's store, or this file when it is set.
    std::string ca_file;
  };

  // A connect that did not come up: refused by the server (its CONNECT_ERROR, e.g. a bad token)
  // or failed on the way (address, TCP, TLS, WebSocket, handshake, time-out).
  struct ConnectError {
    bool refused = false;
    std::string message;
    nlohmann::json data;  // the server's error data, when it sent one
  };

  using EventFn = std::function<void(const nlohmann::json& args)>;  // the event's arguments, an array
  using ConnectFn = std::function<void(const std::string& sid)>;
  using ConnectErrorFn = std::function<void(const ConnectError& e)>;
  using DisconnectFn = std::function<void(Reason reason, const std::string& detail)>;

  QV_SocketIO();
  ~QV_SocketIO();  // closes and joins
  QV_SocketIO(const QV_SocketIO&) = delete;
  QV_SocketIO& operator=(const QV_SocketIO&) = delete;

  // Handlers; a new one for the same event replaces the old. They are kept across connections.
  void On(const std::string& event, EventFn fn);
  void OnConnect(ConnectFn fn) { on_connect_ = std::move(fn); }
  void OnConnectError(ConnectErrorFn fn) { on_connect_error_ = std::move(fn); }
  void OnDisconnect(DisconnectFn fn) { on_disconnect_ = std::move(fn); }

  // Closes any current connection, then starts a new one. False (with an error line) when the
  // options cannot make a connection; status stays Closed then.
  bool Connect(const Options& opts);
  // Sends an event with JSON arguments (an array: each element is one argument; any other value
  // is the one argument). While connecting it waits and goes out once connected. False when
  // closed or too large.
  bool Emit(const std::string& event, const nlohmann::json& args = nlohmann::json::array());
  // Ends the connection (a Socket.IO disconnect, then a WebSocket close) and joins the thread.
  // A connection that was up reports ClientClose on the next Poll.
  void Close();
  // Runs the callbacks of everything heard since the last call, in order, on this thread.
  void Poll();

  // As the main thread has seen it through Poll.
  Status GetStatus() const { return status_; }
  // The Socket.IO session id of the current connection, "" before it connects.
  const std::string& Sid() const { return sid_; }

 private:
  struct Endpoint;
  class SessionBase;
  template <bool TLS>
  class Session;

  // What the network thread hands to Poll.
  struct Item {
    enum Kind { Connected, Failed, Event, Disconnected } kind;
    std::string name;    // Connected: sid; Event: event name
    nlohmann::json args; // Event: arguments; Failed: server error data
    Reason reason = Reason::TransportClose;
    bool refused = false;
    std::string text;    // Failed, Disconnected: detail
  };
  struct Inbox {
    std::mutex mtx;
    std::vector<Item> items;
    void Push(Item it);
  };

  void Dispatch(Item& it);

  std::map<std::string, EventFn> handlers_;
  ConnectFn on_connect_;
  ConnectErrorFn on_connect_error_;
  DisconnectFn on_disconnect_;

  Status status_ = Status::Closed;
  std::string sid_;
  size_t max_message_bytes_ = 0;
  uint64_t generation_ = 0;  // counts Close calls: Poll stops at one made by a callback

  Inbox inbox_;
  struct Net;  // io_context, session, thread
  std::unique_ptr<Net> net_;
};
