// Connections, host players, logins and the dispatch of received records by role.
#include <gtest/gtest.h>

#include "engine/QV_Clock.h"
#include "engine/QV_Log.h"
#include "syncframe/QV_SC_Ids.h"
#include "syncframe/QV_SFW_InstMng.h"
#include "test_support.h"

using namespace qv_test;
using PID = QV_SC_PROTOCOL_ID;

namespace {

// Turns the record into wire chunks and feeds them through Recv_Bytes, so reassembly, the role
// check and the dispatch all run as for received bytes. The record is only read, so a caller can
// deliver the same one repeatedly.
void Deliver(QV_SN_ConnectBase& conn, QV_SN_BaseData& rec) {
  for (const auto& w : Chunks(rec)) conn.Recv_Bytes(w.data(), w.size());
}

// Sets just the game id, which decides the instance the connection joins; the other login fields
// keep their defaults.
void Login(TestConnection& conn, const std::string& guid) {
  QV_SN_Data_LoginBase login;
  login.GamePlayGUID = guid;
  Deliver(conn, login);
}

// Runs as host with a new instance manager for each test, so game ids from one test cannot be
// found by the next. The object pool is global and outlives the tests, which is why some of them
// compare pool counts instead of assuming an empty pool.
class HostTest : public ::testing::Test {
 protected:
  HostTest() : role(true, false) {}
  void SetUp() override {
    EnsureGlobal();
    QV_SFW_Global::qv_SFW_InstMng = std::make_unique<QV_SFW_InstMng>();
    QV_SFW_Global::qv_SFW_InstMng->Make_Workers();
  }
  void TearDown() override {
    // The flag is static, so it is reset here, where it also happens after a test that stopped at
    // a failed ASSERT; left set, it would make later logins fail.
    TestFactory::fail_host_player = false;
    QV_SFW_Global::qv_SFW_InstMng.reset();
  }
  RoleScope role;
};

// Runs as client with one pooled instance and one connection, linked in both directions: the
// instance needs the connection for sending, the connection needs the instance for dispatching
// what arrives.
class ClientTest : public ::testing::Test {
 protected:
  ClientTest() : role(false, false) {}
  void SetUp() override {
    EnsureGlobal();
    inst = static_cast<TestInst*>(QV_SFW_Global::GetPool_Base()->GetInst(QV_SC_CLASSID::QV_SFW_Inst));
    inst->Set_Client_ConnectBase(&conn);
    conn.SetInst(inst);
  }
  // Runs while conn still exists; the pooled instance outlives the fixture and must not keep a
  // link to a destroyed connection.
  void TearDown() override { inst->Clear_All(); }
  RoleScope role;
  TestConnection conn;
  TestInst* inst = nullptr;
};

}  // namespace

TEST_F(HostTest, LoginsWithOneGameIdShareOneInstance) {
  TestConnection a, b, c;
  QV_LogCapture log;
  Login(a, "g1");
  Login(b, "g1");
  Login(c, "g2");
  ASSERT_NE(a.par_inst, nullptr);
  EXPECT_EQ(a.par_inst, b.par_inst);
  EXPECT_NE(a.par_inst, c.par_inst);
  // Host numbers count per game: the second login to g1 gets 1, while the first to g2 starts again
  // at 0.
  EXPECT_EQ(a.par_host_player->host_num, 0);
  EXPECT_EQ(b.par_host_player->host_num, 1);
  EXPECT_EQ(c.par_host_player->host_num, 0);
  EXPECT_EQ(a.par_inst.load()->qv_SN_HostPlayerMng->UserCount(), 2);
  EXPECT_EQ(QV_SFW_Global::qv_SFW_InstMng->Find_Inst("g1"), a.par_inst);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Info, "=====>>>>>> LoginUser : 1"));
  // A second login on a connection that has its participant is refused.
  Login(a, "g1");
  EXPECT_EQ(a.par_inst.load()->qv_SN_HostPlayerMng->UserCount(), 2);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "second login"));
}

