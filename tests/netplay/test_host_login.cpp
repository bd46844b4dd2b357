// The host's roster and login check: only a listed participant of a listed game with its ticket
// gets in, nothing else creates a game, the game starts once when its mode's players are in and
// carries the roster's participant data, and no ticket reaches a log line. A refusal closes the
// connection with its reason; before the start a participant may leave and come back, and a game
// not full within the wait time-out is abandoned.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

#include "battle/SF_Marbix_HostLogin.h"
#include "battle/SF_Marbix_Records.h"
#include "engine/QV_Log.h"
#include "engine/QV_Resources.h"
#include "in_process_host.h"
#include "skills/Marbix_Setup.h"
#include "syncframe/QV_SC_Ids.h"
#include "syncframe/QV_SFW_Inst.h"
#include "syncframe/QV_SFW_InstMng.h"
#include "syncframe/QV_SN_Chunk.h"

namespace {

using G = QV_SFW_Global;

const char* kRoster = R"({"games":[
  {"game_id":"vs-1","game_mode":"VS","map_id":2,"players":[
    {"user_id":"alice","user_email":"a@example.com","rating":1200,"deck":{"id":"d1"},"ticket":"tk-alice-0001"},
    {"user_id":"bob","user_email":"b@example.com","rating":900,"deck":{"id":"d2"},"ticket":"tk-bob-0002"}]},
  {"game_id":"solo-1","game_mode":"Single","map_id":1,"players":[
    {"user_id":"carol","user_email":"c@example.com","rating":5,"deck":{"id":"d3"},"ticket":"tk-carol-0003"}]}]})";

// The roster with the sample roster's decks (the roster is checked whole), each keeping its own id.
std::string WithSampleDecks(const char* text) {
  nlohmann::json doc = nlohmann::json::parse(text);
  const nlohmann::json sample = nlohmann::json::parse(
      QV_Resources::LoadText("netplay/sample_roster.json").value_or("{}"));
  int i = 0;
  for (auto& g : doc["games"])
    for (auto& p : g["players"]) {
      const std::string id = p["deck"]["id"];
      p["deck"] = sample["games"][0]["players"][i++ % 2]["deck"];
      p["deck"]["id"] = id;
    }
  return doc.dump();
}

// A connection that keeps the records it is sent and notes a disconnect request.
class TestConn : public QV_SN_ConnectBase {
 public:
  QV_SN_ChunkReceiver rx;
  std::vector<std::unique_ptr<QV_SN_BaseData>> sent;
  bool disconnected = false;
  QV_SN_CLOSE_REASON reason = QV_SN_CLOSE_REASON::None;
  void OnSend(QV_SN_NetChunkHeader& chunk) override {
    auto c = std::make_unique<QV_SN_NetChunkHeader>();
    if (c->Read_Chunk(chunk.Bytes()))
      if (auto r = rx.Add_Chunk(std::move(c))) sent.push_back(std::move(r));
  }
  void TryDisconnect() override { disconnected = true; }
  void TryClose(QV_SN_CLOSE_REASON why) override {
    reason = why;
    disconnected = true;
  }
  QV_SN_Data_InstInit_Marbix* Init() const {
    for (const auto& r : sent)
      if (auto* i = dynamic_cast<QV_SN_Data_InstInit_Marbix*>(r.get())) return i;
    return nullptr;
  }
};

class HostLogin : public nt::InProcessHost<TestConn> {
 protected:
  void SetUp() override { StartHost(WithSampleDecks(kRoster)); }
  size_t Games() const {
    size_t n = 0;
    for (auto& t : G::qv_SFW_InstMng->lt_QV_SFW_InstMng_Thread) n += t->Count();
    return n;
  }
};

}  // namespace

