#pragma once
// The realtime relay transport over TCP: a client peer (connect, service pump, custom operations
// with byte codes and parameters, status callbacks, operation responses and events) and the host
// side that accepts many peers.
//
// Wire form (ours; every length is checked before it is read):
//   frame  = u32 body length (1 .. kMaxFrame), body
//   body   = u8 kind, then
//     kind 0 hello     : u16 length, application name bytes
//     kind 1 operation : u8 code, u8 reliable, params        (peer to host)
//     kind 2 response  : u8 code, i16 return code, params    (host to peer)
//     kind 3 event     : u8 code, params                     (host to peer)
//     kind 4 close     : u8 reason, u8 length (<= kMaxCloseText), text   (host to peer, last)
//   params = u8 count (<= kMaxParams), count times: u8 key, u8 type, u32 length, bytes
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/QV_CallByName.h"

namespace qv_relay_detail {
struct ClientImpl;
struct ServerImpl;
}  // namespace qv_relay_detail

// Status codes reported to a peer's listener.
struct QV_RelayStatus {
  static constexpr int32_t ExceptionOnConnect = 1023;
  static constexpr int32_t Connect = 1024;
  static constexpr int32_t Disconnect = 1025;
  static constexpr int32_t Exception = 1026;
  static constexpr int32_t ProtocolError = 1030;
  static const char* Name(int32_t status);
};

// One parameter: raw bytes with a type code; `obj` holds the value rebuilt by a registered custom type.
struct QV_RelayParam {
  uint8_t type = 0;
  std::vector<uint8_t> bytes;
  std::shared_ptr<QV_Object> obj;
};
using QV_RelayParams = std::map<uint8_t, QV_RelayParam>;

// An object, so that a received message can be handed to a callback called by name.
struct QV_RelayMessage : QV_Object {
  uint8_t code = 0;
  int16_t return_code = 0;
  QV_RelayParams params;
};

class QV_RelayFrame {
 public:
  static constexpr uint32_t kMaxFrame = 1u << 20;
  static constexpr uint8_t kMaxParams = 32;
  static constexpr uint8_t kMaxCloseText = 64;
  enum Kind : uint8_t { Hello = 0, Operation = 1, Response = 2, Event = 3, Close = 4 };

  static std::vector<uint8_t> Encode_Hello(const std::string& app);
  // The text is cut to kMaxCloseText bytes.
  static std::vector<uint8_t> Encode_Close(uint8_t reason, const std::string& text);
  static std::vector<uint8_t> Encode(Kind kind, const QV_RelayMessage& m, bool reliable = true);
  // Decodes one body (without its length); nothing when the body is malformed.
  struct Decoded {
    Kind kind;
    std::string app;
    bool reliable = true;
    QV_RelayMessage msg;
    uint8_t close_reason = 0;  // kind Close
    std::string close_text;    // kind Close: bytes as sent, at most kMaxCloseText
  };
  static std::optional<Decoded> Decode(const uint8_t* body, size_t n);
};

class QV_RelayListener {
 public:
  virtual ~QV_RelayListener() = default;
  virtual void DebugReturn(const std::string& msg) { (void)msg; }
  virtual void OnEvent(QV_RelayMessage& ev) { (void)ev; }
  virtual void OnOperationResponse(QV_RelayMessage& resp) { (void)resp; }
  virtual void OnStatusChanged(int32_t status) { (void)status; }
  // The host's last word before it closes the connection: a reason code and a short text, both
  // as the host sent them (check them before use). The Disconnect status follows.
  virtual void OnClose(uint8_t reason, const std::string& text) { (void)reason; (void)text; }
};

// Delivery delay for tests: each message in either direction waits a random time in the range,
// never overtaking the one before it.
struct QV_RelayDelay {
  int32_t min_ms = 0;
  int32_t max_ms = 0;
  uint32_t seed = 1;
};

class QV_RelayPeer {
 public:
  using Serialize = std::function<std::vector<uint8_t>(const QV_Object&)>;
  using Deserialize = std::function<std::shared_ptr<QV_Object>(const std::vector<uint8_t>&)>;

  explicit QV_RelayPeer(QV_RelayListener* listener);
  ~QV_RelayPeer();
  QV_RelayPeer(const QV_RelayPeer&) = delete;
  QV_RelayPeer& operator=(const QV_RelayPeer&) = delete;

  // Registers a custom parameter type for every peer of the process.
  static void RegisterType(uint8_t type, Serialize ser, Deserialize de);
  static void SetDelay(QV_RelayDelay delay);

  // Starts an attempt to "host:port"; the outcome arrives as a status change in Service().
  bool Connect(const std::string& address, const std::string& app_name);
  void Disconnect();
  // Sends what is queued and delivers received messages and status changes, on the calling thread.
  void Service();
  // Queues one operation; parameters with an object are written through their registered type.
  bool OpCustom(uint8_t code, const QV_RelayParams& params, bool reliable);
  bool IsConnected() const;

 private:
  std::unique_ptr<qv_relay_detail::ClientImpl> impl_;
  QV_RelayListener* listener_;
};

// The host side: accepts peers and hands their operations to a handler on the network thread.
class QV_RelayServer {
 public:
  class Handler {
   public:
    virtual ~Handler() = default;
    virtual void OnPeerConnect(uint64_t peer, const std::string& app) { (void)peer; (void)app; }
    virtual void OnPeerOperation(uint64_t peer, QV_RelayMessage& op) = 0;
    virtual void OnPeerDisconnect(uint64_t peer) { (void)peer; }
  };

  explicit QV_RelayServer(Handler* handler);
  ~QV_RelayServer();
  QV_RelayServer(const QV_RelayServer&) = delete;
  QV_RelayServer& operator=(const QV_RelayServer&) = delete;

  // Listens on host:port (port 0 picks a free one); false when it cannot.
  bool Start(const std::string& host, uint16_t port);
  uint16_t Port() const;
  void Stop();
  // Thread-safe; messages to one peer leave in the order given.
  void SendResponse(uint64_t peer, const QV_RelayMessage& m);
  void SendEvent(uint64_t peer, const QV_RelayMessage& m);
  void DisconnectPeer(uint64_t peer);
  // Sends a close frame with the reason, then closes; nothing more goes to that peer after it.
  void ClosePeer(uint64_t peer, uint8_t reason, const std::string& text);
  size_t PeerCount() const;

 private:
  std::unique_ptr<qv_relay_detail::ServerImpl> impl_;
};