TEST_F(HostTest, NewPlayerTakesTheSmallestFreeHostNumber) {
  auto* inst = static_cast<TestInst*>(QV_SFW_Global::GetPool_Base()->GetInst(QV_SC_CLASSID::QV_SFW_Inst));
  QV_SN_HostPlayerMng& mng = *inst->qv_SN_HostPlayerMng;
  TestConnection c0, c1, c2, c3;
  ASSERT_TRUE(mng.Add_Player(&c0, false));
  ASSERT_TRUE(mng.Add_Player(&c1, false));
  // Frees number 0 while 1 stays taken, so c2 fills the gap with 0 and c3, finding 0 and 1 in use,
  // gets 2. A second removal of the same connection reports false.
  EXPECT_TRUE(mng.TryRemove(&c0));
  EXPECT_FALSE(mng.TryRemove(&c0));
  ASSERT_TRUE(mng.Add_Player(&c2, false));
  ASSERT_TRUE(mng.Add_Player(&c3, false));
  EXPECT_EQ(c1.par_host_player->host_num, 1);
  EXPECT_EQ(c2.par_host_player->host_num, 0);
  EXPECT_EQ(c3.par_host_player->host_num, 2);
  // The players joined in the order 1, 0, 2, yet the list comes back ascending.
  EXPECT_EQ(mng.ListHostNum(), (std::vector<int32_t>{0, 1, 2}));
  inst->Clear_All();
  // Cleared players no longer reach back from their connections.
  EXPECT_EQ(c1.par_host_player, nullptr);
  EXPECT_EQ(c1.par_inst, nullptr);
}

TEST_F(HostTest, LoginWithoutAHostPlayerIsRefused) {
  // Hold every idle host player, so that the pool has to make one and cannot.
  QV_SC_Pool* pool = QV_SFW_Global::GetPool_Base();
  std::vector<QV_SC_BaseObj*> held;
  // With an idle player left, the login would be served from the pool and the factory's failure
  // would not be reached. A null manager means there is nothing idle to hold.
  if (QV_SC_PoolObjMng* m = pool->FindMng(QV_SC_CLASSID::QV_SN_HostPlayer))
    while (m->FreeCount() > 0) held.push_back(pool->GetInst(QV_SC_CLASSID::QV_SN_HostPlayer));
  TestFactory::fail_host_player = true;
  TestConnection a;
  QV_LogCapture log;
  Login(a, "g3");
  EXPECT_EQ(a.par_host_player, nullptr);
  EXPECT_EQ(a.par_inst, nullptr);
  EXPECT_EQ(a.disconnects, 1);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "LoginUser : refused"));
  EXPECT_FALSE(log.Contains(QV_LogLevel::Info, "=====>>>>>> LoginUser"));
  // The game made for it has nobody and ends: its worker still holds it, Find_Inst no more.
  QV_SFW_Inst* made = nullptr;
  // Find_Inst hides an ended game, so the instance is looked up in the worker's own list by its
  // game id.
  for (QV_SFW_Inst* i : QV_SFW_Global::qv_SFW_InstMng->lt_QV_SFW_InstMng_Thread[0]->ListInst())
    if (i->qv_SN_Data_InstInit->GamePlayGUID == "g3") made = i;
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->Get_EndInstReturn());
  EXPECT_EQ(QV_SFW_Global::qv_SFW_InstMng->Find_Inst("g3"), nullptr);
  // Gives the held players back to the global pool for the tests that follow.
  for (QV_SC_BaseObj* p : held) p->EndReturn();
}

TEST_F(HostTest, HostDropsWhatOnlyTheHostSends) {
  TestConnection a;
  Login(a, "g4");
  QV_SFW_Inst* inst = a.par_inst;
  ASSERT_NE(inst, nullptr);
  // Kept to compare identity: the instance must still hold the very same init object after the
  // dropped one.
  QV_SN_Data_InstInit* init_before = inst->qv_SN_Data_InstInit.get();
  const int32_t tick_before = inst->Tick;

  QV_SN_Data_InstInit init;
  QV_SN_BaseData tick_start(10, 4);
  QV_SN_Data_Inst_Tick_LastFrame last;
  QV_SN_Data_Inst_Tick_End end;
  QV_SF_TickData td(0);
  QV_SN_BaseData* cases[] = {&init, &tick_start, &last, &end, &td};
  for (QV_SN_BaseData* rec : cases) {
    // A new capture for each record, so the drop line of one cannot satisfy the check for the
    // next.
    QV_LogCapture log;
    Deliver(a, *rec);
    EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Recv_Packet : dropped")) << rec->Str_Inf();
  }
  // The log line alone would not show that a record had no effect, so the state these records
  // could change is compared as well: init data, rollbacks, tick, stored tick data and game state.
  EXPECT_EQ(inst->qv_SN_Data_InstInit.get(), init_before);
  EXPECT_EQ(inst->RollBackCount(), 0);
  EXPECT_EQ(inst->Tick, tick_before);
  EXPECT_EQ(inst->qv_SF_TickRecvMng->Count(), 0u);
  EXPECT_NE(inst->state, QV_SFW_INST_STATE::Tick_Start);
}

