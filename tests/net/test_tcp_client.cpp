// The older TCP client against our loopback peer: how the stream is cut into packets (two in
// one read, one across three reads, a split header), the ping answer, dispatch by id, the
// connection closed on a size that cannot be framed and when the peer closes (flags cleared,
// an event on the next frames), a full packet pool that pauses reading without losing bytes,
// the size's byte order as one setting on every path, and the login password kept off plain TCP
// unless allowed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "net/QVNetPrc.h"
#include "tcp_loopback_peer.h"

namespace {

using Bytes = std::vector<uint8_t>;
using O = QV_NetSizeOrder;

// One packet as the hook received it: the two id bytes, and the body without the six-byte header.
// Tests therefore compare the body with the sent bytes from offset 6 on.
struct Seen {
  uint8_t high, low;
  Bytes body;
};

// The scene's receiver: records every packet its hook sees.
class TestRecv : public QVNetRecv_Base {
 public:
  QV_CLONE(TestRecv)
  std::vector<Seen> seen;
  void OnPrcNetRecvPacket(QVBinaryReader& br, uint8_t, uint8_t high, uint8_t low, int32_t) override {
    // The body is stored as a copy because packet objects come from a pool and are used again
    // after dispatch.
    seen.push_back({high, low, br.Bytes()});
  }
};

// The connect events' receiver and a registered reply receiver, called by name.
class Events : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(Events)
  std::vector<std::string> calls;
  std::vector<int64_t> connect_args;
  std::vector<Bytes> replies;
  void OnConnectServer(const QV_CallArgs& a) {
    calls.push_back("OnConnectServer");
    // The default of -1 keeps a missing argument apart from the 0 that a successful connect
    // passes.
    connect_args.push_back(QV_ArgInt(a, 0, -1));
  }
  void OnConnectServer_Error() { calls.push_back("OnConnectServer_Error"); }
  void OnDisconnectServer() { calls.push_back("OnDisconnectServer"); }
  void OnReply(const QV_CallArgs& a) {
    auto* ref = QV_ArgObj<_QVRecv_Ref>(a, 0);
    // A missing reference or reader is recorded as an empty body, so the call still counts in the
    // number of replies.
    replies.push_back(ref && ref->br ? ref->br->Bytes() : Bytes{});
  }
};

// Copies the base class's table once and adds these receivers. The strings are what callers pass
// at run time, such as "OnReply" in SendQVBuff, so renaming a method means changing its string in
// both places.
const QV_CallTable& Events::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("OnConnectServer", &Events::OnConnectServer)
                                    .Method("OnConnectServer_Error", &Events::OnConnectServer_Error)
                                    .Method("OnDisconnectServer", &Events::OnDisconnectServer)
                                    .Method("OnReply", &Events::OnReply);
  return t;
}

// Bytes rise by 7 and wrap at 256: Filled(3, 2) is 2, 9, 16. As 7 is odd, a value returns only
// after 256 bytes, so a lost or shifted stretch shows up in a comparison.
Bytes Filled(size_t n, uint8_t seed) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + i * 7);
  return b;
}