TEST(Roster, ConstantTimeEqualityAndRefusedDocuments) {
  EXPECT_TRUE(SF_Marbix_Roster::Equal_ConstTime("abc", "abc"));
  EXPECT_TRUE(SF_Marbix_Roster::Equal_ConstTime("", ""));
  for (const char* other : {"abd", "ab", "abcd", "", "xbc"})
    EXPECT_FALSE(SF_Marbix_Roster::Equal_ConstTime("abc", other)) << other;
  EXPECT_FALSE(SF_Marbix_Roster::Equal_ConstTime("abc", std::string("abc\0", 4)));

  struct Case { const char* why; const char* text; };
  const Case bad[] = {
      {"not JSON", "{"},
      {"no games", R"({"x":1})"},
      {"unknown mode", R"({"games":[{"game_id":"g","game_mode":"Duel","players":[{"user_id":"a","ticket":"t"}]}]})"},
      {"VS with one player", R"({"games":[{"game_id":"g","game_mode":"VS","players":[{"user_id":"a","ticket":"t"}]}]})"},
      {"no ticket", R"({"games":[{"game_id":"g","game_mode":"Single","players":[{"user_id":"a"}]}]})"},
      {"user twice", R"({"games":[{"game_id":"g","game_mode":"VS","players":[{"user_id":"a","ticket":"t"},{"user_id":"a","ticket":"u"}]}]})"},
      {"game twice", R"({"games":[{"game_id":"g","game_mode":"Single","players":[{"user_id":"a","ticket":"t"}]},
                                   {"game_id":"g","game_mode":"Single","players":[{"user_id":"b","ticket":"u"}]}]})"},
  };
  for (const Case& c : bad) {
    SF_Marbix_Roster r;
    std::string err;
    EXPECT_FALSE(r.LoadText(c.text, &err)) << c.why;
    EXPECT_FALSE(err.empty()) << c.why;
    EXPECT_EQ(err.find("\"t\""), std::string::npos);
  }
}