TEST_F(HostTest, InputsQueueUnderTheConnectionsParticipant) {
  TestConnection stranger;
  {
    QV_LogCapture log;
    TestInput early(1);
    Deliver(stranger, early);
    EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "input before login"));
  }
  TestConnection a, b;
  Login(a, "g5");
  Login(b, "g5");
  TestInput in(7);
  in.host_num_sender = 0;  // claims to be player 0
  Deliver(b, in);
  // b logged in second and is participant 1. The input lands in queue 1 despite its claim to be 0:
  // the connection decides the sender, not the field in the record, so a client cannot play for
  // another.
  QV_SF_TickSyncMng& sync = *b.par_inst.load()->qv_SF_TickSyncMng;
  EXPECT_EQ(sync.QueuedCount(0), 0u);
  EXPECT_EQ(sync.QueuedCount(1), 1u);

  // The host answers a ping on the same connection.
  a.sent.clear();
  QV_SN_BaseData ping(30, 1);
  Deliver(a, ping);
  auto recs = a.TakeRecords();
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0]->recv_header_main, 30);
  EXPECT_EQ(recs[0]->recv_header_sub, 1);
}

TEST_F(HostTest, ASecondLoadCompleteOfOneParticipantIsNotCounted) {
  TestConnection a, b;
  Login(a, "g8");
  Login(b, "g8");
  QV_SFW_Inst* inst = a.par_inst;
  ASSERT_NE(inst, nullptr);
  QV_LogCapture log;
  QV_SN_BaseData load_end(10, 3);
  Deliver(a, load_end);
  Deliver(a, load_end);  // would start the game without b
  // Two participants are needed to start. Counting a's repeat would make 2 and start the game; the
  // count stays at 1 until b reports, and then the state changes to Tick_Start.
  EXPECT_EQ(inst->loadCompleteUser_Count, 1);
  EXPECT_NE(inst->state, QV_SFW_INST_STATE::Tick_Start);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "second load complete"));
  Deliver(b, load_end);
  EXPECT_EQ(inst->loadCompleteUser_Count, 2);
  EXPECT_EQ(inst->state, QV_SFW_INST_STATE::Tick_Start);
}