// Joins packets into one buffer so that a single Send carries them back to back.
Bytes Cat(const std::vector<Bytes>& parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

class TcpClient : public ::testing::Test {
 protected:
  void SetUp() override { Make({}); }

  // Builds a new peer, client and scene; tests call it again for other settings or a clean start.
  // The old client is released before the new one is made, because an object created while another
  // exists does not become the instance.
  void Make(QVNetPrc::Settings s) {
    // The scene in loop_ owns this component, so the pointer is dropped before the loop goes.
    recv_ = nullptr;
    loop_.reset();
    net_.reset();
    peer_ = std::make_unique<TcpLoopbackPeer>();
    net_ = std::make_unique<QVNetPrc>(s);
    loop_ = std::make_unique<QV_MainLoop>();
    recv_ = loop_->Scene().CreateObject("Net")->AddComponent<TestRecv>();
    events_ = loop_->Scene().CreateObject("Sub")->AddComponent<Events>();
    // Connection events go to this object, while packets reach the hook of the TestRecv on the
    // other one.
    net_->go_Recv_obj_sub = events_->GetGameObject();
  }
  // The scene and its components go before the client, and the peer goes last with the fixture.
  void TearDown() override {
    loop_.reset();
    net_.reset();
  }

  // An ASSERT that fails here leaves only this helper; the body of the test carries on.
  void Connect() {
    ASSERT_TRUE(net_->ConnectServer("127.0.0.1", peer_->Port()));
    ASSERT_TRUE(peer_->Accept());
  }
  // Frames until `done` or a few seconds.
  bool Pump(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
      // A frame runs before each check, so the condition sees its effects, and the short sleep
      // afterwards gives the socket side time to deliver more.
      loop_->Step(0.02);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  bool PumpPackets(size_t n) {
    // Waits for at least n packets. Callers that need the exact number compare it afterwards.
    return Pump([&] { return recv_->seen.size() >= n; });
  }
  // Writes the chunks as separate reads: each waits until the client has taken the one before.
  void SendChunks(const std::vector<Bytes>& chunks) {
    for (const Bytes& c : chunks) {
      ASSERT_TRUE(peer_->Send(c));
      // TCP keeps no message boundaries, so without this pause neighbouring chunks could arrive in
      // one read and the split cases would no longer test a split.
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
  }

  std::unique_ptr<TcpLoopbackPeer> peer_;
  std::unique_ptr<QVNetPrc> net_;
  std::unique_ptr<QV_MainLoop> loop_;
  // Both raw pointers refer to components owned by the scene in loop_ and are valid only as long
  // as that loop.
  TestRecv* recv_ = nullptr;
  Events* events_ = nullptr;
};

TEST_F(TcpClient, ReadsAreCutIntoWholePacketsInOrder) {
  const Bytes a = TcpLoopbackPeer::Packet(7, 1, Filled(10, 1));
  const Bytes b = TcpLoopbackPeer::Packet(7, 2, Filled(3, 2));
  // The 6 header bytes count towards the size, so a body of 8994 makes a packet of exactly 9000
  // bytes.
  const Bytes big = TcpLoopbackPeer::Packet(9, 9, Filled(9000 - 6, 3));
  // A header alone has size 6, the smallest that can be framed; a size of 5 closes the connection
  // in a later test.
  const Bytes empty = TcpLoopbackPeer::Packet(5, 5, {});
  struct Case {
    const char* name;
    // What is sent, piece by piece, against the packets that must come out. Splitting a header
    // after 3 bytes leaves just one of the four size bytes in the first read, so the size is not
    // known until the second.
    std::vector<Bytes> chunks;
    std::vector<Bytes> packets;
  } cases[] = {
      {"two packets in one read", {Cat({a, b})}, {a, b}},
      {"9000 bytes in three reads", {Bytes(big.begin(), big.begin() + 3000), Bytes(big.begin() + 3000, big.begin() + 6000),
                                     Bytes(big.begin() + 6000, big.end())}, {big}},
      {"a header split after 3 bytes", {Bytes(a.begin(), a.begin() + 3), Bytes(a.begin() + 3, a.end())}, {a}},
      {"a header-only packet behind the tail of another", {Bytes(b.begin(), b.begin() + 7), Cat({Bytes(b.begin() + 7, b.end()), empty})}, {b, empty}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new connection for each case, so that no bytes or packets of the previous one are left
    // over.
    Make({});
    Connect();
    SendChunks(c.chunks);
    ASSERT_TRUE(PumpPackets(c.packets.size()));
    // One frame more than needed, so that a surplus packet would show in the exact count that
    // follows.
    loop_->Step(0.02);
    ASSERT_EQ(recv_->seen.size(), c.packets.size());
    for (size_t i = 0; i < c.packets.size(); ++i) {
      EXPECT_EQ(recv_->seen[i].high, c.packets[i][0]);
      EXPECT_EQ(recv_->seen[i].low, c.packets[i][1]);
      // The ids take bytes 0 and 1 and the size bytes 2 to 5, so the body starts at 6.
      EXPECT_EQ(recv_->seen[i].body, Bytes(c.packets[i].begin() + 6, c.packets[i].end()));
    }
  }
}

TEST_F(TcpClient, PingIsAnsweredAndEveryPacketReachesTheHookWhetherRegisteredOrNot) {
  Connect();
  // A buffered send that registers a receiver for the reply's id (4, 2).
  QVBinaryWriter& bw = net_->GetQVBuff_BW();
  bw.WriteInt32(77);
  ASSERT_TRUE(net_->SendQVBuff(4, 1, events_->GetGameObject(), "OnReply", true, 4, 2));
  // The size counts the header: 6 bytes and the 4 of the integer give 10, written low byte first.
  EXPECT_EQ(peer_->Read(10), (Bytes{4, 1, 10, 0, 0, 0, 77, 0, 0, 0}));

  // Set to a nonzero value so that the reset to 0 checked below can be seen.
  recv_->fNowConnectTime = 3;
  ASSERT_TRUE(peer_->Send(Cat({TcpLoopbackPeer::Packet(255, 254, {}), TcpLoopbackPeer::Packet(4, 2, {1, 2}),
                               TcpLoopbackPeer::Packet(8, 8, {3})})));
  ASSERT_TRUE(PumpPackets(3));
  // The ping has ids 255 and 254, and its answer 255 and 253 with no body.
  EXPECT_EQ(peer_->Read(6), (Bytes{255, 253, 6, 0, 0, 0}));
  // Only the packet with ids 4 and 2 matches the registration. The hook saw all three.
  ASSERT_EQ(events_->replies.size(), 1u);
  EXPECT_EQ(events_->replies[0], (Bytes{1, 2}));
  EXPECT_FLOAT_EQ(recv_->fNowConnectTime, 0);
  EXPECT_EQ(recv_->seen[0].high, 255);
  EXPECT_EQ(recv_->seen[2].body, Bytes{3});  // no registration, still seen
}

TEST_F(TcpClient, ASizeThatCannotBeFramedClosesTheConnectionAfterThePacketsBeforeIt) {
  // 0 and 5 are smaller than the header itself, 10241 is too large, and 0xFFFFFFFF would become -1
  // in a signed 32-bit integer.
  for (uint32_t bad : {0u, 5u, 10241u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(bad);
    Make({});
    Connect();
    Bytes head{6, 6, 0, 0, 0, 0};
    // The header is written by hand because the peer's Packet helper derives a correct size from
    // the body.
    QVNetFrame::WriteSize(head.data() + 2, bad, O::Little);
    QV_LogCapture log(true);
    // The good packet, the bad header and 40 more bytes go out in one send. The first must still
    // be delivered, and the bytes after the bad header must not be taken for packets.
    ASSERT_TRUE(peer_->Send(Cat({TcpLoopbackPeer::Packet(1, 1, {9}), head, Filled(40, 0)})));
    ASSERT_TRUE(Pump([&] { return !events_->calls.empty(); }));
    // Events are handed out one per frame, so the connect event is seen alone even if the closing
    // is already waiting behind it.
    EXPECT_EQ(events_->calls, std::vector<std::string>{"OnConnectServer"});
    ASSERT_TRUE(Pump([&] { return events_->calls.size() == 2; }));
    EXPECT_EQ(events_->calls[1], "OnDisconnectServer");
    EXPECT_FALSE(QVNetPrc::Is_Online());
    EXPECT_FALSE(net_->m_bConnectNet.load());
    ASSERT_EQ(recv_->seen.size(), 1u);
    EXPECT_EQ(recv_->seen[0].body, Bytes{9});
    EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "packet size " + std::to_string(bad)));
    EXPECT_TRUE(peer_->SeesClose());
    EXPECT_FALSE(net_->SendLeaveRoom());  // no socket left to send on
  }
}

TEST_F(TcpClient, PeerClosingClearsTheOnlineFlagsAndSaysSo) {
  Connect();
  // The connect event is awaited first so that the disconnect is certain to be the second entry.
  ASSERT_TRUE(Pump([&] { return events_->calls.size() == 1; }));
  EXPECT_EQ(events_->connect_args, std::vector<int64_t>{0});
  EXPECT_TRUE(QVNetPrc::Is_Online());
  peer_->Close();
  ASSERT_TRUE(Pump([&] { return events_->calls.size() == 2; }));
  EXPECT_EQ(events_->calls[1], "OnDisconnectServer");
  EXPECT_TRUE(QVNetPrc::Is_OffLine());
  EXPECT_FALSE(net_->HasSocket());
}

TEST_F(TcpClient, AFullPacketPoolPausesReadingAndLosesNothing) {
  Connect();
  QV_LogCapture log(true);
  // More packets than the pool holds, while no frame drains them.
  std::vector<Bytes> sent;
  // The low id is the running number cut to a byte, and body lengths cycle from 0 to 12. Packets
  // therefore differ in length, and some have no body at all.
  for (int i = 0; i < QVNetPrc::kPoolSize + 25; ++i)
    sent.push_back(TcpLoopbackPeer::Packet(3, static_cast<uint8_t>(i), Filled(static_cast<size_t>(i % 13), static_cast<uint8_t>(i))));
  ASSERT_TRUE(peer_->Send(Cat(sent)));
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The loop is not stepped here, so nothing takes packets off the queue and it fills up to the
  // pool size.
  while (net_->RecvPacketCount() < static_cast<size_t>(QVNetPrc::kPoolSize) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // Waits a little longer once the pool is full, so that a read going past the limit would show in
  // the count.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(net_->RecvPacketCount(), static_cast<size_t>(QVNetPrc::kPoolSize));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "reading paused"));

  // Frames now hand packets on and return them to the pool. The last 25 can arrive only if reading
  // starts again.
  ASSERT_TRUE(PumpPackets(sent.size()));
  ASSERT_EQ(recv_->seen.size(), sent.size());
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(recv_->seen[i].low, static_cast<uint8_t>(i));
    EXPECT_EQ(recv_->seen[i].body, Bytes(sent[i].begin() + 6, sent[i].end()));
  }
  EXPECT_TRUE(QVNetPrc::Is_Online());
  // The pool has every packet back.
  EXPECT_EQ(net_->m_RecvPacketMng.m_ObjList_UseAble.size(), static_cast<size_t>(QVNetPrc::kPoolSize));
}

TEST_F(TcpClient, TheSizeOrderSettingHoldsForReceivingAndBothSendPaths) {
  struct Case {
    O order;
    Bytes leave, ping_answer;
  } cases[] = {
      {O::Little, {4, 7, 6, 0, 0, 0}, {255, 253, 6, 0, 0, 0}},
      {O::Big, {4, 7, 0, 0, 0, 6}, {255, 253, 0, 0, 0, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.order));
    Make({.sizeOrder = c.order});
    Connect();
    ASSERT_TRUE(net_->SendLeaveRoom());
    EXPECT_TRUE(net_->isWait.load());
    EXPECT_EQ(peer_->Read(6), c.leave);
    // The second packet has a size of 306, which is 50, 1, 0, 0 in little order and 0, 0, 1, 50 in
    // big. It needs two bytes, so reading it in the wrong order gives a different size.
    ASSERT_TRUE(peer_->Send(Cat({TcpLoopbackPeer::Packet(255, 254, {}, c.order), TcpLoopbackPeer::Packet(2, 3, Filled(300, 1), c.order)})));
    ASSERT_TRUE(PumpPackets(2));
    EXPECT_EQ(recv_->seen[1].body, Filled(300, 1));
    EXPECT_EQ(peer_->Read(6), c.ping_answer);
  }
}

TEST_F(TcpClient, TheLoginGoesOutOnlyWhenPlainPasswordsAreAllowed) {
  Connect();
  net_->SetLoginIDPW("ab", "cd");
  QV_LogCapture log(true);
  EXPECT_FALSE(net_->SendLogin());
  EXPECT_FALSE(net_->SendLogin_QVBuff());
  // The game login needs a password set here to be refused. Without one it goes out even under
  // default settings, as EveryMessageSendsExactlyItsSizeRule shows.
  net_->m_sRqConnectInf.strPW = "cd";
  EXPECT_FALSE(net_->SendLoginGame());
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "plain TCP"));
  EXPECT_FALSE(log.Contains("cd"));  // the password itself is never logged
  // Nothing went out: the next bytes the peer reads are the room leave.
  ASSERT_TRUE(net_->SendLeaveRoom());
  EXPECT_EQ(peer_->Read(6), (Bytes{4, 7, 6, 0, 0, 0}));

  Make({.sizeOrder = O::Big, .allowPlainPassword = true});
  Connect();
  net_->SetLoginIDPW("ab", "cd");
  ASSERT_TRUE(net_->SendLogin());
  // The 27 bytes are 6 of header, 3 of leading fields, two strings of 8 and 2 closing zeros. Each
  // string is a two-byte count that includes the NUL, here 3, and then two bytes per character.
  // The big order applies to the packet size alone: counts and characters stay low byte first.
  const Bytes login{2, 2, 0, 0, 0, 27, 1, 2, 0,
                    3, 0, 'a', 0, 'b', 0, 0, 0,
                    3, 0, 'c', 0, 'd', 0, 0, 0,
                    0, 0};
  EXPECT_EQ(peer_->Read(27), login);
  // The buffered path: the same body, its size in the same order.
  ASSERT_TRUE(net_->SendLogin_QVBuff());
  EXPECT_EQ(peer_->Read(27), login);
}

TEST_F(TcpClient, EveryMessageSendsExactlyItsSizeRule) {
  Connect();
  RQRoom room;
  // Two different bytes make the order visible. The number goes out as 0, 0, 1, 2, high byte
  // first, while the length of "pw" after it is 2, 0.
  room.nNum = 0x0102;
  struct Case {
    const char* name;
    std::function<bool()> send;
    uint8_t h, l;
    // The whole packet with its header. The nickname takes 6 + 2 for the count + 4 characters of 2
    // bytes = 16, with no NUL, and the game login comes to 118.
    uint32_t size;
    Bytes image;  // empty: only the header and the length are checked
  } cases[] = {
      {"enter room", [&] { return net_->SendEnterRoom(room, "pw"); }, 4, 5, 16,
       {4, 5, 16, 0, 0, 0, 0, 0, 1, 2, 2, 0, 'p', 0, 'w', 0}},
      {"nickname", [&] { return net_->SendCreateNickName("nick"); }, 2, 41, 16,
       {2, 41, 16, 0, 0, 0, 4, 0, 'n', 0, 'i', 0, 'c', 0, 'k', 0}},
      {"make room", [&] { return net_->SendMakeRoom(); }, 4, 1, 52, {}},  // 16 characters and a NUL
      {"make room, buffered", [&] { return net_->SendMakeRoom_QVBuff(); }, 4, 1, 52, {}},
      {"game login", [&] { return net_->SendLoginGame(); }, 3, 1, 9 + (47 + 12 + 44) + 6, {}},
      {"ready", [&] { return net_->SendGameRoomUserReadyState(); }, 4, 11, 6, {4, 11, 6, 0, 0, 0}},
      {"game start", [&] { return net_->SendReqGameStart(); }, 4, 15, 6, {4, 15, 6, 0, 0, 0}},
      {"load complete", [&] { return net_->SendGameLoadComplete(); }, 4, 101, 6, {4, 101, 6, 0, 0, 0}},
      {"game end", [&] { return net_->SendUserGameEnd(); }, 4, 104, 6, {4, 104, 6, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.send());
    const Bytes got = peer_->Read(c.size);
    // The length is asserted before the bytes are indexed, because a short read would leave too
    // few of them.
    ASSERT_EQ(got.size(), c.size);
    EXPECT_EQ(got[0], c.h);
    EXPECT_EQ(got[1], c.l);
    EXPECT_EQ(QVNetFrame::ReadSize(got.data() + 2, O::Little), c.size);
    if (!c.image.empty()) {
      EXPECT_EQ(got, c.image);
    }
  }
  // Nothing more went out than the sizes said.
  ASSERT_TRUE(net_->SendLeaveRoom());
  // A surplus byte from an earlier message would come out ahead of this header and break the
  // match.
  EXPECT_EQ(peer_->Read(6), (Bytes{4, 7, 6, 0, 0, 0}));
}

TEST_F(TcpClient, ConnectEventsReachTheSceneOneAFrame) {
  QV_LogCapture log(true);
  EXPECT_FALSE(net_->ConnectServer("", 0));  // no address at all: no connection and no event
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Fail to connect"));
  // The port is noted while the peer still exists, since the next step destroys it.
  const int closed_port = peer_->Port();
  peer_.reset();  // nothing listens there now
  // Three failures are queued before any frame runs. The frames then deliver 1, 2, 3 and again 3
  // events in total, so none is merged with another and none is repeated.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(net_->ConnectServer("127.0.0.1", closed_port));
  for (size_t frame = 1; frame <= 4; ++frame) {
    loop_->Step(0.02);
    EXPECT_EQ(events_->calls.size(), std::min<size_t>(frame, 3));
  }
  EXPECT_EQ(events_->calls, std::vector<std::string>(3, "OnConnectServer_Error"));

  // The asynchronous connect reports to the object it is given.
  peer_ = std::make_unique<TcpLoopbackPeer>();
  events_->calls.clear();
  // Cleared so that the event can reach the Events component only through the object given to
  // ConnectServer_Async.
  net_->go_Recv_obj_sub = nullptr;
  net_->SetTCP_Port_RecvObj("127.0.0.1", peer_->Port(), recv_->GetGameObject(), nullptr);
  // The receiver is found from the game object that was passed in, and not handed over directly.
  EXPECT_EQ(net_->qvRecv_obj_main.Get(), recv_);
  net_->ConnectServer_Async(events_->GetGameObject());
  ASSERT_TRUE(peer_->Accept());
  ASSERT_TRUE(Pump([&] { return !events_->calls.empty(); }));
  EXPECT_EQ(events_->calls, std::vector<std::string>{"OnConnectServer"});
  EXPECT_EQ(events_->connect_args, std::vector<int64_t>{0});
  EXPECT_TRUE(QVNetPrc::Is_Online());
}

// Wait mode counts down the frame time: the show hook once its delay is over, the named call
// when the wait runs out; a stop ends it without either.
class WaitRecv : public QVNetRecv_Base {
 public:
  QV_CLONE(WaitRecv)
  std::vector<std::string> hooks;
  // The hooks write to one list, so the tests can check their order as well as their number.
  void OnWaitRecv_Start(const std::string& msg, QV_GameObject*, const std::string&, const std::string&, float, float) override {
    hooks.push_back("start " + msg);
  }
  void OnWaitRecv_ShowEvent(const std::string& msg) override { hooks.push_back("show " + msg); }
  void OnWaitRecv_End() override { hooks.push_back("end"); }
};

class WaitTarget : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(WaitTarget)
  std::vector<std::string> args;
  // Keeps the text passed to WaitRecv_Start, which shows both that the call came and that its
  // argument arrived.
  void OnTimeOut(const QV_CallArgs& a) { args.push_back(QV_ArgStr(a, 0)); }
};

const QV_CallTable& WaitTarget::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable()).Method("OnTimeOut", &WaitTarget::OnTimeOut);
  return t;
}

