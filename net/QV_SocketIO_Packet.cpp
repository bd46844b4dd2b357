/*
 * Turns wire text into packet structs and back. A received frame enters at
 * QV_EngineIO_Frame::Decode, which checks its size and type digit, then hands the rest to the
 * handshake decoder or the Socket.IO decoder; both pass their JSON through ParseJson. Sending runs
 * the other way: Event builds the data array, Encode writes the Socket.IO text and EncodeMessage
 * puts the Engine.IO digit in front. The functions share no state. A decoder that answers false
 * may leave its output partly filled, so the result must be checked before the output is used.
 */
#include "net/QV_SocketIO_Packet.h"

using json = nlohmann::json;

namespace {

// Whether brackets outside strings nest deeper than max; the parser never sees such text.
bool TooDeep(std::string_view s, size_t max) {
  // One pass with a counter and no recursion, so hostile nesting costs no stack. With max 32, the
  // 33rd unclosed bracket answers true.
  size_t depth = 0;
  bool in_string = false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (in_string) {
      // Skipping the escaped character keeps \" from ending the string; otherwise brackets later
      // in that string would be counted.
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > max) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A stray closer at depth 0 is ignored, since the unsigned counter would wrap; the parser
      // rejects such text afterwards.
      --depth;
    }
  }
  return false;
}

bool ParseJson(std::string_view text, json& out, std::string& error) {
  if (TooDeep(text, QV_SocketIO_Packet::MAX_JSON_DEPTH)) {
    error = "JSON nested deeper than " + std::to_string(QV_SocketIO_Packet::MAX_JSON_DEPTH);
    return false;
  }
  // The final false makes the parser return a discarded value instead of throwing; text left over
  // after the JSON value fails too.
  out = json::parse(text.begin(), text.end(), nullptr, false);
  if (out.is_discarded()) {
    error = "bad JSON";
    return false;
  }
  return true;
}

// The replace handler swaps invalid UTF-8 for U+FFFD; the default handler would throw on it.
std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

bool MsField(const json& o, const char* key, int64_t& out, std::string& error) {
  const auto it = o.find(key);
  // The type test must precede get, which throws on a non-number. An unsigned value too large for
  // int64_t turns negative here and is refused as well.
  if (it == o.end() || !it->is_number_integer() || it->get<int64_t>() <= 0 ||
      it->get<int64_t>() > QV_EngineIO_Open::MAX_PING_MS) {
    error = std::string("open packet: \"") + key + "\" must be a whole number of ms from 1 to " +
            std::to_string(QV_EngineIO_Open::MAX_PING_MS);
    return false;
  }
  out = it->get<int64_t>();
  return true;
}

// The order matters: indexing a const empty array is undefined, so emptiness is tested before
// d[0].
bool IsEventArray(const json& d) { return d.is_array() && !d.empty() && d[0].is_string(); }

}  // namespace

bool QV_EngineIO_Open::Decode(std::string_view json_text, QV_EngineIO_Open& out, std::string& error) {
  json o;
  if (!ParseJson(json_text, o, error)) {
    error = "open packet: " + error;
    return false;
  }
  if (!o.is_object()) {
    error = "open packet: not a JSON object";
    return false;
  }
  const auto sid = o.find("sid");
  if (sid == o.end() || !sid->is_string() || sid->get_ref<const std::string&>().empty()) {
    error = "open packet: no \"sid\"";
    return false;
  }
  // Clears values from an earlier decode, so maxPayload reads 0 when this handshake has none.
  out = QV_EngineIO_Open{};
  out.sid = sid->get<std::string>();
  if (!MsField(o, "pingInterval", out.pingInterval, error) || !MsField(o, "pingTimeout", out.pingTimeout, error))
    return false;
  if (const auto mp = o.find("maxPayload"); mp != o.end()) {
    if (!mp->is_number_integer() || mp->get<int64_t>() <= 0) {
      error = "open packet: \"maxPayload\" must be a positive whole number";
      return false;
    }
    out.maxPayload = mp->get<int64_t>();
  }
  return true;
}

QV_SocketIO_Packet QV_SocketIO_Packet::Event(std::string_view name, const json& args) {
  QV_SocketIO_Packet p;
  p.type = QV_SocketIO_Type::Event;
  p.has_data = true;
  p.data = json::array({std::string(name)});
  // An array is spread into separate arguments, so sending one argument that is itself an array
  // needs an outer array: [[1,2]] gives [name,[1,2]]. Null adds nothing.
  if (args.is_array()) {
    for (const auto& a : args) p.data.push_back(a);
  } else if (!args.is_null()) {
    p.data.push_back(args);
  }
  return p;
}

std::string QV_SocketIO_Packet::EventName() const {
  if (type != QV_SocketIO_Type::Event || !IsEventArray(data)) return {};
  return data[0].get<std::string>();
}