TEST_F(HostTest, ARemovedPlayerGoesBackToItsPoolAndTheOthersKeepTheirNumbers) {
  TestConnection a, b, c;
  for (TestConnection* conn : {&a, &b, &c}) Login(*conn, "g9");
  QV_SFW_Inst* inst = a.par_inst;
  ASSERT_NE(inst, nullptr);
  QV_SC_PoolObjMng* pool = QV_SFW_Global::GetPool_Base()->FindMng(QV_SC_CLASSID::QV_SN_HostPlayer);
  ASSERT_NE(pool, nullptr);
  // Read after the three logins, which take players from the pool, so the removal alone accounts
  // for the one extra free object.
  const size_t free_before = pool->FreeCount();
  inst->OnServer_OnDisConnect(&b);
  EXPECT_EQ(pool->FreeCount(), free_before + 1);
  EXPECT_EQ(b.par_host_player, nullptr);
  EXPECT_EQ(b.par_inst, nullptr);
  // The gap at 1 stays open: c keeps 2, since inputs are filed under the host number and
  // renumbering would mix up the participants.
  EXPECT_EQ(inst->qv_SN_HostPlayerMng->ListHostNum(), (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(c.par_host_player->host_num, 2);
  // A repeated removal must not return the same player to the pool twice, or two later users could
  // be handed one object; the free count therefore stays where it was.
  EXPECT_FALSE(inst->qv_SN_HostPlayerMng->TryRemove(&b));  // once only
  EXPECT_EQ(pool->FreeCount(), free_before + 1);
}

TEST_F(HostTest, FindInstNeverReturnsAnEndedGame) {
  TestConnection a;
  Login(a, "g10");
  QV_SFW_Inst* inst = a.par_inst;
  ASSERT_EQ(QV_SFW_Global::qv_SFW_InstMng->Find_Inst("g10"), inst);
  // Setting the end flag is enough for the lookup to skip the game, even if a worker still lists
  // it.
  inst->Set_EndInstReturn(true);
  EXPECT_EQ(QV_SFW_Global::qv_SFW_InstMng->Find_Inst("g10"), nullptr);
}

TEST(LogText, PeerTextIsEscapedToOneUnambiguousLine) {
  struct Case {
    std::string in, out;
  };
  // The backslash is itself doubled; otherwise a typed backslash followed by n would read the same
  // as an escaped newline. The explicit length 5 keeps the zero byte in the string, where a plain
  // literal would stop at it. Bytes above 0x7f, as in UTF-8 text, pass unchanged.
  const Case cases[] = {{"plain id", "plain id"},
                        {"eve\n[host error] forged", "eve\\n[host error] forged"},
                        {"a\\nb", "a\\\\nb"},
                        {std::string("t\x01\r\t\x7f", 5), "t\\x01\\r\\t\\x7f"},
                        {std::string("nul\0x", 5), "nul\\x00x"},
                        {"caf\xc3\xa9", "caf\xc3\xa9"}};
  for (const Case& c : cases) EXPECT_EQ(QV_SN_EscapeText(c.in), c.out) << c.out;
}

TEST_F(HostTest, AUserIdWithANewlineIsLoggedEscaped) {
  TestConnection a;
  QV_LogCapture log;
  QV_SN_Data_LoginBase login;
  login.GamePlayGUID = "g11\r";
  // Written raw, this id would start a second log line that looks like one of the host's own
  // errors.
  login.user_id = "eve\n[host error] LoginUser : refused";
  login.user_email = "e@x\t";
  Deliver(a, login);
  ASSERT_NE(a.par_host_player, nullptr);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Info, "user_id : eve\\n[host error] LoginUser : refused   GamePlayGUID : g11\\r"));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Info, "user_email : e@x\\t"));
  // Checks the whole capture, so a field logged raw in some other line is caught too.
  for (const QV_LogLine& l : log.Lines()) EXPECT_EQ(l.text.find_first_of("\r\n"), std::string::npos) << l.text;
}

TEST(LogLimit, TheFirstLinesOfASecondThenACount) {
  using C = QV_SN_LogLimit::RealClock;
  QV_SN_LogLimit lim;
  lim.who = "peer 4";
  const C::time_point t0 = C::now();
  std::string held;
  for (int32_t i = 0; i < QV_SN_LogLimit::MAX_LINES; ++i) EXPECT_TRUE(lim.Admit(t0, held));
  // Still inside the window that opened at t0, so all 1000 are refused and counted. The time is
  // passed in, which lets the test cross a second without waiting.
  for (int32_t i = 0; i < 1000; ++i) EXPECT_FALSE(lim.Admit(t0 + std::chrono::milliseconds(999), held));
  EXPECT_TRUE(held.empty());
  // Exactly one second after t0 a new window opens: the line is admitted and held receives the
  // count of the refused ones.
  EXPECT_TRUE(lim.Admit(t0 + std::chrono::seconds(1), held));
  EXPECT_EQ(held, "1000 more error lines of peer 4 held back");
  // Emptied to show that the count is handed out once; the next line of the same window adds
  // nothing.
  held.clear();
  EXPECT_TRUE(lim.Admit(t0 + std::chrono::seconds(1), held));
  EXPECT_TRUE(held.empty());
  // Flush has nothing left to report because the count went out with the new window, while
  // Suppressed keeps the running total.
  EXPECT_EQ(lim.Flush(), "");
  EXPECT_EQ(lim.Suppressed(), 1000);
}

TEST_F(HostTest, ErrorLinesOfOneConnectionAreLimitedAndOthersStillLogged) {
  TestConnection flooder, other;
  QV_LogCapture log;
  TestInput in(1);
  for (int i = 0; i < 1000; ++i) Deliver(flooder, in);  // each an "input before login" line
  EXPECT_LE(log.Count(QV_LogLevel::Error), static_cast<size_t>(QV_SN_LogLimit::MAX_LINES) + 1);
  EXPECT_GE(flooder.log_limit.Suppressed(), 990);
  log.Clear();
  // The limit belongs to the connection, so the flood has not used up this one's share and its
  // first error is logged at once.
  Deliver(other, in);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "input before login"));
  // What was held back is counted when the connection closes.
  flooder.Closed_Connect();
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "more error lines of a connection held back"));
}

