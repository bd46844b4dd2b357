// The Engine.IO and Socket.IO packet codec: what a server may send decodes to what it means, and
// everything malformed is refused with a reason, never thrown; what we encode decodes back.
#include <gtest/gtest.h>

#include <string>

#include "net/QV_SocketIO_Packet.h"

namespace {

using json = nlohmann::json;
using E = QV_EngineIO_Type;
using S = QV_SocketIO_Type;

// Passed to each Decode call here as the size limit in bytes. The refusal text "over 1024 bytes"
// further down spells the number out, so the two have to change together.
constexpr size_t kMax = 1024;

// Each row goes through Decode, and a message then goes through EncodeMessage and Decode again, so
// one table covers both directions.
TEST(SocketIOPacket, ValidFramesDecodeToWhatTheyMean) {
  struct Case {
    const char* frame;
    E eio;
    S sio;  // for messages
    // A frame that names no namespace belongs to "/". Naming it outright, as in 42/,["e"], gives
    // the same result.
    const char* nsp;
    // -1 means that the frame carries no id. In 4212["logout"] the 4 is a message, the 2 an event
    // and the 12 its id; 433[1,"two"] is an acknowledgement with id 3.
    int64_t id;
    const char* data;  // JSON, or "" for none
  } cases[] = {
      {"2", E::Ping, S::Event, "/", -1, ""},
      {"2probe", E::Ping, S::Event, "/", -1, ""},
      {"3", E::Pong, S::Event, "/", -1, ""},
      {"1", E::Close, S::Event, "/", -1, ""},
      {"6", E::Noop, S::Event, "/", -1, ""},
      {"40", E::Message, S::Connect, "/", -1, ""},
      {"40{\"sid\":\"abc\"}", E::Message, S::Connect, "/", -1, R"({"sid":"abc"})"},
      {"40/admin,{\"sid\":\"x\"}", E::Message, S::Connect, "/admin", -1, R"({"sid":"x"})"},
      {"41", E::Message, S::Disconnect, "/", -1, ""},
      {"42[\"match\",{\"code\":1,\"map\":7}]", E::Message, S::Event, "/", -1, R"(["match",{"code":1,"map":7}])"},
      {"4212[\"logout\"]", E::Message, S::Event, "/", 12, R"(["logout"])"},
      {"42/,[\"e\"]", E::Message, S::Event, "/", -1, R"(["e"])"},
      {"433[1,\"two\"]", E::Message, S::Ack, "/", 3, R"([1,"two"])"},
      {"44{\"message\":\"Unauthorized\",\"data\":{\"statusCode\":401}}", E::Message, S::ConnectError, "/", -1,
       R"({"message":"Unauthorized","data":{"statusCode":401}})"},
      {"44\"old style\"", E::Message, S::ConnectError, "/", -1, R"("old style")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    QV_EngineIO_Frame f;
    std::string error;
    ASSERT_TRUE(QV_EngineIO_Frame::Decode(c.frame, kMax, f, error)) << error;
    EXPECT_EQ(f.type, c.eio);
    // Only a message carries a Socket.IO packet. The remaining columns of the other rows are
    // fillers and must not be compared.
    if (c.eio != E::Message) continue;
    EXPECT_EQ(f.packet.type, c.sio);
    EXPECT_EQ(f.packet.nsp, c.nsp);
    EXPECT_EQ(f.packet.id, c.id);
    // Presence is checked first because json::parse throws on the empty text that stands for no
    // data.
    EXPECT_EQ(f.packet.has_data, c.data[0] != '\0');
    if (f.packet.has_data) {
      // Both sides are parsed values, so spacing and the order of object keys do not matter.
      EXPECT_EQ(f.packet.data, json::parse(c.data));
    }
    // What we would send for it reads back the same.
    QV_EngineIO_Frame back;
    // The round trip compares fields and not text, since a frame with the namespace written out
    // and one without it can mean the same packet.
    ASSERT_TRUE(QV_EngineIO_Frame::Decode(QV_EngineIO_Frame::EncodeMessage(f.packet), kMax, back, error)) << error;
    EXPECT_EQ(back.packet.type, f.packet.type);
    EXPECT_EQ(back.packet.nsp, f.packet.nsp);
    EXPECT_EQ(back.packet.id, f.packet.id);
    EXPECT_EQ(back.packet.data, f.packet.data);
  }
}

TEST(SocketIOPacket, OpenPacketGivesTheServersTimings) {
  QV_EngineIO_Frame f;
  std::string error;
  // The limit applies to the length of the frame and not to the numbers in it: maxPayload reads
  // back as 1000000 although kMax is 1024.
  ASSERT_TRUE(QV_EngineIO_Frame::Decode(
      R"(0{"sid":"s1","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})", kMax, f, error))
      << error;
  EXPECT_EQ(f.type, E::Open);
  EXPECT_EQ(f.open.sid, "s1");
  EXPECT_EQ(f.open.pingInterval, 25000);
  EXPECT_EQ(f.open.pingTimeout, 20000);
  EXPECT_EQ(f.open.maxPayload, 1000000);
}

TEST(SocketIOPacket, MalformedFramesAreRefusedWithAReason) {
  // The brackets balance, so this is valid JSON, and only its depth of 41 arrays (the outer one
  // and 40 inside it) can get it refused.
  const std::string deep = "42[\"e\"," + std::string(40, '[') + std::string(40, ']') + "]";
  // Well formed except for its length: 8 bytes before the text, 1024 of text and 2 after it make
  // 1034, ten over the limit.
  const std::string big = "42[\"e\",\"" + std::string(kMax, 'x') + "\"]";
  struct Case {
    std::string frame;
    const char* reason;  // a part of the error text
  } cases[] = {
      {"", "empty frame"},
      {"7", "Engine.IO packet type"},
      {"x42[]", "Engine.IO packet type"},
      {"4", "empty Socket.IO"},
      {"49[\"e\"]", "Socket.IO packet type"},
      {"42[\"e\"", "bad JSON"},
      {"42{\"e\":1}", "payload"},
      {"42[]", "payload"},
      {"42[1,2]", "payload"},
      {"42", "payload"},
      {"41{}", "payload"},
      {"40[1]", "payload"},
      {"43[1]", "payload"},  // an acknowledgement needs its id
      {"42[\"e\"] trailing", "bad JSON"},
      {"42[\"e\",\"\xff\"]", "bad JSON"},  // not UTF-8
      {"421234567890123456[\"e\"]", "id too long"},
      {"451-[\"e\",{\"_placeholder\":true,\"num\":0}]", "binary"},
      {"461-/,3[{\"_placeholder\":true,\"num\":0}]", "binary"},
      {deep, "nested"},
      {big, "over 1024 bytes"},
      {"0", "open packet"},
      {"0[]", "open packet"},
      {R"(0{"pingInterval":1,"pingTimeout":1})", "sid"},
      {R"(0{"sid":"s","pingInterval":0,"pingTimeout":1})", "pingInterval"},
      {R"(0{"sid":"s","pingInterval":1,"pingTimeout":"5"})", "pingTimeout"},
      {R"(0{"sid":"s","pingInterval":99999999999,"pingTimeout":1})", "pingInterval"},
      {R"(0{"sid":"s","pingInterval":1,"pingTimeout":1,"maxPayload":-1})", "maxPayload"},
  };
  for (const auto& c : cases) {
    // Cut to 60 characters so that the oversized frame does not fill the failure output.
    SCOPED_TRACE(c.frame.substr(0, 60));
    // The frame and the error text are new for each row, so a reason left by an earlier row cannot
    // satisfy the check.
    QV_EngineIO_Frame f;
    std::string error;
    EXPECT_FALSE(QV_EngineIO_Frame::Decode(c.frame, kMax, f, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

// The library reads a braced list as an object when each element is a pair that starts with a
// string, which is why gameMode below becomes an object and counts as one argument.
TEST(SocketIOPacket, EventsEncodeTheirArgumentsInOrder) {
  // An array is the argument list; any other value is the one argument.
  EXPECT_EQ(QV_EngineIO_Frame::EncodeMessage(QV_SocketIO_Packet::Event("match", json{{"gameMode", 1}})),
            R"(42["match",{"gameMode":1}])");
  // An empty list adds no argument, so the name stands alone in the array.
  EXPECT_EQ(QV_EngineIO_Frame::EncodeMessage(QV_SocketIO_Packet::Event("match_cancel", json::array())),
            R"(42["match_cancel"])");
  const QV_SocketIO_Packet p = QV_SocketIO_Packet::Event("e", json::array({1, "two", json::object()}));
  EXPECT_EQ(p.EventName(), "e");
  // The name is the first element of the payload and is left out of the arguments.
  EXPECT_EQ(p.EventArgs(), json::parse(R"([1,"two",{}])"));
  // The text follows the type digit directly. This is the answer to the 2probe ping decoded in the
  // first test.
  EXPECT_EQ(QV_EngineIO_Frame::Encode(QV_EngineIO_Type::Pong, "probe"), "3probe");
}

}  // namespace