TEST_F(HostLogin, RefusedLoginsAreLoggedWithoutTheirTicketAndCreateNothing) {
  QV_LogCapture log;
  using R = QV_SN_CLOSE_REASON;
  struct Case { const char* game; const char* user; const char* ticket; const char* reason; R code; };
  const Case cases[] = {
      {"nope", "alice", "tk-alice-0001", "game not on the roster", R::UnknownGame},
      {"vs-1", "mallory", "tk-alice-0001", "user not a participant", R::NotParticipant},
      {"vs-1", "carol", "tk-carol-0003", "user not a participant", R::NotParticipant},
      {"vs-1", "alice", "tk-bob-0002", "ticket does not match", R::BadTicket},
      {"vs-1", "alice", "tk-alice-000", "ticket does not match", R::BadTicket},
      {"vs-1", "alice", "tk-alice-00011", "ticket does not match", R::BadTicket},
      {"vs-1", "alice", "", "ticket does not match", R::BadTicket},
  };
  for (const Case& c : cases) {
    TestConn& conn = Login(c.game, c.user, c.ticket);
    EXPECT_TRUE(conn.disconnected) << c.user << " " << c.ticket;
    EXPECT_EQ(conn.reason, c.code) << c.user << " " << c.ticket;
    EXPECT_EQ(conn.par_inst, nullptr);
    EXPECT_TRUE(conn.sent.empty());
    EXPECT_TRUE(log.Contains(QV_LogLevel::Error, c.reason)) << c.reason;
  }
  EXPECT_EQ(Games(), 0u);
  EXPECT_EQ(login.GamesCreated(), 0u);
  for (const auto& line : log.Lines())
    for (const char* secret : {"tk-alice", "tk-bob", "tk-carol"})
      EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

// A host whose set-up left the skill library out ends the game instead of playing another one:
// one error line naming the game, and both participants are let go.
TEST_F(HostLogin, AGameWithoutTheSkillLibraryEndsInsteadOfPlaying) {
  const auto library = QV_SC_ClassFactory_Marbix::dlg_NewInst_Skill;
  QV_SC_ClassFactory_Marbix::dlg_NewInst_Skill = nullptr;
  QV_LogCapture log;
  TestConn& a = Login("vs-1", "alice", "tk-alice-0001");
  TestConn& b = Login("vs-1", "bob", "tk-bob-0002");
  QV_SC_ClassFactory_Marbix::dlg_NewInst_Skill = library;
  ASSERT_NE(a.par_inst, nullptr);
  EXPECT_TRUE(a.par_inst.load()->Get_EndInstReturn());
  EXPECT_FALSE(a.par_inst.load()->tickPlay_Server);
  EXPECT_TRUE(a.disconnected);
  EXPECT_TRUE(b.disconnected);
  size_t refusals = 0;
  for (const QV_LogLine& l : log.Lines())
    if (l.level == QV_LogLevel::Error && l.text.find("refused to start") != std::string::npos) {
      ++refusals;
      EXPECT_NE(l.text.find("game vs-1 "), std::string::npos) << l.text;
    }
  EXPECT_EQ(refusals, 1u);
}

TEST_F(HostLogin, AVersusGameStartsOnceWithBothParticipantsFromTheRoster) {
  QV_LogCapture log;
  TestConn& a = Login("vs-1", "alice", "tk-alice-0001");
  EXPECT_FALSE(a.disconnected);
  ASSERT_NE(a.par_inst, nullptr);
  EXPECT_EQ(a.Init(), nullptr);  // waits for the second player
  EXPECT_EQ(Games(), 1u);

  TestConn& again = Login("vs-1", "alice", "tk-alice-0001");
  EXPECT_TRUE(again.disconnected);
  EXPECT_EQ(again.reason, QV_SN_CLOSE_REASON::GameFull);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "user already in the game"));

  TestConn& b = Login("vs-1", "bob", "tk-bob-0002");
  EXPECT_FALSE(b.disconnected);
  EXPECT_EQ(b.par_inst, a.par_inst);
  ASSERT_NE(a.Init(), nullptr);
  ASSERT_NE(b.Init(), nullptr);
  EXPECT_NE(a.Init()->host_self_num, b.Init()->host_self_num);
  for (TestConn* c : {&a, &b}) {
    QV_SN_Data_InstInit_Marbix* init = c->Init();
    EXPECT_EQ(init->GamePlayGUID, "vs-1");
    EXPECT_EQ(init->game_MODE, _SF_GAME_MODE::VS);
    EXPECT_EQ(init->mapID, 2);
    ASSERT_EQ(init->lt_SF_User_Game_Inf.size(), 2u);
    for (const auto& inf : init->lt_SF_User_Game_Inf) {
      const bool is_a = inf->user_id == "alice";
      EXPECT_EQ(inf->host_num, (is_a ? a : b).par_host_player->host_num);
      EXPECT_EQ(inf->mmr, is_a ? 1200 : 900);
      EXPECT_EQ(inf->user_email, is_a ? "a@example.com" : "b@example.com");
      EXPECT_EQ(nlohmann::json::parse(inf->json_text)["id"], is_a ? "d1" : "d2");
    }
  }
  const size_t inits = a.sent.size();

  // A game that has started takes nobody more, and is not made twice.
  TestConn& late = Login("vs-1", "bob", "tk-bob-0002");
  EXPECT_TRUE(late.disconnected);
  EXPECT_EQ(late.reason, QV_SN_CLOSE_REASON::GameFull);
  EXPECT_EQ(a.sent.size(), inits);
  EXPECT_EQ(Games(), 1u);

  // A single-play game starts on its one participant.
  TestConn& c = Login("solo-1", "carol", "tk-carol-0003");
  EXPECT_FALSE(c.disconnected);
  ASSERT_NE(c.Init(), nullptr);
  EXPECT_EQ(c.Init()->lt_SF_User_Game_Inf.size(), 1u);
  EXPECT_EQ(login.GamesCreated(), 2u);
  for (const auto& line : log.Lines())
    for (const char* secret : {"tk-alice", "tk-bob", "tk-carol"})
      EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