TEST_F(ClientTest, ClientDropsWhatOnlyClientsSend) {
  QV_SN_Data_LoginBase login;
  QV_SN_BaseData load_end(10, 3);
  TestInput in(3);
  QV_SN_BaseData* cases[] = {&login, &load_end, &in};
  for (QV_SN_BaseData* rec : cases) {
    QV_LogCapture log;
    Deliver(conn, *rec);
    EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Recv_Packet : dropped")) << rec->Str_Inf();
  }
  // Login data, load count and input queue belong to the host's side of the exchange and must stay
  // untouched on a client.
  EXPECT_EQ(conn.loginData, nullptr);
  EXPECT_EQ(inst->loadCompleteUser_Count, 0);
  EXPECT_EQ(inst->qv_SF_TickSyncMng->QueuedCount(0), 0u);
}

TEST_F(ClientTest, TickRecordsThatCannotBePlayedAreRefused) {
  QV_LogCapture log;
  QV_SF_TickData negative(-20);
  Deliver(conn, negative);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "negative tick"));
  EXPECT_EQ(inst->qv_SF_TickRecvMng->Count(), 0u);
  // A record for the current tick before any snapshot: stored, but nothing to roll back to.
  QV_SF_TickData zero(0);
  Deliver(conn, zero);
  EXPECT_EQ(inst->qv_SF_TickRecvMng->Count(), 20u);  // tick 0 and its window's placeholders
  // A record for the tick already reached asks for a rollback. With no snapshot to return to it is
  // refused, and neither the rollback count nor the tick moves.
  EXPECT_EQ(inst->RollBackCount(), 0);
  EXPECT_EQ(inst->Tick, 0);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "RollBack_Snap : refused"));
}

TEST_F(ClientTest, PingEchoReachesThePingCheck) {
  QV_FakeClock clock;
  // Installed before the first ping, so that the sending time and the echo time come from the same
  // fake clock.
  QV_ScopedClock scoped(clock);
  QV_SFWU_PingCheck_Client& ping = *inst->qv_SFWU_PingCheck_Client;
  ping.Send_Ping(&conn);
  // Refused while sended is set, which is why one record is found below; the echo clears the flag.
  ping.Send_Ping(&conn);  // one outstanding at a time
  auto sent = conn.TakeRecords();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->recv_header_main, 30);
  clock.Advance_MS(1200);
  QV_SN_BaseData echo(30, 1);
  Deliver(conn, echo);
  EXPECT_FALSE(ping.sended);
  // The full 1200 ms between sending and echo, not half of it.
  EXPECT_EQ(ping.cur_ping, 1200);
}

TEST(HostPlayers, QueuesAndLookups) {
  EnsureGlobal();
  QV_SN_HostPlayerMng mng;
  ASSERT_TRUE(mng.Add_Player(0));
  EXPECT_FALSE(mng.Add_Player(0));
  // With nobody else in the game the answer is 0, whether or not player 0 is marked as this
  // machine's, so 0 does not prove that another participant exists. Once player 3 joins, the
  // answer is 3.
  EXPECT_EQ(mng.HostNum_Other(), 0);
  mng.Set_SelfPlayer(0);
  EXPECT_EQ(mng.HostNum_Other(), 0);
  ASSERT_TRUE(mng.Add_Player(3));
  EXPECT_EQ(mng.HostNum_Other(), 3);
  QV_SN_HostPlayer* p0 = mng.FindPlayer(0);
  QV_SN_HostPlayer* p3 = mng.FindPlayer(3);
  EXPECT_EQ(p0->Pop(), nullptr);

  QV_SF_TickData td(1);
  td.AddData(3, std::make_unique<TestInput>(1));
  td.AddData(3, std::make_unique<TestInput>(2));
  td.AddData(8, std::make_unique<TestInput>(3));  // no such participant: dropped
  p0->Push(nullptr);
  // Hands the tick's inputs to the players by host number: both inputs for 3 reach p3 and come out
  // in the order they were added, and p0 gets none.
  mng.TickData_ToHostPlayer(td);
  EXPECT_EQ(p0->Pop(), nullptr);
  EXPECT_EQ(static_cast<TestInput*>(p3->Pop())->value, 1);
  EXPECT_EQ(static_cast<TestInput*>(p3->Pop())->value, 2);
  EXPECT_EQ(p3->Pop(), nullptr);

  // One participant is this machine's.
  mng.Set_SelfPlayer(3);
  EXPECT_FALSE(p0->self);
  EXPECT_TRUE(p3->self);
  EXPECT_EQ(mng.HostNum_Self(), 3);
  mng.Clear();
  EXPECT_EQ(mng.UserCount(), 0);
}

