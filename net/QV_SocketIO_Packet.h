#pragma once
// The packet formats under the matchmaking socket: Engine.IO 4 packets, one per WebSocket text
// frame, and the Socket.IO 5 packets carried in Engine.IO "message" packets:
//
//   Engine.IO   <type digit>[data]                 0 open, 1 close, 2 ping, 3 pong, 4 message, 5, 6
//   Socket.IO   <type digit>[<nsp>,][<id>][<json>]  0 connect, 1 disconnect, 2 event, 3 ack,
//                                                  4 connect error, 5 and 6 binary (refused)
//
// Decoding never throws: anything malformed answers false with a short reason. JSON is parsed
// once here, bounded in size and nesting, so what reaches the callers is plain nlohmann::json.
// Only the standard library and nlohmann/json are used, so the fuzz build compiles this file alone.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

enum class QV_EngineIO_Type : uint8_t { Open = 0, Close = 1, Ping = 2, Pong = 3, Message = 4, Upgrade = 5, Noop = 6 };

enum class QV_SocketIO_Type : uint8_t {
  Connect = 0,
  Disconnect = 1,
  Event = 2,
  Ack = 3,
  ConnectError = 4,
  BinaryEvent = 5,
  BinaryAck = 6,
};

// The handshake a server sends first: "0{"sid", "pingInterval", "pingTimeout", "maxPayload"}".
struct QV_EngineIO_Open {
  // Bounds the server's timings, so that interval + time-out never overflows a clock.
  static constexpr int64_t MAX_PING_MS = 3600000;

  std::string sid;
  int64_t pingInterval = 0;  // ms between the server's pings
  int64_t pingTimeout = 0;   // ms the server waits for a pong
  int64_t maxPayload = 0;    // largest packet the server takes, bytes; 0 when it names none

  static bool Decode(std::string_view json_text, QV_EngineIO_Open& out, std::string& error);
};

struct QV_SocketIO_Packet {
  // Deeper JSON is refused: our events are flat, and deep values cost stack in dump and compare.
  static constexpr size_t MAX_JSON_DEPTH = 32;

  QV_SocketIO_Type type = QV_SocketIO_Type::Event;
  std::string nsp = "/";
  int64_t id = -1;  // acknowledgement id; -1 for none
  bool has_data = false;
  nlohmann::json data;

  // An event: data is [name, args...].
  static QV_SocketIO_Packet Event(std::string_view name, const nlohmann::json& args);
  // The event's name, "" when this is no event.
  std::string EventName() const;
  // The event's arguments after the name, as an array.
  nlohmann::json EventArgs() const;

  static bool Decode(std::string_view text, QV_SocketIO_Packet& out, std::string& error);
  // The Socket.IO text, without the Engine.IO type.
  std::string Encode() const;
};

// One WebSocket text frame as an Engine.IO packet; a message carries a Socket.IO packet.
struct QV_EngineIO_Frame {
  QV_EngineIO_Type type = QV_EngineIO_Type::Noop;
  std::string text;           // the data of other packets (a ping's "probe")
  QV_EngineIO_Open open;      // for Open
  QV_SocketIO_Packet packet;  // for Message

  // Frames longer than max_bytes are refused before anything is parsed.
  static bool Decode(std::string_view frame, size_t max_bytes, QV_EngineIO_Frame& out, std::string& error);
  static std::string Encode(QV_EngineIO_Type type, std::string_view data = {});
  // "4" and the packet: what an emit sends.
  static std::string EncodeMessage(const QV_SocketIO_Packet& p);
};