TEST_F(HostLogin, AGameThatWasPlayedAndRemovedIsNotMadeAgain) {
  TestConn& c = Login("solo-1", "carol", "tk-carol-0003");
  ASSERT_NE(c.par_inst, nullptr);
  QV_SFW_Inst* inst = c.par_inst;
  inst->OnServer_OnDisConnect(&c);
  inst->Clear_All();
  G::qv_SFW_InstMng = std::make_unique<QV_SFW_InstMng>();  // the game is gone from the manager
  G::qv_SFW_InstMng->Make_Workers();
  TestConn& again = Login("solo-1", "carol", "tk-carol-0003");
  EXPECT_TRUE(again.disconnected);
  EXPECT_EQ(again.reason, QV_SN_CLOSE_REASON::GameEnded);
  EXPECT_EQ(again.par_inst, nullptr);
  EXPECT_EQ(Games(), 0u);
}

// Before the start a leave frees the participant's place (player and record) and the game waits
// on; the participant comes back under a new connection and the game starts with both records.
// After the start a leave is the game's own business.
TEST_F(HostLogin, AParticipantThatLeftBeforeTheStartLogsInAgain) {
  TestConn& a = Login("vs-1", "alice", "tk-alice-0001");
  QV_SFW_Inst* inst = a.par_inst;
  ASSERT_NE(inst, nullptr);
  EXPECT_TRUE(SF_Marbix_HostLogin::Leave_BeforeStart(&a, inst));
  EXPECT_EQ(a.par_inst, nullptr);
  EXPECT_EQ(a.par_host_player, nullptr);
  EXPECT_EQ(inst->qv_SN_HostPlayerMng->UserCount(), 0);
  EXPECT_FALSE(inst->Get_EndInstReturn());
  EXPECT_EQ(Games(), 1u);

  TestConn& back = Login("vs-1", "alice", "tk-alice-0001");
  EXPECT_FALSE(back.disconnected);
  EXPECT_EQ(back.par_inst, inst);
  TestConn& b = Login("vs-1", "bob", "tk-bob-0002");
  ASSERT_NE(back.Init(), nullptr);
  ASSERT_NE(b.Init(), nullptr);
  ASSERT_EQ(back.Init()->lt_SF_User_Game_Inf.size(), 2u);
  for (const auto& inf : back.Init()->lt_SF_User_Game_Inf)
    EXPECT_EQ(inf->host_num, (inf->user_id == "alice" ? back : b).par_host_player->host_num) << inf->user_id;
  EXPECT_FALSE(SF_Marbix_HostLogin::Leave_BeforeStart(&b, inst));
  EXPECT_EQ(b.par_inst, inst);
  EXPECT_EQ(login.GamesCreated(), 1u);
}

// A made game that is not full within the wait time-out (real time from its making) is
// abandoned: its players are closed with that reason, it ends, and a later login is refused so.
TEST_F(HostLogin, AGameNotFullWithinTheWaitTimeOutIsAbandoned) {
  const auto made = SF_Marbix_HostLogin::Clock::now();
  TestConn& a = Login("vs-1", "alice", "tk-alice-0001");
  TestConn& c = Login("solo-1", "carol", "tk-carol-0003");  // starts at once: never abandoned
  QV_SFW_Inst* inst = a.par_inst;
  ASSERT_NE(inst, nullptr);
  EXPECT_EQ(login.Abandon_Waiting(made + login.wait_timeout - std::chrono::seconds(1)), 0u);
  EXPECT_FALSE(a.disconnected);
  EXPECT_EQ(login.Abandon_Waiting(made + login.wait_timeout + std::chrono::seconds(1)), 1u);
  EXPECT_EQ(a.reason, QV_SN_CLOSE_REASON::GameAbandoned);
  EXPECT_TRUE(inst->Get_EndInstReturn());
  EXPECT_FALSE(c.disconnected);
  EXPECT_FALSE(c.par_inst.load()->Get_EndInstReturn());
  EXPECT_EQ(login.GamesAbandoned(), 1u);
  TestConn& b = Login("vs-1", "bob", "tk-bob-0002");
  EXPECT_EQ(b.reason, QV_SN_CLOSE_REASON::GameAbandoned);
  EXPECT_EQ(b.par_inst, nullptr);
}