TEST(Connections, BareRecordNeedsAnOwningPlayer) {
  EnsureGlobal();
  TestConnection conn;
  // The record header carries the sender's host number, so without a player the call reports false
  // and sends nothing.
  EXPECT_FALSE(conn.Send_Data(10, 3));
  EXPECT_TRUE(conn.sent.empty());
  QV_SN_HostPlayer p;
  p.host_num = 2;
  conn.par_host_player = &p;
  EXPECT_TRUE(conn.Send_Data(10, 3));
  // 13 bytes of chunk header: data count 0, state 2 for the last chunk, number 0, size 10. Then
  // the 10-byte record: host number 2 in four bytes, four zero bytes, and the ids 10 and 3.
  EXPECT_EQ(conn.sent, (std::vector<std::vector<uint8_t>>{{0, 0, 0, 0, 2, 0, 0, 0, 0, 10, 0, 0, 0, 2, 0, 0, 0, 0, 0,
                                                            0, 0, 10, 3}}));
}

TEST_F(ClientTest, OwnInputsGoToTheHostOnTheOwnConnection) {
  QV_SN_Data_InstInit init;
  init.host_self_num = 1;
  init.lt_host_num = {0, 1};
  // Tells the client that it is participant 1 of 0 and 1; the input sent below takes its sender
  // number from this.
  Deliver(conn, init);
  conn.sent.clear();
  inst->qv_SF_UserIO->Send_InputData(std::make_unique<TestInput>(12));
  auto sent = conn.TakeRecords();
  ASSERT_EQ(sent.size(), 1u);
  auto* in = dynamic_cast<TestInput*>(sent[0].get());
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->value, 12);
  EXPECT_EQ(in->host_num_sender, 1);  // this machine's participant
  // The input is sent to the host and not queued here as well.
  EXPECT_EQ(inst->qv_SF_TickSyncMng->QueuedCount(1), 0u);
}

TEST(ClientStart, ClientInstanceIsMadeStartedAndConnected) {
  EnsureGlobal();
  RoleScope role(false, false);
  QV_SFW_Inst* inst = QV_SFW_Global::g->Client_Create_Inst();
  ASSERT_NE(dynamic_cast<TestInst*>(inst), nullptr);
  EXPECT_EQ(QV_SFW_Global::inst_Client, inst);
  EXPECT_TRUE(inst->GetActive());
  EXPECT_EQ(inst->state, QV_SFW_INST_STATE::None);
  TestConnection conn;
  QV_SFW_Global::g->Client_Start_ConnectBase(&conn, "10.0.0.1:5055");
  EXPECT_EQ(conn.connected_to, "10.0.0.1:5055");
  EXPECT_EQ(conn.par_inst, inst);
  ASSERT_NE(conn.par_host_player, nullptr);
  // The own player exists as soon as the connection starts, with number 0 and marked as self,
  // before any init record from the host has arrived.
  EXPECT_EQ(conn.par_host_player->host_num, 0);
  EXPECT_TRUE(conn.par_host_player->self);
  EXPECT_EQ(inst->qv_SN_HostPlayer, conn.par_host_player);
  inst->Send_Login();
  auto sent = conn.TakeRecords();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(dynamic_cast<QV_SN_Data_LoginBase*>(sent[0].get()), nullptr);
  // After the game is cleared the own player can still end the connection.
  inst->Clear_All();
  EXPECT_EQ(conn.par_inst, nullptr);
  // Clearing cuts the connection's link to the instance but keeps the instance's own player,
  // because TryDisconnect reaches the connection through that player.
  ASSERT_NE(inst->qv_SN_HostPlayer, nullptr);
  inst->qv_SN_HostPlayer->TryDisconnect();
  EXPECT_EQ(conn.disconnects, 1);
}