TEST(TcpClientWait, WaitModeShowsThenTimesOutByName) {
  // Declared before the loop and therefore destroyed after it, the same order the fixture above
  // keeps.
  QVNetPrc net(QVNetPrc::Settings{});
  QV_MainLoop loop;
  auto* w = loop.Scene().CreateObject("Net")->AddComponent<WaitRecv>();
  auto* target = loop.Scene().CreateObject("Target")->AddComponent<WaitTarget>();
  loop.Step(0.25);
  // The limit is 1.0 and the delay before showing 0.5. Frames of 0.25 leave 0.75, 0.5, 0.25 and 0
  // of the limit, and the fifth goes below zero and makes the call. These values are exact in
  // binary, so the step that lands on 0 does not depend on rounding.
  w->WaitRecv_Start("wait", target->GetGameObject(), "OnTimeOut", "late", 1.0f, 0.5f);
  EXPECT_TRUE(w->bWaitMode);
  loop.Step(0.25);
  EXPECT_EQ(w->hooks, std::vector<std::string>{"start wait"});
  loop.Step(0.25);  // the delay is used up: shown once
  loop.Step(0.25);
  EXPECT_EQ(w->hooks, (std::vector<std::string>{"start wait", "show wait"}));
  EXPECT_TRUE(target->args.empty());
  loop.Step(0.25);  // exactly 0 left: not yet below
  EXPECT_TRUE(target->args.empty());
  loop.Step(0.25);
  EXPECT_EQ(target->args, std::vector<std::string>{"late"});
  EXPECT_FALSE(w->bWaitMode);
  // Another frame after the timeout must not make the call a second time.
  loop.Step(0.25);
  EXPECT_EQ(target->args.size(), 1u);

  // Both times are shorter than one frame, so the single step below would be enough to time out if
  // the stop had no effect.
  w->WaitRecv_Start("again", target->GetGameObject(), "OnTimeOut", "late", 0.1f, 0.1f);
  w->StopWaitMode();
  w->WaitRecv_End();
  loop.Step(0.25);
  EXPECT_EQ(target->args.size(), 1u);
  EXPECT_EQ(w->hooks.back(), "end");
}

// Both objects are alive at once. The later one only logs the error and leaves the instance
// pointer alone.
TEST(TcpClientInstance, ASecondObjectLeavesTheFirstAsTheInstance) {
  QV_LogCapture log;
  QVNetPrc first;
  QVNetPrc second;
  EXPECT_EQ(QVNetPrc::instance, &first);
  EXPECT_EQ(QVNetPrc::Instance(), &first);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Cannot have two instances of singleton. Self destruction in 3..."));
}

}  // namespace