json QV_SocketIO_Packet::EventArgs() const {
  json args = json::array();
  // IsEventArray guarantees a first element, so begin() + 1 is valid; a bare ["name"] yields an
  // empty array.
  if (type == QV_SocketIO_Type::Event && IsEventArray(data)) args.insert(args.end(), data.begin() + 1, data.end());
  return args;
}

bool QV_SocketIO_Packet::Decode(std::string_view s, QV_SocketIO_Packet& out, std::string& error) {
  out = QV_SocketIO_Packet{};
  if (s.empty()) {
    error = "empty Socket.IO packet";
    return false;
  }
  if (s[0] < '0' || s[0] > '6') {
    error = "bad Socket.IO packet type";
    return false;
  }
  out.type = static_cast<QV_SocketIO_Type>(s[0] - '0');
  if (out.type == QV_SocketIO_Type::BinaryEvent || out.type == QV_SocketIO_Type::BinaryAck) {
    error = "binary attachments are not supported";
    return false;
  }
  // Each optional part moves i forward. For 2/chat,17["hi"] the namespace is /chat, the id 17 and
  // the JSON starts at the bracket.
  size_t i = 1;
  if (i < s.size() && s[i] == '/') {
    const size_t comma = s.find(',', i);
    // Without a comma the namespace takes all the remaining text, leaving no id or data.
    const size_t end = comma == std::string_view::npos ? s.size() : comma;
    out.nsp = std::string(s.substr(i, end - i));
    i = comma == std::string_view::npos ? end : comma + 1;
  }
  if (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    const size_t start = i;
    int64_t id = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      // Fifteen digits are accepted and the sixteenth fails, so id stays below 10^15 and the
      // multiplication cannot overflow.
      if (i - start >= 15) {  // beyond what a JavaScript peer counts exactly
        error = "acknowledgement id too long";
        return false;
      }
      id = id * 10 + (s[i] - '0');
      ++i;
    }
    out.id = id;
  }
  if (i < s.size()) {
    if (!ParseJson(s.substr(i), out.data, error)) return false;
    out.has_data = true;
  }

  // Valid JSON may still have the wrong shape for its type. EventName and EventArgs rely on this
  // check to find a string first.
  bool ok = true;
  switch (out.type) {
    case QV_SocketIO_Type::Connect: ok = !out.has_data || out.data.is_object(); break;
    case QV_SocketIO_Type::Disconnect: ok = !out.has_data; break;
    case QV_SocketIO_Type::ConnectError: ok = !out.has_data || out.data.is_object() || out.data.is_string(); break;
    case QV_SocketIO_Type::Event: ok = out.has_data && IsEventArray(out.data); break;
    // The id is still -1 if no digits were read, so an ack without one is refused.
    case QV_SocketIO_Type::Ack: ok = out.has_data && out.data.is_array() && out.id >= 0; break;
    default: ok = false; break;
  }
  if (!ok) {
    error = "bad payload for Socket.IO packet type " + std::to_string(static_cast<int>(out.type));
    return false;
  }
  return true;
}

std::string QV_SocketIO_Packet::Encode() const {
  std::string s(1, static_cast<char>('0' + static_cast<int>(type)));
  if (nsp != "/") s += nsp + ",";
  if (id >= 0) s += std::to_string(id);
  if (has_data) s += Dump(data);
  return s;
}

bool QV_EngineIO_Frame::Decode(std::string_view frame, size_t max_bytes, QV_EngineIO_Frame& out, std::string& error) {
  out = QV_EngineIO_Frame{};
  // The limit counts the type digit too.
  if (frame.size() > max_bytes) {
    error = "frame over " + std::to_string(max_bytes) + " bytes";
    return false;
  }
  if (frame.empty()) {
    error = "empty frame";
    return false;
  }
  if (frame[0] < '0' || frame[0] > '6') {
    error = "bad Engine.IO packet type";
    return false;
  }
  out.type = static_cast<QV_EngineIO_Type>(frame[0] - '0');
  const std::string_view rest = frame.substr(1);
  switch (out.type) {
    case QV_EngineIO_Type::Open: return QV_EngineIO_Open::Decode(rest, out.open, error);
    case QV_EngineIO_Type::Message: return QV_SocketIO_Packet::Decode(rest, out.packet, error);
    default: out.text = std::string(rest); return true;
  }
}

std::string QV_EngineIO_Frame::Encode(QV_EngineIO_Type type, std::string_view data) {
  std::string s(1, static_cast<char>('0' + static_cast<int>(type)));
  s += data;
  return s;
}

// Event "match" with {"gameMode":1} becomes 42["match",{"gameMode":1}]: 4 for message, 2 for
// event.
std::string QV_EngineIO_Frame::EncodeMessage(const QV_SocketIO_Packet& p) { return Encode(QV_EngineIO_Type::Message, p.Encode()); }
